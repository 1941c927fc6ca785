/*
 * Drives a camera frame by frame and compares where it ends up, how fast it chases and which edge
 * it rests on with numbers worked out by hand. The tests write the target's position and movement
 * flags directly, call Update, which takes the frame time from the global game, and then read the
 * camera's public fields. Rates and look-ahead carry over between frames, so table cases build a
 * fresh camera, while the multi-frame tests keep one to watch it converge. Distances are world
 * units with y growing downwards. Tests that open a graphics window do so in an inner block and
 * put the global window pointer back afterwards.
 */
#include "world/Camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Globals.h"
#include "platform/backend/GraphicsMatrix.h"
#include "script/Game.h"
#include "support/GraphicsFixture.h"
#include "world/Object.h"

namespace {

// Enough for the rounding of one frame's few multiplications. Values that settle over thousands of
// frames, or are checked against a rounded power, get 0.01 instead.
constexpr float kEps = 1e-4f;

// A camera at the origin inside the default bounds and a target standing on
// it, under a game clock the test drives: 0.02 s a frame.
class CameraTest : public ::testing::Test {
protected:
    // Cameras take the frame time from g_game, so it must point at this fixture's game before an
    // Update runs. The old pointer is kept because the global outlives the test.
    void SetUp() override {
        savedGame_ = g_game;
        g_game = &game;
        // At this step a value closes 2% of the distance to its goal per frame, which is where the
        // factor 0.98 and sums such as 1 + (2 - 1) x 0.02 = 1.02 come from.
        game.deltaTime = 0.02f;
        target = std::make_unique<Object>();
    }
    void TearDown() override { g_game = savedGame_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) camera.Update();
    }

    Game game;
    Camera camera;
    // Declared after camera, so it is destroyed first, at a moment when the camera may still refer
    // to it.
    std::unique_ptr<Object> target;

private:
    Game* savedGame_ = nullptr;
};

// A frame adds (side - lookX) x dt, where the side is 250 for dirX 1 and -250 for -1 and 0. From
// -250 facing right that is 500 x 0.02 = 10, giving -240. With dt above 1 the plain step would go
// too far, 200 + 50 x 1.5 = 275, so the result has to be held at 250.
TEST_F(CameraTest, LookAheadApproachesTheFacingSideAndNeverPassesIt) {
    struct Case {
        const char* name;
        int32_t dirX;
        float startLook;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {"right from the centre", 1, 0.0f, 0.02f, 5.0f},
        {"left from the centre", -1, 0.0f, 0.02f, -5.0f},
        {"facing 0 goes left", 0, 0.0f, 0.02f, -5.0f},
        {"right from the left end", 1, -250.0f, 0.02f, -240.0f},
        {"right overshoot stops at 250", 1, 200.0f, 1.5f, 250.0f},
        {"left overshoot stops at -250", -1, -200.0f, 1.5f, -250.0f},
    };
    for (const Case& c : cases) {
        // A new camera per case keeps the previous case's look-ahead and rates out of this one.
        Camera cam;
        cam.SetTarget(target.get());
        target->dirX = c.dirX;
        cam.lookX = c.startLook;
        game.deltaTime = c.dt;
        cam.Update();
        EXPECT_NEAR(cam.lookX, c.expected, kEps) << c.name;
    }

    // The last table case left 1.5 here, and the long run needs small steps to show a gradual
    // approach.
    game.deltaTime = 0.02f;
    camera.SetTarget(target.get());
    target->dirX = 1;
    float previous = camera.lookX;
    // The remaining distance shrinks by the factor 0.98 a frame. In the end lookX may stall, but
    // it must not step back or cross 250.
    for (int i = 0; i < 2000; ++i) {
        camera.Update();
        ASSERT_GE(camera.lookX, previous);
        ASSERT_LE(camera.lookX, 250.0f);
        previous = camera.lookX;
    }
    target->dirX = -1;
    for (int i = 0; i < 2000; ++i) camera.Update();
    EXPECT_GE(camera.lookX, -250.0f);
    // Near 250 neighbouring floats are about 0.000015 apart, so steps of 2% of the remaining
    // distance vanish in rounding before that distance is zero. What is left can exceed kEps but
    // stays far below 0.01.
    EXPECT_NEAR(camera.lookX, -250.0f, 0.01f);
}

