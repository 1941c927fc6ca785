#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Bytes.h"
#include "writer/GuiActions.h"
#include "writer/GuiFile.h"
#include "writer/ProcessActions.h"
#include "writer/SampleGame.h"
#include "writer/SaveFile.h"
#include "writer/ScriptRecord.h"
#include "writer/SystemActions.h"

// What the sample's menus (SampleGame.cpp) and its level (SampleLevel.cpp)
// share: the registry's indices, the operation codes and the small helpers
// that make screen elements. Only the sample's own files include it.
namespace writer::sample {

// The operations of the set-variable action and the comparisons of the
// conditional one, as the records number them.
namespace op {
enum : int32_t { kSet = 0, kAdd = 1, kSubtract = 2, kMultiply = 4, kRoundDown = 5 /* (a / b) * b */ };
enum : int32_t { kEqual = 0, kNotEqual = 1, kLess = 2, kGreater = 3, kLessOrEqual = 4 };
}  // namespace op

constexpr int32_t kViewWidth = 1024, kViewHeight = 768;

// Indices in the data file's tables. The registry numbers entries in the
// order they are added, so these follow WriteSampleGame's order: the menus'
// entries first, then the level's.
enum ImageIndex : int32_t {
    kSheetImage = 0,
    kSmallFontImage = 1,
    kBigFontImage = 2,
    kBackdropImage = 3,
    kLevelSheetImage = 4,
    kSkyImage = 5,      // the sky's left half, with the moon
    kSkyEastImage = 6,  // its right half
    kReedsImage = 7,
};
enum FontIndex : int32_t { kSmallFont = 0, kBigFont = 1 };
enum SoundIndex : int32_t {
    kClickSound = 0,
    kMusicSound = 1,
    kChimeSound = 2,
    kHurtSound = 3,
    kDoorSound = 4,
    kHumSound = 5,
    kJumpSound = 6,
};
enum CursorIndex : int32_t { kArrowCursor = 0 };

// Frames of the menus' sprite sheet (image 0).
enum SheetFrame : int32_t {
    kWideButtonFrame = 0,   // 0-3: normal, over, down, disabled, 192 x 40
    kSmallButtonFrame = 4,  // 4-7: the same looks, 40 x 40
    kCursorFrame = 8,       // 8-11: the cursor's animation, 24 x 24
    kIconFrame = 12,        // 12-15: star, heart, gem, coin, 24 x 24
    kSegmentFrame = 16,     // a progress bar segment, 20 x 24
    kCaretFrame = 17,       // the text input's caret
    kWhiteFrame = 18,       // a white square
    kFieldFrame = 19,       // the dark face of the text field
    kSheetFrames = 20,
};
constexpr int32_t kWideW = 192, kWideH = 40, kSmallW = 40, kIcon = 24;

// Small helpers so each screen reads as a list of its elements.
inline Sprite sprite(int32_t id, int32_t image, int32_t frame, int32_t w, int32_t h) {
    Sprite s;
    s.id = id;
    s.image = image;
    s.frames = {frame};
    s.w = w;
    s.h = h;
    return s;
}

inline GuiBox box(int32_t id, Point at, int32_t w, int32_t h, ScriptRecord script = {}, bool visible = true) {
    GuiBox b;
    b.id = id;
    b.x = at.x;
    b.y = at.y;
    b.w = w;
    b.h = h;
    b.script = std::move(script);
    b.visible = visible;
    return b;
}

// A text of fixed pieces and "%v" holes that scripts fill (sub-command 7).
inline Bytes text(int32_t id, Point at, int32_t font, const std::vector<std::string>& tokens, int32_t holes = 0,
                  bool visible = true, ScriptRecord script = {}) {
    GuiTextPart part;
    part.font = font;
    part.alignment = 2;  // centred on the element's x
    part.tokens = tokens;
    part.variables = holes;
    const int32_t lineHeight = font == kBigFont ? 32 : 16;
    // The text's top is the box's top: a box as tall as the line centres it.
    return GuiText(box(id, {at.x, at.y}, 400, lineHeight, std::move(script), visible), part);
}

// Sets hole `hole` of a text element to an evaluated value; the element is
// an id of the caller's screen, or "i" and an id on the level's interface.
inline Bytes fill(const std::string& element, int32_t hole, const std::string& value) {
    return gui::GuiSet(element, 7, {std::to_string(hole), value});
}
inline Bytes fill(int32_t element, int32_t hole, const std::string& value) {
    return fill(std::to_string(element), hole, value);
}

// Screens are swapped by replacing the one process "GScreen" (the G lets
// GUI scripts reach it by name). A replace from a screen's own button waits
// until that screen's update has returned, so it is safe.
constexpr const char* kScreenProcess = "GScreen";
inline Bytes goTo(const std::string& file) { return process::SetProcess(kScreenProcess, process::kReplace, {file}); }

// Images and waves only count their users until the loading action turns
// them into textures and samples, so a screen or level that brings new ones
// loads them when it starts, one a frame.
inline Bytes loadNewResources() { return system::LoadingData("", ""); }

// Everything a later run finds again, one save record each. The first write
// starts the file afresh, the rest append.
inline std::vector<Bytes> saveAll() {
    std::vector<Bytes> actions;
    bool first = true;
    for (const char* name : kSavedVars) {
        actions.push_back(save::SaveVar(name, !first));
        first = false;
    }
    return actions;
}

}  // namespace writer::sample
