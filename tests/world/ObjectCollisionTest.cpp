// An acting object meeting the objects of its collide groups: touch, hit,
// solid, one-way platforms and areas, frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "world/WorldTestSupport.h"
#include "writer/CollisionActions.h"
#include "writer/MoveActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;
namespace col = writer::collision;

struct Meeting : GridWorld {
    Meeting() {
        file.AddGroup("Things");
        file.AddGroup("More");
    }
    // The acting type, "Hero": collides with the groups given; moves when
    // asked, then meets the grid (when asked) and the objects.
    int32_t Hero(std::vector<int32_t> collideGroups, bool moves, bool meetsGrid = false) {
        writer::ObjectDataRecord type;
        type.typeName = "Hero";
        type.collideGroups = std::move(collideGroups);
        Group init("onInit");
        if (moves) init.Add(writer::move::UpdateMove());
        if (meetsGrid) init.Add(col::UpdateCollideWorld(col::kEventsNone));
        init.Add(col::UpdateCollideObject());
        type.script = ScriptRecord{init};
        return file.AddObject(type.Build());
    }
    // A type in the given groups, moving when asked.
    int32_t Thing(std::vector<int32_t> groups, bool moves = false) {
        writer::ObjectDataRecord type;
        type.typeName = "Thing";
        type.groups = std::move(groups);
        if (moves) type.script = ScriptRecord{Group("onInit", {writer::move::UpdateMove()})};
        return file.AddObject(type.Build());
    }
    // The other object's per-type handlers for the hero, logged.
    void LogMeetings(Object& other, ScriptedLog& log) {
        for (const char* e : {"onCollisionHero", "onDropOnHero", "onEnterHero", "onLeaveHero", "onLeaveLeftHero",
                              "onLeaveRightHero", "onLeaveUpHero", "onLeaveDownHero"})
            OnEvent(other, e, log);
    }
    // No deceleration and no gravity: a velocity set once holds.
    static void Glide(Object& o, int32_t dirX, float vx) {
        o.deceleration = 0.0f;
        o.gravity = 0.0f;
        o.SetMotionX(dirX, vx);
    }
};

TEST(ObjectCollision, TouchingEdgesNeverMeetWhileRestingOnATopLands) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t x, y;  // of the other; the hero's box spans -16 to 16
        const char* events;
        bool stands;
    };
    const Case cases[] = {
        {"touch at the right edge", kCollideTouch, 32, 0, "", false},
        {"hit at the right edge", kCollideHitThenSolid, 32, 0, "", false},
        {"area at the right edge", kCollideArea, 32, 0, "", false},
        {"touch under the bottom edge", kCollideTouch, 0, 32, "", false},
        // Found resting, it already reaches under both edges: no drop event.
        {"resting on a solid top", kCollideSolid, 0, 32, "", true},
        {"resting on a one-way top", kCollidePlatform, 0, 32, "", true},
        {"solid only touching a side", kCollideSolid, 32, 0, "", false},
    };
    for (const Case& c : cases) {
        Meeting w;
        const int32_t hero = w.Hero({0}, false);
        const int32_t thing = w.Thing({0});
        w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, c.x, c.y)});
        Object& a = w.ObjectAt(0);
        Object& o = w.ObjectAt(1);
        a.collisionKind = kCollideTouch;
        o.collisionKind = c.kind;
        ScriptedLog log;
        w.LogMeetings(o, log);
        w.Frames(3);
        EXPECT_EQ(log.Joined(), c.events) << c.name;
        EXPECT_EQ(a.contactDO, c.stands ? 1 : 0) << c.name;
        EXPECT_EQ(a.contactD, c.stands ? 1 : 0) << c.name;
        EXPECT_EQ(a.boundsD, 16.0f) << c.name;
    }
}

TEST(ObjectCollision, ATouchObjectRaisesItsEventInEveryFrameOfOverlap) {
    Meeting w;
    const int32_t hero = w.Hero({0}, false);
    const int32_t thing = w.Thing({0});
    w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 10, 0)});
    Object& o = w.ObjectAt(1);
    w.ObjectAt(0).collisionKind = kCollideTouch;
    o.collisionKind = kCollideTouch;
    ScriptedLog log;
    w.LogMeetings(o, log);
    w.Frames(3);
    EXPECT_EQ(log.Joined(), "onCollisionHero onCollisionHero onCollisionHero");
}

