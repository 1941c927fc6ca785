// The patrol on the collision grid and the three flights, as scripts
// install them and the behaviour action drives them, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "world/actions/AutonomousWorld.h"
#include "world/actions/PatrolActions.h"
#include "writer/PatrolActions.h"

namespace {

namespace col = writer::collision;
namespace mv = writer::move;
namespace pa = writer::patrol;
namespace var = writer::var;

// A walker that patrols with the state variable "%p".
std::vector<writer::Bytes> Patrolling(const std::string& event = "", bool ledge = true, bool mark = false,
                                      bool onObject = false) {
    return {var::AddVar("%p", "x"), pa::Patrol("%p", event, ledge, mark, onObject), mv::UpdateBehaviour(),
            col::UpdateCollideWorld(col::kEventsNone)};
}

// Standing on the floor row: its bottom on y 32.
writer::ObjectRecord OnFloor(int32_t type, int32_t x, int32_t boxD = 16) { return Placed(type, x, 32 - boxD); }

TEST(Patrol, StartsWithItsStateAtWalkingAndNeedsItsVariable) {
    AutonomousWorld w;
    const int32_t walker = w.Type(Patrolling());
    const int32_t lost = w.Type({pa::Patrol("%missing", "", true, false, false), mv::UpdateBehaviour()});
    const auto grid = w.Floor(AutonomousWorld::AllColumns());
    w.Build(&grid, {OnFloor(walker, 0), OnFloor(lost, 64)});
    Object& o = w.ObjectAt(0);
    ASSERT_NE(o.behaviour, nullptr);
    EXPECT_STREQ(AutonomousWorld::VarOf(o, "%p")->value, "n");
    const auto* patrol = dynamic_cast<ActionPatrol*>(o.behaviour.get());
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->halfWidth, 16.0f);
    EXPECT_EQ(patrol->walked, 16.0f);
    EXPECT_EQ(w.ObjectAt(1).behaviour, nullptr) << "no variable, no patrol";
    EXPECT_NE(w.Log().find("Can't find var [%missing]"), std::string::npos);
}

// The speed is 100: 1.6 a frame on the ground. A box 12 wide to each side
// in column 5 (x 0 to 32) has 8 to walk between its walls or ledges.
TEST(Patrol, TurnsAtOnceAtTheFirstWallAndChecksItsSidesOnASecondTurnWithinHalfItsWidth) {
    struct Case {
        const char* name;
        std::vector<int32_t> floor, walls;
        int32_t mark;  // a floor cell of value 0, or -1
        const char* events;
        int32_t dirAfter;
    };
    const Case cases[] = {
        // Lands in frame 1. The left wall is met in frame 2 and turned from in
        // 3; the right wall met in 8, and the turn in 9 checks. Fifty steps of
        // 0.02 leave a little of the second in single precision: the next try
        // is 51 frames later.
        {"walls on both sides", AutonomousWorld::AllColumns(), {4, 6}, -1,
         "onPatrolCantMove@9 onPatrolCantMove@60", 1},
        // The ledge ahead turns it in frame 2; the right one is ahead in 7.
        {"ledges on both sides", {5}, {}, -1, "onPatrolCantMove@7 onPatrolCantMove@58", 1},
        // A mark turns it in frame 2, the wall is met in 7.
        {"a wall on one side, a mark on the other", AutonomousWorld::AllColumns(), {6}, 4, "onPatrolMove@8", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t walker = w.Type(Patrolling("", true, c.mark >= 0), 12);
        auto grid = w.Floor(c.floor, c.walls);
        if (c.mark >= 0) grid.Set(c.mark, 6, w.solid, 0);
        w.Build(&grid, {OnFloor(walker, 12)});
        Object& o = w.ObjectAt(0);
        o.speedX = 100.0f;
        w.Watch(o, "onPatrolMove");
        w.Watch(o, "onPatrolCantMove");
        w.Step(3);
        EXPECT_EQ(o.dirX, 1) << "the first turn needs no check";
        EXPECT_EQ(o.facing, kFacingRight);
        EXPECT_EQ(w.Events(), "");
        const bool stuck = std::string(c.events).find("Cant") != std::string::npos;
        while (w.events.empty() && w.frame < 20) w.Step();
        EXPECT_EQ(o.dirX, c.dirAfter) << "a stuck patrol does not turn, a free one does";
        EXPECT_EQ(AutonomousWorld::VarOf(o, "%p")->value[0], stuck ? 'w' : 'n');
        w.Step(60 - w.frame);
        if (stuck) EXPECT_EQ(w.Events(), c.events) << "one try a second";
        else EXPECT_EQ(w.Events().substr(0, std::string(c.events).size()), c.events);
    }
}

TEST(Patrol, APauseRequestWaitsItsMillisecondsThenChecksTheSides) {
    struct Case {
        const char* name;
        const char* request;
        int framesStill;  // at 1/64 s a frame
    };
    for (const Case& c : {Case{"250 ms", "s250", 16}, Case{"no digits", "s", 1}, Case{"digits and more", "s64x", 5}}) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t walker = w.Type(Patrolling());
        const auto grid = w.Floor(AutonomousWorld::AllColumns());
        w.Build(&grid, {OnFloor(walker, 0)});
        Object& o = w.ObjectAt(0);
        o.speedX = 100.0f;
        w.Watch(o, "onPatrolMove");
        w.Step(3, 1.0f / 64);
        Var* state = AutonomousWorld::VarOf(o, "%p");
        state->SetValue(c.request);
        w.Step(1, 1.0f / 64);
        EXPECT_EQ(state->value[0], 'w') << "the request is taken in the next update";
        const float x = o.x;
        w.Step(c.framesStill - 1, 1.0f / 64);
        EXPECT_EQ(o.x, x) << "still while it waits";
        EXPECT_EQ(w.Events(), "");
        w.Step(1, 1.0f / 64);
        EXPECT_EQ(w.Events(), "onPatrolMove@" + std::to_string(4 + c.framesStill));
        EXPECT_EQ(state->value[0], 'n');
        w.Step(2, 1.0f / 64);
        EXPECT_LT(o.x, x) << "walks on";
    }
}

