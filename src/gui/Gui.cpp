#include "gui/Gui.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"
#include "script/actions/ProcessActions.h"
#include "world/Particle.h"

void Gui::RegisterProcess() {
    ActionProcess::SetFactory(kProcessGui, [](const std::string& file) -> Script* { return new Gui(file.c_str()); });
}

Gui::Gui(const char* fileName) {
    // A name a packed data file lacks gives no stream: the screen is empty.
    std::unique_ptr<FileStream> stream = g_data ? g_data->OpenGuiStream(fileName ? fileName : "") : nullptr;
    screen = this;
    if (stream) {
        tableSize = stream->ReadInt();
        stream->Require(true);
        root = GuiItem::Create(*stream, this);
        data = std::make_unique<ScriptData>(*stream);
        stream->Require(true);
        stream.reset();
    }
    // Set after the tree is read: a click binding stored by an element's
    // "onInit" does not survive, one stored by a queued "onCreate" does.
    clickBinding = nullptr;
    hover = previousHover = pressed = nullptr;
    particleId = -1;
    RaiseEvent("onInit");
    StartEvent("onCreate");
}

Gui::~Gui() {
    // The panels own the particles; the index only forgets them.
    root.reset();
    table.clear();
}

GuiItem* Gui::Element(int32_t elementId) const {
    if (elementId < 0 || elementId >= tableSize) return nullptr;
    auto it = table.find(elementId);
    return it == table.end() ? nullptr : it->second;
}

void Gui::Register(GuiItem* item) {
    if (!item || item->id < 0 || item->id >= tableSize) return;
    // Only elements that exist take a slot, whatever their ids: the table's
    // size is bound by the file's own length.
    table[item->id] = item;
}

Particle* Gui::FindParticle(int32_t particleIdToFind) const {
    for (auto* n = particles.head; n; n = n->next)
        if (n->value->id == particleIdToFind) return n->value;
    return nullptr;
}

bool Gui::Update() {
    // A handler may delete the screen; the deletion waits for this walk, and
    // the walk stops at the next step.
    WalkScope walk(this);
    if (g_input) g_input->UpdateCursor();
    StepQueue();
    StepUpdates();
    if (IsDeletePending()) return true;

    previousHover = hover;
    hover = nullptr;
    const float cursorX = g_input ? g_input->cursorX : 0.0f;
    const float cursorY = g_input ? g_input->cursorY : 0.0f;
    if (root) {
        root->OnMouseMove(cursorX, cursorY);
        root->Update();
    }
    if (IsDeletePending()) return true;

    // The binding is asked every frame, hovered or not: it is evaluated when
    // first asked, so a press over nothing would otherwise count as a press
    // on whatever the cursor reaches while the button is held.
    const bool pressedNow = clickBinding && clickBinding->PressedNow();
    if (previousHover && previousHover != hover) previousHover->OnMouseLeave();
    if (hover && !IsDeletePending()) {
        if (!previousHover || previousHover != hover) hover->OnMouseEnter();
        if (pressedNow && !IsDeletePending()) {
            pressed = hover;
            pressed->OnMouseDown();
        }
    }
    if (pressed && clickBinding && !IsDeletePending() && clickBinding->ReleasedNow()) {
        if (pressed == hover) pressed->OnClick();
        else pressed->OnMouseUpOutside();
        pressed = nullptr;
    }
    return true;
}

void Gui::Draw() {
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    if (!device) return;
    device->SetTransform(TransformKind::World, MatrixIdentity());
    if (root) root->Draw();
}
