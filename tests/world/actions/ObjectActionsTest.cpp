// Removing objects, taking updates out, clearing, waiting for animations,
// attaching, detaching and groups.
#include "world/actions/ObjectActions.h"

#include <gtest/gtest.h>

#include "support/ScriptedAction.h"
#include "world/actions/ObjectActionsFixture.h"
#include "writer/ObjectActions.h"

namespace {

namespace obj = writer::object;
using writer::Group;

// Action records run through the scripts of objects or of the level, and the tests then look at
// the objects, their action lists and the level's groups. Run carries out a group at once up to
// the first action that blocks, while deleting an object or finishing a wait takes calls to Frame.
// OpenLevel must come before any object is looked up. Scripted records and their log are declared
// before the fixture, so that they are destroyed after the level whose actions use them.
TEST(ObjectActions, RemoveMarksTheObjectAndItsLayerDeletesItInItsNextUpdate) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object* target = f.object(1);
    Handle<Script> held = target->GetHandle();
    // The references "n" and "9" find no object here, and the group passes over them without harm
    // to the others.
    f.Run(*f.object(0), {obj::Remove("1"), obj::Remove("n"), obj::Remove("9")});
    EXPECT_EQ(target->dead, 1);
    EXPECT_EQ(f.object(1), target) << "stays in place until its layer's walk";
    f.Frame();
    // The raw pointer dangles once the layer has deleted the object, so from here on the test asks
    // the handle and the level's lookup instead.
    EXPECT_FALSE(held);
    EXPECT_EQ(f.object(1), nullptr);
    EXPECT_NE(f.object(0), nullptr);
    EXPECT_NE(f.object(2), nullptr);
}

TEST(ObjectActions, RemoveUpdateTakesOutOnlyTheFirstActionOfTheCode) {
    // The records outlive the level, whose objects delete their actions.
    ScriptedLog log;
    ScriptedActionData follow("follow", {}, &log);
    ScriptedActionData plain("plain", {}, &log);
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& target = *f.object(0);
    follow.updateResults = {true};
    plain.updateResults = {true};
    // Creates an action, gives it the code that RemoveUpdate searches for, and returns a raw
    // pointer for comparing list entries. The pointer is taken before the move, after which the
    // target owns the action, so it must not be used once that action has been removed.
    auto add = [&](const ScriptedActionData& record, int32_t kind) {
        auto action = record.CreateAction(&target);
        action->kind = kind;
        Action* raw = action.get();
        target.AddUpdate(std::move(action));
        return raw;
    };
    Action* plainAction = add(plain, -1);
    add(follow, 69);
    Action* second = add(follow, 69);
    // Two entries carry 69. The earlier one goes, and the order of the remaining two is kept.
    f.Run(*f.object(1), {obj::RemoveUpdate("0", 69)});
    ASSERT_EQ(target.updates.count, 2);
    EXPECT_EQ(target.updates.head->value, plainAction);
    EXPECT_EQ(target.updates.head->next->value, second);
    EXPECT_EQ(log.deleted, 1);
    f.Run(*f.object(1), {obj::RemoveUpdate("0", 111)});
    EXPECT_EQ(target.updates.count, 2) << "no match: nothing";
    f.Run(*f.object(1), {obj::RemoveUpdate("0", -1)});
    ASSERT_EQ(target.updates.count, 1) << "-1 takes the first action that sets no code";
    EXPECT_EQ(target.updates.head->value, second);
}

TEST(ObjectActions, RemoveUpdateOfTheActionBeingUpdatedWaitsForItsUpdateToReturn) {
    ScriptedLog log;
    ScriptedActionData follow("follow", {}, &log);
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& target = *f.object(0);
    follow.updateResults = {true};
    // The action removes itself from inside its own update. Deleting it on the spot would destroy
    // an object whose method is still running, so the removal has to wait until the update
    // returns.
    follow.onUpdate = [&] { ObjectActionsFixture::Run(target, {obj::RemoveUpdate("t", 69)}); };
    auto action = follow.CreateAction(&target);
    action->kind = 69;
    target.AddUpdate(std::move(action));
    f.Frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"follow.u"}));
    EXPECT_EQ(target.updates.count, 0);
    // A count of one shows that the delayed removal and the end of the update do not both delete
    // the action.
    EXPECT_EQ(log.deleted, 1);
}

