// The sample's level end to end: Start opens it, it loads and runs without
// a complaint in the log, and its exit leads back to the menu, which shows
// and saves the best run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FileStream.h"
#include "e2e/sdl/SampleHarness.h"
#include "gui/GuiText.h"
#include "platform/Audio.h"
#include "platform/Cursor.h"
#include "platform/SoundBuffer.h"
#include "world/Camera.h"
#include "script/Var.h"
#include "world/Level.h"
#include "world/Object.h"
#include "writer/SaveFile.h"

namespace e2e {
namespace {

namespace level = sample::level;

Object* levelObject(int32_t id) { return g_level ? g_level->GetObject(id) : nullptr; }
std::string levelVar(const char* name) {
    if (!g_level) return "(none)";
    for (auto* n = g_level->vars.head; n; n = n->next)
        if (std::strcmp(n->value->GetName(), name) == 0) return n->value->GetValue();
    return "(none)";
}
bool levelRunning() {
    ActionProcess* p = ActionProcess::Find(level::kLevelProcess);
    return p && p->running && g_level;
}

using SampleLevelTest = SampleGameFixture;

TEST_F(SampleLevelTest, StartOpensTheLevelAndItsExitLeadsBackToTheMenuWhichKeepsTheBestRun) {
    struct Seen {
        bool menuGone = false, cursorHidden = false, onFloor = false, cameraOnPlayer = false, humInRange = false;
        std::string health, gems, gemsTaken, best, bestText;
        int32_t objects = 0, loopingSounds = 0;
    } seen;
    Player player;
    player.SkipLogos();
    player.WaitForScreen("Menu");
    player.Click(sample::kStartButton);
    player.WaitFor("level", levelRunning);
    // Long enough for the resources to load and the player to land.
    player.Wait(60);
    player.Do("in the level", [&] {
        seen.menuGone = screen() == nullptr;
        seen.cursorHidden = !g_cursor->visible;
        seen.health = levelVar(level::kHealthVar);
        seen.gems = levelVar(level::kGemsVar);
        for (int32_t id = 0; id < 32; ++id) seen.objects += levelObject(id) ? 1 : 0;
        if (Object* hero = levelObject(level::kPlayerId)) {
            seen.onFloor = hero->contactD && hero->boundsD == static_cast<float>(level::kLowerFloorY);
            seen.cameraOnPlayer = g_camera && g_camera->Target() == hero;
        }
        // The wisp's hum: held by its object, looping, near enough to hear.
        for (auto* n = g_audio->sounds.head; n; n = n->next)
            if (n->value->held && n->value->loop) {
                ++seen.loopingSounds;
                seen.humInRange = n->value->inRange;
            }
    });
    player.Press(SDL_SCANCODE_F9);
    // Onto the first gem, then straight into the portal.
    player.Do("to a gem", [] {
        Object* hero = levelObject(level::kPlayerId);
        Object* gem = levelObject(level::kFirstGemId);
        if (hero && gem) {
            hero->SetX(gem->x);
            hero->SetY(gem->y);
        }
    });
    player.Wait(5);
    player.Do("gems", [&] { seen.gemsTaken = levelVar(level::kGemsVar); });
    player.Do("to the exit", [] {
        if (Object* hero = levelObject(level::kPlayerId)) {
            hero->SetX(static_cast<float>(level::kExit.x));
            hero->SetY(static_cast<float>(level::kExit.y));
        }
    });
    player.WaitForScreen("Menu");
    player.Do("menu", [&] {
        seen.best = gameVar(level::kBestVar);
        if (GuiText* t = element<GuiText>(15)) seen.bestText = t->text;
    });
    player.Do("escape", [] { key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE); });

    EXPECT_EQ(Run(player), 0);
    EXPECT_TRUE(player.Finished()) << "stuck at: " << player.stuckAt;
    EXPECT_TRUE(seen.menuGone) << "the menu stops when the level starts";
    EXPECT_TRUE(seen.cursorHidden);
    EXPECT_EQ(seen.health, std::to_string(level::kFullHealth));
    EXPECT_EQ(seen.gems, "0");
    EXPECT_EQ(seen.objects, 13 + 3 + 2 + 1 + level::kGemCount) << "every object of the level file";
    EXPECT_TRUE(seen.onFloor) << "the player stands on the marsh floor";
    EXPECT_TRUE(seen.cameraOnPlayer);
    EXPECT_EQ(seen.loopingSounds, 1);
    EXPECT_TRUE(seen.humInRange);
    EXPECT_EQ(seen.gemsTaken, "1");
    EXPECT_EQ(seen.best, "1");
    EXPECT_EQ(seen.bestText, "BEST RUN: 1 OF 6 GEMS");
    // The end of the run saved the best with the name and the options.
    writer::Bytes saved = writer::save::SaveFileBytes(
        {{"$name", "", {}}, {"$music", "80", {}}, {"$sound", "80", {}}, {"$full", "0", {}}, {level::kBestVar, "1", {}}},
        FileStream::kScrambleByte);
    EXPECT_EQ(temp.read(savePath()), std::string(saved.data.begin(), saved.data.end()));
    const std::string text = log();
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("Can't"), std::string::npos) << text;
    EXPECT_TRUE(temp.exists("Screen_001.bmp"));
}

}  // namespace
}  // namespace e2e
