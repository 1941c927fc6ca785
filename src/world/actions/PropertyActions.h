/*
 * Pairs each record, filled from a stream, with the action that applies it to an object.
 * References and expressions stay as text in the records, because they are resolved or evaluated
 * when the action runs and can give a different result each time. Actions on ActionForOwner look
 * names up with both the running and the owning script, while ActionSetAction has just the running
 * one. ActionSetViewFiller derives from Action directly and holds its progress between calls.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/Script.h"
#include "world/Object.h"

// What scripts read and write of objects: the general setter, the action
// mode, collision kind and state setters, the view-and-state setter, the
// animated fill of a filler view, a state's view name, the property reader
// and the distance between two objects.

// Set codes.
enum SetCode : int32_t {
    // These numbers are read from the stream into a record's code, so existing values must not be
    // reassigned. The on/off codes take the literal text "true" for on.
    kSetActive = 0,
    kSetAlpha = 1,
    kSetCollideWorld = 2,
    kSetControllable = 3,
    kSetDeceleration = 4,
    kSetGravity = 5,
    kSetBox = 6,
    // Needs exactly two expressions; any other count changes nothing.
    kSetSpeeds = 7,
    kSetUpdates = 8,
    kSetViewName = 9,
    kSetX = 10,
    kSetY = 11,
    // The step codes move the object by an amount, while kSetX and kSetY move it to a position.
    kSetStepX = 12,
    kSetStepY = 13,
    kSetMotionX = 14,
    kSetMotionY = 15,
    kSetDirXFacing = 16,
    kSetDirY = 17,
    kSetStandOn = 18,
};

// Get properties.
enum GetProperty : int32_t {
    // Read from the stream as well, so the numbering is fixed in the same way.
    kGetId = 0,
    kGetX = 1,
    kGetY = 2,
    kGetDirX = 3,
    kGetDirY = 4,
    // Yields a y coordinate, the top of the ground cell, and not a row index.
    kGetGroundRow = 5,
    // Taken from the object's contactD flag and reported as the text "1" or "0".
    kGetOnGround = 6,
};

class ActionDataSet : public ActionDataOf<ActionDataSet> {
public:
    explicit ActionDataSet(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    // A code outside SetCode is ignored when the action runs.
    int32_t code = 0;
    // Kept unevaluated. Depending on the code, an entry is an expression, a literal or an object
    // reference.
    std::vector<std::string> arguments;
};

class ActionSet : public ActionForOwner<ActionDataSet> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetAction : public ActionDataOf<ActionDataSetAction> {
public:
    explicit ActionDataSetAction(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t mode = 0;
};

class ActionSetAction : public ActionFor<ActionDataSetAction> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetCollision : public ActionDataOf<ActionDataSetCollision> {
public:
    explicit ActionDataSetCollision(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t kind = 0;
};

class ActionSetCollision : public ActionForOwner<ActionDataSetCollision> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetState : public ActionDataOf<ActionDataSetState> {
public:
    explicit ActionDataSetState(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t state = 0;
};

class ActionSetState : public ActionForOwner<ActionDataSetState> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetViewState : public ActionDataOf<ActionDataSetViewState> {
public:
    explicit ActionDataSetViewState(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string view;
    // 0 to 4 choose a state to store along with the view; any other value leaves the state alone.
    int32_t mode = 0;
};

class ActionSetViewState : public ActionForOwner<ActionDataSetViewState> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetViewFiller : public ActionDataOf<ActionDataSetViewFiller> {
public:
    explicit ActionDataSetViewFiller(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    // Nonzero makes Execute return Blocking instead of Running until the fill is complete.
    uint8_t blocking = 0;
    float duration = 0.0f;  // seconds for a change of 100 units
    std::string target;     // expression
};

// Runs over time in the running script's queue; it keeps its own copy of
// the record, which may belong to another object's script.
class ActionSetViewFiller : public Action {
public:
    ActionSetViewFiller(const ActionDataSetViewFiller& record, Script* ownerScript);
    ActionResult Execute(Script* script) override;

private:
    // Takes a reference, so the caller must have checked the handle first. Sets the fill and fits
    // the box and the view bound to it.
    void apply(Object& object, float value);

    ActionDataSetViewFiller record_;
    // Needed just for the first Execute, which resolves the object; after that object_ is used.
    Handle<Script> owner_;
    ObjectHandle object_;
    // Until this is set, object_ and the start, target and total values hold nothing useful.
    uint8_t started_ = 0;
    float totalTime_ = 0.0f;
    float elapsed_ = 0.0f;
    float targetValue_ = 0.0f;
    // Stays fixed during the run as the base of the interpolation.
    float startValue_ = 0.0f;
};

class ActionDataSetCharacter : public ActionDataOf<ActionDataSetCharacter> {
public:
    explicit ActionDataSetCharacter(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    // Index into the object's table of state names; a value outside the table changes no entry.
    int32_t state = 0;
    std::string view;
};

class ActionSetCharacter : public ActionForOwner<ActionDataSetCharacter> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataGet : public ActionDataOf<ActionDataGet> {
public:
    explicit ActionDataGet(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t property = 0;
    std::string variable;
};

class ActionGet : public ActionForOwner<ActionDataGet> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
    // The top of the first collision cell at or below the object's bottom
    // row in its box centre's column; 0 when there is none.
    static int32_t GroundRowY(const Object& object);
};

class ActionDataGetDistance : public ActionDataOf<ActionDataGetDistance> {
public:
    explicit ActionDataGetDistance(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    // Looked up from the side of the first object, not from that of the action's owner.
    std::string other;
    std::string variable;
};

class ActionGetDistance : public ActionForOwner<ActionDataGetDistance> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterPropertyActions(ActionRegistry& registry);
