#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/DataBase.h"
#include "world/Item.h"

class FileStream;
class GraphicsDevice;
class Image;
struct Matrix;

// A keyframe curve: linear between keys expected in ascending time.
class ParticleCurve {
public:
    explicit ParticleCurve(FileStream& stream);
    // Inline: every live particle reads a dozen curves a frame.
    float Evaluate(float t) const {
        if (count < 1) return 0.0f;
        for (int32_t i = 1; i < count; ++i) {
            if (t <= times[static_cast<size_t>(i)]) {
                const float t0 = times[static_cast<size_t>(i - 1)], t1 = times[static_cast<size_t>(i)];
                const float v0 = values[static_cast<size_t>(i - 1)], v1 = values[static_cast<size_t>(i)];
                // Two keys at one time: the later key's value, never 0 / 0.
                if (t1 == t0) return v1;
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
            }
        }
        return values[static_cast<size_t>(count - 1)];
    }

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

// One live particle. Its position is in the effect's coordinates when its
// template is local, else in those of the layer or panel.
class ParticleItem {
public:
    // Spawns one particle at effect time t and gives it its age-0 size and
    // colour.
    ParticleItem(float t, float px, float py, const ParticleEmitterData& data);
    // False once its age has reached its life.
    bool Update(const ParticleEmitterData& data, float dt);
    // Draws under the current world transform, which it leaves as it was.
    void Draw(const ParticleEmitterData& data, float ox, float oy) const;
    // Sets the world to the particle's turn and place over saved and draws;
    // the caller puts the world back.
    void drawUnder(const ParticleEmitterData& data, GraphicsDevice& device, const Matrix& saved, float ox,
                   float oy) const;

    float x = 0.0f, y = 0.0f;  // y grows downwards
    float life = 0.0f;
    float baseWidth = 0.0f, width = 0.0f;
    float baseHeight = 0.0f, height = 0.0f;
    float baseSpeedScale = 0.0f, baseSpin = 0.0f;
    float baseAccelX = 0.0f, baseAccelY = 0.0f;
    float baseJitter = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f;
    float angle = 0.0f;  // degrees, clockwise on the screen
    Color color;
    float age = 0.0f;
};

// The running side of one template: its live particles and how many to
// spawn each frame.
class ParticleEmitter {
public:
    // No real effect comes near it: it bounds what a type's emission curves
    // can ask for, so a huge count never spawns without limit.
    static constexpr int32_t kMaxParticles = 5000;

    explicit ParticleEmitter(const ParticleEmitterData* emitterData) : data(emitterData) {}

    // Ages and drops particles, then spawns at (x, y) when spawning.
    void Update(float t, bool spawning, float x, float y, float dt);
    void Draw(float ox, float oy) const;

    const ParticleEmitterData* data;
    float spawnAccumulator = 0.0f;
    // Kept in spawn order, which is the drawing order; the storage is reused
    // from frame to frame.
    std::vector<ParticleItem> items;
};

// A running particle effect: an item of an object layer or of a GUI panel.
class Particle : public Item {
public:
    Particle() = default;
    ~Particle() override = default;

    // Binds the type of that index and builds its emitters; an index that
    // names none leaves the effect without emitters, dead at its first
    // update.
    void Create(int32_t dataIndex, float px, float py);
    // True while the effect is to be drawn; marks it dead once it has ended.
    bool Update() override;
    void Draw() override;

    // Attaches the effect so that it follows the object. When the object
    // goes the effect stays where it is and ends as a non-looping one does.
    void Follow(Item* target, float ox, float oy);
    void StopFollowing();
    void OnParentGone() override;

    // Live particles of every emitter.
    int32_t LiveCount() const;

    ParticleData* data = nullptr;
    uint8_t loop = 0;
    float duration = 0.0f;
    uint8_t emitting = 1;
    float time = 0.0f;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;

private:
    void letGoOfAnchor();

    Handle<Script> anchor;  // the object followed
};
