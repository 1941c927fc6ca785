/*
 * Drives the audio mixer against a recording sound device and checks what reaches that device. The
 * device writes each operation as a line of text with a buffer number, counted from 1 in order of
 * creation and not reused after a delete. Tests play sounds or music, call Update with a time step
 * in seconds, then compare the log taken since the last look or the state of a numbered buffer.
 * Update is what moves a music fade on and frees ended sounds, so effects of both show up after it
 * and not before. Volumes appear in hundredths of a decibel, from 0 for full to -10000 for
 * silence.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Random.h"
#include "platform/AudioFixtures.h"
#include "platform/Window.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/RecordingSoundDevice.h"
#include "support/TempContent.h"

namespace {

using Log = std::vector<std::string>;

// Plays are made with bare pointers to the sounds and waves owned here, so these must stay alive
// for as long as a test uses them.
class AudioTest : public ::testing::Test {
protected:
    // Init needs the recording device to be in place already, which the member order ensures.
    // Emptying the log afterwards lets a test's first comparison see its own calls alone.
    void SetUp() override {
        g_random = &random;
        g_audio = &audio;
        audio.Init();
        rec.TakeLog();
    }
    // The globals are cleared here because the members they point at are destroyed right after
    // TearDown.
    void TearDown() override {
        g_audio = nullptr;
        g_random = nullptr;
    }

    // A constant seed makes the choice among variants repeat from run to run.
    Random random{7};
    // Declared before the audio, so it is destroyed after it: the audio can still release its
    // buffers on this device.
    ScopedRecordingSoundDevice scoped;
    RecordingSoundDevice& rec = scoped.device;
    Audio audio;
    // Distinct sizes tell the waves apart on the device.
    std::unique_ptr<Wave> waveA = DecodedWave(100);
    std::unique_ptr<Wave> waveB = DecodedWave(200);
    std::unique_ptr<Wave> waveC = DecodedWave(300);
    // A sound keeps raw wave pointers, so the waves are declared first and outlive it.
    std::unique_ptr<Sound> soundA = SoundOf({waveA.get()});
    std::unique_ptr<Sound> soundB = SoundOf({waveB.get()});
    std::unique_ptr<Sound> soundC = SoundOf({waveC.get()});
};

// A fade runs from -1 to 0 at two units a second, so it takes half a second, and the volume is the
// music volume times the part still left. After 0.125 s that is 0.5 * 0.75 = 0.375, logged as
// -2500. The waiting piece gets no buffer until the fade ends.
TEST_F(AudioTest, MusicAskedTwiceDuringAFadeFadesOnceFromFullAndSkipsTheMiddleOne) {
    audio.PlayMusic(soundA.get());
    EXPECT_EQ(rec.TakeLog(), (Log{"create #1", "volume #1 -2000", "play #1 loop"}));

    audio.PlayMusic(soundB.get());
    audio.Update(0.125f);  // fade -0.75: volume 0.375
    audio.Update(0.125f);  // fade -0.5: volume 0.25
    EXPECT_EQ(rec.TakeLog(), (Log{"volume #1 -2500", "volume #1 -3000"}));

    // C restarts the fade from the full music volume.
    audio.PlayMusic(soundC.get());
    // Three steps bring the fade to -0.25, so the volume is 0.5 * 0.25 = 0.125, or -3500. B never
    // appears in the log: C has taken its place as the next piece.
    audio.Update(0.125f);
    audio.Update(0.125f);
    audio.Update(0.125f);
    EXPECT_EQ(rec.TakeLog(), (Log{"volume #1 -2500", "volume #1 -3000", "volume #1 -3500"}));
    ASSERT_TRUE(audio.music);

    // Half a second after C was asked, A is gone and C plays.
    audio.Update(0.125f);
    // The old buffer is deleted before the new one is created, and the new one starts at the full
    // music volume of 0.5, without a fade in.
    EXPECT_EQ(rec.TakeLog(), (Log{"delete #1", "create #2", "volume #2 -2000", "play #2 loop"}));
    ASSERT_EQ(rec.bufferCount(), 2);
    EXPECT_EQ(rec.buffer(2).bytes, 300u);
    EXPECT_EQ(audio.fade, 0.0f);
    EXPECT_EQ(audio.nextMusic, nullptr);

    // With the fade back at zero, an update sends no further volume to the device.
    audio.Update(0.125f);
    EXPECT_TRUE(rec.TakeLog().empty());
}

TEST_F(AudioTest, NullMusicFadesOutAndNothingFollowsOrDoesNothingWhenSilent) {
    audio.PlayMusic(nullptr);
    audio.Update(0.02f);
    EXPECT_TRUE(rec.TakeLog().empty());
    EXPECT_FALSE(audio.music);

    audio.PlayMusic(soundA.get());
    audio.PlayMusic(nullptr);
    // Four steps of 0.125 s are the whole fade. The buffer count includes deleted ones, so 1 shows
    // that nothing was created after A.
    for (int i = 0; i < 4; ++i) audio.Update(0.125f);
    EXPECT_FALSE(audio.music);
    EXPECT_EQ(rec.bufferCount(), 1);
    EXPECT_FALSE(rec.buffer(1).alive);
}

// The default range is 200 to 600, and between the two the factor falls in a straight line: at 400
// it is (600 - 400) / 400 = 0.5, which gives -2000. Exactly 600 is silent but still in range. Past
// it a loop is stopped on the device, while a sound played once runs on unheard so that it can
// end.
TEST_F(AudioTest, DistanceAttenuatesWithinTheRangeAndStopsALoopBeyondIt) {
    audio.SetSoundVolume(100);
    SoundBuffer* looping = audio.PlaySound(soundA.get(), true);
    SoundBuffer* once = audio.PlaySound(soundB.get(), false);
    ASSERT_TRUE(looping && once);
    rec.TakeLog();

    struct Case {
        float distance;
        Log loopingLog;
        Log onceLog;
        bool loopPlaying;
    };
    // The step from 601 to 602 shows that the stop is sent once, on leaving the range; after that
    // a distance change sends the volume alone.
    const Case cases[] = {
        {200, {"volume #1 0"}, {"volume #2 0"}, true},
        {400, {"volume #1 -2000"}, {"volume #2 -2000"}, true},
        {600, {"volume #1 -10000"}, {"volume #2 -10000"}, true},
        {601, {"volume #1 -10000", "stop #1"}, {"volume #2 -10000"}, false},
        {602, {"volume #1 -10000"}, {"volume #2 -10000"}, false},
    };
    for (const Case& c : cases) {
        looping->SetDistance(c.distance);
        EXPECT_EQ(rec.TakeLog(), c.loopingLog) << "distance " << c.distance;
        once->SetDistance(c.distance);
        EXPECT_EQ(rec.TakeLog(), c.onceLog) << "distance " << c.distance;
        EXPECT_EQ(rec.buffer(1).playing, c.loopPlaying) << "distance " << c.distance;
        EXPECT_EQ(looping->inRange, c.loopPlaying) << "distance " << c.distance;
        // Stopped for its distance still counts as playing.
        EXPECT_TRUE(looping->CheckPlaying()) << "distance " << c.distance;
    }

    // Coming back within range plays the loop again, nearly silent at 599.
    looping->SetDistance(599);
    // On the way back play comes before the volume, the reverse of the order on leaving. The
    // volume is compared with a tolerance because it is a rounded fraction: 1 / 400 = 0.0025 gives
    // (0.0025 - 1) * 4000 = -3990.
    Log log = rec.TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "play #1 loop");
    EXPECT_TRUE(looping->inRange);
    EXPECT_NEAR(rec.buffer(1).volume, -3990, 1);

    audio.Update(0.02f);
    EXPECT_EQ(audio.sounds.count, 2);
}

TEST_F(AudioTest, AnEmptyOrReversedRangeIsFullUpToItsFarEndAndSilentBeyond) {
    audio.SetSoundVolume(100);
    SoundBuffer* b = audio.PlaySound(soundA.get(), false);
    struct Case {
        int32_t min, max;
        float distance;
        int32_t volume;
    };
    // With a span of zero or less there is no slope to divide by, and the far end alone decides.
    // For 500..100 a distance of 100 is still full and 101 is silent, although both lie below the
    // near end.
    const Case cases[] = {{300, 300, 300, 0}, {300, 300, 301, -10000}, {500, 100, 100, 0}, {500, 100, 101, -10000}};
    for (const Case& c : cases) {
        audio.SetRangeMin(c.min);
        audio.SetRangeMax(c.max);
        b->SetDistance(c.distance);
        EXPECT_EQ(rec.buffer(1).volume, c.volume) << c.min << ".." << c.max << " at " << c.distance;
    }
}

// The set volume goes to the device as it is, without the last distance factor. At 400 the factor
// is 0.5, so 0.5 * 0.5 = 0.25 gives -3000; setting 50 percent again sends plain 0.5, or -2000,
// until SetDistance multiplies once more.
TEST_F(AudioTest, SoundVolumeOverridesDistanceUntilTheNextDistanceUpdate) {
    SoundBuffer* b = audio.PlaySound(soundA.get(), true);
    b->SetDistance(400);  // half of 0.5
    EXPECT_EQ(rec.buffer(1).volume, -3000);
    audio.SetSoundVolume(50);
    EXPECT_EQ(rec.buffer(1).volume, -2000);
    b->SetDistance(400);
    EXPECT_EQ(rec.buffer(1).volume, -3000);
}

TEST_F(AudioTest, APauseResumesOnlyForItsOwnReason) {
    struct Case {
        const char* name;
        PauseReason pauseFor;
        PauseReason resumeFor;
        bool resumed;
    };
    const Case cases[] = {
        {"settings, then window resume", PauseReason::Settings, PauseReason::Window, false},
        {"window, then settings resume", PauseReason::Window, PauseReason::Settings, false},
        {"settings, then settings resume", PauseReason::Settings, PauseReason::Settings, true},
        {"window, then window resume", PauseReason::Window, PauseReason::Window, true},
        {"object, then window resume", PauseReason::SoundObject, PauseReason::Window, false},
    };
    for (const Case& c : cases) {
        // Clears the sounds of the previous case, so the count of 2 at the end belongs to this
        // one.
        audio.StopSounds();
        audio.PlaySound(soundA.get(), true);
        audio.PlaySound(soundB.get(), false);
        // Buffer numbers keep rising from case to case, so the pair just played is found from the
        // newest number.
        int first = rec.bufferCount() - 1;
        audio.PauseSounds(true, c.pauseFor);
        // A second pause for another reason is ignored: the first reason stays.
        audio.PauseSounds(true, c.pauseFor == PauseReason::Window ? PauseReason::Settings : PauseReason::Window);
        EXPECT_EQ(audio.sounds.head->value->pauseReason, c.pauseFor) << c.name;
        EXPECT_FALSE(rec.buffer(first).playing) << c.name;
        // In the cases that resume for the other reason, that reason is also the one of the
        // ignored second pause. It was not recorded, so it cannot resume the sound either.
        audio.PauseSounds(false, c.resumeFor);
        EXPECT_EQ(rec.buffer(first).playing, c.resumed) << c.name;
        EXPECT_EQ(rec.buffer(first + 1).playing, c.resumed) << c.name;
        if (c.resumed) {
            // The loop flag has to survive the pause, since resuming starts the device buffer
            // again with it.
            EXPECT_TRUE(rec.buffer(first).looping) << c.name;
            EXPECT_FALSE(rec.buffer(first + 1).looping) << c.name;
        }
        // Paused sounds are alive even though the device is not playing them.
        audio.Update(0.02f);
        EXPECT_EQ(audio.sounds.count, 2) << c.name;
    }
}

TEST_F(AudioTest, WindowPauseReachesTheMusicAndSettingsPauseLeavesIt) {
    audio.PlayMusic(soundA.get());
    audio.PlaySound(soundB.get(), false);
    audio.PauseSounds(true, PauseReason::Settings);
    EXPECT_TRUE(rec.buffer(1).playing);
    EXPECT_FALSE(rec.buffer(2).playing);

    // Music and sounds are paused by separate calls. The sound already carries the settings
    // reason, so the window's pause and resume both pass it by, while the music stops and starts
    // again.
    audio.PauseMusic(true, PauseReason::Window);
    audio.PauseSounds(true, PauseReason::Window);
    EXPECT_FALSE(rec.buffer(1).playing);
    audio.PauseMusic(false, PauseReason::Window);
    audio.PauseSounds(false, PauseReason::Window);
    EXPECT_TRUE(rec.buffer(1).playing);
    EXPECT_FALSE(rec.buffer(2).playing);
}

TEST_F(AudioTest, AFinishedSoundLeavesTheListAtTheNextUpdate) {
    audio.PlaySound(soundA.get(), false);
    audio.PlaySound(soundB.get(), false);
    audio.PlaySound(soundC.get(), true);
    rec.TakeLog();
    rec.Finish(1);
    rec.Finish(2);
    // Ending on the device does not touch the list by itself.
    EXPECT_EQ(audio.sounds.count, 3);
    audio.Update(0.02f);
    EXPECT_EQ(rec.TakeLog(), (Log{"delete #1", "delete #2"}));
    ASSERT_EQ(audio.sounds.count, 1);
    EXPECT_EQ(audio.sounds.head->value->loop, true);
}

// Above zero the scale is a straight line, (volume - 1) * 4000: 0.5 gives -2000 and 0.01 gives
// -3960. Zero leaves that line and drops to -10000. The percent setter and the direct one must
// agree on the same value.
TEST_F(AudioTest, VolumeConversionsToHundredthsOfADecibel) {
    struct Case {
        float volume;
        int32_t percent;
        int32_t expected;
    };
    const Case cases[] = {{0.0f, 0, -10000}, {0.01f, 1, -3960}, {0.5f, 50, -2000}, {1.0f, 100, 0}};
    SoundBuffer* b = audio.PlaySound(soundA.get(), true);
    for (const Case& c : cases) {
        EXPECT_EQ(SoundBuffer::VolumeToHundredthsOfDb(c.volume), c.expected) << c.volume;
        audio.SetSoundVolume(c.percent);
        EXPECT_EQ(rec.buffer(1).volume, c.expected) << c.percent;
        b->SetVolume(c.volume);
        EXPECT_EQ(rec.buffer(1).volume, c.expected) << c.volume;
    }
}

TEST_F(AudioTest, VolumesAreClampedToZeroToOneHundredPercent) {
    audio.PlayMusic(soundA.get());
    audio.PlaySound(soundB.get(), false);
    // The setters reach buffers that are already playing, the music being buffer 1 and the sound
    // buffer 2.
    audio.SetSoundVolume(250);
    audio.SetMusicVolume(-30);
    EXPECT_EQ(audio.soundVolume, 1.0f);
    EXPECT_EQ(audio.musicVolume, 0.0f);
    EXPECT_EQ(rec.buffer(2).volume, 0);
    EXPECT_EQ(rec.buffer(1).volume, -10000);
}

TEST_F(AudioTest, SoundsThatCannotMakeABufferPlayNothing) {
    // Zero bytes leave the wave without samples although its decoded flag is set, so the flag
    // alone is not enough to play it.
    auto undecoded = DecodedWave(0);
    auto none = SoundOf({});
    auto bad = SoundOf({nullptr});
    auto empty = SoundOf({undecoded.get()});
    struct Case {
        const char* name;
        Sound* sound;
    };
    const Case cases[] = {{"null", nullptr}, {"no variants", none.get()}, {"bad wave", bad.get()},
                          {"undecoded wave", empty.get()}};
    for (const Case& c : cases) {
        EXPECT_EQ(audio.PlaySound(c.sound, false), nullptr) << c.name;
        audio.PlayMusic(c.sound);
        EXPECT_FALSE(audio.music) << c.name;
    }
    // Here the sound itself is good and the device refuses. The caller gets null in the same way,
    // and no entry may stay in the list for a buffer that does not exist.
    rec.failCreate = true;
    EXPECT_EQ(audio.PlaySound(soundA.get(), false), nullptr);
    audio.PlayMusic(soundA.get());
    EXPECT_FALSE(audio.music);
    EXPECT_EQ(audio.sounds.count, 0);
    EXPECT_EQ(rec.bufferCount(), 0);
}

TEST_F(AudioTest, StopSoundsDeletesAllButHeldOnesAndLeavesTheMusic) {
    audio.PlayMusic(soundA.get());
    audio.PlaySound(soundB.get(), false);
    SoundBuffer* held = audio.PlaySound(soundC.get(), true);
    held->held = true;
    rec.TakeLog();

    audio.StopSounds();
    // The held sound is stopped but not deleted, because its holder would be left with a pointer
    // to a freed object. It is marked finished instead, so the holder can see that it is over.
    EXPECT_EQ(rec.TakeLog(), (Log{"delete #2", "stop #3"}));
    ASSERT_EQ(audio.sounds.count, 1);
    EXPECT_EQ(audio.sounds.head->value, held);
    EXPECT_TRUE(held->finished);
    EXPECT_FALSE(held->IsAlive());
    EXPECT_TRUE(rec.buffer(1).playing);

    // Its holder still points at it: it stays until the holder lets go.
    audio.Update(0.02f);
    EXPECT_EQ(audio.sounds.count, 1);
    held->held = false;
    audio.Update(0.02f);
    EXPECT_EQ(audio.sounds.count, 0);
    EXPECT_EQ(rec.TakeLog(), (Log{"delete #3"}));
}

TEST_F(AudioTest, AHeldSoundThatEndedStaysUntilItsHolderLooks) {
    SoundBuffer* b = audio.PlaySound(soundA.get(), false);
    b->held = true;
    rec.Finish(1);
    // The update runs after the device has ended the sound, yet the entry stays, since held comes
    // before ended. It goes with the first update after the hold is dropped.
    audio.Update(0.02f);
    ASSERT_EQ(audio.sounds.count, 1);
    EXPECT_FALSE(b->CheckPlaying());
    EXPECT_TRUE(b->finished);
    b->held = false;
    audio.Update(0.02f);
    EXPECT_EQ(audio.sounds.count, 0);
}

// Whatever state a held buffer is in when its holder lets go, the audio
// update frees it: at once when it loops, once ended when played once.
TEST_F(AudioTest, AHeldBufferIsFreedOnceItsHolderLetsGo) {
    // The before step puts the buffer into its state while it is still held, and goneAtOnce tells
    // whether one update after LetGo is enough to free it.
    const struct {
        const char* name;
        bool loop;
        std::function<void(Audio&, SoundBuffer*, RecordingSoundDevice&)> before;
        bool goneAtOnce;
    } cases[] = {
        {"looping, playing", true, [](Audio&, SoundBuffer*, RecordingSoundDevice&) {}, true},
        {"looping, paused by its object", true,
         [](Audio&, SoundBuffer* b, RecordingSoundDevice&) { b->Pause(true, PauseReason::SoundObject); }, true},
        {"looping, out of range", true,
         [](Audio&, SoundBuffer* b, RecordingSoundDevice&) { b->SetDistance(1000.0f); }, true},
        {"looping, after StopSounds", true, [](Audio& a, SoundBuffer*, RecordingSoundDevice&) { a.StopSounds(); }, true},
        {"once, playing", false, [](Audio&, SoundBuffer*, RecordingSoundDevice&) {}, false},
        {"once, already ended", false, [](Audio&, SoundBuffer*, RecordingSoundDevice& r) { r.Finish(r.bufferCount()); },
         true},
        {"once, after StopSounds", false, [](Audio& a, SoundBuffer*, RecordingSoundDevice&) { a.StopSounds(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundBuffer* b = audio.PlaySound(soundA.get(), c.loop);
        ASSERT_NE(b, nullptr);
        b->held = true;
        c.before(audio, b, rec);
        audio.Update(0.02f);
        ASSERT_EQ(audio.sounds.count, 1);  // held: never freed under its holder

        // Letting go of a loop must also end it, as it would never end by itself. A sound played
        // once may finish first, which is why the case of one still playing needs the device to
        // end it and a second update.
        audio.LetGo(b);
        audio.Update(0.02f);
        if (!c.goneAtOnce) {
            EXPECT_EQ(audio.sounds.count, 1);  // plays to its end
            rec.Finish(rec.bufferCount());
            audio.Update(0.02f);
        }
        EXPECT_EQ(audio.sounds.count, 0);
        EXPECT_FALSE(rec.buffer(rec.bufferCount()).playing);
        // The pointer is stale by now, so LetGo has to look it up in the list by address before
        // using it.
        audio.LetGo(b);  // no longer listed: not touched
    }
}

TEST_F(AudioTest, IdsCountUpAndFindSoundTakesTheFirstWithThatId) {
    SoundBuffer* a = audio.PlaySound(soundA.get(), false);
    SoundBuffer* b = audio.PlaySound(soundB.get(), false);
    SoundBuffer* c = audio.PlaySound(soundC.get(), false);
    // A sound has id 0 until AssignId gives it one, and the numbers start at 1. Looking for 0
    // therefore finds a, which was never given an id.
    EXPECT_EQ(b->AssignId(), 1u);
    EXPECT_EQ(c->AssignId(), 2u);
    EXPECT_EQ(audio.FindSound(2), c);
    EXPECT_EQ(audio.FindSound(0), a);
    EXPECT_EQ(audio.FindSound(9), nullptr);
}

TEST_F(AudioTest, EachPlayPicksOneOfTheVariants) {
    auto many = SoundOf({waveA.get(), waveB.get(), waveC.get()});
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 60; ++i) {
        audio.PlaySound(many.get(), false);
        // The size names the wave: 100, 200 or 300 bytes become index 1, 2 or 3, and index 0 stays
        // unused.
        seen[rec.buffer(rec.bufferCount()).bytes / 100]++;
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST_F(AudioTest, ReinitKeepsTheOpenDeviceAndRestoresLostSoundsButNotTheMusic) {
    audio.PlayMusic(soundA.get());
    audio.PlaySound(soundB.get(), true);
    audio.PlaySound(soundC.get(), false);
    rec.Lose(1);
    rec.Lose(2);
    rec.TakeLog();
    audio.Reinit();
    // Buffer 1 is the music and is lost too, but stays so. The second open call finds the device
    // open already, hence two calls and one open.
    EXPECT_EQ(rec.TakeLog(), (Log{"restore #2"}));
    EXPECT_EQ(rec.opens, 1);
    EXPECT_EQ(rec.openCalls, 2);
    EXPECT_TRUE(rec.buffer(1).lost);
    EXPECT_TRUE(audio.music);
    EXPECT_EQ(audio.sounds.count, 2);
}

TEST_F(AudioTest, TheWindowsDeactivationPausesEverythingAndItsResetRestoresLostSounds) {
    TempContent content;
    ScopedRecordingGraphics graphics;
    Window window;
    ASSERT_TRUE(window.Init());
    audio.PlayMusic(soundA.get());
    audio.PlaySound(soundB.get(), true);
    audio.PlaySound(soundC.get(), false);
    // The sounds are stopped for the settings before the window goes inactive, so the deactivation
    // has just the music left to stop.
    audio.PauseSounds(true, PauseReason::Settings);
    rec.TakeLog();

    window.SetActive(false);
    EXPECT_EQ(rec.TakeLog(), (Log{"stop #1"}));
    EXPECT_EQ(audio.music->pauseReason, PauseReason::Window);
    window.SetActive(true);
    // The settings pause outlives the window's.
    EXPECT_EQ(rec.TakeLog(), (Log{"play #1 loop"}));
    EXPECT_EQ(audio.sounds.head->value->pauseReason, PauseReason::Settings);

    rec.Lose(1);
    rec.Lose(3);
    window.Reset();
    // Both the music and the last sound were lost, and the reset brings back the sound alone, as
    // Reinit does.
    EXPECT_EQ(rec.TakeLog(), (Log{"restore #3"}));
    EXPECT_EQ(rec.opens, 1);
}

TEST(AudioInitTest, DefaultsAndRangeSpan) {
    Audio audio;
    EXPECT_EQ(audio.musicVolume, 0.5f);
    EXPECT_EQ(audio.soundVolume, 0.5f);
    EXPECT_EQ(audio.rangeSpan, 400);
    audio.SetRangeMax(1000);
    EXPECT_EQ(audio.rangeSpan, 800);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied. The true span from there to the largest int would overflow, so it is
    // held at 2147483647.
    audio.SetRangeMin(-2147483647 - 1);
    audio.SetRangeMax(2147483647);
    EXPECT_EQ(audio.rangeSpan, 2147483647);
}

TEST(AudioInitTest, ADeviceThatCannotOpenIsFatal) {
    // The block runs in a child process, so its exit does not end the test program. The device is
    // made inside the block for that reason, and the message is matched against the child's
    // standard error.
    EXPECT_EXIT(
        {
            ScopedRecordingSoundDevice scoped;
            scoped.device.failOpen = true;
            Audio audio;
            audio.Init();
        },
        ::testing::ExitedWithCode(1), "Failed to initialize sound");
}

}  // namespace
