/*
 * Draws simple shapes and bitmap text into an ARGB pixel buffer, builds a font sheet from the same
 * glyphs and synthesises two mono sounds. Shapes reach the buffer through the canvas's blending
 * step, which clips them and composites their alpha, so later shapes lie over earlier ones. Text
 * turns glyph rows into small filled squares, and the font sheet reuses it for its cells. The
 * sound functions are independent of the canvas and compute their samples from the rate alone.
 */
#include "writer/SampleArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace writer::art {

namespace {

constexpr float kPi = 3.14159265f;

// The cast keeps the low 8 bits after the shift: 24 selects alpha, 16 red, 8 green and 0 blue. For
// 0x80FF4020 a shift of 16 gives 0xFF.
uint8_t channel(uint32_t argb, int shift) { return static_cast<uint8_t>(argb >> shift); }

// Seven rows of five columns per glyph, '#' for ink.
const std::map<char, std::vector<const char*>>& glyphs() {
    // Built on the first call and kept until the program ends, so the row pointers given out by
    // glyphOf stay valid.
    static const std::map<char, std::vector<const char*>> table = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
        {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
        {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
        {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
        {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
        {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
        {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
        {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
        {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
        {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
        {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    };
    return table;
}

// Gives null for a character without a glyph. The cast to unsigned char is needed because toupper
// is undefined for negative values other than EOF, and char may be signed.
const std::vector<const char*>* glyphOf(char c) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = glyphs().find(upper);
    return it == glyphs().end() ? nullptr : &it->second;
}

}  // namespace

// Alpha is interpolated like the colours, and t outside 0 to 1 gives the nearer end colour.
// Halfway from 0 to 255 is 127.5, which rounds to 128.
uint32_t Mix(uint32_t from, uint32_t to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto lerp = [&](int shift) {
        float a = channel(from, shift), b = channel(to, shift);
        return static_cast<uint8_t>(std::lround(a + (b - a) * t));
    };
    return Argb(lerp(24), lerp(16), lerp(8), lerp(0));
}

// Neither size may be negative, since the conversion to size_t would turn it into a huge count.
Canvas::Canvas(int32_t width, int32_t height, uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

// Replaces the pixel, alpha included, where Blend would mix with it. Points outside the canvas are
// ignored.
void Canvas::Set(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = argb;
}

// "Over" compositing, so shapes drawn on transparent sheets keep soft edges.
void Canvas::Blend(int32_t x, int32_t y, uint32_t argb) {
    // The shapes and the text rely on this test for clipping, so they may start or end outside the
    // canvas.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& dst = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    float sa = channel(argb, 24) / 255.0f, da = channel(dst, 24) / 255.0f;
    // Half-opaque paint on a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75.
    float outA = sa + da * (1 - sa);
    // Both colours are fully transparent here, and leaving early avoids a division by zero below.
    if (outA <= 0) {
        dst = 0;
        return;
    }
    // Stored colours are not premultiplied, so each is weighted by its alpha and the sum is
    // divided by the resulting alpha. In the half-on-half case the new colour counts for 0.5 /
    // 0.75, or two thirds.
    auto mix = [&](int shift) {
        float s = channel(argb, shift), d = channel(dst, shift);
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / outA));
    };
    dst = Argb(static_cast<uint8_t>(std::lround(outA * 255)), mix(16), mix(8), mix(0));
}

// A zero or negative width or height draws nothing.
void Canvas::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) Blend(i, j, argb);
}

void Canvas::VerticalGradient(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom) {
    for (int32_t j = 0; j < h; ++j) {
        // Dividing by h - 1 gives the last row exactly the bottom colour: five rows use 0, 0.25,
        // 0.5, 0.75 and 1. A single row takes the top colour, which also avoids dividing by zero.
        uint32_t c = Mix(top, bottom, h > 1 ? static_cast<float>(j) / static_cast<float>(h - 1) : 0.0f);
        for (int32_t i = 0; i < w; ++i) Blend(x + i, y + j, c);
    }
}

void Canvas::RoundBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius, uint32_t top, uint32_t bottom,
                      uint32_t border) {
    for (int32_t j = 0; j < h; ++j) {
        uint32_t face = Mix(top, bottom, h > 1 ? static_cast<float>(j) / static_cast<float>(h - 1) : 0.0f);
        for (int32_t i = 0; i < w; ++i) {
            // Distance outside the rounded corner, in pixels.
            float dx = std::max({static_cast<float>(radius - i) - 0.5f, 0.0f,
                                 static_cast<float>(i - (w - 1 - radius)) - 0.5f});
            float dy = std::max({static_cast<float>(radius - j) - 0.5f, 0.0f,
                                 static_cast<float>(j - (h - 1 - radius)) - 0.5f});
            // Between the corners at least one offset is zero. With radius 4 the outermost corner
            // pixel has offsets 3.5 and 3.5, so d is about 4.95 and the pixel is skipped; its
            // neighbour has 2.5 and 3.5, so d is about 4.3 and it is drawn.
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius + 0.5f) continue;
            // The first four tests cover the straight sides, and the distance test carries the
            // border round the curves.
            bool edge = i == 0 || j == 0 || i == w - 1 || j == h - 1 || d > radius - 1.0f;
            Blend(x + i, y + j, edge ? border : face);
        }
    }
}

void Canvas::Disc(float cx, float cy, float radius, uint32_t argb) {
    // The bounds reach one pixel beyond the radius so that the soft rim is not cut off.
    int32_t x0 = static_cast<int32_t>(std::floor(cx - radius - 1)), x1 = static_cast<int32_t>(std::ceil(cx + radius + 1));
    int32_t y0 = static_cast<int32_t>(std::floor(cy - radius - 1)), y1 = static_cast<int32_t>(std::ceil(cy + radius + 1));
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage falls from 1 to 0 across one pixel at the rim. With radius 5, a pixel
            // centre 4.5 away is fully covered, one at 5 is half covered and one at 5.5 is left
            // out.
            float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            // Only the alpha is scaled by the coverage; the colour stays whole and Blend does the
            // softening.
            uint32_t a = static_cast<uint32_t>(std::lround(channel(argb, 24) * cover));
            Blend(x, y, (a << 24) | (argb & 0xffffffu));
        }
}

// The outline closes by itself, so the first point need not be repeated. Fewer than three points
// draw nothing, and an odd last coordinate is ignored.
void Canvas::Polygon(const std::vector<float>& xy, uint32_t argb) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    for (int32_t y = 0; y < height_; ++y) {
        float py = y + 0.5f;
        for (int32_t x = 0; x < width_; ++x) {
            float px = x + 0.5f;
            bool inside = false;
            // j trails i by one and starts at the last point, so the closing edge is tested too.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // Counts the edges crossed by a ray going right from the pixel centre; an odd
                // count means inside. Comparing both ends with the same strict test counts a
                // shared corner consistently, and it skips horizontal edges, for which the
                // division would be by zero.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) Blend(x, y, argb);
        }
    }
}

// x and y give the top left corner of the first glyph. Only seven rows are drawn, since the eighth
// row of a cell is blank.
void Canvas::Text(int32_t x, int32_t y, const std::string& text, int32_t scale, uint32_t argb) {
    for (char c : text) {
        if (const auto* rows = glyphOf(c)) {
            for (int32_t r = 0; r < 7; ++r)
                for (int32_t col = 0; col < kGlyphWidth; ++col)
                    if ((*rows)[static_cast<size_t>(r)][col] == '#')
                        FillRect(x + col * scale, y + r * scale, scale, scale, argb);
        }
        // The advance also applies to characters without a glyph, which leave a gap, so the drawn
        // length agrees with TextWidth times scale. At scale 2 each character takes 12 pixels.
        x += (kGlyphWidth + 1) * scale;
    }
}

// Alpha is dropped without blending onto a background, so a transparent pixel still delivers its
// stored colour.
std::vector<uint8_t> Canvas::Rgb() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    for (uint32_t p : pixels_) {
        out.push_back(channel(p, 16));
        out.push_back(channel(p, 8));
        out.push_back(channel(p, 0));
    }
    return out;
}

