#include "script/actions/SoundInputActions.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"

namespace {

Sound* findSound(int32_t index) { return g_data ? g_data->GetSound(index) : nullptr; }

}  // namespace

// PlaySound

ActionDataPlaySound::ActionDataPlaySound(FileStream& stream) {
    sound = stream.ReadInt();
    findSound(sound);
}

std::unique_ptr<Action> ActionDataPlaySound::CreateAction(Script* owner) const {
    return std::make_unique<ActionPlaySound>(this);
}

ActionResult ActionPlaySound::Execute(Script* script) {
    Sound* sound = findSound(data->sound);
    if (sound && g_audio) g_audio->PlaySound(sound, false);
    return ActionResult::Done;
}

// PlayMusic

ActionDataPlayMusic::ActionDataPlayMusic(FileStream& stream) {
    sound = stream.ReadInt();
    if (sound >= 0) findSound(sound);
}

std::unique_ptr<Action> ActionDataPlayMusic::CreateAction(Script* owner) const {
    return std::make_unique<ActionPlayMusic>(this);
}

ActionResult ActionPlayMusic::Execute(Script* script) {
    // A sound that cannot be had fades the music out, as no sound does.
    Sound* sound = data->sound >= 0 ? findSound(data->sound) : nullptr;
    if (g_audio) g_audio->PlayMusic(sound);
    return ActionResult::Done;
}

// Input

ActionDataInput::ActionDataInput(FileStream& stream) {
    binding = stream.ReadString();
    event = stream.ReadString();
}

std::unique_ptr<Action> ActionDataInput::CreateAction(Script* owner) const {
    return std::make_unique<ActionInput>(*this);
}

ActionResult ActionInput::Execute(Script* running) {
    script = running->GetHandle();
    // A name no binding bears is fatal there: look it up before the update
    // list owns this action, so nothing holds it twice when that unwinds.
    binding = g_input ? g_input->GetEvent(bindingName.c_str()) : nullptr;
    running->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionInput::Update() {
    Script* target = script.get();
    if (!target) return false;
    // The handler may clear this update list: nothing is touched after it.
    if (binding && binding->PressedNow()) target->RaiseEvent(event.c_str());
    return true;
}

// AnyKeyDown

ActionDataAnyKeyDown::ActionDataAnyKeyDown(FileStream& stream) { event = stream.ReadString(); }

std::unique_ptr<Action> ActionDataAnyKeyDown::CreateAction(Script* owner) const {
    return std::make_unique<ActionAnyKeyDown>(*this);
}

ActionResult ActionAnyKeyDown::Execute(Script* running) {
    script = running->GetHandle();
    running->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionAnyKeyDown::Update() {
    Script* target = script.get();
    if (!target) return false;
    if (!g_input || !g_input->AnyInputPressedOnce()) return true;
    target->RaiseEvent(event.c_str());
    return false;
}

void RegisterSoundInputActions(ActionRegistry& registry) {
    registry.Add<ActionDataPlaySound>(ActionKind::PlaySound);
    registry.Add<ActionDataAnyKeyDown>(ActionKind::AnyKeyDown);
    registry.Add<ActionDataPlayMusic>(ActionKind::PlayMusic);
    registry.Add<ActionDataInput>(ActionKind::Input);
}
