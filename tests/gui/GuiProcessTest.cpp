// Screens run as processes: built by the process action, updated and drawn
// from the game's update list.
#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "gui/GuiButton.h"
#include "gui/GuiCounter.h"
#include "gui/GuiFixture.h"
#include "script/actions/ProcessActions.h"
#include "support/StreamFile.h"
#include "writer/FlowActions.h"
#include "writer/ProcessActions.h"

namespace {

namespace proc = writer::process;
using writer::Group;

// A game whose script can create, run, pause and replace screens through process actions. The
// process factory and the processes found by name are static, so the destructor has to clear both
// before the next test.
struct ProcessGame {
    ProcessGame() {
        Gui::RegisterProcess();
        writer::GuiTextPart digits;
        digits.tokens = {"%v"};
        digits.variables = 1;
        // The button is centred on (0, 100) and 50 wide and high, which is where the click test
        // moves the cursor.
        writer::GuiBox button = Box(2, 0, 100, 50, 50);
        // A click replaces the screen that runs the handler.
        button.script.Add(Group("onClick", {proc::SetProcess("Menu", proc::kReplace, {"Other.mw"})}));
        f.file.AddGui("Menu.mw",
                      writer::GuiFile(3, writer::GuiPanel(Box(0, 0, 0, 1024, 768),
                                                          {writer::GuiCounter(Box(1, 0, 0, 10, 10), digits, 10, false),
                                                           writer::GuiButton(button, FourViews(), {})})));
        f.file.AddGui("Other.mw", writer::GuiFile(1, writer::GuiImage(Box(0, 0, 0, 8, 8), FourViews())));
        f.Start();
        f.OpenInput();
    }
    ~ProcessGame() {
        // A process action deleted alone keeps its screen: delete it first.
        if (ActionProcess* process = ActionProcess::Find("Menu")) process->DeleteProcess();
        f.game.ClearAll();
        // Takes the screen factory back out of the static table once no process is left that came
        // from it.
        ActionProcess::SetFactory(kProcessGui, nullptr);
    }
    // Packs the records into one "onTest" group, makes that the game's script and raises the
    // event. The tests read the results straight after, without a frame in between.
    void Run(std::initializer_list<writer::Bytes> records) {
        auto stream = OpenBytes(writer::ScriptRecord{Group("onTest", records)}.Build(), "game.bin");
        f.game.data = std::make_unique<ScriptData>(*stream);
        f.game.RaiseEvent("onTest");
    }
    void Frame() {
        f.game.time += f.game.deltaTime;
        f.input->Update();
        // Quads are cleared before the steps, so what a test finds afterwards was drawn by this
        // frame. Input is read first, so a press or release is seen by the screen in the same
        // frame.
        f.quads().clear();
        f.game.StepQueue();
        f.game.StepUpdates();
    }
    // Looks the process up anew on each call, since a replace action can put another screen behind
    // the same name. Gives null when there is no such process or it holds no screen.
    Gui* menu() {
        ActionProcess* process = ActionProcess::Find("Menu");
        return process ? dynamic_cast<Gui*>(process->process) : nullptr;
    }

    GuiFixture f;
};

TEST(GuiProcess, AScreenProcessIsBuiltFromItsFileThenUpdatedAndDrawnWhileRunning) {
    ProcessGame g;
    g.Run({proc::Process(proc::kGui, "Menu.mw", "Menu")});
    Gui* gui = g.menu();
    ASSERT_NE(gui, nullptr);
    auto* counter = dynamic_cast<GuiCounter*>(gui->Element(1));
    ASSERT_NE(counter, nullptr);
    counter->SetTarget(10);
    g.Frame();
    EXPECT_EQ(counter->shown, 0) << "not running yet";
    EXPECT_TRUE(g.f.quads().empty());
    g.Run({proc::Run("Menu")});
    g.Frame();
    EXPECT_EQ(counter->shown, 1);
    EXPECT_FALSE(g.f.quads().empty());
    g.Run({proc::SetProcess("Menu", proc::kPause, {"true"})});
    // Frame still reads the input while the screen is paused, so a cursor left at 0 shows that the
    // movement of 10 was not applied.
    g.f.devices.MoveMouse(10, 0);
    g.Frame();
    EXPECT_EQ(counter->shown, 1) << "paused: not updated";
    EXPECT_FLOAT_EQ(g.f.input->cursorX, 0.0f) << "and the cursor stands still";
    EXPECT_FALSE(g.f.quads().empty()) << "but drawn";
}

TEST(GuiProcess, AButtonCanReplaceItsOwnScreenFromItsClickHandler) {
    ProcessGame g;
    g.Run({proc::Process(proc::kGui, "Menu.mw", "Menu"), proc::Run("Menu")});
    Gui* gui = g.menu();
    ASSERT_NE(gui, nullptr);
    gui->clickBinding = g.f.click.get();
    // The cursor gets a frame over the button before the press, and press and release get one
    // each, so the button passes through its down state.
    g.f.devices.MoveMouse(0, 100);
    g.Frame();
    g.f.devices.PressMouse(0);
    g.Frame();
    EXPECT_EQ(static_cast<GuiButton*>(gui->Element(2))->state, kButtonDown);
    g.f.devices.ReleaseMouse(0);
    g.Frame();
    g.Frame();
    // The old screen has been replaced, so the pointer taken at the start must not be used any
    // more.
    Gui* other = g.menu();
    ASSERT_NE(other, nullptr);
    // The root tells the files apart: a panel in Menu.mw, an image in Other.mw.
    EXPECT_NE(dynamic_cast<GuiImage*>(other->root.get()), nullptr) << "the process runs the other file";
    EXPECT_FALSE(g.f.quads().empty());
}

TEST(GuiProcess, AScreenCutLooseByAClearIsKeptUntilTheAbandonedAreDeleted) {
    ProcessGame g;
    g.Run({proc::Process(proc::kGui, "Menu.mw", "Menu")});
    ASSERT_NE(g.menu(), nullptr);
    // The handle turns false when the screen is deleted, so it can be tested after the process is
    // gone, when a plain pointer could not.
    Handle<Script> screen = g.menu()->GetHandle();
    g.Run({writer::flow::Clear(2)});
    EXPECT_EQ(ActionProcess::Find("Menu"), nullptr);
    EXPECT_TRUE(screen) << "kept, as at exit";
    // The screen no longer has a process through which the fixture's destructor could delete it.
    // This call is what frees it.
    ActionProcess::DeleteAbandoned();
    EXPECT_FALSE(screen);
}

}  // namespace
