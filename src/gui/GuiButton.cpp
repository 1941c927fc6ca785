/*
 * Keeps a button state that the mouse handlers and SetState change, and that Update and Draw read
 * to pick which views advance and show. Hovering does not swap pictures: the over view is drawn on
 * top of the normal one, with an alpha that Update moves a little each frame. An overlay, if set,
 * goes on last.
 */
#include "gui/GuiButton.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Game.h"

GuiButton::GuiButton(FileStream& stream, Gui* screen) : GuiImage(kGuiButton, screen) {
    GuiImage::Load(stream);
    // These six are positions in the view list, not view ids. View gives null for one outside the
    // list, and that picture is then skipped.
    normalView = stream.ReadInt();
    overView = stream.ReadInt();
    downView = stream.ReadInt();
    disabledView = stream.ReadInt();
    overlayView = stream.ReadInt();
    downOverlayView = stream.ReadInt();
    toggle = stream.ReadByte();
    stream.Require(true);
    Bind();
}

int32_t GuiButton::overlayIndex() const {
    // No base overlay means none when pressed either. With overlay 4 and down overlay 5, the down
    // state shows 5 and the others 4.
    if (overlayView == -1) return -1;
    return state == kButtonDown && downOverlayView != -1 ? downOverlayView : overlayView;
}

bool GuiButton::Update() {
    if (!visible) return false;
    GuiItem::Update();
    const float dt = g_game ? g_game->deltaTime : 0.0f;
    auto update = [this](int32_t index) {
        if (GuiImageView* view = View(index)) view->Update();
    };
    switch (state) {
        case kButtonNormal:
            if (overColour.a > 0.0f) {
                // At the default 2000 the alpha drops by about 7.8 a second, so a full fade out
                // takes about 0.13 s; the fade in, at 1000, takes twice that.
                overColour.a -= fadeOutSpeed * dt / 255.0f;
                if (overColour.a < 0.0f) overColour.a = 0.0f;
            }
            update(normalView);
            update(overView);
            break;
        case kButtonOver:
            if (overColour.a < 1.0f) {
                overColour.a += fadeInSpeed * dt / 255.0f;
                if (overColour.a > 1.0f) overColour.a = 1.0f;
            }
            update(normalView);
            update(overView);
            break;
        case kButtonDown: update(downView); break;
        case kButtonDisabled: update(disabledView); break;
        default: break;
    }
    if (overlayView != -1) update(overlayIndex());
    return visible;
}

void GuiButton::Draw() {
    // Drawn at the element's point under the holder's transform: a button
    // has no scale or rotation of its own.
    switch (state) {
        case kButtonNormal:
        case kButtonOver:
            if (GuiImageView* view = View(normalView)) view->DrawAt(x, y);
            if (GuiImageView* view = View(overView)) view->DrawAtTinted(x, y, overColour);
            break;
        case kButtonDown:
            if (GuiImageView* view = View(downView)) view->DrawAtTinted(x, y, colour);
            break;
        case kButtonDisabled:
            if (GuiImageView* view = View(disabledView)) view->DrawAtTinted(x, y, colour);
            break;
        default: break;
    }
    if (GuiImageView* view = View(overlayIndex())) view->DrawAt(x, y);
}

void GuiButton::SetState(int32_t newState) {
    state = newState;
    enabled = state != kButtonDisabled ? 1 : 0;
}

void GuiButton::OnMouseEnter() {
    if (state == kButtonNormal || state == kButtonDisabled) state = kButtonOver;
}

void GuiButton::OnMouseLeave() {
    if (state == kButtonOver) state = kButtonNormal;
}

void GuiButton::OnMouseDown() {
    if (state != kButtonDown) state = kButtonDown;
}

void GuiButton::OnMouseUpOutside() {
    if (state != kButtonNormal) state = kButtonNormal;
}

void GuiButton::OnClick() {
    if (state == kButtonNormal) return;
    // A toggle button stays down. The state is settled before the event, so a state set by the
    // handler is not overwritten here.
    if (!toggle) state = kButtonNormal;
    RaiseEvent("onClick");
}
