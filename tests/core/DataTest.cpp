/*
 * Runs Data::Init on real files in a temporary content folder and compares the result with the
 * layout the writer reports. The writer builds a data file and optional overlay packs, Init reads
 * them into tables of records, and the tests look at offsets, getters, streams and the log. Much
 * is checked through Console.txt, whose whole text is compared, so an extra or missing line fails
 * a test. The log path and the environment variables belong to the process, not to a Data object,
 * so tests that change them have to mind what later tests will find.
 */
#include "core/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/Console.h"
#include "core/FileStream.h"
#include "platform/Cursor.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Sound.h"
#include "platform/Wave.h"
#include "support/DataFixture.h"
#include "support/TempContent.h"
#include "world/Collision.h"
#include "world/Object.h"
#include "world/Particle.h"
#include "world/Tile.h"

namespace {

// The lines follow the order in which the tables are read, and each ends in "\r\n" in the log
// file.
const std::string kTableLines =
    "Initialization data...\r\n"
    " - loaded images data\r\n"
    " - loaded waves data\r\n"
    " - loaded sounds data\r\n"
    " - loaded fonts data\r\n"
    " - loaded cursors data\r\n"
    " - loaded tiles data\r\n"
    " - loaded objects data\r\n"
    " - loaded collisions data\r\n"
    " - loaded particles data\r\n";
// The level and GUI lines appear for a packed file alone, because the unpacked file ends before
// those two tables.
const std::string kPackedLog = kTableLines + " - loaded levels pack data\r\n - loaded gui pack data\r\nInit data successfully\r\n";
const std::string kUnpackedLog = kTableLines + "Init data successfully\r\n";

// Writes an empty slot as 0, as the writer's layout does for an absent record, so that the two
// vectors can be compared directly.
template <class T>
std::vector<uint32_t> offsets(const std::vector<std::unique_ptr<T>>& table) {
    std::vector<uint32_t> out;
    for (const auto& r : table) out.push_back(r ? r->blockOffset : 0);
    return out;
}

std::string bytesText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Opens a stream of its own for each call, so a read does not depend on where an earlier one
// stopped.
std::string readBlock(Data& d, uint32_t offset, int32_t n) {
    auto s = d.OpenStreamAt(offset);
    auto bytes = s->ReadBytes(n);
    return std::string(bytes.begin(), bytes.end());
}

class DataTest : public ::testing::Test {
protected:
    // Console keeps its path beyond the life of a Data, so it is cleared here. The next test would
    // otherwise begin with the path of this one's folder.
    void TearDown() override { Console::SetLogPath(""); }
    std::string log(const std::string& folder = "TestGame") const {
        // Reads the file anew on each call, so it shows what has been written up to that moment.
        return t.read(t.userFolder(folder) + "Console.txt");
    }
    // Whatever Print wrote after the start-up lines.
    std::string printed(const std::string& startup = kPackedLog) const { return log().substr(startup.size()); }

