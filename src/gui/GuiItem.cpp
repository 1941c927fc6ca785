/*
 * Common behaviour of every screen element. Loading fills id, flag, box and script from a record
 * and fires the first events; binding then enters the element in its screen's table, and each
 * update steps its queue before its update list. Hit tests compare a point with half sizes stored
 * at loading and leave the hit element in the screen. Script actions go the other way, from a
 * short text back to an element.
 */
#include "gui/GuiItem.h"

#include "core/Console.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "world/Level.h"

Script* GuiBase::GetScreen() { return screen; }

// The screen is known from the start, so an element's "onInit" reaches it
// through "&" and finds the elements read before it.
GuiItem::GuiItem(GuiElementKind elementKind, Gui* elementScreen) : kind(elementKind) { screen = elementScreen; }

bool GuiItem::Update() {
    StepQueue();
    StepUpdates();
    return true;
}

bool GuiItem::HitTest(float px, float py) {
    if (!visible || !enabled) return false;
    // With x 100 and w 40 (pivotX 20), px must lie between 80 and 120, edges excluded, so a box of
    // no size is never hit.
    if (!(x - pivotX < px && px < x + pivotX && y - pivotY < py && py < y + pivotY)) return false;
    if (screen) screen->hover = this;
    return true;
}

void GuiItem::Load(FileStream& stream) {
    id = stream.ReadInt();
    visible = stream.ReadByte();
    x = static_cast<float>(stream.ReadInt());
    y = static_cast<float>(stream.ReadInt());
    w = static_cast<float>(stream.ReadInt());
    h = static_cast<float>(stream.ReadInt());
    data = std::make_unique<ScriptData>(stream);
    stream.Require(true);
    // Worked out before "onInit", so its handlers already meet a complete hit box.
    pivotX = w * 0.5f;
    pivotY = h * 0.5f;
    RaiseEvent("onInit");
    StartEvent("onCreate");
}

void GuiItem::Bind() {
    if (screen) screen->Register(this);
}

namespace {

// The current level's interface screen; there is none until levels exist.
Gui* levelInterfaceScreen() { return g_level ? g_level->interface.get() : nullptr; }

}  // namespace

GuiItem* GuiItem::FromScriptArg(const char* text, Script* running) {
    if (!text) text = "";
    if (text[0] == 'i') {
        Gui* interface = levelInterfaceScreen();
        return interface ? interface->Element(ParseInt(text + 1)) : nullptr;
    }
    // Only the first letter counts, so an expression beginning with "i" or "t" is never evaluated.
    // A null running script gives null here.
    if (text[0] == 't') return dynamic_cast<GuiItem*>(running);
    const int32_t elementId = ParseInt(Script::EvalIn(text, running));
    Gui* gui = running ? dynamic_cast<Gui*>(running->GetScreen()) : nullptr;
    if (GuiItem* item = gui ? gui->Element(elementId) : nullptr) return item;
    Console::Print("Can't get gui item with id[%d]", elementId);
    return nullptr;
}
