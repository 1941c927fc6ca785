/*
 * Runs flow records such as stoppers, timers, schedules, waits and executes through the script
 * engine and checks which handlers run, in which order and in which frame. A test builds record
 * bytes with the writer, `load` parses them into a script's groups, handlers that write to the log
 * are added, RaiseEvent starts a group and `frames` lets time pass. An action that is not finished
 * stays in the script's queue or update list, so the tests check those counts too. The globals and
 * shared script state are set before a test and cleared after it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "script/Game.h"
#include "script/actions/FlowActions.h"
#include "script/actions/VarActions.h"
#include "support/ManualClock.h"
#include "support/ScriptedAction.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/FlowActions.h"
#include "writer/VarActions.h"

namespace {

namespace flow = writer::flow;
using writer::Group;
using writer::ScriptRecord;

// A level with numbered objects, for Execute's object ids.
class FakeLevel : public Script {
public:
    Script* GetObjectScript(int32_t id) override {
        auto it = objects.find(id);
        // An unknown id gives null, which is how a test refers to an object that does not exist.
        // The map holds plain pointers; the scripts belong to the test.
        return it == objects.end() ? nullptr : it->second;
    }
    std::map<int32_t, Script*> objects;
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Console::SetLogPath(temp.path("Console.txt"));
        Script::ResetShared();
        g_game = &game;
        g_random = &random;
        // A frame lasts a quarter of a second, so four frames make one tick of a counter and two
        // make a delay of 500 ms. 0.25 is exact in binary floating point, so its sums reach 1.0
        // without rounding and the frame counts in the tests are exact.
        game.deltaTime = 0.25f;
    }
    void TearDown() override {
        // These globals point at members of the fixture, and a level script may be a local of the
        // test body, so none of the pointers may outlive the test.
        g_game = nullptr;
        g_random = nullptr;
        Script::SetLevelScript(nullptr);
        Script::ResetShared();
        Console::SetLogPath("");
    }
    // Reads the record's groups into the script (after any groups it has).
    void load(Script& script, const ScriptRecord& record) {
        auto stream = OpenBytes(record.Build());
        ScriptData read(*stream);
        if (!script.data) script.data = std::make_unique<ScriptData>();
        // The groups are moved behind the existing ones instead of replacing the data, so handlers
        // added before the call stay in place.
        for (auto& g : read.groups) script.data->groups.push_back(std::move(g));
    }
    // A handler that logs its name and the value of a variable of the script.
    void handler(Script& script, const std::string& event, const std::string& var = "") {
        // The scripted action has already logged the event's name when the callback runs, so the
        // callback extends that last line: `onTick` with `%t` at 3 becomes `onTick=3`. The
        // variable is read at that moment and shows the value the handler itself saw.
        AddScripted(AddGroup(script, event), event, &log).onExecute = [this, event, var](Action*, Script* s,
                                                                                         Script*) {
            if (!var.empty()) log.lines.back() += "=" + std::string(Script::EvalIn(var.c_str(), s));
        };
    }
    // One frame of a script: its queue, then its updates.
    void frames(Script& script, int n) {
        for (int i = 0; i < n; ++i) {
            script.StepQueue();
            script.StepUpdates();
        }
    }
    std::string consoleText() { return temp.exists("Console.txt") ? temp.read(temp.path("Console.txt")) : ""; }

    TempContent temp;
    Game game;
    Random random{7};
    ScriptedLog log;
};

// The first tick comes inside RaiseEvent, with the start value 3. Frames 1 to 3 add nothing and
// frame 4 ticks with 2. By frame 12 the ticks with 1 and 0 have followed, then onEnd. The last
// argument, true, makes the stopper leave the update list after its end.
TEST_F(FlowTest, StopperCountsDownAndEnds) {
    Script s;
    s.vars.PushBack(new Var("%t", "3"));
    load(s, ScriptRecord{Group("onStart", {flow::Stopper("%t", "onTick", "onEnd", true)})});
    handler(s, "onTick", "%t");
    handler(s, "onEnd", "%t");
    s.RaiseEvent("onStart");
    EXPECT_EQ(log.Joined(), "onTick=3");
    frames(s, 3);
    EXPECT_EQ(log.Joined(), "onTick=3");
    frames(s, 1);
    EXPECT_EQ(log.Joined(), "onTick=3 onTick=2");
    frames(s, 8);
    EXPECT_EQ(log.Joined(), "onTick=3 onTick=2 onTick=1 onTick=0 onEnd=0");
    EXPECT_EQ(s.updates.count, 0);
}

// A start at zero raises neither event. The stopper still joins the update list and leaves it when
// a full second has passed, in frame 4.
TEST_F(FlowTest, StopperOnZeroWithOnceLeavesSilently) {
    Script s;
    s.vars.PushBack(new Var("%t", "0"));
    load(s, ScriptRecord{Group("onStart", {flow::Stopper("%t", "onTick", "onEnd", true)})});
    handler(s, "onTick");
    handler(s, "onEnd");
    s.RaiseEvent("onStart");
    frames(s, 3);
    EXPECT_EQ(s.updates.count, 1);
    frames(s, 1);
    EXPECT_EQ(s.updates.count, 0);
    EXPECT_EQ(log.Joined(), "");
}

// The start logs 5. After the variable is set to 0 from outside, the next second raises onEnd
// without a tick for 0, and the stopper stays listed because its last argument is false. With the
// variable at 2, the first second ticks with 2 unchanged and the next counts down to 1.
TEST_F(FlowTest, StopperSetToZeroEndsWithoutTickAndRestartsWhenNotOnce) {
    Script s;
    s.vars.PushBack(new Var("%t", "5"));
    load(s, ScriptRecord{Group("onStart", {flow::Stopper("%t", "onTick", "onEnd", false)})});
    handler(s, "onTick", "%t");
    handler(s, "onEnd", "%t");
    s.RaiseEvent("onStart");
    Script::FindVarIn("%t", &s)->SetInt(0);
    frames(s, 4);
    EXPECT_EQ(log.Joined(), "onTick=5 onEnd=0");
    frames(s, 4);  // stays, idle
    EXPECT_EQ(s.updates.count, 1);
    Script::FindVarIn("%t", &s)->SetInt(2);
    frames(s, 4);  // a tick that does not count
    frames(s, 4);
    EXPECT_EQ(log.Joined(), "onTick=5 onEnd=0 onTick=2 onTick=1");
}

// `%none` is declared nowhere, so both counters finish inside RaiseEvent: no handler runs and
// nothing enters the update list.
TEST_F(FlowTest, StopperOrTimerWithoutVariableEndsAtOnce) {
    Script s;
    load(s, ScriptRecord{Group("onStart", {flow::Stopper("%none", "onTick", "onEnd", false),
                                           flow::Timer("%none", "onTick")})});
    handler(s, "onTick");
    s.RaiseEvent("onStart");
    EXPECT_EQ(s.updates.count, 0);
    EXPECT_EQ(log.Joined(), "");
}

// Eight frames are two seconds, so 11 and 12 follow the immediate tick with 10. Once the variable
// is deleted, the timer ends at the very next frame without waiting for the second to fill.
TEST_F(FlowTest, TimerTicksAtOnceThenCountsUpAndEndsWhenItsVariableGoes) {
    Script s;
    s.vars.PushBack(new Var("%t", "10"));
    load(s, ScriptRecord{Group("onStart", {flow::Timer("%t", "onTick")})});
    handler(s, "onTick", "%t");
    s.RaiseEvent("onStart");
    frames(s, 8);
    EXPECT_EQ(log.Joined(), "onTick=10 onTick=11 onTick=12");
    s.vars.DeleteAll();
    frames(s, 1);
    EXPECT_EQ(s.updates.count, 0);
}

TEST_F(FlowTest, CountersWrapAtTheIntegerLimits) {
    struct Case {
        const char* name;
        writer::Bytes counter;
        const char* start;
        const char* ticks;  // after four seconds
    };
    // Sixteen frames are four seconds. The timer logs its start value and four counted ones,
    // stepping from 2147483647 to -2147483648. The stopper logs four values in the same time, its
    // start value once and then the step from -2147483648 to 2147483647.
    const Case cases[] = {
        {"timer over the largest", flow::Timer("%t", "onTick"), "2147483647",
         "onTick=2147483647 onTick=-2147483648 onTick=-2147483647 onTick=-2147483646 onTick=-2147483645"},
        {"stopper under the smallest", flow::Stopper("%t", "onTick", "onEnd", false), "-2147483648",
         "onTick=-2147483648 onTick=2147483647 onTick=2147483646 onTick=2147483645"},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        Script s;
        s.vars.PushBack(new Var("%t", c.start));
        load(s, ScriptRecord{Group("onStart", {c.counter})});
        handler(s, "onTick", "%t");
        s.RaiseEvent("onStart");
        frames(s, 16);
        EXPECT_EQ(log.Joined(), c.ticks) << c.name;
    }
}

TEST_F(FlowTest, CountersJoinTheUpdateListOnlyAfterTheirFirstTick) {
    struct Fatal {};
    const writer::Bytes counters[] = {flow::Timer("%t", "onTick"), flow::Stopper("%t", "onTick", "onEnd", false)};
    for (const auto& counter : counters) {
        // A fatal error in the first tick unwinds through the runner, which
        // must then be the counter's only owner.
        {
            Script s;
            s.vars.PushBack(new Var("%t", "3"));
            load(s, ScriptRecord{Group("onStart", {counter})});
            AddScripted(AddGroup(s, "onTick"), "fatal", &log).onExecute = [](Action*, Script*, Script*) {
                throw Fatal{};
            };
            EXPECT_THROW(s.RaiseEvent("onStart"), Fatal);
            EXPECT_EQ(s.updates.count, 0);
        }
        // A first tick that clears the update list ends the counter.
        {
            log.lines.clear();
            Script s;
            s.vars.PushBack(new Var("%t", "3"));
            load(s, ScriptRecord{Group("onStart", {counter}), Group("onTick", {flow::Clear(2)})});
            s.RaiseEvent("onStart");
            EXPECT_EQ(s.updates.count, 0);
            frames(s, 8);
            // Eight frames would have moved a listed counter by two, to 5 for the timer or 1 for
            // the stopper, so an unchanged 3 shows that neither was listed after the clear.
            EXPECT_STREQ(Script::FindVarIn("%t", &s)->value, "3");
        }
    }
}

// Each level probes the stack, adds 1 to `%i` and runs the group again while `%i` is below the
// limit. With 300 the condition fails at level 300, so `%i` ends at exactly 300. With 100000000
// the runner cuts the nesting first, prints a message and lets RaiseEvent return, and `%i` tells
// how deep it got.
TEST_F(FlowTest, AGroupThatRunsItselfNestsAsDeepAsTheStackHolds) {
    namespace var = writer::var;
    struct Case {
        const char* times;
        bool cut;
    };
    // A loop written as a group that runs itself; the second never ends.
    const Case cases[] = {{"300", false}, {"5000", false}, {"100000000", true}};
    for (const auto& c : cases) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
        if (std::string(c.times) == "5000") continue;  // sanitizer frames are larger
#endif
        // The path is cleared, the file removed and the path set again, so that a message from an
        // earlier case cannot satisfy the search below.
        Console::SetLogPath("");
        std::remove(temp.path("Console.txt").c_str());
        Console::SetLogPath(temp.path("Console.txt"));
        Script s;
        s.vars.PushBack(new Var("%i", "0"));
        load(s, ScriptRecord{Group("loop", {flow::Run("probe"), var::SetVar({"%i"}, kVarAdd, "1"),
                                            var::IfVar({"%i"}, kIfLess, c.times, {flow::Run("loop")}, {})})});
        // Where each level's stack stands.
        std::vector<uintptr_t> frames;
        // The address of a local stands for the level's stack position. In this scope `frames` is
        // the list and hides the fixture's method of that name.
        AddScripted(AddGroup(s, "probe"), "probe", &log).onExecute = [&frames](Action*, Script*, Script*) {
            int local = 0;
            frames.push_back(reinterpret_cast<uintptr_t>(&local));
        };
        log.lines.reserve(1 << 20);
        s.RaiseEvent("loop");
        const int32_t reached = ParseInt(Script::FindVarIn("%i", &s)->value);
        const bool logged = consoleText().find("Events nested too deep, group [") != std::string::npos;
        EXPECT_EQ(logged, c.cut) << c.times;
        if (!c.cut) {
            EXPECT_EQ(reached, ParseInt(c.times));
            continue;
        }
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
        EXPECT_GE(reached, 4096);
#endif
        ASSERT_GE(frames.size(), 2u);
        // Where the stack grows downwards the first address is the highest, so the difference is
        // positive. Between n samples lie n - 1 levels, hence the divisor and the check for at
        // least two samples.
        const double perLevel = static_cast<double>(frames.front() - frames.back()) / (frames.size() - 1);
        RecordProperty("depth", reached);
        RecordProperty("stackPerLevel", static_cast<int>(perLevel));
        std::printf("nesting reached %d levels, %.0f bytes of stack per level\n", reached, perLevel);
    }
}

// A period of 500 ms takes two frames, so the first beat comes in frame 2 and none inside
// RaiseEvent. The third handler run answers `Stop` through the slot, which ends the schedule: the
// frames left over add no beat.
TEST_F(FlowTest, ScheduleRaisesEachPeriodUntilStop) {
    Script s;
    load(s, ScriptRecord{Group("onStart", {flow::Schedule(500, "onBeat")})});
    int beats = 0;
    AddScripted(AddGroup(s, "onBeat"), "beat", &log).onExecute = [&beats](Action*, Script*, Script*) {
        if (++beats == 3) Script::SetSlotText(kSlotVs, "Stop");
    };
    Script::SetSlotText(kSlotVs, "Stop");  // an old answer does not count
    s.RaiseEvent("onStart");
    EXPECT_EQ(log.Joined(), "");
    frames(s, 1);
    EXPECT_EQ(beats, 0);
    frames(s, 1);
    EXPECT_EQ(beats, 1);
    frames(s, 10);
    EXPECT_EQ(beats, 3);
    EXPECT_EQ(s.updates.count, 0);
}

TEST_F(FlowTest, ScheduleWithPeriodZeroRaisesEveryFrame) {
    Script s;
    load(s, ScriptRecord{Group("onStart", {flow::Schedule(0, "onBeat")})});
    handler(s, "onBeat");
    s.RaiseEvent("onStart");
    frames(s, 3);
    EXPECT_EQ(log.lines.size(), 3u);
}

// A delay of `500` is two frames. Without blocking the group goes on, so `after` is logged first;
// with blocking, `after` is held back until onRun has run. Zero and negative delays run the group
// inside the raise, before the next action.
TEST_F(FlowTest, ExecuteDelays) {
    struct Case {
        const char* name;
        bool blocking;
        const char* delay;
        const char* now;       // log right after the raise
        const char* afterTwo;  // after two frames of 0.25 s
    } cases[] = {
        {"no delay runs now", false, "0", "onRun after", "onRun after"},
        {"negative delay runs now", false, "-5", "onRun after", "onRun after"},
        {"delay lets the rest run", false, "500", "after", "after onRun"},
        {"blocking delay holds the rest", true, "500", "", "onRun after"},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        Script s;
        load(s, ScriptRecord{Group("onStart", {flow::Execute("t", "t", c.blocking, c.delay, "onRun")})});
        handler(s, "onRun");
        AddScripted(s.data->FindGroup("onStart"), "after", &log);
        s.RaiseEvent("onStart");
        EXPECT_EQ(log.Joined(), c.now) << c.name;
        frames(s, 2);
        EXPECT_EQ(log.Joined(), c.afterTwo) << c.name;
    }
}

// The first argument of Execute picks the script that runs the group, the second the script whose
// data holds it. Seen from the caller, `t` is the running script, `o` its owner, `g` the game, `l`
// the level and a number an object of the level. For `t` with `5`, onObj is found in object 5 and
// run by `running`, with object 5 passed as the owner.
TEST_F(FlowTest, ExecuteSourcesTargetsAndOwners) {
    FakeLevel level;
    Script::SetLevelScript(&level);
    Script running, owner, object5;
    level.objects[5] = &object5;
    std::vector<std::pair<Script*, Script*>> runs;  // (running, owner) of each handler run
    auto track = [&](Script& holder, const char* event) {
        AddScripted(AddGroup(holder, event), event, &log).onExecute = [&runs](Action*, Script* r, Script* o) {
            runs.push_back({r, o});
        };
    };
    track(game, "onGame");
    track(level, "onLevel");
    track(owner, "onOwner");
    track(running, "onOwn");
    track(object5, "onObj");
    struct Case {
        const char* target;
        const char* source;
        const char* group;
        Script* expectRunning;
        Script* expectOwner;
    } cases[] = {
        {"g", "g", "onGame", &game, &running},
        {"l", "l", "onLevel", &level, &running},
        {"o", "o", "onOwner", &owner, &running},
        {"t", "t", "onOwn", &running, &running},
        {"t", "g", "onGame", &running, &owner},     // partner of "g" is the owner
        {"t", "5", "onObj", &running, &object5},    // partner of an object is the object
        {"5", "5", "onObj", &object5, &object5},    // the source object runs it itself
        {"5", "n", "onObj", &object5, &object5},    // "n": the target is the source
        {"5", "t", "onOwn", &object5, &running},
    };
    for (const auto& c : cases) {
        runs.clear();
        // The record is run without an event, because RunActions takes the owner directly and so
        // gives `o` a script to refer to.
        ScriptGroupData holder("x", 0);
        auto stream = OpenBytes(flow::Execute(c.target, c.source, false, "0", c.group));
        holder.records.push_back(ActionData::Load(*stream));
        running.RunActions(holder.records, &owner, nullptr);
        ASSERT_EQ(runs.size(), 1u) << c.target << " " << c.source;
        EXPECT_EQ(runs[0].first, c.expectRunning) << c.target << " " << c.source;
        EXPECT_EQ(runs[0].second, c.expectOwner) << c.target << " " << c.source;
    }
    // The game belongs to the fixture and its handler refers to the local `runs`, so the handler
    // is dropped before that list goes out of scope.
    game.data.reset();
}

// `s` does have a handler for onRun, so the empty log shows that neither an unknown target nor an
// unknown source falls back to the calling script. The onRun message also shows that the group
// went on after its first failure.
TEST_F(FlowTest, ExecuteMissingGroupPrintsAndMissingObjectRunsNothing) {
    FakeLevel level;
    Script::SetLevelScript(&level);
    Script s;
    load(s, ScriptRecord{Group("onStart", {flow::Execute("t", "t", false, "0", "onNothing"),
                                           flow::Execute("9", "t", false, "0", "onRun"),
                                           flow::Execute("t", "9", false, "0", "onRun")})});
    handler(s, "onRun");
    s.RaiseEvent("onStart");
    EXPECT_EQ(log.Joined(), "");
    std::string text = consoleText();
    EXPECT_NE(text.find("Can't find group [onNothing]"), std::string::npos) << text;
    EXPECT_NE(text.find("Can't find group [onRun]"), std::string::npos) << "the object 9 has no data";
}

// The execution inside RaiseEvent already counts 0.25 s, so `500` needs one more frame, and `0`
// ends without entering the queue. WaitFrame stays queued after the raise and ends in the next
// frame.
TEST_F(FlowTest, WaitAndWaitFrame) {
    Script s;
    load(s, ScriptRecord{Group("zero", {flow::Wait("0")}), Group("half", {flow::Wait("500")}),
                         Group("frame", {flow::WaitFrame()})});
    s.RaiseEvent("zero");
    EXPECT_EQ(s.queue.count, 0);
    s.RaiseEvent("half");
    EXPECT_EQ(s.queue.count, 1) << "0.25 s of 0.5";
    frames(s, 1);
    EXPECT_EQ(s.queue.count, 0);
    s.RaiseEvent("frame");
    EXPECT_EQ(s.queue.count, 1);
    frames(s, 1);
    EXPECT_EQ(s.queue.count, 0);
}

// StartEvent queues the group, so its handler runs inside StepQueue and raises onPing there. The
// wait joins the queue that is being walked, and the same walk reaches and finishes it, so it does
// not last into another frame.
TEST_F(FlowTest, WaitFrameRaisedFromTheQueueEndsInTheSameWalk) {
    Script s;
    load(s, ScriptRecord{Group("onPing", {flow::WaitFrame()})});
    AddScripted(AddGroup(s, "onStart"), "raise", &log).onExecute = [](Action*, Script* r, Script*) {
        r->RaiseEvent("onPing");
    };
    s.StartEvent("onStart");
    s.StepQueue();
    EXPECT_EQ(s.queue.count, 0);
}

// Equal bounds fix the first random value at 4, so it can be compared exactly. The unique number
// is the clock's whole seconds, 12 from 12.75, and lands both in the named game variable and in
// the result slot.
TEST_F(FlowTest, RandomAndGenUniqueStoreThroughTheResultSlot) {
    ManualClock clock;
    clock.AdvanceSeconds(12.75);
    game.InitTimer();
    Script s;
    s.vars.PushBack(new Var("%r", ""));
    load(s, ScriptRecord{Group("onStart", {flow::Random("%r", "4", "4"), flow::Random("v1", "9", "3"),
                                           flow::Random("v2", "1", "6"), flow::GenUnique("$id")})});
    game.vars.PushBack(new Var("$id", ""));
    s.RaiseEvent("onStart");
    EXPECT_STREQ(Script::FindVarIn("%r", &s)->value, "4");
    EXPECT_STREQ(Script::GetSlot(1), "9") << "max below min gives min";
    int32_t v2 = ParseInt(Script::GetSlot(2));
    EXPECT_GE(v2, 1);
    EXPECT_LE(v2, 6);
    EXPECT_STREQ(game.vars.head->value->value, "12");
    EXPECT_STREQ(Script::GetSlot(kSlotResult), "12");
}

TEST_F(FlowTest, ClearCodes) {
    for (int i = 0; i < kSlotCount; ++i) Script::SetSlotText(i, "x");
    Script s;
    load(s, ScriptRecord{Group("slots", {flow::Clear(5)}), Group("all", {flow::Clear(0)}),
                         Group("queue", {flow::Clear(1)}), Group("unknown", {flow::Clear(77)})});
    s.RaiseEvent("slots");
    for (int i = 0; i < kSlotResult; ++i) EXPECT_STREQ(Script::GetSlot(i), "") << i;
    EXPECT_STREQ(Script::GetSlot(kSlotResult), "x");

    // The action answers Running once, so a raise of `busy` logs one `a` and leaves an entry in
    // the queue.
    AddScripted(AddGroup(s, "busy"), "a", &log, {ActionResult::Running});
    s.RaiseEvent("busy");
    s.StartEvent("queue");  // the clear, queued after "a"
    s.RaiseEvent("busy");
    // The queue now holds a, the clear, a, and the raises have logged two lines. The walk runs the
    // first a again for the third line; the clear then deletes the last a before its turn, so
    // there is no fourth.
    frames(s, 1);
    EXPECT_EQ(log.Joined(), "a a a");
    EXPECT_EQ(s.queue.count, 0) << "the clear deleted the last a and then ended";
    s.RaiseEvent("unknown");

    // Puts an entry back into the queue, so that code 0 has both a queue and a behaviour to
    // remove.
    s.RaiseEvent("busy");
    s.SetBehaviour(std::make_unique<Action>());
    s.RaiseEvent("all");
    EXPECT_EQ(s.queue.count, 0);
    EXPECT_EQ(s.hasBehaviour, 0);
}

// Exit clears the game's flag but does not end the group, unlike Return in the next test.
TEST_F(FlowTest, ExitClearsRunningAndTheRestOfTheGroupRuns) {
    Script s;
    load(s, ScriptRecord{Group("onStart", {flow::Exit()})});
    AddScripted(s.data->FindGroup("onStart"), "after", &log);
    s.RaiseEvent("onStart");
    EXPECT_EQ(game.running, 0);
    EXPECT_EQ(log.Joined(), "after");
}

TEST_F(FlowTest, ReturnEndsTheGroup) {
    Script s;
    load(s, ScriptRecord{Group("onStart", {flow::Return()})});
    AddScripted(s.data->FindGroup("onStart"), "after", &log);
    s.RaiseEvent("onStart");
    EXPECT_EQ(log.Joined(), "");
}

}  // namespace

namespace {

// Owns its object, unlike FakeLevel, so that a handler can delete the very script whose group is
// running.
class OwningLevel : public Script {
public:
    Script* GetObjectScript(int32_t id) override { return id == 3 ? object.get() : nullptr; }
    Script::Owned<Script> object{new Script()};
};

// The handler drops the level's pointer to the source, yet the next action of the same group still
// runs, so the group's records must live on until it ends. The handle, taken beforehand, then
// reports null and shows that the deletion did happen.
TEST_F(FlowTest, SourceDeletedByItsOwnGroupStaysUntilTheGroupEnds) {
    OwningLevel level;
    Script::SetLevelScript(&level);
    Handle<Script> h = level.object->GetHandle();
    AddScripted(AddGroup(*level.object, "onUse"), "remove", &log).onExecute = [&level](Action*, Script*, Script*) {
        level.object.reset();
    };
    AddScripted(level.object->data->FindGroup("onUse"), "after", &log);
    Script running;
    load(running, ScriptRecord{Group("onStart", {flow::Execute("t", "3", false, "0", "onUse")})});
    running.RaiseEvent("onStart");
    EXPECT_EQ(log.Joined(), "remove after");
    EXPECT_EQ(h.get(), nullptr);
}

// A record that tells whether it still exists when its action runs.
class ProbeData : public ActionDataOf<ProbeData> {
public:
    ProbeData(std::string* ranLog, bool runningFirst) : log(ranLog), running(runningFirst) {}
    ~ProbeData() override { *gone = true; }
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string* log;
    bool running;  // the first execution answers Running
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
};

// Copies the log pointer and the shared flag out of the record when built, so Execute can test the
// flag without touching a freed record. `data` is followed only after that test.
class Probe : public Action {
public:
    Probe(const ProbeData* record) : data(record), log(record->log), gone(record->gone) {}
    ActionResult Execute(Script*) override {
        if (*gone) {
            *log += "ran after its record was freed ";
            return ActionResult::Done;
        }
        *log += "ran ";
        return data->running && ++executions == 1 ? ActionResult::Running : ActionResult::Done;
    }
    const ProbeData* data;
    std::string* log;
    std::shared_ptr<bool> gone;
    int executions = 0;
};

std::unique_ptr<Action> ProbeData::CreateAction(Script*) const { return std::make_unique<Probe>(this); }

// A group of the level is run by another script and left unfinished, then the level is destroyed
// and the rest must still run. In the first case WaitFrame blocks, so the set-variable and the
// probe wait in the queue of `running` and later give 1 and `ran `. In the third, `%x` becomes 2
// at once and the probe itself stays queued, which gives `ran ran `.
TEST_F(FlowTest, WhatAnotherScriptsGroupLeavesQueuedOutlivesThatScript) {
    namespace var = writer::var;
    struct Case {
        const char* name;
        ScriptRecord source;
        // Where the probe goes: the group "g" itself, or the then-list of its
        // first record.
        bool inBranch;
        bool running;
        const char* x;    // what the set-variable left
        const char* ran;  // what the probe saw
    };
    const Case cases[] = {
        {"the rest behind a blocking action",
         ScriptRecord{Group("g", {flow::WaitFrame(), var::SetVar({"%x"}, 0, "1")})}, false, false, "1", "ran "},
        {"a blocked branch of a conditional",
         ScriptRecord{Group("g", {var::IfVar({"1"}, 0, "1", {flow::WaitFrame(), var::SetVar({"%x"}, 0, "1")}, {})})},
         true, false, "1", "ran "},
        {"an action still running", ScriptRecord{Group("g", {var::SetVar({"%x"}, 0, "2")})}, false, true, "2",
         "ran ran "},
    };
    for (const auto& c : cases) {
        // Declared before both scripts, so the pointer the probes hold stays valid until the
        // scripts are destroyed.
        std::string ran;
        auto source = std::make_unique<FakeLevel>();
        load(*source, c.source);
        ScriptGroupData* g = source->data->FindGroup("g");
        ActionList& records = c.inBranch ? dynamic_cast<ActionDataIfVar&>(*g->records[0]).thenActions : g->records;
        records.push_back(std::make_unique<ProbeData>(&ran, c.running));
        Script::SetLevelScript(source.get());

        Script running;
        running.vars.PushBack(new Var("%x", "0"));
        load(running, ScriptRecord{Group("onStart", {flow::Execute("t", "l", false, "0", "g")})});
        running.RaiseEvent("onStart");
        // With an empty queue nothing would be left to outlive the level, and the case would prove
        // nothing.
        ASSERT_GT(running.queue.count, 0) << c.name;
        // A button's group waits while its screen is stopped.
        Script::SetLevelScript(nullptr);
        source.reset();
        frames(running, 8);
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_EQ(running.queue.count, 0) << c.name;
        EXPECT_STREQ(Script::FindVarIn("%x", &running)->value, c.x) << c.name;
    }
}

}  // namespace