// The hero walks 10 a frame into a hit object whose left edge it reaches in
// the first frame.
TEST(ObjectCollision, AHitHandlersNewKindIsMetInTheSameFrame) {
    struct Case {
        const char* name;
        int32_t kindSet;  // -1: the handler leaves it
        const char* events;
        float x;
    };
    const Case cases[] = {
        {"stays a hit: blocked after its event", -1, "onCollisionHero onCollisionHero", 8.0f},
        {"set to 0: not blocked", kCollideNone, "onCollisionHero", 10.0f},
        {"set to 6: an area at once", kCollideArea, "onCollisionHero onEnterHero", 10.0f},
    };
    for (const Case& c : cases) {
        Meeting w;
        const int32_t hero = w.Hero({0}, true);
        const int32_t thing = w.Thing({0});
        w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 40, 0)});
        Object& a = w.ObjectAt(0);
        Object& o = w.ObjectAt(1);
        a.collisionKind = kCollideTouch;
        o.collisionKind = kCollideHitThenSolid;
        Meeting::Glide(a, 1, 500.0f);
        ScriptedLog log;
        const int32_t kindSet = c.kindSet;
        OnEvent(o, "onCollisionHero", log, [&o, kindSet](Script*, Script*) {
            if (kindSet >= 0) o.collisionKind = kindSet;
        });
        OnEvent(o, "onEnterHero", log);
        w.Frame();
        EXPECT_EQ(log.Joined(), c.events) << c.name;
        EXPECT_EQ(a.x, c.x) << c.name;
    }
}

TEST(ObjectCollision, LandingOnASolidRaisesOnDropOnOnceAndWalkingOffItsEdgeClearsTheContact) {
    Meeting w;
    const int32_t hero = w.Hero({0}, true);
    const int32_t thing = w.Thing({0});
    w.Build(nullptr, {Placed(hero, 0, -20), Placed(thing, 0, 32)});
    Object& a = w.ObjectAt(0);
    Object& o = w.ObjectAt(1);
    a.collisionKind = kCollideTouch;
    o.collisionKind = kCollideSolid;
    ScriptedLog log;
    w.LogMeetings(o, log);
    w.Frames(12);
    ASSERT_EQ(a.contactDO, 1);
    EXPECT_EQ(a.boundsD, o.boundsU);
    EXPECT_EQ(a.groundValue, -1);
    EXPECT_EQ(a.contactDOL, 1);
    EXPECT_EQ(a.contactDOR, 1);
    w.Frames(5);
    EXPECT_EQ(log.Joined(), "onDropOnHero") << "standing on it raises nothing more";

    a.deceleration = 0.0f;
    a.SetMotionX(1, 400.0f);  // 8 a frame
    for (int frame = 0; frame < 3; ++frame) {
        w.Frame();
        EXPECT_EQ(a.contactDO, 1) << "still over its top, frame " << frame;
        EXPECT_EQ(a.boundsD, o.boundsU);
    }
    EXPECT_EQ(a.contactDOR, 0) << "its right edge is past the top's";
    w.Frame();  // left edge at 16, on the top's right edge
    EXPECT_EQ(a.contactDO, 0);
    EXPECT_EQ(a.contactD, 0) << "takes the grid contact, which is clear";
    const float y = a.y;
    w.Frame();
    EXPECT_GT(a.y, y) << "falls";
    EXPECT_EQ(log.Joined(), "onDropOnHero");
}

// A platform (first in the layer, so it has moved when the rider meets it)
// glides 2 a frame to the right; a rider also standing on the grid is
// carried only up and down.
TEST(ObjectCollision, AMovingPlatformCarriesItsRiderOnlyVerticallyWhenItAlsoStandsOnTheGrid) {
    struct Case {
        const char* name;
        bool onGrid;
        float riderMoves;
    };
    for (const Case& c : {Case{"on the platform alone", false, 2.0f}, Case{"on the grid too", true, 0.0f}}) {
        Meeting w;
        const int32_t hero = w.Hero({0}, true, true);
        const int32_t thing = w.Thing({0}, true);
        auto grid = GridWorld::Grid();
        if (c.onGrid) grid.Set(3, 6, w.solid);  // x -64 to -32, top 32
        // Platform top 32 under x -40 to -8; the rider over x -50 to -18.
        w.Build(&grid, {Placed(thing, -24, 48), Placed(hero, -34, 16)});
        Object& p = w.ObjectAt(0);
        Object& a = w.ObjectAt(1);
        p.collisionKind = kCollideSolid;
        a.collisionKind = kCollideTouch;
        p.gravity = 0.0f;
        w.Frame();
        ASSERT_EQ(a.contactDO, 1) << c.name;
        ASSERT_EQ(a.contactDW, c.onGrid ? 1 : 0) << c.name;
        Meeting::Glide(p, 1, 100.0f);
        const float x = a.x;
        w.Frames(3);
        EXPECT_EQ(a.x - x, 3 * c.riderMoves) << c.name;
        EXPECT_EQ(a.movedX, 0) << "being carried is no move of its own: " << c.name;
        EXPECT_EQ(a.contactDO, 1) << c.name;
        EXPECT_EQ(a.boundsD, p.boundsU) << c.name;
    }
}

