// The element factory: one line per element kind.
#include "core/Console.h"
#include "core/FileStream.h"
#include "gui/GuiButton.h"
#include "gui/GuiCounter.h"
#include "gui/GuiDirection.h"
#include "gui/GuiElements.h"
#include "gui/GuiImage.h"
#include "gui/GuiItem.h"
#include "gui/GuiPanel.h"
#include "gui/GuiProgress.h"
#include "gui/GuiText.h"
#include "gui/GuiTextInput.h"

namespace {

using Maker = GuiItem* (*)(FileStream& stream, Gui* screen);

template <class Kind>
GuiItem* make(FileStream& stream, Gui* screen) {
    return new Kind(stream, screen);
}

struct KindEntry {
    GuiElementKind kind;
    Maker make;
};

// A new kind adds its line here; each constructor reads the rest of its
// record (common part included) from the stream.
constexpr KindEntry kKinds[] = {
    {kGuiPanel, &make<GuiPanel>},
    {kGuiImage, &make<GuiImage>},
    {kGuiButton, &make<GuiButton>},
    {kGuiText, &make<GuiText>},
    {kGuiCounter, &make<GuiCounter>},
    {kGuiTextInput, &make<GuiTextInput>},
    {kGuiProgress, &make<GuiProgress>},
    {kGuiDirection, &make<GuiDirection>},
    {kGuiElements, &make<GuiElements>},
};

}  // namespace

Script::Owned<GuiItem> GuiItem::Create(FileStream& stream, Gui* screen) {
    const int32_t kind = stream.ReadInt();
    stream.Require(true);  // a record cut short is corrupt, not an unknown kind
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind) return Script::Owned<GuiItem>(entry.make(stream, screen));
    Console::Error("Can't create gui with index[%d]", kind);
}
