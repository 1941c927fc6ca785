/*
 * Turns a sound into one playing device buffer and keeps its play state in step with pauses,
 * distance and the device. Create must succeed before there is anything to hear; without a buffer
 * the other calls only change flags. pauseReason and inRange record why a buffer is silent on
 * purpose, and CheckPlaying relies on both to tell that from a sound that has ended.
 */
#include "platform/SoundBuffer.h"

#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Audio.h"
#include "platform/Sound.h"
#include "platform/Wave.h"

bool SoundBuffer::Create(Sound* sound) {
    buffer.reset();
    if (!sound || sound->variantCount() <= 0 || !g_audio || !g_audio->device) return false;
    int32_t r = g_random ? g_random->GetInt(sound->variantCount() - 1) : 0;
    Wave* wave = sound->variants[static_cast<size_t>(r)];
    if (!wave || !wave->pcm || wave->pcmBytes == 0) return false;
    PcmFormat format;
    format.channels = wave->format.channels;
    format.samplesPerSec = wave->format.samplesPerSec;
    buffer = g_audio->device->CreateBuffer(format, wave->pcm.get(), wave->pcmBytes);
    return buffer != nullptr;
}

void SoundBuffer::Play(bool looping) {
    loop = looping;
    if (buffer) buffer->Play(looping);
}

// The first reason wins: a buffer paused for Window ignores a later pause for Settings, and also
// the resume for Settings.
void SoundBuffer::Pause(bool pause, PauseReason reason) {
    if (pause) {
        if (pauseReason != PauseReason::Running) return;
        pauseReason = reason;
        if (buffer) buffer->Stop();
    } else {
        if (pauseReason != reason) return;
        pauseReason = PauseReason::Running;
        if (buffer) buffer->Play(loop);
    }
}

int32_t SoundBuffer::VolumeToHundredthsOfDb(float v) {
    if (v <= 0.0f) return kSilentVolume;
    // Full volume gives 0, and 0.5 gives -0.5 * 4000 = -2000, which is -20 dB.
    return static_cast<int32_t>((v - 1.0f) * 4000.0f);
}

void SoundBuffer::SetVolume(float v) {
    if (buffer) buffer->SetVolume(VolumeToHundredthsOfDb(v));
}

void SoundBuffer::SetDistance(float distance) {
    const Audio& audio = *g_audio;
    bool paused = pauseReason != PauseReason::Running;
    if (distance <= static_cast<float>(audio.rangeMax)) {
        // Only a loop is stopped and restarted by range. A one-shot beyond it plays on silently,
        // so it still reaches its end.
        if (loop && !paused && !inRange) {
            inRange = true;
            if (buffer) buffer->Play(true);
        }
        float volume = audio.soundVolume;
        // With rangeMin 100 and rangeSpan 400, a distance of 200 gives 1 - 100 / 400, so 0.75 of
        // soundVolume.
        if (distance > static_cast<float>(audio.rangeMin))
            volume = audio.soundVolume *
                     (1.0f - (distance - static_cast<float>(audio.rangeMin)) / static_cast<float>(audio.rangeSpan));
        SetVolume(volume);
    } else {
        SetVolume(0.0f);
        if (loop && !paused && inRange) {
            inRange = false;
            if (buffer) buffer->Stop();
        }
    }
}

bool SoundBuffer::IsAlive() {
    if (finished) return false;
    if (held) return true;
    return CheckPlaying();
}

bool SoundBuffer::CheckPlaying() {
    // A paused or out-of-range buffer is stopped on the device too, so asking the device here
    // would wrongly mark it finished.
    if (pauseReason != PauseReason::Running || !inRange) return true;
    if (!buffer || !buffer->IsPlaying()) finished = true;
    return !finished;
}

uint32_t SoundBuffer::AssignId() {
    id = static_cast<uint32_t>(g_audio->NextId());
    return id;
}

void SoundBuffer::Restore() {
    if (buffer && buffer->IsLost()) buffer->Restore();
}
