#pragma once
#include <cstdint>
#include <string>

#include "script/Handle.h"
#include "world/actions/ControlActions.h"

class Var;
class VarInventory;

// The player's controls that use what it touches, pick items up into an
// inventory and use them on objects that expect them, look around with the
// camera while a key is held, and raise an event when a key is pressed. The
// scripts involved answer through the scratch text "vs".

class ActionDataControlUseObject : public ActionDataOf<ActionDataControlUseObject> {
public:
    explicit ActionDataControlUseObject(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t group = 0;
    std::string input;
};

// A press runs "onUseObject" of the first object of the group touching the
// player; a press that finds none stays free for other controls.
class ActionControlUseObject : public ControlAction<ActionDataControlUseObject> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* use = nullptr;

protected:
    bool CanJoin(Object* acting, Script* running) override;
};

class ActionDataControlUseItem : public ActionDataOf<ActionDataControlUseItem> {
public:
    explicit ActionDataControlUseItem(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t itemGroup = 0;
    int32_t targetGroup = 0;
    std::string inventory;
    std::string match;
    std::string input;
};

// A press on the ground uses the first fitting item of the inventory on a
// touching target, or else picks up a touching item.
class ActionControlUseItem : public ControlAction<ActionDataControlUseItem> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* use = nullptr;
    // Found at execution; a variable removed since leaves the control idle.
    Handle<Var> inventory;

protected:
    bool CanJoin(Object* acting, Script* running) override;

private:
    // Whether the press was taken by a use or refused by the target.
    bool useItem(Object& p, VarInventory& items);
    void pickUp(Object& p, VarInventory& items);
    VarInventory* items() const;
};

class ActionDataControlLookAround : public ActionDataOf<ActionDataControlLookAround> {
public:
    explicit ActionDataControlLookAround(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t distance = 0;
    std::string switchVar;
    std::string hold;
    std::string left;
    std::string right;
    std::string up;
    std::string down;
};

// While the hold key is down the camera leaves its target and moves a step
// of the distance at each press of a direction; the object takes no control
// meanwhile.
class ActionControlLookAround : public ControlAction<ActionDataControlLookAround> {
public:
    explicit ActionControlLookAround(const ActionDataControlLookAround& record);
    ActionResult Execute(Script* running) override;
    bool Update() override;

    InputEvent* hold = nullptr;
    InputEvent* left = nullptr;
    InputEvent* right = nullptr;
    InputEvent* up = nullptr;
    InputEvent* down = nullptr;
    Handle<Var> switchVar;
    uint8_t looking = 0;
    ObjectHandle savedTarget;
    int32_t savedMode = 0;
    int32_t lookX = 0, lookY = 0;
    // Where the look is counted from: the saved target's position while it
    // lives, else the last one known (the camera's own without a target).
    float originX = 0.0f, originY = 0.0f;

protected:
    bool CanJoin(Object* acting, Script* running) override;

private:
    void begin(Object& o);
    void end(Object& o);
    void updateOrigin();
};

class ActionDataControlInput : public ActionDataOf<ActionDataControlInput> {
public:
    explicit ActionDataControlInput(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string input;
    std::string event;
};

// Raises the record's event on the object once per press.
class ActionControlInput : public ControlAction<ActionDataControlInput> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* binding = nullptr;

protected:
    bool CanJoin(Object* acting, Script* running) override;
};

void RegisterUseActions(ActionRegistry& registry);
