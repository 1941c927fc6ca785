/*
 * Checks the two script actions that put particle effects on a screen's panels and steer them
 * afterwards. The first tests compare the writer's bytes with hand-written ones and read them
 * back. The others build a ParticleScreen, whose Run turns each record into an action and executes
 * it, and whose Frame moves the game on. The screen variable "&id" links the two actions: showing
 * a looping effect stores an id there, and a later record uses that id to reach the effect. A
 * panel's list holds every effect shown in it, while the screen's index holds those that were
 * given an id.
 */
#include "gui/GuiParticles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "gui/GuiPanel.h"
#include "script/Var.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "gui/GuiFixture.h"
#include "world/Particle.h"
#include "writer/GuiParticles.h"
#include "writer/VarActions.h"
#include "writer/Level.h"

namespace {

namespace g = writer::gui;
using writer::Bytes;
using Args = std::vector<std::string>;

enum ElementId : int32_t { kRoot = 0, kPanel = 1, kImage = 2 };

// The expected bytes are spelled out by hand, so a mistake shared by the writer and the reader
// would still show. Integers take four bytes, lowest first, and a string is one length byte
// followed by its characters with no terminator.
TEST(GuiParticleRecords, TheWriterLaysOutEachKindsFieldsInOrder) {
    const std::vector<uint8_t> show = {
        0x18, 0x00, 0x00, 0x00,  // kind 24
        0x01, '1',               // panel
        0x03, 0x00, 0x00, 0x00,  // effect
        0x04, '1', '2', '.', '7',
        0x02, '&', 'y',
        0x03, '&', 'i', 'd',
    };
    EXPECT_EQ(g::GuiShowParticle("1", 3, "12.7", "&y", "&id").data, show);
    // After the particle's name come the command, the number of arguments and then the arguments:
    // here command 1, count 1 and the five letters of "false".
    const std::vector<uint8_t> set = {
        0x47, 0x00, 0x00, 0x00,  // kind 71
        0x03, '&', 'i', 'd',
        0x01, 0x00, 0x00, 0x00,  // emitting
        0x01, 0x00, 0x00, 0x00,
        0x05, 'f', 'a', 'l', 's', 'e',
    };
    EXPECT_EQ(g::GuiSetParticle("&id", g::kParticleEmitting, {"false"}).data, set);
}

TEST(GuiParticleRecords, EachReadsExactlyItsBytes) {
    TempContent temp;
    {
        Bytes bytes = g::GuiShowParticle("1", 3, "12.7", "&y", "&id");
        // The four marker bytes after the record let a reader that takes too much go past the
        // record's size, where Tell shows it, instead of failing at the end of the file.
        Bytes file = bytes;
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        // The loaded record is a temporary that dies at the end of this statement. The fields
        // checked below therefore come from a clone that has to stand without its source.
        std::unique_ptr<ActionData> copy = ActionData::Load(*stream)->Clone();
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(bytes.size()));
        const auto& d = dynamic_cast<const ActionDataGuiShowParticle&>(*copy);
        EXPECT_EQ(d.panel, "1");
        EXPECT_EQ(d.effect, 3);
        EXPECT_EQ(d.x, "12.7");
        EXPECT_EQ(d.y, "&y");
        EXPECT_EQ(d.variable, "&id");
    }
    // No argument, one and several: the reader must follow the stored count and stop at the
    // record's end for each.
    for (const Args& arguments : {Args{}, Args{"true"}, Args{"a", "b", "c"}}) {
        Bytes bytes = g::GuiSetParticle("-2", g::kParticleLoop, arguments);
        Bytes file = bytes;
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        std::unique_ptr<ActionData> copy = ActionData::Load(*stream)->Clone();
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(bytes.size())) << arguments.size();
        const auto& d = dynamic_cast<const ActionDataGuiSetParticle&>(*copy);
        EXPECT_EQ(d.particle, "-2");
        EXPECT_EQ(d.setter.command, g::kParticleLoop);
        EXPECT_EQ(d.setter.arguments, arguments);
    }
    Bytes cut = g::GuiShowParticle("1", 3, "12.7", "&y", "&id");
    // Dropping one byte leaves the last string, "&id", with a length of 3 but only two characters
    // to read. The load has to end the program with code 1 rather than return a short string.
    cut.data.resize(cut.data.size() - 1);
    EXPECT_EXIT(ActionData::Load(*OpenBytes(cut)), ::testing::ExitedWithCode(1), "Corrupt file");
}

