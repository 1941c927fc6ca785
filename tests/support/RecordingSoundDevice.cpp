/*
 * Turns sound calls into log lines and table entries, so a test can read back what was asked for
 * without any audio. CreateBuffer appends a record and hands out a Buffer that finds it again by
 * number; playing, stopping, volume and restoring change that record and log themselves. A record
 * stays after its buffer is deleted, so numbers are not reused and a deleted buffer can still be
 * inspected. The device must outlive its buffers, because their destructors write to its records
 * and log.
 */
#include "support/RecordingSoundDevice.h"

class RecordingSoundDevice::Buffer : public SoundDeviceBuffer {
public:
    Buffer(RecordingSoundDevice& device, int number) : device_(device), number_(number) {}
    ~Buffer() override {
        record().alive = false;
        record().playing = false;
        write("delete");
    }
    void Play(bool loop) override {
        record().playing = true;
        record().looping = loop;
        ++record().plays;
        write("play", loop ? " loop" : " once");
    }
    void Stop() override {
        record().playing = false;
        write("stop");
    }
    void SetVolume(int32_t hundredthsOfDb) override {
        record().volume = hundredthsOfDb;
        write("volume", " " + std::to_string(hundredthsOfDb));
    }
    bool IsPlaying() override { return record().playing; }
    bool IsLost() override { return record().lost; }
    void Restore() override {
        record().lost = false;
        write("restore");
    }

private:
    // Looked up on each call instead of being kept as a reference, because a later CreateBuffer
    // can grow the vector and move its records.
    Record& record() { return device_.records_[static_cast<size_t>(number_ - 1)]; }
    void write(const std::string& what, const std::string& tail = "") {
        device_.log.push_back(what + " #" + std::to_string(number_) + tail);
    }
    RecordingSoundDevice& device_;
    int number_;
};

RecordingSoundDevice::RecordingSoundDevice() = default;
RecordingSoundDevice::~RecordingSoundDevice() = default;

bool RecordingSoundDevice::Open() {
    ++openCalls;
    if (failOpen) return false;
    // Opening an open device succeeds without counting in opens: Open, Open, Close, Open leaves
    // openCalls at 3 and opens at 2.
    if (!open) {
        open = true;
        ++opens;
    }
    return true;
}

void RecordingSoundDevice::Close() { open = false; }

std::unique_ptr<SoundDeviceBuffer> RecordingSoundDevice::CreateBuffer(const PcmFormat& format, const uint8_t* pcm,
                                                                      uint32_t bytes) {
    if (failCreate || !pcm || bytes == 0) {
        log.push_back("create failed");
        return nullptr;
    }
    Record r;
    r.number = static_cast<int>(records_.size()) + 1;
    r.format = format;
    r.bytes = bytes;
    records_.push_back(r);
    log.push_back("create #" + std::to_string(r.number));
    return std::make_unique<Buffer>(*this, r.number);
}

void RecordingSoundDevice::Finish(int number) { records_.at(static_cast<size_t>(number - 1)).playing = false; }

void RecordingSoundDevice::Lose(int number) { records_.at(static_cast<size_t>(number - 1)).lost = true; }

std::vector<std::string> RecordingSoundDevice::TakeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
}
