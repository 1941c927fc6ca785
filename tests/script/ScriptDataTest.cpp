/*
 * Checks how script data is read from a stream, how a second record is merged into it and how
 * groups are looked up by name. Each test writes its input with ScriptRecord or as raw bytes,
 * loads it, and in the merge tests flattens the result into one line of text. The records are
 * Clear actions whose code serves as a label, so that line shows both which records survived and
 * in what order. The two loading helpers also check that the stream is used up to its end.
 */
#include <gtest/gtest.h>

#include "script/ScriptData.h"
#include "script/actions/FlowActions.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/FlowActions.h"
#include "writer/ScriptRecord.h"

namespace {

using writer::Group;
using writer::ScriptRecord;

// Records are told apart by their Clear code.
writer::Bytes mark(int32_t code) { return writer::flow::Clear(code); }

// Groups are joined with " | ", and a group without a name starts with its colon, as in "onInit: 1
// 2 | : 5". The unchecked cast relies on each record having been made by mark.
std::string describe(const ScriptData& data) {
    std::string s;
    for (const auto& g : data.groups) {
        s += (s.empty() ? "" : " | ") + g->name + ":";
        for (const auto& r : g->records) s += " " + std::to_string(static_cast<ActionDataClear*>(r.get())->code);
    }
    return s;
}

// The stream is gone once this returns, so later checks see just what the constructor took in.
std::unique_ptr<ScriptData> read(const ScriptRecord& record) {
    auto stream = OpenBytes(record.Build(), "script.bin");
    auto data = std::make_unique<ScriptData>(*stream);
    EXPECT_EQ(stream->Tell(), stream->size);
    return data;
}

void merge(ScriptData& data, const ScriptRecord& record) {
    auto stream = OpenBytes(record.Build(), "merge.bin");
    data.Merge(*stream);
    EXPECT_EQ(stream->Tell(), stream->size);
}

struct MergeCase {
    const char* name;
    ScriptRecord merged;
    const char* expected;
};

TEST(ScriptDataMerge, MergeTable) {
    TempContent temp;
    ScriptRecord base{Group("onInit", {mark(1), mark(2)}), Group("onEnd", {mark(9)})};
    // The last argument of Group is the merge kind, which matters only when a group of that name
    // exists; otherwise the group is added. Kind 2 inserts the new records as a block in their own
    // order, giving 5 6 1 2 and not 6 5 1 2. Groups are applied one after another, so a repeated
    // name meets the result of the first. An empty name matches nothing, not even the one just
    // added.
    const MergeCase cases[] = {
        {"kind 0 changes nothing", {Group("onInit", {mark(5), mark(6)}, 0)}, "onInit: 1 2 | onEnd: 9"},
        {"kind 1 replaces in place", {Group("onInit", {mark(5), mark(6)}, 1)}, "onInit: 5 6 | onEnd: 9"},
        {"kind 2 inserts before", {Group("onInit", {mark(5), mark(6)}, 2)}, "onInit: 5 6 1 2 | onEnd: 9"},
        {"kind 3 appends", {Group("onInit", {mark(5), mark(6)}, 3)}, "onInit: 1 2 5 6 | onEnd: 9"},
        {"unknown kind changes nothing", {Group("onInit", {mark(5)}, 7)}, "onInit: 1 2 | onEnd: 9"},
        {"a new name is added at the end whatever its kind", {Group("onHit", {mark(5)}, 2)},
         "onInit: 1 2 | onEnd: 9 | onHit: 5"},
        {"a group without records appends nothing", {Group("onInit", {}, 3)}, "onInit: 1 2 | onEnd: 9"},
        {"the same name twice applies both", {Group("onInit", {mark(5)}, 3), Group("onInit", {mark(6)}, 3)},
         "onInit: 1 2 5 6 | onEnd: 9"},
        {"an empty name is always added", {Group("", {mark(5)}, 1), Group("", {mark(6)}, 1)},
         "onInit: 1 2 | onEnd: 9 | : 5 | : 6"},
        {"no groups", ScriptRecord().SetCount(-3), "onInit: 1 2 | onEnd: 9"},
    };
    for (const auto& c : cases) {
        // Merging changes the data in place, so each case starts from a fresh base.
        auto data = read(base);
        merge(*data, c.merged);
        EXPECT_EQ(describe(*data), c.expected) << c.name;
    }
}

TEST(ScriptDataMerge, IntoScriptDataWithoutGroups) {
    TempContent temp;
    auto data = read(ScriptRecord().SetCount(0));
    EXPECT_TRUE(data->groups.empty());
    EXPECT_EQ(data->FindGroup("onInit"), nullptr);
    // Kind 1 has nothing to replace here, so the group is simply added.
    merge(*data, ScriptRecord{Group("onInit", {mark(4)}, 1)});
    EXPECT_EQ(describe(*data), "onInit: 4");
}

TEST(ScriptDataMerge, ReplacedGroupLeavesEarlierClonesIntact) {
    TempContent temp;
    auto data = read(ScriptRecord{Group("onInit", {mark(1)})});
    // Copied before the merge, so the copy must keep code 1 while the data moves on to code 2.
    ScriptData copy(*data);
    merge(*data, ScriptRecord{Group("onInit", {mark(2)}, 1)});
    EXPECT_EQ(describe(copy), "onInit: 1");
    EXPECT_EQ(describe(*data), "onInit: 2");
    EXPECT_NE(copy.groups[0]->records[0].get(), data->groups[0]->records[0].get());
}

TEST(ScriptDataLookup, ExactNamesFirstWinsAndJoinedNames) {
    TempContent temp;
    auto data = read(ScriptRecord{Group("onInit", {mark(1)}), Group("onInit", {mark(2)}),
                                  Group("onCollisionHero", {mark(3)}), Group("", {mark(4)})});
    EXPECT_EQ(data->FindGroupIndex("onInit"), 0);
    EXPECT_EQ(data->FindGroup("oninit"), nullptr);
    EXPECT_EQ(data->FindGroup("onIni"), nullptr);
    // A group with an empty name does exist at index 3, yet looking it up finds nothing.
    EXPECT_EQ(data->FindGroup(""), nullptr);
    EXPECT_EQ(data->FindGroupIndex(""), -1);
    EXPECT_EQ(data->FindGroupJoined("onCollision", "Hero"), data->groups[2].get());
    EXPECT_EQ(data->FindGroupJoined("onCollision", "hero"), nullptr);
    // The two parts are joined as they stand, without trimming: this looks for "onCollision Hero",
    // which no group is called.
    EXPECT_EQ(data->FindGroupJoined("onCollision ", "Hero"), nullptr);
}

TEST(ScriptDataRead, CountBelowOneMeansNoGroupsAndNoRecords) {
    TempContent temp;
    auto none = read(ScriptRecord().SetCount(-1));
    EXPECT_TRUE(none->groups.empty());
    writer::Bytes b;
    // One group, its name, a zero field, then a record count of -5. The negative count reads as
    // zero records and takes no further bytes.
    b.i32(1).text("onInit").i32(0).i32(-5);
    auto stream = OpenBytes(b);
    ScriptData data(*stream);
    ASSERT_EQ(data.groups.size(), 1u);
    EXPECT_TRUE(data.groups[0]->records.empty());
    EXPECT_EQ(stream->Tell(), stream->size);
}

TEST(ScriptDataRead, CountsLargerThanTheFileAreCorrupt) {
    TempContent temp;
    writer::Bytes groups;
    groups.i32(1000000);
    writer::Bytes actions;
    // The group count is plausible and the record count is the largest int32_t, so the second
    // input tests the inner count where the first tests the outer one.
    actions.i32(1).text("onInit").i32(0).i32(0x7fffffff);
    for (const auto& b : {groups, actions}) {
        EXPECT_EXIT(
            {
                auto s = OpenBytes(b);
                ScriptData d(*s);
            },
            ::testing::ExitedWithCode(1), "Corrupt file");
    }
}

}  // namespace
