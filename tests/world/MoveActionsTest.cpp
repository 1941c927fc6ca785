// The per-frame object actions that move an object, tell its walking,
// drive its behaviour and pick its character state, as scripts run them.
#include <gtest/gtest.h>

#include <string>

#include "world/View.h"
#include "world/WorldTestSupport.h"
#include "writer/CollisionActions.h"
#include "writer/MoveActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;
namespace col = writer::collision;
namespace mv = writer::move;

// Builds an object type whose single onInit group holds the given actions in the order listed,
// adds it to the file and returns the id that Placed takes. The order matters to callers: a move
// listed before the grid collision gives that collision the new position to test. The type name
// matters too, because handlers on other objects are named after it, as in onCollisionHero.
int32_t TypeOf(writer::DataFile& file, std::vector<writer::Bytes> init, writer::Bytes views = writer::Bytes().i32(0),
               std::vector<int32_t> groups = {}, std::vector<int32_t> collideGroups = {}, std::string name = "Mover") {
    writer::ObjectDataRecord type;
    type.typeName = name;
    type.views = views;
    type.groups = std::move(groups);
    type.collideGroups = std::move(collideGroups);
    Group g("onInit");
    for (const auto& b : init) g.Add(b);
    type.script = ScriptRecord{g};
    return file.AddObject(type.Build());
}

TEST(MoveActions, TwoMoveActionsStepTwiceAFrame) {
    struct Case {
        const char* name;
        int moves;
        float fallen;
    };
    // From rest: 1.08, then at 54 a further 2.16.
    for (const Case& c : {Case{"one", 1, 1.08f}, Case{"two", 2, 3.24f}}) {
        GridWorld w;
        // The same action is listed c.moves times, so a second install must add a second step and
        // not replace the first. The second step starts from the speed the first one left, which
        // is why two steps fall 1.08 + 2.16 = 3.24 and not 2.16.
        std::vector<writer::Bytes> init(static_cast<size_t>(c.moves), mv::UpdateMove());
        const int32_t type = TypeOf(w.file, init);
        w.Build(nullptr, {Placed(type, 0, 0)});
        w.Frame();
        EXPECT_NEAR(w.ObjectAt(0).y, c.fallen, 1e-4f) << c.name;
    }
}

TEST(MoveActions, AReferenceToNothingInstallsNothing) {
    // Each text is a reference that resolves to no object here. The actions must then do nothing,
    // and in particular must not fall back to the object running the script.
    for (const char* ref : {"n", "5", "-7"}) {
        GridWorld w;
        const int32_t type = TypeOf(w.file, {mv::UpdateMove(ref), mv::UpdateMoving(ref), mv::UpdateBehaviour(ref),
                                             mv::UpdateCharacter(ref), col::UpdateCollideWorld(1, ref),
                                             col::UpdateCollideObject(ref)});
        w.Build(nullptr, {Placed(type, 0, 0)});
        Object& o = w.ObjectAt(0);
        EXPECT_EQ(o.updates.count, 0) << ref;
        EXPECT_EQ(o.collideWorld, 0) << ref;
        EXPECT_EQ(o.stateNames, nullptr) << ref;
        // A frame is run as well, since an update that had slipped in would show as a fall of
        // 1.08.
        w.Frame();
        EXPECT_EQ(o.y, 0.0f) << ref;
    }
}

// The walking update has to come after the move and the grid collision, because it depends on both
// the motion and the ground contact of the current frame.
TEST(MoveActions, MovingBeginsWhenItWalksOnTheGroundAndEndsWhenItStops) {
    GridWorld w;
    const int32_t type =
        TypeOf(w.file, {mv::UpdateMove(), col::UpdateCollideWorld(col::kEventsNone), mv::UpdateMoving()});
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 10; ++c) grid.Set(c, 6, w.solid);
    // Row 6 has its top at 32 and the box reaches 16 below the centre, so at y 16 the object
    // starts out resting on the floor.
    w.Build(&grid, {Placed(type, 0, 16)});
    Object& o = w.ObjectAt(0);
    ScriptedLog log;
    OnEvent(o, "onMovingBegin", log);
    OnEvent(o, "onMovingEnd", log);
    // Standing on the ground without sideways motion must raise nothing.
    w.Frames(2);
    EXPECT_EQ(log.Joined(), "");
    o.SetMotionX(1, 100.0f);  // stops after five frames
    w.Frame();
    EXPECT_EQ(log.Joined(), "onMovingBegin");
    // This makes four frames of walking, one short of the stop, so neither a second begin nor an
    // early end may appear.
    w.Frames(3);
    EXPECT_EQ(log.Joined(), "onMovingBegin");
    w.Frames(4);
    EXPECT_EQ(log.Joined(), "onMovingBegin onMovingEnd");
    // Moving in the air is not walking.
    o.SetMotionY(-1, 300.0f);
    o.SetMotionX(1, 300.0f);
    // Gravity takes 54 off the upward speed in a frame, so three frames take 162 of the 300 and
    // the object is still rising at the last check.
    w.Frames(3);
    EXPECT_EQ(log.Joined(), "onMovingBegin onMovingEnd");
}