    TempContent t;
};

TEST_F(DataTest, PackedFileLoadsEveryTableAtItsBlockOffsets) {
    writer::DataLayout layout;
    // The bytes and the layout come from one build, so the expected offsets belong to exactly this
    // file.
    writer::WriteFile(t.path(writer::kPackedDataPath), SmallGame().BuildPacked(&layout).data);
    Data d;
    ASSERT_TRUE(d.Init());

    EXPECT_TRUE(d.packed);
    EXPECT_EQ(d.dataPath, "Content/Data.mwx");
    EXPECT_EQ(d.groupNames, (std::vector<std::string>{"Player", "Enemies"}));
    EXPECT_EQ(d.groupCount(), 2);
    using writer::Table;
    EXPECT_EQ(offsets(d.images), layout.of(Table::Image));
    EXPECT_EQ(d.images[1], nullptr);
    EXPECT_EQ(offsets(d.waves), layout.of(Table::Wave));
    EXPECT_EQ(offsets(d.sounds), layout.of(Table::Sound));
    // The offset comparison alone would give 0 for an empty slot and for a record with offset 0,
    // so the null is checked as well.
    EXPECT_EQ(d.sounds[0], nullptr);
    EXPECT_EQ(offsets(d.fonts), layout.of(Table::Font));
    EXPECT_EQ(offsets(d.cursors), layout.of(Table::Cursor));
    EXPECT_EQ(offsets(d.tiles), layout.of(Table::Tile));
    EXPECT_EQ(offsets(d.objects), layout.of(Table::Object));
    EXPECT_EQ(offsets(d.collisions), layout.of(Table::Collision));
    EXPECT_EQ(offsets(d.particles), layout.of(Table::Particle));
    EXPECT_EQ(d.particles[1], nullptr);
    EXPECT_EQ(d.inputBlock, layout.inputBlock);
    EXPECT_EQ(d.gameScriptBlock, layout.gameScriptBlock);
    EXPECT_EQ(d.levelScriptBlock, layout.levelScriptBlock);
    ASSERT_EQ(d.levels.size(), 2u);
    EXPECT_EQ(d.levels[1]->name, "World\\Level2.mw");
    EXPECT_EQ(offsets(d.levels), layout.levels);
    ASSERT_EQ(d.guis.size(), 1u);
    EXPECT_EQ(d.guis[0]->name, "Menu.mw");
    EXPECT_EQ(offsets(d.guis), layout.guis);

    // No record has read its block at start-up.
    for (const auto& image : d.images) {
        if (image) {
            EXPECT_FALSE(image->loaded);
        }
    }
    // Reading the offset must not load the block. The reads below go through streams and not
    // through the records.
    EXPECT_FALSE(d.fonts[0]->loaded);

    EXPECT_EQ(readBlock(d, d.images[2]->blockOffset, 6), "image2");
    EXPECT_EQ(readBlock(d, d.gameScriptBlock, 11), "game script");
    EXPECT_EQ(readBlock(d, d.levels[0]->blockOffset, 9), "level one");
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataTest, UnpackedFileLoadsTheTablesAndUsesLooseLevelAndGuiFiles) {
    writer::DataLayout layout;
    writer::DataFile file = SmallGame();
    ASSERT_TRUE(file.WriteUnpacked(t.root()));
    // Writing to disk gives no layout, so the same file is built once more just to get the
    // offsets.
    file.BuildUnpacked(&layout);
    Data d;
    ASSERT_TRUE(d.Init());

    EXPECT_FALSE(d.packed);
    EXPECT_EQ(d.dataPath, "Content/Data/Data.mw");
    EXPECT_EQ(offsets(d.images), layout.of(writer::Table::Image));
    EXPECT_EQ(offsets(d.particles), layout.of(writer::Table::Particle));
    EXPECT_EQ(d.levelScriptBlock, layout.levelScriptBlock);
    // The loose files exist on disk, yet the tables stay empty: an unpacked game opens a level by
    // its name when asked.
    EXPECT_TRUE(d.levels.empty());
    EXPECT_TRUE(d.guis.empty());
    EXPECT_EQ(log(), kUnpackedLog);

    auto level = d.OpenLevelStream("World\\Level2.mw");  // "\" separators in content names
    ASSERT_TRUE(level);
    EXPECT_EQ(bytesText(level->ReadBytes(9)), "level two");
    auto gui = d.OpenGuiStream("Menu.mw");
    ASSERT_TRUE(gui);
    // The stream covers the loose file alone, and "menu" has 4 bytes.
    EXPECT_EQ(gui->size, 4);
    // Opening streams that exist adds no line to the log.
    EXPECT_EQ(log(), kUnpackedLog);
}

TEST_F(DataTest, LogHoldsExactlyTheProgressLinesAndThePreviousLogIsGone) {
    SmallGame().WritePacked(t.root());
    // Has to be on disk before Init, which is what must replace it.
    t.write("home/TestGame/Console.txt", "a line of the previous run\r\n");
    {
        Data d;
        ASSERT_TRUE(d.Init());
        EXPECT_EQ(d.consolePath, t.userFolder("TestGame") + "Console.txt");
        EXPECT_EQ(Console::LogPath(), d.consolePath);
    }
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataTest, PackedFileIsPreferredAndLooseFilesAreIgnored) {
    // Differs from the packed file in its folder, a fourth image and an extra level, so reading
    // any of these from the loose file would show.
    writer::DataFile loose = SmallGame();
    loose.SetUserFolder("LooseGame");
    loose.AddImage(Blob("extra"));
    loose.AddLevel("OnlyLoose.mw", Blob("x"));
    ASSERT_TRUE(loose.WriteUnpacked(t.root()));
    ASSERT_TRUE(SmallGame().WritePacked(t.root()));

    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_TRUE(d.packed);
    // The packed fixture has three images, the loose one four.
    EXPECT_EQ(d.images.size(), 3u);
    EXPECT_FALSE(t.exists("home/LooseGame"));
    EXPECT_EQ(d.OpenLevelStream("OnlyLoose.mw"), nullptr);
    // One failed open leaves two lines, first from the search for the name and then from the open
    // itself.
    EXPECT_EQ(printed(), "Can't find level [OnlyLoose.mw]\r\nCan't load level with file[OnlyLoose.mw]\r\n");
}

TEST_F(DataTest, GettersPrintTheirMessageAndGiveNothingForAnEmptySlotMinusOneAndCount) {
    SmallGame().WritePacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    struct Case {
        const char* kind;
        std::function<bool(int32_t)> get;  // true when a record came back
        int32_t count;
        int32_t emptySlot;  // -1: the table has none
    };
    // Each lambda turns its getter's pointer into a bool, so that getters with different return
    // types fit one table.
    const Case cases[] = {
        {"Image", [&](int32_t i) { return d.GetImage(i) != nullptr; }, 3, 1},
        {"Wave", [&](int32_t i) { return d.GetWave(i) != nullptr; }, 2, -1},
        {"Sound", [&](int32_t i) { return d.GetSound(i) != nullptr; }, 2, 0},
        {"Font", [&](int32_t i) { return d.GetFont(i) != nullptr; }, 2, 1},
        {"CursorData", [&](int32_t i) { return d.GetCursorData(i) != nullptr; }, 1, -1},
        {"TileData", [&](int32_t i) { return d.GetTileData(i) != nullptr; }, 1, -1},
        {"ObjectData", [&](int32_t i) { return d.GetObjectData(i) != nullptr; }, 1, -1},
        {"CollisionData", [&](int32_t i) { return d.GetCollisionData(i) != nullptr; }, 1, -1},
        {"ParticleData", [&](int32_t i) { return d.GetParticleData(i) != nullptr; }, 2, 1},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Valid indices run from 0 to count - 1, so count itself is the first one past the end.
        // The two extremes would expose a check that does arithmetic on the index before comparing
        // it.
        std::vector<int32_t> bad = {-1, c.count, INT32_MIN, INT32_MAX};
        if (c.emptySlot >= 0) bad.push_back(c.emptySlot);
        for (int32_t index : bad) {
            EXPECT_FALSE(c.get(index)) << index;
            // Built in the order of the calls, because the log is appended to in that order.
            expected += std::string("Can't load ") + c.kind + " with index[" + std::to_string(index) + "]\r\n";
        }
    }
    // Comparing the whole text at the end also shows that no call printed a second line.
    EXPECT_EQ(printed(), expected);
}

TEST_F(DataTest, ImagesAndWavesCountTheirUsersAndLoadNothing) {
    SmallGame().WritePacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    Image* first = d.GetImage(2);
    ASSERT_NE(first, nullptr);
    // The same record comes back each time, and each request counts, even when nobody keeps the
    // pointer: three calls make a useCount of 3.
    EXPECT_EQ(d.GetImage(2), first);
    EXPECT_EQ(d.GetImage(2), first);
    EXPECT_EQ(first->useCount, 3);
    EXPECT_FALSE(first->loaded);
    EXPECT_EQ(d.images[0]->useCount, 0);
    d.GetImage(1);  // an empty slot counts for nobody
    // Image 0 was never requested and image 2 three times, so 0 + 3 shows that the failed request
    // reached neither neighbour.
    EXPECT_EQ(d.images[0]->useCount + d.images[2]->useCount, 3);

    Wave* wave = d.GetWave(1);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(d.GetWave(1), wave);
    EXPECT_EQ(wave->useCount, 2);
    EXPECT_FALSE(wave->loaded);
    EXPECT_EQ(d.waves[0]->useCount, 0);
}

TEST_F(DataTest, HeaderLargerThanItsTwoTextsIsSkippedBySize) {
    writer::DataFile file = SmallGame();
    writer::Bytes extra;
    // These bytes follow the two texts inside the header. The reader has to jump to the end given
    // by the header size; reading on from the texts would take the 77 for the group count.
    extra.i32(77).text("future header field").u8(0xFF);
    file.SetExtraHeader(extra);
    writer::DataLayout layout;
    writer::WriteFile(t.path(writer::kPackedDataPath), file.BuildPacked(&layout).data);
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.groupNames, (std::vector<std::string>{"Player", "Enemies"}));
    EXPECT_EQ(offsets(d.images), layout.of(writer::Table::Image));
    EXPECT_EQ(offsets(d.guis), layout.guis);
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataTest, FindLevelAndFindGuiAreExactAndCaseSensitive) {
    SmallGame().WritePacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    ASSERT_NE(d.FindLevel("Level1.mw"), nullptr);
    EXPECT_EQ(d.FindLevel("Level1.mw")->name, "Level1.mw");
    EXPECT_NE(d.FindLevel("World\\Level2.mw"), nullptr);
    EXPECT_NE(d.FindGui("Menu.mw"), nullptr);
    // The lookup takes neither another case nor a name without its extension, and the last one
    // shows that a level's name is not found among the GUI files.
    EXPECT_EQ(d.FindLevel("level1.mw"), nullptr);
    EXPECT_EQ(d.FindLevel("Level1"), nullptr);
    EXPECT_EQ(d.FindGui("menu.mw"), nullptr);
    EXPECT_EQ(d.FindGui("Level1.mw"), nullptr);
    // The successful lookups print nothing, so the log holds just the four failures.
    EXPECT_EQ(printed(),
              "Can't find level [level1.mw]\r\nCan't find level [Level1]\r\n"
              "Can't find gui [menu.mw]\r\nCan't find gui [Level1.mw]\r\n");
}

