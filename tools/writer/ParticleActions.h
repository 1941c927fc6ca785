#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"
#include "writer/SystemActions.h"

// Records of the level's particle actions.
namespace writer::particle {

enum Kind : int32_t { kShowParticle = 23, kShowParticleLayer = 49, kSetParticle = 94 };

enum Placement : int32_t { kUnder = 0, kOver = 1 };

enum Command : int32_t { kDetach = 0, kLoop = 1, kEmitting = 2, kEnd = 3 };

// object: an object reference; variable receives a looping effect's id
// ("none": no id).
inline Bytes ShowParticle(const std::string& object, int32_t effect, int32_t placement, int32_t offsetX,
                          int32_t offsetY, bool attach, const std::string& variable) {
    Bytes b = ActionRecord(kShowParticle);
    b.text(object).i32(effect).i32(placement).i32(offsetX).i32(offsetY).u8(attach ? 1 : 0).text(variable);
    return b;
}
inline Bytes ShowParticleLayer(const std::string& object, int32_t effect, const std::string& layer, int32_t offsetX,
                               int32_t offsetY, const std::string& variable) {
    Bytes b = ActionRecord(kShowParticleLayer);
    b.text(object).i32(effect).text(layer).i32(offsetX).i32(offsetY).text(variable);
    return b;
}
// particle: an object reference to the effect, usually its id's variable.
inline Bytes SetParticle(const std::string& particle, int32_t command, const std::vector<std::string>& arguments) {
    Bytes b = ActionRecord(kSetParticle);
    b.text(particle).i32(command);
    return VarPathField(b, arguments);
}

}  // namespace writer::particle
