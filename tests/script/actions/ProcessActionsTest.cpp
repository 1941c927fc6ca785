/*
 * Follows processes, which scripts start and command by name, through creation, running, pausing,
 * stopping and replacement. A factory set by the fixture builds a TestProcess for a file name, and
 * that process writes its life into a shared Trace. `OnGame` runs records at once on the game
 * script, while `Frame` walks the game's queue and then its update list. Both return the trace
 * gathered since it was last taken, so the expected strings show the order of builds, updates,
 * draws and deletions.
 */
#include <gtest/gtest.h>

#include <map>

#include "script/actions/ActionFixture.h"
#include "script/actions/ProcessActions.h"
#include "script/actions/VarActions.h"
#include "writer/FlowActions.h"
#include "writer/ProcessActions.h"
#include "writer/VarActions.h"

namespace {

namespace proc = writer::process;
namespace var = writer::var;
using writer::Bytes;
using writer::Group;
using writer::ScriptRecord;

struct Trace {
    std::vector<std::string> lines;
    std::string Take() {
        std::string s;
        for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
        lines.clear();
        return s;
    }
};

// Stands in for a level or a screen: built from a file name whose script the
// test chose, it raises "onInit", queues "onCreate", and traces its
// construction, updates, draws and deletion as "<file>#<build>.<what>".
class TestProcess : public Script {
public:
    TestProcess(const std::string& file, int build, Trace* trace, const ScriptRecord* record)
        : label_(file + "#" + std::to_string(build)), trace_(trace) {
        if (record) {
            auto stream = OpenBytes(record->Build(), "process.bin");
            data = std::make_unique<ScriptData>(*stream);
        }
        trace_->lines.push_back(label_ + ".init");
        RaiseEvent("onInit");
        // Queued and not raised, so onCreate runs in the first update, while onInit has already
        // run inside the constructor.
        StartEvent("onCreate");
    }
    ~TestProcess() override { trace_->lines.push_back(label_ + ".deleted"); }
    bool Update() override {
        // Marks the process as being walked. A handler below may replace this very process, and
        // its deletion then waits until the walk has returned.
        WalkScope walk(this);
        trace_->lines.push_back(label_ + ".update");
        StepQueue();
        StepUpdates();
        return true;
    }
    void Draw() override { trace_->lines.push_back(label_ + ".draw"); }

private:
    std::string label_;
    Trace* trace_;
};

class ProcessActions : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // The build number tells processes of the same file apart in the trace. A file name
        // without an entry still gives a process, but one without script data.
        ActionProcess::SetFactory(kProcessGui, [this](const std::string& file) -> Script* {
            auto it = files.find(file);
            return new TestProcess(file, ++builds, &trace, it == files.end() ? nullptr : &it->second);
        });
        game->vars.PushBack(new Var("$n", "0"));
    }
    void TearDown() override {
        // The factory captures this fixture, so it is removed before the fixture goes.
        ActionProcess::SetFactory(kProcessGui, nullptr);
        ActionFixture::TearDown();
    }
    // One frame of the game's walks.
    std::string Frame() {
        game->StepQueue();
        game->StepUpdates();
        return trace.Take();
    }
    // Runs records on the game script at once.
    std::string OnGame(std::initializer_list<Bytes> records) {
        Load(*game, {Group("onTest", records)});
        game->RaiseEvent("onTest");
        return trace.Take();
    }
    ActionProcess* Find(const char* name) { return ActionProcess::Find(name); }

    std::map<std::string, ScriptRecord> files;
    Trace trace;
    int builds = 0;
};