TEST(ObjectActions, ClearObjectAppliesItsMode) {
    struct Case {
        const char* name;
        int32_t mode;
        bool queue, updates, behaviour, motion, contacts;  // cleared
    };
    // Mode 0 covers the three kinds of action but neither motion nor contacts, which need their
    // own modes 4 and 5. A mode outside the range, such as 6, changes nothing.
    const Case cases[] = {
        {"0 all", 0, true, true, true, false, false},
        {"1 queue", 1, true, false, false, false, false},
        {"2 updates", 2, false, true, false, false, false},
        {"3 behaviour", 3, false, false, true, false, false},
        {"4 motion", 4, false, false, false, true, false},
        {"5 contacts", 5, false, false, false, false, true},
        {"6 nothing", 6, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ScriptedLog log;
        ScriptedActionData record("a", {ActionResult::Running}, &log);
        ObjectActionsFixture f;
        f.OpenLevel();
        Object& target = *f.object(0);
        target.AddToQueue(record.CreateAction(&target));
        target.AddUpdate(record.CreateAction(&target));
        target.SetBehaviour(record.CreateAction(&target));
        // Gives the motion fields something to clear. Without a move they would already be at
        // rest, and the check for mode 4 would prove nothing.
        target.MoveByX(5.0f);
        target.contactD = target.contactDW = target.contactDO = target.contactL = 1;
        // Object 1 runs the record, so the target's queue holds just the action put there above.
        f.Run(*f.object(1), {obj::ClearObject("0", c.mode)});
        EXPECT_EQ(target.queue.count == 0, c.queue) << c.name;
        EXPECT_EQ(target.updates.count == 0, c.updates) << c.name;
        EXPECT_EQ(target.behaviour == nullptr, c.behaviour) << c.name;
        // The three signs of motion are joined, so mode 4 has to reset them all, while in the
        // other modes one that is left is enough.
        EXPECT_EQ(target.movedX == 0 && target.frameDX == 0.0f && target.prevBoundsL == target.boundsL, c.motion)
            << c.name;
        EXPECT_EQ(target.contactD == 0 && target.contactDW == 0 && target.contactDO == 0, c.contacts) << c.name;
        EXPECT_EQ(target.contactL, 1) << c.name << ": only the ground contacts";
    }
}

TEST(ObjectActions, WaitEndAnimBlocksItsGroupUntilTheAnimationEndsAndForGoodOnAStaticView) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& still = *f.object(0);
    f.Run(still, {f.Mark("a"), obj::WaitEndAnim("t"), f.Mark("b")});
    for (int i = 0; i < 200; ++i) f.Frame();
    EXPECT_EQ(f.Marks(), "a") << "a static view never finishes";
    // The wait itself and the mark behind it are still queued.
    EXPECT_EQ(still.queue.count, 2);

    // The slot is shared by all scripts and still holds "a", which would end the loop below before
    // its first frame.
    Script::SetSlotText(1, "");
    // The level has no object of the blinking type, so one is made by hand and appended to the
    // object layer, which then updates it like the others.
    Object& blinking = *new Object();
    ASSERT_TRUE(blinking.InitFromData(f.blink, &f.items()));
    f.items().Append(&blinking);
    f.Run(blinking, {obj::WaitEndAnim("t"), f.Mark("c")});
    int frames = 0;
    while (f.Marks().empty() && frames < 100) {
        f.Frame();
        ++frames;
    }
    EXPECT_EQ(f.Marks(), "c");
    EXPECT_GE(frames, 5) << "waits out the first frame of 0.1 s";
    // Two pictures of 0.1 s would take about 10 frames to show in full. The upper bound of 7
    // therefore says that the wait ends when the last picture is reached, not when its time has
    // run out.
    EXPECT_LE(frames, 7);
}

TEST(ObjectActions, WaitEndAnimOnAnObjectDeletedMeanwhileEndsWithoutReadingIt) {
    ObjectActionsFixture f;
    f.OpenLevel();
    // Object 1 waits on object 0's static view from its own queue.
    f.Run(*f.object(1), {obj::WaitEndAnim("0"), f.Mark("b")});
    f.Frame();
    EXPECT_EQ(f.Marks(), "");
    // Two frames follow, which leaves time for the layer to delete object 0 and for the wait to
    // notice that it is gone, whichever of the two comes first within a frame.
    f.object(0)->dead = 1;
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.Marks(), "b");
}

