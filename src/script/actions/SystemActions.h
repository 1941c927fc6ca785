#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/Script.h"

// System actions: the game, window, cursor and audio setters, which share one
// record form (a command and its argument texts), and resource loading, which
// turns every requested image and wave into a texture or samples, one a frame.

// The common record of the four setters.
class SetterRecord {
public:
    SetterRecord() = default;
    explicit SetterRecord(FileStream& stream);

    // The argument text, or an empty text past the list.
    const char* Argument(int32_t index) const;
    // The atoi of an argument as the running script evaluates it.
    int32_t EvalInt(int32_t index, Script* script) const;
    // The atoi of an argument as it is written.
    int32_t LiteralInt(int32_t index) const;
    // With exactly one argument, flag = whether it is "true"; else the flag
    // stays.
    void SetFlag(uint8_t& flag) const;

    int32_t command = 0;
    int32_t count = 0;
    std::vector<std::string> arguments;
};

class ActionDataSetGame : public ActionDataOf<ActionDataSetGame>, public SetterRecord {
public:
    explicit ActionDataSetGame(FileStream& stream) : SetterRecord(stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionSetGame : public ActionForOwner<ActionDataSetGame> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetWindow : public ActionDataOf<ActionDataSetWindow>, public SetterRecord {
public:
    explicit ActionDataSetWindow(FileStream& stream) : SetterRecord(stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionSetWindow : public ActionForOwner<ActionDataSetWindow> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetCursor : public ActionDataOf<ActionDataSetCursor>, public SetterRecord {
public:
    // Choosing graphics asks for them at once, so that their images are
    // requested before a loading action walks the image table.
    explicit ActionDataSetCursor(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionSetCursor : public ActionForOwner<ActionDataSetCursor> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataSetAudio : public ActionDataOf<ActionDataSetAudio>, public SetterRecord {
public:
    explicit ActionDataSetAudio(FileStream& stream) : SetterRecord(stream) {}
    std::unique_ptr<Action> CreateAction(Script* owner) const override;
};

class ActionSetAudio : public ActionForOwner<ActionDataSetAudio> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataLoadingData : public ActionDataOf<ActionDataLoadingData> {
public:
    explicit ActionDataLoadingData(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string progressEvent;
    std::string endEvent;
};

// Lives in the game's update list, so it keeps its own copy of the event
// names and reaches the script that started it through a handle: that script
// (a screen or a level) may be deleted before the loading ends. The loading
// then goes on without raising events.
class ActionLoadingData : public Action {
public:
    enum Phase : int32_t { kImages = 0, kWaves = 1, kFinished = 2 };

    explicit ActionLoadingData(const ActionDataLoadingData& record) : data(record) {}
    ActionResult Execute(Script* script) override;
    bool Update() override;

    // The resources a walk started now covers: used images plus used waves.
    static int32_t CountUsed();

    ActionDataLoadingData data;
    Handle<Script> script;
    int32_t phase = kImages;
    int32_t nextIndex = 0;
};

class ActionDataGetLoadingData : public ActionDataOf<ActionDataGetLoadingData> {
public:
    explicit ActionDataGetLoadingData(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string variable;
};

class ActionGetLoadingData : public ActionForOwner<ActionDataGetLoadingData> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterSystemActions(ActionRegistry& registry);
