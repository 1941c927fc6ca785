// The object, particle and level records written out byte by byte in field
// order, so that the writer is checked against the format itself and the
// readers' tests can lean on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "writer/FlowActions.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"

namespace {

using writer::Bytes;
using writer::Group;
using writer::ScriptRecord;

using Raw = std::vector<uint8_t>;

// Concatenates the parts in argument order and adds nothing between them, so a count or length
// byte that the format needs must already be in one of the parts.
Raw join(std::initializer_list<Raw> parts) {
    Raw out;
    for (const Raw& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A view list of one static view, by hand: count 1, kind 0, "S", image 0,
// frame 2, flipX 0, flipY 1.
const Raw kViewList = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 'S',
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01,
};

// One group "onHit", merge kind 3, holding a single return action (kind 42).
const Raw kHitGroup = {
    0x05, 'o',  'n',  'H',  'i',  't',   //
    0x03, 0x00, 0x00, 0x00,              // merge kind
    0x01, 0x00, 0x00, 0x00,              // one action
    0x2A, 0x00, 0x00, 0x00,              // return
};
// The list form of the group above: a 32-bit count, least significant byte first, then the groups.
// An empty list, kNoGroups, still takes its four count bytes. kHitGroup has to stay defined above
// this line, since constants in one source file are initialised from top to bottom.
const Raw kOneGroup = join({{0x01, 0x00, 0x00, 0x00}, kHitGroup});
const Raw kNoGroups = {0x00, 0x00, 0x00, 0x00};

// The writer's side of kOneGroup. The two must change together: kMergeAppend has to come out as
// the merge kind 3 spelled out there, and Return() as action kind 42.
ScriptRecord hitScript() { return ScriptRecord{Group("onHit", {writer::flow::Return()}, writer::kMergeAppend)}; }

// The default emitter's 35 curves, each one key at time 0.
Raw defaultCurves() {
    // Values are kept as IEEE 754 bit patterns, in curve order, so the expected bytes don't pass
    // through a float conversion: 0x3F800000 is 1.0, 0x41200000 is 10.0 and 0x43340000 is 180.0. A
    // value left out of the list would not fail to compile; the array would be filled up with
    // zeros.
    const uint32_t bits[35] = {
        0x3F800000, 0, 0x41200000, 0, 0x41000000, 0, 0x3F800000, 0x41000000, 0, 0x3F800000, 0x3F800000, 0,
        0x3F800000, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0x42480000, 0, 0, 0,
        0x43340000, 0, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000,
    };
    Raw out;
    for (uint32_t b : bits) {
        // Key count 1 and time 0.0 take eight bytes, and the value adds four, so a curve is 12
        // bytes and the 35 of them 420.
        out.insert(out.end(), {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        // Shifting puts the least significant byte first whatever the host's byte order:
        // 0x41200000 becomes 00 00 20 41.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(b >> (8 * i)));
    }
    return out;
}

// One comparison: what the writer built against the bytes spelled out by hand, with a name that
// identifies the case when they differ.
struct LayoutCase {
    const char* name;
    Bytes built;
    Raw expected;
};

// EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
void expectLayouts(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(c.built.data, c.expected) << c.name;
    }
}

// The fields hold different values, so two of them written in the wrong order change the bytes.
// The views go in as raw hand-written bytes, which keeps the view writer out of this check. It
// returns a fresh record, so a test can damage its own copy.
writer::ObjectDataRecord objectType() {
    writer::ObjectDataRecord t;
    t.w = 40;
    t.h = 20;
    t.boxL = 10;
    t.boxR = 30;
    t.boxU = -1;
    t.boxD = 5;
    t.typeName = "Bat";
    t.groups = {1, 2};
    t.collideGroups = {0};
    t.views = Bytes().raw(kViewList);
    t.script = hitScript();
    return t;
}

TEST(ObjectRecordsLayout, ObjectTypesAndObjects) {
    const Raw typeHead = {
        0x28, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,  // w 40, h 20
        0x0A, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,  // boxL 10, boxR 30
        0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00,  // boxU -1, boxD 5
        0x03, 'B',  'a',  't',                           // type name
    };
    const Raw groups = {
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // member groups 1, 2
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // collide group 0
    };
    // A negative member count with no ids, a huge collide count before one id.
    const Raw badGroups = {
        0xFE, 0xFF, 0xFF, 0xFF,                          // -2
        0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00,  // 0x7fffffff, then 0
    };
    // The setters replace the written counts and leave the id vectors alone. The member ids are
    // cleared because 1 and 2 would otherwise still follow the -2, while collide id 0 stays and
    // follows the huge count.
    writer::ObjectDataRecord bad = objectType();
    bad.groups.clear();
    bad.SetGroupCount(-2).SetCollideCount(0x7fffffff);

    const Raw objectHead = {
        0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,  // type 1, id 7
        0x9C, 0xFF, 0xFF, 0xFF, 0xC8, 0x00, 0x00, 0x00,  // x -100, y 200
    };
    // With no size or box of its own, the record ends in two zero flag bytes and an empty group
    // list.
    writer::ObjectRecord plain;
    plain.type = 1;
    plain.id = 7;
    plain.x = -100;
    plain.y = 200;
    writer::ObjectRecord custom = plain;
    // The flag comes from calling Size(), not from the values: a height of 0 is still written in
    // full. Size and box have separate flags, each directly before its own fields.
    custom.Size(64, 0).Box(1, 2, 3, 4);
    custom.groups = hitScript();
    // Any non-zero flag byte means the fields follow.
    writer::ObjectRecord flagTwo = plain;
    // Size() sets the flag to 1, so the 2 has to be assigned after it. The box flag stays 0.
    flagTwo.Size(5, 6);
    flagTwo.customSize = 2;

    expectLayouts({
        {"object type", objectType().Build(), join({typeHead, groups, kViewList, kOneGroup})},
        {"object type with bad group counts", bad.Build(), join({typeHead, badGroups, kViewList, kOneGroup})},
        {"object of the type's size and box", plain.Build(), join({objectHead, {0x00, 0x00}, kNoGroups})},
        {"object with its own size, box and groups", custom.Build(),
         join({objectHead,
               {0x01, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                   // size 64 x 0
                0x01, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00,
                0x00, 0x00},                                                                            // box 1 2 3 4
               kOneGroup})},
        {"a size flag of 2", flagTwo.Build(),
         join({objectHead, {0x02, 0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00}, kNoGroups})},
    });
}

TEST(ObjectRecordsLayout, ObjectLayers) {
    writer::ObjectRecord a;
    a.id = 0;
    writer::ObjectRecord b;
    b.type = 2;
    b.id = -1;
    writer::ObjectLayer layer;
    layer.name = "Front";
    layer.w = 320;
    layer.h = 240;
    layer.Add(a).Add(b);
    const Raw head = {
        0x03, 0x00, 0x00, 0x00,                          // kind 3
        0x05, 'F',  'r',  'o',  'n',  't',               // name
        0x40, 0x01, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00,  // w 320, h 240
    };
    // The smallest object record is 22 bytes: type, id, x and y take 16, the two flags 2 and the
    // empty group count 4.
    const Raw objectA = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Raw objectB = {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The copy drops its objects, so the file ends right after the count of -5. The huge one below
    // keeps both objects behind a count of 0x40000000.
    writer::ObjectLayer negative = layer;
    negative.objects.clear();
    negative.SetCount(-5);
    writer::ObjectLayer huge = layer;
    huge.SetCount(0x40000000);
    // The empty layer also pins the writer's defaults: the name "Objects", then zero width, height
    // and count.
    expectLayouts({
        {"two objects", layer.Build(), join({head, {0x02, 0x00, 0x00, 0x00}, objectA, objectB})},
        {"an empty layer", writer::ObjectLayer{}.Build(),
         {0x03, 0, 0, 0, 0x07, 'O', 'b', 'j', 'e', 'c', 't', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a negative count", negative.Build(), join({head, {0xFB, 0xFF, 0xFF, 0xFF}})},
        {"a count beyond the records", huge.Build(), join({head, {0x00, 0x00, 0x00, 0x40}, objectA, objectB})},
    });
}

TEST(ParticleRecordsLayout, CurvesEmittersAndTypes) {
    writer::CurveRecord ramp{{0.0f, 1.0f}, {0.5f, 0.0f}};
    writer::CurveRecord cut = ramp;
    // Raises the written count to 3 while two keys remain. The expected bytes below are therefore
    // the ramp's with their first four bytes exchanged.
    cut.SetCount(3);
    const Raw rampBytes = {
        0x02, 0x00, 0x00, 0x00,                          // two keys
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,  // (0, 1)
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,  // (0.5, 0)
    };

    // Uniform size and burst are left unset, so the two middle flag bytes must come out as 0
    // between additive and local.
    writer::ParticleEmitterRecord emitter;
    emitter.image = 3;
    emitter.frame = 1;
    emitter.areaWidth = 16;
    emitter.areaHeight = -8;
    emitter.shape = 3;
    emitter.rotationMode = 1;
    emitter.rotation = 90.0f;
    emitter.additive = 1;
    emitter.local = 1;
    const Raw emitterHead = {
        0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // image 3, frame 1
        0x10, 0x00, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF,  // area 16 x -8
        0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // shape 3, rotation mode 1
        0x00, 0x00, 0xB4, 0x42,                          // rotation 90
        0x01, 0x00, 0x00, 0x01,                          // additive, uniform size, burst, local
    };
    writer::ParticleEmitterRecord fading = emitter;
    // Alpha is the last of the 35 curves. Cutting the final 12 bytes from the defaults, 420 down
    // to 408, and appending the two-key ramp gives the expected result; a curve added after alpha
    // would break this.
    fading.curves[writer::kCurveAlpha] = ramp;
    Raw fadingCurves = defaultCurves();
    fadingCurves.resize(fadingCurves.size() - 12);

    writer::ParticleDataRecord type;
    type.loop = 1;
    type.duration = 2.5f;
    type.Add(emitter);
    // Loop and duration are untouched here, so this case also fixes their defaults, 0 and 1.0.
    writer::ParticleDataRecord none;
    none.SetCount(-1);
    // Copied after Add(), so one real emitter follows the huge count.
    writer::ParticleDataRecord huge = type;
    huge.SetCount(0x7fffffff);
    const Raw typeHead = {0x01, 0x00, 0x00, 0x20, 0x40};  // loop, duration 2.5

    expectLayouts({
        {"a curve", ramp.Build(), rampBytes},
        {"a curve counting more keys than it has", cut.Build(),
         join({{0x03, 0x00, 0x00, 0x00}, Raw(rampBytes.begin() + 4, rampBytes.end())})},
        {"an emitter with the default curves", emitter.Build(), join({emitterHead, defaultCurves()})},
        {"an emitter whose alpha fades", fading.Build(), join({emitterHead, fadingCurves, rampBytes})},
        {"a looping type of one emitter", type.Build(),
         join({typeHead, {0x01, 0x00, 0x00, 0x00}, emitterHead, defaultCurves()})},
        {"a type with a negative count", none.Build(), {0x00, 0x00, 0x00, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a type counting more emitters than it has", huge.Build(),
         join({typeHead, {0xFF, 0xFF, 0xFF, 0x7F}, emitterHead, defaultCurves()})},
    });
}

TEST(LevelFileLayout, HeaderLayersAndMergeRecord) {
    // The layers are opaque to the level file: any bytes are written as given.
    const Raw tileLayer = {0x01, 0x00, 0x00, 0x00, 0xAA, 0xBB};
    writer::ObjectLayer objects;
    objects.name = "O";
    writer::LevelFile level;
    level.width = 2000;
    level.height = 600;
    level.objectTableSize = 4;
    // Layers are written in the order they are added, behind the layer count, and the script's
    // groups come last.
    level.Add(Bytes().raw(tileLayer)).Add(objects.Build());
    level.script = hitScript();
    const Raw head = {
        0xD0, 0x07, 0x00, 0x00, 0x58, 0x02, 0x00, 0x00,  // 2000 x 600
        0x04, 0x00, 0x00, 0x00,                          // object table size 4
    };
    const Raw objectLayer = {0x03, 0, 0, 0, 0x01, 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // Width and height are zeroed explicitly because a new LevelFile is 1024 x 768, as the
    // negative case below shows in its first eight bytes.
    writer::LevelFile empty;
    empty.width = 0;
    empty.height = 0;
    empty.objectTableSize = -3;
    // Copied once the level is complete, so both layers and the script still follow the false
    // counts.
    writer::LevelFile huge = level;
    huge.objectTableSize = 0x7fffffff;
    huge.SetLayerCount(0x10000000);
    writer::LevelFile negative;
    // The count set here survives the later Add(): the file says -1 layers and the tile layer's
    // bytes follow all the same.
    negative.SetLayerCount(-1).Add(Bytes().raw(tileLayer));
    negative.script.SetCount(-7);

    expectLayouts({
        {"two layers and a merge record", level.Build(),
         join({head, {0x02, 0x00, 0x00, 0x00}, tileLayer, objectLayer, kOneGroup})},
        {"an empty level", empty.Build(),
         join({{0, 0, 0, 0, 0, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, kNoGroups})},
        {"huge counts", huge.Build(),
         join({{0xD0, 0x07, 0x00, 0x00, 0x58, 0x02, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x10},
               tileLayer, objectLayer, kOneGroup})},
        {"negative counts", negative.Build(),
         join({{0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, tileLayer,
               {0xF9, 0xFF, 0xFF, 0xFF}})},
    });
}

}  // namespace
