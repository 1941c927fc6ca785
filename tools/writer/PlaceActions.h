/*
 * Each function here builds one action record by passing its kind to ActionRecord and then
 * appending its arguments in a fixed order, the object first. The append order is the layout of
 * the record, so it has to stay in step with whatever reads it.
 */
#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the actions that move, turn and probe objects once.
namespace writer::place {

enum Kind : int32_t {
    kJump = 19,
    kMoveTo = 20,
    kMultiplyMove = 46,
    kMove = 50,
    kTurn = 54,
    kCollideInPlace = 55,
};

inline Bytes Jump(const std::string& object, int32_t speed) { return ActionRecord(kJump).text(object).i32(speed); }
inline Bytes MultiplyMove(const std::string& object, float factorX, float factorY) {
    Bytes b = ActionRecord(kMultiplyMove);
    b.text(object).f32(factorX).f32(factorY);
    return b;
}
// A direction of 0 takes the object's own.
inline Bytes Move(const std::string& object, int32_t durationMs, int32_t directionX, int32_t distanceX,
                  int32_t directionY, int32_t distanceY, const std::string& endGroup) {
    // Each axis is a direction followed by its distance, x before y. All five numbers have the
    // same type, so the compiler will not notice a swapped pair.
    Bytes b = ActionRecord(kMove);
    b.text(object).i32(durationMs).i32(directionX).i32(distanceX).i32(directionY).i32(distanceY);
    return b.text(endGroup);
}
inline Bytes MoveTo(const std::string& object, const std::string& anchor, int32_t offsetX, int32_t offsetY) {
    Bytes b = ActionRecord(kMoveTo);
    b.text(object).text(anchor).i32(offsetX).i32(offsetY);
    return b;
}
// mode: 0 left, 1 right, 2 reverse.
inline Bytes Turn(const std::string& object, int32_t mode) { return ActionRecord(kTurn).text(object).i32(mode); }
inline Bytes CollideInPlace(const std::string& object, int32_t directionX, int32_t distanceX, int32_t directionY,
                            int32_t distanceY, const std::string& resultVariable) {
    // The direction and distance pairs are laid out as in Move, but no duration comes before them.
    Bytes b = ActionRecord(kCollideInPlace);
    b.text(object).i32(directionX).i32(distanceX).i32(directionY).i32(distanceY);
    return b.text(resultVariable);
}

}  // namespace writer::place
