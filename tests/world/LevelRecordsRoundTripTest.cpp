// The writer's object, particle and level records read back by the world's
// readers: each reader takes exactly the bytes its record holds, and a count
// that the bytes cannot hold ends with the corrupt-file line.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/AudioFixtures.h"
#include "script/ScriptData.h"
#include "support/ChildProcess.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "script/Game.h"
#include "world/Collision.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/Particle.h"
#include "world/View.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/GuiFile.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"
#include "writer/WorldViews.h"

namespace {

using writer::Bytes;
using writer::CurveRecord;
using writer::Group;
using writer::ParticleDataRecord;
using writer::ParticleEmitterRecord;
using writer::ScriptRecord;

// A registry with no types: object records name none, and images none.
class NoTypesTest : public ::testing::Test {
protected:
    // The readers reach the registry through the global pointer, so it must be set before a record
    // is read and cleared before the registry goes.
    void SetUp() override { g_data = &data; }
    void TearDown() override { g_data = nullptr; }

    // Members are destroyed in reverse order, so the registry goes first, while the temporary
    // content still exists.
    TempContent temp;
    Data data;
};

// The count is asserted before the keys are indexed. A failed assertion leaves only this helper,
// and the caller goes on with its other checks. The values are compared exactly, since reading
// them back involves no arithmetic.
void expectCurve(const ParticleCurve& curve, const CurveRecord& record, const std::string& what) {
    ASSERT_EQ(curve.count, static_cast<int32_t>(record.keys.size())) << what;
    for (size_t i = 0; i < record.keys.size(); ++i) {
        EXPECT_EQ(curve.times[i], record.keys[i].first) << what << " key " << i;
        EXPECT_EQ(curve.values[i], record.keys[i].second) << what << " key " << i;
    }
}

// The record holds the area as whole numbers and the reader keeps floats, hence the casts. The
// image is not compared, because the registry has none to resolve it to.
void expectEmitter(const ParticleEmitterData& e, const ParticleEmitterRecord& r, const std::string& what) {
    EXPECT_EQ(e.frame, r.frame) << what;
    EXPECT_EQ(e.areaWidth, static_cast<float>(r.areaWidth)) << what;
    EXPECT_EQ(e.areaHeight, static_cast<float>(r.areaHeight)) << what;
    EXPECT_EQ(e.shape, r.shape) << what;
    EXPECT_EQ(e.rotationMode, r.rotationMode) << what;
    EXPECT_EQ(e.rotation, r.rotation) << what;
    EXPECT_EQ(e.additive, r.additive) << what;
    EXPECT_EQ(e.uniformSize, r.uniformSize) << what;
    EXPECT_EQ(e.burst, r.burst) << what;
    EXPECT_EQ(e.local, r.local) << what;
    ASSERT_EQ(e.curves.size(), static_cast<size_t>(writer::kEmitterCurveCount)) << what;
    for (int i = 0; i < writer::kEmitterCurveCount; ++i)
        expectCurve(*e.curves[static_cast<size_t>(i)], r.curves[static_cast<size_t>(i)],
                    what + " curve " + std::to_string(i));
}

// Departs from the default emitter in most fields and covers the odd shapes: a negative height, a
// curve of three keys and a curve of none. The image is -1 because the registry holds no images.
ParticleEmitterRecord fadingEmitter() {
    ParticleEmitterRecord r;
    r.image = -1;
    r.frame = 4;
    r.areaWidth = 30;
    r.areaHeight = -2;
    r.shape = 2;
    r.rotationMode = 1;
    r.rotation = -45.5f;
    r.uniformSize = 1;
    r.burst = 1;
    r.curves[writer::kCurveAlpha] = CurveRecord{{0.0f, 1.0f}, {0.25f, 0.5f}, {1.0f, 0.0f}};
    r.curves[writer::kCurveDirection] = CurveRecord{};
    return r;
}

TEST_F(NoTypesTest, EmittersReadBackWholeAndExactly) {
    const struct {
        const char* name;
        ParticleEmitterRecord record;
    } cases[] = {{"the default emitter", ParticleEmitterRecord{}}, {"a fading emitter", fadingEmitter()}};
    for (const auto& c : cases) {
        auto stream = OpenBytes(c.record.Build());
        ParticleEmitterData emitter(*stream);
        // Equal positions prove that the reader took neither fewer nor more bytes than the writer
        // wrote. In a larger file a difference would shift every record after this one.
        EXPECT_EQ(stream->Tell(), stream->size) << c.name;
        expectEmitter(emitter, c.record, c.name);
    }
}

TEST_F(NoTypesTest, ParticleTypesReadBackWhole) {
    ParticleDataRecord smoke;
    smoke.loop = 1;
    smoke.duration = 0.75f;
    smoke.Add(fadingEmitter()).Add(ParticleEmitterRecord{});
    ParticleDataRecord negative;
    // Overrides only the written count. The record's own list stays empty, so the comparison below
    // expects a count of -4 to read as no emitters.
    negative.SetCount(-4);
    const struct {
        const char* name;
        ParticleDataRecord record;
    } cases[] = {
        {"one default emitter", ParticleDataRecord{}.Add(ParticleEmitterRecord{})},
        {"a looping type of two emitters", smoke},
        {"no emitters", ParticleDataRecord{}},
        {"a negative count", negative},
    };
    // Each type is its own file's last block, so reading past it would fail.
    for (const auto& c : cases) {
        RecordFile records;
        // The type is made from its place in the file before the file is installed, so its
        // contents can only be read later, when it is asked for.
        auto type = std::make_unique<ParticleData>(records.Add(c.record.Build()));
        records.Install(data, std::string("particle-") + c.name);
        // Removes the previous case's type so that the new one is again at index 0. That destroys
        // the old type, and pointers to it must not be used afterwards.
        data.particles.clear();
        data.particles.push_back(std::move(type));
        ParticleData* read = data.GetParticleData(0);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(read->loop, c.record.loop) << c.name;
        EXPECT_EQ(read->duration, c.record.duration) << c.name;
        // Asserted, because the loop uses the reader's size to index the record's list as well.
        ASSERT_EQ(read->emitters.size(), c.record.emitters.size()) << c.name;
        for (size_t i = 0; i < read->emitters.size(); ++i)
            expectEmitter(*read->emitters[i], c.record.emitters[i], std::string(c.name) + " emitter " + std::to_string(i));
    }
}

// The written counts promise more than the bytes hold. The reader has to notice this before it
// trusts a count for an allocation or a loop.
TEST(ParticleRecordsRead, CountsTheBytesCannotHoldAreCorrupt) {
    ParticleDataRecord huge;
    huge.Add(ParticleEmitterRecord{}).SetCount(0x7fffffff);
    ParticleDataRecord two;
    two.Add(ParticleEmitterRecord{}).SetCount(2);
    ParticleEmitterRecord longCurve;
    // This is 2^28 keys. With a time and a value of four bytes each they would need 2^31 bytes,
    // one more than a signed 32-bit size can express, so a check that multiplies in 32 bits would
    // be fooled.
    longCurve.curves[writer::kCurveLife].SetCount(0x10000000);
    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        {"a huge emitter count", huge.Build()},
        {"one emitter more than the block holds", two.Build()},
        {"a huge curve", ParticleDataRecord{}.Add(longCurve).Build()},
        {"a type cut inside its emitter", Bytes().raw(ParticleDataRecord{}.Add({}).Build().data.data(), 40)},
    };
    for (const auto& c : cases) {
        // A corrupt file ends the process, so each case runs in a child and the test goes on to
        // the next. The registry and the temporary content are built inside it for the same
        // reason.
        ChildResult r = RunInChild([&] {
            TempContent temp;
            Data data;
            g_data = &data;
            RecordFile records;
            data.particles.push_back(std::make_unique<ParticleData>(records.Add(c.record)));
            records.Install(data);
            data.GetParticleData(0);
        });
        // The first check tells an orderly end from a crash and prints what happened. The second
        // narrows it to the corrupt-file exit, since a record that loaded would satisfy the first
        // one too.
        EXPECT_TRUE(r.LoadedOrCorrupt()) << c.name << ": " << r.Describe();
        EXPECT_EQ(r.exitCode, 1) << c.name;
    }
}

