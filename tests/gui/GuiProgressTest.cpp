/*
 * Checks how a progress bar turns its value into the alphas of its segment sprites, and how the
 * value moves over time. The value is divided by the segment size, which gives a number of full
 * segments, one partly lit segment and empty ones after it. SetValue applies at once, while
 * SetTarget only sets a goal that the screen's updates approach at separate rising and falling
 * speeds. ProgressScreen loads a bar from a file, and its drawnAlphas reads the result back from
 * the quads.
 */
#include "gui/GuiProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "gui/Gui.h"
#include "gui/GuiFixture.h"
#include "writer/GuiInputRecords.h"

namespace {

constexpr int32_t kBar = 1;

// A screen whose only child is a progress bar at (100, 50) of viewCount
// segment sprites, sprite i at offset (20 i, 0).
struct ProgressScreen {
    explicit ProgressScreen(const writer::GuiProgressPart& part, int32_t viewCount = 5) {
        writer::GuiImagePart image;
        for (int32_t i = 0; i < viewCount; ++i) {
            writer::Sprite view;
            view.id = i;
            view.frames = {i % 5};
            view.x = 20 * i;
            image.views.push_back(view);
        }
        const writer::Bytes root =
            writer::GuiPanel({0, true, 0, 0, 1024, 768, {}}, {writer::GuiProgress({kBar, true, 100, 50, 100, 16, {}}, image, part)});
        fixture.file.AddGui("Bar.mw", writer::GuiFile(2, root));
        fixture.Start();
        gui = std::make_unique<Gui>("Bar.mw");
        bar = dynamic_cast<GuiProgress*>(gui->Element(kBar));
    }
    // Updates then draws the screen once; the alpha of each quad drawn.
    std::vector<float> drawnAlphas() {
        // The update comes first because it fills the panel's draw list; without it nothing would
        // be drawn. The quads are cleared so that only this draw is measured.
        gui->Update();
        fixture.quads().clear();
        gui->Draw();
        std::vector<float> alphas;
        // Alpha is the top byte of the packed colour.
        for (const DrawnQuad& q : fixture.quads()) alphas.push_back(static_cast<float>(q.colour >> 24) / 255.0f);
        return alphas;
    }

