#include "script/actions/ProcessActions.h"

#include <array>

#include "core/Console.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Game.h"

namespace {

std::array<ActionProcess::Factory, kProcessKindCount>& factories() {
    static std::array<ActionProcess::Factory, kProcessKindCount> table;
    return table;
}

// Levels and screens whose process action went away without them. They are
// kept, never destroyed, as at exit: destroying them would run their "onEnd".
std::vector<Script*>& abandoned() {
    static auto* list = new std::vector<Script*>;
    return *list;
}

// What was still abandoned when a run ended: never deleted.
std::vector<Script*>& keptForGood() {
    static auto* list = new std::vector<Script*>;
    return *list;
}

}  // namespace

// Process

ActionDataProcess::ActionDataProcess(FileStream& stream) {
    processKind = stream.ReadInt();
    file = stream.ReadString();
    name = stream.ReadString();
}

std::unique_ptr<Action> ActionDataProcess::CreateAction(Script* owner) const {
    return std::make_unique<ActionProcess>(*this);
}

void ActionProcess::SetFactory(int32_t kind, Factory factory) {
    if (kind >= 0 && kind < kProcessKindCount) factories()[static_cast<size_t>(kind)] = std::move(factory);
}

ActionProcess* ActionProcess::Find(const char* processName) {
    if (!g_game || !processName) return nullptr;
    for (auto* n = g_game->updates.head; n; n = n->next) {
        auto* process = dynamic_cast<ActionProcess*>(n->value);
        if (process && process->name == processName) return process;
    }
    return nullptr;
}

void ActionProcess::DeleteAbandoned() {
    // Deleting one may abandon the processes its own lists held.
    std::vector<Script*>& list = abandoned();
    while (!list.empty()) {
        Script* script = list.back();
        list.pop_back();
        Script::Delete(script);
    }
}

void ActionProcess::KeepAbandonedForGood() {
    std::vector<Script*>& list = abandoned();
    keptForGood().insert(keptForGood().end(), list.begin(), list.end());
    list.clear();
}

ActionProcess::ActionProcess(const ActionDataProcess& record)
    : processKind(record.processKind), file(record.file), name(record.name) {}

ActionProcess::~ActionProcess() {
    life_.cut();
    if (process) abandoned().push_back(process);
}

ActionResult ActionProcess::Execute(Script* script) {
    owner = script ? script->GetHandle() : Handle<Script>();
    Handle<ActionProcess> self = life_.handle();
    CreateProcess();
    // The new process's "onInit" cannot reach this action yet: it is in no
    // list. Without a game there is no list to join.
    if (!self || !g_game) return ActionResult::Done;
    g_game->AddUpdate(this);
    return ActionResult::HandedOver;
}

void ActionProcess::CreateProcess() {
    // An owner that has gone (a level that started a screen, then stopped)
    // leaves the name it last gave: without it "%" and "@" names would be
    // their own text.
    if (Script* script = owner.get(); script || !evaluated) {
        fileName = Script::Eval(file.c_str(), script, script);
        evaluated = true;
    }
    // A copy: a restart from the new process's "onInit" sets the name again.
    const std::string built = fileName;
    CreateProcessFrom(built);
}

void ActionProcess::CreateProcessFrom(const std::string& fileName) {
    if (processKind < 0 || processKind >= kProcessKindCount) return;
    const Factory& factory = factories()[static_cast<size_t>(processKind)];
    if (!factory) return;
    Handle<ActionProcess> self = life_.handle();
    Script* built = factory(fileName);
    if (!self) {
        // The new process's "onInit" cleared the game's update list, and
        // this action with it.
        if (built) abandoned().push_back(built);
        return;
    }
    // A restart from inside that "onInit" built one already: the later
    // build wins.
    DeleteProcess();
    process = built;
}

void ActionProcess::DeleteProcess() {
    Script* old = process;
    process = nullptr;
    Script::Delete(old);
}

void ActionProcess::Restart() {
    DeleteProcess();
    CreateProcess();
}

void ActionProcess::Replace(const std::string& fileName) {
    DeleteProcess();
    CreateProcessFrom(fileName);
}

bool ActionProcess::Update() {
    if (stopping) {
        DeleteProcess();
        return false;
    }
    if (running && process) {
        // A restart or replace from the process's own scripts swaps
        // `process` during its update; the new one is drawn.
        if (!paused) process->Update();
        if (process) process->Draw();
    }
    return true;
}

// SetProcess

ActionDataSetProcess::ActionDataSetProcess(FileStream& stream) {
    name = stream.ReadString();
    command = stream.ReadInt();
    int32_t count = stream.ReadCount(1);
    arguments.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) arguments.push_back(stream.ReadString());
}

std::unique_ptr<Action> ActionDataSetProcess::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetProcess>(this, owner);
}

ActionResult ActionSetProcess::Execute(Script* script) {
    ActionProcess* process = ActionProcess::Find(data->name.c_str());
    if (!process) {
        Console::Print("Can't find process [%s]", data->name.c_str());
        return ActionResult::Done;
    }
    const std::vector<std::string>& args = data->arguments;
    switch (data->command) {
        case kProcessRun:
            if (!args.empty()) process->running = args[0] == "true" ? 1 : 0;
            break;
        case kProcessPause:
            if (!args.empty()) process->paused = args[0] == "true" ? 1 : 0;
            break;
        case kProcessRestart: process->Restart(); break;
        case kProcessStop: process->stopping = 1; break;
        case kProcessReplace:
            if (!args.empty()) process->Replace(Script::Eval(args[0].c_str(), script, script));
            break;
        default: break;
    }
    // The record may have gone with a process restarted from its own script
    // data: touch nothing after the command.
    return ActionResult::Done;
}

void RegisterProcessActions(ActionRegistry& registry) {
    registry.Add<ActionDataSetProcess>(ActionKind::SetProcess);
    registry.Add<ActionDataProcess>(ActionKind::Process);
}
