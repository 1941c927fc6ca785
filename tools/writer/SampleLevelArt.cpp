/*
 * Draws the level's sprite sheet and parallax pictures in code and computes its sounds as 16-bit
 * samples, reading no file. Small functions each return one picture on a canvas of its own;
 * MakeSheet passes them to a Packer, which copies them onto the sheet and records a rectangle
 * under the frame's index. The sky and reeds are painted straight onto full-size canvases, with
 * trees and reeds pasted from small ones. Each sound gives synth a formula of time in seconds, and
 * synth calls it once per sample in order. Positions that look scattered come from fixed modulo
 * steps, so nothing is random.
 */
#include "writer/SampleLevelArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace writer::sample::levelart {

namespace {

using art::Argb;
using art::Canvas;

constexpr float kPi = 3.14159265f;

// The palette: warm, light colours for what the player meets against the
// marsh's dark blues and greens, so each thing reads at a glance.
const uint32_t kInk = Argb(255, 20, 16, 28);
const uint32_t kCoat = Argb(255, 230, 110, 40);
const uint32_t kCoatDark = Argb(255, 170, 70, 30);
const uint32_t kSkin = Argb(255, 250, 214, 170);
const uint32_t kHood = Argb(255, 60, 130, 90);
const uint32_t kBoot = Argb(255, 70, 45, 35);
const uint32_t kWood = Argb(255, 160, 105, 55);
const uint32_t kWoodDark = Argb(255, 105, 65, 35);
const uint32_t kGold = Argb(255, 255, 205, 50);

// Packs frames onto the sheet in shelves, two pixels apart. Each picture's
// border pixels are repeated into the gap around it, so the filtering at a
// frame's edge never reaches a neighbour.
class Packer {
public:
    // Keeps references only, so the sheet and the frame list must outlive the packer.
    Packer(Canvas& sheet, std::vector<Frame>& frames) : sheet_(sheet), frames_(frames) {}

    void Add(int32_t index, const Canvas& picture) { Put(index, picture, nextPlace(picture)); }
    // At a given place, for the long pictures that have a strip of their own.
    void Put(int32_t index, const Canvas& picture, std::pair<int32_t, int32_t> at) {
        // The loop runs two pixels beyond the picture on each side and clamps the source
        // coordinate, so x = -2 and -1 read column 0, and x = w and w + 1 read column w - 1. A
        // place therefore needs two free pixels all round; the smallest used is 2, which puts the
        // border at 0.
        const int32_t w = picture.width(), h = picture.height();
        for (int32_t y = -2; y < h + 2; ++y)
            for (int32_t x = -2; x < w + 2; ++x) {
                const int32_t sx = std::clamp(x, 0, w - 1), sy = std::clamp(y, 0, h - 1);
                sheet_.Set(at.first + x, at.second + y, picture.pixels()[static_cast<size_t>(sy * w + sx)]);
            }
        // The rectangle leaves the repeated border out, and its right and bottom are one past the
        // last pixel: a 32 x 48 picture at (2, 54) gives 2, 34, 54, 102.
        frames_.push_back({index, at.first, at.first + w, at.second, at.second + h});
    }

private:
    std::pair<int32_t, int32_t> nextPlace(const Canvas& picture) {
        // The + 2 counts the right border. Six tiles and six hero frames, 36 pixels apart, bring
        // x_ to 434; the next hero needs 434 + 32 + 2 = 468, more than 464, so it opens a shelf at
        // y = 2 + 48 + 4 = 54. Only the width is tested here: the pictures added must stay above
        // the vine's strip, whose border starts at y = 482.
        if (x_ + picture.width() + 2 > kShelfWidth) {
            x_ = 2;
            y_ += shelf_ + 4;
            shelf_ = 0;
        }
        std::pair<int32_t, int32_t> at{x_, y_};
        x_ += picture.width() + 4;
        // A shelf is as tall as its tallest picture, so pictures of similar height added one after
        // another waste less of the sheet.
        shelf_ = std::max(shelf_, picture.height());
        return at;
    }

