/*
 * Tests the action that steers the level's camera, from its bytes in a script to its effect on
 * target, bounds, mode and position. The record tests read single records through
 * ActionData::Load. The others write records into a group, load that as a script's data and raise
 * its event, so the commands take the same path as in a game. They run in the order written, which
 * matters where a snap relies on the target set just before it. A level must be open before its
 * camera or objects are used.
 */
#include "world/actions/CameraActions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "support/WorldFixture.h"
#include "world/Camera.h"
#include "world/Level.h"
#include "world/Object.h"
#include "writer/CameraActions.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"
#include "writer/WorldViews.h"

namespace {

namespace cam = writer::camera;
using writer::Bytes;
using writer::Group;
using writer::ScriptRecord;
using Args = std::vector<std::string>;

// The record is kind, command and argument count as four-byte integers, then the texts, each with
// a length byte in front. Snap has no arguments but still writes its count of 0, 12 bytes in all.
TEST(CameraActionRecords, TheWriterLaysOutKindCommandCountAndTexts) {
    const std::vector<uint8_t> expected = {
        0x0B, 0x00, 0x00, 0x00,  // kind 11
        0x02, 0x00, 0x00, 0x00,  // bounds from cells
        0x04, 0x00, 0x00, 0x00,  // four arguments
        0x01, '0', 0x01, '0', 0x01, '9', 0x02, '-', '4',
    };
    EXPECT_EQ(cam::CellBounds("0", "0", "9", "-4").data, expected);
    const std::vector<uint8_t> snap = {0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(cam::Snap().data, snap);
}

// Covers the known commands and an unknown one, -7, which must keep its number and arguments so
// that the bytes after it are still read from the right place.
TEST(CameraActionRecords, ReadsExactlyItsBytesAndCopiesOwnTheirTexts) {
    TempContent temp;
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t command;
        Args arguments;
    };
    const Case cases[] = {
        {"target", cam::Target("t"), cam::kTarget, {"t"}},
        {"snap", cam::Snap(), cam::kSnap, {}},
        {"cell bounds", cam::CellBounds("1", "2", "30", "$v"), cam::kCellBounds, {"1", "2", "30", "$v"}},
        {"mode", cam::Mode("hold"), cam::kMode, {"hold"}},
        {"unknown command", cam::SetCamera(-7, {"", "x"}), -7, {"", "x"}},
    };
    for (const Case& c : cases) {
        Bytes file = c.bytes;
        // Four more bytes after the record let a reader that takes too much run on without an
        // error, so the position checked below gives it away.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size())) << c.name;
        std::unique_ptr<ActionData> copy = record->Clone();
        // The original goes first, so the texts compared below can come from nowhere but the copy.
        record.reset();
        auto* read = dynamic_cast<const ActionDataSetCamera*>(copy.get());
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(read->command, c.command) << c.name;
        EXPECT_EQ(read->count, static_cast<int32_t>(c.arguments.size())) << c.name;
        EXPECT_EQ(read->arguments, c.arguments) << c.name;
    }
}

TEST(CameraActionRecords, ANegativeCountIsNoArgumentsAndOneTheFileCannotHoldIsCorrupt) {
    TempContent temp;
    Bytes negative = writer::ActionRecord(cam::kSetCamera);
    // Here the count is the last field. Reading on for arguments would go past the end of the
    // data.
    negative.i32(cam::kMode).i32(-5);
    auto stream = OpenBytes(negative);
    auto record = ActionData::Load(*stream);
    EXPECT_TRUE(dynamic_cast<const ActionDataSetCamera&>(*record).arguments.empty());

    Bytes huge = writer::ActionRecord(cam::kSetCamera);
    // The count claims over two thousand million texts and one follows. The reader has to end with
    // the corrupt file message instead of reserving memory for the count.
    huge.i32(cam::kCellBounds).i32(0x7FFFFFFF).text("0");
    // EXPECT_EXIT runs the statement in a child process, so the exit with code 1 does not end the
    // test program.
    EXPECT_EXIT(ActionData::Load(*OpenBytes(huge)), ::testing::ExitedWithCode(1), "Corrupt file");
    Bytes cut = writer::ActionRecord(cam::kSetCamera);
    // Two arguments are announced and one is there, so reading the second one runs out of data.
    cut.i32(cam::kCellBounds).i32(2).text("0");
    EXPECT_EXIT(ActionData::Load(*OpenBytes(cut)), ::testing::ExitedWithCode(1), "Corrupt file");
}

// A level of 4000 x 3000 (bounds -2000..2000 x -1500..1500) with a collision
// grid of 100 x 50 cells of 32 x 32 and objects 0 and 1 of a plain type;
// "$id" and "$m" are game variables the arguments may name.
struct CameraActionFixture : WorldFixture {
    CameraActionFixture() {
        game.vars.PushBack(new Var("$id", "1"));
        game.vars.PushBack(new Var("$m", "hold"));
    }
    // Builds the level, starts the registry and opens it, so call it once for a fixture. Both the
    // level script and the grid are optional, for tests of onCreate or onEnd and of a level
    // without collision cells.
    Level& OpenLevel(const ScriptRecord& levelScript = {}, bool withGrid = true) {
        writer::ObjectDataRecord type;
        const int32_t thing = file.AddObject(type.Build());
        writer::LevelFile level;
        level.width = 4000;
        level.height = 3000;
        level.objectTableSize = 2;
        if (withGrid) level.Add(writer::world::CollisionLayer(writer::world::CollisionGrid::Empty(100, 50)));
        writer::ObjectLayer objects;
        for (int32_t id : {0, 1}) {
            writer::ObjectRecord o;
            o.type = thing;
            o.id = id;
            // Object 0 stands at x 300 and object 1 at x 400, both at y 100; the snap and follow
            // results below are worked out from these.
            o.x = 300 + 100 * id;
            o.y = 100;
            objects.Add(o);
        }
        level.Add(objects.Build());
        level.script = levelScript;
        this->file.AddLevel("L.lvl", level.Build());
        Start();
        return Open("L.lvl");
    }
    // Runs the records now as the script's own group.
    static void Run(Script& script, std::initializer_list<Bytes> records) {
        // The records make the round trip through bytes instead of being built in memory.
        auto stream = OpenBytes(ScriptRecord{Group("onTest", records)}.Build(), "records.bin");
        // This replaces the script's data, so groups it had before, such as "onEnd", are gone
        // after a Run on it.
        script.data = std::make_unique<ScriptData>(*stream);
        script.RaiseEvent("onTest");
    }
    // Gives null once the object has been removed from the table, which the test of a dying target
    // relies on.
    Object* object(int32_t id) const { return level->GetObject(id); }
    Camera& camera() const { return *level->camera; }
};

TEST(CameraActions, TargetResolvesItsEvaluatedReferenceFromTheRunningScript) {
    CameraActionFixture f;
    f.OpenLevel();
    ASSERT_NE(f.object(0), nullptr);
    ASSERT_NE(f.object(1), nullptr);
    struct Case {
        const char* name;
        int32_t runner;  // -1: the level's own script
        Bytes record;
        int32_t start;     // target before: an object id, or -1 for none
        int32_t expected;  // after
    };
    // The start target differs from the expected one wherever the record should change it. In the
    // two rows that should change nothing it is object 1, because a wrongly applied "t" would give
    // object 0.
    const Case cases[] = {
        {"t is the running object", 0, cam::Target("t"), -1, 0},
        {"o is the running object too", 1, cam::Target("o"), -1, 1},
        {"a number names an object of the table", -1, cam::Target("1"), 0, 1},
        {"the argument is evaluated", -1, cam::Target("$id"), 0, 1},
        {"n clears", 0, cam::Target("n"), 1, -1},
        {"no digits name object 0", -1, cam::Target("abc"), 1, 0},
        {"an id outside the table is none", -1, cam::Target("7"), 0, -1},
        {"t in the level's own script is no object", -1, cam::Target("t"), 0, -1},
        {"no argument changes nothing", 0, cam::SetCamera(cam::kTarget, {}), 1, 1},
        {"an unknown command changes nothing", 0, cam::SetCamera(9, {"t"}), 1, 1},
    };
    for (const Case& c : cases) {
        f.camera().SetTarget(c.start >= 0 ? f.object(c.start) : nullptr);
        // Object and Level are different types, so one branch is cast to Script& to give the
        // conditional a common type without copying.
        Script& runner = c.runner >= 0 ? static_cast<Script&>(*f.object(c.runner)) : *f.level;
        CameraActionFixture::Run(runner, {c.record});
        EXPECT_EQ(f.camera().Target(), c.expected >= 0 ? f.object(c.expected) : nullptr) << c.name;
    }
}

TEST(CameraActions, CellBoundsCoverTheBlockOfCollisionCellsAsWritten) {
    CameraActionFixture f;
    f.OpenLevel();
    struct Case {
        const char* name;
        Bytes record;
        int32_t minX, maxX, minY, maxY;
    };
    // halfW 1600, halfH 800.
    const Case cases[] = {
        {"first column, first row, last column, last row", cam::CellBounds("0", "0", "9", "4"), -1600, -1280, -800,
         -640},
        {"cells off the grid are clamped", cam::CellBounds("-3", "-1", "500", "50"), -1600, 1600, -800, 800},
        {"a block in the middle", cam::CellBounds("50", "25", "51", "25"), 0, 64, 0, 32},
        {"arguments are not evaluated", cam::CellBounds("$id", "$id", "$id", "$id"), -1600, -1568, -800, -768},
        {"three arguments do nothing", cam::SetCamera(cam::kCellBounds, {"1", "1", "2"}), -2000, 2000, -1500, 1500},
    };
    for (const Case& c : cases) {
        // Puts back the level's own bounds, so a row that does nothing shows them instead of the
        // result of the row before.
        f.camera().SetBounds(-2000, 2000, -1500, 1500);
        CameraActionFixture::Run(*f.level, {c.record});
        EXPECT_EQ(f.camera().minX, c.minX) << c.name;
        EXPECT_EQ(f.camera().maxX, c.maxX) << c.name;
        EXPECT_EQ(f.camera().minY, c.minY) << c.name;
        EXPECT_EQ(f.camera().maxY, c.maxY) << c.name;
    }
}

TEST(CameraActions, CellBoundsWithoutACollisionLayerDoNothing) {
    CameraActionFixture f;
    f.OpenLevel({}, false);
    ASSERT_EQ(f.level->collisionLayer, nullptr);
    CameraActionFixture::Run(*f.level, {cam::CellBounds("0", "0", "9", "4")});
    // The bounds are still those of the 4000 x 3000 level.
    EXPECT_EQ(f.camera().minX, -2000);
    EXPECT_EQ(f.camera().maxY, 1500);
}

TEST(CameraActions, ModeIsChosenByTheFirstLowercaseLetter) {
    CameraActionFixture f;
    f.OpenLevel();
    struct Case {
        const char* name;
        Bytes record;
        int32_t expected;
    };
    // Set before each row, so a mode that is ignored leaves 7 in place.
    constexpr int32_t kUnchanged = 7;
    // Only the first character is looked at: "Hold" has lowercase letters further on and still
    // changes nothing. "$m" holds "hold", so evaluating it would have given the snap mode.
    const Case cases[] = {
        {"hold", cam::Mode("hold"), kCameraSnap},
        {"Hold", cam::Mode("Hold"), kUnchanged},
        {"auto", cam::Mode("auto"), kCameraPlatform},
        {"c", cam::Mode("c"), kCameraFollow},
        {"point", cam::Mode("point"), kCameraPoint},
        {"another letter", cam::Mode("x"), kUnchanged},
        {"empty", cam::Mode(""), kUnchanged},
        {"not evaluated", cam::Mode("$m"), kUnchanged},
        {"no argument", cam::SetCamera(cam::kMode, {}), kUnchanged},
    };
    for (const Case& c : cases) {
        f.camera().SetMode(kUnchanged);
        CameraActionFixture::Run(*f.level, {c.record});
        EXPECT_EQ(f.camera().mode, c.expected) << c.name;
    }
}

TEST(CameraActions, SnapPutsTheCameraOnItsTargetOnceWhateverTheMode) {
    CameraActionFixture f;
    f.OpenLevel();
    f.camera().SetMode(kCameraFollow);
    // Both records run inside one event and no frame follows, so the position comes from the snap
    // and not from the follow mode.
    CameraActionFixture::Run(*f.object(1), {cam::Target("t"), cam::Snap()});
    EXPECT_FLOAT_EQ(f.camera().x, 400.0f);
    EXPECT_FLOAT_EQ(f.camera().y, 100.0f);
    EXPECT_EQ(f.camera().mode, kCameraFollow);

    // Without a target the snap leaves the camera where it is.
    CameraActionFixture::Run(*f.level, {cam::Target("n"), cam::Snap()});
    // Nothing moved the camera in between, so it still has the x of object 1.
    EXPECT_FLOAT_EQ(f.camera().x, 400.0f);
}

TEST(CameraActions, ATargetSetInTheLevelsCreateIsFollowedInTheFirstUpdate) {
    CameraActionFixture f;
    f.OpenLevel(ScriptRecord{Group("onCreate", {cam::Target("0"), cam::Mode("chase")})});
    // Opening the level does not run onCreate; the first frame does, before it updates the camera.
    // That is why the target is still null here and followed after a single frame.
    EXPECT_EQ(f.camera().Target(), nullptr);
    f.Frame();
    ASSERT_EQ(f.camera().Target(), f.object(0));
    // Follow: (300 - 0) x 2 x 0.02.
    EXPECT_NEAR(f.camera().x, 12.0f, 1e-4f);
}

TEST(CameraActions, ATargetThatDiesLeavesTheCameraWithoutOneAndTheLevelRunsOn) {
    CameraActionFixture f;
    f.OpenLevel(ScriptRecord{Group("onCreate", {cam::Target("1")})});
    f.Frame();
    ASSERT_EQ(f.camera().Target(), f.object(1));
    // Setting dead is only a mark. Two frames give the level time to remove the object and the
    // camera to drop its pointer to it.
    f.object(1)->dead = 1;
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.object(1), nullptr);
    EXPECT_EQ(f.camera().Target(), nullptr);
    const float x = f.camera().x;
    f.Frame();
    // Without a target another frame must not move the camera.
    EXPECT_FLOAT_EQ(f.camera().x, x);
    // A reference to the gone object now finds nothing.
    CameraActionFixture::Run(*f.level, {cam::Target("1")});
    EXPECT_EQ(f.camera().Target(), nullptr);
}