    // Declared before the screen and so destroyed after it. The bar belongs to the screen and is
    // only pointed to.
    GuiFixture fixture;
    std::unique_ptr<Gui> gui;
    GuiProgress* bar = nullptr;
};

// Drawn alphas are whole steps of 1/255, cut toward zero.
float channel(float alpha) { return static_cast<float>(ColorChannel(alpha)) / 255.0f; }

TEST(GuiProgress, HalfOfOneHundredGivesTwoFullSegmentsAPartialOneAndTwoEmpty) {
    ProgressScreen s({5, 100, 1.0f, 0.25f, false, 100, 100});
    ASSERT_NE(s.bar, nullptr);
    // 100 over 5 segments gives a size of 20, and 50 / 20 = 2.5: two full segments and a third
    // that is half lit.
    s.bar->SetValue(50);
    EXPECT_FLOAT_EQ(s.bar->segmentSize, 20.0f);
    EXPECT_EQ(s.bar->fullCount, 2);
    EXPECT_FLOAT_EQ(s.bar->fullAlpha, 1.0f);
    EXPECT_FLOAT_EQ(s.bar->partialAlpha, 0.625f);  // 0.75 x 0.5 + 0.25
    EXPECT_FLOAT_EQ(s.bar->emptyAlpha, 0.25f);
    const std::vector<float> alphas = s.drawnAlphas();
    // Alphas pass through a byte on their way to the quad: 0.625 x 255 = 159.375 becomes 159. The
    // wanted values take the same path, so they can be compared exactly.
    const std::vector<float> want{1.0f, 1.0f, channel(0.625f), channel(0.25f), channel(0.25f)};
    EXPECT_EQ(alphas, want);
    // Each segment at the element's point plus its own offset.
    ASSERT_EQ(s.fixture.quads().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(GuiFixture::centreX(s.fixture.quads()[i]), 100.0f + 20 * i) << i;
        EXPECT_FLOAT_EQ(GuiFixture::centreY(s.fixture.quads()[i]), -50.0f) << i;
    }
    // The element's colour keeps the last alpha used.
    EXPECT_FLOAT_EQ(s.bar->colour.a, 0.25f);
}

// Every case draws exactly one quad per view, each alpha between the two.
TEST(GuiProgress, OddSegmentsMaximaAndValuesDrawWithinTheViews) {
    const float half = channel(0.625f), a = 1.0f, b = channel(0.25f);
    struct Case {
        const char* name;
        int32_t segments;
        int32_t maximum;
        bool inverted;
        int32_t views;
        float value;
        // The count of full segments stops at one less than the number of segments. At the maximum
        // it is 4 of 5, and the fifth is the partial one at full alpha. It is not limited by the
        // views: 75 in segments of 10 gives 7 although only five sprites exist.
        int32_t wantFull;
        std::vector<float> want;
    } cases[] = {
        {"at the maximum", 5, 100, false, 5, 100, 4, {a, a, a, a, a}},
        {"inverted", 5, 100, true, 5, 50, 2, {b, b, channel(0.375f), a, a}},
        {"no segments", 0, 100, false, 5, 50, 0, {b, b, b, b, b}},
        {"negative segments", -3, 100, false, 5, 50, 0, {b, b, b, b, b}},
        {"maximum 0", 5, 0, false, 5, 50, 0, {b, b, b, b, b}},
        {"negative value", 5, 100, false, 5, -30, 0, {b, b, b, b, b}},
        {"past the maximum", 5, 100, false, 5, 500, 4, {a, a, a, a, a}},
        {"more segments than views", 8, 80, false, 5, 75, 7, {a, a, a, a, a}},
        {"fewer segments than views", 2, 100, false, 5, 75, 1, {a, half, b, b, b}},
        {"no views", 5, 100, false, 0, 50, 2, {}},
    };
    // Values outside 0 to the maximum draw like the nearest end, so -30 is all empty and 500 all
    // full. With 2 segments of 50, a value of 75 lights one fully and one by half, and the three
    // spare views are drawn empty.
    for (const Case& c : cases) {
        ProgressScreen s({c.segments, c.maximum, 1.0f, 0.25f, c.inverted, 100, 100}, c.views);
        s.bar->SetValue(c.value);
        EXPECT_EQ(s.bar->fullCount, c.wantFull) << c.name;
        EXPECT_EQ(s.drawnAlphas(), c.want) << c.name;
    }
}

TEST(GuiProgress, SettersResizeTheSegmentsAndAMaximumOfZeroCountsAsOne) {
    ProgressScreen s({5, 100, 1.0f, 0.25f, false, 100, 100});
    s.bar->SetValue(50);
    s.bar->SetSegmentCount(10);
    EXPECT_FLOAT_EQ(s.bar->segmentSize, 10.0f);
    EXPECT_EQ(s.bar->fullCount, 5);
    // The maximum becomes 1 and each of the ten segments 0.1. The value 50 lies far past that, so
    // the full count is held at 9.
    s.bar->SetMaxValue(0);
    EXPECT_FLOAT_EQ(s.bar->maximum, 1.0f);
    EXPECT_FLOAT_EQ(s.bar->segmentSize, 0.1f);
    EXPECT_EQ(s.bar->fullCount, 9);
    // The value was kept at 50 while the maximum was 1. With segments of 20 it gives 2 full ones
    // again, where a value cut to 1 would give none.
    s.bar->SetMaxValue(200);
    EXPECT_FLOAT_EQ(s.bar->segmentSize, 20.0f);
    EXPECT_EQ(s.bar->fullCount, 2);
}

TEST(GuiProgress, TheValueRisesAndFallsToItsTargetAtItsSpeeds) {
    ProgressScreen s({5, 100, 1.0f, 0.25f, false, 100, 500});
    s.bar->SetTarget(60);
    EXPECT_FLOAT_EQ(s.bar->value, 0.0f);
    s.gui->Update();
    EXPECT_FLOAT_EQ(s.bar->value, 2.0f);  // 100 a second for 0.02 s
    // Forty more steps of 2 would reach 82, so the value has to stop at 60, which is exactly three
    // segments of 20.
    for (int i = 0; i < 40; ++i) s.gui->Update();
    EXPECT_FLOAT_EQ(s.bar->value, 60.0f);  // held at the target
    EXPECT_EQ(s.bar->fullCount, 3);
    s.bar->SetTarget(5);
    // Falling uses the last number of the part: 500 x 0.02 = 10, from 60 to 50. Ten further steps
    // would pass the target, so the value is held at 5.
    s.gui->Update();
    EXPECT_FLOAT_EQ(s.bar->value, 50.0f);  // 500 a second
    for (int i = 0; i < 10; ++i) s.gui->Update();
    EXPECT_FLOAT_EQ(s.bar->value, 5.0f);
    EXPECT_EQ(s.bar->fullCount, 0);
    // Hidden, it stands still.
    s.bar->visible = 0;
    s.bar->SetTarget(100);
    s.gui->Update();
    EXPECT_FLOAT_EQ(s.bar->value, 5.0f);
}

}  // namespace