TEST(ObjectCollision, APlatformMovingUpLiftsItsRider) {
    Meeting w;
    const int32_t hero = w.Hero({0}, true);
    const int32_t thing = w.Thing({0}, true);
    w.Build(nullptr, {Placed(thing, 0, 48), Placed(hero, 0, 16)});
    Object& p = w.ObjectAt(0);
    Object& a = w.ObjectAt(1);
    p.collisionKind = kCollidePlatform;
    a.collisionKind = kCollideTouch;
    p.gravity = 0.0f;
    w.Frame();
    ASSERT_EQ(a.contactDO, 1);
    p.deceleration = 0.0f;
    p.SetMotionY(-1, 50.0f);  // 1 a frame
    w.Frames(4);
    EXPECT_NEAR(p.boundsU, 28.0f, 1e-4f);
    EXPECT_EQ(a.boundsD, p.boundsU);
    EXPECT_EQ(a.contactDO, 1);
}

TEST(ObjectCollision, AnAreaInTwoCollideGroupsEntersAndLeavesTwice) {
    Meeting w;
    const int32_t hero = w.Hero({0, 1}, true);
    const int32_t area = w.Thing({0, 1});
    w.Build(nullptr, {Placed(hero, -60, 0), Placed(area, 0, 0)});
    Object& a = w.ObjectAt(0);
    Object& o = w.ObjectAt(1);
    a.collisionKind = kCollideTouch;
    o.collisionKind = kCollideArea;
    Meeting::Glide(a, 1, 500.0f);  // 10 a frame
    ScriptedLog log;
    w.LogMeetings(o, log);
    w.Frames(3);  // right edge -16 + 30: entered in frame 3
    EXPECT_EQ(log.Joined(), "onEnterHero onEnterHero");
    w.Frames(5);
    EXPECT_EQ(log.Joined(), "onEnterHero onEnterHero") << "no second enter while overlapped";
    w.Frames(4);
    EXPECT_EQ(log.Joined(), "onEnterHero onEnterHero onLeaveHero onLeaveHero");
}

TEST(ObjectCollision, LeaveEventsFollowTheAreasKindAtTheTimeOfLeaving) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t kindLater;   // set after the enter; -1 keeps it
        bool heroKindZero;   // the hero's own kind set to 0 after the enter
        const char* events;
    };
    const Case cases[] = {
        {"left and right, left past its right", kCollideAreaLeftRight, -1, false, "onEnterHero onLeaveRightHero"},
        {"up and down, passed sideways", kCollideAreaUpDown, -1, false, "onEnterHero onLeaveUpHero"},
        {"7 changed to 0 while overlapped", kCollideAreaLeftRight, kCollideNone, false, "onEnterHero"},
        {"the hero's own kind set to 0", kCollideArea, -1, true, "onEnterHero onLeaveHero"},
    };
    for (const Case& c : cases) {
        Meeting w;
        const int32_t hero = w.Hero({0}, true);
        const int32_t area = w.Thing({0});
        w.Build(nullptr, {Placed(hero, -60, 0), Placed(area, 0, 0)});
        Object& a = w.ObjectAt(0);
        Object& o = w.ObjectAt(1);
        a.collisionKind = kCollideTouch;
        o.collisionKind = c.kind;
        Meeting::Glide(a, 1, 500.0f);
        ScriptedLog log;
        w.LogMeetings(o, log);
        w.Frames(3);
        ASSERT_EQ(log.Joined(), "onEnterHero") << c.name;
        if (c.kindLater >= 0) o.collisionKind = c.kindLater;
        if (c.heroKindZero) a.collisionKind = kCollideNone;
        w.Frames(10);
        EXPECT_EQ(log.Joined(), c.events) << c.name;
    }
}