// One platform-follow frame with the target 200 units off the camera's
// height unless a case says otherwise.
TEST_F(CameraTest, PlatformFollowPicksTheVerticalRateByDeadZoneGroundAndFall) {
    struct Case {
        const char* name;
        uint8_t deadZone;
        uint8_t movedY;
        uint8_t contactD;
        // Positive is downwards, so the sign separates a fall from a rise.
        float frameDY;
        float e;  // target y + lookY - camera y
        float lookY;
        float startFactorY;
        // 4 means the camera already rests on the bottom bound.
        int32_t clampY;
        float expectedFactorY;
        float expectedDy;
    };
    // The rate eases by (goal - rate) x dt: 1 + (24 - 1) x 0.02 = 1.46 in a fall, 1 + (3 - 1) x
    // 0.02 = 1.04 in a rise. On the ground, and in the air without vertical movement, the step
    // uses 2 instead, 200 x 2 x 0.02 = 8, although factorY still changes. Falling on the bottom
    // bound or back inside the zone sets the rate to 1 in a single frame. With lookY 30 the step
    // covers 170 of the 200 units in either direction.
    const Case cases[] = {
        {"zone off, moving: rate towards 2", 0, 1, 0, 5.0f, 200.0f, 0.0f, 1.0f, 0, 1.02f, 200.0f * 1.02f * 0.02f},
        {"zone off, still: rate towards 1", 0, 0, 0, 0.0f, 200.0f, 0.0f, 1.5f, 0, 1.49f, 200.0f * 1.49f * 0.02f},
        {"on ground follows at followFactor", 1, 1, 1, 0.0f, 200.0f, 0.0f, 2.0f, 0, 1.98f, 8.0f},
        {"in the air, not moving vertically", 1, 0, 0, 0.0f, 200.0f, 0.0f, 1.0f, 0, 1.46f, 8.0f},
        {"jump inside the zone holds", 1, 1, 0, -5.0f, -90.0f, 0.0f, 1.0f, 0, 1.0f, 0.0f},
        {"rising above the zone", 1, 1, 0, -5.0f, -200.0f, 0.0f, 1.0f, 0, 1.04f, -200.0f * 1.04f * 0.02f},
        {"falling below the zone", 1, 1, 0, 5.0f, 200.0f, 0.0f, 1.0f, 0, 1.46f, 200.0f * 1.46f * 0.02f},
        {"falling leaves out the look offset", 1, 1, 0, 5.0f, 200.0f, 30.0f, 1.0f, 0, 1.46f, 170.0f * 1.46f * 0.02f},
        {"rising leaves out the look offset", 1, 1, 0, -5.0f, -200.0f, 30.0f, 1.0f, 0, 1.04f, -170.0f * 1.04f * 0.02f},
        {"falling on the bottom bound settles", 1, 1, 0, 5.0f, 200.0f, 0.0f, 3.0f, 4, 1.0f, 200.0f * 1.0f * 0.02f},
        {"back within the zone drops at once", 1, 1, 0, 5.0f, 50.0f, 0.0f, 10.0f, 0, 1.0f, 0.0f},
        {"rising inside the zone settles from below", 1, 1, 0, -5.0f, -50.0f, 0.0f, 0.5f, 0, 0.62f, 0.0f},
    };
    for (const Case& c : cases) {
        Camera cam;
        cam.SetTarget(target.get());
        cam.SetFollowParams(c.deadZone, c.lookY);
        cam.factorY = c.startFactorY;
        cam.clampY = c.clampY;
        target->movedY = c.movedY;
        target->contactD = c.contactD;
        target->frameDY = c.frameDY;
        // The camera starts at y 0, so this puts the target where y + lookY equals e.
        target->y = c.e - c.lookY;
        cam.Update();
        EXPECT_NEAR(cam.factorY, c.expectedFactorY, kEps) << c.name;
        // Starting from 0 also makes the new y equal to the distance moved, which deltaY has to
        // report as well.
        EXPECT_NEAR(cam.y, c.expectedDy, kEps) << c.name;
        EXPECT_NEAR(cam.deltaY, c.expectedDy, kEps) << c.name;
    }
}

