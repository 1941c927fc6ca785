/*
 * Reads particle effect types from the data file, then runs and draws effects made from them. A
 * type's block is read once into emitter templates; a running effect builds one emitter per
 * template, which keeps a raw pointer into the type, so the type must outlive the effect. Each
 * frame the effect advances its time, and each emitter ages and drops its particles before it
 * spawns new ones. A particle picks its base values at spawn, and factor curves scale them over
 * its life. Drawing sets a world transform per particle and puts the old one back.
 */
#include "world/Particle.h"

#include <algorithm>
#include <cmath>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"
#include "script/Game.h"

namespace {

// The fixed fields of an emitter record and the count of each curve.
constexpr int32_t kEmitterRecordMinBytes = 7 * 4 + 4 + kParticleCurveCount * 4;

// Curve indices: a base and its spread are neighbours.
enum Curve : int32_t {
    // The values are positions in the file's curve order. Base and spread curves are read at the
    // effect's time; the factor and colour curves, which have no spread, are read at the fraction
    // of its life a particle has lived.
    kLife = 0,
    kEmission = 2,
    kWidth = 4,
    kWidthFactor = 6,
    kHeight = 7,
    kHeightFactor = 9,
    kSpeedScale = 10,
    kSpeedScaleFactor = 12,
    kSpin = 13,
    kSpinFactor = 15,
    kAccelX = 16,
    kAccelXFactor = 18,
    kAccelY = 19,
    kAccelYFactor = 21,
    kJitter = 22,
    kJitterFactor = 24,
    kStartSpeed = 25,
    kDirection = 27,
    kCone = 29,
    kRed = 31,
    kGreen = 32,
    kBlue = 33,
    kAlpha = 34,
};

constexpr float kRadiansPerDegree = 0.0174532924f;
// Spin and jitter smaller than this change nothing and draw no numbers.
constexpr float kNegligible = 0.001f;

float at(const ParticleEmitterData& d, int32_t curve, float t) {
    return d.curves[static_cast<size_t>(curve)]->Evaluate(t);
}

// Without a random source the lower bound comes back, so pick then gives base minus spread.
float randomBetween(float a, float b) { return g_random ? g_random->RangeFloat(a, b) : a; }

// A base curve plus a random number within its spread curve, both at t.
float pick(const ParticleEmitterData& d, int32_t base, float t) {
    // A base of 10 with a spread of 3 gives a value from 7 to 13.
    const float spread = at(d, base + 1, t);
    return at(d, base, t) + randomBetween(-spread, spread);
}

float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

}  // namespace

ParticleCurve::ParticleCurve(FileStream& stream) {
    // A key takes 8 bytes, its time and then its value, stored as pairs and split here into two
    // arrays of equal length.
    count = stream.ReadCount(8);
    times.resize(static_cast<size_t>(count));
    values.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        times[static_cast<size_t>(i)] = stream.ReadFloat();
        values[static_cast<size_t>(i)] = stream.ReadFloat();
    }
}

ParticleEmitterData::ParticleEmitterData(FileStream& stream) {
    // The index is read even when there is no data to look it up in, so the fields after it still
    // line up. The image is not owned; a null one makes the emitter draw nothing.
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
    // All the curves must be present, as at() indexes them without a check.
    for (int32_t i = 0; i < kParticleCurveCount; ++i) curves.push_back(std::make_unique<ParticleCurve>(stream));
}

ParticleData::~ParticleData() = default;

void ParticleData::Load() {
    if (loaded || !g_data) return;
    // Set before the stream is opened, so a block that cannot be opened is not tried again and the
    // type stays without emitters.
    loaded = true;
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(blockOffset);
    if (!stream) return;
    loop = stream->ReadByte();
    duration = stream->ReadFloat();
    // An emitter takes at least 172 bytes: 28 for its seven numbers, 4 for its flags and 140 for
    // the counts of 35 curves.
    emitterCount = stream->ReadCount(kEmitterRecordMinBytes);
    emitters.reserve(static_cast<size_t>(emitterCount));
    for (int32_t i = 0; i < emitterCount; ++i) emitters.push_back(std::make_unique<ParticleEmitterData>(*stream));
    stream->Require(true);
}

