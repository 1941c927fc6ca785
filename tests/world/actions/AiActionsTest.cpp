// Perception, boredom, following and free flight, as an object's script
// appends them to its update list, frame by frame at 1/64 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "world/actions/AutonomousWorld.h"
#include "world/actions/AiActions.h"
#include "writer/AiActions.h"

namespace {

namespace ai = writer::ai;
namespace var = writer::var;

// A power of two, so frame times add up without rounding: 250 ms is exactly 16 frames and 500 ms
// exactly 32. The frame numbers expected below depend on that.
constexpr float kTick = 1.0f / 64;

// The perceiver (id 0) at the origin, box 16 each side, moving left; a
// target (id 1) in group 0 to its right at x 100; both on ground value 1.
struct Perception : AutonomousWorld {
    // The delays are in milliseconds. The group is the one searched for targets; the tests pass
    // other ids to leave it without a match.
    Perception(int32_t hearMs, int32_t seeMs, int32_t lostMs, int32_t group = 0) {
        file.AddGroup("Targets");
        // The variable has to be added before UpdateAI in the same script, since UpdateAI is not
        // appended when it cannot find its variable.
        const int32_t perceiver = Type({var::AddVar("%ai", "x"), ai::UpdateAI(group, "%ai", hearMs, seeMs, lostMs)});
        // The {0} puts the target in group 0, "Targets". The perceiver is in no group.
        const int32_t target = Type({}, 16, {0}, {}, "Target");
        Build(nullptr, {Placed(perceiver, 0, 0), Placed(target, 100, 0)});
        self().groundValue = 1;
        other().groundValue = 1;
        // The handlers sit on the perceiver, yet the owner they are given is the perceived object.
        // It is recorded beside the event, so owners and events share their indexes.
        for (const char* event : {"onSee", "onHear", "onLost", "onAttack"}) {
            OnEvent(self(), event, log, [this, event](Script*, Script* owner) {
                events.push_back(std::string(event) + "@" + std::to_string(frame));
                owners.push_back(owner);
                // Runs while the perception is still inside its update, which lets a test change
                // the state variable from within an event.
                if (react) react(event);
            });
        }
    }
    Object& self() { return ObjectAt(0); }
    Object& other() { return ObjectAt(1); }
    // The state is the first character of the variable's text; anything after it is not looked at
    // here.
    char Letter() { return VarOf(self(), "%ai")->value[0]; }
    void Tick(int n = 1) { Step(n, kTick); }

