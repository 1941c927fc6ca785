/*
 * Declares the lookups for level items and the script commands that use them. Each command comes
 * as a pair: a record that holds the fields read from a stream, and an action made from it by
 * CreateAction that does the work in Execute. Most actions are built on ActionForOwner and reach
 * their record and owner through it, so the record must stay alive while they do. The field
 * defaults stand only until the stream constructor overwrites them.
 */
#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"
#include "world/Object.h"

// The item or object of a reference in the current level; null without a
// level or when the reference names none.
Item* FindLevelItem(const std::string& reference, Script* running, Script* owner);
// Also null when the reference names an item that isn't an Object.
Object* FindLevelObject(const std::string& reference, Script* running, Script* owner);

// One-shot actions on objects of the current level: removal, taking an
// update out, clearing script state, waiting for an animation, attaching,
// detaching and group membership.

class ActionDataRemove : public ActionDataOf<ActionDataRemove> {
public:
    explicit ActionDataRemove(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
};

// Marks the item dead and leaves the deletion to its layer, so the pointer stays valid for the
// rest of the current walk.
class ActionRemove : public ActionForOwner<ActionDataRemove> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataRemoveUpdate : public ActionDataOf<ActionDataRemoveUpdate> {
public:
    explicit ActionDataRemoveUpdate(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    // Compared with the kind of each update on the item.
    int32_t code = -1;
};

// Takes out at most one update per run, the first whose kind matches.
class ActionRemoveUpdate : public ActionForOwner<ActionDataRemoveUpdate> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// The values are read from the stream as plain numbers, so they must not be renumbered. Modes 0 to
// 3 work on any item; 4 and 5 need an Object and are skipped for other items. A value outside the
// list does nothing.
enum ClearObjectMode : int32_t {
    kClearObjectAll = 0,
    kClearObjectQueue = 1,
    kClearObjectUpdates = 2,
    kClearObjectBehaviour = 3,
    kClearObjectMotion = 4,
    kClearObjectContacts = 5,
};

class ActionDataClearObject : public ActionDataOf<ActionDataClearObject> {
public:
    explicit ActionDataClearObject(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t mode = 0;
};

class ActionClearObject : public ActionForOwner<ActionDataClearObject> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// Names the object whose view is waited for; a missing object or view ends the wait at once.
class ActionDataWaitEndAnim : public ActionDataOf<ActionDataWaitEndAnim> {
public:
    explicit ActionDataWaitEndAnim(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
};

// Stays queued across frames: keeps its own copy of the record.
class ActionWaitEndAnim : public Action {
public:
    explicit ActionWaitEndAnim(const ActionDataWaitEndAnim& record) : data(record) {}
    ActionResult Execute(Script* script) override;

    const ActionDataWaitEndAnim data;
    // Empty until the first Execute finds the object, then kept for the calls that follow.
    ObjectHandle object;
};

class ActionDataAttach : public ActionDataOf<ActionDataAttach> {
public:
    explicit ActionDataAttach(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string parent;
    std::string child;
    // Read as whole numbers and handed to AttachTo with the parent.
    float offsetX = 0.0f, offsetY = 0.0f;
};

// Needs both items; if either is missing, the child keeps the parent it had.
class ActionAttach : public ActionForOwner<ActionDataAttach> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataDettach : public ActionDataOf<ActionDataDettach> {
public:
    explicit ActionDataDettach(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string parent;
    // Resolved with the found parent as owner, not with the action's own owner.
    std::string child;
};

class ActionDettach : public ActionForOwner<ActionDataDettach> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// Read from the stream as a number, so the values are fixed; others leave the group unchanged.
enum GroupOperation : int32_t { kGroupAdd = 0, kGroupRemove = 1 };

class ActionDataGroup : public ActionDataOf<ActionDataGroup> {
public:
    explicit ActionDataGroup(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t operation = 0;
    // The number the level looks the group up by, and the one noted in the object's addedGroups.
    int32_t group = 0;
};

// Changes the level's group and the object's addedGroups together. The two must agree, because the
// object uses its own list to leave those groups when it ends.
class ActionGroup : public ActionForOwner<ActionDataGroup> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterObjectActions(ActionRegistry& registry);
