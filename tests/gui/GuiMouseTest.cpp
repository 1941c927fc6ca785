// The screen's mouse road: hover search, enter and leave, press and click.
#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "gui/GuiButton.h"
#include "gui/GuiFixture.h"
#include "gui/GuiPanel.h"
#include "script/Var.h"
#include "support/ScriptedAction.h"
#include "writer/VarActions.h"

namespace {

// An element that logs the mouse operations the screen calls on it.
class SpyItem : public GuiItem {
public:
    // Places the spy around its centre: a pivot of half the size makes it span cx - size / 2 to cx
    // + size / 2, and the same for y. The spies of a screen share one list, so the order of calls
    // between elements can be read from it.
    SpyItem(Gui* gui, std::string itemName, float cx, float cy, float size, std::vector<std::string>* calls)
        : GuiItem(kGuiImage, gui), name(std::move(itemName)), log(calls) {
        x = cx;
        y = cy;
        w = h = size;
        pivotX = pivotY = size / 2;
    }
    // The overrides do not call GuiItem, so a call leaves a line in the list and changes nothing
    // else.
    void OnMouseDown() override { log->push_back(name + " down"); }
    void OnClick() override { log->push_back(name + " click"); }
    void OnMouseUpOutside() override { log->push_back(name + " up-outside"); }
    void OnMouseEnter() override { log->push_back(name + " enter"); }
    void OnMouseLeave() override { log->push_back(name + " leave"); }

    std::string name;
    std::vector<std::string>* log;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : ", ") + l;
    return s;
}

// A full-view root panel; its children are replaced by the test.
struct MouseScreen {
    // Without withClick the screen's clickBinding stays as the file left it, though the fixture
    // has made the binding.
    explicit MouseScreen(bool withClick) {
        f.file.AddGui("Mouse.mw", writer::GuiFile(4, writer::GuiPanel(Box(0, 0, 0, 1024, 768), {})));
        f.Start();
        f.OpenInput();
        gui = f.Open("Mouse.mw");
        panel = static_cast<GuiPanel*>(gui->root.get());
        // The fixture keeps ownership. It is declared before gui, so the binding outlives the
        // screen that points to it.
        if (withClick) gui->clickBinding = f.click.get();
    }
    // The panel owns the spy. The returned pointer stays good when more are added, because the
    // vector holds pointers; the order of adding is the order of siblings in the hover search.
    SpyItem* AddSpy(const std::string& name, float x, float y, float size = 50) {
        panel->children.emplace_back(new SpyItem(gui.get(), name, x, y, size, &calls));
        return static_cast<SpyItem*>(panel->children.back().get());
    }
    // The motion is relative to the cursor, which starts at (0, 0), the centre of the view.
    // Move(0, 0) just runs a frame, which makes the screen search again.
    void Move(int32_t dx, int32_t dy) {
        f.devices.MoveMouse(dx, dy);
        f.Frame({gui.get()});
    }
    // The button stays down over later frames until Release, which is how a test drags.
    void Press() {
        f.devices.PressMouse(0);
        f.Frame({gui.get()});
    }
    void Release() {
        f.devices.ReleaseMouse(0);
        f.Frame({gui.get()});
    }

    GuiFixture f;
    Script::Owned<Gui> gui;
    GuiPanel* panel = nullptr;
    std::vector<std::string> calls;
};

// A spans x -125 to -75 and B 75 to 125. At the release the pressed element is A and the hovered
// one is B, so A is told of the release outside and B gets no click.
TEST(GuiMouse, PressOnOneButtonDragToTheOtherAndReleaseGivesDownLeaveEnterUpOutside) {
    MouseScreen s(true);
    s.AddSpy("A", -100, 0);
    s.AddSpy("B", 100, 0);
    s.Move(-100, 0);
    s.Press();
    s.Move(200, 0);
    s.Release();
    EXPECT_EQ(joined(s.calls), "A enter, A down, A leave, B enter, A up-outside");
    EXPECT_EQ(s.gui->pressed, nullptr);
    s.calls.clear();
    s.Press();
    s.Release();
    EXPECT_EQ(joined(s.calls), "B down, B click") << "a press and release over one element click it once";
}

// The same path as in the test before, so the missing down, click and up-outside lines come from
// the missing binding alone.
TEST(GuiMouse, WithoutAClickBindingTheScreenHoversButNeverPresses) {
    MouseScreen s(false);
    s.AddSpy("A", -100, 0);
    s.AddSpy("B", 100, 0);
    s.Move(-100, 0);
    s.Press();
    s.Move(200, 0);
    s.Release();
    s.Press();
    s.Release();
    EXPECT_EQ(joined(s.calls), "A enter, A leave, B enter");
}

