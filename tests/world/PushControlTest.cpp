// The push control: grabbing, the pushing speed, walls, shoved objects and
// gaps, played from scripted keys under a clock driven by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "world/PlayerWorld.h"
#include "world/actions/PushActions.h"
#include "writer/ControlActions.h"
#include "writer/PushActions.h"

namespace {

namespace ctl = writer::control;
namespace col = writer::collision;
namespace k = player_keys;

// The hero on the floor at x = -100 (its box -116 to -84) facing right; a
// box of group 0, pebbles of group 1 (shoved) and group 2 (blocks).
struct PushWorld {
    // The grid is made by calling the world's Floor, so the world must be declared before the
    // grid: members are initialised in the order of their declaration.
    explicit PushWorld(std::vector<int32_t> gaps = {}) : grid(w.Floor(gaps)) {
        w.file.AddGroup("Boxes");
        w.file.AddGroup("Shoved");
        w.file.AddGroup("Blocks");
        // The push control comes before the move control and the collision. It therefore reads the
        // contacts left by the previous frame, and when a push ends, the walk can step within the
        // same frame.
        hero = w.Type("Hero", {writer::push::Push(0, 1, 2, 0.5f, "Grab", "Left", "Right"), ctl::Move("Left", "Right"),
                               col::UpdateCollideWorld(col::kEventsNone)});
        boxType = w.Type("Box", {}, {0});
        pebbleType = w.Type("Pebble", {}, {1});
    }
    // The box first after the hero, then the others; one frame lands them.
    void Build(int32_t boxX, std::vector<writer::ObjectRecord> more = {}, int32_t heroX = -100) {
        std::vector<writer::ObjectRecord> objects = {Placed(hero, heroX, PlayerWorld::kOnFloor),
                                                     Placed(boxType, boxX, PlayerWorld::kOnFloor)};
        objects.insert(objects.end(), more.begin(), more.end());
        w.Build(&grid, objects);
        o = &w.ObjectAt(0);
        o->controllable = 1;
        o->SetSpeeds(300.0f, 800.0f);
        // A grab looks for a box ahead of the hero, so the facing is set here rather than left to
        // its starting value.
        o->SetFacing(kFacingRight);
        o->SetDirX(1);
        box = &w.ObjectAt(1);
        push = PlayerWorld::UpdateOf<ActionControlPush>(*o);
        // Starts at 1 to skip the hero: the events are raised on the box and the other objects,
        // and all of them go to one log in the order they happen.
        for (int32_t id = 1; id < static_cast<int32_t>(objects.size()); ++id) {
            Object& other = w.ObjectAt(id);
            for (const char* e : {"onBeginPushHero", "onEndPushHero", "onPushDownHero", "onPushPrecipice",
                                  "onMovingBegin", "onMovingEnd", "onPushing", "onSquash"})
                OnEvent(other, e, log);
        }
        w.Frame();
    }
    InputEvent& grab() { return *g_input->GetEvent("Grab"); }
    // The box standing with its left edge that far from the hero's right.
    void BoxAt(float gap) {
        // The position is the middle of a box 32 wide, hence the 16. With the hero's right edge at
        // -84, a gap of 5 puts the middle at -63 and the left edge at -79.
        box->SetX(o->boundsR + gap + 16.0f);
        box->ResetMotion();
    }