// The rate's goal is 8 while movedX is set and 2 otherwise. The step uses the look-ahead and the
// rate already updated in the same frame, so another order inside Update would change x: 105 x
// 2.12 x 0.02 = 4.452.
TEST_F(CameraTest, HorizontalRateRisesWhileTheTargetMovesAndFollowsTheLookAhead) {
    camera.SetTarget(target.get());
    target->dirX = 1;
    target->x = 100.0f;
    target->movedX = 1;
    camera.Update();
    // lookX 5; factorX 2 + (8 - 2) x 0.02; dx = (100 + 5) x factorX x dt.
    EXPECT_NEAR(camera.factorX, 2.12f, kEps);
    EXPECT_NEAR(camera.x, 105.0f * 2.12f * 0.02f, kEps);
    // The rate keeps its history: it eases down from 2.12 by 0.0024 rather than jumping back to 2.
    target->movedX = 0;
    camera.Update();
    EXPECT_NEAR(camera.factorX, 2.12f + (2.0f - 2.12f) * 0.02f, kEps);
}

TEST_F(CameraTest, DeadZoneHoldsTheHeightForTheWholeJumpAndFollowsOnLanding) {
    camera.SetTarget(target.get());
    // 90 units lie within the dead zone of 100, so neither the rise nor the fall that follows may
    // move the camera.
    target->y = -90.0f;
    target->movedY = 1;
    target->frameDY = -3.0f;
    for (int i = 0; i < 30; ++i) {
        camera.Update();
        ASSERT_FLOAT_EQ(camera.y, 0.0f) << "frame " << i;
        ASSERT_FLOAT_EQ(camera.deltaY, 0.0f) << "frame " << i;
    }
    target->frameDY = 3.0f;
    for (int i = 0; i < 30; ++i) camera.Update();
    ASSERT_FLOAT_EQ(camera.y, 0.0f);

    // Ground contact overrides the dead zone: the same 90 units now give a step of -90 x 2 x 0.02
    // = -3.6.
    target->contactD = 1;
    target->movedY = 0;
    target->frameDY = 0.0f;
    camera.Update();
    EXPECT_NEAR(camera.y, -90.0f * 2.0f * 0.02f, kEps);
}

TEST_F(CameraTest, FallingRateRisesTowards24ThenDropsToRestAtOnceAndEasesAfterLanding) {
    target->movedY = 1;
    target->frameDY = 10.0f;
    // The target keeps falling 300 below the camera for 40 frames.
    auto fall = [this](Camera& cam) {
        // A failed ASSERT in here leaves just the lambda; the calling test goes on.
        cam.SetTarget(target.get());
        float previous = cam.factorY;
        for (int i = 0; i < 40; ++i) {
            // Moving the target along with the camera keeps the distance at 300, outside the dead
            // zone, so the rate can build up without being reset.
            target->y = cam.y + 300.0f;
            cam.Update();
            ASSERT_GT(cam.factorY, previous) << "frame " << i;
            ASSERT_LT(cam.factorY, 24.0f) << "frame " << i;
            previous = cam.factorY;
        }
        // 24 - 23 x 0.98^40
        ASSERT_NEAR(cam.factorY, 24.0f - 23.0f * 0.4457f, 0.01f);
    };
    // Starting from 1, the rate ends near 13.75, high enough to tell the sudden drop from the
    // gradual easing tested below.
    fall(camera);
    EXPECT_GT(camera.y, 1500.0f) << "the camera catches up quickly";

    // Still in the air, now less than 100 below the centre.
    target->y = camera.y + 60.0f;
    // A single frame inside the dead zone takes the rate from about 13.75 to exactly 1.
    camera.Update();
    EXPECT_FLOAT_EQ(camera.factorY, 1.0f);

    // Landing straight out of a fast fall eases instead.
    Camera landing;
    fall(landing);
    target->contactD = 1;
    // The expected rate is advanced by hand alongside the camera. Contact makes 1 the goal, so the
    // first frame closes 2% of the distance and gives about 13.49.
    float f = landing.factorY;
    for (int i = 0; i < 5; ++i) {
        landing.Update();
        f += (1.0f - f) * 0.02f;
        EXPECT_NEAR(landing.factorY, f, kEps) << "frame " << i;
    }
}

