#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/backend/SoundDevice.h"
#include "platform/backend/sdl/SdlEvents.h"

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceChunkFrames = 1024;
// The most a sound buffer may take while its samples are converted.
constexpr uint64_t kMaxConversionBytes = uint64_t{1} << 30;

// Hundredths of a decibel to the mixer's 0..128 amplitude scale.
int mixerVolume(int32_t hundredthsOfDb) {
    if (hundredthsOfDb <= kSilentVolume) return 0;
    if (hundredthsOfDb >= kFullVolume) return MIX_MAX_VOLUME;
    double amplitude = std::pow(10.0, hundredthsOfDb / 2000.0);
    return static_cast<int>(std::lround(amplitude * MIX_MAX_VOLUME));
}

class SdlSoundDevice;

// A chunk in the device's own format, played on a channel of its own so that
// stopping and resuming never disturbs another buffer.
class SdlSoundBuffer : public SoundDeviceBuffer {
public:
    SdlSoundBuffer(SdlSoundDevice& device, int channel, std::vector<uint8_t> samples, Mix_Chunk* chunk);
    ~SdlSoundBuffer() override;

    void Play(bool loop) override {
        if (Mix_Paused(channel_) && Mix_Playing(channel_)) {
            // The mixer cannot change a playing chunk's looping; a resume that
            // asks for the other mode starts the chunk again.
            if (loop == looping_) {
                Mix_Resume(channel_);
                return;
            }
            Mix_HaltChannel(channel_);
        } else if (Mix_Playing(channel_)) {
            if (loop == looping_) return;
            Mix_HaltChannel(channel_);
        }
        looping_ = loop;
        Mix_Volume(channel_, volume_);
        Mix_PlayChannel(channel_, chunk_, loop ? -1 : 0);
    }
    void Stop() override {
        if (Mix_Playing(channel_)) Mix_Pause(channel_);
    }
    void SetVolume(int32_t hundredthsOfDb) override {
        volume_ = mixerVolume(hundredthsOfDb);
        Mix_Volume(channel_, volume_);
    }
    bool IsPlaying() override { return Mix_Playing(channel_) && !Mix_Paused(channel_); }
    // The mixer keeps its chunks in ordinary memory: nothing is ever lost.
    bool IsLost() override { return false; }
    void Restore() override {}

private:
    SdlSoundDevice& device_;
    int channel_;
    std::vector<uint8_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
    bool looping_ = false;
    int volume_ = MIX_MAX_VOLUME;
};

class SdlSoundDevice : public SoundDevice {
public:
    bool Open() override {
        if (open_) return true;
        if (!sdl::AcquireSubsystem(SDL_INIT_AUDIO)) return false;
        if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceChunkFrames) != 0) {
            sdl::ReleaseSubsystem(SDL_INIT_AUDIO);
            return false;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        rate_ = rate;
        format_ = format;
        channels_ = channels;
        channelCount_ = Mix_AllocateChannels(-1);
        freeChannels_.clear();
        for (int c = channelCount_ - 1; c >= 0; --c) freeChannels_.push_back(c);
        open_ = true;
        return true;
    }

    void Close() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        sdl::ReleaseSubsystem(SDL_INIT_AUDIO);
        open_ = false;
        freeChannels_.clear();
        channelCount_ = 0;
    }

    std::unique_ptr<SoundDeviceBuffer> CreateBuffer(const PcmFormat& format, const uint8_t* pcm,
                                                    uint32_t bytes) override {
        if (!open_ || !pcm || format.channels == 0 || format.samplesPerSec == 0) return nullptr;
        uint32_t frameBytes = format.channels * 2u;
        uint32_t usable = bytes - bytes % frameBytes;
        if (usable == 0 || usable > INT32_MAX / 8) return nullptr;

        SDL_AudioCVT cvt;
        int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, static_cast<Uint8>(format.channels),
                                      static_cast<int>(format.samplesPerSec), format_,
                                      static_cast<Uint8>(channels_), rate_);
        if (built < 0) return nullptr;
        std::vector<uint8_t> samples;
        if (built == 0) {
            samples.assign(pcm, pcm + usable);
        } else {
            // The conversion works in place in usable x len_mult bytes, and
            // len_mult grows with the rate ratio: a wave at 1 Hz would ask
            // for hundreds of thousands of times its size.
            if (static_cast<uint64_t>(usable) * static_cast<uint64_t>(cvt.len_mult) > kMaxConversionBytes)
                return nullptr;
            cvt.len = static_cast<int>(usable);
            samples.resize(static_cast<size_t>(usable) * static_cast<size_t>(cvt.len_mult));
            std::memcpy(samples.data(), pcm, usable);
            cvt.buf = samples.data();
            if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
            samples.resize(static_cast<size_t>(cvt.len_cvt));
            samples.shrink_to_fit();
        }
        if (samples.empty()) return nullptr;
        // The chunk points into the samples, which the buffer keeps.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
        if (!chunk) return nullptr;
        int channel = takeChannel();
        if (channel < 0) {
            Mix_FreeChunk(chunk);
            return nullptr;
        }
        return std::make_unique<SdlSoundBuffer>(*this, channel, std::move(samples), chunk);
    }

    void GiveBackChannel(int channel) {
        if (open_ && channel < channelCount_) freeChannels_.push_back(channel);
    }

private:
    int takeChannel() {
        if (freeChannels_.empty()) {
            // Twice as many channels, so that many plays need few reallocations.
            int grown = channelCount_ > 0 ? channelCount_ * 2 : 8;
            int got = Mix_AllocateChannels(grown);
            if (got <= channelCount_) return -1;
            for (int c = got - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
            channelCount_ = got;
        }
        int channel = freeChannels_.back();
        freeChannels_.pop_back();
        return channel;
    }

    bool open_ = false;
    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    int channelCount_ = 0;
    std::vector<int> freeChannels_;
};

SdlSoundBuffer::SdlSoundBuffer(SdlSoundDevice& device, int channel, std::vector<uint8_t> samples,
                               Mix_Chunk* chunk)
    : device_(device), channel_(channel), samples_(std::move(samples)), chunk_(chunk) {
    Mix_Volume(channel_, volume_);
}

SdlSoundBuffer::~SdlSoundBuffer() {
    Mix_HaltChannel(channel_);
    Mix_FreeChunk(chunk_);
    device_.GiveBackChannel(channel_);
}

SoundDevice* g_installedDevice = nullptr;

}  // namespace

SoundDevice* GetSoundDevice() {
    static SdlSoundDevice sdlDevice;
    return g_installedDevice ? g_installedDevice : &sdlDevice;
}

void SetSoundDevice(SoundDevice* device) { g_installedDevice = device; }
