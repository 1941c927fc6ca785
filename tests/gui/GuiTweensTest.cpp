/*
 * Checks the script actions that move, fade, scale, rotate and flicker screen elements over time.
 * Each test puts action records into script groups, starts them by raising an event, and then
 * steps a manual clock frame by frame so that values can be compared at exact moments. Moves,
 * fades, scales and rotations stay in the queue of the script that ran them until they end, while
 * flickers sit in the element's separate update list. Marker variables left in a script show which
 * groups ran, on which script and how often.
 */
#include "gui/GuiTweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "gui/GuiFixture.h"
#include "gui/GuiImage.h"
#include "gui/GuiPanel.h"
#include "support/ManualClock.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/GuiTweens.h"
#include "writer/VarActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;
namespace wg = writer::gui;

// 1/64 s a frame: sums of it are exact, so 32 frames are exactly 500 ms.
constexpr int64_t kFrameMicroseconds = 15625;
constexpr int32_t kFramesPerHalfSecond = 32;

writer::GuiBox scripted(writer::GuiBox box, ScriptRecord script) {
    box.script = std::move(script);
    return box;
}

// Each time a group with this runs, the running script gets one more
// variable of that name.
writer::Bytes Mark(const std::string& name) { return writer::var::AddVar(name, "1"); }

// Counts every variable of that name, duplicates included, so the result is how many times the
// marking group ran and not just whether it did.
int marks(const Script& script, const char* name) {
    int n = 0;
    for (auto* v = script.vars.head; v; v = v->next)
        if (StrEquals(v->value->name, name)) ++n;
    return n;
}

// Walks the list to count the actions still in it. The tests use it on a script's queue and
// updates, where 0 means that the action has ended and been removed.
int listed(const List<Action>& list) {
    int n = 0;
    for (auto* a = list.head; a; a = a->next) ++n;
    return n;
}

// A screen on a manual clock: a panel (id 0) holding element 1 at (20, 0)
// and element 2 at (-40, 10), each with its own script; the screen has one
// too. Events are raised between frames, where the frame time is 0.
struct TweenScreen {
    explicit TweenScreen(ScriptRecord elementScript, ScriptRecord screenScript = {}) {
        f.file.AddGui("Menu.mw",
                      writer::GuiFile(3,
                                      writer::GuiPanel(Box(0, 0, 0, 400, 300),
                                                       {writer::GuiImage(scripted(Box(1, 20, 0, 16, 16), elementScript),
                                                                         FourViews()),
                                                        writer::GuiImage(Box(2, -40, 10, 16, 16), FourViews())}),
                                      screenScript));
        f.Start();
        // The frequency is set before InitTimer so that the timer starts out on the manual clock's
        // scale.
        f.game.frequency = ManualClock::kFrequency;
        f.game.InitTimer();
        // With a frame time of 0, the call an action gets inside RaiseEvent uses up none of its
        // duration, and the frames counted afterwards add up to the whole of it.
        f.game.deltaTime = 0.0f;
        gui = f.Open("Menu.mw");
        element = gui->Element(1);
    }
    // One frame is a clock step, then the timer, then the update; the timer must run in between,
    // or Update would work with the previous frame time. A failed ASSERT_TRUE leaves just this
    // function, so the calling test goes on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceMicroseconds(kFrameMicroseconds);
            ASSERT_TRUE(f.game.UpdateFrameTimer());
            gui->Update();
        }
    }

    GuiFixture f;
    ManualClock clock;
    // Declared after the fixture and the clock, so the screen is destroyed before either of them.
    Script::Owned<Gui> gui;
    GuiItem* element = nullptr;
};

