// The sample's level end to end: Start opens it, it loads and runs without
// a complaint in the log, and its exit leads back to the menu.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/sdl/SampleHarness.h"
#include "gui/GuiText.h"
#include "platform/Cursor.h"
#include "world/Camera.h"
#include "script/Var.h"
#include "world/Level.h"
#include "world/Object.h"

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

TEST_F(SampleLevelTest, StartOpensTheLevelAndItsExitLeadsBackToTheMenu) {
    struct Seen {
        bool menuGone = false, cursorHidden = false, onFloor = false, cameraOnPlayer = false;
        std::string health, gems, best, bestText;
        int32_t objects = 0;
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
    });
    player.Press(SDL_SCANCODE_F9);
    // Straight into the portal.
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
    EXPECT_EQ(seen.objects, 13 + 3 + 2 + level::kGemCount) << "every object of the level file";
    EXPECT_TRUE(seen.onFloor) << "the player stands on the marsh floor";
    EXPECT_TRUE(seen.cameraOnPlayer);
    EXPECT_EQ(seen.best, "0");
    EXPECT_EQ(seen.bestText, "PRESS START TO PLAY THE MARSH");
    const std::string text = log();
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("Can't"), std::string::npos) << text;
    EXPECT_TRUE(temp.exists("Screen_001.bmp"));
}

}  // namespace
}  // namespace e2e
