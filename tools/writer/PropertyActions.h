#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the object property actions. Each names its object with an
// object reference ("t" the running script).
namespace writer::property {

enum Kind : int32_t {
    kSetCollision = 7,
    kSetViewState = 15,
    kSetAction = 18,
    kSetViewFiller = 39,
    kSetCharacter = 44,
    kSetState = 52,
    kGetDistance = 60,
    kGet = 104,
    kSet = 115,
};

// code 0 to 18; the arguments are written with their count.
inline Bytes Set(const std::string& object, int32_t code, const std::vector<std::string>& arguments) {
    Bytes b = ActionRecord(kSet);
    b.text(object).i32(code);
    return VarPathField(b, arguments);
}
inline Bytes SetAction(const std::string& object, int32_t mode) {
    return ActionRecord(kSetAction).text(object).i32(mode);
}
inline Bytes SetCollision(const std::string& object, int32_t kind) {
    return ActionRecord(kSetCollision).text(object).i32(kind);
}
inline Bytes SetState(const std::string& object, int32_t state) {
    return ActionRecord(kSetState).text(object).i32(state);
}
inline Bytes SetViewState(const std::string& object, const std::string& view, int32_t mode) {
    return ActionRecord(kSetViewState).text(object).text(view).i32(mode);
}
// durationMs: the time for a change of 100 units; target: an expression.
inline Bytes SetViewFiller(const std::string& object, bool blocking, int32_t durationMs, const std::string& target) {
    return ActionRecord(kSetViewFiller).text(object).u8(blocking ? 1 : 0).i32(durationMs).text(target);
}
inline Bytes SetCharacter(const std::string& object, int32_t state, const std::string& view) {
    return ActionRecord(kSetCharacter).text(object).i32(state).text(view);
}
// property 0 to 6.
inline Bytes Get(const std::string& object, int32_t property, const std::string& variable) {
    return ActionRecord(kGet).text(object).i32(property).text(variable);
}
inline Bytes GetDistance(const std::string& object, const std::string& other, const std::string& variable) {
    return ActionRecord(kGetDistance).text(object).text(other).text(variable);
}

}  // namespace writer::property
