// The patrol, flight, perception, boredom and follow records: written out
// byte by byte, then read back through the kind registry, which must take
// exactly their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/Action.h"
#include "support/ActionRecordCases.h"
#include "world/actions/AiActions.h"
#include "world/actions/PatrolActions.h"
#include "writer/AiActions.h"
#include "writer/PatrolActions.h"

namespace {

// Each case pairs a record built by the writer with the exact bytes it should give and a check of
// the fields after reading. The object is the writer's last argument where it is given, but it
// comes first among the strings in the bytes.
TEST(AutonomousActionRecords, LayoutAndRoundTrip) {
    namespace pa = writer::patrol;
    namespace ai = writer::ai;
    const std::vector<ActionRecordCase> cases = {
        {"patrol", pa::Patrol("%p", "onEdge", true, false, true, "o"),
         {0x15, 0x00, 0x00, 0x00, 0x01, 'o', 0x02, '%', 'p', 0x06, 'o', 'n', 'E', 'd', 'g', 'e', 0x01, 0x00, 0x01},
         RecordFields<ActionDataPatrol>([](const ActionDataPatrol& r) {
             EXPECT_EQ(r.object, "o");
             EXPECT_EQ(r.stateVar, "%p");
             EXPECT_EQ(r.event, "onEdge");
             // The flags are passed as bools, take one byte each and are compared as 1 and 0. The
             // middle one differs from its neighbours, so swapping it with either would fail.
             EXPECT_EQ(r.turnAtLedge, 1);
             EXPECT_EQ(r.turnAtMark, 0);
             EXPECT_EQ(r.turnOnObject, 1);
         })},
        {"fly", pa::Fly(100, -3, 1000.0f, 2.5f, "onStop"),
         {0x29, 0x00, 0x00, 0x00, 0x01, 't', 0x64, 0x00, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x7A, 0x44,
          0x00, 0x00, 0x20, 0x40, 0x06, 'o', 'n', 'S', 't', 'o', 'p'},
         RecordFields<ActionDataFly>([](const ActionDataFly& r) {
             EXPECT_EQ(r.vx, 100);
             EXPECT_EQ(r.vy, -3);
             EXPECT_EQ(r.decelX, 1000.0f);
             // The bytes hold 2.5 with its sign unchanged (0x40200000), so the flip to -2.5
             // happens on reading, not in the writer. The horizontal loss of 1000 goes with a
             // positive speed and stays as it is.
             EXPECT_EQ(r.decelY, -2.5f) << "a loss against a negative speed is stored negative";
             EXPECT_EQ(r.event, "onStop");
         })},
        {"fly, negative speed with a negative loss", pa::Fly(-5, 0, -4.0f, 3.0f, ""),
         {0x29, 0x00, 0x00, 0x00, 0x01, 't', 0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xC0,
          0x00, 0x00, 0x40, 0x40, 0x00},
         RecordFields<ActionDataFly>([](const ActionDataFly& r) {
             // The loss is already negative in the bytes and must stay so: the reader may not
             // simply negate it because the speed is -5, which would give 4.
             EXPECT_EQ(r.decelX, -4.0f);
             EXPECT_EQ(r.decelY, 3.0f) << "a speed of 0 keeps its loss";
         })},
        {"fly to", pa::FlyTo("%id", true, 300, true, false, "onThere", "2"),
         {0x16, 0x00, 0x00, 0x00, 0x01, '2', 0x03, '%', 'i', 'd', 0x01, 0x2C, 0x01, 0x00, 0x00, 0x01, 0x00, 0x07, 'o',
          'n', 'T', 'h', 'e', 'r', 'e'},
         RecordFields<ActionDataFlyTo>([](const ActionDataFlyTo& r) {
             EXPECT_EQ(r.object, "2");
             EXPECT_EQ(r.target, "%id");
             EXPECT_EQ(r.follow, 1);
             // 300 does not fit in one byte: it is stored as 0x2C, 0x01, which is 44 + 1 * 256. A
             // reader with the wrong width or byte order would fail here.
             EXPECT_EQ(r.speed, 300);
             EXPECT_EQ(r.horizontal, 1);
             EXPECT_EQ(r.vertical, 0);
             EXPECT_EQ(r.event, "onThere");
         })},
        {"fly in an area", pa::FlyInArea("4", 50, -20, true, pa::kHorizontalOnly),
         {0x26, 0x00, 0x00, 0x00, 0x01, 't', 0x01, '4', 0x32, 0x00, 0x00, 0x00, 0xEC, 0xFF, 0xFF, 0xFF, 0x01, 0x02,
          0x00, 0x00, 0x00},
         RecordFields<ActionDataFlyInArea>([](const ActionDataFlyInArea& r) {
             EXPECT_EQ(r.area, "4");
             // The speeds are written as four-byte integers but kept as floats. Whole numbers this
             // small convert exactly, so plain equality is enough.
             EXPECT_EQ(r.speedX, 50.0f);
             EXPECT_EQ(r.speedY, -20.0f);
             EXPECT_EQ(r.bounce, 1);
             EXPECT_EQ(r.axes, 2);
         })},
        {"perception", ai::UpdateAI(3, "@ai", 250, 0, -1000),
         {0x35, 0x00, 0x00, 0x00, 0x01, 't', 0x03, 0x00, 0x00, 0x00, 0x03, '@', 'a', 'i', 0xFA, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x18, 0xFC, 0xFF, 0xFF},
         RecordFields<ActionDataUpdateAI>([](const ActionDataUpdateAI& r) {
             EXPECT_EQ(r.group, 3);
             EXPECT_EQ(r.stateVar, "@ai");
             // The writer takes whole thousandths and the record keeps the value divided by 1000,
             // so 250 becomes 0.25. The sign survives the conversion: -1000 becomes -1, not a
             // clamped 0.
             EXPECT_FLOAT_EQ(r.hearDelay, 0.25f);
             EXPECT_EQ(r.seeDelay, 0.0f);
             EXPECT_FLOAT_EQ(r.lostDelay, -1.0f);
         })},
        {"boredom", ai::UpdateBoring(2000, "0"),
         {0x4A, 0x00, 0x00, 0x00, 0x01, '0', 0xD0, 0x07, 0x00, 0x00},
         RecordFields<ActionDataUpdateBoring>([](const ActionDataUpdateBoring& r) {
             // Objects stay strings even when they look like numbers, as "0" does here and "-3" in
             // the last case.
             EXPECT_EQ(r.object, "0");
             EXPECT_FLOAT_EQ(r.delay, 2.0f);
         })},
        {"follow", ai::UpdateFollow("o", 200, 100, 8),
         {0x45, 0x00, 0x00, 0x00, 0x01, 't', 0x01, 'o', 0xC8, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x08, 0x00,
          0x00, 0x00},
         RecordFields<ActionDataUpdateFollow>([](const ActionDataUpdateFollow& r) {
             EXPECT_EQ(r.target, "o");
             EXPECT_EQ(r.radius, 200);
             // Only the interval is scaled, from 100 to 0.1, which a float cannot hold exactly,
             // hence the tolerant comparison. The radius of 200 and the step of 8 keep their
             // values.
             EXPECT_FLOAT_EQ(r.interval, 0.1f);
             EXPECT_EQ(r.step, 8.0f);
         })},
        {"fly update", ai::UpdateFly("-3"), {0x0D, 0x00, 0x00, 0x00, 0x02, '-', '3'},
         RecordFields<ActionDataUpdateFly>([](const ActionDataUpdateFly& r) { EXPECT_EQ(r.object, "-3"); })},
    };
    ExpectLayoutAndRoundTrip(cases);
}

TEST(AutonomousActionRecords, TheFollowUpdateCarriesItsKindForTheRemoveAction) {
    // Declared before the streams because OpenBytes writes into the working directory. It is also
    // destroyed after them, so the files are closed before the folder goes.
    TempContent folder;
    writer::Bytes file = writer::ai::UpdateFollow("o", 1, 1, 1);
    auto stream = OpenBytes(file);
    auto record = ActionData::Load(*stream);
    // Stops the test here if loading gave nothing, since the next check dereferences the record.
    ASSERT_NE(record, nullptr);
    // 69 is the 0x45 that leads the follow record's bytes in the test above. The check is on the
    // created action, not on the record.
    EXPECT_EQ(record->CreateAction(nullptr)->kind, 69);
    // The counterpart: actions made from these four records must report -1, so a change that
    // passed the kind on for every record would fail here.
    for (const writer::Bytes& other : {writer::ai::UpdateAI(0, "%a", 0, 0, 0), writer::ai::UpdateBoring(0),
                                       writer::ai::UpdateFly(), writer::patrol::Fly(0, 0, 0, 0, "")}) {
        // Rewrites the same stream.bin on each pass. The follow record was fully loaded before the
        // loop, so nothing still reads the old contents.
        auto s = OpenBytes(other);
        EXPECT_EQ(ActionData::Load(*s)->CreateAction(nullptr)->kind, -1);
    }
}

}  // namespace
