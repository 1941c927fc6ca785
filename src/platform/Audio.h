#pragma once
#include <cstdint>
#include <memory>

#include "core/List.h"
#include "platform/SoundBuffer.h"

class Sound;
class SoundDevice;

// Plays the game's sounds and its one music track. Owns every buffer it
// starts; finished sounds leave the list in the update after they end.
class Audio {
public:
    Audio();
    virtual ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device; failing to is fatal. From then on the window's
    // resets run Reinit and its deactivation pauses everything.
    bool Init();
    // After a device reset: the device again (the open one is kept), then the
    // lost sound buffers are restored. The music is not restored.
    void Reinit();
    // Once a frame, with the frame's time: the music fade, then the finished
    // sounds are deleted.
    void Update(float deltaTime);

    // Starts the music, or fades out the current one first (half a second)
    // and then starts sound. Null only fades out.
    void PlayMusic(Sound* sound);
    // Null when nothing can play.
    SoundBuffer* PlaySound(Sound* sound, bool loop);
    SoundBuffer* FindSound(uint32_t id);
    void PauseMusic(bool pause, PauseReason reason);
    void PauseSounds(bool pause, PauseReason reason);
    // Deletes every listed sound; held ones are stopped and marked finished
    // instead, and go once their holder lets go. The music goes on.
    void StopSounds();
    // The holder of a held buffer lets go of it (see SoundBuffer::held): a
    // looping buffer stops and goes at the next update, one played once goes
    // in the update after it has ended. A buffer that is not listed (the
    // service is already gone at shutdown) is not touched.
    void LetGo(SoundBuffer* buffer);
    // Percent, clamped to 0..100.
    void SetMusicVolume(int32_t percent);
    void SetSoundVolume(int32_t percent);
    void SetRangeMin(int32_t value);
    void SetRangeMax(int32_t value);
    int32_t NextId();

    SoundDevice* device = nullptr;  // the program-wide device, not owned
    std::unique_ptr<SoundBuffer> music;
    Sound* nextMusic = nullptr;
    // 0: no fade; from -1 up to 0 while the music fades out.
    float fade = 0.0f;
    List<SoundBuffer> sounds;  // owned, in the order they started
    float musicVolume = 0.5f;
    float soundVolume = 0.5f;
    int32_t rangeMin = 200;
    int32_t rangeMax = 600;
    int32_t rangeSpan = 400;
    int32_t lastSoundId = 0;

private:
    void openDevice();
    void onWindowActive(bool isActive);

    int resetListener_ = 0;
    int activeListener_ = 0;
};
