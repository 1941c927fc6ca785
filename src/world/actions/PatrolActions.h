#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/FileStream.h"
#include "script/Script.h"
#include "world/Object.h"

// Behaviours that move objects no player controls: a patrol on the
// collision grid, and three flights. Executing one installs it as its
// object's behaviour (replacing the one before); the behaviour-update action
// drives it from then on. Each keeps its own copy of its record, since a
// handler of another object's script may install it, and holds what it
// keeps by handle: a target, area or state variable deleted meanwhile ends
// it without an event.

// Writes a state letter in place: the first character of the variable's
// text, the rest kept. An empty text becomes the letter alone.
inline void SetStateLetter(Var& var, char letter) {
    if (var.value[0] == '\0') var.value[1] = '\0';
    var.value[0] = letter;
}

// What the behaviours share: the object, and ending by clearing itself.
class ObjectBehaviour : public Action {
protected:
    // Finds the object the reference names; null when it names none or a
    // script that is not an object.
    static Object* FindActing(const std::string& reference, Script* running, Script* owner);
    // Becomes the object's behaviour.
    void Install(Object& acting);
    // Null once the object is gone.
    Object* Acting() const { return object_.get(); }
    // Still the object's behaviour: a handler may have replaced it.
    bool Installed() const;
    // Takes itself out of the object; deleted once its update returns.
    void End();

private:
    ObjectHandle object_;
};

// Kind 21: walks the object back and forth, turning at walls and at
// turning points ahead on the floor, pausing on request.
class ActionDataPatrol : public ActionDataOf<ActionDataPatrol> {
public:
    explicit ActionDataPatrol(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string stateVar;
    std::string event;
    uint8_t turnAtLedge = 0;
    uint8_t turnAtMark = 0;
    uint8_t turnOnObject = 0;
};

class ActionPatrol : public ObjectBehaviour {
public:
    explicit ActionPatrol(const ActionDataPatrol& record) : data(record) {}
    ActionResult Execute(Script* running) override;
    bool Update() override;

    ActionDataPatrol data;
    uint8_t hasEvent = 0;
    float waitTime = 0.0f;
    float walked = 0.0f;
    float halfWidth = 0.0f;
    uint8_t wasOnGround = 0;

private:
    // After an event: false when the patrol must stop for this frame, its
    // object or its place as the behaviour gone; one whose state variable
    // went ends.
    bool goOn();
    // The walking state; false once it must stop.
    bool walk(Object& o);
    bool turn(Object& o);
    // Raises its event: true when a side is free.
    bool checkSides(Object& o);
    Handle<Var> state_;
};

// Kind 41: flies with speeds that decay to 0, then raises its event.
class ActionDataFly : public ActionDataOf<ActionDataFly> {
public:
    explicit ActionDataFly(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t vx = 0, vy = 0;
    // Signed like the velocity it slows.
    float decelX = 0.0f, decelY = 0.0f;
    std::string event;
};

class ActionFly : public ObjectBehaviour {
public:
    explicit ActionFly(const ActionDataFly& record) : data(record) {}
    ActionResult Execute(Script* running) override;
    bool Update() override;

    ActionDataFly data;
};

// Kind 22: flies straight to another object, optionally homing.
class ActionDataFlyTo : public ActionDataOf<ActionDataFlyTo> {
public:
    explicit ActionDataFlyTo(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string target;
    uint8_t follow = 0;
    int32_t speed = 0;
    uint8_t horizontal = 0;
    uint8_t vertical = 0;
    std::string event;
};

class ActionFlyTo : public ObjectBehaviour {
public:
    ActionFlyTo(const ActionDataFlyTo& record, Script* owner);
    ActionResult Execute(Script* running) override;
    bool Update() override;

    ActionDataFlyTo data;
    float remaining = 0.0f;
    uint8_t active = 0;
    uint8_t hasEvent = 0;

private:
    // Speeds and directions toward the target; remaining from here.
    void aim(Object& o, const Object& target);
    Handle<Script> owner_;
    ObjectHandle target_;
};

// Kind 38: flies to and fro inside another object's collision bounds.
enum FlyAxes : int32_t { kFlyBothAxes = 0, kFlyVerticalOnly = 1, kFlyHorizontalOnly = 2 };

class ActionDataFlyInArea : public ActionDataOf<ActionDataFlyInArea> {
public:
    explicit ActionDataFlyInArea(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string area;
    float speedX = 0.0f, speedY = 0.0f;
    uint8_t bounce = 0;
    int32_t axes = kFlyBothAxes;
};

class ActionFlyInArea : public ObjectBehaviour {
public:
    ActionFlyInArea(const ActionDataFlyInArea& record, Script* owner);
    ActionResult Execute(Script* running) override;
    bool Update() override;

    ActionDataFlyInArea data;

private:
    Handle<Script> owner_;
    ObjectHandle area_;
};

void RegisterPatrolActions(ActionRegistry& registry);
