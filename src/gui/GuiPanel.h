#pragma once
#include <vector>

#include "core/List.h"
#include "core/PtrArray.h"
#include "gui/GuiItem.h"
#include "world/Particle.h"

// The container element: children in file order and the particle effects
// shown over them. Normally the root of a screen.
class GuiPanel : public GuiItem {
public:
    static constexpr int32_t kDrawListCapacity = 32;
    // Panels nested deeper than this in a file make it corrupt.
    static constexpr int32_t kMaxDepth = 256;

    GuiPanel(FileStream& stream, Gui* screen);
    ~GuiPanel() override;

    bool Update() override;
    void Draw() override;
    void OnMouseMove(float px, float py) override;

    std::vector<Script::Owned<GuiItem>> children;
    List<Particle> particles;  // owned
    // The children to draw, rebuilt at every update.
    PtrArray<GuiItem> drawList{kDrawListCapacity};

private:
    explicit GuiPanel(Gui* screen);
};