// Mode 1 adds to the start position: from x 20 a move by 100 passes 20 + 50 = 70 after 16 frames
// and ends at 120 after 32. Both scripts have an onMoved group, so the marks tell which of them
// received the event.
TEST(GuiTweens, ARelativeMoveReachesItsEndAndThenRaisesTheEndEventOnTheCallerNotTheElement) {
    // The screen runs the move on element 1; both have an "onMoved".
    TweenScreen s(ScriptRecord{Group("onMoved", {Mark("%moved")})},
                  ScriptRecord{Group("onGo", {wg::GuiMove("1", false, 500, 1, 100, 0, "onMoved")}),
                               Group("onMoved", {Mark("%moved")})});
    s.gui->RaiseEvent("onGo");
    EXPECT_FLOAT_EQ(s.element->x, 20.0f);
    s.Frames(kFramesPerHalfSecond / 2);
    EXPECT_FLOAT_EQ(s.element->x, 70.0f);
    EXPECT_FLOAT_EQ(s.element->y, 0.0f);
    // One frame short of the end, at 31 of 32, the move is still queued and has raised nothing.
    s.Frames(kFramesPerHalfSecond / 2 - 1);
    EXPECT_EQ(marks(*s.gui, "%moved"), 0);
    EXPECT_EQ(listed(s.gui->queue), 1);
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.element->x, 120.0f);
    EXPECT_EQ(marks(*s.gui, "%moved"), 1) << "the end event goes to the script that ran the move";
    EXPECT_EQ(marks(*s.element, "%moved"), 0);
    EXPECT_EQ(listed(s.gui->queue), 0);
    // Further frames must neither move the element on nor raise the event again.
    s.Frames(10);
    EXPECT_FLOAT_EQ(s.element->x, 120.0f);
    EXPECT_EQ(marks(*s.gui, "%moved"), 1) << "raised once";
}

// Each tween halfway through its time and at its end; element 1 starts at
// (20, 0), alpha 1, scale 1, rotation 0.
TEST(GuiTweens, EachTweenIsLinearHalfwayAndExactAtItsEnd) {
    // Two getters let one table cover tweens that change a pair of values; fade and rotate change
    // a single one and name the same getter twice.
    struct Case {
        const char* name;
        writer::Bytes record;
        std::function<float(const GuiItem&)> first;
        std::function<float(const GuiItem&)> second;
        float half[2];
        float end[2];
    };
    // All tweens start from the element's current values. For x going from 20 to -80, halfway is
    // 20 - 50 = -30 in mode 0, but in mode 1 the end is 20 - 80 = -60 and halfway is -20.
    auto x = [](const GuiItem& e) { return e.x; };
    auto y = [](const GuiItem& e) { return e.y; };
    auto alpha = [](const GuiItem& e) { return e.colour.a; };
    auto sx = [](const GuiItem& e) { return e.scaleX; };
    auto sy = [](const GuiItem& e) { return e.scaleY; };
    auto turn = [](const GuiItem& e) { return e.rotation; };
    const Case cases[] = {
        {"move to", wg::GuiMove("1", false, 1000, 0, -80, 40), x, y, {-30, 20}, {-80, 40}},
        {"move by", wg::GuiMove("1", false, 1000, 1, -80, 40), x, y, {-20, 20}, {-60, 40}},
        {"move of an unknown mode goes to the origin", wg::GuiMove("1", false, 1000, 2, -80, 40), x, y, {10, 0},
         {0, 0}},
        {"fade", wg::GuiFade("1", false, 1000, 0.0f), alpha, alpha, {0.5f, 0.5f}, {0, 0}},
        {"scale", wg::GuiScale("1", false, 1000, 3.0f, 0.5f), sx, sy, {2.0f, 0.75f}, {3.0f, 0.5f}},
        {"rotate", wg::GuiRotate("1", false, 1000, 90), turn, turn, {45, 45}, {90, 90}},
    };
    for (const Case& c : cases) {
        TweenScreen s(ScriptRecord{Group("onGo", {c.record})});
        // Raised on the element, so the action waits in the element's queue and not in the
        // screen's.
        s.element->RaiseEvent("onGo");
        s.Frames(kFramesPerHalfSecond);
        EXPECT_FLOAT_EQ(c.first(*s.element), c.half[0]) << c.name;
        EXPECT_FLOAT_EQ(c.second(*s.element), c.half[1]) << c.name;
        EXPECT_EQ(listed(s.element->queue), 1) << c.name;
        s.Frames(kFramesPerHalfSecond);
        EXPECT_FLOAT_EQ(c.first(*s.element), c.end[0]) << c.name;
        EXPECT_FLOAT_EQ(c.second(*s.element), c.end[1]) << c.name;
        EXPECT_EQ(listed(s.element->queue), 0) << c.name;
    }
}

