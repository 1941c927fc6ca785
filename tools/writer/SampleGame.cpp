#include "writer/SampleGame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "writer/Bmp.h"
#include "writer/CursorRecord.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/Font.h"
#include "writer/GuiActions.h"
#include "writer/GuiFile.h"
#include "writer/GuiInputRecords.h"
#include "writer/GuiLogos.h"
#include "writer/GuiTweens.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"
#include "writer/Jpeg.h"
#include "writer/OggVorbis.h"
#include "writer/ProcessActions.h"
#include "writer/SampleArt.h"
#include "writer/SampleLevel.h"
#include "writer/SampleShared.h"
#include "writer/SaveFile.h"
#include "writer/SoundInputActions.h"
#include "writer/SoundRecord.h"
#include "writer/SystemActions.h"
#include "writer/VarActions.h"
#include "writer/WaveRecord.h"

// How a game is made from content: images and sounds go into the registry's
// tables, screens are GUI files of elements, and everything the game does is
// a script of event groups ("onInit", "onCreate", "onClick", ...) whose
// actions the runtime runs. This file builds the whole sample that way; read
// it from WriteSampleGame at the bottom upwards.
namespace writer::sample {

namespace {

using art::Argb;
using art::Canvas;
namespace flow = writer::flow;
namespace gui = writer::gui;
namespace process = writer::process;
namespace save = writer::save;
namespace sound = writer::sound;
namespace sys = writer::system;
namespace var = writer::var;

// ---------------------------------------------------------------- registry

// The look of the four button states, from light to dark.
struct ButtonLook {
    uint32_t top, bottom, border;
};
const ButtonLook kLooks[4] = {
    {Argb(255, 70, 110, 190), Argb(255, 30, 50, 120), Argb(255, 150, 180, 240)},    // normal
    {Argb(255, 110, 170, 240), Argb(255, 50, 90, 180), Argb(255, 255, 240, 140)},   // over
    {Argb(255, 25, 40, 100), Argb(255, 50, 80, 160), Argb(255, 255, 240, 140)},     // down
    {Argb(255, 90, 90, 100), Argb(255, 60, 60, 70), Argb(255, 120, 120, 130)},      // disabled
};

void drawStar(Canvas& c, float cx, float cy, float outer, float inner, uint32_t colour) {
    std::vector<float> points;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? inner : outer;
        float a = -1.5707963f + i * 0.6283185f;
        points.push_back(cx + r * std::cos(a));
        points.push_back(cy + r * std::sin(a));
    }
    c.Polygon(points, colour);
}

// The sprite sheet: every small picture of the menus on one 256 x 256 image,
// with its frame table. Frames are pixel rectangles from the top-left.
Canvas makeSheet(std::vector<Frame>& frames) {
    Canvas c(256, 256);
    for (int32_t s = 0; s < 4; ++s) {
        const ButtonLook& l = kLooks[s];
        c.RoundBox(0, s * kWideH, kWideW, kWideH, 10, l.top, l.bottom, l.border);
        frames.push_back({kWideButtonFrame + s, 0, kWideW, s * kWideH, (s + 1) * kWideH});
        c.RoundBox(200, s * kWideH, kSmallW, kSmallW, 10, l.top, l.bottom, l.border);
        frames.push_back({kSmallButtonFrame + s, 200, 200 + kSmallW, s * kWideH, s * kWideH + kSmallW});
    }
    // The cursor: an arrow whose glow pulses over four frames.
    const std::vector<float> arrow = {2, 2, 2, 20, 7, 15, 11, 22, 14, 21, 10, 14, 17, 14};
    for (int32_t f = 0; f < 4; ++f) {
        Canvas frame(kIcon, kIcon);
        float glow = 0.35f + 0.2f * static_cast<float>(f);
        frame.Disc(4, 4, 4 + f, Argb(static_cast<uint8_t>(glow * 160), 255, 230, 120));
        std::vector<float> shadow = arrow;
        for (size_t i = 0; i < shadow.size(); ++i) shadow[i] += 1;
        frame.Polygon(shadow, Argb(160, 0, 0, 0));
        frame.Polygon(arrow, art::Mix(Argb(255, 255, 255, 255), Argb(255, 255, 220, 90), f / 3.0f));
        for (int32_t y = 0; y < kIcon; ++y)
            for (int32_t x = 0; x < kIcon; ++x) c.Blend(f * kIcon + x, 168 + y, frame.pixels()[y * kIcon + x]);
        frames.push_back({kCursorFrame + f, f * kIcon, (f + 1) * kIcon, 168, 168 + kIcon});
    }
    // Icons for the row on the name screen.
    const int32_t iy = 168, ix = 96;
    drawStar(c, ix + 12, iy + 12.5f, 11.5f, 5, Argb(255, 255, 210, 40));
    c.Disc(ix + 24 + 8, iy + 9, 5.5f, Argb(255, 230, 40, 70));
    c.Disc(ix + 24 + 16, iy + 9, 5.5f, Argb(255, 230, 40, 70));
    c.Polygon({ix + 24 + 2.8f, iy + 11, ix + 24 + 21.2f, iy + 11, ix + 24 + 12, iy + 22}, Argb(255, 230, 40, 70));
    c.Polygon({ix + 48 + 12, iy + 1, ix + 48 + 23, iy + 10, ix + 48 + 12, iy + 23, ix + 48 + 1, iy + 10},
              Argb(255, 80, 220, 230));
    c.Polygon({ix + 48 + 12, iy + 4, ix + 48 + 18, iy + 10, ix + 48 + 12, iy + 10}, Argb(200, 255, 255, 255));
    c.Disc(ix + 72 + 12, iy + 12, 11, Argb(255, 200, 150, 30));
    c.Disc(ix + 72 + 12, iy + 12, 8, Argb(255, 250, 200, 60));
    c.Text(ix + 72 + 10, iy + 5, "1", 2, Argb(255, 160, 110, 20));
    for (int32_t i = 0; i < 4; ++i) frames.push_back({kIconFrame + i, ix + i * kIcon, ix + (i + 1) * kIcon, iy, iy + kIcon});
    // Bar segment, caret and a white square.
    c.RoundBox(0, 200, 20, 24, 4, Argb(255, 120, 240, 120), Argb(255, 30, 150, 60), Argb(255, 200, 255, 200));
    frames.push_back({kSegmentFrame, 0, 20, 200, 224});
    c.FillRect(24, 200, 4, 24, Argb(255, 255, 255, 255));
    frames.push_back({kCaretFrame, 24, 28, 200, 224});
    // Stretched frames keep a margin of their own colour around them, so
    // the filtering at their edges never reaches a neighbour.
    c.FillRect(32, 200, 24, 24, Argb(255, 255, 255, 255));
    frames.push_back({kWhiteFrame, 36, 52, 204, 220});
    c.FillRect(60, 200, 24, 24, Argb(220, 8, 12, 36));
    frames.push_back({kFieldFrame, 64, 80, 204, 220});
    return c;
}

// The backdrop of every menu: a dusk sky over a murky marsh.
Canvas makeBackdrop() {
    Canvas c(kViewWidth, kViewHeight, Argb(255, 0, 0, 0));
    c.VerticalGradient(0, 0, kViewWidth, kViewHeight, Argb(255, 18, 22, 60), Argb(255, 90, 50, 110));
    // A crescent: the moon's disc less a disc beside it.
    for (int32_t y = 70; y < 230; ++y)
        for (int32_t x = 740; x < 900; ++x) {
            float moon = 70.5f - std::hypot(x + 0.5f - 820, y + 0.5f - 150);
            float bite = std::hypot(x + 0.5f - 852, y + 0.5f - 134) - 62;
            float cover = std::clamp(std::min(moon, bite), 0.0f, 1.0f);
            if (cover > 0) c.Blend(x, y, Argb(static_cast<uint8_t>(cover * 255), 250, 220, 160));
        }
    for (int32_t i = 0; i < 60; ++i) {
        float x = std::fmod(i * 379.0f, kViewWidth), y = std::fmod(i * 157.0f, 400.0f);
        c.Disc(x, y, 1.2f + (i % 3) * 0.5f, Argb(200, 255, 255, 230));
    }
    // Two layers of hills, then the marsh water with ripples.
    std::vector<float> far = {0, kViewHeight};
    std::vector<float> nearHill = {0, kViewHeight};
    for (int32_t x = 0; x <= kViewWidth; x += 16) {
        far.push_back(x), far.push_back(520 - 60 * std::sin(x * 0.006f) - 25 * std::sin(x * 0.019f));
        nearHill.push_back(x), nearHill.push_back(600 - 40 * std::sin(x * 0.009f + 1) - 15 * std::sin(x * 0.03f));
    }
    far.push_back(kViewWidth), far.push_back(kViewHeight);
    nearHill.push_back(kViewWidth), nearHill.push_back(kViewHeight);
    c.Polygon(far, Argb(255, 40, 40, 80));
    c.Polygon(nearHill, Argb(255, 24, 40, 48));
    c.VerticalGradient(0, 660, kViewWidth, 108, Argb(255, 30, 60, 60), Argb(255, 10, 24, 28));
    for (int32_t i = 0; i < 14; ++i) c.FillRect((i * 211) % 980, 680 + (i * 37) % 80, 40 + i % 4 * 10, 2, Argb(90, 180, 220, 200));
    return c;
}

// A logo picture: a plain JPEG that the slideshow fades in and out.
std::vector<uint8_t> makeLogo(int32_t number) {
    Canvas c(kViewWidth, kViewHeight, Argb(255, 0, 0, 0));
    auto centred = [&](const std::string& text, int32_t y, int32_t scale, uint32_t colour) {
        c.Text((kViewWidth - art::TextWidth(text) * scale) / 2, y, text, scale, colour);
    };
    if (number == 1) {
        c.VerticalGradient(0, 0, kViewWidth, kViewHeight, Argb(255, 10, 30, 30), Argb(255, 0, 0, 0));
        for (int32_t r = 5; r > 0; --r) c.Disc(512, 300, 40.0f * r, Argb(40, 60, 200, 140));
        drawStar(c, 512, 300, 90, 38, Argb(255, 120, 240, 170));
        centred("MURKWELL", 450, 10, Argb(255, 200, 255, 220));
        centred("A 2D GAME RUNTIME", 560, 4, Argb(255, 120, 180, 160));
    } else {
        c.VerticalGradient(0, 0, kViewWidth, kViewHeight, Argb(255, 40, 10, 40), Argb(255, 0, 0, 0));
        for (int32_t i = 0; i < 8; ++i)
            c.RoundBox(192 + i * 82, 220, 66, 66, 14, kLooks[i % 2].top, kLooks[i % 2].bottom, kLooks[i % 2].border);
        centred("SAMPLE GAME", 360, 8, Argb(255, 255, 220, 250));
        centred("MADE WITH THE CONTENT WRITER", 470, 3, Argb(255, 200, 160, 200));
    }
    return Jpeg(c.width(), c.height(), c.Rgb(), 3, 90);
}

Bytes bmpOf(const Canvas& c) { return Bmp(c.width(), c.height(), c.pixels(), true); }

// ---------------------------------------------------------------- screens


Bytes backdrop(int32_t id) {
    GuiImagePart part;
    part.views = {sprite(0, kBackdropImage, 0, kViewWidth, kViewHeight)};
    return GuiImage(box(id, {0, 0}, kViewWidth, kViewHeight), part);
}

// A button with its four looks, and a label drawn over it. The label is a
// separate text element: texts are never hovered, so the button under it
// still gets the mouse.
struct Button {
    Bytes button, label;
};
Button button(int32_t id, int32_t labelId, Point at, const std::string& caption, ScriptRecord script,
              bool wide = true) {
    GuiImagePart looks;
    const int32_t first = wide ? kWideButtonFrame : kSmallButtonFrame;
    const int32_t w = wide ? kWideW : kSmallW, h = wide ? kWideH : kSmallW;
    for (int32_t s = 0; s < 4; ++s) looks.views.push_back(sprite(s, kSheetImage, first + s, w, h));
    GuiButtonPart states;  // view ids 0-3: normal, over, down, disabled
    return {GuiButton(box(id, at, w, h, std::move(script)), looks, states),
            text(labelId, at, kSmallFont, {caption})};
}

// Every button click plays the click sound first.
ScriptRecord onClick(std::vector<Bytes> actions) {
    Group g("onClick", {sound::PlaySound(kClickSound)});
    for (Bytes& a : actions) g.Add(a);
    return ScriptRecord{g};
}

// A screen answers clicks only once it is told which binding is the click.
Bytes clickWith(const std::string& binding) { return gui::GuiSet("t", 15, {binding}); }

// The clear action's code that forgets the key typed last, so a key pressed
// on an earlier screen does not turn up in a text field.
constexpr int32_t kClearTypedKey = 4;

Bytes screenFile(int32_t tableSize, std::vector<Bytes> children, const ScriptRecord& script) {
    return GuiFile(tableSize, GuiPanel(box(0, {0, 0}, kViewWidth, kViewHeight), children), script);
}

// The logos: one full-screen image that turns itself into a slideshow of
// Content/Logo_1.mwx and Logo_2.mwx. A key or click cuts a logo's hold short.
Bytes logosScreen() {
    GuiImagePart part;
    part.views = {sprite(0, kSheetImage, kWhiteFrame, kViewWidth, kViewHeight)};
    ScriptRecord script{
        Group("onCreate", {gui::GuiLogos(400, 2000, "onLogosEnd")}),
        Group("onLogosEnd", {goTo("Menu.mw")}),
    };
    return GuiFile(2, GuiImage(box(1, {0, 0}, kViewWidth, kViewHeight, script), part));
}

Bytes menuScreen() {
    enum { kGreeting = 3, kContinue = 4, kBest = 15 };
    // Start plays the level; the name screen greets a returning player by
    // the saved name.
    Button cont = button(kContinue, 8, kContinueButton, "CONTINUE",
                         onClick({var::SetVar({"$continued"}, op::kSet, "1"), goTo("Play.mw")}));
    Button start = button(5, 9, kStartButton, "START", onClick(StartLevel()));
    Button name = button(13, 14, kNameButton, "NAME",
                         onClick({var::SetVar({"$continued"}, op::kSet, "0"), goTo("Play.mw")}));
    Button options = button(6, 10, kOptionsButton, "OPTIONS", onClick({goTo("Options.mw")}));
    Button quit = button(7, 11, kQuitButton, "QUIT", onClick({flow::Exit()}));
    ScriptRecord script{Group(
        "onCreate",
        {clickWith("Click"), loadNewResources(),
         // The cursor shows from the menu on, not over the logos.
         sys::SetCursor(sys::kVisible, {"true"}),
         // A name saved by an earlier run greets the player and allows
         // Continue; otherwise Continue shows its disabled look.
         var::IfVar({"$name"}, op::kEqual, "",
                    {fill(kGreeting, 0, "HELLO, STRANGER"), gui::GuiSet(std::to_string(kContinue), 9, {"d"})},
                    {fill(kGreeting, 0, "WELCOME BACK, "), fill(kGreeting, 1, "$name")}),
         // The best run so far, kept in the save file.
         var::IfVar({level::kBestVar}, op::kEqual, "0", {fill(kBest, 0, "PRESS START TO PLAY THE MARSH")},
                    {fill(kBest, 0, "BEST RUN: "), fill(kBest, 1, level::kBestVar),
                     fill(kBest, 2, " OF " + std::to_string(level::kGemCount) + " GEMS")})})};
    return screenFile(16,
                      {backdrop(1), text(2, {0, -240}, kBigFont, {"MURKWELL SAMPLE"}),
                       text(kGreeting, {0, -160}, kSmallFont, {"%v", "%v"}, 2), cont.button, cont.label,
                       start.button, start.label, name.button, name.label, options.button, options.label,
                       quit.button, quit.label, text(kBest, {0, 250}, kSmallFont, {"%v", "%v", "%v"}, 3),
                       text(12, {0, 330}, kSmallFont, {"F9 SCREENSHOT    ESC QUIT"})},
                      script);
}

// The name screen: type a name, watch the bar fill while the score counts
// up and icons line up, then go back; the name is saved on the way out.
Bytes playScreen() {
    enum { kHeading = 2, kField = 3, kInput = 4, kHint = 5, kCounter = 6, kBar = 7, kRow = 8, kDone = 9, kStar = 10 };
    GuiImagePart field;
    field.views = {sprite(0, kSheetImage, kFieldFrame, 340, 40)};
    GuiTextInputPart input;
    input.font = kSmallFont;
    input.alignment = 2;
    input.widthLimit = 300;
    input.cursorImage = kSheetImage;
    input.cursorFrame = kCaretFrame;

    GuiImagePart segments;  // one view per segment, side by side
    for (int32_t i = 0; i < 10; ++i) {
        Sprite s = sprite(i, kSheetImage, kSegmentFrame, 20, 24);
        s.x = -108 + 24 * i;
        segments.views.push_back(s);
    }
    GuiProgressPart bar;
    bar.segments = 10;
    bar.maximum = 100;
    bar.alphaB = 0.15f;
    bar.riseSpeed = 40;  // a second's step of 20 takes half a second to show

    GuiImagePart icons;
    for (int32_t i = 0; i < 4; ++i) icons.views.push_back(sprite(i, kSheetImage, kIconFrame + i, kIcon, kIcon));
    GuiImagePart star;
    star.views = {sprite(0, kSheetImage, kIconFrame, 64, 64)};
    GuiTextPart score;
    score.font = kSmallFont;
    score.alignment = 2;
    score.tokens = {"SCORE ", "%v"};
    score.variables = 1;

    // The star slides in and fades up, then spins for as long as the screen
    // lives: each turn's end event starts the next turn.
    ScriptRecord starScript{
        Group("onCreate", {gui::GuiSet("t", 5, {"0"}), gui::GuiMove("t", false, 900, 0, 380, -250),
                           gui::GuiFade("t", false, 900, 1.0f), flow::Run("onSpin")}),
        Group("onSpin", {gui::GuiSet("t", 4, {"0"}), gui::GuiRotate("t", false, 3000, 360, "onSpin")}),
        Group("onCheer", {gui::GuiScale("t", true, 300, 1.6f, 1.6f), gui::GuiScale("t", false, 300, 1, 1)}),
    };
    const std::string sec = "&seconds";
    ScriptRecord script{
        Group("onCreate", {clickWith("Click"), flow::Clear(kClearTypedKey), loadNewResources(),
                           // The score reads "SCORE 0" from the start, not a bare 0.
                           gui::GuiSet(std::to_string(kCounter), 11, {"a", "0"}),
                           var::IfVar({"$continued"}, op::kEqual, "1",
                                      {fill(kHeading, 0, "WELCOME BACK, "), fill(kHeading, 1, "$name"),
                                       fill(kHint, 0, "TYPE A NEW ONE OR PRESS BACK")},
                                      {fill(kHeading, 0, "WHAT IS YOUR NAME?"), fill(kHint, 0, "TYPE, THEN PRESS BACK")}),
                           var::AddVar(sec, "0"), var::AddVar("&fill", "0"),
                           var::AddVar("&icon", "0"), var::AddVar("&round", "0"),
                           // The timer counts whole seconds into the variable
                           // and raises onTick each time (and once now).
                           flow::Timer(sec, "onTick")}),
        Group("onTick",
              {var::IfVar({sec}, op::kLessOrEqual, std::to_string(kBarSeconds),
                          {var::SetVar({"&fill"}, op::kSet, sec),
                           var::SetVar({"&fill"}, op::kMultiply, std::to_string(100 / kBarSeconds)),
                           gui::GuiSet(std::to_string(kBar), 10, {"e", "&fill"}),
                           gui::GuiSet(std::to_string(kCounter), 11, {"v", "&fill"}),
                           var::IfVar({sec}, op::kGreater, "0", {flow::Run("onIcon")})}),
               var::IfVar({sec}, op::kEqual, std::to_string(kBarSeconds), {flow::Run("onFull")})}),
        // One more icon each second, cycling through the four: seconds mod 4.
        Group("onIcon", {var::SetVar({"&round"}, op::kSet, sec), var::SetVar({"&round"}, op::kRoundDown, "4"),
                         var::SetVar({"&icon"}, op::kSet, sec),
                         var::SetVar({"&icon"}, op::kSubtract, "&round"),
                         gui::GuiSet(std::to_string(kRow), 13, {"s", "&icon"})}),
        Group("onFull", {var::SetVar({"$barFull"}, op::kSet, "1"), gui::GuiSet(std::to_string(kDone), 0, {"true"}),
                         gui::GuiExecute(std::to_string(kStar), "onCheer")}),
    };
    std::vector<Bytes> keepName = {var::SetVar({"$name"}, op::kSet, "$typed")};
    for (Bytes& b : saveAll()) keepName.push_back(b);
    Button back = button(11, 12, kBackButton, "BACK",
                         onClick({// Keep what was typed, and save it when there is something.
                                  gui::GuiGet(std::to_string(kInput), 4, "$typed"),
                                  var::IfVar({"$typed"}, op::kNotEqual, "", keepName), goTo("Menu.mw")}));
    return screenFile(
        16,
        {backdrop(1), text(kHeading, {0, -250}, kBigFont, {"%v", "%v"}, 2),
         GuiImage(box(kField, {0, -150}, 340, 40), field), GuiTextInput(box(kInput, {0, -150}, 320, 16), input),
         text(kHint, {0, -110}, kSmallFont, {"%v"}, 1),
         GuiCounter(box(kCounter, {0, -50}, 300, 16), score, 20, false),
         GuiProgress(box(kBar, {0, 10}, 240, 24), segments, bar),
         GuiElements(box(kRow, {-48, 70}, 200, 24), icons, 32),
         text(kDone, {0, 130}, kSmallFont, {"BAR FULL!"}, 0, false),
         GuiImage(box(kStar, {520, -250}, 64, 64, starScript), star), back.button, back.label},
        script);
}

// Options: volume steps of ten, clamped to 0..100, and a full-screen toggle.
Bytes optionsScreen() {
    enum { kMusicText = 2, kSoundText = 3, kFullLabel = 15 };
    // One volume's two buttons: change the variable, clamp it, hand it to
    // the audio service and show it.
    auto volumeButtons = [](const std::string& name, int32_t command, int32_t textId, Point down, Point up,
                            int32_t firstId) {
        auto change = [&](int32_t op) {
            return onClick({var::SetVar({name}, op, "10"),
                            var::IfVar({name}, op::kLess, "0", {var::SetVar({name}, op::kSet, "0")}),
                            var::IfVar({name}, op::kGreater, "100", {var::SetVar({name}, op::kSet, "100")}),
                            sys::SetAudio(command, {name}), fill(textId, 0, name)});
        };
        return std::vector<Button>{button(firstId, firstId + 1, down, "-", change(op::kSubtract), false),
                                   button(firstId + 2, firstId + 3, up, "+", change(op::kAdd), false)};
    };
    std::vector<Button> music = volumeButtons("$music", sys::kMusicVolume, kMusicText, kMusicDown, kMusicUp, 4);
    std::vector<Button> sounds = volumeButtons("$sound", sys::kSoundVolume, kSoundText, kSoundDown, kSoundUp, 8);
    Button full = button(
        12, kFullLabel, kFullScreenButton, "",
        onClick({var::IfVar({"$full"}, op::kEqual, "0",
                            {var::SetVar({"$full"}, op::kSet, "1"), sys::SetWindow(sys::kFullscreen, {"1"})},
                            {var::SetVar({"$full"}, op::kSet, "0"), sys::SetWindow(sys::kFullscreen, {"0"})}),
                 gui::GuiExecute("g", "onShowFull")}));
    // The full-screen label has a hole for ON or OFF.
    GuiTextPart fullText;
    fullText.font = kSmallFont;
    fullText.alignment = 2;
    fullText.tokens = {"%v"};
    fullText.variables = 1;
    Bytes fullLabel = GuiText(box(kFullLabel, kFullScreenButton, 400, 16), fullText);
    std::vector<Bytes> leave = saveAll();
    leave.push_back(goTo("Menu.mw"));
    Button back = button(13, 14, kOptionsBack, "BACK", onClick(leave));
    ScriptRecord script{
        Group("onCreate", {clickWith("Click"), loadNewResources(), fill(kMusicText, 0, "$music"), fill(kSoundText, 0, "$sound"),
                           flow::Run("onShowFull")}),
        Group("onShowFull", {var::IfVar({"$full"}, op::kEqual, "1", {fill(kFullLabel, 0, "SCREEN: FULL")},
                                        {fill(kFullLabel, 0, "SCREEN: WINDOW")})}),
    };
    // The full-screen button's onClick raises onShowFull on its screen ("g").
    std::vector<Bytes> children = {backdrop(1), text(16, {0, -240}, kBigFont, {"OPTIONS"}),
                                   text(kMusicText, {0, kMusicUp.y}, kSmallFont, {"MUSIC VOLUME ", "%v"}, 1),
                                   text(kSoundText, {0, kSoundUp.y}, kSmallFont, {"SOUND VOLUME ", "%v"}, 1)};
    for (const Button& b : music) children.push_back(b.button), children.push_back(b.label);
    for (const Button& b : sounds) children.push_back(b.button), children.push_back(b.label);
    children.push_back(full.button);
    children.push_back(fullLabel);
    children.push_back(back.button);
    children.push_back(back.label);
    return screenFile(20, children, script);
}

// ---------------------------------------------------------------- the game

// The game script: the root of everything. onInit runs before any device
// exists, so it only stores settings; onCreate runs in the first frame.
ScriptRecord gameScript() {
    return ScriptRecord{
        Group("onInit",
              {sys::SetWindow(sys::kTitle, {kTitle}), sys::SetWindow(sys::kFullscreen, {"0"}),
               // Presents wait for the display, so the menu does not spin a
               // core.
               sys::SetWindow(sys::kVSync, {"1"}), var::AddVar("$name", ""), var::AddVar("$typed", ""),
               var::AddVar("$continued", "0"), var::AddVar("$music", "80"), var::AddVar("$sound", "80"),
               var::AddVar("$full", "0"), var::AddVar("$barFull", "0"), var::AddVar(level::kBestVar, "0"),
               sys::SetCursor(sys::kGraphics, {std::to_string(kArrowCursor)})}),
        Group("onCreate",
              {// The name and options of an earlier run, if any ("vs"
               // answers Ok or Failed; a missing one keeps its default), in
               // force at once.
               save::LoadVar("$name"), save::LoadVar("$music"), save::LoadVar("$sound"), save::LoadVar("$full"),
               save::LoadVar(level::kBestVar),
               sys::SetAudio(sys::kMusicVolume, {"$music"}), sys::SetAudio(sys::kSoundVolume, {"$sound"}),
               var::IfVar({"$full"}, op::kEqual, "1", {sys::SetWindow(sys::kFullscreen, {"1"})}),
               // Escape ends the game from every screen.
               sound::Input("Escape", "onQuit"),
               // Images and waves become textures and samples one a frame;
               // the screens start when everything is in.
               sys::LoadingData("", "onLoaded")}),
        Group("onLoaded", {process::Process(process::kGui, "Logos.mw", "GScreen"), process::Run("GScreen"),
                           sound::PlayMusic(kMusicSound)}),
        Group("onQuit", {flow::Exit()}),
    };
}

InputBlock bindings() {
    using namespace writer::input;
    InputBlock block;
    block.Add("Click", {{kMouse, 0}}).Add("Escape", {{kKeyboard, 1}});
    AddLevelBindings(block);
    return block;
}

// The cursor: one look, the arrow's four frames at 150 ms, its tip on the
// mouse position (the sprite is drawn centred, so it is moved by half).
Bytes cursorRecord() {
    Sprite look = sprite(0, kSheetImage, kCursorFrame, kIcon, kIcon);
    look.frames = {kCursorFrame, kCursorFrame + 1, kCursorFrame + 2, kCursorFrame + 3, kCursorFrame + 2,
                   kCursorFrame + 1};
    look.frameTimeMs = 150;
    look.x = kIcon / 2 - 2;
    look.y = kIcon / 2 - 2;
    return CursorRecord({look}, 0);
}

bool writeImage(const std::string& root, const std::string& path, const Canvas& canvas,
                const std::vector<Frame>& frames, int32_t uvCount) {
    return WriteFile(root + "/" + path, bmpOf(canvas).data) &&
           WriteFile(root + "/" + FramePath(path), FrameFile(uvCount, frames).data);
}

}  // namespace