    // The right-hand strip and the bottom strip hold the ladder and the vine.
    static constexpr int32_t kShelfWidth = 464;
    Canvas& sheet_;
    std::vector<Frame>& frames_;
    // The corner of the next free place, and the tallest picture on the current shelf so far.
    int32_t x_ = 2, y_ = 2, shelf_ = 0;
};

// ---------------------------------------------------------------- tiles

Canvas earthTile(bool grass) {
    Canvas c(32, 32, Argb(255, 92, 62, 40));
    c.VerticalGradient(0, 0, 32, 32, Argb(255, 100, 68, 42), Argb(255, 70, 46, 32));
    // The steps scatter nine specks without a random source. Their centres stay within 2 to 28
    // across and 3 to 27 down, so no speck of radius 1.6 is cut at a tile's edge, where the cut
    // would show between neighbours.
    for (int32_t i = 0; i < 9; ++i)
        c.Disc(static_cast<float>((i * 11) % 29 + 2), static_cast<float>((i * 17) % 27 + 3), 1.6f,
               Argb(255, 60, 40, 28));
    if (grass) {
        c.VerticalGradient(0, 0, 32, 9, Argb(255, 120, 200, 80), Argb(255, 60, 140, 50));
        // Eight blades, each four pixels wide with its tip on the top row, whose feet overlap the
        // turf band by one row.
        for (int32_t x = 0; x < 32; x += 4) c.Polygon({x + 0.0f, 8, x + 2.0f, 0, x + 4.0f, 8}, Argb(255, 140, 220, 90));
    }
    return c;
}

Canvas stoneTile() {
    Canvas c(32, 32, Argb(255, 70, 74, 90));
    const uint32_t face = Argb(255, 120, 126, 145), light = Argb(255, 160, 166, 185);
    // Two rows of bricks, the lower one offset by half a brick.
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t b = -1; b < 2; ++b) {
            // In the lower row the bricks start at -8, 8 and 24. The first and last run over the
            // edges and show seven pixels each, which join into one 14-pixel brick when tiles
            // stand side by side.
            int32_t x = b * 16 + (row ? 8 : 0);
            c.FillRect(x + 1, row * 16 + 1, 14, 14, face);
            c.FillRect(x + 1, row * 16 + 1, 14, 2, light);
        }
    return c;
}

Canvas plankTile() {
    Canvas c(32, 32);
    c.FillRect(0, 0, 32, 10, kWood);
    c.FillRect(0, 0, 32, 2, Argb(255, 210, 160, 90));
    c.FillRect(0, 9, 32, 1, kWoodDark);
    c.FillRect(14, 0, 2, 10, kWoodDark);
    // Posts under the plank, so it reads as a walkway that can be passed.
    c.FillRect(3, 10, 4, 22, Argb(200, 105, 65, 35));
    c.FillRect(25, 10, 4, 22, Argb(200, 105, 65, 35));
    return c;
}

Canvas waterTile(int32_t frame) {
    Canvas c(32, 32);
    c.VerticalGradient(0, 0, 32, 32, Argb(230, 50, 130, 140), Argb(240, 16, 50, 70));
    // The second frame moves the streaks five pixels right: they start at 0, 11 and 22 in frame 0
    // and at 5, 16 and 27 in frame 1.
    for (int32_t i = 0; i < 3; ++i) c.FillRect((i * 11 + frame * 5) % 28, 4 + i * 9, 10, 2, Argb(160, 170, 230, 220));
    return c;
}

// ---------------------------------------------------------------- characters

// The explorer: an orange coat and a green hood, facing left.
struct Pose {
    // MakeSheet fills a Pose by position, so a field added, removed or moved here changes the
    // meaning of each brace list there.
    float lean = 0;          // the body's top leans left by this much
    float legA = 0, legB = 0;  // leg swing, pixels at the foot
    bool armsUp = false, armsForward = false, tucked = false, back = false;
    // Added to the height of the body, so a negative value lifts it; the feet stay where they are
    // and the legs stretch.
    float bob = 0;
};

