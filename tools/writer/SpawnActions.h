#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the create and fire actions.
namespace writer::spawn {

enum Kind : int32_t { kCreate = 97, kFire = 107 };

// x and y are expressions; idVariable "none" names no variable.
inline Bytes Create(const std::string& base, int32_t objectType, const std::string& layer, const std::string& x,
                    const std::string& y, const std::string& idVariable) {
    Bytes b = ActionRecord(kCreate);
    b.text(base).i32(objectType).text(layer).text(x).text(y).text(idVariable);
    return b;
}
// placement: 0 before the shooter in its layer, 1 after it.
inline Bytes Fire(const std::string& shooter, const std::string& target, int32_t objectType, int32_t placement,
                  int32_t offsetX, int32_t offsetY, bool keepDirections) {
    Bytes b = ActionRecord(kFire);
    b.text(shooter).text(target).i32(objectType).i32(placement).i32(offsetX).i32(offsetY);
    return b.i32(keepDirections ? 1 : 0);
}

}  // namespace writer::spawn
