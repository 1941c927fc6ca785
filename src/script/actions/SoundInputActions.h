#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"

class InputEvent;

// Sounds by their index in the sound table, music, and events raised by the
// input: at each press of a named binding, or once at the next press of any
// key or button.

class ActionDataPlaySound : public ActionDataOf<ActionDataPlaySound> {
public:
    // Asks for the sound at once, so its waves are counted for loading.
    explicit ActionDataPlaySound(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t sound = 0;
};

class ActionPlaySound : public ActionFor<ActionDataPlaySound> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

class ActionDataPlayMusic : public ActionDataOf<ActionDataPlayMusic> {
public:
    explicit ActionDataPlayMusic(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t sound = -1;  // negative: no music
};

class ActionPlayMusic : public ActionFor<ActionDataPlayMusic> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

class ActionDataInput : public ActionDataOf<ActionDataInput> {
public:
    explicit ActionDataInput(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string binding;
    std::string event;
};

// Stays in the running script's update list and raises its event in each
// frame in which the binding goes down. Keeps its own copy of the event
// name: it outlives the group that made it.
class ActionInput : public Action {
public:
    explicit ActionInput(const ActionDataInput& record) : event(record.event), bindingName(record.binding) {}
    ActionResult Execute(Script* running) override;
    bool Update() override;

    Handle<Script> script;
    InputEvent* binding = nullptr;  // owned by the input service
    std::string event;
    std::string bindingName;
};

class ActionDataAnyKeyDown : public ActionDataOf<ActionDataAnyKeyDown> {
public:
    explicit ActionDataAnyKeyDown(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string event;
};

// Waits in the running script's update list for the next press of any key
// (but Escape) or button, raises its event and ends.
class ActionAnyKeyDown : public Action {
public:
    explicit ActionAnyKeyDown(const ActionDataAnyKeyDown& record) : event(record.event) {}
    ActionResult Execute(Script* running) override;
    bool Update() override;

    Handle<Script> script;
    std::string event;
};

void RegisterSoundInputActions(ActionRegistry& registry);
