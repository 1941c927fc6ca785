/*
 * Checks how Script turns a name into a value. The first character picks the place: $ for the
 * game, # for the level, % for the running script, & for its screen and @ for the owner, while v,
 * V and m lead to slots, registers and the cursor. The fixture puts known variables in each scope
 * and points the shared static state at its own members. Tests then read, set, change, add and
 * remove through Script's static functions and count the "Can't find var" lines in the log.
 */
#include <gtest/gtest.h>

#include "core/Console.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/Script.h"
#include "support/TempContent.h"

namespace {

// A script with a screen, for the "&" scope.
class ScreenScript : public Script {
public:
    // Returns the screen the test has set, or null if there is none, in which case "&" names have
    // no list to search.
    Script* GetScreen() override { return screen; }
    Script* screen = nullptr;
};

// Holds one script for each scope, so a value read back tells which list was searched. The level,
// the game and the log path are shared static state and must be reset after each test.
class VarScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Console::SetLogPath(temp.path("Console.txt"));
        Script::ResetShared();
        // The globals point at members of this fixture, so TearDown has to clear them before those
        // members are destroyed.
        g_game = &game;
        Script::SetLevelScript(&level);
        running.screen = &screen;
        game.vars.PushBack(new Var("$score", "120"));
        // A duplicate name, there to show that a lookup stops at the first match.
        game.vars.PushBack(new Var("$score", "second"));
        level.vars.PushBack(new Var("#lives", "3"));
        running.vars.PushBack(new Var("%name", "Hero"));
        screen.vars.PushBack(new Var("&page", "2"));
        owner.vars.PushBack(new Var("@hp", "77"));
    }
    void TearDown() override {
        g_game = nullptr;
        Script::SetLevelScript(nullptr);
        Script::ResetShared();
        Console::SetLogPath("");
    }
    std::string log() { return temp.exists("Console.txt") ? temp.read(temp.path("Console.txt")) : ""; }
    // Counts occurrences in the whole log so far. The log grows during a test, so callers that
    // check one call compare the counts before and after it.
    int count(const std::string& needle) {
        std::string text = log();
        int n = 0;
        for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
        return n;
    }

    TempContent temp;
    Game game;
    Script level, screen, owner;
    ScreenScript running;
};

// One name to evaluate and the text it should give. A scoped name that is not found gives itself
// back, so the reported flag is what tells a failed lookup from plain text.
struct EvalCase {
    const char* text;
    const char* expected;
    bool reported;  // prints "Can't find var [text]"
};