    std::vector<Script*> owners;
    std::function<void(const std::string& event)> react;  // inside the handler
};

// A delay of 0 gives the state without an event, a positive one gives the state at once and the
// event later, and a negative hearing delay means that nothing is heard. With 250 ms the state
// comes in frame 1 and the event 16 frames later, in frame 17.
TEST(AI, HearAndSeeDelaysOfZeroAndBelow) {
    struct Case {
        const char* name;
        int32_t hearMs, seeMs;
        int32_t dirX;  // +1: the target is in front
        char letter;   // after the first frame
        const char* events;
    };
    const Case cases[] = {
        {"heard, no delay", 0, 250, -1, 'h', ""},
        {"heard after 250 ms", 250, 0, -1, 'h', "onHear@17"},
        {"a negative hear delay: lost", -1, 0, -1, 'n', ""},
        {"seen, no delay", 250, 0, 1, 's', ""},
        {"seen after 250 ms", 0, 250, 1, 's', "onSee@17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Perception w(c.hearMs, c.seeMs, 500);
        w.self().SetDirX(c.dirX);
        // The update has not run yet, so the 'n' must come from the action itself, which replaced
        // the initial "x".
        EXPECT_EQ(w.Letter(), 'n') << "set by Execute";
        w.Tick();
        EXPECT_EQ(w.Letter(), c.letter);
        // Running on to frame 41 shows that the event comes once and does not repeat while the
        // target stays perceived.
        w.Tick(40);
        EXPECT_EQ(w.Letter(), c.letter);
        EXPECT_EQ(w.Events(), c.events);
        for (Script* owner : w.owners) EXPECT_EQ(owner, &w.other()) << "the target owns the handler";
    }
}

TEST(AI, AnAttackAskedForInOnSeeComesNextFrameThenWaitsUntilTheTargetIsLost) {
    Perception w(0, 250, 500);
    w.self().SetDirX(1);
    w.react = [&w](const std::string& event) {
        // Writing 'a' into the variable is how a script asks for an attack. The handler runs in
        // frame 17, so the request is taken up in frame 18.
        if (event == "onSee") Perception::VarOf(w.self(), "%ai")->SetValue("a");
    };
    w.Tick(17);
    EXPECT_EQ(w.Events(), "onSee@17");
    EXPECT_EQ(w.Letter(), 'a');
    w.Tick();
    EXPECT_EQ(w.Events(), "onSee@17 onAttack@18");
    EXPECT_EQ(w.owners.back(), &w.other());
    EXPECT_EQ(w.Letter(), 'w');
    w.Tick(11);
    EXPECT_EQ(w.Letter(), 'w') << "perception paused while the target is there";
    // The target jumps at frame 30; the wait began with the attack.
    w.other().groundValue = 0;
    // This ends at frame 49. The lost delay of 500 ms is 32 frames, and counted from the attack in
    // frame 18 it ends in frame 50. Counted from the jump in frame 30 it would end in frame 62.
    w.Tick(20);
    EXPECT_EQ(w.Events(), "onSee@17 onAttack@18");
    w.Tick();
    EXPECT_EQ(w.Events(), "onSee@17 onAttack@18 onLost@50");
    EXPECT_EQ(w.owners.back(), nullptr) << "no target left to own it";
    EXPECT_EQ(w.Letter(), 'n');
}

// Facing and direction are set against each other, so the letter tells which of the two decides.
// The target is on the right: direction 1 gives 's', direction -1 gives 'h', whatever the facing.
TEST(AI, InFrontGoesByTheDirectionNotTheFacing) {
    struct Case {
        const char* name;
        int32_t facing, dirX;
        char letter;
    };
    const Case cases[] = {
        {"faces left, moves right", kFacingLeft, 1, 's'},
        {"faces right, moves left", kFacingRight, -1, 'h'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Perception w(0, 0, 0);
        w.self().SetFacing(c.facing);
        w.self().SetDirX(c.dirX);
        w.Tick();
        EXPECT_EQ(w.Letter(), c.letter);
    }
}

TEST(AI, AJumpingTargetIsLostAfterTheLostDelayThoughItStaysNear) {
    Perception w(0, 0, 250);
    w.self().SetDirX(1);
    w.Tick();
    EXPECT_EQ(w.Letter(), 's');
    // Ground value 0 means in the air. The target stays at x 100, so it is the jump alone that
    // loses it.
    w.other().groundValue = 0;
    w.Tick();
    EXPECT_EQ(w.Letter(), 'n') << "the lost wait starts";
    // The wait began in frame 2 and 250 ms is 16 frames, so frame 17 is still silent and frame 18
    // brings onLost.
    w.Tick(15);
    EXPECT_EQ(w.Events(), "");
    w.Tick();
    EXPECT_EQ(w.Events(), "onLost@18");
    EXPECT_EQ(w.Letter(), 'n');
}

// Only the ground values count; no distance.
TEST(AI, ObjectsPerceiveEachOtherOnGroundOfTheSameValueInTheirGroup) {
    struct Case {
        const char* name;
        int32_t group, mine, theirs;
        char letter;
    };
    // Equal values are enough, including -1 on both sides, but 0 never matches, not even another
    // 0. The perceiver still moves left, away from the target, so a match gives 'h' and not 's'.
    const Case cases[] = {
        {"same ground", 0, 3, 3, 'h'},
        {"other ground", 0, 3, 4, 'n'},
        {"both on objects", 0, -1, -1, 'h'},
        {"both in the air", 0, 0, 0, 'n'},
        {"a group id past the table: empty", 7, 1, 1, 'n'},
        {"a negative group id: empty", -1, 1, 1, 'n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Perception w(0, 0, 0, c.group);
        w.self().groundValue = c.mine;
        w.other().groundValue = c.theirs;
        // Far outside the grid, to show that distance plays no part.
        w.other().SetX(5000.0f);
        w.Tick(3);
        EXPECT_EQ(w.Letter(), c.letter);
        EXPECT_EQ(w.Events(), "");
    }
}

TEST(AI, OffWithXAndWithoutItsVariableNotAppended) {
    {
        Perception w(0, 0, 0);
        Perception::VarOf(w.self(), "%ai")->SetValue("x1");
        w.Tick(3);
        EXPECT_EQ(w.Letter(), 'x');
        // An 'x' in front switches the perception off, and the rest of the text is left as the
        // script wrote it.
        EXPECT_STREQ(Perception::VarOf(w.self(), "%ai")->value, "x1");
    }
    // Perception's constructor adds the variable, so this case needs a plain world. The action
    // fails while the level opens, which is why nothing is in the update list before the first
    // frame.
    AutonomousWorld w;
    const int32_t lost = w.Type({ai::UpdateAI(0, "%none", 0, 0, 0)});
    w.Build(nullptr, {Placed(lost, 0, 0)});
    EXPECT_EQ(w.ObjectAt(0).updates.count, 0);
    EXPECT_NE(w.Log().find("Can't find var [%none]"), std::string::npos);
}

// Deleted while the perception holds them: it ends without an event.
TEST(AI, ADeletedTargetOrStateVariableEndsThePerception) {
    for (bool target : {true, false}) {
        SCOPED_TRACE(target ? "the target" : "the state variable");
        Perception w(0, 0, 250);
        w.self().SetDirX(1);
        w.Tick();
        EXPECT_EQ(w.Letter(), 's');
        ASSERT_EQ(w.self().updates.count, 1);
        // Marking the object dead lets the level delete it in a later frame, while the update
        // still refers to it.
        if (target) w.other().dead = 1;
        else Script::RemoveVar(Perception::VarOf(w.self(), "%ai"), &w.self());
        // 40 frames are 625 ms, well past the lost delay of 250 ms, so an onLost still pending
        // would have shown.
        w.Tick(40);
        EXPECT_EQ(w.self().updates.count, 0);
        EXPECT_EQ(w.Events(), "");
    }
}

TEST(Boredom, ComesAfterTheDelayOfControllableStandAndAFrameWithoutControlRestartsIt) {
    struct Case {
        const char* name;
        int framesMoving;
        const char* events;
    };
    const Case cases[] = {
        // The end does not reset the count; only a frame that is not a
        // controllable stand does.
        {"standing again at once", 1, "onBoring@229 onEndBoring@240 onBoring@241"},
        {"moving for two frames", 2, "onBoring@229 onEndBoring@240 onBoring@370"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutonomousWorld w;
        const int32_t type = w.Type({ai::UpdateBoring(2000)});
        w.Build(nullptr, {Placed(type, 0, 0)});
        Object& o = w.ObjectAt(0);
        o.controllable = 1;
        w.Watch(o, "onBoring");
        w.Watch(o, "onEndBoring");
        // The 99 frames of standing count for nothing, because frame 100 without control restarts
        // the count. Had they counted, onBoring would come in frame 129.
        w.Step(99, kTick);
        o.controllable = 0;
        w.Step(1, kTick);
        o.controllable = 1;
        // 128 frames make exactly 2 s: the count must pass it.
        w.Step(128, kTick);
        EXPECT_EQ(w.Events(), "");
        // Frame 228 makes exactly 2 s since the restart, and frame 229 is the first one past it.
        w.Step(1, kTick);
        EXPECT_EQ(w.Events(), "onBoring@229");
        w.Step(10, kTick);
        // The move is seen in frame 240, which raises onEndBoring but keeps the count. With one
        // frame of moving, frame 241 stands with the old count and is boring at once. With two,
        // frame 241 clears the count and 129 more frames lead to 370.
        o.SetStateValue(kStateMove);
        w.Step(c.framesMoving, kTick);
        o.SetStateValue(kStateStand);
        w.Step(130, kTick);
        EXPECT_EQ(w.Events(), c.events);
    }
}

// The follower (id 0) at the origin, the target (id 1) where the case puts it.
struct Following : AutonomousWorld {
    // The target is named by its id as text, "1", which Build assigns by position in the list, so
    // the order of the two objects matters.
    Following(int32_t radius, int32_t intervalMs, int32_t step) {
        const int32_t follower = Type({ai::UpdateFollow("1", radius, intervalMs, step)});
        const int32_t target = Type({});
        Build(nullptr, {Placed(follower, 0, 0), Placed(target, 0, 0)});
    }
    Object& follower() { return ObjectAt(0); }
    Object& target() { return ObjectAt(1); }
};

TEST(Follow, TurnsOnlyPastTheStepWithinTheRadiusAndFirstToTheRight) {
    struct Case {
        const char* name;
        int32_t radius;
        float targetX;
        float followerX;  // after one interval
        int32_t dirX;
    };
    // With a step of 10, a distance of 11 turns and moves the follower, and 10 does not. The
    // radius excludes its own value: 100 away with a radius of 100 is already outside. The
    // follower starts out moving left, and a target on that side asks for no turn, so it does not
    // move either.
    const Case cases[] = {
        {"past the step to the right", 100, 11.0f, 10.0f, 1},
        {"exactly the step to the right", 100, 10.0f, 0.0f, -1},
        {"a radius of 0", 0, 11.0f, 0.0f, -1},
        {"outside the radius", 100, 100.0f, 0.0f, -1},
        {"to the left before any turn", 100, -50.0f, 0.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Following w(c.radius, 0, 10);
        w.target().SetX(c.targetX);
        w.Step(1, kTick);
        EXPECT_EQ(w.follower().x, c.followerX);
        EXPECT_EQ(w.follower().dirX, c.dirX);
        EXPECT_EQ(w.follower().facing, c.dirX > 0 ? kFacingRight : kFacingLeft);
    }
}

TEST(Follow, TurnsBackOnceTheTargetPassesToTheOtherSideAtItsInterval) {
    // 125 ms are 8 frames, so the follower decides in frames 8, 16 and 24.
    Following w(200, 125, 10);
    EXPECT_EQ(w.follower().updates.head->value->kind, 69);
    w.target().SetX(50.0f);
    w.Step(7, kTick);
    EXPECT_EQ(w.follower().dirX, -1) << "the interval has not run out";
    w.Step(1, kTick);
    EXPECT_EQ(w.follower().dirX, 1);
    EXPECT_EQ(w.follower().x, 10.0f);
    w.target().SetX(70.0f);
    w.Step(8, kTick);
    EXPECT_EQ(w.follower().x, 10.0f) << "no step toward a target on the side it turned to";
    // The follower stands at 10, so the distance is 11, just past the step. It turns left and the
    // same decision takes it one step back to 0.
    w.target().SetX(-1.0f);
    w.Step(8, kTick);
    EXPECT_EQ(w.follower().dirX, -1);
    EXPECT_EQ(w.follower().facing, kFacingLeft);
    EXPECT_EQ(w.follower().x, 0.0f);
}

// A handler of the other object's script installs the follow on object 0:
// its running script is the other, and its end ends the follow.
TEST(Follow, EndsWhenTheScriptThatRanItIsDeleted) {
    AutonomousWorld w;
    const int32_t follower = w.Type({});
    // The last argument, "0", names the object that gets the update, while "t" is resolved for the
    // script that runs the action, the installer.
    const int32_t installer =
        w.Type({}, 16, {}, {writer::Group("onGo", {ai::UpdateFollow("t", 100, 0, 10, "0")})}, "Installer");
    w.Build(nullptr, {Placed(follower, 0, 0), Placed(installer, 20, 0)});
    w.ObjectAt(1).RaiseEvent("onGo");
    Object& o = w.ObjectAt(0);
    ASSERT_EQ(o.updates.count, 1);
    w.Step(1, kTick);
    EXPECT_EQ(o.dirX, 1) << "\"t\" is the installer, 20 to the right";
    // Object 0 itself lives on, so the reference o stays valid; what goes away is the script that
    // installed the follow.
    w.ObjectAt(1).dead = 1;
    w.Step(3, kTick);
    EXPECT_EQ(o.updates.count, 0);
}

TEST(FlyUpdate, MovesByDirectionTimesSpeedWithoutGravityOrCap) {
    AutonomousWorld w;
    const int32_t type = w.Type({ai::UpdateFly()});
    w.Build(nullptr, {Placed(type, 0, 0)});
    Object& o = w.ObjectAt(0);
    // At 1/64 s, 3200 moves 50 a frame and 64 moves 1, so two frames give x 100 and y -2. Any
    // gravity would show in y, and a speed cap in x.
    o.SetSpeeds(3200.0f, 64.0f);
    o.SetDirX(1);
    o.dirY = -1;
    w.Step(2, kTick);
    EXPECT_EQ(o.x, 100.0f);
    EXPECT_EQ(o.y, -2.0f);
}

}  // namespace