// A screen of table size 3: the root panel 0, a panel 1 at (100, 50) inside
// it and an image 2; screen variables "&id" = "7" and "&y" = "12.7". Effect
// types: a looping burst of ten particles of 0.2 s, a one-shot of 0.1 s.
struct ParticleScreen {
    ParticleScreen() {
        writer::ParticleEmitterRecord puff;
        puff.burst = 1;
        // Every particle lives 0.2 s and has no start speed, so it stays at the effect's point.
        // The position test below relies on that.
        puff.curves[writer::kCurveLife] = writer::CurveRecord::Constant(0.2f);
        puff.curves[writer::kCurveStartSpeed] = writer::CurveRecord::Constant(0.0f);
        writer::ParticleDataRecord looping;
        looping.loop = 1;
        looping.duration = 0.1f;
        // AddParticle returns the index by which show records name the effect type. Both types and
        // the screen are added before Start, and the screen is opened after it.
        loopingType = f.file.AddParticle(looping.Add(puff).Build());
        writer::ParticleDataRecord once;
        once.duration = 0.1f;
        onceType = f.file.AddParticle(once.Add(puff).Build());
        const Bytes root = writer::GuiPanel(
            Box(kRoot, 0, 0, 1024, 768),
            {writer::GuiPanel(Box(kPanel, 100, 50, 200, 200), {}), writer::GuiImage(Box(kImage, 0, 0, 16, 16), FourViews())});
        f.file.AddGui("Menu.mw", writer::GuiFile(3, root));
        f.Start();
        gui = f.Open("Menu.mw");
        gui->vars.PushBack(new Var("&id", "7"));
        gui->vars.PushBack(new Var("&y", "12.7"));
    }
    // Reads each record and runs its action with the screen as caller and
    // owner.
    void Run(std::initializer_list<Bytes> records, Script* caller = nullptr) {
        // Each action is executed before the next record is loaded, so a set record can use the
        // "&id" that a show record in the same call has just stored.
        for (const Bytes& bytes : records) {
            auto stream = OpenBytes(bytes);
            std::unique_ptr<ActionData> record = ActionData::Load(*stream);
            // The owner is the screen even when another caller is passed. This lets a test show
            // that the panel is looked up through the caller.
            std::unique_ptr<Action> action = record->CreateAction(gui.get());
            // Done is expected in every case, including actions that find no panel or no particle:
            // a failed lookup does not hold up the script.
            EXPECT_EQ(action->Execute(caller ? caller : gui.get()), ActionResult::Done);
        }
    }
    // The cast is dereferenced unchecked, so only ids of panels may be passed; kImage would give a
    // null reference.
    GuiPanel& panel(int32_t id = kPanel) { return *dynamic_cast<GuiPanel*>(gui->Element(id)); }
    Particle* first(int32_t id = kPanel) {
        auto* n = panel(id).particles.head;
        return n ? n->value : nullptr;
    }
    std::string id() { return Script::FindVarInList("&id", &gui->vars)->GetValue(); }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) f.Frame({gui.get()});
    }

    // Declared before the screen and so destroyed after it: the screen goes while its game and
    // graphics are still there.
    GuiFixture f;
    Script::Owned<Gui> gui;
    int32_t loopingType = 0, onceType = 0;
};

TEST(GuiShowParticle, LoopingEffectsGetTheScreensIdsInTurnAndOthersNone) {
    ParticleScreen s;
    s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id")});
    EXPECT_EQ(s.id(), "-2");
    s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id")});
    EXPECT_EQ(s.id(), "-3");
    EXPECT_EQ(s.gui->FindParticle(-3), s.panel().particles.tail->value);
    struct Case {
        const char* name;
        Bytes record;
    };
    // Each case misses one of the three conditions for an id: the effect loops, its type exists
    // and the variable is found. The effect is still added to the panel, with id -1, and "&id"
    // keeps the -3 of the last success.
    const Case cases[] = {
        {"one-shot", g::GuiShowParticle("1", s.onceType, "0", "0", "&id")},
        {"a type the registry lacks", g::GuiShowParticle("1", 40, "0", "0", "&id")},
        {"a variable that is not there", g::GuiShowParticle("1", s.loopingType, "0", "0", "&nothing")},
    };
    for (const Case& c : cases) {
        const int32_t before = s.panel().particles.count;
        s.Run({c.record});
        EXPECT_EQ(s.panel().particles.count, before + 1) << c.name << ": shown all the same";
        EXPECT_EQ(s.id(), "-3") << c.name;
        EXPECT_EQ(s.panel().particles.tail->value->id, -1) << c.name;
    }
    EXPECT_EQ(s.gui->particles.count, 2);
    // NextParticleId uses up the id it returns, so it is asked only after the cases. The two
    // successes took -2 and -3, which makes -4 next.
    EXPECT_EQ(s.gui->NextParticleId(), -4) << "no id was spent";
    // The typeless one ends at its first update and goes at the next, the
    // one-shot after its time.
    s.Frame(2);
    // Two looping effects and three cases make five. Two frames remove the one with no type, which
    // leaves four.
    EXPECT_EQ(s.panel().particles.count, 4);
    s.Frame(20);
    // Twenty more frames outlast the one-shot's 0.1 s and its particles' 0.2 s. The three left are
    // looping, one of them without an id.
    EXPECT_EQ(s.panel().particles.count, 3);
}