// Object records whose type names none are read whole, so the layer stays in
// step, and build no object.
TEST_F(NoTypesTest, ObjectRecordsWithoutATypeAreReadWhole) {
    // Type 3 does not exist in the empty registry. The records below are copies of this one, so
    // none of them can build an object.
    writer::ObjectRecord plain;
    plain.type = 3;
    plain.id = 2;
    writer::ObjectRecord sized = plain;
    sized.Size(10, 20);
    // Set after Size, so the record carries a flag that is neither 0 nor 1. Writer and reader must
    // still agree on whether a size follows it, or the final position would be off.
    sized.customSize = 9;
    writer::ObjectRecord boxed = plain;
    boxed.Box(-1, 2, -3, 4);
    writer::ObjectRecord merged = plain;
    merged.Size(1, 1).Box(1, 1, 1, 1);
    // Merged groups are the part of varying length, and the reader must step over their actions
    // although no type is there to merge them into.
    merged.groups = ScriptRecord{Group("onInit", {writer::flow::Return()}, writer::kMergeAppend),
                                 Group("onHit", {writer::flow::Clear(2), writer::flow::Return()})};
    const struct {
        const char* name;
        writer::ObjectRecord record;
    } cases[] = {{"the type's size and box", plain},
                 {"its own size", sized},
                 {"its own box", boxed},
                 {"size, box and merged groups", merged}};
    for (const auto& c : cases) {
        Bytes bytes = c.record.Build();
        auto stream = OpenBytes(bytes);
        auto* object = new Object();
        // Load reports that no object came of the record, yet the position checked next must be
        // the record's end: a layer's next object is read from there.
        EXPECT_FALSE(object->Load(*stream, nullptr)) << c.name;
        EXPECT_EQ(stream->Tell(), stream->size) << c.name;
        // Objects are scripts and are released through Script, not with a plain delete.
        Script::Delete(object);
    }
}

