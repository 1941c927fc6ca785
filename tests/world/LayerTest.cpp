/*
 * Builds layers as bytes in memory, reads them back and checks their fields, the cells they update
 * and the quads they draw. Tile types are added before Start, since a layer looks its types up
 * while it is read. The camera is then placed by hand, Update picks the range of cells from it,
 * and Draw walks that range. The drawn quads are turned back into centres and sheet frames to tell
 * which cells they came from. Bad input comes last: an unknown kind gives null, while a grid its
 * bytes can't hold ends a child process.
 */
#include "world/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "support/ChildProcess.h"
#include "world/Collision.h"
#include "world/Tile.h"
#include "world/LayerFixture.h"

namespace ww = writer::world;

namespace {

// Tile types 0 to 3 show sheet frames 0 to 3; type 4 animates frames 0 and 1
// on its own timer, one step per update; type 5's list gives no view.
void addTileTypes(LayerFixture& f) {
    // Cells name a tile type by its place in the order added, so a type inserted here would shift
    // the meaning of the cell values used in the tests below.
    for (int32_t frame = 0; frame < 4; ++frame) f.file.AddTile(ww::TileTypeRecord({ww::StaticView("t", 0, frame)}));
    f.file.AddTile(ww::TileTypeRecord({ww::AnimatedView("a", 0, {0, 1}, 10)}));
    // The type itself still exists, so a cell that names index 5 holds a tile with a null view and
    // is not an empty cell.
    f.file.AddTile(ww::TileTypeRecord({ww::BadKindView(7)}));
}

// Call it after Start, when the tile types can be found. The stream ends with this function while
// the layer lives on. The check for leftover bytes is an EXPECT because gtest's ASSERT macros
// can't be used in a function that returns a value.
std::unique_ptr<Layer> readLayer(const writer::Bytes& bytes) {
    auto stream = OpenBytes(bytes);
    auto layer = Layer::Create(*stream);
    EXPECT_EQ(stream->Remaining(), 0) << "the layer is read to its end";
    return layer;
}

// The type repeats every four columns and equals its sheet frame, so a quad's frame gives its
// column modulo 4: column 5 shows frame 1.
ww::TileGrid columnsGrid(int32_t cols, int32_t rows) {
    ww::TileGrid g = ww::TileGrid::Filled(cols, rows, 0);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) g.Set(c, r, c % 4);
    return g;
}

TEST(LayerTile, ReadsItsGridAndPlacesCellZeroAtTheTopLeft) {
    LayerFixture f;
    addTileTypes(f);
    f.Start();
    // Three columns by two rows of 16 x 8 cells, empty but for three: a good type at (1, 0), an
    // index past the last type at (2, 1) and the type without a view at (0, 1).
    ww::TileGrid g = ww::TileGrid::Filled(3, 2, -1, 16, 8).Set(1, 0, 2).Set(2, 1, 7).Set(0, 1, 5);
    g.name = "Ground";
    auto layer = readLayer(ww::TileLayer(g));
    auto* tiles = dynamic_cast<LayerTile*>(layer.get());
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->kind, kLayerTile);
    EXPECT_EQ(tiles->name, "Ground");
    EXPECT_EQ(tiles->w, 48.0f);
    EXPECT_EQ(tiles->h, 16.0f);
    // The layer is centred on the world's zero and the origin is the centre of cell (0, 0): half a
    // cell less half the layer, here -16 across and -4 down.
    EXPECT_EQ(tiles->originX, 8.0f - 24.0f);
    EXPECT_EQ(tiles->originY, 4.0f - 8.0f);
    ASSERT_NE(tiles->At(1, 0), nullptr);
    EXPECT_EQ(tiles->At(1, 0)->type, f.graphics.data->tiles[2].get());
    EXPECT_EQ(tiles->At(0, 0), nullptr) << "a present byte of 0 is an empty cell";
    EXPECT_EQ(tiles->At(2, 1), nullptr) << "an index that names no tile type leaves the cell empty";
    EXPECT_NE(f.Log().find("Can't load TileData with index[7]"), std::string::npos) << f.Log();
    ASSERT_NE(tiles->At(0, 1), nullptr);
    EXPECT_EQ(tiles->At(0, 1)->view, nullptr) << "a type whose list gives no view";
    // Columns need their own bounds check. In a flat array of rows, (3, 0) would land on (0, 1),
    // which does hold a tile.
    EXPECT_EQ(tiles->At(-1, 1), nullptr);
    EXPECT_EQ(tiles->At(3, 0), nullptr);
    // The tile without a view updates and draws nothing.
    tiles->At(0, 1)->Update();
    tiles->At(0, 1)->Draw(0, 0, 16, 8);
    EXPECT_TRUE(f.quads().empty());
}