TEST(CameraActions, WithoutACurrentLevelOrCameraTheActionDoesNothing) {
    CameraActionFixture f;
    // "onEnd" runs after the camera is gone, while the level is still current.
    f.OpenLevel(ScriptRecord{
        Group("onEnd", {cam::Target("0"), cam::Snap(), cam::CellBounds("0", "0", "9", "4"), cam::Mode("hold")})});
    // Valid only until the level is reset further down, so the checks through it come before that.
    Camera& camera = f.camera();
    Level* saved = g_level;
    // Clearing the global while the level itself lives on lets the action run without a current
    // level.
    g_level = nullptr;
    // Runs on object 0 and not on the level, whose own data would be replaced and lose the "onEnd"
    // group that the second half needs.
    CameraActionFixture::Run(*f.object(0), {cam::Target("t"), cam::Mode("hold"), cam::CellBounds("0", "0", "1", "1")});
    // Put back before the level is destroyed, so that "onEnd" runs with a current level and lacks
    // just the camera.
    g_level = saved;
    EXPECT_EQ(camera.Target(), nullptr);
    EXPECT_EQ(camera.mode, kCameraPlatform);
    EXPECT_EQ(camera.minX, -2000);
    // Destroying the level raises "onEnd" with all four commands; getting through it without a
    // crash is the test.
    f.level.reset();
    EXPECT_EQ(g_camera, nullptr);
}

}  // namespace