// The group is queued, so the frame's queue step creates the process and sets it running, and the
// update step that follows already reaches it. Slot 1 is filled because that first update runs the
// queued onCreate.
TEST_F(ProcessActions, CreatedAndSetRunningInOneGroupIsUpdatedAndDrawnInThatFrame) {
    files["a.gui"] = {Group("onCreate", {var::SetVar({"v1"}, kVarSet, "created")})};
    Load(*game, {Group("onCreate", {proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")})});
    game->StartEvent("onCreate");
    EXPECT_EQ(Frame(), "a.gui#1.init a.gui#1.update a.gui#1.draw");
    EXPECT_EQ(slot(1), "created");
    ASSERT_NE(Find("A"), nullptr);
    EXPECT_EQ(Find("A")->name, "A");
    EXPECT_EQ(Find("a"), nullptr);  // names are case-sensitive
}

TEST_F(ProcessActions, LaterDrawsOverEarlierPausedIsDrawnOnlyAndStoppedRunsNeither) {
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Process(proc::kGui, "b.gui", "B")});
    EXPECT_EQ(Frame(), "");  // new processes are neither updated nor drawn
    OnGame({proc::Run("A"), proc::Run("B")});
    EXPECT_EQ(Frame(), "a.gui#1.update a.gui#1.draw b.gui#2.update b.gui#2.draw");
    OnGame({proc::SetProcess("A", proc::kPause, {"true"})});
    EXPECT_EQ(Frame(), "a.gui#1.draw b.gui#2.update b.gui#2.draw");
    // The argument must be exactly `true`: `True` with a capital counts as false, so this command
    // stops B from being updated and drawn, although B stays in the list.
    OnGame({proc::SetProcess("A", proc::kPause, {"false"}), proc::SetProcess("B", proc::kRun, {"True"})});
    EXPECT_EQ(Frame(), "a.gui#1.update a.gui#1.draw");
    ASSERT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("B")->running, 0);
}

struct CommandCase {
    const char* name;
    Bytes command;
    uint8_t running;
    uint8_t paused;
};

// The cases build on each other, as each starts from the flags the one before left. `1` is not
// `true` and clears running; pause then sets paused, and the last three rows expect the same 0 and
// 1 because they change nothing.
TEST_F(ProcessActions, CommandTable) {
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Process(proc::kGui, "a2.gui", "A")});
    ActionProcess* first = Find("A");
    ASSERT_NE(first, nullptr);
    ActionProcess* second = static_cast<ActionProcess*>(game->updates.tail->value);
    const CommandCase cases[] = {
        {"true runs", proc::Run("A"), 1, 0},
        {"no argument changes nothing", proc::SetProcess("A", proc::kRun), 1, 0},
        {"1 is not true", proc::SetProcess("A", proc::kRun, {"1"}), 0, 0},
        {"pause", proc::SetProcess("A", proc::kPause, {"true"}), 0, 1},
        {"pause without argument", proc::SetProcess("A", proc::kPause), 0, 1},
        {"unknown command", proc::SetProcess("A", 9, {"false"}), 0, 1},
        {"replace without argument", proc::SetProcess("A", proc::kReplace), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnGame({c.command});
        EXPECT_EQ(first->running, c.running);
        EXPECT_EQ(first->paused, c.paused);
        EXPECT_EQ(second->running, 0) << "the second of a name is never reached";
        EXPECT_EQ(second->paused, 0);
    }
    OnGame({proc::Run("Z")});
    EXPECT_EQ(count("Can't find process [Z]"), 1);
}

// Stop leaves the process in the list until the next walk. The new A therefore stands behind the
// old one and the pause reaches the old one. After the frame has deleted it, the same name finds
// the new process, which has not been set running yet.
TEST_F(ProcessActions, StoppedIsFoundUntilItsNextUpdateEvenBehindANewOneOfTheSameName) {
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")});
    ActionProcess* old = Find("A");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(OnGame({proc::SetProcess("A", proc::kStop), proc::Process(proc::kGui, "b.gui", "A"),
                      proc::SetProcess("A", proc::kPause, {"true"})}),
              "b.gui#2.init");
    EXPECT_EQ(Find("A"), old);
    EXPECT_EQ(old->paused, 1);
    EXPECT_EQ(Frame(), "a.gui#1.deleted");
    ASSERT_NE(Find("A"), nullptr);
    EXPECT_NE(Find("A"), old);
    OnGame({proc::Run("A")});
    EXPECT_EQ(Frame(), "b.gui#2.update b.gui#2.draw");
}

// onInit runs inside the build, before the process can be found by name, so its own Run command
// fails and running stays 0.
TEST_F(ProcessActions, NotFoundByNameFromItsOwnOnInit) {
    files["a.gui"] = {Group("onInit", {proc::Run("A")})};
    OnGame({proc::Process(proc::kGui, "a.gui", "A")});
    EXPECT_EQ(count("Can't find process [A]"), 1);
    ASSERT_NE(Find("A"), nullptr);
    EXPECT_EQ(Find("A")->running, 0);
}

