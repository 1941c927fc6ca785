/*
 * Tests how a script runs its event groups and what becomes of the actions they create. RaiseEvent
 * executes a group at once, whereas StartEvent just queues its actions for StepQueue to execute.
 * An action that adds itself to the update list and returns HandedOver leaves the queue's care and
 * is run by StepUpdates from then on. Scripted actions play back prepared results and note their
 * executions, creations and deletions in a ScriptedLog. The log is declared before the script, so
 * it still exists when the script's remaining actions are deleted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/Console.h"
#include "script/Script.h"
#include "support/ScriptedAction.h"
#include "support/TempContent.h"

namespace {

using R = ActionResult;

struct GroupRunCase {
    const char* name;
    std::vector<R> results;  // the first result of each action, in group order
    const char* log;         // executions during the run
    const char* queue;       // what the queue holds afterwards
    R returned;
    // Actions are created as the group reaches them: Return at the second of three leaves the
    // third uncreated. A blocked rest is created, though, because it has to wait in the queue.
    int32_t created;
};

TEST(ScriptRunActions, EachResultInTheGroupRunner) {
    const GroupRunCase cases[] = {
        {"all done", {R::Done, R::Done, R::Done}, "a0 a1 a2", "", R::Done, 3},
        {"running stays queued", {R::Done, R::Running, R::Done}, "a0 a1 a2", "a1", R::Done, 3},
        {"blocking in the middle queues the rest unexecuted",
         {R::Done, R::Done, R::Blocking, R::Done, R::Done}, "a0 a1 a2", "a2 a3 a4", R::Done, 5},
        {"return ends the group", {R::Done, R::Return, R::Done}, "a0 a1", "", R::Return, 2},
        {"handed over is forgotten", {R::HandedOver, R::Done}, "a0 a1", "", R::Done, 2},
    };
    for (const auto& c : cases) {
        ScriptedLog log;
        {
            // The inner scope destroys the script, and with it whatever is still queued or
            // updating, before creations and deletions are compared.
            Script script;
            ScriptGroupData* group = AddGroup(script, "onTest");
            for (size_t i = 0; i < c.results.size(); ++i) {
                // The first result is the one this run uses; Done stands ready for a later
                // execution.
                auto& record = AddScripted(group, "a" + std::to_string(i), &log, {c.results[i], R::Done});
                // The runner forgets an action that returns HandedOver, so the action must find
                // its new place itself. On the update list it is deleted together with the script.
                if (c.results[i] == R::HandedOver)
                    record.onExecute = [](Action* self, Script* running, Script*) { running->AddUpdate(self); };
            }
            R result = script.RunActions(group->records, &script, script.data);
            EXPECT_EQ(log.Joined(), c.log) << c.name;
            EXPECT_EQ(ListNames(script.queue), c.queue) << c.name;
            EXPECT_EQ(result, c.returned) << c.name;
            EXPECT_EQ(log.created, c.created) << c.name;
        }
        EXPECT_EQ(log.deleted, log.created) << c.name << ": every action is deleted once";
    }
}

TEST(ScriptRunActions, BlockedRestRunsInTheWalkAfterTheBlockerEnds) {
    ScriptedLog log;
    Script script;
    ScriptGroupData* group = AddGroup(script, "onTest");
    AddScripted(group, "a", &log);
    AddScripted(group, "b", &log);
    AddScripted(group, "c", &log, {R::Blocking, R::Blocking, R::Done});
    AddScripted(group, "d", &log);
    AddScripted(group, "e", &log);
    // The blocking c is queued with d and e behind it. The first walk executes c, which blocks
    // again and holds the others back. In the second walk c is done, so d and e follow at once.
    script.RaiseEvent("onTest");
    EXPECT_EQ(log.Joined(), "a b c");
    script.StepQueue();
    EXPECT_EQ(log.Joined(), "a b c c");
    script.StepQueue();
    EXPECT_EQ(log.Joined(), "a b c c c d e");
    EXPECT_EQ(script.queue.count, 0);
}

TEST(ScriptRunActions, OwnerIsPassedToEveryCreatedAction) {
    ScriptedLog log;
    Script script, owner;
    ScriptGroupData* group = AddGroup(script, "onTest");
    std::vector<Script*> owners;
    for (int i = 0; i < 3; ++i)
        AddScripted(group, "a", &log, {i == 1 ? R::Blocking : R::Done}).onExecute =
            [&](Action*, Script*, Script* o) { owners.push_back(o); };
    // Executes the first two actions; the second one blocks, so it and the third end up in the
    // queue.
    script.RaiseEventFor("onTest", &owner);
    script.queue.head->value->Execute(&script);  // a blocked one
    // The last entry has not executed yet, so its owner must have been set when it was created.
    for (auto* n = script.queue.head; n; n = n->next)
        EXPECT_EQ(static_cast<ScriptedAction*>(n->value)->owner, &owner);
    for (Script* o : owners) EXPECT_EQ(o, &owner);
}

struct QueueWalkCase {
    const char* name;
    std::vector<std::vector<R>> results;  // per action, its results in turn
    const char* log;                      // executions during one walk
    const char* queue;                    // the queue after the walk
};

// Return differs from the group runner here: in a walk it merely removes its own entry, and the
// entries behind it still execute. Blocking stops the walk and keeps its entry at the front.
TEST(ScriptStepQueue, EachResultInTheQueueWalk) {
    const QueueWalkCase cases[] = {
        {"done entries are erased", {{R::Done}, {R::Done}}, "q0 q1", ""},
        {"handed over is unlinked", {{R::HandedOver}, {R::Done}}, "q0 q1", ""},
        {"running stays for the next walk", {{R::Running}, {R::Done}}, "q0 q1", "q0"},
        {"blocking ends the walk", {{R::Done}, {R::Blocking}, {R::Done}}, "q0 q1", "q1 q2"},
        {"return is erased and the walk goes on", {{R::Return}, {R::Done}}, "q0 q1", ""},
    };
    for (const auto& c : cases) {
        ScriptedLog log;
        {
            Script script;
            ScriptGroupData* group = AddGroup(script, "onTest");
            for (size_t i = 0; i < c.results.size(); ++i) {
                auto& record = AddScripted(group, "q" + std::to_string(i), &log, c.results[i]);
                if (c.results[i][0] == R::HandedOver)
                    record.onExecute = [](Action* self, Script* running, Script*) { running->AddUpdate(self); };
            }
            script.StartEvent("onTest");
            EXPECT_EQ(log.Joined(), "") << c.name << ": starting runs nothing";
            // The actions already exist and wait in the queue, although none has executed.
            EXPECT_EQ(script.queue.count, static_cast<int32_t>(c.results.size())) << c.name;
            script.StepQueue();
            EXPECT_EQ(log.Joined(), c.log) << c.name;
            EXPECT_EQ(ListNames(script.queue), c.queue) << c.name;
            EXPECT_EQ(script.currentAction, nullptr) << c.name;
        }
        EXPECT_EQ(log.deleted, log.created) << c.name;
    }
}

TEST(ScriptStepQueue, HandlerWithRunningActionRaisedFromTheQueueRunsAgainInTheSameWalk) {
    ScriptedLog log;
    Script script;
    ScriptGroupData* handler = AddGroup(script, "onPing");
    AddScripted(handler, "h", &log, {R::Running, R::Done});
    ScriptGroupData* start = AddGroup(script, "onStart");
    AddScripted(start, "raise", &log).onExecute = [](Action*, Script* running, Script*) {
        running->RaiseEvent("onPing");
    };
    script.StartEvent("onStart");
    // Raising onPing executes h at once, inside the action "raise". As h is still running it joins
    // the end of the queue, and the walk, which has not finished, reaches it there for its second
    // result.
    script.StepQueue();
    EXPECT_EQ(log.Joined(), "raise h h");
    EXPECT_EQ(script.queue.count, 0);
}

TEST(ScriptStepQueue, ClearingTheQueueFromAQueuedActionDeletesTheOthersUnexecuted) {
    // The executing action is spared by the clearing, and its own result then decides: Done erases
    // it, so three are deleted, while Running keeps it in the queue, so two are.
    for (R own : {R::Done, R::Running}) {
        ScriptedLog log;
        Script script;
        ScriptGroupData* group = AddGroup(script, "onTest");
        AddScripted(group, "a", &log, {R::Running});
        // Removes the entries on both sides of the one being executed, so the walk must not rely
        // on a neighbour it noted earlier.
        AddScripted(group, "clear", &log, {own}).onExecute = [](Action*, Script* running, Script*) {
            running->ClearQueue();
        };
        AddScripted(group, "c", &log);
        script.StartEvent("onTest");
        script.StepQueue();
        EXPECT_EQ(log.Joined(), "a clear");
        EXPECT_EQ(ListNames(script.queue), own == R::Running ? "clear" : "");
        EXPECT_EQ(log.deleted, own == R::Running ? 2 : 3);
    }
}

struct UpdateWalkCase {
    const char* name;
    std::vector<std::vector<bool>> keeps;  // per action, its Update results
    const char* afterFirst;
    const char* afterSecond;
};

// The returned value decides after each update: true keeps the entry, false erases it. In the
// second case u0 goes in the first walk and u1, with true then false, in the second.
TEST(ScriptStepUpdates, KeepAndDropInTheUpdateWalk) {
    const UpdateWalkCase cases[] = {
        {"kept entries stay", {{true}, {true}}, "u0 u1", "u0 u1"},
        {"false erases", {{false}, {true, false}}, "u1", ""},
        {"an entry ending later", {{true, true, false}, {false}}, "u0", "u0"},
    };
    for (const auto& c : cases) {
        ScriptedLog log;
        {
            Script script;
            ScriptGroupData* group = AddGroup(script, "onTest");
            for (size_t i = 0; i < c.keeps.size(); ++i) {
                auto& record = AddScripted(group, "u" + std::to_string(i), &log, {R::HandedOver});
                record.updateResults = c.keeps[i];
                record.onExecute = [](Action* self, Script* running, Script*) { running->AddUpdate(self); };
            }
            // Each action moves itself to the update list while the group runs, so both walks
            // below start from a filled list.
            script.RaiseEvent("onTest");
            script.StepUpdates();
            EXPECT_EQ(ListNames(script.updates), c.afterFirst) << c.name;
            script.StepUpdates();
            EXPECT_EQ(ListNames(script.updates), c.afterSecond) << c.name;
            EXPECT_EQ(script.currentUpdate, nullptr) << c.name;
        }
        EXPECT_EQ(log.deleted, log.created) << c.name;
    }
}

TEST(ScriptStepUpdates, ClearingFromAnUpdateDeletesOthersAtOnceAndItselfAfterwards) {
    ScriptedLog log;
    Script script;
    ScriptGroupData* group = AddGroup(script, "onTest");
    for (const char* name : {"a", "clear", "c"}) {
        auto& record = AddScripted(group, name, &log, {R::HandedOver});
        record.updateResults = {true};
        record.onExecute = [](Action* self, Script* running, Script*) { running->AddUpdate(self); };
        // The entry asks to be kept, yet clearing the list from its own update must still remove
        // it.
        if (std::string(name) == "clear") record.onUpdate = [&script] { script.ClearUpdates(); };
    }
    script.RaiseEvent("onTest");
    script.StepUpdates();
    // There is no "c.u": c was deleted during the update before it, ahead of its turn.
    EXPECT_EQ(log.Joined(), "a clear c a.u clear.u");
    EXPECT_EQ(script.updates.count, 0);
    EXPECT_EQ(log.deleted, 3);
}

// The first clearing takes the running entry off the list but must leave it alive until its update
// returns. A second clearing or removal in the same update must neither delete it early nor delete
// it twice.
TEST(ScriptStepUpdates, ClearingTwiceInOneUpdateStillSparesTheRunningEntry) {
    struct Case {
        const char* name;
        std::function<void(Script&, Action* self)> clear;
    };
    const Case cases[] = {
        {"updates twice", [](Script& s, Action*) { s.ClearUpdates(); s.ClearUpdates(); }},
        {"all twice", [](Script& s, Action*) { s.ClearAll(); s.ClearAll(); }},
        {"updates then all", [](Script& s, Action*) { s.ClearUpdates(); s.ClearAll(); }},
        {"removed, then cleared", [](Script& s, Action* self) { s.RemoveUpdate(self); s.ClearUpdates(); }},
        {"cleared, then removed", [](Script& s, Action* self) { s.ClearUpdates(); s.RemoveUpdate(self); }},
    };
    for (const auto& c : cases) {
        ScriptedLog log;
        Script script;
        ScriptGroupData* group = AddGroup(script, "onTest");
        Action* clearer = nullptr;
        // Starts at -1 so that an update that did not run cannot pass for one that deleted
        // nothing.
        int deletedInsideUpdate = -1;
        for (const char* name : {"a", "clear", "c"}) {
            auto& record = AddScripted(group, name, &log, {R::HandedOver});
            record.updateResults = {true};
            const bool isClearer = std::string(name) == "clear";
            record.onExecute = [&clearer, isClearer](Action* self, Script* running, Script*) {
                // The update callback receives no action, so the pointer that RemoveUpdate needs
                // is noted during execution.
                if (isClearer) clearer = self;
                running->AddUpdate(self);
            };
            if (isClearer)
                record.onUpdate = [&] {
                    c.clear(script, clearer);
                    deletedInsideUpdate = log.deleted;
                };
        }
        script.RaiseEvent("onTest");
        script.StepUpdates();
        // At this point a and c are gone and the clearing entry still exists; it becomes the third
        // deletion once the walk has it back.
        EXPECT_EQ(deletedInsideUpdate, 2) << c.name << ": only the other entries go during the update";
        EXPECT_EQ(script.updates.count, 0) << c.name;
        EXPECT_EQ(log.deleted, 3) << c.name;
    }
}

TEST(ScriptStepUpdates, DisabledUpdatesLeaveTheListUntouched) {
    ScriptedLog log;
    Script script;
    ScriptGroupData* group = AddGroup(script, "onTest");
    AddScripted(group, "u", &log, {R::HandedOver}).onExecute = [](Action* self, Script* running, Script*) {
        running->AddUpdate(self);
    };
    script.RaiseEvent("onTest");
    script.updatesEnabled = 0;
    script.StepUpdates();
    // The one entry is from the execution; an update would have added "u.u".
    EXPECT_EQ(log.Joined(), "u");
    EXPECT_EQ(script.updates.count, 1);
}

TEST(ScriptEvents, MissingGroupOrDataRunsNothingAndPrintsNothing) {
    TempContent temp;
    Console::SetLogPath(temp.path("Console.txt"));
    // Has no groups at all, while the script further down has one that the raised names do not
    // match.
    Script bare;
    bare.RaiseEvent("onInit");
    bare.StartEvent("onCreate");
    ScriptedLog log;
    Script script;
    AddScripted(AddGroup(script, "onInit"), "a", &log);
    script.RaiseEvent("onCreate");
    script.RaiseEvent("");
    script.RaiseEvent("oninit");
    EXPECT_EQ(log.Joined(), "");
    // An event without a handler is an ordinary case, so it must not even create the log file.
    EXPECT_FALSE(temp.exists("Console.txt"));
    // The path is set through a static call and outlasts this test, so it must stop naming a file
    // in the temporary folder.
    Console::SetLogPath("");
}

TEST(ScriptEvents, RecursionStopsWhereTheStackEndsWithALogLine) {
    TempContent temp;
    Console::SetLogPath(temp.path("Console.txt"));
    ScriptedLog log;
    Script script;
    int runs = 0;
    AddScripted(AddGroup(script, "onLoop"), "loop", &log).onExecute = [&runs](Action*, Script* running, Script*) {
        ++runs;
        running->RaiseEvent("onLoop");
    };
    script.RaiseEvent("onLoop");
    // The depth depends on the size of the stack and of its frames, so the test demands a minimum.
    // Unoptimised and address-sanitised builds use larger frames and get the lower one.
    const int first = runs;
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_GE(first, 4096);
#else
    EXPECT_GE(first, 1000);
#endif
    std::string text = temp.read(temp.path("Console.txt"));
    EXPECT_NE(text.find("Events nested too deep, group [onLoop] not run"), std::string::npos) << text;
    // The depth is back to zero afterwards: a second raise runs as deep again.
    runs = 0;
    script.RaiseEvent("onLoop");
    EXPECT_EQ(runs, first);
    Console::SetLogPath("");
}

// Two raises per run would double the runs at each level, so a limit on depth alone would not end
// this in reasonable time. The total number of nested runs is limited instead.
TEST(ScriptEvents, AGroupThatRunsItselfTwiceStopsAfterAFixedNumberOfRunsWithOneLogLine) {
    TempContent temp;
    Console::SetLogPath(temp.path("Console.txt"));
    ScriptedLog log;
    Script script;
    int runs = 0;
    // Under another group, with which nothing is counted.
    AddScripted(AddGroup(script, "onStart"), "start", &log).onExecute = [](Action*, Script* running, Script*) {
        running->RaiseEvent("onFork");
    };
    AddScripted(AddGroup(script, "onFork"), "fork", &log).onExecute = [&runs](Action*, Script* running, Script*) {
        ++runs;
        running->RaiseEvent("onFork");
        running->RaiseEvent("onFork");
    };
    script.RaiseEvent("onStart");
    // The outermost run of the group is not counted against the limit, hence the extra one.
    EXPECT_EQ(runs, Script::kMaxRecursiveRuns + 1);
    std::string text = temp.read(temp.path("Console.txt"));
    size_t first = text.find("onFork");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("onFork", first + 1), std::string::npos) << "one line, not one per refusal";
    // The count starts again with the next outermost run of the group.
    runs = 0;
    script.RaiseEvent("onFork");
    EXPECT_EQ(runs, Script::kMaxRecursiveRuns + 1);
    Console::SetLogPath("");
}

TEST(ScriptEvents, GroupsRunManyTimesWithoutRunningThemselvesAreNeverCut) {
    TempContent temp;
    Console::SetLogPath(temp.path("Console.txt"));
    ScriptedLog log;
    Script script;
    int visits = 0;
    // A loop over data raises the same other group once per item; that group
    // may run a further group of its own each time.
    constexpr int kItems = Script::kMaxRecursiveRuns + 2;
    AddScripted(AddGroup(script, "onStart"), "loop", &log).onExecute = [](Action*, Script* running, Script*) {
        for (int i = 0; i < kItems; ++i) running->RaiseEvent("onVisit");
    };
    AddScripted(AddGroup(script, "onVisit"), "visit", &log).onExecute = [](Action*, Script* running, Script*) {
        running->RaiseEvent("onCount");
    };
    AddScripted(AddGroup(script, "onCount"), "count", &log).onExecute = [&visits](Action*, Script*, Script*) {
        ++visits;
    };
    // Makes room beforehand, as each item logs a "visit" and a "count" line.
    log.lines.reserve(3 * kItems + 1);
    script.RaiseEvent("onStart");
    EXPECT_EQ(visits, kItems);
    EXPECT_FALSE(temp.exists("Console.txt"));
    Console::SetLogPath("");
}

TEST(ScriptClear, ClearAllSparesTheRunningEntriesAndDeletesTheBehaviour) {
    ScriptedLog log;
    Script script;
    ScriptGroupData* group = AddGroup(script, "onTest");
    AddScripted(group, "a", &log, {R::Running});
    AddScripted(group, "b", &log, {R::Running});
    script.RaiseEvent("onTest");
    script.SetBehaviour(std::make_unique<Action>());
    EXPECT_EQ(script.hasBehaviour, 1);
    // Stands in for a walk that is executing b, so that ClearAll finds a running entry to spare.
    script.currentAction = script.queue.tail->value;
    script.ClearAll();
    EXPECT_EQ(ListNames(script.queue), "b");
    EXPECT_EQ(script.hasBehaviour, 0);
    EXPECT_EQ(script.behaviour, nullptr);
    // No walk is there to reset the pointer, so it is cleared by hand before the script is
    // destroyed.
    script.currentAction = nullptr;
}

TEST(ScriptBehaviour, ReplacingTheBehaviourFromItsOwnUpdateDeletesItAfterTheUpdate) {
    ScriptedLog log;
    // Declared before the script because its actions refer back to their data, as the last check
    // does.
    ScriptedActionData first("first", {}, &log), second("second", {}, &log);
    first.updateResults = {true};
    Script script;
    first.onUpdate = [&] {
        // Called from inside the update of the behaviour it replaces. That object must live until
        // its update returns, so its deletion waits.
        script.SetBehaviour(second.CreateAction(&script));
        EXPECT_EQ(log.deleted, 0) << "still running";
    };
    script.SetBehaviour(first.CreateAction(&script));
    script.UpdateBehaviour();
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(static_cast<ScriptedAction*>(script.behaviour.get())->data->name, "second");
}

TEST(ScriptHandle, ReadsNullAfterDeletion) {
    auto* script = new Script();
    // The handle must read null once the script is gone, where a plain pointer would dangle.
    Handle<Script> h = script->GetHandle();
    EXPECT_EQ(h.get(), script);
    Script::Delete(script);
    EXPECT_EQ(h.get(), nullptr);
}

TEST(ScriptHandle, ScriptDeletedDuringItsOwnWalkFinishesTheWalkAndGoesWhenItReturns) {
    ScriptedLog log;
    auto* script = new Script();
    Handle<Script> h = script->GetHandle();
    ScriptGroupData* group = AddGroup(*script, "onTest");
    bool aliveInside = false;
    AddScripted(group, "remove", &log).onExecute = [&](Action*, Script* running, Script*) {
        // The script is in the middle of its queue walk, so this just marks it; the object is
        // destroyed when the walk returns.
        Script::Delete(running);
        aliveInside = running->IsDeletePending();  // still readable
    };
    AddScripted(group, "after", &log);
    AddScripted(group, "queued", &log, {R::Running});
    script->StartEvent("onTest");
    script->StepQueue();
    EXPECT_TRUE(aliveInside);
    // The script no longer exists after StepQueue, so this asks the handle and not the raw
    // pointer.
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(log.Joined(), "remove after queued") << "the rest of the group runs, as from an element's handler";
    // The last action returned Running and was still queued, so it has to be deleted along with
    // the script.
    EXPECT_EQ(log.deleted, log.created);
}

TEST(ScriptHandle, OwnedPointerDefersDeletionInsideAnEvent) {
    ScriptedLog log;
    Script::Owned<Script> child(new Script());
    // Kept because child becomes null during the event, while the call on the script is still
    // under way. It must not be used after that call returns.
    Script* raw = child.get();
    AddScripted(AddGroup(*raw, "onHit"), "die", &log).onExecute = [&](Action*, Script*, Script*) {
        child.reset();  // deletes through Script::Delete
    };
    raw->RaiseEvent("onHit");
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(log.deleted, 1);
}

// A script whose destructor raises a last event, as a level raises "onEnd".
class EndingScript : public Script {
public:
    // The event is raised in the derived destructor, while the groups and variables of the Script
    // base still exist.
    ~EndingScript() override { RaiseEvent("onEnd"); }
};

TEST(ScriptHandle, DeferredDeletionRunsTheDestructorsLastEventOnce) {
    ScriptedLog log;
    auto* script = new EndingScript();
    AddScripted(AddGroup(*script, "onTest"), "remove", &log).onExecute = [&](Action*, Script* running, Script*) {
        Script::Delete(running);
    };
    bool varsInPlace = false;
    AddScripted(AddGroup(*script, "onEnd"), "end", &log).onExecute = [&](Action*, Script* running, Script*) {
        // Shows whether the variable added below is still there when the last event runs.
        varsInPlace = running->vars.head != nullptr;
        Script::Delete(running);  // a second deletion from the last event does nothing
    };
    script->vars.PushBack(new Var("%kept", "1"));
    // Deletion requested in this event waits until it has ended. The destructor then raises onEnd,
    // whose own request must not start another deletion, so "end" appears once.
    script->RaiseEvent("onTest");
    EXPECT_EQ(log.Joined(), "remove end");
    EXPECT_TRUE(varsInPlace);
    EXPECT_EQ(log.deleted, log.created);
}

}  // namespace
