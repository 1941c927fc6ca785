// The sample's level played through from the menu's Start to its exit, on
// the SDL backends under the manual clock, then replayed in fresh runs.
#include <array>
#include <cmath>
#include <string>

#include "core/FileStream.h"
#include "e2e/sdl/InputReplay.h"
#include "gui/GuiCounter.h"
#include "gui/GuiText.h"
#include "world/Camera.h"
#include "world/View.h"
#include "writer/SaveFile.h"

namespace {

using namespace e2e;
namespace level = sample::level;

// Looks the player up afresh on every call, so no step holds a pointer from an earlier frame. The
// result may be null, as while the level is not there yet; steps that use it without a check rely
// on an earlier wait having seen the player.
Object* hero() { return levelObject(level::kPlayerId); }
// A condition on the player, false while there is none.
std::function<bool()> heroIs(std::function<bool(const Object&)> test) {
    // The test is captured by copy, because the condition is queued now and asked much later, when
    // the caller's lambda is long gone.
    return [test] {
        const Object* h = hero();
        return h && test(*h);
    };
}
template <class T>
T* hud(int32_t id) {
    // Null while there is no level or no interface, and also when the element is of another kind
    // than T, so a caller needs just one check.
    return g_level && g_level->interface ? dynamic_cast<T*>(g_level->interface->Element(id)) : nullptr;
}
// The text "(none)" tells a missing element apart from one that is there but empty.
std::string hudText(int32_t id) {
    GuiText* t = hud<GuiText>(id);
    return t ? t->text : "(none)";
}
SDL_Scancode scancode(level::Key k) { return static_cast<SDL_Scancode>(k.sdlScancode); }
void down(level::Key k) { key(SDL_KEYDOWN, scancode(k)); }
void up(level::Key k) { key(SDL_KEYUP, scancode(k)); }

// The menu's line of the best run.
constexpr int32_t kMenuBest = 15;

// What the play-through saw on the way.
struct Seen {
    // here() leaves the position, mode and ground at these defaults when there is no player; the
    // gems are read from the level variable in either case.
    struct Place {
        float x = 0, y = 0;
        int32_t mode = -1;
        bool ground = false;
        std::string gems = "(none)";
    };
    Place start, afterWalk, onRaft, raftEnd, onLadder, onRidge, onVine, offVine, pushing, pushed;
    // The offsets are the player's x less the raft's x, so equal offsets at landing and at the end
    // mean that the player did not slide on the raft.
    float raftOffsetAtLanding = 0, raftOffsetAtEnd = 0, raftTravel = 0;
    std::string health, counterAtStart, counterAtExit, keyMessage, doorMessage, winMessage, menuBest, best;
    // These flags start as the opposite of what the test expects, so a step that failed to set one
    // shows up as a failed check. That is why the icon after the door and the solid door begin as
    // true.
    bool keyHidden = false, keyInBag = false, keyIconShown = false, keyIconAfterDoor = true;
    bool doorOpen = false, doorSolid = true, firstGemGone = false;
    float crateX = 0, crateTop = 0;
    // The player and the camera in the frame of the screenshot.
    float shotX = 0, shotY = 0, shotCameraX = 0, shotCameraY = 0;
    bool shotInAir = false;
};

Seen::Place here() {
    Seen::Place p;
    if (const Object* h = hero()) {
        p.x = h->x;
        p.y = h->y;
        p.mode = h->actionMode;
        // Contact below counts as standing, be it on the floor, the raft or the crate.
        p.ground = h->contactD != 0;
    }
    p.gems = levelVar(level::kGemsVar);
    return p;
}

// Holds a key down until the condition holds, then lets it go.
void holdUntil(Player& p, level::Key k, const std::string& what, std::function<bool()> done) {
    // Queues three steps and runs none of them. The key is let go in a step of its own after the
    // condition holds, so the next call to holdUntil starts with the key up and can press it
    // again.
    p.Do("hold for " + what, [k] { down(k); });
    p.WaitFor(what, std::move(done));
    p.Do("let go after " + what, [k] { up(k); });
}

// From the menu's Start to the exit and back on the menu.
void playThrough(Player& p, Seen& seen, const TempContent& temp) {
    // The calls in this function fill the player's queue; the steps run later, inside Record. The
    // lambdas keep references to seen and temp, so both must live until the run is over.
    p.SkipLogos();
    p.WaitForScreen("Menu");
    p.Click(sample::kStartButton);
    // heroIs is false while there is no player, so this one wait covers the loading of the level
    // as well as the player's coming to stand on the ground.
    p.WaitFor("the level", heroIs([](const Object& h) { return h.contactD != 0; }));
    p.Do("at the start", [&] {
        seen.start = here();
        seen.health = levelVar(level::kHealthVar);
        seen.counterAtStart = hudText(level::kGemCounter);
    });

    // Along the marsh floor, through the first gem, to the pit's edge.
    holdUntil(p, level::kRight, "the pit's edge",
              heroIs([](const Object& h) { return h.boundsR >= level::kPitLeft - 40; }));
    p.Do("walked", [&] {
        seen.afterWalk = here();
        seen.firstGemGone = levelObject(level::kFirstGemId) == nullptr;
    });

    // A running jump onto the raft while it rests at this side, with a
    // screenshot on the way up.
    p.WaitFor("the raft at this side", [] {
        // The position alone would also match a raft that is just arriving or leaving. Asking for
        // no movement in this frame as well makes the jump start against a resting raft.
        const Object* raft = levelObject(level::kPlatformId);
        return raft && std::fabs(raft->x - level::kPlatformLeftX) < 0.5f && raft->movedX == 0;
    });
    p.Do("run", [] { down(level::kRight); });
    // A short run-up with Right already down, which stays down through the jump until the player
    // is nearly over the raft.
    p.Wait(3);
    p.Do("jump", [] { down(level::kJump); });
    // Jump is held until the ground contact is gone, so the screenshot key in the next step goes
    // down while the player is in the air.
    p.WaitFor("off the ground", heroIs([](const Object& h) { return h.contactD == 0; }));
    p.Do("shoot", [] {
        up(level::kJump);
        key(SDL_KEYDOWN, SDL_SCANCODE_F9);
    });
    // The frame that drew the shot is the one the file appears after.
    p.Then("the shot", [&temp] { return temp.exists("Screen_001.bmp"); }, [&] {
        // F9 has been down since the step before and is let go once the file exists. The player's
        // and the camera's places are kept together, since the test needs both to find the
        // player's pixel in the picture.
        key(SDL_KEYUP, SDL_SCANCODE_F9);
        const Object* h = hero();
        seen.shotX = h->x;
        seen.shotY = h->y;
        seen.shotCameraX = g_camera->x;
        seen.shotCameraY = g_camera->y;
        seen.shotInAir = h->contactD == 0;
    });
    // Right is let go from 20 units before the raft's x, so that the player comes down on the raft
    // instead of running on past it.
    p.WaitFor("over the raft", heroIs([](const Object& h) { return h.x >= levelObject(level::kPlatformId)->x - 20; }));
    p.Do("stop running", [] { up(level::kRight); });
    p.WaitFor("on the raft", heroIs([](const Object& h) { return h.contactD != 0; }));
    p.Do("landed", [&] {
        seen.onRaft = here();
        seen.raftOffsetAtLanding = hero()->x - levelObject(level::kPlatformId)->x;
        // First half of a subtraction: the raft's x at landing goes in negated and its x at the
        // far side is added later. Landing at 410 and ending at 700 would give -410 + 700 = 290.
        seen.raftTravel = -levelObject(level::kPlatformId)->x;
    });
    p.WaitFor("the raft at the far side", [] {
        const Object* raft = levelObject(level::kPlatformId);
        // The same test of rest as on the near side. No key is down during the ride, so a change
        // in the player's place comes from the raft.
        return raft && std::fabs(raft->x - level::kPlatformRightX) < 0.5f && raft->movedX == 0;
    });
    p.Do("ridden", [&] {
        seen.raftEnd = here();
        seen.raftOffsetAtEnd = hero()->x - levelObject(level::kPlatformId)->x;
        seen.raftTravel += levelObject(level::kPlatformId)->x;
    });

    // Across the yard and up the ladder (a jump takes hold of it).
    holdUntil(p, level::kRight, "the ladder", heroIs([](const Object& h) { return h.x >= level::kLadderX - 26; }));
    // A pause with no key down, so that the jump at the ladder does not start with Right still
    // held.
    p.Wait(20);
    p.Do("jump at the ladder", [] {
        down(level::kJump);
        down(level::kUp);
    });
    p.WaitFor("on the ladder", heroIs([](const Object& h) { return h.actionMode == kModeLadder; }));
    p.Do("climbing", [&] {
        // Jump is let go here but Up stays down, which carries the player on to the top without a
        // further key press.
        up(level::kJump);
        seen.onLadder = here();
    });
    // Both parts are needed: the mode alone could turn normal while the player is still in the air
    // above the ridge.
    p.WaitFor("on the ridge", heroIs([](const Object& h) { return h.actionMode == kModeNormal && h.contactD; }));
    p.Do("climbed", [&] {
        up(level::kUp);
        seen.onRidge = here();
    });

    // Along the ridge the vine catches the player; hanging on, off its far
    // end past the gap.
    holdUntil(p, level::kRight, "the vine", heroIs([](const Object& h) { return h.actionMode == kModeCreeper; }));
    // Right has been let go by now, so this shows a player who hangs on without a key. The next
    // hold presses Right again to move along the vine.
    p.Do("hanging", [&] { seen.onVine = here(); });
    holdUntil(p, level::kRight, "off the vine's end",
              heroIs([](const Object& h) { return h.actionMode == kModeNormal && h.contactD; }));
    p.Do("past the gap", [&] { seen.offVine = here(); });

    // Grab the crate and push it until it drops into its gap.
    holdUntil(p, level::kRight, "against the crate",
              heroIs([](const Object& h) { return h.boundsR >= levelObject(level::kBoxId)->boundsL - 3; }));
    p.Wait(10);
    p.Press(scancode(level::kGrab));
    p.Do("grabbed", [&] { seen.pushing = here(); });
    // No key press lets go of the crate. The player's mode returns to normal when the pushing
    // ends, and that ends the hold.
    holdUntil(p, level::kRight, "the crate in the gap",
              heroIs([](const Object& h) { return h.actionMode == kModeNormal; }));
    // Gives the crate time to drop and come to rest, since the test checks its final x and top
    // closely.
    p.Wait(40);
    p.Do("pushed", [&] {
        seen.pushed = here();
        seen.crateX = levelObject(level::kBoxId)->x;
        seen.crateTop = levelObject(level::kBoxId)->boundsU;
    });

    // Over the crate to the key, then to the door.
    holdUntil(p, level::kRight, "the key", heroIs([](const Object& h) { return h.x >= level::kKey.x; }));
    p.Press(scancode(level::kUse));
    p.Wait(5);
    p.Do("the key", [&] {
        // The key stays in the level as an inactive object and can still be looked up, unlike the
        // gem, for which the lookup gives null once it is taken.
        seen.keyHidden = !levelObject(level::kKeyId)->active;
        if (Var* bag = Script::FindVarIn("%bag", hero())) seen.keyInBag = dynamic_cast<VarInventory*>(bag) != nullptr;
        GuiItem* icon = hud<GuiItem>(level::kKeyIcon);
        seen.keyIconShown = icon && icon->visible;
        seen.keyMessage = hudText(level::kMessage);
    });
    // A closed door may stop the player before the mark is reached, so contact on the right ends
    // the hold too. With the position alone the wait might not end.
    holdUntil(p, level::kRight, "the door",
              heroIs([](const Object& h) { return h.contactR || h.x >= level::kDoor.x - 40; }));
    p.Press(scancode(level::kUse));
    p.Wait(20);
    p.Do("the door", [&] {
        const Object* door = levelObject(level::kDoorId);
        // The door's state is read from the name of its current view; both the view and its name
        // may be null, which counts as not open.
        seen.doorOpen = door->view && door->view->name && *door->view->name == "Open";
        seen.doorSolid = door->collisionKind != kCollideNone;
        GuiItem* icon = hud<GuiItem>(level::kKeyIcon);
        seen.keyIconAfterDoor = icon && icon->visible;
        seen.doorMessage = hudText(level::kMessage);
    });

    // Through the last gem into the portal; the run ends on the menu.
    holdUntil(p, level::kRight, "the exit", [] { return levelVar("#done") == "1"; });
    // The level stays up for a while after "#done" turns 1. The texts must be read in this
    // stretch, before the menu takes the place of the level's interface.
    p.Wait(30);
    p.Do("the exit", [&] {
        seen.winMessage = hudText(level::kMessage);
        GuiCounter* counter = hud<GuiCounter>(level::kGemCounter);
        seen.counterAtExit = counter ? counter->text : "(none)";
    });
    p.WaitForScreen("Menu");
    p.Do("the menu", [&] {
        seen.best = gameVar(level::kBestVar);
        if (GuiText* t = element<GuiText>(kMenuBest)) seen.menuBest = t->text;
    });
    p.Do("escape", [] { key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE); });
}

