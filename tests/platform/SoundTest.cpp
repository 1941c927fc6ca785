#include "platform/Sound.h"

#include <gtest/gtest.h>

#include "core/Data.h"
#include "core/Globals.h"
#include "platform/AudioFixtures.h"
#include "support/TempContent.h"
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
    Sound& sound = AddSound(writer::Bytes().i32(100000).i32(0));
    records.Install(data);
    EXPECT_EXIT(sound.Load(), ::testing::ExitedWithCode(1), "Corrupt file \\[records.bin\\]");
}

}  // namespace
