#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the GUI element actions: execute, set and get.
namespace writer::gui {

enum ActionKind : int32_t {
    kGuiGet = 28,
    kGuiSet = 45,
    kGuiExecute = 86,
};

// target: a process name beginning with "G", "g" for the caller's screen, or
// an element reference.
inline Bytes GuiExecute(const std::string& target, const std::string& event) {
    Bytes b = ActionRecord(kGuiExecute);
    b.text(target).text(event);
    return b;
}
// command 0 to 15; the arguments are written with their count.
inline Bytes GuiSet(const std::string& target, int32_t command, const std::vector<std::string>& arguments) {
    Bytes b = ActionRecord(kGuiSet);
    b.text(target).i32(command);
    return VarPathField(b, arguments);
}
// property 0 to 4.
inline Bytes GuiGet(const std::string& target, int32_t property, const std::string& variable) {
    Bytes b = ActionRecord(kGuiGet);
    b.text(target).i32(property).text(variable);
    return b;
}

}  // namespace writer::gui
