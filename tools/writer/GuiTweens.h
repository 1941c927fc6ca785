#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the GUI tweens, the flicker and the mouse-down placeholder.
namespace writer::gui {

enum TweenKind : int32_t {
    kGuiMouseDown = 29,
    kGuiScale = 34,
    kGuiRotate = 35,
    kGuiMove = 85,
    kGuiFade = 99,
    kGuiFlicker = 100,
};

// The fields every tween record starts with.
inline Bytes TweenHead(int32_t kind, const std::string& target, bool wait, int32_t durationMs) {
    Bytes b = ActionRecord(kind);
    b.text(target).u8(wait ? 1 : 0).i32(durationMs);
    return b;
}
// mode 0: to (x, y); 1: by (x, y); anything else: to (0, 0).
inline Bytes GuiMove(const std::string& target, bool wait, int32_t durationMs, int32_t mode, int32_t x, int32_t y,
                     const std::string& endEvent = "") {
    Bytes b = TweenHead(kGuiMove, target, wait, durationMs);
    b.i32(mode).i32(x).i32(y).text(endEvent);
    return b;
}
inline Bytes GuiFade(const std::string& target, bool wait, int32_t durationMs, float alpha,
                     const std::string& endEvent = "") {
    Bytes b = TweenHead(kGuiFade, target, wait, durationMs);
    b.f32(alpha).text(endEvent);
    return b;
}
inline Bytes GuiScale(const std::string& target, bool wait, int32_t durationMs, float scaleX, float scaleY,
                      const std::string& endEvent = "") {
    Bytes b = TweenHead(kGuiScale, target, wait, durationMs);
    b.f32(scaleX).f32(scaleY).text(endEvent);
    return b;
}
inline Bytes GuiRotate(const std::string& target, bool wait, int32_t durationMs, int32_t angle,
                       const std::string& endEvent = "") {
    Bytes b = TweenHead(kGuiRotate, target, wait, durationMs);
    b.i32(angle).text(endEvent);
    return b;
}
// totalMs 0 or less: forever. The alpha starts at alphaB.
inline Bytes GuiFlicker(const std::string& target, int32_t totalMs, int32_t periodMs, float alphaA, float alphaB) {
    Bytes b = ActionRecord(kGuiFlicker);
    b.text(target).i32(totalMs).i32(periodMs).f32(alphaA).f32(alphaB);
    return b;
}
inline Bytes GuiMouseDown(const std::string& text = "") { return ActionRecord(kGuiMouseDown).text(text); }

}  // namespace writer::gui