TEST_F(NoTypesTest, ObjectLayersReadBackWhole) {
    writer::ObjectRecord a;
    a.type = 5;
    writer::ObjectRecord b = a;
    b.Size(3, 4);
    b.groups = ScriptRecord{Group("onInit", {writer::flow::Return()})};
    writer::ObjectLayer layer;
    layer.name = "Front";
    layer.w = 640;
    // A negative height is passed through unchanged, as the comparison with the record shows.
    layer.h = -480;
    layer.Add(a).Add(b);
    writer::ObjectLayer negative;
    // A count below zero must read like an empty layer: no object is read and nothing is left
    // over.
    negative.SetCount(-3);
    const struct {
        const char* name;
        writer::ObjectLayer record;
    } cases[] = {{"two objects", layer}, {"an empty layer", writer::ObjectLayer{}}, {"a negative count", negative}};
    for (const auto& c : cases) {
        auto stream = OpenBytes(c.record.Build());
        // The kind stands before the layer's own fields and has to be read first, because the
        // LayerItem constructor starts after it.
        EXPECT_EQ(stream->ReadInt(), kLayerItem) << c.name;
        LayerItem read(*stream);
        EXPECT_EQ(stream->Tell(), stream->size) << c.name;
        EXPECT_EQ(read.kind, kLayerItem) << c.name;
        EXPECT_EQ(read.name, c.record.name) << c.name;
        EXPECT_EQ(read.w, static_cast<float>(c.record.w)) << c.name;
        EXPECT_EQ(read.h, static_cast<float>(c.record.h)) << c.name;
        // No items even for the layer of two objects: their type is unknown, so the records were
        // read and dropped.
        EXPECT_EQ(read.items.head, nullptr) << c.name;
    }
}

