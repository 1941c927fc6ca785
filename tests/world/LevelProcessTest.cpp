// Levels run as processes: built by the process action, updated and drawn
// from the game's update list, and deleted from their own scripts safely.
#include <gtest/gtest.h>

#include <string>

#include "support/WorldFixture.h"
#include "world/LayerItem.h"
#include "world/Object.h"
#include "writer/FlowActions.h"
#include "writer/Level.h"
#include "writer/ProcessActions.h"
#include "writer/VarActions.h"

namespace {

namespace proc = writer::process;
namespace var = writer::var;
using writer::Group;
using writer::ScriptRecord;

// Builds an action that appends an entry named after the step to "$order". Repeated names stay
// separate entries, so the list shows both how often and in which order the steps ran.
writer::Bytes Mark(const std::string& what) { return var::AddSubVar("$order", what, "1"); }

struct ProcessFixture : WorldFixture {
    // The variable is handed to the game's list, where scripts find it by name. The fixture keeps
    // a plain pointer for reading and does not delete it.
    ProcessFixture() { game.vars.PushBack(order = new Var("$order", "")); }
    std::string Order() const {
        std::string s;
        for (auto* n = order->subs.head; n; n = n->next) s += (s.empty() ? "" : " ") + std::string(n->value->GetName());
        return s;
    }
    // Each call adds an object type of its own and places objects with ids from 0 to objects - 1,
    // so an object table of that same size has a slot for each. Running "onPoke" on an object
    // leaves "poked" in the order.
    void AddLevel(const std::string& name, int32_t objects = 0) {
        writer::ObjectDataRecord type;
        type.typeName = "Thing";
        type.script = ScriptRecord{Group("onPoke", {Mark("poked")})};
        const int32_t thing = file.AddObject(type.Build());
        writer::ObjectLayer layer;
        for (int32_t i = 0; i < objects; ++i) {
            writer::ObjectRecord o;
            o.type = thing;
            o.id = i;
            layer.Add(o);
        }
        file.AddLevel(name, writer::LevelFile{1024, 768, objects, {layer.Build()}}.Build());
    }
    // Gives null both when no process has the name and when the process is not a level.
    Level* Running(const char* name) { return dynamic_cast<Level*>(ProcessOf(name)); }
    Var* order = nullptr;
};

TEST(LevelProcess, ARestartFromTheLevelsOwnEventsDeletesItAfterItsWalkAndRunsItsEnd) {
    // "$n" counts the events that may restart; each old level goes after its
    // walk, its "onEnd" runs once, and nothing is freed twice.
    using writer::Bytes;
    // Adds 1 to "$n" and restarts only when the sum equals n. The count goes on rising, so the
    // restart happens once and the chain ends.
    auto restartAt = [](int32_t n) {
        return std::vector<Bytes>{var::SetVar({"$n"}, 1, "1"),
                                  var::IfVar({"$n"}, 0, std::to_string(n), {proc::SetProcess("lvl", proc::kRestart)})};
    };
    auto group = [](const char* name, std::vector<Bytes> actions) {
        Group g(name);
        // The third letter of the group's name picks the mark, as in "onInit" and "onCreate". The
        // mark goes first, so the step is recorded before a restart can follow.
        g.Add(Mark(name[2] == 'I' ? "init" : name[2] == 'C' ? "create" : "end"));
        for (auto& a : actions) g.Add(a);
        return g;
    };
    struct Case {
        const char* name;
        ScriptRecord script;
        const char* order;
    };
    // In the first case onCreate makes "$n" 1 and restarts; the new level's init runs before the
    // old one's end, and its create makes "$n" 2 and stops. In the second, create restarts at 1
    // and the next init at 2, so three inits run before two ends. In the third, the first end
    // restarts and removes the second level, which is not in its own walk: its end comes before
    // the third init.
    const Case cases[] = {
        {"from onCreate", ScriptRecord{group("onInit", {}), group("onCreate", restartAt(1)), group("onEnd", {})},
         "init create init end create"},
        {"from onInit of the new level",
         ScriptRecord{group("onInit", restartAt(2)),
                      group("onCreate", {var::IfVar({"$n"}, 0, "1", {proc::SetProcess("lvl", proc::kRestart)})}),
                      group("onEnd", {})},
         "init create init init end end create"},
        {"from onEnd",
         ScriptRecord{group("onInit", {}),
                      group("onCreate", {var::IfVar({"$n"}, 0, "0", {proc::SetProcess("lvl", proc::kRestart)})}),
                      group("onEnd", restartAt(1))},
         "init create init end end init create"},
    };
    for (const Case& c : cases) {
        ProcessFixture f;
        f.file.SetLevelScript(c.script.Build());
        f.AddLevel("One.lvl", 2);
        f.Start();
        f.game.vars.PushBack(new Var("$n", "0"));
        f.RunOnGame({proc::Process(proc::kLevel, "One.lvl", "lvl"), proc::Run("lvl")});
        f.GameFrame();
        // The second frame gives a restart that should not happen the chance to show up in the
        // order.
        f.GameFrame();
        EXPECT_EQ(f.Order(), c.order) << c.name;
        EXPECT_NE(f.Running("lvl"), nullptr) << c.name;
        EXPECT_EQ(g_level, f.Running("lvl")) << c.name;
    }
}

TEST(LevelProcess, APausedLevelKeepsDrawingAsItStood) {
    ProcessFixture f;
    f.AddLevel("One.lvl");
    f.file.SetLevelScript(ScriptRecord{Group("onCreate", {Mark("create")})}.Build());
    f.Start();
    // The pause is set before any frame has run. "onCreate" waits for the level's first update, so
    // an empty order proves that the update was skipped.
    f.RunOnGame({proc::Process(proc::kLevel, "One.lvl", "lvl"), proc::Run("lvl"),
                 proc::SetProcess("lvl", proc::kPause, {"true"})});
    f.GameFrame();
    EXPECT_EQ(f.Order(), "") << "a paused level is not updated";
    f.RunOnGame({proc::SetProcess("lvl", proc::kPause, {"false"})});
    f.GameFrame();
    EXPECT_EQ(f.Order(), "create");
}

TEST(LevelProcess, ASecondLevelTakesOverAndDeletingTheFirstLeavesItWhole) {
    ProcessFixture f;
    f.AddLevel("One.lvl", 1);
    f.AddLevel("Two.lvl", 1);
    f.Start();
    // Both levels are built before a frame runs, and the later one must hold the global level and
    // camera.
    f.RunOnGame({proc::Process(proc::kLevel, "One.lvl", "one"), proc::Run("one"),
                 proc::Process(proc::kLevel, "Two.lvl", "two"), proc::Run("two")});
    Level* two = f.Running("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(g_level, two);
    EXPECT_EQ(g_camera, two->camera.get());
    f.GameFrame();
    // Tearing down the first level must leave the globals alone, because they now belong to the
    // second. Clearing them without that test would break the level still running.
    f.RunOnGame({proc::SetProcess("one", proc::kStop)});
    f.GameFrame();
    EXPECT_EQ(f.Running("one"), nullptr);
    EXPECT_EQ(g_level, two);
    EXPECT_EQ(g_camera, two->camera.get());
    EXPECT_EQ(Script::LevelScript(), two);
    ASSERT_NE(two->GetObject(0), nullptr);
    // Updates the remaining level once more after the other has gone, which would bring out
    // anything the two wrongly shared.
    f.GameFrame();
    f.RunOnGame({proc::SetProcess("two", proc::kStop)});
    f.GameFrame();
    EXPECT_EQ(g_level, nullptr);
    EXPECT_EQ(g_camera, nullptr);
    EXPECT_EQ(Script::LevelScript(), nullptr);
}

TEST(LevelProcess, TheEndEventSetsLevelVariablesButFindsNoObject) {
    ProcessFixture f;
    // "onEnd" raises "#score" from 1 to 1 + 41 = 42 and copies it to the game's "$seen", which can
    // still be read when the level is gone. The execute action would add "poked" to the order if
    // it still found object 0.
    f.file.SetLevelScript(ScriptRecord{Group("onInit", {var::AddVar("#score", "1")}),
                                       Group("onEnd", {var::SetVar({"#score"}, 1, "41"),
                                                       var::SetVar({"$seen"}, 0, "#score"),
                                                       writer::flow::Execute("0", "0", false, "0", "onPoke"),
                                                       Mark("end")})}
                              .Build());
    f.AddLevel("One.lvl", 1);
    f.Start();
    f.game.vars.PushBack(new Var("$seen", ""));
    f.RunOnGame({proc::Process(proc::kLevel, "One.lvl", "lvl"), proc::Run("lvl")});
    f.GameFrame();
    f.RunOnGame({proc::SetProcess("lvl", proc::kStop)});
    f.GameFrame();
    EXPECT_EQ(f.Order(), "end") << "the execute action found no object 0 to run its group on";
    EXPECT_STREQ(Script::FindVarInList("$seen", &f.game.vars)->GetValue(), "42");
}

}  // namespace
