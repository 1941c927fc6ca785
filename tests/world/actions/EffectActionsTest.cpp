// Flicker and fade of an object's view alpha, under hand-driven time.
#include "world/actions/EffectActions.h"

#include <gtest/gtest.h>

#include "support/TempContent.h"
#include "world/actions/ObjectActionsFixture.h"
#include "writer/EffectActions.h"

namespace {

namespace fx = writer::effect;

// Scripts on the level's objects run flicker and fade records, and the tests read the view's alpha
// between frames of 0.02 s. OpenLevel has to come first, because the objects belong to the level.
// Run raises the group at once, so an effect takes its first step before any call to Frame. The
// letter from Mark shows whether the effect held back the rest of its group, and the queue's count
// shows whether it has ended.
float alphaOf(const Object& o) { return o.view->colour.a; }

TEST(FlickerAction, BlocksItsGroupForTheDurationAlongTheBlinkPathAndEndsOpaque) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& o = *f.object(0);
    f.Run(o, {fx::Flicker("t", true, 1000, 100, 0.2f, 1.0f), f.Mark("a")});
    // Its first step ran at once, with the frame's 0.02 s.
    EXPECT_NEAR(alphaOf(o), 1.0f - 0.8f * 0.2f, 1e-4f);
    EXPECT_EQ(f.Marks(), "");
    std::vector<float> path;
    int frames = 0;
    while (f.Marks().empty() && frames < 100) {
        f.Frame();
        path.push_back(alphaOf(o));
        ++frames;
    }
    EXPECT_EQ(f.Marks(), "a");
    // One second is 50 steps of 0.02 s, and Run already took the first, which leaves 49 frames.
    EXPECT_NEAR(frames, 49, 1) << "about one second of 0.02 s frames";
    // Because of the step in Run, path[i] is the alpha at (i + 2) * 0.02 s: path[3] is 0.10 s and
    // path[8] is 0.20 s.
    EXPECT_NEAR(path[3], 0.2f, 0.02f) << "0.1 s: at A";
    EXPECT_NEAR(path[8], 1.0f, 0.02f) << "0.2 s: back at B";
    EXPECT_NEAR(path[1], 1.0f - 0.8f * 0.6f, 0.02f) << "falling linearly";
    EXPECT_EQ(alphaOf(o), 1.0f) << "opaque at the end";
}

TEST(FlickerAction, AlphaAtFollowsThePeriodsAndAPeriodOfZeroHoldsTheBase) {
    struct Case {
        const char* name;
        int32_t periodMs;
        float elapsed;
        float expected;
    };
    // With a period of 0.1 s, 0.15 s is half way through the second period, which runs from A to
    // B: 0.2 + 0.8 * 0.5 = 0.6.
    const Case cases[] = {
        {"start at B", 100, 0.0f, 1.0f},       {"half way down", 100, 0.05f, 0.6f},
        {"odd period rises", 100, 0.15f, 0.6f}, {"period 0 holds B", 0, 0.37f, 1.0f},
        {"negative period holds B", -50, 0.37f, 1.0f},
    };
    for (const Case& c : cases) {
        TempContent temp;
        auto stream = OpenBytes(fx::Flicker("t", false, 1000, c.periodMs, 0.2f, 1.0f));
        auto record = ActionData::Load(*stream);
        const auto& flicker = dynamic_cast<const ActionDataFlicker&>(*record);
        EXPECT_NEAR(ActionFlicker::AlphaAt(flicker, c.elapsed), c.expected, 1e-4f) << c.name;
    }
}

TEST(FlickerAction, WithoutDurationRunsUntilTheQueueIsClearedAndLeavesTheLastAlpha) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& o = *f.object(0);
    f.Run(o, {fx::Flicker("t", false, 0, 100, 0.2f, 1.0f), f.Mark("a")});
    EXPECT_EQ(f.Marks(), "a") << "not blocking";
    for (int i = 0; i < 500; ++i) f.Frame();
    // The flicker is still queued after 10 s, and the clearing below is what ends it.
    EXPECT_EQ(o.queue.count, 1);
    f.Frame();
    const float last = alphaOf(o);
    o.ClearQueue();
    f.Frame();
    EXPECT_EQ(alphaOf(o), last);
    EXPECT_EQ(o.queue.count, 0);
}

TEST(FadeAction, ANonBlockingFadeLetsTheGroupGoOnAndEndsAtItsTarget) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& o = *f.object(0);
    f.Run(o, {fx::Fade("t", false, 500, 1.0f, 0.0f), f.Mark("a")});
    EXPECT_EQ(f.Marks(), "a");
    EXPECT_NEAR(alphaOf(o), 0.96f, 1e-4f) << "the first share, not the start value";
    for (int i = 0; i < 11; ++i) f.Frame();
    // Run and 11 frames make 12 steps, or 0.24 s of 0.5 s: 1 - 0.48 = 0.52.
    EXPECT_NEAR(alphaOf(o), 0.52f, 1e-3f);
    for (int i = 0; i < 20; ++i) f.Frame();
    EXPECT_EQ(alphaOf(o), 0.0f);
    EXPECT_EQ(o.queue.count, 0);
    // Rising, and at once without a duration.
    f.Run(o, {fx::Fade("t", true, 200, 0.0f, 0.5f)});
    // One step is a tenth of 0.2 s, so a tenth of the way to 0.5.
    EXPECT_NEAR(alphaOf(o), 0.05f, 1e-4f);
    f.Run(o, {fx::Fade("t", true, 0, 0.5f, 0.25f)});
    EXPECT_EQ(alphaOf(o), 0.25f);
}

TEST(EffectActions, AnObjectDeletedMidwayEndsTheEffectWithoutReadingIt) {
    ObjectActionsFixture f;
    f.OpenLevel();
    // Object 1's queue fades object 0: the fade finds it from its own queue.
    f.Run(*f.object(1), {fx::Fade("0", true, 1000, 1.0f, 0.0f), fx::Flicker("0", false, 0, 100, 0, 1), f.Mark("b")});
    f.Frame();
    f.object(0)->dead = 1;
    f.Frame();
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.Marks(), "b");
    // A living flicker without duration would stay queued, so an empty queue shows that it ended
    // too, not just the fade.
    EXPECT_EQ(f.object(1)->queue.count, 0);
    f.Run(*f.object(1), {fx::Fade("n", true, 1000, 1.0f, 0.0f), f.Mark("c")});
    EXPECT_EQ(f.Marks(), "bc");
}

}  // namespace
