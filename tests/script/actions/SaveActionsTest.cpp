/*
 * Runs the script actions that save a variable to a file and load it back, then compares file
 * bytes, variable trees, log lines and the "vs" slot with what is expected. The fixture points the
 * global data at a path in a temporary folder, so the actions and the helpers work on one file.
 * Expected files are built by the writer helpers, which makes the byte layout itself part of the
 * checks. Some cases run in a child process, so that nothing but the file can carry state across,
 * or so that a save can die halfway.
 */
#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "core/Data.h"
#include "core/FileStream.h"
#include "script/actions/ActionFixture.h"
#include "script/actions/SaveActions.h"
#include "support/ChildProcess.h"
#include "writer/SaveFile.h"
#include "writer/VarActions.h"

namespace {

namespace save = writer::save;
using save::Tree;
using writer::Bytes;

// The writer has to scramble with the byte that FileStream uses. With another one the hand-built
// files would not load and the byte comparisons would fail.
constexpr uint8_t kByte = FileStream::kScrambleByte;

class SaveActions : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        data = std::make_unique<Data>();
        // The save path is set before g_data is published, and its folder is made here because
        // mkdir creates one level and the first save expects the folder to be there.
        data->savePath = temp.path("home/Game/Save.dat");
        ::mkdir(temp.path("home/Game").c_str(), 0755);
        g_data = data.get();
    }
    void TearDown() override {
        // The hook is static and would outlive this test, so it is cleared first. g_data is
        // cleared before the object it points to is destroyed.
        SaveFile::SetBeforeRenameHook(nullptr);
        g_data = nullptr;
        data.reset();
        ActionFixture::TearDown();
    }
    // Appends without looking for an existing variable of that name, so two can share a name for a
    // while. The script's list holds the variable; the returned pointer is borrowed and dies with
    // DeleteAll.
    Var* Make(const char* name, const char* value, std::vector<std::pair<const char*, const char*>> subs = {}) {
        Var* v = new Var(name, value);
        for (auto& s : subs) v->AddSub(new Var(s.first, s.second));
        script.vars.PushBack(v);
        return v;
    }
    // A missing file and an empty one both give "", so a comparison with "" cannot tell them
    // apart.
    std::string saved() const { return temp.exists("home/Game/Save.dat") ? temp.read(data->savePath) : ""; }
    void writeSave(const std::vector<uint8_t>& bytes) { writer::WriteFile(data->savePath, bytes); }
    static std::string str(const Bytes& b) { return std::string(b.data.begin(), b.data.end()); }
    // Loads into the variable and gives what "vs" says.
    std::string load(const char* name) {
        // Cleared first, so that an "Ok" left by an earlier load cannot pass for this one. If the
        // action leaves the slot alone, the result is "".
        Script::SetSlotText(kSlotVs, "");
        Run(script, {save::LoadVar(name)});
        return slot(kSlotVs);
    }

    std::unique_ptr<Data> data;
    Script script;
};

TEST_F(SaveActions, TwoRecordsInOrderAndTheAppendedOneLoads) {
    Var* a = Make("%a", "1", {{"x", "2"}});
    Var* b = Make("%b", "B");
    Run(script, {save::SaveVar("%a", false), save::SaveVar("%b", true)});
    EXPECT_EQ(saved(), str(save::SaveFileBytes({{"%a", "1", {{"x", "2", {}}}}, {"%b", "B", {}}}, kByte)));
    // The variable now differs from its record in value and in sub-variables. The load has to put
    // the value back and also drop "extra", while "%a" beside it stays as it was.
    b->SetValue("changed");
    b->AddSub(new Var("extra", "9"));
    EXPECT_EQ(load("%b"), "Ok");
    EXPECT_STREQ(b->value, "B");
    EXPECT_EQ(Describe(*b), "");
    EXPECT_EQ(Describe(*a), "x=2");
}