// Parts are painted from back to front: far leg, far arm, body, belt, near leg, head, near arm.
// What comes later covers what came before, so the order of the calls is what gives depth.
Canvas hero(const Pose& p) {
    Canvas c(32, 48);
    const float top = 6 + p.bob;
    // Legs and boots.
    auto leg = [&](float swing, uint32_t colour) {
        // The foot is placed from the picture and not from top, which keeps the boots on one line
        // while the body bobs. Tucking raises them by eight pixels. The boot starts two pixels
        // left of the leg, as a toe pointing the way the hero faces.
        float footY = p.tucked ? 38.0f : 46.0f;
        c.Polygon({14, top + 26, 19, top + 26, 18 + swing, footY - 4, 13 + swing, footY - 4}, colour);
        c.FillRect(static_cast<int32_t>(11 + swing), static_cast<int32_t>(footY - 5), 8, 5, kBoot);
    };
    // The far leg goes under the body in the darker coat colour; legA follows after the belt in
    // the lighter one, so the two can be told apart as they cross.
    leg(p.legB, kCoatDark);
    // Back arm.
    if (p.armsUp) c.FillRect(20, static_cast<int32_t>(top - 6), 4, 16, kCoatDark);
    // Body.
    c.Polygon({10 - p.lean, top + 10, 22 - p.lean, top + 10, 23, top + 28, 9, top + 28}, kCoat);
    c.FillRect(9, static_cast<int32_t>(top + 20), 14, 3, kInk);
    leg(p.legA, kCoat);
    // Head under the hood; the face looks left unless the view is from behind.
    const float hx = 16 - p.lean, hy = top + 4;
    c.Disc(hx, hy, 8, kHood);
    // From behind, a darker disc on the hood takes the place of face and eye; the climbing frames
    // use it.
    if (!p.back) {
        c.Disc(hx - 2, hy + 1, 5.5f, kSkin);
        c.Disc(hx - 4, hy, 1.3f, kInk);
    } else {
        c.Disc(hx, hy + 1, 5, Argb(255, 40, 100, 70));
    }
    // Front arm.
    if (p.armsUp)
        c.FillRect(8, static_cast<int32_t>(top - 6), 4, 18, kCoat);
    else if (p.armsForward)
        c.Polygon({12 - p.lean, top + 12, 12 - p.lean, top + 16, 0, top + 17, 0, top + 13}, kCoat);
    else
        c.Polygon({11 - p.lean, top + 12, 15 - p.lean, top + 12, 14, top + 24, 10, top + 24}, kCoatDark);
    return c;
}

// The bog beast: a purple blob with one big eye, facing left; angry when it
// chases.
Canvas guard(int32_t frame, bool angry) {
    Canvas c(40, 40);
    const uint32_t body = angry ? Argb(255, 210, 60, 80) : Argb(255, 140, 80, 190);
    const uint32_t dark = angry ? Argb(255, 130, 30, 50) : Argb(255, 80, 45, 120);
    // The feet move in opposite directions: frame 0 has them apart at x = 7 and 27, frame 1
    // together at 13 and 21. They are drawn before the body, which covers their tops.
    const float step = frame ? 3.0f : -3.0f;
    c.FillRect(static_cast<int32_t>(10 + step), 32, 6, 8, dark);
    c.FillRect(static_cast<int32_t>(24 - step), 32, 6, 8, dark);
    // The dark disc is one pixel larger and one lower than the body, which leaves a rim that is
    // thickest underneath, like a shadow.
    c.Disc(20, 21, 14, dark);
    c.Disc(20, 20, 13, body);
    c.Disc(13, 16, 7, Argb(255, 250, 250, 240));
    c.Disc(10, 17, 3.2f, kInk);
    if (angry) {
        c.Polygon({5, 7, 21, 10, 20, 13, 5, 10}, kInk);
        c.Polygon({7, 27, 19, 27, 13, 33}, kInk);
    } else {
        c.FillRect(8, 27, 10, 2, kInk);
    }
    return c;
}

