/*
 * Runs a whole generated game through RunMurkwell and checks what it left behind: its console log,
 * the calls made on the recording devices, the order of releases and the exit code. Scripts leave
 * traces by running groups that do not exist, and each such trace is a log line that can be
 * searched for. Clock reads drive the fixture: the callback on each read stops a runaway game and,
 * once watchFrames is called, ties new log lines to the number of frames presented. A test
 * therefore writes its game and installs its callbacks before it calls RunMurkwell. The last test
 * uses no fixture and runs on the SDL backends.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "script/Game.h"
#include "script/Startup.h"
#include "script/actions/ProcessActions.h"
#include "support/ManualClock.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/RecordingSoundDevice.h"
#include "support/ScriptedAction.h"
#include "support/ScriptedInput.h"
#include "support/TempContent.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/GuiFile.h"
#include "writer/InputBlock.h"
#include "writer/ProcessActions.h"
#include "writer/VarActions.h"

namespace {

namespace flow = writer::flow;
namespace proc = writer::process;
namespace var = writer::var;
using writer::Group;
using writer::ScriptRecord;

// A line in the log: running a group that does not exist prints
// "Can't find group [name]".
writer::Bytes mark(const std::string& name) { return flow::Execute("t", "t", false, "0", name); }
// Must match the text that mark() causes to be printed. The name must not be a group of the script
// under test, or that group would run and no line would appear.
std::string marked(const std::string& name) { return "Can't find group [" + name + "]"; }

// Filled through a plain function, noteRelease, so it lives outside the fixture. SetUp empties it,
// because one process runs many tests.
std::vector<std::string> g_released;
void noteRelease(const char* name) { g_released.push_back(name); }

// A whole run of the program on recording devices under a manual clock
// that moves 1/64 s on every read, so frame times are exact.
class StartupTest : public ::testing::Test {
protected:
    // No test runs this long: a game that does not end by itself is stopped
    // there, and fails, instead of hanging until the time-out.
    static constexpr int kMaxFrames = 1000;

    void SetUp() override {
        g_released.clear();
        SetReleaseObserver(noteRelease);
        // One read is 1/64 s, or 15.625 ms. That is a binary fraction, so 16 reads make exactly
        // 250 ms and 64 make exactly one second, with no rounding to blur the expected frames.
        clock.stepPerRead = ManualClock::kFrequency / 64;
        clock.onRead = [this] { boundFrames(); };
    }
    void TearDown() override {
        // The observer is dropped first, so nothing released after this test is added to the list.
        SetReleaseObserver(nullptr);
        EXPECT_LT(presents(), kMaxFrames) << "the game did not end by itself";
    }
    // A window message that ends the main loop once the frames run out.
    void boundFrames() {
        // Called on every clock read, so it has to be cheap and to act once. Without quitSent each
        // read past the limit would queue another quit message.
        if (presents() < kMaxFrames || quitSent) return;
        quitSent = true;
        GraphicsScript::Pending quit;
        quit.quit = true;
        graphics.script().pending.push_back(quit);
    }

    // Packs a game with one input binding, the given script and, if guiName is not empty, one gui
    // file. It has to run before RunMurkwell, which reads the result.
    void writeGame(const ScriptRecord& script, const std::string& guiName = "", const writer::Bytes& gui = {}) {
        writer::DataFile d;
        d.SetUserFolder("TestGame");
        d.SetInputBlock(writer::InputBlock().Add("Fire", {{writer::input::kKeyboard, 57}}).Build());
        d.SetGameScript(script.Build());
        if (!guiName.empty()) d.AddGui(guiName, gui);
        ASSERT_TRUE(d.WritePacked(temp.root()));
    }
    std::string consolePath() { return temp.userFolder("TestGame") + "Console.txt"; }
    // Reads the log afresh on each call. A log that does not exist yet gives an empty list, and a
    // trailing carriage return is dropped so that lines compare equal on every platform.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        if (!temp.exists(consolePath())) return out;
        std::stringstream in(temp.read(consolePath()));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // The frame (number of frames presented before it was seen) of each log
    // line, noted at every clock read.
    void watchFrames() {
        // This replaces the callback from SetUp, so it calls boundFrames itself to keep the frame
        // limit. Lines that appeared since the last read all get the current count: frameOfLine
        // grows in step with lines(), one entry per line.
        clock.onRead = [this] {
            boundFrames();
            std::vector<std::string> now = lines();
            for (size_t i = frameOfLine.size(); i < now.size(); ++i) frameOfLine.push_back(presents());
        };
    }
    int presents() { return graphics.script().count("Present"); }
    // Gives the frame of the first match, or -1 if the line was never logged. Lines written after
    // the last clock read have no entry in frameOfLine and count as belonging to the final frame.
    int frameOf(const std::string& line) {
        std::vector<std::string> all = lines();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == line) return i < frameOfLine.size() ? frameOfLine[i] : presents();
        return -1;
    }
    // Like frameOf, but for every match in log order, which shows repeats as well as timing.
    std::vector<int> framesOf(const std::string& line) {
        std::vector<int> out;
        std::vector<std::string> all = lines();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == line) out.push_back(i < frameOfLine.size() ? frameOfLine[i] : presents());
        return out;
    }

    // Declared first and so destroyed last: the folder outlives the clock and the devices below.
    TempContent temp;
    ManualClock clock;
    ScopedRecordingGraphics graphics;
    ScopedRecordingSoundDevice sound;
    ScriptedInput devices;
    std::vector<int> frameOfLine;
    bool quitSent = false;
};

// The names passed to the release observer, in order. Runs that fail early are held to the same
// full list, so a step that never started is still expected to report its release.
const std::vector<std::string> kShutdownOrder = {"Cursor", "Input", "Audio", "Window",
                                                 "Console", "Game", "Data", "Random"};

TEST_F(StartupTest, GeneratedGameRunsFromInitToExit) {
    // The first clock read seeds Random: that seed picks the blocking delay.
    Random expected(static_cast<uint32_t>(clock.stepPerRead));
    // A second generator with the same seed predicts the value that the game draws into v1. This
    // holds only while that draw is the first one the game makes.
    int32_t delay = expected.Range(250, 251);
    writeGame(ScriptRecord{
        Group("onInit", {var::AddVar("$count", "3"), var::AddVar("$sec", "0"), flow::Random("v1", "250", "251"),
                         mark("init")}),
        Group("onCreate",
              {mark("create"), flow::Stopper("$count", "onCount", "onCountEnd", true), flow::Timer("$sec", "onSecond"),
               flow::Schedule(250, "onBeat"), flow::Execute("t", "t", false, "500", "onHalf"),
               flow::Execute("t", "t", true, "v1", "onLater"), mark("afterBlocking")}),
        Group("onCount", {mark("count")}),
        Group("onSecond", {mark("second")}),
        Group("onBeat", {mark("beat")}),
        Group("onHalf", {mark("half")}),
        Group("onLater", {mark("later")}),
        // The stopper updates before the timer: the timer has counted two seconds.
        Group("onCountEnd", {mark("countEnd"), var::IfVar({"$sec"}, 0, "2", {mark("secondsWere2")}),
                             var::IfVar({"$count"}, 0, "0", {mark("countWas0")}), flow::Exit(), mark("afterExit")}),
        Group("onEnd", {mark("end")}),
    });
    // Has to come before the run, because lines are stamped as they appear.
    watchFrames();
    EXPECT_EQ(RunMurkwell(), 0);

    // Frames of 1/64 s.
    EXPECT_EQ(frameOf(marked("init")), 0);
    // The group runs during the first frame, but its line is first noticed at a clock read after
    // that frame was presented, so it counts as 1.
    EXPECT_EQ(frameOf(marked("create")), 1);
    // $count starts at 3 and drops at frames 64, 128 and 192, which are one, two and three
    // seconds. At 192 it reaches 0 and onCountEnd follows in the same frame.
    EXPECT_EQ(framesOf(marked("count")), (std::vector<int>{1, 64, 128, 192})) << "at once, then each second";
    EXPECT_EQ(framesOf(marked("second")), (std::vector<int>{1, 64, 128, 192}));
    std::vector<int> beats;
    // 250 ms is 16 frames, so twelve beats fit up to and including frame 192.
    for (int f = 16; f <= 192; f += 16) beats.push_back(f);
    EXPECT_EQ(framesOf(marked("beat")), beats);
    EXPECT_EQ(frameOf(marked("half")), 32);
    // After 16 frames exactly 250 ms have passed. That is enough for a delay of 250, while 251 has
    // to wait for frame 17.
    int blockedFrame = delay == 250 ? 16 : 17;
    EXPECT_EQ(frameOf(marked("later")), blockedFrame) << "delay " << delay;
    // The blocking Execute holds back the rest of its group, so this mark waits for onLater. The
    // non-blocking one before it does not, or onHalf would delay everything after it.
    EXPECT_EQ(frameOf(marked("afterBlocking")), blockedFrame);
    EXPECT_EQ(frameOf(marked("countEnd")), 192);
    EXPECT_EQ(frameOf(marked("secondsWere2")), 192);
    EXPECT_EQ(frameOf(marked("countWas0")), 192);
    // Exit only asks the game to end: the actions behind it in the same group still run.
    EXPECT_EQ(frameOf(marked("afterExit")), 192);
    EXPECT_EQ(presents(), 192) << "the exit frame finishes, then the loop ends";
    EXPECT_EQ(lines().back(), marked("end"));
    EXPECT_EQ(g_released, kShutdownOrder);
}

TEST_F(StartupTest, ConsoleHoldsTheStartUpLinesInOrder) {
    writeGame(ScriptRecord{Group("onInit", {mark("init"), flow::Exit()})});
    EXPECT_EQ(RunMurkwell(), 0);
    const std::vector<std::string> expected = {
        "Initialization data...", " - loaded images data", " - loaded waves data", " - loaded sounds data",
        " - loaded fonts data", " - loaded cursors data", " - loaded tiles data", " - loaded objects data",
        " - loaded collisions data", " - loaded particles data", " - loaded levels pack data",
        " - loaded gui pack data", "Init data successfully", marked("init"), "Initialization window...",
        "Init window successfully", "Init sound successfully"};
    std::vector<std::string> all = lines();
    // Matches the expected lines as a subsequence. Other lines may stand between them, but a
    // missing or misplaced one stops the advance, and the failure message names it.
    size_t at = 0;
    for (const auto& line : all)
        if (at < expected.size() && line == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "missing or out of order: " << (at < expected.size() ? expected[at] : "");
}

// An exit asked for in onInit does not cut start-up short. The window is still created and has to
// be destroyed once, but no scene is begun.
TEST_F(StartupTest, ExitInOnInitOpensAndClosesTheWindowWithoutAFrame) {
    writeGame(ScriptRecord{Group("onInit", {flow::Exit()})});
    EXPECT_EQ(RunMurkwell(), 0);
    EXPECT_EQ(graphics.script().count("BeginScene"), 0);
    EXPECT_EQ(graphics.script().count("DestroyWindow"), 1);
    EXPECT_EQ(g_released, kShutdownOrder);
}

// Seen from "onEnd": of the singletons only Data and Random are left.
TEST_F(StartupTest, OnEndRunsWithTheOtherServicesReleased) {
    // onEnd needs an action here so that the group exists and the check can be added to it later.
    writeGame(ScriptRecord{Group("onInit", {flow::Exit()}), Group("onEnd", {flow::Clear(4)})});
    // The observer and the action are lambdas without captures, so what they share has to be
    // static. The text is cleared because a static keeps its value when the test is repeated.
    static std::string seen;
    seen.clear();
    static ScriptedLog log;
    SetReleaseObserver([](const char* name) {
        g_released.push_back(name);
        // Console is the last release before Game, so the game's data can still be reached and its
        // onEnd has not run yet.
        if (std::string(name) != "Console") return;
        // Check the references from inside the game's "onEnd".
        auto& record = AddScripted(g_game->data->FindGroup("onEnd"), "check", &log);
        record.onExecute = [](Action*, Script*, Script*) {
            seen = std::string(g_cursor ? "C" : "-") + (g_input ? "I" : "-") + (g_audio ? "A" : "-") +
                   (g_window ? "W" : "-") + (g_console ? "K" : "-") + (g_game ? "G" : "-") +
                   (g_data ? "D" : "-") + (g_random ? "R" : "-");
        };
    });
    EXPECT_EQ(RunMurkwell(), 0);
    // Cursor, input, audio, window and console read null by then. The game reference is still set
    // while its own onEnd runs.
    EXPECT_EQ(seen, "-----GDR");
    EXPECT_EQ(g_released, kShutdownOrder);
}

// writeGame is deliberately not called, so there is no data to load. The run has to fail before it
// touches the window, and the global references must be null afterwards.
TEST_F(StartupTest, NoDataFileExitsOneWithoutAWindow) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMurkwell(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(graphics.script().count("RegisterWindowClass"), 0);
    EXPECT_EQ(graphics.script().count("CreateWindow"), 0);
    EXPECT_EQ(g_released, kShutdownOrder);
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(g_random, nullptr);
}

TEST_F(StartupTest, FailedWindowStepSkipsTheRestAndReleasesInOrder) {
    writeGame(ScriptRecord{Group("onCreate", {mark("frame")})});
    // Makes one call inside the window step fail, after the data has loaded. The later steps,
    // audio and input, are then checked for not having opened anything.
    graphics.script().failing.insert("ReadDisplayMode");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMurkwell(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("window"), std::string::npos) << err;
    EXPECT_EQ(g_released, kShutdownOrder);
    EXPECT_EQ(sound.device.openCalls, 0) << "the audio step did not run";
    EXPECT_EQ(devices.opens, 0) << "the input step did not run";
    EXPECT_EQ(frameOf(marked("frame")), -1) << "no frame ran";
}

// A screen still running at exit is kept, not destroyed (its "onEnd" does
// not run), and stays kept: the data it was made from is gone, so a later
// run in the same process must not delete it with its own leftovers.
TEST_F(StartupTest, AScreenRunningAtExitIsKeptForGoodPastALaterRunsCleanUp) {
    writer::GuiBox root;
    writeGame(ScriptRecord{Group("onCreate", {proc::Process(proc::kGui, "Menu.mw", "GMenu"), proc::Run("GMenu")})},
              "Menu.mw", writer::GuiFile(1, writer::GuiPanel(root, {})));
    // The game ends in the frame that first finds the screen.
    Handle<Script> screen;
    // The process may be missing or not yet started on early reads, so both are tested. Once the
    // handle is set the callback leaves the game alone.
    clock.onRead = [&] {
        boundFrames();
        ActionProcess* p = ActionProcess::Find("GMenu");
        if (!p || !p->process || screen) return;
        screen = p->process->GetHandle();
        g_game->running = 0;
    };
    EXPECT_EQ(RunMurkwell(), 0);
    ASSERT_TRUE(screen) << "kept at exit";
    // Stands in for the clean-up of a later run. The handle would read null if the screen were
    // deleted, so it shows that the screen survived.
    ActionProcess::DeleteAbandoned();
    EXPECT_TRUE(screen) << "not a leftover of the next run";
}

}  // namespace

namespace {

// The same program on the SDL backends (dummy drivers): one frame, then exit.
TEST(StartupSdl, GeneratedGameRunsOnTheRealBackends) {
    // No recording devices or manual clock are set up here, so nothing may depend on exact frame
    // times. Only the presence and order of log lines are checked.
    TempContent temp;
    writer::DataFile d;
    d.SetUserFolder("TestGame");
    d.SetInputBlock(writer::InputBlock().Build());
    d.SetGameScript(ScriptRecord{Group("onCreate", {flow::Exit(), mark("created")}),
                                 Group("onEnd", {mark("ended")})}
                        .Build());
    ASSERT_TRUE(d.WritePacked(temp.root()));
    EXPECT_EQ(RunMurkwell(), 0);
    std::string log = temp.read(temp.userFolder("TestGame") + "Console.txt");
    EXPECT_NE(log.find("Init window successfully"), std::string::npos) << log;
    size_t created = log.find(marked("created")), ended = log.find(marked("ended"));
    ASSERT_NE(created, std::string::npos) << log;
    EXPECT_LT(created, ended) << log;
}

}  // namespace
