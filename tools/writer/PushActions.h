#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// The record of the push control: the groups of what can be pushed, what a
// pushed object shoves along and what stops it, and the grab and direction
// bindings.
namespace writer::push {

enum Kind : int32_t { kPush = 83 };

inline Bytes Push(int32_t pushGroup, int32_t shoveGroup, int32_t blockGroup, float speedFactor,
                  const std::string& grab, const std::string& left, const std::string& right,
                  const std::string& object = "t") {
    Bytes b = ActionRecord(kPush);
    b.text(object).i32(pushGroup).i32(shoveGroup).i32(blockGroup).f32(speedFactor).text(grab).text(left).text(right);
    return b;
}

}  // namespace writer::push
