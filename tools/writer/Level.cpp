/*
 * Serialises object types, particle types and level files. Each Build writes its own fields and
 * then appends the Build output of the records nested in it. Lists are written as a count and then
 * their entries, with CountField choosing between the real count and an override. LevelFile takes
 * its layers as finished Bytes, so a layer is built before it is added and later changes to it are
 * not picked up.
 */
#include "writer/Level.h"

namespace writer {

namespace {

Bytes& intList(Bytes& out, const std::vector<int32_t>& values, const CountField& count) {
    // Only the count can be overridden: a count of 1000 over two values writes 1000 and then just
    // those two.
    out.i32(count.Or(values.size()));
    for (int32_t v : values) out.i32(v);
    return out;
}

}  // namespace

Bytes ObjectDataRecord::Build() const {
    Bytes out;
    out.i32(w).i32(h).i32(boxL).i32(boxR).i32(boxU).i32(boxD).text(typeName);
    intList(out, groups, groupCount);
    intList(out, collideGroups, collideCount);
    return out.raw(views).raw(script.Build());
}

Bytes ObjectRecord::Build() const {
    Bytes out;
    out.i32(type).i32(id).i32(x).i32(y).u8(customSize);
    // Tests the same byte that was just written, so the flag and the presence of the size can't
    // disagree; the box below works alike.
    if (customSize != 0) out.i32(w).i32(h);
    out.u8(customBox);
    if (customBox != 0) out.i32(boxL).i32(boxR).i32(boxU).i32(boxD);
    return out.raw(groups.Build());
}

Bytes ObjectLayer::Build() const {
    Bytes out;
    // The kind is written here because LevelFile adds none when it splices the layer in.
    out.i32(kObjectLayerKind).text(name).i32(w).i32(h).i32(count.Or(objects.size()));
    for (const ObjectRecord& object : objects) out.raw(object.Build());
    return out;
}

Bytes CurveRecord::Build() const {
    Bytes out;
    out.i32(count.Or(keys.size()));
    for (const auto& [time, value] : keys) out.f32(time).f32(value);
    return out;
}

ParticleEmitterRecord::ParticleEmitterRecord() {
    // Every factor curve is 1 and every spread 0; the rest as the comment in
    // the header says.
    static const std::array<float, kEmitterCurveCount> kDefaults = {
        1.0f, 0.0f,                // life
        10.0f, 0.0f,               // emission
        8.0f, 0.0f, 1.0f,          // width
        8.0f, 0.0f, 1.0f,          // height
        1.0f, 0.0f, 1.0f,          // speed scale
        0.0f, 0.0f, 1.0f,          // spin
        0.0f, 0.0f, 1.0f,          // acceleration x
        0.0f, 0.0f, 1.0f,          // acceleration y
        0.0f, 0.0f, 1.0f,          // jitter
        50.0f, 0.0f,               // start speed
        0.0f, 0.0f,                // direction
        180.0f, 0.0f,              // cone
        1.0f, 1.0f, 1.0f, 1.0f,    // colour
    };
    // A value's position in the table is its curve index, so the rows must keep their order and
    // lengths: 50.0f is entry 25, which is kCurveStartSpeed. Dropping a value would shift the
    // later ones and leave a zero at the end.
    for (int i = 0; i < kEmitterCurveCount; ++i) curves[i] = CurveRecord::Constant(kDefaults[i]);
}

Bytes ParticleEmitterRecord::Build() const {
    Bytes out;
    out.i32(image).i32(frame).i32(areaWidth).i32(areaHeight).i32(shape).i32(rotationMode).f32(rotation);
    out.u8(additive).u8(uniformSize).u8(burst).u8(local);
    // No count precedes the curves, so changing kEmitterCurveCount changes the record's layout.
    for (const CurveRecord& curve : curves) out.raw(curve.Build());
    return out;
}

Bytes ParticleDataRecord::Build() const {
    Bytes out;
    out.u8(loop).f32(duration).i32(count.Or(emitters.size()));
    for (const ParticleEmitterRecord& emitter : emitters) out.raw(emitter.Build());
    return out;
}

Bytes LevelFile::Build() const {
    Bytes out;
    out.i32(width).i32(height).i32(objectTableSize).i32(layerCount.Or(layers.size()));
    for (const Bytes& layer : layers) out.raw(layer);
    return out.raw(script.Build());
}

}  // namespace writer
