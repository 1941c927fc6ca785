#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the player's controls: jumping, walking, ladders and creepers.
// Each names its object with an object reference and its keys by the names
// of input bindings.
namespace writer::control {

enum Kind : int32_t {
    kJump = 79,
    kMove = 80,
    kLadder = 81,
    kCreeper = 82,
};

enum JumpMode : int32_t { kJumpSingle = 0, kJumpHeldBoost = 1, kJumpDouble = 2 };

inline Bytes Jump(const std::string& input, int32_t mode, float factor, const std::string& object = "t") {
    Bytes b = ActionRecord(kJump);
    b.text(object).text(input).i32(mode).f32(factor);
    return b;
}
inline Bytes Move(const std::string& left, const std::string& right, const std::string& object = "t") {
    Bytes b = ActionRecord(kMove);
    b.text(object).text(left).text(right);
    return b;
}
// topJumpSpeed and stepDown are whole numbers in the record.
inline Bytes Ladder(int32_t ladderGroup, int32_t grabDepth, int32_t topJumpSpeed, int32_t stepDown,
                    const std::string& up, const std::string& down, const std::string& object = "t") {
    Bytes b = ActionRecord(kLadder);
    b.text(object).i32(ladderGroup).i32(grabDepth).i32(topJumpSpeed).i32(stepDown).text(up).text(down);
    return b;
}
inline Bytes Creeper(int32_t creeperGroup, int32_t hangOffset, const std::string& left, const std::string& right,
                     const std::string& drop, const std::string& object = "t") {
    Bytes b = ActionRecord(kCreeper);
    b.text(object).i32(creeperGroup).i32(hangOffset).text(left).text(right).text(drop);
    return b;
}

}  // namespace writer::control
