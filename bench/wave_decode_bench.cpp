// Decoding a 60 s stereo 44.1 kHz Ogg Vorbis stream through Wave::Decode
// against a bare vorbisfile loop over the same bytes. Prints the ratio of the
// two times at the end.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "platform/Wave.h"
#include "writer/OggVorbis.h"

namespace {

// Encodes one tone and decodes the same bytes in two ways: through Wave::Decode, and through a
// vorbisfile loop that reads them from memory by way of callbacks on a Source cursor. The bytes
// are made on the first call and kept, which is why main calls this before timing. Both sides
// check the PCM size, so a decode cut short can't pass for a fast one.
const std::vector<uint8_t>& stream() {
    static const std::vector<uint8_t> bytes = [] {
        writer::OggTone tone;
        tone.channels = 2;
        tone.rate = 44100;
        tone.seconds = 60.0f;
        return writer::EncodeOggTone(tone);
    }();
    return bytes;
}

void BM_WaveDecode(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = stream();
    for (auto _ : state) {
        Wave wave(0);
        wave.Decode(std::make_unique<OggData>(bytes));
        benchmark::DoNotOptimize(wave.pcm.get());
        // 60 s of 44,100 frames, each of two 16-bit samples or 4 bytes, make 10,584,000 bytes.
        if (wave.pcmBytes != 60u * 44100u * 4u) state.SkipWithError("wrong sample count");
    }
}

struct Source {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t bareRead(void* out, size_t size, size_t count, void* s) {
    Source* src = static_cast<Source*>(s);
    size_t n = size * count;
    // A request past the end is cut to what is left: 4096 asked with 100 remaining gives 100. At
    // the end it gives 0, which vorbisfile takes as end of file.
    if (n > src->size - src->position) n = src->size - src->position;
    std::memcpy(out, src->data + src->position, n);
    src->position += n;
    return n;
}

// Returning 0 tells vorbisfile that the source can seek, so it opens the stream as a seekable one.
int bareSeek(void* s, ogg_int64_t offset, int origin) {
    Source* src = static_cast<Source*>(s);
    ogg_int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<ogg_int64_t>(src->position)
                                                                   : static_cast<ogg_int64_t>(src->size);
    src->position = static_cast<size_t>(base + offset);
    return 0;
}

long bareTell(void* s) { return static_cast<long>(static_cast<Source*>(s)->position); }

void BM_BareVorbisfile(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = stream();
    for (auto _ : state) {
        std::vector<uint8_t> copy = bytes;
        Source src{copy.data(), copy.size(), 0};
        // No close callback, since the bytes belong to the local vector and ov_clear has nothing
        // to close.
        ov_callbacks callbacks{bareRead, bareSeek, nullptr, bareTell};
        OggVorbis_File file;
        ov_open_callbacks(&src, &file, nullptr, 0, callbacks);
        std::vector<uint8_t> pcm;
        char chunk[4096];
        int section = 0;
        long n;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The loop ends both
        // on 0, the end of the stream, and on a negative error code.
        while ((n = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &section)) > 0)
            pcm.insert(pcm.end(), chunk, chunk + n);
        ov_clear(&file);
        benchmark::DoNotOptimize(pcm.data());
        if (pcm.size() != 60u * 44100u * 4u) state.SkipWithError("wrong sample count");
    }
}

}  // namespace

int main(int argc, char** argv) {
    stream();  // encode once, outside the timings
    bench::Pairs pairs;
    pairs.Add("Wave::Decode vs bare vorbisfile", BM_WaveDecode, BM_BareVorbisfile);
    return pairs.Run(argc, argv);
}
