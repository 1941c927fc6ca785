/*
 * Drives the script's variable actions end to end: writer functions encode records as bytes, the
 * fixture runs them on a script, and the checks read back variable lists, sub-variables, slots,
 * registers and logged messages. Variables live in a script's or the game's list, while slots and
 * registers are reached through static Script calls and carry over from one run to the next, so
 * loops over cases clear or refill them first. Actions that wait stay in the script's queue until
 * StepQueue is called. The last test skips execution and checks only that records load, clone and
 * keep their fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "script/actions/ActionFixture.h"
#include "script/actions/VarActions.h"
#include "writer/FlowActions.h"
#include "writer/VarActions.h"

namespace {

namespace var = writer::var;
namespace flow = writer::flow;
using writer::Bytes;

// Make hands back a plain pointer to a variable that the script's list holds. It lets a test check
// that exact object later, but it must not be used once the variable has been deleted from the
// list.
class VarActions : public ActionFixture {
protected:
    // A "%" variable of the running script with the given sub-variables
    // (name, value pairs).
    Var* Make(const char* name, const char* value, std::vector<std::pair<const char*, const char*>> subs = {}) {
        // Built directly rather than through an AddVar record, since sub-variables can then be
        // attached before the variable enters the list. Names are not checked for duplicates.
        Var* v = new Var(name, value);
        for (auto& s : subs) v->AddSub(new Var(s.first, s.second));
        script.vars.PushBack(v);
        return v;
    }
    Script script;
};

// One SetVar on "%x": the variable starts with the text in before, op and operand go into the
// record, and after is the exact text expected, numbers included.
struct SetCase {
    const char* name;
    const char* before;
    int32_t op;
    const char* operand;
    const char* after;
};

TEST_F(VarActions, SetVarOperationsOnAVariableAndOnAScratchText) {
    // Truncating drops the remainder: 37 loses 7 and gives 30, and -37 gives -30, not -40. The
    // next multiple of 10 after 37 is 40. Operator 9 is unknown, so its operand is ignored, yet
    // "12abc" is still rewritten as 12. In the last row 28 characters plus 6 would make 34, so
    // only "abc" fits within 31.
    const SetCase cases[] = {
        {"set", "7", kVarSet, "hello", "hello"},
        {"add", "3", kVarAdd, "2", "5"},
        {"subtract", "3", kVarSubtract, "5", "-2"},
        {"append", "ab", kVarAppend, "cd", "abcd"},
        {"multiply", "-4", kVarMultiply, "6", "-24"},
        {"truncate", "37", kVarTruncate, "10", "30"},
        {"truncate toward zero", "-37", kVarTruncate, "10", "-30"},
        {"next multiple", "37", kVarNextMultiple, "10", "40"},
        {"truncate by zero keeps the value", "37", kVarTruncate, "0", "37"},
        {"unknown rewrites as integer", "12abc", 9, "1", "12"},
        {"append is cut to 31", "0123456789012345678901234567", kVarAppend, "abcdef",
         "0123456789012345678901234567abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding a name twice keeps both variables and lookups find the first, so a leftover "%x"
        // would receive this case's SetVar in place of the new one.
        script.vars.DeleteAll();
        Run(script, {var::AddVar("%x", c.before), var::SetVar({"%x"}, c.op, c.operand)});
        // Must stop the test on null, because the next line reads through the pointer.
        ASSERT_NE(FindOwn(script, "%x"), nullptr);
        EXPECT_STREQ(FindOwn(script, "%x")->value, c.after);
    }
    // Slots take set, add, subtract, append and multiply; rounding leaves them.
    Run(script, {var::SetVar({"v3"}, kVarSet, "ab"), var::SetVar({"v3"}, kVarAppend, "cd")});
    EXPECT_EQ(slot(3), "abcd");
    Run(script, {var::SetVar({"vs"}, kVarSet, "37"), var::SetVar({"vs"}, kVarTruncate, "10")});
    // A variable holding 37 would become 30 here; the slot keeps its text.
    EXPECT_EQ(slot(kSlotVs), "37");
}

TEST_F(VarActions, SetVarOnAPathChangesTheSubVariableOrReportsTheFirstName) {
    Var* list = Make("%list", "", {{"a", "1"}, {"b", "2"}});
    // The path walks from "%list" to its sub-variable b, so 2 + 40 gives 42 there while a keeps
    // its 1.
    Run(script, {var::SetVar({"%list", "b"}, kVarAdd, "40")});
    EXPECT_EQ(Describe(*list), "a=1 b=42");
    Run(script, {var::SetVar({"%list", "zz"}, kVarSet, "1")});
    // The message names the first step of the path although "%list" exists and it is "zz" that is
    // missing. The failed set doesn't create "zz" either, as the unchanged description shows.
    EXPECT_EQ(count("Can't find var [%list]"), 1);
    EXPECT_EQ(Describe(*list), "a=1 b=42");
    Run(script, {var::SetVar({}, kVarSet, "1")});  // an empty path finds nothing
}

// The left side is a path, which may be a plain literal such as {"9"}; the right side is a single
// text that may also name a variable. holds tells which branch must run.
struct IfCase {
    const char* name;
    var::Path path;
    int32_t op;
    const char* value;
    bool holds;
};

TEST_F(VarActions, IfVarConditionTable) {
    Make("%ten", "10");
    Make("%word", "abc");
    Make("%list", "", {{"a", "5"}});
    // Ordering compares numbers: as texts, "10" would come before "9" and the first two rows would
    // turn out the other way. Equality compares texts. A text without digits counts as 0, so "abc"
    // >= 0 holds. A path that finds nothing makes even "not equal" fail, and kIfSameVar asks
    // whether both sides are the same variable, not whether their values match.
    const IfCase cases[] = {
        {"10 < 9 is false", {"%ten"}, kIfLess, "9", false},
        {"9 < 10 as numbers", {"9"}, kIfLess, "%ten", true},
        {"texts 10 and 9 differ", {"%ten"}, kIfEqual, "9", false},
        {"same text", {"%ten"}, kIfEqual, "10", true},
        {"not equal", {"%ten"}, kIfNotEqual, "9", true},
        {"greater", {"%ten"}, kIfGreater, "9", true},
        {"less or equal", {"%ten"}, kIfLessOrEqual, "10", true},
        {"no digits >= 0", {"%word"}, kIfGreaterOrEqual, "0", true},
        {"text comparison is case-sensitive", {"%word"}, kIfEqual, "ABC", false},
        {"a sub-variable by path", {"%list", "a"}, kIfEqual, "5", true},
        {"a path that finds nothing fails", {"%list", "zz"}, kIfNotEqual, "5", false},
        {"exists: same variable on both sides", {"%ten"}, kIfSameVar, "%ten", true},
        {"exists: missing", {"%nope"}, kIfSameVar, "%nope", false},
        {"exists: two different variables", {"%ten"}, kIfSameVar, "%word", false},
        {"unknown operator never holds", {"%ten"}, 7, "10", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each branch writes its own word, so with the slot emptied first, a case where neither
        // branch ran can't pass on the previous case's result.
        Script::SetSlotText(kSlotVs, "");
        Run(script, {var::IfVar(c.path, c.op, c.value, {var::SetVar({"vs"}, kVarSet, "then")},
                                {var::SetVar({"vs"}, kVarSet, "else")})});
        EXPECT_EQ(slot(kSlotVs), c.holds ? "then" : "else");
    }
    // At least one rather than exactly one, since "%nope" stands on both sides of its case and may
    // be reported more than once.
    EXPECT_GE(count("Can't find var [%nope]"), 1);
}

TEST_F(VarActions, ReturnInsideABranchEndsTheGroupHoldingTheIfVar) {
    // Return comes after the v1 assignment, so v1 is written, but it also ends the outer group and
    // the v2 assignment is skipped.
    Run(script, {var::IfVar({"1"}, kIfEqual, "1", {var::SetVar({"v1"}, kVarSet, "in"), flow::Return()}),
                 var::SetVar({"v2"}, kVarSet, "after")});
    EXPECT_EQ(slot(1), "in");
    EXPECT_EQ(slot(2), "");
    // An else branch without a list does nothing and the group goes on.
    Run(script, {var::IfVar({"1"}, kIfEqual, "2", {flow::Return()}), var::SetVar({"v2"}, kVarSet, "after")});
    // 1 = 2 is false, so the Return in the then list is not reached and v2 is set this time.
    EXPECT_EQ(slot(2), "after");
}

TEST_F(VarActions, BlockingActionInABranchQueuesTheRestOfTheBranchOnly) {
    // WaitFrame holds back only what follows it in the branch. The outer group goes on at once, so
    // v2 is set before v1 even though its record comes later.
    Run(script, {var::IfVar({"1"}, kIfEqual, "1", {flow::WaitFrame(), var::SetVar({"v1"}, kVarSet, "late")}),
                 var::SetVar({"v2"}, kVarSet, "now")});
    EXPECT_EQ(slot(2), "now");
    EXPECT_EQ(slot(1), "");
    // The wait and the assignment behind it are both queued, and a single StepQueue finishes the
    // two.
    EXPECT_EQ(script.queue.count, 2);
    script.StepQueue();
    EXPECT_EQ(slot(1), "late");
    EXPECT_EQ(script.queue.count, 0);
}

TEST_F(VarActions, IfVarCloneOwnsItsNestedRecords) {
    Bytes b = var::IfVar({"%a", "b"}, kIfLess, "3", {var::AddVar("%x", "1"), var::SortVar("%x")},
                         {var::RemoveVar("%y")});
    auto stream = OpenBytes(b);
    auto record = ActionData::Load(*stream);
    // Nested lists make the record's length variable, so ending exactly at the last byte shows
    // that both branches were read in full.
    EXPECT_EQ(stream->Tell(), static_cast<int32_t>(b.size()));
    auto copy = record->Clone();
    // The original goes before the copy is looked at; a nested record shared between the two would
    // be gone by the checks below.
    record.reset();
    auto& c = dynamic_cast<ActionDataIfVar&>(*copy);
    EXPECT_EQ(c.path, (VarPath{"%a", "b"}));
    // The sizes are asserted because the lines below index into both lists.
    ASSERT_EQ(c.thenActions.size(), 2u);
    ASSERT_EQ(c.elseActions.size(), 1u);
    EXPECT_EQ(dynamic_cast<ActionDataAddVar&>(*c.thenActions[0]).name, "%x");
    EXPECT_EQ(dynamic_cast<ActionDataRemoveVar&>(*c.elseActions[0]).name, "%y");
}

TEST_F(VarActions, AddVarAddsToTheScopeListAndTwiceGivesTwo) {
    Run(script, {var::AddVar("%a", "3"), var::AddVar("%a", "4"), var::AddVar("$g", "%a"), var::AddVar("@o", "1"),
                 var::AddInventory("%bag")});
    // The three are both "%a" and "%bag". "$g" goes to the game's list, and "@o" doesn't count
    // among the script's own.
    EXPECT_EQ(script.vars.count, 3);
    EXPECT_STREQ(script.vars.head->value->value, "3");
    ASSERT_NE(FindOwn(*game, "$g"), nullptr);
    // The value "%a" was resolved when the variable was added, giving "3" from the first "%a" and
    // not the literal text.
    EXPECT_STREQ(FindOwn(*game, "$g")->value, "3");  // lookups find the first
    EXPECT_NE(dynamic_cast<VarInventory*>(FindOwn(script, "%bag")), nullptr);
}

TEST_F(VarActions, GetSubVarAtCountsFromZeroAndLeavesTheRegisterPastTheEnd) {
    Make("%list", "", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    Make("%empty", "");
    // Belongs to no list, so finding its address in the register afterwards proves that the action
    // didn't write to it.
    Var marker("%m", "");
    struct Case {
        const char* index;
        const char* list;
        // With three entries, index 3 is already past the end and leaves the register alone, while
        // a negative index such as -4 gives the first entry. An empty list clears the register at
        // index 0, but a missing list leaves it as it was.
        const char* expected;  // the register's name, "marker" or "none"
    } cases[] = {
        {"0", "%list", "a"}, {"1", "%list", "b"},      {"-4", "%list", "a"}, {"5", "%list", "marker"},
        {"3", "%list", "marker"}, {"0", "%empty", "none"}, {"0", "%gone", "marker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " at " + c.index);
        Script::SetRegister(4, &marker);
        Run(script, {var::GetSubVarAt(4, {c.list}, c.index)});
        Var* r = Script::GetRegister(4);
        std::string got = !r ? "none" : r == &marker ? "marker" : r->name;
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(VarActions, GetSubVarTakesTheSmallestAndTheEarliestOnATie) {
    Make("%list", "", {{"30", "4"}, {"20", "2"}, {"10", "2"}});
    // The first argument is the register, the second the mode. In mode 0 the values 4, 2, 2 tie at
    // 2, and "20" wins as the earlier one. Mode 1 gives "10", which has the smallest name.
    Run(script, {var::GetSubVar(0, 0, {"%list"}), var::GetSubVar(1, 1, {"%list"})});
    ASSERT_NE(Script::GetRegister(0), nullptr);
    EXPECT_STREQ(Script::GetRegister(0)->name, "20");
    ASSERT_NE(Script::GetRegister(1), nullptr);
    EXPECT_STREQ(Script::GetRegister(1)->name, "10");
    Run(script, {var::GetSubVar(0, 2, {"%list"})});  // unknown mode: unchanged
    EXPECT_STREQ(Script::GetRegister(0)->name, "20");
    // Out of range registers name nothing and hold nothing.
    Run(script, {var::GetSubVar(10, 0, {"%list"}), var::GetSubVar(-1, 0, {"%list"}), var::GetVar(99, {"%list"})});
    EXPECT_EQ(Script::GetRegister(10), nullptr);
}

TEST_F(VarActions, GetVarAndCountReachSubVariablesThroughRegisters) {
    Var* tree = Make("%tree", "", {{"a", "1"}});
    tree->subs.head->value->AddSub(new Var("x", "7"));
    tree->subs.head->value->AddSub(new Var("y", "8"));
    // "V2" stands for the variable held in register 2 and can start a longer path, so {"V2", "y"}
    // reaches a level below "%tree" and turns 8 into 9.
    Run(script, {var::GetVar(2, {"%tree", "a"}), var::GetSubVarCount(5, {"V2"}), var::GetSubVarCount(12, {"V2"}),
                 var::SetVar({"V2", "y"}, kVarAdd, "1")});
    // Compares addresses: the register refers to the variable in the tree, not to a copy, which is
    // why the SetVar above shows up in the tree itself.
    ASSERT_EQ(Script::GetRegister(2), tree->subs.head->value);
    EXPECT_EQ(slot(5), "2");
    EXPECT_EQ(Describe(*tree), "a=1[x=7 y=9]");
    Run(script, {var::GetVar(2, {"%tree", "nope"})});
    // Unlike GetSubVarAt with an index past the end, a GetVar that finds nothing empties the
    // register.
    EXPECT_EQ(Script::GetRegister(2), nullptr);
}

TEST_F(VarActions, SortVarLargestFirstKeepingEqualOnesInOrder) {
    // b and d share the value 3 with c between them, so the result shows both the descending order
    // and that b stays ahead of d.
    Var* list = Make("%list", "", {{"a", "1"}, {"b", "3"}, {"c", "2"}, {"d", "3"}});
    Run(script, {var::SortVar("%list")});
    EXPECT_EQ(Describe(*list), "b=3 d=3 c=2 a=1");
}

TEST_F(VarActions, CopyVarAppendsDeepCopiesAndKeepsTheDestination) {
    Var* source = Make("%src", "s", {{"a", "1"}});
    source->subs.head->value->AddSub(new Var("x", "9"));
    Var* dest = Make("%dst", "keep", {{"old", "0"}});
    // Only the sub-variables of the source are appended, not its value "s". Copying "%dst" onto
    // itself must take just the two entries present at the start, old and a; taking in entries as
    // they are appended would never end.
    Run(script, {var::CopyVar("%dst", {"%src"}), var::CopyVar("%dst", {"%dst"})});
    EXPECT_STREQ(dest->value, "keep");
    EXPECT_EQ(Describe(*dest), "old=0 a=1[x=9] old=0 a=1[x=9]");
    // Emptying the source must not reach the copies, including the nested x one level down.
    source->subs.DeleteAll();
    EXPECT_EQ(Describe(*dest), "old=0 a=1[x=9] old=0 a=1[x=9]");
}

TEST_F(VarActions, AddAndRemoveSubVariables) {
    Var* list = Make("%list", "");
    Make("%n", "k");
    // "%n" is resolved, so the first sub-variable is named k. The pair list has an odd length and
    // its last name gets an empty value. Of the two entries named p, removal takes the earlier
    // one, with value 1, and leaves "p=again".
    Run(script, {var::AddSubVar("%list", "%n", "v"), var::AddSubVars("%list", {"p", "1", "q", "2", "odd"}),
                 var::AddSubVar("%list", "p", "again"), var::RemoveSubVar({"%list"}, "p")});
    EXPECT_EQ(Describe(*list), "k=v q=2 odd= p=again");
    Run(script, {var::AddSubVar("%missing", "a", "b")});
    EXPECT_EQ(count("Can't find var [%missing]"), 1);
}

TEST_F(VarActions, RemoveVarTakesTheOwnersVariableNotTheRunningScripts) {
    Script owner;
    owner.vars.PushBack(new Var("%hp", "owner"));
    Make("%hp", "running");
    // The last argument makes owner the script's owner for this run. Both scripts hold a "%hp", so
    // removing the wrong one would show in the checks.
    Run(script, {var::RemoveVar("%hp")}, &owner);
    EXPECT_EQ(owner.vars.count, 0);
    ASSERT_NE(FindOwn(script, "%hp"), nullptr);
    // A register names a variable that goes from the list its name selects.
    Var* gone = Make("%r", "1");
    Script::SetRegister(3, gone);
    Run(script, {var::RemoveVar("V3")});
    EXPECT_EQ(FindOwn(script, "%r"), nullptr);
    // The register is emptied along with the removal, so it doesn't go on pointing at a deleted
    // variable.
    EXPECT_EQ(Script::GetRegister(3), nullptr);
}

TEST_F(VarActions, WaitVarBlocksUntilTheValueAndFindsALaterVariable) {
    // At this point "%flag" doesn't exist. The wait treats that as not yet fulfilled and stays in
    // the queue.
    Run(script, {var::WaitVar("%flag", "go"), var::SetVar({"v1"}, kVarSet, "done")});
    EXPECT_EQ(slot(1), "");
    script.StepQueue();
    EXPECT_EQ(slot(1), "");
    Var* flag = Make("%flag", "wait");
    script.StepQueue();
    EXPECT_EQ(slot(1), "");
    // Deleted and made again: looked up again.
    script.vars.DeleteValue(flag);
    // The wait has already seen the earlier "%flag", which is now deleted. A pointer kept from
    // that step would be stale, so the wait can only end here by searching by name again.
    Make("%flag", "go");
    script.StepQueue();
    EXPECT_EQ(slot(1), "done");
    EXPECT_EQ(script.queue.count, 0);
}

// Each visit appends the visited value to "%seen".
struct ForeachCase {
    const char* name;
    // Records added to the visit group after the one that notes the visited value, so they can
    // change the list or the register in mid-walk.
    std::vector<Bytes> handler;
    const char* seen;
    const char* last;  // the register afterwards; "" for empty
};

TEST_F(VarActions, ForeachSurvivesHandlersThatChangeTheWalkedVariable) {
    // The walk must depend neither on the register nor on the visited entry staying alive:
    // clearing the one or removing the other still leads on to b and c. A removed next entry is
    // skipped, removing "%list" ends the walk after a, and the z entries added on the way are not
    // visited.
    const ForeachCase cases[] = {
        {"visits each in order", {}, "a b c", "c"},
        {"removing the visited one", {var::RemoveSubVar({"%list"}, "V0")}, "a b c", ""},
        {"removing the next one", {var::IfVar({"V0"}, kIfEqual, "a", {var::RemoveSubVar({"%list"}, "b")})}, "a c",
         "c"},
        {"removing the whole variable", {var::RemoveVar("%list")}, "a", ""},
        {"adding one each time ends", {var::AddSubVar("%list", "z", "z")}, "a b c", "c"},
        {"clearing the register", {var::GetVar(0, {"%none"})}, "a b c", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.vars.DeleteAll();
        // Name and value are the same letter, so the text read from V0 also serves as the name to
        // remove.
        Make("%list", "", {{"a", "a"}, {"b", "b"}, {"c", "c"}});
        Var* seen = Make("%seen", "");
        writer::Group handler("onVisit");
        // Comes first in the group, because a handler may delete the visited variable and V0 would
        // then have no value to append.
        handler.Add(var::SetVar({"%seen"}, kVarAppend, "V0"));
        for (const auto& h : c.handler) handler.Add(h);
        Load(script, {writer::Group("onTest", {var::ForeachSubVar({"%list"}, 0, "onVisit")}), handler});
        script.RaiseEvent("onTest");
        std::string got = seen->value;
        std::string spaced;
        // Values are single letters, so "abc" becomes "a b c"; the first letter gets no space
        // before it.
        for (char ch : got) spaced += (spaced.empty() ? "" : " ") + std::string(1, ch);
        EXPECT_EQ(spaced, c.seen);
        Var* r = Script::GetRegister(0);
        EXPECT_EQ(r ? std::string(r->name) : "", c.last);
    }
}

TEST_F(VarActions, ForeachOverAMillionSubVariablesVisitsEachOne) {
    constexpr int32_t kSubs = 1000000;
    Var* list = Make("%list", "");
    // Each entry has the value 1, so adding V0 on each visit makes "%n" equal the number of
    // visits.
    for (int32_t i = 0; i < kSubs; ++i) list->AddSub(new Var("s", "1"));
    Make("%n", "0");
    // Each visit runs a further group, as a handler that calls a helper does.
    Load(script, {writer::Group("onTest", {var::ForeachSubVar({"%list"}, 0, "onVisit")}),
                  writer::Group("onVisit", {flow::Run("onCount")}),
                  writer::Group("onCount", {var::SetVar({"%n"}, kVarAdd, "V0")})});
    script.RaiseEvent("onTest");
    EXPECT_EQ(ParseInt(FindOwn(script, "%n")->value), kSubs);
    // Guards against a limit on group runs that would add up over the visits: two further groups
    // start for each entry, and none may be reported as left out.
    EXPECT_EQ(count("not run"), 0) << log();
}

TEST_F(VarActions, ForeachOverNothingRaisesNothing) {
    Make("%empty", "");
    // An empty variable and a missing one are both tried in the same run; a single visit from
    // either would set v1.
    Load(script, {writer::Group("onTest", {var::ForeachSubVar({"%empty"}, 0, "onVisit"),
                                           var::ForeachSubVar({"%gone"}, 0, "onVisit")}),
                  writer::Group("onVisit", {var::SetVar({"v1"}, kVarSet, "ran")})});
    script.RaiseEvent("onTest");
    EXPECT_EQ(slot(1), "");
}

template <class T>
const T& as(const ActionData& d) {
    // The pointer form of the cast gives null for another kind, which becomes an exception, so a
    // record of the wrong type ends the test instead of being read. The returned reference lasts
    // only as long as d.
    auto* p = dynamic_cast<const T*>(&d);
    if (!p) throw std::bad_cast();
    return *p;
}

// Every record reads back its fields, consumes exactly its bytes, and its
// clone stands on its own.
TEST(VarActionRecords, EveryKindRoundTrips) {
    TempContent temp;
    struct Case {
        const char* name;
        Bytes bytes;
        // Receives the clone, not the loaded record, so a field lost in loading or in cloning
        // fails here alike.
        std::function<void(const ActionData&)> check;
    } cases[] = {
        {"add", var::AddVar("%a", "$b"),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataAddVar>(d).value, "$b"); }},
        {"inventory", var::AddInventory("%bag"),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataAddInventory>(d).name, "%bag"); }},
        {"set", var::SetVar({"%a", "x"}, 4, "v1"),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataSetVar>(d).path, (VarPath{"%a", "x"}));
             EXPECT_EQ(as<ActionDataSetVar>(d).operation, 4);
             EXPECT_EQ(as<ActionDataSetVar>(d).value, "v1");
         }},
        {"if", var::IfVar({"%a"}, 6, "%a", {}, {var::SortVar("%s")}),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataIfVar>(d).op, 6);
             // With the then list empty and one entry in the else list, a mix-up of the two lists
             // can't go unnoticed.
             EXPECT_TRUE(as<ActionDataIfVar>(d).thenActions.empty());
             EXPECT_EQ(as<ActionDataIfVar>(d).elseActions.size(), 1u);
         }},
        {"wait", var::WaitVar("%f", "go"), [](const ActionData& d) { EXPECT_EQ(as<ActionDataWaitVar>(d).value, "go"); }},
        {"remove", var::RemoveVar("@x"), [](const ActionData& d) { EXPECT_EQ(as<ActionDataRemoveVar>(d).name, "@x"); }},
        {"remove sub", var::RemoveSubVar({"%l"}, "V0"),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataRemoveSubVar>(d).sub, "V0"); }},
        {"add sub", var::AddSubVar("%l", "k", "v"),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataAddSubVar>(d).sub, "k");
             EXPECT_EQ(as<ActionDataAddSubVar>(d).value, "v");
         }},
        {"add subs", var::AddSubVars("%l", {"a", "1", "b"}),
         [](const ActionData& d) {
             // The odd third name is kept as it is; the record doesn't drop it or add an empty
             // partner.
             EXPECT_EQ(as<ActionDataAddSubVars>(d).pairs, (std::vector<std::string>{"a", "1", "b"}));
         }},
        {"get", var::GetVar(7, {"%l", "a"}),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataGetVar>(d).reg, 7);
             EXPECT_EQ(as<ActionDataGetVar>(d).path.size(), 2u);
         }},
        {"get sub", var::GetSubVar(2, 1, {"%l"}),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataGetSubVar>(d).mode, 1); }},
        {"get sub at", var::GetSubVarAt(3, {"%l"}, "v2"),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataGetSubVarAt>(d).index, "v2"); }},
        {"count", var::GetSubVarCount(11, {"%l"}),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataGetSubVarCount>(d).slot, 11); }},
        {"foreach", var::ForeachSubVar({"%l"}, 9, "onEach"),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataForeachSubVar>(d).reg, 9);
             EXPECT_EQ(as<ActionDataForeachSubVar>(d).event, "onEach");
         }},
        {"copy", var::CopyVar("%d", {"%s", "x"}),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataCopyVar>(d).path, (VarPath{"%s", "x"})); }},
        {"sort", var::SortVar("%s"), [](const ActionData& d) { EXPECT_EQ(as<ActionDataSortVar>(d).name, "%s"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.bytes;
        file.i32(0x5A5A5A5A);  // what follows must be left unread
        auto stream = OpenBytes(file);
        auto record = ActionData::Load(*stream);
        // Compared with the record's own size, not the file's, which is four bytes longer.
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size()));
        auto copy = record->Clone();
        record.reset();
        c.check(*copy);
    }
}

}  // namespace
