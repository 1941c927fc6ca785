#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/SoundDevice.h"

// A sound device that plays nothing and logs what it is asked: "create #1",
// "play #1 loop", "play #1 once", "stop #1", "volume #1 -2000",
// "restore #1", "delete #1". Buffers are numbered from 1 in creation order.
// A test ends a buffer (Finish) or loses it (Lose) on demand.
class RecordingSoundDevice : public SoundDevice {
public:
    struct Record {
        int number = 0;
        PcmFormat format;
        uint32_t bytes = 0;
        bool alive = true;
        bool playing = false;
        bool looping = false;
        bool lost = false;
        int32_t volume = kFullVolume;
        int plays = 0;
    };

    RecordingSoundDevice();
    ~RecordingSoundDevice() override;

    bool Open() override;
    void Close() override;
    std::unique_ptr<SoundDeviceBuffer> CreateBuffer(const PcmFormat& format, const uint8_t* pcm,
                                                    uint32_t bytes) override;

    // The buffer stops as if it had played to its end.
    void Finish(int number);
    void Lose(int number);
    const Record& buffer(int number) const { return records_.at(static_cast<size_t>(number - 1)); }
    int bufferCount() const { return static_cast<int>(records_.size()); }
    // The log since the last call, then cleared.
    std::vector<std::string> TakeLog();

    std::vector<std::string> log;
    bool failOpen = false;
    bool failCreate = false;
    int opens = 0;    // successful opens of a closed device
    int openCalls = 0;
    bool open = false;

private:
    class Buffer;
    friend class Buffer;
    std::vector<Record> records_;
};

// Installs a recording device for the scope and removes it after.
class ScopedRecordingSoundDevice {
public:
    ScopedRecordingSoundDevice() { SetSoundDevice(&device); }
    ~ScopedRecordingSoundDevice() { SetSoundDevice(nullptr); }
    RecordingSoundDevice device;
};
