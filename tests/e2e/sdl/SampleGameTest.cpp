// The sample game's menus end to end, played through SampleHarness.h.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "core/FileStream.h"
#include "e2e/sdl/SampleHarness.h"
#include "gui/GuiCounter.h"
#include "gui/GuiElements.h"
#include "gui/GuiProgress.h"
#include "gui/GuiText.h"
#include "platform/Audio.h"
#include "platform/Cursor.h"
#include "platform/SoundBuffer.h"
#include "platform/Window.h"
#include "writer/SaveFile.h"

namespace {

using namespace e2e;

using SampleGameTest = SampleGameFixture;

// The steps are only queued here and play inside Run(), so their lambdas fill the captured locals
// later and the expectations have to follow it. Both runs share the fixture's folder, which is how
// the second finds what the first saved.
TEST_F(SampleGameTest, PlaysFromTheLogosThroughEveryScreenAndKeepsTheName) {
    Player first;
    struct Seen {
        std::string greeting, continueState, barValue, score, icons, typed, musicAfter, firstScore, typedAtStart;
        std::string heading;
        float musicVolume = -1;
        bool musicLoops = false, starSlidIn = false, starSpins = false, vsync = false;
        bool cursorOverLogos = true, cursorOnMenu = false;
        int clicksPlaying = 0;
    } seen;
    first.WaitForScreen("Logos");
    // Read before SkipLogos() because the cursor must be seen hidden while the logos are still up.
    first.Do("cursor over the logos", [&] { seen.cursorOverLogos = g_cursor->visible; });
    first.SkipLogos();
    first.WaitForScreen("Menu");
    first.Do("cursor on the menu", [&] {
        seen.cursorOnMenu = g_cursor->visible;
        seen.vsync = g_window->vsync;
    });
    first.Do("greeting", [&] {
        // element() gives null for a missing id or another type. The string then stays empty and
        // fails its expectation after the run, instead of crashing in the middle of it.
        if (GuiText* t = element<GuiText>(3)) seen.greeting = t->text;
        if (GuiButton* b = element<GuiButton>(4)) seen.continueState = std::to_string(b->state);
        seen.musicLoops = g_audio->music && g_audio->music->loop;
    });
    // The cursor over Start, then a screenshot of the menu.
    first.MoveTo(sample::kStartButton);
    // The shot is later checked for a lighter Start button, so the hover look has to be in place
    // before F9.
    first.Wait(10);
    first.Press(SDL_SCANCODE_F9);
    // A key typed on the menu is not the name's first letter.
    first.Type("x");
    first.Click(sample::kNameButton);
    // Counted straight after the click, while the sound is still in the playing list.
    first.Do("click sound", [&] {
        for (auto* n = g_audio->sounds.head; n; n = n->next) ++seen.clicksPlaying;
    });
    // Not WaitForScreen(), which would add three frames. A player takes one step a frame, so the
    // next step reads the score in the frame after this one sees the screen.
    first.WaitFor("name screen", [] { return screenName() == "Play"; });
    first.Do("first frame", [&] {
        if (GuiCounter* c = element<GuiCounter>(6)) seen.firstScore = c->text;
        if (GuiText* t = element<GuiText>(2)) seen.heading = t->text;
    });
    // These are the three frames WaitForScreen() would have waited. The field is then read before
    // any letter of the name is sent, so a leftover "x" would show.
    first.Wait(3);
    first.Do("field", [&] {
        if (GuiTextInput* in = element<GuiTextInput>(4)) seen.typedAtStart = in->text;
    });
    // Each letter takes four frames: down, wait, up, wait. The key event uses the lower-case key,
    // and the capital A comes from the text event alone.
    first.Type("Ada");
    // gameVar() gives "(none)" until the variable exists, so this simply keeps waiting. If the bar
    // never fills, the run is stopped after kMaxFrames and stuckAt names this step.
    first.WaitFor("bar full", [] { return gameVar("$barFull") == "1"; });
    first.Wait(50);  // the bar and the score catch up with their targets
    first.Do("bar", [&] {
        // The cast drops the fraction, so a bar still at 99.9 reads 99 and fails.
        if (GuiProgress* p = element<GuiProgress>(7)) seen.barValue = std::to_string(static_cast<int>(p->value));
        if (GuiCounter* c = element<GuiCounter>(6)) seen.score = c->text;
        if (GuiElements* r = element<GuiElements>(8)) {
            int n = 0;
            for (auto* node = r->shown.head; node; node = node->next) ++n;
            seen.icons = std::to_string(n);
        }
        if (GuiTextInput* in = element<GuiTextInput>(4)) seen.typed = in->text;
        if (GuiImage* star = element<GuiImage>(10)) {
            // Compared exactly: the tweens must land on their end values, not merely near them.
            seen.starSlidIn = star->x == 380.0f && star->y == -250.0f && star->colour.a == 1.0f;
            // Zero would mean the star never turned, and 360 or more that its angle is not wrapped
            // within one turn.
            seen.starSpins = star->rotation > 0.0f && star->rotation < 360.0f;
        }
    });
    first.Click(sample::kBackButton);
    first.WaitForScreen("Menu");
    first.Click(sample::kOptionsButton);
    first.WaitForScreen("Options");
    // One click takes the music from 80 to 70. The audio volume is the same value as a fraction,
    // 0.7.
    first.Click(sample::kMusicDown);
    first.Do("volume", [&] {
        seen.musicAfter = gameVar("$music");
        seen.musicVolume = g_audio->musicVolume;
    });
    first.Click(sample::kOptionsBack);
    first.WaitForScreen("Menu");
    // Escape ends the game in the frame that sees it go down.
    first.Do("escape", [] { key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE); });