ParticleItem::ParticleItem(float t, float px, float py, const ParticleEmitterData& d) : x(px), y(py) {
    // Shape 1 scatters along x, 2 along y and 3 over the whole area; any other spawns at the point
    // itself. The area is centred on that point: a width of 40 gives offsets from -20 to 20.
    switch (d.shape) {
        case 1: x += randomBetween(-d.areaWidth / 2, d.areaWidth / 2); break;
        case 2: y += randomBetween(-d.areaHeight / 2, d.areaHeight / 2); break;
        case 3:
            x += randomBetween(-d.areaWidth / 2, d.areaWidth / 2);
            y += randomBetween(-d.areaHeight / 2, d.areaHeight / 2);
            break;
        default: break;
    }
    life = pick(d, kLife, t);
    baseWidth = pick(d, kWidth, t);
    // With uniform size the height curves are not read and no random number is drawn for them.
    baseHeight = d.uniformSize ? baseWidth : pick(d, kHeight, t);
    baseSpeedScale = pick(d, kSpeedScale, t);
    baseSpin = pick(d, kSpin, t);
    baseAccelX = pick(d, kAccelX, t);
    baseAccelY = pick(d, kAccelY, t);
    baseJitter = pick(d, kJitter, t);
    const float speed = pick(d, kStartSpeed, t);
    const float direction = pick(d, kDirection, t);
    const float cone = pick(d, kCone, t);
    // The cone is a half angle: direction 90 with cone 15 gives 75 to 105 degrees.
    const float a = std::fmod(randomBetween(direction - cone, direction + cone), 360.0f) * kRadiansPerDegree;
    // Degrees run clockwise from straight up, and y grows downwards: 0 at speed 100 gives (0,
    // -100), 90 gives (100, 0).
    velocityX = std::sin(a) * speed;
    velocityY = -std::cos(a) * speed;
    // Any mode but the two known ones starts unturned.
    if (d.rotationMode == 0) angle = d.rotation;
    else if (d.rotationMode == 1) angle = randomBetween(-180.0f, 180.0f);
    // A step of no time sets the size and colour for the first draw without moving the particle.
    // The result is ignored, so even a particle with no life stays listed until its emitter's next
    // update.
    Update(d, 0.0f);
}

bool ParticleItem::Update(const ParticleEmitterData& d, float dt) {
    age += dt;
    // A life of 0 or less is over at once.
    const float f = life > 0.0f ? age / life : 1.0f;
    // On the last update f can pass 1; a curve then holds its last key's value.
    width = at(d, kWidthFactor, f) * baseWidth;
    height = d.uniformSize ? width : at(d, kHeightFactor, f) * baseHeight;
    const float speedScale = at(d, kSpeedScaleFactor, f) * baseSpeedScale;
    const float spin = at(d, kSpinFactor, f) * baseSpin;
    const float accelX = at(d, kAccelXFactor, f) * baseAccelX;
    const float accelY = at(d, kAccelYFactor, f) * baseAccelY;
    // Halved, so a jitter of 10 changes each velocity axis by at most 5 per second either way.
    const float jitter = at(d, kJitterFactor, f) * baseJitter * 0.5f;
    color = Color(at(d, kRed, f), at(d, kGreen, f), at(d, kBlue, f), at(d, kAlpha, f));
    if (std::fabs(jitter) >= kNegligible) {
        velocityX += randomBetween(-jitter, jitter) * dt;
        velocityY += randomBetween(-jitter, jitter) * dt;
    }
    velocityX += accelX * dt;
    velocityY += accelY * dt;
    // Velocity is updated before the position. The speed scale affects only the distance moved and
    // is not stored in the velocity, so it does not build up from frame to frame.
    x += velocityX * speedScale * dt;
    y += velocityY * speedScale * dt;
    if (std::fabs(spin) >= kNegligible) angle = std::fmod(angle + spin * dt, 360.0f);
    return age < life;
}

void ParticleItem::Draw(const ParticleEmitterData& d, float ox, float oy) const {
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    if (!device || !d.image) return;
    const Matrix saved = device->GetTransform(TransformKind::World);
    // For a particle drawn alone; an emitter calls drawUnder itself and restores the world once
    // for all its particles.
    drawUnder(d, *device, saved, ox, oy);
    device->SetTransform(TransformKind::World, saved);
}

void ParticleItem::drawUnder(const ParticleEmitterData& d, GraphicsDevice& device, const Matrix& saved, float ox,
                             float oy) const {
    // Turned clockwise on the screen by angle, then moved to the particle.
    const float r = -angle * kRadiansPerDegree;
    // Vectors are rows here, so the translation sits in row 3 and local must stand left of saved
    // to apply first. The particle's y is negated because the world's y grows upwards; oy is
    // already in world direction. Both callers check the image beforehand.
    const float c = std::cos(r), s = std::sin(r);
    Matrix local = MatrixIdentity();
    local.m[0][0] = c;
    local.m[0][1] = s;
    local.m[1][0] = -s;
    local.m[1][1] = c;
    local.m[3][0] = x + ox;
    local.m[3][1] = -y + oy;
    device.SetTransform(TransformKind::World, MatrixMultiply(local, saved));
    d.image->DrawCentered(d.frame, width, height, &color, false, false);
}

