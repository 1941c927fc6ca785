/*
 * Drives the game's frame timer, and then whole frames, with a clock that the tests move
 * themselves. The timer tests need just a Game and the clock. The fixture adds a window, audio and
 * input on recording or scripted devices and publishes them through the globals. Its tests step
 * the game with Tick or let Run loop, then judge the result by the list of recorded graphics
 * calls. Script actions can write into that same list, which puts script steps and drawing in one
 * order.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/backend/InputKeys.h"
#include "script/Game.h"
#include "support/ManualClock.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/RecordingSoundDevice.h"
#include "support/ScriptedAction.h"
#include "support/ScriptedInput.h"
#include "support/TempContent.h"

namespace {

struct ClockCase {
    const char* name;
    int64_t afterMicroseconds;  // since the last frame that ran
    bool runs;
    float delta;            // when it runs
};

// The lower bound is exclusive and the upper one is a cap: 4000 microseconds run no frame, 4001
// do, and anything above 20000 still gives a delta of 0.02.
TEST(GameClock, FrameTimerTable) {
    const ClockCase cases[] = {
        {"0.003 s does nothing", 3000, false, 0},
        {"exactly 0.004 s does nothing", 4000, false, 0},
        {"just over 0.004 s runs", 4001, true, 0.004001f},
        {"0.01 s runs with its time", 10000, true, 0.01f},
        {"exactly 0.02 s stays", 20000, true, 0.02f},
        {"0.5 s is capped to 0.02", 500000, true, 0.02f},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        // Starting at 10 s rather than 0 shows that InitTimer takes over the clock's present
        // reading.
        clock.AdvanceSeconds(10);
        Game game;
        game.InitTimer();
        EXPECT_DOUBLE_EQ(game.time, 10.0) << c.name;
        clock.AdvanceMicroseconds(c.afterMicroseconds);
        EXPECT_EQ(game.UpdateFrameTimer(), c.runs) << c.name;
        if (c.runs) {
            EXPECT_FLOAT_EQ(game.deltaTime, c.delta) << c.name;
            // The cap applies to deltaTime alone: after 500000 microseconds deltaTime is 0.02, but
            // time goes from 10 to 10.5.
            EXPECT_DOUBLE_EQ(game.time, 10.0 + c.afterMicroseconds / 1e6) << c.name << ": time takes the whole step";
        } else {
            EXPECT_DOUBLE_EQ(game.time, 10.0) << c.name << ": time is not advanced";
        }
    }
}

TEST(GameClock, SkippedPassesAccumulateIntoTheNextFrame) {
    ManualClock clock;
    Game game;
    game.InitTimer();
    clock.AdvanceMicroseconds(3000);
    EXPECT_FALSE(game.UpdateFrameTimer());
    clock.AdvanceMicroseconds(3000);
    // The skipped pass left time at 0, so this one measures 6000 microseconds and passes the
    // limit. Had the first pass moved time, both would measure 3000 and no frame would run.
    EXPECT_TRUE(game.UpdateFrameTimer());
    EXPECT_FLOAT_EQ(game.deltaTime, 0.006f);
    EXPECT_DOUBLE_EQ(game.time, 0.006);
}

TEST(GameClock, ReadTimerIsCounterOverFrequency) {
    ManualClock clock;
    clock.AdvanceSeconds(2.5);
    Game game;
    game.InitTimer();
    EXPECT_EQ(game.frequency, ManualClock::kFrequency);
    EXPECT_DOUBLE_EQ(game.ReadTimer(), 2.5);
    EXPECT_EQ(game.counter, clock.counter);
}

// The game with a recording window, sound device and scripted input.
class GameFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_game = &game;
        g_window = &window;
        g_audio = &audio;
        g_input = &input;
        // A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(window.Init());
        audio.Init();
        input.CreateDevices();
        game.InitTimer();
        // Drops what the set-up itself recorded, so tests see calls from their own frames.
        graphics.script().calls.clear();
    }
    // Runs before the fixture's members are destroyed, so the globals do not outlive what they
    // point to.
    void TearDown() override {
        g_input = nullptr;
        g_audio = nullptr;
        g_window = nullptr;
        g_game = nullptr;
    }
    void frame() {
        // 10 ms is above the 4 ms minimum, so the Tick that follows runs a frame.
        clock.AdvanceMicroseconds(10000);
        game.Tick();
    }
    int screenshots() {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; each match adds 1.
        for (const auto& c : graphics.script().calls) n += c.rfind("Screenshot ", 0) == 0;
        return n;
    }

    // Members are destroyed in reverse order, so the game, window, audio and input go while the
    // clock and the recording devices still exist.
    TempContent temp;
    ManualClock clock;
    ScopedRecordingGraphics graphics;
    ScopedRecordingSoundDevice sound;
    ScriptedInput devices;
    Game game;
    Window window;
    Audio audio;
    Input input;
};

TEST_F(GameFrameTest, FrameStepsInOrder) {
    ScriptedLog log;
    auto& queued = AddScripted(AddGroup(game, "onCreate"), "queue", &log, {ActionResult::HandedOver});
    queued.updateResults = {true};
    // Returning HandedOver makes the queue let go of the action, so it has to put itself on the
    // update list. The update walk of the same frame then reaches it.
    queued.onExecute = [this](Action* self, Script* s, Script*) {
        graphics.script().calls.push_back("queue walk");
        s->AddUpdate(self);
    };
    queued.onUpdate = [this] { graphics.script().calls.push_back("update walk"); };
    game.StartEvent("onCreate");
    frame();
    std::string calls = graphics.script().joined();
    size_t begin = calls.find("BeginScene"), q = calls.find("queue walk"), u = calls.find("update walk"),
           end = calls.find("EndScene"), present = calls.find("Present");
    ASSERT_NE(begin, std::string::npos) << calls;
    EXPECT_LT(begin, q) << calls;
    EXPECT_LT(q, u) << calls;
    EXPECT_LT(u, end) << calls;
    EXPECT_LT(end, present) << calls;
}

TEST_F(GameFrameTest, PassTooSoonDrawsNothing) {
    frame();
    graphics.script().calls.clear();
    clock.AdvanceMicroseconds(3000);
    game.Tick();
    EXPECT_EQ(graphics.script().count("BeginScene"), 0);
}

TEST_F(GameFrameTest, HoldingF9SavesOneScreenshot) {
    devices.PressKey(key::kF9);
    // The key stays down for four frames but counts once, on the press.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(screenshots(), 1);
    devices.ReleaseKey(key::kF9);
    // A frame has to see the key up before the next press counts as a new one.
    frame();
    devices.PressKey(key::kF9);
    frame();
    EXPECT_EQ(screenshots(), 2);
}

TEST_F(GameFrameTest, RunEndsAfterTheFrameThatExits) {
    // Run leaves no chance to move the clock between passes, so the clock advances by itself on
    // each reading.
    clock.stepPerRead = 10000;
    ScriptedLog log;
    ScriptGroupData* create = AddGroup(game, "onCreate");
    // Clearing the flag does not cut the frame short: the next queued action still executes and
    // the frame is presented once.
    AddScripted(create, "exit", &log).onExecute = [this](Action*, Script*, Script*) { game.running = 0; };
    AddScripted(create, "after", &log);
    game.StartEvent("onCreate");
    game.Run();
    EXPECT_EQ(log.Joined(), "exit after");
    EXPECT_EQ(graphics.script().count("Present"), 1) << "the frame finishes";
}

TEST_F(GameFrameTest, QuitMessageEndsTheLoopWithoutAFrame) {
    clock.stepPerRead = 10000;
    graphics.script().pending.push_back({true, {}});
    game.Run();
    EXPECT_EQ(graphics.script().count("BeginScene"), 0);
}

TEST_F(GameFrameTest, InactiveWindowSleepsAndRunsNoFrame) {
    // Time keeps passing here, so the missing frames are due to the inactive window and not to the
    // timer.
    clock.stepPerRead = 10000;
    window.active = false;
    // Three passes of sleeping, then the close box.
    clock.onSleep = [this] {
        // The current sleep is already in the list when this is called, so the quit comes during
        // the third one. Without it Run would not return.
        if (clock.sleeps.size() == 3) graphics.system.PostQuit();
    };
    game.Run();
    EXPECT_EQ(clock.sleeps, (std::vector<int32_t>{10, 10, 10}));
    EXPECT_EQ(graphics.script().count("BeginScene"), 0);
}

}  // namespace