// The same rule as for particle types, one level further out: the count of objects in a layer and
// the count of merged groups in an object are both tested.
TEST(ObjectRecordsRead, CountsTheBytesCannotHoldAreCorrupt) {
    writer::ObjectLayer huge;
    huge.Add(writer::ObjectRecord{}).SetCount(0x7fffffff);
    writer::ObjectLayer oneMore;
    oneMore.Add(writer::ObjectRecord{}).SetCount(2);
    writer::ObjectRecord longMerge;
    // This is 2^30 groups. At four bytes each, the size would be 2^32 and wrap to 0 in 32 bits,
    // which would make the count look harmless.
    longMerge.groups.SetCount(0x40000000);
    writer::ObjectLayer merges;
    merges.Add(longMerge);
    writer::ObjectRecord cut;
    cut.Size(5, 5);
    Bytes cutLayer = writer::ObjectLayer{}.Add(cut).Build();
    // Takes the last nine bytes off a finished layer. All its counts stay true, so only running
    // out of bytes in the middle of the object can reveal the cut.
    cutLayer.data.resize(cutLayer.size() - 9);
    const struct {
        const char* name;
        Bytes layer;
    } cases[] = {
        {"a huge object count", huge.Build()},
        {"one object more than the layer holds", oneMore.Build()},
        {"a huge merge count", merges.Build()},
        {"an object cut inside its size", cutLayer},
    };
    for (const auto& c : cases) {
        ChildResult r = RunInChild([&] {
            TempContent temp;
            Data data;
            g_data = &data;
            auto stream = OpenBytes(c.layer);
            // Skips the layer's kind, which the constructor expects to have been read already.
            stream->ReadInt();
            LayerItem layer(*stream);
        });
        EXPECT_TRUE(r.LoadedOrCorrupt()) << c.name << ": " << r.Describe();
        EXPECT_EQ(r.exitCode, 1) << c.name;
    }
}

// A registry of one object type, in a file of its own so that reading past
// the record would fail.
class OneTypeTest : public ::testing::Test {
protected:
    void SetUp() override { g_data = &data; }
    void TearDown() override { g_data = nullptr; }

    // Makes the given type the registry's only one and returns it as read from the file, or null
    // if it could not be had. The type of an earlier call is destroyed here, so its pointer is
    // dead after the next call. Callers that install several types in one test give each its own
    // file name.
    ObjectData* Install(const writer::ObjectDataRecord& type, const std::string& file = "types.bin") {
        RecordFile records;
        auto entry = std::make_unique<ObjectData>(records.Add(type.Build()));
        records.Install(data, file);
        data.objects.clear();
        data.objects.push_back(std::move(entry));
        return data.GetObjectData(0);
    }

    TempContent temp;
    Data data;
};

// The four box edges differ from one another, as do width and height, so fields read in the wrong
// order would show. The two group lists differ in length for the same reason, and one of them
// holds a -1 that must come back unchanged.
writer::ObjectDataRecord batType() {
    writer::ObjectDataRecord t;
    t.w = 24;
    t.h = 16;
    t.boxL = 10;
    t.boxR = 30;
    t.boxU = 2;
    t.boxD = 6;
    t.typeName = "Bat";
    t.groups = {1, 0};
    t.collideGroups = {2, 5, -1};
    t.views = writer::world::ViewList({writer::world::StaticView("Stand", 0, 1),
                                       writer::world::AnimatedView("Fly", 0, {0, 1, 2}, 40)});
    t.script = ScriptRecord{Group("onInit", {writer::flow::Clear(1)}), Group("onHit", {writer::flow::Return()})};
    return t;
}

