// Objects created at run time: their ids, places, layers and variables.
#include "world/actions/SpawnActions.h"

#include <gtest/gtest.h>

#include "world/actions/ObjectActionsFixture.h"
#include "writer/SpawnActions.h"
#include "writer/VarActions.h"

namespace {

namespace spawn = writer::spawn;

TEST(CreateAction, GivesNegativeIdsInOrderAndWritesTheIdIntoTheVariableUnlessItIsNone) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Script::SetSlotText(1, "kept");
    // Ids of created objects count down from the level's lastId, which starts at -1, so the first
    // one is -2. "n" means no base object, and the action runs in the level's own queue.
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "v1")});
    EXPECT_EQ(Script::GetSlot(1), std::string("-2")) << "a scratch slot takes the id";
    ASSERT_NE(f.level->GetObject(-2), nullptr);
    // Without a variable the object is made all the same and still uses up an id, so the next one
    // gets -4.
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "none")});
    EXPECT_EQ(Script::GetSlot(1), std::string("-2")) << "none sets nothing";
    EXPECT_NE(f.level->GetObject(-3), nullptr);
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "$id")});
    EXPECT_STREQ(f.game.vars.head->value->value, "-4");
    EXPECT_EQ(f.items().items.count, 6);
    EXPECT_EQ(f.items().items.tail->value, f.level->GetObject(-4)) << "appended after every object";
    // Three objects came with the level and three were created, all of the same type.
    EXPECT_EQ(f.level->Group(0)->count, 6) << "it joins its type's groups";
}

TEST(CreateAction, PlacesByTheExpressionsOrRelativeToTheBase) {
    ObjectActionsFixture f;
    f.OpenLevel();
    // The half shows which part of the sum is cut. The base keeps its fraction, so x is 40.5 + 100
    // = 140.5, while "5.9" counts as 5 and y is -10 + 5 = -5.
    f.object(2)->SetX(40.5f);
    f.object(2)->SetY(-10.0f);
    Script::SetSlotText(3, "100");
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "v3", "-7", "v1")});
    Object* plain = f.level->GetObject(-2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->x, 100.0f);
    EXPECT_EQ(plain->y, -7.0f);
    f.Run(*f.level, {spawn::Create("2", f.thing, "Objects", "v3", "5.9", "v1")});
    Object* based = f.level->GetObject(-3);
    ASSERT_NE(based, nullptr);
    EXPECT_EQ(based->x, 140.5f);
    EXPECT_EQ(based->y, -5.0f) << "whole numbers of the expressions";
    // Its previous bounds are where it was placed, not around the origin.
    EXPECT_EQ(based->prevBoundsL, based->boundsL);
    EXPECT_EQ(based->prevBoundsD, based->boundsD);
    // Being placed does not count as moving, unlike the move actions, which set this flag.
    EXPECT_EQ(based->movedX, 0);
}

TEST(CreateAction, CreatesNothingInATileLayerAMissingLayerOrOfABadType) {
    ObjectActionsFixture f;
    f.OpenLevel();
    // Three ways to fail: a layer that holds no objects, a layer name in the wrong case, and a
    // type number that does not exist.
    f.Run(*f.level, {spawn::Create("n", f.thing, "Tiles", "0", "0", "v1"),
                     spawn::Create("n", f.thing, "objects", "0", "0", "v1"),
                     spawn::Create("n", 99, "Objects", "0", "0", "v1")});
    EXPECT_EQ(f.level->created.count, 0);
    EXPECT_EQ(f.items().items.count, 3);
    EXPECT_EQ(Script::GetSlot(1), std::string(""));
    // The id is taken only once layer and type have proved usable, so failed attempts leave no
    // gaps in the numbering.
    EXPECT_EQ(f.level->lastId, -1) << "no id was spent";
}

TEST(CreateAction, RunsOnInitAtOnceAndOnCreateInTheFirstUpdate) {
    ObjectActionsFixture f(writer::ScriptRecord{writer::Group("onInit", {ObjectActionsFixture::Mark("i")}),
                                                writer::Group("onCreate", {ObjectActionsFixture::Mark("c")})});
    f.OpenLevel();
    Script::SetSlotText(1, "");
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "none")});
    // No frame has run yet, so "onInit" belongs to the creation itself while "onCreate" still
    // waits in the queue.
    EXPECT_EQ(f.Marks(), "i");
    // The created object's "onCreate" runs together with those of the three level objects, which
    // makes four.
    f.Frame();
    EXPECT_EQ(f.Marks(), "icccc") << "the three level objects queued theirs at load";
}

