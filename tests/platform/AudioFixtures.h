#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Data.h"
#include "core/Globals.h"
#include "platform/Sound.h"
#include "platform/Wave.h"
#include "writer/Bytes.h"

// A wave that is already decoded: bytes of 16-bit samples, each byte `fill`.
inline std::unique_ptr<Wave> DecodedWave(uint32_t bytes, uint16_t channels = 1, uint32_t rate = 22050,
                                         uint8_t fill = 1) {
    auto w = std::make_unique<Wave>(0);
    w->loaded = true;
    w->decoded = true;
    w->pcmBytes = bytes;
    if (bytes > 0) {
        w->pcm.reset(new uint8_t[bytes]);
        std::memset(w->pcm.get(), fill, bytes);
    }
    w->format.channels = channels;
    w->format.samplesPerSec = rate;
    w->format.blockAlign = static_cast<uint16_t>(channels * 2);
    w->format.avgBytesPerSec = channels * rate * 2u;
    return w;
}

// A loaded sound whose variants are the given waves (null: a bad wave).
inline std::unique_ptr<Sound> SoundOf(std::vector<Wave*> variants) {
    auto s = std::make_unique<Sound>(0);
    s->loaded = true;
    s->variants = std::move(variants);
    return s;
}

// A file of record blocks, each preceded by its size, standing in for the
// data file: records read their block through Data::OpenStreamAt.
class RecordFile {
public:
    // Returns the block offset of the record.
    uint32_t Add(const writer::Bytes& record) {
        bytes_.i32(static_cast<int32_t>(record.size()));
        uint32_t offset = static_cast<uint32_t>(bytes_.size());
        bytes_.raw(record);
        return offset;
    }
    // Writes the file and points the data registry at it.
    void Install(Data& data, const std::string& path = "records.bin") {
        writer::WriteFile(path, bytes_.data);
        data.dataPath = path;
    }

private:
    writer::Bytes bytes_;
};
