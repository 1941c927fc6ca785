/*
 * Checks collision types and grids from their serialized bytes up to the distance queries made for
 * an object. Type records go into a test data file before it is started; a grid is then written to
 * bytes and read back, and its cells look up their types by index. The query tests share a 10 x 10
 * grid centred on the origin, where an object's sides become column and row numbers, those pick
 * cells, and gaps measure how far an edge reaches into a cell. Cells point to types held by the
 * loaded data, so that data has to stay alive while a layer is used.
 */
#include "world/Collision.h"

#include <gtest/gtest.h>

#include "world/Object.h"
#include "world/LayerFixture.h"

namespace ww = writer::world;

namespace {

// Collision types 0 to 6 have shapes 0 to 6; type 2 is a one-way platform.
void addCollisionTypes(LayerFixture& f) {
    // A type's index is its place in the order of adding. Index, frame and shape are therefore
    // equal here, and a test can request a shape by its index.
    for (int32_t shape = 0; shape <= 6; ++shape)
        f.file.AddCollision(ww::CollisionTypeRecord(0, shape, shape, shape == 2 ? kCollisionPassThrough : 0));
}

// Reads a layer through the general factory and returns it under its concrete type. Bytes left
// over would mean that reader and writer disagree about the layout.
std::unique_ptr<LayerCollision> readGrid(const ww::CollisionGrid& grid) {
    auto stream = OpenBytes(ww::CollisionLayer(grid));
    std::unique_ptr<Layer> layer = Layer::Create(*stream);
    EXPECT_EQ(stream->Remaining(), 0) << "the grid is read to its end";
    auto* collision = dynamic_cast<LayerCollision*>(layer.get());
    EXPECT_NE(collision, nullptr);
    // Gives up ownership first, so that the pointer returned next is the single owner of the
    // object.
    layer.release();
    return std::unique_ptr<LayerCollision>(collision);
}

// The edges are set apart from x and y, so a case can shift one edge without moving anything else.
// A smaller u is higher up.
struct Bounds {
    float l = 0, r = 20, u = 0, d = 30;
    float x = 0, y = 0, boxX = 0, boxY = 0;
    int32_t dirX = -1;
};

void place(Object& o, const Bounds& b) {
    o.boundsL = b.l;
    o.boundsR = b.r;
    o.boundsU = b.u;
    o.boundsD = b.d;
    o.x = b.x;
    o.y = b.y;
    o.boxCentreX = b.boxX;
    o.boxCentreY = b.boxY;
    o.dirX = b.dirX;
}

TEST(CollisionData, ReadsItsRecordOnceAndCountsItsImage) {
    LayerFixture f;
    f.file.AddCollision(ww::CollisionTypeRecord(0, 3, 5, kCollisionPassThrough));
    Data& data = f.Start();
    // Taken before the first request, because that request is what adds a use of the image.
    const int32_t usersBefore = f.sheet->useCount;
    CollisionData* type = data.GetCollisionData(0);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->loaded);
    EXPECT_EQ(type->image, f.sheet);
    EXPECT_EQ(type->frame, 3);
    EXPECT_EQ(type->shape, 5);
    EXPECT_EQ(type->kind, kCollisionPassThrough);
    // A repeated request has to return the same object without reading its record again, or the
    // count below would rise by 2.
    EXPECT_EQ(data.GetCollisionData(0), type);
    EXPECT_EQ(f.sheet->useCount, usersBefore + 1) << "loaded once";
}

