/*
 * Plays the logo slideshow on an image element frame by frame and checks what is visible, what is
 * loaded and what is freed. LogoScreen writes the logo files, opens a screen and drives it with a
 * manual clock; raising "onGo" puts the action into the image's update list, and from then on each
 * gui->Update moves it through fade in, hold and fade out. The tests read its state through
 * show(), alpha() and shown(). The end is seen through the "%ended" variable that "onShowEnd"
 * adds, and leaks through the count of live textures against the one taken at the start.
 */
#include "gui/GuiLogos.h"

#include <gtest/gtest.h>

#include "gui/GuiFixture.h"
#include "gui/GuiImage.h"
#include "platform/backend/InputKeys.h"
#include "support/ManualClock.h"
#include "support/StreamFile.h"
#include "writer/GuiLogos.h"
#include "writer/Jpeg.h"
#include "writer/VarActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;
namespace wg = writer::gui;

// 1/64 s a frame: 500 ms are exactly 32 frames, 2000 ms 128.
constexpr int64_t kFrameMicroseconds = 15625;
constexpr int kFade = 32;
constexpr int kHold = 128;
// 32 + 128 + 32 = 192 frames, so picture n, counted from 0, starts at frame 192 * n as long as no
// key cuts a hold short.
constexpr int kPicture = kFade + kHold + kFade;

writer::Bytes Mark(const std::string& name) { return writer::var::AddVar(name, "1"); }

// Goes through the whole list instead of stopping at the first match, so a second entry of the
// same name would show as 2.
int marks(const Script& script, const char* name) {
    int n = 0;
    for (auto* v = script.vars.head; v; v = v->next)
        if (StrEquals(v->value->name, name)) ++n;
    return n;
}

// Follows the links themselves; an empty list has a null head and gives 0.
int listed(const List<Action>& list) {
    int n = 0;
    for (auto* a = list.head; a; a = a->next) ++n;
    return n;
}

// A screen on a manual clock with input: a panel (id 0) holding image 1, a
// 320 x 240 element whose "onGo" runs the slideshow (fade 500 ms, hold
// 2000 ms unless given) and whose "onShowEnd" marks "%ended". The logo
// files with the given numbers are written first.
struct LogoScreen {
    // The order matters: the GUI file has to be added before Start writes the registry, and input
    // and timer have to stand before the screen opens.
    explicit LogoScreen(std::vector<int32_t> logos, writer::Bytes show = wg::GuiLogos(500, 2000, "onShowEnd")) {
        // Each file gets its own width and shade of red; number 11, the highest used here, gives
        // 19 x 8 pixels and 220, which still fits a byte.
        for (int32_t n : logos)
            writer::WriteFile(f.graphics.content.path(wg::LogoPath(n)),
                              writer::SolidJpeg(8 + n, 8, static_cast<uint8_t>(n * 20), 0, 0));
        writer::GuiBox box = Box(1, 0, 0, 320, 240);
        box.script = ScriptRecord{Group("onGo", {show}), Group("onShowEnd", {Mark("%ended")})};
        f.file.AddGui("Logos.mw", writer::GuiFile(2, writer::GuiPanel(Box(0, 0, 0, 1024, 768),
                                                                       {writer::GuiImage(box, FourViews())})));
        f.Start();
        f.OpenInput();
        // Set before InitTimer so that the game's timer counts in the manual clock's ticks.
        f.game.frequency = ManualClock::kFrequency;
        f.game.InitTimer();
        // Replaces the fixture's 0.02 s, so no time passes before the first Frame.
        f.game.deltaTime = 0.0f;
        gui = f.Open("Logos.mw");
        image = static_cast<GuiImage*>(gui->Element(1));
        // Taken once the sheet and the screen are loaded, so any later surplus belongs to the
        // slideshow.
        baseTextures = f.graphics.script().texturesAlive;
    }
    void Frame() {
        // Counted before the assertion, which returns from this method when it fails; otherwise
        // FramesTo would loop for ever.
        ++frame;
        clock.AdvanceMicroseconds(kFrameMicroseconds);
        ASSERT_TRUE(f.game.UpdateFrameTimer());
        f.input->Update();
        gui->Update();
    }
    // The target is an absolute frame number; one already reached runs nothing.
    void FramesTo(int last) {
        while (frame < last) Frame();
    }
    // The logo file in the element's view, or "" for none.
    std::string shown() const {
        GuiImageView* view = image->View(0);
        return view && view->image ? view->image->file : "";
    }
    // Null when the list is empty or starts with another action, so callers may follow the pointer
    // only while the show runs.
    ActionGuiLogos* show() const {
        return image->updates.head ? dynamic_cast<ActionGuiLogos*>(image->updates.head->value) : nullptr;
    }
    float alpha() const { return image->colour.a; }

