/*
 * Reads the variable actions' records from the stream and carries them out: an action finds its
 * variable through the running script and the owner, then changes it, tests it, or passes it on in
 * a register or its sub-variable count in a slot. A missing variable is handled by each action in
 * its own way: GetVar stores null, WaitVar blocks its queue, AddSubVar simply ends. Evaluated
 * texts sit in shared storage, so they are copied before anything else can change them. IfVar and
 * ForeachSubVar set off further script work while they run, so what they still need must outlast
 * it.
 */
#include "script/actions/VarActions.h"

#include <string>
#include <vector>

#include "core/Console.h"
#include "core/FileStream.h"

namespace {

// Evaluated texts may live in the result slot or in a variable that the next
// evaluation changes: keep a copy.
std::string evalCopy(const std::string& text, Script* script, Script* owner) {
    // The copy is made by the conversion to std::string on return; passing the pointer on would
    // still refer to the shared text.
    return Script::Eval(text.c_str(), script, owner);
}

}  // namespace

// AddVar

ActionDataAddVar::ActionDataAddVar(FileStream& stream) {
    name = stream.ReadString();
    value = stream.ReadString();
}

std::unique_ptr<Action> ActionDataAddVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionAddVar>(this, owner);
}

// AddVar is given the running script and takes over the new variable through the unique_ptr. The
// owner only takes part in evaluating the value.
ActionResult ActionAddVar::Execute(Script* script) {
    std::string value = evalCopy(data->value, script, Owner());
    Script::AddVar(std::make_unique<Var>(data->name.c_str(), value.c_str()), script);
    return ActionResult::Done;
}

// AddInventory

ActionDataAddInventory::ActionDataAddInventory(FileStream& stream) { name = stream.ReadString(); }

std::unique_ptr<Action> ActionDataAddInventory::CreateAction(Script* owner) const {
    return std::make_unique<ActionAddInventory>(this, owner);
}

// Only a name is needed here; nothing is evaluated.
ActionResult ActionAddInventory::Execute(Script* script) {
    Script::AddVar(std::make_unique<VarInventory>(data->name.c_str()), script);
    return ActionResult::Done;
}

// SetVar

ActionDataSetVar::ActionDataSetVar(FileStream& stream) {
    path = ReadVarPath(stream);
    operation = stream.ReadInt();
    value = stream.ReadString();
}

std::unique_ptr<Action> ActionDataSetVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetVar>(this, owner);
}

// A path of one name goes to ApplyVar together with the unevaluated value. A longer one, such as
// {"a", "b"}, is resolved here first and its value evaluated here, and the operation is then
// applied to the variable found.
ActionResult ActionSetVar::Execute(Script* script) {
    Script* own = Owner();
    const VarPath& path = data->path;
    // Keeps path[0] below valid.
    if (path.empty()) return ActionResult::Done;
    if (path.size() == 1) {
        Script::ApplyVar(path[0].c_str(), data->value.c_str(), data->operation, script, own);
        return ActionResult::Done;
    }
    Var* var = Script::FindVarPath(path, script, own);
    if (!var) {
        // Names only the first part of the path, even if a later part was the one not found.
        Console::Print("Can't find var [%s]", path[0].c_str());
        return ActionResult::Done;
    }
    // The expression may refer to the very variable that Apply is about to change, so the operand
    // must be a text of its own.
    std::string operand = evalCopy(data->value, script, own);
    var->Apply(operand.c_str(), data->operation);
    return ActionResult::Done;
}

// IfVar

ActionDataIfVar::ActionDataIfVar(FileStream& stream) {
    // Both branches follow the condition in the stream, the "then" list first, and both are read
    // even when empty.
    path = ReadVarPath(stream);
    op = stream.ReadInt();
    value = stream.ReadString();
    thenActions = ReadActionList(stream);
    elseActions = ReadActionList(stream);
}

