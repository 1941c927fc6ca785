/*
 * Builds action records as bytes with the writer helpers, opens them as a stream and checks what
 * the script reader makes of them. Sound records must give their fields back and leave the stream
 * exactly at their end, while malformed ones must end the process with exit code 1 and a message.
 * Those fatal cases run as death tests, each in a child process, so the remaining tests go on. The
 * last tests cover the field readers that records are built from: variable paths, nested lists and
 * times.
 */
#include <gtest/gtest.h>

#include <functional>

#include "script/Action.h"
#include "script/actions/FlowActions.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/FlowActions.h"
#include "writer/VarActions.h"

namespace {

namespace flow = writer::flow;

struct RoundTrip {
    const char* name;
    writer::Bytes bytes;
    // Runs twice per case, on the loaded record and on its clone, so it must not change anything.
    // For kinds without fields the cast to the expected type is the whole check.
    std::function<void(const ActionData&)> check;
};

template <class T>
const T& as(const ActionData& d) {
    auto* p = dynamic_cast<const T*>(&d);
    EXPECT_NE(p, nullptr);
    return *p;
}

// Every flow record read back gives its fields, consumes exactly its bytes
// and clones into an equal, independent record.
TEST(ActionRecords, FlowKindsRoundTrip) {
    TempContent temp;
    const RoundTrip cases[] = {
        {"execute", flow::Execute("o", "g", true, "$delay", "onHit"),
         [](const ActionData& d) {
             auto& r = as<ActionDataExecute>(d);
             EXPECT_EQ(r.target, "o");
             EXPECT_EQ(r.source, "g");
             EXPECT_EQ(r.blocking, 1);
             EXPECT_EQ(r.delay, "$delay");
             EXPECT_EQ(r.group, "onHit");
         }},
        {"clear", flow::Clear(-7), [](const ActionData& d) { EXPECT_EQ(as<ActionDataClear>(d).code, -7); }},
        {"exit", flow::Exit(), [](const ActionData& d) { as<ActionDataExit>(d); }},
        {"wait", flow::Wait("500"), [](const ActionData& d) { EXPECT_EQ(as<ActionDataWait>(d).delay, "500"); }},
        {"wait frame", flow::WaitFrame(), [](const ActionData& d) { as<ActionDataWaitFrame>(d); }},
        {"stopper", flow::Stopper("%t", "onTick", "onEnd", true),
         [](const ActionData& d) {
             auto& r = as<ActionDataStopper>(d);
             EXPECT_EQ(r.variable, "%t");
             EXPECT_EQ(r.tickEvent, "onTick");
             EXPECT_EQ(r.endEvent, "onEnd");
             EXPECT_EQ(r.once, 1);
         }},
        {"timer", flow::Timer("$s", "onSecond"),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataTimer>(d).variable, "$s");
             EXPECT_EQ(as<ActionDataTimer>(d).tickEvent, "onSecond");
         }},
        {"schedule", flow::Schedule(250, "onBeat"),
         [](const ActionData& d) {
             // The comparison is exact, so the expected value repeats the arithmetic: 0.001f is
             // widened to double, multiplied by 250 and narrowed to float once at the end.
             EXPECT_EQ(as<ActionDataSchedule>(d).period, static_cast<float>(250 * static_cast<double>(0.001f)));
             EXPECT_EQ(as<ActionDataSchedule>(d).event, "onBeat");
         }},
        {"random", flow::Random("v1", "1", "$max"),
         [](const ActionData& d) {
             EXPECT_EQ(as<ActionDataRandom>(d).variable, "v1");
             EXPECT_EQ(as<ActionDataRandom>(d).min, "1");
             EXPECT_EQ(as<ActionDataRandom>(d).max, "$max");
         }},
        {"gen unique", flow::GenUnique("$id"),
         [](const ActionData& d) { EXPECT_EQ(as<ActionDataGenUnique>(d).variable, "$id"); }},
        {"return", flow::Return(), [](const ActionData& d) { as<ActionDataReturn>(d); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer::Bytes file = c.bytes;
        file.i32(0x5A5A5A5A);  // what follows must be left unread
        auto stream = OpenBytes(file);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        // c.bytes lacks the four trailing bytes, so its size is where the record ends; reading one
        // byte too many or too few shows here.
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size()));
        c.check(*record);
        std::unique_ptr<ActionData> copy = record->Clone();
        // The original goes first, so a clone that still pointed into it would fail the second
        // check.
        record.reset();
        c.check(*copy);
        EXPECT_NE(copy->CreateAction(nullptr), nullptr);
    }
}

