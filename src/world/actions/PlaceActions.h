#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"
#include "world/Object.h"

// Moving objects once: over a time by a distance.

class ActionDataMove : public ActionDataOf<ActionDataMove> {
public:
    explicit ActionDataMove(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    float duration = 0.0f;  // seconds
    int32_t directionX = 0, distanceX = 0;
    int32_t directionY = 0, distanceY = 0;
    std::string endGroup;
};

// Stays queued across frames: keeps its own copy of the record.
class ActionMove : public Action {
public:
    ActionMove(const ActionDataMove& record, Script* ownerScript);
    ActionResult Execute(Script* script) override;

    const ActionDataMove data;
    Handle<Script> owner;
    ObjectHandle object;
    float elapsed = 0.0f;
    float totalX = 0.0f, totalY = 0.0f;
    float doneX = 0.0f, doneY = 0.0f;
};

void RegisterPlaceActions(ActionRegistry& registry);