TEST(Patrol, AtALedgeTurnsOrRaisesItsEventAndOffAnEdgeRaisesPrecipice) {
    struct Case {
        const char* name;
        bool ledge;
        const char* event;
        float leftAfterOne;
        const char* events;
        int32_t dirAfter;
    };
    const Case cases[] = {
        {"turns at the ledge", true, "", 1.6f, "", 1},
        // Back at the edge each frame, it raises the event again.
        {"raises its event instead", true, "onEdge", -1.6f, "onEdge@2 onEdge@3 onEdge@4", -1},
        {"walks off", false, "onEdge", -1.6f, "onPrecipice@22", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t walker = w.Type(Patrolling(c.event, c.ledge));
        const auto grid = w.Floor({5, 6, 7});
        // Its left edge at the floor's left end (x 0).
        w.Build(&grid, {OnFloor(walker, 16)});
        Object& o = w.ObjectAt(0);
        o.speedX = 100.0f;
        w.Watch(o, "onEdge");
        w.Watch(o, "onPrecipice");
        w.Step(2);
        EXPECT_NEAR(o.boundsL, c.leftAfterOne, 1e-5f) << "moved back to the cell's edge, then stepped";
        w.Step(30);
        EXPECT_EQ(w.Events().substr(0, std::string(c.events).size()), c.events);
        EXPECT_LE(Count(w.log, "onPrecipice"), 1);
        EXPECT_EQ(o.dirX, c.dirAfter);
    }
}

// The state variable goes in a handler of the patrol's own event: the
// patrol ends there without another event and reads nothing after.
TEST(Patrol, ADeletedStateVariableEndsThePatrolWithoutAnEvent) {
    for (bool inHandler : {false, true}) {
        SCOPED_TRACE(inHandler ? "in its handler" : "between frames");
        AutonomousWorld w;
        const int32_t walker = w.Type(Patrolling(), 12);
        const auto grid = w.Floor(AutonomousWorld::AllColumns(), {4, 6});
        w.Build(&grid, {OnFloor(walker, 12)});
        Object& o = w.ObjectAt(0);
        o.speedX = 100.0f;
        w.Watch(o, "onPatrolMove");
        OnEvent(o, "onPatrolCantMove", w.log, [&w, &o](Script*, Script*) {
            w.events.push_back("onPatrolCantMove");
            Script::RemoveVar(AutonomousWorld::VarOf(o, "%p"), &o);
        });
        if (inHandler) {
            w.Step(10);
            EXPECT_EQ(w.Events(), "onPatrolCantMove");
        } else {
            w.Step(3);
            Script::RemoveVar(AutonomousWorld::VarOf(o, "%p"), &o);
            w.Step(1);
            EXPECT_EQ(w.Events(), "");
        }
        EXPECT_EQ(o.behaviour, nullptr);
        EXPECT_EQ(o.hasBehaviour, 0);
        const float x = o.x;
        w.Step(60);
        EXPECT_EQ(o.x, x);
        EXPECT_EQ(w.Events(), inHandler ? "onPatrolCantMove" : "");
    }
}

}  // namespace