TEST(GuiMouse, APressWithNothingHoveredIsIgnoredAndTheCursorMovesOncePerScreenUpdate) {
    MouseScreen s(true);
    s.AddSpy("A", -100, 0);
    // The cursor is at 0 and A ends at -75, so nothing is hovered. Dragging onto A with the button
    // held must not press it afterwards, and the release must not click it.
    s.Press();
    s.Move(-100, 0);
    s.Release();
    EXPECT_EQ(joined(s.calls), "A enter");
    EXPECT_FLOAT_EQ(s.f.input->cursorX, -100.0f);
    // Two screens updated in one frame apply the frame's motion twice.
    s.f.devices.MoveMouse(10, 0);
    // The steps of Frame written out, with one poll and two updates of the same screen: -100 + 10
    // + 10 = -80.
    s.f.game.time += s.f.game.deltaTime;
    s.f.input->Update();
    s.gui->Update();
    s.gui->Update();
    EXPECT_FLOAT_EQ(s.f.input->cursorX, -80.0f);
}

TEST(GuiMouse, TheLastSiblingHitWinsAndAHitChildOfAHitPanelBeatsThePanel) {
    MouseScreen s(true);
    // This one spans x -50 to 50 and the next -40 to 60, so the cursor at 5 is inside both and
    // sibling order decides.
    SpyItem* under = s.AddSpy("under", 0, 0, 100);
    SpyItem* over = s.AddSpy("over", 10, 0, 100);
    s.Move(5, 0);
    EXPECT_EQ(s.gui->hover, over);
    // The cursor stays where it is; the change of hover comes from the new search, which passes
    // over the hidden element.
    over->visible = 0;
    s.Move(0, 0);
    EXPECT_EQ(s.gui->hover, under) << "a hidden element is not hit";
    EXPECT_EQ(joined(s.calls), "over enter, over leave, under enter");
}

TEST(GuiMouse, AnElementHiddenOrDisabledWhileHoveredIsLeftAtTheNextUpdate) {
    for (bool hide : {true, false}) {
        MouseScreen s(true);
        SpyItem* a = s.AddSpy("A", 0, 0);
        s.Move(0, 0);
        (hide ? a->visible : a->enabled) = 0;
        // No motion here either: leaving must not wait for the mouse to move.
        s.Move(0, 0);
        EXPECT_EQ(joined(s.calls), "A enter, A leave") << (hide ? "hidden" : "disabled");
        EXPECT_EQ(s.gui->hover, nullptr);
    }
}