TEST_F(DataTest, PackedStreamsStartAtTheNamedBlockOrAreNullWithBothMessages) {
    SmallGame().WritePacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    auto level = d.OpenLevelStream("World\\Level2.mw");
    ASSERT_TRUE(level);
    // The stream is opened on the whole data file, so its position is the block's offset from the
    // start of that file and not 0.
    EXPECT_EQ(level->Tell(), static_cast<int32_t>(d.levels[1]->blockOffset));
    EXPECT_EQ(bytesText(level->ReadBytes(9)), "level two");
    auto gui = d.OpenGuiStream("Menu.mw");
    ASSERT_TRUE(gui);
    EXPECT_EQ(gui->Tell(), static_cast<int32_t>(d.guis[0]->blockOffset));

    // The GUI is asked for before the level, and the expected log lines below depend on that
    // order.
    EXPECT_EQ(d.OpenGuiStream("Nope.mw"), nullptr);
    EXPECT_EQ(d.OpenLevelStream("Nope.mw"), nullptr);
    EXPECT_EQ(printed(),
              "Can't find gui [Nope.mw]\r\nCan't load gui with file[Nope.mw]\r\n"
              "Can't find level [Nope.mw]\r\nCan't load level with file[Nope.mw]\r\n");
}

TEST_F(DataTest, MissingLooseLevelOrGuiFileIsFatal) {
    SmallGame().WriteUnpacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    // EXPECT_EXIT runs the call in a child process, so the exit leaves this process and its Data
    // intact for the next check.
    EXPECT_EXIT(d.OpenLevelStream("Missing.mw"), ::testing::ExitedWithCode(1),
                "^Error: File not found \\[Content/Data/Levels/Missing.mw\\]\n$");
    EXPECT_EXIT(d.OpenGuiStream("Missing.mw"), ::testing::ExitedWithCode(1),
                "^Error: File not found \\[Content/Data/Gui/Missing.mw\\]\n$");
    // Both children appended to the same log file on disk, so the parent finds their two lines
    // there, in order.
    EXPECT_EQ(printed(kUnpackedLog),
              "Error: File not found [Content/Data/Levels/Missing.mw]\r\n"
              "Error: File not found [Content/Data/Gui/Missing.mw]\r\n");
}

