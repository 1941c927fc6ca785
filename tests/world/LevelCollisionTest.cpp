// Objects with the move and grid-collision actions on a collision grid,
// frame by frame under a hand-driven clock.
#include <gtest/gtest.h>

#include <string>

#include "world/Collision.h"
#include "world/WorldTestSupport.h"
#include "writer/CollisionActions.h"
#include "writer/MoveActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;
namespace col = writer::collision;

// A 32 x 32 walker (box 16 to each side) that moves and meets the grid with
// the given events from its "onInit".
int32_t Walker(writer::DataFile& file, int32_t events) {
    // The size is left at the record's default, which gives the 32 x 32 box. Motion and grid test
    // both sit in "onInit", the move first.
    writer::ObjectDataRecord type;
    type.typeName = "Walker";
    type.script = ScriptRecord{Group("onInit", {writer::move::UpdateMove(), col::UpdateCollideWorld(events)})};
    return file.AddObject(type.Build());
}

// Every name that the tests below expect from one of the events settings.
const char* const kWorldEvents[] = {
    "onCollisionWorld",  "onCollisionWorldH", "onCollisionWorldV", "onCollisionWorldL",
    "onCollisionWorldR", "onCollisionWorldU", "onCollisionWorldD", "onCollisionGround",
};

// Listening to all the names lets one comparison of the log prove both that the expected event
// came and that no other did.
void LogWorldEvents(Object& o, ScriptedLog& log) {
    for (const char* e : kWorldEvents) OnEvent(o, e, log);
}

TEST(LevelCollision, AFallLandsExactlyOnTheFloorRowOnceAndStaysWithoutAnotherEvent) {
    GridWorld w;
    const int32_t walker = Walker(w.file, col::kEventsGround);
    auto grid = GridWorld::Grid();
    // The cells carry the value 7, which the object must report as its groundValue once it stands
    // on them.
    for (int c = 0; c < 10; ++c) grid.Set(c, 6, w.solid, 7);
    w.Build(&grid, {Placed(walker, 0, -40)});
    Object& o = w.ObjectAt(0);
    ScriptedLog log;
    LogWorldEvents(o, log);
    // Stays -1 when no contact comes within 40 frames. The loop ends on the first contact, so the
    // checks below see the very frame of landing.
    int landedAt = -1;
    for (int frame = 0; frame < 40 && landedAt < 0; ++frame) {
        w.Frame();
        if (o.contactD) landedAt = frame;
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_EQ(o.boundsD, GridWorld::RowTop(6));
    // The top of row 6 is at 32 and the box reaches 16 below the centre, so y must be 16 exactly,
    // with no overshoot left from the last step.
    EXPECT_EQ(o.y, GridWorld::RowTop(6) - 16.0f);
    EXPECT_EQ(o.velocityY, 0.0f);
    EXPECT_EQ(o.groundValue, 7);
    EXPECT_EQ(o.contactDW, 1);
    EXPECT_EQ(log.Joined(), "onCollisionGround");
    w.Frames(10);
    EXPECT_EQ(o.boundsD, GridWorld::RowTop(6)) << "resting, landed again every frame";
    EXPECT_EQ(o.groundValue, 7);
    EXPECT_EQ(log.Joined(), "onCollisionGround");
}

TEST(LevelCollision, WalkingIntoAWallStopsOnItsLeftEdgeWithOneEvent) {
    GridWorld w;
    const int32_t walker = Walker(w.file, col::kEventsSide);
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 10; ++c) grid.Set(c, 6, w.solid);
    for (int r = 0; r < 6; ++r) grid.Set(7, r, w.solid);
    // The bottom starts at 16 + 16 = 32, on the floor's top. The right edge starts at 16, which is
    // 48 units short of column 7 at x = 64.
    w.Build(&grid, {Placed(walker, 0, 16)});
    Object& o = w.ObjectAt(0);
    ScriptedLog log;
    LogWorldEvents(o, log);
    w.Frame();
    ASSERT_EQ(o.contactD, 1) << "stands on the floor";
    // Drops the event raised by the first contact with the floor, so that only the wall's remains
    // to be compared.
    log.lines.clear();
    // 9.6 a frame: the wall is met within one frame's step.
    for (int frame = 0; frame < 10; ++frame) {
        // The speed is given anew before each frame because the wall takes it away. Ten steps of
        // 9.6 would cover 96 units, twice the way to the wall, so the later frames push against it
        // and must raise nothing more.
        o.SetMotionX(1, 500.0f);
        w.Frame();
    }
    EXPECT_EQ(o.boundsR, GridWorld::ColumnLeft(7));
    EXPECT_EQ(o.velocityX, 0.0f);
    EXPECT_EQ(o.contactR, 1);
    EXPECT_EQ(o.contactD, 1);
    EXPECT_EQ(o.boundsD, GridWorld::RowTop(6));
    EXPECT_EQ(log.Joined(), "onCollisionWorldR");
}

