#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/Script.h"

// A test action record: each run makes an action that logs "<name>" on every
// Execute ("<name>.u" on every Update) and returns the results of its script
// in turn (the last one repeats). An optional hook runs inside Execute or
// Update, before the result is returned.
struct ScriptedLog {
    std::vector<std::string> lines;
    int32_t created = 0;
    int32_t deleted = 0;
    std::string Joined() const {
        std::string s;
        for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

class ScriptedActionData : public ActionDataOf<ScriptedActionData> {
public:
    ScriptedActionData(std::string actionName, std::vector<ActionResult> executeResults, ScriptedLog* actionLog)
        : name(std::move(actionName)), results(std::move(executeResults)), log(actionLog) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;
    std::vector<ActionResult> results;
    std::vector<bool> updateResults;  // empty: Update returns false
    std::function<void(Action* self, Script* running, Script* owner)> onExecute;
    std::function<void()> onUpdate;
    ScriptedLog* log;
};

class ScriptedAction : public Action {
public:
    ScriptedAction(const ScriptedActionData* record, Script* ownerScript) : data(record), owner(ownerScript) {
        ++data->log->created;
    }
    ~ScriptedAction() override { ++data->log->deleted; }
    ActionResult Execute(Script* script) override {
        data->log->lines.push_back(data->name);
        if (data->onExecute) data->onExecute(this, script, owner);
        size_t i = executions++;
        if (data->results.empty()) return ActionResult::Done;
        return data->results[i < data->results.size() ? i : data->results.size() - 1];
    }
    bool Update() override {
        data->log->lines.push_back(data->name + ".u");
        if (data->onUpdate) data->onUpdate();
        size_t i = updates++;
        if (data->updateResults.empty()) return false;
        return data->updateResults[i < data->updateResults.size() ? i : data->updateResults.size() - 1];
    }

    const ScriptedActionData* data;
    Script* owner;
    size_t executions = 0;
    size_t updates = 0;
};

inline std::unique_ptr<Action> ScriptedActionData::CreateAction(Script* owner) const {
    return std::make_unique<ScriptedAction>(this, owner);
}

// Groups built in code from scripted records.
inline ScriptGroupData* AddGroup(Script& script, const std::string& name) {
    if (!script.data) script.data = std::make_unique<ScriptData>();
    script.data->groups.push_back(std::make_unique<ScriptGroupData>(name, 0));
    return script.data->groups.back().get();
}

inline ScriptedActionData& AddScripted(ScriptGroupData* group, const std::string& name, ScriptedLog* log,
                                       std::vector<ActionResult> results = {}) {
    auto record = std::make_unique<ScriptedActionData>(name, std::move(results), log);
    ScriptedActionData& ref = *record;
    group->records.push_back(std::move(record));
    return ref;
}

// The names of the scripted actions in a list, in order.
inline std::string ListNames(const List<Action>& list) {
    std::string s;
    for (auto* n = list.head; n; n = n->next) {
        auto* a = dynamic_cast<ScriptedAction*>(n->value);
        s += (s.empty() ? "" : " ") + (a ? a->data->name : std::string("?"));
    }
    return s;
}
