#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Image.h"

// Procedural pictures and sounds for the sample game: a small drawing canvas,
// a 5 x 7 bitmap font, and synthesised tones. Nothing here knows the runtime;
// it only makes pixels and samples that the content writer then packs.
namespace writer::art {

// Colours are 0xAARRGGBB.
constexpr uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}
uint32_t Mix(uint32_t from, uint32_t to, float t);

// Pixels stored top row first, drawn with alpha blending.
class Canvas {
public:
    Canvas(int32_t width, int32_t height, uint32_t fill = 0);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    void Blend(int32_t x, int32_t y, uint32_t argb);
    void Set(int32_t x, int32_t y, uint32_t argb);
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb);
    // Top colour to bottom colour.
    void VerticalGradient(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom);
    // A rounded box with a gradient face and a one-pixel border.
    void RoundBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius, uint32_t top, uint32_t bottom,
                  uint32_t border);
    void Disc(float cx, float cy, float radius, uint32_t argb);
    // A filled polygon (even-odd rule), points in pixels.
    void Polygon(const std::vector<float>& xy, uint32_t argb);
    // Text in the bitmap font, each font pixel drawn as scale x scale.
    void Text(int32_t x, int32_t y, const std::string& text, int32_t scale, uint32_t argb);

    // The picture as 24-bit RGB rows (for JPEG), and its alpha as grey RGB.
    std::vector<uint8_t> Rgb() const;
    std::vector<uint8_t> AlphaRgb() const;

private:
    int32_t width_, height_;
    std::vector<uint32_t> pixels_;
};

// The bitmap font: 5 x 7 glyphs on a cell of 5 x 8 (one blank row below),
// upper case, digits and some punctuation; lower case reuses upper case.
constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 8;
bool HasGlyph(char c);
// Width in font pixels of a text, one blank column between glyphs.
int32_t TextWidth(const std::string& text);
// A font sheet: every glyph at the given scale, 16 to a row, and its frame
// table (frame n is character n) for a font of that scale.
struct FontSheet {
    Canvas canvas{1, 1};
    std::vector<Frame> frames;
};
FontSheet MakeFontSheet(int32_t scale, uint32_t argb);

// 16-bit mono samples.
std::vector<int16_t> ClickSamples(int32_t rate);
// A looping tune: a bass line and a melody over a few bars; its end meets its
// start so the loop does not click.
std::vector<int16_t> MusicSamples(int32_t rate);

}  // namespace writer::art