    EXPECT_EQ(Run(first), 0);
    // Checked early because the values in seen mean little if a step never ran. stuckAt is only
    // set when the frame limit ends the run, so it is empty if the game quit by itself.
    EXPECT_TRUE(first.Finished()) << "stuck at: " << first.stuckAt;
    // 1500 frames of 20 ms are 30 s, far below the 5000 frames at which a stuck player is stopped.
    EXPECT_LT(first.frame, 1500) << "the whole visit takes under 30 s of game time";

    EXPECT_TRUE(seen.vsync) << "presents wait for the display";
    EXPECT_FALSE(seen.cursorOverLogos) << "no cursor over the logos";
    EXPECT_TRUE(seen.cursorOnMenu);
    EXPECT_EQ(seen.firstScore, "SCORE 0") << "the score reads whole from the first frame";
    EXPECT_EQ(seen.heading, "WHAT IS YOUR NAME?") << "Name asks for a name";
    EXPECT_EQ(seen.typedAtStart, "") << "the key typed on the menu is forgotten";
    EXPECT_EQ(seen.greeting, "HELLO, STRANGER");
    EXPECT_EQ(seen.continueState, "3") << "Continue is disabled with no saved name";
    EXPECT_TRUE(seen.musicLoops) << "the music plays, looping";
    EXPECT_EQ(seen.clicksPlaying, 1) << "the click sound of Name";
    EXPECT_EQ(seen.typed, "Ada");
    EXPECT_EQ(seen.barValue, "100");
    EXPECT_EQ(seen.score, "SCORE 100");
    EXPECT_EQ(seen.icons, std::to_string(sample::kBarSeconds));
    EXPECT_TRUE(seen.starSlidIn) << "moved and faded by its tweens";
    EXPECT_TRUE(seen.starSpins);
    EXPECT_EQ(seen.musicAfter, "70");
    EXPECT_FLOAT_EQ(seen.musicVolume, 0.7f);

    // The save file holds the name, the options and the best run, one
    // record each.
    writer::Bytes expected = writer::save::SaveFileBytes(
        {{"$name", "Ada", {}}, {"$music", "70", {}}, {"$sound", "80", {}}, {"$full", "0", {}}, {"$best", "0", {}}},
        FileStream::kScrambleByte);
    // The whole file is compared, so the order of the records counts and an extra one would fail.
    EXPECT_EQ(temp.read(savePath()), std::string(expected.data.begin(), expected.data.end()));