TEST(CreateAction, ACreatedObjectRemovedLeavesTheCreatedList) {
    ObjectActionsFixture f;
    f.OpenLevel();
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "v1")});
    Object* made = f.level->GetObject(-2);
    ASSERT_NE(made, nullptr);
    // The flag only marks the object; the next frame takes it out. From then on the test asks by
    // id and no longer uses the pointer.
    made->dead = 1;
    f.Frame();
    EXPECT_EQ(f.level->GetObject(-2), nullptr);
    EXPECT_EQ(f.level->created.count, 0);
}

// A level whose object 0 shoots; "Shot" projectiles run "onCreate" and
// count in "v2" how often it ran.
struct FireFixture : ObjectActionsFixture {
    explicit FireFixture(const writer::ScriptRecord& shotScript =
                             writer::ScriptRecord{writer::Group("onCreate", {writer::var::SetVar({"v2"}, kVarAppend, "c")})}) {
        writer::ObjectDataRecord type;
        // GiveSpeed and projectile() recognise the shots by this name, so it must match the text
        // they compare with.
        type.typeName = "Shot";
        type.w = type.h = 8;
        type.boxL = type.boxR = type.boxU = type.boxD = 4;
        type.script = shotScript;
        // The type has to be in the file before OpenLevel reads it. The returned number is what
        // the fire actions name.
        shot = file.AddObject(type.Build());
        // Already opens the level, so tests with this fixture do not call OpenLevel themselves.
        OpenLevel();
    }
    // Projectiles take this x-speed as their "onCreate" runs (no action sets
    // it yet): the aim must read it after that step.
    static void GiveSpeed() {
        if (!g_level) return;
        auto* layer = dynamic_cast<LayerItem*>(g_level->FindLayer("Objects"));
        for (auto* n = layer->items.head; n; n = n->next)
            if (auto* o = dynamic_cast<Object*>(n->value); o && o->objectData && o->objectData->typeName == "Shot" &&
                                                           o->speedX == 0.0f)
                o->speedX = 600.0f;
    }
    // Gives the first shot in layer order, or null when none was fired, which the tests for failed
    // shots rely on.
    Object* projectile() const {
        for (auto* n = items().items.head; n; n = n->next)
            if (auto* o = dynamic_cast<Object*>(n->value); o && o->objectData->typeName == "Shot") return o;
        return nullptr;
    }
    int32_t shot = 0;
};

TEST(FireAction, AimsAtTheTargetWithTheSpeedItsOnCreateGaveAndTheLargerAxisAtFullSpeed) {
    FireFixture f;
    // Set before Run, because the shot's "onCreate" runs inside the fire action.
    Script::SetActionHook(&FireFixture::GiveSpeed);
    Object& shooter = *f.object(0);
    shooter.dirX = 1;
    f.Run(shooter, {spawn::Fire("t", "1", f.shot, 1, 0, 0, false)});
    // The hook is global and would reach into later tests. It is cleared before the assertions,
    // since a failed ASSERT leaves the test at once.
    Script::SetActionHook(nullptr);
    Object* p = f.projectile();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Script::GetSlot(2), std::string("c")) << "its onCreate ran at once";
    EXPECT_FLOAT_EQ(p->speedX, 600.0f);
    // Object 1 is 300 to the right and 100 up. The larger distance gets the full 600 and the other
    // its share, 600 * 100 / 300 = 200. Speeds stay positive, and the signs are in dirX and dirY.
    EXPECT_FLOAT_EQ(p->speedY, 200.0f);
    EXPECT_EQ(p->dirX, 1);
    EXPECT_EQ(p->dirY, -1);
    EXPECT_EQ(p->facing, 1);
    EXPECT_EQ(p->id, -1) << "no id of its own";
    // A shot is not entered among the created objects and shares the id -1, so it cannot be looked
    // up by id.
    EXPECT_EQ(f.level->created.count, 0);
    EXPECT_EQ(p->prevBoundsL, p->boundsL);
    EXPECT_EQ(f.items().items.head->next->value, p) << "placement 1: just after the shooter";
}

