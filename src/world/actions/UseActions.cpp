/*
 * Runs four controls driven by key presses: using a touched object, using or picking up items,
 * looking around with the camera, and raising an event. Each record reads its fields from the
 * stream and builds its action. CanJoin looks up the groups, key bindings and inventory that
 * Update then relies on. Update checks the object's state before it acts on a press. Event
 * handlers may delete objects or variables, so what is needed after one is kept in a handle and
 * looked up again. Handlers answer through a scratch text, cleared just before the event and
 * compared just after.
 */
#include "world/actions/UseActions.h"

#include <cstring>

#include "core/Console.h"
#include "core/Globals.h"
#include "platform/InputEvent.h"
#include "script/Var.h"
#include "world/Camera.h"
#include "world/Level.h"

namespace {

// Compares the whole text, case included. Callers empty the slot before raising the event, or an
// answer left by an earlier handler would count.
bool answered(const char* reply) { return std::strcmp(Script::GetSlot(kSlotVs), reply) == 0; }

// Gives -1, 0 or 1. Both keys pressed together cancel out: 1 - 1 = 0.
int32_t pressedDirection(InputEvent* minus, InputEvent* plus) {
    const int32_t p = control::PressedNow(plus) ? 1 : 0;
    return p - (control::PressedNow(minus) ? 1 : 0);
}

int32_t clampStep(int32_t v) { return v < -1 ? -1 : v > 1 ? 1 : v; }

}  // namespace

// Using objects

ActionDataControlUseObject::ActionDataControlUseObject(FileStream& stream) {
    object = stream.ReadString();
    group = stream.ReadInt();
    input = stream.ReadString();
}

// The action is built from the record alone; the object it acts on is named by the record, not by
// owner.
std::unique_ptr<Action> ActionDataControlUseObject::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlUseObject>(*this);
}

bool ActionControlUseObject::CanJoin(Object* acting, Script* running) {
    if (!control::Found(acting, data.object) || !control::HasGroup(data.group)) return false;
    use = control::Binding(data.input);
    return true;
}

bool ActionControlUseObject::Update() {
    Object* p = Acting();
    // An object in another action mode, or one whose control was taken away by looking around,
    // leaves the press alone.
    if (!p || !p->controllable || p->actionMode != kModeNormal) return true;
    // The order matters: use is followed only after PressedNow has reported a press on it.
    if (!control::PressedNow(use) || !use->NotConsumed()) return true;
    Object* touched = control::FirstTouching(data.group, *p);
    // Only a press that does something is taken.
    if (!touched) return true;
    // Taken before the handler runs, so a control that tests the press from here on finds it
    // consumed.
    use->Consume();
    control::RunHandlerOf(*touched, "onUseObject", false, *p);
    return true;
}

// Using items

ActionDataControlUseItem::ActionDataControlUseItem(FileStream& stream) {
    object = stream.ReadString();
    itemGroup = stream.ReadInt();
    targetGroup = stream.ReadInt();
    inventory = stream.ReadString();
    match = stream.ReadString();
    input = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlUseItem::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlUseItem>(*this);
}

bool ActionControlUseItem::CanJoin(Object* acting, Script* running) {
    if (!control::Found(acting, data.object) || !control::HasGroup(data.itemGroup) ||
        !control::HasGroup(data.targetGroup))
        return false;
    Var* bag = Script::FindVar(data.inventory.c_str(), running, acting);
    // The cast of a null pointer is null, so a missing variable and one of another kind are
    // refused alike.
    if (!dynamic_cast<VarInventory*>(bag)) {
        Console::Print("Can't find inventory [%s]", data.inventory.c_str());
        return false;
    }
    inventory = bag->GetHandle();
    use = control::Binding(data.input);
    return true;
}

// The plain cast relies on CanJoin, which stores the handle only after the checked cast succeeded.
// Gives null once the variable is gone, so callers test the result.
VarInventory* ActionControlUseItem::items() const { return static_cast<VarInventory*>(inventory.get()); }