TEST_F(ProcessActions, RestartFromAForeignScriptDeletesAtOnceAndKeepsTheFlags) {
    files["a.gui"] = {Group("onInit", {var::SetVar({"$n"}, kVarAdd, "1")})};
    // `$file` does not exist yet, so the first build gets the text itself as its file name. Once
    // the variable is there, the restart evaluates the expression again and gets `a.gui`. Only
    // that second build has an onInit, so `$n` ends at 1.
    OnGame({proc::Process(proc::kGui, "$file", "A"), proc::Run("A")});
    game->vars.PushBack(new Var("$file", "a.gui"));
    trace.Take();
    // The file expression is read again at the restart, with the owner.
    EXPECT_EQ(OnGame({proc::SetProcess("A", proc::kRestart)}), "$file#1.deleted a.gui#2.init");
    EXPECT_STREQ(FindOwn(*game, "$n")->value, "1");
    EXPECT_EQ(Frame(), "a.gui#2.update a.gui#2.draw");
    EXPECT_EQ(OnGame({proc::SetProcess("A", proc::kReplace, {"b.gui"})}), "a.gui#2.deleted b.gui#3.init");
    EXPECT_EQ(Frame(), "b.gui#3.update b.gui#3.draw");
}

// The handler that restarts belongs to the process being replaced: the old
// one goes only when its walk has returned, and the rest of the group runs
// first, from the queue and from an immediate run alike.
TEST_F(ProcessActions, RestartingItselfFromItsOwnHandlerRunsTheRestOfTheGroup) {
    const int32_t commands[] = {proc::kRestart, proc::kReplace};
    for (int32_t command : commands) {
        SCOPED_TRACE(command);
        builds = 0;
        Script::ResetShared();
        game->vars.DeleteAll();
        game->vars.PushBack(new Var("$n", "0"));
        files["a.gui"] = {
            Group("onCreate", {var::IfVar({"$n"}, kIfLess, "1",
                                          {var::SetVar({"$n"}, kVarAdd, "1"),
                                           proc::SetProcess("A", command, {"a.gui"}), var::SetVar({"v2"}, kVarSet, "inner")}),
                               var::SetVar({"v3"}, kVarSet, "queued"), writer::flow::Run("onAgain")}),
            Group("onAgain", {var::IfVar({"$n"}, kIfLess, "2",
                                         {var::SetVar({"$n"}, kVarAdd, "1"), proc::SetProcess("A", command, {"a.gui"})}),
                              var::SetVar({"v4"}, kVarSet, "immediate")})};
        OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")});
        // onCreate finds `$n` at 0, sets 1 and builds #2; #1 stays because it is being walked.
        // onAgain finds 1, sets 2 and restarts once more: #2 is not being walked, so it goes at
        // once and #3 is built. #1 goes when its update returns, and #3 is drawn in the same
        // frame. In the next frame `$n` is 2, so neither condition holds.
        EXPECT_EQ(Frame(), "a.gui#1.update a.gui#2.init a.gui#2.deleted a.gui#3.init a.gui#1.deleted a.gui#3.draw");
        EXPECT_EQ(slot(2), "inner");
        EXPECT_EQ(slot(3), "queued");
        EXPECT_EQ(slot(4), "immediate");
        EXPECT_EQ(Frame(), "a.gui#3.update a.gui#3.draw");
        // The stop and the frame after it remove A, so that the next command does not find a
        // leftover process of that name.
        OnGame({proc::SetProcess("A", proc::kStop)});
        Frame();
    }
}

// `%next` is a variable of the process's own script and not of the game, so the name can be
// resolved only in the script that runs the command.
TEST_F(ProcessActions, ReplacingItselfEvaluatesTheFileInTheRunningScript) {
    files["a.gui"] = {Group("onInit", {var::AddVar("%next", "b.gui")}),
                      Group("onCreate", {proc::SetProcess("A", proc::kReplace, {"%next"})})};
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")});
    EXPECT_EQ(Frame(), "a.gui#1.update b.gui#2.init a.gui#1.deleted b.gui#2.draw");
    EXPECT_EQ(Frame(), "b.gui#2.update b.gui#2.draw");
}

TEST_F(ProcessActions, AProcessOutlivesTheProcessWhoseScriptStartedIt) {
    files["a.gui"] = {Group("onCreate", {proc::Process(proc::kGui, "b.gui", "B"), proc::Run("B")})};
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")});
    // B is created inside A's update and reached by the same walk.
    EXPECT_EQ(Frame(), "a.gui#1.update b.gui#2.init a.gui#1.draw b.gui#2.update b.gui#2.draw");
    OnGame({proc::SetProcess("A", proc::kStop)});
    EXPECT_EQ(Frame(), "a.gui#1.deleted b.gui#2.update b.gui#2.draw");
    EXPECT_EQ(OnGame({proc::SetProcess("B", proc::kRestart)}), "b.gui#2.deleted b.gui#3.init");
}