TEST(GuiMouse, HitTestIsStrictlyInsideTheUnturnedUnscaledBox) {
    MouseScreen s(true);
    SpyItem* a = s.AddSpy("A", 10, 20, 50);  // spans x -15..35, y -5..45
    // Turn and scale are set to show that they are ignored. Scaled by 3, the box would contain
    // (40, 20), which has to miss; a turn of 45 degrees alone would put (-14.9, 44.9) outside,
    // which has to hit.
    a->rotation = 45;
    a->scaleX = 3;
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {{10, 20, true}, {-15, 20, false}, {35, 20, false}, {10, -5, false}, {10, 45, false},
                 {-14.9f, 44.9f, true}, {40, 20, false}};
    for (const Case& c : cases) {
        // A hit stores the element in the screen's hover, so it is cleared to keep one case from
        // answering for the next.
        s.gui->hover = nullptr;
        EXPECT_EQ(a->HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(s.gui->hover, c.hit ? a : nullptr) << c.x << ", " << c.y;
    }
    // Spans -0.5 to 0.5, so 0.5 lies on the edge and misses.
    SpyItem* tiny = s.AddSpy("tiny", 0, 0, 1);
    EXPECT_TRUE(tiny->HitTest(0, 0));
    EXPECT_FALSE(tiny->HitTest(0.5f, 0));
}

TEST(GuiMouse, AHiddenOrDisabledPanelHidesItsWholeSubtreeFromTheSearch) {
    GuiFixture f;
    f.file.AddGui("Nested.mw",
                  writer::GuiFile(3, writer::GuiPanel(Box(0, 0, 0, 1024, 768),
                                                      {writer::GuiPanel(Box(1, 100, 100, 200, 200),
                                                                        {writer::GuiButton(Box(2, 10, 10, 40, 40),
                                                                                           FourViews(), {})})})));
    f.Start();
    f.OpenInput();
    auto gui = f.Open("Nested.mw");
    // The child's position counts from its panel: 100 + 10 = 110 on both axes is the button's
    // centre, and the cursor starts at 0.
    f.devices.MoveMouse(110, 110);
    f.Frame({gui.get()});
    EXPECT_EQ(gui->hover, gui->Element(2)) << "the deepest element hit wins";
    for (bool hide : {true, false}) {
        (hide ? gui->Element(1)->visible : gui->Element(1)->enabled) = 0;
        f.Frame({gui.get()});
        EXPECT_EQ(gui->hover, nullptr) << (hide ? "hidden" : "disabled");
        // Both flags go back to 1 so that the second round tests the disabled case alone.
        gui->Element(1)->visible = gui->Element(1)->enabled = 1;
    }
}

// The same road with real buttons: their states, and "onClick" on their own
// script.
struct ButtonScreen {
    // Button A is centred at x -100 and B at 100, each 50 wide, so moves of 100 and 200 take the
    // cursor from the centre to A and between the two. Just A can be a toggle.
    explicit ButtonScreen(bool toggleA = false) {
        writer::GuiButtonPart part;
        part.toggle = toggleA;
        f.file.AddGui("Buttons.mw",
                      writer::GuiFile(3, writer::GuiPanel(Box(0, 0, 0, 1024, 768),
                                                          {writer::GuiButton(Box(1, -100, 0, 50, 50), FourViews(), part),
                                                           writer::GuiButton(Box(2, 100, 0, 50, 50), FourViews(), {})})));
        f.Start();
        f.OpenInput();
        gui = f.Open("Buttons.mw");
        gui->clickBinding = f.click.get();
        a = static_cast<GuiButton*>(gui->Element(1));
        b = static_cast<GuiButton*>(gui->Element(2));
        // The logging actions go into the buttons' own scripts, so a line in the log means that
        // "onClick" was raised there, beyond a change of state.
        AddScripted(AddGroup(*a, "onClick"), "clickA", &log);
        AddScripted(AddGroup(*b, "onClick"), "clickB", &log);
    }
    // Appends the two states after the frame, A first: "21 " means that A is down and B is
    // hovered.
    void Step(std::function<void()> input) {
        input();
        f.Frame({gui.get()});
        states += std::to_string(a->state) + std::to_string(b->state) + " ";
    }

    GuiFixture f;
    Script::Owned<Gui> gui;
    GuiButton* a = nullptr;
    GuiButton* b = nullptr;
    ScriptedLog log;
    std::string states;
};

TEST(GuiMouse, ButtonsFollowTheirStateTableAndRaiseOnClickOncePerClick) {
    ButtonScreen s;
    // The inner lambda copies dx, since the parameter is gone by the time Step calls it.
    auto move = [&](int dx) { return [&s, dx] { s.f.devices.MoveMouse(dx, 0); }; };
    auto press = [&] { s.f.devices.PressMouse(0); };
    auto release = [&] { s.f.devices.ReleaseMouse(0); };
    s.Step(move(-100));  // over A
    s.Step(press);
    s.Step(move(200));  // dragged onto B: A stays down
    s.Step(release);    // up outside A: no click
    EXPECT_EQ(s.log.Joined(), "");
    s.Step(move(-200));  // back over A
    s.Step(press);
    s.Step(release);
    // State 0 is idle, 1 hovered and 2 down. The last entry is 00 although the cursor is still
    // over A: a click resets the button to 0, and as the hovered element has not changed, no new
    // enter follows.
    EXPECT_EQ(s.states, "10 20 21 01 10 20 00 ");
    EXPECT_EQ(s.log.Joined(), "clickA");
}

TEST(GuiMouse, AToggleButtonStaysDownAndRaisesOnClickAtEveryClick) {
    ButtonScreen s(true);
    auto move = [&](int dx) { return [&s, dx] { s.f.devices.MoveMouse(dx, 0); }; };
    auto press = [&] { s.f.devices.PressMouse(0); };
    auto release = [&] { s.f.devices.ReleaseMouse(0); };
    s.Step(move(-100));
    s.Step(press);
    s.Step(release);
    s.Step(move(200));  // leaving does not lift it
    s.Step(move(-200));
    s.Step(press);
    s.Step(release);
    EXPECT_EQ(s.log.Joined(), "clickA clickA");
    // A goes to 2 at the first press and stays there through release, leave and return. The second
    // click raises the event again and does not lift it.
    EXPECT_EQ(s.states, "10 20 20 21 20 20 20 ");
}

TEST(GuiMouse, ButtonMouseOperationsFromEveryState) {
    // Calls the operations directly, past the screen's search, which would skip a disabled button.
    // That way state 3, which SetState pairs with enabled 0, is covered too. Down resists enter
    // and leave, and a click raises the event from any state but 0.
    ButtonScreen s;
    GuiButton* button = s.a;
    struct Case {
        const char* op;
        std::function<void()> call;
        int32_t after[4];  // from states 0, 1, 2, 3
        bool clicks[4];
    } cases[] = {
        {"enter", [&] { button->OnMouseEnter(); }, {1, 1, 2, 1}, {}},
        {"leave", [&] { button->OnMouseLeave(); }, {0, 0, 2, 3}, {}},
        {"down", [&] { button->OnMouseDown(); }, {2, 2, 2, 2}, {}},
        {"up outside", [&] { button->OnMouseUpOutside(); }, {0, 0, 0, 0}, {}},
        {"click", [&] { button->OnClick(); }, {0, 0, 0, 0}, {false, true, true, true}},
    };
    for (const Case& c : cases)
        for (int32_t from = 0; from < 4; ++from) {
            // Also sets enabled to match the state, so the round from state 3 leaves nothing
            // behind for the next operation. After enter from 3 the state is 1 while enabled stays
            // 0.
            button->SetState(from);
            s.log.lines.clear();
            c.call();
            EXPECT_EQ(button->state, c.after[from]) << c.op << " from " << from;
            EXPECT_EQ(!s.log.lines.empty(), c.clicks[from]) << c.op << " from " << from;
            EXPECT_EQ(button->enabled, from == 3 ? 0 : 1) << c.op << ": only SetState changes enabled";
        }
}

TEST(GuiMouse, AClickRunsTheButtonsOnClickFromTheFileOnceAndItReachesTheScreenThroughAmpersand) {
    GuiFixture f;
    writer::GuiBox box = Box(1, 0, 100, 50, 50);
    box.script.Add(writer::Group("onInit", {writer::var::AddVar("&early", "yes")}));
    box.script.Add(writer::Group("onClick", {writer::var::SetVar({"&clicks"}, 1, "1")}));
    // The variable belongs to the screen, and the button reaches it by its "&" name. It starts at
    // "0", so the "1" at the end can come from the click alone.
    writer::ScriptRecord screenScript{writer::Group("onInit", {writer::var::AddVar("&clicks", "0")})};
    f.file.AddGui("Click.mw", writer::GuiFile(2, writer::GuiPanel(Box(0, 0, 0, 1024, 768),
                                                                  {writer::GuiButton(box, FourViews(), {})}),
                                              screenScript));
    f.Start();
    f.OpenInput();
    auto gui = f.Open("Click.mw");
    gui->clickBinding = f.click.get();
    // Looked up before any frame has run, so the button's onInit must have run while the screen
    // was opened.
    Var* early = Script::FindVarIn("&early", gui.get());
    ASSERT_NE(early, nullptr) << "an element's onInit reaches its screen";
    // Onto the button's centre. Press and release then get a frame each, because the screen
    // compares the element pressed in one update with the one hovered in a later one.
    f.devices.MoveMouse(0, 100);
    f.Frame({gui.get()});
    f.devices.PressMouse(0);
    f.Frame({gui.get()});
    f.devices.ReleaseMouse(0);
    f.Frame({gui.get()});
    f.Frame({gui.get()});
    // Searched in the screen, not in the button, to show where the value was written.
    Var* clicks = Script::FindVarIn("&clicks", gui.get());
    ASSERT_NE(clicks, nullptr);
    EXPECT_STREQ(clicks->GetValue(), "1");
}

TEST(GuiMouse, AScreenDeletedByItsOwnClickHandlerGoesOnlyWhenItsUpdateReturns) {
    ButtonScreen s;
    // A handle tells whether the script still exists, which the raw pointer cannot after the
    // deletion.
    Handle<Script> alive = s.gui->GetHandle();
    // Ownership is given up because the handler deletes the screen; if s.gui kept it, the end of
    // the test would delete it a second time.
    Gui* gui = s.gui.release();
    ScriptedActionData& ender = AddScripted(AddGroup(*s.a, "onClick"), "end", &s.log);
    ender.onExecute = [gui](Action*, Script*, Script*) { Script::Delete(gui); };
    // The first onClick group of the button is the logging one; put the
    // ending one first.
    std::swap(s.a->data->groups.front(), s.a->data->groups.back());
    s.f.devices.MoveMouse(-100, 0);
    s.f.Frame({gui});
    s.f.devices.PressMouse(0);
    s.f.Frame({gui});
    s.f.devices.ReleaseMouse(0);
    // The deletion is asked for deep inside gui->Update, below the button's click. Freeing the
    // screen there would return into a destroyed object, so it has to wait for the update to
    // unwind. From here on gui and the button pointers must not be used.
    s.f.Frame({gui});
    EXPECT_EQ(s.log.Joined(), "end");
    EXPECT_FALSE(alive) << "deleted after the update that ran the handler";
}

}  // namespace