    PlayerWorld w;
    writer::world::CollisionGrid grid;
    int32_t hero = 0, boxType = 0, pebbleType = 0;
    Object* o = nullptr;
    Object* box = nullptr;
    ActionControlPush* push = nullptr;
    ScriptedLog log;
};

// The cases sit just inside and just outside both limits, 5.0 against 5.1 in each direction. A
// refused grab must also leave the press unconsumed, so that another action can still use it.
TEST(ControlPush, ABoxIsGrabbedWithinFiveUnitsAheadOrOverlappingByUpToFive) {
    struct Case {
        const char* name;
        float gap;
        bool inAir;
        bool grabbed;
    };
    const Case cases[] = {
        {"5.0 ahead", 5.0f, false, true},   {"5.1 ahead", 5.1f, false, false},
        {"touching", 0.0f, false, true},    {"overlapping by 5", -5.0f, false, true},
        {"overlapping by 5.1", -5.1f, false, false}, {"in the air", 0.0f, true, false},
    };
    for (const Case& c : cases) {
        PushWorld p;
        // The box starts 68 units away, out of reach, so the landing frame cannot affect the case.
        // It is moved into place afterwards.
        p.Build(0);
        ASSERT_EQ(p.o->contactD, 1) << c.name;
        p.BoxAt(c.gap);
        // Clearing the contact is enough to put the hero in the air for this test, because the
        // push control runs before the collision can set it again.
        if (c.inAir) p.o->contactD = 0;
        p.w.Press(k::kGrab);
        p.w.Frame();
        EXPECT_EQ(p.o->actionMode == kModePush, c.grabbed) << c.name;
        EXPECT_EQ(p.grab().NotConsumed(), !c.grabbed) << c.name << ": only a grab takes the press";
        if (c.grabbed) {
            EXPECT_EQ(p.o->boundsR, p.box->boundsL) << c.name << ": flush against the box";
            EXPECT_EQ(p.log.Joined(), "onBeginPushHero") << c.name;
        } else {
            EXPECT_EQ(p.log.Joined(), "") << c.name;
        }
    }
}

// The push ramps from 0, not from 40 as the walk does. Nine steps of 18 give 162, above the limit
// of 300 * 0.5 = 150, and the frame after that settles on 150.
TEST(ControlPush, ThePushSpeedRampsToHalfTheWalkAndNoDirectionEndsTheMovingEachFrame) {
    PushWorld p;
    p.Build(-68);
    p.w.Tap(k::kGrab);
    ASSERT_EQ(p.o->actionMode, kModePush);
    p.w.Press(k::kRight);
    const float expected[] = {18, 36, 54, 72, 90, 108, 126, 144, 162, 150, 150};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        p.w.Frame();
        EXPECT_NEAR(p.push->rampSpeed, expected[i], 1e-3f) << "frame " << i;
        EXPECT_NEAR(p.box->boundsL - p.o->boundsR, 0.0f, 1e-3f) << "frame " << i << ": the box goes along";
    }
    EXPECT_EQ(Count(p.log, "onMovingBegin"), 1);
    p.w.Release(k::kRight);
    // Clearing the log leaves only the events of the frames without a direction: the moving end is
    // reported again in each of them, not just once.
    p.log.lines.clear();
    p.w.Frames(3);
    EXPECT_EQ(p.log.Joined(), "onMovingEnd onMovingEnd onMovingEnd");
    EXPECT_EQ(p.push->rampSpeed, 0.0f);
    p.log.lines.clear();
    p.w.Tap(k::kGrab);
    EXPECT_EQ(p.o->actionMode, kModeNormal);
    EXPECT_EQ(p.log.Joined(), "onMovingEnd onEndPushHero");
    EXPECT_FALSE(p.grab().NotConsumed());
}

TEST(ControlPush, IntoAWallTheBoxAndThePlayerAreMovedBackAndTheMovingEnds) {
    PushWorld p;
    // The cell stands directly on the floor row, at the height of the box. It has to be set before
    // Build, which hands the grid to the world.
    p.grid.Set(5, 7, p.w.solid);  // a wall from x = 0
    p.Build(-68);
    p.w.Tap(k::kGrab);
    p.w.Press(k::kRight);
    bool stopped = false;
    // The box's right edge starts at -52, so it has 52 units to cover before the wall. The limit
    // of 60 frames leaves time for the ramp as well.
    for (int i = 0; i < 60 && !stopped; ++i) {
        p.w.Frame();
        stopped = Count(p.log, "onMovingEnd") > 0;
        if (stopped) {
            EXPECT_EQ(p.o->velocityX, 0.0f);
        }
    }
    ASSERT_TRUE(stopped);
    EXPECT_NEAR(p.box->boundsR, 0.0f, 1e-3f) << "touching the wall";
    EXPECT_NEAR(p.box->boundsL, p.o->boundsR, 1e-3f);
    p.w.Frames(5);
    EXPECT_NEAR(p.box->boundsR, 0.0f, 1e-3f) << "held against it";
    // The key is still held during the five extra frames, yet no second moving begin or end
    // appears: a blocked push does not start over.
    EXPECT_EQ(p.log.Joined(), "onBeginPushHero onMovingBegin onMovingEnd");
}

TEST(ControlPush, AShovedObjectCaughtAgainstAWallIsPushedThenSquashedInOneFrame) {
    PushWorld p;
    p.grid.Set(5, 7, p.w.solid);
    // The pebble spans -36 to -4, so the box closes a gap of 16 before touching it, and the pebble
    // then has 4 units left to the wall.
    p.Build(-68, {Placed(p.pebbleType, -20, PlayerWorld::kOnFloor)});
    Object& pebble = p.w.ObjectAt(2);
    pebble.collisionKind = kCollideTouch;
    p.w.Tap(k::kGrab);
    p.w.Press(k::kRight);
    std::string frame;
    for (int i = 0; i < 80 && frame.find("onSquash") == std::string::npos; ++i) {
        // Cleared before each frame, so that the text compared below holds the events of the
        // squashing frame alone, in order.
        p.log.lines.clear();
        p.w.Frame();
        frame = p.log.Joined();
    }
    // Moved back with the pebble, the box stops moving too.
    EXPECT_EQ(frame, "onPushing onSquash onMovingEnd");
    EXPECT_NEAR(pebble.boundsR, 0.0f, 1e-3f) << "against the wall";
    EXPECT_LE(p.box->boundsR, pebble.boundsL + 1e-3f) << "the box behind the pebble";
    // A step at the full push speed is at most 150 * 0.02 = 3, so the box can be left that far
    // behind the pebble after being moved back.
    EXPECT_GT(p.box->boundsR, pebble.boundsL - 3.0f) << "by less than a step";
    EXPECT_NEAR(p.box->boundsL, p.o->boundsR, 1e-3f);
}

