/*
 * Encodes 16-bit interleaved samples into a complete Ogg Vorbis stream in memory, with libvorbis
 * doing the coding and libogg the paging. Three header packets go out first, then the audio moves
 * in small steps through analysis buffer, block, packet and page to the output bytes. Each stage
 * is drained before more samples go in, and a write of zero samples marks the end. The tone
 * function synthesises samples and hands them to the same encoder.
 */
#include "writer/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <cmath>

namespace writer {

namespace {

// A page only points into memory owned by the stream, so both parts are copied before the next
// libogg call can overwrite them.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// The result is empty if the channel count or rate is not positive or the encoder refuses the
// settings. Samples after the last whole frame are dropped: 7 samples in stereo make 3 frames.
std::vector<uint8_t> EncodeOggVorbis(int channels, int rate, const std::vector<int16_t>& interleaved,
                                     float quality) {
    std::vector<uint8_t> out;
    if (channels <= 0 || rate <= 0) return out;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4D57);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces out pages that are not yet full, so the audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t step = 1024;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // done never passes frames, so the unsigned difference cannot wrap. 2500 frames go in as
        // 1024, 1024 and 452, and the pass after that gets 0.
        size_t n = frames - done < step ? frames - done : step;
        if (n == 0) {
            // Zero tells the encoder that the input is over, so it releases its last blocks and
            // marks the final packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // libvorbis wants one float array per channel, so the samples are deinterleaved here
            // and scaled to the range from -1 to just under 1.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t f = 0; f < n; ++f)
                for (int c = 0; c < channels; ++c)
                    buffer[c][f] = interleaved[(done + f) * static_cast<size_t>(channels) + static_cast<size_t>(c)] /
                                   32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Without an end-of-stream page after the final write, the remaining packets are flushed
        // and the loop is ended here.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
            ended = true;
        }
    }

    // The block and the analysis state are cleared before the info, because the state keeps a
    // pointer to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> EncodeOggTone(const OggTone& tone) {
    // The frame count is cut to a whole number: 0.25 s at 22050 Hz gives 5512 frames.
    const int frames = static_cast<int>(tone.seconds * static_cast<float>(tone.rate));
    std::vector<int16_t> samples(static_cast<size_t>(frames > 0 ? frames : 0) * static_cast<size_t>(tone.channels));
    const double pi = 3.14159265358979323846;
    for (int f = 0; f < frames; ++f) {
        double t = static_cast<double>(f) / tone.rate;
        // With a frequency of 440, channel 0 sounds at 440 Hz and channel 1 at 660 Hz.
        for (int c = 0; c < tone.channels; ++c) {
            // Each channel a little higher, so channels can be told apart.
            double v = std::sin(2.0 * pi * tone.frequency * (1.0 + 0.5 * c) * t) * tone.amplitude;
            samples[static_cast<size_t>(f) * static_cast<size_t>(tone.channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(v * 32767.0));
        }
    }
    return EncodeOggVorbis(tone.channels, tone.rate, samples);
}

}  // namespace writer
