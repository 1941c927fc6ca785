#pragma once
#include <cstdint>
#include <vector>

namespace writer {

// A baseline JPEG made with libjpeg's compressor from rows top-down of
// components bytes per pixel (3: red, green, blue; 1: grey).
std::vector<uint8_t> Jpeg(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, int components = 3,
                          int quality = 100, bool progressive = false, bool arithmetic = false);

// A progressive grey JPEG of exactly `scans` scans (2 to 64): the DC
// coefficients, then the AC coefficients in scans - 1 bands.
std::vector<uint8_t> ProgressiveJpeg(int32_t width, int32_t height, const std::vector<uint8_t>& grey, int scans);

// The same JPEG with the picture size in its frame header changed (for
// headers that claim more than the data holds).
std::vector<uint8_t> WithJpegSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height);

// width x height pixels all of one colour.
std::vector<uint8_t> SolidJpeg(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace writer
