/*
 * Drives objects frame by frame through actions that start in Execute or are bound to an object,
 * and then run in Update. Execute resolves the record's names once, stores the results as handles
 * and joins the object's update list; without its object it returns Done and nothing joins. Update
 * then reads those handles again each frame, returning true to stay and false to end. In the
 * perception, FindTarget picks whom to react to, and see, hear or lose passes the outcome to
 * settle, which shares one timer and one waiting flag among them.
 */
#include "world/actions/AiActions.h"

#include <cmath>

#include "core/Globals.h"
#include "script/Game.h"
#include "world/Level.h"
#include "world/actions/PatrolActions.h"

namespace {

// Without a game no time passes: the timers stand still and flight moves by 0.
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

}  // namespace

// Perception

ActionDataUpdateAI::ActionDataUpdateAI(FileStream& stream) {
    // The reads follow the stored order; swapping two would shift the fields after them.
    object = stream.ReadString();
    group = stream.ReadInt();
    stateVar = stream.ReadString();
    hearDelay = ReadMilliseconds(stream);
    seeDelay = ReadMilliseconds(stream);
    lostDelay = ReadMilliseconds(stream);
}

std::unique_ptr<Action> ActionDataUpdateAI::CreateAction(Script* owner) const {
    return std::make_unique<ActionUpdateAI>(*this);
}

ActionResult ActionUpdateAI::Execute(Script* running) {
    Object* acting = g_level ? dynamic_cast<Object*>(g_level->FindObjectFor(data.object.c_str(), running)) : nullptr;
    if (!acting) return ActionResult::Done;
    Var* state = Script::FindVar(data.stateVar.c_str(), running, acting);
    if (!state) return ActionResult::Done;
    object_ = ObjectHandle(acting);
    state_ = state->GetHandle();
    // Starts at "n" with no target, so the letter and the handle agree before the first search.
    state->SetValue("n");
    target_.reset();
    acting->AddUpdate(this);
    return ActionResult::HandedOver;
}

// Ground 0 matches nothing, so an object or target without ground finds or keeps no match. Landing
// on an object sets -1, so two objects standing on different objects count as sharing ground.
bool ActionUpdateAI::FindTarget() {
    const Object* o = object_.get();
    if (!o) return false;
    const int32_t ground = o->groundValue;
    if (const Object* t = target_.get())
        if (t->groundValue != 0 && t->groundValue == ground) return true;
    target_.reset();
    // An id outside the level's groups is an empty group.
    List<Object>* group = g_level ? g_level->Group(data.group) : nullptr;
    if (!group) return false;
    List<Object>::Walk walk(*group);
    while (Object* candidate = walk.Next()) {
        if (candidate->groundValue != 0 && candidate->groundValue == ground) {
            target_ = ObjectHandle(candidate);
            return true;
        }
    }
    return false;
}

bool ActionUpdateAI::Update() {
    Object* o = object_.get();
    Var* state = state_.get();
    // A state variable or a target deleted since ends the perception.
    if (!o || !state || (target_.Held() && !target_.get())) return false;
    const char letter = state->value[0];
    // While the script holds 'x' the timer and the target stay as they are.
    if (letter == 'x') return true;
    timer += frameTime();
    // Must follow the test for a deleted target: FindTarget resets the handle, which would hide
    // the deletion.
    if (!FindTarget()) {
        lose(*state, letter);
        return true;
    }
    // After an attack the letter stays 'w' while a target is found, until the script writes
    // another.
    if (letter == 'w') return true;
    const Object& t = *target_.get();
    // By the direction it moves, not the way it faces.
    const bool inFront = (t.boundsR > o->boundsR && o->dirX > 0) || (t.boundsL < o->boundsL && o->dirX < 0);
    // With dirX 0 nothing is in front, so a motionless object can only hear. A negative hearDelay
    // makes it deaf: a target behind counts as lost.
    if (inFront) see(*state, letter);
    else if (data.hearDelay < 0.0f) lose(*state, letter);
    else hear(*state, letter);
    return true;
}

// A wait under way when the branch changes runs on and is measured against
// the new branch's delay.
void ActionUpdateAI::settle(Var& state, char letter, char target, float delay, bool announce, const char* event) {
    // With delay 2 and letter 'n', seeing writes 's' at once and raises the event when the timer
    // reaches 2. With delay 0 both steps happen in this call.
    if (!waiting && letter != target) {
        SetStateLetter(state, target);
        waiting = 1;
        timer = 0.0f;
    }
    if (waiting && timer >= delay) {
        waiting = 0;
        timer = 0.0f;
        // Written again because the wait may have begun in another branch: if 's' was waiting when
        // the target fell behind, the letter turns to 'h' only here.
        SetStateLetter(state, target);
        if (announce) raise(event);
    }
}

void ActionUpdateAI::hear(Var& state, char letter) {
    // Only 0 is silent here, since Update sends negative delays to lose.
    settle(state, letter, 'h', data.hearDelay, data.hearDelay != 0.0f, "onHear");
}