// Appending adds a record even if the name is already in the file, and a load takes the first
// match from the front. With "old" and then "new" in the file, "old" is loaded. Saving without
// append writes the file anew with a single record.
TEST_F(SaveActions, TheOlderOfANameAppendedTwiceWinsAndReplacingLeavesOneRecord) {
    Var* a = Make("%a", "old");
    Run(script, {save::SaveVar("%a", true)});
    a->SetValue("new");
    Run(script, {save::SaveVar("%a", true)});
    EXPECT_EQ(load("%a"), "Ok");
    EXPECT_STREQ(a->value, "old");
    a->SetValue("only");
    Run(script, {save::SaveVar("%a", false)});
    EXPECT_EQ(saved(), str(save::SaveFileBytes({{"%a", "only", {}}}, kByte)));
    // With the file gone a load fails, yet an append still works and creates a file holding just
    // that one record.
    data->DeleteSaveFile();
    EXPECT_EQ(load("%a"), "Failed");
    Run(script, {save::SaveVar("%a", true)});
    EXPECT_EQ(saved(), str(save::SaveFileBytes({{"%a", "only", {}}}, kByte)));
}

TEST_F(SaveActions, MissingFileRecordOrVariable) {
    Var* a = Make("%a", "keep", {{"s", "1"}});
    EXPECT_EQ(load("%a"), "Failed");
    // The first save finds no variable and logs it, and the second still runs. From here on the
    // file exists with a record for "%a", so the failure of "%b" below comes from the missing
    // record.
    Run(script, {save::SaveVar("%other", false), save::SaveVar("%a", false)});
    EXPECT_EQ(count("Can't find var [%other]"), 1);
    Make("%b", "b");
    EXPECT_EQ(load("%b"), "Failed");  // no record of that name
    // No variable: nothing happens, "vs" keeps what it held.
    Script::SetSlotText(kSlotVs, "before");
    Run(script, {save::LoadVar("%none")});
    EXPECT_EQ(slot(kSlotVs), "before");
    EXPECT_EQ(Describe(*a), "s=1");
}

TEST_F(SaveActions, TheRecordCarriesTheNameTheVariableWasCreatedWith) {
    // A game handler made "%x" on the game; a level saves it through "$x".
    game->vars.PushBack(new Var("%x", "5"));
    Script level;
    Script::SetLevelScript(&level);
    Run(level, {save::SaveVar("$x", false)});
    EXPECT_EQ(saved(), str(save::SaveFileBytes({{"%x", "5", {}}}, kByte)));
    // "$x" does find the variable, or the slot would have stayed empty. The load then searches the
    // file for "$x" while the record is called "%x", so it fails; the same variable loads through
    // "%x".
    Script::SetSlotText(kSlotVs, "");
    Run(level, {save::LoadVar("$x")});
    EXPECT_EQ(slot(kSlotVs), "Failed");
    Run(*game, {save::LoadVar("%x")});
    EXPECT_EQ(slot(kSlotVs), "Ok");
}

// 31 characters, then 100 sub-variables with two of their own each.
void buildBig(Var& big) {
    // This is the longest value that survives a load: a text of 40 bytes is cut to 31 in the
    // damage cases below.
    big.SetValue("0123456789abcdefghijklmnopqrstu");
    // For example i = 3 gives s3 = "21" with left = "L" and right = "3". With the root that makes
    // 1 + 100 + 200 = 301 variables.
    for (int i = 0; i < 100; ++i) {
        Var* sub = new Var(("s" + std::to_string(i)).c_str(), std::to_string(i * 7).c_str());
        sub->AddSub(new Var("left", "L"));
        sub->AddSub(new Var("right", std::to_string(i).c_str()));
        big.AddSub(sub);
    }
}