TEST(ObjectActions, AttachPlacesTheChildAtTheParentAndDettachLetsItGo) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& parent = *f.object(1);
    Object& child = *f.object(0);
    Object& other = *f.object(2);
    // The parent is resolved with the owner, the child with the running script.
    f.Run(child, {obj::Attach("1", "t", 10, -20)});
    EXPECT_EQ(child.parent, &parent);
    // The offset is added to the parent's place: 300 + 10 and -100 - 20.
    EXPECT_FLOAT_EQ(child.x, 310.0f);
    EXPECT_FLOAT_EQ(child.y, -120.0f);
    parent.MoveByX(5.0f);
    EXPECT_FLOAT_EQ(child.x, 315.0f);
    // Attached again elsewhere: it leaves the first parent's list.
    f.Run(child, {obj::Attach("2", "t", 0, 0)});
    EXPECT_EQ(parent.children.count, 0);
    EXPECT_EQ(other.children.count, 1);
    // The first record lacks a parent and the second a child. Neither may undo the attachment that
    // already exists.
    f.Run(child, {obj::Attach("n", "t", 0, 0), obj::Attach("1", "n", 0, 0)});
    EXPECT_EQ(child.parent, &other) << "either missing: nothing";
    f.Run(child, {obj::Dettach("2", "t")});
    EXPECT_EQ(child.parent, nullptr);
    EXPECT_EQ(other.children.count, 0);
    other.MoveByX(50.0f);
    // Letting go keeps the child where it was, at object 2's old x of -200, and the parent's later
    // move by 50 no longer carries it along.
    EXPECT_FLOAT_EQ(child.x, -200.0f);
}

TEST(ObjectActions, DettachResolvesTheChildWithTheParentAsOwner) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& parent = *f.object(1);
    Object& child = *f.object(0);
    child.AttachTo(&parent, 0.0f, 0.0f);
    // Run by the level: "o" in the child reference is the parent found.
    f.Run(parent, {obj::Dettach("t", "n")});
    EXPECT_EQ(child.parent, &parent);
    f.Run(*f.level, {obj::Dettach("1", "0")});
    EXPECT_EQ(child.parent, nullptr);
    child.AttachTo(&parent, 0.0f, 0.0f);
    f.Run(parent, {obj::Dettach("t", "o")});
    EXPECT_EQ(child.parent, &parent) << "the parent itself is no child";
}

TEST(ObjectActions, GroupAddsOnceRemovesAndIgnoresUnknownGroupsAndOperations) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Object& target = *f.object(0);
    List<Object>& enemies = *f.level->Group(0);
    List<Object>& pickups = *f.level->Group(1);
    ASSERT_EQ(enemies.count, 3);
    // The second argument is the operation, 0 to add and 1 to remove, and the third is the group.
    // The last record adds the target to a group it joined through its type, so that count stays
    // at 3.
    f.Run(target, {obj::Group("t", 0, 1), obj::Group("t", 0, 1), obj::Group("t", 0, 0)});
    EXPECT_EQ(pickups.count, 1);
    EXPECT_EQ(enemies.count, 3);
    f.Run(target, {obj::Group("t", 1, 0), obj::Group("t", 1, 0)});
    EXPECT_EQ(enemies.count, 2);
    EXPECT_FALSE(enemies.Contains(&target));
    // In turn: group 2 and group -1 lie outside the table of two, 2 is no known operation, and "n"
    // finds no object.
    f.Run(target, {obj::Group("t", 0, 2), obj::Group("t", 0, -1), obj::Group("t", 2, 1), obj::Group("n", 1, 1)});
    EXPECT_EQ(pickups.count, 1) << "groups outside the table and other operations are nothing";
}

TEST(ObjectActions, AnObjectLeavesAGroupItsTypeDoesNotListWhenItIsDeleted) {
    ObjectActionsFixture f;
    f.OpenLevel();
    List<Object>& pickups = *f.level->Group(1);
    // Object 0 joins the pickups and stays. Object 1 joins and is taken out again, so one member
    // is left before the frame deletes both objects.
    f.Run(*f.object(0), {obj::Group("t", 0, 1), obj::Group("1", 0, 1), obj::Group("1", 1, 1), obj::Remove("t"),
                         obj::Remove("1")});
    EXPECT_EQ(pickups.count, 1);
    f.Frame();
    EXPECT_EQ(pickups.count, 0);
    // Object 2 is the one enemy left, since the deleted objects also leave the group their type
    // put them in.
    EXPECT_EQ(f.level->Group(0)->count, 1);
}

}  // namespace
