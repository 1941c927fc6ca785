// Objects created at run time: their ids, places, layers and variables.
#include "world/actions/SpawnActions.h"

#include <gtest/gtest.h>

#include "world/actions/ObjectActionsFixture.h"
#include "writer/SpawnActions.h"

namespace {

namespace spawn = writer::spawn;

TEST(CreateAction, GivesNegativeIdsInOrderAndWritesTheIdIntoTheVariableUnlessItIsNone) {
    ObjectActionsFixture f;
    f.OpenLevel();
    Script::SetSlotText(1, "kept");
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "v1")});
    EXPECT_EQ(Script::GetSlot(1), std::string("-2")) << "a scratch slot takes the id";
    ASSERT_NE(f.level->GetObject(-2), nullptr);
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "none")});
    EXPECT_EQ(Script::GetSlot(1), std::string("-2")) << "none sets nothing";
    EXPECT_NE(f.level->GetObject(-3), nullptr);
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "$id")});
    EXPECT_STREQ(f.game.vars.head->value->value, "-4");
    EXPECT_EQ(f.items().items.count, 6);
    EXPECT_EQ(f.items().items.tail->value, f.level->GetObject(-4)) << "appended after every object";
    EXPECT_EQ(f.level->Group(0)->count, 6) << "it joins its type's groups";
}

TEST(CreateAction, PlacesByTheExpressionsOrRelativeToTheBase) {
    ObjectActionsFixture f;
    f.OpenLevel();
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
    EXPECT_EQ(based->movedX, 0);
}

TEST(CreateAction, CreatesNothingInATileLayerAMissingLayerOrOfABadType) {
    ObjectActionsFixture f;
    f.OpenLevel();
    f.Run(*f.level, {spawn::Create("n", f.thing, "Tiles", "0", "0", "v1"),
                     spawn::Create("n", f.thing, "objects", "0", "0", "v1"),
                     spawn::Create("n", 99, "Objects", "0", "0", "v1")});
    EXPECT_EQ(f.level->created.count, 0);
    EXPECT_EQ(f.items().items.count, 3);
    EXPECT_EQ(Script::GetSlot(1), std::string(""));
    EXPECT_EQ(f.level->lastId, -1) << "no id was spent";
}

TEST(CreateAction, RunsOnInitAtOnceAndOnCreateInTheFirstUpdate) {
    ObjectActionsFixture f(writer::ScriptRecord{writer::Group("onInit", {ObjectActionsFixture::Mark("i")}),
                                                writer::Group("onCreate", {ObjectActionsFixture::Mark("c")})});
    f.OpenLevel();
    Script::SetSlotText(1, "");
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "none")});
    EXPECT_EQ(f.Marks(), "i");
    f.Frame();
    EXPECT_EQ(f.Marks(), "icccc") << "the three level objects queued theirs at load";
}

TEST(CreateAction, ACreatedObjectRemovedLeavesTheCreatedList) {
    ObjectActionsFixture f;
    f.OpenLevel();
    f.Run(*f.level, {spawn::Create("n", f.thing, "Objects", "0", "0", "v1")});
    Object* made = f.level->GetObject(-2);
    ASSERT_NE(made, nullptr);
    made->dead = 1;
    f.Frame();
    EXPECT_EQ(f.level->GetObject(-2), nullptr);
    EXPECT_EQ(f.level->created.count, 0);
}

}  // namespace
