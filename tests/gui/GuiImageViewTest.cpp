/*
 * Checks how a view is built from its binary record, steps through its frames and turns into
 * quads. A test describes the view as a writer::Sprite, readView serialises it and constructs the
 * view from those bytes, and the result is then updated or drawn. Time and chance come from the
 * fixture's game and Random, while drawn quads pile up in the fixture's list until a test clears
 * it. Start has to run before a view is read, because the record names its image by a number in
 * the registry.
 */
#include "gui/GuiImageView.h"

#include <gtest/gtest.h>

#include "core/Color.h"
#include "platform/backend/GraphicsMatrix.h"
#include "gui/GuiFixture.h"
#include "support/StreamFile.h"

namespace {

// Reading to the exact end matters as much as the values: a constructor that takes one field too
// many or too few fails here, even in a test that looks at other fields.
std::unique_ptr<GuiImageView> readView(const writer::Sprite& sprite) {
    auto stream = OpenBytes(sprite.Build());
    auto view = std::make_unique<GuiImageView>(*stream);
    EXPECT_EQ(stream->Remaining(), 0) << "the record is read to its end";
    return view;
}

// Fields not named here keep the writer's defaults, so a test changes the rest on the returned
// copy.
writer::Sprite strip(std::vector<int32_t> frames, int32_t frameTimeMs, bool loop) {
    writer::Sprite s;
    s.frames = std::move(frames);
    s.frameTimeMs = frameTimeMs;
    s.loop = loop;
    return s;
}

TEST(GuiImageView, ReadsEveryFieldOfTheRecordInOrder) {
    GuiFixture f;
    f.Start();
    writer::Sprite s;
    s.id = 7;
    s.image = 0;
    // The four channels differ from one another, as do x, y, w and h, and the frames are out of
    // order, so a swapped pair or a sorted list cannot pass.
    s.r = 0.25f, s.g = 0.5f, s.b = 0.75f, s.a = 0.125f;
    s.frames = {3, 1, 2};
    s.frameTimeMs = 250;
    s.loop = false;
    s.x = -4, s.y = 9, s.w = 20, s.h = 30;
    auto view = readView(s);
    EXPECT_EQ(view->id, 7);
    EXPECT_EQ(view->image, f.sheet);
    EXPECT_FLOAT_EQ(view->colour.r, 0.25f);
    EXPECT_FLOAT_EQ(view->colour.g, 0.5f);
    EXPECT_FLOAT_EQ(view->colour.b, 0.75f);
    EXPECT_FLOAT_EQ(view->colour.a, 0.125f);
    EXPECT_EQ(view->frames, (std::vector<int32_t>{3, 1, 2}));
    // The record holds milliseconds and the view keeps seconds: 250 becomes 0.25.
    EXPECT_FLOAT_EQ(view->frameTime, 0.25f);
    EXPECT_EQ(view->loop, 0);
    EXPECT_EQ(view->randomStart, 0);
    EXPECT_FLOAT_EQ(view->x, -4.0f);
    EXPECT_FLOAT_EQ(view->y, 9.0f);
    EXPECT_FLOAT_EQ(view->w, 20.0f);
    EXPECT_FLOAT_EQ(view->h, 30.0f);
    EXPECT_EQ(view->currentFrame, 0);
    EXPECT_EQ(view->playing, 1);
    EXPECT_EQ(f.sheet->useCount, 1) << "the view counts as a user of its image";
}

TEST(GuiImageView, AFrameCountBelowOneGivesFrameZeroAloneAndReadsNoIndices) {
    GuiFixture f;
    f.Start();
    for (int32_t count : {0, -5, 1}) {
        writer::Sprite s = strip({2}, 40, true);
        // Counts 0 and -5 must give the list {0}. If an index were read all the same, the frame
        // time and x would come from the wrong bytes, which is why both are checked below.
        if (count < 1) s.SetCount(count);
        s.x = 11;
        auto view = readView(s);
        EXPECT_EQ(view->frames, (std::vector<int32_t>{count < 1 ? 0 : 2})) << count;
        EXPECT_FLOAT_EQ(view->frameTime, 0.04f) << count;
        EXPECT_FLOAT_EQ(view->x, 11.0f) << count;
        EXPECT_EQ(view->playing, 0) << count << ": one frame never animates";
        view->Update();
        EXPECT_EQ(view->currentFrame, 0) << count;
    }
}

TEST(GuiImageView, AnimationStepsOneFramePerUpdateAndCarriesTheRemainder) {
    struct Case {
        const char* name;
        int32_t frameTimeMs;
        bool loop;
        float deltaTime;
        std::vector<int32_t> frames;  // current frame after each update
        std::vector<int> playing;
    } cases[] = {
        {"no loop holds the last frame", 100, false, 0.1f, {1, 2, 2, 2}, {1, 1, 0, 0}},
        {"loop starts again", 100, true, 0.1f, {1, 2, 0, 1}, {1, 1, 1, 1}},
        {"below the frame time nothing moves", 100, true, 0.03f, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"frame time 0 advances every update", 0, true, 0.0f, {1, 2, 0}, {1, 1, 1}},
        {"a long frame advances once, the rest carries over", 100, true, 0.25f, {1, 2, 0, 1}, {1, 1, 1, 1}},
    };
    GuiFixture f;
    f.Start();
    for (const Case& c : cases) {
        auto view = readView(strip({0, 1, 2}, c.frameTimeMs, c.loop));
        // With steps of 0.03 s and a frame time of 0.1 s, three updates reach 0.09 and the fourth,
        // at 0.12, moves to frame 1. With 0.25 s two frame times fit in one update, yet the view
        // moves a single frame. Without a loop, reaching the last frame leaves playing at 1; the
        // next due step clears it.
        f.game.deltaTime = c.deltaTime;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            view->Update();
            EXPECT_EQ(view->currentFrame, c.frames[i]) << c.name << " update " << i;
            EXPECT_EQ(view->playing, c.playing[i]) << c.name << " update " << i;
        }
    }
}

