/*
 * Runs the actions for sounds, music, input bindings and "any key" against a recording sound
 * device and scripted input devices. A test presses keys on the devices, and NextFrame polls the
 * input and then steps the script's waiting actions, which raise events. The event groups append
 * letters to slot 1, so its text shows which events came, how often and in what order. Sound tests
 * compare the device's log of buffer calls instead.
 */
#include <gtest/gtest.h>

#include "core/Data.h"
#include "core/Random.h"
#include "platform/Audio.h"
#include "platform/AudioFixtures.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "platform/backend/InputKeys.h"
#include "script/actions/ActionFixture.h"
#include "script/actions/SoundInputActions.h"
#include "support/RecordingSoundDevice.h"
#include "support/ScriptedInput.h"
#include "writer/SoundInputActions.h"
#include "writer/VarActions.h"

namespace {

namespace snd = writer::sound;
namespace var = writer::var;
using Log = std::vector<std::string>;

constexpr int32_t kJumpKey = 57;
// No binding uses this key, so it can be seen by the "any key" action but not by "jump".
constexpr int32_t kOtherKey = 30;

class SoundInputActions : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        g_random = &random;
        data = std::make_unique<Data>();
        g_data = data.get();
        // Sounds 0 and 1 are the whole table, which makes 5 and 9 bad indexes in the tests.
        data->sounds.push_back(SoundOf({waveA.get()}));
        data->sounds.push_back(SoundOf({waveB.get()}));
        g_audio = &audio;
        audio.Init();
        // Drops what Init logged, so that a test's first TakeLog starts with its own calls.
        rec.TakeLog();
        game->time = 1.0;
        game->deltaTime = 0.02f;
        input = std::make_unique<Input>();
        g_input = input.get();
        input->CreateDevices();
        input->events.push_back(
            std::make_unique<InputEvent>("jump", std::vector<int32_t>{kInputKeyboard}, std::vector<int32_t>{kJumpKey}));
    }
    void TearDown() override {
        // g_input and g_data are cleared before their objects are destroyed. Audio and random are
        // plain members and live on until the fixture itself goes.
        g_input = nullptr;
        input.reset();
        g_audio = nullptr;
        g_data = nullptr;
        data.reset();
        g_random = nullptr;
        ActionFixture::TearDown();
    }
    // The input poll, then the script's update list, as in a frame.
    void NextFrame() {
        // Polling comes before the update list, so a key pressed just before this call is seen by
        // the waiting actions in the same frame.
        game->time += game->deltaTime;
        input->Update();
        script.StepUpdates();
    }

    Random random{3};
    // Declared before audio and therefore destroyed after it, so audio has its device to the end.
    ScopedRecordingSoundDevice scoped;
    RecordingSoundDevice& rec = scoped.device;
    Audio audio;
    std::unique_ptr<Wave> waveA = DecodedWave(100);
    std::unique_ptr<Wave> waveB = DecodedWave(200);
    std::unique_ptr<Data> data;
    ScriptedInput devices;
    std::unique_ptr<Input> input;
    Script script;
};

// The second play does not reuse or restart the first buffer; both are in the list at once.
TEST_F(SoundInputActions, TwoPlaySoundsOfOneSoundPlayTwoBuffers) {
    Run(script, {snd::PlaySound(0), snd::PlaySound(0)});
    EXPECT_EQ(rec.TakeLog(), (Log{"create #1", "volume #1 -2000", "play #1 once", "create #2", "volume #2 -2000",
                                  "play #2 once"}));
    EXPECT_EQ(audio.sounds.count, 2);
}

TEST_F(SoundInputActions, ABadSoundIndexIsReportedWhenReadAndWhenRunAndPlaysNothing) {
    Run(script, {snd::PlaySound(5)});
    // One report comes from reading the record and one from running it.
    EXPECT_EQ(count("Can't load Sound with index[5]"), 2);
    EXPECT_EQ(audio.sounds.count, 0);
    // Music of a bad index fades out what plays, as no music does.
    Run(script, {snd::PlayMusic(0)});
    Run(script, {snd::PlayMusic(9)});
    EXPECT_EQ(count("Can't load Sound with index[9]"), 2);
    // A negative fade with no next music means that music 0 is going down and nothing will follow
    // it.
    EXPECT_LT(audio.fade, 0.0f);
    EXPECT_EQ(audio.nextMusic, nullptr);
}

TEST_F(SoundInputActions, NewMusicWaitsOutTheHalfSecondFade) {
    Run(script, {snd::PlayMusic(0)});
    EXPECT_EQ(rec.TakeLog(), (Log{"create #1", "volume #1 -2000", "play #1 loop"}));
    Run(script, {snd::PlayMusic(1)});
    // Three steps make 0.375 s, short of the half second, so no new buffer may appear yet. Steps
    // of 0.125 add up to 0.5 without rounding.
    for (int i = 0; i < 3; ++i) audio.Update(0.125f);
    Log fading = rec.TakeLog();
    for (const auto& line : fading) EXPECT_EQ(line.find("create"), std::string::npos) << line;
    audio.Update(0.125f);  // half a second: the old music goes, the new one starts
    EXPECT_EQ(rec.TakeLog(), (Log{"delete #1", "create #2", "volume #2 -2000", "play #2 loop"}));
    // Index -1 asks for silence: four steps finish the fade and no music takes over.
    Run(script, {snd::PlayMusic(-1)});
    for (int i = 0; i < 4; ++i) audio.Update(0.125f);
    EXPECT_EQ(audio.music, nullptr);
}