TEST(GuiShowParticle, XIsWholeUnitsYIsNotAndBothAreEvaluatedInThePanelsSpace) {
    ParticleScreen s;
    // The screen has no variable called "none", so this effect gets no id and is reached through
    // the panel's list instead. The text "12.7" is cut to 12 for x, while y takes the full 12.7
    // from "&y".
    s.Run({g::GuiShowParticle("1", s.loopingType, "12.7", "&y", "none")});
    Particle* p = s.first();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->x, 12.0f);
    EXPECT_FLOAT_EQ(p->y, 12.7f);
    // The burst comes out in an update, so a frame has to pass before there is anything to draw.
    s.Frame();
    s.f.quads().clear();
    s.gui->Draw();
    // Panel 1's ten particles, under its transform at (100 + 12,
    // -(50 + 12.7)), then the image after it.
    ASSERT_EQ(s.f.quads().size(), 11u);
    EXPECT_NEAR(GuiFixture::centreX(s.f.quads().front()), 112.0f, 1e-3f);
    EXPECT_NEAR(GuiFixture::centreY(s.f.quads().front()), -62.7f, 1e-3f);
    EXPECT_FLOAT_EQ(GuiFixture::width(s.f.quads().front()), 8.0f);
}

TEST(GuiShowParticle, OnlyAPanelOfTheCallersScreenTakesAnEffect) {
    struct Case {
        const char* name;
        const char* panel;
        int32_t into;  // -1: nowhere
    };
    // The image has a slot in the table but is not a panel, and 3 is the first id past the table.
    // The text "x" evaluates to 0 and so reaches the root.
    const Case cases[] = {
        {"the root panel", "0", kRoot},
        {"a panel", "1", kPanel},
        {"an image", "2", -1},
        {"past the table", "3", -1},
        {"far past it", "99999", -1},
        {"below it", "-1", -1},
        {"no digits name element 0", "x", kRoot},
    };
    // A new screen for each case starts the ids at -2 again and puts "&id" back to "7", the value
    // that remains when nothing was shown.
    for (const Case& c : cases) {
        ParticleScreen s;
        s.Run({g::GuiShowParticle(c.panel, s.loopingType, "0", "0", "&id")});
        EXPECT_EQ(s.panel(kRoot).particles.count, c.into == kRoot ? 1 : 0) << c.name;
        EXPECT_EQ(s.panel(kPanel).particles.count, c.into == kPanel ? 1 : 0) << c.name;
        EXPECT_EQ(s.id(), c.into >= 0 ? "-2" : "7") << c.name;
    }
    // An element calls with its own screen; a script of no screen finds none.
    ParticleScreen s;
    s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id")}, s.gui->Element(kImage));
    EXPECT_EQ(s.panel().particles.count, 1);
    Script plain;
    // Both actions are owned by the screen but called by a script that has none, so neither may
    // reach panel 1: its count stays 1 and effect -2 is not ended.
    s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id"), g::GuiSetParticle("-2", g::kParticleEnd, {})},
          &plain);
    EXPECT_EQ(s.panel().particles.count, 1);
    EXPECT_FALSE(s.first()->dead);
}