// hi = maxX - 512 = 4488, lo = minX + 512 = -4488 with the default bounds.
TEST_F(CameraTest, MoveByEasesIntoABoundAndNeverPassesIt) {
    struct Case {
        const char* name;
        float start;
        float d;
        float factor;
        float dt;
        // A stale code here shows that a free move clears the clamp, while a step of 0 on the
        // bound keeps it.
        int32_t startClamp;
        float expected;
        int32_t expectedClamp;
        bool vertical = false;
    };
    // A step towards a bound is cut to distance x factor x dt: 100 x 2 x 0.02 = 4 turns 4388 + 50
    // into 4392, whereas a step of 1 is under that limit and passes whole. With dt 0.5 the limit
    // is 10 x 2 x 0.5 = 10, which lands on the bound and sets the clamp. The codes are 1 left, 2
    // right, 3 top and 0 free. Vertical cases use a half view of 384, so their bounds lie at -4616
    // and 4616.
    const Case cases[] = {
        {"free move", 0.0f, 50.0f, 2.0f, 0.02f, 2, 50.0f, 0},
        {"100 inside the right bound", 4388.0f, 50.0f, 2.0f, 0.02f, 0, 4392.0f, 0},
        {"100 inside the left bound", -4388.0f, -50.0f, 2.0f, 0.02f, 0, -4392.0f, 0},
        {"a small step is taken whole", 4388.0f, 1.0f, 2.0f, 0.02f, 0, 4389.0f, 0},
        {"reaches the right bound", 4478.0f, 50.0f, 2.0f, 0.5f, 0, 4488.0f, 2},
        {"reaches the left bound", -4478.0f, -50.0f, 2.0f, 0.5f, 0, -4488.0f, 1},
        {"no move on the bound keeps it", 4488.0f, 0.0f, 2.0f, 0.02f, 2, 4488.0f, 2},
        {"a move away from the bound is free", 4488.0f, -50.0f, 2.0f, 0.02f, 2, 4438.0f, 0},
        {"beyond the bound is pulled back onto it", 4600.0f, 10.0f, 2.0f, 0.02f, 0, 4488.0f, 2},
        {"100 inside the bottom bound", 4516.0f, 50.0f, 1.0f, 0.02f, 0, 4518.0f, 0, true},
        {"reaches the top bound", -4606.0f, -50.0f, 1.0f, 1.0f, 0, -4616.0f, 3, true},
    };
    for (const Case& c : cases) {
        Camera cam;
        game.deltaTime = c.dt;
        // Choosing the axis once lets the same setup and checks serve both; the other axis gets a
        // step of 0.
        float& pos = c.vertical ? cam.y : cam.x;
        int32_t& clamp = c.vertical ? cam.clampY : cam.clampX;
        (c.vertical ? cam.factorY : cam.factorX) = c.factor;
        pos = c.start;
        clamp = c.startClamp;
        if (c.vertical) cam.MoveBy(0.0f, c.d);
        else cam.MoveBy(c.d, 0.0f);
        EXPECT_NEAR(pos, c.expected, kEps) << c.name;
        EXPECT_EQ(clamp, c.expectedClamp) << c.name;
    }
}