TEST_F(OneTypeTest, ObjectTypesReadBackWhole) {
    writer::ObjectDataRecord bare;
    // A type with an empty name and nothing else set. It still comes back with one view, whose
    // name is empty, as the table below expects.
    bare.typeName = "";
    writer::ObjectDataRecord negative = batType();
    negative.groups.clear();
    negative.collideGroups.clear();
    // The lists are emptied and only the written counts are negative. Both must read as empty
    // lists, with the views and the script after them still found in their places.
    negative.SetGroupCount(-1).SetCollideCount(-7);
    const struct {
        const char* name;
        writer::ObjectDataRecord record;
        std::vector<std::string> views;
        size_t scriptGroups;
    } cases[] = {
        {"a type of two views and two groups", batType(), {"Stand", "Fly"}, 2},
        {"a type of nothing", bare, {""}, 0},
        {"negative group counts", negative, {"Stand", "Fly"}, 2},
    };
    for (const auto& c : cases) {
        ObjectData* type = Install(c.record, std::string("type-") + c.name);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->w, static_cast<float>(c.record.w)) << c.name;
        EXPECT_EQ(type->h, static_cast<float>(c.record.h)) << c.name;
        EXPECT_EQ(type->boxL, c.record.boxL) << c.name;
        EXPECT_EQ(type->boxR, c.record.boxR) << c.name;
        EXPECT_EQ(type->boxU, c.record.boxU) << c.name;
        EXPECT_EQ(type->boxD, c.record.boxD) << c.name;
        EXPECT_EQ(type->typeName, c.record.typeName) << c.name;
        EXPECT_EQ(type->groups, c.record.groups) << c.name;
        EXPECT_EQ(type->collideGroups, c.record.collideGroups) << c.name;
        ASSERT_NE(type->views, nullptr) << c.name;
        // The sizes must match before the names are compared, because the loop indexes both lists.
        ASSERT_EQ(type->views->records.size(), c.views.size()) << c.name;
        for (size_t i = 0; i < c.views.size(); ++i)
            EXPECT_EQ(type->views->records[i]->name, c.views[i]) << c.name << " view " << i;
        ASSERT_NE(type->script, nullptr) << c.name;
        EXPECT_EQ(type->script->groups.size(), c.scriptGroups) << c.name;
    }
}

TEST(ObjectTypesRead, CountsTheBytesCannotHoldAreCorrupt) {
    writer::ObjectDataRecord members = batType();
    members.SetGroupCount(0x7fffffff);
    writer::ObjectDataRecord collide = batType();
    // The type holds three collide groups. A count of four makes the reader take the fourth from
    // the bytes that follow, so everything after it is read out of place and must end as corrupt.
    collide.SetCollideCount(4);
    writer::ObjectDataRecord script = batType();
    // Two groups are written, so the third would start where the block ends.
    script.script.SetCount(3);
    const struct {
        const char* name;
        writer::ObjectDataRecord record;
    } cases[] = {
        {"a huge member count", members}, {"collide groups the block lacks", collide}, {"a script of missing groups", script}};
    for (const auto& c : cases) {
        ChildResult r = RunInChild([&] {
            TempContent temp;
            Data data;
            g_data = &data;
            RecordFile records;
            // The entry goes into the registry before the file is installed, and the last call is
            // what reads the block.
            data.objects.push_back(std::make_unique<ObjectData>(records.Add(c.record.Build())));
            records.Install(data);
            data.GetObjectData(0);
        });
        EXPECT_TRUE(r.LoadedOrCorrupt()) << c.name << ": " << r.Describe();
        EXPECT_EQ(r.exitCode, 1) << c.name;
    }
}

TEST_F(OneTypeTest, ObjectRecordsOfATypeReadBackWhole) {
    // The object records below get their defaults from this type, which therefore has to be in the
    // registry before any of them is loaded.
    Install(batType());
    writer::ObjectRecord plain;
    plain.id = 4;
    plain.x = -7;
    plain.y = 9;
    writer::ObjectRecord own = plain;
    // A width of 0 is a real value here and not a request for the type's 24, as the expected width
    // of 0 shows.
    own.Size(0, 50).Box(1, 2, 3, 4);
    // "onHit" replaces the type's group of that name and "onNew" is added, so the type's two
    // groups become three and not four.
    own.groups = ScriptRecord{Group("onHit", {writer::flow::Clear(5)}, writer::kMergeReplace),
                              Group("onNew", {writer::flow::Return()})};
    const struct {
        const char* name;
        writer::ObjectRecord record;
        float w, h;
        // The edges in the order left, right, up, down.
        int32_t box[4];
        size_t groups;
    } cases[] = {
        {"the type's size and box", plain, 24.0f, 16.0f, {10, 30, 2, 6}, 2},
        {"its own size, box and groups", own, 0.0f, 50.0f, {1, 2, 3, 4}, 3},
    };
    for (const auto& c : cases) {
        auto stream = OpenBytes(c.record.Build());
        // The owner releases the object at the end of each case, also when an assertion leaves the
        // test early.
        Script::Owned<Object> object(new Object());
        ASSERT_TRUE(object->Load(*stream, nullptr)) << c.name;
        EXPECT_EQ(stream->Tell(), stream->size) << c.name;
        EXPECT_EQ(object->id, c.record.id) << c.name;
        EXPECT_EQ(object->x, static_cast<float>(c.record.x)) << c.name;
        EXPECT_EQ(object->y, static_cast<float>(c.record.y)) << c.name;
        EXPECT_EQ(object->w, c.w) << c.name;
        EXPECT_EQ(object->h, c.h) << c.name;
        EXPECT_EQ(object->boxL, c.box[0]) << c.name;
        EXPECT_EQ(object->boxR, c.box[1]) << c.name;
        EXPECT_EQ(object->boxU, c.box[2]) << c.name;
        EXPECT_EQ(object->boxD, c.box[3]) << c.name;
        // The groups are counted on the object's merged script data, which holds the type's groups
        // together with the record's changes.
        EXPECT_EQ(object->data->groups.size(), c.groups) << c.name;
    }
}

