#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/Script.h"

// The GUI element actions: raise an event on a screen or an element, change
// one property of an element, read one into a variable. All finish in the
// frame they run in.

class ActionDataGuiExecute : public ActionDataOf<ActionDataGuiExecute> {
public:
    explicit ActionDataGuiExecute(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // A process name beginning with "G", "g" for the caller's screen, or an
    // element reference.
    std::string target;
    std::string event;
};

class ActionGuiExecute : public ActionFor<ActionDataGuiExecute> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

// What the set action changes.
enum GuiSetCommand : int32_t {
    kGuiSetVisible = 0,
    kGuiSetEnabled = 1,
    kGuiSetPosition = 2,
    kGuiSetScale = 3,
    kGuiSetRotation = 4,
    kGuiSetAlpha = 5,
    kGuiSetView = 6,
    kGuiSetTextVariable = 7,
    kGuiSetButtonView = 8,
    kGuiSetButtonState = 9,
    kGuiSetProgress = 10,
    kGuiSetCounter = 11,
    kGuiSetDirection = 12,
    kGuiSetElements = 13,
    kGuiSetTextInput = 14,
    kGuiSetClickBinding = 15,
};

class ActionDataGuiSet : public ActionDataOf<ActionDataGuiSet> {
public:
    explicit ActionDataGuiSet(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string target;  // evaluated, then an element reference
    int32_t command = 0;
    std::vector<std::string> arguments;
};

class ActionGuiSet : public ActionForOwner<ActionDataGuiSet> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// What the get action reads.
enum GuiGetProperty : int32_t {
    kGuiGetId = 0,
    kGuiGetX = 1,
    kGuiGetY = 2,
    kGuiGetCounter = 3,
    kGuiGetText = 4,
};

class ActionDataGuiGet : public ActionDataOf<ActionDataGuiGet> {
public:
    explicit ActionDataGuiGet(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string target;  // element reference, not evaluated first
    int32_t property = 0;
    std::string variable;
};

class ActionGuiGet : public ActionForOwner<ActionDataGuiGet> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterGuiActions(ActionRegistry& registry);
