// The data file and the overlay packs written out byte by byte in field
// order, so that the reader and the writer are each checked against the
// format itself and not only against each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Wave.h"
#include "support/DataFixture.h"
#include "support/TempContent.h"
#include "writer/DataFile.h"
#include "world/Particle.h"

namespace {

// Offsets are written beside each field; block offsets are the positions
// right after a block's size.
const std::vector<uint8_t> kPacked = {
    0x09, 0x00, 0x00, 0x00,                     //  0 headerSize 9
    0x02, 'H', 'g',                             //  4 userFolder "Hg"
    0x03, 's', '.', 'd',                        //  7 saveFileName "s.d"
    0xEE, 0xEE,                                 // 11 rest of the header
    0x01, 0x00, 0x00, 0x00,                     // 13 groupCount 1
    0x02, 'P', 'l',                             // 17 "Pl"
    0x02, 0x00, 0x00, 0x00,                     // 20 images: 2
    0x01, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xAA,   // 24 present, size 2, block at 29
    0x00,                                       // 31 absent
    0x01, 0x00, 0x00, 0x00,                     // 32 waves: 1, no present bytes
    0x01, 0x00, 0x00, 0x00, 0xBB,               // 36 size 1, block at 40
    0x00, 0x00, 0x00, 0x00,                     // 41 sounds: 0
    0x01, 0x00, 0x00, 0x00,                     // 45 fonts: 1
    0x01, 0x00, 0x00, 0x00, 0x00,               // 49 present, size 0, block at 54
    0xFD, 0xFF, 0xFF, 0xFF,                     // 54 cursors: -3, an empty table
    0x00, 0x00, 0x00, 0x00,                     // 58 tiles: 0
    0x00, 0x00, 0x00, 0x00,                     // 62 objects: 0
    0x00, 0x00, 0x00, 0x00,                     // 66 collisions: 0
    0x01, 0x00, 0x00, 0x00, 0x00,               // 70 particles: 1, absent
    0x01, 0x00, 0x00, 0x00, 0xC1,               // 75 input block, at 79
    0x02, 0x00, 0x00, 0x00, 0xC2, 0xC2,         // 80 game script, at 84
    0x00, 0x00, 0x00, 0x00,                     // 86 level script, empty, at 90
    // the unpacked file ends here, at 90
    0x01, 0x00, 0x00, 0x00,                     // 90 levels: 1
    0x01, 'L', 0x03, 0x00, 0x00, 0x00, 1, 2, 3, // 94 "L", size 3, block at 100
    0x00, 0x00, 0x00, 0x00,                     // 103 GUI files: 0
};
constexpr size_t kUnpackedSize = 90;

// Image 0 listed twice: the later record wins.
const std::vector<uint8_t> kGraphicsPack = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xDD, 0xDD,  // 0: data at 9
    0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xEE,        // 11: data at 20
    0x00,                                                              // 21: end
};

void expectHandOffsets(const Data& d) {
    ASSERT_EQ(d.images.size(), 2u);
    EXPECT_EQ(d.images[0]->blockOffset, 29u);
    EXPECT_EQ(d.images[1], nullptr);
    ASSERT_EQ(d.waves.size(), 1u);
    EXPECT_EQ(d.waves[0]->blockOffset, 40u);
    EXPECT_TRUE(d.sounds.empty());
    ASSERT_EQ(d.fonts.size(), 1u);
    EXPECT_EQ(d.fonts[0]->blockOffset, 54u);
    EXPECT_TRUE(d.cursors.empty());
    EXPECT_TRUE(d.tiles.empty());
    ASSERT_EQ(d.particles.size(), 1u);
    EXPECT_EQ(d.particles[0], nullptr);
    EXPECT_EQ(d.inputBlock, 79u);
    EXPECT_EQ(d.gameScriptBlock, 84u);
    EXPECT_EQ(d.levelScriptBlock, 90u);
    EXPECT_EQ(d.groupNames, std::vector<std::string>{"Pl"});
}

class HandLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { Console::SetLogPath(""); }
    TempContent t;
};