TEST_F(VarScopeTest, EvalTable) {
    // The registers point at variables, while the slots set below hold text of their own. Register
    // 3 is left unset to show the -1 of an empty one.
    Var reg("%r", "5");
    Script::SetRegister(4, &reg);
    Script::SetSlotText(3, "three");
    Script::SetSlotText(kSlotVs, "Stop");
    const EvalCase cases[] = {
        {"$score", "120", false},  // the first of two wins
        {"!score", "!score", false},  // no scope: itself, silently
        {"$Score", "$Score", true},
        {"#lives", "3", false},
        {"%name", "Hero", false},
        {"&page", "2", false},
        {"@hp", "77", false},
        {"@name", "@name", true},  // scope character chooses the list
        {"%hp", "%hp", true},
        {"$nowhere", "$nowhere", true},  // missing in every scope:
        {"#nowhere", "#nowhere", true},
        {"%nowhere", "%nowhere", true},
        {"&nowhere", "&nowhere", true},
        {"@nowhere", "@nowhere", true},
        {"V3", "-1", false},  // empty register
        {"V4", "5", false},
        {"V4anything", "5", false},
        {"Vx", "Vx", false},  // names no register
        {"Victory", "Victory", false},
        {"v3", "three", false},
        {"vs", "Stop", false},
        {"v12", "v12", false},  // three characters: no slot
        {"vx", "vx", false},    // names no slot
        {"mx", "0", false},
        {"my", "0", false},
        {"mz", "mz", false},
        {"42", "42", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // The closing bracket is part of the search text, so a name is not counted when it merely
        // begins a longer one.
        int before = count(std::string("Can't find var [") + c.text + "]");
        EXPECT_STREQ(Script::Eval(c.text, &running, &owner), c.expected) << c.text;
        int after = count(std::string("Can't find var [") + c.text + "]");
        EXPECT_EQ(after - before, c.reported ? 1 : 0) << c.text;
    }
}

// A scope can be missing altogether: no level, a script without a screen, or no owner. Each lookup
// then has to give null instead of following a null pointer.
TEST_F(VarScopeTest, ScopesWithoutAListFindNothing) {
    Script::SetLevelScript(nullptr);
    Script plain;
    EXPECT_EQ(Script::FindVar("#lives", &running, &owner), nullptr);
    EXPECT_EQ(Script::FindVar("&page", &plain, &owner), nullptr);
    EXPECT_EQ(Script::FindVar("@hp", &running, nullptr), nullptr);
    EXPECT_STREQ(Script::Eval("@hp", &running, nullptr), "@hp");
    EXPECT_EQ(count("Can't find var [#lives]"), 1);
}

TEST_F(VarScopeTest, CursorPositionGoesThroughTheResultSlot) {
    Input input;
    g_input = &input;
    // The fractions show that positions are cut toward zero: 12.7 gives 12, and -3.5 gives -3
    // where rounding down would give -4.
    input.cursorX = 12.7f;
    input.cursorY = -3.5f;
    // Only the first two characters choose the cursor axis. The returned pointer is the result
    // slot itself, so a caller that needs both coordinates must copy the first before it asks for
    // the second.
    const char* x = Script::Eval("mxtra", &running, &owner);
    EXPECT_EQ(x, Script::GetSlot(kSlotResult));
    EXPECT_STREQ(x, "12");
    EXPECT_STREQ(Script::Eval("my", &running, &owner), "-3");
    EXPECT_STREQ(x, "-3") << "the next evaluation overwrites the slot";
    // The Input object is local to this test, so the global must not keep pointing at it.
    g_input = nullptr;
}

TEST_F(VarScopeTest, SetVarTable) {
    // A missing scoped name is reported by the lookup and by the set.
    Script::SetVar("%missing", "1", &running, &owner);
    EXPECT_EQ(count("Can't find var [%missing]"), 2);
    Script::SetVar("v3", "12", &running, &owner);
    EXPECT_STREQ(Script::GetSlot(3), "12");
    // Two characters are enough to name the slot. The value is evaluated first, so the slot
    // receives Hero and not the text %name.
    Script::SetVar("vs_long_name", "%name", &running, &owner);
    EXPECT_STREQ(Script::GetSlot(kSlotVs), "Hero");
    Script::SetVar("vx", "1", &running, &owner);
    // Evaluating vx is silent, but setting it is reported, because there is nowhere to store the
    // value.
    EXPECT_EQ(count("Can't find var [vx]"), 1);
    Script::SetVar("$score", "#lives", &running, &owner);
    EXPECT_STREQ(Script::Eval("$score", &running, &owner), "3");
    Script::SetVar("v1", std::string(40, 'y').c_str(), &running, &owner);
    // A slot holds at most 31 characters, and the rest of the 40 are dropped.
    EXPECT_EQ(std::string(Script::GetSlot(1)), std::string(31, 'y'));
}

TEST_F(VarScopeTest, ApplyOnScratchSlots) {
    Script::SetSlotText(1, "10");
    Script::ApplyVar("v1", "5", kVarAdd, &running, &owner);
    EXPECT_STREQ(Script::GetSlot(1), "15");
    // The operand is evaluated like any other name: #lives is 3, so 15 becomes 45.
    Script::ApplyVar("v1", "#lives", kVarMultiply, &running, &owner);
    EXPECT_STREQ(Script::GetSlot(1), "45");
    Script::ApplyVar("v1", "x", kVarAppend, &running, &owner);
    EXPECT_STREQ(Script::GetSlot(1), "45x");
    Script::ApplyVar("v1", "10", kVarTruncate, &running, &owner);
    // Truncating does not apply to slots: the text stays as it was, while a variable holding 37
    // would become 30.
    EXPECT_STREQ(Script::GetSlot(1), "45x");
    Script::SetSlotText(2, std::string(30, 'a').c_str());
    Script::ApplyVar("v2", "bcd", kVarAppend, &running, &owner);
    // Thirty characters leave room for one more, so only the b of bcd is kept.
    EXPECT_EQ(std::string(Script::GetSlot(2)), std::string(30, 'a') + "b");
    Script::ApplyVar("%name", "!", kVarAppend, &running, &owner);
    EXPECT_STREQ(Script::Eval("%name", &running, &owner), "Hero!");
    Script::ApplyVar("q", "1", kVarAdd, &running, &owner);  // nothing, silently
}

TEST_F(VarScopeTest, RegisterOfADeletedVariableReadsEmpty) {
    auto var = std::make_unique<Var>("%tmp", "9");
    Script::SetRegister(2, var.get());
    EXPECT_STREQ(Script::Eval("V2", &running, &owner), "9");
    var.reset();
    // A register does not keep its variable alive. Once the variable is deleted the register reads
    // null, and evaluating it gives -1 as for one never set.
    EXPECT_EQ(Script::GetRegister(2), nullptr);
    EXPECT_STREQ(Script::Eval("V2", &running, &owner), "-1");
    Script::SetRegister(10, &game.vars.head->value[0]);  // out of range: ignored
    EXPECT_EQ(Script::GetRegister(10), nullptr);
}

// The first name is looked up in its scope, and each later one is evaluated and then sought among
// the sub-variables. Here v0 holds sword, so the path ends at that child.
TEST_F(VarScopeTest, PathsFollowEvaluatedSubNames) {
    Var* inv = game.vars.head->value;
    inv->AddSub(new Var("sword", "1"));
    Script::SetSlotText(0, "sword");
    EXPECT_EQ(Script::FindVarPath({"$score", "v0"}, &running, &owner), inv->subs.head->value);
    EXPECT_EQ(Script::FindVarPath({"$score", "shield"}, &running, &owner), nullptr);
    EXPECT_EQ(Script::FindVarPath({}, &running, &owner), nullptr);
    EXPECT_STREQ(Script::EvalPath({"$score", "v0"}, &running, &owner), "1");
    EXPECT_STREQ(Script::EvalPath({"v0"}, &running, &owner), "sword");
    // A broken path gives an empty text, unlike Eval, which gives back the name it could not find.
    EXPECT_STREQ(Script::EvalPath({"$score", "shield"}, &running, &owner), "");
}

TEST_F(VarScopeTest, AddAndRemoveFollowTheStoredName) {
    Var* added = Script::AddVar(std::make_unique<Var>("#new", "1"), &running);
    // The new variable goes to the end of the list that its own first character selects, here the
    // level's.
    EXPECT_EQ(level.vars.tail->value, added);
    // Variables cannot be added to the owner's scope or without a scope character. The result is
    // null, so callers must check it before use.
    EXPECT_EQ(Script::AddVar(std::make_unique<Var>("@x", "1"), &running), nullptr);
    EXPECT_EQ(Script::AddVar(std::make_unique<Var>("plain", "1"), &running), nullptr);
    Script::AddVar(std::make_unique<Var>("&n", "1"), &running);
    EXPECT_EQ(screen.vars.count, 2);
    Var stray("#stray", "");
    // Removal goes by the object and not by the name alone. This one lives on the stack and is in
    // no list, so it must be left untouched.
    Script::RemoveVar(&stray, &running);  // not in the list: nothing
    Script::RemoveVar(added, &running);
    EXPECT_EQ(level.vars.count, 1);
}

TEST_F(VarScopeTest, SlotsClearAndCutAndIgnoreBadIndexes) {
    for (int i = 0; i < kSlotCount; ++i) Script::SetSlotInt(i, i);
    Script::ClearSlots();
    for (int i = 0; i < kSlotResult; ++i) EXPECT_STREQ(Script::GetSlot(i), "") << i;
    // ClearSlots stops before the result slot, which still holds the 11 the loop wrote there.
    EXPECT_STREQ(Script::GetSlot(kSlotResult), "11");
    // Index 12 is just past the last slot. Bad indexes read as empty text, never as null, so the
    // result can be used as a string directly.
    EXPECT_STREQ(Script::SetSlotInt(12, 5), "");
    EXPECT_STREQ(Script::GetSlot(-1), "");
    EXPECT_STREQ(Script::SetSlotInt(0, -17), "-17");
}

}  // namespace
