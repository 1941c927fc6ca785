/*
 * Serialises GUI screens from the inside out. Each element function returns a finished record as
 * Bytes, and GuiPanel and GuiFile splice such records in unchanged. An element record starts with
 * the output of GuiElementHead, and the fields of its kind follow. These writers add no record
 * length of their own, so the order and width of the fields are the format, and a reader must
 * change in step with them.
 */
#include "writer/GuiFile.h"

namespace writer {

Bytes Sprite::Build() const {
    Bytes out;
    out.i32(id).i32(image).f32(r).f32(g).f32(b).f32(a);
    // An override decides how many entries are written, so count and entries still agree: count 3
    // with frames {5} gives 3, 5, 0, 0, count 1 with {4, 7} gives 1, 4, and count -1 gives -1
    // alone.
    if (countSet) {
        out.i32(count);
        for (int32_t i = 0; i < count; ++i) out.i32(i < static_cast<int32_t>(frames.size()) ? frames[i] : 0);
    } else {
        out.i32(static_cast<int32_t>(frames.size()));
        for (int32_t f : frames) out.i32(f);
    }
    out.i32(frameTimeMs).u8(loop ? 1 : 0).u8(randomStart ? 1 : 0).i32(x).i32(y).i32(w).i32(h);
    return out;
}

Bytes GuiElementHead(int32_t kind, const GuiBox& box) {
    Bytes out;
    out.i32(kind).i32(box.id).u8(box.visible ? 1 : 0).i32(box.x).i32(box.y).i32(box.w).i32(box.h);
    // The script closes the head, so the fields of a kind start after the script's bytes, not at a
    // fixed offset.
    return out.raw(box.script.Build());
}

Bytes GuiImagePart::Build() const {
    Bytes out;
    out.i32(static_cast<int32_t>(views.size()));
    for (const Sprite& view : views) out.raw(view.Build());
    return out.i32(current);
}

Bytes GuiTextPart::Build() const {
    Bytes out;
    out.i32(font).i32(alignment).i32(static_cast<int32_t>(tokens.size()));
    for (const std::string& token : tokens) out.text(token);
    return out.i32(variables);
}

Bytes GuiPanel(const GuiBox& box, const std::vector<Bytes>& children) {
    Bytes out = GuiElementHead(kGuiPanel, box);
    // Children must be complete element records; a nested panel is passed as the result of its own
    // GuiPanel call.
    out.i32(static_cast<int32_t>(children.size()));
    for (const Bytes& child : children) out.raw(child);
    return out;
}

Bytes GuiImage(const GuiBox& box, const GuiImagePart& image) {
    return GuiElementHead(kGuiImage, box).raw(image.Build());
}

Bytes GuiButton(const GuiBox& box, const GuiImagePart& image, const GuiButtonPart& button) {
    Bytes out = GuiElementHead(kGuiButton, box).raw(image.Build());
    out.i32(button.normal).i32(button.over).i32(button.down).i32(button.disabled);
    return out.i32(button.overlay).i32(button.downOverlay).u8(button.toggle ? 1 : 0);
}

Bytes GuiDirection(const GuiBox& box, const GuiImagePart& image, const GuiDirectionPart& arrow) {
    Bytes out = GuiElementHead(kGuiDirection, box).raw(image.Build());
    return out.i32(arrow.mode).i32(arrow.timeMs).i32(arrow.turnSpeed).i32(arrow.size).i32(arrow.threshold);
}

Bytes GuiText(const GuiBox& box, const GuiTextPart& text) {
    return GuiElementHead(kGuiText, box).raw(text.Build());
}

Bytes GuiCounter(const GuiBox& box, const GuiTextPart& text, int32_t intervalMs, bool fast) {
    return GuiElementHead(kGuiCounter, box).raw(text.Build()).i32(intervalMs).u8(fast ? 1 : 0);
}

Bytes GuiFile(int32_t tableSize, const Bytes& root, const ScriptRecord& script) {
    Bytes out;
    // tableSize is the caller's figure and is not worked out from the elements in root.
    out.i32(tableSize).raw(root);
    return out.raw(script.Build());
}

}  // namespace writer