// `%next` lives in A's script and goes with it. The restart can no longer evaluate the expression
// and uses `b.gui`, the name it gave when B was first built.
TEST_F(ProcessActions, ARestartAfterItsOwnerWentKeepsTheFileNameItGave) {
    files["a.gui"] = {Group("onInit", {var::AddVar("%next", "b.gui")}),
                      Group("onCreate", {proc::Process(proc::kGui, "%next", "B"), proc::Run("B")})};
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")});
    EXPECT_EQ(Frame(), "a.gui#1.update b.gui#2.init a.gui#1.draw b.gui#2.update b.gui#2.draw");
    OnGame({proc::SetProcess("A", proc::kStop)});
    Frame();
    EXPECT_EQ(OnGame({proc::SetProcess("B", proc::kRestart)}), "b.gui#2.deleted b.gui#3.init");
}

// A restart from the new screen's own "onInit" happens inside the build of
// that screen: the outer build wins and the inner one goes at once.
TEST_F(ProcessActions, ARestartFromTheNewProcesssOnInitLeavesOneProcess) {
    files["a.gui"] = {Group("onInit", {var::IfVar({"$n"}, kIfLess, "3",
                                                  {var::SetVar({"$n"}, kVarAdd, "1"),
                                                   proc::SetProcess("A", proc::kRestart)})})};
    // At the first build `$n` goes from 0 to 1, but the process cannot be found by name yet, so
    // the restart prints a message and builds nothing.
    EXPECT_EQ(OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")}), "a.gui#1.init");
    EXPECT_EQ(count("Can't find process [A]"), 1);
    // Build #2 raises `$n` to 2 and restarts into #3, which raises it to 3 and restarts into #4,
    // where the condition fails. As the calls return, #4 and then #3 are deleted and the outermost
    // build, #2, stays.
    EXPECT_EQ(OnGame({proc::SetProcess("A", proc::kRestart)}),
              "a.gui#1.deleted a.gui#2.init a.gui#3.init a.gui#4.init a.gui#4.deleted a.gui#3.deleted");
    EXPECT_EQ(Frame(), "a.gui#2.update a.gui#2.draw");
}

// No factory is set for this kind, so the entry has a name and flags but no process; running and
// restarting it build nothing.
TEST_F(ProcessActions, OtherKindsJoinTheListAndRunNothing) {
    OnGame({proc::Process(7, "x", "X"), proc::Run("X"), proc::SetProcess("X", proc::kRestart)});
    ASSERT_NE(Find("X"), nullptr);
    EXPECT_EQ(Find("X")->process, nullptr);
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(builds, 0);
}

TEST_F(ProcessActions, ClearingTheGamesUpdatesDropsProcessesWithoutDestroyingThem) {
    OnGame({proc::Process(proc::kGui, "a.gui", "A"), proc::Run("A")});
    trace.Take();
    // The empty trace shows that no process was deleted, though none can be found, updated or
    // drawn afterwards.
    EXPECT_EQ(OnGame({writer::flow::Clear(2)}), "");
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_EQ(Frame(), "");
}

TEST(ProcessActionRecords, RoundTrip) {
    TempContent temp;
    Bytes a = proc::Process(proc::kLevel, "$lvl", "Main");
    Bytes b = proc::SetProcess("Main", proc::kReplace, {"b.lvl", "x"});
    Bytes file = a;
    // Two records and a closing number share one stream. The position after each load must match
    // the sizes so far, so a record that reads past its end or stops short is caught.
    file.raw(b).i32(0x5A5A5A5A);
    auto stream = OpenBytes(file);
    auto first = ActionData::Load(*stream);
    EXPECT_EQ(stream->Tell(), static_cast<int32_t>(a.size()));
    auto second = ActionData::Load(*stream);
    EXPECT_EQ(stream->Tell(), static_cast<int32_t>(a.size() + b.size()));
    auto p = first->Clone();
    auto s = second->Clone();
    first.reset();
    second.reset();
    auto& process = dynamic_cast<ActionDataProcess&>(*p);
    EXPECT_EQ(process.processKind, proc::kLevel);
    EXPECT_EQ(process.file, "$lvl");
    EXPECT_EQ(process.name, "Main");
    auto& set = dynamic_cast<ActionDataSetProcess&>(*s);
    EXPECT_EQ(set.name, "Main");
    EXPECT_EQ(set.command, proc::kReplace);
    EXPECT_EQ(set.arguments, (std::vector<std::string>{"b.lvl", "x"}));
}

}  // namespace
