/*
 * Serialises a timed alpha effect on one object into an action record; both forms lead with the
 * object, the blocking byte and the duration.
 */
#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the flicker and fade actions.
namespace writer::effect {

enum Kind : int32_t { kFlicker = 25, kFade = 26 };

inline Bytes Flicker(const std::string& object, bool blocking, int32_t durationMs, int32_t periodMs, float alphaA,
                     float alphaB) {
    Bytes b = ActionRecord(kFlicker);
    // The object's text varies in length, so the fields after it have no fixed offset.
    b.text(object).u8(blocking ? 1 : 0).i32(durationMs).i32(periodMs).f32(alphaA).f32(alphaB);
    return b;
}
inline Bytes Fade(const std::string& object, bool blocking, int32_t durationMs, float from, float to) {
    Bytes b = ActionRecord(kFade);
    b.text(object).u8(blocking ? 1 : 0).i32(durationMs).f32(from).f32(to);
    return b;
}
}  // namespace writer::effect
