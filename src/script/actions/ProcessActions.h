#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/Script.h"

// Levels and GUI screens run as named processes: a process action builds one
// and lives in the game's update list, which is the one registry of
// processes; the process-control action finds a process by name and runs,
// pauses, restarts, stops or replaces it.

enum ProcessKind : int32_t {
    kProcessLevel = 0,
    kProcessGui = 1,
    kProcessKindCount = 2,  // other kinds make no process
};

class ActionDataProcess : public ActionDataOf<ActionDataProcess> {
public:
    explicit ActionDataProcess(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    int32_t processKind = 0;
    std::string file;  // expression
    std::string name;  // literal
};

class ActionProcess : public Action {
public:
    // Builds a level or a screen from its file name. The constructor loads
    // it, raises its "onInit" and queues its "onCreate"; the process action
    // owns what it returns (null: no process) and deletes it with
    // Script::Delete. A level's or screen's Update must hold a
    // Script::WalkScope over its whole body, so that a restart from one of
    // its own scripts deletes it only after that update has returned.
    using Factory = std::function<Script*(const std::string& file)>;
    // The level and GUI code register theirs at start; an empty factory
    // makes no process of that kind.
    static void SetFactory(int32_t processKind, Factory factory);

    // The first process action in the game's update list with exactly this
    // name, or null.
    static ActionProcess* Find(const char* name);
    // Deletes the levels and screens kept since their process action went
    // away: they live until exit, but a fuzz target runs many games in one.
    static void DeleteAbandoned();
    // The end of a run: what is still kept then is kept for good, out of
    // reach of DeleteAbandoned, since the data it was made from is released
    // after it (a second run in the same process must not delete it).
    static void KeepAbandonedForGood();

    explicit ActionProcess(const ActionDataProcess& record);
    // Releases only the action: a level or screen still running is not
    // destroyed (its "onEnd" does not run), as at exit.
    ~ActionProcess() override;

    // Builds the process and joins the game's update list.
    ActionResult Execute(Script* script) override;
    // Deletes the process when stopping (and ends); else updates it unless
    // paused and draws it, while running.
    bool Update() override;

    // Builds from the record's file, evaluated with the owner.
    void CreateProcess();
    // Builds from a file name already evaluated.
    void CreateProcessFrom(const std::string& fileName);
    // Deletes the level or screen now, or, while one of its own scripts runs,
    // as soon as that walk returns; from now on it is not reached.
    void DeleteProcess();
    void Restart();
    void Replace(const std::string& fileName);

    // Copies of the record: the process action outlives the script data
    // whose group made it.
    int32_t processKind = 0;
    std::string file;
    std::string name;
    Handle<Script> owner;
    // The file name the record's expression last gave, kept for a restart
    // once the owner has gone.
    std::string fileName;
    bool evaluated = false;
    Script* process = nullptr;
    uint8_t running = 0;
    uint8_t paused = 0;
    uint8_t stopping = 0;

private:
    Lifeline<ActionProcess> life_{this};
};

// Commands of the process-control action.
enum ProcessCommand : int32_t {
    kProcessRun = 0,
    kProcessPause = 1,
    kProcessRestart = 2,
    kProcessStop = 3,
    kProcessReplace = 4,
};

class ActionDataSetProcess : public ActionDataOf<ActionDataSetProcess> {
public:
    explicit ActionDataSetProcess(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;  // literal
    int32_t command = 0;
    std::vector<std::string> arguments;
};

class ActionSetProcess : public ActionForOwner<ActionDataSetProcess> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterProcessActions(ActionRegistry& registry);