TEST(LevelCollision, WalkingOffALedgeFallsFromTheNextFrame) {
    GridWorld w;
    const int32_t walker = Walker(w.file, col::kEventsGround);
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 5; ++c) grid.Set(c, 6, w.solid);  // floor up to x = 0
    // The box spans x = -36 to -4, so its left edge has 36 units to go to the end of the floor:
    // about 18 frames at 2 a frame.
    w.Build(&grid, {Placed(walker, -20, 16)});
    Object& o = w.ObjectAt(0);
    w.Frame();
    ASSERT_EQ(o.contactDW, 1);
    // Without this the walker would slow down and the steps would not stay at 2 units.
    o.deceleration = 0.0f;
    o.SetMotionX(1, 100.0f);  // 2 a frame
    int offAt = -1;
    for (int frame = 0; frame < 40 && offAt < 0; ++frame) {
        const float y = o.y;
        w.Frame();
        EXPECT_EQ(o.y, y) << "no fall while any floor lies under it, frame " << frame;
        // The box is clear of the floor only when its left edge reaches x = 0. In that frame y is
        // still unchanged, as the check above requires.
        if (o.boundsL >= 0.0f) offAt = frame;
    }
    ASSERT_GE(offAt, 0);
    EXPECT_EQ(o.contactDW, 0) << "the moving test found no cell";
    EXPECT_EQ(o.contactD, 0);
    const float y = o.y;
    w.Frame();
    // At 0.02 seconds a frame, 1.08 units mean a speed of 54 after one frame, so no falling speed
    // was gathered while the floor held the walker.
    EXPECT_NEAR(o.y - y, 1.08f, 1e-4f) << "falls from rest the frame after";
}

TEST(LevelCollision, RisesThroughOneWayCellsAndLandsOnThemFromAbove) {
    GridWorld w;
    const int32_t walker = Walker(w.file, col::kEventsAny);
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 10; ++c) grid.Set(c, 8, w.solid);
    for (int c = 0; c < 10; ++c) grid.Set(c, 4, w.oneWay, 3);
    // The bottom starts at 80 + 16 = 96, the top of row 8. The one-way row's top is at -32, so the
    // jump has to rise more than 128 units.
    w.Build(&grid, {Placed(walker, 0, 80)});
    Object& o = w.ObjectAt(0);
    ScriptedLog log;
    LogWorldEvents(o, log);
    w.Frame();
    ASSERT_EQ(o.boundsD, GridWorld::RowTop(8));
    log.lines.clear();
    o.SetMotionY(-1, 900.0f);
    // Y grows downwards, so the highest point reached is the smallest boundsD.
    float top = o.boundsD;
    for (int frame = 0; frame < 60; ++frame) {
        w.Frame();
        if (o.boundsD < top) top = o.boundsD;
        // The direction is tested as well, so that a floor contact seen while still rising cannot
        // end the loop early.
        if (o.dirY == 1 && o.contactD) break;
    }
    EXPECT_LT(top, GridWorld::RowTop(4)) << "rose above the one-way row";
    EXPECT_EQ(o.boundsD, GridWorld::RowTop(4)) << "landed on it from above";
    EXPECT_EQ(o.groundValue, 3);
    EXPECT_EQ(log.Joined(), "onCollisionWorld") << "no ceiling hit or landing while rising";
}