bool WriteSampleGame(const std::string& root) {
    std::error_code gone;
    std::filesystem::remove_all(std::filesystem::path(root) / "Content", gone);
    if (gone) return false;
    DataFile data;
    data.SetUserFolder(kUserFolder).SetSaveFileName(kSaveFile);
    bool ok = true;

    // Images: loose BMPs with frame files, and the backdrop as a packed JPEG
    // pair (colour and alpha) in the graphics pack.
    std::vector<Frame> sheetFrames;
    Canvas sheet = makeSheet(sheetFrames);
    ok &= writeImage(root, "Content/Gui/Sheet.bmp", sheet, sheetFrames, kSheetFrames);
    data.AddImage(ImageRecord("Content/Gui/Sheet.bmp"));
    art::FontSheet small = art::MakeFontSheet(2, Argb(255, 255, 255, 255));
    ok &= writeImage(root, "Content/Gui/FontSmall.bmp", small.canvas, small.frames, 128);
    data.AddImage(ImageRecord("Content/Gui/FontSmall.bmp"));
    art::FontSheet big = art::MakeFontSheet(4, Argb(255, 255, 236, 170));
    ok &= writeImage(root, "Content/Gui/FontBig.bmp", big.canvas, big.frames, 128);
    data.AddImage(ImageRecord("Content/Gui/FontBig.bmp"));
    Canvas back = makeBackdrop();
    Pack graphics;
    graphics.Add(kBackdropImage,
                 PackedImage(Jpeg(back.width(), back.height(), back.Rgb(), 3, 90),
                             FrameTable(1, {{0, 0, kViewWidth, 0, kViewHeight}}),
                             Jpeg(back.width(), back.height(), back.AlphaRgb(), 3, 90)));
    data.AddImage(ImageRecord("Backdrop", kGraphicsPack));

    data.AddFont(FontRecord(kSmallFontImage, 2));
    data.AddFont(FontRecord(kBigFontImage, 4));

    // Sounds: Ogg Vorbis waves made here, each the only variant of a sound.
    const int32_t rate = 22050;
    ok &= WriteFile(root + "/Content/Sound/Click.ogg", EncodeOggVorbis(1, rate, art::ClickSamples(rate)));
    ok &= WriteFile(root + "/Content/Sound/Music.ogg", EncodeOggVorbis(1, rate, art::MusicSamples(rate), 0.3f));
    data.AddWave(WaveRecord("Content/Sound/Click.ogg"));
    data.AddWave(WaveRecord("Content/Sound/Music.ogg"));
    data.AddSound(SoundRecord({0}));
    data.AddSound(SoundRecord({1}));

    data.AddCursor(cursorRecord());

    // The level's pictures (its parallax layers into the graphics pack),
    // sounds and types follow the menus' in every table.
    ok &= AddSampleLevel(data, graphics, root);
    ok &= graphics.Write(root + "/" + kGraphicsPack);

    data.SetInputBlock(bindings().Build());
    data.SetGameScript(gameScript().Build());
    data.SetLevelScript(ScriptRecord().Build());
    data.AddGui("Logos.mw", logosScreen());
    data.AddGui("Menu.mw", menuScreen());
    data.AddGui("Play.mw", playScreen());
    data.AddGui("Options.mw", optionsScreen());

    for (int32_t n = 1; n <= 2; ++n) ok &= WriteFile(root + "/" + gui::LogoPath(n), makeLogo(n));
    ok &= data.WritePacked(root);
    return ok;
}

}  // namespace writer::sample
