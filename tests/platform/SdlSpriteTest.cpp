// Sprites drawn through the SDL renderer on the dummy video driver, read back
// through a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Color.h"
#include "platform/Image.h"
#include "support/GraphicsFixture.h"
#include "writer/Image.h"

namespace {

// Decodes a 32-bit BMP held whole in a string. The pixel offset is read at byte 10, the width at
// 18 and the height at 22. Rows are stored bottom up and unpadded, so at() flips y: in a 64 x 48
// picture, (0, 0) is pixel 47 x 64 = 3008, which lies 12032 bytes past the start of the pixels.
// Coordinates must lie inside the picture.
class Screen {
public:
    explicit Screen(const std::string& bmp) : bmp_(bmp) {}
    int width() const { return static_cast<int>(u32(18)); }
    int height() const { return static_cast<int>(u32(22)); }
    // (x, y) with y from the top, as ARGB.
    uint32_t at(int x, int y) const { return u32(u32(10) + static_cast<size_t>((height() - 1 - y) * width() + x) * 4); }

private:
    uint32_t u32(size_t at) const {
        uint32_t v = 0;
        // Little-endian, gathered from the highest byte down. The cast to uint8_t keeps a char of
        // 0x80 or above from sign-extending over the bytes already gathered.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bmp_[at + static_cast<size_t>(i)]);
        return v;
    }
    std::string bmp_;
};

// Compares channel by channel, alpha included, so that a small step in one channel is not mistaken
// for a large one in the packed number. With a tolerance of 2, 0xff800000 is near 0xff7f0000 and
// 0xff820000 is not.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// A 64 x 48 view with a 4 x 4 opaque white image loaded.
struct WhiteSquare {
    WhiteSquare() : f(GraphicsFixture::Backend::Sdl, 64, 48) {
        // The single frame, number 0, spans the whole texture, so a draw of frame 0 shows nothing
        // but white texels times the tint.
        f.WriteLooseImage("Content/White.bmp", 4, 4, std::vector<uint32_t>(16, 0xffffffffu), 1, {{0, 0, 4, 0, 4}});
        writer::DataFile d;
        d.AddImage(writer::ImageRecord("Content/White.bmp"));
        image = f.Start(d).GetImage(0);
        image->Load();
    }
    // Takes a new picture on each call and reads it back by its expected number. This holds only
    // while shots counts every screenshot the window has taken, so a test must not call
    // Screenshot() beside it.
    Screen shot() {
        f.window->Screenshot();
        std::string name = Window::ScreenshotName(++shots);
        EXPECT_TRUE(f.content.exists(name));
        return Screen(f.content.read(f.content.path(name)));
    }
    GraphicsFixture f;
    // Borrowed from the data that f holds, so it must not be used after f is gone.
    Image* image = nullptr;
    int shots = 0;
};

TEST(SdlSprite, AHalfAlphaTintedSpriteLandsOnItsPixelsOverBlack) {
    WhiteSquare s;
    ASSERT_NE(s.image->texture, nullptr);
    ASSERT_TRUE(s.f.window->BeginFrame());
    s.f.window->BeginScene();
    // Red at half alpha over black gives 255 x 0.5, about 0x7f, while the picture itself stays
    // opaque.
    Color tint(1, 0, 0, 0.5f);
    // Centred on (-8, 8): view pixels x 16 to 31, y 8 to 23 from the top.
    s.image->Draw(0, -8, 8, 16, 16, &tint, false, false);
    s.f.window->EndScene();
    Screen screen = s.shot();
    // The size is asserted first because at() computes its offsets from it.
    ASSERT_EQ(screen.width(), 64);
    ASSERT_EQ(screen.height(), 48);
    for (int y : {9, 16, 22})
        for (int x : {17, 24, 30}) EXPECT_TRUE(near(screen.at(x, y), 0xff7f0000u, 2)) << x << "," << y << " " << std::hex << screen.at(x, y);
    // Columns 15 and 32 and rows 7 and 24 are the first ones past the sprite, so the points
    // include the four that touch its corners diagonally.
    for (int y : {2, 7, 24, 40})
        for (int x : {1, 15, 32, 60}) EXPECT_EQ(screen.at(x, y), 0xff000000u) << x << "," << y;
}

TEST(SdlSprite, AdditiveBlendingAddsToWhatIsThere) {
    WhiteSquare s;
    s.f.window->BeginScene();
    Color red(1, 0, 0, 1), green(0, 1, 0, 1), grey(0.25f, 0.25f, 0.25f, 1);
    s.image->Draw(0, 0, 0, 16, 16, &red, false, false);
    s.f.window->device->SetBlend(BlendMode::Additive);
    s.image->Draw(0, 0, 0, 16, 16, &green, false, false);
    // Centred on (-24, 0), which is pixel (8, 24) in the 64 x 48 view. Each pass adds 0.25 x 255,
    // cut to 63, so two passes give 126, or 0x7e.
    s.image->Draw(0, -24, 0, 8, 8, &grey, false, false);
    s.image->Draw(0, -24, 0, 8, 8, &grey, false, false);
    s.f.window->device->SetBlend(BlendMode::Alpha);
    s.f.window->EndScene();
    Screen screen = s.shot();
    // Green added to red gives yellow; alpha blending would have left pure green.
    EXPECT_TRUE(near(screen.at(32, 24), 0xffffff00u, 1)) << std::hex << screen.at(32, 24);
    EXPECT_TRUE(near(screen.at(8, 24), 0xff7e7e7eu, 2)) << std::hex << screen.at(8, 24);
}

TEST(SdlSprite, TheBackBufferIsClearedEachFrameAndKeptUntilTheNext) {
    WhiteSquare s;
    s.f.window->BeginScene();
    s.image->Draw(0, 0, 0, 64, 48, nullptr, false, false);
    s.f.window->EndScene();
    EXPECT_EQ(s.shot().at(5, 5), 0xffffffffu);
    EXPECT_EQ(s.shot().at(5, 5), 0xffffffffu);  // still there after present
    // Nothing is drawn in this scene, so the white can only have been removed by the clear at its
    // start.
    s.f.window->BeginScene();
    s.f.window->EndScene();
    EXPECT_EQ(s.shot().at(5, 5), 0xff000000u);
}

TEST(SdlSprite, FramesReachingTheTextureEdgeDrawTexelExactAndStayInsideWhenScaled) {
    GraphicsFixture f(GraphicsFixture::Backend::Sdl, 64, 48);
    // Four columns: red, green, blue, white.
    const uint32_t columns[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    std::vector<uint32_t> texels;
    // All four rows are alike, so a pixel's colour tells which texture column it was sampled from.
    for (int y = 0; y < 4; ++y) texels.insert(texels.end(), columns, columns + 4);
    f.WriteLooseImage("Content/Columns.bmp", 4, 4, texels, 1, {{0, 0, 4, 0, 4}});
    writer::DataFile d;
    d.AddImage(writer::ImageRecord("Content/Columns.bmp"));
    Image* image = f.Start(d).GetImage(0);
    image->Load();
    f.window->BeginScene();
    image->DrawCorner(0, -32, 0, 4, 4, nullptr);     // view pixels x 0 to 3, rows 20 to 23
    // Scaled by four: each texel covers four pixels, red x 32 to 35 and white x 44 to 47.
    image->DrawCorner(0, 0, -24, 16, 16, nullptr);   // x 32 to 47, rows 32 to 47
    f.window->EndScene();
    f.window->Screenshot();
    Screen screen(f.content.read(f.content.path("Screen_001.bmp")));
    for (int y : {20, 23})
        for (int x = 0; x < 4; ++x) EXPECT_EQ(screen.at(x, y), columns[x]) << x << "," << y;
    // The neighbours of the small quad to the right, above and below must stay black.
    EXPECT_EQ(screen.at(4, 21), 0xff000000u);
    EXPECT_EQ(screen.at(0, 19), 0xff000000u);
    EXPECT_EQ(screen.at(0, 24), 0xff000000u);
    EXPECT_EQ(screen.at(32, 40), 0xffff0000u);
    EXPECT_EQ(screen.at(47, 40), 0xffffffffu);  // the edge texel, never the other side
    EXPECT_EQ(screen.at(47, 47), 0xffffffffu);
    EXPECT_EQ(screen.at(48, 40), 0xff000000u);
}

TEST(SdlSprite, TexturesOutliveTheirRendererAcrossAFullScreenSwitch) {
    WhiteSquare s;
    s.f.window->SetFullscreen(true);
    ASSERT_NE(s.f.window->device, nullptr);
    ASSERT_NE(s.image->texture, nullptr);
    EXPECT_TRUE(s.f.window->BeginFrame());
    s.f.window->BeginScene();
    // Large enough to cover the view whether it measures 64 x 48 or 1024 x 768, so the pixel
    // checked below is white in both cases.
    s.image->Draw(0, 0, 0, 1024, 768, nullptr, false, false);
    s.f.window->EndScene();
    Screen screen = s.shot();
    EXPECT_EQ(screen.width(), 1024);  // the full-screen back buffer
    EXPECT_EQ(screen.height(), 768);
    EXPECT_EQ(screen.at(500, 400), 0xffffffffu);
}

TEST(SdlSprite, ATextureWhoseRendererIsGoneDrawsNothing) {
    WhiteSquare s;
    // Loaded without a user, so a reset does not rebuild it.
    s.f.WriteLooseImage("Content/Idle.bmp", 2, 2, std::vector<uint32_t>(4, 0xffffffffu), 1, {{0, 0, 2, 0, 2}});
    // Built by hand instead of through GetImage(), with the fields Load() needs filled in
    // directly.
    Image idle(0);
    idle.loaded = true;
    idle.file = "Content/Idle.bmp";
    idle.Load();
    ASSERT_NE(idle.texture, nullptr);
    s.f.window->SetFullscreen(true);
    s.f.window->BeginScene();
    idle.Draw(0, 0, 0, 1024, 768, nullptr, false, false);
    s.f.window->EndScene();
    // Black shows that the draw was dropped: a drawn sprite of this size would have covered the
    // pixel in white.
    EXPECT_EQ(s.shot().at(500, 400), 0xff000000u);
    idle.Release();
}

}  // namespace
