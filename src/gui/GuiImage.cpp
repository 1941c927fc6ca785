/*
 * Loads a list of sprites and shows the one at currentView under the element's own scale, rotation
 * and position. Views are chosen by id but kept by index, and View checks each index, so a bad one
 * shows nothing.
 */
#include "gui/GuiImage.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"

GuiImage::GuiImage(FileStream& stream, Gui* screen) : GuiItem(kGuiImage, screen) {
    Load(stream);
    Bind();
}

void GuiImage::Load(FileStream& stream) {
    // Reads the common part itself, so a kind that calls this must not load that part again.
    GuiItem::Load(stream);
    const int32_t count = stream.ReadCount(kMinViewRecordBytes);
    views.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) views.push_back(std::make_unique<GuiImageView>(stream));
    currentView = stream.ReadInt();
    stream.Require(true);
}

GuiImageView* GuiImage::View(int32_t index) const {
    return index >= 0 && index < viewCount() ? views[static_cast<size_t>(index)].get() : nullptr;
}

int32_t GuiImage::FindView(int32_t viewId) const {
    for (int32_t i = 0; i < viewCount(); ++i)
        if (views[static_cast<size_t>(i)]->id == viewId) return i;
    return 0;
}

void GuiImage::SelectView(int32_t viewId) {
    currentView = FindView(viewId);
    // Restarts even when the same view is picked again, so its animation can be replayed.
    if (GuiImageView* view = View(currentView)) view->Restart();
}

bool GuiImage::Update() {
    if (!visible) return false;
    GuiItem::Update();
    if (GuiImageView* view = View(currentView)) view->Update();
    // Read again, so a change to visible made during the update reaches the caller.
    return visible;
}

void GuiImage::Draw() {
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    GuiImageView* view = View(currentView);
    if (!visible || !device || !view) return;
    // The new transform is combined with the caller's and the old one put back, so what is drawn
    // next is not moved by this element.
    const Matrix saved = device->GetTransform(TransformKind::World);
    // Scaled and turned about the element's centre, then moved to it; the
    // angle is negated so a positive rotation turns clockwise on the screen.
    Matrix local = MatrixMultiply(MatrixScaling(scaleX, scaleY, 0.0f), MatrixRotationZ(-rotation * 0.017453292f));
    local = MatrixMultiply(local, MatrixTranslation(x, -y, 0.0f));
    device->SetTransform(TransformKind::World, MatrixMultiply(local, saved));
    view->DrawTinted(colour);
    device->SetTransform(TransformKind::World, saved);
}