Canvas wisp(int32_t frame) {
    Canvas c(24, 24);
    // Discs from radius 12 down to 3 with alpha rising from 30 to 60, the largest first, so the
    // glow gathers towards the middle.
    for (int32_t r = 4; r > 0; --r)
        c.Disc(12, 12, 3.0f * r, Argb(static_cast<uint8_t>(30 + 10 * (4 - r)), 200, 255, 140));
    // How far the wing tips rise above the joint at y = 11: to y = 3 in frame 0 and to 7 in frame
    // 1, which makes the flap.
    const float wing = frame ? 4.0f : 8.0f;
    c.Polygon({12, 11, 2, 11 - wing, 4, 14}, Argb(160, 230, 255, 255));
    c.Polygon({12, 11, 22, 11 - wing, 20, 14}, Argb(160, 230, 255, 255));
    c.Disc(12, 12, 4, Argb(255, 250, 255, 180));
    return c;
}

// ---------------------------------------------------------------- props

Canvas gem(int32_t frame) {
    Canvas c(24, 24);
    c.Polygon({12, 1, 23, 10, 12, 23, 1, 10}, Argb(255, 60, 200, 230));
    c.Polygon({12, 1, 17, 10, 12, 23, 7, 10}, Argb(255, 130, 235, 250));
    c.Polygon({12, 4, 17, 10, 12, 10}, Argb(220, 255, 255, 255));
    // The only difference between the two frames is this glint.
    if (frame) c.Disc(17, 6, 2.5f, Argb(255, 255, 255, 255));
    return c;
}

// The hole needs Set, which replaces a pixel. Each pixel is tested at its centre, hence the + 0.5,
// and the loop's bounds just enclose the circle of radius 3 around (9, 16).
Canvas key() {
    Canvas c(32, 32);
    c.Disc(9, 16, 7, kGold);
    c.Disc(9, 16, 3, Argb(0, 0, 0, 0));
    // The hole is cut by drawing the shadow back in clear pixels.
    for (int32_t y = 13; y < 20; ++y)
        for (int32_t x = 6; x < 13; ++x)
            if (std::hypot(x + 0.5f - 9, y + 0.5f - 16) < 3) c.Set(x, y, 0);
    c.FillRect(15, 14, 15, 4, kGold);
    c.FillRect(24, 18, 3, 5, kGold);
    c.FillRect(28, 18, 2, 4, kGold);
    c.FillRect(15, 14, 15, 1, Argb(255, 255, 240, 160));
    return c;
}

// Both states have the same size and the same frame, so one can replace the other without anything
// shifting.
Canvas door(bool open) {
    Canvas c(32, 96);
    c.FillRect(0, 0, 32, 96, Argb(255, 50, 50, 62));
    if (open) {
        c.FillRect(3, 3, 26, 93, Argb(255, 14, 12, 20));
        c.FillRect(3, 3, 5, 93, kWoodDark);  // the door swung back against the frame
        return c;
    }
    c.FillRect(3, 3, 26, 93, kWood);
    for (int32_t x = 9; x < 29; x += 7) c.FillRect(x, 3, 1, 93, kWoodDark);
    for (int32_t y : {14, 78}) c.FillRect(3, y, 26, 5, Argb(255, 80, 80, 95));
    c.RoundBox(18, 44, 9, 12, 3, kGold, Argb(255, 200, 150, 30), Argb(255, 120, 90, 20));
    c.FillRect(21, 48, 3, 5, kInk);
    return c;
}

Canvas crate() {
    Canvas c(64, 64);
    c.FillRect(0, 0, 64, 64, kWoodDark);
    c.FillRect(4, 4, 56, 56, kWood);
    c.Polygon({4, 10, 10, 4, 60, 54, 54, 60}, kWoodDark);
    c.Polygon({54, 4, 60, 10, 10, 60, 4, 54}, kWoodDark);
    c.FillRect(0, 0, 64, 3, Argb(255, 210, 160, 90));
    return c;
}