bool ActionControlUseItem::Update() {
    Object* p = Acting();
    if (!p || !p->controllable || p->actionMode != kModeNormal || !p->contactD) return true;
    if (!control::PressedNow(use) || !use->NotConsumed()) return true;
    VarInventory* bag = items();
    if (!bag) return true;
    bag->DropDeleted();
    // One press uses an item or picks one up, never both.
    if (!bag->items.empty() && useItem(*p, *bag)) return true;
    // Reached when the inventory is empty, no target is touched or no item fits. A target that
    // refuses an item makes useItem return true, so nothing is picked up then.
    pickUp(*p, *bag);
    return true;
}

bool ActionControlUseItem::useItem(Object& p, VarInventory& bag) {
    Object* target = control::FirstTouching(data.targetGroup, p);
    if (!target) return false;
    const char* name = data.match.c_str();
    Handle<Script> item;
    // The oldest fitting item is offered first.
    for (const Handle<Script>& listed : bag.items) {
        // Item and target must both have the variable named by the record, with equal text: "red"
        // fits "red", but "1" does not fit "01".
        Var* own = Script::FindVarIn(name, listed.get());
        Var* wanted = Script::FindVarIn(name, target);
        if (own && wanted && std::strcmp(own->value, wanted->value) == 0) {
            item = listed;
            break;
        }
    }
    if (!item) return false;
    // Stopped before the target's handler runs, whatever it answers.
    p.StopMotion();
    Script::SetSlotText(kSlotVs, "");
    target->RaiseEventFor("onUse", &p);
    // A refusal leaves the press unconsumed and the item in the inventory, yet still ends this
    // control's turn.
    if (!answered("Used")) return true;
    use->Consume();
    // The target's handler may have deleted the item, so it is told of its use only if the handle
    // still finds it.
    if (Script* used = item.get()) used->RaiseEventFor("onUseItem", &p);
    // The inventory is fetched again instead of using bag, since either handler may have removed
    // the variable or changed its list. The item is searched for anew for the same reason, and the
    // loop stops at the erase, which invalidates the iterator.
    if (VarInventory* still = items()) {
        still->DropDeleted();
        for (auto it = still->items.begin(); it != still->items.end(); ++it) {
            if (*it == item) {
                still->items.erase(it);
                break;
            }
        }
    }
    return true;
}

void ActionControlUseItem::pickUp(Object& p, VarInventory& bag) {
    Object* found = control::FirstTouching(data.itemGroup, p);
    if (!found) return;
    // Taken before the event, while found is known to exist; afterwards the handle tells whether
    // it still does.
    const Handle<Script> item = found->GetHandle();
    Script::SetSlotText(kSlotVs, "");
    found->RaiseEventFor("onGetItem", &p);
    if (!answered("Got")) return;
    use->Consume();
    // The handler may have deleted the item or the inventory.
    VarInventory* still = items();
    // Added at the end, which is what makes useItem meet the oldest item first.
    if (item && still) still->items.push_back(item);
}

// Looking around

ActionDataControlLookAround::ActionDataControlLookAround(FileStream& stream) {
    object = stream.ReadString();
    // The stream holds the switch variable before the distance, unlike the order of the fields in
    // the class. These reads must keep the stream's order.
    switchVar = stream.ReadString();
    distance = stream.ReadInt();
    hold = stream.ReadString();
    left = stream.ReadString();
    right = stream.ReadString();
    up = stream.ReadString();
    down = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlLookAround::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlLookAround>(*this);
}

ActionControlLookAround::ActionControlLookAround(const ActionDataControlLookAround& record) : ControlAction(record) {
    // The remove-update action finds it by this.
    kind = static_cast<int32_t>(ActionKind::ControlLookAround);
}

ActionResult ActionControlLookAround::Execute(Script* running) {
    // The lookup prints what it misses.
    Var* found = Script::FindVar(data.switchVar.c_str(), running, nullptr);
    if (!found) return ActionResult::Done;
    // Stored before the base class runs, so the switch is known by the time the control joins.
    // Without the variable the control does not join at all.
    switchVar = found->GetHandle();
    return ControlAction::Execute(running);
}

bool ActionControlLookAround::CanJoin(Object* acting, Script* running) {
    if (!control::Found(acting, data.object)) return false;
    hold = control::Binding(data.hold);
    left = control::Binding(data.left);
    right = control::Binding(data.right);
    up = control::Binding(data.up);
    down = control::Binding(data.down);
    return true;
}