// Repeating the alpha three times gives the same size and pixel order as Rgb, so the two pictures
// match pixel for pixel.
std::vector<uint8_t> Canvas::AlphaRgb() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    for (uint32_t p : pixels_) out.insert(out.end(), 3, channel(p, 24));
    return out;
}

bool HasGlyph(char c) { return glyphOf(c) != nullptr; }

// The gap after the last glyph is not counted: two characters give 2 * 6 - 1 = 11. Empty text
// needs its own case, or the result would be -1.
int32_t TextWidth(const std::string& text) {
    return text.empty() ? 0 : static_cast<int32_t>(text.size()) * (kGlyphWidth + 1) - 1;
}

FontSheet MakeFontSheet(int32_t scale, uint32_t argb) {
    // Cells have no spare column, so neighbouring glyphs on the sheet may touch and the frames
    // must follow the cell edges exactly.
    const int32_t cellW = kGlyphWidth * scale, cellH = kGlyphHeight * scale;
    FontSheet sheet;
    sheet.canvas = Canvas(16 * cellW, 6 * cellH);
    // Codes 32 to 127 in order; lower case points at the upper-case cell.
    for (int32_t code = 32; code < 128; ++code) {
        char c = static_cast<char>(code);
        // A code without a glyph gets no frame and its cell stays empty, so a position in the
        // frame list is not a character code; each frame carries its own.
        if (!HasGlyph(c)) continue;
        int32_t upper = std::toupper(code);
        // For 'a', code 97, upper is 65 and the slot 33, which is column 1 of row 2, the same cell
        // as 'A'.
        int32_t slot = upper - 32;
        int32_t x = (slot % 16) * cellW, y = (slot / 16) * cellH;
        // Drawing only when the code is its own upper case inks each cell once; a second pass
        // would make translucent ink denser.
        if (upper == code) sheet.canvas.Text(x, y, std::string(1, c), scale, argb);
        // The blank is narrower, like a typesetter's space.
        int32_t w = c == ' ' ? 3 * scale : cellW;
        // The edges are passed as left, right, top, bottom. At scale 2 the blank is 6 pixels wide
        // and the other frames 10.
        sheet.frames.push_back(Frame{code, x, x + w, y, y + cellH});
    }
    return sheet;
}