TEST(FireAction, PlacesByTheShootersDirectionAndKeepsDirectionsOrSpeedsWhenAskedOrUnaimed) {
    struct Case {
        const char* name;
        // 0 puts the shot before the shooter in the layer list and 1 after it. Any other value
        // fires nothing.
        int32_t placement;
        int32_t offsetX, offsetY;
        bool keep;
        const char* target;
        int32_t dirX, dirY;          // expected
        float speedX, speedY;        // expected
        float x, y;                  // expected
        int32_t index;               // in the layer list; -1: none made
    };
    // In the first row the offset 20 follows the shooter's direction -1 and gives x -20, while the
    // y offset is used as it is. Where the target is level with the shot, dirY becomes -1 although
    // the shooter has 1, so only the row that keeps directions expects 1.
    const Case cases[] = {
        {"before the shooter, offset mirrored", 0, 20, 5, false, "2", -1, -1, 600.0f, 0.0f, -20.0f, 5.0f, 0},
        {"keep directions", 1, 0, 0, true, "1", -1, 1, 600.0f, 0.0f, 0.0f, 0.0f, 1},
        {"aimed at its own place keeps the speeds", 1, 0, 0, false, "t", -1, -1, 600.0f, 0.0f, 0.0f, 0.0f, 1},
        {"another placement fires nothing", 2, 0, 0, false, "1", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, -1},
        {"no target fires nothing", 1, 0, 0, false, "n", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, -1},
    };
    for (const Case& c : cases) {
        FireFixture f;
        Object& shooter = *f.object(0);
        shooter.dirX = -1;
        shooter.dirY = 1;
        f.object(2)->SetX(-500.0f);
        // The same height as the first row's shot, whose offset is 5 down. With no vertical
        // distance the aimed speedY is 0.
        f.object(2)->SetY(5.0f);
        Script::SetActionHook(&FireFixture::GiveSpeed);
        f.Run(shooter, {spawn::Fire("t", c.target, f.shot, c.placement, c.offsetX, c.offsetY, c.keep)});
        Script::SetActionHook(nullptr);
        Object* p = f.projectile();
        if (c.index < 0) {
            EXPECT_EQ(p, nullptr) << c.name;
            // Only the three level objects are left, so nothing was added to the layer even for a
            // short time.
            EXPECT_EQ(f.items().items.count, 3) << c.name;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->dirX, c.dirX) << c.name;
        EXPECT_EQ(p->dirY, c.dirY) << c.name;
        EXPECT_FLOAT_EQ(p->speedX, c.speedX) << c.name;
        EXPECT_FLOAT_EQ(p->speedY, c.speedY) << c.name;
        EXPECT_FLOAT_EQ(p->x, c.x) << c.name;
        EXPECT_FLOAT_EQ(p->y, c.y) << c.name;
        auto* n = f.items().items.head;
        for (int32_t i = 0; i < c.index; ++i) n = n->next;
        EXPECT_EQ(n->value, p) << c.name;
    }
}

TEST(FireAction, AProjectileWhoseOnCreateFiresItsOwnTypeStopsAtTheNestingGuard) {
    // Type 2 is the shot (after the plain and the blinking types).
    FireFixture f(writer::ScriptRecord{writer::Group("onCreate", {spawn::Fire("t", "t", 2, 1, 0, 0, false)})});
    f.Run(*f.object(0), {spawn::Fire("t", "1", f.shot, 1, 0, 0, false)});
    // Takes off the three level objects, which leaves the shots.
    const int32_t made = f.items().items.count - 3;
    // More than one proves that shots did fire further shots. The exact depth is left open, so
    // changing the limit does not break the test.
    EXPECT_GT(made, 1);
    const std::string log = f.Log();
    // Either limit may be reached first, so one of the two messages is enough.
    EXPECT_TRUE(log.find("Events nested too deep, group [onCreate] not run") != std::string::npos ||
                log.find("Group [onCreate] runs itself too often, not run") != std::string::npos)
        << log.substr(0, 400);
}

}  // namespace
