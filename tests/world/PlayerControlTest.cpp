// The player's walking, jumping, ladder and creeper controls, played from
// scripted keys under a clock driven by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/Camera.h"
#include "world/PlayerWorld.h"
#include "world/actions/ControlActions.h"
#include "writer/ControlActions.h"

namespace {

namespace ctl = writer::control;
namespace col = writer::collision;
namespace k = player_keys;

// A player object that takes control and falls as objects do.
Object& Player(PlayerWorld& w, int32_t id = 0) {
    // The object must already exist, so callers run this after the world is built. Ids follow the
    // order of the placed records, which makes 0 the hero in these tests.
    Object& o = w.ObjectAt(id);
    o.controllable = 1;
    // The expected numbers below rest on these two speeds: the walk settles at 300, a jump starts
    // at 800, and a boost with factor 0.5 is worth 400.
    o.SetSpeeds(300.0f, 800.0f);
    return o;
}

// Each frame is checked twice: the ramp value itself, and the distance it produces. A frame lasts
// 0.02 s and takes 20 off the speed before moving, so a ramp of 58 moves the object (58 - 20) *
// 0.02 = 0.76.
TEST(ControlMove, TheWalkRampsByEighteenAFrameFromFortyThenKeepsToTheSpeed) {
    PlayerWorld w;
    const int32_t hero = w.Type("Hero", {ctl::Move("Left", "Right")});
    w.Build(nullptr, {Placed(hero, 0, 0)});
    Object& o = Player(w);
    o.gravity = 0.0f;  // no grid: nothing to stand on
    auto* move = PlayerWorld::UpdateOf<ActionControlMove>(o);
    ASSERT_NE(move, nullptr);
    // This frame runs before the key goes down, so the ramp starts from its resting value of 40
    // and the first frame with the key gives 58.
    w.Frame();
    EXPECT_EQ(move->rampSpeed, 40.0f) << "a frame at rest without a key";
    w.Press(k::kRight);
    std::vector<float> expected;
    // The loop yields 58, 76 and so on up to 292, which is 58 + 13 * 18 at index 13. One more step
    // gives 310, above the speed of 300, and the frame after that brings it back to exactly 300.
    for (float v = 58.0f; v < 300.0f; v += 18.0f) expected.push_back(v);
    expected.insert(expected.end(), {310.0f, 300.0f, 300.0f});
    ASSERT_EQ(expected[13], 292.0f);
    for (size_t i = 0; i < expected.size(); ++i) {
        const float x0 = o.x;
        w.Frame();
        EXPECT_NEAR(move->rampSpeed, expected[i], 1e-3f) << "frame " << i;
        // The step takes the deceleration off first.
        EXPECT_NEAR(o.x - x0, (expected[i] - 20.0f) * 0.02f, 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(o.facing, kFacingRight);
    EXPECT_EQ(o.dirX, 1);
}

// Pressing the opposite key while the first is held must neither turn the object nor stop it dead.
// The velocity runs down by the deceleration alone, from 280 at 20 a frame, which is 14 frames.
TEST(ControlMove, BothKeysHeldLetTheObjectSlideToRest) {
    PlayerWorld w;
    const int32_t hero = w.Type("Hero", {ctl::Move("Left", "Right")});
    w.Build(nullptr, {Placed(hero, 0, 0)});
    Object& o = Player(w);
    o.gravity = 0.0f;
    w.Press(k::kRight);
    // Twenty frames are enough to finish the ramp, overshoot included. The velocity then reads 280
    // because the deceleration has already been taken off the 300.
    w.Frames(20);
    ASSERT_NEAR(o.velocityX, 280.0f, 1e-3f);
    w.Press(k::kLeft);
    float last = o.x;
    int slid = 0;
    // The limit of 30 frames ends the loop even if the object keeps moving, and the check on the
    // velocity after it then reports the failure.
    for (int i = 0; i < 30 && o.velocityX > 0.0f; ++i, ++slid) {
        w.Frame();
        EXPECT_GE(o.x, last) << "it keeps its direction while it slides";
        last = o.x;
    }
    EXPECT_EQ(o.velocityX, 0.0f);
    EXPECT_LE(slid, 15) << "20 a frame off 280";
    w.Frames(3);
    EXPECT_EQ(o.x, last) << "at rest";
    EXPECT_EQ(o.facing, kFacingRight) << "the facing follows the last direction held";
}

// Stepping and turning are separate decisions: losing control stops the turn but not the fall,
// while a mode other than 0 stops both. The vertical position shows whether the step ran, and the
// facing shows whether the key was read.
TEST(ControlMove, OnlyModeZeroStepsAndAnObjectOutOfControlStillDoes) {
    struct Case {
        const char* name;
        uint8_t controllable;
        int32_t mode;
        bool steps;
        bool turns;
    };
    const Case cases[] = {
        {"controllable in mode 0", 1, kModeNormal, true, true},
        {"not controllable", 0, kModeNormal, true, false},
        {"on a ladder", 1, kModeLadder, false, false},
        {"pushing", 1, kModePush, false, false},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        const int32_t hero = w.Type("Hero", {ctl::Move("Left", "Right")});
        w.Build(nullptr, {Placed(hero, 0, 0)});
        Object& o = Player(w);
        o.controllable = c.controllable;
        o.actionMode = c.mode;
        // The object starts out moving and facing right with the left key held, so a change of
        // facing can come only from the key.
        o.SetMotionX(1, 100.0f);
        o.SetFacing(kFacingRight);
        w.Press(k::kLeft);
        w.Frame();
        EXPECT_EQ(o.y != 0.0f, c.steps) << c.name << ": it falls";
        EXPECT_EQ(o.facing == kFacingLeft, c.turns) << c.name;
    }
}

// A jumper on the floor: the move control steps, the grid sets its
// contacts, then the jump control sets the motion of the next frame.
struct Jumper {
    explicit Jumper(int32_t mode, float factor = 0.5f) {
        // The order of the actions matters. The jump control comes after the collision so that it
        // reads the contacts of the current frame, and the motion it sets is not moved until the
        // next frame's step.
        const int32_t hero = w.Type(
            "Hero", {ctl::Move("Left", "Right"), col::UpdateCollideWorld(col::kEventsNone), ctl::Jump("Jump", mode, factor)});
        auto floor = w.Floor();
        w.Build(&floor, {Placed(hero, 0, PlayerWorld::kOnFloor)});
        o = &Player(w);
        jump = PlayerWorld::UpdateOf<ActionControlJump>(*o);
        // Without this frame the floor contact would not be set yet, and a first press would not
        // count as made on the ground.
        w.Frame();  // lands
    }
    PlayerWorld w;
    Object* o = nullptr;
    ActionControlJump* jump = nullptr;
};

TEST(ControlJump, APressOnTheGroundJumpsAtTheSpeedInEveryMode) {
    for (int32_t mode : {0, 1, 2}) {
        Jumper j(mode);
        ASSERT_EQ(j.o->contactD, 1) << mode;
        // The velocity is still exactly 800 after this frame, with no gravity or deceleration
        // taken off, because the step ran before the jump control set it.
        j.w.Tap(k::kJump);
        EXPECT_EQ(j.o->velocityY, 800.0f) << mode;
        EXPECT_EQ(j.o->dirY, -1) << mode;
        j.w.Frame();
        EXPECT_LT(j.o->boundsD, 96.0f) << mode << ": in the air";
    }
    Jumper other(3);
    other.w.Tap(k::kJump);
    EXPECT_EQ(other.o->velocityY, 0.0f) << "mode 3 does nothing";
}

// A refused press must leave no trace, so the velocity after it is compared with a second run that
// differs only in that press. This avoids working out what gravity has done by then.
TEST(ControlJump, ASecondPressInTheAirBoostsOnlyADoubleJumpStillRising) {
    struct Case {
        const char* name;
        int32_t mode;
        int airFrames;  // after the jump, before the second press
        bool boosts;
    };
    const Case cases[] = {
        {"single, rising", 0, 3, false},
        {"double, rising", 2, 3, true},
        {"double, falling", 2, 20, false},
        {"held boost, a new press", 1, 3, false},
    };
    for (const Case& c : cases) {
        // The same replay twice, once without the second press.
        float withPress = 0.0f, without = 0.0f;
        int32_t dirY = 0;
        for (bool press : {true, false}) {
            Jumper j(c.mode);
            j.w.Tap(k::kJump);
            j.w.Frames(c.airFrames);
            ASSERT_EQ(j.o->contactD, 0) << c.name;
            // Confirms that 20 frames are enough to pass the top of the jump, so that this case
            // really tests a press while falling.
            if (c.airFrames > 10) {
                ASSERT_EQ(j.o->dirY, 1) << c.name << ": falling";
            }
            // Both branches run exactly one frame, which keeps the two runs at the same moment
            // when their velocities are compared.
            if (press) j.w.Tap(k::kJump);
            else j.w.Frame();
            (press ? withPress : without) = j.o->velocityY;
            if (press) dirY = j.o->dirY;
        }
        if (c.boosts) {
            // The boost replaces the rising velocity instead of adding to it: 800 * 0.5 gives
            // exactly 400, whatever was left of the jump.
            EXPECT_EQ(withPress, 400.0f) << c.name << ": speedY x factor";
            EXPECT_EQ(dirY, -1) << c.name;
        } else {
            EXPECT_EQ(withPress, without) << c.name;
        }
    }
}

TEST(ControlJump, ADoubleJumpBoostsOncePerAirtimeAndNotAfterWalkingOffAnEdge) {
    Jumper j(kJumpDouble);
    j.w.Tap(k::kJump);
    // The frame with the key up separates the two taps. Without it the second tap would look like
    // the first press still being held.
    j.w.Frame();
    j.w.Tap(k::kJump);
    ASSERT_EQ(j.o->velocityY, 400.0f);
    j.w.Frame();
    j.w.Tap(k::kJump);
    EXPECT_LT(j.o->velocityY, 400.0f) << "a third press does nothing";
    // Waits for the landing, for 100 frames at most, so a jump that does not come down fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 100 && !j.o->contactD; ++i) j.w.Frame();
    ASSERT_EQ(j.o->contactD, 1);
    j.w.Tap(k::kJump);
    j.w.Frame();
    j.w.Tap(k::kJump);
    EXPECT_EQ(j.o->velocityY, 400.0f) << "landing starts the count again";
    // Off an edge: in the air without a jump.
    for (int i = 0; i < 100 && !j.o->contactD; ++i) j.w.Frame();
    // Puts the object in the air by hand, with no jump behind it. It is set rising at 100 because
    // a falling object would be refused a boost anyway. A boost would make the velocity 400,
    // whereas gravity alone leaves it below 100.
    j.o->MoveByY(-40.0f);
    j.o->contactD = 0;
    j.o->SetMotionY(-1, 100.0f);
    j.w.Tap(k::kJump);
    EXPECT_LT(j.o->velocityY, 100.0f);
}

// The boost depends on how long the press that began the jump is held. At 0.03 s a frame, the
// frame 0.09 s after the press is still too early and the one at 0.12 s is the first past the
// tenth, which is index 4 of the recorded velocities.
TEST(ControlJump, AHeldBoostAddsOneImpulseOnceTheSamePressIsHeldPastATenth) {
    const float dt = 0.03f;  // frames at 0.03, 0.06, 0.09, then 0.12 after the press
    // The results are copied out here because the world they come from is destroyed when the
    // replay returns.
    struct Run {
        std::vector<float> velocity;
        uint8_t boosted = 0;
    };
    auto play = [dt](int32_t mode, int heldFrames) {
        Jumper j(mode);
        Run run;
        j.w.Press(k::kJump);
        for (int i = 0; i < 7; ++i) {
            // The release comes before the frame of that index. With 3, the frame at 0.09 s
            // already sees the key up; with 7, the index is not reached and the key stays down
            // throughout.
            if (i == heldFrames) j.w.Release(k::kJump);
            j.w.Frame(dt);
            run.velocity.push_back(j.o->velocityY);
        }
        run.boosted = j.jump->boosted;
        return run;
    };
    const Run held = play(kJumpHeldBoost, 7);
    const Run tap = play(kJumpHeldBoost, 3);
    const Run plain = play(kJumpSingle, 7);
    EXPECT_EQ(held.boosted, 1);
    EXPECT_EQ(tap.boosted, 0) << "released after 0.09 s";
    for (size_t i = 0; i < tap.velocity.size(); ++i)
        EXPECT_EQ(tap.velocity[i], plain.velocity[i]) << "a tap is a plain jump, frame " << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(held.velocity[i], plain.velocity[i]) << "frame " << i;
    // The difference stays at 400, which is 800 * 0.5, in each later frame. A boost repeated while
    // the key is held would make it grow.
    for (size_t i = 4; i < held.velocity.size(); ++i)
        EXPECT_NEAR(held.velocity[i] - plain.velocity[i], 400.0f, 1e-3f) << "one boost, frame " << i;
}

// A ladder from y = -100 down to the floor at 96, 16 wide, on x = 0.
struct LadderWorld {
    // Construction only prepares the types, the grid and the hero's record. A test can still
    // change these before it calls Build, as the self-solid case does with the hero's type.
    explicit LadderWorld(int32_t topJumpSpeed = 0, int32_t heroX = 0, int32_t heroY = PlayerWorld::kOnFloor,
                         bool floor = true) {
        // The types refer to groups by index, in the order they are added: 0 holds the ladders and
        // 1 the solid objects. Swapping these two lines would make the hero look for ladders among
        // the crates.
        w.file.AddGroup("Ladders");
        w.file.AddGroup("Solids");
        hero = w.Type("Hero",
                      {ctl::Move("Left", "Right"), col::UpdateCollideWorld(col::kEventsNone), ctl::Jump("Jump", 0, 0.0f),
                       ctl::Ladder(0, 10, topJumpSpeed, 4, "Up", "Down")},
                      {}, {1});
        ladderType = w.Type("Ladder", {}, {0});
        crate = w.Type("Crate", {}, {1});
        grid = floor ? w.Floor() : PlayerWorld::Grid();
        heroAt = Placed(hero, heroX, heroY);
    }
    void Build(std::vector<writer::ObjectRecord> more = {}) {
        writer::ObjectRecord ladder = Placed(ladderType, 0, 0);
        ladder.Box(8, 8, 100, 96);
        // The order fixes the ids: the hero is 0, the ladder 1, and further objects start at 2.
        std::vector<writer::ObjectRecord> objects = {heroAt, ladder};
        objects.insert(objects.end(), more.begin(), more.end());
        w.Build(&grid, objects);
        o = &Player(w);
        ladder_ = &w.ObjectAt(1);
        // The handlers can be attached only once the objects exist. They capture this, so a
        // LadderWorld must stay where it was built: a copy's handlers would still write to the
        // first one's text.
        for (const char* e : {"onLadderHero", "onLadderOffHero"})
            OnEvent(*ladder_, e, log, [this, e](Script* running, Script* owner) {
                seen += std::string(e) + (running == o && owner == ladder_ ? " " : "(wrong scripts) ");
                if (deleteOnGrab && std::string(e) == "onLadderHero") ladder_->dead = 1;
            });
    }
    Camera& camera() { return *w.level->camera; }

    PlayerWorld w;
    int32_t hero = 0, ladderType = 0, crate = 0;
    writer::world::CollisionGrid grid = PlayerWorld::Grid();
    writer::ObjectRecord heroAt;
    Object* o = nullptr;
    Object* ladder_ = nullptr;
    ScriptedLog log;
    std::string seen;
    bool deleteOnGrab = false;
};

TEST(ControlLadder, ALadderIsClimbedByJumpingIntoItNotByStandingOnItWithUpHeld) {
    LadderWorld l;
    l.Build();
    l.w.Frame();
    l.w.Press(k::kUp);
    l.w.Frames(5);
    EXPECT_EQ(l.o->actionMode, kModeNormal) << "on the ground only down steps on";
    EXPECT_EQ(l.o->y, PlayerWorld::kOnFloor);
    l.w.Release(k::kUp);
    l.w.Tap(k::kJump);
    // The ladder control runs after the jump control, but the floor contact of this frame is still
    // set, so the grab has to wait until the next step has lifted the hero.
    EXPECT_EQ(l.o->actionMode, kModeNormal) << "still on the ground in the frame of the press";
    l.w.Frame();
    ASSERT_EQ(l.o->actionMode, kModeLadder) << "grabbed in the air, no key needed";
    EXPECT_EQ(l.seen, "onLadderHero ");
    auto* ladder = PlayerWorld::UpdateOf<ActionControlLadder>(*l.o);
    EXPECT_EQ(ladder->entry, -1);
    EXPECT_EQ(l.o->velocityX, 0.0f);
    EXPECT_EQ(l.o->velocityY, 0.0f);
    EXPECT_EQ(l.camera().lookY, 150.0f);
    EXPECT_EQ(l.camera().deadZone, 0);
    const float hung = l.o->y;
    l.w.Frames(10);
    EXPECT_EQ(l.o->y, hung) << "no key, no step";
    l.w.Press(k::kUp);
    l.w.Frame();
    // The step is (200 - 20) * 0.02 = 3.6, upwards.
    EXPECT_NEAR(l.o->y, hung - 3.6f, 1e-4f) << "climbs at 200 less the deceleration";
    EXPECT_EQ(l.camera().lookY, -100.0f);
    l.w.Release(k::kUp);
    l.w.Press(k::kDown);
    l.w.Frame();
    EXPECT_EQ(l.camera().lookY, 100.0f);
    l.w.Release(k::kDown);
    // Up until it climbs out of the ladder's top.
    l.w.Press(k::kUp);
    // The climb ends when the hero's lower edge passes -100, which puts its position at -116. Even
    // from the floor at 80 that is 196 units, or 55 frames at 3.6, well inside the limit.
    for (int i = 0; i < 100 && l.o->actionMode == kModeLadder; ++i) l.w.Frame();
    EXPECT_EQ(l.o->actionMode, kModeNormal);
    EXPECT_LE(l.o->boundsD, -100.0f);
    EXPECT_EQ(l.seen, "onLadderHero onLadderOffHero ");
    EXPECT_EQ(l.camera().lookY, 0.0f);
    EXPECT_EQ(l.camera().deadZone, 1);
}

TEST(ControlLadder, DownStepsOntoALadderFromTheGroundUnlessASolidObjectIsWhereItWouldGo) {
    struct Case {
        const char* name;
        bool crate;       // a solid crate where the centred climber would be
        bool selfSolid;   // the climber solid and in its own collide group
        bool enters;
    };
    const Case cases[] = {
        {"free", false, false, true},
        {"a solid crate in the way", true, false, false},
        {"the climber is solid in its own collide group", false, true, true},
    };
    for (const Case& c : cases) {
        // At x = 10 the hero's box runs from -6 to 26, and centring it on the ladder moves it to
        // -16 to 16. A crate at -25 reaches from -41 to -9, so it is clear of the hero now but
        // overlaps where the hero would go.
        LadderWorld l(0, 10);
        if (c.selfSolid) {
            // The hero's type in the group it collides with.
            writer::ObjectDataRecord type;
            type.typeName = "Hero";
            type.groups = {1};
            type.collideGroups = {1};
            type.script = writer::ScriptRecord{writer::Group(
                "onInit", {ctl::Move("Left", "Right"), col::UpdateCollideWorld(col::kEventsNone),
                           ctl::Ladder(0, 10, 0, 4, "Up", "Down")})};
            l.heroAt.type = l.w.file.AddObject(type.Build());
        }
        l.Build(c.crate ? std::vector<writer::ObjectRecord>{Placed(l.crate, -25, PlayerWorld::kOnFloor)}
                        : std::vector<writer::ObjectRecord>{});
        if (c.crate) l.w.ObjectAt(2).collisionKind = kCollideSolid;
        // The hero now matches the very group it is tested against. Entering still has to work, so
        // the search for an obstacle must not count the climber itself.
        if (c.selfSolid) l.o->collisionKind = kCollideSolid;
        l.w.Frame();
        ASSERT_EQ(l.o->contactD, 1) << c.name;
        l.w.Press(k::kDown);
        l.w.Frame();
        EXPECT_EQ(l.o->actionMode == kModeLadder, c.enters) << c.name;
        if (c.enters) {
            EXPECT_EQ(l.o->x, 0.0f) << c.name << ": centred on the ladder";
            // The position becomes 80 + 4 + 1 = 85, with the lower edge at 101, below the floor's
            // top at 96. The previous edge is moved along with it, so no downward travel is left
            // between the two.
            EXPECT_EQ(l.o->y, PlayerWorld::kOnFloor + 5.0f) << c.name << ": stepDown and one more";
            EXPECT_EQ(l.o->prevBoundsD, l.o->boundsD) << c.name;
            EXPECT_EQ(l.camera().lookY, 0.0f) << c.name;
            EXPECT_EQ(l.camera().deadZone, 0) << c.name;
        } else {
            EXPECT_EQ(l.o->x, 10.0f) << c.name << ": put back";
            // The bounds are checked as well as the position, since restoring x alone would leave
            // the box at the centred -16.
            EXPECT_EQ(l.o->boundsL, -6.0f) << c.name;
        }
    }
}

TEST(ControlLadder, ClimbingUpNearTheTopJumpsOffAtTheTopJumpSpeed) {
    // Grabbed in the air 12 below the top, with no floor under it.
    LadderWorld l(500, 0, -104, false);
    l.Build();
    l.w.Frame();
    ASSERT_EQ(l.o->actionMode, kModeLadder);
    l.w.Press(k::kUp);
    l.w.Frame();
    ASSERT_EQ(l.o->actionMode, kModeLadder) << "still deeper than grabDepth when this climb began";
    l.w.Frame();
    EXPECT_EQ(l.o->actionMode, kModeNormal);
    EXPECT_EQ(l.o->velocityY, 500.0f);
    EXPECT_EQ(l.o->dirY, -1);
    EXPECT_EQ(l.seen, "onLadderHero onLadderOffHero ");
}

// The ladder is marked dead either inside its own grab event or between two frames. Both ways the
// hero is let go in the following frame and the camera is restored, but the off event does not
// run.
TEST(ControlLadder, ALadderGoneWhileClimbedIsLetGoOfWithoutAnEvent) {
    for (bool fromHandler : {true, false}) {
        LadderWorld l;
        l.Build();
        l.deleteOnGrab = fromHandler;
        l.w.Frame();
        l.w.Tap(k::kJump);
        l.w.Frame();
        ASSERT_EQ(l.o->actionMode, kModeLadder) << fromHandler;
        // The pointer is not used after the next frame, because the level no longer has the object
        // by then.
        if (!fromHandler) l.ladder_->dead = 1;
        l.w.Frame();
        EXPECT_EQ(l.w.level->GetObject(1), nullptr) << fromHandler;
        EXPECT_EQ(l.o->actionMode, kModeNormal) << fromHandler;
        EXPECT_EQ(l.seen, "onLadderHero ") << fromHandler;
        EXPECT_EQ(l.camera().deadZone, 1) << fromHandler;
        l.w.Press(k::kUp);
        l.w.Frames(5);
        EXPECT_EQ(l.o->actionMode, kModeNormal) << fromHandler;
    }
}

TEST(ControlLadder, AModeResetByAnotherActionLeavesTheLadderInTheNextUpdate) {
    LadderWorld l;
    l.Build();
    l.w.Frame();
    l.w.Tap(k::kJump);
    l.w.Frame();
    ASSERT_EQ(l.o->actionMode, kModeLadder);
    // Stands in for another action that takes the hero off the ladder. Here the ladder still
    // exists, so leaving does raise the off event, and the hero does not grab it again in the same
    // update.
    l.o->actionMode = kModeNormal;
    l.w.Frame();
    EXPECT_EQ(l.seen, "onLadderHero onLadderOffHero ");
    EXPECT_EQ(l.camera().lookY, 0.0f);
}

// A creeper from x = -60 to 60 around y = -50, a second one on to x = 180;
// the hero hangs 10 below them.
struct CreeperWorld {
    CreeperWorld() {
        w.file.AddGroup("Creepers");
        const int32_t hero = w.Type("Hero", {ctl::Move("Left", "Right"), ctl::Creeper(0, 10, "Left", "Right", "Drop")});
        const int32_t creeperType = w.Type("Creeper", {}, {0});
        // The box reaches from -60 to 60, and the next one from 150 - 90 = 60 to 180. They share
        // an edge, so the hero can pass from one to the other without a gap.
        writer::ObjectRecord creeper = Placed(creeperType, 0, -50);
        creeper.Box(60, 60, 4, 4);
        writer::ObjectRecord next = Placed(creeperType, 150, -50);
        next.Box(90, 30, 4, 4);
        w.Build(nullptr, {Placed(hero, 0, -40), creeper, next});
        o = &Player(w);
        // The id is added to the recorded text, so a test can tell which of the two creepers an
        // event ran on.
        for (int32_t id : {1, 2})
            for (const char* e : {"onCreeperHero", "onCreeperOffHero"})
                OnEvent(w.ObjectAt(id), e, log, [this, e, id](Script* running, Script* owner) {
                    seen += std::string(e) + std::to_string(id) + (running == o ? " " : "(wrong) ");
                });
    }
    Camera& camera() { return *w.level->camera; }

    PlayerWorld w;
    Object* o = nullptr;
    ScriptedLog log;
    std::string seen;
};

TEST(ControlCreeper, ACreeperTouchedWhileWalkingIsGrabbedAndStopsTheFallAtOnce) {
    CreeperWorld c;
    // The fall would carry the hero several units down in this frame's step. The grab comes after
    // the step and puts it back at -50 + 10 = -40.
    c.o->SetMotionY(1, 300.0f);
    c.o->SetMotionX(1, 100.0f);
    c.w.Frame();
    ASSERT_EQ(c.o->actionMode, kModeCreeper);
    EXPECT_EQ(c.seen, "onCreeperHero1 ");
    EXPECT_EQ(c.o->velocityY, 0.0f);
    EXPECT_EQ(c.o->y, -40.0f) << "the creeper's y and the hang offset";
    EXPECT_EQ(c.camera().lookY, 200.0f);
    EXPECT_EQ(c.camera().deadZone, 0);
    const float x = c.o->x;
    c.w.Frames(5);
    EXPECT_EQ(c.o->y, -40.0f) << "hangs";
    EXPECT_EQ(c.o->x, x) << "no key, no step";
}

TEST(ControlCreeper, ItMovesAlongOntoTheNextMemberAndLetsGoPastTheLast) {
    CreeperWorld c;
    c.w.Frame();
    ASSERT_EQ(c.o->actionMode, kModeCreeper);
    c.w.Press(k::kRight);
    c.w.Frame();
    EXPECT_NEAR(c.o->x, 3.6f, 1e-4f);
    EXPECT_EQ(c.o->facing, kFacingRight);
    // Letting go needs the hero's left edge at 180, a position of 196, which is 55 frames at 3.6
    // from the start.
    for (int i = 0; i < 100 && c.o->actionMode == kModeCreeper; ++i) c.w.Frame();
    EXPECT_EQ(c.o->actionMode, kModeNormal);
    EXPECT_GE(c.o->boundsL, 180.0f) << "past the second creeper's end";
    // Passing to the second creeper raises no event of its own: the grab is reported by the first
    // and the release by the last one held.
    EXPECT_EQ(c.seen, "onCreeperHero1 onCreeperOffHero2 ");
    EXPECT_EQ(c.camera().lookY, 0.0f);
    EXPECT_EQ(c.camera().deadZone, 1);
}

TEST(ControlCreeper, DropPutsTheTopJustBelowTheCreeper) {
    CreeperWorld c;
    c.w.Frame();
    c.w.Tap(k::kDrop);
    EXPECT_EQ(c.o->actionMode, kModeNormal);
    // The creeper's lower edge is at -50 + 4 = -46, and the hero's top is placed one unit under
    // it. That gap keeps the next frame from grabbing the same creeper again.
    EXPECT_EQ(c.o->boundsU, -45.0f);
    EXPECT_EQ(c.seen, "onCreeperHero1 onCreeperOffHero1 ");
    c.w.Frame();
    EXPECT_EQ(c.o->actionMode, kModeNormal) << "below it, nothing to grab";
}

TEST(ControlCreeper, ACreeperGoneWhileHangingIsLetGoOfWithoutAnEvent) {
    CreeperWorld c;
    c.w.Frame();
    ASSERT_EQ(c.o->actionMode, kModeCreeper);
    // The second creeper starts at x = 60, out of reach of the hero at 0, so nothing else can be
    // grabbed once this one is gone.
    c.w.ObjectAt(1).dead = 1;
    c.w.Frame();
    EXPECT_EQ(c.o->actionMode, kModeNormal);
    EXPECT_EQ(c.seen, "onCreeperHero1 ");
    EXPECT_EQ(c.camera().deadZone, 1);
}

}  // namespace
