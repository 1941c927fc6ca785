// The object property actions: the general setter, the mode, kind and state
// setters, the view-and-state setter, the filler, state view names, the
// property reader and the distance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "world/Collision.h"
#include "world/View.h"
#include "world/WorldTestSupport.h"
#include "world/actions/PropertyActions.h"
#include "writer/MoveActions.h"
#include "writer/PropertyActions.h"
#include "writer/VarActions.h"

namespace {

namespace prop = writer::property;
namespace world = writer::world;
using writer::Bytes;
using writer::Group;
using writer::ScriptRecord;

// A level of the 10 x 10 grid with a solid cell at column 5, row 7, and two
// objects of a type whose groups the tests fill: object 0 at (10, 20),
// object 1 at (100, 20). The type's views: "Stand", "Walk", a non-looping
// "Spin" of three frames of 100 ms, and a filler "Bar" growing right.
struct PropertyWorld : GridWorld {
    // Takes the groups by value and builds everything in one go, so a test can raise events as
    // soon as the constructor returns.
    explicit PropertyWorld(std::vector<Group> groups) {
        writer::ObjectDataRecord type;
        type.boxL = type.boxR = 10;
        type.boxU = type.boxD = 10;
        type.views = world::ViewList({world::StaticView("Stand", 0, 0), world::StaticView("Walk", 0, 1),
                                      world::AnimatedView("Spin", 0, {0, 1, 2}, 100, false),
                                      world::FillerView("Bar", 0, 0, 1, 10, 10, 40)});
        ScriptRecord script;
        for (const Group& g : groups) script.Add(g);
        type.script = script;
        // Both objects share this one type and therefore the same groups. What tells them apart is
        // the object on which an event is raised.
        const int32_t thing = file.AddObject(type.Build());
        // Out() uses the variable it finds without a null check, so "$out" has to exist before any
        // test reads it.
        game.vars.PushBack(new Var("$out", ""));
        world::CollisionGrid grid = Grid();
        // The cell is set before Build, which takes the finished grid to make the level.
        grid.Set(5, 7, solid);
        Build(&grid, {Placed(thing, 10, 20), Placed(thing, 100, 20)});
    }
    std::string Out() { return Script::FindVarInList("$out", &game.vars)->GetValue(); }
    // The group starts within this call, which is why the tests check results right after it
    // without running a frame.
    void Raise(int32_t id, const char* event) { ObjectAt(id).RaiseEvent(event); }
};

TEST(PropertyActions, RecordsLayOutTheirFieldsAndReadBackExactly) {
    TempContent folder;
    struct Case {
        const char* name;
        Bytes built;
        std::vector<uint8_t> expected;
    };
    // Each row starts with the action's number as four bytes, low byte first. A text is one length
    // byte and its characters, a flag is one byte, and a list has a four-byte count first. So 1000
    // is written as E8 03 00 00.
    const Case cases[] = {
        {"set", prop::Set("t", 6, {"1", "2"}),
         {0x73, 0, 0, 0, 1, 't', 6, 0, 0, 0, 2, 0, 0, 0, 1, '1', 1, '2'}},
        {"set action", prop::SetAction("o", 3), {18, 0, 0, 0, 1, 'o', 3, 0, 0, 0}},
        {"set collision", prop::SetCollision("t", 7), {7, 0, 0, 0, 1, 't', 7, 0, 0, 0}},
        {"set state", prop::SetState("2", 9), {52, 0, 0, 0, 1, '2', 9, 0, 0, 0}},
        {"set view state", prop::SetViewState("t", "Run", 1), {15, 0, 0, 0, 1, 't', 3, 'R', 'u', 'n', 1, 0, 0, 0}},
        {"set view filler", prop::SetViewFiller("t", true, 1000, "90"),
         {39, 0, 0, 0, 1, 't', 1, 0xE8, 0x03, 0, 0, 2, '9', '0'}},
        {"set character", prop::SetCharacter("t", 1, "Go"), {44, 0, 0, 0, 1, 't', 1, 0, 0, 0, 2, 'G', 'o'}},
        {"get", prop::Get("t", 5, "$v"), {104, 0, 0, 0, 1, 't', 5, 0, 0, 0, 2, '$', 'v'}},
        {"get distance", prop::GetDistance("t", "1", "$d"), {60, 0, 0, 0, 1, 't', 1, '1', 2, '$', 'd'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built.data, c.expected);
        Bytes file = c.built;
        // Four more bytes follow the record, as a next record would. A loader that read too far
        // would move past the record's size without hitting the end of the file, and the position
        // check below catches that.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        auto record = ActionData::Load(*stream);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.built.size()));
        EXPECT_NE(record->Clone(), nullptr);
    }
    // A list count the file cannot hold is corrupt, checked in the stream.
    Bytes huge = writer::ActionRecord(prop::kSet).text("t").i32(0).i32(0x7fffffff);
    auto stream = OpenBytes(huge);
    // The load ends the process, so the check runs it in a child process and compares the message
    // there. The count is the largest positive 32-bit number, so a test for negative counts alone
    // would not stop it.
    EXPECT_DEATH(ActionData::Load(*stream), "Corrupt file");
}

TEST(PropertyActions, SetCodesApplyOnlyTheExactForms) {
    // One action per group lets the test raise the forms one at a time on the same object. The
    // steps below build on each other: the box set by one is used by later ones, so their order
    // matters.
    PropertyWorld f({Group("onCapital", {prop::Set("t", kSetActive, {"True"})}),
                     Group("onExact", {prop::Set("t", kSetActive, {"true"})}),
                     Group("onThreeBox", {prop::Set("t", kSetBox, {"1", "2", "3"})}),
                     Group("onFourBox", {prop::Set("t", kSetBox, {"1", "2", "3", "4"})}),
                     Group("onMotion", {prop::Set("t", kSetMotionX, {"0", "300"})}),
                     Group("onMotionOne", {prop::Set("t", kSetMotionX, {"150"})}),
                     Group("onDirFacing", {prop::Set("t", kSetDirXFacing, {"1"})}),
                     Group("onStandOnNothing", {prop::Set("t", kSetStandOn, {"n"})}),
                     Group("onStandOn", {prop::Set("t", kSetStandOn, {"1"})}),
                     Group("onAlpha", {prop::Set("t", kSetAlpha, {"0.25"})}),
                     Group("onSpeeds", {prop::Set("t", kSetSpeeds, {"2*3", "7"})})});
    Object& o = f.ObjectAt(0);
    f.Raise(0, "onCapital");
    EXPECT_EQ(o.active, 0) << "only the exact text true counts";
    f.Raise(0, "onExact");
    EXPECT_EQ(o.active, 1);
    f.Raise(0, "onThreeBox");
    EXPECT_EQ(o.boxL, 10) << "three arguments change nothing";
    // The object goes from x 10 to 15 first. The right edge was 20 at load and 25 after the move,
    // so neither old value can pass for the new 15 + 2 = 17.
    o.MoveByX(5.0f);
    f.Raise(0, "onFourBox");
    EXPECT_EQ(o.boxD, 4);
    EXPECT_FLOAT_EQ(o.boundsR, 17.0f);
    EXPECT_FLOAT_EQ(o.prevBoundsR, o.boundsR) << "the previous bounds become the new ones";
    o.dirX = -1;
    // With two arguments the first is the direction and the second the speed. The speed changes
    // even though direction 0 leaves dirX at -1.
    f.Raise(0, "onMotion");
    EXPECT_EQ(o.dirX, -1) << "direction 0 keeps the current one";
    EXPECT_FLOAT_EQ(o.velocityX, 300.0f);
    o.dirX = 1;
    // With one argument it is the speed alone, and the direction is not touched.
    f.Raise(0, "onMotionOne");
    EXPECT_EQ(o.dirX, 1);
    EXPECT_FLOAT_EQ(o.velocityX, 150.0f);
    f.Raise(0, "onDirFacing");
    EXPECT_EQ(o.facing, 1);
    const float y = o.y;
    f.Raise(0, "onStandOnNothing");
    EXPECT_FLOAT_EQ(o.y, y) << "a reference to nothing does nothing";
    Object& other = f.ObjectAt(1);
    // Object 1 stands at y 20 with 10 above it, so its top is at 10. Object 0's box now reaches 4
    // down, which puts its y at 6.
    f.Raise(0, "onStandOn");
    EXPECT_FLOAT_EQ(o.boundsD, other.boundsU) << "its bottom on the other's top";
    EXPECT_FLOAT_EQ(o.prevBoundsD, o.boundsD);
    f.Raise(0, "onAlpha");
    EXPECT_FLOAT_EQ(o.view->colour.a, 0.25f);
    // "2*3" gives 2 and not 6: the product is not worked out, and reading the number ends at the
    // star.
    f.Raise(0, "onSpeeds");
    EXPECT_FLOAT_EQ(o.speedX, 2.0f) << "evaluated, then read as a number";
    EXPECT_FLOAT_EQ(o.speedY, 7.0f);
}

TEST(PropertyActions, ViewStatePlaysOnceUnderTheCharacterUpdateAndHoldsWithoutIt) {
    for (bool character : {true, false}) {
        SCOPED_TRACE(character ? "with the character update" : "without it");
        Group create("onCreate");
        // This action keeps the character update going from "onCreate" on. It is the only
        // difference between the two passes.
        if (character) create.Add(writer::move::UpdateCharacter("t"));
        PropertyWorld f({create, Group("onSpin", {prop::SetViewState("t", "Spin", 1)})});
        Object& o = f.ObjectAt(0);
        // The state names tie each state to a view. The return to standing needs them to find
        // "Stand" again.
        o.CreateStateNames();
        // "onCreate" runs in the first update, so one frame has to pass before the character
        // update is at work.
        f.Frame();
        f.Raise(0, "onSpin");
        EXPECT_EQ(o.state, kStatePlayOnce);
        EXPECT_EQ(*o.view->name, "Spin");
        // Three pictures of 100 ms take 300 ms, or 15 frames of 20 ms. 20 frames leave the view
        // finished in both passes.
        f.Frames(20);
        if (character) {
            EXPECT_EQ(o.state, kStateStand);
            EXPECT_EQ(*o.view->name, "Stand");
        } else {
            // The view stops on its own, but leaving the state is the character update's work.
            // Without it the object stays in the play-once state.
            EXPECT_EQ(o.state, kStatePlayOnce);
            EXPECT_TRUE(o.view->IsFinished());
        }
    }
}

TEST(PropertyActions, SetCharacterSwitchesNowForTheCurrentStateAndLaterForAnother) {
    PropertyWorld f({Group("onNow", {prop::SetCharacter("t", kStateStand, "Walk")}),
                     Group("onLater", {prop::SetCharacter("t", kStateMove, "Spin")}),
                     Group("onBad", {prop::SetCharacter("t", 13, "Spin")})});
    Object& o = f.ObjectAt(0);
    f.Raise(0, "onNow");
    EXPECT_EQ(*o.view->name, "Walk") << "the object stands: its view switches at once";
    f.Raise(0, "onLater");
    // The object is still standing, so the new name for moving is only stored and the shown view
    // stays.
    EXPECT_EQ(*o.view->name, "Walk");
    EXPECT_EQ((*o.stateNames)[kStateMove], "Spin");
    // Entering a state looks up its view by the stored name, which makes the earlier change
    // visible now.
    o.SetState(kStateMove);
    EXPECT_EQ(*o.view->name, "Spin") << "and on entering the other state";
    // 13 is the first number past the last state, so this tests the limit itself.
    f.Raise(0, "onBad");
    EXPECT_EQ((*o.stateNames)[kStateMove], "Spin") << "a state outside 0 to 12 changes no name";
}

TEST(PropertyActions, GetWritesEachPropertyAsText) {
    PropertyWorld f({Group("onX", {prop::Get("t", kGetX, "$out")}),
                     Group("onId", {prop::Get("1", kGetId, "$out")}),
                     Group("onGround", {prop::Get("t", kGetGroundRow, "$out")}),
                     Group("onOnGround", {prop::Get("t", kGetOnGround, "$out")}),
                     Group("onUnknown", {prop::Get("t", 42, "$out")}),
                     Group("onDistance", {prop::GetDistance("t", "1", "$out")})});
    Object& o = f.ObjectAt(0);
    // -3.7 becomes "-3": the fraction is cut off toward zero, where rounding down would give -4.
    o.SetX(-3.7f);
    f.Raise(0, "onX");
    EXPECT_EQ(f.Out(), "-3");
    // This relies on the x read just before it. The unknown number 42 sets no result of its own,
    // so the earlier "-3" is stored again.
    f.Raise(0, "onUnknown");
    EXPECT_EQ(f.Out(), "-3") << "an unknown property stores what the result slot held";
    // The event is raised on object 0, but the action names object 1, so the answer is the named
    // object's id.
    f.Raise(0, "onId");
    EXPECT_EQ(f.Out(), "1");
    f.Raise(0, "onOnGround");
    EXPECT_EQ(f.Out(), "0");
    // Ground row: the solid cell at column 5, row 7 tops at 64.
    struct Ground {
        const char* name;
        float x, y;
        const char* expected;
    };
    // x 16 falls in the solid cell's column and x 80 in an empty one, and "0" stands for no ground
    // found. The last row starts far outside the grid: the search must still begin at a valid row
    // and come down to 64.
    for (const Ground& g : {Ground{"above the cell", 16.0f, 0.0f, "64"}, Ground{"above an empty column", 80.0f, 0.0f, "0"},
                            Ground{"below the last row", 16.0f, 400.0f, "0"},
                            Ground{"far above the grid", 16.0f, -1.0e9f, "64"}}) {
        o.SetX(g.x);
        o.SetY(g.y);
        f.Raise(0, "onGround");
        EXPECT_EQ(f.Out(), g.expected) << g.name;
    }
    // Places the object 30 left of and 40 above object 1, which stands at (100, 20). The distance
    // between the two positions is then the root of 900 + 1600, which is 50.
    o.SetX(100.0f - 30.0f);
    o.SetY(20.0f - 40.0f);
    f.Raise(0, "onDistance");
    EXPECT_EQ(f.Out(), "50");
}

TEST(PropertyActions, TheFillerRunsFromItsFillToTheTargetAtItsRate) {
    // From 40 to 90 at 1000 ms per 100 units: half a second, blocking the
    // rest of its group meanwhile; the box's right side grows with the bar.
    PropertyWorld f({Group("onBar", {prop::Set("t", kSetViewName, {"Bar"})}),
                     Group("onGrow", {prop::SetViewFiller("t", true, 1000, "90"), writer::var::AddVar("$after", "1")}),
                     Group("onNoFiller", {prop::SetViewFiller("t", true, 1000, "90"), writer::var::AddVar("$plain", "1")})});
    Object& o = f.ObjectAt(0);
    // Has to come before "onBar", while the object still shows a view that is no filler. The
    // variable exists right after the call, so the group was not held up.
    f.Raise(0, "onNoFiller");
    EXPECT_NE(Script::FindVarInList("$plain", &f.game.vars), nullptr) << "no filler view: done at once";
    f.Raise(0, "onBar");
    auto* bar = dynamic_cast<ViewFiller*>(o.view.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fill, 40.0f);
    f.Raise(0, "onGrow");
    // Each 20 ms step adds 2 units. Raising the event made the first step and 23 frames make it
    // 24, so the fill is 40 + 48 = 88, one step short.
    f.Frames(23);
    EXPECT_NEAR(bar->fill, 88.0f, 0.01f);
    EXPECT_EQ(Script::FindVarInList("$after", &f.game.vars), nullptr) << "still blocking";
    // The first of these frames reaches 90. The second shows that the fill stops there and does
    // not run over the target.
    f.Frames(2);
    EXPECT_FLOAT_EQ(bar->fill, 90.0f);
    EXPECT_NE(Script::FindVarInList("$after", &f.game.vars), nullptr);
    // The left side stays at 10, so a right side of 80 makes the box 90 wide, as long as the fill.
    EXPECT_EQ(o.boxR, 80);
    EXPECT_FLOAT_EQ(o.viewR, o.x + 80.0f);
}

}  // namespace