// 100 x 10 cells of 32 under a camera at (0, 0) with a 1024 x 768 view.
TEST(LayerTile, UpdatesAndDrawsOnlyTheCellsOfTheCameraRangeInsideTheGrid) {
    LayerFixture f;
    addTileTypes(f);
    f.Start();
    // The animated tiles are probes: two inside the camera's range and two just outside or far
    // from it, so their frame tells whether Update reached them.
    ww::TileGrid g = ww::TileGrid::Filled(100, 10, 0).Set(0, 5, 4).Set(50, 5, 4).Set(65, 9, 4).Set(66, 0, 4);
    auto layer = readLayer(ww::TileLayer(g));
    auto* tiles = static_cast<LayerTile*>(layer.get());
    f.Place(0, 0);
    tiles->Update();
    // The grid's left edge is at -1600 and the view spans -512 to 512, so the columns are 1088 /
    // 32 = 34 to 2112 / 32 = 66.
    EXPECT_EQ(tiles->firstCol, 34);
    EXPECT_EQ(tiles->lastCol, 66);
    // The top edge is at -160 and the view starts at -384, which gives -224 / 32 = -7. The stored
    // range isn't clamped to the grid, so each cell has to be checked against it.
    EXPECT_EQ(tiles->firstRow, -7);
    EXPECT_EQ(tiles->lastRow, 17);
    // The cast holds only for cells of type 4, the one type with an animated view.
    auto frameOfTile = [&](int32_t col, int32_t row) {
        return static_cast<ViewAnimated*>(tiles->At(col, row)->view.get())->frame;
    };
    EXPECT_EQ(frameOfTile(50, 5), 1) << "inside the range: animates";
    EXPECT_EQ(frameOfTile(65, 9), 1) << "the last column and row of the range";
    EXPECT_EQ(frameOfTile(0, 5), 0) << "left of the range";
    EXPECT_EQ(frameOfTile(66, 0), 0) << "the range's last column is excluded";

    tiles->Draw();
    ASSERT_EQ(f.quads().size(), 32u * 10u) << "rows -7 to -1 and 10 to 16 lie outside the grid";
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawnQuad& q : f.quads()) {
        minX = std::min(minX, LayerFixture::cx(q));
        maxX = std::max(maxX, LayerFixture::cx(q));
        minY = std::min(minY, LayerFixture::cy(q));
        maxY = std::max(maxY, LayerFixture::cy(q));
        ASSERT_EQ(LayerFixture::qw(q), 32.0f);
    }
    // Cell 0 has its centre at 16 - 1600 = -1584, so the drawn columns 34 to 65 lie at -496 to
    // 496.
    EXPECT_EQ(minX, 34 * 32 - 1584.0f);
    EXPECT_EQ(maxX, 65 * 32 - 1584.0f);
    EXPECT_EQ(maxY, 144.0f) << "row 0 is the top row";
    EXPECT_EQ(minY, -144.0f);
}

TEST(LayerTile, ACameraOutsideTheGridTouchesNoCell) {
    struct Case {
        const char* name;
        float x, y;
    };
    // The first four cameras are well clear of a grid that is only 320 units across. The last two
    // give positions that don't fit an integer, and C++ leaves such a conversion undefined, so the
    // range has to be settled before any cast.
    const Case cases[] = {
        {"far left", -5000, 0}, {"far right", 5000, 0}, {"far above", 0, -5000}, {"far below", 0, 5000},
        {"huge", 3e38f, -3e38f}, {"not a number", std::nanf(""), std::nanf("")},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        addTileTypes(f);
        f.Start();
        auto layer = readLayer(ww::TileLayer(ww::TileGrid::Filled(10, 10, 0)));
        f.Place(c.x, c.y);
        layer->Update();
        layer->Draw();
        EXPECT_TRUE(f.quads().empty()) << c.name;
    }
}

