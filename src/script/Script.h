#pragma once
#include <cstdint>
#include <memory>

#include "core/List.h"
#include "script/Action.h"
#include "script/Handle.h"
#include "script/ScriptData.h"
#include "script/Var.h"

// The scratch texts shared by every script: "v0" to "v9", "vs" and the
// result slot that computed values pass through.
enum ScratchSlot : int32_t {
    kSlotVs = 10,
    kSlotResult = 11,
    kSlotCount = 12,
};
constexpr int32_t kScratchSize = 32;  // 31 characters and the terminator
constexpr int32_t kRegisterCount = 10;  // "V0" to "V9"

// Everything that runs script: its event groups, variables, a queue of
// actions still running, an update list and one behaviour.
class Script {
public:
    Script();
    virtual ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // One frame of the script; the base does nothing.
    virtual bool Update() { return false; }
    virtual void Draw() {}
    // The screen whose variables the "&" scope reaches; GUI scripts override.
    virtual Script* GetScreen() { return nullptr; }
    // An object of this script's world by id; levels override.
    virtual Script* GetObjectScript(int32_t id) { return nullptr; }

    // Runs this script's group of that name now (owner: this script, or the
    // given one). A missing group or script data runs nothing.
    void RaiseEvent(const char* name);
    void RaiseEventFor(const char* name, Script* owner);
    // Queues the group's actions without running them.
    void StartEvent(const char* name);
    // Runs a group (of any script's data) on this script now. holder is the
    // script data the group belongs to: actions left queued or handed over
    // keep it alive. Pass it whenever the group is another script's.
    void RunGroup(const ScriptGroupData* group, Script* owner, std::shared_ptr<const ScriptData> holder);
    ActionResult RunActions(const ActionList& records, Script* owner, const std::shared_ptr<const ScriptData>& holder);
    void StartGroup(const ScriptGroupData* group);

    void AddToQueue(std::unique_ptr<Action> action);
    void AddUpdate(std::unique_ptr<Action> action);
    // For actions that hand themselves over from Execute: `this` goes to the
    // update list and the action returns HandedOver.
    void AddUpdate(Action* self) { AddUpdate(std::unique_ptr<Action>(self)); }
    void SetBehaviour(std::unique_ptr<Action> action);
    // Updates the behaviour; one replaced or cleared meanwhile is deleted
    // after its update returns. False when there is none or it ended.
    bool UpdateBehaviour();

    void StepQueue();
    // A queue step made from inside a running group (a projectile's first
    // step): counted and refused like a nested group of that name.
    void StepQueueNested(const char* groupName);
    void StepUpdates();

    void ClearQueue();
    void ClearUpdates();
    void ClearBehaviour();
    void ClearAll();
    // How often the update list has been cleared: an action that runs content
    // before joining the list learns whether it would have been cleared.
    uint32_t UpdateClears() const { return updateClears_; }
    // Takes one action out of the update list and deletes it; the one being
    // updated now is erased as soon as its update returns.
    void RemoveUpdate(Action* action);

    Handle<Script> GetHandle() const { return life_.handle(); }

    // Deletes a script, or, while one of its own walks runs, marks it and
    // deletes it when the outermost walk returns. Handles read null at once.
    static void Delete(Script* script);
    bool IsDeletePending() const { return deletePending_; }
    // Inside its destructor, reached through Delete: a last event may run,
    // and another Delete does nothing.
    bool IsDying() const { return dying_; }
    struct Deleter {
        void operator()(Script* script) const { Script::Delete(script); }
    };
    template <class T>
    using Owned = std::unique_ptr<T, Deleter>;

    // Keeps the script alive across a walk over it; subclass updates that go
    // on after StepQueue/StepUpdates hold one for their whole body.
    class WalkScope {
    public:
        explicit WalkScope(Script* script);
        ~WalkScope();
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        Script* script_;
    };

