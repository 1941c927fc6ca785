// A recorded run of the sample game's menus, played again in fresh runs.
#include <algorithm>
#include <string>

#include "e2e/sdl/InputReplay.h"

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
    player.MoveTo(sample::kOptionsButton);
    player.Press(SDL_SCANCODE_F9);
    player.Click(sample::kOptionsButton);
    player.WaitForScreen("Options");
    player.Click(sample::kMusicDown);
    player.Click(sample::kOptionsBack);
    player.WaitForScreen("Menu");
    player.Click(sample::kQuitButton);

    InputLog input;
    const RunState recorded = Record(player, input);
    ASSERT_TRUE(player.Finished()) << "stuck at: " << player.stuckAt;
    // Not two empty runs alike: the run changed an option, saved it and
    // took a picture.
    EXPECT_TRUE(has(recorded.vars, "game $music=70"));
    EXPECT_FALSE(recorded.save.empty());
    EXPECT_EQ(recorded.screenshots.size(), 1u);
    EXPECT_EQ(recorded.log.find("Error"), std::string::npos) << recorded.log;

    ExpectReplaysEndAs(input, recorded);
}

}  // namespace