TEST_F(DataTest, UserFolderHoldsTheLogAndTheSaveFile) {
    SmallGame().WritePacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.userFolder, t.userFolder("TestGame"));
    EXPECT_EQ(d.savePath, t.userFolder("TestGame") + "Save.dat");
    t.write("home/TestGame/Save.dat", "saved");
    d.DeleteSaveFile();
    EXPECT_FALSE(t.exists("home/TestGame/Save.dat"));
    // A missing save file is no error, so a caller need not check for it first.
    d.DeleteSaveFile();  // already gone: nothing happens
}

TEST_F(DataTest, MissingLocalFolderIsCreatedLevelByLevel) {
    // Points several folders deep below the root, so making the last folder alone would not be
    // enough.
    setenv("XDG_DATA_HOME", (t.root() + "/deep/er/share").c_str(), 1);
    SmallGame().WritePacked(t.root());
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_TRUE(t.exists("deep/er/share/TestGame/Console.txt"));
}

// The game goes on without a user folder, but says once on stderr that
// nothing will be logged or saved.
TEST_F(DataTest, AUserFolderThatCannotBeMadeIsSaidOnStderrAndTheGameGoesOn) {
    // A regular file in the place of a folder makes creation below it fail whatever rights the
    // user has, which a write-protected folder would not do for root.
    t.write("blocker", "a file where the local folder should be");
    setenv("XDG_DATA_HOME", (t.root() + "/blocker/share").c_str(), 1);
    SmallGame().WritePacked(t.root());
    Data d;
    // Capturing has to begin before Init, since the message is printed during it.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Can't make the user folder [" + t.root() +
                  "/blocker/share/TestGame/]: no log and no save file can be written\n");
    // An empty path means that nothing is logged. The save path is still set below, though its
    // folder does not exist.
    EXPECT_EQ(Console::LogPath(), "");
    EXPECT_EQ(d.savePath, t.root() + "/blocker/share/TestGame/Save.dat");
    EXPECT_NE(d.gameScriptBlock, 0u);  // the data file was read all the same
}