// A range and not one exact colour, so that shading does not matter: 220,110,50 passes, while
// 220,200,50 fails on its green.
bool orange(std::array<int, 3> c) { return c[0] > 180 && c[1] > 60 && c[1] < 150 && c[2] < 90; }

using SamplePlayThroughTest = ReplayFixture;

TEST_F(SamplePlayThroughTest, WalksRidesClimbsPushesUnlocksAndExitsAndTheReplaysEndTheSameTwice) {
    Player player;
    Seen seen;
    playThrough(player, seen, temp);
    InputLog input;
    const RunState recorded = Record(player, input);
    // Stops here if a step was never reached, because seen would be half filled and the checks
    // below would fail for no reason of their own.
    ASSERT_TRUE(player.Finished()) << "stuck at: " << player.stuckAt;

    EXPECT_FLOAT_EQ(seen.start.x, level::kPlayerStart.x);
    EXPECT_FLOAT_EQ(seen.start.y, level::kPlayerStart.y);
    EXPECT_EQ(seen.health, std::to_string(level::kFullHealth));
    const std::string ofAll = " / " + std::to_string(level::kGemCount);
    const std::string route = std::to_string(level::kGemsOnTheRoute);
    EXPECT_EQ(seen.counterAtStart, "0" + ofAll);
    EXPECT_EQ(seen.start.gems, "0");
    EXPECT_EQ(seen.afterWalk.gems, "1") << "the gem on the marsh floor";
    EXPECT_TRUE(seen.firstGemGone);

    // Carried by the raft: the player keeps its place on it all the way.
    EXPECT_TRUE(seen.onRaft.ground);
    // A standing player's y lies 24 units above the surface, here as on the ridge; y grows
    // downwards.
    EXPECT_FLOAT_EQ(seen.onRaft.y, level::kPlatformTop - 24);
    // The wide tolerance allows for the way the raft may already have gone between the player's
    // jump and the landing.
    EXPECT_NEAR(seen.raftTravel, level::kPlatformRightX - level::kPlatformLeftX, 60.0f);
    EXPECT_NEAR(seen.raftOffsetAtEnd, seen.raftOffsetAtLanding, 0.01f);
    EXPECT_EQ(seen.raftEnd.gems, "2") << "the gem over the pit";

    EXPECT_FLOAT_EQ(seen.onLadder.x, level::kLadderX) << "a climber is centred on the ladder";
    EXPECT_FLOAT_EQ(seen.onRidge.y, level::kUpperFloorY - 24);
    EXPECT_EQ(seen.onRidge.gems, "3") << "the gem on the ladder";
    EXPECT_EQ(seen.onVine.mode, kModeCreeper);
    // A hanging player's y lies 10 below the vine's, where a standing one is 24 above its floor.
    EXPECT_FLOAT_EQ(seen.onVine.y, level::kCreeperY + 10) << "hanging from the vine";
    EXPECT_GT(seen.offVine.x, level::kRidgeGapRight);
    EXPECT_FLOAT_EQ(seen.offVine.y, level::kUpperFloorY - 24);

    EXPECT_EQ(seen.pushing.mode, kModePush);
    EXPECT_NEAR(seen.crateX, (level::kBoxGapLeft + level::kBoxGapRight) / 2.0f, 0.01f) << "the crate fills the gap";
    EXPECT_FLOAT_EQ(seen.crateTop, level::kUpperFloorY) << "level with the ridge";
    EXPECT_EQ(seen.pushed.gems, "4") << "the gem behind the crate";

    EXPECT_TRUE(seen.keyHidden && seen.keyInBag && seen.keyIconShown);
    EXPECT_EQ(seen.keyMessage, "YOU FOUND THE KEY");
    EXPECT_TRUE(seen.doorOpen);
    EXPECT_FALSE(seen.doorSolid);
    EXPECT_FALSE(seen.keyIconAfterDoor) << "the key is used up";
    EXPECT_EQ(seen.doorMessage, "THE DOOR OPENS");
    EXPECT_EQ(seen.winMessage, "YOU MADE IT!");
    EXPECT_EQ(seen.counterAtExit, route + ofAll) << "every gem on the route";
    EXPECT_EQ(seen.best, route);
    EXPECT_EQ(seen.menuBest, "BEST RUN: " + route + " OF " + std::to_string(level::kGemCount) + " GEMS");

    // The whole expected file is built and compared byte for byte, so the other four variables and
    // their order are checked along with the best run.
    const writer::Bytes saved = writer::save::SaveFileBytes(
        {{"$name", "", {}}, {"$music", "80", {}}, {"$sound", "80", {}}, {"$full", "0", {}}, {"$best", route, {}}},
        FileStream::kScrambleByte);
    EXPECT_TRUE(recorded.save == std::string(saved.data.begin(), saved.data.end())) << "the save file keeps the best run";
    EXPECT_EQ(recorded.log.find("Error"), std::string::npos) << recorded.log;
    EXPECT_EQ(recorded.log.find("Can't"), std::string::npos) << recorded.log;

    // The screenshot of the jump: the player's coat and hood where it is on
    // screen, the night sky around it.
    ASSERT_TRUE(seen.shotInAir);
    EXPECT_LT(seen.shotY, level::kPlayerStart.y);
    Bitmap shot;
    ASSERT_TRUE(shot.Load(temp.path("Screen_001.bmp")));
    // Turns a place in the world into a pixel of the 1024 by 768 picture, whose middle, 512,384,
    // shows the camera's place. A player 10.4 units right of the camera gives 512 + 10 = 522.
    const int32_t sx = 512 + static_cast<int32_t>(std::lround(seen.shotX - seen.shotCameraX));
    const int32_t sy = 384 + static_cast<int32_t>(std::lround(seen.shotY - seen.shotCameraY));
    auto show = [](std::array<int, 3> c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    };
    EXPECT_TRUE(orange(shot.At(sx, sy - 4))) << "coat at " << sx << "," << sy - 4 << ": " << show(shot.At(sx, sy - 4));
    // One point 70 pixels above the player and two higher up at either side, far enough out to
    // miss the figure. Sky means more blue than red, with red below 120.
    for (std::array<int32_t, 2> d : {std::array<int32_t, 2>{0, -70}, {-60, -40}, {60, -40}}) {
        std::array<int, 3> c = shot.At(sx + d[0], sy + d[1]);
        EXPECT_TRUE(c[2] > c[0] && c[0] < 120) << "sky at " << sx + d[0] << "," << sy + d[1] << ": " << show(c);
    }

    // For comparing one CI pass with the next.
    RecordProperty("frames", recorded.frames);
    RecordProperty("trace", std::to_string(recorded.trace));
    // The replays are given the recorded input and the end state but not the player, so they have
    // to reach the same end from the keys and clicks alone.
    ExpectReplaysEndAs(input, recorded);
}

}  // namespace
