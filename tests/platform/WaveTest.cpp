/*
 * Checks how a wave finds its Ogg Vorbis bytes, in a loose file or at an offset in the sound pack,
 * and decodes them to 16-bit PCM. Prepare() picks the source and decodes once; some tests skip it
 * and hand bytes in memory straight to Decode(). The fixture publishes its data through g_data,
 * where the wave's record has to be installed before the wave is prepared. The callbacks that read
 * and seek in the encoded bytes are tested on their own.
 */
#include "platform/Wave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Data.h"
#include "core/Globals.h"
#include "platform/AudioFixtures.h"
#include "support/TempContent.h"
#include "writer/DataFile.h"
#include "writer/OggVorbis.h"
#include "writer/SoundPack.h"
#include "writer/WaveRecord.h"

namespace {

class WaveTest : public ::testing::Test {
protected:
    void SetUp() override { g_data = data.get(); }
    void TearDown() override { g_data = nullptr; }

    // A wave whose record names the given loose file.
    std::unique_ptr<Wave> LooseWave(const std::string& file) {
        // Each call installs a new set holding just this record; the tests prepare one wave before
        // they make the next.
        RecordFile records;
        uint32_t offset = records.Add(writer::WaveRecord(file));
        records.Install(*data);
        return std::make_unique<Wave>(offset);
    }
    std::unique_ptr<Wave> PackedWave(uint32_t packOffset) {
        // The loose file it names does not exist, so samples can only have come from the pack. The
        // two fields set here are those that loading a data file with a pack fills in.
        auto w = LooseWave("Content/missing.ogg");
        w->inSoundPack = true;
        w->packOffset = packOffset;
        return w;
    }