Canvas platform() {
    Canvas c(96, 16);
    c.RoundBox(0, 0, 96, 16, 5, Argb(255, 150, 200, 110), Argb(255, 70, 110, 60), Argb(255, 30, 50, 30));
    for (int32_t x = 12; x < 96; x += 24) c.FillRect(x, 4, 2, 8, Argb(255, 40, 70, 40));
    return c;
}

Canvas portal() {
    Canvas c(64, 96);
    c.RoundBox(0, 0, 64, 96, 30, Argb(255, 130, 130, 150), Argb(255, 80, 80, 100), Argb(255, 40, 40, 55));
    // The inner box reaches down to the picture's last row, so the opening has no sill and can be
    // walked into at ground level.
    c.RoundBox(8, 8, 48, 88, 24, Argb(255, 190, 240, 255), Argb(255, 60, 120, 220), Argb(255, 230, 250, 255));
    for (int32_t r = 3; r > 0; --r) c.Disc(32, 44, 6.0f * r, Argb(60, 255, 255, 255));
    return c;
}

Canvas ladder() {
    Canvas c(32, 288);
    c.FillRect(3, 0, 5, 288, kWood);
    c.FillRect(24, 0, 5, 288, kWood);
    // Twelve rungs, 24 pixels apart. The height of 288 is a whole number of steps, so a second
    // ladder placed below would carry on the spacing: the last rung is at 274 and the next would
    // be at 288 + 10 = 298.
    for (int32_t y = 10; y < 288; y += 24) {
        c.FillRect(3, y, 26, 4, Argb(255, 200, 145, 80));
        c.FillRect(3, y + 4, 26, 1, kWoodDark);
    }
    return c;
}

Canvas vine() {
    Canvas c(288, 24);
    // One disc per column traces a rope that sways between y = 8.5 and 13.5, with a wave about 57
    // pixels long.
    for (int32_t x = 0; x < 288; ++x) {
        float y = 11 + 2.5f * std::sin(x * 0.11f);
        c.Disc(static_cast<float>(x), y, 2.6f, Argb(255, 70, 150, 60));
    }
    for (int32_t x = 8; x < 288; x += 20)
        c.Polygon({x + 0.0f, 12, x + 6.0f, 20, x + 11.0f, 14}, Argb(255, 110, 200, 80));
    return c;
}

Canvas spark() {
    Canvas c(16, 16);
    // From the rim inwards the alpha rises from 40 to 180, so the dot has a soft edge.
    for (int32_t r = 8; r > 0; --r)
        c.Disc(8, 8, static_cast<float>(r), Argb(static_cast<uint8_t>(40 + 20 * (8 - r)), 255, 255, 255));
    return c;
}

Canvas ring() {
    Canvas c(16, 16);
    c.Disc(8, 8, 7, Argb(230, 255, 255, 255));
    c.Disc(8, 8, 5, Argb(0, 0, 0, 0));
    // Set replaces the white of the first disc with a faint film, which drawing more translucent
    // white over it could not do. The radius of 5.2 leaves a rim a little under two pixels wide.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            if (std::hypot(x + 0.5f - 8, y + 0.5f - 8) < 5.2f) c.Set(x, y, Argb(50, 255, 255, 255));
    // The highlight lies wholly inside the film, so it has to come after the loop or it would be
    // overwritten.
    c.Disc(5.5f, 5.5f, 1.5f, Argb(255, 255, 255, 255));
    return c;
}

Canvas arrow() {
    Canvas c(32, 32);
    // Points are listed as x, y pairs. The second list is the same outline drawn in, so the ink
    // beneath shows around it as a border.
    const std::vector<float> shape = {16, 1, 30, 17, 21, 17, 21, 31, 11, 31, 11, 17, 2, 17};
    c.Polygon(shape, kInk);
    std::vector<float> inner = {16, 5, 26, 15, 19, 15, 19, 29, 13, 29, 13, 15, 6, 15};
    c.Polygon(inner, Argb(255, 255, 230, 80));
    return c;
}

