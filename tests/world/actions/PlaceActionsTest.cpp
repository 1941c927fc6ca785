// Moving, turning and probing objects once.
#include "world/actions/PlaceActions.h"

#include <gtest/gtest.h>

#include "world/actions/ObjectActionsFixture.h"
#include "writer/PlaceActions.h"

namespace {

namespace place = writer::place;
using writer::Group;

TEST(MoveAction, MovesLinearlyAndEndsExactlyThereRunningItsEndGroupOnce) {
    // The events run with no level around them until OpenLevel, so each test opens it before it
    // asks for objects.
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& mover = *f.object(0);
    mover.dirX = 1;
    // A direction of 0 stands for the object's own, here 1 from the line before. At 20 ms a frame,
    // 500 ms make 25 shares of 100 / 25 = 4 units, and raising the event already applies the
    // first.
    f.Load(mover, {Group("onTest", {place::Move("t", 500, 0, 100, 1, 0, "onArrive"), f.Mark("a")}),
                   Group("onArrive", {f.Mark("e")})});
    mover.RaiseEvent("onTest");
    EXPECT_EQ(f.Marks(), "a") << "running, not blocking: the group goes on";
    EXPECT_NEAR(mover.x, 4.0f, 1e-4f) << "the first share at once";
    mover.dirX = -1;  // the direction was taken at the first execution
    // 24 shares remain, so 40 frames run well past the end. A move that lingered or ran its end
    // group again would show as a second "e".
    for (int i = 0; i < 40; ++i) f.Frame();
    // Compared exactly, not nearly: the last step has to land on the target itself and not on a
    // sum of rounded shares.
    EXPECT_EQ(mover.x, 100.0f);
    EXPECT_EQ(mover.y, 0.0f);
    EXPECT_EQ(f.Marks(), "ae");
    EXPECT_EQ(mover.queue.count, 0);
}

TEST(MoveAction, HalfWayAfterHalfTheTimeAndAtOnceWithoutDuration) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& mover = *f.object(0);
    f.Run(mover, {place::Move("t", 400, 1, 0, -1, 80, "")});
    // Run has applied the first share of 80 / 20 = 4, and nine frames bring ten, 40 units along
    // direction -1.
    for (int i = 0; i < 9; ++i) f.Frame();
    EXPECT_NEAR(mover.y, -40.0f, 1e-3f) << "10 of 20 frames";
    Object& jumper = *f.object(1);
    // Without a duration the whole distance is applied inside Run, from 300 to 330, and the action
    // leaves the queue in the same step.
    f.Run(jumper, {place::Move("t", 0, 1, 30, 0, 0, "none")});
    EXPECT_EQ(jumper.x, 330.0f);
    EXPECT_EQ(jumper.queue.count, 0);
    EXPECT_EQ(jumper.movedX, 1) << "a move, not a placement";
}

TEST(MoveAction, ItsObjectDeletedMidwayEndsTheMoveWithoutItsEndGroup) {
    ObjectActionsFixture f;
    f.OpenLevel();
    // Object 1's queue moves object 0.
    f.Load(*f.object(1), {Group("onTest", {place::Move("0", 500, 1, 100, 1, 0, "onArrive")}),
                          Group("onArrive", {f.Mark("e")})});
    f.object(1)->RaiseEvent("onTest");
    f.Frame();
    // Two of the 25 shares are done by now, so the move is cut short. Its action sits in object
    // 1's queue, which outlives the moved object and must not wait for it.
    f.object(0)->dead = 1;
    for (int i = 0; i < 40; ++i) f.Frame();
    EXPECT_EQ(f.Marks(), "");
    EXPECT_EQ(f.object(1)->queue.count, 0);
}