    TempContent temp;
    std::unique_ptr<Data> data = std::make_unique<Data>();
};

// The data of the first record of a sound pack starts after {u8, i32, i32}.
constexpr uint32_t kFirstPackData = 9;

TEST_F(WaveTest, DecodedFormatFollowsTheStream) {
    struct Case {
        int channels;
        int rate;
        uint16_t blockAlign;
        uint32_t bytesPerSecond;
    };
    // A frame is 2 bytes for each channel, and the bytes per second are the rate times that: 44100
    // x 4 = 176400 for stereo.
    const Case cases[] = {{1, 22050, 2, 44100}, {2, 44100, 4, 176400}, {1, 44100, 2, 88200}, {2, 22050, 4, 88200}};
    for (const Case& c : cases) {
        writer::OggTone tone;
        tone.channels = c.channels;
        tone.rate = c.rate;
        tone.seconds = 0.5f;
        writer::WriteFile("Content/tone.ogg", writer::EncodeOggTone(tone));
        auto wave = LooseWave("Content/tone.ogg");
        wave->Prepare();
        std::string name = std::to_string(c.channels) + " x " + std::to_string(c.rate);
        EXPECT_TRUE(wave->decoded) << name;
        EXPECT_EQ(wave->fileName, "Content/tone.ogg") << name;
        // Format tag 1 is plain PCM.
        EXPECT_EQ(wave->format.formatTag, 1) << name;
        EXPECT_EQ(wave->format.channels, c.channels) << name;
        EXPECT_EQ(wave->format.samplesPerSec, static_cast<uint32_t>(c.rate)) << name;
        EXPECT_EQ(wave->format.bitsPerSample, 16) << name;
        EXPECT_EQ(wave->format.blockAlign, c.blockAlign) << name;
        EXPECT_EQ(wave->format.avgBytesPerSec, c.bytesPerSecond) << name;
        // Every encoded frame comes back, no more.
        EXPECT_EQ(wave->pcmBytes, static_cast<uint32_t>(c.rate / 2) * c.blockAlign) << name;
        ASSERT_TRUE(wave->pcm) << name;
    }
}

TEST_F(WaveTest, SamplesComeBackAsSignedSixteenBitInterleaved) {
    // Left a loud tone, right silence: every odd sample stays near 0.
    const int frames = 22050;
    std::vector<int16_t> samples(frames * 2, 0);
    // A square wave of 100 frames a period, 441 Hz at this rate, written to the even samples only.
    for (int f = 0; f < frames; ++f) samples[f * 2] = static_cast<int16_t>(f % 100 < 50 ? 12000 : -12000);
    writer::WriteFile("Content/lr.ogg", writer::EncodeOggVorbis(2, 44100, samples));
    auto wave = LooseWave("Content/lr.ogg");
    wave->Prepare();
    // Two channels of 2 bytes make 4 bytes a frame.
    ASSERT_EQ(wave->pcmBytes, static_cast<uint32_t>(frames * 4));
    const int16_t* pcm = reinterpret_cast<const int16_t*>(wave->pcm.get());
    int leftLoud = 0, rightLoud = 0;
    // The codec is lossy, so the thousand frames at each end are left out and the levels are
    // compared with wide margins.
    for (int f = 1000; f < frames - 1000; ++f) {
        if (pcm[f * 2] > 6000 || pcm[f * 2] < -6000) ++leftLoud;
        if (pcm[f * 2 + 1] > 2000 || pcm[f * 2 + 1] < -2000) ++rightLoud;
    }
    // More than half of the 20050 frames looked at must pass 6000, which is half the level that
    // went in. Swapped channels would fail this check and the next.
    EXPECT_GT(leftLoud, (frames - 2000) / 2);
    EXPECT_EQ(rightLoud, 0);
}

TEST_F(WaveTest, PackedWaveIsReadFromItsPackOffset) {
    writer::OggTone tone;
    tone.seconds = 0.1f;
    writer::WriteSoundPack(writer::kSoundPackPath, {{0, writer::EncodeOggTone(tone)}});
    auto wave = PackedWave(kFirstPackData);
    wave->Prepare();
    // 0.1 s at 22050 Hz in mono: 2205 frames of 2 bytes.
    EXPECT_EQ(wave->pcmBytes, 2205u * 2u);
}

TEST_F(WaveTest, PreparingTwiceDecodesOnce) {
    writer::OggTone tone;
    tone.seconds = 0.1f;
    writer::WriteSoundPack(writer::kSoundPackPath, {{0, writer::EncodeOggTone(tone)}});
    auto wave = PackedWave(kFirstPackData);
    wave->Prepare();
    const uint8_t* first = wave->pcm.get();
    // A second decode would have to open the pack again.
    std::remove(writer::kSoundPackPath);
    wave->Prepare();
    // The same buffer address, with the pack gone from the disk, shows that the second call
    // returned early.
    EXPECT_EQ(wave->pcm.get(), first);
    EXPECT_EQ(wave->pcmBytes, 2205u * 2u);
}

TEST(WavePackTest, ALaterPackRecordForAWaveWins) {
    TempContent temp;
    writer::DataFile file;
    file.AddWave(writer::WaveRecord("Content/loose0.ogg"));
    file.AddWave(writer::WaveRecord("Content/loose1.ogg"));
    ASSERT_TRUE(file.WriteUnpacked(temp.root()));
    // Lengths of 0.1, 0.2 and 0.3 s tell the records apart.
    auto tone = [](float seconds) {
        writer::OggTone t;
        t.seconds = seconds;
        return writer::EncodeOggTone(t);
    };
    std::vector<uint32_t> offsets;
    // Wave 0 has two records with wave 1 between them. offsets receives where the data of each
    // record starts, in the order given, so offsets[2] belongs to the later record of wave 0.
    writer::WriteFile(writer::kSoundPackPath,
                      writer::SoundPack({{0, tone(0.1f)}, {1, tone(0.2f)}, {0, tone(0.3f)}}, &offsets).data);

    Data data;
    g_data = &data;
    ASSERT_TRUE(data.Init());
    Wave* first = data.waves[0].get();
    ASSERT_TRUE(first->inSoundPack);
    EXPECT_EQ(first->packOffset, offsets[2]);
    first->Prepare();
    // 0.3 s is 6615 frames. The first record of this wave would have given 2205.
    EXPECT_EQ(first->pcmBytes, 6615u * 2u);
    data.waves[1]->Prepare();
    // 0.2 s: the repeated record of wave 0 does not disturb its neighbour.
    EXPECT_EQ(data.waves[1]->pcmBytes, 4410u * 2u);
    g_data = nullptr;
}

TEST_F(WaveTest, DataThatIsNotOggVorbisGivesAnEmptyWave) {
    // No bytes at all, the Ogg page mark with nothing after it, filler with no mark, and the start
    // of a RIFF file.
    const std::vector<std::vector<uint8_t>> inputs = {
        {}, {'O', 'g', 'g', 'S'}, std::vector<uint8_t>(5000, 0x5A), std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0}};
    for (size_t i = 0; i < inputs.size(); ++i) {
        Wave wave(0);
        wave.Decode(std::make_unique<OggData>(inputs[i]));
        EXPECT_EQ(wave.pcmBytes, 0u) << "input " << i;
        EXPECT_FALSE(wave.pcm) << "input " << i;
    }
}

TEST_F(WaveTest, ATruncatedStreamKeepsTheSamplesDecodedSoFar) {
    // Long enough for several pages; the cut lands inside one.
    writer::OggTone tone;
    tone.channels = 2;
    tone.rate = 44100;
    tone.seconds = 4.0f;
    std::vector<uint8_t> ogg = writer::EncodeOggTone(tone);
    Wave whole(0);
    // Decoded before the cut below, to give the length that the shortened stream must stay under.
    whole.Decode(std::make_unique<OggData>(ogg));
    // Keeps the first 60 percent of the bytes, headers included, so the format is still known.
    ogg.resize(ogg.size() * 6 / 10);
    Wave half(0);
    half.Decode(std::make_unique<OggData>(ogg));
    EXPECT_GT(half.pcmBytes, 0u);
    EXPECT_LT(half.pcmBytes, whole.pcmBytes);
    EXPECT_EQ(half.format.channels, 2);
}