    std::string text = log();
    for (const char* line : {"Init data successfully", "Init window successfully", "Init sound successfully",
                             "Init keyboard successfully", "Init mouse successfully"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // An empty log would pass this search, but the start-up lines required above rule that out.
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("Can't"), std::string::npos) << text;

    // The screenshot of the menu: the backdrop, the title, the three looks of
    // the buttons and the cursor over the hovered Start.
    Bitmap shot;
    // Load() fails on a missing file or one shorter than 54 bytes, and the pixel checks below need
    // its header fields.
    ASSERT_TRUE(shot.Load(temp.path("Screen_001.bmp")));
    ASSERT_EQ(shot.width, 1024);
    // A BMP stored from the top down has a negative height. At() handles both orders.
    ASSERT_EQ(abs(shot.height), 768);
    // Layout points count from the middle of the 1024 by 768 screen, so point 0,0 is pixel
    // 512,384. dx and dy then move away from that point.
    auto at = [&](sample::Point p, int dx, int dy) { return shot.At(512 + p.x + dx, 384 + p.y + dy); };
    // A pixel outside the file reads as -1 in all three channels, which fails this test and the
    // grey one.
    auto blueish = [](std::array<int, 3> c) { return c[2] > c[0] + 40 && c[2] > 90; };
    auto grey = [](std::array<int, 3> c) { return std::abs(c[0] - c[2]) < 20 && c[0] > 50; };
    std::array<int, 3> sky = shot.At(4, 4);
    EXPECT_TRUE(sky[2] > sky[0] && sky[2] > 30) << "backdrop sky " << sky[0] << "," << sky[1] << "," << sky[2];
    // The same spot on both buttons, 80 pixels left of the point the cursor was moved to, so the
    // arrow does not colour the sample.
    std::array<int, 3> start = at(sample::kStartButton, -80, 12), options = at(sample::kOptionsButton, -80, 12);
    EXPECT_TRUE(blueish(start) && blueish(options));
    EXPECT_GT(start[0] + start[1] + start[2], options[0] + options[1] + options[2]) << "hover is lighter";
    EXPECT_TRUE(grey(at(sample::kContinueButton, -80, 12))) << "disabled look";
    std::array<int, 3> tip = at(sample::kStartButton, 3, 6);
    EXPECT_TRUE(tip[0] > 200 && tip[1] > 200) << "the cursor's arrow, white to gold " << tip[0] << "," << tip[1];

    // The second run finds the name and the options; Continue opens the
    // name screen with the saved name.
    Player second;
    // A finished player has no steps left, so the second run needs its own. SetUp() is not run
    // again and the save file stays in place.
    second.SkipLogos();
    second.WaitForScreen("Menu");
    std::string greeting, continueState, music, heading, name;
    float musicVolume = -1;
    second.Do("greeting", [&] {
        if (GuiText* t = element<GuiText>(3)) greeting = t->text;
        if (GuiButton* b = element<GuiButton>(4)) continueState = std::to_string(b->state);
        music = gameVar("$music");
        musicVolume = g_audio->musicVolume;
    });
    second.Click(sample::kContinueButton);
    second.WaitForScreen("Play");
    // screenName() says "Play" however the screen was opened. The heading tells Continue's
    // greeting from the question that Name shows.
    second.Do("heading", [&] {
        if (GuiText* t = element<GuiText>(2)) heading = t->text;
    });
    // Back without typing keeps the saved name.
    second.Click(sample::kBackButton);
    second.WaitForScreen("Menu");
    // Read back on the menu, after Back has had its chance to store an empty field over the name.
    second.Do("name", [&] { name = gameVar("$name"); });
    second.Click(sample::kQuitButton);
    EXPECT_EQ(Run(second), 0);
    EXPECT_TRUE(second.Finished()) << "stuck at: " << second.stuckAt;
    EXPECT_EQ(greeting, "WELCOME BACK, Ada");
    EXPECT_EQ(continueState, "0") << "Continue is enabled";
    EXPECT_EQ(music, "70") << "the options of the first run";
    EXPECT_FLOAT_EQ(musicVolume, 0.7f);
    EXPECT_EQ(heading, "WELCOME BACK, Ada");
    EXPECT_EQ(name, "Ada");
}

// A new user with a read-only home: the game still runs, and stderr says
// once that there is no user folder, and for each save and screenshot that
// it could not be written.
TEST_F(SampleGameTest, AHomeThatCannotBeWrittenIsSaidOnStderrAndTheGameGoesOn) {
    // A folder cannot be made beneath a plain file, whatever rights the user running the test has.
    temp.write("blocker", "a file where the home folder should be");
    const std::string home = temp.root() + "/blocker/share";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The link points into a folder that does not exist, so opening it for writing fails. The
    // expected text below shows that the shot still takes number 1.
    ASSERT_EQ(::symlink("Missing/Shot.bmp", temp.path("Screen_001.bmp").c_str()), 0);  // cannot be made
    Player player;
    player.SkipLogos();
    player.WaitForScreen("Menu");
    player.Press(SDL_SCANCODE_F9);
    player.Click(sample::kNameButton);
    player.WaitForScreen("Play");
    player.Type("Bo");
    player.Click(sample::kBackButton);
    player.WaitForScreen("Menu");
    player.Click(sample::kQuitButton);
    testing::internal::CaptureStderr();
    const int code = Run(player);
    const std::string err = testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process, so it is put back before anything is checked.
    setenv("XDG_DATA_HOME", temp.dataHome().c_str(), 1);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(player.Finished()) << "stuck at: " << player.stuckAt;
    const std::string folder = home + "/" + sample::kUserFolder + "/";
    std::string want = "Can't make the user folder [" + folder + "]: no log and no save file can be written\n"
                       "Can't write screenshot [Screen_001.bmp]\n";
    // The name, the three options and the best run: one save action each.
    for (int save = 0; save < 5; ++save) want += "Can't write save file [" + folder + sample::kSaveFile + "]\n";
    // Compared whole: the order of the messages counts, and one more line on stderr fails the
    // test.
    EXPECT_EQ(err, want);
}

// Writing the sample again replaces its content and leaves the player's
// screenshots in the game folder.
TEST_F(SampleGameTest, RewritingTheContentKeepsTheScreenshots) {
    // SetUp() has already written the sample, so these stand for a screenshot, a file the sample
    // does not have and one it must overwrite.
    temp.write("Screen_001.bmp", "a shot");
    temp.write("Content/Old.mwx", "left by an earlier version");
    temp.write("Content/Gui/Sheet.bmp", "damaged");
    ASSERT_TRUE(sample::WriteSampleGame(temp.root()));
    EXPECT_EQ(temp.read(temp.path("Screen_001.bmp")), "a shot");
    EXPECT_FALSE(temp.exists("Content/Old.mwx"));
    EXPECT_NE(temp.read(temp.path("Content/Gui/Sheet.bmp")), "damaged");
    // Shows that the content was written again and not just cleared away.
    EXPECT_TRUE(temp.exists("Content/Data.mwx"));
}

}  // namespace
