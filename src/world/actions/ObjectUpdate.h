#pragma once
#include <memory>
#include <string>

#include "core/FileStream.h"
#include "script/Script.h"
#include "world/Object.h"

// The record of a per-frame object action whose one field names the object
// it acts on (an object reference). Each kind names its own record class
// after it (Self), so a record read from a file tells its kind by its type.
template <class Self, class Runtime>
class ActionDataObjectUpdate : public ActionDataOf<Self> {
public:
    explicit ActionDataObjectUpdate(FileStream& stream) : object(stream.ReadString()) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override { return std::make_unique<Runtime>(object); }

    std::string object;
};

// A per-frame action of an object. Executing it finds the object its
// reference names (the running script standing in for the owner too) and
// hands it to that object's update list; a reference to nothing makes it do
// nothing. It keeps its own copy of what it needs from its record: a handler
// of another object's script may install it, and that script may go first.
class ObjectUpdateAction : public Action {
public:
    explicit ObjectUpdateAction(std::string reference) : reference_(std::move(reference)) {}
    ActionResult Execute(Script* running) override;

protected:
    // Decides whether the action joins, with null when the reference names
    // no object; false leaves it to the runner, which deletes it. What may
    // end the program belongs here, before the update list owns the action.
    virtual bool CanJoin(Object* acting, Script* running) { return acting != nullptr; }
    // Called once the object is found, before the action joins its list.
    virtual void Joined(Object& acting) {}
    // Null once the object is gone (its update list, and this, go with it).
    Object* Acting() const { return object_.get(); }

private:
    ObjectHandle object_;
    std::string reference_;
};