TEST_F(DataTest, NamesFromContentBecomeOneSafePathComponent) {
    struct Case {
        std::string folder, save;
        std::string expectFolder, expectSave;
    };
    // Separators are dropped and the rest is joined: "../../outside" gives "....outside", which is
    // a plain name. If the result is empty, "." or "..", a default name takes its place, so a lone
    // "/" as save name gives "Save.dat". Three dots are an ordinary name and stay. The text with a
    // zero byte passes its length of 8, since the string would otherwise end at that byte.
    const Case cases[] = {
        {"../../outside", "../Save.dat", "....outside", "..Save.dat"},
        {"a/b\\c", "x\\y", "abc", "xy"},
        {"..", ".", "Murkwell", "Save.dat"},
        {"", "/", "Murkwell", "Save.dat"},
        {std::string("nul\0byte", 8), "s", "nulbyte", "s"},
        {"...", "Save 1.dat", "...", "Save 1.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " / " + c.save);
        // A folder of its own for each case. Two cases end in the same default name, and a log
        // left by the first would satisfy the check of the second.
        TempContent local;
        writer::DataFile file = SmallGame();
        file.SetUserFolder(c.folder).SetSaveFileName(c.save);
        file.WritePacked(local.root());
        Data d;
        ASSERT_TRUE(d.Init());
        EXPECT_EQ(d.userFolder, local.userFolder(c.expectFolder));
        EXPECT_EQ(d.savePath, local.userFolder(c.expectFolder) + c.expectSave);
        EXPECT_TRUE(local.exists("home/" + c.expectFolder + "/Console.txt"));
        // Cleared inside the loop, before this case's folder object goes out of scope; TearDown
        // runs only after the last case.
        Console::SetLogPath("");
    }
}

TEST_F(DataTest, LocalFolderComesFromXdgThenHomeThenTheWorkingDirectory) {
    const char* oldHome = std::getenv("HOME");
    // Copies the text, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable. The old pointer is later used just to tell whether HOME was set.
    std::string home = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(Data::LocalAppDataFolder(), "/x/data");
    // An empty XDG_DATA_HOME counts as unset, so HOME decides, with "/.local/share" added to it.
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(Data::LocalAppDataFolder(), "/h/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Data::LocalAppDataFolder(), "/h/.local/share");
    unsetenv("HOME");
    // With neither variable set, the folder is the working directory, written as ".".
    EXPECT_EQ(Data::LocalAppDataFolder(), ".");
    if (oldHome) setenv("HOME", home.c_str(), 1);

    // Without any of them, the user folder lands in the working directory.
    unsetenv("XDG_DATA_HOME");
    // HOME may have been restored just above, so it has to be removed again for the second half.
    unsetenv("HOME");
    SmallGame().WritePacked(t.root());
    {
        Data d;
        ASSERT_TRUE(d.Init());
    }
    EXPECT_TRUE(t.exists("TestGame/Console.txt"));
    // HOME belongs to the whole test process, so later tests must find it as it was. If it was not
    // set at the start, it is unset already.
    if (oldHome) setenv("HOME", home.c_str(), 1);
}

TEST_F(DataTest, MissingDataFileFailsInitWithALineOnStderrAndNoFolder) {
    // The base fixture writes no data file, so both places are empty here.
    Data d;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.Init());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Data file not found [Content/Data.mwx] or [Content/Data/Data.mw]\n");
    // The user folder's name is stored in the data file. Without one there is no name to make a
    // folder from and no place for a log.
    EXPECT_TRUE(Console::LogPath().empty());
    EXPECT_FALSE(t.exists("home/TestGame"));
}

TEST(DataDeathTest, HeaderSmallerThanItsTextsIsCorrupt) {
    TempContent t;
    writer::Bytes file;
    // The header claims 3 bytes, but each text takes a length byte and 8 characters, so the two
    // need 18. Jumping to the claimed end would mean going backwards.
    file.i32(3).text("TestGame").text("Save.dat");
    t.write("Content/Data.mwx", std::string(file.data.begin(), file.data.end()));
    Data d;
    EXPECT_EXIT(d.Init(), ::testing::ExitedWithCode(1), "^Error: Corrupt file \\[Content/Data.mwx\\]\n$");
}

// Overlay packs.

class DataPackTest : public DataTest {
protected:
    // Writes the packed game before each test. The tests then add their packs and must do so
    // before Init, which reads them.
    void SetUp() override { SmallGame().WritePacked(t.root()); }
    void writePack(const char* path, const writer::Pack& pack) { ASSERT_TRUE(pack.Write(t.path(path))); }
    // Gives the offset of each record's data in the order of the Add calls, which need not be the
    // order of the image indices.
    std::vector<uint32_t> pack(const writer::Pack& p) {
        std::vector<uint32_t> offsets;
        p.Build(&offsets);
        return offsets;
    }
};

TEST_F(DataPackTest, ImagePackMovesListedImagesIntoIt) {
    writer::Pack graphics;
    graphics.Add(2, Blob("packed image two")).Add(0, Blob("zero"));
    writePack(writer::kGraphicsPack, graphics);
    Data d;
    ASSERT_TRUE(d.Init());
    // Image 2 was added first, so at[0] is its offset and at[1] is that of image 0.
    auto at = pack(graphics);
    EXPECT_TRUE(d.images[2]->inPack);
    EXPECT_EQ(d.images[2]->packOffset, at[0]);
    EXPECT_TRUE(d.images[0]->inPack);
    EXPECT_EQ(d.images[0]->packOffset, at[1]);
    EXPECT_EQ(d.images[2]->blockOffset, offsets(d.images)[2]);  // the data file's own offset stays
    // The image pack speaks for images alone, so the wave with the same index 0 stays untouched.
    EXPECT_FALSE(d.waves[0]->inSoundPack);
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataPackTest, LanguagePackWinsOverGraphicsPack) {
    writer::Pack graphics, language;
    graphics.Add(0, Blob("graphics zero")).Add(2, Blob("graphics two"));
    language.Add(2, Blob("language two"));
    writePack(writer::kGraphicsPack, graphics);
    writePack(writer::kLanguagePack, language);
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.images[0]->packOffset, pack(graphics)[0]);
    // Image 2 is in both packs and must take the language pack's offset, while image 0 is in the
    // graphics pack alone and keeps that one.
    EXPECT_EQ(d.images[2]->packOffset, pack(language)[0]);
    EXPECT_TRUE(d.images[2]->inPack);
}