TEST(LayerBackground, ReadsItsScrollFieldsAndTakesAParallaxOfZeroAsOne) {
    LayerFixture f;
    addTileTypes(f);
    f.Start();
    ww::BackgroundPart scroll;
    scroll.autoScrollX = true;
    scroll.parallaxX = 0.0f;
    scroll.parallaxY = 3.0f;
    scroll.speedX = -7.5f;
    scroll.speedY = 2.0f;
    auto layer = readLayer(ww::BackgroundLayer(columnsGrid(4, 2), scroll));
    auto* bg = dynamic_cast<LayerBackground*>(layer.get());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->kind, kLayerBackground);
    EXPECT_EQ(bg->autoScrollX, 1);
    EXPECT_EQ(bg->autoScrollY, 0);
    // The camera's share is divided by the parallax, so a stored 0 would have no usable result.
    EXPECT_EQ(bg->parallaxX, 1.0f);
    EXPECT_EQ(bg->parallaxY, 3.0f);
    EXPECT_EQ(bg->speedX, -7.5f);
    EXPECT_EQ(bg->speedY, 2.0f);
    EXPECT_EQ(bg->offsetX, 0.0f);
    EXPECT_EQ(bg->originX, 16.0f - 64.0f);

    // With parallax 1 the layer stays fixed in the world as the camera moves.
    bg->speedX = 0.0f;
    const float before = bg->originX;
    f.Place(0, 0);
    f.Move(10, 0);
    // With its own speed set to 0, only the camera's part is left: 10 - 10 / 1 = 0.
    bg->Update();
    EXPECT_EQ(bg->originX, before);
}

TEST(LayerBackground, DrawnBeforeItsFirstUpdateShowsCellZeroAtTheOrigin) {
    LayerFixture f;
    addTileTypes(f);
    f.Start();
    auto background = readLayer(ww::BackgroundLayer(columnsGrid(4, 2), {}));
    auto tiles = readLayer(ww::TileLayer(columnsGrid(4, 2)));
    // Drawn before the background, while the quad list is still empty, so that the check for no
    // quads speaks for this layer alone.
    tiles->Draw();
    EXPECT_TRUE(f.quads().empty()) << "a tile layer draws nothing before its first update";
    background->Draw();
    // A background draws both ends of its range, so a range of cell zero alone gives one quad.
    ASSERT_EQ(f.quads().size(), 1u);
    EXPECT_EQ(LayerFixture::cx(f.quads()[0]), 0.0f);
    EXPECT_EQ(LayerFixture::cy(f.quads()[0]), 0.0f);
    EXPECT_EQ(f.FrameOf(f.quads()[0]), 0);
}

// A background 2048 wide in a level 4096 wide, window and view 1024 wide.
TEST(LayerBackground, SpanningTheLevelShowsItsEdgesAtTheScreenEdgesAtTheLevelEnds) {
    LayerFixture f;
    addTileTypes(f);
    f.AddLevel(4096, 768, {ww::BackgroundLayer(columnsGrid(64, 1), {})});
    f.Start();
    Level& level = f.OpenLevel();
    ASSERT_EQ(level.layers.size(), 1u);
    auto* bg = dynamic_cast<LayerBackground*>(level.layers[0].get());
    ASSERT_NE(bg, nullptr);
    // The expected origins below hold only for this window width.
    ASSERT_EQ(g_window->width, 1024.0f);
    struct Case {
        const char* name;
        float cameraX;
        float origin;
    };
    // The camera can travel 4096 - 1024 = 3072 and the layer has 4096 - 2048 = 2048 to cover, so
    // it moves two thirds as far. From -1008 in the middle, a camera at -1536 gives -1008 - 1024 =
    // -2032, and one at 1536 gives 16.
    const Case cases[] = {{"left end", -1536, -2032}, {"right end", 1536, 16}, {"middle", 0, -1008}};
    for (const Case& c : cases) {
        // Quads pile up across draws; without this an earlier case could make a later one look
        // covered.
        f.quads().clear();
        f.Place(c.cameraX, 0);
        bg->Update();
        EXPECT_EQ(bg->originX, c.origin) << c.name;
        EXPECT_EQ(bg->offsetX, c.origin) << c.name;
        bg->Draw();
        float drawnLeft = 1e9f, drawnRight = -1e9f;
        for (const DrawnQuad& q : f.quads()) {
            drawnLeft = std::min(drawnLeft, LayerFixture::cx(q) - 16.0f);
            drawnRight = std::max(drawnRight, LayerFixture::cx(q) + 16.0f);
        }
        // Offsets are cell centres, so half a cell of 16 is added outside the first column and the
        // last, number 63.
        const float layerLeft = bg->offsetX - 16.0f, layerRight = bg->offsetX + 63 * 32 + 16.0f;
        if (c.cameraX < 0) {
            EXPECT_EQ(layerLeft, f.camera.left) << c.name << ": the left edges meet";
        }
        if (c.cameraX > 0) {
            EXPECT_EQ(layerRight, f.camera.right) << c.name << ": the right edges meet";
        }
        EXPECT_LE(drawnLeft, f.camera.left) << c.name << ": the screen is covered";
        EXPECT_GE(drawnRight, f.camera.right) << c.name;
    }
}

