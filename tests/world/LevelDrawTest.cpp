// A level written by the content writer draws its layers in file order under
// the camera, and its interface screen last, in screen space.
#include <gtest/gtest.h>

#include <string>

#include "support/WorldFixture.h"
#include "world/Object.h"
#include "writer/Level.h"
#include "writer/WorldViews.h"

namespace {

namespace world = writer::world;

float width(const DrawnQuad& q) { return q.x[3] - q.x[0]; }

// The sizes of the drawn quads in drawing order, runs of one size folded
// into "size x count".
std::string Runs(const std::vector<DrawnQuad>& quads) {
    std::string s;
    int run = 0;
    for (size_t i = 0; i < quads.size(); ++i) {
        ++run;
        if (i + 1 == quads.size() || width(quads[i + 1]) != width(quads[i])) {
            s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(width(quads[i]))) + "x" + std::to_string(run);
            run = 0;
        }
    }
    return s;
}

struct DrawFixture : WorldFixture {
    DrawFixture() {
        const int32_t tileA = file.AddTile(world::TileTypeRecord({world::StaticView("A", 0, 0)}));
        const int32_t tileB = file.AddTile(world::TileTypeRecord({world::StaticView("B", 0, 1)}));
        writer::ObjectDataRecord type;
        type.w = type.h = 16;
        type.views = world::ViewList({world::StaticView("Stand", 0, 2)});
        const int32_t thing = file.AddObject(type.Build());

        // A 2 x 1 background of 64-unit cells, scrolling at half the
        // camera's speed, repeated over the whole view.
        world::BackgroundPart scroll;
        scroll.autoScrollX = scroll.autoScrollY = true;
        scroll.parallaxX = scroll.parallaxY = 2.0f;
        world::TileGrid back = world::TileGrid::Filled(2, 1, tileB, 64, 64);
        // A 10 x 4 tile grid of 32-unit cells with tiles in two corners.
        world::TileGrid tiles = world::TileGrid::Filled(10, 4, -1);
        tiles.Set(0, 0, tileA).Set(9, 3, tileA);
        writer::ObjectRecord object;
        object.type = thing;
        object.x = 100;
        object.y = 50;
        writer::LevelFile level;
        level.width = 4096;
        level.height = 2048;
        level.objectTableSize = 1;
        level.Add(world::BackgroundLayer(back, scroll))
            .Add(world::TileLayer(tiles))
            .Add(writer::ObjectLayer().Add(object).Build());
        file.AddLevel("Draw.lvl", level.Build());

        writer::Sprite sprite;
        sprite.id = 0;
        sprite.frames = {3};
        sprite.w = sprite.h = 8;
        writer::GuiImagePart image;
        image.views = {sprite};
        writer::GuiBox root, element;
        root.w = 1024;
        root.h = 768;
        element.id = 1;
        element.w = element.h = 8;
        SetInterface(writer::GuiFile(2, writer::GuiPanel(root, {writer::GuiImage(element, image)})));
        Start();
        Open("Draw.lvl");
    }
};

TEST(LevelDraw, LayersDrawInFileOrderAndTheInterfaceLast) {
    DrawFixture f;
    f.Frame();
    // The background's 17 columns x 13 rows cover the view, then the two
    // tiles, the object and the interface's image.
    EXPECT_EQ(Runs(f.quads()), "64x221 32x2 16x1 8x1");
    const auto& q = f.quads();
    ASSERT_EQ(q.size(), 225u);
    // Tiles at the grid's corner cells; drawing negates y.
    EXPECT_FLOAT_EQ(WorldFixture::centreX(q[221]), -144.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreY(q[221]), 48.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreX(q[222]), 144.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreY(q[222]), -48.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreX(q[223]), 100.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreY(q[223]), -50.0f);
}

TEST(LevelDraw, TheCameraMovesTheWorldButNotTheInterface) {
    DrawFixture f;
    Level& level = *f.level;
    Object* object = level.GetObject(0);
    ASSERT_NE(object, nullptr);
    level.camera->SetMode(kCameraSnap);
    level.camera->SetTarget(object);
    f.Frame();
    // The camera snapped onto the object, which now draws at the centre.
    const auto& q = f.quads();
    ASSERT_GE(q.size(), 2u);
    const DrawnQuad& drawnObject = q[q.size() - 2];
    EXPECT_FLOAT_EQ(WorldFixture::centreX(drawnObject), 0.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreY(drawnObject), 0.0f);
    const DrawnQuad& image = q.back();
    EXPECT_FLOAT_EQ(WorldFixture::centreX(image), 0.0f) << "the interface draws in screen space";
    EXPECT_FLOAT_EQ(WorldFixture::centreY(image), 0.0f);

    // The target dies: it goes in the layer's next update, and the camera
    // is left without one and stays where it was.
    object->dead = 1;
    f.Frame();
    f.Frame();
    EXPECT_EQ(level.GetObject(0), nullptr);
    EXPECT_EQ(level.camera->Target(), nullptr);
    EXPECT_FLOAT_EQ(level.camera->x, 100.0f);
    EXPECT_FLOAT_EQ(level.camera->y, 50.0f);
}

}  // namespace
