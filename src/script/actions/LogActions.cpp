/*
 * Reads the log records in their stored field order and makes an action for each. Fields that no
 * action uses are still read, because the stream has to end up just past the record. Only the
 * log-set action is given its record; the others are created empty and end at once.
 */
#include "script/actions/LogActions.h"

#include "core/Console.h"
#include "core/FileStream.h"
#include "core/Globals.h"

ActionDataLog::ActionDataLog(FileStream& stream) {
    mode = stream.ReadInt();
    x = stream.ReadInt();
    y = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataLog::CreateAction(Script* owner) const { return std::make_unique<ActionLog>(); }

ActionDataLogObject::ActionDataLogObject(FileStream& stream) {
    object = stream.ReadString();
    x = stream.ReadInt();
    y = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataLogObject::CreateAction(Script* owner) const {
    return std::make_unique<ActionLogObject>();
}

ActionDataLogVar::ActionDataLogVar(FileStream& stream) {
    variable = stream.ReadString();
    x = stream.ReadInt();
    y = stream.ReadInt();
    // Stored after the two numbers, so it must be read last.
    format = stream.ReadString();
}

std::unique_ptr<Action> ActionDataLogVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionLogVar>();
}

ActionDataLogInfo::ActionDataLogInfo(FileStream& stream) {
    first = stream.ReadString();
    second = stream.ReadString();
}

std::unique_ptr<Action> ActionDataLogInfo::CreateAction(Script* owner) const {
    return std::make_unique<ActionLogInfo>();
}

ActionDataLogGlobal::ActionDataLogGlobal(FileStream& stream) {
    first = stream.ReadString();
    second = stream.ReadString();
}

std::unique_ptr<Action> ActionDataLogGlobal::CreateAction(Script* owner) const {
    return std::make_unique<ActionLogGlobal>();
}

ActionDataLogSet::ActionDataLogSet(FileStream& stream) {
    mode = stream.ReadInt();
    int32_t count = stream.ReadCount(1);
    args.reserve(static_cast<size_t>(count));
    // The arguments are read whatever the mode is, so a record with an unused mode still leaves
    // the stream in the right place.
    for (int32_t i = 0; i < count; ++i) args.push_back(stream.ReadString());
}

std::unique_ptr<Action> ActionDataLogSet::CreateAction(Script* owner) const {
    // The action keeps this pointer, so the record must outlive it.
    return std::make_unique<ActionLogSet>(this);
}

ActionResult ActionLogSet::Execute(Script* script) {
    // The empty test also guards args[0] below. With mode 0 and an argument that evaluates to "2",
    // fontIndex becomes 2; with mode 1 nothing changes.
    if (data->args.empty() || data->mode != ActionDataLogSet::kConsoleFont) return ActionResult::Done;
    int32_t index = ParseInt(Script::EvalIn(data->args[0].c_str(), script));
    if (g_console) g_console->fontIndex = index;
    return ActionResult::Done;
}

void RegisterLogActions(ActionRegistry& registry) {
    registry.Add<ActionDataLogInfo>(ActionKind::LogInfo);
    registry.Add<ActionDataLog>(ActionKind::Log);
    registry.Add<ActionDataLogObject>(ActionKind::LogObject);
    registry.Add<ActionDataLogGlobal>(ActionKind::LogGlobal);
    registry.Add<ActionDataLogSet>(ActionKind::LogSet);
    registry.Add<ActionDataLogVar>(ActionKind::LogVar);
}
