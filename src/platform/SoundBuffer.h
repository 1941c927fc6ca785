#pragma once
#include <cstdint>
#include <memory>

#include "platform/backend/SoundDevice.h"

class Sound;

// Why a buffer is paused. A paused buffer resumes only for the reason that
// paused it, so the window, the audio settings and an object's own sound
// action never undo each other's pauses.
enum class PauseReason : uint32_t {
    Running = 0,      // not paused
    SoundObject = 1,  // the sound-on-object action
    Settings = 2,     // the audio settings action
    Window = 3,       // the window is inactive
};

// One play of a sound: a device buffer holding a copy of one variant's
// samples. The audio service owns it.
class SoundBuffer {
public:
    SoundBuffer() = default;
    virtual ~SoundBuffer() = default;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Picks a variant at random and copies its samples into a new device
    // buffer; false when none can be made (no variants, a bad or undecoded
    // wave, no device memory).
    bool Create(Sound* sound);
    // Plays from the current position, looping or once.
    void Play(bool looping);
    void Pause(bool pause, PauseReason reason);
    // v from 0 to 1, applied in hundredths of a decibel.
    void SetVolume(float v);
    // Attenuates by the distance from the camera within the audio range;
    // beyond it a looping buffer stops, and plays again when it comes back.
    void SetDistance(float distance);
    bool IsAlive();
    // Updates finished from the device: true while playing, paused for a
    // reason or stopped for its distance.
    bool CheckPlaying();
    uint32_t AssignId();
    void Restore();

    // 0 and below is silence; otherwise linear in decibels down to -40 dB.
    static int32_t VolumeToHundredthsOfDb(float v);

    std::unique_ptr<SoundDeviceBuffer> buffer;
    uint32_t id = 0;
    PauseReason pauseReason = PauseReason::Running;
    bool loop = false;
    // Its holder keeps it alive whatever its play state, and may read it
    // every frame: the audio service never deletes a held buffer, also not
    // in StopSounds, which only stops it and sets finished. The holder (an
    // object's sound action) lets go with Audio::LetGo when it ends or its
    // object goes, and must not touch the buffer after that; the audio update
    // then deletes it once finished. A holder that never lets go keeps the
    // buffer until shutdown.
    bool held = false;
    // It has ended; once set it stays set.
    bool finished = false;
    // Cleared while a looping buffer is stopped for being out of range.
    bool inRange = true;
};
