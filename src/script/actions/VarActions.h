/*
 * Declares the variable actions as pairs: a record class that holds what was read from the stream,
 * and an action class that the record's CreateAction makes for an owner script. Execute does the
 * work with the running script and reads its parameters from the record. IfVar departs from this
 * because its record holds nested action lists that need their own copying, and WaitVar because
 * its action carries its own record. Actions pass results to later ones through numbered
 * registers, which name variables, and slots, which take numbers.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/Script.h"

// The variable actions: create, change, test, wait for, remove, enumerate,
// copy and sort variables and their sub-variables. Names are used literally;
// values are expressions evaluated with the running script and the owner.

class ActionDataAddVar : public ActionDataOf<ActionDataAddVar> {
public:
    explicit ActionDataAddVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
    // Evaluated when the action runs, not when it is read.
    std::string value;
};

// Adds to the running script, which need not be the owner.
class ActionAddVar : public ActionForOwner<ActionDataAddVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataAddInventory : public ActionDataOf<ActionDataAddInventory> {
public:
    explicit ActionDataAddInventory(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
};

// Adds a VarInventory where ActionAddVar adds a plain Var.
class ActionAddInventory : public ActionForOwner<ActionDataAddInventory> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetVar : public ActionDataOf<ActionDataSetVar> {
public:
    explicit ActionDataSetVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // An empty path makes the action do nothing.
    VarPath path;
    int32_t operation = 0;  // VarOp
    std::string value;
};

// Reports a path it can't resolve on the console, then lets the queue go on.
class ActionSetVar : public ActionForOwner<ActionDataSetVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// The comparison of the conditional action.
enum IfVarOperator : int32_t {
    // These numbers are read from the script data, so existing ones must keep their meaning. This
    // test and the next compare texts.
    kIfEqual = 0,
    kIfNotEqual = 1,
    // This test and the three after it compare the numbers parsed from both texts.
    kIfLess = 2,
    kIfGreater = 3,
    kIfLessOrEqual = 4,
    kIfGreaterOrEqual = 5,
    kIfSameVar = 6,  // both sides name existing variables of the same name
};

// Derives from ActionData directly and supplies its own copy constructor and Clone, because the
// two lists must be cloned. A member added here must be added to that constructor too, or copies
// will lose it.
class ActionDataIfVar : public ActionData {
public:
    explicit ActionDataIfVar(FileStream& stream);
    ActionDataIfVar(const ActionDataIfVar& other);
    std::unique_ptr<ActionData> Clone() const override;
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    VarPath path;
    int32_t op = 0;     // IfVarOperator
    // For the other operators this is an expression.
    std::string value;  // a variable name for kIfSameVar
    // Either list may be empty; choosing an empty one simply ends the action.
    ActionList thenActions;
    ActionList elseActions;
};

class ActionIfVar : public ActionForOwner<ActionDataIfVar> {
public:
    using ActionForOwner::ActionForOwner;
    // Runs a branch inline and answers with that run's result.
    ActionResult Execute(Script* script) override;
    // Changes nothing in the action, so it can be asked without running a branch.
    bool Holds(Script* script) const;
};

class ActionDataWaitVar : public ActionDataOf<ActionDataWaitVar> {
public:
    explicit ActionDataWaitVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // The name is looked up as written; the value below is an expression.
    std::string name;
    std::string value;
};

// Blocks its queue until the variable holds the value. It keeps a copy of
// its record: it can outlive the script data that holds the record.
class ActionWaitVar : public Action {
public:
    // Takes the record by reference and copies it, so the reference need not last beyond the call.
    ActionWaitVar(const ActionDataWaitVar& record, Script* owner);
    ActionResult Execute(Script* script) override;

    ActionDataWaitVar data;
    // Reads as null once the owner is deleted; the wait then goes on with the running script
    // alone.
    Handle<Script> owner;
    // Looked up again once the variable is deleted.
    Handle<Var> variable;
};

class ActionDataRemoveVar : public ActionDataOf<ActionDataRemoveVar> {
public:
    explicit ActionDataRemoveVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
};

// Looks in the owner first, where the other actions put the running script first.
class ActionRemoveVar : public ActionForOwner<ActionDataRemoveVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataRemoveSubVar : public ActionDataOf<ActionDataRemoveSubVar> {
public:
    explicit ActionDataRemoveSubVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    VarPath path;
    std::string sub;  // expression
};

// Does nothing when the path finds no variable, and then doesn't evaluate the name either.
class ActionRemoveSubVar : public ActionForOwner<ActionDataRemoveSubVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataAddSubVar : public ActionDataOf<ActionDataAddSubVar> {
public:
    explicit ActionDataAddSubVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
    std::string sub;    // expression
    std::string value;  // expression
};

// Adds to an existing variable only; it doesn't create the parent.
class ActionAddSubVar : public ActionForOwner<ActionDataAddSubVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataAddSubVars : public ActionDataOf<ActionDataAddSubVars> {
public:
    explicit ActionDataAddSubVars(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
    // Name, value, name, value, ... taken as written. A last name without
    // a value gets an empty one.
    std::vector<std::string> pairs;
};

// Adds the pairs in list order without evaluating them, so fixed contents need no escaping from
// expressions.
class ActionAddSubVars : public ActionForOwner<ActionDataAddSubVars> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataGetVar : public ActionDataOf<ActionDataGetVar> {
public:
    explicit ActionDataGetVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // The register that receives the variable, or null if none is found.
    int32_t reg = 0;
    VarPath path;
};

// Lets later actions reach the variable through a register instead of repeating the path.
class ActionGetVar : public ActionForOwner<ActionDataGetVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataGetSubVar : public ActionDataOf<ActionDataGetSubVar> {
public:
    explicit ActionDataGetSubVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t reg = 0;
    // Names and values are compared as numbers, so "10" comes after "9".
    int32_t mode = 0;  // 0: smallest value, 1: smallest name
    VarPath path;
};

// Tells two failures apart: no variable keeps the register, no sub-variables clears it.
class ActionGetSubVar : public ActionForOwner<ActionDataGetSubVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataGetSubVarAt : public ActionDataOf<ActionDataGetSubVarAt> {
public:
    explicit ActionDataGetSubVarAt(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t reg = 0;
    VarPath path;
    // Counted from 0, and evaluated only if there are sub-variables to choose from.
    std::string index;  // expression
};

class ActionGetSubVarAt : public ActionForOwner<ActionDataGetSubVarAt> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataGetSubVarCount : public ActionDataOf<ActionDataGetSubVarCount> {
public:
    explicit ActionDataGetSubVarCount(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // A slot, not a register: the result is a number.
    int32_t slot = 0;
    VarPath path;
};

// Writes the count only when the variable exists.
class ActionGetSubVarCount : public ActionForOwner<ActionDataGetSubVarCount> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataForeachSubVar : public ActionDataOf<ActionDataForeachSubVar> {
public:
    explicit ActionDataForeachSubVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    VarPath path;
    // Tells the handlers which sub-variable the event is about.
    int32_t reg = 0;
    // Raised in the running script, once for each sub-variable visited.
    std::string event;
};

// Visits the sub-variables there were when it started, in order; one that a
// handler deleted before its turn is passed over.
class ActionForeachSubVar : public ActionForOwner<ActionDataForeachSubVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataCopyVar : public ActionDataOf<ActionDataCopyVar> {
public:
    explicit ActionDataCopyVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    // A plain name, while the source can be a longer path.
    std::string name;  // destination
    VarPath path;      // source
};

// Needs both variables to exist; otherwise it ends without a message.
class ActionCopyVar : public ActionForOwner<ActionDataCopyVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSortVar : public ActionDataOf<ActionDataSortVar> {
public:
    explicit ActionDataSortVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
};

// Reorders the sub-variables in place; a missing variable is ignored.
class ActionSortVar : public ActionForOwner<ActionDataSortVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

// Registers all the record classes declared above.
void RegisterVarActions(ActionRegistry& registry);
