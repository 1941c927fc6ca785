#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "world/actions/ObjectUpdate.h"

// Per-frame actions that give an object a will of its own: perception of a
// target, boredom, following and free flight. Each keeps its own copy of its
// record and holds what it keeps by handle; a target, state variable or
// running script deleted meanwhile ends the action without an event.

// Kind 53: sees (in front) or hears (behind) the first object of a group
// that stands on the same ground, and after per-state delays raises
// "onSee", "onHear", "onLost" and, on the script's request, "onAttack".
class ActionDataUpdateAI : public ActionDataOf<ActionDataUpdateAI> {
public:
    explicit ActionDataUpdateAI(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t group = 0;
    std::string stateVar;
    float hearDelay = 0.0f;
    float seeDelay = 0.0f;
    float lostDelay = 0.0f;
};

class ActionUpdateAI : public Action {
public:
    explicit ActionUpdateAI(const ActionDataUpdateAI& record) : data(record) {}
    ActionResult Execute(Script* running) override;
    bool Update() override;
    // Keeps a target that still shares the object's ground, else takes the
    // group's first object that does.
    bool FindTarget();

    ActionDataUpdateAI data;
    float timer = 0.0f;
    uint8_t waiting = 0;

private:
    // Moves the state letter to target, holding it there for delay before
    // the wait ends (with the event when announce).
    void settle(Var& state, char letter, char target, float delay, bool announce, const char* event);
    void hear(Var& state, char letter);
    void see(Var& state, char letter);
    void lose(Var& state, char letter);
    // The event with the target (null when lost) as the handler's owner.
    void raise(const char* event);
    ObjectHandle object_;
    ObjectHandle target_;
    Handle<Var> state_;
};

// Kind 74: "onBoring" once a controllable object has stood still longer
// than the delay, "onEndBoring" when it stops standing.
class ActionDataUpdateBoring : public ActionDataOf<ActionDataUpdateBoring> {
public:
    explicit ActionDataUpdateBoring(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    float delay = 0.0f;
};

class ActionUpdateBoring : public ObjectUpdateAction {
public:
    ActionUpdateBoring(const std::string& reference, float boredAfter)
        : ObjectUpdateAction(reference), delay(boredAfter) {}
    bool Update() override;

    float delay;
    uint8_t bored = 0;
    float timer = 0.0f;

protected:
    void Joined(Object& acting) override {
        bored = 0;
        timer = 0.0f;
    }
};

// Kind 69: at each interval, turns the follower toward a target within the
// radius that has passed to its other side by more than the step.
class ActionDataUpdateFollow : public ActionDataOf<ActionDataUpdateFollow> {
public:
    explicit ActionDataUpdateFollow(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string target;
    int32_t radius = 0;
    float interval = 0.0f;
    float step = 0.0f;
};

class ActionUpdateFollow : public Action {
public:
    ActionUpdateFollow(const ActionDataUpdateFollow& record, Script* owner);
    ActionResult Execute(Script* running) override;
    bool Update() override;

    ActionDataUpdateFollow data;
    // The side it last turned to: the first turn is to the right.
    int32_t side = -1;
    float timer = 0.0f;

private:
    // The owner it was made with; the follower once it runs.
    Handle<Script> owner_;
    Handle<Script> running_;
};

// Kind 13: moves by direction times speed each frame, without gravity,
// deceleration, cap or collision.
class ActionUpdateFly : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;
};
class ActionDataUpdateFly final : public ActionDataObjectUpdate<ActionDataUpdateFly, ActionUpdateFly> {
public:
    using ActionDataObjectUpdate::ActionDataObjectUpdate;
};

void RegisterAiActions(ActionRegistry& registry);
