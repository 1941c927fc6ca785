/*
 * Moves objects frame by frame: a patrol on the collision grid, a decaying flight, a flight to a
 * target and a flight inside an area. Execute finds the object, keeps handles to what else it
 * needs and installs the action on the object, which owns it from then on. Update then advances
 * one frame, using the object's speeds, directions and contacts. Events run in the middle of this
 * and may replace the behaviour or delete the state variable, so the patrol checks its standing
 * again before it goes on after one.
 */
#include "world/actions/PatrolActions.h"

#include <cmath>

#include "core/Globals.h"
#include "script/Game.h"
#include "world/Collision.h"
#include "world/Level.h"

namespace {

// The cap of a level file, kept outside a level too.
constexpr float kDefaultMaxStep = 49.0f;

float stepCap() { return g_level ? g_level->maxStep : kDefaultMaxStep; }
// Without a game no time passes, so flights and waits stand still.
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

// The object whose id an expression gives.
Object* objectById(const std::string& expression, Script* running, Script* owner) {
    if (!g_level) return nullptr;
    // The text is evaluated and the result parsed as an id, whereas FindActing looks its reference
    // up directly.
    return g_level->GetObject(ParseInt(Script::Eval(expression.c_str(), running, owner)));
}

}  // namespace

// Shared

Object* ObjectBehaviour::FindActing(const std::string& reference, Script* running, Script* owner) {
    return g_level ? dynamic_cast<Object*>(g_level->FindObject(reference.c_str(), running, owner)) : nullptr;
}

void ObjectBehaviour::Install(Object& acting) {
    // The object takes ownership of this very action, so it must live on the heap and its former
    // holder must let go. That is why each Execute returns HandedOver after Install.
    object_ = ObjectHandle(&acting);
    acting.SetBehaviour(std::unique_ptr<Action>(this));
}

bool ObjectBehaviour::Installed() const {
    const Object* o = Acting();
    // Compares addresses, so even another behaviour of the same type counts as a replacement.
    return o && o->behaviour.get() == this;
}

void ObjectBehaviour::End() {
    // Called from its own update only: the script deletes it once that returns.
    if (Installed()) Acting()->ClearBehaviour();
}

// Patrol

ActionDataPatrol::ActionDataPatrol(FileStream& stream) {
    object = stream.ReadString();
    stateVar = stream.ReadString();
    event = stream.ReadString();
    turnAtLedge = stream.ReadByte();
    turnAtMark = stream.ReadByte();
    turnOnObject = stream.ReadByte();
}

std::unique_ptr<Action> ActionDataPatrol::CreateAction(Script* owner) const {
    // The owner is not passed on; Execute looks the object up with the running script in both
    // places.
    return std::make_unique<ActionPatrol>(*this);
}

ActionResult ActionPatrol::Execute(Script* running) {
    Object* acting = FindActing(data.object, running, running);
    if (!acting) return ActionResult::Done;
    // Here the acting object stands in the owner's place, so the name can mean a variable of the
    // object that patrols.
    Var* state = Script::FindVar(data.stateVar.c_str(), running, acting);
    if (!state) return ActionResult::Done;
    state_ = state->GetHandle();
    // This variable steers the patrol: "n" walks, "s" with milliseconds asks for a pause and "w"
    // waits. A script can write it at any time.
    state->SetValue("n");
    hasEvent = data.event.empty() ? 0 : 1;
    waitTime = 0.0f;
    // The sum is made in 64 bits so that large extents can't overflow. Whole division drops a
    // half: 15 and 16 give 15.
    halfWidth = static_cast<float>((static_cast<int64_t>(acting->boxL) + acting->boxR) / 2);
    // Starting at the full half width keeps the first turn from being taken as a sign of being
    // shut in.
    walked = halfWidth;
    // An object that starts in the air therefore raises no onPrecipice.
    wasOnGround = 0;
    Install(*acting);
    return ActionResult::HandedOver;
}

bool ActionPatrol::goOn() {
    if (!Installed()) return false;
    if (!state_) {
        End();
        return false;
    }
    return true;
}

