#pragma once
#include <cstdint>

#include "script/Script.h"
#include "script/actions/SystemActions.h"

// The set-camera action: the current camera's target, a snap onto it, bounds
// from a block of collision cells, and the mode. Its record has the setters'
// form: a sub-command and its argument texts.

enum CameraCommand : int32_t {
    kCameraCommandTarget = 0,
    kCameraCommandSnap = 1,
    kCameraCommandCellBounds = 2,
    kCameraCommandMode = 3,
};

class ActionDataSetCamera : public ActionDataOf<ActionDataSetCamera>, public SetterRecord {
public:
    explicit ActionDataSetCamera(FileStream& stream) : SetterRecord(stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionSetCamera : public ActionFor<ActionDataSetCamera> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

void RegisterCameraActions(ActionRegistry& registry);
