#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the object sounds: playing one on an object, pausing and
// resuming one by its id.
namespace writer::objsound {

enum Kind : int32_t { kPlaySoundObject = 62, kSetSoundObject = 87 };

// idVariable "none": the sound gets no id.
inline Bytes PlaySoundObject(const std::string& object, int32_t sound, bool loop, const std::string& idVariable) {
    Bytes b = ActionRecord(kPlaySoundObject);
    b.text(object).i32(sound).u8(loop ? 1 : 0).text(idVariable);
    return b;
}
// operation: 0 resume, 1 pause.
inline Bytes SetSoundObject(const std::string& soundId, int32_t operation) {
    return ActionRecord(kSetSoundObject).text(soundId).i32(operation);
}

}  // namespace writer::objsound
