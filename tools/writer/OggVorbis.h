#pragma once
#include <cstdint>
#include <vector>

namespace writer {

// A sine tone for test sounds.
struct OggTone {
    int channels = 1;
    int rate = 22050;
    float seconds = 0.25f;
    float frequency = 440.0f;
    float amplitude = 0.5f;
};

// Ogg Vorbis streams made with the reference encoder. The stream serial
// number is fixed, so the same input always gives the same bytes.
std::vector<uint8_t> EncodeOggVorbis(int channels, int rate, const std::vector<int16_t>& interleaved,
                                     float quality = 0.4f);
std::vector<uint8_t> EncodeOggTone(const OggTone& tone);

}  // namespace writer