    // Variable scopes and expressions. script is the running script, owner
    // the action's owner (either may be null).
    static Var* FindVar(const char* name, Script* script, Script* owner);
    static Var* FindVarIn(const char* name, Script* script) { return FindVar(name, script, script); }
    // Matches names of equal length that agree from the second character on;
    // a miss prints "Can't find var [%s]". A null list finds nothing.
    static Var* FindVarInList(const char* name, const List<Var>* list);
    static Var* FindVarPath(const VarPath& names, Script* script, Script* owner);
    // The returned text is a variable's value, a scratch text or the text
    // itself; it is valid until that storage changes.
    static const char* Eval(const char* text, Script* script, Script* owner);
    static const char* EvalIn(const char* text, Script* script) { return Eval(text, script, script); }
    static const char* EvalPath(const VarPath& names, Script* script, Script* owner);
    static void SetVar(const char* name, const char* text, Script* script, Script* owner);
    static void ApplyVar(const char* name, const char* text, int32_t op, Script* script, Script* owner);
    static void SetSlotVar(const char* name, const char* text, Script* script, Script* owner);
    static void ApplySlotVar(const char* name, const char* text, int32_t op, Script* script, Script* owner);
    // Adds the variable to the list its name's first character selects ("#",
    // "$", "%", "&"); returns it, or null after deleting it when the name
    // selects no list.
    static Var* AddVar(std::unique_ptr<Var> var, Script* script);
    static void RemoveVar(Var* var, Script* script);
    // The list a scope character selects, or null.
    static List<Var>* ScopeList(char scope, Script* script, Script* owner);

    // Registers "V0" to "V9": references that read null once their variable
    // is deleted. Out-of-range indexes read null and write nothing.
    static Var* GetRegister(int32_t index);
    static void SetRegister(int32_t index, Var* var);
    // The register a name names ("V" and a digit), or -1.
    static int32_t RegisterIndex(const char* name);

    // Scratch texts. A slot index outside 0 to 11 reads an empty text and
    // writes nothing; texts are cut to 31 characters.
    static const char* GetSlot(int32_t slot);
    static const char* SetSlotInt(int32_t slot, int32_t value);
    static const char* SetSlotText(int32_t slot, const char* text);
    // The slot a name names ("v" and a digit or "s"), or -1.
    static int32_t SlotIndex(const char* name);
    // Slots 0 to 10 empty (the clear action).
    static void ClearSlots();
    // Registers and slots empty, as at start.
    static void ResetShared();

    // The script the "#" scope reaches: the level constructor sets it along
    // with the current level, its destructor clears it.
    static void SetLevelScript(Script* level);
    static Script* LevelScript();

    // Called before each action a group or queue executes. A hook that does
    // not return ends the run as a fatal error would (the fuzz targets end
    // runaway content so once it has spent their budget).
    using ActionHook = void (*)();
    static void SetActionHook(ActionHook hook);

    // Shared with the actions made from its records (Action::recordHolder).
    std::shared_ptr<ScriptData> data;
    List<Var> vars;
    List<Action> queue;
    Action* currentAction = nullptr;
    uint8_t updatesEnabled = 1;
    List<Action> updates;
    Action* currentUpdate = nullptr;
    uint8_t hasBehaviour = 0;
    std::unique_ptr<Action> behaviour;

    // Groups nest as deep as half the stack left below the outermost one
    // holds; a deeper one is not run and a line goes to the log.
    // Inside the outermost run of a group, at most this many further runs of
    // a group of that name: a group that runs itself twice would otherwise
    // branch without end. Only such runs count.
    static constexpr int32_t kMaxRecursiveRuns = 1 << 18;

private:
    void finishWalk();

    // The update-list entry whose Update is running: clears spare it, while
    // currentUpdate going null tells the walk to erase it afterwards.
    Action* updating_ = nullptr;
    uint32_t updateClears_ = 0;
    int32_t walkDepth_ = 0;
    bool deletePending_ = false;
    bool dying_ = false;
    Action* updatingBehaviour_ = nullptr;
    std::unique_ptr<Action> retiredBehaviour_;
    Lifeline<Script> life_{this};
};

template <class Record>
ActionForOwner<Record>::ActionForOwner(const Record* record, Script* ownerScript) : ActionFor<Record>(record) {
    if (ownerScript) owner = ownerScript->GetHandle();
}
