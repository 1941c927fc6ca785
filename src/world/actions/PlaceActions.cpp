/*
 * Runs object actions that change place or motion: a jump, scaled speeds, a placement at an
 * anchor, a turn, a collision probe and a timed move. Five of them finish in one Execute call and
 * work from the record they are handed. The timed move copies its record, keeps its own progress
 * and returns Running until its duration has passed. An object reference that finds nothing ends
 * the action as Done with no effect.
 */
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

// Jump

ActionDataJump::ActionDataJump(FileStream& stream) {
    object = stream.ReadString();
    speed = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataJump::CreateAction(Script* owner) const {
    return std::make_unique<ActionJump>(this, owner);
}

ActionResult ActionJump::Execute(Script* script) {
    // Direction -1 is up, so the record gives the speed as a plain amount.
    if (Object* jumper = FindLevelObject(data->object, script, Owner()))
        jumper->SetMotionY(-1, static_cast<float>(data->speed));
    return ActionResult::Done;
}

// MultiplyMove

ActionDataMultiplyMove::ActionDataMultiplyMove(FileStream& stream) {
    object = stream.ReadString();
    factorX = stream.ReadFloat();
    factorY = stream.ReadFloat();
}

std::unique_ptr<Action> ActionDataMultiplyMove::CreateAction(Script* owner) const {
    // No owner is passed, so Execute gives the running script in both places of the lookup.
    return std::make_unique<ActionMultiplyMove>(this);
}

ActionResult ActionMultiplyMove::Execute(Script* script) {
    Object* moving = FindLevelObject(data->object, script, script);
    if (!moving) return ActionResult::Done;
    // The factor scales the speed and the direction is passed back as it was: 100 with a factor of
    // 0.5 gives 50, and a factor of 0 stops the axis.
    moving->SetMotionX(moving->dirX, moving->velocityX * data->factorX);
    moving->SetMotionY(moving->dirY, moving->velocityY * data->factorY);
    return ActionResult::Done;
}

// MoveTo

ActionDataMoveTo::ActionDataMoveTo(FileStream& stream) {
    object = stream.ReadString();
    anchor = stream.ReadString();
    offsetX = stream.ReadInt();
    offsetY = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataMoveTo::CreateAction(Script* owner) const {
    return std::make_unique<ActionMoveTo>(this, owner);
}

ActionResult ActionMoveTo::Execute(Script* script) {
    Object* moved = FindLevelObject(data->object, script, Owner());
    // The anchor may be any item of the level, while what is moved must be an object.
    Item* anchor = FindLevelItem(data->anchor, script, Owner());
    if (!moved || !anchor) return ActionResult::Done;
    // Its x onto the anchor's, its bottom edge onto the anchor's y.
    moved->MoveByX(anchor->x - moved->x + static_cast<float>(data->offsetX));
    // With the anchor at y 200, the bottom edge at 180 and an offset of -5, the object moves by 15
    // and its bottom ends at 195.
    moved->MoveByY(anchor->y - moved->boundsD + static_cast<float>(data->offsetY));
    // Speed left over from before would otherwise carry the object away from its new place.
    moved->StopMotion();
    return ActionResult::Done;
}

// Turn

ActionDataTurn::ActionDataTurn(FileStream& stream) {
    object = stream.ReadString();
    mode = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataTurn::CreateAction(Script* owner) const {
    return std::make_unique<ActionTurn>(this, owner);
}

ActionResult ActionTurn::Execute(Script* script) {
    Object* turned = FindLevelObject(data->object, script, Owner());
    if (!turned) return ActionResult::Done;
    switch (data->mode) {
        case kTurnLeft:
            turned->SetDirX(-1);
            turned->SetFacing(kFacingLeft);
            break;
        case kTurnRight:
            turned->SetDirX(1);
            turned->SetFacing(kFacingRight);
            break;
        case kTurnReverse:
            // A direction of 0 stays 0, and a facing of 0 counts as right.
            turned->TurnX();
            // The facing follows the new direction instead of being reversed itself, so an object
            // that moved backward ends up facing the way it goes.
            turned->SetFacing(turned->dirX);
            break;
        default: break;
    }
    return ActionResult::Done;
}

// CollideInPlace

ActionDataCollideInPlace::ActionDataCollideInPlace(FileStream& stream) {
    object = stream.ReadString();
    directionX = stream.ReadInt();
    distanceX = stream.ReadInt();
    directionY = stream.ReadInt();
    distanceY = stream.ReadInt();
    resultVariable = stream.ReadString();
}

std::unique_ptr<Action> ActionDataCollideInPlace::CreateAction(Script* owner) const {
    return std::make_unique<ActionCollideInPlace>(this, owner);
}

ActionResult ActionCollideInPlace::Execute(Script* script) {
    Object* probed = FindLevelObject(data->object, script, Owner());
    // The result variable keeps its old value in this case.
    if (!probed) return ActionResult::Done;
    // A distance of 20 with direction 0 and an object heading -1 probes at -20; a given direction
    // of 1 probes at 20. If the object's own direction is 0 as well, the axis is not shifted.
    const float dx = static_cast<float>(data->distanceX) * static_cast<float>(directionOr(data->directionX, probed->dirX));
    const float dy = static_cast<float>(data->distanceY) * static_cast<float>(directionOr(data->directionY, probed->dirY));
    const bool hit = probed->CollidesAt(dx, dy);
    // A miss is written too, as "0", so no earlier result stays behind.
    Script::SetVar(data->resultVariable.c_str(), Script::SetSlotText(kSlotResult, hit ? "1" : "0"), script, Owner());
    return ActionResult::Done;
}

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
    // The action gets a copy of the record, as it runs over many frames.
    return std::make_unique<ActionMove>(*this, owner);
}

ActionMove::ActionMove(const ActionDataMove& record, Script* ownerScript) : data(record) {
    if (ownerScript) owner = ownerScript->GetHandle();
}

ActionResult ActionMove::Execute(Script* script) {
    // Runs until an object has been found, which is the first call. The totals are fixed here, so
    // a turn during the move doesn't bend its path.
    if (!object.Held()) {
        Object* found = FindLevelObject(data.object, script, owner.get());
        object = ObjectHandle(found);
        if (!found) return ActionResult::Done;
        totalX = static_cast<float>(data.distanceX) * static_cast<float>(directionOr(data.directionX, found->dirX));
        totalY = static_cast<float>(data.distanceY) * static_cast<float>(directionOr(data.directionY, found->dirY));
    }
    Object* moved = object.get();
    if (!moved) return ActionResult::Done;  // deleted meanwhile: dropped, no end group
    // The first call already counts its frame's time.
    elapsed += g_game ? g_game->deltaTime : 0.0f;
    if (elapsed >= data.duration) {
        // The last step covers whatever is left, so the whole distance is exact however long the
        // frames were. A duration of 0 ends here in the first call, which keeps the division below
        // from a zero divisor.
        moved->MoveByX(totalX - doneX);
        moved->MoveByY(totalY - doneY);
        Script* ownerScript = owner.get();
        // The end group belongs to the owner's script. If the owner is gone, the move is still
        // completed but no group runs.
        if (ownerScript && ownerScript->data)
            moved->RunGroup(ownerScript->data->FindGroup(data.endGroup.c_str()), ownerScript, ownerScript->data);
        return ActionResult::Done;
    }
    // With a duration of 2, a total of 80 and 0.5 elapsed, the share is 0.25 and fx is 20. At 1.0
    // fx is 40, so that call moves by the 20 not yet done.
    const float share = elapsed / data.duration;
    const float fx = share * totalX;
    const float fy = share * totalY;
    // Moves by the difference instead of setting a position, so movement from elsewhere adds to
    // this one and is not undone.
    moved->MoveByX(fx - doneX);
    moved->MoveByY(fy - doneY);
    doneX = fx;
    doneY = fy;
    return ActionResult::Running;
}

// Ties each record type to its action kind; a new action of this group needs its own line here.
void RegisterPlaceActions(ActionRegistry& registry) {
    registry.Add<ActionDataJump>(ActionKind::Jump);
    registry.Add<ActionDataMultiplyMove>(ActionKind::MultiplyMove);
    registry.Add<ActionDataMove>(ActionKind::Move);
    registry.Add<ActionDataMoveTo>(ActionKind::MoveTo);
    registry.Add<ActionDataTurn>(ActionKind::Turn);
    registry.Add<ActionDataCollideInPlace>(ActionKind::CollideInPlace);
}
