/*
 * Carries out script commands on items of the current level, which are found by reference when the
 * command runs. Each record reads its fields from the stream and creates its action; Execute then
 * resolves the reference, changes the item and reports Done, and a reference to nothing is skipped
 * without an error. Waiting for an animation is the exception: it reports Blocking and is run
 * again until the view has finished. The lookups at the top also serve the effect and sound
 * actions.
 */
#include "world/actions/ObjectActions.h"

#include <algorithm>

#include "core/FileStream.h"
#include "core/Globals.h"
#include "world/Level.h"
#include "world/View.h"

Item* FindLevelItem(const std::string& reference, Script* running, Script* owner) {
    if (!g_level) return nullptr;
    // The cast turns a match of another type into null, so callers need a single test.
    return dynamic_cast<Item*>(g_level->FindObject(reference.c_str(), running, owner));
}

Object* FindLevelObject(const std::string& reference, Script* running, Script* owner) {
    // Narrows the item lookup: an Item that isn't an Object comes back as null too.
    return dynamic_cast<Object*>(FindLevelItem(reference, running, owner));
}

// Remove

ActionDataRemove::ActionDataRemove(FileStream& stream) { object = stream.ReadString(); }

std::unique_ptr<Action> ActionDataRemove::CreateAction(Script* owner) const {
    // The action refers to this record instead of copying it, so the record must outlive the
    // action. The other one-shot actions here do the same.
    return std::make_unique<ActionRemove>(this, owner);
}

ActionResult ActionRemove::Execute(Script* script) {
    // Its layer deletes it in its next update, never under a running walk.
    if (Item* item = FindLevelItem(data->object, script, Owner())) item->dead = 1;
    return ActionResult::Done;
}

// RemoveUpdate

