#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"
#include "world/Object.h"

// Transparency effects on an object's view: blinking between two alphas for
// a time, and fading from one alpha to another. Both stay in the running
// script's queue until done, blocking the rest of their group when asked.

class ActionDataFlicker : public ActionDataOf<ActionDataFlicker> {
public:
    explicit ActionDataFlicker(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    uint8_t blocking = 0;
    float duration = 0.0f;  // seconds; 0 or less: until the queue is cleared
    float period = 0.0f;    // seconds
    float alphaA = 0.0f, alphaB = 1.0f;
};

class ActionFlicker : public Action {
public:
    explicit ActionFlicker(const ActionDataFlicker& record) : data(record) {}
    ActionResult Execute(Script* script) override;
    // The alpha at a time into the effect.
    static float AlphaAt(const ActionDataFlicker& record, float elapsed);

    const ActionDataFlicker data;
    ObjectHandle object;
    float elapsed = 0.0f;
};

class ActionDataFade : public ActionDataOf<ActionDataFade> {
public:
    explicit ActionDataFade(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    uint8_t blocking = 0;
    float duration = 0.0f;  // seconds
    float from = 1.0f, to = 0.0f;
    uint8_t rising = 0;  // to >= from; not read, derived
};

class ActionFade : public Action {
public:
    explicit ActionFade(const ActionDataFade& record) : data(record) {}
    ActionResult Execute(Script* script) override;

    const ActionDataFade data;
    ObjectHandle object;
    float elapsed = 0.0f;
};

void RegisterEffectActions(ActionRegistry& registry);