TEST(ObjectCollision, RisingIntoASolidFromBelowStopsTheRiseWithoutAnEvent) {
    Meeting w;
    const int32_t hero = w.Hero({0}, true);
    const int32_t thing = w.Thing({0});
    w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 0, -50)});  // its bottom at -34
    Object& a = w.ObjectAt(0);
    Object& o = w.ObjectAt(1);
    a.collisionKind = kCollideTouch;
    o.collisionKind = kCollideSolid;
    ScriptedLog log;
    w.LogMeetings(o, log);
    a.SetMotionY(-1, 900.0f);
    w.Frames(2);
    EXPECT_EQ(a.boundsU, o.boundsD);
    EXPECT_EQ(a.dirY, 1);
    EXPECT_EQ(a.velocityY, 0.0f);
    EXPECT_EQ(a.contactU, 1);
    EXPECT_EQ(log.Joined(), "");
}

TEST(ObjectCollision, AGroupIdOutsideTheLevelsGroupsIsAnEmptyGroup) {
    Meeting w;
    const int32_t hero = w.Hero({7, -1, 0}, false);
    const int32_t thing = w.Thing({0});
    w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 10, 0)});
    Object& o = w.ObjectAt(1);
    w.ObjectAt(0).collisionKind = kCollideTouch;
    o.collisionKind = kCollideTouch;
    ScriptedLog log;
    w.LogMeetings(o, log);
    w.Frame();
    EXPECT_EQ(log.Joined(), "onCollisionHero");
}

// Handlers that take objects out of the group being walked, as the group
// action does, and kill them: the walk goes on and reaches objects that
// join during it. Run under the sanitizers.
TEST(ObjectCollision, HandlersThatRemoveObjectsFromTheWalkedGroupLeaveTheWalkValid) {
    struct Case {
        const char* name;
        int at;      // the touch object whose handler acts
        int victim;  // 0 the hero, 1 to 3 the touch objects; -1: none
        bool joinNew;
        const char* events;
    };
    const Case cases[] = {
        {"the other object, which the walk stands on", 1, 1, false, "t1 t2 t3"},
        {"the acting object", 1, 0, false, "t1 t2 t3"},
        {"a third member not yet walked", 1, 3, false, "t1 t2"},
        {"a member already walked", 2, 1, false, "t1 t2 t3"},
        {"an object joins the group", 1, -1, true, "t1 t2 t3 t4"},
    };
    for (const Case& c : cases) {
        Meeting w;
        const int32_t hero = w.Hero({0}, false);
        const int32_t thing = w.Thing({0});
        w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 4, 0), Placed(thing, 8, 0), Placed(thing, 12, 0),
                          Placed(thing, 14, 0)});
        Level& level = *w.level;
        Object* objects[5];
        for (int k = 0; k < 5; ++k) objects[k] = &w.ObjectAt(k);
        objects[0]->collisionKind = kCollideTouch;
        // Object 4 waits outside the group until a handler lets it in.
        level.Group(0)->Remove(objects[4]);
        ScriptedLog log;
        bool acted = false;  // once: the victim is gone after this frame
        for (int k = 1; k <= 4; ++k) {
            objects[k]->collisionKind = kCollideTouch;
            OnEvent(*objects[k], "onCollisionHero", log, [&, k](Script*, Script*) {
                log.lines.back() = "t" + std::to_string(k);
                if (k != c.at || acted) return;
                acted = true;
                if (c.victim >= 0) {
                    Object* victim = objects[c.victim];
                    level.LeaveGroups(victim, victim->objectData->groups);
                    victim->dead = 1;
                }
                if (c.joinNew) level.Group(0)->PushBack(objects[4]);
            });
        }
        w.Frame();
        EXPECT_EQ(log.Joined(), c.events) << c.name;
        w.Frames(2);  // the layer deletes the dead; the rest meet again
        if (c.victim >= 0) EXPECT_EQ(level.GetObject(c.victim), nullptr) << c.name;
    }
}

