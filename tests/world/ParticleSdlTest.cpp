// Additive and alpha particles on the SDL software renderer, headless, read
// back through a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "script/Script.h"
#include "support/GraphicsFixture.h"
#include "world/Particle.h"
#include "writer/Image.h"
#include "writer/Level.h"

namespace {

// (x, y) of a 32-bit BMP with y from the top, as ARGB.
uint32_t pixelAt(const std::string& bmp, int x, int y) {
    // BMP numbers are stored with the low byte first, so the loop starts at the highest. The cast
    // to uint8_t keeps a byte of 0x80 or more from being extended with its sign.
    auto u32 = [&bmp](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bmp[at + static_cast<size_t>(i)]);
        return v;
    };
    // Width and height sit at bytes 18 and 22 of the header, and the start of the pixels at 10.
    // Rows are stored from the bottom up, hence height - 1 - y, and at 4 bytes a pixel they need
    // no padding.
    const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
    return u32(u32(10) + static_cast<size_t>((height - 1 - y) * width + x) * 4);
}

// Compares each of the four channels on its own, so that rounding in the blend may shift every
// channel a little but no channel by much. The values are made int first, as an unsigned
// difference below 0 would wrap.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

TEST(ParticleSdl, AdditiveAndAlphaParticlesOverRedReadBackAsDifferentPixels) {
    struct Case {
        const char* name;
        uint8_t additive;
        uint32_t expected;
    };
    // Half-transparent green over opaque red.
    const Case cases[] = {{"alpha", 0, 0xff7f7f00u}, {"additive", 1, 0xffff7f00u}};
    // Alpha blending halves the red and adds half the green, 7f and 7f. Adding keeps the red at
    // ff.
    for (const Case& c : cases) {
        GraphicsFixture f(GraphicsFixture::Backend::Sdl, 64, 48);
        // A white image takes on exactly the colour it is drawn with.
        f.WriteLooseImage("Content/White.bmp", 4, 4, std::vector<uint32_t>(16, 0xffffffffu), 1, {{0, 0, 4, 0, 4}});
        writer::DataFile d;
        d.AddImage(writer::ImageRecord("Content/White.bmp"));
        writer::ParticleEmitterRecord e;
        e.burst = 1;
        e.additive = c.additive;
        // A burst of one particle, 16 by 16 and without speed, covers pixels 16 to 32 both ways.
        for (auto [curve, value] : {std::pair{writer::kCurveEmission, 1.0f}, {writer::kCurveStartSpeed, 0.0f},
                                    {writer::kCurveWidth, 16.0f}, {writer::kCurveHeight, 16.0f}})
            e.curves[static_cast<size_t>(curve)] = writer::CurveRecord::Constant(value);
        e.curves[31] = writer::CurveRecord::Constant(0.0f);  // red
        e.curves[33] = writer::CurveRecord::Constant(0.0f);  // blue
        e.curves[writer::kCurveAlpha] = writer::CurveRecord::Constant(0.5f);
        writer::ParticleDataRecord type;
        d.AddParticle(type.Add(e).Build());
        Image* image = f.Start(d).GetImage(0);
        image->Load();
        Random random(3);
        // Spawning draws random numbers through this pointer, so it is set before the first Update
        // and cleared before the local generator goes away.
        g_random = &random;
        Script::Owned<Particle> p(new Particle());
        // Centred on view pixel (24, 24): (-8, 0) in the world, y down.
        p->Create(0, -8.0f, 0.0f);
        p->Update();
        ASSERT_EQ(p->LiveCount(), 1) << c.name;

        f.window->BeginScene();
        const Color red(1, 0, 0, 1);
        // Draw centres the image on its position, so at 0, 0 with the size of the view it fills
        // the window with red.
        image->Draw(0, 0, 0, 64, 48, &red, false, false);
        p->Draw();
        // Drawn after the effect: alpha blending again, untouched by it.
        const Color halfBlue(0, 0, 1, 0.5f);
        image->Draw(0, 24, 0, 8, 8, &halfBlue, false, false);
        f.window->EndScene();
        // The shot is taken once the scene is complete. Each case has its own fixture, so the file
        // is the first of its numbering.
        f.window->Screenshot();
        const std::string shot = f.content.read(f.content.path("Screen_001.bmp"));
        g_random = nullptr;
        EXPECT_TRUE(near(pixelAt(shot, 24, 24), c.expected, 2)) << c.name << " " << std::hex << pixelAt(shot, 24, 24);
        EXPECT_EQ(pixelAt(shot, 8, 24), 0xffff0000u) << c.name << ": outside the particle";
        // World x 24 is pixel 32 + 24 = 56. If the additive blend were still on, the red here
        // would stay at ff instead of 7f.
        EXPECT_TRUE(near(pixelAt(shot, 56, 24), 0xff7f007fu, 2)) << c.name << " " << std::hex << pixelAt(shot, 56, 24);
    }
}

}  // namespace