TEST_F(CameraTest, BoundsNarrowerThanTheViewLeaveNoFreeZone) {
    // The limits cross, and the direction of the step decides which one applies. From 0, +10 is
    // checked against the right limit and lands on -412; -10 is then checked against the left one
    // and lands on 412.
    camera.SetBounds(-100, 100, -5000, 5000);  // lo 412 above hi -412
    camera.MoveBy(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera.x, -412.0f);
    EXPECT_EQ(camera.clampX, 2);
    camera.MoveBy(-10.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera.x, 412.0f);
    EXPECT_EQ(camera.clampX, 1);
}

// Snapping takes the target plus the look offset without a rate: 100 + 10 = 110 and -50 + 20 =
// -30. Reaching a limit is enough to count as clamped, as 478 + 10 = 488 shows.
TEST_F(CameraTest, SnapPutsTheCameraOnTheTargetOrExactlyOnTheBoundItPasses) {
    struct Case {
        const char* name;
        float tx, ty;
        float expectedX, expectedY;
        int32_t clampX, clampY;
    };
    // Bounds -1000..1000 x -800..800: the view centre stays in -488..488 x -416..416.
    const Case cases[] = {
        {"inside", 100.0f, -50.0f, 110.0f, -30.0f, 0, 0},
        {"beyond the right bound", 900.0f, 0.0f, 488.0f, 20.0f, 2, 0},
        {"beyond the left bound", -900.0f, 0.0f, -488.0f, 20.0f, 1, 0},
        {"above the top bound", 0.0f, -700.0f, 10.0f, -416.0f, 0, 3},
        {"below the bottom bound, right", 700.0f, 700.0f, 488.0f, 416.0f, 2, 4},
        {"exactly on the bound counts as clamped", 478.0f, 0.0f, 488.0f, 20.0f, 2, 0},
    };
    for (const Case& c : cases) {
        Camera cam;
        cam.SetBounds(-1000, 1000, -800, 800);
        cam.SetMode(kCameraSnap);
        cam.SetTarget(target.get());
        cam.lookX = 10.0f;
        cam.lookY = 20.0f;
        // 9 is no clamp code, so an axis that Update left unwritten would fail the checks.
        cam.clampX = cam.clampY = 9;
        target->x = c.tx;
        target->y = c.ty;
        cam.Update();
        EXPECT_FLOAT_EQ(cam.x, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(cam.y, c.expectedY) << c.name;
        EXPECT_EQ(cam.clampX, c.clampX) << c.name;
        EXPECT_EQ(cam.clampY, c.clampY) << c.name;
        // The camera starts at 0, so its movement in this frame equals its new position.
        EXPECT_FLOAT_EQ(cam.deltaX, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(cam.left, c.expectedX - 512.0f) << c.name;
        EXPECT_FLOAT_EQ(cam.bottom, c.expectedY + 384.0f) << c.name;
    }
}

TEST_F(CameraTest, FollowAndPointModesMoveByTheirOwnRates) {
    Camera follow;
    follow.SetMode(kCameraFollow);
    follow.SetTarget(target.get());
    follow.lookY = 10.0f;
    target->x = 500.0f;
    target->y = 90.0f;
    target->dirX = 1;
    follow.Update();
    // Plain follow uses a rate of 2 on both axes and adds lookY, so y covers (90 + 10) x 2 x 0.02
    // = 4.
    EXPECT_NEAR(follow.x, 500.0f * 2.0f * 0.02f, kEps);
    EXPECT_NEAR(follow.y, 100.0f * 2.0f * 0.02f, kEps);
    EXPECT_FLOAT_EQ(follow.lookX, 0.0f) << "only the platform follow looks ahead";

    // The point mode needs no target; its step uses pointFactor, and both
    // rates approach it.
    Camera point;
    point.SetMode(kCameraPoint);
    point.pointFactor = 4.0f;
    point.pointX = 1000.0f;
    point.pointY = -500.0f;
    // The step takes pointFactor in full, 1000 x 4 x 0.02 = 80, while the stored rates merely ease
    // towards it: 2 + (4 - 2) x 0.02 = 2.04 and 1 + (4 - 1) x 0.02 = 1.06.
    point.Update();
    EXPECT_NEAR(point.x, 1000.0f * 4.0f * 0.02f, kEps);
    EXPECT_NEAR(point.y, -500.0f * 4.0f * 0.02f, kEps);
    EXPECT_NEAR(point.factorX, 2.04f, kEps);
    EXPECT_NEAR(point.factorY, 1.06f, kEps);
    EXPECT_NEAR(point.deltaX, 80.0f, kEps);
    EXPECT_NEAR(point.right, 80.0f + 512.0f, kEps);
}

TEST_F(CameraTest, WithoutATargetOrInAnUnknownModeTheCameraKeepsItsFrame) {
    // Modes 0 to 2 run here without a target. 4 and -1 are given one, to show that the mode alone
    // stops the update.
    for (int32_t mode : {0, 1, 2, 4, -1}) {
        Camera cam;
        cam.SetMode(mode);
        if (mode == 4 || mode == -1) cam.SetTarget(target.get());
        target->x = 300.0f;
        // Marker values: an Update that recomputed the edges or cleared the delta would overwrite
        // them.
        cam.deltaX = 7.0f;
        cam.prevX = 3.0f;
        cam.left = 11.0f;
        cam.Update();
        EXPECT_FLOAT_EQ(cam.x, 0.0f) << "mode " << mode;
        EXPECT_FLOAT_EQ(cam.deltaX, 7.0f) << "mode " << mode;
        EXPECT_FLOAT_EQ(cam.prevX, 3.0f) << "mode " << mode;
        EXPECT_FLOAT_EQ(cam.left, 11.0f) << "mode " << mode;
        EXPECT_FLOAT_EQ(cam.lookX, 0.0f) << "mode " << mode;
    }
}

TEST_F(CameraTest, ADeletedTargetLeavesTheCameraWithoutOneSafely) {
    camera.SetTarget(target.get());
    target->x = 400.0f;
    Frames(3);
    const float x = camera.x;
    ASSERT_GT(x, 0.0f);
    const float lastMove = camera.deltaX;
    // The target is not detached first, so the camera has to notice the loss by itself.
    target.reset();
    EXPECT_EQ(camera.Target(), nullptr);
    Frames(3);
    EXPECT_FLOAT_EQ(camera.x, x);
    // Updates without a target leave the last movement in place instead of zeroing it.
    EXPECT_FLOAT_EQ(camera.deltaX, lastMove);

    // One that dies while its own script runs is gone from the camera at once.
    auto* walking = new Object();
    camera.SetTarget(walking);
    {
        Script::WalkScope walk(walking);
        // The object is handed over here, which is why a raw pointer holds it: a smart pointer
        // would delete it a second time.
        Script::Delete(walking);
        EXPECT_EQ(camera.Target(), nullptr);
        // Snapping depends directly on the target's position, so this Update has to manage without
        // the dying object.
        camera.SetMode(kCameraSnap);
        camera.Update();
    }
    EXPECT_EQ(camera.Target(), nullptr);
}

TEST_F(CameraTest, OnlyAnObjectCanBeTheTarget) {
    camera.SetTarget(target.get());
    ASSERT_EQ(camera.Target(), target.get());
    // An item of the wrong type clears the target set before it rather than leaving it in place,
    // just as nullptr does below.
    Item notAnObject;
    camera.SetTarget(&notAnObject);
    EXPECT_EQ(camera.Target(), nullptr);
    camera.SetTarget(target.get());
    camera.SetTarget(nullptr);
    EXPECT_EQ(camera.Target(), nullptr);
}

TEST_F(CameraTest, LookPointIsKeptInsideTheBoundsByTheWindowsHalfSize) {
    struct Case {
        const char* name;
        float v;
        float look;
        int32_t lo, hi;
        float expected;
    };
    // Without a window the camera's own half view stands in: 512 across, 384 down.
    const Case noWindowX[] = {
        {"inside", 100.0f, 20.0f, -2000, 2000, 120.0f},
        {"past the upper limit", 1800.0f, 0.0f, -2000, 2000, 1488.0f},
        {"past the lower limit", -1800.0f, 0.0f, -2000, 2000, -1488.0f},
        {"narrow bounds keep the lower limit", 0.0f, 0.0f, -100, 100, 412.0f},
    };
    // Value plus look offset is held between lo + 512 and hi - 512, so 1800 becomes 2000 - 512 =
    // 1488. With bounds of -100 and 100 the limits cross, at 412 and -412, and the lower limit
    // wins; in MoveBy the direction decides instead.
    for (const Case& c : noWindowX) {
        Camera cam;
        cam.SetBounds(c.lo, c.hi, c.lo, c.hi);
        cam.lookX = c.look;
        cam.SetLookX(c.v);
        EXPECT_FLOAT_EQ(cam.pointX, c.expected) << c.name;
    }
    Camera cam;
    cam.SetBounds(-2000, 2000, -2000, 2000);
    // The offset is added before limiting: 50 - 10 = 40 is free, while 1900 - 10 = 1890 is cut to
    // 1616.
    cam.lookY = -10.0f;
    cam.SetLookY(1900.0f);
    EXPECT_FLOAT_EQ(cam.pointY, 2000.0f - 384.0f);
    cam.SetLookY(-1900.0f);
    EXPECT_FLOAT_EQ(cam.pointY, -2000.0f + 384.0f);
    cam.SetLookY(50.0f);
    EXPECT_FLOAT_EQ(cam.pointY, 40.0f);

    // With a window its half size counts, not the camera's fixed view.
    Window* savedWindow = g_window;
    {
        // At 640 x 480 the margins shrink to 320 and 240, so the same camera may look further out,
        // to 1680 and -1760.
        GraphicsFixture graphics(GraphicsFixture::Backend::Recording, 640, 480);
        cam.SetLookX(1900.0f);
        cam.SetLookY(-1900.0f);
        EXPECT_FLOAT_EQ(cam.pointX, 2000.0f - 320.0f);
        EXPECT_FLOAT_EQ(cam.pointY, -2000.0f + 240.0f);
    }
    // Comes after the block, once the fixture's destructor has run, so that the destructor cannot
    // change the pointer again.
    g_window = savedWindow;
}

TEST_F(CameraTest, TheWorldTransformPutsTheCameraPointAtTheScreenCentre) {
    Window* savedWindow = g_window;
    {
        GraphicsFixture graphics;
        GraphicsDevice& device = *graphics.window->device;
        // A known starting matrix makes sure the translation read later comes from the camera.
        device.SetTransform(TransformKind::World, MatrixIdentity());
        camera.SetMode(kCameraSnap);
        camera.SetTarget(target.get());
        target->x = 100.0f;
        target->y = 50.0f;
        camera.Update();
        const Matrix& world = device.GetTransform(TransformKind::World);
        // Non-zero start values show that the zeros expected below were really written.
        float sx = 1.0f, sy = 1.0f;
        // Drawing negates world y.
        TransformPoint(world, 100.0f, -50.0f, 0.0f, &sx, &sy);
        EXPECT_FLOAT_EQ(sx, 0.0f);
        EXPECT_FLOAT_EQ(sy, 0.0f);
        TransformPoint(world, 130.0f, -70.0f, 0.0f, &sx, &sy);
        // The translation is (-100, +50) because y is flipped: 130 - 100 = 30 and -70 + 50 = -20.
        EXPECT_FLOAT_EQ(sx, 30.0f);
        EXPECT_FLOAT_EQ(sy, -20.0f) << "20 below the camera draws 20 below the centre";

        // Wiping the matrix shows that ApplyView sets it by itself, without another Update.
        device.SetTransform(TransformKind::World, MatrixIdentity());
        camera.ApplyView();
        EXPECT_FLOAT_EQ(device.GetTransform(TransformKind::World).m[3][0], -100.0f);
        EXPECT_FLOAT_EQ(device.GetTransform(TransformKind::World).m[3][1], 50.0f);
    }
    g_window = savedWindow;
}

}  // namespace