TEST(LayerCollision, ReadsItsCellsWithTheirTypesAndValues) {
    LayerFixture f;
    addCollisionTypes(f);
    Data& data = f.Start();
    // Three columns of 16 and two rows of 8 give the 48 x 16 size checked below. Cell (2, 0) names
    // type 9, while the types present are 0 to 6.
    ww::CollisionGrid g = ww::CollisionGrid::Empty(3, 2, 16, 8).Set(0, 0, 2, -5).Set(2, 0, 9, 77).Set(1, 1, 4, 12);
    g.name = "Solid";
    auto layer = readGrid(g);
    EXPECT_EQ(layer->kind, kLayerCollision);
    EXPECT_EQ(layer->name, "Solid");
    EXPECT_EQ(layer->cellCount, 6);
    EXPECT_EQ(layer->w, 48.0f);
    EXPECT_EQ(layer->h, 16.0f);
    EXPECT_EQ(layer->halfW, 24.0f);
    ASSERT_NE(layer->GetCell(0, 0), nullptr);
    // Compares addresses, not contents: the cell refers to the type held by the data.
    EXPECT_EQ(layer->GetCell(0, 0)->type, data.collisions[2].get());
    EXPECT_EQ(layer->GetCell(0, 0)->value, -5);
    EXPECT_EQ(layer->GetCell(1, 0), nullptr) << "present 0: the next byte is the next cell's flag";
    EXPECT_EQ(layer->GetCell(2, 0), nullptr) << "a type index that names none leaves the cell empty";
    EXPECT_NE(f.Log().find("Can't load CollisionData with index[9]"), std::string::npos) << f.Log();
    ASSERT_NE(layer->GetCell(1, 1), nullptr) << "the value of the cell without a type was still read";
    EXPECT_EQ(layer->GetCell(1, 1)->value, 12);
    EXPECT_EQ(layer->GetCell(1, 1)->type->shape, 4);
    // The layer was read on its own, and that must not have made a level current.
    EXPECT_EQ(g_level, nullptr);
}

TEST(LayerCollision, TheLastCollisionLayerOfALevelIsItsCollisionLayer) {
    LayerFixture f;
    addCollisionTypes(f);
    ww::CollisionGrid second = ww::CollisionGrid::Empty(2, 2);
    second.name = "Second";
    // The tile layer in between shows that other kinds are passed over, and the name tells the
    // last collision layer from the first.
    f.AddLevel(640, 480, {ww::CollisionLayer(ww::CollisionGrid::Empty(1, 1)), ww::TileLayer(ww::TileGrid::Filled(1, 1, -1)),
                          ww::CollisionLayer(second)});
    f.Start();
    Level& level = f.OpenLevel();
    ASSERT_EQ(level.layers.size(), 3u);
    EXPECT_EQ(level.collisionLayer, level.layers[2].get());
    EXPECT_EQ(level.collisionLayer->name, "Second");
    // Drawn and updated, a collision layer does nothing.
    level.collisionLayer->Update();
    level.collisionLayer->Draw();
    EXPECT_TRUE(f.quads().empty());
}

// A 10 x 10 grid of 32-unit cells: halfW = halfH = 160.
class GridQueries : public ::testing::Test {
protected:
    // The types have to be loaded before the grid is read. Each value is row x 10 + col, the same
    // as the cell's index, so a wrong lookup reveals which cell was returned.
    void SetUp() override {
        addCollisionTypes(f);
        f.Start();
        ww::CollisionGrid g = ww::CollisionGrid::Empty(10, 10);
        for (int32_t row = 0; row < 10; ++row)
            for (int32_t col = 0; col < 10; ++col) g.Set(col, row, 0, row * 10 + col);
        layer = readGrid(g);
    }
    LayerFixture f;
    std::unique_ptr<LayerCollision> layer;
    Object object;
};