// Blends a small picture onto a big one at (x, y): shapes are drawn on
// their own small canvas first, so that each polygon scans few pixels.
void paste(Canvas& onto, const Canvas& piece, int32_t x, int32_t y) {
    for (int32_t j = 0; j < piece.height(); ++j)
        for (int32_t i = 0; i < piece.width(); ++i)
            onto.Blend(x + i, y + j, piece.pixels()[static_cast<size_t>(j * piece.width() + i)]);
}

float seconds(int32_t i, int32_t rate) { return static_cast<float>(i) / static_cast<float>(rate); }

std::vector<int16_t> synth(int32_t rate, float length, const std::function<float(float)>& wave) {
    // A fraction of a sample is dropped: 0.5 s at a rate of 22050 gives 11025 samples.
    const int32_t n = static_cast<int32_t>(length * static_cast<float>(rate));
    std::vector<int16_t> out(static_cast<size_t>(n));
    // The wave is called exactly once per sample, in rising order. The sounds that add up a phase
    // between calls depend on this; skipping, repeating or reordering calls would change their
    // pitch. Values beyond -1 to 1 are cut off before scaling, and 24000 stays well within the
    // 16-bit limit of 32767.
    for (int32_t i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(wave(seconds(i, rate)), -1.0f, 1.0f) * 24000.0f);
    return out;
}

}  // namespace

// Frames are appended in the order of the calls, which is not the order of the enum: the spark,
// ring and arrow come before the doors. A frame must be found by its index and not by its position
// in the list. The order also decides the layout, since the packer fills shelves as pictures
// arrive.
Canvas MakeSheet(std::vector<Frame>& frames) {
    Canvas sheet(kSheetSize, kSheetSize);
    Packer pack(sheet, frames);
    pack.Add(kGrassTile, earthTile(true));
    pack.Add(kEarthTile, earthTile(false));
    pack.Add(kStoneTile, stoneTile());
    pack.Add(kPlankTile, plankTile());
    pack.Add(kWaterTile, waterTile(0));
    pack.Add(kWaterTile + 1, waterTile(1));
    pack.Add(kHeroStand, hero({}));
    // The two walking frames swap the swings of the legs, and the second lifts the body by one
    // pixel.
    pack.Add(kHeroWalk, hero({1.5f, -5, 4, false, false, false, false, 0}));
    pack.Add(kHeroWalk + 1, hero({1.5f, 4, -5, false, false, false, false, -1}));
    pack.Add(kHeroJump, hero({0, -2, 3, true, false, true, false, -2}));
    pack.Add(kHeroFall, hero({0, 3, -3, true, false, false, false, 0}));
    pack.Add(kHeroClimb, hero({0, -2, 2, true, false, false, true, 0}));
    pack.Add(kHeroClimb + 1, hero({0, 2, -2, true, false, false, true, -2}));
    pack.Add(kHeroHang, hero({0, -2, 2, true, false, false, false, 0}));
    // This pose is the same as the falling one.
    pack.Add(kHeroHang + 1, hero({0, 3, -3, true, false, false, false, 0}));
    // With armsForward the near arm ends at x = 0, so the hand reaches the picture's left edge and
    // meets what is being pushed.
    pack.Add(kHeroPush, hero({5, -4, 4, false, true, false, false, 0}));
    pack.Add(kHeroPush + 1, hero({5, 3, -4, false, true, false, false, 0}));
    for (int32_t f = 0; f < 2; ++f) pack.Add(kGuardWalk + f, guard(f, false));
    for (int32_t f = 0; f < 2; ++f) pack.Add(kGuardChase + f, guard(f, true));
    for (int32_t f = 0; f < 2; ++f) pack.Add(kWisp + f, wisp(f));
    for (int32_t f = 0; f < 2; ++f) pack.Add(kGem + f, gem(f));
    pack.Add(kKey, key());
    pack.Add(kSpark, spark());
    pack.Add(kRing, ring());
    pack.Add(kArrow, arrow());
    pack.Add(kDoorShut, door(false));
    pack.Add(kDoorOpen, door(true));
    pack.Add(kCrate, crate());
    pack.Add(kPortal, portal());
    pack.Add(kPlatform, platform());
    // The two long pictures bypass the shelves. The ladder's border starts at x = 474, beyond the
    // shelf width of 464, and ends at y = 292, well above the vine's strip.
    pack.Put(kLadder, ladder(), {kSheetSize - 36, 2});
    pack.Put(kVine, vine(), {2, kSheetSize - 28});
    return sheet;
}

