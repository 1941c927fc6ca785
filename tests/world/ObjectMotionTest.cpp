// The motion steps and the facing swap of an object, at dt 0.02 with the
// default deceleration 1000, gravity 2700 and the per-step cap 49.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Globals.h"
#include "script/Game.h"
#include "world/Object.h"
#include "world/View.h"

namespace {

// Runs one motion step at a time on bare objects and compares position, bounds and velocity with
// values worked out by hand. g_game points at the fixture's own game, which carries the 0.02 s,
// and TearDown clears the pointer before that game is destroyed with the fixture. A test places
// its object first, then gives it a direction and a velocity, then steps it. Velocity is a size
// without sign, and the direction, 1 or -1, decides which way the object goes.
struct MotionFixture : ::testing::Test {
    void SetUp() override {
        g_game = &game;
        game.deltaTime = 0.02f;
    }
    void TearDown() override { g_game = nullptr; }
    Game game;
};

// A box of 10 to each side, at the origin.
void place(Object& o, float x, float y) {
    // The reset comes last so that movedX and the frame sums which the tests read afterwards hold
    // the step under test and nothing of this setup.
    o.SetCollisionBox(10, 10, 10, 10);
    o.SetX(x);
    o.SetY(y);
    o.ResetMotion();
}

using MotionStepTable = MotionFixture;

TEST_F(MotionStepTable, HorizontalSteps) {
    struct Case {
        const char* name;
        float velocity;
        int32_t dir;
        float speed;
        float move;
        float velocityAfter;
    };
    // The velocity drops first and the move uses what is left: 100 - 1000 * 0.02 = 80, and 80 *
    // 0.02 = 1.6. So 10, which is less than the loss of 20, stops without a move. For 3000 the
    // move would be 2980 * 0.02 = 59.6; the cap cuts it to 49, and the velocity loses just the
    // same share, 49 / 59.6, of its 20.
    const Case cases[] = {
        {"100 to the right", 100.0f, 1, 0.0f, 1.6f, 80.0f},
        {"100 to the left", 100.0f, -1, 0.0f, -1.6f, 80.0f},
        {"10 stops without moving", 10.0f, 1, 0.0f, 0.0f, 0.0f},
        {"3000 is capped at 49", 3000.0f, 1, 0.0f, 49.0f, 3000.0f - (49.0f / 59.6f) * 20.0f},
        {"a negative configured speed stops after the step", 100.0f, 1, -1.0f, 1.6f, 0.0f},
        {"0 does nothing", 0.0f, 1, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Object o;
        place(o, 100.0f, 0.0f);
        o.SetMotionX(c.dir, c.velocity);
        o.speedX = c.speed;
        const float moved = o.StepHorizontal();
        EXPECT_NEAR(moved, c.move, 1e-4f) << c.name;
        EXPECT_NEAR(o.x, 100.0f + c.move, 1e-4f) << c.name;
        // The bounds have to travel with x. With a left box of 10 they start at 90, so both show
        // the same shift.
        EXPECT_NEAR(o.boundsL, 90.0f + c.move, 1e-4f) << c.name;
        EXPECT_NEAR(o.velocityX, c.velocityAfter, 1e-2f) << c.name;
        EXPECT_EQ(o.movedX, c.move != 0.0f ? 1 : 0) << c.name;
        EXPECT_EQ(o.y, 0.0f) << c.name;
    }
}

TEST_F(MotionStepTable, VerticalSteps) {
    struct Case {
        const char* name;
        float velocity;
        int32_t dir;
        bool onGround;
        float gravity;
        float move;
        float velocityAfter;
        int32_t dirAfter;
    };
    // A fall gains 2700 * 0.02 = 54 and moves 54 * 0.02 = 1.08. A rise loses the 54 first, except
    // that a rise of 30, too slow to last the frame, still moves 30 * 0.02 = 0.6 and ends at 0.
    // The capped rise at 3000 fits a shortened step of about 0.0161 s: 43.5 is lost, and 2956.5 *
    // 0.0161 gives 47.6, a little under the cap.
    const Case cases[] = {
        {"fall from rest", 0.0f, 1, false, 2700.0f, 1.08f, 54.0f, 1},
        {"rise at 900", 900.0f, -1, false, 2700.0f, -16.92f, 846.0f, -1},
        {"rise at 30 ends within the frame", 30.0f, -1, false, 2700.0f, -0.6f, 0.0f, -1},
        {"the top of a jump turns without moving", 0.0f, -1, false, 2700.0f, 0.0f, 0.0f, 1},
        {"rise at 3000 is capped by the time of the capped rise", 3000.0f, -1, false, 2700.0f, -47.6f, 2956.5f, -1},
        {"on the ground nothing falls", 500.0f, 1, true, 2700.0f, 0.0f, 500.0f, 1},
        {"on the ground a rise still rises", 900.0f, -1, true, 2700.0f, -16.92f, 846.0f, -1},
        // Gravity a script set to 0 or below scales the capped rise like a fall.
        {"gravity 0, capped rise", 3000.0f, -1, false, 0.0f, -49.0f, 3000.0f, -1},
        {"gravity -100, capped rise", 3000.0f, -1, false, -100.0f, -49.0f, 3000.0f + (49.0f / 60.04f) * 2.0f, -1},
        {"gravity 0, rise under the cap", 900.0f, -1, false, 0.0f, -18.0f, 900.0f, -1},
    };
    for (const Case& c : cases) {
        Object o;
        place(o, 0.0f, 100.0f);
        o.SetMotionY(c.dir, c.velocity);
        // Ground contact is set by hand, as no other object is there to stand on. It holds back a
        // fall but not a rise.
        o.contactD = c.onGround ? 1 : 0;
        o.gravity = c.gravity;
        const float moved = o.StepVertical();
        EXPECT_NEAR(moved, c.move, 0.01f) << c.name;
        EXPECT_NEAR(o.y, 100.0f + c.move, 0.01f) << c.name;
        EXPECT_NEAR(o.frameDY, c.move, 0.01f) << c.name;
        EXPECT_NEAR(o.velocityY, c.velocityAfter, 0.05f) << c.name;
        EXPECT_EQ(o.dirY, c.dirAfter) << c.name;
        EXPECT_FALSE(std::isnan(o.y)) << c.name;
    }
}

TEST_F(MotionStepTable, AJumpRisesSlowsTurnsAndFalls) {
    Object o;
    place(o, 0.0f, 0.0f);
    o.SetMotionY(-1, 100.0f);
    float top = 0.0f;
    int turns = 0;
    // From 100 the first frame leaves 46 and rises 0.92, and the second uses up the rest. The
    // third turns at the top, so the remaining frames all fall.
    for (int frame = 0; frame < 20; ++frame) {
        const int32_t dirBefore = o.dirY;
        const float moved = o.StepVertical();
        // The direction before and after the step is compared because the turn happens inside
        // StepVertical and is not reported by its result.
        if (dirBefore == -1 && o.dirY == 1) {
            ++turns;
            EXPECT_EQ(moved, 0.0f) << "the turn moves nothing, frame " << frame;
            top = o.y;
        }
    }
    EXPECT_EQ(turns, 1);
    EXPECT_LT(top, 0.0f);
    EXPECT_GT(o.y, top);
}

TEST_F(MotionStepTable, ClimbStepsDecelerateLikeWalking) {
    Object o;
    place(o, 0.0f, 0.0f);
    o.SetMotionY(-1, 100.0f);
    o.StepClimb();
    EXPECT_NEAR(o.y, -1.6f, 1e-4f);
    EXPECT_NEAR(o.velocityY, 80.0f, 1e-3f);
    // A negative speedY clears the velocity after the step, as a negative speedX does for walking.
    // The climb after that must therefore leave y alone.
    o.speedY = -1.0f;
    o.StepClimb();
    EXPECT_EQ(o.velocityY, 0.0f);
    const float y = o.y;
    o.StepClimb();
    EXPECT_EQ(o.y, y);
}

TEST_F(MotionStepTable, TheFacingSwapMirrorsTheViewAroundBoundsThatStay) {
    Object o;
    o.view = std::make_unique<View>();
    // The box is uneven on purpose: with equal sides a swap would move neither x nor the bounds,
    // and the test would show nothing.
    o.SetCollisionBox(10, 30, 5, 5);
    o.SetX(100.0f);
    o.ResetMotion();
    ASSERT_EQ(o.facing, kFacingLeft);
    o.SetFacing(kFacingLeft);
    EXPECT_EQ(o.x, 100.0f) << "the same facing changes nothing";
    EXPECT_EQ(o.boxL, 10);

    // The left and right sides trade places, and x makes up for it: the left bound stays at 90, so
    // x becomes 90 + 30 = 120.
    o.SetFacing(kFacingRight);
    EXPECT_EQ(o.boxL, 30);
    EXPECT_EQ(o.boxR, 10);
    EXPECT_EQ(o.x, 120.0f);
    EXPECT_EQ(o.boundsL, 90.0f);
    EXPECT_EQ(o.boundsR, 130.0f);
    EXPECT_EQ(o.movedX, 0) << "the correction is no move";
    EXPECT_EQ(o.frameDX, 0.0f);
    EXPECT_EQ(o.view->flipX, 1) << "the view is mirrored";

    // Swapping back has to undo the shift exactly, or an object that turns often would drift.
    o.SetFacing(kFacingLeft);
    EXPECT_EQ(o.boxL, 10);
    EXPECT_EQ(o.x, 100.0f);
    EXPECT_EQ(o.boundsL, 90.0f);
    EXPECT_EQ(o.boundsR, 130.0f);
    EXPECT_EQ(o.view->flipX, 0);
}

TEST_F(MotionStepTable, IntersectionIsStrictAndOnlyTheAskedObjectsFlagsCount) {
    struct Case {
        const char* name;
        float otherX, otherY;
        bool deadA, inactiveA, deadB;
        bool expected;
    };
    // Both boxes reach 10 to each side, so centres 20 apart share an edge and centres 15 apart
    // overlap by 5.
    const Case cases[] = {
        {"overlapping", 15.0f, 0.0f, false, false, false, true},
        {"touching on the right", 20.0f, 0.0f, false, false, false, false},
        {"touching below", 0.0f, 20.0f, false, false, false, false},
        {"touching corners", 20.0f, 20.0f, false, false, false, false},
        {"the asked one dead", 5.0f, 0.0f, true, false, false, false},
        {"the asked one inactive", 5.0f, 0.0f, false, true, false, false},
        {"the other dead", 5.0f, 0.0f, false, false, true, true},
    };
    for (const Case& c : cases) {
        Object a, b;
        place(a, 0.0f, 0.0f);
        place(b, c.otherX, c.otherY);
        a.dead = c.deadA;
        a.active = c.inactiveA ? 0 : 1;
        b.dead = c.deadB;
        EXPECT_EQ(a.Intersects(&b), c.expected) << c.name;
    }
}

}  // namespace
