// The sample's level end to end: Start opens it, it loads and runs without
// a complaint in the log, and its exit leads back to the menu, which shows
// and saves the best run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/FileStream.h"
#include "e2e/sdl/SampleHarness.h"
#include "gui/GuiPanel.h"
#include "gui/GuiText.h"
#include "platform/Audio.h"
#include "platform/Cursor.h"
#include "platform/SoundBuffer.h"
#include "script/Var.h"
#include "world/Camera.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/View.h"
#include "writer/SaveFile.h"

namespace e2e {
namespace {

namespace level = sample::level;

bool levelRunning() {
    ActionProcess* p = ActionProcess::Find(level::kLevelProcess);
    return p && p->running && g_level;
}

// Puts the player down at x with its feet on floorY, without motion.
void teleport(int32_t x, int32_t floorY) {
    if (Object* hero = levelObject(level::kPlayerId)) {
        hero->SetX(static_cast<float>(x));
        hero->SetY(static_cast<float>(floorY - hero->boxD));
    }
}
std::string interfaceText(int32_t element) {
    GuiText* t = g_level ? dynamic_cast<GuiText*>(g_level->interface->Element(element)) : nullptr;
    return t ? t->text : "(none)";
}

using SampleLevelTest = SampleGameFixture;

TEST_F(SampleLevelTest, StartOpensTheLevelAndItsExitLeadsBackToTheMenuWhichKeepsTheBestRun) {
    struct Seen {
        bool menuGone = false, cursorHidden = false, onFloor = false, cameraOnPlayer = false, humInRange = false;
        float coverAlpha = -1;
        std::string health, gems, gemsTaken, best, bestText, againHealth, againGems;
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
        if (GuiItem* cover = g_level->interface->Element(level::kCover)) seen.coverAlpha = cover->colour.a;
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
    // A second run starts afresh.
    player.Click(sample::kStartButton);
    player.WaitFor("level again", levelRunning);
    player.Wait(5);
    player.Do("again", [&] {
        seen.againHealth = levelVar(level::kHealthVar);
        seen.againGems = levelVar(level::kGemsVar);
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
    EXPECT_EQ(seen.againHealth, std::to_string(level::kFullHealth));
    EXPECT_EQ(seen.againGems, "0");
    // The end of the run saved the best with the name and the options.
    writer::Bytes saved = writer::save::SaveFileBytes(
        {{"$name", "", {}}, {"$music", "80", {}}, {"$sound", "80", {}}, {"$full", "0", {}}, {level::kBestVar, "1", {}}},
        FileStream::kScrambleByte);
    EXPECT_EQ(temp.read(savePath()), std::string(saved.data.begin(), saved.data.end()));
    const std::string text = log();
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("Can't"), std::string::npos) << text;
    // The shot of the level: the sky over the marsh, the cover gone.
    EXPECT_EQ(seen.coverAlpha, 0.0f) << "faded out once everything is in";
    Bitmap shot;
    ASSERT_TRUE(shot.Load(temp.path("Screen_001.bmp")));
    std::array<int, 3> sky = shot.At(512, 200);
    EXPECT_TRUE(sky[2] > sky[0] && sky[2] > 40) << "night sky " << sky[0] << "," << sky[1] << "," << sky[2];
}

// What the zones and the gems do when the player walks into them, each seen
// by putting the player there, and the run's other end.
TEST_F(SampleLevelTest, ZonesAndGemsRaiseTheirEventsAndTheLastHeartEndsTheRun) {
    struct Seen {
        std::string spawn, checkpointMessage, hint, hintAfterLeaving, healthAfterWater, gems, loseMessage, best;
        float respawnX = 0, respawnBottom = 0, lowestAlpha = 1;
        int32_t panelParticles = 0;
        bool gemGone = false;
    } seen;
    Player player;
    player.SkipLogos();
    player.WaitForScreen("Menu");
    player.Click(sample::kStartButton);
    player.WaitFor("level", levelRunning);
    player.Wait(30);
    // The checkpoint in the yard becomes the place to come back to.
    const int32_t yardCheckpointX = level::CellCentre(25);
    player.Do("checkpoint", [&] { teleport(yardCheckpointX, level::kLowerFloorY); });
    player.Wait(3);
    player.Do("seen", [&] {
        seen.spawn = levelVar("#spawn");
        seen.checkpointMessage = interfaceText(level::kMessage);
    });
    // A hint shows while the player stands in its zone.
    player.Do("hint", [] { teleport(level::CellCentre(29), level::kLowerFloorY); });
    player.Wait(3);
    player.Do("seen", [&] { seen.hint = interfaceText(level::kHint); });
    player.Do("leave", [] { teleport(level::CellCentre(24), level::kLowerFloorY); });
    player.Wait(3);
    player.Do("seen", [&] { seen.hintAfterLeaving = interfaceText(level::kHint); });
    // The water costs a heart and puts the player back on that checkpoint,
    // blinking.
    player.Do("water", [] { teleport((level::kPitLeft + level::kPitRight) / 2, level::RowTop(27)); });
    player.Wait(3);
    player.Do("seen", [&] {
        seen.healthAfterWater = levelVar(level::kHealthVar);
        if (Object* hero = levelObject(level::kPlayerId)) {
            seen.respawnX = hero->x;
            seen.respawnBottom = hero->boundsD;
        }
    });
    for (int i = 0; i < 10; ++i)
        player.Do("blink", [&] {
            if (Object* hero = levelObject(level::kPlayerId))
                seen.lowestAlpha = std::min(seen.lowestAlpha, hero->view->colour.a);
        });
    // A gem counts, bursts on the interface and goes.
    player.Do("gem", [] {
        Object* gem = levelObject(level::kFirstGemId);
        Object* hero = levelObject(level::kPlayerId);
        if (gem && hero) {
            hero->SetX(gem->x);
            hero->SetY(gem->y);
        }
    });
    player.Wait(2);
    player.Do("seen", [&] {
        seen.gems = levelVar(level::kGemsVar);
        seen.gemGone = levelObject(level::kFirstGemId) == nullptr;
        if (auto* root = dynamic_cast<GuiPanel*>(g_level->interface->Element(0)))
            for (auto* n = root->particles.head; n; n = n->next) ++seen.panelParticles;
    });
    // The last heart lost ends the run: back to the menu, which keeps the
    // gem as the best run.
    player.WaitFor("blink over", [] {
        Object* hero = levelObject(level::kPlayerId);
        return hero && hero->view->colour.a == 1.0f;
    });
    player.Wait(5);
    player.Do("last heart", [] {
        for (auto* n = g_level->vars.head; n; n = n->next)
            if (std::strcmp(n->value->GetName(), level::kHealthVar) == 0) n->value->SetValue("1");
        teleport((level::kPitLeft + level::kPitRight) / 2, level::RowTop(27));
    });
    player.Wait(3);
    player.Do("seen", [&] { seen.loseMessage = interfaceText(level::kMessage); });
    player.WaitForScreen("Menu");
    player.Do("seen", [&] { seen.best = gameVar(level::kBestVar); });
    player.Do("escape", [] { key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE); });

    EXPECT_EQ(Run(player), 0);
    EXPECT_TRUE(player.Finished()) << "stuck at: " << player.stuckAt;
    EXPECT_EQ(seen.spawn, std::to_string(level::kFirstCheckpointId + 1));
    EXPECT_EQ(seen.checkpointMessage, "CHECKPOINT");
    EXPECT_EQ(seen.hint, "JUMP ONTO THE LADDER, HOLD UP TO CLIMB");
    EXPECT_EQ(seen.hintAfterLeaving, "");
    EXPECT_EQ(seen.healthAfterWater, std::to_string(level::kFullHealth - 1));
    EXPECT_EQ(seen.respawnX, static_cast<float>(yardCheckpointX));
    EXPECT_EQ(seen.respawnBottom, static_cast<float>(level::kLowerFloorY));
    EXPECT_LT(seen.lowestAlpha, 0.5f) << "the player flickers after the hit";
    EXPECT_EQ(seen.gems, "1");
    EXPECT_TRUE(seen.gemGone);
    EXPECT_GE(seen.panelParticles, 1) << "the counter's burst on the interface";
    EXPECT_EQ(seen.loseMessage, "OUT OF HEALTH");
    EXPECT_EQ(seen.best, "1");
    const std::string text = log();
    EXPECT_EQ(text.find("Can't"), std::string::npos) << text;
}

}  // namespace
}  // namespace e2e
