/*
 * Puts actions into an object's update list and runs their per-frame work on that object. Execute
 * is the entry from a script: it resolves the reference, prepares the action and hands it over,
 * and from then on Update does the work. The actions meet in the object's own fields: the walking
 * events and the state machine both read its movement and contact flags. Each Update here returns
 * true even when its object is missing, so none of them asks to leave the list.
 */
#include "world/actions/MoveActions.h"

#include "core/Globals.h"
#include "world/Level.h"
#include "world/View.h"

ActionResult ObjectUpdateAction::Execute(Script* running) {
    // No level, no match and a match that isn't an Object all become null, which CanJoin gets to
    // judge.
    Object* acting = g_level ? dynamic_cast<Object*>(g_level->FindObjectFor(reference_.c_str(), running)) : nullptr;
    if (!CanJoin(acting, running)) return ActionResult::Done;
    object_ = ObjectHandle(acting);
    // Comes before AddUpdate so that the action's starting state is ready when the list first runs
    // it.
    Joined(*acting);
    acting->AddUpdate(this);
    // The list owns the action now, and this result tells the runner not to delete it.
    return ActionResult::HandedOver;
}

bool ActionUpdateMove::Update() {
    if (Object* o = Acting()) {
        o->StepHorizontal();
        o->StepVertical();
    }
    return true;
}

bool ActionUpdateMoving::Update() {
    Object* o = Acting();
    if (!o) return true;
    // Sideways movement in the air doesn't count: leaving the ground ends the walk just as
    // stopping does.
    const bool movingNow = o->movedX && o->contactD;
    // The flag changes before the event: the handler may end this action.
    if (moving && !movingNow) {
        moving = 0;
        o->RaiseEvent("onMovingEnd");
    } else if (!moving && movingNow) {
        moving = 1;
        o->RaiseEvent("onMovingBegin");
    }
    return true;
}

bool ActionUpdateBehaviour::Update() {
    Object* o = Acting();
    if (o && o->hasBehaviour) o->UpdateBehaviour();
    return true;
}

// Makes at most one transition per call, so some changes take several frames. A standing object in
// normal mode with no ground contact, movedY set and frameDY -3 goes to JumpUp; a later frameDY of
// 2 gives JumpDown; ground contact without movedX then gives Stand.
int32_t ActionUpdateCharacter::NextState(const Object& o) {
    const int32_t mode = o.actionMode;
    const bool d = o.contactD != 0;
    const bool mx = o.movedX != 0;
    const bool my = o.movedY != 0;
    const float dy = o.frameDY;
    const int32_t dir = o.dirX;
    const bool facesRight = o.view && o.view->flipX;
    // A set flipX means facing right; without a view the object counts as facing left. With dirX 0
    // neither toward nor away holds.
    const bool toward = (facesRight && dir > 0) || (!facesRight && dir < 0);
    const bool away = (facesRight && dir < 0) || (!facesRight && dir > 0);
    const int32_t stay = o.state;
    switch (o.state) {
        case kStateStand:
        case kStateMove:
            if (mode == kModeLadder) return kStateLadderStand;
            if (mode == kModePush) return kStatePush;
            // Modes without a rule here leave the state alone; creeper mode is taken up only from
            // the two jump states.
            if (mode != kModeNormal) return stay;
            if (o.state == kStateStand) {
                if (d) return mx ? kStateMove : stay;
                if (!my) return stay;
            } else if (d) {
                return mx ? stay : kStateStand;
            }
            if (dy < 0.0f) return kStateJumpUp;
            if (dy > 0.0f) return kStateJumpDown;
            return stay;
        case kStateJumpUp:
        case kStateJumpDown:
            if (mode == kModeLadder) return kStateLadderStand;
            if (mode == kModeCreeper) return kStateCreeper;
            if (mode != kModeNormal) return stay;
            // Ground contact is not looked at while rising; the state passes through JumpDown
            // first.
            if (o.state == kStateJumpUp) return dy > 0.0f ? kStateJumpDown : stay;
            if (d) return mx ? kStateMove : kStateStand;
            return dy < 0.0f ? kStateJumpUp : stay;
        case kStateLadderUp:
        case kStateLadderDown:
            // Stopping is tested before the mode, so leaving the ladder at rest goes through
            // LadderStand and reaches Stand a frame later.
            if (!my) return kStateLadderStand;
            if (mode != kModeLadder) return kStateStand;
            if (o.state == kStateLadderUp) return dy > 0.0f ? kStateLadderDown : stay;
            return dy < 0.0f ? kStateLadderUp : stay;
        case kStateLadderStand:
            // Any vertical move picks a climbing state, whatever the mode.
            if (my) return dy <= 0.0f ? kStateLadderUp : kStateLadderDown;
            return mode != kModeLadder ? kStateStand : stay;
        case kStateCreeper:
            if (!mx) return kStateCreeperStand;
            return mode != kModeCreeper ? kStateJumpDown : stay;
        case kStateCreeperStand:
            if (mx) return kStateCreeper;
            return mode != kModeCreeper ? kStateJumpDown : stay;
        case kStatePush:
            if (!mx) return kStatePushStand;
            // Turning to a pull wins over the mode. Otherwise, a return to normal mode passes
            // through PushStand, which leads to Stand on the next call.
            if (away) return kStatePull;
            return mode == kModeNormal ? kStatePushStand : stay;
        case kStatePushStand:
        case kStatePullStand:
            if (mode == kModeNormal) return kStateStand;
            if (mx && toward) return kStatePush;
            if (mx && away) return kStatePull;
            return stay;
        case kStatePull:
            if (!mx) return kStatePullStand;
            if (toward) return kStatePush;
            return mode == kModeNormal ? kStatePullStand : stay;
        case kStatePlayOnce:
            // Without a view there is no end to detect, so the state stays.
            return o.view && o.view->IsFinished() ? kStateStand : stay;
        default:
            return stay;
    }
}

bool ActionUpdateCharacter::Update() {
    if (Object* o = Acting()) {
        const int32_t next = NextState(*o);
        // The view switches only on a change, so a looping one keeps running.
        if (next != o->state) o->SetState(next);
    }
    return true;
}

void RegisterMoveActions(ActionRegistry& registry) {
    registry.Add<ActionDataUpdateMove>(ActionKind::UpdateMove);
    registry.Add<ActionDataUpdateMoving>(ActionKind::UpdateMoving);
    registry.Add<ActionDataUpdateBehaviour>(ActionKind::UpdateBehaviour);
    registry.Add<ActionDataUpdateCharacter>(ActionKind::UpdateCharacter);
}
