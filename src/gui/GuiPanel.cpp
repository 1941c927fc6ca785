#include "gui/GuiPanel.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"

namespace {

// Panels being read inside each other right now.
int32_t g_readDepth = 0;

}  // namespace

GuiPanel::GuiPanel(Gui* screen) : GuiItem(kGuiPanel, screen) {}

// Delegates, so a panel whose reading fails part way is destroyed whole: the
// effects its children's "onInit" showed in it go with it.
GuiPanel::GuiPanel(FileStream& stream, Gui* screen) : GuiPanel(screen) {
    Load(stream);
    // A panel takes its slot before its children are read, so they can
    // reach it from their "onInit".
    Bind();
    // Panels nested deeper than any screen needs would run the reader, the
    // update and the draw out of stack.
    NestedRead nested(stream, g_readDepth, kMaxDepth);
    const int32_t count = stream.ReadCount(kMinRecordBytes);
    children.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) children.push_back(GuiItem::Create(stream, screen));
}

GuiPanel::~GuiPanel() {
    children.clear();
    particles.DeleteAll();
}

bool GuiPanel::Update() {
    if (!visible) return false;
    WalkScope walk(this);
    drawList.Clear();
    GuiItem::Update();
    for (auto& child : children)
        if (child->Update()) drawList.Add(child.get());
    for (auto* n = particles.head; n;) {
        Particle* particle = n->value;
        if (particle->dead) {
            if (screen) screen->RemoveParticle(particle);
            n = particles.EraseNode(n);
        } else {
            particle->Update();
            n = n->next;
        }
    }
    return visible;
}

void GuiPanel::Draw() {
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    if (!device) return;
    const Matrix saved = device->GetTransform(TransformKind::World);
    const Matrix local = MatrixMultiply(MatrixScaling(scaleX, scaleY, 0.0f), MatrixTranslation(x, -y, 0.0f));
    device->SetTransform(TransformKind::World, MatrixMultiply(local, saved));
    for (int32_t i = 0; i < drawList.count; ++i) drawList.items[i]->Draw();
    for (auto* n = particles.head; n; n = n->next) n->value->Draw();
    device->SetTransform(TransformKind::World, saved);
}

void GuiPanel::OnMouseMove(float px, float py) {
    if (!visible || !enabled) return;
    const float lx = px - x, ly = py - y;
    for (auto& child : children)
        if (child->HitTest(lx, ly)) child->OnMouseMove(lx, ly);
}