    GuiFixture f;
    ManualClock clock;
    // Declared after f and clock and so destroyed before them, while the registry and the window
    // still exist.
    Script::Owned<Gui> gui;
    GuiImage* image = nullptr;
    int baseTextures = 0;
    int frame = 0;
};

// Logo 3 is missing, so the numbers have a gap to step over, and 11 lies past kLastLogo. The three
// pictures take 3 * 192 = 576 frames.
TEST(GuiLogos, PlaysEachExistingLogoInOrderFadedInHeldAndFadedOutThenEndsHidden) {
    LogoScreen s({1, 2, 4, 11});
    s.image->RaiseEvent("onGo");
    ASSERT_NE(s.show(), nullptr);
    ASSERT_EQ(s.image->viewCount(), 1) << "one view of the element's size replaces its own";
    EXPECT_FLOAT_EQ(s.image->View(0)->w, 320.0f);
    EXPECT_FLOAT_EQ(s.image->View(0)->h, 240.0f);
    EXPECT_EQ(s.shown(), "Content/Logo_1.mwx");

    std::vector<std::string> order;
    for (int picture = 0; picture < 3; ++picture) {
        const int start = picture * kPicture;
        s.FramesTo(start + kFade / 2);
        EXPECT_FLOAT_EQ(s.alpha(), 0.5f) << picture << ": halfway in";
        order.push_back(s.shown());
        s.f.quads().clear();
        s.gui->Draw();
        ASSERT_EQ(s.f.quads().size(), 1u) << picture;
        EXPECT_FLOAT_EQ(GuiFixture::width(s.f.quads()[0]), 320.0f) << "drawn at the element's size";
        // Half of 255 is 127.5, cut to 127.
        EXPECT_EQ(s.f.quads()[0].colour >> 24, 127u) << "with the element's alpha";

        s.FramesTo(start + kFade);
        EXPECT_FLOAT_EQ(s.alpha(), 1.0f) << picture;
        EXPECT_EQ(s.show()->phase, ActionGuiLogos::kHold) << picture;
        // The next picture is loaded while this one is held.
        if (picture < 2) {
            // The registry points at the picture that the action owns as pending, so the two have
            // to change together.
            ASSERT_NE(s.f.graphics.data->picture, nullptr);
            EXPECT_EQ(s.f.graphics.data->picture, s.show()->pending.get()) << picture;
        } else {
            EXPECT_EQ(s.f.graphics.data->picture, nullptr) << "no logo after 4 but 11";
        }

        // Frame 159 of the picture is the last of its hold; the fade out starts at 160 and is
        // halfway at 176.
        s.FramesTo(start + kFade + kHold - 1);
        EXPECT_EQ(s.show()->phase, ActionGuiLogos::kHold) << picture;
        s.FramesTo(start + kFade + kHold + kFade / 2);
        EXPECT_FLOAT_EQ(s.alpha(), 0.5f) << picture << ": halfway out";
        // After the last picture the action is gone and show() is null, so these checks stop at
        // the second.
        if (picture < 2) {
            s.FramesTo(start + kPicture);
            EXPECT_EQ(s.show()->phase, ActionGuiLogos::kFadeIn) << picture;
            EXPECT_FLOAT_EQ(s.alpha(), 0.0f) << picture;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Content/Logo_1.mwx", "Content/Logo_2.mwx", "Content/Logo_4.mwx"}));
    EXPECT_EQ(s.show()->number, ActionGuiLogos::kLastLogo) << "logo 11 is never looked for";

    // Frame 575 is the last of the show. The next one hides the image, raises the event and takes
    // the action out of the list, all in one update.
    s.FramesTo(3 * kPicture - 1);
    EXPECT_EQ(marks(*s.image, "%ended"), 0);
    EXPECT_EQ(s.image->visible, 1);
    s.Frame();
    EXPECT_EQ(marks(*s.image, "%ended"), 1);
    EXPECT_EQ(s.image->visible, 0);
    EXPECT_EQ(listed(s.image->updates), 0);
    // The single view stays in the element, but without a picture.
    EXPECT_EQ(s.image->viewCount(), 1);
    EXPECT_EQ(s.shown(), "");
    EXPECT_EQ(s.f.graphics.data->picture, nullptr);
    EXPECT_EQ(s.f.graphics.script().texturesAlive, s.baseTextures) << "every picture is freed";
    // Further updates must not raise the event again.
    s.FramesTo(s.frame + 10);
    EXPECT_EQ(marks(*s.image, "%ended"), 1);
}

// An alpha over 1 would wrap to an almost invisible picture when drawn.
TEST(GuiLogos, AFadeInEndingBetweenTwoFramesHoldsAtExactlyOne) {
    // 510 ms are 32.64 frames: frame 33 passes the end by 0.36 of a frame.
    LogoScreen s({1}, wg::GuiLogos(510, 2000, "onShowEnd"));
    s.image->RaiseEvent("onGo");
    s.FramesTo(32);
    EXPECT_LT(s.alpha(), 1.0f);
    EXPECT_EQ(s.show()->phase, ActionGuiLogos::kFadeIn);
    s.FramesTo(33);
    // An exact comparison, as EXPECT_FLOAT_EQ would let a value just above 1 through. Unclamped,
    // frame 33 would give 515.625 / 510, about 1.01.
    EXPECT_EQ(s.alpha(), 1.0f);
    EXPECT_EQ(s.show()->phase, ActionGuiLogos::kHold);
    s.FramesTo(40);
    EXPECT_EQ(s.alpha(), 1.0f);
    s.f.quads().clear();
    s.gui->Draw();
    ASSERT_EQ(s.f.quads().size(), 1u);
    EXPECT_EQ(s.f.quads()[0].colour >> 24, 255u);
}

TEST(GuiLogos, ANewPressCutsAHoldShortButNeverAFade) {
    LogoScreen s({1, 2});
    s.image->RaiseEvent("onGo");
    // The press arrives seven frames into the hold and is seen at frame 40, so the fade out runs
    // from there to frame 72.
    s.FramesTo(kFade + 7);
    s.f.devices.PressKey(key::kSpace);
    s.Frame();
    EXPECT_EQ(s.show()->phase, ActionGuiLogos::kFadeOut) << "the press ends the hold at once";
    // Released so that the later PressKey counts as a new press.
    s.f.devices.ReleaseKey(key::kSpace);
    s.FramesTo(kFade + 8 + kFade - 1);
    EXPECT_EQ(s.shown(), "Content/Logo_1.mwx") << "the fade out runs its full time";
    s.Frame();
    EXPECT_EQ(s.shown(), "Content/Logo_2.mwx");
    // Frame 72 instead of 192, because the hold was cut; the times below count from here.
    const int second = s.frame;

    // A press during the fade in changes neither the fade nor the hold.
    s.FramesTo(second + 8);
    s.f.devices.PressKey(key::kSpace);
    s.Frame();
    s.f.devices.ReleaseKey(key::kSpace);
    EXPECT_FLOAT_EQ(s.alpha(), 9.0f / kFade);
    // If the early press had been remembered, the hold would have ended at its first frame instead
    // of running all 128.
    s.FramesTo(second + kFade + kHold - 1);
    EXPECT_EQ(s.show()->phase, ActionGuiLogos::kHold);
    s.Frame();
    EXPECT_EQ(s.show()->phase, ActionGuiLogos::kFadeOut);

    s.FramesTo(second + kPicture);
    EXPECT_EQ(marks(*s.image, "%ended"), 1);
    EXPECT_EQ(s.image->visible, 0);
    EXPECT_EQ(s.f.graphics.script().texturesAlive, s.baseTextures);
}

TEST(GuiLogos, WithoutAnyLogoFileTheShowEndsAtItsFirstUpdate) {
    LogoScreen s({});
    s.image->RaiseEvent("onGo");
    EXPECT_EQ(s.image->viewCount(), 1);
    EXPECT_EQ(s.shown(), "");
    // The end waits for an update, so "onShowEnd" does not run inside the "onGo" that started the
    // show.
    EXPECT_EQ(marks(*s.image, "%ended"), 0);
    s.Frame();
    EXPECT_EQ(marks(*s.image, "%ended"), 1);
    EXPECT_EQ(s.image->visible, 0);
    EXPECT_EQ(listed(s.image->updates), 0);
    EXPECT_EQ(s.f.graphics.data->picture, nullptr);
}

TEST(GuiLogos, AFadeOfZeroJumpsToItsEnd) {
    LogoScreen s({3}, wg::GuiLogos(0, 0, "onShowEnd"));
    s.image->RaiseEvent("onGo");
    // One phase per update even when all last 0 ms: alpha is 1 after the first, the hold ends in
    // the second, and the third finishes the fade out and the show. Dividing elapsed time by a
    // fade of 0 would give no usable alpha.
    s.Frame();
    EXPECT_FLOAT_EQ(s.alpha(), 1.0f);
    s.Frame();  // the hold of 0 is over
    s.Frame();
    EXPECT_FLOAT_EQ(s.alpha(), 0.0f);
    EXPECT_EQ(marks(*s.image, "%ended"), 1);
    EXPECT_EQ(s.f.graphics.script().texturesAlive, s.baseTextures);
}

TEST(GuiLogos, DeletingTheScreenInTheMiddleOfAShowFreesItsPicturesAndTheRegistrysReference) {
    // Stops in the first fade in, in the first hold with the second picture already pending, and
    // three frames into the second picture.
    for (int stopAt : {1, kFade + 5, kPicture + 3}) {
        LogoScreen s({1, 2});
        s.image->RaiseEvent("onGo");
        s.FramesTo(stopAt);
        EXPECT_GT(s.f.graphics.script().texturesAlive, s.baseTextures) << stopAt;
        s.gui.reset();
        EXPECT_EQ(s.f.graphics.data->picture, nullptr) << stopAt;
        EXPECT_EQ(s.f.graphics.script().texturesAlive, s.baseTextures) << stopAt;
    }
}

TEST(GuiLogos, ClearingTheElementsUpdatesLeavesItsViewWithoutAFreedPicture) {
    LogoScreen s({1, 2});
    s.image->RaiseEvent("onGo");
    s.FramesTo(kFade + 5);
    // Deletes the action, and its pictures with it, while the element and its view live on; the
    // view's pointer has to be cleared in the same go.
    s.image->ClearUpdates();
    EXPECT_EQ(s.shown(), "");
    EXPECT_EQ(s.f.graphics.data->picture, nullptr);
    EXPECT_EQ(s.f.graphics.script().texturesAlive, s.baseTextures);
    // Updating and drawing would reach the freed picture if the view still pointed at it.
    s.FramesTo(s.frame + 3);
    s.gui->Draw();
}

TEST(GuiLogos, ACallerThatIsNoImageEndsTheActionAtOnce) {
    LogoScreen s({1});
    for (Script* caller : {static_cast<Script*>(s.gui.get()), static_cast<Script*>(s.gui->Element(0))}) {
        // Neither the screen nor the panel has an "onGo" of its own, so the test builds the script
        // data by hand and loads the action from bytes.
        caller->data = std::make_unique<ScriptData>();
        auto group = std::make_unique<ScriptGroupData>("onGo", 0);
        auto stream = OpenBytes(wg::GuiLogos(500, 500, "onShowEnd"));
        group->records.push_back(ActionData::Load(*stream));
        caller->data->groups.push_back(std::move(group));
        caller->RaiseEvent("onGo");
        EXPECT_EQ(listed(caller->updates), 0);
        EXPECT_EQ(s.f.graphics.data->picture, nullptr);
    }
    EXPECT_EQ(s.image->viewCount(), 4) << "the image is untouched";
    EXPECT_EQ(s.f.graphics.script().texturesAlive, s.baseTextures);
}

}  // namespace
