#include "world/actions/SpawnActions.h"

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

void RegisterSpawnActions(ActionRegistry& registry) { registry.Add<ActionDataCreate>(ActionKind::Create); }
