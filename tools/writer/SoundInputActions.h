#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the sound and input actions.
namespace writer::sound {

enum Kind : int32_t {
    kPlaySound = 51,
    kAnyKeyDown = 72,
    kPlayMusic = 88,
    kInput = 91,
};

// sound: an index into the sound table.
inline Bytes PlaySound(int32_t sound) { return ActionRecord(kPlaySound).i32(sound); }
// A negative index fades the music out.
inline Bytes PlayMusic(int32_t sound) { return ActionRecord(kPlayMusic).i32(sound); }
inline Bytes Input(const std::string& binding, const std::string& event) {
    Bytes b = ActionRecord(kInput);
    b.text(binding).text(event);
    return b;
}
inline Bytes AnyKeyDown(const std::string& event) { return ActionRecord(kAnyKeyDown).text(event); }

}  // namespace writer::sound