void ActionUpdateAI::see(Var& state, char letter) {
    // The script asks for an attack by writing 'a'. Leaving the wait open makes the next settle
    // after 'w' count from the attack. The letter changes before the event, so the handler can
    // replace it.
    if (letter == 'a') {
        waiting = 1;
        timer = 0.0f;
        SetStateLetter(state, 'w');
        raise("onAttack");
        return;
    }
    settle(state, letter, 's', data.seeDelay, data.seeDelay > 0.0f, "onSee");
}

void ActionUpdateAI::lose(Var& state, char letter) {
    // The handler gets null when no target was found, but the held target when a negative
    // hearDelay led here.
    settle(state, letter, 'n', data.lostDelay, data.lostDelay > 0.0f, "onLost");
}

void ActionUpdateAI::raise(const char* event) {
    // Each event is the last thing its branch does: what the handler
    // deletes is looked at again next frame.
    if (Object* o = object_.get()) o->RaiseEventFor(event, target_.get());
}

// Boredom

ActionDataUpdateBoring::ActionDataUpdateBoring(FileStream& stream) {
    object = stream.ReadString();
    delay = ReadMilliseconds(stream);
}

std::unique_ptr<Action> ActionDataUpdateBoring::CreateAction(Script* owner) const {
    return std::make_unique<ActionUpdateBoring>(object, delay);
}

bool ActionUpdateBoring::Update() {
    Object* o = Acting();
    if (!o) return true;
    if (!bored) {
        // Losing control resets the count only before boredom; once bored, only leaving the stand
        // ends it.
        if (o->state == kStateStand && o->controllable) {
            timer += frameTime();
            if (timer > delay) {
                bored = 1;
                o->RaiseEvent("onBoring");
            }
        } else {
            timer = 0.0f;
        }
    } else if (o->state != kStateStand) {
        // The count restarts in the first later frame that is not a
        // controllable stand.
        bored = 0;
        o->RaiseEvent("onEndBoring");
    }
    return true;
}

// Following

ActionDataUpdateFollow::ActionDataUpdateFollow(FileStream& stream) {
    object = stream.ReadString();
    target = stream.ReadString();
    radius = stream.ReadInt();
    interval = ReadMilliseconds(stream);
    step = static_cast<float>(stream.ReadInt());
}

std::unique_ptr<Action> ActionDataUpdateFollow::CreateAction(Script* owner) const {
    return std::make_unique<ActionUpdateFollow>(*this, owner);
}

ActionUpdateFollow::ActionUpdateFollow(const ActionDataUpdateFollow& record, Script* owner) : data(record) {
    kind = static_cast<int32_t>(ActionKind::UpdateFollow);
    if (owner) owner_ = owner->GetHandle();
}

ActionResult ActionUpdateFollow::Execute(Script* running) {
    if (running) running_ = running->GetHandle();
    Object* follower =
        g_level ? dynamic_cast<Object*>(g_level->FindObject(data.object.c_str(), running, owner_.get())) : nullptr;
    if (!follower) return ActionResult::Done;
    // From now on "o" in the target names the follower.
    owner_ = follower->GetHandle();
    follower->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionUpdateFollow::Update() {
    Script* running = running_.get();
    // Its update list holds it, so the follower outlives it; the script it
    // ran in may not.
    if (!running) return false;
    auto* follower = dynamic_cast<Object*>(owner_.get());
    if (!follower) return true;
    timer += frameTime();
    if (timer < data.interval) return true;
    // Keeps the remainder: at interval 0.5 a timer of 0.52 leaves 0.02. The interval is spent even
    // when no target is found.
    timer -= data.interval;
    const auto* target =
        g_level ? dynamic_cast<const Item*>(g_level->FindObject(data.target.c_str(), running, follower)) : nullptr;
    if (!target) return true;
    const float dx = target->x - follower->x;
    const float dy = target->y - follower->y;
    if (std::sqrt(dx * dx + dy * dy) >= static_cast<float>(data.radius)) return true;
    // The step is a dead band against flickering turns: at x 100 with step 10, the target must be
    // left of 90. The follower then moves to 90 and turns back only for a target beyond 100.
    // Between turns nothing here moves it.
    if (side == 1 && target->x < follower->x - data.step) {
        side = -1;
        follower->SetFacing(kFacingLeft);
        follower->MoveByX(-data.step);
        follower->SetDirX(-1);
    } else if (side == -1 && target->x > follower->x + data.step) {
        side = 1;
        follower->SetFacing(kFacingRight);
        follower->MoveByX(data.step);
        follower->SetDirX(1);
    }
    return true;
}

// Free flight

bool ActionUpdateFly::Update() {
    if (Object* o = Acting()) {
        const float dt = frameTime();
        // Direction gives the sign: dirX -1, speedX 60 and a 0.5 frame move it by -30.
        o->MoveByX(static_cast<float>(o->dirX) * o->speedX * dt);
        o->MoveByY(static_cast<float>(o->dirY) * o->speedY * dt);
    }
    return true;
}

void RegisterAiActions(ActionRegistry& registry) {
    registry.Add<ActionDataUpdateAI>(ActionKind::UpdateAI);
    registry.Add<ActionDataUpdateBoring>(ActionKind::UpdateBoring);
    registry.Add<ActionDataUpdateFollow>(ActionKind::UpdateFollow);
    registry.Add<ActionDataUpdateFly>(ActionKind::UpdateFly);
}
