/*
 * Builds the content a level needs: type tables, key bindings, a shared level script and an
 * interface screen. Records refer to each other by index, and an index is simply the order of the
 * Add calls, which has to match the enums in the header. LevelDataFile adds image 0 and sound 0
 * and then calls AddTypes; Interface is a separate file that names the smoke effect through the
 * same enums.
 */
#include "FuzzWorld.h"

#include "writer/FlowActions.h"
#include "writer/GuiActions.h"
#include "writer/GuiFile.h"
#include "writer/GuiParticles.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"
#include "writer/SoundRecord.h"
#include "writer/VarActions.h"
#include "writer/WaveRecord.h"
#include "writer/WorldViews.h"

namespace fuzz::world {

using writer::Group;
using writer::ScriptRecord;
using writer::world::AnimatedView;
using writer::world::FillerView;
using writer::world::StaticView;
using writer::world::ViewList;

void AddTypes(writer::DataFile& file) {
    // Players becomes 0, Enemies 1 and Items 2; a group inserted before the last shifts the ones
    // after it away from LevelGroup.
    file.AddGroup("Players").AddGroup("Enemies").AddGroup("Items");

    file.AddTile(ViewList({StaticView("Ground", 0, 0)}));
    file.AddTile(ViewList({AnimatedView("Water", 0, {0, 1, 2}, 100, true, 2)}));
    // kBlankTile is a type with an empty view list, so index 2 exists but has nothing to draw.
    file.AddTile(ViewList({}));

    writer::ObjectDataRecord hero;
    hero.typeName = "Hero";
    hero.groups = {kPlayers};
    hero.collideGroups = {kEnemies};
    hero.views = ViewList({StaticView("Stand", 0, 0), AnimatedView("Move", 0, {0, 1}, 50)});
    // onInit adds %hp before a collision changes it. The collision group's name ends in the bat's
    // typeName, so renaming the bat means renaming the group.
    hero.script = ScriptRecord{Group("onInit", {writer::var::AddVar("%hp", "3")}),
                               Group("onCreate", {writer::flow::WaitFrame()}),
                               Group("onCollisionBat", {writer::var::SetVar({"%hp"}, 2, "1")})};
    file.AddObject(hero.Build());

    writer::ObjectDataRecord bat;
    bat.w = 24;
    bat.h = 16;
    // 10 and 30 add up to 40 against a width of 24, while the coin's 4 and 4 match its width of 8.
    bat.boxL = 10;
    bat.boxR = 30;
    bat.typeName = "Bat";
    // The group is listed twice here, and the 9 below names no group, since only 0 to 2 exist.
    bat.groups = {kEnemies, kEnemies};
    bat.collideGroups = {kPlayers, 9};
    bat.views = ViewList({AnimatedView("Fly", 0, {2, 1, 0}, 30, false, 1)});
    bat.script = ScriptRecord{Group("onInit", {writer::flow::Run("onFlap")}),
                              Group("onFlap", {writer::flow::Random("%r", "1", "6")})};
    file.AddObject(bat.Build());

    writer::ObjectDataRecord coin;
    coin.w = 8;
    coin.h = 8;
    coin.boxL = coin.boxR = coin.boxU = coin.boxD = 4;
    coin.typeName = "Coin";
    // Only kItems is a real group: -1 lies below the range and 3 is one past its end.
    coin.groups = {kItems, -1, 3};
    coin.views = ViewList({FillerView("Bar", 0, 1, 1, 4, 4, 16), StaticView("Spent", 0, 2).Flips(true, false)});
    coin.script = ScriptRecord{Group("onCreate", {writer::flow::Schedule(20, "onShine")})};
    file.AddObject(coin.Build());

    file.AddCollision(writer::world::CollisionTypeRecord(0, 0, 0, 0));
    file.AddCollision(writer::world::CollisionTypeRecord(0, 1, 1, 2));
    file.AddCollision(writer::world::CollisionTypeRecord(-1, 0, 6, 1));

    file.AddParticle(writer::ParticleDataRecord{}.Add(writer::ParticleEmitterRecord{}).Build());
    writer::ParticleEmitterRecord puff;
    puff.shape = 3;
    puff.areaWidth = 32;
    puff.areaHeight = 16;
    puff.rotationMode = 1;
    puff.additive = puff.burst = puff.local = 1;
    puff.uniformSize = 1;
    puff.curves[writer::kCurveEmission] = writer::CurveRecord::Constant(5.0f);
    writer::ParticleEmitterRecord fade;
    fade.frame = 2;
    fade.curves[writer::kCurveAlpha] = writer::CurveRecord{{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    fade.curves[writer::kCurveLife] = writer::CurveRecord{{0.0f, 0.2f}, {2.0f, 1.5f}};
    writer::ParticleDataRecord smoke;
    // Loops, so it doesn't end by itself; Interface's script has to end it.
    smoke.loop = 1;
    smoke.duration = 0.5f;
    file.AddParticle(smoke.Add(puff).Add(fade).Build());
    file.AddParticle(writer::ParticleDataRecord{}.Build());
}

writer::Bytes LevelDataFile() {
    writer::DataFile file;
    file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
    file.AddWave(writer::WaveRecord("Content/Tone.ogg"));
    // The 0 is the index of the wave added just before.
    file.AddSound(writer::SoundRecord({0}));
    AddTypes(file);
    writer::InputBlock bindings;
    using writer::input::kKeyboard;
    using namespace keys;
    bindings.Add("Left", {{kKeyboard, kLeft}}).Add("Right", {{kKeyboard, kRight}}).Add("Up", {{kKeyboard, kUp}});
    bindings.Add("Down", {{kKeyboard, kDown}}).Add("Jump", {{kKeyboard, kJump}}).Add("Use", {{kKeyboard, kUse}});
    bindings.Add("Grab", {{kKeyboard, kGrab}}).Add("Drop", {{kKeyboard, kDrop}}).Add("Hold", {{kKeyboard, kHold}});
    bindings.Add("Fire", {{kKeyboard, kFire}});
    file.SetInputBlock(bindings.Build());
    file.SetLevelScript(ScriptRecord{Group("onInit", {writer::var::AddVar("#score", "0")}),
                                     Group("onCreate", {writer::flow::WaitFrame()}),
                                     Group("onEnd", {writer::var::AddVar("#over", "1")})}
                            .Build());
    return file.BuildUnpacked();
}

writer::Bytes Interface() {
    namespace gui = writer::gui;
    writer::Sprite sprite;
    writer::GuiImagePart look{{sprite}, 0};
    // The ids 0 to 3 of these boxes need the table size 4 given to GuiFile below, and the script
    // addresses the elements by them; a fifth element has to raise that size.
    writer::GuiBox panel{0, true, 0, 0, 1024, 768, {}};
    writer::GuiBox score{1, true, 10, 10, 16, 16, {}};
    writer::GuiBox pointer{2, true, 0, 0, 32, 32, {}};
    writer::GuiBox marker{3, true, 0, 0, 1024, 768, {}};
    constexpr int32_t kSetArrow = 12;
    // %fx is added before GuiShowParticle names it, and onCreate then works on the effect through
    // it. The two WaitFrame calls put a frame between showing, stopping the emission and ending.
    ScriptRecord screen{
        Group("onInit", {writer::var::AddVar("%shown", "1"), writer::var::AddVar("%fx", "0"),
                         gui::GuiSet("2", kSetArrow, {"b", "0"}), gui::GuiSet("2", kSetArrow, {"d", "1"}),
                         gui::GuiSet("3", kSetArrow, {"d", "2"}), gui::GuiShowParticle("0", kSmoke, "0", "0", "%fx")}),
        Group("onCreate", {writer::flow::WaitFrame(), gui::GuiSetParticle("%fx", gui::kParticleEmitting, {"false"}),
                           writer::flow::WaitFrame(), gui::GuiSetParticle("%fx", gui::kParticleEnd, {})})};
    return writer::GuiFile(4,
                           writer::GuiPanel(panel, {writer::GuiImage(score, look),
                                                    writer::GuiDirection(pointer, look, {0, 100, 90, 16, 40}),
                                                    writer::GuiDirection(marker, look, {1, 0, 180, 8, 0})}),
                           screen);
}

}  // namespace fuzz::world
