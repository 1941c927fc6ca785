// Every prefix of a level file holding each layer kind, and level files whose
// counts are damaged, either load and run or end with the corrupt-file line:
// no crash, no sanitizer report, no hang, no huge allocation.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/WorldFixture.h"
#include "writer/Level.h"
#include "writer/WorldViews.h"

namespace {

namespace world = writer::world;
// Relative to the content directory. It is also the text expected inside the error line, and its
// last part must match the name that Run() opens.
constexpr const char* kLevelPath = "Content/Data/Levels/Cut.lvl";
// Each prefix runs in a child; the sanitizer build, ten times slower to
// fork, tries every fourth.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kPrefixStep = 4;
#else
constexpr size_t kPrefixStep = 1;
#endif

// Prepares one valid tile, collision and object type before Start(), so a failure in these tests
// comes from the level file and not from missing types. The indices returned by the Add calls are
// what Whole() puts into its grids and objects.
struct RobustFixture : WorldFixture {
    RobustFixture() {
        tile = file.AddTile(world::TileTypeRecord({world::StaticView("A", 0, 0)}));
        cell = file.AddCollision(world::CollisionTypeRecord(0, 0, 0, 0));
        writer::ObjectDataRecord type;
        type.groups = {0};
        type.views = world::ViewList({world::StaticView("Stand", 0, 2)});
        thing = file.AddObject(type.Build());
        file.AddGroup("All");
        Start();
        // Loose level and GUI files, so that a cut file ends where it is cut.
        g_data->packed = false;
        writer::GuiBox root;
        EXPECT_TRUE(writer::WriteFile(graphics.content.path("Content/Data/Gui/Interface.mw"),
                                      writer::GuiFile(0, writer::GuiPanel(root, {})).data));
    }
    // An undamaged level with one layer of each kind. It exercises optional parts too: a grid cell
    // of -1, an object with its own size, box and groups, and a level script. The table size 2
    // covers the object ids 0 and 1. It returns the record, not its bytes, so that a caller can
    // still falsify a count before Build().
    writer::LevelFile Whole() const {
        world::BackgroundPart scroll;
        world::TileGrid tiles = world::TileGrid::Filled(3, 2, tile);
        tiles.Set(1, 1, -1);
        world::CollisionGrid grid = world::CollisionGrid::Empty(3, 2);
        grid.Set(0, 1, cell, 7);
        writer::ObjectRecord a, b;
        a.type = b.type = thing;
        b.id = 1;
        b.Size(20, 10).Box(1, 2, 3, 4);
        b.groups = writer::ScriptRecord{writer::Group("onInit", {}, writer::kMergeReplace)};
        writer::LevelFile level;
        level.objectTableSize = 2;
        level.Add(world::BackgroundLayer(tiles, scroll))
            .Add(world::TileLayer(tiles))
            .Add(world::CollisionLayer(grid))
            .Add(writer::ObjectLayer().Add(a).Add(b).Build());
        level.script = writer::ScriptRecord{writer::Group("onCreate", {})};
        return level;
    }
    // Writes the file and builds and runs the level in a child.
    ChildResult Run(const std::vector<uint8_t>& bytes) {
        // The file is written by the parent and opened in the child, so a crash or exit there
        // leaves the test running. Resetting the level inside the child puts its destruction under
        // test as well.
        EXPECT_TRUE(writer::WriteFile(graphics.content.path(kLevelPath), bytes));
        return RunInChild([this] {
            Open("Cut.lvl");
            Frame();
            Frame();
            level.reset();
        });
    }
    int32_t tile = 0, cell = 0, thing = 0;
};

TEST(LevelRobustness, EveryPrefixOfALevelFileLoadsOrIsCorrupt) {
    RobustFixture f;
    const writer::Bytes whole = f.Whole().Build();
    // Starts with the empty file and stops short of the full length, because the complete file is
    // expected to succeed and is run separately below.
    for (size_t n = 0; n < whole.size(); n += kPrefixStep) {
        std::vector<uint8_t> cut(whole.data.begin(), whole.data.begin() + static_cast<long>(n));
        ChildResult r = f.Run(cut);
        EXPECT_EQ(r.exitCode, 1) << n << " bytes: " << r.Describe();
        // The whole error output is compared, so a sanitizer report or an additional message fails
        // the test even when the exit code is 1.
        EXPECT_EQ(r.stderrText, std::string("Error: Corrupt file [") + kLevelPath + "]\n") << n << " bytes";
    }
    ChildResult r = f.Run(whole.data);
    EXPECT_TRUE(r.exited && r.exitCode == 0) << r.Describe();
}

TEST(LevelRobustness, DamagedCountsAreCorruptWithoutAllocating) {
    RobustFixture f;
    struct Case {
        const char* name;
        writer::LevelFile level;
    };
    // Wraps one damaged layer in an otherwise default level, leaving that layer as the reason for
    // the failure.
    auto withLayer = [&](const writer::Bytes& layer) {
        writer::LevelFile l;
        l.Add(layer);
        return l;
    };
    // 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32 bits; a size check on such a product would
    // let the grid through. Only the dimensions are set here, and no cells are filled in.
    world::TileGrid wide;
    wide.cols = 0x10000;
    wide.rows = 0x10000;
    world::TileGrid negative;
    negative.cols = -3;
    negative.rows = 5;
    // 2 x 2147483647 is 4294967294, which would read as -2 in a signed 32-bit product.
    world::CollisionGrid tall;
    tall.cols = 2;
    tall.rows = INT_MAX;
    const Case cases[] = {
        {"layer count", f.Whole().SetLayerCount(INT_MAX)},
        {"tile grid of 2^32 cells", withLayer(world::TileLayer(wide))},
        {"background grid of 2^32 cells", withLayer(world::BackgroundLayer(wide, {}))},
        {"collision grid of 2^32 cells", withLayer(world::CollisionLayer(tall))},
        {"object count", withLayer(writer::ObjectLayer().SetCount(INT_MAX).Build())},
        {"negative grid size", withLayer(world::TileLayer(negative))},
    };
    for (const Case& c : cases) {
        ChildResult r = f.Run(c.level.Build().data);
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.Describe();
        EXPECT_EQ(r.stderrText, std::string("Error: Corrupt file [") + kLevelPath + "]\n") << c.name;
    }
}

}  // namespace