// One child saves and another loads, so the tree can reach the second through the file alone. The
// parent builds its own copy just to know the expected description.
TEST_F(SaveActions, AThreeLevelTreeRoundTripsAcrossTwoRuns) {
    Var expected("%big", "");
    buildBig(expected);
    const std::string want = Describe(expected);
    ChildResult first = RunInChild([&] {
        Var* big = Make("%big", "");
        buildBig(*big);
        Run(script, {save::SaveVar("%big", false)});
    });
    ASSERT_TRUE(first.exited && first.exitCode == 0) << first.Describe();
    ChildResult second = RunInChild([&] {
        Var* big = Make("%big", "stale", {{"gone", "1"}});
        // The exit code carries the result to the parent: 2 for a failed load, 3 for a wrong
        // value, 4 for wrong sub-variables. The stale value and the "gone" sub must both have been
        // replaced.
        if (load("%big") != "Ok") std::_Exit(2);
        if (std::string(big->value) != "0123456789abcdefghijklmnopqrstu") std::_Exit(3);
        if (Describe(*big) != want) std::_Exit(4);
    });
    EXPECT_TRUE(second.exited && second.exitCode == 0) << second.Describe();
}

// Three levels, siblings after a nested branch and an empty value, so that cuts can fall in every
// kind of place in a tree.
Tree sample() {
    return {"%t", "v", {{"a", "1", {{"deep", "x", {}}}}, {"b", "2", {}}, {"c", "", {}}}};
}

TEST_F(SaveActions, ATreeAtTheDepthLimitRoundTripsAndOneDeeperIsNotSaved) {
    struct Case {
        int32_t depth;  // the variable itself is level 1
        bool saved;
    };
    const Case cases[] = {{70, true}, {Var::kMaxSavedDepth, true}, {Var::kMaxSavedDepth + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        script.vars.DeleteAll();
        Var* old = Make("%deep", "before");
        Run(script, {save::SaveVar("%deep", false)});
        const std::string before = saved();
        // A second "%deep" stands beside the first until "old" is taken out below. The first one
        // was there to put a valid file on disk, which a refused save must leave alone.
        Var* deep = Make("%deep", "root");
        Var* at = deep;
        // Level 1 is the root, so the loop adds depth - 1 variables, each inside the one before.
        // Depth 70 ends with a sub whose value is "70".
        for (int32_t level = 2; level <= c.depth; ++level) {
            Var* sub = new Var("s", std::to_string(level).c_str());
            at->AddSub(sub);
            at = sub;
        }
        // Remove just unlinks the variable, so it has to be deleted here. Afterwards the name can
        // find the deep tree alone.
        script.vars.Remove(old);
        delete old;
        // The count covers earlier cases too, so the difference is what this save logged.
        const int lines = count("Can't save var [%deep]");
        Run(script, {save::SaveVar("%deep", false)});
        EXPECT_EQ(count("Can't save var [%deep]") - lines, c.saved ? 0 : 1);
        if (!c.saved) {
            EXPECT_EQ(saved(), before) << "the old file stays";
            continue;
        }
        // The tree is emptied before loading, so the levels counted below must come from the file.
        deep->subs.DeleteAll();
        EXPECT_EQ(load("%deep"), "Ok");
        int32_t levels = 1;
        for (Var* v = deep; v->subs.head; v = v->subs.head->value) ++levels;
        EXPECT_EQ(levels, c.depth);
    }
}

// A load must read the whole tree before it touches the variable; otherwise some cut would leave a
// new value beside old subs. The "%pre" record in front makes cuts fall in a skipped record, on
// the border between records and inside the wanted one.
TEST_F(SaveActions, AFileCutAtEveryLengthFailsAndChangesNothing) {
    Bytes whole = save::SaveFileBytes({{"%pre", "p", {}}, sample()}, kByte);
    Var* target = Make("%t", "mine", {{"own", "1"}});
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        writeSave(std::vector<uint8_t>(whole.data.begin(), whole.data.begin() + static_cast<long>(cut)));
        EXPECT_EQ(load("%t"), "Failed");
        EXPECT_STREQ(target->name, "%t");
        EXPECT_STREQ(target->value, "mine");
        EXPECT_EQ(Describe(*target), "own=1");
    }
    writeSave(whole.data);
    EXPECT_EQ(load("%t"), "Ok");
    EXPECT_EQ(Describe(*target), "a=1[deep=x] b=2 c=");
}

