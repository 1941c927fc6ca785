#pragma once
#include <cstdint>
#include <string>

#include "core/FileStream.h"
#include "script/Script.h"
#include "script/actions/SystemActions.h"

// The particle actions of screens: start an effect in a panel of the
// caller's screen, giving a looping one the screen's next particle id, and
// switch or end such an effect by that id.

class ActionDataGuiShowParticle : public ActionDataOf<ActionDataGuiShowParticle> {
public:
    explicit ActionDataGuiShowParticle(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string panel;  // evaluated: the panel's element id
    int32_t effect = 0;
    std::string x;  // evaluated; whole units
    std::string y;  // evaluated
    std::string variable;
};

class ActionGuiShowParticle : public ActionForOwner<ActionDataGuiShowParticle> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

enum GuiParticleCommand : int32_t { kGuiParticleLoop = 0, kGuiParticleEmitting = 1, kGuiParticleEnd = 2 };

// The effect's id, then the setters' form.
class ActionDataGuiSetParticle : public ActionDataOf<ActionDataGuiSetParticle> {
public:
    explicit ActionDataGuiSetParticle(FileStream& stream) : particle(stream.ReadString()), setter(stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string particle;  // evaluated
    SetterRecord setter;
};

class ActionGuiSetParticle : public ActionForOwner<ActionDataGuiSetParticle> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterGuiParticles(ActionRegistry& registry);
