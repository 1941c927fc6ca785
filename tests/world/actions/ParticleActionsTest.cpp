/*
 * Checks the script actions that show particle effects and steer them, first as byte records and
 * then as running actions. The record tests compare the writer's bytes with literal ones, then
 * load, clone and inspect the records. The behaviour tests share one fixture: OpenLevel must come
 * first, as it registers the effect types and opens the level, then Run loads records into a
 * script and raises their event at once. The results are read from the layer's item list, the game
 * variable "$id" and the log. A looping effect leaves its id in that variable, and later records
 * use it to find the effect again.
 */
#include "world/actions/ParticleActions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "script/Var.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "support/WorldFixture.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/Particle.h"
#include "writer/Level.h"
#include "writer/ParticleActions.h"
#include "writer/ScriptRecord.h"
#include "writer/WorldViews.h"

namespace {

namespace pa = writer::particle;
using writer::Bytes;
using writer::Group;
using writer::ScriptRecord;
using Args = std::vector<std::string>;

TEST(ParticleActionRecords, TheWriterLaysOutEachKindsFieldsInOrder) {
    // Numbers are little-endian and four bytes wide, a text is one length byte and then its
    // characters, and the flag is a single byte. The offset -10 is therefore F6 FF FF FF.
    const std::vector<uint8_t> show = {
        0x17, 0x00, 0x00, 0x00,                          // kind 23
        0x01, 'o',                                       // object
        0x02, 0x00, 0x00, 0x00,                          // effect
        0x01, 0x00, 0x00, 0x00,                          // over
        0xF6, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00,  // offset -10, 5
        0x01,                                            // attached
        0x03, '$', 'i', 'd',
    };
    EXPECT_EQ(pa::ShowParticle("o", 2, pa::kOver, -10, 5, true, "$id").data, show);
    // This kind has neither placement nor attach flag: the layer's name follows the effect, then
    // come the two offsets and the variable.
    const std::vector<uint8_t> layer = {
        0x31, 0x00, 0x00, 0x00,  // kind 49
        0x01, '3',
        0x07, 0x00, 0x00, 0x00,
        0x02, 'F', 'x',
        0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,
        0x04, 'n', 'o', 'n', 'e',
    };
    EXPECT_EQ(pa::ShowParticleLayer("3", 7, "Fx", 1, -2, "none").data, layer);
    // The arguments are a counted list: 01 00 00 00 says that one text follows. An empty list
    // would end the record after a count of 0.
    const std::vector<uint8_t> set = {
        0x5E, 0x00, 0x00, 0x00,  // kind 94
        0x03, '$', 'i', 'd',
        0x02, 0x00, 0x00, 0x00,  // emitting
        0x01, 0x00, 0x00, 0x00,
        0x04, 't', 'r', 'u', 'e',
    };
    EXPECT_EQ(pa::SetParticle("$id", pa::kEmitting, {"true"}).data, set);
}

TEST(ParticleActionRecords, EachReadsExactlyItsBytes) {
    TempContent temp;
    struct Case {
        const char* name;
        Bytes bytes;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*check)(const ActionData& record);
    };
    const Case cases[] = {
        {"show", pa::ShowParticle("o", 2, 1, -10, 5, true, "$id"),
         [](const ActionData& r) {
             // A cast to a reference throws std::bad_cast on a mismatch, so this line also checks
             // that the kind number picked the right record class.
             const auto& d = dynamic_cast<const ActionDataShowParticle&>(r);
             EXPECT_EQ(d.object, "o");
             EXPECT_EQ(d.effect, 2);
             EXPECT_EQ(d.placement, 1);
             // The file holds the offset as an integer, the record as a float; small whole numbers
             // convert exactly, so plain equality will do.
             EXPECT_EQ(d.offsetX, -10.0f);
             EXPECT_EQ(d.offsetY, 5.0f);
             EXPECT_EQ(d.attach, 1);
             EXPECT_EQ(d.variable, "$id");
         }},
        {"show in a layer", pa::ShowParticleLayer("3", 7, "Fx", 1, -2, "none"),
         [](const ActionData& r) {
             const auto& d = dynamic_cast<const ActionDataShowParticleLayer&>(r);
             EXPECT_EQ(d.object, "3");
             EXPECT_EQ(d.effect, 7);
             EXPECT_EQ(d.layer, "Fx");
             EXPECT_EQ(d.offsetX, 1.0f);
             EXPECT_EQ(d.offsetY, -2.0f);
             EXPECT_EQ(d.variable, "none");
         }},
        {"set", pa::SetParticle("$id", pa::kLoop, {"true", "x"}),
         [](const ActionData& r) {
             const auto& d = dynamic_cast<const ActionDataSetParticle&>(r);
             EXPECT_EQ(d.particle, "$id");
             // The command and its arguments sit together in the setter, apart from the reference
             // to the particle.
             EXPECT_EQ(d.setter.command, pa::kLoop);
             EXPECT_EQ(d.setter.arguments, (Args{"true", "x"}));
         }},
        {"set without arguments", pa::SetParticle("-2", pa::kEnd, {}),
         [](const ActionData& r) {
             const auto& d = dynamic_cast<const ActionDataSetParticle&>(r);
             EXPECT_EQ(d.particle, "-2");
             // A count of 0 is valid and gives an empty list.
             EXPECT_TRUE(d.setter.arguments.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.bytes;
        // Four more bytes follow the record, so a reader that takes too much moves on into them
        // instead of meeting the end of the stream.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        // The position must be the record's own length. For "show" that is 4 + 2 + 4 + 4 + 8 + 1 +
        // 4 = 27, not the 31 bytes in the stream.
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size()));
        // The copy owns its texts.
        std::unique_ptr<ActionData> copy = record->Clone();
        // The original has to go before the check, otherwise a copy that still pointed into it
        // would pass unnoticed.
        record.reset();
        c.check(*copy);
    }
    Bytes cut = pa::ShowParticle("o", 2, 1, -10, 5, true, "$id");
    // This cuts into the last text: its length byte still promises three characters, but only '$'
    // is left.
    cut.data.resize(cut.data.size() - 2);
    // Loading ends the process, so it runs in a child process; the exit code must be 1 and the
    // error output must match the text.
    EXPECT_EXIT(ActionData::Load(*OpenBytes(cut)), ::testing::ExitedWithCode(1), "Corrupt file");
}

// A level with objects 0 (the player, at 300, 100, with a 32 x 32 view) and
// 1 in the layer "Objects", an empty item layer "Fx" and the collision layer
// "Collision"; effect types: a looping one, a one-shot one of 0.1 s and one
// without emitters. "$id" is a game variable.
struct ParticleActionFixture : WorldFixture {
    // It is the first variable in the list, and id() relies on that. The start value "7" is no
    // effect id, so an action that writes nothing can be told from one that does.
    ParticleActionFixture() { game.vars.PushBack(new Var("$id", "7")); }
    // Call it once per fixture and before building any record that names loopingType or onceType,
    // since both are filled in here.
    Level& OpenLevel() {
        writer::ParticleEmitterRecord puff;
        puff.burst = 1;
        // A particle lives 0.2 s while both effect types last 0.1 s, so an effect can be past its
        // duration and still have particles alive.
        puff.curves[writer::kCurveLife] = writer::CurveRecord::Constant(0.2f);
        // Without a start speed nothing carries the puff away from its effect at birth.
        puff.curves[writer::kCurveStartSpeed] = writer::CurveRecord::Constant(0.0f);
        writer::ParticleDataRecord looping;
        looping.loop = 1;
        looping.duration = 0.1f;
        // Both types get the same puff, so they differ only in looping.
        loopingType = file.AddParticle(looping.Add(puff).Build());
        writer::ParticleDataRecord once;
        once.duration = 0.1f;
        onceType = file.AddParticle(once.Add(puff).Build());
        writer::ObjectDataRecord type;
        type.views = writer::world::ViewList({writer::world::StaticView("Stand", 0, 4)});
        const int32_t thing = file.AddObject(type.Build());
        writer::LevelFile level;
        level.width = 4000;
        level.height = 3000;
        level.objectTableSize = 2;
        level.Add(writer::world::CollisionLayer(writer::world::CollisionGrid::Empty(4, 4)));
        writer::ObjectLayer objects;
        for (int32_t id : {0, 1}) {
            writer::ObjectRecord o;
            o.type = thing;
            o.id = id;
            // Object 0 stands at x 300 and object 1 at 400; the expected positions in the tests
            // build on these.
            o.x = 300 + 100 * id;
            o.y = 100;
            objects.Add(o);
        }
        level.Add(objects.Build());
        writer::ObjectLayer fx;
        fx.name = "Fx";
        level.Add(fx.Build());
        this->file.AddLevel("L.lvl", level.Build());
        // The content is complete at this point: types and level are added before Start, and the
        // level is opened by name after it.
        Start();
        return Open("L.lvl");
    }
    // Replaces the script's data, so a later call raises only its own records. The script matters
    // for references: "t" names the object when an object runs the records, and nothing when the
    // level does.
    static void Run(Script& script, std::initializer_list<Bytes> records) {
        auto stream = OpenBytes(ScriptRecord{Group("onTest", records)}.Build(), "records.bin");
        script.data = std::make_unique<ScriptData>(*stream);
        script.RaiseEvent("onTest");
    }
    Object* object(int32_t id) const { return level->GetObject(id); }
    // Takes the name of an item layer only, as the cast's result is used at once; the tests pass
    // "Objects" and "Fx".
    LayerItem& layer(const char* name) const { return *dynamic_cast<LayerItem*>(level->FindLayer(name)); }
    // The effects of a layer in list order.
    std::vector<Particle*> effects(const char* name = "Objects") const {
        // Objects share the list with effects; the cast gives null for them and they are skipped.
        std::vector<Particle*> found;
        for (auto* n = layer(name).items.head; n; n = n->next)
            if (auto* p = dynamic_cast<Particle*>(n->value)) found.push_back(p);
        return found;
    }
    // Where in its layer's list an item is.
    int indexOf(const Item* item, const char* name = "Objects") const {
        // Counts objects and effects alike, so the difference of two results tells how they are
        // drawn relative to each other. An item that is not in the list gives -1.
        int i = 0;
        for (auto* n = layer(name).items.head; n; n = n->next, ++i)
            if (n->value == item) return i;
        return -1;
    }
    // Reads the head of the variable list, which is "$id" because the constructor adds it there.
    std::string id() { return game.vars.head->value->value; }
    // How often the log says so.
    size_t Said(const std::string& line) const {
        const std::string log = Log();
        size_t n = 0;
        // The search goes on one character after the last hit and stops at npos, so a text that is
        // not in the log counts 0.
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }

