// Every prefix of a valid data file and of its packs, and files whose counts
// and sizes are corrupted, must either load or end with the corrupt-file
// line and exit code 1: no crash, no sanitizer report, no hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Random.h"
#include "support/ChildProcess.h"
#include "support/DataFixture.h"
#include "support/TempContent.h"

namespace {

// Everything a start-up does with the data file, and the streams later
// subsystems open on it.
void startUp() {
    // A fresh Data for each run; a corrupt file ends the process inside Init or a later call, so
    // this runs in a child.
    Data d;
    // A missing data file makes Init return false instead of exiting.
    if (!d.Init()) return;
    // The names come from the tables just read, so a damaged name or offset is followed as well.
    // An unpacked file fills neither table, so both loops do nothing there.
    for (const auto& level : d.levels) d.OpenLevelStream(level->name);
    for (const auto& gui : d.guis) d.OpenGuiStream(gui->name);
    d.OpenStreamAt(d.gameScriptBlock);
}

std::vector<uint8_t> prefix(const writer::Bytes& b, size_t n) {
    return std::vector<uint8_t>(b.data.begin(), b.data.begin() + static_cast<long>(n));
}

// The fixture's image table has three slots, 0 to 2, with slot 1 empty. Index 9 therefore lies
// outside it, and its record has to be skipped.
writer::Pack graphicsPack() { return writer::Pack().Add(0, Blob("zero")).Add(2, Blob("two")).Add(9, Blob("x")); }
writer::Pack soundPack() { return writer::Pack().Add(1, Blob("wave one")); }

class DataRobustnessTest : public ::testing::Test {
protected:
    // Puts intact packs in place first, so that a data file which loads also goes through the pack
    // reading.
    void SetUp() override {
        ASSERT_TRUE(graphicsPack().Write(t.path(writer::kGraphicsPack)));
        ASSERT_TRUE(writer::Pack().Add(2, Blob("lang")).Write(t.path(writer::kLanguagePack)));
        ASSERT_TRUE(soundPack().Write(t.path(writer::kSoundPack)));
    }

    // Writes the file, runs a start-up in a child and checks its end.
    void expectLoadsOrCorrupt(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what,
                              bool mustFail) {
        ASSERT_TRUE(writer::WriteFile(t.path(path), bytes));
        // A child process is needed because a corrupt file ends the process with exit code 1,
        // which would stop the test run itself.
        ChildResult r = RunInChild(startUp);
        EXPECT_TRUE(r.LoadedOrCorrupt()) << what << ": " << r.Describe();
        // Without mustFail both ends are accepted. With it, stderr must hold exactly the one line
        // that names the damaged file.
        if (mustFail) {
            EXPECT_EQ(r.exitCode, 1) << what << ": " << r.Describe();
            EXPECT_EQ(r.stderrText, "Error: Corrupt file [" + path + "]\n") << what;
        }
    }

