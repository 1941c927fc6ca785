/*
 * Loads an Ogg Vorbis stream into memory, from the sound pack or a loose file, and decodes it to
 * PCM in one go. Prepare is the entry: it reads the record first, because the loose path needs
 * fileName, then picks the source. Both paths wrap the bytes in an OggData and hand it to Decode,
 * where the decoder reads it through the static callbacks.
 */
#include "platform/Wave.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"

size_t OggData::Read(void* destination, size_t elementSize, size_t count, void* source) {
    OggData* ogg = static_cast<OggData*>(source);
    size_t left = ogg->size - ogg->position;
    // Comparing count with left / elementSize avoids an overflow in the product; a request for
    // more than is left gets all the remaining bytes.
    size_t wanted = elementSize == 0 ? 0 : (count > left / elementSize ? left : elementSize * count);
    if (wanted > 0) {
        std::memcpy(destination, ogg->data.data() + ogg->position, wanted);
        ogg->position += static_cast<uint32_t>(wanted);
    }
    return wanted;
}

int OggData::Seek(void* source, int64_t offset, int origin) {
    OggData* ogg = static_cast<OggData*>(source);
    int64_t base = 0;
    if (origin == SEEK_CUR) base = ogg->position;
    else if (origin == SEEK_END) base = ogg->size;
    // A seek outside the data stops at its start or its end.
    int64_t target;
    // Both limits are tested before adding, so base + offset cannot overflow. At position 10, an
    // offset of -20 from there is below -10 and lands on 0.
    if (offset < -base) target = 0;
    else if (offset > static_cast<int64_t>(ogg->size) - base) target = ogg->size;
    else target = base + offset;
    ogg->position = static_cast<uint32_t>(target);
    return 0;
}

// Nothing to close: the unique_ptr in Decode owns the data, not the decoder.
int OggData::Close(void*) { return 0; }

long OggData::Tell(void* source) { return static_cast<long>(static_cast<OggData*>(source)->position); }

void Wave::Load() {
    if (loaded) return;
    auto s = g_data->OpenStreamAt(blockOffset);
    fileName = s->ReadString();
    s->Require(true);
    loaded = true;
}

void Wave::Prepare() {
    Load();
    if (inSoundPack) DecodePacked();
    else DecodeFile();
}

void Wave::DecodeFile() {
    if (decoded) return;
    auto source = std::make_unique<OggData>();
    {
        FileStream s(fileName, "rb");
        source->data = s.ReadBytes(s.size);
        source->size = static_cast<uint32_t>(source->data.size());
    }
    Decode(std::move(source));
    decoded = true;
}

void Wave::DecodePacked() {
    if (decoded) return;
    auto source = std::make_unique<OggData>();
    {
        FileStream s(Data::kSoundPack, "rb");
        s.Seek(static_cast<int32_t>(packOffset), SEEK_SET);
        // The pack stores the stream's length just ahead of its bytes, so the two reads must stay
        // in this order.
        int32_t oggLength = s.ReadSize();
        source->data = s.ReadBytes(oggLength);
        s.Require(true);
        source->size = static_cast<uint32_t>(source->data.size());
    }
    Decode(std::move(source));
    // Set even when Decode produced no samples, so a bad stream is not read again at each Prepare.
    decoded = true;
}

void Wave::Decode(std::unique_ptr<OggData> source) {
    pcm.reset();
    pcmBytes = 0;
    format = WaveFormat();

    ov_callbacks callbacks;
    callbacks.read_func = &OggData::Read;
    callbacks.seek_func = [](void* s, ogg_int64_t offset, int origin) {
        return OggData::Seek(s, static_cast<int64_t>(offset), origin);
    };
    callbacks.close_func = &OggData::Close;
    callbacks.tell_func = &OggData::Tell;

    OggVorbis_File file;
    // A failed open leaves nothing to clear, and the wave keeps the empty state set above.
    if (ov_open_callbacks(source.get(), &file, nullptr, 0, callbacks) != 0) return;

    uint32_t capacity = kInitialCapacity;
    std::unique_ptr<uint8_t[]> block(new uint8_t[capacity]);
    char chunk[kReadChunk];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples, matching WaveFormat. A call may return
        // fewer bytes than the chunk holds.
        long n = ov_read(&file, chunk, kReadChunk, 0, 2, 1, &section);
        // The end of the stream, or an error: keep what was decoded so far.
        if (n <= 0) break;
        // pcmBytes never exceeds kMaxPcmBytes, so the subtraction in the next test cannot wrap.
        uint32_t got = static_cast<uint32_t>(n);
        // Past the limit the stream is taken to end here.
        if (got > kMaxPcmBytes - pcmBytes) break;
        if (capacity - pcmBytes < got) {
            if (capacity > UINT32_MAX / 2) break;
            // One doubling is enough, as a chunk of 4096 bytes is smaller than the capacity being
            // added.
            capacity *= 2;
            std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
            std::memcpy(grown.get(), block.get(), pcmBytes);
            block = std::move(grown);
        }
        std::memcpy(block.get() + pcmBytes, chunk, got);
        pcmBytes += got;
    }
    if (pcmBytes > 0) {
        // Copied to an exact-size block, so the unused part of the growing one is not kept.
        pcm.reset(new uint8_t[pcmBytes]);
        std::memcpy(pcm.get(), block.get(), pcmBytes);
    }

    if (vorbis_info* info = ov_info(&file, -1)) {
        format.channels = static_cast<uint16_t>(info->channels);
        format.samplesPerSec = static_cast<uint32_t>(info->rate);
        // Two bytes per sample: 44100 Hz stereo gives a blockAlign of 4 and 176400 bytes per
        // second.
        format.blockAlign = static_cast<uint16_t>(info->channels * 2);
        format.avgBytesPerSec = static_cast<uint32_t>(info->channels) * format.samplesPerSec * 2u;
    }
    // The decoder still points at source, so it is cleared before source goes.
    ov_clear(&file);
    source.reset();
}
