#pragma once
#include <unordered_map>
#include <cstdint>
#include <vector>

#include "core/List.h"
#include "gui/GuiBase.h"
#include "gui/GuiItem.h"

class InputEvent;
class Particle;

// A GUI screen built from one GUI file: an element tree, a table that finds
// elements by id, the mouse state and the binding that counts as a click.
// Runs as a process or as a level's interface screen. Delete it with
// Script::Delete: an element's handler can end it from inside its update.
class Gui : public GuiBase {
public:
    explicit Gui(const char* fileName);
    ~Gui() override;

    // Makes the process action build screens (process kind 1) as Gui.
    static void RegisterProcess();

    // Cursor, own script, hover search, element updates, mouse events.
    // Always true.
    bool Update() override;
    void Draw() override;

    // The element of that id; null outside the table or for an empty slot.
    GuiItem* Element(int32_t elementId) const;
    // Puts an element into its id's slot; an id outside the table has none.
    void Register(GuiItem* item);

    // -2, -3, -4, ...
    int32_t NextParticleId() { return --particleId; }
    void AddParticle(Particle* particle) { particles.PushBack(particle); }
    Particle* FindParticle(int32_t particleIdToFind) const;
    void RemoveParticle(Particle* particle) { particles.Remove(particle); }

    Script::Owned<GuiItem> root;
    // Slots from the file; below 1 means no table. The slots are made as
    // elements take them, so a size read from a file allocates nothing.
    int32_t tableSize = 0;
    std::unordered_map<int32_t, GuiItem*> table;
    InputEvent* clickBinding = nullptr;  // not owned; null: never presses
    GuiItem* hover = nullptr;
    GuiItem* previousHover = nullptr;
    GuiItem* pressed = nullptr;
    int32_t particleId = -1;
    List<Particle> particles;  // not owned: the panels own them
};
