#include "world/Particle.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"

namespace {

// The fixed fields of an emitter record and the count of each curve.
constexpr int32_t kEmitterRecordMinBytes = 7 * 4 + 4 + kParticleCurveCount * 4;

}  // namespace

ParticleCurve::ParticleCurve(FileStream& stream) {
    count = stream.ReadCount(8);
    times.resize(static_cast<size_t>(count));
    values.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        times[static_cast<size_t>(i)] = stream.ReadFloat();
        values[static_cast<size_t>(i)] = stream.ReadFloat();
    }
}

float ParticleCurve::Evaluate(float t) const {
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

ParticleEmitterData::ParticleEmitterData(FileStream& stream) {
    const int32_t imageIndex = stream.ReadInt();
    image = g_data ? g_data->GetImage(imageIndex) : nullptr;
    frame = stream.ReadInt();
    areaWidth = static_cast<float>(stream.ReadInt());
    areaHeight = static_cast<float>(stream.ReadInt());
    shape = stream.ReadInt();
    rotationMode = stream.ReadInt();
    rotation = stream.ReadFloat();
    additive = stream.ReadByte();
    uniformSize = stream.ReadByte();
    burst = stream.ReadByte();
    local = stream.ReadByte();
    curves.reserve(kParticleCurveCount);
    for (int32_t i = 0; i < kParticleCurveCount; ++i) curves.push_back(std::make_unique<ParticleCurve>(stream));
}

ParticleData::~ParticleData() = default;

void ParticleData::Load() {
    if (loaded || !g_data) return;
    loaded = true;
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(blockOffset);
    if (!stream) return;
    loop = stream->ReadByte();
    duration = stream->ReadFloat();
    emitterCount = stream->ReadCount(kEmitterRecordMinBytes);
    emitters.reserve(static_cast<size_t>(emitterCount));
    for (int32_t i = 0; i < emitterCount; ++i) emitters.push_back(std::make_unique<ParticleEmitterData>(*stream));
    stream->Require(true);
}
