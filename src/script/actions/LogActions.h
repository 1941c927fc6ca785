#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/Script.h"

// The log family. Content scripts carry these records, so they are read like
// any other; only the log-set action does anything: it picks the console
// font that the console takes at the end of start-up.

class ActionDataLog : public ActionDataOf<ActionDataLog> {
public:
    explicit ActionDataLog(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t mode = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class ActionDataLogObject : public ActionDataOf<ActionDataLogObject> {
public:
    explicit ActionDataLogObject(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t x = 0;
    int32_t y = 0;
};

class ActionDataLogVar : public ActionDataOf<ActionDataLogVar> {
public:
    explicit ActionDataLogVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string variable;
    int32_t x = 0;
    int32_t y = 0;
    std::string format;
};

// The shape of the info and global records.
class ActionDataLogInfo : public ActionDataOf<ActionDataLogInfo> {
public:
    explicit ActionDataLogInfo(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string first;
    std::string second;
};

class ActionDataLogGlobal : public ActionDataOf<ActionDataLogGlobal> {
public:
    explicit ActionDataLogGlobal(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string first;
    std::string second;
};

class ActionDataLogSet : public ActionDataOf<ActionDataLogSet> {
public:
    static constexpr int32_t kConsoleFont = 0;

    explicit ActionDataLogSet(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t mode = 0;
    std::vector<std::string> args;
};

// Runtime classes of the five that do nothing: the base Execute ends them.
class ActionLog : public Action {};
class ActionLogObject : public Action {};
class ActionLogVar : public Action {};
class ActionLogInfo : public Action {};
class ActionLogGlobal : public Action {};

class ActionLogSet : public ActionFor<ActionDataLogSet> {
public:
    using ActionFor::ActionFor;
    ActionResult Execute(Script* script) override;
};

void RegisterLogActions(ActionRegistry& registry);