// The branches can't be copied like the other members: CloneActions builds separate lists, so that
// the new record has its own branches and doesn't depend on the life of the old one.
ActionDataIfVar::ActionDataIfVar(const ActionDataIfVar& other)
    : ActionData(other),
      path(other.path),
      op(other.op),
      value(other.value),
      thenActions(CloneActions(other.thenActions)),
      elseActions(CloneActions(other.elseActions)) {}

std::unique_ptr<ActionData> ActionDataIfVar::Clone() const { return std::make_unique<ActionDataIfVar>(*this); }

std::unique_ptr<Action> ActionDataIfVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionIfVar>(this, owner);
}

// Works out the left side, then the right, then compares. It only tests; Execute chooses and runs
// the branch.
bool ActionIfVar::Holds(Script* script) const {
    Script* own = Owner();
    // Compares names, not identity or values: two separate variables that are both called "a"
    // pass. Here the value is a name to look up and is not evaluated.
    if (data->op == kIfSameVar) {
        Var* left = Script::FindVarPath(data->path, script, own);
        Var* right = Script::FindVar(data->value.c_str(), script, own);
        return left && right && StrEquals(left->name, right->name);
    }
    std::string left;
    if (data->path.size() > 1) {
        // A longer path that finds no variable has no value: the condition
        // fails.
        Var* var = Script::FindVarPath(data->path, script, own);
        if (!var) return false;
        left = var->value;
    } else {
        // Stored as a string at once, because evaluating the right side below may overwrite the
        // text.
        left = Script::EvalPath(data->path, script, own);
    }
    std::string right = evalCopy(data->value, script, own);
    // Equality works on the texts, the ordered tests on their numbers. With "07" and "7", kIfEqual
    // fails while kIfLessOrEqual and kIfGreaterOrEqual both hold.
    switch (data->op) {
        case kIfEqual: return left == right;
        case kIfNotEqual: return left != right;
        case kIfLess: return ParseInt(left.c_str()) < ParseInt(right.c_str());
        case kIfGreater: return ParseInt(left.c_str()) > ParseInt(right.c_str());
        case kIfLessOrEqual: return ParseInt(left.c_str()) <= ParseInt(right.c_str());
        case kIfGreaterOrEqual: return ParseInt(left.c_str()) >= ParseInt(right.c_str());
        // An unknown operator counts as a failed condition, so the else branch runs.
        default: return false;
    }
}

// The condition is tested once, before the branch starts, so a branch that changes the variable
// does not switch sides midway. The script must not be null when the chosen branch has actions, as
// RunActions is called on it.
ActionResult ActionIfVar::Execute(Script* script) {
    const ActionList& branch = Holds(script) ? data->thenActions : data->elseActions;
    if (branch.empty()) return ActionResult::Done;
    // The branches belong to this action's record: what they leave queued
    // keeps the same script data alive.
    return script->RunActions(branch, Owner(), recordHolder);
}

// WaitVar

ActionDataWaitVar::ActionDataWaitVar(FileStream& stream) {
    name = stream.ReadString();
    value = stream.ReadString();
}

// Hands over the record itself, not a pointer to it, for the action to copy.
std::unique_ptr<Action> ActionDataWaitVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionWaitVar>(*this, owner);
}

// A handle rather than a pointer, since the owner may be deleted while the action waits. A null
// owner leaves it empty.
ActionWaitVar::ActionWaitVar(const ActionDataWaitVar& record, Script* ownerScript) : data(record) {
    if (ownerScript) owner = ownerScript->GetHandle();
}

// Tried again for as long as it answers Blocking, so each step must cope with the variable or the
// owner having gone since the last try.
ActionResult ActionWaitVar::Execute(Script* script) {
    Script* own = owner.get();
    // A found variable is remembered and not searched for again while it exists.
    if (!variable) {
        if (Var* found = Script::FindVar(data.name.c_str(), script, own)) variable = found->GetHandle();
    }
    Var* var = variable.get();
    // A variable that doesn't exist yet is waited for as well.
    if (!var) return ActionResult::Blocking;
    // The expected value is evaluated anew on each try, so it may follow another variable. The
    // comparison is by text: "1" does not match "01". No copy is needed, as the text is used
    // before any other evaluation.
    return StrEquals(var->value, Script::Eval(data.value.c_str(), script, own)) ? ActionResult::Done
                                                                                 : ActionResult::Blocking;
}

