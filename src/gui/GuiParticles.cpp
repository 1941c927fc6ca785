/*
 * Lets scripts start particle effects in a panel of their own screen and control the looping ones
 * later. Showing evaluates the texts of the record, creates the effect and gives it to the panel;
 * a looping effect is also entered in the screen under a new id, which is written to a script
 * variable. Setting looks the effect up by that id and changes a flag or marks it dead. Where the
 * screen, panel, variable or effect is not found, the action simply ends.
 */
#include "gui/GuiParticles.h"

#include "core/Data.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "gui/GuiPanel.h"
#include "script/Var.h"
#include "world/Particle.h"

namespace {

// Null for a script that belongs to no screen, such as one outside the interface; both actions
// then do nothing.
Gui* callerScreen(Script* script) {
    auto* base = dynamic_cast<GuiBase*>(script);
    return base ? base->screen : nullptr;
}

}  // namespace

// GuiShowParticle

ActionDataGuiShowParticle::ActionDataGuiShowParticle(FileStream& stream) {
    panel = stream.ReadString();
    effect = stream.ReadInt();
    // Loads the type while the script is read.
    if (g_data) g_data->GetParticleData(effect);
    x = stream.ReadString();
    y = stream.ReadString();
    variable = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGuiShowParticle::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiShowParticle>(this, owner);
}

ActionResult ActionGuiShowParticle::Execute(Script* script) {
    Gui* screen = callerScreen(script);
    if (!screen) return ActionResult::Done;
    Script* own = Owner();
    // An id outside the screen's table names no element.
    auto* panel = dynamic_cast<GuiPanel*>(screen->Element(ParseInt(Script::Eval(data->panel.c_str(), script, own))));
    if (!panel) return ActionResult::Done;
    const float px = static_cast<float>(ParseInt(Script::Eval(data->x.c_str(), script, own)));
    const float py = ParseFloat(Script::Eval(data->y.c_str(), script, own));
    auto* particle = new Particle();
    particle->Create(data->effect, px, py);
    // The panel owns the effect from here on, so the early returns below leak nothing.
    panel->particles.PushBack(particle);
    // Without a type there is no loop flag: such an effect counts as not
    // looping, gets no id and ends at its first update.
    if (!particle->data || !particle->data->loop) return ActionResult::Done;
    // Looked up before an id is taken: without a variable the effect still plays, but it uses up
    // no id and cannot be reached by the setter.
    Var* var = Script::FindVar(data->variable.c_str(), script, own);
    if (!var) return ActionResult::Done;
    particle->id = screen->NextParticleId();
    screen->AddParticle(particle);
    var->SetInt(particle->id);
    return ActionResult::Done;
}

// GuiSetParticle

std::unique_ptr<Action> ActionDataGuiSetParticle::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiSetParticle>(this, owner);
}

ActionResult ActionGuiSetParticle::Execute(Script* script) {
    Gui* screen = callerScreen(script);
    if (!screen) return ActionResult::Done;
    Particle* particle = screen->FindParticle(ParseInt(Script::Eval(data->particle.c_str(), script, Owner())));
    if (!particle) return ActionResult::Done;
    switch (data->setter.command) {
        case kGuiParticleLoop: data->setter.SetFlag(particle->loop); break;
        case kGuiParticleEmitting: data->setter.SetFlag(particle->emitting); break;
        // Only marked here. The panel's next update takes it out of the screen's table and then
        // erases it from its own list, so the screen keeps no pointer to a freed effect.
        case kGuiParticleEnd: particle->dead = 1; break;
        default: break;
    }
    return ActionResult::Done;
}

void RegisterGuiParticles(ActionRegistry& registry) {
    registry.Add<ActionDataGuiShowParticle>(ActionKind::GuiShowParticle);
    registry.Add<ActionDataGuiSetParticle>(ActionKind::GuiSetParticle);
}
