/*
 * Keeps an ordered list of pointers into the element's own views and draws it as a row. The list
 * must be emptied before those views are destroyed, since Update and Draw follow its pointers
 * unchecked.
 */
#include "gui/GuiElements.h"

#include "core/FileStream.h"

GuiElements::GuiElements(FileStream& stream, Gui* screen) : GuiImage(kGuiElements, screen) {
    GuiImage::Load(stream);
    spacing = stream.ReadInt();
    stream.Require(true);
    Bind();
}

void GuiElements::AddElement(int32_t viewId) {
    if (GuiImageView* view = ViewById(viewId)) shown.PushBack(view);
}

void GuiElements::RemoveElement(int32_t viewId) {
    if (GuiImageView* view = ViewById(viewId)) shown.Remove(view);
}

void GuiElements::ClearShown() {
    while (shown.head) shown.RemoveNode(shown.head);
}

bool GuiElements::Update() {
    if (!visible) return false;
    // A view shown twice advances twice.
    for (auto* n = shown.head; n; n = n->next) n->value->Update();
    return true;
}

void GuiElements::Draw() {
    float offset = 0.0f;
    for (auto* n = shown.head; n; n = n->next) {
        n->value->DrawAtTinted(x + offset, y, colour);
        // The step ignores sprite widths: with x 100 and spacing 20, entries land at 100, 120 and
        // 140.
        offset += static_cast<float>(spacing);
    }
}
