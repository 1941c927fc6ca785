/*
 * Reads particle records from a script stream and runs them against the current level. Each show
 * record takes its fields in stored order and asks for the effect's type early, then hands itself
 * to the action it creates. The two show actions make an effect at an object, put it into a layer
 * and, when its type loops, store a fresh level id in a script variable. The set action later
 * finds an effect by reference and changes or ends it. Without a level each action reports Done
 * and changes nothing.
 */
#include "world/actions/ParticleActions.h"

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Var.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/Particle.h"

namespace {

// Loads the effect's type while the script is read, as the registry counts
// its first use.
void touchEffect(int32_t effect) {
    if (g_data) g_data->GetParticleData(effect);
}

// A new effect at the object plus the offset, a created item of the level.
Particle* newEffect(int32_t effect, const Object& at, float offsetX, float offsetY) {
    // Nothing here keeps the pointer, so the caller must put the effect into a layer.
    auto* particle = new Particle();
    particle->home = g_level->GetHandle();
    particle->Create(effect, at.x + offsetX, at.y + offsetY);
    return particle;
}

// Asks the type, not the effect's own loop flag, which SetParticle can switch. An effect without
// type data counts as not looping.
bool typeLoops(const Particle& particle) { return particle.data && particle.data->loop; }

// Gives the effect the level's next id, enters it among the created items
// and stores the id.
void giveId(Particle& particle, Var& var) {
    // The id is set first, so the effect already carries it when the level enters it.
    particle.id = g_level->NextId();
    g_level->AddCreated(&particle);
    var.SetInt(particle.id);
}

}  // namespace

// ShowParticle

ActionDataShowParticle::ActionDataShowParticle(FileStream& stream) {
    // The reads must keep this order, since each takes the next value of the stream. Offsets are
    // stored as whole numbers.
    object = stream.ReadString();
    effect = stream.ReadInt();
    placement = stream.ReadInt();
    offsetX = static_cast<float>(stream.ReadInt());
    offsetY = static_cast<float>(stream.ReadInt());
    attach = stream.ReadByte();
    variable = stream.ReadString();
    touchEffect(effect);
}

std::unique_ptr<Action> ActionDataShowParticle::CreateAction(Script* owner) const {
    return std::make_unique<ActionShowParticle>(this, owner);
}

ActionResult ActionShowParticle::Execute(Script* script) {
    if (!g_level) return ActionResult::Done;
    Script* own = Owner();
    // A reference to something that is not an Object gives null through the cast and ends the
    // action below.
    auto* obj = dynamic_cast<Object*>(g_level->FindObject(data->object.c_str(), script, own));
    // Another placement would leave the effect in no layer: nothing is made.
    if (!obj || !obj->layer || (data->placement != kPlaceUnder && data->placement != kPlaceOver))
        return ActionResult::Done;
    Particle* particle = newEffect(data->effect, *obj, data->offsetX, data->offsetY);
    if (data->placement == kPlaceUnder) obj->layer->InsertBefore(obj, particle);
    else obj->layer->InsertAfter(obj, particle);
    // The offset as written is for an object facing left; facing right
    // mirrors it.
    if (data->attach) particle->Follow(obj, -static_cast<float>(obj->facing) * data->offsetX, data->offsetY);
    // An effect that doesn't loop gets no id, and the variable is left as it was.
    if (!typeLoops(*particle) || data->variable == "none") return ActionResult::Done;
    Var* var = Script::FindVar(data->variable.c_str(), script, own);
    // The effect is already in its layer, so a missing variable costs only the id, not the effect.
    if (!var) {
        Console::Print("Can't find var [%s]", data->variable.c_str());
        return ActionResult::Done;
    }
    giveId(*particle, *var);
    return ActionResult::Done;
}

// ShowParticleLayer

ActionDataShowParticleLayer::ActionDataShowParticleLayer(FileStream& stream) {
    // Unlike the record above, a layer name stands where the placement was, and there is no attach
    // byte.
    object = stream.ReadString();
    effect = stream.ReadInt();
    layer = stream.ReadString();
    offsetX = static_cast<float>(stream.ReadInt());
    offsetY = static_cast<float>(stream.ReadInt());
    variable = stream.ReadString();
    touchEffect(effect);
}

std::unique_ptr<Action> ActionDataShowParticleLayer::CreateAction(Script* owner) const {
    return std::make_unique<ActionShowParticleLayer>(this, owner);
}

ActionResult ActionShowParticleLayer::Execute(Script* script) {
    if (!g_level) return ActionResult::Done;
    Script* own = Owner();
    auto* obj = dynamic_cast<Object*>(g_level->FindObject(data->object.c_str(), script, own));
    auto* items = dynamic_cast<LayerItem*>(g_level->FindLayer(data->layer.c_str()));
    // Both are checked before the effect is made, so no particle is left without a layer.
    if (!items || !obj) return ActionResult::Done;
    Particle* particle = newEffect(data->effect, *obj, data->offsetX, data->offsetY);
    items->Append(particle);
    if (!typeLoops(*particle)) return ActionResult::Done;
    // A name that finds no variable leaves the effect running without an id, and no message is
    // printed.
    if (Var* var = Script::FindVar(data->variable.c_str(), script, own)) giveId(*particle, *var);
    return ActionResult::Done;
}

// SetParticle

std::unique_ptr<Action> ActionDataSetParticle::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetParticle>(this, owner);
}

ActionResult ActionSetParticle::Execute(Script* script) {
    if (!g_level) return ActionResult::Done;
    auto* particle = dynamic_cast<Particle*>(g_level->FindObject(data->particle.c_str(), script, Owner()));
    if (!particle) return ActionResult::Done;
    switch (data->setter.command) {
        case kParticleDetach: particle->StopFollowing(); break;
        // Changes this one effect's flag; the type and its other effects keep theirs.
        case kParticleLoop: data->setter.SetFlag(particle->loop); break;
        case kParticleEmitting: data->setter.SetFlag(particle->emitting); break;
        // Only marks the effect. It is not deleted or taken out of its layer here.
        case kParticleEnd: particle->dead = 1; break;
        default: break;
    }
    return ActionResult::Done;
}

void RegisterParticleActions(ActionRegistry& registry) {
    registry.Add<ActionDataShowParticle>(ActionKind::ShowParticle);
    registry.Add<ActionDataShowParticleLayer>(ActionKind::ShowParticleLayer);
    registry.Add<ActionDataSetParticle>(ActionKind::SetParticle);
}