// Lasts 60 milliseconds, which is 1323 samples at a rate of 22050.
std::vector<int16_t> ClickSamples(int32_t rate) {
    // A short falling blip with a fast decay.
    const int32_t n = rate * 6 / 100;
    std::vector<int16_t> out(static_cast<size_t>(n));
    float phase = 0;
    for (int32_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float freq = 1800.0f - 14000.0f * t;
        // The phase is summed step by step because the pitch changes, from 1800 Hz to about 960 Hz
        // at the end. Multiplying the current pitch by the elapsed time would sweep faster than
        // that.
        phase += 2 * kPi * freq / static_cast<float>(rate);
        // The level has dropped to about 1.5 percent by the end, so the sound stops without an
        // audible cut.
        float env = std::exp(-t * 70.0f);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::sin(phase) * env * 20000.0f);
    }
    return out;
}

std::vector<int16_t> MusicSamples(int32_t rate) {
    // Two bars of eighth notes at 120 beats a minute, repeated twice: a
    // minor arpeggio over a walking bass. Notes as semitones from A 220 Hz.
    const int melody[] = {0, 3, 7, 12, 7, 3, 0, 3, 5, 8, 12, 15, 12, 8, 5, 8,
                          -2, 2, 5, 10, 5, 2, -2, 2, 3, 7, 10, 15, 10, 7, 3, 7};
    const int bass[] = {-12, -12, -7, -7, -14, -14, -9, -9};
    const float eighth = 0.25f;
    // Cut to whole samples, so every note has the same length: 5512 samples at 22050, and 176384
    // for the whole tune. The total is an exact multiple, which keeps the note index within 0 to
    // 31.
    const int32_t noteSamples = static_cast<int32_t>(eighth * static_cast<float>(rate));
    const int32_t total = noteSamples * 32;
    std::vector<int16_t> out(static_cast<size_t>(total));
    for (int32_t i = 0; i < total; ++i) {
        int note = i / noteSamples;
        float inNote = static_cast<float>(i % noteSamples) / static_cast<float>(rate);
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // Twelve semitones double the frequency, so 12 gives 440 Hz and -12 gives 110 Hz.
        float lead = 220.0f * std::pow(2.0f, melody[note] / 12.0f);
        // Each bass entry lasts four melody notes, so the eight entries cover all 32.
        float low = 220.0f * std::pow(2.0f, bass[note / 4] / 12.0f);
        // Plucked envelope for the lead, a softer one for the bass.
        float leadEnv = std::exp(-inNote * 9.0f);
        // Restarts with each bass entry, even when the pitch repeats, and sinks from 1 towards
        // 0.6, so the bass never dies away as the lead does.
        float bassEnv = 0.6f + 0.4f * std::exp(-(static_cast<float>(i % (noteSamples * 4)) / rate) * 3.0f);
        // The parts add up to less than 0.32 * 1.3 + 0.22, about 0.64, so the mix stays below the
        // clamp limit.
        float v = 0.32f * leadEnv * (std::sin(2 * kPi * lead * t) + 0.3f * std::sin(4 * kPi * lead * t)) +
                  0.22f * bassEnv * std::sin(2 * kPi * low * t);
        // Fade the first and last few milliseconds so the loop joins cleanly.
        float edge = std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(total - 1 - i)) / (rate * 0.005f));
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(v * edge, -1.0f, 1.0f) * 26000.0f);
    }
    return out;
}

}  // namespace writer::art
