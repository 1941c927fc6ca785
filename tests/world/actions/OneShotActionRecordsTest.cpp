// The records of the one-shot object, effect and object-sound actions: the
// writer's byte layout, and a reader that takes exactly its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "world/actions/EffectActions.h"
#include "world/actions/ObjectActions.h"
#include "world/actions/ObjectSoundActions.h"
#include "world/actions/PlaceActions.h"
#include "world/actions/SpawnActions.h"
#include "writer/EffectActions.h"
#include "writer/ObjectActions.h"
#include "writer/ObjectSoundActions.h"
#include "writer/PlaceActions.h"
#include "writer/SpawnActions.h"

namespace {

using writer::Bytes;
using Layout = std::vector<uint8_t>;

// 0.5f and 0.25f as little-endian bytes.
#define HALF 0x00, 0x00, 0x00, 0x3F
// Each macro expands to four elements with their commas, so it can stand directly inside a Layout
// list.
#define QUARTER 0x00, 0x00, 0x80, 0x3E

// Compares the writer with bytes spelled out by hand. A round trip through the reader alone would
// miss a mistake that both sides share, such as two fields swapped in the same way.
TEST(OneShotActionRecords, TheWriterLaysOutEachRecordInReadOrder) {
    struct Case {
        const char* name;
        Bytes bytes;
        Layout expected;
    };
    // A record starts with its action code in four bytes, low byte first. A string is one length
    // byte and its letters, so an empty one is a single 0. Numbers take four bytes: 900 is 0x0384
    // and is stored as 0x84, 0x03, 0, 0, and -3 is stored as 0xFD followed by three 0xFF. Flags
    // differ in width: blocking and loop take one byte, but the last flag of fire takes four.
    const Case cases[] = {
        {"remove", writer::object::Remove("t"), {12, 0, 0, 0, 1, 't'}},
        {"remove update", writer::object::RemoveUpdate("o", 69), {17, 0, 0, 0, 1, 'o', 69, 0, 0, 0}},
        {"clear object", writer::object::ClearObject("1", 5), {67, 0, 0, 0, 1, '1', 5, 0, 0, 0}},
        {"wait end anim", writer::object::WaitEndAnim(""), {68, 0, 0, 0, 0}},
        {"attach", writer::object::Attach("o", "t", -1, 2),
         {113, 0, 0, 0, 1, 'o', 1, 't', 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
        {"dettach", writer::object::Dettach("o", "t"), {114, 0, 0, 0, 1, 'o', 1, 't'}},
        {"group", writer::object::Group("t", 1, 3), {59, 0, 0, 0, 1, 't', 1, 0, 0, 0, 3, 0, 0, 0}},
        {"create", writer::spawn::Create("n", 2, "L", "5", "v1", "none"),
         {97, 0, 0, 0, 1, 'n', 2, 0, 0, 0, 1, 'L', 1, '5', 2, 'v', '1', 4, 'n', 'o', 'n', 'e'}},
        {"fire", writer::spawn::Fire("t", "0", 1, 0, 10, -3, true),
         {107, 0, 0, 0, 1, 't', 1, '0', 1, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}},
        {"collide in place", writer::place::CollideInPlace("t", 0, 4, -1, 2, "v"),
         {55, 0, 0, 0, 1, 't', 0, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 'v'}},
        {"jump", writer::place::Jump("t", 900), {19, 0, 0, 0, 1, 't', 0x84, 0x03, 0, 0}},
        {"multiply move", writer::place::MultiplyMove("t", 0.5f, 0.25f), {46, 0, 0, 0, 1, 't', HALF, QUARTER}},
        {"move", writer::place::Move("t", 500, 1, 100, 0, 0, "e"),
         {50, 0, 0, 0, 1, 't', 0xF4, 0x01, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'e'}},
        {"move to", writer::place::MoveTo("t", "2", 3, 4), {20, 0, 0, 0, 1, 't', 1, '2', 3, 0, 0, 0, 4, 0, 0, 0}},
        {"turn", writer::place::Turn("t", 2), {54, 0, 0, 0, 1, 't', 2, 0, 0, 0}},
        {"flicker", writer::effect::Flicker("t", true, 1000, 100, 0.25f, 0.5f),
         {25, 0, 0, 0, 1, 't', 1, 0xE8, 0x03, 0, 0, 100, 0, 0, 0, QUARTER, HALF}},
        {"fade", writer::effect::Fade("t", false, 500, 0.5f, 0.25f),
         {26, 0, 0, 0, 1, 't', 0, 0xF4, 0x01, 0, 0, HALF, QUARTER}},
        {"play sound object", writer::objsound::PlaySoundObject("t", 3, true, "$i"),
         {62, 0, 0, 0, 1, 't', 3, 0, 0, 0, 1, 2, '$', 'i'}},
        {"set sound object", writer::objsound::SetSoundObject("$i", 1), {87, 0, 0, 0, 2, '$', 'i', 1, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bytes.data, c.expected) << c.name;
}

// Loads each record with more data behind it, then checks the position of the stream and a clone
// of the record. It covers the conversions made while reading as well as the order of the fields.
TEST(OneShotActionRecords, EachReaderTakesExactlyItsBytesAndCopiesKeepTheFields) {
    TempContent temp;
    struct Case {
        const char* name;
        Bytes bytes;
        // The checks cast to a reference, so a record loaded as the wrong type throws and fails
        // the test instead of giving a null pointer.
        std::function<bool(const ActionData&)> check;
    };
    // Neighbouring fields of the same kind mostly get different values, so that a swap would show.
    // The two fade cases test a field that the bytes do not contain: rising is derived from the
    // two alphas, 0 for 0.5 to 0.25 and 1 when they are equal.
    const Case cases[] = {
        {"remove", writer::object::Remove("t"),
         [](const ActionData& r) { return dynamic_cast<const ActionDataRemove&>(r).object == "t"; }},
        {"remove update", writer::object::RemoveUpdate("o", 69),
         [](const ActionData& r) { return dynamic_cast<const ActionDataRemoveUpdate&>(r).code == 69; }},
        {"clear object", writer::object::ClearObject("1", 5),
         [](const ActionData& r) { return dynamic_cast<const ActionDataClearObject&>(r).mode == 5; }},
        {"wait end anim", writer::object::WaitEndAnim("2"),
         [](const ActionData& r) { return dynamic_cast<const ActionDataWaitEndAnim&>(r).object == "2"; }},
        {"attach", writer::object::Attach("o", "t", -1, 2),
         [](const ActionData& r) {
             // The offsets are written as whole numbers and read into floats. Small whole numbers
             // are exact in a float, so they can be compared with ==.
             const auto& a = dynamic_cast<const ActionDataAttach&>(r);
             return a.parent == "o" && a.child == "t" && a.offsetX == -1.0f && a.offsetY == 2.0f;
         }},
        {"dettach", writer::object::Dettach("o", "t"),
         [](const ActionData& r) { return dynamic_cast<const ActionDataDettach&>(r).child == "t"; }},
        {"group", writer::object::Group("t", 1, 3),
         [](const ActionData& r) {
             // Operation comes before group in the record, and the values 1 and 3 tell them apart.
             const auto& g = dynamic_cast<const ActionDataGroup&>(r);
             return g.operation == 1 && g.group == 3;
         }},
        {"create", writer::spawn::Create("n", 2, "L", "5", "v1", "none"),
         [](const ActionData& r) {
             // Both coordinates stay text in the record, so a number such as "5" and a slot name
             // such as "v1" are stored in the same way.
             const auto& c = dynamic_cast<const ActionDataCreate&>(r);
             return c.objectType == 2 && c.layer == "L" && c.x == "5" && c.y == "v1" && c.idVariable == "none";
         }},
        {"fire", writer::spawn::Fire("t", "0", 1, 0, 10, -3, true),
         [](const ActionData& r) {
             // The flag is written from a bool but kept as a number, so true is read back as 1.
             const auto& f = dynamic_cast<const ActionDataFire&>(r);
             return f.target == "0" && f.offsetX == 10.0f && f.offsetY == -3.0f && f.keepDirections == 1;
         }},
        {"collide in place", writer::place::CollideInPlace("t", 0, 4, -1, 2, "v"),
         [](const ActionData& r) {
             const auto& c = dynamic_cast<const ActionDataCollideInPlace&>(r);
             return c.distanceX == 4 && c.directionY == -1 && c.resultVariable == "v";
         }},
        {"jump", writer::place::Jump("t", 900),
         [](const ActionData& r) { return dynamic_cast<const ActionDataJump&>(r).speed == 900; }},
        {"multiply move", writer::place::MultiplyMove("t", 0.5f, 0.25f),
         [](const ActionData& r) { return dynamic_cast<const ActionDataMultiplyMove&>(r).factorY == 0.25f; }},
        {"move", writer::place::Move("t", 500, 1, 100, 0, 0, "e"),
         [](const ActionData& r) {
             // The reader turns milliseconds into seconds, 500 into 0.5, while the distance stays
             // a whole number.
             const auto& m = dynamic_cast<const ActionDataMove&>(r);
             return m.duration == 0.5f && m.distanceX == 100 && m.endGroup == "e";
         }},
        {"move to", writer::place::MoveTo("t", "2", 3, 4),
         [](const ActionData& r) { return dynamic_cast<const ActionDataMoveTo&>(r).anchor == "2"; }},
        {"turn", writer::place::Turn("t", 2),
         [](const ActionData& r) { return dynamic_cast<const ActionDataTurn&>(r).mode == 2; }},
        {"flicker", writer::effect::Flicker("t", true, 1000, 100, 0.25f, 0.5f),
         [](const ActionData& r) {
             // 1000 ms becomes 1.0 s. The alphas 0.25 and 0.5 are exact in binary, so no tolerance
             // is needed.
             const auto& f = dynamic_cast<const ActionDataFlicker&>(r);
             return f.blocking == 1 && f.duration == 1.0f && f.alphaA == 0.25f && f.alphaB == 0.5f;
         }},
        {"fade falling", writer::effect::Fade("t", false, 500, 0.5f, 0.25f),
         [](const ActionData& r) { return dynamic_cast<const ActionDataFade&>(r).rising == 0; }},
        {"fade rising or level", writer::effect::Fade("t", false, 500, 0.5f, 0.5f),
         [](const ActionData& r) { return dynamic_cast<const ActionDataFade&>(r).rising == 1; }},
        {"play sound object", writer::objsound::PlaySoundObject("t", 3, true, "$i"),
         [](const ActionData& r) {
             const auto& p = dynamic_cast<const ActionDataPlaySoundObject&>(r);
             return p.sound == 3 && p.loop == 1 && p.idVariable == "$i";
         }},
        {"set sound object", writer::objsound::SetSoundObject("$i", 1),
         [](const ActionData& r) { return dynamic_cast<const ActionDataSetSoundObject&>(r).operation == 1; }},
    };
    for (const Case& c : cases) {
        // The case is const, so the extra data goes onto a copy, and c.bytes keeps the true length
        // for the comparison below.
        Bytes file = c.bytes;
        // Data behind the record lets a reader that takes too much carry on and be caught by its
        // position. At the end of the file it would stop the whole test program as a corrupt file
        // instead.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        // The stream starts at 0, so after loading its position is the number of bytes taken,
        // including the action code.
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size())) << c.name;
        std::unique_ptr<ActionData> copy = record->Clone();
        // The original is destroyed before the check, so the clone has to hold its own fields,
        // strings included, and cannot lean on the record it came from.
        record.reset();
        EXPECT_TRUE(c.check(*copy)) << c.name;
    }
}

TEST(OneShotActionRecords, ARecordCutShortIsCorrupt) {
    TempContent temp;
    Bytes move = writer::place::Move("t", 500, 1, 100, 0, 0, "e");
    // Dropping three bytes removes the letter of the end group, its length byte and the last byte
    // of the number before it. The data therefore runs out in the middle of a number, before the
    // string is reached.
    move.data.resize(move.data.size() - 3);
    // A corrupt file ends the process, so the load runs in a child process, which has to exit with
    // code 1 and print the message.
    EXPECT_EXIT(ActionData::Load(*OpenBytes(move)), ::testing::ExitedWithCode(1), "Corrupt file");
}

}  // namespace