TEST(TurnAction, SetsDirectionAndFacingByMode) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t dirBefore;
        int32_t dir, facing;  // after
    };
    const Case cases[] = {
        {"0 left", 0, 1, -1, -1},
        {"1 right", 1, -1, 1, 1},
        {"2 reverses left to right", 2, -1, 1, 1},
        {"2 reverses right to left", 2, 1, -1, -1},
        {"2 on direction 0 faces right", 2, 0, 0, 0},
        {"other modes nothing", 3, 1, 1, -1},
    };
    for (const Case& c : cases) {
        ObjectActionsFixture f;
        f.OpenLevel();
        Object& o = *f.object(0);
        // Only dirX is set, so facing keeps its starting -1. That is why the row for mode 3
        // expects direction 1 with facing -1.
        o.dirX = c.dirBefore;
        f.Run(o, {place::Turn("t", c.mode)});
        EXPECT_EQ(o.dirX, c.dir) << c.name;
        EXPECT_EQ(o.facing, c.facing) << c.name;
        if (c.facing == 0) EXPECT_EQ(o.view->flipX, 1) << c.name << ": drawn mirrored, as facing right";
    }
}

TEST(JumpAndMultiplyMove, SetTheVelocitiesKeepingTheDirections) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& o = *f.object(0);
    o.dirY = 1;
    f.Run(o, {place::Jump("t", 900)});
    EXPECT_EQ(o.dirY, -1);
    EXPECT_EQ(o.velocityY, 900.0f);
    o.dirX = 1;
    o.velocityX = 200.0f;
    // The product touches only the sizes: 200 * 0.5 = 100 and 900 * 1.5 = 1350. The jump on "n"
    // finds no object; had it reached this one, velocityY would be 5.
    f.Run(o, {place::MultiplyMove("t", 0.5f, 1.5f), place::Jump("n", 5)});
    EXPECT_EQ(o.dirX, 1);
    EXPECT_EQ(o.velocityX, 100.0f);
    EXPECT_EQ(o.dirY, -1);
    EXPECT_EQ(o.velocityY, 1350.0f);
}

TEST(MoveToAction, PutsTheObjectsBottomOnTheAnchorAndStopsIt) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& o = *f.object(0);
    o.velocityX = o.velocityY = 50.0f;
    f.Run(o, {place::MoveTo("t", "1", 10, -2)});
    EXPECT_EQ(o.x, 310.0f);
    // Object 1 stands at (300, -100), so the bottom edge goes to -100 - 2 = -102. The anchor's own
    // y counts, not the bottom of its box.
    EXPECT_EQ(o.boundsD, -102.0f);
    EXPECT_EQ(o.velocityX, 0.0f);
    EXPECT_EQ(o.velocityY, 0.0f);
    EXPECT_EQ(o.movedX, 1);
    f.Run(o, {place::MoveTo("t", "n", 0, 0), place::MoveTo("9", "1", 0, 0)});
    EXPECT_EQ(o.x, 310.0f) << "no anchor or object: nothing";
}

TEST(CollideInPlaceAction, AnswersWhetherTheOffsetOverlapsASolidObjectOfItsCollideGroups) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& probe = *f.object(0);
    Object& wall = *f.object(1);
    wall.collisionKind = kCollideSolid;
    // Both boxes reach 16 to each side, so the wall's left edge is at 24. The probe's right edge
    // is at 16 now, at 36 when 20 on and at 26 when 10 on.
    wall.SetX(40.0f);
    wall.SetY(0.0f);
    probe.objectData->collideGroups = {0};
    probe.dirX = 1;
    f.Run(probe, {place::CollideInPlace("t", 0, 20, 1, 0, "v4"), place::CollideInPlace("t", -1, 20, 0, 0, "v5"),
                  place::CollideInPlace("t", 0, 10, 0, 0, "$id")});
    EXPECT_EQ(Script::GetSlot(4), std::string("1")) << "the object's own direction: toward the wall";
    EXPECT_EQ(Script::GetSlot(5), std::string("0")) << "away from it";
    EXPECT_STREQ(f.game.vars.head->value->value, "1") << "10 on: the boxes of 16 overlap";
    EXPECT_EQ(probe.x, 0.0f) << "put back";
    // The bounds have to come back together with x, or later collision checks would still use the
    // probed place.
    EXPECT_EQ(probe.boundsL, -16.0f);
}

}  // namespace