TEST(LayerBackground, AutoScrollMovesByTheParallaxShareOfTheCameraAndItsOwnSpeed) {
    struct Case {
        const char* name;
        float parallax, speed;
        float cameraDX, cameraDY;
        int32_t frames;
        float movedX, movedY;  // of the layer, in world units
    };
    // The layer moves by the camera's step less that step divided by the parallax, plus its own
    // speed over time. At parallax 2 a step of 10 gives 10 - 5 = 5; at 0.5 it gives 10 - 20 = -10.
    // At speed 60 each of the 50 frames adds 1.2, which makes 60.
    const Case cases[] = {
        {"parallax 2 follows half the camera", 2.0f, 0.0f, 10.0f, -4.0f, 1, 5.0f, -2.0f},
        {"parallax 1 stays in the world", 1.0f, 0.0f, 10.0f, 6.0f, 1, 0.0f, 0.0f},
        {"parallax 0.5 runs ahead", 0.5f, 0.0f, 10.0f, 0.0f, 1, -10.0f, 0.0f},
        {"speed 60, still camera, one second", 1.0f, 60.0f, 0.0f, 0.0f, 50, 60.0f, 60.0f},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        addTileTypes(f);
        f.Start();
        ww::BackgroundPart scroll;
        scroll.autoScrollX = scroll.autoScrollY = true;
        scroll.parallaxX = scroll.parallaxY = c.parallax;
        scroll.speedX = scroll.speedY = c.speed;
        auto layer = readLayer(ww::BackgroundLayer(columnsGrid(4, 2), scroll));
        auto* bg = static_cast<LayerBackground*>(layer.get());
        const float startX = bg->originX, startY = bg->originY;
        f.Place(0, 0);
        for (int32_t i = 0; i < c.frames; ++i) {
            if (c.cameraDX != 0.0f || c.cameraDY != 0.0f) {
                f.Move(c.cameraDX, c.cameraDY);
            } else {
                // Placing the camera where it already stands sets its deltas to zero, so Update
                // sees no movement.
                f.Place(f.camera.x, f.camera.y);
            }
            bg->Update();
        }
        // Compared with a tolerance because many small float steps add up with rounding.
        EXPECT_NEAR(bg->originX - startX, c.movedX, 1e-3f) << c.name;
        EXPECT_NEAR(bg->originY - startY, c.movedY, 1e-3f) << c.name;
        // While scrolling, the offset lies 16 before the origin; in the level-spanning test
        // without auto scroll the two are equal.
        EXPECT_EQ(bg->offsetX, bg->originX - 16.0f) << c.name;
        EXPECT_EQ(bg->offsetY, bg->originY - 16.0f) << c.name;
    }
}