// RemoveVar

ActionDataRemoveVar::ActionDataRemoveVar(FileStream& stream) { name = stream.ReadString(); }

std::unique_ptr<Action> ActionDataRemoveVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionRemoveVar>(this, owner);
}

ActionResult ActionRemoveVar::Execute(Script* script) {
    // The owner stands in for the running script: "%" names the owner's own.
    Script* own = Owner();
    // Lookup and removal are given the same script first, the reverse of the order in the other
    // actions. Changing only one of them could search in one script and remove from another.
    Var* var = Script::FindVar(data->name.c_str(), own, script);
    Script::RemoveVar(var, own);
    return ActionResult::Done;
}

// RemoveSubVar

ActionDataRemoveSubVar::ActionDataRemoveSubVar(FileStream& stream) {
    path = ReadVarPath(stream);
    sub = stream.ReadString();
}

std::unique_ptr<Action> ActionDataRemoveSubVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionRemoveSubVar>(this, owner);
}

ActionResult ActionRemoveSubVar::Execute(Script* script) {
    Script* own = Owner();
    if (Var* var = Script::FindVarPath(data->path, script, own)) {
        // Copied because the name could come from the sub-variable that RemoveSub takes away.
        std::string sub = evalCopy(data->sub, script, own);
        var->RemoveSub(sub.c_str());
    }
    return ActionResult::Done;
}

// AddSubVar

ActionDataAddSubVar::ActionDataAddSubVar(FileStream& stream) {
    name = stream.ReadString();
    sub = stream.ReadString();
    value = stream.ReadString();
}

std::unique_ptr<Action> ActionDataAddSubVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionAddSubVar>(this, owner);
}

// The variable is looked up first, so nothing is evaluated when it is missing. Both texts must be
// copies: the second evaluation may overwrite the result of the first.
ActionResult ActionAddSubVar::Execute(Script* script) {
    Script* own = Owner();
    Var* var = Script::FindVar(data->name.c_str(), script, own);
    if (!var) return ActionResult::Done;
    std::string value = evalCopy(data->value, script, own);
    std::string sub = evalCopy(data->sub, script, own);
    // Nothing here keeps the new variable; AddSub takes it over.
    var->AddSub(new Var(sub.c_str(), value.c_str()));
    return ActionResult::Done;
}

// AddSubVars

ActionDataAddSubVars::ActionDataAddSubVars(FileStream& stream) {
    name = stream.ReadString();
    // Counts texts, not pairs: two complete pairs are stored as 4.
    int32_t count = stream.ReadCount(1);
    pairs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) pairs.push_back(stream.ReadString());
}

std::unique_ptr<Action> ActionDataAddSubVars::CreateAction(Script* owner) const {
    return std::make_unique<ActionAddSubVars>(this, owner);
}

ActionResult ActionAddSubVars::Execute(Script* script) {
    Var* var = Script::FindVar(data->name.c_str(), script, Owner());
    if (!var) return ActionResult::Done;
    const auto& pairs = data->pairs;
    // Steps over name and value together. {"a", "1", "b"} adds "a" with "1" and then "b" with an
    // empty value; the bounds test below covers that odd last name.
    for (size_t i = 0; i < pairs.size(); i += 2) {
        const char* value = i + 1 < pairs.size() ? pairs[i + 1].c_str() : "";
        var->AddSub(new Var(pairs[i].c_str(), value));
    }
    return ActionResult::Done;
}

// GetVar

ActionDataGetVar::ActionDataGetVar(FileStream& stream) {
    reg = stream.ReadInt();
    path = ReadVarPath(stream);
}

std::unique_ptr<Action> ActionDataGetVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionGetVar>(this, owner);
}