void ParticleEmitter::Update(float t, bool spawning, float x, float y, float dt) {
    const ParticleEmitterData& d = *data;
    // Survivors move down over the dead, keeping their order.
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].Update(d, dt)) continue;
        if (kept != i) items[kept] = items[i];
        ++kept;
    }
    // Erased rather than resized, since a particle has no default constructor.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    if (!spawning) return;

    const int32_t live = static_cast<int32_t>(items.size());
    // Bounded first, so the sums below stay well inside an int.
    const int32_t spread = std::clamp(TruncateToInt(at(d, kEmission + 1, t)), -kMaxParticles, kMaxParticles);
    const int32_t base = std::clamp(TruncateToInt(at(d, kEmission, t)), -kMaxParticles, kMaxParticles);
    // Each clamped value is within 5000 of zero, so the target stays within 10000.
    const int32_t target = base + (g_random ? g_random->Range(-spread, spread) : 0);
    // A burst emitter spawns whatever is missing from its target each frame, so particles that die
    // are replaced while spawning lasts.
    int32_t n = target - live;
    if (!d.burst) {
        // A rate per second; the count comes before this frame's time, so a
        // new emitter spawns nothing in its first frame.
        const float rate = static_cast<float>(target);
        // At 30 per second and frames of 0.02, the first two frames give 0 and floor(0.6) = 0; the
        // third gives floor(1.2) = 1.
        n = TruncateToInt(std::floor(rate * spawnAccumulator));
        spawnAccumulator += dt;
        n = std::min(n, kMaxParticles - live);
        if (n > 0) {
            // Only the time used by the spawned particles is taken off, so fractions carry over:
            // above, 0.06 - 1/30 leaves about 0.027. A positive n implies a positive rate, so this
            // never divides by zero.
            spawnAccumulator -= static_cast<float>(n) / rate;
            if (spawnAccumulator < 0.0f) spawnAccumulator = 0.0f;
        }
    }
    n = std::min(n, kMaxParticles - live);
    if (n <= 0) return;
    // Local particles start around the origin and get the effect's position when drawn, so they
    // move with it; the others keep the place where they spawned.
    const float px = d.local ? 0.0f : x, py = d.local ? 0.0f : y;
    for (int32_t i = 0; i < n; ++i) items.emplace_back(t, px, py, d);
}

void ParticleEmitter::Draw(float ox, float oy) const {
    const ParticleEmitterData& d = *data;
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    if (!device || !d.image || items.empty()) return;
    // Particles that are not local already hold their full position; adding the offset would count
    // it twice.
    if (!d.local) ox = oy = 0.0f;
    // Every particle is drawn under the world it found; the blend and the
    // world are put back once, after the last.
    const Matrix saved = device->GetTransform(TransformKind::World);
    if (d.additive) device->SetBlend(BlendMode::Additive);
    for (const ParticleItem& item : items) item.drawUnder(d, *device, saved, ox, oy);
    // Set for every emitter, additive or not, so what is drawn next starts from alpha blending.
    device->SetBlend(BlendMode::Alpha);
    device->SetTransform(TransformKind::World, saved);
}

void Particle::Create(int32_t dataIndex, float px, float py) {
    data = g_data ? g_data->GetParticleData(dataIndex) : nullptr;
    if (!data) return;
    x = px;
    y = py;
    time = 0.0f;
    loop = data->loop;
    duration = data->duration;
    emitters.clear();
    emitters.reserve(data->emitters.size());
    // The emitters point at the templates and copy nothing from them.
    for (const auto& template_ : data->emitters) emitters.push_back(std::make_unique<ParticleEmitter>(template_.get()));
}

bool Particle::Update() {
    // The object followed is gone or going: stop following it.
    if (parent && dynamic_cast<Item*>(anchor.get()) != parent) {
        // A parent attached by other means than Follow has no matching anchor, so it is dropped
        // here too.
        Detach();
        letGoOfAnchor();
    }
    const float dt = frameTime();
    // Time is not wrapped for a looping effect: once past their last key, the curves read at
    // effect time hold that key's value.
    time += dt;
    const bool spawning = emitting && (loop || time < duration);
    bool live = false;
    for (auto& emitter : emitters) {
        emitter->Update(time, spawning, x, y, dt);
        live = live || !emitter->items.empty();
    }
    // Switched off, a non-looping effect has nothing more to emit: it ends
    // with its last particle, even before its duration.
    if (loop || (emitting && time < duration) || live) return true;
    dead = 1;
    return false;
}

void Particle::Draw() {
    for (const auto& emitter : emitters) emitter->Draw(x, -y);
}

void Particle::Follow(Item* target, float ox, float oy) {
    if (!target) return;
    AttachTo(target, ox, oy);
    // The anchor is taken only if the attachment took hold, so Update can later compare it with
    // the parent.
    if (parent == target) anchor = target->GetHandle();
}

void Particle::StopFollowing() {
    // Unlike the loss of the parent, this leaves loop alone, so a looping effect goes on.
    Detach();
    anchor.reset();
}

void Particle::OnParentGone() { letGoOfAnchor(); }

void Particle::letGoOfAnchor() {
    anchor.reset();
    // With nothing left to follow, the effect may still spawn until its duration, then fades out.
    loop = 0;
}

int32_t Particle::LiveCount() const {
    int32_t n = 0;
    for (const auto& emitter : emitters) n += static_cast<int32_t>(emitter->items.size());
    return n;
}
