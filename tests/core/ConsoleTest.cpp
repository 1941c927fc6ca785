/*
 * Checks what the console writes to its log file and to stderr, how an error ends the program, and
 * how the console's font is loaded. Each test logs into a temporary folder and reads the file
 * back. The log path and g_data are shared by the whole program, so the fixture resets both after
 * each test.
 */
#include "core/Console.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Data.h"
#include "core/Globals.h"
#include "support/DataFixture.h"
#include "support/TempContent.h"

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { Console::SetLogPath(t.path("Console.txt")); }
    // A test may point g_data at a Data of its own, which lives no longer than the test body.
    void TearDown() override {
        Console::SetLogPath("");
        g_data = nullptr;
    }
    std::string log() const { return t.read(t.path("Console.txt")); }

    TempContent t;
};

TEST_F(ConsoleTest, PrintAppendsTheFormattedMessageAndCrLfOnly) {
    Console::Print("Can't find var [%s]", "$lives");
    EXPECT_EQ(log(), "Can't find var [$lives]\r\n");
}

TEST_F(ConsoleTest, LinesAppearInCallOrderAsSoonAsEachCallReturns) {
    Console::LogLine("Initialization data...");
    // Reading between the two calls shows that a line does not wait in a buffer for the next one.
    EXPECT_EQ(log(), "Initialization data...\r\n");
    Console::Print("Can't load Image with index[%d]", 7);
    EXPECT_EQ(log(), "Initialization data...\r\nCan't load Image with index[7]\r\n");
}

TEST_F(ConsoleTest, MessagesAreCutAt255Characters) {
    const std::string exact(255, 'e');
    const std::string longer(300, 'l');
    Console::Print("%s", exact.c_str());
    Console::LogLine("%s", longer.c_str());
    // The line end is added after the cut, so it survives: 255 characters plus two.
    EXPECT_EQ(log(), exact + "\r\n" + longer.substr(0, 255) + "\r\n");
}

TEST_F(ConsoleTest, LinesBeforeTheLogPathIsSetAreLost) {
    Console::SetLogPath("");
    testing::internal::CaptureStderr();
    Console::Print("lost");
    Console::LogLine("lost too");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(t.exists("Console.txt"));
}

TEST_F(ConsoleTest, UnwritableLogLosesTheLineQuietly) {
    // The folder does not exist, so the log cannot be opened.
    Console::SetLogPath(t.path("no/such/folder/Console.txt"));
    testing::internal::CaptureStderr();
    Console::Print("lost");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ConsoleTest, ErrorAppendsTheErrorLineEchoesItAndExitsWithOne) {
    Console::Print("before");
    // The exit happens in a child process, so the test goes on and can read what the child added
    // to the log. The echo on stderr ends in a bare newline, the logged line in CR LF.
    EXPECT_EXIT(Console::Error("File not found [%s]", "Content/Data/Levels/x.mw"), ::testing::ExitedWithCode(1),
                "^Error: File not found \\[Content/Data/Levels/x.mw\\]\n$");
    EXPECT_EQ(log(), "before\r\nError: File not found [Content/Data/Levels/x.mw]\r\n");
}

TEST_F(ConsoleTest, ErrorWithoutALogStillExitsWithOne) {
    Console::SetLogPath("");
    EXPECT_EXIT(Console::Error("Corrupt file [%s]", "a"), ::testing::ExitedWithCode(1), "^Error: Corrupt file \\[a\\]\n$");
}

TEST_F(ConsoleTest, LongErrorIsCutLikeAnyMessage) {
    const std::string longer(400, 'x');
    EXPECT_EXIT(Console::Error("%s", longer.c_str()), ::testing::ExitedWithCode(1), "Error: x+\n$");
    // The limit applies to the message without its prefix: 7 + 255 = 262 characters. The pattern
    // above accepts any number of x, so the exact length is checked here.
    EXPECT_EQ(log(), "Error: " + std::string(255, 'x') + "\r\n");
}

TEST_F(ConsoleTest, InitWithoutAFontIndexLoadsNothingAndPrintsNothing) {
    Console console;
    // -1 stands for no font, and Init succeeds without one.
    EXPECT_EQ(console.fontIndex, -1);
    EXPECT_TRUE(console.Init());
    EXPECT_EQ(console.font, nullptr);
    EXPECT_FALSE(t.exists("Console.txt"));
}

TEST_F(ConsoleTest, InitWithAFontIndexBeyondTheTablePrintsAndStillSucceeds) {
    SmallGame().WritePacked(t.root());
    Data data;
    ASSERT_TRUE(data.Init());
    g_data = &data;
    // Whatever the log holds after startup is kept, so that the last check compares just the lines
    // added by the two Init calls.
    const std::string startup = t.read(data.consolePath);

    Console console;
    console.fontIndex = 5;
    EXPECT_TRUE(console.Init());
    EXPECT_EQ(console.font, nullptr);
    console.fontIndex = 1;  // an absent font
    EXPECT_TRUE(console.Init());
    EXPECT_EQ(console.font, nullptr);
    EXPECT_EQ(t.read(data.consolePath).substr(startup.size()),
              "Can't load Font with index[5]\r\nCan't load Font with index[1]\r\n");
}

}  // namespace
