/*
 * Checks that a LogSet record in mode 0 sets the console's font from its first argument, and that
 * the other log records load and run without visible effect. The fixture installs its own Console
 * as the global one and runs records built by the writer through `Run`. The last test loads
 * records directly and compares the fields of a copy.
 */
#include <gtest/gtest.h>

#include "script/actions/ActionFixture.h"
#include "script/actions/LogActions.h"
#include "writer/LogActions.h"
#include "writer/VarActions.h"

namespace {

namespace logs = writer::logs;
namespace var = writer::var;

class LogActions : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        g_console = &console;
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before that member is
        // destroyed.
        g_console = nullptr;
        ActionFixture::TearDown();
    }
    Console console;
    Script script;
};

TEST_F(LogActions, ConsoleFontTakesANumberOrAVariableHoldingOne) {
    script.vars.PushBack(new Var("%font", "3"));
    struct Case {
        const char* name;
        writer::Bytes record;
        int32_t expected;
    } cases[] = {
        {"a number", logs::LogSet(0, {"3"}), 3},
        {"a variable", logs::LogSet(0, {"%font"}), 3},
        {"only the first argument", logs::LogSet(0, {"5", "9"}), 5},
        {"not a number", logs::LogSet(0, {"abc"}), 0},
        {"mode 1 changes nothing", logs::LogSet(1, {"4"}), -1},
        {"no arguments change nothing", logs::LogSet(0, {}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 marks an untouched font. It separates `abc`, which sets 0, from mode 1 and the empty
        // argument list, which leave the -1 in place.
        console.fontIndex = -1;
        Run(script, {c.record});
        EXPECT_EQ(console.fontIndex, c.expected);
    }
}

// The set-variable stands last, so `after` in slot 1 shows that none of the five records before it
// blocked or ended the group.
TEST_F(LogActions, TheOthersLoadRunWithoutEffectAndTheGroupGoesOn) {
    Run(script, {logs::Log(2, 10, 20), logs::LogObject("o", 1, 2), logs::LogVar("%x", 3, 4, "%d"),
                 logs::LogInfo("a", "b"), logs::LogGlobal("c", "d"), var::SetVar({"v1"}, kVarSet, "after")});
    EXPECT_EQ(slot(1), "after");
    EXPECT_EQ(script.queue.count, 0);
    EXPECT_EQ(script.updates.count, 0);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(console.fontIndex, -1);
}

TEST_F(LogActions, RecordsRoundTripAndCopiesOwnTheirTexts) {
    struct Case {
        const char* name;
        writer::Bytes bytes;
        std::function<void(const ActionData&)> check;
    } cases[] = {
        {"log", logs::Log(-1, 7, 8),
         [](const ActionData& d) {
             auto& r = dynamic_cast<const ActionDataLog&>(d);
             EXPECT_EQ(r.mode, -1);
             EXPECT_EQ(r.x, 7);
             EXPECT_EQ(r.y, 8);
         }},
        {"object", logs::LogObject("t", 5, 6),
         [](const ActionData& d) {
             auto& r = dynamic_cast<const ActionDataLogObject&>(d);
             EXPECT_EQ(r.object, "t");
             EXPECT_EQ(r.y, 6);
         }},
        {"var", logs::LogVar("%hp", 1, 2, "hp %s"),
         [](const ActionData& d) {
             auto& r = dynamic_cast<const ActionDataLogVar&>(d);
             EXPECT_EQ(r.variable, "%hp");
             EXPECT_EQ(r.format, "hp %s");
         }},
        {"info", logs::LogInfo("one", "two"),
         [](const ActionData& d) { EXPECT_EQ(dynamic_cast<const ActionDataLogInfo&>(d).second, "two"); }},
        {"global", logs::LogGlobal("g1", "g2"),
         [](const ActionData& d) { EXPECT_EQ(dynamic_cast<const ActionDataLogGlobal&>(d).first, "g1"); }},
        {"set", logs::LogSet(0, {"%font", "x"}),
         [](const ActionData& d) {
             EXPECT_EQ(dynamic_cast<const ActionDataLogSet&>(d).args, (std::vector<std::string>{"%font", "x"}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer::Bytes file = c.bytes;
        // A number follows the record in the stream. The position after loading must equal the
        // record's own size, so reading too little or too much is caught.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        auto record = ActionData::Load(*stream);
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size()));
        auto copy = record->Clone();
        // The source is destroyed before the check, so a copy that still pointed at its texts
        // would not pass for an independent one.
        record.reset();
        c.check(*copy);
    }
}

}  // namespace