TEST(GuiImageView, RestartGoesBackToTheFirstFrameOrARandomOne) {
    GuiFixture f;
    f.Start();
    auto view = readView(strip({0, 1, 2}, 100, false));
    f.game.deltaTime = 0.1f;
    // Frames 1 and 2, then a third step that finds no next frame and stops the view, so Restart
    // has something to undo.
    for (int i = 0; i < 3; ++i) view->Update();
    ASSERT_EQ(view->playing, 0);
    view->Restart();
    EXPECT_EQ(view->currentFrame, 0);
    EXPECT_EQ(view->playing, 1);
    EXPECT_FLOAT_EQ(view->time, 0.0f);

    writer::Sprite s = strip({0, 1, 2, 3}, 100, true);
    s.randomStart = true;
    view = readView(s);
    std::vector<int> seen(4, 0);
    // With four frames, the chance that 200 fair draws miss a given one is 0.75 to the power 200,
    // practically nil, and the fixture's fixed seed makes each run draw the same numbers.
    for (int i = 0; i < 200; ++i) {
        view->Restart();
        ASSERT_GE(view->currentFrame, 0);
        ASSERT_LE(view->currentFrame, 3);
        ++seen[static_cast<size_t>(view->currentFrame)];
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(seen[static_cast<size_t>(k)], 0) << "frame " << k;
}

TEST(GuiImageView, DrawingCentresTheFrameAtThePointPlusTheOffsetWithYNegated) {
    GuiFixture f;
    f.Start();
    writer::Sprite s = strip({2, 3}, 100, true);
    s.r = 1.0f, s.g = 0.0f, s.b = 0.0f, s.a = 1.0f;
    s.x = 5, s.y = 7, s.w = 20, s.h = 10;
    auto view = readView(s);
    const UV& frame2 = *f.sheet->Frame(2);
    // The tint replaces the view's own red: multiplying red by blue would give black. Its alpha of
    // 0.5 becomes 127.5, cut to 0x7F.
    const Color tint(0.0f, 0.0f, 1.0f, 0.5f);
    struct Case {
        const char* name;
        std::function<void()> draw;
        float cx, cy;
        uint32_t colour;
    } cases[] = {
        {"DrawAt", [&] { view->DrawAt(100, 50); }, 105, -57, 0xFFFF0000u},
        {"DrawAtTinted", [&] { view->DrawAtTinted(100, 50, tint); }, 105, -57, 0x7F0000FFu},
        {"DrawTinted", [&] { view->DrawTinted(tint); }, 5, -7, 0x7F0000FFu},
    };
    for (const Case& c : cases) {
        f.quads().clear();
        c.draw();
        ASSERT_EQ(f.quads().size(), 1u) << c.name;
        const DrawnQuad& q = f.quads()[0];
        EXPECT_FLOAT_EQ(GuiFixture::centreX(q), c.cx) << c.name;
        EXPECT_FLOAT_EQ(GuiFixture::centreY(q), c.cy) << c.name;
        EXPECT_FLOAT_EQ(GuiFixture::width(q), 20.0f) << c.name;
        EXPECT_FLOAT_EQ(GuiFixture::height(q), 10.0f) << c.name;
        EXPECT_EQ(q.colour, c.colour) << c.name;
        // Vertex 0 is the bottom left corner and vertex 3 the top right, so these two values pin
        // the left and top edges of sheet frame 2, the first entry of the list.
        EXPECT_FLOAT_EQ(q.vertices[0].u, frame2.left) << c.name << ": the current frame's rectangle";
        EXPECT_FLOAT_EQ(q.vertices[3].v, frame2.top) << c.name;
    }
    // Under the current world transform.
    f.quads().clear();
    // The transform applies after y is negated: 1000 + 5 = 1005 and 2000 - 7 = 1993.
    f.graphics.window->device->SetTransform(TransformKind::World, MatrixTranslation(1000, 2000, 0));
    view->DrawAt(0, 0);
    ASSERT_EQ(f.quads().size(), 1u);
    EXPECT_FLOAT_EQ(GuiFixture::centreX(f.quads()[0]), 1005.0f);
    EXPECT_FLOAT_EQ(GuiFixture::centreY(f.quads()[0]), 1993.0f);
}

TEST(GuiImageView, ACurrentFrameOutsideTheListOrNoImageDrawsNothing) {
    GuiFixture f;
    f.Start();
    auto view = readView(strip({0, 1}, 100, true));
    // One below the list, one past its two entries, and far outside.
    for (int32_t frame : {-1, 2, 99}) {
        view->currentFrame = frame;
        view->DrawAt(0, 0);
        view->DrawTinted(Color());
    }
    EXPECT_TRUE(f.quads().empty());
    writer::Sprite s = strip({0}, 100, true);
    // The registry holds images 0 and 1, so 42 resolves to null and drawing has to cope with that.
    s.image = 42;
    view = readView(s);
    EXPECT_EQ(view->image, nullptr);
    view->DrawAt(0, 0);
    EXPECT_TRUE(f.quads().empty());
}

TEST(GuiImageView, ABlankViewFilledInByHandDraws) {
    GuiFixture f;
    f.Start();
    GuiImageView view;
    view.image = f.sheet;
    view.frames = {4};
    view.w = view.h = 16;
    view.Restart();
    view.DrawAt(0, 0);
    EXPECT_EQ(f.quads().size(), 1u);
}

TEST(GuiImageViewDeathTest, ARecordCutShortOrWithTooManyFramesIsCorrupt) {
    GuiFixture f;
    f.Start();
    writer::Bytes full = strip({0, 1, 2}, 100, true).Build();
    writer::Bytes cut;
    // Three bytes short, so the read of the last field runs past the end. Require's own condition
    // is true, so an exit there can come from nothing but that earlier read.
    cut.raw(full.data.data(), full.size() - 3);
    EXPECT_EXIT(
        {
            auto stream = OpenBytes(cut);
            GuiImageView view(*stream);
            stream->Require(true);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
    writer::Bytes head;
    head.raw(strip({0}, 100, true).Build().data.data(), 24);  // up to the count
    // A count of 2^30 calls for 2^32 bytes of indices, a size that wraps to 0 in 32 bits, while
    // eight bytes follow. No Require comes after it, so the constructor itself has to stop.
    head.i32(0x40000000).i32(0).i32(100);
    EXPECT_EXIT(
        {
            auto stream = OpenBytes(head);
            GuiImageView view(*stream);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

}  // namespace