TEST_F(SoundInputActions, InputRaisesItsEventOncePerPressNotWhileHeld) {
    Load(script, {writer::Group("onTest", {snd::Input("jump", "onJump"), snd::Input("jump", "onJump2")}),
                  writer::Group("onJump", {var::SetVar({"v1"}, kVarAppend, "x")}),
                  writer::Group("onJump2", {var::SetVar({"v1"}, kVarAppend, "y")})});
    script.RaiseEvent("onTest");
    // Both actions stay in the update list for good and answer every new press; the count is still
    // 2 at the end.
    EXPECT_EQ(script.updates.count, 2);
    NextFrame();
    EXPECT_EQ(slot(1), "");
    // A single press serves both actions, in the order they were started, which gives "xy".
    devices.PressKey(kJumpKey);
    NextFrame();
    EXPECT_EQ(slot(1), "xy");
    NextFrame();
    NextFrame();
    EXPECT_EQ(slot(1), "xy") << "held";
    devices.ReleaseKey(kJumpKey);
    NextFrame();
    devices.PressKey(kJumpKey);
    NextFrame();
    EXPECT_EQ(slot(1), "xyxy");
    EXPECT_EQ(script.updates.count, 2);
}

// Each wait ends with its event, and one press serves one wait: "onB" needs a release and a second
// press, and a mouse button will do. Escape neither fires a wait nor blocks the next key, even
// while it is still held.
TEST_F(SoundInputActions, AnyKeyIgnoresEscapeAndServesTwoWaitsInOrder) {
    Load(script, {writer::Group("onTest", {snd::AnyKeyDown("onA"), snd::AnyKeyDown("onB")}),
                  writer::Group("onA", {var::SetVar({"v1"}, kVarAppend, "a")}),
                  writer::Group("onB", {var::SetVar({"v1"}, kVarAppend, "b")})});
    script.RaiseEvent("onTest");
    devices.PressKey(key::kEscape);
    NextFrame();
    NextFrame();
    EXPECT_EQ(slot(1), "");
    devices.PressKey(kOtherKey);
    NextFrame();
    EXPECT_EQ(slot(1), "a");
    NextFrame();
    EXPECT_EQ(slot(1), "a") << "still held";
    devices.ReleaseAll();
    NextFrame();
    devices.PressMouse(0);
    NextFrame();
    EXPECT_EQ(slot(1), "ab");
    EXPECT_EQ(script.updates.count, 0);
}

TEST_F(SoundInputActions, AnyKeyStartedWhileAKeyIsHeldFiresOnlyWhenTheLatchIsClear) {
    Load(script, {writer::Group("onTest", {snd::AnyKeyDown("onA")}),
                  writer::Group("onA", {var::SetVar({"v1"}, kVarAppend, "a")})});
    // Nothing asked the latch while the key went down: the first update fires.
    devices.PressKey(kOtherKey);
    // This poll sees the key go down while no action is waiting, so nothing has set the latch yet.
    NextFrame();
    script.RaiseEvent("onTest");
    NextFrame();
    EXPECT_EQ(slot(1), "a");
    // Started again with the key still held and the latch set: it waits for
    // a release and a new press.
    script.RaiseEvent("onTest");
    NextFrame();
    NextFrame();
    EXPECT_EQ(slot(1), "a");
    // The release clears the latch but raises nothing; the second "a" comes with the next press.
    devices.ReleaseAll();
    NextFrame();
    EXPECT_EQ(slot(1), "a");
    devices.PressKey(kOtherKey);
    NextFrame();
    EXPECT_EQ(slot(1), "aa");
}

TEST_F(SoundInputActions, AnUnknownBindingIsFatal) {
    // The process ends with code 1. The brackets are escaped because the expected message is a
    // regular expression.
    EXPECT_EXIT(Run(script, {snd::Input("nope", "onX")}), ::testing::ExitedWithCode(1), "Can't get input \\[nope\\]");
}

TEST_F(SoundInputActions, RecordsRoundTrip) {
    struct Case {
        const char* name;
        writer::Bytes bytes;
        std::function<void(const ActionData&)> check;
    } cases[] = {
        {"sound", snd::PlaySound(1),
         [](const ActionData& d) { EXPECT_EQ(dynamic_cast<const ActionDataPlaySound&>(d).sound, 1); }},
        {"music", snd::PlayMusic(-1),
         [](const ActionData& d) { EXPECT_EQ(dynamic_cast<const ActionDataPlayMusic&>(d).sound, -1); }},
        {"input", snd::Input("jump", "onJump"),
         [](const ActionData& d) {
             EXPECT_EQ(dynamic_cast<const ActionDataInput&>(d).binding, "jump");
             EXPECT_EQ(dynamic_cast<const ActionDataInput&>(d).event, "onJump");
         }},
        {"any key", snd::AnyKeyDown("onKey"),
         [](const ActionData& d) { EXPECT_EQ(dynamic_cast<const ActionDataAnyKeyDown&>(d).event, "onKey"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer::Bytes file = c.bytes;
        // Extra bytes behind the record, so reading too much moves Tell past the record's size.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        auto record = ActionData::Load(*stream);
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size()));
        auto copy = record->Clone();
        // The check runs on the clone after the original is gone, so shared storage would show.
        record.reset();
        c.check(*copy);
    }
    EXPECT_EQ(count("Can't load Sound"), 0);  // the indexes read name sounds that exist
}

}  // namespace
