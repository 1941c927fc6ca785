/*
 * Checks how a sound turns the wave indices of its record into pointers to waves, and that it then
 * plays. The fixture adds records to one record file, which has to be installed in the data before
 * a sound is loaded. The last test goes through a written data file and a sound pack instead, and
 * there a wave must be prepared before its sound gives a buffer.
 */
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include "core/Data.h"
#include "core/Globals.h"
#include "platform/AudioFixtures.h"
#include "core/Random.h"
#include "platform/Audio.h"
#include "support/RecordingSoundDevice.h"
#include "support/TempContent.h"
#include "writer/DataFile.h"
#include "writer/OggVorbis.h"
#include "writer/SoundPack.h"
#include "writer/SoundRecord.h"
#include "writer/WaveRecord.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_data = &data;
        for (int i = 0; i < 3; ++i) data.waves.push_back(std::make_unique<Wave>(records.Add(writer::WaveRecord("w.ogg"))));
    }
    void TearDown() override { g_data = nullptr; }

    // The reference stays good when more sounds are added, since the vector moves only the owning
    // pointers and not the sounds.
    Sound& AddSound(const writer::Bytes& record) {
        data.sounds.push_back(std::make_unique<Sound>(records.Add(record)));
        return *data.sounds.back();
    }

    TempContent temp;
    Data data;
    RecordFile records;
};

TEST_F(SoundTest, LoadAsksForEachVariantOnce) {
    Sound& sound = AddSound(writer::SoundRecord({0, 2, 0, 7, -1}));
    records.Install(data);
    ASSERT_EQ(data.GetSound(0), &sound);
    data.GetSound(0);
    ASSERT_EQ(sound.variantCount(), 5);
    EXPECT_EQ(sound.variants[0], data.waves[0].get());
    EXPECT_EQ(sound.variants[1], data.waves[2].get());
    EXPECT_EQ(sound.variants[2], data.waves[0].get());
    // Bad wave indices leave empty variants, which play nothing.
    EXPECT_EQ(sound.variants[3], nullptr);
    EXPECT_EQ(sound.variants[4], nullptr);
    // Wave 0 is named by two variants and so counts two users. The repeated GetSound() above must
    // not load again, or this would be 4.
    EXPECT_EQ(data.waves[0]->useCount, 2);
    EXPECT_EQ(data.waves[1]->useCount, 0);
    EXPECT_EQ(data.waves[2]->useCount, 1);
}

TEST_F(SoundTest, NoVariantsForACountOfZeroOrBelow) {
    Sound& zero = AddSound(writer::SoundRecord({}));
    Sound& negative = AddSound(writer::Bytes().i32(-4));
    records.Install(data);
    zero.Load();
    negative.Load();
    EXPECT_TRUE(zero.loaded);
    EXPECT_EQ(zero.variantCount(), 0);
    EXPECT_EQ(negative.variantCount(), 0);
}

TEST_F(SoundTest, ACountLargerThanTheFileIsCorrupt) {
    // The record promises 100000 indices and holds one.
    Sound& sound = AddSound(writer::Bytes().i32(100000).i32(0));
    records.Install(data);
    EXPECT_EXIT(sound.Load(), ::testing::ExitedWithCode(1), "Corrupt file \\[records.bin\\]");
}

TEST(SoundPlayTest, ASoundFromTheDataFilePlaysOnceItsWavesArePrepared) {
    TempContent temp;
    writer::OggTone mono;
    writer::OggTone stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    writer::WriteFile("Content/stereo.ogg", writer::EncodeOggTone(stereo));
    writer::DataFile file;
    file.AddWave(writer::WaveRecord("Content/unused.ogg"));
    file.AddWave(writer::WaveRecord("Content\\stereo.ogg"));
    // Sound 0 uses wave 1, the loose file, whose record spells its path with a backslash. Sound 1
    // uses wave 0, whose loose file is never written, so it can only come from the pack.
    file.AddSound(writer::SoundRecord({1}));
    file.AddSound(writer::SoundRecord({0}));
    ASSERT_TRUE(file.WriteUnpacked(temp.root()));
    writer::WriteSoundPack(writer::kSoundPackPath, {{0, writer::EncodeOggTone(mono)}});

    Random random(1);
    Data data;
    ScopedRecordingSoundDevice scoped;
    Audio audio;
    g_random = &random;
    g_data = &data;
    g_audio = &audio;
    ASSERT_TRUE(data.Init());
    audio.Init();

    Sound* looseSound = data.GetSound(0);
    Sound* packedSound = data.GetSound(1);
    // Not decoded yet: nothing plays.
    EXPECT_EQ(audio.PlaySound(looseSound, false), nullptr);
    // Only waves that a loaded sound asked for have a user and get decoded.
    for (auto& wave : data.waves)
        if (wave->useCount > 0) wave->Prepare();
    ASSERT_TRUE(audio.PlaySound(looseSound, false));
    ASSERT_TRUE(audio.PlaySound(packedSound, false));
    const auto& loose = scoped.device.buffer(1);
    EXPECT_EQ(loose.format.channels, 2);
    EXPECT_EQ(loose.format.samplesPerSec, 44100u);
    // A quarter of a second at 44100 Hz is 11025 frames of 4 bytes in stereo. At 22050 Hz it is
    // 5512.5 frames, cut to 5512, of 2 bytes in mono.
    EXPECT_EQ(loose.bytes, 11025u * 4u);
    const auto& packed = scoped.device.buffer(2);
    EXPECT_EQ(packed.format.channels, 1);
    EXPECT_EQ(packed.format.samplesPerSec, 22050u);
    EXPECT_EQ(packed.bytes, 5512u * 2u);

    // The globals point at locals of this test, so they are cleared before those go.
    g_audio = nullptr;
    g_data = nullptr;
    g_random = nullptr;
}

}  // namespace