TEST(GuiSetParticle, CommandsChangeTheFlagsWithExactlyOneArgumentAndEndTheEffect) {
    struct Case {
        const char* name;
        int32_t command;
        Args arguments;
        uint8_t loop, emitting, dead;
    };
    // A new looping effect starts with loop 1, emitting 1 and dead 0, so a case expecting 1, 1, 0
    // means the command was ignored or set what was already there. The comparison with "true" is
    // case-sensitive, so "TRUE" turns emitting off.
    const Case cases[] = {
        {"loop false", g::kParticleLoop, {"false"}, 0, 1, 0},
        {"loop true", g::kParticleLoop, {"true"}, 1, 1, 0},
        {"loop with two arguments", g::kParticleLoop, {"false", "false"}, 1, 1, 0},
        {"emitting false", g::kParticleEmitting, {"false"}, 1, 0, 0},
        {"emitting TRUE", g::kParticleEmitting, {"TRUE"}, 1, 0, 0},
        {"emitting with none", g::kParticleEmitting, {}, 1, 1, 0},
        {"end", g::kParticleEnd, {}, 1, 1, 1},
        {"end with arguments", g::kParticleEnd, {"x", "y"}, 1, 1, 1},
        {"an unknown command", 3, {"false"}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ParticleScreen s;
        s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id"), g::GuiSetParticle("&id", c.command, c.arguments)});
        // Ending an effect only sets its dead flag. The panel deletes it in a later update, so the
        // pointer is still valid here.
        Particle* p = s.first();
        EXPECT_EQ(p->loop, c.loop) << c.name;
        EXPECT_EQ(p->emitting, c.emitting) << c.name;
        EXPECT_EQ(p->dead, c.dead) << c.name;
    }
}

TEST(GuiSetParticle, EmittingOffKeepsALoopingEffectAliveAndLoopOffLetsItEnd) {
    ParticleScreen s;
    s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id"), g::GuiShowParticle("1", s.loopingType, "0", "0", "&id"),
           g::GuiSetParticle("-2", g::kParticleEmitting, {"false"}), g::GuiSetParticle("-3", g::kParticleLoop, {"false"})});
    // Thirty frames are well beyond the 0.1 s duration and the 0.2 s particle life. Effect -2
    // still loops and so never finishes, although it has nothing left to draw.
    s.Frame(30);
    ASSERT_NE(s.gui->FindParticle(-2), nullptr);
    EXPECT_EQ(s.gui->FindParticle(-2)->LiveCount(), 0) << "alive and empty";
    EXPECT_EQ(s.gui->FindParticle(-3), nullptr) << "ended after its time and particles";
    EXPECT_EQ(s.panel().particles.count, 1);
    // Ended by the action: the panel deletes it and the index forgets it.
    s.Run({g::GuiSetParticle("-2", g::kParticleEnd, {})});
    s.Frame();
    EXPECT_EQ(s.gui->FindParticle(-2), nullptr);
    EXPECT_EQ(s.panel().particles.count, 0);
    // Neither id is in the index: -2 has just been deleted and 5 was never given out. Both
    // commands must pass without effect.
    s.Run({g::GuiSetParticle("-2", g::kParticleLoop, {"true"}), g::GuiSetParticle("5", g::kParticleEnd, {})});
}

TEST(GuiShowParticle, AScreenDeletedWithEffectsEmittingLetsGoOfThemAll) {
    ParticleScreen s;
    // The one-shot in the root takes no id, so the second looping effect is -3.
    s.Run({g::GuiShowParticle("1", s.loopingType, "0", "0", "&id"), g::GuiShowParticle("0", s.onceType, "0", "0", "&id"),
           g::GuiShowParticle("1", s.loopingType, "0", "0", "&id")});
    s.Frame(3);
    ASSERT_GT(s.gui->FindParticle(-3)->LiveCount(), 0);
    // Three frames are too few for the particles to die, so the screen is deleted with live ones
    // in two panels. No check follows; the test passes if the teardown runs through.
    s.gui.reset();
}

// A hook that unwinds, as the fuzz targets' does.
struct Fatal {};
// Throwing instead of returning carries the error out through the readers on the stack and runs
// their destructors. An exit would skip the cleanup that the next test is about.
[[noreturn]] void throwFatal(const char*) { throw Fatal{}; }

// An image's "onInit" shows a looping effect in the root panel that is still
// being read; the panel's next child is of no kind, a fatal error. The half
// read panel frees the effect as it unwinds (the sanitizer build's leak check
// sees one it forgets).
TEST(GuiShowParticle, AnEffectShownInAPanelWhoseReadingFailsGoesWithThePanel) {
    GuiFixture f;
    writer::ParticleEmitterRecord puff;
    puff.burst = 1;
    writer::ParticleDataRecord looping;
    looping.loop = 1;
    const int32_t type = f.file.AddParticle(looping.Add(puff).Build());
    writer::GuiBox shows = Box(kImage, 0, 0, 16, 16);
    // AddVar comes first, so the variable exists when the effect is shown and the effect gets an
    // id. It is then held by both the root's list and the screen's index when the reading fails.
    shows.script = writer::ScriptRecord{
        writer::Group("onInit", {writer::var::AddVar("&id", "0"), g::GuiShowParticle("0", type, "0", "0", "&id")})};
    // The zero bytes after kind 99 give the reader something to read, so the failure comes from
    // the kind and not from the end of the file.
    const Bytes noKind = Bytes().i32(99).raw(std::vector<uint8_t>(64, 0));
    f.file.AddGui("Cut.mw", writer::GuiFile(3, writer::GuiPanel(Box(kRoot, 0, 0, 1024, 768),
                                                                 {writer::GuiImage(shows, FourViews()), noKind})));
    f.Start();
    Console::SetErrorHook(throwFatal);
    EXPECT_THROW(f.Open("Cut.mw"), Fatal);
    // The hook is shared by the whole program. It is taken out again because other tests expect a
    // fatal error to exit.
    Console::SetErrorHook(nullptr);
    EXPECT_NE(f.Log().find("Can't create gui with index[99]"), std::string::npos);
}

}  // namespace
