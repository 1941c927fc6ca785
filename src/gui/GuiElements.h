#pragma once
#include <cstdint>

#include "core/List.h"
#include "gui/GuiImage.h"

// A row of the element's own sprites that scripts show and hide by view id,
// drawn side by side at a fixed spacing in the order they were shown. Runs
// no script of its own.
class GuiElements : public GuiImage {
public:
    GuiElements(FileStream& stream, Gui* screen);
    ~GuiElements() override = default;

    bool Update() override;
    void Draw() override;

    // Appends the view of that id (the first view when none has it); a row
    // without views adds nothing.
    void AddElement(int32_t viewId);
    // Takes out the first entry showing that view.
    void RemoveElement(int32_t viewId);
    // Takes out every entry, for code that replaces the views themselves.
    void ClearShown();

    int32_t spacing = 0;  // pixels between neighbouring centres
    // Not owning: the views belong to the image part. A view may stand in it
    // more than once.
    List<GuiImageView> shown;
};