Canvas MakeSky(bool withMoon) {
    Canvas c(1024, 768);
    c.VerticalGradient(0, 0, 1024, 768, Argb(255, 14, 18, 52), Argb(255, 70, 44, 96));
    // A different step in each half gives different stars, so the two do not look like copies side
    // by side. Their centres stay within 7 to 1017 across with a radius of at most 2, so none is
    // cut where the halves meet.
    const float seed = withMoon ? 379.0f : 233.0f;
    for (int32_t i = 0; i < 70; ++i) {
        float x = std::fmod(i * seed, 1010.0f) + 7, y = std::fmod(i * 157.0f, 380.0f);
        c.Disc(x, y, 1.0f + (i % 3) * 0.5f, Argb(200, 255, 255, 230));
    }
    // Drawn after the stars, so the solid disc hides those behind it.
    if (withMoon) {
        c.Disc(560, 150, 46, Argb(255, 250, 226, 170));
        c.Disc(542, 138, 9, Argb(255, 228, 200, 150));
        c.Disc(576, 168, 6, Argb(255, 228, 200, 150));
    }
    // Hills as columns: whole periods across the width, so the edges meet.
    const float turn = 2 * kPi / 1024.0f;
    for (int32_t x = 0; x < 1024; ++x) {
        // Both hill lines are the same in either half. The far one stays between y = 428 and 572,
        // below the lowest star, and the near one between 544 and 636; the near column is filled
        // second and covers the far one.
        int32_t far = static_cast<int32_t>(500 - 50 * std::sin(x * turn * 2) - 22 * std::sin(x * turn * 5 + 1));
        int32_t nearTop = static_cast<int32_t>(590 - 34 * std::sin(x * turn * 3 + 2) - 12 * std::sin(x * turn * 9));
        c.FillRect(x, far, 1, 768 - far, Argb(255, 40, 40, 80));
        c.FillRect(x, nearTop, 1, 768 - nearTop, Argb(255, 26, 42, 52));
    }
    return c;
}

Canvas MakeReeds() {
    Canvas c(1024, 768);
    // A band of mist, then dead trees and reed beds in two shades, standing
    // well above the bottom so that they show over the marsh floor.
    constexpr int32_t kBase = 620;
    c.VerticalGradient(0, 420, 1024, 200, Argb(0, 120, 140, 160), Argb(60, 120, 140, 160));
    c.FillRect(0, kBase, 1024, 768 - kBase, Argb(255, 22, 34, 40));
    auto tree = [&](float x, float h, uint32_t colour) {
        // The trunk's middle is at x = 60 on this canvas, which is why the paste takes 60 off. The
        // branches sit at fixed distances from the top, so h only lengthens the trunk below them
        // and must stay well above 100, where the lowest branch joins.
        Canvas t(120, static_cast<int32_t>(h) + 10);
        const float base = h + 8;
        t.Polygon({54, base, 66, base, 63, 20, 57, 20}, colour);
        t.Polygon({60, 60, 100, 30, 102, 34, 62, 70}, colour);
        t.Polygon({58, 90, 18, 50, 16, 54, 56, 100}, colour);
        t.Polygon({61, 24, 80, 2, 83, 4, 64, 30}, colour);
        paste(c, t, static_cast<int32_t>(x) - 60, kBase - t.height());
    };
    // The trees take the exact colour of the marsh floor, so trunk and ground read as one
    // silhouette.
    tree(180, 300, Argb(255, 22, 34, 40));
    tree(700, 240, Argb(255, 22, 34, 40));
    for (int32_t i = 0; i < 90; ++i) {
        // The left edge stays below 1016 and a reed is 8 wide, so none passes the right side. For
        // i = 10, x is 1137 - 1016 = 121 and h is 60 + 370 - 360 = 70, so the reed stands from y =
        // 550 to 620.
        float x = std::fmod(i * 113.7f, 1016.0f), h = 60 + std::fmod(i * 37.0f, 90.0f);
        uint32_t colour = i % 3 ? Argb(255, 26, 48, 44) : Argb(255, 36, 64, 52);
        Canvas r(8, static_cast<int32_t>(h));
        r.Polygon({3, h, 5, h, 4.5f, 0, 3.5f, 0}, colour);
        r.Disc(4, 6, 2.5f, Argb(255, 70, 50, 40));
        paste(c, r, static_cast<int32_t>(x), kBase - r.height());
    }
    return c;
}