// A packed game with a shared level script and an empty interface screen.
writer::DataFile levelGame(const writer::LevelFile& level) {
    writer::DataFile file;
    // Every level of the game starts from this script. Its "onInit" with a single action is what
    // the levels' own groups are merged into.
    file.SetLevelScript(ScriptRecord{Group("onInit", {writer::flow::Clear(1)})}.Build());
    file.AddGui("Interface.mw", writer::GuiFile(1, writer::GuiPanel(writer::GuiBox{0, true, 0, 0, 8, 8, {}}, {})));
    file.AddLevel("L.mw", level.Build());
    return file;
}

TEST(LevelFileRead, HeaderAndMergeRecordReadBack) {
    writer::LevelFile level;
    // Odd on purpose: half of it is 150.5, which a division in whole numbers would cut to 150.
    level.width = 301;
    level.height = -100;
    level.objectTableSize = 0x7fffffff;  // nothing allocated for it
    level.script = ScriptRecord{Group("onInit", {writer::flow::Clear(2), writer::flow::Clear(3)}, writer::kMergeAppend),
                                Group("onHit", {writer::flow::Return()})};
    writer::LevelFile noLayers = level;
    // The copy differs from the first case only in the written layer count, and both must give a
    // level without layers.
    noLayers.SetLayerCount(-2);
    const struct {
        const char* name;
        writer::LevelFile record;
    } cases[] = {{"no layers", level}, {"a negative layer count", noLayers}};
    for (const auto& c : cases) {
        TempContent temp;
        // The level is read through the packed game, so the file has to be written before the
        // registry is initialised from it.
        ASSERT_TRUE(levelGame(c.record).WritePacked(temp.root())) << c.name;
        Data data;
        ASSERT_TRUE(data.Init()) << c.name;
        g_data = &data;
        Game game;
        g_game = &game;
        {
            // The inner block destroys the level while the game and the registry are still set.
            // The global pointers are cleared only after it, so its teardown never meets them
            // empty.
            Script::Owned<Level> read(new Level("L.mw"));
            EXPECT_EQ(read->width, 301) << c.name;
            EXPECT_EQ(read->height, -100) << c.name;
            EXPECT_EQ(read->halfWidth, 150.5f) << c.name;
            EXPECT_EQ(read->objectTableSize, 0x7fffffff) << c.name;
            EXPECT_TRUE(read->layers.empty()) << c.name;
            ScriptGroupData* init = read->data->FindGroup("onInit");
            ASSERT_NE(init, nullptr) << c.name;
            // One action from the shared script plus the two that the level appends makes three.
            EXPECT_EQ(init->records.size(), 3u) << c.name;
            EXPECT_NE(read->data->FindGroup("onHit"), nullptr) << c.name;
        }
        g_game = nullptr;
        g_data = nullptr;
    }
}

