/*
 * Plays a sound tied to an object and pauses or resumes such sounds by id. Execute starts the
 * buffer, marks it held, may store its id in a script variable and joins the object's update list.
 * Update then sets the distance to the camera each frame until the sound or the object ends, and
 * the destructor lets the buffer go. The second action shares only that id: it evaluates an
 * expression to a number and asks the audio service for the matching buffer.
 */
#include "world/actions/ObjectSoundActions.h"

#include <cmath>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Audio.h"
#include "world/Camera.h"
#include "world/actions/ObjectActions.h"

// PlaySoundObject

ActionDataPlaySoundObject::ActionDataPlaySoundObject(FileStream& stream) {
    object = stream.ReadString();
    sound = stream.ReadInt();
    loop = stream.ReadByte();
    idVariable = stream.ReadString();
    // The result is dropped here; Execute asks for the same sound again when it plays.
    if (g_data) g_data->GetSound(sound);
}

std::unique_ptr<Action> ActionDataPlaySoundObject::CreateAction(Script* owner) const {
    return std::make_unique<ActionPlaySoundObject>(*this, owner);
}

ActionPlaySoundObject::ActionPlaySoundObject(const ActionDataPlaySoundObject& record, Script* ownerScript)
    : data(record) {
    // Kept as a handle because the action can outlast the script that created it.
    if (ownerScript) owner = ownerScript->GetHandle();
}

ActionPlaySoundObject::~ActionPlaySoundObject() {
    // Without the audio service the buffer went with it.
    if (buffer && g_audio) g_audio->LetGo(buffer);
}

ActionResult ActionPlaySoundObject::Execute(Script* script) {
    // A buffer means the sound has already been started, so a second call doesn't start another.
    if (buffer) return ActionResult::Done;
    Script* ownerScript = owner.get();
    Object* target = FindLevelObject(data.object, script, ownerScript);
    if (!target) return ActionResult::Done;
    Sound* sound = g_data ? g_data->GetSound(data.sound) : nullptr;
    if (!sound || !g_audio) return ActionResult::Done;
    buffer = g_audio->PlaySound(sound, data.loop != 0);
    if (!buffer) return ActionResult::Done;
    // Set before the action joins the list, so the buffer stays valid for Update and for the
    // destructor that releases it.
    buffer->held = true;
    object = ObjectHandle(target);
    // Needs the object set above, and gives the sound its distance before the first Update.
    UpdateVolume();
    if (data.idVariable != "none") {
        // An id is assigned only if the variable exists; if not, the sound still plays but gets no
        // id here.
        if (Var* var = Script::FindVar(data.idVariable.c_str(), script, ownerScript))
            var->SetInt(static_cast<int32_t>(buffer->AssignId()));
        else
            Console::Print("Can't find var [%s]", data.idVariable.c_str());
    }
    target->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionPlaySoundObject::Update() {
    // False takes the action out of the list. The buffer needs no null test, since Execute joins
    // the list only once it has one.
    if (!object.get() || buffer->finished) return false;
    UpdateVolume();
    return buffer->CheckPlaying();
}

void ActionPlaySoundObject::UpdateVolume() {
    const Object* target = object.get();
    const Camera* camera = g_camera;
    // Without a camera the volume stays where it was.
    if (!target || !camera) return;
    const float dx = target->x - camera->x;
    const float dy = target->y - camera->y;
    // Straight-line distance: an object 30 across and 40 down from the camera gives 50.
    buffer->SetDistance(std::sqrt(dx * dx + dy * dy));
}

// SetSoundObject

ActionDataSetSoundObject::ActionDataSetSoundObject(FileStream& stream) {
    soundId = stream.ReadString();
    operation = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataSetSoundObject::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetSoundObject>(this, owner);
}

ActionResult ActionSetSoundObject::Execute(Script* script) {
    if (!g_audio) return ActionResult::Done;
    // The id was stored as a signed number, so it is parsed as one and cast back for the search.
    const int32_t id = ParseInt(Script::Eval(data->soundId.c_str(), script, Owner()));
    SoundBuffer* buffer = g_audio->FindSound(static_cast<uint32_t>(id));
    if (!buffer) return ActionResult::Done;
    switch (data->operation) {
        // Both operations pass the same reason, so a resume answers the pause made here.
        case kSoundObjectResume: buffer->Pause(false, PauseReason::SoundObject); break;
        case kSoundObjectPause: buffer->Pause(true, PauseReason::SoundObject); break;
        default: break;
    }
    return ActionResult::Done;
}

void RegisterObjectSoundActions(ActionRegistry& registry) {
    registry.Add<ActionDataPlaySoundObject>(ActionKind::PlaySoundObject);
    registry.Add<ActionDataSetSoundObject>(ActionKind::SetSoundObject);
}