TEST(LayerBackground, RepeatsItsColumnsAndRowsAcrossZeroWithoutASeam) {
    LayerFixture f;
    addTileTypes(f);
    f.Start();
    ww::BackgroundPart scroll;
    scroll.autoScrollX = scroll.autoScrollY = true;
    scroll.speedX = 60.0f;
    // Four columns of frames 0 to 3; row 1 holds nothing but column 2.
    ww::TileGrid grid = columnsGrid(4, 2).Set(0, 1, -1).Set(1, 1, -1).Set(3, 1, -1);
    auto layer = readLayer(ww::BackgroundLayer(grid, scroll));
    auto* bg = static_cast<LayerBackground*>(layer.get());
    f.Place(0, 0);
    for (int i = 0; i < 7; ++i) bg->Update();
    // Makes sure the range really reaches below zero, or the wrap across zero would go untested.
    EXPECT_LT(bg->firstCol, -1);
    EXPECT_LT(bg->firstRow, -1);
    f.quads().clear();
    bg->Draw();
    // Both ends count, hence the + 1. The 64-bit type keeps the subtraction from overflowing
    // whatever the range.
    const int64_t cols = int64_t{bg->lastCol} - bg->firstCol + 1, rows = int64_t{bg->lastRow} - bg->firstRow + 1;
    std::map<int64_t, int32_t> rowsOfColumn;
    size_t rowOneCells = 0;
    for (const DrawnQuad& q : f.quads()) {
        // Undoes the drawing: the distance from cell 0's centre in cells of 32 gives the column.
        // The row needs the sign of y turned, as drawing space has y up.
        const float col = (LayerFixture::cx(q) - bg->offsetX) / 32.0f;
        const float row = (-LayerFixture::cy(q) - bg->offsetY) / 32.0f;
        ASSERT_NEAR(col, std::round(col), 1e-3f) << "every copy sits on the grid";
        const int64_t c = static_cast<int64_t>(std::round(col)), r = static_cast<int64_t>(std::round(row));
        ASSERT_GE(c, bg->firstCol);
        ASSERT_LE(c, bg->lastCol) << "both ends of the range are drawn";
        // The % of a negative number is negative or zero in C++, so it is shifted and taken again:
        // column -1 gives -1, then 3, the grid's last column, which is what must sit left of
        // column 0.
        const int64_t gridCol = ((c % 4) + 4) % 4, gridRow = ((r % 2) + 2) % 2;
        EXPECT_EQ(f.FrameOf(q), gridCol) << "column " << c << " shows grid column " << gridCol;
        if (gridRow == 1) {
            ++rowOneCells;
            EXPECT_EQ(gridCol, 2) << "row " << r << " repeats grid row 1";
        }
        ++rowsOfColumn[c];
    }
    EXPECT_EQ(static_cast<int64_t>(rowsOfColumn.size()), cols);
    ASSERT_TRUE(rowsOfColumn.count(-1));
    EXPECT_GT(rowOneCells, 0u);
    // Every row of the range: grid row 0 fills it, grid row 1 only its column 2s.
    int64_t expected = 0;
    for (int64_t r = bg->firstRow; r <= bg->lastRow; ++r)
        for (int64_t c = bg->firstCol; c <= bg->lastCol; ++c)
            if (((r % 2) + 2) % 2 == 0 || ((c % 4) + 4) % 4 == 2) ++expected;
    // A cell left out or drawn twice would change this count.
    EXPECT_EQ(static_cast<int64_t>(f.quads().size()), expected);
    // More rows than the grid's two, so the rows do repeat.
    EXPECT_GT(rows, 2);
}

TEST(LayerBackground, AGridWithoutCellsOrWithoutACellSizeDrawsNothing) {
    struct Case {
        const char* name;
        ww::TileGrid grid;
    };
    // Wrapping takes a remainder by the columns and rows, and finding the range divides by the
    // cell size, so a zero in either needs an early way out. The last case has 0 x 2,000,000,000 =
    // 0 cells and so needs no cell bytes, yet a walk over its rows would take very long.
    const Case cases[] = {
        {"no columns", ww::TileGrid::Filled(0, 3, 0)},
        {"no rows", ww::TileGrid::Filled(3, 0, 0)},
        {"cell width 0", ww::TileGrid::Filled(2, 2, 0, 0, 32)},
        {"cell height 0", ww::TileGrid::Filled(2, 2, 0, 32, 0)},
        {"negative cells", ww::TileGrid::Filled(2, 2, 0, -32, -32)},
        {"no columns, two billion rows, no cell height", ww::TileGrid::Filled(0, 2000000000, 0, 32, 0)},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        addTileTypes(f);
        f.Start();
        // Both ways of placing a background are tried, and the quads aren't cleared in between, so
        // the one check at the end covers all the draws.
        for (bool autoScroll : {false, true}) {
            ww::BackgroundPart scroll;
            scroll.autoScrollX = scroll.autoScrollY = autoScroll;
            scroll.speedX = 60.0f;
            auto background = readLayer(ww::BackgroundLayer(c.grid, scroll));
            auto tiles = readLayer(ww::TileLayer(c.grid));
            f.Place(100, 50);
            background->Update();
            background->Draw();
            tiles->Update();
            tiles->Draw();
        }
        EXPECT_TRUE(f.quads().empty()) << c.name;
    }
}

