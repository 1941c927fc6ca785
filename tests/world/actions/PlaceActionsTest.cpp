// Moving, turning and probing objects once.
#include "world/actions/PlaceActions.h"

#include <gtest/gtest.h>

#include "world/actions/ObjectActionsFixture.h"
#include "writer/PlaceActions.h"

namespace {

namespace place = writer::place;
using writer::Group;

TEST(MoveAction, MovesLinearlyAndEndsExactlyThereRunningItsEndGroupOnce) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& mover = *f.object(0);
    mover.dirX = 1;
    f.Load(mover, {Group("onTest", {place::Move("t", 500, 0, 100, 1, 0, "onArrive"), f.Mark("a")}),
                   Group("onArrive", {f.Mark("e")})});
    mover.RaiseEvent("onTest");
    EXPECT_EQ(f.Marks(), "a") << "running, not blocking: the group goes on";
    EXPECT_NEAR(mover.x, 4.0f, 1e-4f) << "the first share at once";
    mover.dirX = -1;  // the direction was taken at the first execution
    for (int i = 0; i < 40; ++i) f.Frame();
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
    for (int i = 0; i < 9; ++i) f.Frame();
    EXPECT_NEAR(mover.y, -40.0f, 1e-3f) << "10 of 20 frames";
    Object& jumper = *f.object(1);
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
    f.object(0)->dead = 1;
    for (int i = 0; i < 40; ++i) f.Frame();
    EXPECT_EQ(f.Marks(), "");
    EXPECT_EQ(f.object(1)->queue.count, 0);
}

}  // namespace
