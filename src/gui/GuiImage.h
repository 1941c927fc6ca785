#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/GuiImageView.h"
#include "gui/GuiItem.h"

// An element that shows one of its animated sprites, scaled, turned and
// tinted. Its list of views is the image part shared by every image-based
// kind.
class GuiImage : public GuiItem {
public:
    // The smallest sprite record: every field, no frame indices.
    static constexpr int32_t kMinViewRecordBytes = 4 + 4 + 16 + 4 + 4 + 1 + 1 + 16;

    GuiImage(FileStream& stream, Gui* screen);
    ~GuiImage() override = default;

    bool Update() override;
    void Draw() override;

    // The common part and the image part.
    void Load(FileStream& stream);

    // The index of the first view of that id; 0 when none has it.
    int32_t FindView(int32_t viewId) const;
    void SelectView(int32_t viewId);
    // The view at FindView(id); null when there are no views.
    GuiImageView* ViewById(int32_t viewId) const { return View(FindView(viewId)); }
    // The view at an index; null outside the list.
    GuiImageView* View(int32_t index) const;
    int32_t viewCount() const { return static_cast<int32_t>(views.size()); }

    std::vector<std::unique_ptr<GuiImageView>> views;
    int32_t currentView = 0;

protected:
    // For the kinds built on the image part.
    GuiImage(GuiElementKind elementKind, Gui* screen) : GuiItem(elementKind, screen) {}
};
