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
class ActionDataUpdateMove final : public ActionDataObjectUpdate<ActionDataUpdateMove, ActionUpdateMove> {
public:
    using ActionDataObjectUpdate::ActionDataObjectUpdate;
};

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
class ActionDataUpdateMoving final : public ActionDataObjectUpdate<ActionDataUpdateMoving, ActionUpdateMoving> {
public:
    using ActionDataObjectUpdate::ActionDataObjectUpdate;
};

// Runs the object's behaviour once a frame; the behaviour's result never
// removes it.
class ActionUpdateBehaviour : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;
};
class ActionDataUpdateBehaviour final : public ActionDataObjectUpdate<ActionDataUpdateBehaviour, ActionUpdateBehaviour> {
public:
    using ActionDataObjectUpdate::ActionDataObjectUpdate;
};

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
class ActionDataUpdateCharacter final : public ActionDataObjectUpdate<ActionDataUpdateCharacter, ActionUpdateCharacter> {
public:
    using ActionDataObjectUpdate::ActionDataObjectUpdate;
};

void RegisterMoveActions(ActionRegistry& registry);