// The mark stands behind the fade in the same group. With wait it appears in the frame that ends
// the fade; without it, already during RaiseEvent. The reference "t" makes the fade act on the
// element whose script runs it.
TEST(GuiTweens, AFadeWithWaitHoldsBackTheRestOfItsGroupAndOneWithoutLetsItRun) {
    for (bool wait : {true, false}) {
        TweenScreen s(ScriptRecord{Group("onGo", {wg::GuiFade("t", wait, 500, 0.0f), Mark("%after")})});
        s.element->RaiseEvent("onGo");
        EXPECT_EQ(marks(*s.element, "%after"), wait ? 0 : 1) << wait;
        s.Frames(kFramesPerHalfSecond - 1);
        // After 31 of 32 frames the alpha has fallen from 1 to 1 / 32, so the fade is not over
        // yet.
        EXPECT_FLOAT_EQ(s.element->colour.a, 1.0f / kFramesPerHalfSecond) << wait;
        EXPECT_EQ(marks(*s.element, "%after"), wait ? 0 : 1) << wait;
        s.Frames(1);
        EXPECT_FLOAT_EQ(s.element->colour.a, 0.0f) << wait;
        EXPECT_EQ(marks(*s.element, "%after"), 1) << wait << ": the rest of the group runs once";
        // Two more frames show that the released rest of the group does not run a second time.
        s.Frames(2);
        EXPECT_EQ(marks(*s.element, "%after"), 1) << wait;
        EXPECT_EQ(listed(s.element->queue), 0) << wait;
    }
}

