#include "gui/GuiTextInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/Gui.h"
#include "gui/GuiFixture.h"
#include "platform/Input.h"
#include "support/ScriptedAction.h"
#include "writer/GuiInputRecords.h"

namespace {

constexpr int32_t kFirst = 1;
constexpr int32_t kSecond = 2;

// A screen of one panel holding two text inputs (ids 1 and 2) in the font
// "Keys": 'a', 'b' and 'c' 10 pixels wide, a blank 6, spacing 0. Each input
// logs its events as "<id>:input" and "<id>:return".
struct TextInputScreen {
    explicit TextInputScreen(int32_t widthLimit = 25, bool secondVisible = true, int32_t alignment = 0) {
        fixture.graphics.WriteLooseImage("Content/Keys.bmp", 64, 16, std::vector<uint32_t>(64 * 16, 0xffffffffu), 128,
                                         {{'a', 0, 10, 0, 16}, {'b', 10, 20, 0, 16}, {'c', 20, 30, 0, 16},
                                          {' ', 30, 36, 0, 16}});
        const int32_t image = fixture.file.AddImage(writer::ImageRecord("Content/Keys.bmp"));
        const int32_t font = fixture.file.AddFont(writer::FontRecord(image, 0));
        writer::GuiTextInputPart part{font, alignment, widthLimit, 0, 4};
        writer::GuiBox first{kFirst, true, 100, 50, 200, 20, {}};
        writer::GuiBox second{kSecond, secondVisible, 100, 90, 200, 20, {}};
        const writer::Bytes root = writer::GuiPanel(
            {0, true, 0, 0, 1024, 768, {}}, {writer::GuiTextInput(first, part), writer::GuiTextInput(second, part)});
        fixture.file.AddGui("Input.mw", writer::GuiFile(3, root));
        fixture.Start();
        g_input = &input;
        gui = std::make_unique<Gui>("Input.mw");
        for (int32_t id : {kFirst, kSecond}) {
            GuiItem* item = gui->Element(id);
            for (const char* event : {"input", "return"}) {
                const std::string group = std::string("onTextInput") + (event[0] == 'r' ? "Return" : "");
                AddScripted(AddGroup(*item, group), std::to_string(id) + ":" + event, &log);
            }
        }
    }
    ~TextInputScreen() {
        gui.reset();
        g_input = nullptr;
    }

    GuiTextInput& element(int32_t id) { return *dynamic_cast<GuiTextInput*>(gui->Element(id)); }
    // One frame in which the window reports a key-down typing c.
    void type(uint16_t c) {
        input.SetKeyMessage(c);
        gui->Update();
    }

