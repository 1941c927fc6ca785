// The move, character and collision action records: written out byte by
// byte, then read back through the kind registry, which must take exactly
// their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/Action.h"
#include "support/ActionRecordCases.h"
#include "world/actions/CollisionActions.h"
#include "world/actions/MoveActions.h"
#include "writer/CollisionActions.h"
#include "writer/MoveActions.h"

namespace {

// Builds the check for records whose object name is all that needs comparing. The name is captured
// by value because the returned function runs later, after the string made from the literal at the
// call is gone.
template <class Record>
std::function<void(const ActionData&)> namesObject(const std::string& object) {
    return [object](const ActionData& d) {
        // The registry hands back a base ActionData, so a record built under the wrong kind shows
        // as a null cast. The assertion then leaves just this lambda, before record is
        // dereferenced.
        const auto* record = dynamic_cast<const Record*>(&d);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->object, object);
    };
}

TEST(WorldActionRecords, LayoutAndRoundTrip) {
    // The expected bytes are a four-byte little-endian kind, a length byte, then the text without
    // a terminator: "12" under kind 0x6A gives 6A 00 00 00 02 '1' '2'. An empty name still writes
    // its length byte, 0.
    const std::vector<ActionRecordCase> cases = {
        {"move", writer::move::UpdateMove("t"), {0x00, 0x00, 0x00, 0x00, 0x01, 't'},
         namesObject<ActionDataUpdateMove>("t")},
        {"moving", writer::move::UpdateMoving("12"), {0x6A, 0x00, 0x00, 0x00, 0x02, '1', '2'},
         namesObject<ActionDataUpdateMoving>("12")},
        {"behaviour", writer::move::UpdateBehaviour("o"), {0x09, 0x00, 0x00, 0x00, 0x01, 'o'},
         namesObject<ActionDataUpdateBehaviour>("o")},
        {"character", writer::move::UpdateCharacter(""), {0x02, 0x00, 0x00, 0x00, 0x00},
         namesObject<ActionDataUpdateCharacter>("")},
        {"collide with the grid", writer::collision::UpdateCollideWorld(4, "t"),
         {0x01, 0x00, 0x00, 0x00, 0x01, 't', 0x04, 0x00, 0x00, 0x00},
         [](const ActionData& d) {
             // The grid record carries events after the name as four more bytes, so namesObject
             // would not be enough here.
             const auto* record = dynamic_cast<const ActionDataUpdateCollideWorld*>(&d);
             ASSERT_NE(record, nullptr);
             EXPECT_EQ(record->object, "t");
             EXPECT_EQ(record->events, 4);
         }},
        {"collide with the grid, events -1", writer::collision::UpdateCollideWorld(-1, "7"),
         {0x01, 0x00, 0x00, 0x00, 0x01, '7', 0xFF, 0xFF, 0xFF, 0xFF},
         [](const ActionData& d) {
             const auto* record = dynamic_cast<const ActionDataUpdateCollideWorld*>(&d);
             ASSERT_NE(record, nullptr);
             // Written as FF FF FF FF, the value has to come back signed.
             EXPECT_EQ(record->events, -1);
         }},
        {"collide with objects", writer::collision::UpdateCollideObject("t"), {0x04, 0x00, 0x00, 0x00, 0x01, 't'},
         namesObject<ActionDataUpdateCollideObject>("t")},
    };
    ExpectLayoutAndRoundTrip(cases);
}

}  // namespace
