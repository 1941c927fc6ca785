#include "script/Script.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/Console.h"

namespace {

// How many groups run inside each other right now, across all scripts.
int32_t g_eventDepth = 0;
// Nested groups whose frame lies below this address are refused. The
// outermost group sets it to leave half the stack below it to the actions
// of the deepest group and what they call.
uintptr_t g_stackFloor = 0;
// Whether a refusal was logged since the outermost group began.
bool g_refusalLogged = false;
Script::ActionHook g_actionHook = nullptr;

// At most this much stack for nested groups, whatever the thread has.
constexpr uintptr_t kMaxGroupStack = 16u << 20;
// Without the thread's stack bounds, the depth is capped instead.
constexpr int32_t kFallbackDepth = 4096;

// The lowest address of the calling thread's stack, or 0 when unknown.
uintptr_t stackLow() {
    static thread_local uintptr_t low = [] {
        uintptr_t found = 0;
#if defined(__linux__)
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* address = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attr, &address, &size) == 0) found = reinterpret_cast<uintptr_t>(address);
            pthread_attr_destroy(&attr);
        }
#endif
        return found;
    }();
    return low;
}

uintptr_t frameAddress() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

// Runs of each group name now running, and the runs of that name made inside
// its outermost run. Only a group that runs itself again can branch without
// end; a for-each over any number of sub-variables, or a chain of different
// groups, grows with the content and is never counted.
struct Recursion {
    int32_t active = 0;
    int32_t runs = 0;
};
std::unordered_map<std::string, Recursion>& recursions() {
    static auto* map = new std::unordered_map<std::string, Recursion>;
    return *map;
}

bool refuse(const char* format, const std::string& group) {
    // One line per outermost group: a branching recursion refuses often.
    if (!g_refusalLogged) Console::Print(format, group.c_str());
    g_refusalLogged = true;
    return false;
}

}  // namespace

void Script::SetActionHook(ActionHook hook) { g_actionHook = hook; }

Script::Script() = default;

Script::~Script() {
    life_.cut();
    vars.DeleteAll();
    queue.DeleteAll();
    updates.DeleteAll();
    behaviour.reset();
    retiredBehaviour_.reset();
    data.reset();
}

Script::WalkScope::WalkScope(Script* script) : script_(script) { ++script_->walkDepth_; }

Script::WalkScope::~WalkScope() {
    if (--script_->walkDepth_ == 0 && script_->deletePending_) {
        // The destructor may raise a last event ("onEnd"): its actions run
        // and its walk must not delete the script a second time.
        script_->deletePending_ = false;
        script_->dying_ = true;
        delete script_;
    }
}

void Script::Delete(Script* script) {
    if (!script || script->deletePending_ || script->dying_) return;
    if (script->walkDepth_ > 0) {
        script->deletePending_ = true;
        script->life_.cut();
        return;
    }
    script->dying_ = true;
    delete script;
}

void Script::RaiseEvent(const char* name) {
    if (data) RunGroup(data->FindGroup(name), this, data);
}

void Script::RaiseEventFor(const char* name, Script* owner) {
    if (data) RunGroup(data->FindGroup(name), owner, data);
}

void Script::StartEvent(const char* name) {
    if (data) StartGroup(data->FindGroup(name));
}

namespace {

// Admits one more group run inside the others, or refuses it (logged once)
// below the stack floor or when a group has run itself too often. frame is
// the caller's frame address.
bool admitNestedRun(const std::string& name, uintptr_t frame) {
    if (g_eventDepth == 0) {
        g_refusalLogged = false;
        const uintptr_t low = stackLow();
        g_stackFloor = low && frame > low ? frame - std::min((frame - low) / 2, kMaxGroupStack) : 0;
    }
    if (g_stackFloor ? frame < g_stackFloor : g_eventDepth >= kFallbackDepth)
        return refuse("Events nested too deep, group [%s] not run", name);
    Recursion& recursion = recursions()[name];
    if (recursion.active > 0 && recursion.runs >= Script::kMaxRecursiveRuns)
        return refuse("Group [%s] runs itself too often, not run", name);
    if (recursion.active > 0) ++recursion.runs;
    return true;
}

// An admitted run, counted while it lasts.
struct NestedRun {
    explicit NestedRun(const std::string& name) : recursion(recursions()[name]) {
        ++g_eventDepth;
        ++recursion.active;
    }
    ~NestedRun() {
        if (--recursion.active == 0) recursion.runs = 0;
        if (--g_eventDepth == 0) recursions().clear();
    }
    Recursion& recursion;
};

}  // namespace

void Script::RunGroup(const ScriptGroupData* group, Script* owner, std::shared_ptr<const ScriptData> holder) {
    if (!group || group->records.empty()) return;
    if (!admitNestedRun(group->name, frameAddress())) return;
    NestedRun running(group->name);
    RunActions(group->records, owner, holder);
}

