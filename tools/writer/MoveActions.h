#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the per-frame object actions that move an object, tell its
// walking, drive its behaviour and pick its character state. Each names its
// object with an object reference ("t" the running script).
namespace writer::move {

enum Kind : int32_t {
    kUpdateMove = 0,
    kUpdateCharacter = 2,
    kUpdateBehaviour = 9,
    kUpdateMoving = 106,
};

inline Bytes UpdateMove(const std::string& object = "t") { return ActionRecord(kUpdateMove).text(object); }
inline Bytes UpdateMoving(const std::string& object = "t") { return ActionRecord(kUpdateMoving).text(object); }
inline Bytes UpdateBehaviour(const std::string& object = "t") { return ActionRecord(kUpdateBehaviour).text(object); }
inline Bytes UpdateCharacter(const std::string& object = "t") { return ActionRecord(kUpdateCharacter).text(object); }

}  // namespace writer::move
