/*
 * Pins the binary form of views, tile, background and collision layers and collision types from
 * both sides. The first test spells out the expected bytes by hand and compares them with what the
 * writer's builders produce, without involving a reader. The second feeds built records to the
 * engine's own readers and checks that they stop exactly at the end. Together they keep writer and
 * reader on one format: a field added to just one of them changes either the bytes or the number
 * of bytes left over.
 */
#include "writer/WorldViews.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/FileStream.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "world/Collision.h"
#include "world/Layer.h"
#include "world/View.h"

namespace ww = writer::world;

namespace {

using ByteList = std::vector<uint8_t>;

// Little-endian helpers for the expected layouts.
void put(ByteList& b, std::initializer_list<uint8_t> bytes) { b.insert(b.end(), bytes); }
// Appends the low byte first: 250 becomes FA 00 00 00.
void i32(ByteList& b, int32_t v) {
    // The value goes through uint32_t so that negatives are shifted as plain bit patterns; -3
    // gives FD FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Each block writes its expectation field by field in file order, so a mismatch can be traced to
// one field by its offset.
TEST(WorldViewsRecords, EachRecordHasTheLayoutOfItsFormat) {
    struct Case {
        const char* name;
        writer::Bytes built;
        ByteList expected;
    };
    std::vector<Case> cases;

    {
        ByteList b;
        i32(b, 0);                 // kind: static
        put(b, {2, 'S', 't'});     // name
        i32(b, 3);                 // image
        i32(b, 7);                 // frame
        put(b, {1, 0});            // flips
        cases.push_back({"static", ww::StaticView("St", 3, 7).Flips(true, false).Build(), b});
    }
    {
        ByteList b;
        i32(b, 1);
        put(b, {1, 'A'});
        i32(b, 2);
        i32(b, 2);  // n
        i32(b, 5);
        i32(b, 9);
        i32(b, 250);            // ms
        put(b, {0, 1, 0, 1});   // loop, randomStart, flipX, flipY
        i32(b, 1);              // timing mode
        // The loop flag false and timing mode 1 come from the arguments, while randomStart and
        // flipY are set on the record afterwards. Together they give the flag bytes 0, 1, 0, 1, so
        // two swapped neighbours would show.
        ww::ViewRecord v = ww::AnimatedView("A", 2, {5, 9}, 250, false, 1);
        v.randomStart = true;
        v.flipY = true;
        cases.push_back({"animated", v.Build(), b});
    }
    {
        ByteList b;
        i32(b, 1);
        put(b, {1, 'A'});
        i32(b, 0);
        i32(b, -3);  // the count written in place of the frames' number
        i32(b, 100);
        put(b, {1, 0, 0, 0});
        i32(b, 0);
        // No frame numbers follow the count, so the 100 ms field comes directly after -3. The loop
        // byte is 1 here because the builder loops unless told otherwise.
        cases.push_back({"animated with a negative count", ww::AnimatedView("A", 0, {}, 100).SetCount(-3).Build(), b});
    }
    {
        ByteList b;
        i32(b, 2);
        put(b, {1, 'F'});
        i32(b, 1);
        i32(b, 4);
        put(b, {0, 0});
        i32(b, 3);    // direction
        i32(b, 10);   // stepX
        i32(b, -12);  // stepY
        i32(b, 100);  // length
        cases.push_back({"filler", ww::FillerView("F", 1, 4, 3, 10, -12, 100).Build(), b});
    }
    {
        ByteList b;
        i32(b, 9);
        // An unknown kind is written as its number alone, with no name or image after it.
        cases.push_back({"bad kind", ww::BadKindView(9).Build(), b});
    }
    {
        ByteList b;
        // The list is a count followed by the records back to back, with no padding or sizes
        // between them. A reader can find the next record just by consuming the current one
        // exactly.
        i32(b, 2);  // count
        i32(b, 0);
        put(b, {1, 'a'});
        i32(b, 0);
        i32(b, 1);
        put(b, {0, 0});
        i32(b, 5);
        cases.push_back({"view list", ww::ViewList({ww::StaticView("a", 0, 1), ww::BadKindView(5)}), b});
    }
    {
        ByteList b;
        i32(b, -1);
        // ViewListCounted writes the given count instead of the number of views, which makes
        // counts such as -1 possible.
        cases.push_back({"view list with its own count", ww::ViewListCounted(-1, {}), b});
    }
    {
        ByteList b;
        i32(b, 4);
        i32(b, 2);
        i32(b, 5);
        i32(b, 2);
        cases.push_back({"collision type", ww::CollisionTypeRecord(4, 2, 5, 2), b});
    }
    {
        ByteList b;
        i32(b, 1);  // layer kind
        put(b, {1, 'T'});
        i32(b, 16);
        i32(b, 8);
        i32(b, 2);  // cols
        i32(b, 1);  // rows
        // A filled cell is the byte 1 and then its tile number, an empty one the single byte 0.
        // Cell 0 was set to 6, and cell 1 kept the fill value -1, which is written as empty.
        put(b, {1});
        i32(b, 6);
        put(b, {0});
        ww::TileGrid g = ww::TileGrid::Filled(2, 1, -1, 16, 8).Set(0, 0, 6);
        g.name = "T";
        cases.push_back({"tile layer", ww::TileLayer(g), b});
    }
    {
        ByteList b;
        i32(b, 0);
        put(b, {1, 'B'});
        i32(b, 32);
        i32(b, 32);
        i32(b, 1);
        i32(b, 1);
        put(b, {0});
        // The scroll settings follow the cells. The floats are IEEE 754 singles, low byte first:
        // 2.0 is 0x40000000, hence 00 00 00 40. Parallax y is not set below, so its 1.0 is the
        // default of BackgroundPart.
        put(b, {1, 0});                 // auto-scroll x, y
        put(b, {0, 0, 0, 0x40});        // parallax x 2.0
        put(b, {0, 0, 0x80, 0x3f});     // parallax y 1.0
        put(b, {0, 0, 0x70, 0x42});     // speed x 60.0
        put(b, {0, 0, 0x80, 0xbf});     // speed y -1.0
        ww::TileGrid g = ww::TileGrid::Filled(1, 1, -1);
        g.name = "B";
        ww::BackgroundPart scroll;
        scroll.autoScrollX = true;
        scroll.parallaxX = 2.0f;
        scroll.speedX = 60.0f;
        scroll.speedY = -1.0f;
        cases.push_back({"background layer", ww::BackgroundLayer(g, scroll), b});
    }
    {
        ByteList b;
        i32(b, 2);
        put(b, {1, 'C'});
        i32(b, 32);
        i32(b, 16);
        i32(b, 3);
        i32(b, 1);
        // Cell 0 is empty and cell 1 is present, then come its type and value; the last 0 is cell
        // 2. The value is signed, as -7 shows.
        put(b, {0, 1});
        i32(b, 1);   // type
        i32(b, -7);  // value
        put(b, {0});
        ww::CollisionGrid g = ww::CollisionGrid::Empty(3, 1, 32, 16).Set(1, 0, 1, -7);
        g.name = "C";
        cases.push_back({"collision layer", ww::CollisionLayer(g), b});
    }

    for (const Case& c : cases) EXPECT_EQ(c.built.data, c.expected) << c.name;
}

// Every record read back by its reader ends exactly where the record ends.
TEST(WorldViewsRecords, EachRecordReadBackConsumesExactlyItsBytes) {
    TempContent content;
    ww::ViewRecord animated = ww::AnimatedView("walk", 0, {0, 1, 2}, 100);
    ww::TileGrid grid = ww::TileGrid::Filled(3, 2, -1);
    ww::CollisionGrid collision = ww::CollisionGrid::Empty(3, 2).Set(2, 1, 0, 4);
    const ww::BackgroundPart scroll;
    // The layer flag picks the reader: layers go through Layer::Create, view lists through the
    // ViewItemData constructor.
    struct Case {
        const char* name;
        writer::Bytes bytes;
        bool layer;
    };
    const std::vector<Case> cases = {
        {"view list of each kind",
         ww::ViewList({ww::StaticView("s", 0, 0), animated, ww::FillerView("f", 0, 0, 1, 8, 0, 40)}), false},
        {"view list with no frames", ww::ViewList({ww::AnimatedView("none", 0, {}, 100).SetCount(-2)}), false},
        {"empty view list", ww::ViewListCounted(0, {}), false},
        {"bad kind", ww::ViewList({ww::BadKindView(3)}), false},
        {"tile layer", ww::TileLayer(grid), true},
        {"background layer", ww::BackgroundLayer(grid, scroll), true},
        {"collision layer", ww::CollisionLayer(collision), true},
    };
    for (const Case& c : cases) {
        auto stream = OpenBytes(c.bytes);
        if (c.layer) {
            EXPECT_NE(Layer::Create(*stream), nullptr) << c.name;
        } else {
            // Constructing the object is what reads the list; the checks below look at the stream
            // alone.
            ViewItemData list(*stream);
        }
        // Bytes left over mean that the reader took too few. Taking too many is caught by the
        // Failed check, so both are needed.
        EXPECT_EQ(stream->Remaining(), 0) << c.name;
        EXPECT_FALSE(stream->Failed()) << c.name;
    }
}

}  // namespace