TEST(ControlPush, ABoxOverAGapOneCellWideIsSnappedIntoItAndThePushEnds) {
    // The gap is 32 wide, exactly the width of the box. The box starts with its left edge at -124
    // and has to travel 60 units to fit.
    PushWorld p({3});  // no floor from x = -64 to -32
    p.Build(-108, {}, -140);
    p.w.Tap(k::kGrab);
    ASSERT_EQ(p.o->actionMode, kModePush);
    p.w.Press(k::kRight);
    for (int i = 0; i < 60 && p.o->actionMode == kModePush; ++i) p.w.Frame();
    EXPECT_EQ(p.o->actionMode, kModeNormal);
    EXPECT_NEAR(p.box->boundsL, -64.0f, 1e-3f) << "the gap's left edge";
    EXPECT_NEAR(p.box->boundsR, -32.0f, 1e-3f);
    // Moved along with it; the walk takes over within the same frame.
    EXPECT_NEAR(p.box->boundsL, p.o->boundsR, 1.0f) << "the player moved along";
    EXPECT_EQ(Count(p.log, "onPushDownHero"), 1);
    // The fall into the gap closes the push by itself: no end-push event follows it.
    EXPECT_EQ(p.log.lines.back(), "onPushDownHero");
}

TEST(ControlPush, PullingStopsThePlayerAtTheLedgeWithAPrecipiceEvent) {
    // Without columns 0 to 2 the floor begins at -64. The hero starts at -40, so it can be pulled
    // back 24 units before its middle reaches the edge.
    PushWorld p({0, 1, 2});  // a ledge at x = -64
    p.Build(-8, {}, -40);
    p.w.Tap(k::kGrab);
    ASSERT_EQ(p.o->actionMode, kModePush);
    p.w.Press(k::kLeft);
    float least = p.o->x;
    // The loop runs its full length even after the hero has stopped, so the smallest position
    // would also show a slow creep past the edge.
    for (int i = 0; i < 60; ++i) {
        p.w.Frame();
        least = std::min(least, p.o->x);
    }
    EXPECT_GE(least, -64.0f - 1e-3f) << "the box centre never passes the edge";
    EXPECT_LT(least, -60.0f) << "it got there";
    EXPECT_GT(Count(p.log, "onPushPrecipice"), 0);
    EXPECT_EQ(p.o->actionMode, kModePush) << "the push goes on";
    EXPECT_NEAR(p.box->boundsL, p.o->boundsR, 1e-3f) << "the box came along";
}

TEST(ControlPush, ABoxGoneWhilePushedIsLetGoOfWithoutAnEvent) {
    PushWorld p;
    p.Build(-68);
    p.w.Tap(k::kGrab);
    p.w.Press(k::kRight);
    p.w.Frames(3);
    // After the next frame the object is gone from the level, so the test no longer reads this
    // pointer and asks the level by id instead.
    p.box->dead = 1;
    p.log.lines.clear();
    p.w.Frames(3);
    EXPECT_EQ(p.w.level->GetObject(1), nullptr);
    EXPECT_EQ(p.o->actionMode, kModeNormal);
    EXPECT_EQ(p.log.Joined(), "");
    EXPECT_EQ(p.o->dirX, 1) << "walking on";
}

TEST(ControlPush, InItsModeWithNothingGrabbedItOnlyMakesTheVerticalStep) {
    PushWorld p;
    p.Build(60);
    // The mode is set by hand with the box out of reach, so there is nothing held. The move
    // control does not step in this mode, which means the fall seen below comes from the push
    // control, while the held key moves nothing sideways.
    p.o->actionMode = kModePush;
    p.o->MoveByY(-40.0f);
    p.o->contactD = 0;
    const float x = p.o->x, y = p.o->y;
    p.w.Press(k::kRight);
    p.w.Frame();
    EXPECT_EQ(p.o->x, x);
    EXPECT_GT(p.o->y, y) << "falls";
    EXPECT_EQ(p.o->actionMode, kModePush);
    EXPECT_EQ(p.log.Joined(), "");
}

}  // namespace