// A tree nested depth levels deep.
Tree chain(int depth) {
    // The root counts as one level: chain(3) gives "%t" holding n = "1", which holds n = "2".
    Tree t{"%t", "0", {}};
    Tree* at = &t;
    for (int i = 1; i < depth; ++i) {
        at->subs.push_back({"n", std::to_string(i), {}});
        // The pointer stays valid because every vector gets a single element; the next push goes
        // into the vector of the new child.
        at = &at->subs.back();
    }
    return t;
}

// One hand-built file with the answer and value a load of "%t" must give, starting from a target
// that holds "mine".
struct DamageCase {
    const char* name;
    Bytes file;
    const char* answer;
    const char* value;  // the target's value afterwards
};

TEST_F(SaveActions, DamagedFilesFailAndChangeNothing) {
    // A record starts with the position where it ends. At the front of a file that is the body's
    // size plus the 4 bytes of this field, hence the "+ 4" in the cases.
    auto record = [](const Bytes& body, int32_t next) {
        Bytes b;
        b.i32(next).raw(body);
        return b;
    };
    // Name and value without the count of sub-variables, so that each case can add a count of its
    // own.
    auto head = [](const char* name, const char* value) {
        Bytes b;
        save::ScrambledText(b, name, kByte);
        return save::ScrambledText(b, value, kByte);
    };
    Bytes negative = head("%t", "v");
    negative.i32(-1);
    Bytes huge = head("%t", "v");
    huge.i32(0x7FFFFFFF);
    Bytes longText;
    // The length byte promises 200 bytes and 20 follow.
    save::ScrambledText(longText, "%t", kByte).u8(200).raw(std::vector<uint8_t>(20, 1));
    Bytes other = save::SaveFileBytes({{"%o", "o", {}}}, kByte);
    // A good "%t" record follows, so the load would say "Ok" if the reader passed over the bad end
    // instead of failing.
    Bytes stuck = record(head("%o", "o").i32(0), 0);  // an end that does not move forward
    stuck.raw(save::SaveFileBytes({{"%t", "found", {}}}, kByte));
    // After the 4 bytes of the end field, 6 leaves 2 bytes for a body that needs a name, a value
    // and a 4-byte count.
    Bytes shortEnd = record(head("%t", "v").i32(0), 6);  // ends inside its own tree
    Bytes pastEnd = record(head("%t", "v").i32(1), 400);
    Bytes negativeEnd = record(head("%t", "v").i32(0), INT32_MIN);
    Bytes tooDeep = save::SaveFileBytes({chain(Var::kMaxSavedDepth + 1)}, kByte);
    Bytes deepest = save::SaveFileBytes({chain(Var::kMaxSavedDepth)}, kByte);
    Bytes longValue = save::SaveFileBytes({{"%t", std::string(40, 'z'), {}}}, kByte);
    // The length is given because a plain literal would stop at the zero and the writer would get
    // "ab" alone.
    Bytes zero = save::SaveFileBytes({{"%t", std::string("ab\0cd", 5), {}}}, kByte);
    const DamageCase cases[] = {
        {"negative count", record(negative, static_cast<int32_t>(negative.size() + 4)), "Failed", "mine"},
        {"huge count", record(huge, static_cast<int32_t>(huge.size() + 4)), "Failed", "mine"},
        {"text longer than the file", record(longText, static_cast<int32_t>(longText.size() + 4)), "Failed",
         "mine"},
        {"no such name after another record", other, "Failed", "mine"},
        {"end not moving forward", stuck, "Failed", "mine"},
        {"end inside the tree", shortEnd, "Failed", "mine"},
        {"end past the file", pastEnd, "Failed", "mine"},
        {"end far below the start", negativeEnd, "Failed", "mine"},
        {"nested one deeper than a save writes", tooDeep, "Failed", "mine"},
        {"empty file", Bytes(), "Failed", "mine"},
        {"nested as deep as a save writes loads", deepest, "Ok", "0"},
        {"a long text keeps 31 bytes", longValue, "Ok", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"},
        {"a zero byte ends the value", zero, "Ok", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.vars.DeleteAll();
        Var* target = Make("%t", "mine", {{"own", "1"}});
        writeSave(c.file.data);
        EXPECT_EQ(load("%t"), c.answer);
        EXPECT_STREQ(target->value, c.value);
        // Successful loads replace the subs, so "own" is expected to survive in the failing cases
        // alone.
        if (std::string(c.answer) == "Failed") EXPECT_EQ(Describe(*target), "own=1");
    }
}

TEST_F(SaveActions, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    Var* a = Make("%a", "old");
    Run(script, {save::SaveVar("%a", false)});
    const std::string before = saved();
    ChildResult crash = RunInChild([&] {
        // Exit code 7 proves that the save got as far as the rename; a child that finished
        // normally would not end with it.
        SaveFile::SetBeforeRenameHook([] { std::_Exit(7); });
        Make("%a", "new");
        // The head is the "old" variable the child got from its parent. Deleting it leaves "new"
        // as the one to save. The parent's own variable is untouched, so "a" can still be used
        // below.
        script.vars.DeleteValue(script.vars.head->value);
        Run(script, {save::SaveVar("%a", false)});
    });
    EXPECT_TRUE(crash.exited && crash.exitCode == 7) << crash.Describe();
    EXPECT_EQ(saved(), before);
    a->SetValue("changed");
    EXPECT_EQ(load("%a"), "Ok");
    EXPECT_STREQ(a->value, "old");
}

TEST_F(SaveActions, ASaveThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    Var* a = Make("%a", "old");
    Run(script, {save::SaveVar("%a", false)});
    const std::string before = saved();
    ::mkdir((data->savePath + ".new").c_str(), 0755);  // the new file cannot be made
    a->SetValue("new");
    testing::internal::CaptureStderr();
    // The SetVar behind the failing save shows that the rest of the action list still runs.
    Run(script, {save::SaveVar("%a", true), writer::var::SetVar({"v1"}, 0, "went on")});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't write save file [" + data->savePath + "]\n");
    EXPECT_EQ(count("Can't write save file [" + data->savePath + "]"), 1);
    EXPECT_EQ(slot(1), "went on");
    EXPECT_EQ(saved(), before);
}

TEST(SaveActionRecords, RoundTrip) {
    TempContent temp;
    Bytes s = save::SaveVar("$score", true);
    Bytes l = save::LoadVar("$score");
    Bytes file = s;
    // The last four bytes belong to no record, so a read that went too far would show in Tell
    // instead of hitting the end of the file.
    file.raw(l).i32(0x5A5A5A5A);
    auto stream = OpenBytes(file);
    auto first = ActionData::Load(*stream);
    EXPECT_EQ(stream->Tell(), static_cast<int32_t>(s.size()));
    auto second = ActionData::Load(*stream);
    EXPECT_EQ(stream->Tell(), static_cast<int32_t>(s.size() + l.size()));
    auto a = first->Clone();
    auto b = second->Clone();
    // The originals are destroyed before the clones are checked, so a clone has to own its
    // strings.
    first.reset();
    second.reset();
    EXPECT_EQ(dynamic_cast<ActionDataSaveVar&>(*a).name, "$score");
    EXPECT_EQ(dynamic_cast<ActionDataSaveVar&>(*a).append, 1);
    EXPECT_EQ(dynamic_cast<ActionDataLoadVar&>(*b).name, "$score");
}

}  // namespace
