/*
 * Checks the quads that drawing an image hands to a recording device: corners, texture
 * coordinates, colour, blend mode and world transform. SpriteSheet loads one sheet and then
 * empties the list of recorded quads, so that a test sees only its own draws. Corners come in
 * strip order, bottom left, bottom right, top left, top right, with y growing upwards.
 */
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Color.h"
#include "platform/Image.h"
#include "support/GraphicsFixture.h"
#include "writer/Image.h"

namespace {

// A 64 x 32 sheet with frame 0 at (0, 31, 0, 15) and frame 2 empty.
struct SpriteSheet {
    SpriteSheet() {
        // Three frame slots are declared but only 0 and 1 are filled, which leaves slot 2 as the
        // empty frame. The first number of each entry is its slot.
        f.WriteLooseImage("Content/Sheet.bmp", 64, 32, std::vector<uint32_t>(64 * 32, 0xffffffffu), 3,
                          {{0, 0, 31, 0, 15}, {1, 32, 63, 16, 31}});
        writer::DataFile d;
        d.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
        Data& data = f.Start(d);
        image = data.GetImage(0);
        image->Load();
        // A copy of the loaded coordinates, so the tests compare with what the image really uses
        // instead of working it out again.
        frame = *image->Frame(0);
        f.script().quads.clear();
    }
    // Returns a reference into the recorded list, so it must not be kept across a further draw or
    // a clear.
    const DrawnQuad& only() {
        EXPECT_EQ(f.script().quads.size(), 1u);
        return f.script().quads.back();
    }
    GraphicsFixture f;
    Image* image = nullptr;
    UV frame;
};

struct Corner {
    float x, y, u, v;
};

// x and y of the quad are positions after the world transform, while z, u and v are read from the
// vertex buffer.
void expectCorners(const DrawnQuad& q, const Corner (&want)[4], const char* name) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(std::string(name) + " vertex " + std::to_string(i));
        EXPECT_FLOAT_EQ(q.x[i], want[i].x);
        EXPECT_FLOAT_EQ(q.y[i], want[i].y);
        EXPECT_FLOAT_EQ(q.vertices[i].z, 0.0f);
        EXPECT_FLOAT_EQ(q.vertices[i].u, want[i].u);
        EXPECT_FLOAT_EQ(q.vertices[i].v, want[i].v);
    }
}

TEST(Sprite, DrawMembersWriteTheirCornersInStripOrderWithTheFrameCoordinates) {
    SpriteSheet s;
    const float l = s.frame.left, r = s.frame.right, t = s.frame.top, b = s.frame.bottom;
    // A 4 x 6 quad centred on (10, 20) spans x 8 to 12 and y 17 to 23. A flip swaps the positions
    // and leaves each vertex its texture coordinates. DrawCentered sits around the origin, and
    // DrawCorner takes the lower left corner, so 8 x 16 at (10, -30) ends at (18, -14).
    struct Case {
        const char* name;
        std::function<void(Image&)> draw;
        Corner want[4];
    } cases[] = {
        {"Draw", [](Image& i) { i.Draw(0, 10, 20, 4, 6, nullptr, false, false); },
         {{8, 17, l, b}, {12, 17, r, b}, {8, 23, l, t}, {12, 23, r, t}}},
        {"Draw flipX", [](Image& i) { i.Draw(0, 10, 20, 4, 6, nullptr, true, false); },
         {{12, 17, l, b}, {8, 17, r, b}, {12, 23, l, t}, {8, 23, r, t}}},
        {"Draw flipY", [](Image& i) { i.Draw(0, 10, 20, 4, 6, nullptr, false, true); },
         {{8, 23, l, b}, {12, 23, r, b}, {8, 17, l, t}, {12, 17, r, t}}},
        {"DrawCentered flips", [](Image& i) { i.DrawCentered(0, 5, 3, nullptr, true, true); },
         {{2.5f, 1.5f, l, b}, {-2.5f, 1.5f, r, b}, {2.5f, -1.5f, l, t}, {-2.5f, -1.5f, r, t}}},
        {"DrawCorner", [](Image& i) { i.DrawCorner(0, 10, -30, 8, 16, nullptr); },
         {{10, -30, l, b}, {18, -30, r, b}, {10, -14, l, t}, {18, -14, r, t}}},
    };
    for (const Case& c : cases) {
        s.f.script().quads.clear();
        c.draw(*s.image);
        ASSERT_EQ(s.f.script().quads.size(), 1u) << c.name;
        const DrawnQuad& q = s.f.script().quads[0];
        expectCorners(q, c.want, c.name);
        EXPECT_EQ(q.colour, 0xFFFFFFFFu) << c.name;
        EXPECT_EQ(q.textureId, GraphicsFixture::TextureOf(s.image)->id()) << c.name;
    }
}