std::vector<int16_t> ChimeSamples(int32_t rate) {
    // Two bell tones a fifth apart, the second a moment later.
    return synth(rate, 0.5f, [](float t) {
        float a = std::sin(2 * kPi * 1320 * t) * std::exp(-t * 7);
        // The second tone counts its time from 0.07 s, so its sine starts at zero and comes in
        // without a click. The weights add up to 0.9, which keeps the sum clear of synth's limit.
        float b = t > 0.07f ? std::sin(2 * kPi * 1980 * (t - 0.07f)) * std::exp(-(t - 0.07f) * 8) : 0.0f;
        return 0.5f * a + 0.4f * b;
    });
}

std::vector<int16_t> HurtSamples(int32_t rate) {
    // A falling buzz.
    float phase = 0;
    const float dt = 1.0f / static_cast<float>(rate);
    return synth(rate, 0.3f, [&phase, dt](float t) {
        // The phase is summed step by step because the pitch changes, here from 420 Hz down to 150
        // Hz at 0.3 s. Putting the changing pitch straight into sin(2 * kPi * f * t) would make it
        // fall twice as fast. The phase lives in the caller and is captured by reference, so it
        // lasts from sample to sample.
        phase += 2 * kPi * (420 - 900 * t) * dt;
        return (std::sin(phase) > 0 ? 0.5f : -0.5f) * std::exp(-t * 6);
    });
}

std::vector<int16_t> DoorSamples(int32_t rate) {
    // A low thud with a creak above it.
    float phase = 0;
    const float dt = 1.0f / static_cast<float>(rate);
    return synth(rate, 0.7f, [&phase, dt](float t) {
        // The creak wavers between 120 and 480 Hz, about three times a second. It fades more
        // slowly than the thud, so it is what remains at the end.
        phase += 2 * kPi * (300 + 180 * std::sin(t * 20)) * dt;
        float thud = std::sin(2 * kPi * 70 * t) * std::exp(-t * 9);
        return 0.7f * thud + 0.25f * std::sin(phase) * std::exp(-t * 3);
    });
}

std::vector<int16_t> JumpSamples(int32_t rate) {
    float phase = 0;
    const float dt = 1.0f / static_cast<float>(rate);
    return synth(rate, 0.16f, [&phase, dt](float t) {
        // The pitch climbs from 300 Hz to 684 Hz over the 0.16 s.
        phase += 2 * kPi * (300 + 2400 * t) * dt;
        return 0.45f * std::sin(phase) * std::exp(-t * 14);
    });
}

// The length and the tones belong together: length times frequency must be whole for 3, 220 and
// 331 Hz alike. Half a second would hold 165.5 periods of the last and break the join. There is no
// fade either, as the loop's end has to be as loud as its start.
std::vector<int16_t> HumSamples(int32_t rate) {
    // A whole number of periods of each tone in one second, so the loop
    // joins without a click.
    return synth(rate, 1.0f, [](float t) {
        // The loudness swings between 0.2 and 1.0 three times a second, so the hum never falls
        // silent.
        float wobble = 0.6f + 0.4f * std::sin(2 * kPi * 3 * t);
        return wobble * (0.35f * std::sin(2 * kPi * 220 * t) + 0.15f * std::sin(2 * kPi * 331 * t));
    });
}

}  // namespace writer::sample::levelart