bool ActionControlLookAround::Update() {
    Object* o = Acting();
    if (!o) return true;
    // A switch variable removed since counts as switched off.
    const Var* on = switchVar.get();
    // Just the first character is tested: "0" and "0.5" both switch off, while an empty text
    // counts as on.
    if (!on || on->value[0] == '0') {
        if (looking) {
            // Control is given back before end raises its event, so the handler finds the object
            // controllable again.
            o->controllable = 1;
            end(*o);
        }
        return true;
    }
    if (!control::IsDown(hold)) {
        if (looking) {
            o->controllable = 1;
            end(*o);
        }
        return true;
    }
    // The looking flag keeps a held key from beginning again at each update. Clearing controllable
    // also stops the other controls here that act on the same object.
    if (!looking && o->controllable && g_camera) {
        o->controllable = 0;
        begin(*o);
    }
    const int32_t hx = pressedDirection(left, right);
    const int32_t hy = pressedDirection(up, down);
    // Held while no look began (the object was not controllable): there is
    // nothing to move the view from.
    Camera* camera = g_camera;
    if (!looking || !camera) return true;
    // Refreshed before the offset is added, so a press counts from where a moving target is now.
    updateOrigin();
    const float distance = static_cast<float>(data.distance);
    if (hx != 0) {
        // With an origin of 300 and a distance of 100, a press right from step 0 looks at 400. A
        // second one stays at 400, and a press left returns to 300.
        lookX = clampStep(lookX + hx);
        camera->SetLookX(originX + static_cast<float>(lookX) * distance);
    }
    if (hy != 0) {
        lookY = clampStep(lookY + hy);
        camera->SetLookY(originY + static_cast<float>(lookY) * distance);
    }
    return true;
}

void ActionControlLookAround::updateOrigin() {
    if (const Object* t = savedTarget.get()) {
        originX = t->x;
        originY = t->y;
    }
}

// Needs a camera, which Update has checked. Target and mode are saved before they are replaced, as
// end restores both from here.
void ActionControlLookAround::begin(Object& o) {
    Camera& camera = *g_camera;
    looking = 1;
    Object* t = camera.Target();
    savedTarget = ObjectHandle(t);
    // Without a target the look starts where the camera is.
    originX = t ? t->x : camera.x;
    originY = t ? t->y : camera.y;
    camera.SetTarget(nullptr);
    savedMode = camera.mode;
    camera.SetMode(kCameraPoint);
    camera.SetLookX(originX);
    camera.SetLookY(originY);
    o.RaiseEvent("onLookAroundBegin");
}

// The flag is cleared even when the camera is gone. If the saved target has died, its handle gives
// null and the camera gets no target.
void ActionControlLookAround::end(Object& o) {
    looking = 0;
    if (Camera* camera = g_camera) {
        camera->SetTarget(savedTarget.get());
        camera->SetMode(savedMode);
    }
    savedTarget.reset();
    o.RaiseEvent("onLookAroundEnd");
}

// Control input

ActionDataControlInput::ActionDataControlInput(FileStream& stream) {
    object = stream.ReadString();
    input = stream.ReadString();
    event = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlInput::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlInput>(*this);
}

bool ActionControlInput::CanJoin(Object* acting, Script* running) {
    if (!control::Found(acting, data.object)) return false;
    binding = control::Binding(data.input);
    return true;
}

bool ActionControlInput::Update() {
    Object* o = Acting();
    // Neither tested for nor marked as consumed.
    if (o && o->controllable && o->actionMode == kModeNormal && control::PressedNow(binding))
        o->RaiseEvent(data.event.c_str());
    return true;
}

// Pairs each kind with the record whose constructor reads that kind's fields; a wrong pairing
// would misread the stream.
void RegisterUseActions(ActionRegistry& registry) {
    registry.Add<ActionDataControlUseObject>(ActionKind::ControlUseObject);
    registry.Add<ActionDataControlUseItem>(ActionKind::ControlUseItem);
    registry.Add<ActionDataControlLookAround>(ActionKind::ControlLookAround);
    registry.Add<ActionDataControlInput>(ActionKind::ControlInput);
}