TEST(Sprite, TheWorldTransformMovesTheQuad) {
    SpriteSheet s;
    GraphicsDevice& device = *s.f.window->device;
    // Turn a quarter to the left, then move by (100, 50): local x world.
    device.SetTransform(TransformKind::World,
                        MatrixMultiply(MatrixRotationZ(static_cast<float>(M_PI / 2)), MatrixTranslation(100, 50, 0)));
    s.image->DrawCentered(0, 4, 2, nullptr, false, false);
    const DrawnQuad& q = s.only();
    // The local corner (-2, -1) turns to (1, -2) and moves to (101, 48); (2, -1) turns to (1, 2)
    // and moves to (101, 52). The comparison allows 1e-4 because the cosine of a single precision
    // quarter turn is not exactly 0.
    const float wantX[4] = {101, 101, 99, 99}, wantY[4] = {48, 52, 48, 52};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.x[i], wantX[i], 1e-4) << i;
        EXPECT_NEAR(q.y[i], wantY[i], 1e-4) << i;
    }
    EXPECT_FLOAT_EQ(q.vertices[0].x, -2.0f);  // the buffer holds local positions
}

TEST(Sprite, BlendStateOfTheDeviceGoesWithTheQuad) {
    SpriteSheet s;
    s.f.window->device->SetBlend(BlendMode::Additive);
    s.image->Draw(0, 0, 0, 1, 1, nullptr, false, false);
    // Changing the mode after the first draw must leave the quad already recorded as additive.
    s.f.window->device->SetBlend(BlendMode::Alpha);
    s.image->Draw(0, 0, 0, 1, 1, nullptr, false, false);
    ASSERT_EQ(s.f.script().quads.size(), 2u);
    EXPECT_EQ(s.f.script().quads[0].blend, BlendMode::Additive);
    EXPECT_EQ(s.f.script().quads[1].blend, BlendMode::Alpha);
}

TEST(Sprite, ColoursConvertByTruncationKeepingTheLowEightBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each channel is multiplied by 255, truncated and cut to its low byte. 0.5 gives 127, or
    // 0x7F; 1.5 gives 382, which is 0x17E and keeps 0x7E; -0.5 gives -127, which keeps 0x81. NaN,
    // the infinities and 1e30 end as 0.
    struct Case {
        Color colour;
        uint32_t want;
    } cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        {{1.5f, 0, 0, 1}, 0xFF7E0000u},
        {{-0.5f, 0, 0, 1}, 0xFF810000u},
        {{nan, inf, -inf, 1}, 0xFF000000u},
        {{0, 0, 0, 1e30f}, 0x00000000u},
        {{0, 0, 1e9f, 0.25f}, 0x3F000000u | ColorChannel(1e9f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteColor(&c.colour), c.want) << c.colour.r << " " << c.colour.g << " " << c.colour.b << " " << c.colour.a;
    // No colour at all means opaque white, which leaves the texture unchanged.
    EXPECT_EQ(SpriteColor(nullptr), 0xFFFFFFFFu);
    // 1e9 x 255 is exactly 255000002560 in single precision: its low byte.
    EXPECT_EQ(ColorChannel(1e9f), static_cast<uint8_t>(255000002560LL & 0xff));

    SpriteSheet s;
    Color tint(1, 0.5f, 0, 1);
    s.image->Draw(0, 0, 0, 1, 1, &tint, false, false);
    const DrawnQuad& q = s.only();
    // The tint is written to all four vertices, so it is even across the quad.
    for (const SpriteVertex& v : q.vertices) EXPECT_EQ(v.diffuse, 0xFFFF7F00u);
}

TEST(Sprite, FramesOutsideTheTableOrEmptyDrawNothing) {
    SpriteSheet s;
    // -1 and INT32_MIN lie below the table, 2 is the empty slot and 3 is the first index past the
    // end.
    for (int32_t frame : {-1, 2, 3, 1000, INT32_MIN}) s.image->Draw(frame, 0, 0, 1, 1, nullptr, false, false);
    EXPECT_TRUE(s.f.script().quads.empty());
    // Never loaded, so it has neither frames nor a texture to draw with.
    Image unloaded(0);
    unloaded.Draw(0, 0, 0, 1, 1, nullptr, false, false);
    EXPECT_TRUE(s.f.script().quads.empty());
}

}  // namespace
