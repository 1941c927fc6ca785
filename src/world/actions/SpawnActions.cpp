#include "world/actions/SpawnActions.h"

#include <cmath>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/actions/ObjectActions.h"

namespace {

// Read with the script: a type named here is loaded before it is needed.
void loadType(int32_t objectType) {
    if (g_data) g_data->GetObjectData(objectType);
}

// A new object of that type in the layer, its "onInit" already run; null
// when the type names none.
Script::Owned<Object> makeObject(int32_t objectType, LayerItem* layer) {
    Script::Owned<Object> object(new Object());
    if (!object->InitFromData(objectType, layer)) return nullptr;
    return object;
}

float evalWhole(const std::string& text, Script* script, Script* owner) {
    return static_cast<float>(ParseInt(Script::Eval(text.c_str(), script, owner)));
}

}  // namespace

// Create

ActionDataCreate::ActionDataCreate(FileStream& stream) {
    base = stream.ReadString();
    objectType = stream.ReadInt();
    layer = stream.ReadString();
    x = stream.ReadString();
    y = stream.ReadString();
    idVariable = stream.ReadString();
    loadType(objectType);
}

std::unique_ptr<Action> ActionDataCreate::CreateAction(Script* owner) const {
    return std::make_unique<ActionCreate>(this, owner);
}

ActionResult ActionCreate::Execute(Script* script) {
    Level* level = g_level;
    if (!level) return ActionResult::Done;
    Script* owner = Owner();
    Item* base = FindLevelItem(data->base, script, owner);
    auto* layer = dynamic_cast<LayerItem*>(level->FindLayer(data->layer.c_str()));
    if (!layer) return ActionResult::Done;
    Script::Owned<Object> made = makeObject(data->objectType, layer);
    // Its "onInit" may have ended the level.
    if (!made || g_level != level) return ActionResult::Done;
    Object* object = made.release();
    object->id = level->NextId();
    level->AddCreated(object);
    layer->Append(object);
    if (base) {
        object->SetX(base->x + evalWhole(data->x, script, owner));
        object->SetY(base->y + evalWhole(data->y, script, owner));
    } else {
        object->SetX(evalWhole(data->x, script, script));
        object->SetY(evalWhole(data->y, script, script));
    }
    // Its first move then sweeps from where it stands, not from the origin.
    object->ResetMotion();
    if (data->idVariable == "none") return ActionResult::Done;
    Script::SetVar(data->idVariable.c_str(), Script::SetSlotInt(kSlotResult, object->id), script, owner);
    return ActionResult::Done;
}

// Fire

ActionDataFire::ActionDataFire(FileStream& stream) {
    shooter = stream.ReadString();
    target = stream.ReadString();
    objectType = stream.ReadInt();
    placement = stream.ReadInt();
    offsetX = static_cast<float>(stream.ReadInt());
    offsetY = static_cast<float>(stream.ReadInt());
    keepDirections = stream.ReadInt();
    loadType(objectType);
}

std::unique_ptr<Action> ActionDataFire::CreateAction(Script* owner) const {
    return std::make_unique<ActionFire>(this, owner);
}

ActionResult ActionFire::Execute(Script* script) {
    Level* level = g_level;
    Object* shooter = FindLevelObject(data->shooter, script, Owner());
    Item* target = FindLevelItem(data->target, script, Owner());
    // A projectile placed nowhere would belong to no layer: none is made.
    const bool placed = data->placement == kFireBeforeShooter || data->placement == kFireAfterShooter;
    if (!level || !shooter || !target || !shooter->layer || !placed) return ActionResult::Done;
    LayerItem* layer = shooter->layer;
    const ObjectHandle shooterHeld(shooter);
    const Handle<Script> targetHeld = target->GetHandle();
    Script::Owned<Object> made = makeObject(data->objectType, layer);
    // Its "onInit" may have ended the level.
    if (!made || g_level != level || !shooterHeld.get()) return ActionResult::Done;
    Object* projectile = made.release();
    if (data->placement == kFireBeforeShooter) layer->InsertBefore(shooter, projectile);
    else layer->InsertAfter(shooter, projectile);
    const ObjectHandle firing(projectile);
    projectile->SetFacing(shooter->dirX);
    projectile->SetX(shooter->x + static_cast<float>(shooter->dirX) * data->offsetX);
    projectile->SetY(shooter->y + data->offsetY);
    // Its queued "onCreate" runs now, under the nesting guard: a projectile
    // that fires its own type from there stops as deep recursion does.
    projectile->StepQueueNested("onCreate");
    if (!firing.get()) return ActionResult::Done;
    shooter = shooterHeld.get();
    target = dynamic_cast<Item*>(targetHeld.get());
    if (data->keepDirections != 0) {
        if (shooter) {
            projectile->dirX = shooter->dirX;
            projectile->dirY = shooter->dirY;
        }
    } else if (target) {
        const float dx = target->x - projectile->x;
        const float dy = target->y - projectile->y;
        const int32_t ax = TruncateToInt(std::fabs(dx));
        const int32_t ay = TruncateToInt(std::fabs(dy));
        const int32_t most = ax > ay ? ax : ay;
        // Aimed at its own place there is no bearing: the speeds stay.
        if (most > 0) {
            const float s = projectile->speedX;
            projectile->speedX = static_cast<float>(ax) * s / static_cast<float>(most);
            projectile->speedY = static_cast<float>(ay) * s / static_cast<float>(most);
        }
        projectile->dirX = dx > 0.0f ? 1 : -1;
        projectile->dirY = dy > 0.0f ? 1 : -1;
    }
    projectile->ResetMotion();
    return ActionResult::Done;
}

void RegisterSpawnActions(ActionRegistry& registry) {
    registry.Add<ActionDataCreate>(ActionKind::Create);
    registry.Add<ActionDataFire>(ActionKind::Fire);
}
