/*
 * Plays one music track and a list of sounds at percent-based volumes, and pauses both while the
 * window is inactive. Init opens the device and hooks the window's listeners; Update then has to
 * run each frame, since it drives the music fade and removes ended sounds. PlayMusic over a
 * running track only notes the next one, and Update starts it once the fade reaches 0. A held
 * buffer stays in the list until LetGo, because its holder keeps a pointer to it.
 */
#include "platform/Audio.h"

#include <cstdint>

#include "core/Console.h"
#include "platform/Window.h"
#include "platform/backend/SoundDevice.h"

namespace {

int32_t clampPercent(int32_t percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }

// Script-set ranges can be any i32; their difference must not overflow.
int32_t span(int32_t min, int32_t max) {
    // From -2000000000 to 2000000000 the difference is 4000000000, which comes back as INT32_MAX.
    int64_t d = static_cast<int64_t>(max) - min;
    return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : static_cast<int32_t>(d);
}

}  // namespace

Audio::Audio() {
    SetMusicVolume(50);
    SetSoundVolume(50);
    SetRangeMin(200);
    SetRangeMax(600);
}

Audio::~Audio() {
    // The listeners capture this, so they go first; the buffers go before the device they play on
    // is closed.
    if (resetListener_) Window::RemoveResetListener(resetListener_);
    if (activeListener_) Window::RemoveActiveListener(activeListener_);
    music.reset();
    sounds.DeleteAll();
    if (device) device->Close();
}

bool Audio::Init() {
    openDevice();
    // A nonzero id means already registered, so a second Init adds no duplicate.
    if (!resetListener_) resetListener_ = Window::AddResetListener(nullptr, [this] { Reinit(); });
    if (!activeListener_) activeListener_ = Window::AddActiveListener([this](bool a) { onWindowActive(a); });
    return true;
}

void Audio::openDevice() {
    SoundDevice* d = GetSoundDevice();
    if (!d->Open()) Console::Error("Failed to initialize sound");
    device = d;
    Console::LogLine("Init sound successfully");
}

void Audio::onWindowActive(bool isActive) {
    PauseMusic(!isActive, PauseReason::Window);
    PauseSounds(!isActive, PauseReason::Window);
}

void Audio::Reinit() {
    openDevice();
    for (auto* n = sounds.head; n; n = n->next) n->value->Restore();
}

void Audio::Update(float deltaTime) {
    if (music && fade != 0.0f) {
        // Rises from -1 to 0 in half a second; after 0.1 s it is -0.8, and the music plays at 0.8
        // of musicVolume.
        fade += 2.0f * deltaTime;
        if (fade < 0.0f) {
            music->SetVolume(-fade * musicVolume);
        } else {
            // The old track must be gone before PlayMusic runs, or that call would only start
            // another fade.
            music.reset();
            fade = 0.0f;
            if (nextMusic) PlayMusic(nextMusic);
        }
    }
    // EraseNode returns the node to go on with, so a removed node is not read again.
    for (auto* n = sounds.head; n;) {
        SoundBuffer* buffer = n->value;
        // A held buffer waits for its holder to let go, even once finished.
        if (!buffer->IsAlive() && !buffer->held) n = sounds.EraseNode(n);
        else n = n->next;
    }
}

void Audio::PlayMusic(Sound* sound) {
    if (music) {
        nextMusic = sound;
        fade = -1.0f;
        return;
    }
    nextMusic = nullptr;
    if (!sound) return;
    auto buffer = std::make_unique<SoundBuffer>();
    if (!buffer->Create(sound)) return;
    music = std::move(buffer);
    fade = 0.0f;
    music->SetVolume(musicVolume);
    music->Play(true);
}

SoundBuffer* Audio::PlaySound(Sound* sound, bool loop) {
    if (!sound) return nullptr;
    auto buffer = std::make_unique<SoundBuffer>();
    if (!buffer->Create(sound)) return nullptr;
    buffer->SetVolume(soundVolume);
    buffer->Play(loop);
    SoundBuffer* played = buffer.release();
    sounds.PushBack(played);
    return played;
}

SoundBuffer* Audio::FindSound(uint32_t id) {
    for (auto* n = sounds.head; n; n = n->next)
        if (n->value->id == id) return n->value;
    return nullptr;
}

void Audio::PauseMusic(bool pause, PauseReason reason) {
    if (music) music->Pause(pause, reason);
}

void Audio::PauseSounds(bool pause, PauseReason reason) {
    for (auto* n = sounds.head; n; n = n->next) n->value->Pause(pause, reason);
}

void Audio::StopSounds() {
    for (auto* n = sounds.head; n;) {
        SoundBuffer* buffer = n->value;
        if (buffer->held) {
            // Its holder still points at it.
            if (buffer->buffer) buffer->buffer->Stop();
            buffer->finished = true;
            n = n->next;
        } else {
            n = sounds.EraseNode(n);
        }
    }
}

void Audio::LetGo(SoundBuffer* buffer) {
    if (!buffer || !sounds.FindNode(buffer)) return;
    buffer->held = false;
    if (buffer->loop) {
        // A looping sound would never end by itself.
        if (buffer->buffer) buffer->buffer->Stop();
        buffer->finished = true;
    }
}

void Audio::SetMusicVolume(int32_t percent) {
    musicVolume = static_cast<float>(clampPercent(percent)) * 0.01f;
    if (music) music->SetVolume(musicVolume);
}

// Reaches sounds already playing as well as later ones, which take soundVolume when they start.
void Audio::SetSoundVolume(int32_t percent) {
    soundVolume = static_cast<float>(clampPercent(percent)) * 0.01f;
    for (auto* n = sounds.head; n; n = n->next) n->value->SetVolume(soundVolume);
}

void Audio::SetRangeMin(int32_t value) {
    // The span is stored beside both limits, so each setter has to work it out again.
    rangeMin = value;
    rangeSpan = span(rangeMin, rangeMax);
}

void Audio::SetRangeMax(int32_t value) {
    rangeMax = value;
    rangeSpan = span(rangeMin, rangeMax);
}

int32_t Audio::NextId() { return ++lastSoundId; }
