#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataBase.h"
#include "world/Item.h"

class FileStream;
class Image;

// A keyframe curve: linear between keys expected in ascending time.
class ParticleCurve {
public:
    explicit ParticleCurve(FileStream& stream);
    float Evaluate(float t) const;

    int32_t count = 0;
    std::vector<float> times;
    std::vector<float> values;
};

constexpr int32_t kParticleCurveCount = 35;

// One emitter template of a particle effect type.
class ParticleEmitterData {
public:
    explicit ParticleEmitterData(FileStream& stream);
    virtual ~ParticleEmitterData() = default;

    Image* image = nullptr;
    int32_t frame = 0;
    float areaWidth = 0.0f, areaHeight = 0.0f;
    int32_t shape = 0;
    int32_t rotationMode = 0;
    float rotation = 0.0f;
    uint8_t additive = 0, uniformSize = 0, burst = 0, local = 0;
    std::vector<std::unique_ptr<ParticleCurve>> curves;  // kParticleCurveCount
};

// A particle effect type.
class ParticleData : public DataBase {
public:
    explicit ParticleData(uint32_t offset) : DataBase(offset) {}
    ~ParticleData() override;

    // Reads the record's block on first call.
    void Load();

    uint8_t loop = 0;
    float duration = 0.0f;
    int32_t emitterCount = 0;
    std::vector<std::unique_ptr<ParticleEmitterData>> emitters;
};

// A running particle effect: an item of an object layer or of a GUI panel.
// Its emission and drawing come with the particle work; until then an
// effect is an item that draws nothing.
class Particle : public Item {
public:
    Particle() = default;
    ~Particle() override = default;

    bool Update() override { return false; }
    void Draw() override {}
};
