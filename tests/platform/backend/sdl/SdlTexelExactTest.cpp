// Quads that lie on whole pixels and texels are copied, not resampled, and
// opaque textures are drawn without blending to the same picture: checked on
// the software renderer against SDL's own copies of the same pictures.
#include "platform/backend/sdl/SdlGraphicsDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Image.h"
#include "platform/backend/sdl/SdlDirectDraw.h"
#include "script/Game.h"
#include "script/Var.h"
#include "support/GraphicsFixture.h"
#include "writer/SampleGame.h"

namespace {

using sdl::PreparedQuad;

// An unchecked cast: it holds because every fixture in these tests is made with Backend::Sdl.
sdl::SdlGraphicsDevice& sdlDevice(Window& window) { return static_cast<sdl::SdlGraphicsDevice&>(*window.device); }

// The back buffer's pixels, through a screenshot.
std::string screen(GraphicsFixture& f) {
    // Each call overwrites the same file, so the picture is returned as bytes and an earlier one
    // stays usable for comparison. The tests call this after EndScene, when the scene is complete.
    const std::string path = f.content.path("shot.bmp");
    EXPECT_TRUE(f.window->device->SaveScreenshot(path));
    return f.content.read(path);
}

// Counts the 4-byte pixels that differ after the first 54 bytes, the length of the plain BMP
// headers. Pictures of different sizes give SIZE_MAX, which fails any comparison with 0. Two empty
// strings count as equal, so a failed screenshot is reported by the EXPECT_TRUE in screen, not
// here.
size_t differingPixels(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return SIZE_MAX;
    size_t n = 0;
    for (size_t at = 54; at + 4 <= a.size(); at += 4) n += a.compare(at, 4, b, at, 4) != 0;
    return n;
}

// A quad's rectangle on screen and in its texture, each edge rounded to the
// nearest whole pixel or texel: where a texel-exact quad must land.
struct Rects {
    SDL_Rect src, dst;
    int flip = SDL_FLIP_NONE;
};
// Finds the outer corners by comparing positions, so the order of the vertices does not matter.
// This only describes quads whose edges are parallel to the screen's; for a turned quad the
// extreme corners do not form its rectangle.
Rects wholeRects(const PreparedQuad& q) {
    const SDL_Vertex* v = q.vertices;
    auto [left, right] = std::minmax({0, 1, 2, 3}, [&](int a, int b) { return v[a].position.x < v[b].position.x; });
    auto [top, bottom] = std::minmax({0, 1, 2, 3}, [&](int a, int b) { return v[a].position.y < v[b].position.y; });
    const float w = static_cast<float>(q.texture->Width()), h = static_cast<float>(q.texture->Height());
    auto at = [](float f) { return static_cast<int>(std::lround(f)); };
    Rects r;
    // The size is rounded from the distance between the edges, not from edges already rounded:
    // 10.4 to 26.6 gives 10 and a width of 16, where rounded edges would give 17.
    r.dst = {at(v[left].position.x), at(v[top].position.y), at(v[right].position.x - v[left].position.x),
             at(v[bottom].position.y - v[top].position.y)};
    const int u0 = at(v[left].tex_coord.x * w), u1 = at(v[right].tex_coord.x * w);
    const int t0 = at(v[top].tex_coord.y * h), t1 = at(v[bottom].tex_coord.y * h);
    // SDL_Rect needs a positive size, so a mirrored quad is stored as a normal rectangle plus a
    // flip. With u running from 1 to 0 on 16 texels, u0 is 16 and u1 is 0: the source starts at 0,
    // is 16 wide and is flipped horizontally.
    r.src = {std::min(u0, u1), std::min(t0, t1), std::abs(u1 - u0), std::abs(t1 - t0)};
    if (u1 < u0) r.flip |= SDL_FLIP_HORIZONTAL;
    if (t1 < t0) r.flip |= SDL_FLIP_VERTICAL;
    return r;
}

// Draws the quads again as SDL copies of their source rectangles at
// whole-pixel positions, with alpha blending whatever the texture.
void copyAtWholePixels(SDL_Renderer* renderer, const std::vector<PreparedQuad>& quads) {
    for (const PreparedQuad& q : quads) {
        const Rects r = wholeRects(q);
        // One corner's colour stands for the whole quad, so this suits only quads of a single
        // colour.
        const SDL_Color c = q.vertices[0].color;
        // Quads the device drew without blending are blended here. On opaque texels at full alpha
        // both must give the same picture, so the reference does not depend on the shortcut being
        // tested.
        q.texture->UseBlend(q.blend == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : q.blend);
        // Colour and alpha modulation stay on a texture until set again, so each quad sets its own
        // even when the texture is the same as before.
        SDL_SetTextureColorMod(q.texture->Handle(), c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(q.texture->Handle(), c.a);
        SDL_RenderCopyEx(renderer, q.texture->Handle(), &r.src, &r.dst, 0, nullptr, static_cast<SDL_RendererFlip>(r.flip));
    }
}

TEST(SdlTexelExact, TheSampleMenuIsItsPicturesCopiedAtWholePixels) {
    GraphicsFixture f(GraphicsFixture::Backend::Sdl, 1024, 768);
    ASSERT_TRUE(writer::sample::WriteSampleGame(f.content.root()));
    f.data = std::make_unique<Data>();
    ASSERT_TRUE(f.data->Init());
    g_data = f.data.get();
    Game game;
    Random random(7);
    g_game = &game;
    g_random = &random;
    game.deltaTime = 0.02f;
    Script::AddVar(std::make_unique<Var>("$name", ""), &game);
    {
        // The inner scope destroys the menu while g_game and g_random still point to live objects;
        // they are cleared only afterwards.
        Script::Owned<Gui> menu(new Gui("Menu.mw"));
        for (auto& image : f.data->images)
            if (image && image->useCount > 0) image->Load();
        for (int i = 0; i < 5; ++i) menu->Update();

        std::vector<PreparedQuad> quads;
        f.window->BeginScene();
        // Recording is switched on just around Draw, so the list holds the menu's quads alone. It
        // is switched off again before the vector can go out of scope.
        sdlDevice(*f.window).RecordQuads(&quads);
        menu->Draw();
        sdlDevice(*f.window).RecordQuads(nullptr);
        f.window->EndScene();
        const std::string drawn = screen(f);

        // A backdrop, both fonts' glyphs and the buttons: every one at
        // scale 1 on whole pixels, which SDL copies instead of stretching.
        ASSERT_GT(quads.size(), 40u);
        for (size_t i = 0; i < quads.size(); ++i) {
            const Rects r = wholeRects(quads[i]);
            for (const SDL_Vertex& v : quads[i].vertices) {
                EXPECT_EQ(v.position.x, std::round(v.position.x)) << "quad " << i;
                EXPECT_EQ(v.position.y, std::round(v.position.y)) << "quad " << i;
                // Equal floor and round mean that cutting off the fraction already gives the
                // nearest texel. A product of 16.00001 passes, while 15.99999 fails because it
                // would be cut to 15.
                EXPECT_EQ(std::floor(v.tex_coord.x * quads[i].texture->Width()),
                          std::round(v.tex_coord.x * quads[i].texture->Width())) << "quad " << i;
                EXPECT_EQ(std::floor(v.tex_coord.y * quads[i].texture->Height()),
                          std::round(v.tex_coord.y * quads[i].texture->Height())) << "quad " << i;
            }
            EXPECT_EQ(r.dst.w, r.src.w) << "quad " << i;
            EXPECT_EQ(r.dst.h, r.src.h) << "quad " << i;
        }
        const Rects backdrop = wholeRects(quads[0]);
        EXPECT_EQ(backdrop.dst.x, 0);
        EXPECT_EQ(backdrop.dst.y, 0);
        EXPECT_EQ(backdrop.dst.w, 1024);
        EXPECT_EQ(backdrop.dst.h, 768);
        EXPECT_EQ(backdrop.src.w, 1024);
        EXPECT_EQ(backdrop.src.h, 768);
        // The opaque backdrop is copied, the glyphs and buttons blended.
        EXPECT_EQ(quads[0].blend, SDL_BLENDMODE_NONE);
        EXPECT_EQ(quads[1].blend, SDL_BLENDMODE_BLEND);

        f.window->BeginScene();
        copyAtWholePixels(sdlDevice(*f.window).Renderer(), quads);
        f.window->EndScene();
        // The backdrop covers all 1024 x 768 pixels and is copied first, so nothing left from the
        // first drawing can hide a missing copy.
        EXPECT_EQ(differingPixels(drawn, screen(f)), 0u);
    }
    g_random = nullptr;
    g_game = nullptr;
}

// A view as large as the sprite benchmark's, where the transform's float
// error shows, with a patterned 16 x 16 image.
struct Sprites {
    Sprites() : f(GraphicsFixture::Backend::Sdl, 1024, 768) {
        std::vector<uint32_t> texels;
        // Red carries x and green carries y, so no two texels are alike and a shift by a single
        // texel changes the picture. At x 3, y 5 the texel is 0xff305060: 48, 80 and 6 * 16 = 96.
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) texels.push_back(0xff000000u | (x * 16) << 16 | (y * 16) << 8 | (x ^ y) * 16);
        f.WriteLooseImage("Content/Pattern.bmp", 16, 16, texels, 1, {{0, 0, 16, 0, 16}});
        writer::DataFile d;
        d.AddImage(writer::ImageRecord("Content/Pattern.bmp"));
        image = f.Start(d).GetImage(0);
        // Loaded here because the direct path reads image->texture itself instead of going through
        // Image::Draw.
        image->Load();
    }
    GraphicsFixture f;
    Image* image = nullptr;
};

TEST(SdlTexelExact, AThousandSpritesArePixelIdenticalToTheBarePath) {
    Sprites s;
    Random random(7);
    std::vector<float> view, pixels;
    for (int i = 0; i < 1000; ++i) {
        // The cast to unsigned keeps the remainder from being negative, whatever sign Next
        // returns. x runs from -500 to 499 and y from -370 to 369, all whole numbers.
        const float x = static_cast<float>(static_cast<uint32_t>(random.Next()) % 1000) - 500.0f;
        const float y = static_cast<float>(static_cast<uint32_t>(random.Next()) % 740) - 370.0f;
        view.insert(view.end(), {x, y});
        // The same spot in screen pixels, for the path without a transform: the view has its
        // origin in the middle and y upwards, so (0, 0) becomes (512, 384) and (-500, 369) becomes
        // (12, 15).
        pixels.insert(pixels.end(), {x + 512.0f, 384.0f - y});
    }
    struct Case {
        const char* name;
        Color tint;
    };
    // Both paths draw in the same order, which matters where half-transparent sprites overlap. The
    // opaque case covers sprites that need no blending.
    for (const Case& c : {Case{"tinted, half seen", Color(1.0f, 0.8f, 0.6f, 0.75f)}, Case{"opaque", Color(1, 1, 1, 1)}}) {
        s.f.window->BeginScene();
        for (int i = 0; i < 1000; ++i) s.image->Draw(0, view[2 * i], view[2 * i + 1], 16, 16, &c.tint, false, false);
        s.f.window->EndScene();
        const std::string engine = screen(s.f);
        s.f.window->BeginScene();
        sdl::DrawQuadsDirect(*s.f.window->device, *s.image->texture, pixels.data(), 1000, 16, 16, ColorToArgb(c.tint));
        s.f.window->EndScene();
        EXPECT_EQ(differingPixels(engine, screen(s.f)), 0u) << c.name;
    }
}

TEST(SdlTexelExact, QuadsSnapOnlyWhenEveryCornerAndTexelIsWithinTheTolerance) {
    // Corners come in the order bottom left, bottom right, top left, top right, with y growing
    // downwards. Vertex 1 therefore holds the right edge's u1, which the last loop relies on.
    auto quad = [](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        std::vector<SDL_Vertex> q = {{{x0, y1}, {}, {u0, v1}}, {{x1, y1}, {}, {u1, v1}},
                                     {{x0, y0}, {}, {u0, v0}}, {{x1, y0}, {}, {u1, v0}}};
        return q;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> quad;
        int32_t texW, texH;
        bool snaps;
    };
    const float a = std::cos(0.3f), b = std::sin(0.3f);
    // Snapping asks for whole edges, not for scale 1: 16 texels over 32 pixels still snap. A first
    // v of 0.5 / 768 lies half a texel inside and is refused, as are u values of 0.03125 and
    // 0.96875, which are texels 0.5 and 15.5 of 16. In the first case 0.99999994 * 16 falls just
    // short of 16 and would be cut to 15 if it were not corrected.
    const Case cases[] = {
        {"float error of the transform", quad(149.999985f, 10.000008f, 165.999985f, 26.0f, 0, 0, 0.99999994f, 1), 16, 16,
         true},
        {"a part of a 768-high backdrop", quad(0, 0, 1024, 767.99994f, 0, 0.5f / 768, 1, 0.99999994f), 1024, 768, false},
        {"the whole of a 768-high backdrop", quad(0, 0, 1024, 767.99994f, 0, 0, 1, 0.99999994f), 1024, 768, true},
        {"a scaled frame on whole pixels", quad(10, 10, 42, 42, 0, 0, 1, 1), 16, 16, true},
        {"half a pixel off", quad(10.5f, 10, 26.5f, 26, 0, 0, 1, 1), 16, 16, false},
        {"texels of a stretched frame", quad(10, 10, 26, 26, 0.03125f, 0, 0.96875f, 1), 16, 16, false},
        {"rotated",
         {{{100 - 8 * a, 100 + 8 * b}, {}, {0, 1}}, {{100 + 8 * a, 100 + 8 * b}, {}, {1, 1}},
          {{100 - 8 * a, 100 - 8 * b}, {}, {0, 0}}, {{100 + 8 * a, 100 - 8 * b}, {}, {1, 0}}},
         16, 16, false},
    };
    for (const Case& c : cases) {
        SDL_Vertex q[4];
        // SnapToWholeTexels changes the vertices in place, so it gets a copy and c.quad stays as
        // the reference.
        std::copy(c.quad.begin(), c.quad.end(), q);
        EXPECT_EQ(sdl::SnapToWholeTexels(q, c.texW, c.texH), c.snaps) << c.name;
        for (int i = 0; i < 4; ++i) {
            // A refused quad must come back as it was, not half snapped.
            if (!c.snaps) {
                EXPECT_EQ(q[i].position.x, c.quad[i].position.x) << c.name;
                EXPECT_EQ(q[i].tex_coord.y, c.quad[i].tex_coord.y) << c.name;
                continue;
            }
            EXPECT_EQ(q[i].position.x, std::round(c.quad[i].position.x)) << c.name;
            EXPECT_EQ(q[i].position.y, std::round(c.quad[i].position.y)) << c.name;
            // What SDL works out from it, in float, truncated.
            const float u = q[i].tex_coord.x * static_cast<float>(c.texW), v = q[i].tex_coord.y * static_cast<float>(c.texH);
            EXPECT_EQ(static_cast<int>(u), std::lround(c.quad[i].tex_coord.x * c.texW)) << c.name;
            EXPECT_EQ(static_cast<int>(v), std::lround(c.quad[i].tex_coord.y * c.texH)) << c.name;
            // A coordinate may be raised a little to survive the truncation, but not beyond the
            // texture's edge.
            EXPECT_LE(q[i].tex_coord.x, 1.0f) << c.name;
            EXPECT_LE(q[i].tex_coord.y, 1.0f) << c.name;
        }
    }
    // Every texel edge of sizes that are no power of two comes out whole.
    for (int32_t size : {3, 100, 600, 768, 1000}) {
        for (int32_t k = 0; k <= size; ++k) {
            SDL_Vertex q[4];
            // The position is always one whole pixel, so only the texture coordinate k / size is
            // put to the test. At k = 0 the quad has no texel width at all and must still snap.
            std::vector<SDL_Vertex> src = quad(0, 0, 1, 1, 0, 0, static_cast<float>(k) / size, 1);
            std::copy(src.begin(), src.end(), q);
            ASSERT_TRUE(sdl::SnapToWholeTexels(q, size, size));
            EXPECT_EQ(static_cast<int>(q[1].tex_coord.x * static_cast<float>(size)), k) << size;
        }
    }
}

TEST(SdlTexelExact, AnOpaqueTextureDrawsWithoutBlendingToTheSamePicture) {
    // Two images alike but for one texel outside the frame drawn: the second
    // is not wholly opaque, so it is blended.
    GraphicsFixture f(GraphicsFixture::Backend::Sdl, 128, 96);
    std::vector<uint32_t> texels;
    // The unsigned product wraps around, and its upper 24 bits become the colour: i = 1 gives
    // 0x9E3779B1 and so the texel 0xff9e3779. Neighbouring texels differ widely, which makes a
    // wrong texel visible.
    for (uint32_t i = 0; i < 20 * 20; ++i) texels.push_back(0xff000000u | (i * 2654435761u >> 8 & 0xffffffu));
    f.WriteLooseImage("Content/Opaque.bmp", 20, 20, texels, 1, {{0, 2, 18, 2, 18}});
    // Changed only after the first file is written, so Opaque.bmp keeps alpha 255 here while the
    // second image gets 254. The frame starts at texel 2, so this corner is never part of it.
    texels[0] = 0xfe123456u;
    f.WriteLooseImage("Content/AlmostOpaque.bmp", 20, 20, texels, 1, {{0, 2, 18, 2, 18}});
    writer::DataFile d;
    d.AddImage(writer::ImageRecord("Content/Opaque.bmp"));
    d.AddImage(writer::ImageRecord("Content/AlmostOpaque.bmp"));
    Data& data = f.Start(d);
    Image* images[2] = {data.GetImage(0), data.GetImage(1)};
    for (Image* image : images) image->Load();

    const Color white(1, 1, 1, 1), tint(0.9f, 0.4f, 0.7f, 1), seeThrough(1, 1, 1, 0.5f);
    // Draws the same six quads for either image. The transform and the blend mode are put back
    // after use, so they affect one quad each and the second call starts from the same state as
    // the first.
    auto draw = [&](Image* image, std::vector<PreparedQuad>* quads) {
        f.window->BeginScene();
        sdlDevice(*f.window).RecordQuads(quads);
        image->Draw(0, -40, 20, 16, 16, &white, false, false);  // copied
        image->Draw(0, -10, 20, 16, 16, &tint, true, false);    // copied with its colour, flipped
        image->Draw(0, 30, 20, 40, 24, &white, false, false);   // stretched
        f.window->device->SetTransform(TransformKind::World, MatrixRotationZ(0.4f));
        image->Draw(0, 0, -20, 20, 20, &tint, false, false);     // turned
        f.window->device->SetTransform(TransformKind::World, MatrixIdentity());
        // Here the texture is opaque but the colour is not, so this quad has to be blended for
        // both images.
        image->Draw(0, -40, -30, 16, 16, &seeThrough, false, false);
        f.window->device->SetBlend(BlendMode::Additive);
        image->Draw(0, 40, -30, 16, 16, &white, false, false);
        f.window->device->SetBlend(BlendMode::Alpha);
        sdlDevice(*f.window).RecordQuads(nullptr);
        f.window->EndScene();
        return screen(f);
    };
    std::vector<PreparedQuad> opaque, blended;
    const std::string copiedShot = draw(images[0], &opaque);
    const std::string blendedShot = draw(images[1], &blended);
    EXPECT_EQ(differingPixels(copiedShot, blendedShot), 0u);

    // Checked first because the loop below indexes both lists up to 5.
    ASSERT_EQ(opaque.size(), 6u);
    ASSERT_EQ(blended.size(), 6u);
    const SDL_BlendMode expected[6] = {SDL_BLENDMODE_NONE,  SDL_BLENDMODE_NONE,  SDL_BLENDMODE_NONE,
                                       SDL_BLENDMODE_NONE,  SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(opaque[i].blend, expected[i]) << "quad " << i;
        // Only plain alpha blending may be left out for an opaque texture. Additive drawing adds
        // to what lies beneath even at full alpha, so the last quad keeps its mode for both
        // images.
        EXPECT_EQ(blended[i].blend, i == 5 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND) << "quad " << i;
    }
}

}  // namespace
