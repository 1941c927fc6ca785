/*
 * Checks the variable itself, apart from any script: arithmetic on its text value, the limits on
 * text length, the list of sub-variables and the saved form. A variable owns a tree of others, so
 * sorting, copying and loading are checked on nested lists as well as on single values. The
 * loading tests write a file in an inner block, so that it is closed before it is read again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/FileStream.h"
#include "script/Var.h"
#include "support/TempContent.h"

namespace {

// A starting value, the operand, the operation and the value expected after Apply. Values are text
// throughout, and arithmetic reads integers from them and writes the result back.
struct ApplyCase {
    const char* value;
    const char* operand;
    int32_t op;
    const char* expected;
};

TEST(Var, ApplyTable) {
    const std::string longText(40, 'x');
    // Truncating 37 by 10 takes the quotient 3 and gives 30, and the next multiple uses 4 and
    // gives 40. An exact 30 therefore still moves on to 40. Dividing by 0 or by text without a
    // number has no quotient, and -2147483648 by -1 has one that does not fit in 32 bits. In the
    // last case 28 characters leave room for three more.
    const ApplyCase cases[] = {
        {"3", "2", kVarAdd, "5"},
        {"3", "5", kVarSubtract, "-2"},
        {"6", "-7", kVarMultiply, "-42"},
        {"ab", "cd", kVarAppend, "abcd"},
        {"abc", "z", kVarSet, "z"},
        {"0042", "", 9, "42"},
        {"none", "", 9, "0"},
        {"37", "10", kVarTruncate, "30"},
        {"-37", "10", kVarTruncate, "-30"},
        {"30", "10", kVarTruncate, "30"},
        {"37", "10", kVarNextMultiple, "40"},
        {"30", "10", kVarNextMultiple, "40"},
        {"2147483647", "1", kVarAdd, "-2147483648"},  // wraps
        // No quotient: the value keeps its integer.
        {"37", "0", kVarTruncate, "37"},
        {"37", "abc", kVarNextMultiple, "37"},
        {"-2147483648", "-1", kVarTruncate, "-2147483648"},
        {"-2147483648", "-1", kVarNextMultiple, "-2147483648"},
        // Texts are cut to 31 characters.
        {"", longText.c_str(), kVarSet, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"0123456789012345678901234567", "abcdef", kVarAppend, "0123456789012345678901234567abc"},
    };
    for (const auto& c : cases) {
        // A fresh variable for each row, so no result carries over to the next.
        Var v("$v", c.value);
        v.Apply(c.operand, c.op);
        EXPECT_STREQ(v.GetValue(), c.expected) << c.value << " op " << c.op << " " << c.operand;
    }
}

TEST(Var, LongNamesAreCut) {
    Var v(std::string(50, 'n').c_str(), std::string(50, 'v').c_str());
    EXPECT_EQ(std::string(v.name), std::string(31, 'n'));
    EXPECT_EQ(std::string(v.value), std::string(31, 'v'));
}

// Lists the direct children in list order, without going deeper, so one comparison checks names,
// values and order.
std::string subValues(const Var& v) {
    std::string s;
    for (auto* n = v.subs.head; n; n = n->next) s += std::string(s.empty() ? "" : " ") + n->value->name + "=" + n->value->value;
    return s;
}

TEST(Var, SortIsStableDescending) {
    Var v("$list", "");
    const char* values[][2] = {{"a", "4"}, {"b", "10"}, {"c", "4"}, {"d", "7"}};
    // The values are compared as numbers: as text, 10 would sort behind 7 and 4. The equal pair a
    // and c shows that ties keep their order.
    for (auto& p : values) v.AddSub(new Var(p[0], p[1]));
    v.SortSubs();
    EXPECT_EQ(subValues(v), "b=10 d=7 a=4 c=4");

    Var words("$w", "");
    for (const char* n : {"x", "y", "z"}) words.AddSub(new Var(n, "word"));
    words.SortSubs();
    EXPECT_EQ(subValues(words), "x=word y=word z=word");
}

// Names match as a whole and by case. Neither a different first letter nor a shorter prefix may
// find or remove anything.
TEST(Var, FindSubComparesTheFirstCharacterToo) {
    Var v("$v", "");
    v.AddSub(new Var("apple", "1"));
    EXPECT_NE(v.FindSub("apple"), nullptr);
    EXPECT_EQ(v.FindSub("Apple"), nullptr);
    EXPECT_EQ(v.FindSub("appl"), nullptr);
    v.RemoveSub("Apple");
    EXPECT_EQ(v.subs.count, 1);
    v.RemoveSub("apple");
    EXPECT_EQ(v.subs.count, 0);
}

TEST(Var, CopyingSubsOntoItselfCopiesTheOriginalListOnce) {
    Var v("$v", "");
    v.AddSub(new Var("a", "1"));
    v.AddSub(new Var("b", "2"));
    v.subs.head->value->AddSub(new Var("deep", "3"));
    // Source and target are the same list. A walk that followed the list as it grew would never
    // reach its end, so only the two original children may be copied.
    v.CopySubsFrom(&v);
    EXPECT_EQ(subValues(v), "a=1 b=2 a=1 b=2");
    ASSERT_NE(v.subs.head->next->next->value->FindSub("deep"), nullptr);
    // The copies are deep: the nested variable exists under both parents, but as two separate
    // objects.
    EXPECT_NE(v.subs.head->next->next->value->FindSub("deep"), v.subs.head->value->FindSub("deep"));

    // Into a child of the source: ends, and copies what was there.
    Var* child = v.subs.head->value;
    child->CopySubsFrom(&v);
    // The child had one sub-variable and receives the four that its parent holds now. It is itself
    // among the variables being copied, so its growth must not feed back into the copy.
    EXPECT_EQ(child->subs.count, 5);
}

TEST(Var, SaveAndLoadThreeLevelsInPlace) {
    TempContent temp;
    Var root("$scores", "top");
    for (int i = 0; i < 3; ++i) {
        Var* a = new Var(("%a" + std::to_string(i)).c_str(), std::to_string(i).c_str());
        for (int j = 0; j < 2; ++j) {
            Var* b = new Var(("b" + std::to_string(j)).c_str(), "x");
            // The value encodes the position: i = 2 and j = 1 give 21, so a branch that lands in
            // the wrong place shows up below.
            b->AddSub(new Var("c", std::to_string(i * 10 + j).c_str()));
            a->AddSub(b);
        }
        root.AddSub(a);
    }
    {
        FileStream out("save.bin", "wb");
        root.Save(out);
    }
    Var loaded("old", "old");
    // Loading has to replace the old children, not add to them.
    loaded.AddSub(new Var("gone", ""));
    Handle<Var> handle = loaded.GetHandle();
    FileStream in("save.bin", "rb");
    loaded.Load(in);
    // The object is filled in place and not exchanged for a new one, so handles taken before the
    // load stay valid.
    EXPECT_EQ(handle.get(), &loaded);
    EXPECT_STREQ(loaded.name, "$scores");
    EXPECT_STREQ(loaded.value, "top");
    EXPECT_EQ(subValues(loaded), subValues(root));
    auto* a2 = loaded.subs.tail->value;
    EXPECT_EQ(subValues(*a2), "b0=x b1=x");
    EXPECT_STREQ(a2->subs.tail->value->subs.head->value->value, "21");
    // The whole file has been used, so reading takes exactly what saving wrote.
    EXPECT_EQ(in.Tell(), in.size);
}

// Handles do not own the variable. They notice its deletion and read null, so a holder can test
// for that before use.
TEST(Var, HandleReadsNullOnceTheVariableIsDeleted) {
    auto* v = new Var("$v", "1");
    Handle<Var> h = v->GetHandle();
    EXPECT_EQ(h.get(), v);
    delete v;
    EXPECT_EQ(h.get(), nullptr);
}

}  // namespace

namespace {

TEST(Var, LoadOfATooDeepTreeIsCorrupt) {
    TempContent temp;
    {
        FileStream out("deep.bin", "wb");
        // Each record is a name, a value and a number of children, so a 1 nests the next record
        // inside this one. The file is complete down to its leaf: depth alone makes it
        // unacceptable.
        for (int i = 0; i < 300; ++i) {
            out.WriteScrambledString("v");
            out.WriteScrambledString("");
            out.WriteInt(1);
        }
        out.WriteScrambledString("leaf");
        out.WriteScrambledString("");
        out.WriteInt(0);
    }
    // The load ends the process, so it runs in a death test, which checks the exit code and the
    // message on the error output.
    EXPECT_EXIT(
        {
            FileStream in("deep.bin", "rb");
            Var v(in);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

TEST(Var, LoadOfATruncatedTreeIsCorrupt) {
    TempContent temp;
    {
        FileStream out("cut.bin", "wb");
        out.WriteScrambledString("$v");
        out.WriteScrambledString("1");
        // Promises 1000 children and then ends. The load has to stop at the end of the data
        // instead of making children out of nothing.
        out.WriteInt(1000);
    }
    EXPECT_EXIT(
        {
            FileStream in("cut.bin", "rb");
            Var v(in);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

}  // namespace
