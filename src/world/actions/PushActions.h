#pragma once
#include <cstdint>
#include <string>

#include "world/actions/ControlActions.h"

// The push control: grabs a pushable object beside the player on its floor,
// pushes it ahead or pulls it behind while a direction is held, keeps both
// out of walls and solid objects, shoves and squashes what is in the way and
// drops the pushed object into gaps. Owns action mode 3.

class ActionDataControlPush : public ActionDataOf<ActionDataControlPush> {
public:
    explicit ActionDataControlPush(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t pushGroup = 0;
    int32_t shoveGroup = 0;
    int32_t blockGroup = 0;
    float speedFactor = 0.0f;
    std::string grab;
    std::string left;
    std::string right;
};

class ActionControlPush : public ControlAction<ActionDataControlPush> {
public:
    using ControlAction::ControlAction;
    bool Update() override;

    InputEvent* grab = nullptr;
    InputEvent* left = nullptr;
    InputEvent* right = nullptr;
    // The object being pushed; let go of when the push ends.
    ObjectHandle target;
    int32_t side = 0;
    int32_t dir = 0;
    float rampSpeed = 0.0f;
    uint8_t moving = 0;
    uint8_t floorL = 0, floorR = 0;
    uint8_t prevFloorL = 0, prevFloorR = 0;

protected:
    bool CanJoin(Object* acting, Script* running) override;

private:
    // Each returns false when the push is over or an object is gone.
    void start(Object& p, Object& t);
    bool push(Object& p, Object& t);
    bool shove(Object& p, Object& t, bool squash);
    bool precipice(Object& p, Object& t);
    bool dropTest(Object& p, Object& t);
    Object* findPushable(const Object& p) const;
    void readFloors(const Object& t);
    void pushBack(Object& p, Object& t, float gap);
    void endMoving();
    void end(Object& p, const char* event);
};

void RegisterPushActions(ActionRegistry& registry);