TEST(LayerBackground, AViewFarWiderThanAnyScreenVisitsABoundedRange) {
    LayerFixture f;
    addTileTypes(f);
    f.Start();
    // One tile in a 64 x 64 grid of 1-unit cells: a copy every 64 cells.
    auto layer = readLayer(ww::BackgroundLayer(ww::TileGrid::Filled(64, 64, -1, 1, 1).Set(0, 0, 0), {}));
    // Ten million units of view over 1-unit cells would mean ten million columns and as many rows
    // without a limit.
    f.camera.halfViewWidth = f.camera.halfViewHeight = 5e6f;
    f.camera.viewWidth = f.camera.viewHeight = 1e7f;
    f.Place(0, 0);
    layer->Update();
    layer->Draw();
    EXPECT_GT(f.quads().size(), 100u);
    // A run of 1025 columns holds at most 17 multiples of 64, as in 0, 64 and so on to 1024; the
    // same goes for rows.
    EXPECT_LE(f.quads().size(), 17u * 17u) << "at most 1025 columns and rows are visited";
}

TEST(Layer, AnUnknownKindGivesNoLayerAndReadsNothingMore) {
    TempContent temp;
    for (int32_t kind : {4, -1, 1000}) {
        writer::Bytes bytes;
        // A whole valid grid follows the kind, so a position of 4 shows that reading stopped by
        // choice after the kind's four bytes and not for lack of data.
        bytes.i32(kind).raw(ww::TileGrid::Filled(1, 1, -1).Build());
        auto stream = OpenBytes(bytes);
        EXPECT_EQ(Layer::Create(*stream), nullptr) << kind;
        EXPECT_EQ(stream->Tell(), 4) << kind;
    }
}

TEST(Layer, GridsTheirBytesCannotHoldAreCorrupt) {
    struct Case {
        const char* name;
        writer::Bytes bytes;
    };
    // States any size but always supplies four cells, so the size and the bytes disagree in the
    // cases below.
    auto grid = [](int32_t cols, int32_t rows) {
        ww::TileGrid g;
        g.cols = cols;
        g.rows = rows;
        g.cells.assign(4, -1);
        return g;
    };
    auto collisionGrid = [](int32_t cols, int32_t rows) {
        ww::CollisionGrid g;
        g.cols = cols;
        g.rows = rows;
        g.cells.resize(4);
        return g;
    };
    writer::Bytes cutBackground = ww::BackgroundLayer(ww::TileGrid::Filled(2, 2, -1), {});
    cutBackground.data.resize(cutBackground.data.size() - 2);
    writer::Bytes cutTile = ww::TileLayer(ww::TileGrid::Filled(2, 2, 0));
    cutTile.data.resize(cutTile.data.size() - 1);
    writer::Bytes cutCell = ww::CollisionLayer(ww::CollisionGrid::Empty(2, 2).Set(1, 1, 0, 5));
    cutCell.data.resize(cutCell.data.size() - 2);
    // 65536 x 65536 is 2 to the power 32, which a 32-bit product turns into 0, an empty grid that
    // would seem to fit. In the same way -2 x -2 is 4, just the number of cells supplied, so the
    // signs must be checked before the product.
    const Case cases[] = {
        {"65536 x 65536 cells (0 in 32 bits)", ww::TileLayer(grid(65536, 65536))},
        {"more cells than bytes", ww::TileLayer(grid(1000, 1000))},
        {"negative columns and rows", ww::TileLayer(grid(-2, -2))},
        {"negative columns", ww::BackgroundLayer(grid(-1, 0), {})},
        {"a background's fields cut short", cutBackground},
        {"a tile cell cut short", cutTile},
        {"a collision grid of 65536 x 65536", ww::CollisionLayer(collisionGrid(65536, 65536))},
        {"a collision grid of negative size", ww::CollisionLayer(collisionGrid(-3, -3))},
        {"a collision cell cut short", cutCell},
    };
    for (const Case& c : cases) {
        // The fixture, its content and the stream are all made inside the child, since reading a
        // corrupt file exits the process.
        ChildResult r = RunInChild([&] {
            LayerFixture f;
            addTileTypes(f);
            f.file.AddCollision(ww::CollisionTypeRecord(0, 0, 0, 0));
            f.Start();
            auto stream = OpenBytes(c.bytes);
            auto layer = Layer::Create(*stream);
        });
        EXPECT_TRUE(r.exited && r.exitCode == 1) << c.name << ": " << r.Describe();
        EXPECT_NE(r.stderrText.find("Corrupt file [stream.bin]"), std::string::npos) << c.name << ": " << r.stderrText;
    }
}

}  // namespace
