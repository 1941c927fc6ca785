/*
 * Checks how texts and counters turn tokens and variables into the string they show, and how a
 * counter walks towards its target. Each test writes a small screen with the writer helpers,
 * starts the fixture, opens the screen and then drives the element directly. Setting a variable
 * recomposes the text and its x position at once, whereas a counter moves during Update, by the
 * frame time held in the fixture's game.
 */
#include "gui/GuiText.h"

#include <gtest/gtest.h>

#include "core/FileStream.h"
#include "gui/GuiCounter.h"
#include "gui/GuiFixture.h"
#include "gui/GuiPanel.h"
#include "platform/Font.h"
#include "writer/FlowActions.h"

namespace {

writer::GuiTextPart textPart(std::vector<std::string> tokens, int32_t variables, int32_t alignment = 0) {
    writer::GuiTextPart part;
    part.tokens = std::move(tokens);
    part.variables = variables;
    part.alignment = alignment;
    return part;
}

// One text (id 0) or counter in a full-view panel.
struct OneText {
    // The screen is added before Start and opened by name last. The panel takes id 9 so that id 0
    // is left for the element under test.
    explicit OneText(const writer::Bytes& element) {
        f.file.AddGui("T.mw", writer::GuiFile(1, writer::GuiPanel(Box(9, 0, 0, 1024, 768), {element})));
        f.Start();
        gui = f.Open("T.mw");
    }
    // The cast is unchecked, so call this only if the constructor was given a text; for a counter
    // use counter().
    GuiText* text() { return static_cast<GuiText*>(gui->Element(0)); }
    GuiCounter* counter() { return static_cast<GuiCounter*>(gui->Element(0)); }