bool ActionPatrol::Update() {
    Object* o = Acting();
    if (!o || !goOn()) return true;
    // True only in the first update after ground contact is lost, whatever the cause, as
    // wasOnGround holds the contact of the update before.
    if (!o->contactD && wasOnGround) {
        o->RaiseEvent("onPrecipice");
        if (!goOn()) return true;
    }
    wasOnGround = o->contactD;
    Var& state = *state_.get();
    // Other letters, and an empty text, leave the object where it is for this frame.
    switch (state.value[0]) {
        case 'n': walk(*o); break;
        case 's': {
            // "s" and the milliseconds: read the digits behind the letter.
            state.value[0] = '0';
            // With the 0 in place, "s1500" reads as "01500" and gives a wait of 1.5 seconds. The
            // text then becomes "w1500", so the request is taken once.
            waitTime = MillisecondsToSeconds(ParseInt(state.value));
            state.value[0] = 'w';
            break;
        }
        case 'w':
            // A pause asked for in the air still lets the vertical movement go on until the object
            // lands.
            if (!o->contactD) o->StepVertical();
            waitTime -= frameTime();
            // checkSides chooses what follows: "n" when a side is free, or "w" for another second.
            if (waitTime <= 0.0f) checkSides(*o);
            break;
        default: break;
    }
    return true;
}

bool ActionPatrol::walk(Object& o) {
    // In the air only the vertical step below runs, so no distance is added to walked.
    if (o.contactD) {
        o.ApplySpeedX();
        // A side contact comes first: the grid ahead is then not looked at.
        if (o.contactR || o.contactL) {
            if (!turn(o)) return false;
        } else if (const LayerCollision* grid = g_level ? g_level->collisionLayer : nullptr) {
            // Without a grid there is no floor ahead to look at.
            const int32_t col = grid->ColumnOf(2, o);
            const Collision* cell = grid->GetCell(col, grid->RowOf(1, o));
            // Each cause needs its own switch in the record: no cell, a cell of value 0, or
            // contactDO. The cell is tested for null before its value is read.
            const bool turningPoint = (!cell && data.turnAtLedge) || (cell && cell->value == 0 && data.turnAtMark) ||
                                      (o.contactDO && data.turnOnObject);
            if (turningPoint) {
                // Sets the leading edge on the near border of the column looked at. If column 5
                // begins at 160 and boxL is 10, an object going left onto column 4 is put at x
                // 170, with its left edge at 160.
                if (o.dirX == -1) o.MoveToX(grid->CellLeft(col + 1) + static_cast<float>(o.boxL));
                else if (o.dirX == 1) o.MoveToX(grid->CellLeft(col) - static_cast<float>(o.boxR));
                // Where no cell lies ahead and an event is set, the script decides: the event is
                // raised and the patrol does not turn by itself. This also holds when contactDO
                // caused the stop.
                if (cell || !hasEvent) {
                    if (!turn(o)) return false;
                } else {
                    o.RaiseEvent(data.event.c_str());
                    if (!goOn()) return false;
                }
            }
        }
        // Adds up the distance since the last turn, which turn compares with halfWidth.
        walked += std::fabs(o.StepHorizontal());
    }
    o.StepVertical();
    return true;
}

bool ActionPatrol::turn(Object& o) {
    if (walked < halfWidth) {
        // Two turns within half its width: it may be shut in.
        const bool free = checkSides(o);
        // checkSides has raised an event, so the patrol may be replaced or its variable gone by
        // now.
        if (!goOn()) return false;
        // Stuck is not the end of the patrol: it keeps its direction and waits in state "w".
        if (!free) return true;
    }
    // Reset only on a real turn, so an object that was stuck is checked again at its next one.
    walked = 0.0f;
    o.TurnX();
    // Must follow TurnX, as it takes the new direction.
    o.SetFacing(o.dirX);
    return true;
}

bool ActionPatrol::checkSides(Object& o) {
    // Probes half a width to the left and to the right; hits on both sides settle it at once.
    bool a = o.CollidesAt(-halfWidth, 0.0f);
    bool b = o.CollidesAt(halfWidth, 0.0f);
    bool stuck = a && b;
    if (!stuck) {
        if (o.contactDO) {
            // A side is closed when its probe hit or its flag is missing. With a hit on the left,
            // contactDOL set and contactDOR clear, both sides are closed and the object is stuck.
            // With both flags set it stays free.
            if (!(o.contactDOL && o.contactDOR)) stuck = (a || !o.contactDOL) && (b || !o.contactDOR);
        } else {
            if (!a) a = o.CanMoveX(-halfWidth, -1);
            if (!b) b = o.CanMoveX(halfWidth, 1);
            stuck = a && b;
        }
    }
    Var& state = *state_.get();
    if (stuck) {
        // The wait and the letter are set before the event, so a handler that writes the state
        // variable has the last word. Nothing touches the variable after it.
        waitTime = 1.0f;
        SetStateLetter(state, 'w');
        o.RaiseEvent("onPatrolCantMove");
        return false;
    }
    waitTime = 0.0f;
    SetStateLetter(state, 'n');
    o.RaiseEvent("onPatrolMove");
    return true;
}

// Fly

