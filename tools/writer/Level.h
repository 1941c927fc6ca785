#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "writer/Bytes.h"
#include "writer/ScriptRecord.h"

// Object and particle type records of the data file, and level files with
// their object layers. Every count can be overridden so that a test can
// write a negative or huge one: the override is written in place of the
// real count and the entries that exist follow it, so a huge count makes a
// file that ends early.
namespace writer {

// The kind that leads an object layer's record in a level file.
constexpr int32_t kObjectLayerKind = 3;

// An i32 count that a test may replace.
struct CountField {
    bool set = false;
    int32_t value = 0;
    int32_t Or(size_t real) const { return set ? value : static_cast<int32_t>(real); }
};

// An object type: its default size and collision box, its name, the level
// groups it joins and collides with, its view list and its script.
struct ObjectDataRecord {
    int32_t w = 32, h = 32;
    int32_t boxL = 16, boxR = 16, boxU = 16, boxD = 16;
    std::string typeName = "Thing";
    std::vector<int32_t> groups;
    std::vector<int32_t> collideGroups;
    // A view list record, written as it stands; the default holds no records.
    Bytes views = Bytes().i32(0);
    ScriptRecord script;
    CountField groupCount, collideCount;

    ObjectDataRecord& SetGroupCount(int32_t n) {
        groupCount = {true, n};
        return *this;
    }
    ObjectDataRecord& SetCollideCount(int32_t n) {
        collideCount = {true, n};
        return *this;
    }
    Bytes Build() const;
};

// One object of an object layer. The size and the box follow only when
// their flag byte is not 0; the script groups are merged into the object's
// copy of its type's script.
struct ObjectRecord {
    int32_t type = 0;
    int32_t id = 0;
    int32_t x = 0, y = 0;
    uint8_t customSize = 0;
    int32_t w = 0, h = 0;
    uint8_t customBox = 0;
    int32_t boxL = 0, boxR = 0, boxU = 0, boxD = 0;
    ScriptRecord groups;

    ObjectRecord& Size(int32_t width, int32_t height) {
        customSize = 1;
        w = width;
        h = height;
        return *this;
    }
    ObjectRecord& Box(int32_t left, int32_t right, int32_t top, int32_t bottom) {
        customBox = 1;
        boxL = left;
        boxR = right;
        boxU = top;
        boxD = bottom;
        return *this;
    }
    Bytes Build() const;
};

// An object layer's record: its kind, then name, size and object records.
struct ObjectLayer {
    std::string name = "Objects";
    int32_t w = 0, h = 0;
    std::vector<ObjectRecord> objects;
    CountField count;

    ObjectLayer& Add(const ObjectRecord& object) {
        objects.push_back(object);
        return *this;
    }
    ObjectLayer& SetCount(int32_t n) {
        count = {true, n};
        return *this;
    }
    Bytes Build() const;
};

// A keyframe curve of a particle emitter: (time, value) keys.
struct CurveRecord {
    CurveRecord() = default;
    CurveRecord(std::initializer_list<std::pair<float, float>> k) : keys(k) {}
    // A curve of one key: the value at every time.
    static CurveRecord Constant(float value) { return CurveRecord{{0.0f, value}}; }
    CurveRecord& SetCount(int32_t n) {
        count = {true, n};
        return *this;
    }
    Bytes Build() const;

    std::vector<std::pair<float, float>> keys;
    CountField count;
};

constexpr int kEmitterCurveCount = 35;

// Curves by index: the ones a test changes most.
enum EmitterCurve : int {
    kCurveLife = 0,
    kCurveEmission = 2,
    kCurveWidth = 4,
    kCurveHeight = 7,
    kCurveStartSpeed = 25,
    kCurveDirection = 27,
    kCurveAlpha = 34,
};

// One emitter template of a particle type. The default curves make a
// plain effect: ten particles a second of 8 x 8, one second long, at 50
// units a second in every direction, opaque white, nothing else changing.
struct ParticleEmitterRecord {
    ParticleEmitterRecord();

    int32_t image = 0;
    int32_t frame = 0;
    int32_t areaWidth = 0, areaHeight = 0;
    int32_t shape = 0;  // 0 point, 1 horizontal line, 2 vertical line, 3 rectangle
    int32_t rotationMode = 0;  // 0 the fixed rotation, 1 a random one
    float rotation = 0.0f;
    uint8_t additive = 0, uniformSize = 0, burst = 0, local = 0;
    std::array<CurveRecord, kEmitterCurveCount> curves;

    Bytes Build() const;
};

// A particle effect type: loop flag, duration in seconds and its emitters.
struct ParticleDataRecord {
    uint8_t loop = 0;
    float duration = 1.0f;
    std::vector<ParticleEmitterRecord> emitters;
    CountField count;

    ParticleDataRecord& Add(const ParticleEmitterRecord& emitter) {
        emitters.push_back(emitter);
        return *this;
    }
    ParticleDataRecord& SetCount(int32_t n) {
        count = {true, n};
        return *this;
    }
    Bytes Build() const;
};

// A level file: the level's size, the object table size, the layer records
// (each with its leading kind) and the script merged into the level's.
struct LevelFile {
    int32_t width = 1024, height = 768;
    int32_t objectTableSize = 0;
    std::vector<Bytes> layers;
    ScriptRecord script;
    CountField layerCount;

    LevelFile& Add(const Bytes& layer) {
        layers.push_back(layer);
        return *this;
    }
    LevelFile& SetLayerCount(int32_t n) {
        layerCount = {true, n};
        return *this;
    }
    Bytes Build() const;
};

}  // namespace writer