TEST_F(HandLayoutTest, ReaderFollowsThePackedFieldOrder) {
    writer::WriteFile(t.path("Content/Data.mwx"), kPacked);
    writer::WriteFile(t.path("Content/Graphics.mwx"), kGraphicsPack);
    Data d;
    ASSERT_TRUE(d.Init());
    expectHandOffsets(d);
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_EQ(d.levels[0]->name, "L");
    EXPECT_EQ(d.levels[0]->blockOffset, 100u);
    EXPECT_TRUE(d.guis.empty());
    EXPECT_EQ(d.userFolder, t.userFolder("Hg"));
    EXPECT_EQ(d.savePath, t.userFolder("Hg") + "s.d");
    EXPECT_TRUE(d.images[0]->inPack);
    EXPECT_EQ(d.images[0]->packOffset, 20u);
}

TEST_F(HandLayoutTest, ReaderFollowsTheUnpackedFieldOrder) {
    writer::WriteFile(t.path("Content/Data/Data.mw"),
                      std::vector<uint8_t>(kPacked.begin(), kPacked.begin() + kUnpackedSize));
    Data d;
    ASSERT_TRUE(d.Init());
    expectHandOffsets(d);
    EXPECT_TRUE(d.levels.empty());
}

TEST(HandLayout, WriterProducesTheSameBytes) {
    writer::DataFile file;
    writer::Bytes extra;
    extra.u8(0xEE).u8(0xEE);
    file.SetUserFolder("Hg").SetSaveFileName("s.d").SetExtraHeader(extra).AddGroup("Pl");
    file.AddImage(writer::Bytes().u8(0xAA).u8(0xAA));
    file.AddAbsent(writer::Table::Image);
    file.AddWave(writer::Bytes().u8(0xBB));
    file.AddFont(writer::Bytes());
    file.AddAbsent(writer::Table::Particle);
    file.SetInputBlock(writer::Bytes().u8(0xC1));
    file.SetGameScript(writer::Bytes().u8(0xC2).u8(0xC2));
    file.AddLevel("L", writer::Bytes().u8(1).u8(2).u8(3));

    std::vector<uint8_t> expected = kPacked;
    for (int i = 54; i < 58; ++i) expected[i] = 0;  // the writer writes an empty table as 0
    writer::DataLayout layout;
    EXPECT_EQ(file.BuildPacked(&layout).data, expected);
    EXPECT_EQ(layout.of(writer::Table::Image), (std::vector<uint32_t>{29, 0}));
    EXPECT_EQ(layout.of(writer::Table::Wave), std::vector<uint32_t>{40});
    EXPECT_EQ(layout.of(writer::Table::Font), std::vector<uint32_t>{54});
    EXPECT_EQ(layout.inputBlock, 79u);
    EXPECT_EQ(layout.gameScriptBlock, 84u);
    EXPECT_EQ(layout.levelScriptBlock, 90u);
    EXPECT_EQ(layout.levels, std::vector<uint32_t>{100});
    EXPECT_EQ(layout.size, expected.size());
    EXPECT_EQ(layout.countFields,
              (std::vector<uint32_t>{0, 13, 20, 25, 32, 36, 41, 45, 50, 54, 58, 62, 66, 70, 75, 80, 86, 90, 96, 103}));

    EXPECT_EQ(file.BuildUnpacked().data, std::vector<uint8_t>(expected.begin(), expected.begin() + kUnpackedSize));

    writer::Pack pack;
    pack.Add(0, writer::Bytes().u8(0xDD).u8(0xDD)).Add(0, writer::Bytes().u8(0xEE));
    std::vector<uint32_t> dataOffsets;
    EXPECT_EQ(pack.Build(&dataOffsets).data, kGraphicsPack);
    EXPECT_EQ(dataOffsets, (std::vector<uint32_t>{9, 20}));
    pack.SetEndByte(false);
    EXPECT_EQ(pack.Build().data, std::vector<uint8_t>(kGraphicsPack.begin(), kGraphicsPack.end() - 1));
}

TEST(HandLayout, WriterLaysOutLooseLevelAndGuiFiles) {
    TempContent t;
    writer::DataFile file = SmallGame();
    ASSERT_TRUE(file.WriteUnpacked(t.root()));
    EXPECT_EQ(t.read(t.path("Content/Data/Data.mw")).size(), file.BuildUnpacked().size());
    EXPECT_EQ(t.read(t.path("Content/Data/Levels/Level1.mw")), "level one");
    EXPECT_EQ(t.read(t.path("Content/Data/Levels/World/Level2.mw")), "level two");
    EXPECT_EQ(t.read(t.path("Content/Data/Gui/Menu.mw")), "menu");
    EXPECT_FALSE(t.exists("Content/Data.mwx"));
    EXPECT_EQ(writer::DataFile().AddAbsent(writer::Table::Wave), -1);
}

}  // namespace
