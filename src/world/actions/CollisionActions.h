#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/actions/ObjectUpdate.h"

class Collision;
class GroupIndex;
class LayerCollision;

// Per-frame collisions of an object: with the cells of the level's
// collision grid, and with the objects of its type's collide groups.

// Which events new contacts with the grid raise.
enum CollideWorldEvents : int32_t {
    kWorldEventsAny = 1,        // "onCollisionWorld"
    kWorldEventsAxis = 2,       // "onCollisionWorldH" / "onCollisionWorldV"
    kWorldEventsSide = 3,       // "onCollisionWorldL", "R", "U", "D"
    kWorldEventsGround = 4,     // "onCollisionGround", landings only
};

class ActionDataUpdateCollideWorld : public ActionDataOf<ActionDataUpdateCollideWorld> {
public:
    explicit ActionDataUpdateCollideWorld(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t events = 0;
};

// Moves the object back out of the cells it entered, stops it on the
// blocked axis, records its contacts and raises an event for each new one.
class ActionUpdateCollideWorld : public ObjectUpdateAction {
public:
    ActionUpdateCollideWorld(const std::string& reference, int32_t eventSet)
        : ObjectUpdateAction(reference), events(eventSet) {}
    bool Update() override;

    int32_t events;
    // The contacts of the previous frame.
    uint8_t wasL = 0, wasR = 0, wasU = 0, wasD = 0;

protected:
    void Joined(Object& acting) override { acting.collideWorld = 1; }

private:
    struct Corners {
        int32_t colL, colR, rowU, rowD;
        const Collision* ul;
        const Collision* ur;
        const Collision* ll;
        const Collision* lr;
    };
    void restingTest(Object& o, const LayerCollision& grid);
    void movingTest(Object& o, const LayerCollision& grid);
    void oneCell(Object& o, const LayerCollision& grid, const Corners& c);
    void twoCells(Object& o, const LayerCollision& grid, const Corners& c);
    void threeCells(Object& o, const LayerCollision& grid, const Corners& c);
    void hitLeft(Object& o, const LayerCollision& grid, int32_t col);
    void hitRight(Object& o, const LayerCollision& grid, int32_t col);
    void hitCeiling(Object& o, const LayerCollision& grid, int32_t row);
    void land(Object& o, const LayerCollision& grid, int32_t row, int32_t value);
    void raise(Object& o, int32_t kind, const char* any, const char* axis, const char* side);
};

class ActionUpdateCollideObject;
class ActionDataUpdateCollideObject final : public ActionDataObjectUpdate<ActionDataUpdateCollideObject, ActionUpdateCollideObject> {
public:
    using ActionDataObjectUpdate::ActionDataObjectUpdate;
};

// Meets the objects of the acting object's collide groups: what happens is
// the other object's collision kind. Every event is the other object's
// handler named after the event and the acting object's type, run on the
// acting object with the other as owner. Platforms and areas are held by
// handle: one deleted since is dropped without an event.
class ActionUpdateCollideObject : public ObjectUpdateAction {
public:
    using ObjectUpdateAction::ObjectUpdateAction;
    bool Update() override;

    ObjectHandle platform;
    std::vector<ObjectHandle> contacts;          // areas overlapped this frame
    std::vector<ObjectHandle> previousContacts;  // last frame's; null once met again

private:
    void meetGroup(Object& a, List<Object>& group, GroupIndex& index);
    void collide(Object& a, Object& o);
    void collideTouch(Object& a, Object& o);
    void collideHit(Object& a, Object& o);
    void collideSolid(Object& a, Object& o);
    void collideOneWay(Object& a, Object& o);
    void collideArea(Object& a, Object& o);
    void land(Object& a, Object& o);
    bool canLand(Object& a, const Object& o);
    void followPlatform(Object& a);
    bool isOnPlatform(const Object& a, const Object& p) const;
    void raiseLeaveEvents(Object& a);
    // Runs the other's handler; false when the other is gone after it.
    bool raise(Object& a, const char* event, Object& o);
};

void RegisterCollisionActions(ActionRegistry& registry);
