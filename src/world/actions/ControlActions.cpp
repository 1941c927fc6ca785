/*
 * Turns input bindings into an object's walking, jumping, climbing and hanging. Records read from
 * a stream create the actions, which look up their bindings on joining and then drive the object
 * from Update. The object's actionMode decides who may act: jump and walk serve the normal mode,
 * while ladder and creeper take the object over in enter and hand it back in leave. Jump only sets
 * motion, which a vertical step such as the walk's carries out. Entering and leaving run script
 * handlers that may delete the object, so callers return or fetch it again.
 */
#include "world/actions/ControlActions.h"

#include "core/Console.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "world/Camera.h"
#include "world/Level.h"

namespace {

// Units per second the walk gains each second.
constexpr float kRampRate = 900.0f;
// The walk's start from rest: the first frame with a key adds to it.
constexpr float kRampRest = 40.0f;
constexpr float kClimbSpeed = 200.0f;
constexpr float kCreeperSpeed = 200.0f;
// Held this long, the jump of mode 1 gets its one boost.
constexpr double kBoostDelay = 0.1;
// The camera's vertical look while climbing, entering a ladder from the
// air and hanging from a creeper.
constexpr int32_t kClimbLook = 100;
// Multiplied by the entry kind: a grab in the air (-1) gives a look of 150, a step from the ground
// (0) gives 0.
constexpr int32_t kLadderEntryLook = -150;
constexpr float kCreeperLook = 200.0f;

void setFollow(uint8_t deadZone, float lookY) {
    if (g_camera) g_camera->SetFollowParams(deadZone, lookY);
}

}  // namespace

namespace control {

bool Found(const Object* acting, const std::string& reference) {
    if (acting) return true;
    Console::Print("Can't find object [%s]", reference.c_str());
    return false;
}

bool HasGroup(int32_t groupId) {
    if (g_level && g_level->Group(groupId)) return true;
    Console::Print("Can't find object group [%d]", groupId);
    return false;
}

InputEvent* Binding(const std::string& name) { return g_input ? g_input->GetEvent(name.c_str()) : nullptr; }

bool IsDown(InputEvent* binding) { return binding && binding->IsDown(); }

bool PressedNow(InputEvent* binding) { return binding && binding->PressedNow(); }

// Both keys held cancel out: 1 - 1 = 0, the same as no key.
int32_t Direction(InputEvent* minus, InputEvent* plus) {
    const int32_t p = IsDown(plus) ? 1 : 0;
    return p - (IsDown(minus) ? 1 : 0);
}

float FrameTime() { return g_game ? g_game->deltaTime : 0.0f; }

// Skips o itself, which may be a member of the group. A missing level or group counts as no
// overlap.
Object* FirstTouching(int32_t groupId, const Object& o) {
    const List<Object>* group = g_level ? g_level->Group(groupId) : nullptr;
    if (!group) return nullptr;
    // Nothing here runs script: the plain walk holds.
    for (auto* n = group->head; n; n = n->next)
        if (n->value != &o && n->value->Intersects(&o)) return n->value;
    return nullptr;
}

// Having no handler is a success: nothing ran, so nothing can have been deleted. A joined event
// needs the acting object's type name, so without objectData none is looked up.
bool RunHandlerOf(Object& other, const char* event, bool joined, Object& acting) {
    const ScriptGroupData* group = nullptr;
    if (other.data) {
        if (!joined) group = other.data->FindGroup(event);
        else if (acting.objectData) group = other.data->FindGroupJoined(event, acting.objectData->typeName.c_str());
    }
    if (!group) return true;
    // Taken before the run, because afterwards the references alone can't tell whether their
    // objects still exist.
    ObjectHandle otherLives(&other);
    ObjectHandle actingLives(&acting);
    // The group belongs to the other's script data, which must outlast the
    // run even when the handler deletes the other.
    Script::WalkScope keep(&other);
    acting.RunGroup(group, &other, other.data);
    return otherLives.get() && actingLives.get();
}

}  // namespace control

using control::Binding;
using control::Direction;
using control::Found;
using control::HasGroup;
using control::PressedNow;