TEST_F(DataPackTest, AbsentPacksChangeNothingAndPrintNothing) {
    Data d;
    ASSERT_TRUE(d.Init());
    for (const auto& image : d.images)
        if (image) {
            EXPECT_FALSE(image->inPack);
            EXPECT_EQ(image->packOffset, 0u);
        }
    for (const auto& wave : d.waves) EXPECT_FALSE(wave->inSoundPack);
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataPackTest, RecordsForIndicesOutsideTheTableOrEmptySlotsAreSkippedWithTheirData) {
    writer::Pack graphics;
    // The table has slots 0 to 2 and slot 1 is empty, so four of the five records have no image.
    // Each one's data must still be stepped over, or the reader would take data bytes for the next
    // record and miss image 2.
    graphics.Add(-1, Blob("negative")).Add(3, Blob("one past")).Add(INT32_MAX, Blob("far"))
        .Add(1, Blob("empty slot")).Add(2, Blob("kept"));
    writePack(writer::kGraphicsPack, graphics);
    writer::Pack sound;
    // There are two waves, so index 2 is the first one past the end. The valid record comes after
    // it.
    sound.Add(2, Blob("no such wave")).Add(1, Blob("wave one"));
    writePack(writer::kSoundPack, sound);
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.images[1], nullptr);
    EXPECT_FALSE(d.images[0]->inPack);
    EXPECT_TRUE(d.images[2]->inPack);
    // Index 4 is the fifth record, the one reached by passing the four skipped ones.
    EXPECT_EQ(d.images[2]->packOffset, pack(graphics)[4]);
    EXPECT_FALSE(d.waves[0]->inSoundPack);
    EXPECT_TRUE(d.waves[1]->inSoundPack);
    EXPECT_EQ(d.waves[1]->packOffset, pack(sound)[1]);
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataPackTest, PackWithoutItsEndByteEndsAtTheEndOfTheFile) {
    writer::Pack graphics, sound;
    // Without the closing byte, the file's end has to end the pack right after the last record's
    // data.
    graphics.Add(0, Blob("zero")).Add(2, Blob("two")).SetEndByte(false);
    sound.Add(0, Blob("wave zero")).SetEndByte(false);
    writePack(writer::kGraphicsPack, graphics);
    writePack(writer::kSoundPack, sound);
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.images[0]->packOffset, pack(graphics)[0]);
    EXPECT_EQ(d.images[2]->packOffset, pack(graphics)[1]);
    EXPECT_TRUE(d.waves[0]->inSoundPack);
    EXPECT_EQ(d.waves[0]->packOffset, pack(sound)[0]);
    EXPECT_EQ(log(), kPackedLog);
}

