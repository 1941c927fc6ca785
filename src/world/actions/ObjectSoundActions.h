#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"
#include "world/Object.h"

class SoundBuffer;

// Sounds that belong to an object: louder the nearer the object is to the
// camera, stopped with the object when they loop, and paused or resumed by
// the id they were given.

class ActionDataPlaySoundObject : public ActionDataOf<ActionDataPlaySoundObject> {
public:
    explicit ActionDataPlaySoundObject(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string object;
    int32_t sound = 0;
    uint8_t loop = 0;
    std::string idVariable;  // "none": the buffer gets no id
};

// Lives in its object's update list, which may outlive the script data its
// record came from: keeps its own copy.
class ActionPlaySoundObject : public Action {
public:
    ActionPlaySoundObject(const ActionDataPlaySoundObject& record, Script* ownerScript);
    // Lets go of the buffer: a looping one stops, one played once plays on.
    ~ActionPlaySoundObject() override;
    ActionResult Execute(Script* script) override;
    bool Update() override;
    void UpdateVolume();

    const ActionDataPlaySoundObject data;
    Handle<Script> owner;
    ObjectHandle object;
    // Held (see SoundBuffer::held): the audio service keeps it until let go.
    SoundBuffer* buffer = nullptr;
};

enum SoundObjectOperation : int32_t { kSoundObjectResume = 0, kSoundObjectPause = 1 };

class ActionDataSetSoundObject : public ActionDataOf<ActionDataSetSoundObject> {
public:
    explicit ActionDataSetSoundObject(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string soundId;  // expression
    int32_t operation = 0;
};

class ActionSetSoundObject : public ActionForOwner<ActionDataSetSoundObject> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

void RegisterObjectSoundActions(ActionRegistry& registry);
