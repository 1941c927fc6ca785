#pragma once
#include <cstdint>
#include <string>

#include "world/actions/ObjectUpdate.h"

// Per-frame actions that move an object, tell when it starts and stops
// walking, drive its behaviour and pick its character state and view.

// Steps the motion: horizontal, then vertical under gravity.
class ActionUpdateMove : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;
};
using ActionDataUpdateMove = ActionDataObjectUpdate<ActionUpdateMove>;

// Raises "onMovingBegin" when the object starts to move on the ground and
// "onMovingEnd" when it stops.
class ActionUpdateMoving : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;

    uint8_t moving = 0;

protected:
    void Joined(Object& acting) override { moving = 0; }
};
using ActionDataUpdateMoving = ActionDataObjectUpdate<ActionUpdateMoving>;

// Runs the object's behaviour once a frame; the behaviour's result never
// removes it.
class ActionUpdateBehaviour : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;
};
using ActionDataUpdateBehaviour = ActionDataObjectUpdate<ActionUpdateBehaviour>;

// The character state machine: from the motion, the contacts and the
// action mode, the state and the view named after it.
class ActionUpdateCharacter : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;

    // The state the machine moves the object to this frame; its own state
    // when no rule holds.
    static int32_t NextState(const Object& object);

protected:
    void Joined(Object& acting) override { acting.CreateStateNames(); }
};
using ActionDataUpdateCharacter = ActionDataObjectUpdate<ActionUpdateCharacter>;

void RegisterMoveActions(ActionRegistry& registry);