ActionDataFly::ActionDataFly(FileStream& stream) {
    object = stream.ReadString();
    vx = stream.ReadInt();
    vy = stream.ReadInt();
    decelX = stream.ReadFloat();
    decelY = stream.ReadFloat();
    event = stream.ReadString();
    // The deceleration takes the sign of the velocity, so subtracting it leads toward 0: a
    // velocity of -100 with 50 is stored with -50.
    if (vx < 0 && decelX > 0.0f) decelX = -decelX;
    if (vy < 0 && decelY > 0.0f) decelY = -decelY;
}

std::unique_ptr<Action> ActionDataFly::CreateAction(Script* owner) const { return std::make_unique<ActionFly>(*this); }

ActionResult ActionFly::Execute(Script* running) {
    Object* acting = FindActing(data.object, running, running);
    if (!acting) return ActionResult::Done;
    Install(*acting);
    // This flight keeps its direction in the sign of the speeds; the other two take it from dirX
    // and dirY.
    acting->SetSpeeds(static_cast<float>(data.vx), static_cast<float>(data.vy));
    return ActionResult::HandedOver;
}

namespace {

// One axis of the decaying flight: a speed that would grow past its
// magnitude has crossed 0 and stops.
void flyAxis(Object& o, float& speed, float decel, bool horizontal, float dt, float cap) {
    if (speed == 0.0f) return;
    float step = speed * dt;
    // Only forward steps are cut.
    if (step >= cap) step = cap;
    if (horizontal) o.MoveByX(step);
    else o.MoveByY(step);
    const float before = std::fabs(speed);
    speed -= decel * dt;
    // With speed 2, deceleration 50 and a frame of 0.1 s the result is -3, which is larger than 2
    // in size, so it becomes 0. A drop from 3 to -2 passes and is caught one frame later.
    if (std::fabs(speed) > before) speed = 0.0f;
}

}  // namespace

bool ActionFly::Update() {
    Object* o = Acting();
    if (!o) return true;
    const float dt = frameTime();
    const float cap = stepCap();
    flyAxis(*o, o->speedX, data.decelX, true, dt, cap);
    flyAxis(*o, o->speedY, data.decelY, false, dt, cap);
    // A moving axis with no deceleration never gets here, so such a flight goes on without its
    // event.
    if (o->speedX == 0.0f && o->speedY == 0.0f) {
        // Installed still, but no longer updated.
        o->hasBehaviour = 0;
        // Raised after the flag is cleared, so nothing here overwrites what a handler sets up.
        o->RaiseEvent(data.event.c_str());
    }
    return true;
}

// Fly to

ActionDataFlyTo::ActionDataFlyTo(FileStream& stream) {
    object = stream.ReadString();
    target = stream.ReadString();
    follow = stream.ReadByte();
    speed = stream.ReadInt();
    horizontal = stream.ReadByte();
    vertical = stream.ReadByte();
    event = stream.ReadString();
}

std::unique_ptr<Action> ActionDataFlyTo::CreateAction(Script* owner) const {
    return std::make_unique<ActionFlyTo>(*this, owner);
}

ActionFlyTo::ActionFlyTo(const ActionDataFlyTo& record, Script* owner) : data(record) {
    // Held by handle, as the owner may be gone before Execute runs; the lookups then get null.
    if (owner) owner_ = owner->GetHandle();
}

ActionResult ActionFlyTo::Execute(Script* running) {
    Script* owner = owner_.get();
    Object* target = objectById(data.target, running, owner);
    Object* acting = FindActing(data.object, running, owner);
    // A target that names nothing: no flight.
    if (!target || !acting) return ActionResult::Done;
    target_ = ObjectHandle(target);
    Install(*acting);
    active = 1;
    hasEvent = data.event.empty() ? 0 : 1;
    // Done once even without follow, since it sets the speeds, the directions and the distance
    // left.
    aim(*acting, *target);
    return ActionResult::HandedOver;
}

void ActionFlyTo::aim(Object& o, const Object& target) {
    const float dx = target.x - o.x;
    const float dy = target.y - o.y;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    const float speed = static_cast<float>(data.speed);
    // The longer axis at full speed, the other in proportion: both arrive
    // together.
    remaining = 0.0f;
    if (data.horizontal) {
        remaining += ax;
        // For dx 300, dy 100 and speed 60 this gives 60 across and 20 down, with 400 remaining.
        // The division is reached only when ay is greater than ax, so ay can't be 0.
        o.speedX = !data.vertical || ay <= ax ? speed : speed * ax / ay;
    } else {
        o.speedX = 0.0f;
    }
    if (data.vertical) {
        remaining += ay;
        o.speedY = !data.horizontal || ay >= ax ? speed : speed * ay / ax;
    } else {
        o.speedY = 0.0f;
    }
    // The speeds carry no direction, so the sign is kept here. A distance of 0 counts as -1.
    o.dirX = dx <= 0.0f ? -1 : 1;
    o.dirY = dy <= 0.0f ? -1 : 1;
}