TEST(MoveActions, EachBehaviourActionRunsTheBehaviourOnceAFrameWhateverItReturns) {
    for (int actions : {1, 2}) {
        GridWorld w;
        std::vector<writer::Bytes> init(static_cast<size_t>(actions), mv::UpdateBehaviour());
        const int32_t type = TypeOf(w.file, init);
        w.Build(nullptr, {Placed(type, 0, 0)});
        Object& o = w.ObjectAt(0);
        ScriptedLog log;
        ScriptedActionData behaviour("b", {}, &log);
        // The behaviour reports false from its update, yet it must stay installed and keep being
        // run.
        behaviour.updateResults = {false};
        w.Frame();
        EXPECT_EQ(log.lines.size(), 0u) << "no behaviour yet";
        o.SetBehaviour(behaviour.CreateAction(&o));
        w.Frames(2);
        EXPECT_EQ(log.lines.size(), static_cast<size_t>(2 * actions)) << actions << " actions";
        EXPECT_EQ(o.hasBehaviour, 1);
        // The behaviour data and the log are declared after the world and so are destroyed before
        // it. Clearing here lets the object give up the action while both still exist.
        o.ClearBehaviour();
    }
}

TEST(MoveActions, TwoCharacterActionsRunTheMachineTwiceAFrame) {
    struct Case {
        const char* name;
        int actions;
        int32_t afterOne, afterTwo;
    };
    // From push the machine needs two steps to reach stand, passing through push-stand. One action
    // shows the middle state after the first frame; two actions take both steps within it, and the
    // next frame then leaves stand alone.
    for (const Case& c : {Case{"one", 1, kStatePushStand, kStateStand}, Case{"two", 2, kStateStand, kStateStand}}) {
        GridWorld w;
        std::vector<writer::Bytes> init(static_cast<size_t>(c.actions), mv::UpdateCharacter());
        const int32_t type = TypeOf(w.file, init);
        w.Build(nullptr, {Placed(type, 0, 0)});
        Object& o = w.ObjectAt(0);
        o.SetStateValue(kStatePush);  // set by a script while the mode is 0 and it stands still
        w.Frame();
        EXPECT_EQ(o.state, c.afterOne) << c.name;
        w.Frame();
        EXPECT_EQ(o.state, c.afterTwo) << c.name;
    }
}

TEST(MoveActions, TheCharacterShowsTheViewNamedAfterItsStateOrKeepsTheOneItHas) {
    GridWorld w;
    namespace wv = writer::world;
    // Idle is listed first but matches no state reached here, so seeing it later proves that no
    // view was picked by name. Stand comes last, so it cannot be mistaken for the default.
    const writer::Bytes views =
        wv::ViewList({wv::StaticView("Idle", 0, 0), wv::StaticView("Move", 0, 1), wv::StaticView("Stand", 0, 2)});
    const int32_t type =
        TypeOf(w.file, {mv::UpdateMove(), col::UpdateCollideWorld(col::kEventsNone), mv::UpdateCharacter()}, views);
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 10; ++c) grid.Set(c, 6, w.solid);
    w.Build(&grid, {Placed(type, 0, 16)});
    Object& o = w.ObjectAt(0);
    ASSERT_NE(o.stateNames, nullptr) << "built when the action ran";
    ASSERT_NE(o.view, nullptr);
    EXPECT_TRUE(o.view->HasName("Idle")) << "the first view until the state changes";
    w.Frame();
    EXPECT_EQ(o.state, kStateStand);
    EXPECT_TRUE(o.view->HasName("Idle")) << "no change of state, no change of view";
    o.SetMotionX(1, 300.0f);
    w.Frame();
    EXPECT_EQ(o.state, kStateMove);
    EXPECT_TRUE(o.view->HasName("Move"));
    // Speed drops by 20 a frame, as 100 is used up in five, so 300 lasts 15 frames and 20 are
    // enough to come to rest.
    w.Frames(20);
    EXPECT_EQ(o.state, kStateStand);
    EXPECT_TRUE(o.view->HasName("Stand"));
    o.actionMode = kModeLadder;
    w.Frame();
    EXPECT_EQ(o.state, kStateLadderStand);
    EXPECT_TRUE(o.view->HasName("Stand")) << "no view of that name: the current one stays";
}

// A handler of the block's script installs the grid collision on the hero;
// then the block is deleted, script and all: the action lives on with its
// own copy of what its record said.
TEST(MoveActions, AnUpdateInstalledFromAnotherObjectsScriptOutlivesThatScript) {
    GridWorld w;
    w.file.AddGroup("Blocks");
    // The hero starts without a grid collision of its own. It belongs to no group but collides
    // with group 0, where the block is, so their meeting runs the block's handler.
    const int32_t hero = TypeOf(w.file, {mv::UpdateMove(), col::UpdateCollideObject()}, writer::Bytes().i32(0), {},
                                {0}, "Hero");
    writer::ObjectDataRecord blockType;
    blockType.typeName = "Block";
    blockType.groups = {0};
    blockType.script =
        ScriptRecord{Group("onCollisionHero", {col::UpdateCollideWorld(col::kEventsGround, "t")})};
    const int32_t block = w.file.AddObject(blockType.Build());
    auto grid = GridWorld::Grid();
    for (int c = 0; c < 10; ++c) grid.Set(c, 8, w.solid);
    w.Build(&grid, {Placed(hero, 0, 0), Placed(block, 10, 0)});
    Object& a = w.ObjectAt(0);
    Object& b = w.ObjectAt(1);
    a.collisionKind = kCollideTouch;
    b.collisionKind = kCollideTouch;
    ScriptedLog log;
    OnEvent(a, "onCollisionGround", log);
    w.Frame();
    // Checked before the block dies, since the rest of the test means nothing unless the handler
    // has already run.
    ASSERT_EQ(a.collideWorld, 1) << "installed by the block's handler";
    b.dead = 1;
    // Long enough for the block to be deleted and for the hero to fall to row 8 and rest there,
    // which also shows that landing raises its event once and not in each frame of standing.
    w.Frames(30);
    EXPECT_EQ(w.level->GetObject(1), nullptr);
    EXPECT_EQ(a.boundsD, GridWorld::RowTop(8));
    EXPECT_EQ(log.Joined(), "onCollisionGround");
}

}  // namespace
