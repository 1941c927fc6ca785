#pragma once
#include <cstdint>
#include <string>

#include "world/actions/ObjectUpdate.h"

class InputEvent;

// The player's controls: walking, jumping, ladders and creepers. Each is
// started once from a script, joins its object's update list and reads its
// input bindings every frame while the object is controllable and in the
// action mode it serves.

// A control keeps its own copy of its record: a handler of another object's
// script may start it, and that script may go first.
template <class Record>
class ControlAction : public ObjectUpdateAction {
public:
    explicit ControlAction(const Record& record) : ObjectUpdateAction(record.object), data(record) {}

protected:
    const Record data;
};

// What the controls share.
namespace control {

// False, with a line naming the reference, when it names no object.
bool Found(const Object* acting, const std::string& reference);
// False, with a line naming the id, when the level has no group of that id.
bool HasGroup(int32_t groupId);
// The binding of that name: fatal when there is none; null without input.
InputEvent* Binding(const std::string& name);
bool IsDown(InputEvent* binding);
bool PressedNow(InputEvent* binding);
// -1, 0 or 1: the plus binding held counts 1, the minus binding -1.
int32_t Direction(InputEvent* minus, InputEvent* plus);
float FrameTime();
// The first object of the group, in list order, that overlaps o (it must be
// active and not dead itself).
Object* FirstTouching(int32_t groupId, const Object& o);
// Runs other's handler named after the event and the acting object's type
// (joined: true) or the bare event, on the acting object with the other as
// owner. False when either is gone afterwards.
bool RunHandlerOf(Object& other, const char* event, bool joined, Object& acting);

}  // namespace control

class ActionDataControlJump : public ActionDataOf<ActionDataControlJump> {
public:
    explicit ActionDataControlJump(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string input;
    int32_t mode = 0;
    float factor = 0.0f;
};

enum JumpMode : int32_t { kJumpSingle = 0, kJumpHeldBoost = 1, kJumpDouble = 2 };

// Sets the jump's motion; the vertical step is the move control's or the
// move action's.
class ActionControlJump : public ControlAction<ActionDataControlJump> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* jump = nullptr;
    double pressTime = 0.0;
    uint8_t boosted = 0;

protected:
    bool CanJoin(Object* acting, Script* running) override;
};

class ActionDataControlMove : public ActionDataOf<ActionDataControlMove> {
public:
    explicit ActionDataControlMove(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string left;
    std::string right;
};

// Walks with a speed ramp, then steps the motion both ways; it steps even
// an object that is not controllable, but nothing outside mode 0.
class ActionControlMove : public ControlAction<ActionDataControlMove> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* left = nullptr;
    InputEvent* right = nullptr;
    float rampSpeed = 0.0f;

protected:
    bool CanJoin(Object* acting, Script* running) override;
};

class ActionDataControlLadder : public ActionDataOf<ActionDataControlLadder> {
public:
    explicit ActionDataControlLadder(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t ladderGroup = 0;
    int32_t grabDepth = 0;
    float topJumpSpeed = 0.0f;
    float stepDown = 0.0f;
    std::string up;
    std::string down;
};

// Climbs the ladders of a group: stepped onto from the ground with down
// held, grabbed in the air once deep enough; owns action mode 1.
class ActionControlLadder : public ControlAction<ActionDataControlLadder> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* up = nullptr;
    InputEvent* down = nullptr;
    ObjectHandle ladder;
    int32_t entry = 0;  // 0 stepped on from the ground, -1 grabbed in the air

protected:
    bool CanJoin(Object* acting, Script* running) override;

private:
    void enter(Object& o, Object& found, int32_t how);
    void leave(Object& o);
    bool blockedOnLadder(Object& o, const Object& at);
};

class ActionDataControlCreeper : public ActionDataOf<ActionDataControlCreeper> {
public:
    explicit ActionDataControlCreeper(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t creeperGroup = 0;
    float hangOffset = 0.0f;
    std::string left;
    std::string right;
    std::string drop;
};

// Hangs from the creepers of a group and moves along them; owns action
// mode 2.
class ActionControlCreeper : public ControlAction<ActionDataControlCreeper> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* left = nullptr;
    InputEvent* right = nullptr;
    InputEvent* drop = nullptr;
    ObjectHandle creeper;

protected:
    bool CanJoin(Object* acting, Script* running) override;

private:
    void enter(Object& o, Object& found);
    void leave(Object& o);
};

void RegisterControlActions(ActionRegistry& registry);