void Script::StepQueueNested(const char* groupName) {
    if (!queue.head) return;
    const std::string name = groupName ? groupName : "";
    if (!admitNestedRun(name, frameAddress())) return;
    NestedRun running(name);
    StepQueue();
}

ActionResult Script::RunActions(const ActionList& records, Script* owner,
                                const std::shared_ptr<const ScriptData>& holder) {
    WalkScope walk(this);
    const size_t count = records.size();
    // A script deleted meanwhile stays until its walks return, so the rest
    // of the group runs, as it does from a handler of one of its elements.
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<Action> action = records[i]->CreateAction(owner);
        if (!action) continue;
        action->recordHolder = holder;
        if (g_actionHook) g_actionHook();
        switch (action->Execute(this)) {
            case ActionResult::Done: break;
            case ActionResult::HandedOver: action.release(); break;
            case ActionResult::Running: AddToQueue(std::move(action)); break;
            case ActionResult::Blocking:
                AddToQueue(std::move(action));
                for (size_t j = i + 1; j < count; ++j) {
                    if (auto later = records[j]->CreateAction(owner)) {
                        later->recordHolder = holder;
                        AddToQueue(std::move(later));
                    }
                }
                return ActionResult::Done;
            case ActionResult::Return: return ActionResult::Return;
        }
    }
    return ActionResult::Done;
}

void Script::StartGroup(const ScriptGroupData* group) {
    if (!group) return;
    for (const auto& record : group->records) {
        if (auto action = record->CreateAction(this)) {
            action->recordHolder = data;
            AddToQueue(std::move(action));
        }
    }
}

void Script::AddToQueue(std::unique_ptr<Action> action) {
    if (action) queue.PushBack(action.release());
}

void Script::AddUpdate(std::unique_ptr<Action> action) {
    if (action) updates.PushBack(action.release());
}

void Script::SetBehaviour(std::unique_ptr<Action> action) {
    if (behaviour && behaviour.get() == updatingBehaviour_) retiredBehaviour_ = std::move(behaviour);
    behaviour = std::move(action);
    hasBehaviour = behaviour ? 1 : 0;
}

void Script::ClearBehaviour() {
    if (!behaviour) return;
    hasBehaviour = 0;
    if (behaviour.get() == updatingBehaviour_) retiredBehaviour_ = std::move(behaviour);
    behaviour.reset();
}

bool Script::UpdateBehaviour() {
    if (!behaviour) return false;
    WalkScope walk(this);
    Action* running = behaviour.get();
    Action* outer = updatingBehaviour_;
    updatingBehaviour_ = running;
    bool keep = running->Update();
    updatingBehaviour_ = outer;
    if (retiredBehaviour_.get() == running) {
        retiredBehaviour_.reset();
        keep = false;
    }
    return keep;
}

void Script::StepQueue() {
    if (!queue.head) return;
    WalkScope walk(this);
    for (auto* n = queue.head; n;) {
        Action* action = n->value;
        currentAction = action;
        if (g_actionHook) g_actionHook();
        ActionResult result = action->Execute(this);
        switch (result) {
            case ActionResult::Done:
            case ActionResult::Return:
                // After a Return the walk goes on: the queue keeps no border
                // between the groups it mixes.
                n = queue.EraseNode(n);
                break;
            case ActionResult::HandedOver: n = queue.RemoveNode(n); break;
            case ActionResult::Running: n = n->next; break;
            case ActionResult::Blocking: currentAction = nullptr; return;
        }
    }
    currentAction = nullptr;
}

void Script::StepUpdates() {
    if (!updatesEnabled || !updates.head) return;
    WalkScope walk(this);
    Action* outer = updating_;
    for (auto* n = updates.head; n && !deletePending_;) {
        Action* action = n->value;
        currentUpdate = action;
        updating_ = action;
        bool keep = action->Update();
        updating_ = outer;
        if (keep && currentUpdate == action) n = n->next;
        else n = updates.EraseNode(n);
    }
    currentUpdate = nullptr;
}

void Script::ClearQueue() {
    for (auto* n = queue.head; n;) {
        if (n->value == currentAction) n = n->next;
        else n = queue.EraseNode(n);
    }
}

void Script::ClearUpdates() {
    ++updateClears_;
    // Spares the entry inside its Update however often the list is cleared;
    // the walk erases it once that update returns.
    for (auto* n = updates.head; n;) {
        if (n->value == updating_) n = n->next;
        else n = updates.EraseNode(n);
    }
    currentUpdate = nullptr;
}

void Script::RemoveUpdate(Action* action) {
    if (!action) return;
    if (action == updating_) {
        currentUpdate = nullptr;
        return;
    }
    updates.DeleteValue(action);
}

void Script::ClearAll() {
    ClearQueue();
    ClearUpdates();
    ClearBehaviour();
}