    GuiFixture f;
    // Declared after the fixture so that it is destroyed first, while the fixture it was opened
    // from still exists.
    Script::Owned<Gui> gui;
};

// Each %m, %s or %v takes the next variable, so a clock needs the same number of seconds set
// twice: 125 gives 125 / 60 = 2 for %m and 125 % 60 = 5 for %s, both padded to two digits.
TEST(GuiText, TokensAndVariablesComposeTheText) {
    struct Case {
        const char* name;
        std::vector<std::string> tokens;
        int32_t variables;
        std::vector<std::pair<int32_t, std::string>> sets;
        std::string text;
    } cases[] = {
        {"minutes and seconds of 125", {"Time ", "%m", ":", "%s"}, 2, {{0, "125"}, {1, "125"}}, "Time 02:05"},
        {"%m:%s of 125", {"%m", ":", "%s"}, 2, {{0, "125"}, {1, "125"}}, "02:05"},
        {"59", {"%m", ":", "%s"}, 2, {{0, "59"}, {1, "59"}}, "00:59"},
        {"600", {"%m", ":", "%s"}, 2, {{0, "600"}, {1, "600"}}, "10:00"},
        {"a variable as it is", {"Score ", "%v"}, 1, {{0, "1234"}}, "Score 1234"},
        {"n empties a variable", {"Label", "%v"}, 1, {{0, "x"}, {0, "n"}}, "Label"},
        {"only two characters of a % token count", {"%vabc", "!"}, 1, {{0, "7"}}, "7!"},
        {"other % tokens show nothing and take no variable", {"%x", "%v"}, 1, {{0, "7"}}, "7"},
        {"more % tokens than variables show empty", {"%v", "-", "%v", "-", "%m"}, 1, {{0, "5"}}, "5--"},
        {"an index outside the variables changes nothing", {"%v"}, 1, {{1, "x"}, {-1, "y"}}, ""},
        {"a value longer than 31 characters is cut", {"%v"}, 1, {{0, std::string(40, 'q')}}, std::string(31, 'q')},
    };
    for (const Case& c : cases) {
        OneText t(writer::GuiText(Box(0, 0, 0, 100, 20), textPart(c.tokens, c.variables)));
        // The sets run in order on one element, so a later one replaces an earlier value, as "n"
        // does with "x".
        for (const auto& [index, value] : c.sets) t.text()->SetVariable(index, value.c_str());
        EXPECT_EQ(t.text()->text, c.text) << c.name;
    }
}

// Eight tokens of 31 fill 248 characters, so the ninth adds just 7 before the limit of 255. The %v
// after it finds no room left, and setting it later changes nothing.
TEST(GuiText, AComposedTextStopsAt255Characters) {
    std::vector<std::string> tokens(9, std::string(31, 'a'));
    tokens.push_back("%v");
    OneText t(writer::GuiText(Box(0, 0, 0, 100, 20), textPart(tokens, 1)));
    EXPECT_EQ(t.text()->text.size(), 255u);
    t.text()->SetVariable(0, "zzz");
    EXPECT_EQ(t.text()->text, std::string(255, 'a'));
}

// A box at (40, 30) of 100 by 20 spans x from -10 to 90 and has its top at 30 - 10 = 20. Alignment
// 0 starts at the left edge, 1 ends at the right edge, 2 centres, and the unknown 7 puts the text
// at x 0 wherever the box is.
TEST(GuiText, AlignmentPlacesTheTextInItsBoxAndTheTopAtTheBoxTop) {
    // "AB" measures 22 in the fixture's font.
    struct Case {
        int32_t alignment;
        float x;
    } cases[] = {{0, 40 - 50}, {1, 40 + 50 - 22}, {2, 40 - 11}, {7, 0}};
    for (const Case& c : cases) {
        OneText t(writer::GuiText(Box(0, 40, 30, 100, 20), textPart({"AB"}, 0, c.alignment)));
        EXPECT_FLOAT_EQ(t.text()->textX, c.x) << c.alignment;
        EXPECT_FLOAT_EQ(t.text()->textY, 20.0f) << c.alignment;
    }
    // Moving the element moves the text at the next rebuild, and only in x.
    OneText t(writer::GuiText(Box(0, 40, 30, 100, 20), textPart({"AB", "%v"}, 1, 2)));
    t.text()->x = 100;
    t.text()->y = 100;
    // This call causes the rebuild; assigning x and y alone leaves the text where it was. The new
    // x is 100 - 22 / 2 = 89.
    t.text()->SetVariable(0, "");
    EXPECT_FLOAT_EQ(t.text()->textX, 89.0f);
    EXPECT_FLOAT_EQ(t.text()->textY, 20.0f);
}

TEST(GuiText, DrawsAtItsCornerInItsColourUnderThePanel) {
    OneText t(writer::GuiText(Box(0, 40, 30, 100, 20), textPart({"A"}, 0)));
    t.text()->colour = Color(0, 0, 1, 1);
    t.f.Frame({t.gui.get()});
    // Drops what the frame drew, so that the count below covers this one Draw.
    t.f.quads().clear();
    t.gui->Draw();
    ASSERT_EQ(t.f.quads().size(), 1u);
    const DrawnQuad& q = t.f.quads()[0];
    EXPECT_FLOAT_EQ(q.x[0], -10.0f);  // the box's left edge
    EXPECT_FLOAT_EQ(q.y[3], -20.0f);  // the box's top edge, y negated
    EXPECT_EQ(q.colour, 0xFF0000FFu);
}

// The text lies exactly over the button and comes later in the panel, yet the hover goes to the
// button because a text is not enabled.
TEST(GuiText, TextsAndCountersAreNeverHoveredEvenOverAButton) {
    GuiFixture f;
    f.file.AddGui("T.mw", writer::GuiFile(3, writer::GuiPanel(Box(0, 0, 0, 1024, 768),
                                                              {writer::GuiButton(Box(1, 0, 0, 50, 50), FourViews(), {}),
                                                               writer::GuiText(Box(2, 0, 0, 50, 50), textPart({"A"}, 0))})));
    f.Start();
    f.OpenInput();
    auto gui = f.Open("T.mw");
    EXPECT_EQ(gui->Element(2)->enabled, 0);
    f.Frame({gui.get()});
    EXPECT_EQ(gui->hover, gui->Element(1));
}

// The step is the gap divided by 3, rounded towards zero but at least 1: 0 + 100 / 3 = 33, then 33
// + 67 / 3 = 55. From a gap of 5 on it moves by 1.
TEST(GuiCounter, TheFastCounterClosesLargeGapsByThirds) {
    OneText t(writer::GuiCounter(Box(0, 0, 0, 100, 20), textPart({"%v"}, 1), 10, true));
    GuiCounter* counter = t.counter();
    EXPECT_EQ(counter->text, "0");
    counter->SetTarget(100);
    std::vector<int32_t> shown{counter->shown};
    // The bound of 20 updates ends the loop even if the counter never arrives.
    for (int i = 0; i < 20 && counter->shown != 100; ++i) {
        counter->Update();  // 0.02 s a frame, a step every 0.01 s: one step per update
        shown.push_back(counter->shown);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 33, 55, 70, 80, 86, 90, 93, 95, 96, 97, 98, 99, 100}));
    EXPECT_EQ(counter->text, "100");
    counter->SetTarget(90);
    counter->Update();
    EXPECT_EQ(counter->shown, 97) << "down by a third of the gap";
}