bool ActionFlyTo::Update() {
    if (!active) return false;
    Object* o = Acting();
    if (!o) return false;
    const Object* target = target_.get();
    if (!target) {
        End();
        return false;
    }
    const float dt = frameTime();
    if (data.follow) {
        // Aiming afresh makes remaining the distance from here, not a countdown from the start.
        // Only a homing flight turns the object's face.
        aim(*o, *target);
        o->SetFacing(o->dirX);
    }
    if (data.horizontal) {
        const float step = static_cast<float>(o->dirX) * o->speedX * dt;
        o->MoveByX(step);
        remaining -= std::fabs(step);
    }
    if (data.vertical) {
        const float step = static_cast<float>(o->dirY) * o->speedY * dt;
        o->MoveByY(step);
        remaining -= std::fabs(step);
    }
    // Without an event it flies on for ever (homing, with follow).
    if (!hasEvent) return true;
    // A rest of exactly 0 flies one more frame; below 0 the target has been passed.
    if (remaining >= 0.0f) return true;
    // Cleared before the event, so a later update can't raise it again. The action stays
    // installed.
    active = 0;
    // The last step went too far, so each axis in use is set onto the target's present place.
    if (data.horizontal) o->MoveToX(target->x);
    if (data.vertical) o->MoveToY(target->y);
    o->RaiseEvent(data.event.c_str());
    return false;
}

// Fly in an area

ActionDataFlyInArea::ActionDataFlyInArea(FileStream& stream) {
    object = stream.ReadString();
    area = stream.ReadString();
    speedX = static_cast<float>(stream.ReadInt());
    speedY = static_cast<float>(stream.ReadInt());
    bounce = stream.ReadByte();
    axes = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataFlyInArea::CreateAction(Script* owner) const {
    return std::make_unique<ActionFlyInArea>(*this, owner);
}

ActionFlyInArea::ActionFlyInArea(const ActionDataFlyInArea& record, Script* owner) : data(record) {
    if (owner) owner_ = owner->GetHandle();
}

ActionResult ActionFlyInArea::Execute(Script* running) {
    Script* owner = owner_.get();
    Object* area = objectById(data.area, running, owner);
    Object* acting = FindActing(data.object, running, owner);
    if (!area || !acting) return ActionResult::Done;
    area_ = ObjectHandle(area);
    Install(*acting);
    // Only the speeds are set; the flight starts in the directions the object already has.
    acting->SetSpeeds(data.speedX, data.speedY);
    return ActionResult::HandedOver;
}

bool ActionFlyInArea::Update() {
    Object* o = Acting();
    if (!o) return true;
    const Object* area = area_.get();
    if (!area) {
        End();
        return false;
    }
    const float dt = frameTime();
    const float cap = stepCap();
    // Steps are worked out without direction, because the turns below may still change it.
    const float sx = o->speedX * dt;
    const float sy = o->speedY * dt;
    if (data.bounce) {
        // Runs before the area test, which therefore sees the direction after the bounce.
        if (o->contactR || o->contactL) {
            o->TurnX();
            o->SetFacing(o->dirX);
        }
        if (o->contactU || o->contactD) o->TurnY();
    }
    if (data.axes != kFlyVerticalOnly) {
        // Turns only when heading outward. With the area's left at 100 and the object's at 98,
        // direction -1 turns to 1, and the next frame leaves it alone though it may still be
        // outside. Without the direction test it would flip each frame.
        if ((o->dirX == -1 && area->boundsL >= o->boundsL) || (o->dirX == 1 && area->boundsR <= o->boundsR)) {
            o->TurnX();
            o->SetFacing(o->dirX);
        }
        o->MoveByX(static_cast<float>(o->dirX) * (sx < cap ? sx : cap));
    }
    if (data.axes != kFlyHorizontalOnly) {
        // Up is -1, toward smaller y. A vertical turn leaves the facing as it is.
        if ((o->dirY == -1 && area->boundsU >= o->boundsU) || (o->dirY == 1 && area->boundsD <= o->boundsD))
            o->TurnY();
        o->MoveByY(static_cast<float>(o->dirY) * (sy < cap ? sy : cap));
    }
    return true;
}

void RegisterPatrolActions(ActionRegistry& registry) {
    registry.Add<ActionDataPatrol>(ActionKind::Patrol);
    registry.Add<ActionDataFly>(ActionKind::Fly);
    registry.Add<ActionDataFlyTo>(ActionKind::FlyTo);
    registry.Add<ActionDataFlyInArea>(ActionKind::FlyInArea);
}
