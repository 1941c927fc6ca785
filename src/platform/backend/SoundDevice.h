#pragma once
#include <cstdint>
#include <memory>

// The samples a buffer is made from: signed 16-bit little-endian PCM,
// channels interleaved.
struct PcmFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
};

// Volume in hundredths of a decibel: 0 is full, kSilentVolume is silence.
constexpr int32_t kSilentVolume = -10000;
constexpr int32_t kFullVolume = 0;

// One playable copy of a sound's samples on the device.
class SoundDeviceBuffer {
public:
    virtual ~SoundDeviceBuffer() = default;
    // Plays from the current position; a buffer that ran to its end starts
    // again from the beginning.
    virtual void Play(bool loop) = 0;
    // Stops and keeps the position, so Play resumes from it.
    virtual void Stop() = 0;
    virtual void SetVolume(int32_t hundredthsOfDb) = 0;
    virtual bool IsPlaying() = 0;
    // A device reset can take a buffer's memory away; Restore gives it back
    // without refilling its samples.
    virtual bool IsLost() = 0;
    virtual void Restore() = 0;
};

// The sound output. It is opened once for the whole run: opening it again
// after a device reset keeps the device that is already open.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Null when the buffer cannot be made (no samples, no device memory).
    virtual std::unique_ptr<SoundDeviceBuffer> CreateBuffer(const PcmFormat& format, const uint8_t* pcm,
                                                            uint32_t bytes) = 0;
};

// The device in use: the SDL mixer unless a test installed another.
// Installing null restores the default.
SoundDevice* GetSoundDevice();
void SetSoundDevice(SoundDevice* device);