// The result is stored even when it is null, so after a failed lookup the register does not go on
// naming an earlier variable.
ActionResult ActionGetVar::Execute(Script* script) {
    Script::SetRegister(data->reg, Script::FindVarPath(data->path, script, Owner()));
    return ActionResult::Done;
}

// GetSubVar

ActionDataGetSubVar::ActionDataGetSubVar(FileStream& stream) {
    reg = stream.ReadInt();
    mode = stream.ReadInt();
    path = ReadVarPath(stream);
}

std::unique_ptr<Action> ActionDataGetSubVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionGetSubVar>(this, owner);
}

// A missing variable leaves the register alone, while a variable without sub-variables sets it to
// null. Otherwise one pass over the list finds the smallest key.
ActionResult ActionGetSubVar::Execute(Script* script) {
    Var* var = Script::FindVarPath(data->path, script, Owner());
    if (!var) return ActionResult::Done;
    if (!var->subs.head) {
        Script::SetRegister(data->reg, nullptr);
        return ActionResult::Done;
    }
    // An unknown mode also leaves the register as it was.
    if (data->mode != 0 && data->mode != 1) return ActionResult::Done;
    Var* best = nullptr;
    int32_t bestKey = 0;
    // With the sub-variables "10" = "3" and "2" = "7", mode 0 picks "10", whose value is smaller,
    // and mode 1 picks "2". The test for no best yet accepts the first entry whatever its key, so
    // bestKey's starting 0 never competes. On equal keys the earlier entry stays.
    for (auto* n = var->subs.head; n; n = n->next) {
        int32_t key = ParseInt(data->mode == 0 ? n->value->value : n->value->name);
        if (!best || key < bestKey) {
            best = n->value;
            bestKey = key;
        }
    }
    Script::SetRegister(data->reg, best);
    return ActionResult::Done;
}

// GetSubVarAt

ActionDataGetSubVarAt::ActionDataGetSubVarAt(FileStream& stream) {
    reg = stream.ReadInt();
    path = ReadVarPath(stream);
    index = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGetSubVarAt::CreateAction(Script* owner) const {
    return std::make_unique<ActionGetSubVarAt>(this, owner);
}

ActionResult ActionGetSubVarAt::Execute(Script* script) {
    Script* own = Owner();
    Var* var = Script::FindVarPath(data->path, script, own);
    if (!var) return ActionResult::Done;
    if (!var->subs.head) {
        Script::SetRegister(data->reg, nullptr);
        return ActionResult::Done;
    }
    int32_t index = ParseInt(Script::Eval(data->index.c_str(), script, own));
    auto* n = var->subs.head;
    // Counts from 0. With three sub-variables, index 2 gives the last; 3 runs off the end and
    // leaves the register alone; a negative index never enters the loop and gives the first.
    for (int32_t i = 0; n && i < index; ++i) n = n->next;
    if (n) Script::SetRegister(data->reg, n->value);
    return ActionResult::Done;
}

// GetSubVarCount

ActionDataGetSubVarCount::ActionDataGetSubVarCount(FileStream& stream) {
    slot = stream.ReadInt();
    path = ReadVarPath(stream);
}

std::unique_ptr<Action> ActionDataGetSubVarCount::CreateAction(Script* owner) const {
    return std::make_unique<ActionGetSubVarCount>(this, owner);
}

ActionResult ActionGetSubVarCount::Execute(Script* script) {
    // A missing variable leaves the slot untouched, which a script can't tell from an unchanged
    // count.
    if (Var* var = Script::FindVarPath(data->path, script, Owner())) Script::SetSlotInt(data->slot, var->subs.count);
    return ActionResult::Done;
}

// ForeachSubVar

ActionDataForeachSubVar::ActionDataForeachSubVar(FileStream& stream) {
    path = ReadVarPath(stream);
    reg = stream.ReadInt();
    event = stream.ReadString();
}

std::unique_ptr<Action> ActionDataForeachSubVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionForeachSubVar>(this, owner);
}