    GuiFixture fixture;
    Input input;
    std::unique_ptr<Gui> gui;
    ScriptedLog log;
};

TEST(GuiTextInput, TypingABAndBackspaceLeavesAWithThreeEvents) {
    TextInputScreen s;
    s.type('a');
    s.type('b');
    EXPECT_EQ(s.element(kFirst).text, "ab");
    EXPECT_EQ(s.element(kFirst).textWidth, 20);
    s.type(GuiTextInput::kBackspace);
    EXPECT_EQ(s.element(kFirst).text, "a");
    EXPECT_EQ(s.element(kFirst).textWidth, 10);
    EXPECT_EQ(s.log.Joined(), "1:input 1:input 1:input");
    EXPECT_EQ(s.element(kSecond).text, "");
}

TEST(GuiTextInput, BackspaceAndEnterOnAnEmptyInputRaiseNothing) {
    TextInputScreen s;
    s.type(GuiTextInput::kBackspace);
    s.type(GuiTextInput::kEnter);
    EXPECT_EQ(s.log.Joined(), "");
    // On a typed text Enter raises its return event; the font has no glyph
    // for it, so it is neither appended nor counted as input.
    s.type('c');
    s.type(GuiTextInput::kEnter);
    EXPECT_EQ(s.log.Joined(), "1:input 1:return");
    EXPECT_EQ(s.element(kFirst).text, "c");
}

TEST(GuiTextInput, AKeyPastTheWidthLimitIsDroppedWithoutAnEvent) {
    TextInputScreen s(25);
    s.type('a');
    s.type('b');  // 20 of 25 pixels
    s.type('c');  // 30 would pass the limit
    EXPECT_EQ(s.element(kFirst).text, "ab");
    EXPECT_EQ(s.log.Joined(), "1:input 1:input");
    s.type(' ');  // 26: still too wide
    EXPECT_EQ(s.element(kFirst).text, "ab");
    // A character the font lacks is dropped the same way.
    s.type('z');
    EXPECT_EQ(s.log.Joined(), "1:input 1:input");
}

TEST(GuiTextInput, AGlyphEndingExactlyOnTheWidthLimitIsTaken) {
    TextInputScreen s(20);
    s.type('a');
    s.type('b');  // 20 of 20 pixels
    EXPECT_EQ(s.element(kFirst).text, "ab");
    EXPECT_EQ(s.element(kFirst).textWidth, 20);
    EXPECT_EQ(s.log.Joined(), "1:input 1:input");
    s.type(' ');  // 26
    EXPECT_EQ(s.element(kFirst).text, "ab");
    EXPECT_EQ(s.log.Joined(), "1:input 1:input");
}

TEST(GuiTextInput, OnlyTheFirstVisibleInputTakesAKey) {
    {
        TextInputScreen s;
        s.type('a');
        EXPECT_EQ(s.element(kFirst).text, "a");
        EXPECT_EQ(s.element(kSecond).text, "");
        EXPECT_EQ(s.log.Joined(), "1:input");
        // The next frame without a key-down types nothing.
        s.gui->Update();
        EXPECT_EQ(s.log.Joined(), "1:input");
    }
    {
        // A hidden input leaves the key to the next one.
        TextInputScreen s;
        s.element(kFirst).visible = 0;
        s.type('b');
        EXPECT_EQ(s.element(kFirst).text, "");
        EXPECT_EQ(s.element(kSecond).text, "b");
        EXPECT_EQ(s.log.Joined(), "2:input");
    }
}

TEST(GuiTextInput, AtThirtyOneCharactersEveryKeyCountsButNothingIsAppended) {
    TextInputScreen s(1000);
    for (int i = 0; i < GuiTextInput::kMaxLength; ++i) s.type('a');
    ASSERT_EQ(s.element(kFirst).length(), 31);
    s.log.lines.clear();
    s.type('b');
    s.type(GuiTextInput::kEnter);  // no return event at the limit
    EXPECT_EQ(s.element(kFirst).length(), 31);
    EXPECT_EQ(s.log.Joined(), "1:input 1:input");
    s.type(GuiTextInput::kBackspace);
    EXPECT_EQ(s.element(kFirst).length(), 30);
}

TEST(GuiTextInput, HasTextNeedsACharacterOtherThanABlankAndClearEmpties) {
    TextInputScreen s(1000);
    GuiTextInput& e = s.element(kFirst);
    EXPECT_FALSE(e.HasText());
    s.type(' ');
    s.type(' ');
    EXPECT_EQ(e.text, "  ");
    EXPECT_FALSE(e.HasText());
    s.type('a');
    EXPECT_TRUE(e.HasText());
    e.Clear();
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(e.textWidth, 0);
    EXPECT_FLOAT_EQ(e.textX, 0.0f);  // left edge of the box: 100 - 200 / 2
}

TEST(GuiTextInput, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        int32_t alignment;
        float wantX;  // after typing "ab" (20 pixels) in a box 200 wide at x 100
    } cases[] = {{0, 0.0f}, {1, 180.0f}, {2, 90.0f}, {7, 0.0f}};
    for (const Case& c : cases) {
        TextInputScreen s(1000, true, c.alignment);
        s.type('a');
        s.type('b');
        EXPECT_FLOAT_EQ(s.element(kFirst).textX, c.wantX) << c.alignment;
        EXPECT_FLOAT_EQ(s.element(kFirst).textY, 40.0f) << c.alignment;  // 50 - 20 / 2
    }
}

TEST(GuiTextInput, TheCursorBarFollowsTheTextAndBlinksEveryFourTenths) {
    TextInputScreen s(1000);
    s.type('a');
    s.type('b');
    GuiTextInput& e = s.element(kFirst);
    auto& quads = s.fixture.quads();
    // Shown at construction; the first draw's timer runs out at once and
    // flips it off, the next flip comes 0.4 s later.
    quads.clear();
    e.Draw();
    EXPECT_EQ(e.cursorShown, 0);
    EXPECT_EQ(quads.size(), 2u);  // the two glyphs only
    EXPECT_NEAR(e.blinkTimer, 0.38f, 1e-6);
    e.blinkTimer = 0.03f;
    quads.clear();
    e.Draw();  // 0.01 s left: still off
    EXPECT_EQ(e.cursorShown, 0);
    quads.clear();
    e.Draw();  // runs out: on again for another 0.4 s
    EXPECT_EQ(e.cursorShown, 1);
    EXPECT_NEAR(e.blinkTimer, 0.39f, 1e-6);
    ASSERT_EQ(quads.size(), 3u);
    const DrawnQuad& bar = quads[2];
    EXPECT_FLOAT_EQ(bar.x[0], 20.0f);  // just after the text: 0 + 20
    EXPECT_FLOAT_EQ(GuiFixture::width(bar), 2.0f);
    EXPECT_FLOAT_EQ(bar.y[0], -56.0f);  // text rows 40 to 56
    EXPECT_FLOAT_EQ(GuiFixture::height(bar), 16.0f);
}

}  // namespace
