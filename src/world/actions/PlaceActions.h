/*
 * Each record type takes its fields from a stream in its constructor, and its CreateAction then
 * makes the matching action, which does its work in Execute. Object names stay as text in the
 * record, so a record holds no tie to a live object. ActionMove alone carries progress fields and
 * handles of its own, since it is executed over many frames.
 */
#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"
#include "world/Object.h"

// Moving, turning and probing objects once: a jump, a scaled velocity, a
// move over a time, a place beside another object, a turn and a test for a
// collision at an offset.

class ActionDataJump : public ActionDataOf<ActionDataJump> {
public:
    explicit ActionDataJump(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t speed = 0;
};

class ActionJump : public ActionForOwner<ActionDataJump> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataMultiplyMove : public ActionDataOf<ActionDataMultiplyMove> {
public:
    explicit ActionDataMultiplyMove(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    // A factor of 1 is neutral in a product, so an axis left at its default keeps its velocity,
    // while 0 would cancel it.
    float factorX = 1.0f, factorY = 1.0f;
};

// Built on ActionFor, the base without an owner script, while the other one-shot actions here use
// ActionForOwner.
class ActionMultiplyMove : public ActionFor<ActionDataMultiplyMove> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

class ActionDataMoveTo : public ActionDataOf<ActionDataMoveTo> {
public:
    explicit ActionDataMoveTo(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    std::string anchor;
    int32_t offsetX = 0, offsetY = 0;
};

class ActionMoveTo : public ActionForOwner<ActionDataMoveTo> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// The record keeps its mode as a plain integer, so these values must stay in step with the stored
// numbers; renumbering them would change what existing records mean.
enum TurnMode : int32_t { kTurnLeft = 0, kTurnRight = 1, kTurnReverse = 2 };

class ActionDataTurn : public ActionDataOf<ActionDataTurn> {
public:
    explicit ActionDataTurn(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t mode = 0;
};

class ActionTurn : public ActionForOwner<ActionDataTurn> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataCollideInPlace : public ActionDataOf<ActionDataCollideInPlace> {
public:
    explicit ActionDataCollideInPlace(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t directionX = 0, distanceX = 0;
    int32_t directionY = 0, distanceY = 0;
    std::string resultVariable;
};

class ActionCollideInPlace : public ActionForOwner<ActionDataCollideInPlace> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataMove : public ActionDataOf<ActionDataMove> {
public:
    explicit ActionDataMove(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    float duration = 0.0f;  // seconds
    int32_t directionX = 0, distanceX = 0;
    int32_t directionY = 0, distanceY = 0;
    std::string endGroup;
};

// Stays queued across frames: keeps its own copy of the record.
class ActionMove : public Action {
public:
    ActionMove(const ActionDataMove& record, Script* ownerScript);
    ActionResult Execute(Script* script) override;

    // Const, so the settings stay fixed while the fields below change.
    const ActionDataMove data;
    // Handles rather than pointers, because the script or the object may be deleted while the
    // action is still queued; each use has to test what get() returns.
    Handle<Script> owner;
    ObjectHandle object;
    // Progress belongs to the action and not to the record, so every action made from one record
    // starts again from zero.
    float elapsed = 0.0f;
    float totalX = 0.0f, totalY = 0.0f;
    float doneX = 0.0f, doneY = 0.0f;
};

void RegisterPlaceActions(ActionRegistry& registry);
