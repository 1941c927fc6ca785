// Start-up: the registry reading a data file's tables (Data::Init), against a
// bare reader that loads the whole file with one read and walks the same
// tables in memory, making the same record objects. Two files: one of
// 1,000,000 records written by the content writer, and the sample game's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BenchScene.h"
#include "core/Console.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "platform/Cursor.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Sound.h"
#include "platform/Wave.h"
#include "world/Collision.h"
#include "world/Object.h"
#include "world/Particle.h"
#include "world/Tile.h"
#include "writer/DataFile.h"
#include "writer/Image.h"
#include "writer/SampleGame.h"
#include "writer/SoundRecord.h"
#include "writer/WaveRecord.h"

namespace {

constexpr int32_t kRecords = 1000000;

// A quarter each of images, waves, sounds and tiles, as a large game's tables
// would hold them.
void writeLargeFile(const std::string& root) {
    writer::DataFile file;
    const writer::Bytes sound = writer::SoundRecord({0});
    writer::Bytes tile;
    for (int i = 0; i < 4; ++i) tile.u32(static_cast<uint32_t>(i));
    for (int32_t i = 0; i < kRecords / 4; ++i) {
        const std::string n = std::to_string(i);
        file.AddImage(writer::ImageRecord("Content/Gfx/Image" + n + ".bmp"));
        file.AddWave(writer::WaveRecord("Content/Sound/Wave" + n + ".ogg"));
        file.AddSound(sound);
        file.AddTile(tile);
    }
    if (!file.WritePacked(root)) std::abort();
}

// The bare reader: the file in memory, walked with the bounds checks a
// reader needs and nothing else.
class Bare {
public:
    explicit Bare(Data& data) : data_(data) {
        FILE* f = std::fopen(Data::kPackedPath, "rb");
        if (!f) std::abort();
        std::fseek(f, 0, SEEK_END);
        bytes_.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes_.data(), 1, bytes_.size(), f) != bytes_.size()) std::abort();
        std::fclose(f);
    }
    void read() {
        skip(size());
        int32_t groups = u32();
        for (int32_t i = 0; i < groups; ++i) skip(u8());
        table(data_.images, true);
        table(data_.waves, false);
        table(data_.sounds, true);
        table(data_.fonts, true);
        table(data_.cursors, true);
        table(data_.tiles, true);
        table(data_.objects, true);
        table(data_.collisions, true);
        table(data_.particles, true);
        data_.inputBlock = block();
        data_.gameScriptBlock = block();
        data_.levelScriptBlock = block();
        named(data_.levels);
        named(data_.guis);
    }

private:
    uint8_t u8() {
        need(1);
        return bytes_[at_++];
    }
    int32_t u32() {
        need(4);
        uint32_t v;
        std::memcpy(&v, &bytes_[at_], 4);
        at_ += 4;
        return static_cast<int32_t>(v);
    }
    int32_t size() {
        int32_t n = u32();
        need(n);
        return n;
    }
    void skip(int32_t n) {
        need(n);
        at_ += static_cast<size_t>(n);
    }
    void need(int64_t n) const {
        if (n < 0 || static_cast<size_t>(n) > bytes_.size() - at_) std::abort();
    }
    uint32_t block() {
        int32_t n = size();
        uint32_t offset = static_cast<uint32_t>(at_);
        at_ += static_cast<size_t>(n);
        return offset;
    }
    template <class T>
    void table(std::vector<std::unique_ptr<T>>& out, bool presentBytes) {
        int32_t n = u32();
        need(n);
        out.clear();
        out.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            if (!presentBytes || u8()) out[static_cast<size_t>(i)] = std::make_unique<T>(block());
    }
    template <class T>
    void named(std::vector<std::unique_ptr<T>>& out) {
        int32_t n = u32();
        out.clear();
        for (int32_t i = 0; i < n; ++i) {
            uint8_t length = u8();
            need(length);
            auto entry = std::make_unique<T>(std::string(reinterpret_cast<const char*>(&bytes_[at_]), length));
            at_ += length;
            entry->blockOffset = block();
            out.push_back(std::move(entry));
        }
    }

    Data& data_;
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

// Start-up as a step: a new registry before, its table reading timed, its
// release after. The bare side reads the file itself inside the timing.
bench::Step startStep(const bench::GameFolder& folder, bool bare) {
    auto data = std::make_shared<std::unique_ptr<Data>>();
    bench::Step step;
    step.before = [&folder, data] {
        folder.Enter();
        *data = std::make_unique<Data>();
    };
    if (bare) step.timed = [data] { Bare(**data).read(); };
    else step.timed = [data] {
        if (!(*data)->Init()) std::abort();
    };
    step.after = [data] {
        data->reset();
        Console::SetLogPath("");
    };
    return step;
}

}  // namespace

int main(int argc, char** argv) {
    bench::GameFolder large("startup-large"), sample("startup-sample");
    writeLargeFile(large.Root());
    if (!writer::sample::WriteSampleGame(sample.Root())) std::abort();
    bench::Pairs pairs;
    pairs.AddSteps("start-up of 1,000,000 records", startStep(large, false), startStep(large, true));
    pairs.AddSteps("start-up of the sample game", startStep(sample, false), startStep(sample, true),
                   benchmark::kMicrosecond);
    return pairs.Run(argc, argv);
}