// Jump

ActionDataControlJump::ActionDataControlJump(FileStream& stream) {
    // The reads follow the record's layout in the stream, so their order and types must not
    // change.
    object = stream.ReadString();
    input = stream.ReadString();
    mode = stream.ReadInt();
    factor = stream.ReadFloat();
}

std::unique_ptr<Action> ActionDataControlJump::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlJump>(*this);
}

bool ActionControlJump::CanJoin(Object* acting, Script* running) {
    if (!Found(acting, data.object)) return false;
    jump = Binding(data.input);
    return true;
}

bool ActionControlJump::Update() {
    Object* o = Acting();
    if (!o || !o->controllable || o->actionMode != kModeNormal) return true;
    switch (data.mode) {
        case kJumpSingle:
            if (o->contactD && PressedNow(jump)) o->SetMotionY(-1, o->speedY);
            break;
        case kJumpHeldBoost:
            if (o->contactD) {
                if (PressedNow(jump)) {
                    boosted = 0;
                    o->SetMotionY(-1, o->speedY);
                    // Identifies this press, so that the boost goes only to the same press still
                    // held and not to a new one made in the air.
                    pressTime = jump->pressTime;
                }
            } else if (!boosted && control::IsDown(jump) && jump->pressTime == pressTime &&
                       Input::GameTime() - pressTime > kBoostDelay) {
                // The press that started this jump, held on: one impulse.
                boosted = 1;
                // Adds to the current speed: with velocityY 300, speedY 400 and factor 0.5 the new
                // speed is 300 + 200 = 500.
                o->SetMotionY(-1, o->velocityY + o->speedY * data.factor);
            }
            break;
        case kJumpDouble:
            if (o->contactD) {
                // Walking off an edge leaves no air jump.
                boosted = 1;
                if (PressedNow(jump)) {
                    // Must follow the assignment above: only a jump from the ground opens the air
                    // jump.
                    boosted = 0;
                    o->SetMotionY(-1, o->speedY);
                }
            } else if (!boosted && o->dirY == -1 && PressedNow(jump)) {
                // The second jump needs a new press while still moving up, and it replaces the
                // speed instead of adding to it: speedY 500 with factor 0.8 gives 400.
                boosted = 1;
                o->SetMotionY(-1, o->speedY * data.factor);
            }
            break;
        default: break;
    }
    return true;
}

// Move

ActionDataControlMove::ActionDataControlMove(FileStream& stream) {
    object = stream.ReadString();
    left = stream.ReadString();
    right = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlMove::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlMove>(*this);
}

bool ActionControlMove::CanJoin(Object* acting, Script* running) {
    if (!Found(acting, data.object)) return false;
    left = Binding(data.left);
    right = Binding(data.right);
    return true;
}

bool ActionControlMove::Update() {
    Object* o = Acting();
    if (!o || o->actionMode != kModeNormal) return true;
    if (o->controllable) {
        const int32_t dir = Direction(left, right);
        if (dir != 0) {
            // The limit is tested before the addition. At 60 frames per second a frame adds 15, so
            // with speedX 300 a ramp of 295 reaches 310 for one frame and is then set to 300.
            if (o->speedX > rampSpeed) rampSpeed += kRampRate * control::FrameTime();
            else rampSpeed = o->speedX;
            o->SetMotionX(dir, rampSpeed);
            o->SetFacing(dir);
        } else if (o->velocityX == 0.0f) {
            // Waits for a full stop, so a key pressed again while the object still moves continues
            // from the old ramp.
            rampSpeed = kRampRest;
        }
    }
    o->StepHorizontal();
    o->StepVertical();
    return true;
}

// Ladder

ActionDataControlLadder::ActionDataControlLadder(FileStream& stream) {
    object = stream.ReadString();
    ladderGroup = stream.ReadInt();
    grabDepth = stream.ReadInt();
    // Stored as whole numbers, unlike the jump's factor, hence ReadInt and a cast.
    topJumpSpeed = static_cast<float>(stream.ReadInt());
    stepDown = static_cast<float>(stream.ReadInt());
    up = stream.ReadString();
    down = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlLadder::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlLadder>(*this);
}

