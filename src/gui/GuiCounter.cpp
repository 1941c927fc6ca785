/*
 * Steps a shown number toward a target and writes each new value into the text's variable 0.
 * Update does nothing once the two are equal, so SetValue, which sets both, stops the stepping at
 * once.
 */
#include "gui/GuiCounter.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Game.h"
#include "script/Script.h"

GuiCounter::GuiCounter(FileStream& stream, Gui* screen) : GuiText(kGuiCounter, screen) {
    GuiItem::Load(stream);
    GuiText::Load(stream);
    interval = static_cast<float>(stream.ReadInt()) * 0.001f;
    fast = stream.ReadByte();
    stream.Require(true);
    Bind();
    // The tokens show from the first change on.
    text = "0";
    LayoutX();
    LayoutY();
}

bool GuiCounter::Update() {
    if (shown == target) return true;
    time += g_game ? g_game->deltaTime : 0.0f;
    if (time < interval) return true;
    // Keeps the remainder, so the pace stays even; one update makes one step at most, however long
    // the frame.
    time -= interval;
    // Gaps in 64 bits: a target and a shown value far apart never overflow.
    const int64_t gap = static_cast<int64_t>(target) - shown;
    // Fast from 0 to 100 gives 33, 55, 70, 80 and so on, then single steps once the gap is small.
    // Even the widest gap, 4294967295, has a third that fits 32 bits.
    if (gap < 0) shown -= static_cast<int32_t>(fast && -gap > 3 ? -gap / 3 : 1);
    else shown += static_cast<int32_t>(fast && gap > 3 ? gap / 3 : 1);
    SetVariable(0, IntToText(shown).c_str());
    return true;
}

void GuiCounter::SetValue(int32_t value) {
    SetTarget(value);
    SetShown(value);
}

void GuiCounter::SetShown(int32_t value) {
    shown = value;
    SetVariable(0, Script::SetSlotInt(kSlotResult, shown));
}
