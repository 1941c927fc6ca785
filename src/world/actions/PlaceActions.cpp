#include "world/actions/PlaceActions.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Game.h"
#include "world/Level.h"
#include "world/actions/ObjectActions.h"

namespace {

// The record's direction, or the object's own when it is 0.
int32_t directionOr(int32_t given, int32_t own) { return given != 0 ? given : own; }

}  // namespace

// Move

ActionDataMove::ActionDataMove(FileStream& stream) {
    object = stream.ReadString();
    duration = ReadMilliseconds(stream);
    directionX = stream.ReadInt();
    distanceX = stream.ReadInt();
    directionY = stream.ReadInt();
    distanceY = stream.ReadInt();
    endGroup = stream.ReadString();
}

std::unique_ptr<Action> ActionDataMove::CreateAction(Script* owner) const {
    return std::make_unique<ActionMove>(*this, owner);
}

ActionMove::ActionMove(const ActionDataMove& record, Script* ownerScript) : data(record) {
    if (ownerScript) owner = ownerScript->GetHandle();
}

ActionResult ActionMove::Execute(Script* script) {
    if (!object.Held()) {
        Object* found = FindLevelObject(data.object, script, owner.get());
        object = ObjectHandle(found);
        if (!found) return ActionResult::Done;
        totalX = static_cast<float>(data.distanceX) * static_cast<float>(directionOr(data.directionX, found->dirX));
        totalY = static_cast<float>(data.distanceY) * static_cast<float>(directionOr(data.directionY, found->dirY));
    }
    Object* moved = object.get();
    if (!moved) return ActionResult::Done;  // deleted meanwhile: dropped, no end group
    elapsed += g_game ? g_game->deltaTime : 0.0f;
    if (elapsed >= data.duration) {
        moved->MoveByX(totalX - doneX);
        moved->MoveByY(totalY - doneY);
        Script* ownerScript = owner.get();
        if (ownerScript && ownerScript->data)
            moved->RunGroup(ownerScript->data->FindGroup(data.endGroup.c_str()), ownerScript, ownerScript->data);
        return ActionResult::Done;
    }
    const float share = elapsed / data.duration;
    const float fx = share * totalX;
    const float fy = share * totalY;
    moved->MoveByX(fx - doneX);
    moved->MoveByY(fy - doneY);
    doneX = fx;
    doneY = fy;
    return ActionResult::Running;
}

void RegisterPlaceActions(ActionRegistry& registry) { registry.Add<ActionDataMove>(ActionKind::Move); }
