#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "script/Action.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/Bytes.h"

// An action record as the writer builds it, the bytes it must be, and a
// check of the fields the reader found.
struct ActionRecordCase {
    const char* name;
    writer::Bytes built;
    std::vector<uint8_t> expected;
    std::function<void(const ActionData&)> check;
};

// A field check for records of one class.
template <class Record>
std::function<void(const ActionData&)> RecordFields(std::function<void(const Record&)> expect) {
    return [expect](const ActionData& d) {
        const auto* record = dynamic_cast<const Record*>(&d);
        ASSERT_NE(record, nullptr);
        expect(*record);
    };
}

// Each record has its bytes, is read back through the kind registry taking
// exactly them, and a copy of it stands alone once the original is gone.
inline void ExpectLayoutAndRoundTrip(const std::vector<ActionRecordCase>& cases) {
    TempContent folder;  // the records' stream file, away from other tests
    for (const ActionRecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built.data, c.expected);
        writer::Bytes file = c.built;
        file.i32(0x5A5A5A5A);  // what follows must stay unread
        auto stream = OpenBytes(file);
        auto record = ActionData::Load(*stream);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.built.size()));
        auto copy = record->Clone();
        record.reset();
        c.check(*copy);
    }
}