// The column is (edge + 160) / 32, so an edge at 0 lies in column 5. The left edge drops the
// fraction towards zero: -170 gives -10 / 32 and so 0, -200 gives -1.25 and so -1. Looking just
// ahead rounds down instead, so there -170 gives -1.
TEST_F(GridQueries, ColumnsAndRowsOfAnObjectsSides) {
    struct Case {
        const char* name;
        Bounds b;
        bool column;
        // -1 is the left or top edge, 0 the box centre, 1 the right or bottom edge. 2 looks just
        // ahead for columns and just above the bottom for rows. 3 looks 15 ahead and exists for
        // columns alone; unknown sides give 0.
        int32_t side;
        int32_t expected;
    };
    Bounds box;  // 0..20 x 0..30
    Bounds onRow6 = box;
    onRow6.d = 32;
    Bounds leftOfGrid = box;
    leftOfGrid.l = -170;
    Bounds farLeft = box;
    farLeft.l = -200;
    Bounds onBoundary = box;
    // Column 6 starts at 32, yet an object that merely touches this boundary still counts as being
    // in column 5.
    onBoundary.r = 32;
    Bounds centred = box;
    // The centre is x + boxX, so (10 + 5 + 160) / 32 = 5.47 gives column 5.
    centred.x = 10, centred.boxX = 5, centred.y = 10, centred.boxY = -3;
    Bounds centredLeft = box;
    centredLeft.x = -165;
    Bounds right = box;
    right.dirX = 1;
    Bounds nearRight = right;
    // 0.05 short of column 6, so even a small look ahead crosses into it.
    nearRight.r = 31.95f;
    Bounds aheadLeft = leftOfGrid;
    Bounds topFraction = box;
    // The top edge is rounded up to a whole unit first, so 31.5 becomes 32 and falls in row 6. A
    // bottom edge of 31.9 goes down to 31 and stays in row 5.
    topFraction.u = 31.5f;
    Bounds topNegative = box;
    topNegative.u = -0.5f;
    Bounds bottomFraction = box;
    bottomFraction.d = 31.9f;
    Bounds bottomAtTop = box;
    // 0.05 below the top of the grid, so the small step upwards leaves it and gives row -1.
    bottomAtTop.d = -159.95f;
    const Case cases[] = {
        {"left edge", box, true, -1, 5},
        {"right edge", box, true, 1, 5},
        {"top edge", box, false, -1, 5},
        {"bottom edge", box, false, 1, 5},
        {"bottom exactly on row 6", onRow6, false, 1, 6},
        {"just above a bottom on row 6", onRow6, false, 2, 5},
        {"left of the grid by less than a cell: toward zero", leftOfGrid, true, -1, 0},
        {"left of the grid by more", farLeft, true, -1, -1},
        {"right edge on a column boundary stays left", onBoundary, true, 1, 5},
        {"box centre column", centred, true, 0, 5},
        {"box centre row", centred, false, 0, 5},
        {"box centre left of the grid", centredLeft, true, 0, 0},
        {"just ahead, facing right", nearRight, true, 2, 6},
        {"just ahead, facing left", box, true, 2, 4},
        {"just ahead left of the grid: floor", aheadLeft, true, 2, -1},
        {"15 ahead, facing right", right, true, 3, 6},
        {"15 ahead, facing left", box, true, 3, 4},
        {"top edge rounds up", topFraction, false, -1, 6},
        {"top edge just above zero", topNegative, false, -1, 5},
        {"bottom edge rounds down", bottomFraction, false, 1, 5},
        {"just above a bottom at the grid top: floor", bottomAtTop, false, 2, -1},
        {"an unknown column side", box, true, 7, 0},
        {"an unknown row side", onRow6, false, 3, 0},
    };
    for (const Case& c : cases) {
        place(object, c.b);
        const int32_t got = c.column ? layer->ColumnOf(c.side, object) : layer->RowOf(c.side, object);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(GridQueries, CellsByIndexWithColumnsJustOffTheGridInTheNextRow) {
    struct Case {
        const char* name;
        int32_t col, row;
        int32_t value;  // -1: no cell
    };
    // The index is row x 10 + col, so (-1, 5) is 49 and (10, 4) is 50; the limit applies to the
    // index, not to the column. For 2000000000 twice the index is 22000000000, which does not fit
    // 32 bits and still has to count as outside.
    const Case cases[] = {
        {"inside", 3, 2, 23},
        {"column -1 reads the end of the row before", -1, 5, 49},
        {"column 10 reads the start of the next row", 10, 4, 50},
        {"before the first cell", -1, 0, -1},
        {"past the last cell", 0, 10, -1},
        {"the last cell", 9, 9, 99},
        {"a negative row", 3, -1, -1},
        {"far outside", 2000000000, 2000000000, -1},
        {"far outside the other way", -2000000000, 1, -1},
    };
    for (const Case& c : cases) {
        const Collision* cell = layer->GetCell(c.col, c.row);
        EXPECT_EQ(cell ? cell->value : -1, c.value) << c.name;
    }
    EXPECT_EQ(layer->CellLeft(0), -160.0f);
    // One past the last column gives the right edge of the grid.
    EXPECT_EQ(layer->CellLeft(10), 160.0f);
    EXPECT_EQ(layer->CellTop(6), 32.0f);
}

TEST_F(GridQueries, GapsIntoAColumnOrRow) {
    struct Case {
        const char* name;
        bool x;
        int32_t index, dir;
        Bounds b;
        float expected;
    };
    // Direction 1 measures from r and -1 from l. Column 3 spans -64 to -32, so the gaps are -60 +
    // 64 = 4 and -32 + 40 = 8. Row 5 spans 0 to 32: moving up reaches 32 - 10 = 22 into it, moving
    // down 10.
    Bounds reach;
    reach.r = -60;
    reach.l = -40;
    reach.u = 10;
    reach.d = 10;
    const Case cases[] = {
        {"into a column at the right", true, 3, 1, reach, 4.0f},
        {"into a column at the left", true, 3, -1, reach, 8.0f},
        {"column, no direction", true, 3, 0, reach, 0.0f},
        {"into the row above", false, 5, -1, reach, 22.0f},
        {"into the row below", false, 5, 1, reach, 10.0f},
        {"row, an unknown direction", false, 5, 2, reach, 0.0f},
    };
    for (const Case& c : cases) {
        place(object, c.b);
        const float got = c.x ? layer->GapX(c.index, c.dir, object) : layer->GapY(c.index, c.dir, object);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Shape 0 answers both directions; of the others, odd shapes answer moves to the right and even
// ones moves to the left. For shape 5, 32 - 20 = 12 and 10 - 12 = -2; for shape 6, 32 - 12 = 20.
// Shape 3 adds 2 x (20 - 16) = 8 to the edge's 10 and gives 18.
TEST_F(GridQueries, SlopesAnswerOnlyTheMovesTheirShapeFaces) {
    struct Case {
        int32_t shape;
        int32_t dir;
        float expected;
    };
    // Object at y = 20: 20 below the top of row 5. Moving right its right
    // edge reaches 10 into column 5, moving left its left edge 32.
    const Case cases[] = {
        {0, 1, 10.0f},   {1, 1, -24.0f}, {3, 1, 18.0f},  {5, 1, -2.0f},  {2, 1, 0.0f},  {4, 1, 0.0f},
        {6, 1, 0.0f},    {0, -1, 32.0f}, {2, -1, -24.0f}, {4, -1, 40.0f}, {6, -1, 20.0f}, {1, -1, 0.0f},
        {3, -1, 0.0f},   {5, -1, 0.0f},  {2, 0, -24.0f}, {4, 0, 8.0f},
    };
    Bounds b;
    b.y = 20;
    b.r = 10;
    b.l = 0;
    place(object, b);
    for (const Case& c : cases) {
        // The grid holds type 0 throughout, so a separate cell supplies the shape while 5, 5
        // supplies the position.
        Collision cell(f.graphics.data->GetCollisionData(c.shape), 0);
        EXPECT_EQ(layer->SlopeGapX(5, 5, &cell, c.dir, object), c.expected)
            << "shape " << c.shape << " dir " << c.dir;
    }
}

TEST(LayerCollision, AGridWithoutCellsFindsNoCell) {
    LayerFixture f;
    f.Start();
    // A side of 5 still makes no cells when the other is 0. Index 0 has to be refused too, since
    // it is not below a count of 0.
    for (auto size : {std::pair<int32_t, int32_t>{0, 0}, {0, 5}, {5, 0}}) {
        auto layer = readGrid(ww::CollisionGrid::Empty(size.first, size.second));
        for (int32_t col : {-1, 0, 1, 4})
            for (int32_t row : {-1, 0, 1})
                EXPECT_EQ(layer->GetCell(col, row), nullptr) << size.first << " x " << size.second;
    }
}

}  // namespace
