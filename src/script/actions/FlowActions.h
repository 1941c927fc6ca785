/*
 * Splits every flow action into a record, built from the script stream, and a runtime action that
 * the record's const CreateAction makes. Progress such as elapsed time or a started flag lives in
 * the runtime action, so one record can make several actions that don't disturb each other.
 * Actions with such progress hold their record by value and reach scripts and variables through
 * handles, which give null once the target has gone. The others derive from ActionFor or
 * ActionForOwner and read the record through a pointer, or need no record data at all.
 */
#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"

// Flow and timing: running groups now or later, clearing, exit, waits,
// whole-second counters, periodic events, random numbers, time stamps and
// return. Actions that stay queued or updated keep a copy of their record,
// since they can outlive the script data that holds it.

class ActionDataExecute : public ActionDataOf<ActionDataExecute> {
public:
    explicit ActionDataExecute(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string target;
    std::string source;
    uint8_t blocking = 0;
    std::string delay;  // expression, milliseconds
    std::string group;  // not evaluated
};

class ActionExecute : public Action {
public:
    // Takes the owner as well as the record, since the action may run its group after a delay,
    // when the code that created it has long returned.
    ActionExecute(const ActionDataExecute& record, Script* owner);
    ActionResult Execute(Script* script) override;

    ActionDataExecute data;
    // A handle, not a raw pointer: the owner can be destroyed while the action is still queued, so
    // get it anew and test for null on each use.
    Handle<Script> owner;
    uint8_t started = 0;
    // The number that belongs to the expression text in data.delay; the two share a name but not a
    // type.
    float delay = 0;
    float elapsed = 0;
};

class ActionDataClear : public ActionDataOf<ActionDataClear> {
public:
    explicit ActionDataClear(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t code = 0;
};

// Keeps only a pointer to its record and no progress of its own, so the record must stay alive
// until Execute has returned.
class ActionClear : public ActionFor<ActionDataClear> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

class ActionDataExit : public ActionDataOf<ActionDataExit> {
public:
    // Takes the stream for the sake of a uniform constructor but reads nothing: this kind stores
    // no fields, and a read here would swallow bytes of whatever comes next.
    explicit ActionDataExit(FileStream& stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionExit : public Action {
public:
    ActionResult Execute(Script* script) override;
};

class ActionDataWait : public ActionDataOf<ActionDataWait> {
public:
    explicit ActionDataWait(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string delay;  // expression, milliseconds
};

// Overrides Execute but not Update, so the fields below are what carries the wait from one call to
// the next.
class ActionWait : public Action {
public:
    explicit ActionWait(const ActionDataWait& record) : data(record) {}
    ActionResult Execute(Script* script) override;

    ActionDataWait data;
    uint8_t started = 0;
    float delay = 0;
    float elapsed = 0;
};

class ActionDataWaitFrame : public ActionDataOf<ActionDataWaitFrame> {
public:
    explicit ActionDataWaitFrame(FileStream& stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionWaitFrame : public Action {
public:
    ActionResult Execute(Script* script) override;

    // Starts set, the reverse of the started flags above: a fresh action still has its frame to
    // wait for.
    uint8_t pending = 1;
};

class ActionDataStopper : public ActionDataOf<ActionDataStopper> {
public:
    explicit ActionDataStopper(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string variable;
    std::string tickEvent;
    std::string endEvent;
    uint8_t once = 0;
};

// Counts a variable down by one each whole second.
class ActionStopper : public Action {
public:
    explicit ActionStopper(const ActionDataStopper& record) : data(record) {}
    ActionResult Execute(Script* script) override;
    // Ends once the variable is deleted.
    bool Update() override;

    // The whole record is copied, event names included, because ticks go on after the group that
    // started them has finished.
    ActionDataStopper data;
    Handle<Script> script;
    // The variable itself, where data.variable is only its name. Holding a handle is what lets
    // Update notice the deletion.
    Handle<Var> variable;
    // Time gathered towards the next whole second; it has to survive between updates, as one
    // update usually covers far less than a second.
    float elapsed = 0;
    uint8_t active = 0;
};

class ActionDataTimer : public ActionDataOf<ActionDataTimer> {
public:
    explicit ActionDataTimer(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string variable;
    std::string tickEvent;
};

// Counts a variable up by one each whole second.
class ActionTimer : public Action {
public:
    explicit ActionTimer(const ActionDataTimer& record) : data(record) {}
    ActionResult Execute(Script* script) override;
    // Ends once the variable is deleted.
    bool Update() override;

    ActionDataTimer data;
    Handle<Script> script;
    Handle<Var> variable;
    float elapsed = 0;
};

class ActionDataSchedule : public ActionDataOf<ActionDataSchedule> {
public:
    explicit ActionDataSchedule(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // A plain number fixed when the record is read, unlike the delays above, which are expressions
    // in milliseconds: one and a half seconds is 1.5 here but 1500 there.
    float period = 0;  // seconds
    std::string event;
};

// Raises its event every period until a handler answers "Stop" in "vs".
class ActionSchedule : public Action {
public:
    explicit ActionSchedule(const ActionDataSchedule& record) : data(record) {}
    ActionResult Execute(Script* script) override;
    bool Update() override;

    ActionDataSchedule data;
    Handle<Script> script;
    float elapsed = 0;
};

class ActionDataRandom : public ActionDataOf<ActionDataRandom> {
public:
    explicit ActionDataRandom(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string variable;
    // Both bounds stay text in the record, so their values can differ from one run of the action
    // to the next.
    std::string min;  // expression
    std::string max;  // expression
};

class ActionRandom : public ActionForOwner<ActionDataRandom> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataGenUnique : public ActionDataOf<ActionDataGenUnique> {
public:
    explicit ActionDataGenUnique(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string variable;
};

class ActionGenUnique : public ActionForOwner<ActionDataGenUnique> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataReturn : public ActionDataOf<ActionDataReturn> {
public:
    explicit ActionDataReturn(FileStream& stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionReturn : public Action {
public:
    // The result is the whole action: Return instead of Done is how the caller learns that it
    // should not simply go on to the next action.
    ActionResult Execute(Script* script) override { return ActionResult::Return; }
};

void RegisterFlowActions(ActionRegistry& registry);