TEST_F(DataPackTest, EmptyPackAndBytesAfterTheEndByteAreIgnored) {
    // A file of no bytes is a pack without records and not a corrupt one.
    t.write(writer::kGraphicsPack, "");
    writer::Bytes language = writer::Pack().Add(2, Blob("two")).Build();
    // If it were read, this record would claim 999 bytes of data for image 0 that are not there,
    // and Init would end with a corrupt file.
    language.u8(1).i32(0).i32(999);  // after the end byte: never read
    writer::WriteFile(t.path(writer::kLanguagePack), language.data);
    Data d;
    ASSERT_TRUE(d.Init());
    EXPECT_TRUE(d.images[2]->inPack);
    EXPECT_FALSE(d.images[0]->inPack);
}

TEST_F(DataPackTest, RecordCutShortIsCorrupt) {
    // With the end byte left out, the last byte is part of the data. Dropping it leaves 3 of the 4
    // bytes that the size promises.
    writer::Bytes graphics = writer::Pack().Add(0, Blob("zero")).SetEndByte(false).Build();
    graphics.data.pop_back();
    writer::WriteFile(t.path(writer::kGraphicsPack), graphics.data);
    Data d;
    EXPECT_EXIT(d.Init(), ::testing::ExitedWithCode(1), "^Error: Corrupt file \\[Content/Graphics.mwx\\]\n$");
    // Skips the log up to where the success line would begin. The error stands in its place, so
    // the packs are read after all the tables and before success is reported.
    EXPECT_EQ(log().substr(kPackedLog.size() - std::string("Init data successfully\r\n").size()),
              "Error: Corrupt file [Content/Graphics.mwx]\r\n");
}

}  // namespace