// The previous bottom lies 0.5 below the top of row 6: a pair of one-way
// cells under the object still lands it, one alone does not.
TEST(LevelCollision, TwoOneWayCellsLandFromHalfAUnitBelowTheirTopOneDoesNot) {
    struct Case {
        const char* name;
        bool pair;
        bool lands;
    };
    for (const Case& c : {Case{"two cells", true, true}, Case{"one cell", false, false}}) {
        GridWorld w;
        const int32_t walker = Walker(w.file, col::kEventsNone);
        auto grid = GridWorld::Grid();
        grid.Set(5, 6, w.oneWay);
        if (c.pair) grid.Set(4, 6, w.oneWay);
        w.Build(&grid, {Placed(walker, 0, 0)});  // columns 4 and 5
        Object& o = w.ObjectAt(0);
        // Puts the centre at 32 + 0.5 - 16 = 16.5 and so the bottom at 32.5. The box spans x = -16
        // to 16, half over column 4 and half over column 5.
        o.SetY(GridWorld::RowTop(6) + 0.5f - 16.0f);
        o.ResetMotion();
        w.Frame();
        EXPECT_EQ(o.contactD, c.lands ? 1 : 0) << c.name;
        if (c.lands) EXPECT_EQ(o.boundsD, GridWorld::RowTop(6)) << c.name;
        else EXPECT_GT(o.boundsD, GridWorld::RowTop(6) + 0.5f) << c.name;
    }
}

TEST(LevelCollision, TouchingAWallAndLandingInOneFrameRaisesTwoEventsLeftFirst) {
    GridWorld w;
    const int32_t walker = Walker(w.file, col::kEventsAny);
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 10; ++c) grid.Set(c, 6, w.solid);
    for (int r = 0; r < 6; ++r) grid.Set(3, r, w.solid);
    // Left edge 1 right of the wall, bottom 1 above the floor: one frame
    // at 100 to the left and a fall from rest crosses both.
    w.Build(&grid, {Placed(walker, -15, 15)});
    Object& o = w.ObjectAt(0);
    ScriptedLog log;
    // The handler adds the contact flags as they stand while the event runs. "L1 D0" in the first
    // entry proves that the side contact is settled and announced before the fall is tested.
    OnEvent(o, "onCollisionWorld", log, [&log](Script* running, Script*) {
        auto* self = dynamic_cast<Object*>(running);
        log.lines.back() += " L" + std::to_string(self->contactL) + " D" + std::to_string(self->contactD);
    });
    o.SetMotionX(-1, 100.0f);
    w.Frame();
    EXPECT_EQ(log.Joined(), "onCollisionWorld L1 D0 onCollisionWorld L1 D1");
    EXPECT_EQ(o.boundsL, GridWorld::ColumnLeft(4));
    EXPECT_EQ(o.boundsD, GridWorld::RowTop(6));
}

TEST(LevelCollision, WithoutACollisionLayerObjectsMoveFreely) {
    GridWorld w;
    const int32_t walker = Walker(w.file, col::kEventsAny);
    w.Build(nullptr, {Placed(walker, 0, 0)});
    Object& o = w.ObjectAt(0);
    ScriptedLog log;
    LogWorldEvents(o, log);
    // Long enough for the fall to pass y = 100, so the object is seen to move on and not just to
    // lack a contact.
    w.Frames(30);
    EXPECT_GT(o.y, 100.0f);
    EXPECT_EQ(o.contactD, 0);
    EXPECT_EQ(log.lines.size(), 0u);
}

// The events setting picks which names a new contact raises.
TEST(LevelCollision, TheEventsSettingPicksTheNames) {
    struct Case {
        int32_t events;
        const char* expected;
    };
    // The same wall and floor contacts are met in each case. The settings 0 and 5 raise none of
    // the names, though the contacts still happen.
    const Case cases[] = {
        {col::kEventsAny, "onCollisionWorld onCollisionWorld"},
        {col::kEventsAxis, "onCollisionWorldH onCollisionWorldV"},
        {col::kEventsSide, "onCollisionWorldL onCollisionWorldD"},
        {col::kEventsGround, "onCollisionGround"},
        {0, ""},
        {5, ""},
    };
    for (const Case& c : cases) {
        GridWorld w;
        const int32_t walker = Walker(w.file, c.events);
        auto grid = GridWorld::Grid();
        for (int k = 0; k < 10; ++k) grid.Set(k, 6, w.solid);
        for (int r = 0; r < 6; ++r) grid.Set(3, r, w.solid);
        w.Build(&grid, {Placed(walker, -15, 15)});
        Object& o = w.ObjectAt(0);
        ScriptedLog log;
        LogWorldEvents(o, log);
        o.SetMotionX(-1, 100.0f);
        // The first frame makes both contacts. The other two would show an event wrongly repeated
        // while the contacts last.
        w.Frames(3);
        EXPECT_EQ(log.Joined(), c.expected) << "events " << c.events;
    }
}

}  // namespace
