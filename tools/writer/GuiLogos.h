#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// The logo slideshow's record and where its pictures go. A logo picture is a
// plain JPEG (writer::Jpeg, writer::SolidJpeg) written under this name.
namespace writer::gui {

enum LogosKind : int32_t { kGuiLogos = 63 };

inline Bytes GuiLogos(int32_t fadeMs, int32_t holdMs, const std::string& endEvent) {
    Bytes b = ActionRecord(kGuiLogos);
    b.i32(fadeMs).i32(holdMs).text(endEvent);
    return b;
}

// "Content/Logo_" N ".mwx", relative to the working directory.
inline std::string LogoPath(int32_t number) { return "Content/Logo_" + std::to_string(number) + ".mwx"; }

}  // namespace writer::gui