TEST(ActionRecords, EveryRegisteredKindIsOneOfTheTable) {
    ActionRegistry& registry = ActionRegistry::Get();
    for (int32_t kind : {5, 6, 37, 42, 48, 58, 64, 96, 98, 109, 110}) EXPECT_TRUE(registry.Has(kind)) << kind;
    // Numbers inside the covered range can be unregistered too: 108 is absent although 109 is
    // present.
    for (int32_t kind : {-1, 108, 112, 116}) EXPECT_FALSE(registry.Has(kind)) << kind;
}

TEST(ActionRecords, UnknownKindsAreFatal) {
    TempContent temp;
    for (int32_t kind : {108, 112, 116, -1}) {
        writer::Bytes b;
        b.i32(kind).i32(0);
        // The expected text is a regular expression, hence the escaped brackets; kind 108 must
        // print "index[108]".
        std::string expected = "Can't create action with index\\[" + std::to_string(kind) + "\\]";
        EXPECT_EXIT(
            {
                auto s = OpenBytes(b);
                ActionData::Load(*s);
            },
            ::testing::ExitedWithCode(1), expected);
    }
}

TEST(ActionRecords, TruncatedRecordIsCorrupt) {
    TempContent temp;
    writer::Bytes whole = flow::Stopper("%t", "onTick", "onEnd", false);
    writer::Bytes cut;
    // Drops the last byte alone, so the reader gets through nearly the whole record before it runs
    // out of data.
    cut.raw(whole.data.data(), whole.size() - 1);
    EXPECT_EXIT(
        {
            auto s = OpenBytes(cut);
            ActionData::Load(*s);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

TEST(ActionRecordFields, VarPathsAndNestedLists) {
    TempContent temp;
    writer::Bytes b;
    writer::VarPathField(b, {});
    writer::VarPathField(b, {"$inv", "v0"});
    writer::ActionListField(b, {});
    b.i32(-4);  // a nested count below 1: no list
    writer::ActionListField(b, {flow::Exit(), flow::Wait("1")});
    // The fields carry no tags, so the reads below must follow the order of the writes above.
    auto s = OpenBytes(b);
    EXPECT_TRUE(ReadVarPath(*s).empty());
    EXPECT_EQ(ReadVarPath(*s), (VarPath{"$inv", "v0"}));
    EXPECT_TRUE(ReadActionList(*s).empty());
    EXPECT_TRUE(ReadActionList(*s).empty());
    ActionList list = ReadActionList(*s);
    ASSERT_EQ(list.size(), 2u);
    ActionList copy = CloneActions(list);
    // Destroys the source records before the copy is used, which shows that the copy owns its own.
    list.clear();
    EXPECT_EQ(dynamic_cast<ActionDataWait*>(copy[1].get())->delay, "1");
    EXPECT_EQ(s->Tell(), s->size);
}

TEST(ActionRecordFields, NegativeVarPathCountIsCorrupt) {
    TempContent temp;
    writer::Bytes b;
    // Unlike a nested list, where a count below 1 means empty, a variable path does not accept a
    // negative count.
    b.i32(-1);
    EXPECT_EXIT(
        {
            auto s = OpenBytes(b);
            ReadVarPath(*s);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

// Records holding lists of records read recursively: 64 levels load, a file
// nesting one more is corrupt instead of running the reader out of stack.
TEST(ActionRecordFields, RecordsNestedDeeperThan64AreCorrupt) {
    auto chain = [](int levels) {
        writer::Bytes record = flow::Exit();
        // Each pass wraps the previous record as the sole entry of a new one's list. The Exit
        // counts as level 1, so chain(3) is two IfVar records around an Exit and chain(64) is 63
        // of them.
        for (int i = 1; i < levels; ++i) record = writer::var::IfVar({"v"}, 0, "1", {record}, {});
        return record;
    };
    TempContent temp;
    {
        auto s = OpenBytes(chain(64));
        EXPECT_NE(ActionData::Load(*s), nullptr);
        EXPECT_EQ(s->Tell(), s->size);
    }
    EXPECT_EXIT(
        {
            auto s = OpenBytes(chain(65));
            ActionData::Load(*s);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

TEST(ActionRecordFields, MillisecondsUseTheSinglePrecisionFactor) {
    EXPECT_EQ(MillisecondsToSeconds(500), static_cast<float>(500 * 0.0010000000474974513));
    EXPECT_EQ(MillisecondsToSeconds(0), 0.0f);
    // This input tells the factors apart: 20 times the widened 0.001f rounds to about
    // 0.0200000014, one float step above 0.02f. With 500 both factors round to 0.5f.
    EXPECT_EQ(MillisecondsToSeconds(-20), static_cast<float>(-20 * 0.0010000000474974513));
}

}  // namespace
