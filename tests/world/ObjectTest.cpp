// Objects: made from their type or their level record, positioned with or
// without motion, and carrying attached children along.
#include <gtest/gtest.h>

#include <functional>

#include "support/WorldFixture.h"
#include "world/LayerItem.h"
#include "world/Object.h"
#include "world/View.h"
#include "writer/Level.h"
#include "writer/WorldViews.h"

namespace {

// Builds a small data file with one object type and a level with two records of it, and then tests
// how objects take their values, move, carry children and keep the packed bounds in step. The type
// and the level have to be in the file before Start, and Open then fills the level that the tests
// read. It is a plain struct and not a test class, so a table test can make a fresh world for each
// case.
struct ObjectFixture : WorldFixture {
    ObjectFixture() {
        writer::ObjectDataRecord type;
        type.w = 40;
        type.h = 20;
        type.boxL = 10;
        type.boxR = 30;
        type.boxU = 5;
        type.boxD = 6;
        type.views = writer::world::ViewList({writer::world::StaticView("Stand", 0, 0)});
        thing = file.AddObject(type.Build());
        writer::ObjectRecord plain, sized;
        plain.type = sized.type = thing;
        plain.x = 7;
        // The ids are the places in the level's object table, whose size of 2 leaves room for 0
        // and 1. GetObject looks the objects up by them.
        sized.id = 1;
        sized.Size(0, 8).Box(1, 2, 3, 4);
        writer::LevelFile level;
        level.objectTableSize = 2;
        level.Add(writer::ObjectLayer().Add(plain).Add(sized).Build());
        file.AddLevel("L.lvl", level.Build());
        Start();
        Open("L.lvl");
    }
    Object& make() {
        auto* object = new Object();
        // An EXPECT and not an ASSERT, since the fatal form can't be used in a function that
        // returns a value.
        EXPECT_TRUE(object->InitFromData(thing, items()));
        items()->Append(object);
        return *object;
    }
    // The level has one layer, so index 0 is the object layer. The cast gives null for a layer of
    // another kind.
    LayerItem* items() { return dynamic_cast<LayerItem*>(level->layers[0].get()); }
    int32_t thing = 0;
};

TEST(Object, RecordsTakeTheTypesSizeAndBoxUnlessTheyGiveTheirOwn) {
    ObjectFixture f;
    Object* plain = f.level->GetObject(0);
    Object* sized = f.level->GetObject(1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(sized, nullptr);
    EXPECT_FLOAT_EQ(plain->w, 40.0f);
    // With x at 7 the box of 10 and 30 spans -3 to 37, and its centre lies (30 - 10) / 2 = 10 from
    // x. The view is centred on the position instead: 7 - 40 / 2 = -13.
    EXPECT_FLOAT_EQ(plain->boundsL, -3.0f);
    EXPECT_FLOAT_EQ(plain->boundsR, 37.0f);
    EXPECT_FLOAT_EQ(plain->boxCentreX, 10.0f);
    EXPECT_FLOAT_EQ(plain->boxCentreY, 0.5f) << "an odd difference halves to a half unit";
    EXPECT_FLOAT_EQ(plain->viewL, -13.0f);
    ASSERT_NE(plain->view, nullptr);
    EXPECT_EQ(*plain->view->name, "Stand");
    // A custom size of 0 collapses the view bounds onto the position.
    EXPECT_FLOAT_EQ(sized->viewL, 0.0f);
    EXPECT_FLOAT_EQ(sized->viewR, 0.0f);
    EXPECT_FLOAT_EQ(sized->boundsD, 4.0f);
}

TEST(Object, PositionOperationsMoveBoundsMotionAndChildrenAsEachShould) {
    ObjectFixture f;
    Object& o = f.make();
    o.SetX(100.0f);
    EXPECT_EQ(o.movedX, 0) << "a set is no motion";
    EXPECT_FLOAT_EQ(o.boundsL, 90.0f);
    // Only x moved to 100, so the old left bound is still that of x = 0, which is 0 - 10.
    EXPECT_FLOAT_EQ(o.prevBoundsL, -10.0f) << "the previous bounds wait for the next reset of a moved axis";
    o.MoveToX(100.0f);
    o.MoveByX(0.0f);
    EXPECT_EQ(o.movedX, 0) << "a move to the same place or by nothing changes nothing";
    o.MoveToX(110.0f);
    EXPECT_EQ(o.movedX, 1);
    EXPECT_FLOAT_EQ(o.frameDX, 10.0f);
    o.MoveByX(5.0f);
    EXPECT_FLOAT_EQ(o.frameDX, 15.0f);
    // x is now 115, and half the width of 40 puts the right edge of the view at 135. The two moves
    // add up to 15 in frameDX because no reset came between them.
    EXPECT_FLOAT_EQ(o.viewR, 135.0f);
    o.ResetFrameMotion();
    EXPECT_FLOAT_EQ(o.prevBoundsL, 105.0f);
    o.PlaceX(0.0f);
    EXPECT_FLOAT_EQ(o.boundsL, -10.0f);
    EXPECT_FLOAT_EQ(o.viewR, 135.0f) << "a trial placement leaves the view";
    o.SetCollisionBox(1, 1, 1, 1);
    // A new box sets the previous bounds as well, so that the change of shape doesn't look like a
    // move.
    EXPECT_FLOAT_EQ(o.prevBoundsL, o.boundsL);

    Object& parent = f.make();
    Object& child = f.make();
    parent.SetX(100.0f);
    // The attachment places the child at once, at the parent's x plus 20. From then on a set, a
    // move to and a move by on the parent all have to keep that distance: 170, 180, 190.
    child.AttachTo(&parent, 20.0f, 0.0f);
    EXPECT_FLOAT_EQ(child.x, 120.0f);
    parent.SetX(150.0f);
    EXPECT_FLOAT_EQ(child.x, 170.0f);
    parent.MoveToX(160.0f);
    parent.MoveByX(10.0f);
    EXPECT_FLOAT_EQ(child.x, 190.0f);
    EXPECT_FLOAT_EQ(child.boundsL, 180.0f) << "children move through their own operations";
    // Attached elsewhere, it leaves the first parent's list; a cycle is refused.
    Object& other = f.make();
    child.AttachTo(&other, 0.0f, 0.0f);
    EXPECT_EQ(parent.children.count, 0);
    // The child already hangs on this object, so accepting the request would make each the parent
    // of the other, and carrying a move along would never end.
    other.AttachTo(&child, 0.0f, 0.0f);
    EXPECT_EQ(other.parent, nullptr);
}

// Group scans read the packed copy of the bounds, never the object: every
// operation that moves the bounds, a trial too, must leave the two equal.
TEST(Object, EveryOperationOnTheBoundsKeepsThePackedCopyEqual) {
    struct Case {
        const char* name;
        std::function<void(Object& o, Object& parent)> change;
    };
    // The odd fractions, such as 0.1 and -0.3, have no exact float form. A packed copy worked out
    // by another route could differ in its last bit, which the exact comparison below would catch.
    const Case cases[] = {
        {"set x", [](Object& o, Object&) { o.SetX(3.5f); }},
        {"set y", [](Object& o, Object&) { o.SetY(-7.25f); }},
        {"move to x", [](Object& o, Object&) { o.MoveToX(11.0f); }},
        {"move to y", [](Object& o, Object&) { o.MoveToY(12.0f); }},
        {"move by x", [](Object& o, Object&) { o.MoveByX(0.1f); }},
        {"move by y", [](Object& o, Object&) { o.MoveByY(-0.3f); }},
        {"trial placement x", [](Object& o, Object&) { o.PlaceX(40.0f); }},
        {"trial placement y", [](Object& o, Object&) { o.PlaceY(41.0f); }},
        {"a trial that ends", [](Object& o, Object&) { EXPECT_FALSE(o.CollidesAt(30.0f, 30.0f)); }},
        {"a new box", [](Object& o, Object&) { o.SetCollisionBox(2, 3, 4, 5); }},
        {"a facing change", [](Object& o, Object&) { o.SetFacing(kFacingRight); }},
        {"a horizontal step", [](Object& o, Object&) {
             // Without a velocity the step would move nothing and leave the bounds as they were.
             // The vertical case needs none, as gravity sets an object at rest falling.
             o.SetMotionX(1, 200.0f);
             o.StepHorizontal();
         }},
        {"a vertical step", [](Object& o, Object&) { o.StepVertical(); }},
        {"a parent's move", [](Object& o, Object& parent) {
             // Here the object's bounds change through a call on another object, so the copy has
             // to be updated on the way down to the children too.
             o.AttachTo(&parent, 5.0f, 6.0f);
             parent.MoveByX(2.0f);
         }},
    };
    for (const Case& c : cases) {
        ObjectFixture f;
        Object& o = f.make();
        Object& parent = f.make();
        const auto expectPacked = [&o, &c](const char* when) {
            EXPECT_EQ(o.Packed().l, o.boundsL) << c.name << when;
            EXPECT_EQ(o.Packed().r, o.boundsR) << c.name << when;
            EXPECT_EQ(o.Packed().u, o.boundsU) << c.name << when;
            EXPECT_EQ(o.Packed().d, o.boundsD) << c.name << when;
        };
        // The check before the change tells a copy that was wrong from the start from one that the
        // operation left behind.
        expectPacked(", made");
        c.change(o, parent);
        expectPacked("");
    }
    ObjectFixture f;
    // This object came through the level loader and has its own box, a different way in from the
    // one make uses.
    const Object* loaded = f.level->GetObject(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Packed().d, loaded->boundsD) << "read from a record with its own box";
}

TEST(Object, AnInactiveObjectIsNotSteppedAnimatedOrDrawn) {
    ObjectFixture f;
    Object& o = f.make();
    o.active = 0;
    o.MoveByX(3.0f);
    EXPECT_FALSE(o.Update());
    // The move itself works on an inactive object and sets the flag; it stays set because Update
    // returns before the reset.
    EXPECT_EQ(o.movedX, 1) << "not even its frame motion is reset";
    o.CreateStateNames();
    auto* table = o.stateNames.get();
    o.CreateStateNames();
    // A second call has to keep the table, or pointers taken from the first would dangle.
    EXPECT_EQ(o.stateNames.get(), table);
    EXPECT_EQ((*table)[kStatePullStand], "PullStand");
}

}  // namespace
