#pragma once
#include <cstdint>
#include <string>

#include "core/FileStream.h"
#include "script/Script.h"
#include "script/actions/SystemActions.h"

// The particle actions of levels: start an effect at an object, in its layer
// under or over it (optionally following it) or on top of a named item
// layer, and switch or end an effect later by the id a looping one was
// given. Each finishes in one call.

enum ParticlePlacement : int32_t { kPlaceUnder = 0, kPlaceOver = 1 };

class ActionDataShowParticle : public ActionDataOf<ActionDataShowParticle> {
public:
    explicit ActionDataShowParticle(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;  // an object reference
    int32_t effect = 0;
    int32_t placement = kPlaceUnder;
    float offsetX = 0.0f, offsetY = 0.0f;
    uint8_t attach = 0;
    std::string variable;  // receives a looping effect's id; "none": no id
};

class ActionShowParticle : public ActionForOwner<ActionDataShowParticle> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataShowParticleLayer : public ActionDataOf<ActionDataShowParticleLayer> {
public:
    explicit ActionDataShowParticleLayer(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t effect = 0;
    std::string layer;  // an item layer's name
    float offsetX = 0.0f, offsetY = 0.0f;
    std::string variable;
};

class ActionShowParticleLayer : public ActionForOwner<ActionDataShowParticleLayer> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

enum SetParticleCommand : int32_t {
    kParticleDetach = 0,
    kParticleLoop = 1,
    kParticleEmitting = 2,
    kParticleEnd = 3,
};

// The effect's reference, then the setters' form.
class ActionDataSetParticle : public ActionDataOf<ActionDataSetParticle> {
public:
    explicit ActionDataSetParticle(FileStream& stream) : particle(stream.ReadString()), setter(stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string particle;
    SetterRecord setter;
};

class ActionSetParticle : public ActionForOwner<ActionDataSetParticle> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterParticleActions(ActionRegistry& registry);
