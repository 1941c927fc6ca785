// The player control records: written out byte by byte, then read back
// through the kind registry, which must take exactly their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/Action.h"
#include "support/ActionRecordCases.h"
#include "world/actions/ControlActions.h"
#include "world/actions/PushActions.h"
#include "world/actions/UseActions.h"
#include "writer/ControlActions.h"
#include "writer/PushActions.h"
#include "writer/UseActions.h"

namespace {

// The writer and the reader are both held to one fixed list of bytes, so a mistake they share
// can't cancel out. Within a record, fields of the same type get different values, so two fields
// read in the wrong order show up.
TEST(ControlActionRecords, LayoutAndRoundTrip) {
    namespace ctl = writer::control;
    namespace use = writer::use;
    // Each entry holds a name, the writer's output, the expected bytes and a check of the fields
    // read back. A record starts with its kind as four bytes, low byte first, then the object as a
    // length byte and its characters, then its own fields. For jump that is 4F 00 00 00, then 1
    // 't', then 4 'Jump', the mode and the factor.
    const std::vector<ActionRecordCase> cases = {
        {"jump", ctl::Jump("Jump", 1, 1.5f, "t"),
         {0x4F, 0, 0, 0, 1, 't', 4, 'J', 'u', 'm', 'p', 1, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F},
         RecordFields<ActionDataControlJump>([](const ActionDataControlJump& r) {
             // The object is the last argument of the writer's call but the first string in the
             // record, ahead of the input name.
             EXPECT_EQ(r.object, "t");
             EXPECT_EQ(r.input, "Jump");
             EXPECT_EQ(r.mode, 1);
             // 1.5f is 0x3FC00000, stored as 00 00 C0 3F. It has an exact binary form, so plain
             // equality is enough.
             EXPECT_EQ(r.factor, 1.5f);
         })},
        {"move", ctl::Move("L", "R", "0"), {0x50, 0, 0, 0, 1, '0', 1, 'L', 1, 'R'},
         RecordFields<ActionDataControlMove>([](const ActionDataControlMove& r) {
             EXPECT_EQ(r.object, "0");
             EXPECT_EQ(r.left, "L");
             EXPECT_EQ(r.right, "R");
         })},
        {"ladder", ctl::Ladder(2, 10, -300, 4, "U", "D", "t"),
         {0x51, 0, 0, 0, 1, 't', 2, 0, 0, 0, 10, 0, 0, 0, 0xD4, 0xFE, 0xFF, 0xFF, 4, 0, 0, 0, 1, 'U', 1, 'D'},
         RecordFields<ActionDataControlLadder>([](const ActionDataControlLadder& r) {
             EXPECT_EQ(r.ladderGroup, 2);
             EXPECT_EQ(r.grabDepth, 10);
             // Stored as a whole number, not as float bits: -300 is 0xFFFFFED4, so D4 FE FF FF.
             // The reader has to convert it; the same bytes taken as a float would be NaN.
             EXPECT_EQ(r.topJumpSpeed, -300.0f);
             EXPECT_EQ(r.stepDown, 4.0f);
             EXPECT_EQ(r.up, "U");
             EXPECT_EQ(r.down, "D");
         })},
        {"creeper", ctl::Creeper(1, -12, "L", "R", "X", "o"),
         {0x52, 0, 0, 0, 1, 'o', 1, 0, 0, 0, 0xF4, 0xFF, 0xFF, 0xFF, 1, 'L', 1, 'R', 1, 'X'},
         RecordFields<ActionDataControlCreeper>([](const ActionDataControlCreeper& r) {
             EXPECT_EQ(r.object, "o");
             EXPECT_EQ(r.creeperGroup, 1);
             // Converted from an integer too: -12 is stored as F4 FF FF FF.
             EXPECT_EQ(r.hangOffset, -12.0f);
             EXPECT_EQ(r.left, "L");
             EXPECT_EQ(r.right, "R");
             EXPECT_EQ(r.drop, "X");
         })},
        {"push", writer::push::Push(0, 1, -1, 0.5f, "G", "L", "R", "t"),
         {0x53, 0, 0, 0, 1, 't', 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x3F, 1, 'G', 1,
          'L', 1, 'R'},
         RecordFields<ActionDataControlPush>([](const ActionDataControlPush& r) {
             EXPECT_EQ(r.pushGroup, 0);
             EXPECT_EQ(r.shoveGroup, 1);
             EXPECT_EQ(r.blockGroup, -1);
             // Unlike the ladder's speed, this one is stored as float bits: 0.5f is 0x3F000000.
             EXPECT_EQ(r.speedFactor, 0.5f);
             EXPECT_EQ(r.grab, "G");
             EXPECT_EQ(r.left, "L");
             EXPECT_EQ(r.right, "R");
         })},
        {"use object", use::UseObject(3, "Use", "t"), {0x59, 0, 0, 0, 1, 't', 3, 0, 0, 0, 3, 'U', 's', 'e'},
         RecordFields<ActionDataControlUseObject>([](const ActionDataControlUseObject& r) {
             EXPECT_EQ(r.group, 3);
             EXPECT_EQ(r.input, "Use");
         })},
        {"use item", use::UseItem(1, 2, "%bag", "%key", "Use", "t"),
         {0x5A, 0, 0, 0, 1, 't', 1, 0, 0, 0, 2, 0, 0, 0, 4, '%', 'b', 'a', 'g', 4, '%', 'k', 'e', 'y', 3, 'U', 's',
          'e'},
         RecordFields<ActionDataControlUseItem>([](const ActionDataControlUseItem& r) {
             EXPECT_EQ(r.itemGroup, 1);
             EXPECT_EQ(r.targetGroup, 2);
             EXPECT_EQ(r.inventory, "%bag");
             EXPECT_EQ(r.match, "%key");
             EXPECT_EQ(r.input, "Use");
         })},
        // The switch variable is written before the distance.
        {"look around", use::LookAround("#look", 200, "H", "L", "R", "U", "D", "t"),
         {0x6F, 0, 0, 0, 1, 't', 5, '#', 'l', 'o', 'o', 'k', 0xC8, 0, 0, 0, 1, 'H', 1, 'L', 1, 'R', 1, 'U', 1, 'D'},
         RecordFields<ActionDataControlLookAround>([](const ActionDataControlLookAround& r) {
             EXPECT_EQ(r.switchVar, "#look");
             // 200 is stored as C8 00 00 00; a reader that took a single signed byte would get
             // -56.
             EXPECT_EQ(r.distance, 200);
             EXPECT_EQ(r.hold, "H");
             EXPECT_EQ(r.left, "L");
             EXPECT_EQ(r.right, "R");
             EXPECT_EQ(r.up, "U");
             EXPECT_EQ(r.down, "D");
         })},
        {"input", use::Input("Fire", "onFire", "t"),
         {0x4D, 0, 0, 0, 1, 't', 4, 'F', 'i', 'r', 'e', 6, 'o', 'n', 'F', 'i', 'r', 'e'},
         RecordFields<ActionDataControlInput>([](const ActionDataControlInput& r) {
             EXPECT_EQ(r.input, "Fire");
             EXPECT_EQ(r.event, "onFire");
         })},
    };
    ExpectLayoutAndRoundTrip(cases);
}

TEST(ControlActionRecords, ATruncatedRecordIsACorruptFile) {
    // Every record cut short by one byte ends the program, never reads on.
    const writer::Bytes records[] = {
        writer::control::Jump("Jump", 0, 1.0f),       writer::control::Ladder(0, 1, 2, 3, "U", "D"),
        writer::push::Push(0, 0, 0, 1.0f, "G", "L", "R"), writer::use::LookAround("#s", 5, "H", "L", "R", "U", "D"),
    };
    TempContent folder;
    for (const writer::Bytes& full : records) {
        writer::Bytes cut = full;
        // The lost byte falls in the last field: the top byte of Jump's factor, or the one
        // character of the last string in the others, whose length byte still promises it.
        cut.data.pop_back();
        // The load runs in a child process, because a corrupt file ends the program with code 1
        // and would take the test run with it. The pattern is matched against the child's stderr,
        // and the bracket is escaped to be taken literally.
        EXPECT_EXIT(
            {
                auto stream = OpenBytes(cut, "cut.bin");
                ActionData::Load(*stream);
            },
            ::testing::ExitedWithCode(1), "Corrupt file \\[");
    }
}

}  // namespace