bool ActionControlLadder::CanJoin(Object* acting, Script* running) {
    if (!Found(acting, data.object) || !HasGroup(data.ladderGroup)) return false;
    up = Binding(data.up);
    down = Binding(data.down);
    return true;
}

bool ActionControlLadder::Update() {
    Object* o = Acting();
    if (!o || !o->controllable) return true;
    const int32_t dir = Direction(up, down);
    const float grabDepth = static_cast<float>(data.grabDepth);
    if (o->actionMode == kModeNormal) {
        // Another action ended the climb.
        if (ladder.Held()) {
            // Leaving takes up the whole frame: no ladder is searched for until the next one, and
            // the object isn't touched after the handler has run.
            leave(*o);
            return true;
        }
        Object* found = control::FirstTouching(data.ladderGroup, *o);
        if (!found) return true;
        if (o->contactD) {
            // Standing on a ladder's top or at its foot: down steps onto it.
            if (dir != 1 || blockedOnLadder(*o, *found)) return true;
            o->MoveByY(data.stepDown);
            enter(*o, *found, 0);
        } else if (o->boundsD - found->boundsU >= grabDepth) {
            // Grabs only when the feet are deep enough below the ladder's top: with the top at 100
            // and grabDepth 24, feet at 130 grab and feet at 110 don't.
            enter(*o, *found, -1);
        }
        return true;
    }
    if (o->actionMode != kModeLadder) return true;
    Object* l = ladder.get();
    if (!l) {
        // Deleted under the climber: let go of it. A mode 1 this control did
        // not enter is not its climb.
        if (ladder.Held()) leave(*o);
        return true;
    }
    // No key: no step, so a climber moved only by the controls hangs still.
    if (dir == 0) return true;
    if (data.topJumpSpeed != 0.0f && dir == -1 && o->boundsD - l->boundsU < grabDepth) {
        // Near the top, up launches the object off the ladder; a topJumpSpeed of 0 turns this off.
        // The motion is set before leave, whose handler may delete the object.
        o->SetMotionY(-1, data.topJumpSpeed);
        leave(*o);
        return true;
    }
    // Tested before the step, so a climber that moved off the ladder's end is let go on the next
    // frame with a key held.
    if (!o->Intersects(l)) {
        leave(*o);
        return true;
    }
    if (g_camera) g_camera->lookY = static_cast<float>(dir * kClimbLook);
    o->SetMotionY(dir, kClimbSpeed);
    o->StepClimb();
    // With the ladder's top at 100 and boxU 20, the object is put back at y = 20 + 100 + 1 = 121.
    if (dir == -1 && o->boundsU <= l->boundsU + 1.0f && o->FirstSolidOverlap()) {
        // Under a solid object at the top: the head stays just below it.
        o->MoveToY(static_cast<float>(o->boxU) + l->boundsU + 1.0f);
        o->movedY = 0;
    }
    return true;
}

// Tests the same x that enter will use, so a ladder whose centre line runs through a solid is
// refused before anything changes.
bool ActionControlLadder::blockedOnLadder(Object& o, const Object& at) {
    Object::TrialPlacement trial(o);
    o.PlaceX(at.x - o.boxCentreX);
    return o.FirstSolidOverlap() != nullptr;
}

void ActionControlLadder::enter(Object& o, Object& found, int32_t how) {
    entry = how;
    setFollow(0, static_cast<float>(how * kLadderEntryLook));
    o.MoveToX(found.x - o.boxCentreX);
    o.actionMode = kModeLadder;
    // Clears the ground state, so the climber no longer counts as standing on what it left.
    o.contactD = 0;
    o.contactDW = 0;
    o.groundValue = 0;
    o.StopMotion();
    if (how == 0) {
        o.MoveByY(1.0f);
        // Matches the previous bottom to the new one, so the entry shift doesn't look like a fall
        // between two frames.
        o.prevBoundsD = o.boundsD;
    }
    // Set before the handler runs: if the handler changes the mode back to normal, the next Update
    // finds the ladder still held and leaves it properly.
    ladder = ObjectHandle(&found);
    control::RunHandlerOf(found, "onLadder", true, o);
}