// Takes handles to all sub-variables first, then raises the event for each. If there are a, b and
// c, and the handler for a deletes b and adds d, only a and c are visited.
ActionResult ActionForeachSubVar::Execute(Script* script) {
    Var* var = Script::FindVarPath(data->path, script, Owner());
    if (!var || !var->subs.head) return ActionResult::Done;
    // Handlers may remove sub-variables (the visited one included) or the
    // variable itself, or add new ones: walk what was there at the start.
    std::vector<Handle<Var>> visit;
    visit.reserve(static_cast<size_t>(var->subs.count));
    for (auto* n = var->subs.head; n; n = n->next) visit.push_back(n->value->GetHandle());
    // The record belongs to script data that a handler may delete.
    const std::string event = data->event;
    // From here on the loop works with locals and the script alone, not with the record or the
    // parent variable.
    const int32_t reg = data->reg;
    // Must be in place before the first event, because the loop goes on using the script after its
    // handlers have run.
    Script::WalkScope walk(script);
    for (const Handle<Var>& sub : visit) {
        Var* current = sub.get();
        if (!current) continue;
        // Once a handler has asked for the script's deletion, the remaining sub-variables get no
        // event.
        if (script->IsDeletePending()) break;
        // Set again for each event, since a handler may have put something else there. Afterwards
        // the register still names the last one visited.
        Script::SetRegister(reg, current);
        script->RaiseEvent(event.c_str());
    }
    return ActionResult::Done;
}

// CopyVar

ActionDataCopyVar::ActionDataCopyVar(FileStream& stream) {
    name = stream.ReadString();
    path = ReadVarPath(stream);
}

std::unique_ptr<Action> ActionDataCopyVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionCopyVar>(this, owner);
}

ActionResult ActionCopyVar::Execute(Script* script) {
    Script* own = Owner();
    // The destination must already exist; it is not created here, and without either side nothing
    // is copied.
    Var* destination = Script::FindVar(data->name.c_str(), script, own);
    Var* source = Script::FindVarPath(data->path, script, own);
    if (destination && source) destination->CopySubsFrom(source);
    return ActionResult::Done;
}

// SortVar

ActionDataSortVar::ActionDataSortVar(FileStream& stream) { name = stream.ReadString(); }

std::unique_ptr<Action> ActionDataSortVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionSortVar>(this, owner);
}

ActionResult ActionSortVar::Execute(Script* script) {
    // The new order is what GetSubVarAt and ForeachSubVar follow afterwards, and it decides ties
    // in GetSubVar.
    if (Var* var = Script::FindVar(data->name.c_str(), script, Owner())) var->SortSubs();
    return ActionResult::Done;
}

// Adds the record class of each action in this group, so a new one needs its own line here.
void RegisterVarActions(ActionRegistry& registry) {
    registry.Add<ActionDataGetVar>(ActionKind::GetVar);
    registry.Add<ActionDataForeachSubVar>(ActionKind::ForeachSubVar);
    registry.Add<ActionDataRemoveSubVar>(ActionKind::RemoveSubVar);
    registry.Add<ActionDataAddVar>(ActionKind::AddVar);
    registry.Add<ActionDataSetVar>(ActionKind::SetVar);
    registry.Add<ActionDataIfVar>(ActionKind::IfVar);
    registry.Add<ActionDataAddInventory>(ActionKind::AddInventory);
    registry.Add<ActionDataWaitVar>(ActionKind::WaitVar);
    registry.Add<ActionDataGetSubVar>(ActionKind::GetSubVar);
    registry.Add<ActionDataGetSubVarCount>(ActionKind::GetSubVarCount);
    registry.Add<ActionDataGetSubVarAt>(ActionKind::GetSubVarAt);
    registry.Add<ActionDataAddSubVar>(ActionKind::AddSubVar);
    registry.Add<ActionDataRemoveVar>(ActionKind::RemoveVar);
    registry.Add<ActionDataAddSubVars>(ActionKind::AddSubVars);
    registry.Add<ActionDataCopyVar>(ActionKind::CopyVar);
    registry.Add<ActionDataSortVar>(ActionKind::SortVar);
}
