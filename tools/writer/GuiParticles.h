#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the screens' particle actions.
namespace writer::gui {

enum ParticleKind : int32_t { kGuiShowParticle = 24, kGuiSetParticle = 71 };

enum ParticleCommand : int32_t { kParticleLoop = 0, kParticleEmitting = 1, kParticleEnd = 2 };

// panel, x and y are evaluated; variable receives a looping effect's id.
inline Bytes GuiShowParticle(const std::string& panel, int32_t effect, const std::string& x, const std::string& y,
                             const std::string& variable) {
    Bytes b = ActionRecord(kGuiShowParticle);
    b.text(panel).i32(effect).text(x).text(y).text(variable);
    return b;
}
// particle: the effect's id, evaluated.
inline Bytes GuiSetParticle(const std::string& particle, int32_t command, const std::vector<std::string>& arguments) {
    Bytes b = ActionRecord(kGuiSetParticle);
    b.text(particle).i32(command);
    return VarPathField(b, arguments);
}

}  // namespace writer::gui
