// A recorded run of the sample game's menus, played again in fresh runs.
#include <algorithm>
#include <string>

#include "core/FileStream.h"
#include "e2e/sdl/InputReplay.h"
#include "writer/SaveFile.h"

namespace {

using namespace e2e;

using SampleReplayTest = ReplayFixture;

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SampleReplayTest, TheMenuRunReplayedInFreshRunsEndsTheSameTwice) {
    Player player;
    player.SkipLogos();
    player.WaitForScreen("Menu");
    player.MoveTo(sample::kStartButton);
    player.Press(SDL_SCANCODE_F9);
    player.Click(sample::kStartButton);
    player.WaitForScreen("Play");
    player.Type("Ada");
    player.WaitFor("bar full", [] { return gameVar("$barFull") == "1"; });
    player.Click(sample::kBackButton);
    player.WaitForScreen("Menu");
    player.Click(sample::kOptionsButton);
    player.WaitForScreen("Options");
    player.Click(sample::kMusicDown);
    player.Click(sample::kOptionsBack);
    player.WaitForScreen("Menu");
    player.Click(sample::kQuitButton);

    InputLog input;
    const RunState recorded = Record(player, input);
    ASSERT_TRUE(player.Finished()) << "stuck at: " << player.stuckAt;
    // Not two empty runs alike: the run typed, saved and took a picture.
    EXPECT_TRUE(has(recorded.vars, "game $name=Ada"));
    EXPECT_TRUE(has(recorded.vars, "game $music=70"));
    const writer::Bytes saved = writer::save::SaveFileBytes(
        {{"$name", "Ada", {}}, {"$music", "70", {}}, {"$sound", "80", {}}, {"$full", "0", {}}}, FileStream::kScrambleByte);
    EXPECT_EQ(recorded.save, std::string(saved.data.begin(), saved.data.end()));
    EXPECT_EQ(recorded.screenshots.size(), 1u);
    EXPECT_EQ(recorded.log.find("Error"), std::string::npos) << recorded.log;

    for (const char* which : {"first replay", "second replay"}) {
        InputReplayer replayer(input);
        const RunState replayed = Replay(replayer);
        EXPECT_TRUE(replayer.Finished() && !replayer.late && !replayer.overran) << which;
        ExpectSameRun(recorded, replayed, which);
    }
}

}  // namespace