// The scan of a group reads packed copies of the members' bounds: a member
// a handler moves must be met, or missed, where it now is, in the same walk.
TEST(ObjectCollision, AMemberMovedByAHandlerIsMetWhereItNowIs) {
    struct Case {
        const char* name;
        // Run by t1's handler; objects[0] is the hero, 1 to 3 the touch
        // objects (1 and 2 on the hero, 3 far off).
        std::function<void(Object* const* objects)> move;
        const char* events;
    };
    const Case cases[] = {
        {"a far member set onto the hero", [](Object* const* o) { o[3]->SetX(6.0f); }, "t1 t2 t3"},
        {"a far member moved onto the hero", [](Object* const* o) { o[3]->MoveByX(-94.0f); }, "t1 t2 t3"},
        {"a member moved off the hero", [](Object* const* o) { o[2]->MoveToY(-200.0f); }, "t1"},
        {"the hero moved off the rest", [](Object* const* o) { o[0]->MoveToX(-300.0f); }, "t1"},
        {"the hero moved onto the far one", [](Object* const* o) { o[0]->SetX(100.0f); }, "t1 t3"},
        {"a child carried onto the hero by the met object", [](Object* const* o) {
             o[3]->AttachTo(o[1], 100.0f, 0.0f);
             o[1]->MoveByX(-100.0f);
         }, "t1 t2 t3"},
        {"a member's box grown onto the hero", [](Object* const* o) { o[3]->SetCollisionBox(120, 16, 16, 16); },
         "t1 t2 t3"},
    };
    for (const Case& c : cases) {
        Meeting w;
        const int32_t hero = w.Hero({0}, false);
        const int32_t thing = w.Thing({0});
        w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 10, 0), Placed(thing, 12, 0), Placed(thing, 100, 0)});
        Object* objects[4];
        for (int k = 0; k < 4; ++k) objects[k] = &w.ObjectAt(k);
        objects[0]->collisionKind = kCollideTouch;
        ScriptedLog log;
        bool moved = false;
        for (int k = 1; k <= 3; ++k) {
            objects[k]->collisionKind = kCollideTouch;
            OnEvent(*objects[k], "onCollisionHero", log, [&, k](Script*, Script*) {
                log.lines.back() = "t" + std::to_string(k);
                if (k != 1 || moved) return;
                moved = true;
                c.move(objects);
            });
        }
        w.Frame();
        EXPECT_EQ(log.Joined(), c.events) << c.name;
    }
}

// Between frames the scan's copy of a group follows the list: who left is
// not met, who joined is met at the end.
TEST(ObjectCollision, MembersThatLeaveOrJoinBetweenFramesAreMetAsTheGroupNowStands) {
    Meeting w;
    const int32_t hero = w.Hero({0}, false);
    const int32_t thing = w.Thing({0});
    w.Build(nullptr, {Placed(hero, 0, 0), Placed(thing, 4, 0), Placed(thing, 8, 0)});
    Level& level = *w.level;
    w.ObjectAt(0).collisionKind = kCollideTouch;
    ScriptedLog log;
    for (int k = 1; k <= 2; ++k) {
        w.ObjectAt(k).collisionKind = kCollideTouch;
        OnEvent(w.ObjectAt(k), "onCollisionHero", log,
                [&log, k](Script*, Script*) { log.lines.back() = "t" + std::to_string(k); });
    }
    w.Frame();
    EXPECT_EQ(log.Joined(), "t1 t2");
    log.lines.clear();
    level.Group(0)->Remove(&w.ObjectAt(1));
    w.Frame();
    EXPECT_EQ(log.Joined(), "t2");
    log.lines.clear();
    level.Group(0)->PushBack(&w.ObjectAt(1));
    w.Frame();
    EXPECT_EQ(log.Joined(), "t2 t1");
}

// Kept areas and platforms are held by handle: one deleted since the last
// frame is let go without an event.
TEST(ObjectCollision, AnAreaOrAPlatformDeletedSinceTheLastFrameIsDroppedWithoutAnEvent) {
    {
        Meeting w;
        const int32_t hero = w.Hero({0}, false);
        const int32_t area = w.Thing({0});
        w.Build(nullptr, {Placed(hero, 0, 0), Placed(area, 10, 0)});
        w.ObjectAt(0).collisionKind = kCollideTouch;
        Object& o = w.ObjectAt(1);
        o.collisionKind = kCollideArea;
        ScriptedLog log;
        w.LogMeetings(o, log);
        w.Frame();
        ASSERT_EQ(log.Joined(), "onEnterHero");
        o.dead = 1;
        w.Frames(2);
        EXPECT_EQ(w.level->GetObject(1), nullptr);
        EXPECT_EQ(log.lines.size(), 1u) << "no leave for a deleted area";
    }
    {
        Meeting w;
        const int32_t hero = w.Hero({0}, true);
        const int32_t thing = w.Thing({0});
        w.Build(nullptr, {Placed(thing, 0, 48), Placed(hero, 0, 16)});
        Object& p = w.ObjectAt(0);
        Object& a = w.ObjectAt(1);
        p.collisionKind = kCollideSolid;
        a.collisionKind = kCollideTouch;
        ScriptedLog log;
        w.LogMeetings(p, log);
        w.Frame();
        ASSERT_EQ(a.contactDO, 1);
        log.lines.clear();
        p.dead = 1;
        w.Frame();
        EXPECT_EQ(a.contactDO, 0);
        EXPECT_EQ(a.contactD, 0);
        const float y = a.y;
        w.Frame();
        EXPECT_GT(a.y, y) << "falls once the platform is gone";
    }
}

}  // namespace
