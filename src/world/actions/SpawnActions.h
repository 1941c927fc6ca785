#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"

// Objects made at run time: created in a named object layer at a place, or
// fired from a shooter toward a target.

class ActionDataCreate : public ActionDataOf<ActionDataCreate> {
public:
    explicit ActionDataCreate(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string base;
    int32_t objectType = 0;
    std::string layer;
    std::string x, y;  // expressions
    std::string idVariable;  // "none": no variable
};

class ActionCreate : public ActionForOwner<ActionDataCreate> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

enum FirePlacement : int32_t { kFireBeforeShooter = 0, kFireAfterShooter = 1 };

class ActionDataFire : public ActionDataOf<ActionDataFire> {
public:
    explicit ActionDataFire(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string shooter;
    std::string target;
    int32_t objectType = 0;
    int32_t placement = 0;
    float offsetX = 0.0f, offsetY = 0.0f;
    int32_t keepDirections = 0;
};

class ActionFire : public ActionForOwner<ActionDataFire> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterSpawnActions(ActionRegistry& registry);
