// A full screen of another shape than the 1024 x 768 back buffer shows it
// whole and unstretched, between black bars; the screenshot stays the back
// buffer.
#include "platform/backend/sdl/SdlGraphicsDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/SdlEvents.h"
#include "support/TempContent.h"

namespace {

TEST(SdlLetterbox, TheBackBufferKeepsItsShapeCentredOnAnyOutput) {
    const struct {
        int outW, outH, backW, backH;
        SDL_Rect want;
    } cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},   // the same size
        {2048, 1536, 1024, 768, {0, 0, 2048, 1536}}, // the same shape
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080}},  // 16:9: bars left and right
        {1920, 1200, 1024, 768, {160, 0, 1600, 1200}},  // 16:10
        {1280, 1024, 1024, 768, {0, 32, 1280, 960}},    // 5:4: bars above and below
        {1366, 768, 1024, 768, {171, 0, 1024, 768}},    // an odd bar width: the odd pixel on the right
        {800, 600, 1024, 768, {0, 0, 800, 600}},        // smaller, same shape
        {0, 0, 1024, 768, {0, 0, 0, 0}},                // nothing to show on
    };
    for (const auto& c : cases) {
        SDL_Rect r = sdl::LetterboxRect(c.outW, c.outH, c.backW, c.backH);
        EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.w == c.want.w && r.h == c.want.h)
            << c.outW << "x" << c.outH << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

// The software renderer on the dummy driver draws into the window's surface,
// so what was presented can be read back.
TEST(SdlLetterbox, AWideOutputShowsTheBackBufferBetweenBlackBars) {
    TempContent content;
    ASSERT_TRUE(sdl::AcquireSubsystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 320, 120, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        PresentParameters full;
        full.backBufferWidth = 160;
        full.backBufferHeight = 120;
        std::unique_ptr<sdl::SdlGraphicsDevice> device = sdl::SdlGraphicsDevice::Create(window, full);
        ASSERT_NE(device, nullptr) << SDL_GetError();
        device->Clear(0xffffffffu);
        device->BeginScene();
        device->EndScene();
        device->Present();

        SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(shown, nullptr) << SDL_GetError();
        auto pixel = [&](int x, int y) {
            return static_cast<const uint32_t*>(shown->pixels)[y * (shown->pitch / 4) + x];
        };
        for (int y : {0, 60, 119}) {
            EXPECT_EQ(pixel(0, y), 0xff000000u) << y;
            EXPECT_EQ(pixel(79, y), 0xff000000u) << y;
            EXPECT_EQ(pixel(80, y), 0xffffffffu) << y;
            EXPECT_EQ(pixel(160, y), 0xffffffffu) << y;
            EXPECT_EQ(pixel(239, y), 0xffffffffu) << y;
            EXPECT_EQ(pixel(240, y), 0xff000000u) << y;
            EXPECT_EQ(pixel(319, y), 0xff000000u) << y;
        }
        SDL_FreeSurface(shown);

        // The screenshot is the back buffer, without the bars.
        ASSERT_TRUE(device->SaveScreenshot(content.path("shot.bmp")));
        std::string bmp = content.read(content.path("shot.bmp"));
        ASSERT_GE(bmp.size(), 26u);
        EXPECT_EQ(static_cast<uint8_t>(bmp[18]) | static_cast<uint8_t>(bmp[19]) << 8, 160);
        EXPECT_EQ(static_cast<uint8_t>(bmp[22]) | static_cast<uint8_t>(bmp[23]) << 8, 120);
    }
    SDL_DestroyWindow(window);
    sdl::ReleaseSubsystem(SDL_INIT_VIDEO);
}

}  // namespace