namespace {

// A flyer at the origin without a grid: the behaviour action drives it.
std::vector<writer::Bytes> Driven(writer::Bytes behaviour) { return {behaviour, mv::UpdateBehaviour()}; }

// A flyer whose flight starts in "onGo", once the level stands: in its
// "onInit" the objects after it do not exist yet.
int32_t Starter(AutonomousWorld& w, writer::Bytes flight) {
    return w.Type({mv::UpdateBehaviour()}, 16, {}, {writer::Group("onGo", {flight})});
}

TEST(Fly, SpeedsDecayToZeroAndTheLastCrossingIsKeptOneFrame) {
    struct Case {
        const char* name;
        int32_t vx;
        float decel;
        std::vector<float> moves;   // each frame's step
        std::vector<float> speeds;  // the speed after it
    };
    const Case cases[] = {
        {"100, losing 1000 a second", 100, 1000.0f, {2.0f, 1.6f, 1.2f, 0.8f, 0.4f}, {80, 60, 40, 20, 0}},
        // 10 - 20 keeps the magnitude: -10 stays a frame, then it stops.
        {"90 crosses 0", 90, 1000.0f, {1.8f, 1.4f, 1.0f, 0.6f, 0.2f, -0.2f}, {70, 50, 30, 10, -10, 0}},
        {"-100, the loss turned around", -100, 1000.0f, {-2.0f, -1.6f, -1.2f, -0.8f, -0.4f}, {-80, -60, -40, -20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t flyer = w.Type(Driven(pa::Fly(c.vx, 0, c.decel, 0.0f, "onLanded")));
        w.Build(nullptr, {Placed(flyer, 0, 0)});
        Object& o = w.ObjectAt(0);
        w.Watch(o, "onLanded");
        EXPECT_EQ(o.speedX, static_cast<float>(c.vx));
        for (size_t i = 0; i < c.moves.size(); ++i) {
            const float x = o.x;
            w.Step();
            EXPECT_NEAR(o.x - x, c.moves[i], 1e-4f) << "frame " << i + 1;
            EXPECT_NEAR(o.speedX, c.speeds[i], 1e-3f) << "frame " << i + 1;
            EXPECT_EQ(o.y, 0.0f) << "no gravity";
        }
        EXPECT_EQ(w.Events(), "onLanded@" + std::to_string(c.moves.size())) << "both speeds at 0";
        EXPECT_EQ(o.hasBehaviour, 0);
        EXPECT_NE(o.behaviour, nullptr) << "installed still, no longer updated";
        const float x = o.x;
        w.Step(5);
        EXPECT_EQ(o.x, x);
        EXPECT_EQ(w.Events(), "onLanded@" + std::to_string(c.moves.size()));
    }
}

TEST(Fly, OnlyForwardStepsAreCutAtTheLevelsCap) {
    struct Case {
        const char* name;
        int32_t vx, vy;
        float dx, dy;
    };
    const Case cases[] = {
        {"3000 to the right", 3000, 0, 49.0f, 0.0f},
        {"3000 to the left", -3000, 0, -60.0f, 0.0f},
        {"3000 down", 0, 3000, 0.0f, 49.0f},
        {"3000 up", 0, -3000, 0.0f, -60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t flyer = w.Type(Driven(pa::Fly(c.vx, c.vy, 0.0f, 0.0f, "")));
        w.Build(nullptr, {Placed(flyer, 0, 0)});
        Object& o = w.ObjectAt(0);
        w.Step();
        EXPECT_FLOAT_EQ(o.x, c.dx);
        EXPECT_FLOAT_EQ(o.y, c.dy);
    }
}

// The flyer at the origin, the target (id 1) at (100, 50), speed 300.
TEST(FlyTo, BothAxesArriveTogetherAndArrivalSnapsTheAxesItFlies) {
    struct Case {
        const char* name;
        bool horizontal, vertical;
        float speedX, speedY;
        int arrivalFrame;
    };
    const Case cases[] = {
        // 6 and 3 a frame over 150: past it in frame 17.
        {"both axes", true, true, 300.0f, 150.0f, 17},
        {"horizontal only", true, false, 300.0f, 0.0f, 17},
        // 6 a frame over 50: past it in frame 9.
        {"vertical only", false, true, 0.0f, 300.0f, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t flyer = Starter(w, pa::FlyTo("1", false, 300, c.horizontal, c.vertical, "onThere"));
        const int32_t mark = w.Type({});
        w.Build(nullptr, {Placed(flyer, 0, 0), Placed(mark, 100, 50)});
        Object& o = w.ObjectAt(0);
        o.RaiseEvent("onGo");
        w.Watch(o, "onThere");
        auto* flight = dynamic_cast<ActionFlyTo*>(o.behaviour.get());
        ASSERT_NE(flight, nullptr);
        EXPECT_FLOAT_EQ(o.speedX, c.speedX);
        EXPECT_FLOAT_EQ(o.speedY, c.speedY);
        EXPECT_EQ(o.dirX, 1);
        EXPECT_EQ(o.dirY, 1);
        w.Step(c.arrivalFrame - 1);
        EXPECT_EQ(w.Events(), "");
        EXPECT_LT(o.x, 100.0f);
        w.Step();
        EXPECT_EQ(w.Events(), "onThere@" + std::to_string(c.arrivalFrame));
        EXPECT_EQ(o.x, c.horizontal ? 100.0f : 0.0f);
        EXPECT_EQ(o.y, c.vertical ? 50.0f : 0.0f) << "an axis it does not fly never changes";
        EXPECT_EQ(flight->active, 0);
        w.Step(3);
        EXPECT_EQ(w.Events(), "onThere@" + std::to_string(c.arrivalFrame)) << "once";
        EXPECT_EQ(o.x, c.horizontal ? 100.0f : 0.0f);
    }
}

TEST(FlyTo, WithFollowItReAimsAndFacesEveryFrameAndWithoutAnEventHomesForEver) {
    AutonomousWorld w;
    const int32_t flyer = Starter(w, pa::FlyTo("1", true, 300, true, true, ""));
    const int32_t mark = w.Type({});
    w.Build(nullptr, {Placed(flyer, 0, 0), Placed(mark, 30, 0)});
    Object& o = w.ObjectAt(0);
    Object& target = w.ObjectAt(1);
    o.RaiseEvent("onGo");
    w.Step();
    EXPECT_EQ(o.facing, kFacingRight);
    EXPECT_FLOAT_EQ(o.x, 6.0f);
    target.SetX(-200.0f);
    target.SetY(-90.0f);
    w.Step();
    EXPECT_EQ(o.dirX, -1);
    EXPECT_EQ(o.dirY, -1);
    EXPECT_EQ(o.facing, kFacingLeft);
    EXPECT_FLOAT_EQ(o.speedX, 300.0f);
    EXPECT_FLOAT_EQ(o.speedY, 300.0f * 90.0f / 206.0f);
    EXPECT_FLOAT_EQ(o.x, 0.0f);
    w.Step(100);
    ASSERT_NE(o.behaviour, nullptr) << "no event, no arrival";
    EXPECT_LE(std::fabs(o.x + 200.0f) + std::fabs(o.y + 90.0f), 7.0f) << "hovers at the target";
}

// Its own onInit: the target, object 1, does not exist yet.
TEST(Flights, AFlightWhoseTargetNamesNothingAtItsStartDoesNothing) {
    AutonomousWorld w;
    const int32_t flyer = w.Type(Driven(pa::FlyTo("1", false, 300, true, true, "onThere")));
    const int32_t mark = w.Type({});
    w.Build(nullptr, {Placed(flyer, 0, 0), Placed(mark, 100, 50)});
    Object& o = w.ObjectAt(0);
    EXPECT_EQ(o.behaviour, nullptr);
    w.Step(5);
    EXPECT_EQ(o.x, 0.0f);
}

// A target id, not an object reference: "n" reads as id 0, the flyer.
TEST(Flights, ATargetOrAreaThatNamesNothingLeavesTheBehaviourAlone) {
    for (const writer::Bytes& flight :
         {pa::FlyTo("7", false, 100, true, true, "onThere"), pa::FlyTo("-5", false, 100, true, true, "onThere"),
          pa::FlyInArea("7", 100, 100, false, pa::kBothAxes), pa::FlyTo("1", false, 100, true, true, "", "n"),
          pa::FlyInArea("1", 100, 100, false, pa::kBothAxes, "9")}) {
        AutonomousWorld w;
        const int32_t flyer =
            w.Type({pa::Fly(50, 0, 0.0f, 0.0f, ""), mv::UpdateBehaviour()}, 16, {}, {writer::Group("onGo", {flight})});
        const int32_t mark = w.Type({});
        w.Build(nullptr, {Placed(flyer, 0, 0), Placed(mark, 100, 50)});
        Object& o = w.ObjectAt(0);
        Action* before = o.behaviour.get();
        o.RaiseEvent("onGo");
        EXPECT_EQ(o.behaviour.get(), before);
        EXPECT_EQ(o.speedX, 50.0f);
        w.Step();
        EXPECT_FLOAT_EQ(o.x, 1.0f) << "the flight before goes on";
    }
}

// An area 200 wide and 120 high (box 100 and 60) around the origin; the
// flyer 32 square, 6 a frame on each axis it moves.
TEST(FlyInArea, TurnsAtTheAreasBoundsOnTheAxesItMoves) {
    struct Case {
        const char* name;
        int32_t axes;
        bool movesX, movesY;
    };
    const Case cases[] = {
        {"both axes", pa::kBothAxes, true, true},
        {"vertical only", pa::kVerticalOnly, false, true},
        {"horizontal only", pa::kHorizontalOnly, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t flyer = Starter(w, pa::FlyInArea("1", 300, 300, false, c.axes));
        const int32_t area = w.Type({});
        writer::ObjectRecord areaRecord = Placed(area, 0, 0);
        areaRecord.Box(100, 100, 60, 60);
        w.Build(nullptr, {Placed(flyer, 0, 0), areaRecord});
        Object& o = w.ObjectAt(0);
        o.RaiseEvent("onGo");
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < 200; ++i) {
            w.Step();
            minX = std::min(minX, o.boundsL);
            maxX = std::max(maxX, o.boundsR);
            minY = std::min(minY, o.boundsU);
            maxY = std::max(maxY, o.boundsD);
        }
        if (c.movesX) {
            EXPECT_LE(minX, -100.0f);
            EXPECT_GE(minX, -106.0f) << "turned once past the left bound";
            EXPECT_GE(maxX, 100.0f);
            EXPECT_LE(maxX, 106.0f);
        } else {
            EXPECT_EQ(minX, -16.0f);
            EXPECT_EQ(maxX, 16.0f);
        }
        if (c.movesY) {
            EXPECT_LE(minY, -60.0f);
            EXPECT_GE(minY, -66.0f);
            EXPECT_GE(maxY, 60.0f);
            EXPECT_LE(maxY, 66.0f);
        } else {
            EXPECT_EQ(minY, -16.0f) << "never moves vertically";
            EXPECT_EQ(maxY, 16.0f);
        }
    }
}

// A wall (column 3, x -64 to -32) inside a wide area: only a bouncing
// flight turns at its contact; the other presses on toward the area's bound.
TEST(FlyInArea, BouncesAtWallContactsWhenAskedTo) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        AutonomousWorld w;
        const int32_t flyer =
            w.Type({mv::UpdateBehaviour(), col::UpdateCollideWorld(col::kEventsNone)}, 16, {},
                   {writer::Group("onGo", {pa::FlyInArea("1", 300, 0, bounce, pa::kHorizontalOnly)})});
        const int32_t area = w.Type({});
        writer::ObjectRecord areaRecord = Placed(area, 0, 0);
        areaRecord.Box(200, 200, 200, 200);
        auto grid = w.Floor({}, {3});
        w.Build(&grid, {Placed(flyer, 0, -60), areaRecord});
        Object& o = w.ObjectAt(0);
        o.RaiseEvent("onGo");
        w.Step(5);
        EXPECT_EQ(o.dirX, bounce ? 1 : -1);
        EXPECT_EQ(o.facing, bounce ? kFacingRight : kFacingLeft);
        EXPECT_GE(o.boundsL, -32.0f) << "the wall holds it";
    }
}

// Deleted while the flight holds it: the flight ends where it is, without
// its event, and the object is left alone.
TEST(Flights, ADeletedTargetOrAreaEndsTheFlightWithoutAnEvent) {
    for (const writer::Bytes& flight :
         {pa::FlyTo("1", false, 300, true, true, "onThere"), pa::FlyTo("1", true, 300, true, true, "onThere"),
          pa::FlyInArea("1", 300, 300, true, pa::kBothAxes)}) {
        AutonomousWorld w;
        const int32_t flyer = Starter(w, flight);
        const int32_t mark = w.Type({});
        writer::ObjectRecord markRecord = Placed(mark, 100, 50);
        markRecord.Box(200, 200, 200, 200);
        w.Build(nullptr, {Placed(flyer, 0, 0), markRecord});
        Object& o = w.ObjectAt(0);
        o.RaiseEvent("onGo");
        w.Watch(o, "onThere");
        w.Step(3);
        ASSERT_NE(o.behaviour, nullptr);
        w.ObjectAt(1).dead = 1;
        w.Step();
        EXPECT_EQ(w.level->GetObject(1), nullptr);
        const float x = o.x, y = o.y;
        w.Step(20);
        EXPECT_EQ(o.behaviour, nullptr);
        EXPECT_EQ(o.x, x);
        EXPECT_EQ(o.y, y);
        EXPECT_EQ(w.Events(), "");
    }
}

}  // namespace
