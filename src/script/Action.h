#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/ActionKind.h"
#include "script/Handle.h"

class FileStream;
class Script;
class ScriptData;

// What Action::Execute tells the runner that called it.
enum class ActionResult : int32_t {
    Done = 0,        // finished: the runner deletes it
    HandedOver = 1,  // lives elsewhere now: the runner forgets it
    Running = 2,     // not finished: stays in (or goes to) the queue
    Blocking = 3,    // as Running, and nothing queued after it runs first
    Return = 4,      // ends the group being run; the runner deletes it
};

// A runtime action: made from its record each time the record runs.
class Action {
public:
    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // script is the running script.
    virtual ActionResult Execute(Script* script) { return ActionResult::Done; }
    // Once per frame while in an update list or a behaviour; true keeps it.
    virtual bool Update() { return false; }

    // Lets the remove-update action find an update again (follow: 69,
    // look-around: 111).
    int32_t kind = -1;
    // The script data that holds this action's record, set by the runner
    // that made it: a queued or handed-over action keeps its record alive
    // after the script it came from is gone.
    std::shared_ptr<const ScriptData> recordHolder;
};

// An action record as read from a content file. Records never change once
// read and belong to their group.
class ActionData {
public:
    ActionData() = default;
    virtual ~ActionData() = default;

    virtual std::unique_ptr<ActionData> Clone() const = 0;
    virtual std::unique_ptr<Action> CreateAction(Script* owner) const = 0;

    // The factory: the kind, then that kind's fields. An unknown kind is
    // fatal: "Can't create action with index[%d]".
    static std::unique_ptr<ActionData> Load(FileStream& stream);

protected:
    ActionData(const ActionData&) = default;
    ActionData& operator=(const ActionData&) = default;
};

using ActionList = std::vector<std::unique_ptr<ActionData>>;

// Gives a record class its Clone from its copy constructor, which must copy
// every field (std::string and ActionList members do; use CloneActions).
template <class Derived>
class ActionDataOf : public ActionData {
public:
    std::unique_ptr<ActionData> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Runtime bases: the record the action was made from, and the owner it was
// created with. The owner is held by handle: an action can outlive it.
template <class Record>
class ActionFor : public Action {
public:
    explicit ActionFor(const Record* record) : data(record) {}

protected:
    const Record* data;
};

template <class Record>
class ActionForOwner : public ActionFor<Record> {
public:
    ActionForOwner(const Record* record, Script* ownerScript);

protected:
    // Null once the owner script is gone.
    Script* Owner() const { return owner.get(); }
    Handle<Script> owner;
};

// A variable name and then sub-variable names, one per text.
using VarPath = std::vector<std::string>;

// Field readers shared by the record classes.
float MillisecondsToSeconds(int32_t milliseconds);
float ReadMilliseconds(FileStream& stream);
// A negative count is a corrupt file.
VarPath ReadVarPath(FileStream& stream);
// A count below 1 gives an empty list.
ActionList ReadActionList(FileStream& stream);
ActionList CloneActions(const ActionList& list);

// Maps each kind to the reader of its record. Each family of actions adds its
// kinds in its own registration function, listed in ActionFamilies.cpp.
class ActionRegistry {
public:
    using Reader = std::unique_ptr<ActionData> (*)(FileStream& stream);

    // Registering a kind twice, or one that does not exist, is a program
    // fault and aborts.
    void Register(ActionKind kind, Reader reader);
    template <class Record>
    void Add(ActionKind kind) {
        Register(kind, [](FileStream& s) -> std::unique_ptr<ActionData> { return std::make_unique<Record>(s); });
    }
    Reader Find(int32_t kind) const;
    bool Has(int32_t kind) const { return Find(kind) != nullptr; }

    // The registry with every family registered.
    static ActionRegistry& Get();

private:
    std::array<Reader, kMaxActionKind + 1> readers_{};
};

// Defined in script/actions/ActionFamilies.cpp.
void RegisterActionFamilies(ActionRegistry& registry);