TEST(LevelFileRead, CountsTheBytesCannotHoldAreCorrupt) {
    writer::LevelFile huge;
    // 2^30 layers in a file that holds none, so the reader must fail on the count itself and not
    // try to make room for it.
    huge.SetLayerCount(0x40000000);
    writer::LevelFile longMerge;
    // Here the layers are in order and the false count is in the script merge record.
    longMerge.script.SetCount(0x7fffffff);
    const struct {
        const char* name;
        writer::LevelFile record;
    } cases[] = {{"a huge layer count", huge}, {"a huge merge count", longMerge}};
    for (const auto& c : cases) {
        ChildResult r = RunInChild([&] {
            TempContent temp;
            levelGame(c.record).WritePacked(temp.root());
            Data data;
            data.Init();
            g_data = &data;
            Game game;
            g_game = &game;
            // Building the level is the step that reads the record. The game and registry around
            // it exist only because a level needs both.
            Script::Owned<Level> read(new Level("L.mw"));
        });
        EXPECT_TRUE(r.LoadedOrCorrupt()) << c.name << ": " << r.Describe();
        EXPECT_EQ(r.exitCode, 1) << c.name;
    }
}

TEST(LevelFileRead, EveryLayerKindReadsBackInFileOrder) {
    namespace world = writer::world;
    // The game already contains an empty level of its own. The level under test is added below
    // under another name, beside the types its layers refer to.
    writer::DataFile file = levelGame({});
    // The object type is a member of groups 1 and 0, so two groups have to exist for its objects
    // to be listed in.
    file.AddGroup("A").AddGroup("B");
    file.AddTile(world::TileTypeRecord({world::StaticView("T", 0, 0)}));
    file.AddObject(batType().Build());
    file.AddCollision(world::CollisionTypeRecord(0, 0, 0, 0));
    writer::ObjectRecord first;
    // The ids run against the file order, 1 first and then 0. A lookup that went by position
    // instead of id would return the wrong object.
    first.id = 1;
    writer::ObjectRecord second;
    second.id = 0;
    second.Size(8, 8);
    second.groups = ScriptRecord{Group("onHit", {writer::flow::Clear(9)}, writer::kMergeAppend)};
    writer::ObjectLayer objects;
    objects.Add(first).Add(second);
    world::CollisionGrid solid = world::CollisionGrid::Empty(2, 2);
    solid.Set(1, 1, 0, 7);
    writer::LevelFile level;
    // Two slots, just enough for the ids 0 and 1.
    level.objectTableSize = 2;
    level.Add(world::BackgroundLayer(world::TileGrid::Filled(2, 1, 0), {}))
        .Add(world::TileLayer(world::TileGrid::Filled(3, 2, -1)))
        .Add(world::CollisionLayer(solid))
        .Add(objects.Build());
    // A group that the shared script lacks, to show that the level's merge works beside the
    // layers.
    level.script = ScriptRecord{Group("onLevel", {writer::flow::Return()})};
    file.AddLevel("Every.mw", level.Build());

    TempContent temp;
    ASSERT_TRUE(file.WritePacked(temp.root()));
    Data data;
    ASSERT_TRUE(data.Init());
    g_data = &data;
    Game game;
    g_game = &game;
    {
        Script::Owned<Level> read(new Level("Every.mw"));
        // Asserted because the loop and the checks after it index the four layers directly.
        ASSERT_EQ(read->layers.size(), 4u);
        const int32_t kinds[] = {kLayerBackground, kLayerTile, kLayerCollision, kLayerItem};
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_NE(read->layers[i], nullptr) << i;
            EXPECT_EQ(read->layers[i]->kind, kinds[i]) << i;
        }
        // The level's collision layer is the same object as the third entry of its list and not a
        // second copy. The cast brings both sides to the base type so that the pointers can be
        // compared.
        EXPECT_EQ(static_cast<Layer*>(read->collisionLayer), read->layers[2].get());
        Object* one = read->GetObject(1);
        Object* zero = read->GetObject(0);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(zero, nullptr);
        // The first object has no size of its own and takes the type's 24. The second brings its
        // own 8.
        EXPECT_EQ(one->w, 24.0f);
        EXPECT_EQ(zero->w, 8.0f);
        // The type's single "onHit" action plus the one appended by the record.
        EXPECT_EQ(zero->data->FindGroup("onHit")->records.size(), 2u);
        // Both objects belong to group 1, and the one that comes first in the file stands at the
        // head of its list.
        EXPECT_EQ(read->Group(1)->head->value, one);
        EXPECT_NE(read->data->FindGroup("onLevel"), nullptr);
    }
    g_game = nullptr;
    g_data = nullptr;
}

}  // namespace