// No frame is run here, so every result must come from the call inside RaiseEvent. The scale
// record uses -10 to show that a negative duration counts as 0.
TEST(GuiTweens, ADurationOfZeroOrLessSetsTheEndAndRaisesTheEventInTheFirstCall) {
    const writer::Bytes records[] = {
        wg::GuiMove("t", true, 0, 0, 5, 6, "onEnd"),
        wg::GuiFade("t", true, 0, 0.25f, "onEnd"),
        wg::GuiScale("t", true, -10, 2.0f, 4.0f, "onEnd"),
        wg::GuiRotate("t", true, 0, -30, "onEnd"),
    };
    for (const auto& record : records) {
        TweenScreen s(ScriptRecord{Group("onGo", {record, Mark("%after")}), Group("onEnd", {Mark("%end")})});
        s.element->RaiseEvent("onGo");
        EXPECT_EQ(marks(*s.element, "%end"), 1);
        EXPECT_EQ(marks(*s.element, "%after"), 1) << "done at once, so the wait holds nothing back";
        EXPECT_EQ(listed(s.element->queue), 0);
    }
    // All four records wait, yet they take effect in one RaiseEvent since each is finished at
    // once. They change different fields, so none hides the result of another.
    TweenScreen s(ScriptRecord{Group("onGo", {records[0], records[1], records[2], records[3]})});
    s.element->RaiseEvent("onGo");
    EXPECT_FLOAT_EQ(s.element->x, 5.0f);
    EXPECT_FLOAT_EQ(s.element->y, 6.0f);
    EXPECT_FLOAT_EQ(s.element->colour.a, 0.25f);
    EXPECT_FLOAT_EQ(s.element->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(s.element->scaleY, 4.0f);
    EXPECT_FLOAT_EQ(s.element->rotation, -30.0f);
}

// The screen has no element 7. Each action ends in its first call, so even those with wait let the
// group go on, and the log names the id that was not found.
TEST(GuiTweens, AReferenceThatNamesNothingEndsTheActionAtOnceWithItsLine) {
    const writer::Bytes records[] = {
        wg::GuiMove("7", true, 500, 0, 5, 6, "onEnd"), wg::GuiFade("7", true, 500, 0.0f, "onEnd"),
        wg::GuiScale("7", true, 500, 2.0f, 2.0f, "onEnd"), wg::GuiRotate("7", true, 500, 90, "onEnd"),
        wg::GuiFlicker("7", 0, 100, 0.0f, 1.0f),
    };
    for (const auto& record : records) {
        TweenScreen s(ScriptRecord{Group("onGo", {record, Mark("%after")}), Group("onEnd", {Mark("%end")})});
        s.element->RaiseEvent("onGo");
        EXPECT_EQ(marks(*s.element, "%after"), 1);
        EXPECT_EQ(marks(*s.element, "%end"), 0) << "no element, no end event";
        EXPECT_EQ(listed(s.element->queue), 0);
        // The flicker ends before it is handed over, so the update list has to stay empty as well.
        EXPECT_EQ(listed(s.element->updates), 0);
        EXPECT_NE(s.f.Log().find("Can't get gui item with id[7]"), std::string::npos);
    }
}

TEST(GuiTweens, ATweenWhoseElementIsDeletedMeanwhileEndsWithoutItsEvent) {
    TweenScreen s(ScriptRecord{}, ScriptRecord{Group("onEnd", {Mark("%end")})});
    auto stream = OpenBytes(wg::GuiMove("2", false, 500, 1, 100, 0, "onEnd"));
    auto record = ActionData::Load(*stream);
    // The action is created and executed by hand, outside any queue, so that the result of each
    // call can be checked directly.
    std::unique_ptr<Action> move = record->CreateAction(s.gui.get());
    EXPECT_EQ(move->Execute(s.gui.get()), ActionResult::Running);
    // Element 2 leaves its panel (and the table) while it moves.
    auto* panel = static_cast<GuiPanel*>(s.gui->root.get());
    s.gui->table[2] = nullptr;
    // Element 2 was added second, so removing the last child takes it and not element 1.
    panel->children.pop_back();
    // The move has most of its time left, yet it reports Done so that it does not stay in a queue
    // for an element that is gone. The screen's onEnd group would leave a mark if the event were
    // raised.
    EXPECT_EQ(move->Execute(s.gui.get()), ActionResult::Done);
    EXPECT_EQ(marks(*s.gui, "%end"), 0);
}

// The period of 250 ms is the length of one ramp, so a full wave from B down to A and back takes
// 500 ms. Halfway along a ramp the alpha is (1.0 + 0.2) / 2 = 0.6.
TEST(GuiTweens, AFlickerIsATriangleWaveFromBToAAndEndsOpaqueWhenItsTimeIsUp) {
    TweenScreen s(ScriptRecord{Group("onGo", {wg::GuiFlicker("t", 2000, 250, 0.2f, 1.0f), Mark("%after")})});
    // This value differs from both ends of the wave, so the check below proves that the first call
    // overwrites it.
    s.element->colour.a = 0.5f;
    s.element->RaiseEvent("onGo");
    EXPECT_FLOAT_EQ(s.element->colour.a, 1.0f) << "it starts at B";
    EXPECT_EQ(marks(*s.element, "%after"), 1) << "handed over, the group goes on";
    EXPECT_EQ(listed(s.element->updates), 1);
    s.Frames(8);  // 125 ms: halfway down
    EXPECT_NEAR(s.element->colour.a, 0.6f, 1e-5f);
    s.Frames(8);  // 250 ms
    EXPECT_NEAR(s.element->colour.a, 0.2f, 1e-5f);
    s.Frames(8);  // 375 ms: halfway up
    EXPECT_NEAR(s.element->colour.a, 0.6f, 1e-5f);
    s.Frames(8);  // 500 ms
    EXPECT_NEAR(s.element->colour.a, 1.0f, 1e-5f);
    // 128 - 32 - 4 = 92 more frames make 124 in all. The eighth ramp rises from 1750 ms, so 187.5
    // of its 250 ms have passed and the alpha is 0.2 + 0.75 * 0.8 = 0.8.
    s.Frames(4 * kFramesPerHalfSecond - 32 - 4);  // 1937.5 ms: three quarters up the eighth ramp
    EXPECT_NEAR(s.element->colour.a, 0.8f, 1e-5f);
    EXPECT_EQ(listed(s.element->updates), 1);
    s.Frames(4);  // 2000 ms
    EXPECT_FLOAT_EQ(s.element->colour.a, 1.0f);
    EXPECT_EQ(listed(s.element->updates), 0);
}

// A period of 0 or less leaves no ramp to divide the time by, so the alpha stays at B, here 0.7. A
// total time of 0 or less sets no end. When a flicker does end, the alpha becomes 1 and not B.
TEST(GuiTweens, AFlickerWithoutAPeriodHoldsItsStartAlphaAndOneWithoutATotalTimeRunsOn) {
    struct Case {
        const char* name;
        int32_t totalMs;
        int32_t periodMs;
        bool endsAfterTwoSeconds;
    };
    const Case cases[] = {
        {"period 0", 1000, 0, true},
        {"negative period", 1000, -50, true},
        {"period 0, forever", 0, 0, false},
        {"forever", -1, 100, false},
    };
    for (const Case& c : cases) {
        TweenScreen s(ScriptRecord{Group("onGo", {wg::GuiFlicker("t", c.totalMs, c.periodMs, 0.1f, 0.7f)})});
        s.element->RaiseEvent("onGo");
        s.Frames(5);
        if (c.periodMs <= 0) {
            EXPECT_FLOAT_EQ(s.element->colour.a, 0.7f) << c.name;
        }
        // With the 5 frames before, this comes to 133 frames or about 2078 ms, well past the total
        // time of 1000 ms.
        s.Frames(4 * kFramesPerHalfSecond);
        EXPECT_EQ(listed(s.element->updates), c.endsAfterTwoSeconds ? 0 : 1) << c.name;
        if (c.endsAfterTwoSeconds) {
            EXPECT_FLOAT_EQ(s.element->colour.a, 1.0f) << c.name;
        } else if (c.periodMs <= 0) {
            EXPECT_FLOAT_EQ(s.element->colour.a, 0.7f) << c.name;
        }
    }
}

// The action never reports an end of its own: it is still listed after 100 frames and goes when
// ClearUpdates is called. It does not hold back its group, as the mark shows.
TEST(GuiTweens, TheMouseDownActionOccupiesTheUpdateListUntilItIsCleared) {
    TweenScreen s(ScriptRecord{Group("onGo", {wg::GuiMouseDown("ignored"), Mark("%after")})});
    s.element->RaiseEvent("onGo");
    EXPECT_EQ(marks(*s.element, "%after"), 1);
    s.Frames(100);
    EXPECT_EQ(listed(s.element->updates), 1);
    s.element->ClearUpdates();
    EXPECT_EQ(listed(s.element->updates), 0);
}

TEST(GuiTweens, RecordsAreReadToTheirEndInFieldOrder) {
    TempContent temp;
    // Nothing may remain in the stream after a load, since a record read too short would shift
    // everything that follows it in a file.
    auto read = [](const writer::Bytes& bytes) {
        auto stream = OpenBytes(bytes);
        auto record = ActionData::Load(*stream);
        EXPECT_EQ(stream->Remaining(), 0);
        return record;
    };
    auto move = read(wg::GuiMove("&x", true, 250, 1, -3, 4, "onDone"));
    auto* m = dynamic_cast<ActionDataGuiMove*>(move.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->head.target, "&x");
    EXPECT_EQ(m->head.wait, 1);
    // Records hold milliseconds and the loaded data holds seconds, so 250 becomes 0.25; the
    // flicker's two times are converted the same way.
    EXPECT_FLOAT_EQ(m->head.duration, 0.25f);
    EXPECT_EQ(m->mode, 1);
    EXPECT_EQ(m->x, -3);
    EXPECT_EQ(m->y, 4);
    EXPECT_EQ(m->endEvent, "onDone");
    auto flicker = read(wg::GuiFlicker("2", 1500, 125, 0.25f, 0.75f));
    auto* fl = dynamic_cast<ActionDataGuiFlicker*>(flicker.get());
    ASSERT_NE(fl, nullptr);
    EXPECT_FLOAT_EQ(fl->totalTime, 1.5f);
    EXPECT_FLOAT_EQ(fl->period, 0.125f);
    EXPECT_FLOAT_EQ(fl->alphaA, 0.25f);
    EXPECT_FLOAT_EQ(fl->alphaB, 0.75f);
    // For these kinds it is enough that the record loads and uses up its bytes; their fields are
    // not compared.
    for (const auto& bytes : {wg::GuiFade("1", false, 1, 0.5f, "e"), wg::GuiScale("1", false, 1, 1, 2, "e"),
                              wg::GuiRotate("1", false, 1, 3, "e"), wg::GuiMouseDown("x")})
        EXPECT_NE(read(bytes), nullptr);
}

}  // namespace