ActionDataRemoveUpdate::ActionDataRemoveUpdate(FileStream& stream) {
    // The reads follow the order of the fields in the stream, so they can't be swapped; the same
    // goes for the other record constructors.
    object = stream.ReadString();
    code = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataRemoveUpdate::CreateAction(Script* owner) const {
    return std::make_unique<ActionRemoveUpdate>(this, owner);
}

ActionResult ActionRemoveUpdate::Execute(Script* script) {
    Item* item = FindLevelItem(data->object, script, Owner());
    if (!item) return ActionResult::Done;
    for (auto* n = item->updates.head; n; n = n->next) {
        // Compares the kind of each queued update with the code from the record. With several of
        // the same kind, the first in the list goes and the others stay.
        if (n->value->kind != data->code) continue;
        item->RemoveUpdate(n->value);
        // Leaving at once matters: the loop would otherwise read next from a node that has just
        // been taken out.
        break;
    }
    return ActionResult::Done;
}

// ClearObject

ActionDataClearObject::ActionDataClearObject(FileStream& stream) {
    object = stream.ReadString();
    mode = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataClearObject::CreateAction(Script* owner) const {
    return std::make_unique<ActionClearObject>(this, owner);
}

ActionResult ActionClearObject::Execute(Script* script) {
    Item* item = FindLevelItem(data->object, script, Owner());
    if (!item) return ActionResult::Done;
    // Null for a plain item. The script modes work on it all the same, while the motion and
    // contact modes then do nothing.
    auto* object = dynamic_cast<Object*>(item);
    switch (data->mode) {
        case kClearObjectAll: item->ClearAll(); break;
        case kClearObjectQueue: item->ClearQueue(); break;
        case kClearObjectUpdates: item->ClearUpdates(); break;
        case kClearObjectBehaviour: item->ClearBehaviour(); break;
        case kClearObjectMotion:
            if (object) object->ResetMotion();
            break;
        case kClearObjectContacts:
            // Clears these three contact fields and leaves the rest of the object's state as it
            // is.
            if (object) object->contactD = object->contactDW = object->contactDO = 0;
            break;
        default: break;
    }
    return ActionResult::Done;
}

// WaitEndAnim

ActionDataWaitEndAnim::ActionDataWaitEndAnim(FileStream& stream) { object = stream.ReadString(); }

std::unique_ptr<Action> ActionDataWaitEndAnim::CreateAction(Script* owner) const {
    // Copies the record, unlike the one-shot actions, because this one lives on across frames.
    return std::make_unique<ActionWaitEndAnim>(*this);
}

ActionResult ActionWaitEndAnim::Execute(Script* script) {
    // The first call fixes the object; later calls keep waiting on that one even if the reference
    // would now name another.
    if (!object.Held()) object = ObjectHandle(FindLevelObject(data.object, script, script));
    Object* target = object.get();
    // Nothing to wait for: no object (or one deleted meanwhile), or no view.
    if (!target || !target->view || target->view->IsFinished()) return ActionResult::Done;
    // Holds back what follows in the script until a later call finds the animation finished.
    return ActionResult::Blocking;
}

// Attach

ActionDataAttach::ActionDataAttach(FileStream& stream) {
    parent = stream.ReadString();
    child = stream.ReadString();
    // Offsets are stored as whole numbers and turned into floats once, here.
    offsetX = static_cast<float>(stream.ReadInt());
    offsetY = static_cast<float>(stream.ReadInt());
}

std::unique_ptr<Action> ActionDataAttach::CreateAction(Script* owner) const {
    return std::make_unique<ActionAttach>(this, owner);
}

ActionResult ActionAttach::Execute(Script* script) {
    Item* parent = FindLevelItem(data->parent, script, Owner());
    // The child is looked up with the running script as owner, the parent with the action's own
    // owner, so a relative reference may resolve differently for each.
    Item* child = FindLevelItem(data->child, script, script);
    // AttachTo leaves an earlier parent first: an item is in one child list.
    if (parent && child) child->AttachTo(parent, data->offsetX, data->offsetY);
    return ActionResult::Done;
}

// Dettach

ActionDataDettach::ActionDataDettach(FileStream& stream) {
    parent = stream.ReadString();
    child = stream.ReadString();
}

std::unique_ptr<Action> ActionDataDettach::CreateAction(Script* owner) const {
    return std::make_unique<ActionDettach>(this, owner);
}

ActionResult ActionDettach::Execute(Script* script) {
    Item* parent = FindLevelItem(data->parent, script, Owner());
    if (!parent) return ActionResult::Done;
    // The parent stands in as owner for this lookup, which is why it has to be found first.
    if (Item* child = FindLevelItem(data->child, script, parent)) child->Detach();
    return ActionResult::Done;
}

// Group

ActionDataGroup::ActionDataGroup(FileStream& stream) {
    object = stream.ReadString();
    operation = stream.ReadInt();
    group = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataGroup::CreateAction(Script* owner) const {
    return std::make_unique<ActionGroup>(this, owner);
}

ActionResult ActionGroup::Execute(Script* script) {
    Object* object = FindLevelObject(data->object, script, Owner());
    // Null when the object, the level or the group is missing; one test below covers all three.
    List<Object>* group = object && g_level ? g_level->Group(data->group) : nullptr;
    if (!group) return ActionResult::Done;
    std::vector<int32_t>& added = object->addedGroups;
    // Found before the switch and used in both cases; nothing may change addedGroups in between,
    // or the iterator would be invalid.
    const auto joined = std::find(added.begin(), added.end(), data->group);
    switch (data->operation) {
        case kGroupAdd: {
            group->AddUnique(object);
            // The object's end leaves its type's groups; it must leave this
            // one too, so no group keeps a deleted object.
            const std::vector<int32_t>* listed = object->objectData ? &object->objectData->groups : nullptr;
            // Only groups outside the type's own list are recorded. If the type lists group 2,
            // adding 2 records nothing; adding 5 records 5, and adding 5 again finds it in joined
            // and records no duplicate.
            const bool typeGroup =
                listed && std::find(listed->begin(), listed->end(), data->group) != listed->end();
            if (!typeGroup && joined == added.end()) added.push_back(data->group);
            break;
        }
        case kGroupRemove:
            group->Remove(object);
            // A group that came from the type has no entry here, and erasing the end iterator
            // would be undefined.
            if (joined != added.end()) added.erase(joined);
            break;
        default: break;
    }
    return ActionResult::Done;
}

// Ties each record class to the kind it is registered under; a new action needs its line here.
void RegisterObjectActions(ActionRegistry& registry) {
    registry.Add<ActionDataRemove>(ActionKind::Remove);
    registry.Add<ActionDataRemoveUpdate>(ActionKind::RemoveUpdate);
    registry.Add<ActionDataClearObject>(ActionKind::ClearObject);
    registry.Add<ActionDataWaitEndAnim>(ActionKind::WaitEndAnim);
    registry.Add<ActionDataAttach>(ActionKind::Attach);
    registry.Add<ActionDataDettach>(ActionKind::Dettach);
    registry.Add<ActionDataGroup>(ActionKind::Group);
}
