// Sounds on objects, on the recording sound device: held while their action
// lives, louder near the camera, stopped with their object when they loop.
#include "world/actions/ObjectSoundActions.h"

#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/AudioFixtures.h"
#include "support/RecordingSoundDevice.h"
#include "world/actions/ObjectActionsFixture.h"
#include "writer/ObjectActions.h"
#include "writer/ObjectSoundActions.h"

namespace {

namespace snd = writer::objsound;
using Log = std::vector<std::string>;

// Sound records run on objects of an open level while a recording device notes what the buffers
// are told to do. The constructor opens the level, sets the global audio service and registers one
// sound, which the records reach as index 0. Tick runs the level first and the audio after it, so
// actions set volume or let go of a buffer before the audio service cleans up. The tests find
// buffers by number in the order they were created, starting at 1.
struct ObjectSoundFixture : ObjectActionsFixture {
    ObjectSoundFixture() {
        OpenLevel();
        g_audio = &audio;
        audio.Init();
        g_data->sounds.push_back(SoundOf({wave.get()}));
        rec.TakeLog();
    }
    ~ObjectSoundFixture() {
        // The objects' sound actions let go while the audio service lives.
        level.reset();
        g_audio = nullptr;
        // The registered sound was built on a raw pointer to the fixture's wave, so it has to go
        // before the members are destroyed.
        g_data->sounds.clear();
    }
    // A level frame, then the audio update, as the game frame does.
    void Tick() {
        Frame();
        audio.Update(0.02f);
    }
    // The order of these members matters: the device is in place before the audio service is built
    // and outlives it, since members are destroyed in reverse.
    ScopedRecordingSoundDevice scoped;
    RecordingSoundDevice& rec = scoped.device;
    Audio audio;
    std::unique_ptr<Wave> wave = DecodedWave(100);
};

TEST(ObjectSound, ALoopingSoundStopsWhenItsObjectIsRemovedAndAOneShotPlaysToItsEnd) {
    ObjectSoundFixture f;
    f.Run(*f.object(0), {snd::PlaySoundObject("t", 0, true, "none")});
    f.Run(*f.object(1), {snd::PlaySoundObject("t", 0, false, "none")});
    EXPECT_EQ(f.object(0)->updates.count, 1) << "handed to its object";
    EXPECT_EQ(f.audio.sounds.count, 2);
    EXPECT_TRUE(f.audio.sounds.head->value->held);
    f.rec.TakeLog();
    // The level's script runs the removals, because both objects are about to be deleted.
    f.Run(*f.level, {writer::object::Remove("0"), writer::object::Remove("1")});
    f.Tick();
    f.Tick();
    EXPECT_FALSE(f.rec.buffer(1).playing);
    EXPECT_TRUE(f.rec.buffer(2).playing) << "a sound played once goes on";
    EXPECT_EQ(f.audio.sounds.count, 1);
    // Tells the device that the one-shot has played out, after which the next audio update drops
    // its buffer.
    f.rec.Finish(2);
    f.Tick();
    EXPECT_EQ(f.audio.sounds.count, 0);
}

TEST(ObjectSound, BeyondTheFarDistanceALoopIsStoppedAndStartsAgainInRange) {
    ObjectSoundFixture f;
    Object& o = *f.object(2);
    o.SetX(0.0f);
    o.SetY(0.0f);
    f.Run(o, {snd::PlaySoundObject("t", 0, true, "none")});
    const int32_t near = f.rec.buffer(1).volume;
    o.SetX(400.0f);  // half way between 200 and 600
    f.Tick();
    EXPECT_LT(f.rec.buffer(1).volume, near);
    EXPECT_TRUE(f.rec.buffer(1).playing);
    f.rec.TakeLog();
    o.SetX(700.0f);
    f.Tick();
    EXPECT_FALSE(f.rec.buffer(1).playing);
    EXPECT_EQ(f.rec.buffer(1).volume, SoundBuffer::VolumeToHundredthsOfDb(0.0f)) << "silent";
    // A buffer stopped for its distance must not look finished to its action, or the loop could
    // not start again in range.
    for (int i = 0; i < 5; ++i) f.Tick();
    EXPECT_EQ(o.updates.count, 1) << "stopped for its distance, not ended";
    o.SetX(100.0f);
    f.Tick();
    EXPECT_TRUE(f.rec.buffer(1).playing);
    // Two plays of buffer 1 mean that the same buffer was restarted and no new one was made.
    EXPECT_EQ(f.rec.buffer(1).plays, 2);
}

TEST(ObjectSound, IdsGoOnlyToNamedVariablesAndSetSoundFindsTheFirstOfAnId) {
    ObjectSoundFixture f;
    // "none" leaves the id at 0, "$id" receives the new id as text, and the unknown variable is
    // logged while its sound still plays.
    f.Run(*f.object(0), {snd::PlaySoundObject("t", 0, false, "none"), snd::PlaySoundObject("t", 0, false, "$id"),
                         snd::PlaySoundObject("t", 0, false, "$nothing")});
    ASSERT_EQ(f.audio.sounds.count, 3);
    SoundBuffer* first = f.audio.sounds.head->value;
    SoundBuffer* second = f.audio.sounds.head->next->value;
    EXPECT_EQ(first->id, 0u);
    EXPECT_NE(second->id, 0u);
    EXPECT_EQ(std::to_string(second->id), f.game.vars.head->value->value);
    EXPECT_NE(f.Log().find("Can't find var [$nothing]"), std::string::npos);
    f.Run(*f.level, {snd::SetSoundObject("0", 1)});
    EXPECT_EQ(first->pauseReason, PauseReason::SoundObject) << "id 0: the first never given an id";
    EXPECT_EQ(second->pauseReason, PauseReason::Running);
    // The first record pauses the second sound and the next resumes the first. Id 99 matches no
    // sound, and operation 7 is ignored, so the second stays paused.
    f.Run(*f.level, {snd::SetSoundObject("$id", 1), snd::SetSoundObject("0", 0), snd::SetSoundObject("99", 1),
                     snd::SetSoundObject("$id", 7)});
    EXPECT_EQ(first->pauseReason, PauseReason::Running);
    EXPECT_EQ(second->pauseReason, PauseReason::SoundObject);
}

TEST(ObjectSound, StopSoundsLeavesTheHeldBufferToItsActionWhichThenLetsGo) {
    ObjectSoundFixture f;
    f.Run(*f.object(0), {snd::PlaySoundObject("t", 0, true, "none")});
    f.audio.StopSounds();
    // Updates the audio without a level frame, so the action has not yet seen that its buffer was
    // stopped and still holds it.
    f.audio.Update(0.02f);
    EXPECT_EQ(f.audio.sounds.count, 1) << "held: stopped, not deleted";
    f.Tick();  // the action reads its finished buffer and ends
    EXPECT_EQ(f.object(0)->updates.count, 0);
    f.audio.Update(0.02f);
    EXPECT_EQ(f.audio.sounds.count, 0);
}

TEST(ObjectSound, NoObjectOrNoSoundPlaysNothing) {
    ObjectSoundFixture f;
    f.Run(*f.level, {snd::PlaySoundObject("n", 0, true, "none"), snd::PlaySoundObject("9", 0, true, "none"),
                     snd::PlaySoundObject("0", 5, true, "$id")});
    EXPECT_EQ(f.audio.sounds.count, 0);
    // The variable keeps its old text, because no id is written when nothing plays.
    EXPECT_STREQ(f.game.vars.head->value->value, "7");
}

}  // namespace