// At 0.05 s a frame and an interval of 0.1 s, every second update takes a step of 1. SetValue
// moves both the shown number and the target, so no walk follows it.
TEST(GuiCounter, ASlowCounterStepsOncePerIntervalAndSetValueJumps) {
    OneText t(writer::GuiCounter(Box(0, 0, 0, 100, 20), textPart({"Score ", "%v"}, 1), 100, false));
    GuiCounter* counter = t.counter();
    EXPECT_FLOAT_EQ(counter->interval, 0.1f);
    counter->SetTarget(-3);
    t.f.game.deltaTime = 0.05f;
    std::vector<int32_t> shown;
    for (int i = 0; i < 6; ++i) {
        counter->Update();
        shown.push_back(counter->shown);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, -1, -1, -2, -2, -3}));
    EXPECT_EQ(counter->text, "Score -3");
    counter->SetValue(500);
    EXPECT_EQ(counter->shown, 500);
    EXPECT_EQ(counter->target, 500);
    EXPECT_EQ(counter->text, "Score 500");
    EXPECT_STREQ(Script::GetSlot(kSlotResult), "500") << "the value passes through the result slot";
}

// With no variable to put the number in, neither the token "Score" nor the 42 reaches the text.
TEST(GuiCounter, ACounterWithoutVariablesKeepsShowingZero) {
    OneText t(writer::GuiCounter(Box(0, 0, 0, 100, 20), textPart({"Score"}, 0), 10, false));
    t.counter()->SetValue(42);
    EXPECT_EQ(t.counter()->text, "0");
}

TEST(GuiCounter, AHiddenCounterIsStillUpdatedAndDrawnButRunsNoScript) {
    writer::GuiBox box = Box(0, 0, 0, 100, 20, false);
    box.script.Add(writer::Group("onCreate", {writer::flow::Random("v7", "5", "5")}));
    OneText t(writer::GuiCounter(box, textPart({"A", "%v"}, 1), 10, false));  // the font has no digits
    // Cleared after the screen is opened, so v7 could be filled only by an onCreate that runs in
    // the frame below; Random from 5 to 5 would leave "5" there.
    Script::ClearSlots();
    t.counter()->SetTarget(2);
    t.f.Frame({t.gui.get()});
    EXPECT_EQ(t.counter()->shown, 1);
    t.f.quads().clear();
    t.gui->Draw();
    EXPECT_FALSE(t.f.quads().empty());
    EXPECT_STREQ(Script::GetSlot(Script::SlotIndex("v7")), "") << "its queued onCreate never runs";
}

// The gap is 4294967295, too large for 32 bits, so it has to be taken in 64. A third of it,
// 1431655765, fits again and brings the counter to -715827883.
TEST(GuiCounter, GapsAcrossTheWholeRangeDoNotOverflow) {
    OneText t(writer::GuiCounter(Box(0, 0, 0, 100, 20), textPart({"%v"}, 1), 10, true));
    GuiCounter* counter = t.counter();
    counter->SetValue(INT32_MIN);
    counter->SetTarget(INT32_MAX);
    counter->Update();
    EXPECT_EQ(counter->shown, INT32_MIN + static_cast<int32_t>((static_cast<int64_t>(INT32_MAX) - INT32_MIN) / 3));
}

TEST(GuiTextDeathTest, ATokenCountBeyondTheFileIsCorrupt) {
    GuiFixture f;
    writer::Bytes text = writer::GuiElementHead(writer::kGuiText, Box(0, 0, 0, 1, 1));
    // The record ends right after the count, so none of the million tokens is there to read.
    text.i32(0).i32(0).i32(1000000);
    f.file.AddGui("Bad.mw", writer::Bytes().i32(1).raw(text));
    f.Start();
    EXPECT_EXIT(f.Open("Bad.mw"), ::testing::ExitedWithCode(1), "Corrupt file");
}

// The list is sized by the two % tokens, not by the declared count. Index 1000000 is below that
// count but outside the list, so it is ignored.
TEST(GuiText, AHugeVariableCountAllocatesOnlyWhatTheTokensCanShow) {
    OneText t(writer::GuiText(Box(0, 0, 0, 100, 20), textPart({"%v", "%v"}, 0x7fffffff)));
    EXPECT_EQ(t.text()->variables.size(), 2u);
    t.text()->SetVariable(1000000, "x");
    t.text()->SetVariable(1, "b");
    EXPECT_EQ(t.text()->text, "b");
}

}  // namespace