void ActionControlLadder::leave(Object& o) {
    setFollow(1, 0.0f);
    o.actionMode = kModeNormal;
    // The ladder is fetched before the reset and its handler runs last, when mode and handle are
    // already cleared. Nothing may use o after it.
    Object* l = ladder.get();
    ladder.reset();
    // One deleted since is let go of without an event.
    if (l) control::RunHandlerOf(*l, "onLadderOff", true, o);
}

// Creeper

ActionDataControlCreeper::ActionDataControlCreeper(FileStream& stream) {
    object = stream.ReadString();
    creeperGroup = stream.ReadInt();
    hangOffset = static_cast<float>(stream.ReadInt());
    left = stream.ReadString();
    right = stream.ReadString();
    drop = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlCreeper::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlCreeper>(*this);
}

bool ActionControlCreeper::CanJoin(Object* acting, Script* running) {
    if (!Found(acting, data.object) || !HasGroup(data.creeperGroup)) return false;
    left = Binding(data.left);
    right = Binding(data.right);
    drop = Binding(data.drop);
    return true;
}

bool ActionControlCreeper::Update() {
    Object* o = Acting();
    if (!o || !o->controllable) return true;
    const int32_t dir = Direction(left, right);
    if (o->actionMode == kModeNormal) {
        if (creeper.Held()) {
            leave(*o);
            return true;
        }
        // Any overlap grabs: no key is needed.
        if (Object* found = control::FirstTouching(data.creeperGroup, *o)) {
            enter(*o, *found);
            // The handler run by enter may have deleted the object. It may also have changed the
            // mode, which is why the mode is tested again below.
            o = Acting();
            if (!o) return true;
        }
    }
    if (o->actionMode != kModeCreeper) return true;
    Object* c = creeper.get();
    if (!c) {
        if (creeper.Held()) leave(*o);
        return true;
    }
    if (PressedNow(drop)) {
        // Puts the head 1 below the creeper, or the overlap would grab it again next frame: with
        // the creeper's bottom at 80 and the head at 60 it moves 21, to 81.
        o->MoveByY(c->boundsD - o->boundsU + 1.0f);
        leave(*o);
        return true;
    }
    if (dir == 0) return true;
    // Along the creeper, or onto the next member of the group.
    Object* along = control::FirstTouching(data.creeperGroup, *o);
    if (!along) {
        leave(*o);
        return true;
    }
    // Passing to the next creeper only swaps the handle: no leave or enter event is raised.
    creeper = ObjectHandle(along);
    o->SetMotionX(dir, kCreeperSpeed);
    o->SetFacing(dir);
    o->StepHorizontal();
    return true;
}

void ActionControlCreeper::enter(Object& o, Object& found) {
    setFollow(0, kCreeperLook);
    // Leaves the object at the creeper's y plus hangOffset: from y 120, with the creeper at 50 and
    // offset 10, it moves -60 to 60. Its x is kept.
    o.MoveByY(found.y - o.y + data.hangOffset);
    o.actionMode = kModeCreeper;
    o.velocityY = 0.0f;
    creeper = ObjectHandle(&found);
    control::RunHandlerOf(found, "onCreeper", true, o);
}

// Same order as the ladder's leave: the state is cleared first and the handler runs last.
void ActionControlCreeper::leave(Object& o) {
    setFollow(1, 0.0f);
    o.actionMode = kModeNormal;
    Object* c = creeper.get();
    creeper.reset();
    if (c) control::RunHandlerOf(*c, "onCreeperOff", true, o);
}

// Ties each kind to its record type, whose CreateAction builds the matching control.
void RegisterControlActions(ActionRegistry& registry) {
    registry.Add<ActionDataControlJump>(ActionKind::ControlJump);
    registry.Add<ActionDataControlMove>(ActionKind::ControlMove);
    registry.Add<ActionDataControlLadder>(ActionKind::ControlLadder);
    registry.Add<ActionDataControlCreeper>(ActionKind::ControlCreeper);
}