TEST_F(WaveTest, ALongStreamGrowsPastTheFirstBlock) {
    // 3 s of stereo is 529200 bytes: several doublings from 64 KiB.
    writer::OggTone tone;
    tone.channels = 2;
    tone.rate = 44100;
    tone.seconds = 3.0f;
    Wave wave(0);
    wave.Decode(std::make_unique<OggData>(writer::EncodeOggTone(tone)));
    // 64 KiB doubled three times is 524288 bytes, 4912 short of what is needed, so the buffer has
    // to grow a fourth time without losing what it holds.
    EXPECT_EQ(wave.pcmBytes, 3u * 44100u * 4u);
}

TEST(OggDataTest, SeeksAreClampedToTheData) {
    struct Case {
        const char* name;
        uint32_t from;
        int64_t offset;
        int origin;
        uint32_t expected;
    };
    // Targets below 0 land on 0 and targets past the end on 100, one past the last byte. In the
    // INT64_MAX row, adding the offset to position 90 directly would overflow a signed 64-bit
    // value.
    const Case cases[] = {
        {"start", 0, 40, SEEK_SET, 40},
        {"before the start", 50, -5, SEEK_SET, 0},
        {"past the end from the start", 0, 101, SEEK_SET, 100},
        {"back from here", 50, -20, SEEK_CUR, 30},
        {"before the start from here", 10, -20, SEEK_CUR, 0},
        {"past the end from here", 90, 20, SEEK_CUR, 100},
        {"huge from here", 90, INT64_MAX, SEEK_CUR, 100},
        {"the end", 0, 0, SEEK_END, 100},
        {"back from the end", 0, -30, SEEK_END, 70},
        {"past the end from the end", 0, 5, SEEK_END, 100},
    };
    for (const Case& c : cases) {
        OggData ogg(std::vector<uint8_t>(100, 7));
        ogg.position = c.from;
        // A clamped seek still reports success.
        EXPECT_EQ(OggData::Seek(&ogg, c.offset, c.origin), 0) << c.name;
        EXPECT_EQ(ogg.position, c.expected) << c.name;
        EXPECT_EQ(OggData::Tell(&ogg), static_cast<long>(c.expected)) << c.name;
    }
}

TEST(OggDataTest, ReadsStopAtTheEnd) {
    std::vector<uint8_t> bytes(10);
    for (int i = 0; i < 10; ++i) bytes[i] = static_cast<uint8_t>(i);
    OggData ogg(bytes);
    uint8_t out[16] = {};
    EXPECT_EQ(OggData::Read(out, 1, 4, &ogg), 4u);
    EXPECT_EQ(out[3], 3);
    // Four of the ten bytes are already read, so a request for 16 gives the remaining 6 and
    // carries on at value 4.
    EXPECT_EQ(OggData::Read(out, 1, 16, &ogg), 6u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[5], 9);
    EXPECT_EQ(OggData::Read(out, 1, 16, &ogg), 0u);
    OggData::Seek(&ogg, 0, SEEK_SET);
    // The huge count must be held to the 10 bytes there are; out has room for 16.
    EXPECT_EQ(OggData::Read(out, 1, SIZE_MAX, &ogg), 10u);
    EXPECT_EQ(OggData::Read(out, 0, 5, &ogg), 0u);
}

using WaveDeathTest = WaveTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has a second name.
TEST_F(WaveDeathTest, ABadPackedLengthIsACorruptFile) {
    writer::OggTone tone;
    tone.seconds = 0.1f;
    std::vector<uint8_t> ogg = writer::EncodeOggTone(tone);
    // The third value of a pack entry replaces the length written in its record. The three are a
    // negative length, one just past the real data and the largest possible.
    const int32_t lengths[] = {-1, static_cast<int32_t>(ogg.size()) + 2, INT32_MAX};
    for (int32_t length : lengths) {
        writer::WriteSoundPack(writer::kSoundPackPath, {{0, ogg, length}});
        auto wave = PackedWave(kFirstPackData);
        EXPECT_EXIT(wave->Prepare(), ::testing::ExitedWithCode(1), "Corrupt file \\[Content/Sound.mwx\\]")
            << length;
    }
}

// The message names the file that was actually tried: the loose path in one case, the pack in the
// other.
TEST_F(WaveDeathTest, AMissingFileIsFatal) {
    auto loose = LooseWave("Content/none.ogg");
    EXPECT_EXIT(loose->Prepare(), ::testing::ExitedWithCode(1), "File not found \\[Content/none.ogg\\]");
    auto packed = PackedWave(kFirstPackData);
    EXPECT_EXIT(packed->Prepare(), ::testing::ExitedWithCode(1), "File not found \\[Content/Sound.mwx\\]");
}

}  // namespace
