#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataBase.h"

// The format of decoded samples: always 16-bit PCM.
struct WaveFormat {
    uint16_t formatTag = 1;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 16;
    uint16_t cbSize = 18;
};

// An Ogg Vorbis stream in memory, read by the decoder through the callbacks
// below. The position never leaves 0..size.
class OggData {
public:
    OggData() = default;
    explicit OggData(std::vector<uint8_t> bytes)
        : data(std::move(bytes)), size(static_cast<uint32_t>(data.size())) {}
    virtual ~OggData() = default;

    // The decoder's callbacks; source is the OggData.
    static size_t Read(void* destination, size_t elementSize, size_t count, void* source);
    static int Seek(void* source, int64_t offset, int origin);
    static int Close(void* source);
    static long Tell(void* source);

    std::vector<uint8_t> data;
    uint32_t size = 0;
    uint32_t position = 0;
};

// One Ogg Vorbis wave, decoded whole to 16-bit PCM once it is prepared.
class Wave : public DataBase {
public:
    explicit Wave(uint32_t offset) : DataBase(offset) {}
    ~Wave() override = default;

    // Reads the record's block (the loose file's name) on first call.
    void Load();
    // Decodes the samples once, from the sound pack or the loose file.
    void Prepare();
    void DecodeFile();
    void DecodePacked();
    // Decodes every sample of source, which it takes over. Data that is not
    // Ogg Vorbis leaves the wave empty: it plays nothing.
    void Decode(std::unique_ptr<OggData> source);

    // Size of the first PCM block; it doubles as the samples grow.
    static constexpr uint32_t kInitialCapacity = 65536;
    // At most this many PCM bytes are kept (over 12 minutes of 44.1 kHz
    // stereo): a few kilobytes of many-channel silence decode to gigabytes.
    static constexpr uint32_t kMaxPcmBytes = 128u << 20;
    static constexpr int kReadChunk = 4096;

    uint32_t pcmBytes = 0;
    std::unique_ptr<uint8_t[]> pcm;
    WaveFormat format;
    std::string fileName;
    bool inSoundPack = false;
    int32_t useCount = 0;
    uint32_t packOffset = 0;
    bool decoded = false;
};