    int32_t loopingType = 0, onceType = 0;
};

TEST(ShowParticle, OnlyALoopingEffectGetsAnIdAndOnlyThroughAVariableThatExists) {
    struct Case {
        const char* name;
        bool looping;
        const char* variable;
        const char* idAfter;  // the variable's value
        int32_t effectId;
        size_t messages;  // the variable lookup's own, then the action's
    };
    // The effect is made in all four cases; only its id depends on the looping type and the
    // variable. With a missing variable even a looping effect keeps -1, the value for no id.
    const Case cases[] = {
        {"looping", true, "$id", "-2", -2, 0},
        {"one-shot", false, "$id", "7", -1, 0},
        {"none", true, "none", "7", -1, 0},
        {"a variable that is not there", true, "$nothing", "7", -1, 2},
    };
    // A new fixture for each case starts the ids at -2 again and keeps the messages of one case
    // out of the next.
    for (const Case& c : cases) {
        ParticleActionFixture f;
        f.OpenLevel();
        ParticleActionFixture::Run(
            *f.object(0), {pa::ShowParticle("t", c.looping ? f.loopingType : f.onceType, pa::kUnder, 0, 0, false,
                                            c.variable)});
        ASSERT_EQ(f.effects().size(), 1u) << c.name;
        Particle* p = f.effects()[0];
        EXPECT_EQ(f.id(), c.idAfter) << c.name;
        EXPECT_EQ(p->id, c.effectId) << c.name;
        // Only ids below -1 belong to an effect, so the lookup is tried for those alone.
        if (c.effectId < -1) EXPECT_EQ(f.level->GetItem(c.effectId), p) << c.name;
        EXPECT_EQ(f.Said("Can't find var [$nothing]"), c.messages) << c.name;
    }
    // Ids count on: the next looping effect gets -3.
    ParticleActionFixture f;
    f.OpenLevel();
    // Both records write to the same variable: the first leaves -2 there, the second overwrites it
    // with -3.
    ParticleActionFixture::Run(*f.object(0), {pa::ShowParticle("t", f.loopingType, 0, 0, 0, false, "$id"),
                                              pa::ShowParticle("1", f.loopingType, 0, 0, 0, false, "$id")});
    EXPECT_EQ(f.id(), "-3");
}

TEST(ShowParticle, PlacementPutsTheEffectUnderOrOverTheObjectAndAnyOtherMakesNothing) {
    struct Case {
        const char* name;
        int32_t placement;
        int offset;  // from the player in the layer's list; 0: no effect
    };
    const Case cases[] = {{"under", pa::kUnder, -1}, {"over", pa::kOver, 1}, {"2", 2, 0}, {"-1", -1, 0}};
    for (const Case& c : cases) {
        ParticleActionFixture f;
        f.OpenLevel();
        // The level runs the records, so the player is named by its id "0" and not by "t".
        ParticleActionFixture::Run(*f.level, {pa::ShowParticle("0", f.loopingType, c.placement, 0, 0, false, "$id")});
        if (c.offset == 0) {
            EXPECT_TRUE(f.effects().empty()) << c.name;
            EXPECT_EQ(f.id(), "7") << c.name << ": no id for what was not made";
            continue;
        }
        ASSERT_EQ(f.effects().size(), 1u) << c.name;
        // Under gives the list effect, player: 0 - 1 = -1. Over gives player, effect: 1 - 0 = 1.
        EXPECT_EQ(f.indexOf(f.effects()[0]) - f.indexOf(f.object(0)), c.offset) << c.name;
        // Drawn in list order: the 8 x 8 puff before or after the 32 x 32
        // player.
        f.Frame();
        ASSERT_GE(f.quads().size(), 2u) << c.name;
        // Corners 0 and 3 lie on opposite sides, so their distance is the quad's width, and the
        // width tells which of the two was drawn first.
        const float first = f.quads()[0].x[3] - f.quads()[0].x[0];
        EXPECT_FLOAT_EQ(first, c.offset < 0 ? 8.0f : 32.0f) << c.name;
    }
}

TEST(ShowParticle, AnAttachedEffectSitsAtTheOffsetMirroredByFacingAndFollows) {
    struct Case {
        const char* name;
        int32_t facing;
        float x;
    };
    // The player is at x 300: facing left gives 300 + 10 = 310, facing right 300 - 10 = 290. The
    // vertical offset is not mirrored, so y is 100 - 4 = 96 both times.
    const Case cases[] = {{"facing left: as written", kFacingLeft, 310.0f}, {"facing right: mirrored", kFacingRight, 290.0f}};
    for (const Case& c : cases) {
        ParticleActionFixture f;
        f.OpenLevel();
        // The facing has to be set before the action runs, because the position is checked
        // straight after it.
        f.object(0)->facing = c.facing;
        ParticleActionFixture::Run(*f.object(0), {pa::ShowParticle("t", f.onceType, pa::kOver, 10, -4, true, "none")});
        ASSERT_EQ(f.effects().size(), 1u) << c.name;
        Particle* p = f.effects()[0];
        EXPECT_FLOAT_EQ(p->x, c.x) << c.name;
        EXPECT_FLOAT_EQ(p->y, 96.0f) << c.name;
        f.object(0)->MoveByX(50.0f);
        // No frame runs between the move and this check: the object's move itself carries the
        // effect along.
        EXPECT_FLOAT_EQ(p->x, c.x + 50.0f) << c.name;
    }
    // Not attached: the effect starts at the offset as written and stays.
    ParticleActionFixture f;
    f.OpenLevel();
    // Facing right would mirror an attached effect to 290. This one starts at 300 + 10 = 310 and
    // is still there after the object has moved by 50.
    f.object(0)->facing = kFacingRight;
    ParticleActionFixture::Run(*f.object(0), {pa::ShowParticle("t", f.onceType, pa::kOver, 10, 0, false, "none")});
    f.object(0)->MoveByX(50.0f);
    EXPECT_FLOAT_EQ(f.effects()[0]->x, 310.0f);
}

TEST(ShowParticle, ReferencesThatNameNoObjectMakeNothing) {
    ParticleActionFixture f;
    f.OpenLevel();
    // The level is no object, so "t" names nothing here, for the layer action too; no object has
    // the id 9.
    ParticleActionFixture::Run(*f.level, {pa::ShowParticle("n", f.loopingType, 0, 0, 0, false, "$id"),
                                          pa::ShowParticle("9", f.loopingType, 0, 0, 0, false, "$id"),
                                          pa::ShowParticle("t", f.loopingType, 0, 0, 0, false, "$id"),
                                          pa::ShowParticleLayer("t", f.loopingType, "Fx", 0, 0, "$id")});
    EXPECT_TRUE(f.effects().empty());
    EXPECT_TRUE(f.effects("Fx").empty());
    // The variable still has its start value: no id is given out without an effect.
    EXPECT_EQ(f.id(), "7");
}

TEST(ShowParticleLayer, AppendsToANamedItemLayerAndNothingElse) {
    struct Case {
        const char* name;
        const char* layer;
        const char* variable;
        size_t inFx;
        const char* idAfter;
    };
    // A missing variable costs the effect only its id, but a layer that is missing or holds no
    // items means that no effect is made at all.
    const Case cases[] = {
        {"an item layer", "Fx", "$id", 1, "-2"},
        {"a variable that is not there, quietly", "Fx", "$nothing", 1, "7"},
        {"no such layer", "Back", "$id", 0, "7"},
        {"the collision layer", "Collision", "$id", 0, "7"},
    };
    for (const Case& c : cases) {
        ParticleActionFixture f;
        f.OpenLevel();
        ParticleActionFixture::Run(*f.object(1), {pa::ShowParticleLayer("t", f.loopingType, c.layer, 5, 6, c.variable)});
        ASSERT_EQ(f.effects("Fx").size(), c.inFx) << c.name;
        EXPECT_EQ(f.id(), c.idAfter) << c.name;
        // The running object is in "Objects", yet its own layer gets nothing, not even when the
        // named layer cannot be used.
        EXPECT_TRUE(f.effects().empty()) << c.name;
        // Nothing was made, so there is no first effect to look at below.
        if (c.inFx == 0) continue;
        // Object 1 is at 400, 100, so the offset 5, 6 gives 405, 106.
        EXPECT_FLOAT_EQ(f.effects("Fx")[0]->x, 405.0f) << c.name;
        EXPECT_FLOAT_EQ(f.effects("Fx")[0]->y, 106.0f) << c.name;
        // One message may come from the variable lookup. ShowParticle logs a second one in this
        // case, this action does not.
        EXPECT_LE(f.Said("Can't find var"), 1u) << c.name << ": none of its own";
    }
    // Appended after what the layer holds.
    ParticleActionFixture f;
    f.OpenLevel();
    ParticleActionFixture::Run(*f.object(1), {pa::ShowParticleLayer("t", f.onceType, "Objects", 0, 0, "none")});
    // The two objects take the places 0 and 1, so the appended effect is at 2.
    EXPECT_EQ(f.indexOf(f.effects()[0]), 2);
}

TEST(SetParticle, CommandsTakeExactlyOneArgumentAndOnlyTrueSetsAFlag) {
    struct Case {
        const char* name;
        int32_t command;
        Args arguments;
        // The values expected afterwards. A looping effect starts with 1, 1, 0, so a row with
        // these numbers says that the command changed nothing.
        uint8_t loop, emitting, dead;
    };
    // The comparison with "true" is exact: "yes" and "True" clear the flag just as "false" does. A
    // wrong number of arguments leaves the flag alone, while the end command works with an empty
    // list.
    const Case cases[] = {
        {"loop false", pa::kLoop, {"false"}, 0, 1, 0},
        {"loop anything", pa::kLoop, {"yes"}, 0, 1, 0},
        {"loop True", pa::kLoop, {"True"}, 0, 1, 0},
        {"loop true", pa::kLoop, {"true"}, 1, 1, 0},
        {"loop with two arguments", pa::kLoop, {"false", "false"}, 1, 1, 0},
        {"loop with none", pa::kLoop, {}, 1, 1, 0},
        {"emitting false", pa::kEmitting, {"false"}, 1, 0, 0},
        {"emitting with two arguments", pa::kEmitting, {"false", "x"}, 1, 1, 0},
        {"end", pa::kEnd, {}, 1, 1, 1},
        {"an unknown command", 4, {"false"}, 1, 1, 0},
        {"a negative command", -1, {"false"}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ParticleActionFixture f;
        f.OpenLevel();
        // Both records run in one event: the second finds the effect through the id that the first
        // has just stored.
        ParticleActionFixture::Run(*f.level, {pa::ShowParticle("0", f.loopingType, 0, 0, 0, false, "$id"),
                                              pa::SetParticle("$id", c.command, c.arguments)});
        // No frame has run, so even an ended effect is still in the list and its flags can be
        // read.
        ASSERT_EQ(f.effects().size(), 1u) << c.name;
        Particle* p = f.effects()[0];
        EXPECT_EQ(p->loop, c.loop) << c.name;
        EXPECT_EQ(p->emitting, c.emitting) << c.name;
        EXPECT_EQ(p->dead, c.dead) << c.name;
    }
}

TEST(SetParticle, EndingAndLoopingOffLetTheEffectGoAndItsIdFindsNothing) {
    ParticleActionFixture f;
    f.OpenLevel();
    ParticleActionFixture::Run(*f.level, {pa::ShowParticle("0", f.loopingType, 0, 0, 0, false, "$id"),
                                          pa::ShowParticle("1", f.loopingType, 0, 0, 0, false, "$id")});
    ASSERT_EQ(f.effects().size(), 2u);
    // The ids are written out because "$id" holds only the last one, -3. The text "off" is not
    // "true", so it turns looping off.
    ParticleActionFixture::Run(*f.level, {pa::SetParticle("-2", pa::kEnd, {}), pa::SetParticle("-3", pa::kLoop, {"off"})});
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.level->GetItem(-2), nullptr) << "ended: deleted by its layer";
    ASSERT_NE(f.level->GetItem(-3), nullptr) << "past its duration, its particles still live";
    // Enough frames for the last particles to die; only then does the layer drop an effect that no
    // longer loops.
    for (int i = 0; i < 20; ++i) f.Frame();
    EXPECT_EQ(f.level->GetItem(-3), nullptr);
    EXPECT_TRUE(f.effects().empty());
    // Its id names nothing now: the action does nothing.
    ParticleActionFixture::Run(*f.level, {pa::SetParticle("-3", pa::kEnd, {})});
}

TEST(SetParticle, DetachLeavesTheEffectWhereItIsAndReferencesToOtherThingsDoNothing) {
    ParticleActionFixture f;
    f.OpenLevel();
    ParticleActionFixture::Run(*f.object(0), {pa::ShowParticle("t", f.loopingType, 0, 0, 0, true, "$id")});
    // The pointer stays good to the end of the test, since no frame runs that could delete the
    // effect.
    Particle* p = f.effects()[0];
    f.object(0)->MoveByX(10.0f);
    // Attached with offset 0, the effect goes with the object from 300 to 310.
    EXPECT_FLOAT_EQ(p->x, 310.0f);
    ParticleActionFixture::Run(*f.level, {pa::SetParticle("$id", pa::kDetach, {})});
    f.object(0)->MoveByX(10.0f);
    // The object is now at 320. The detached effect keeps the position it had reached and does not
    // fall back to where it started.
    EXPECT_FLOAT_EQ(p->x, 310.0f);
    EXPECT_EQ(p->parent, nullptr);
    // An object, an id of nothing, none: nothing happens.
    ParticleActionFixture::Run(*f.level, {pa::SetParticle("0", pa::kEnd, {}), pa::SetParticle("-9", pa::kEnd, {}),
                                          pa::SetParticle("n", pa::kEnd, {})});
    // Objects have a dead flag as well, so ending "0" must not reach the player through it.
    EXPECT_FALSE(f.object(0)->dead);
    EXPECT_FALSE(p->dead);
}

TEST(ShowParticle, AnEffectWhoseObjectIsDeletedStopsFollowingAndEndsAsAOneShot) {
    struct Case {
        const char* name;
        int32_t placement;
    };
    // Under: the effect's update comes before the object's deletion in the
    // next frame; over: after it.
    const Case cases[] = {{"under", pa::kUnder}, {"over", pa::kOver}};
    for (const Case& c : cases) {
        ParticleActionFixture f;
        f.OpenLevel();
        ParticleActionFixture::Run(*f.object(0), {pa::ShowParticle("t", f.loopingType, c.placement, 0, 0, true, "$id")});
        Particle* p = f.effects()[0];
        // Lets the effect emit, so that particles are alive when its object goes; they keep it
        // running for the checks after the deletion.
        for (int i = 0; i < 10; ++i) f.Frame();
        ASSERT_GT(p->LiveCount(), 0) << c.name;
        // Only marks the object; the next frame deletes it.
        f.object(0)->dead = 1;
        f.Frame();
        EXPECT_EQ(f.object(0), nullptr) << c.name;
        // Compares the pointer with the level's own lookup before anything is read through it, and
        // stops the test if the effect is gone.
        ASSERT_EQ(f.level->GetItem(-2), p) << c.name << ": still running";
        EXPECT_EQ(p->parent, nullptr) << c.name;
        EXPECT_EQ(p->loop, 0) << c.name;
        // Copied now, because the effect is deleted during the frames that follow and p must not
        // be read after them.
        const float x = p->x;
        for (int i = 0; i < 20; ++i) f.Frame();
        EXPECT_EQ(f.level->GetItem(-2), nullptr) << c.name << ": ended with its particles";
        EXPECT_FLOAT_EQ(x, 300.0f) << c.name;
    }
    // Deleted during a walk of its own the object lingers until the walk
    // ends; the effect lets go through its handle without reading it.
    {
        ParticleActionFixture f;
        f.OpenLevel();
        Object* player = f.object(0);
        ParticleActionFixture::Run(*player, {pa::ShowParticle("t", f.loopingType, pa::kOver, 0, 0, true, "$id")});
        Particle* p = f.effects()[0];
        // Taken out of the list first, so that the layer does not keep a pointer to the object
        // deleted below.
        f.layer("Objects").items.Remove(player);
        {
            Script::WalkScope walk(player);
            Script::Delete(player);
            // Called directly because the walk is still open: the effect has to let go while the
            // object is deleted but still in memory.
            p->Update();
            EXPECT_EQ(p->parent, nullptr);
            EXPECT_EQ(p->loop, 0);
            EXPECT_FALSE(p->dead);
            // The player can be read only inside this block, since the end of the walk frees it.
            EXPECT_TRUE(player->children.count == 0) << "it left the object's children";
        }
        f.Frame();
        // Letting go has only turned looping off, so one frame later the effect is still found by
        // its id.
        EXPECT_EQ(f.level->GetItem(-2), p);
    }
    // The level ends with an attached effect still running.
    ParticleActionFixture f;
    f.OpenLevel();
    ParticleActionFixture::Run(*f.object(0), {pa::ShowParticle("t", f.loopingType, 0, 0, 0, true, "$id")});
    f.Frame();
    // Tears down the object and its attached effect together. No expectation follows: the test
    // passes if this runs through.
    f.level.reset();
}

}  // namespace