    TempContent t;
};

TEST_F(DataRobustnessTest, EveryPrefixOfThePackedFileIsCorrupt) {
    writer::Bytes full = SmallGame().BuildPacked();
    // Stops one byte short of the full size, since the whole file is the one length that has to
    // load.
    for (size_t n = 0; n < full.size(); ++n)
        expectLoadsOrCorrupt(writer::kPackedDataPath, prefix(full, n), "prefix " + std::to_string(n), true);
    expectLoadsOrCorrupt(writer::kPackedDataPath, full.data, "whole file", false);
    // The check above would also accept a corrupt end, so this one demands a clean start. Without
    // it, a fixture that never loads would satisfy the whole test.
    EXPECT_EQ(RunInChild(startUp).exitCode, 0);
}

TEST_F(DataRobustnessTest, EveryPrefixOfTheUnpackedFileIsCorrupt) {
    writer::DataFile file = SmallGame();
    // Also lays out the loose level and GUI files. The loop then overwrites the data file alone.
    ASSERT_TRUE(file.WriteUnpacked(t.root()));
    writer::Bytes full = file.BuildUnpacked();
    for (size_t n = 0; n < full.size(); ++n)
        expectLoadsOrCorrupt(writer::kUnpackedDataPath, prefix(full, n), "prefix " + std::to_string(n), true);
    expectLoadsOrCorrupt(writer::kUnpackedDataPath, full.data, "whole file", false);
    EXPECT_EQ(RunInChild(startUp).exitCode, 0);
}

TEST_F(DataRobustnessTest, EveryPrefixOfAPackLoadsOrIsCorrupt) {
    // The data file stays whole here, so an error can only come from the pack being cut.
    ASSERT_TRUE(SmallGame().WritePacked(t.root()));
    struct PackCase {
        const char* path;
        writer::Bytes full;
    };
    const PackCase cases[] = {{writer::kGraphicsPack, graphicsPack().Build()},
                              {writer::kSoundPack, soundPack().Build()}};
    for (const PackCase& c : cases) {
        // A prefix that ends between records is a pack without its end byte.
        std::vector<size_t> boundaries = {0};
        std::vector<uint32_t> dataAt;
        (std::string(c.path) == writer::kGraphicsPack ? graphicsPack() : soundPack()).Build(&dataAt);
        for (size_t i = 0; i < dataAt.size(); ++i) {
            // A record is one presence byte, a 4-byte index and a 4-byte size, then its data, so
            // it starts 9 bytes before its data. With data at 9 and 20, the first record ends at
            // 20 - 9 = 11. The last record ends just before the pack's closing byte.
            size_t end = i + 1 < dataAt.size() ? dataAt[i + 1] - 9 : c.full.size() - 1;
            boundaries.push_back(end);
        }
        for (size_t n = 0; n < c.full.size(); ++n) {
            bool atBoundary = std::find(boundaries.begin(), boundaries.end(), n) != boundaries.end();
            std::string what = std::string(c.path) + " prefix " + std::to_string(n);
            // A cut inside a record must be reported as corrupt. A cut at a boundary, or at length
            // 0, must load.
            expectLoadsOrCorrupt(c.path, prefix(c.full, n), what, !atBoundary);
            if (atBoundary) {
                EXPECT_EQ(RunInChild(startUp).exitCode, 0) << what;
            }
        }
        // Restores the whole pack, so that the next case does not fail because of this one.
        ASSERT_TRUE(writer::WriteFile(t.path(c.path), c.full.data));
    }
}

// Each i32 count or size field of the file set to each bad value.
void corruptEveryField(DataRobustnessTest* test, const char* path, const writer::Bytes& full,
                       const std::vector<uint32_t>& fields,
                       const std::function<void(const std::string&, const std::vector<uint8_t>&, const std::string&)>& run) {
    for (uint32_t at : fields) {
        // Counts the bytes that follow the 4-byte field. In a 90-byte file, a field at 86 leaves
        // 0.
        const int32_t left = static_cast<int32_t>(full.size() - at - 4);
        // Takes in the negative values, the largest ones, and the two sides of the file's end:
        // left still fits as a size, left + 1 is one byte too many.
        const int32_t values[] = {-1, INT32_MIN, INT32_MAX, left + 1, left, 0x01000000, 0x7FFFFF00};
        for (int32_t v : values) {
            // Starts from the intact bytes each time, so one field is wrong at a time.
            std::vector<uint8_t> bytes = full.data;
            // Writes the value lowest byte first, as the format stores it: 0x01000000 becomes 00
            // 00 00 01. The cast to unsigned keeps the shift well defined for negative values.
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
            run(path, bytes, "field at " + std::to_string(at) + " = " + std::to_string(v));
        }
    }
}

TEST_F(DataRobustnessTest, CorruptedCountsAndSizesOfThePackedFileLoadOrAreCorrupt) {
    writer::DataLayout layout;
    writer::Bytes full = SmallGame().BuildPacked(&layout);
    // Guards the reach of the test: if the fixture gains or loses a field, this number has to be
    // changed on purpose.
    ASSERT_EQ(layout.countFields.size(), 30u);  // every count and size of the fixture
    corruptEveryField(this, writer::kPackedDataPath, full, layout.countFields,
                      [&](const std::string& p, const std::vector<uint8_t>& b, const std::string& what) {
                          // Not every bad value is an error. A negative table count, for example,
                          // reads as an empty table, so both ends are allowed.
                          expectLoadsOrCorrupt(p, b, what, false);
                      });
}

TEST_F(DataRobustnessTest, CorruptedCountsAndSizesOfTheUnpackedFileLoadOrAreCorrupt) {
    writer::DataFile file = SmallGame();
    ASSERT_TRUE(file.WriteUnpacked(t.root()));
    writer::DataLayout layout;
    writer::Bytes full = file.BuildUnpacked(&layout);
    corruptEveryField(this, writer::kUnpackedDataPath, full, layout.countFields,
                      [&](const std::string& p, const std::vector<uint8_t>& b, const std::string& what) {
                          expectLoadsOrCorrupt(p, b, what, false);
                      });
}

TEST_F(DataRobustnessTest, CorruptedIndicesAndSizesOfAPackLoadOrAreCorrupt) {
    ASSERT_TRUE(SmallGame().WritePacked(t.root()));
    std::vector<uint32_t> dataAt;
    writer::Bytes full = graphicsPack().Build(&dataAt);
    std::vector<uint32_t> fields;
    for (uint32_t d : dataAt) {
        // With data at 9, the index lies at 1 and the size at 5, after the presence byte at 0.
        fields.push_back(d - 8);  // index
        fields.push_back(d - 4);  // size
    }
    corruptEveryField(this, writer::kGraphicsPack, full, fields,
                      [&](const std::string& p, const std::vector<uint8_t>& b, const std::string& what) {
                          expectLoadsOrCorrupt(p, b, what, false);
                      });
}

TEST_F(DataRobustnessTest, RandomByteDamageLoadsOrIsCorrupt) {
    writer::Bytes full = SmallGame().BuildPacked();
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    Random random(2024);
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> bytes = full.data;
        // Changes one to four bytes. A position may be drawn twice or receive the value it already
        // had, so a round may leave the file intact and no failure is demanded.
        int damage = random.Range(1, 4);
        for (int i = 0; i < damage; ++i)
            bytes[static_cast<size_t>(random.GetInt(static_cast<int32_t>(bytes.size()) - 1))] =
                static_cast<uint8_t>(random.GetInt(255));
        expectLoadsOrCorrupt(writer::kPackedDataPath, bytes, "round " + std::to_string(round), false);
    }
}

}  // namespace
