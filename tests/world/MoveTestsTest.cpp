// The tests controls make before they move an object: would a trial move
// put it into the grid or into a solid object, and is there floor under an
// edge after a move. Neither moves anything.
#include <gtest/gtest.h>

#include "world/WorldTestSupport.h"

namespace {

struct TrialWorld : GridWorld {
    TrialWorld() { file.AddGroup("Solids"); }
    // A type in group 0 that collides with group 0, so it meets itself too.
    int32_t SolidType() {
        writer::ObjectDataRecord type;
        type.typeName = "Crate";
        type.groups = {0};
        type.collideGroups = {0};
        return file.AddObject(type.Build());
    }
};

TEST(MoveTests, CollidesAtTriesTheMoveAgainstTheGridAndSolidObjects) {
    struct Case {
        const char* name;
        float dx, dy;
        int32_t otherKind;
        bool blocked;
    };
    // The crate stands at x 0 on the floor (row 6, top 32), a wall at
    // column 7 (x 64), another crate at x -64.
    const Case cases[] = {
        {"where it stands: the floor is under, not in it", 0.0f, 0.0f, kCollideSolid, false},
        {"into the floor", 0.0f, 2.0f, kCollideSolid, true},
        {"into the wall", 56.0f, 0.0f, kCollideSolid, true},
        {"up to the wall's edge", 48.0f, 0.0f, kCollideSolid, false},
        {"into a solid object", -40.0f, 0.0f, kCollideSolid, true},
        {"into a touch object", -40.0f, 0.0f, kCollideTouch, false},
        {"up to a solid object's edge", -32.0f, 0.0f, kCollideSolid, false},
        {"up into the open", 0.0f, -40.0f, kCollideSolid, false},
    };
    for (const Case& c : cases) {
        TrialWorld w;
        const int32_t crate = w.SolidType();
        auto grid = GridWorld::Grid();
        for (int col = 0; col < 10; ++col) grid.Set(col, 6, w.solid);
        for (int row = 0; row < 6; ++row) grid.Set(7, row, w.solid);
        w.Build(&grid, {Placed(crate, 0, 16), Placed(crate, -64, 16)});
        Object& o = w.ObjectAt(0);
        Object& other = w.ObjectAt(1);
        // Solid itself, in its own collide group: it must not block itself.
        o.collisionKind = kCollideSolid;
        other.collisionKind = c.otherKind;
        const float x = o.x, y = o.y, l = o.boundsL, d = o.boundsD, vl = o.viewL;
        EXPECT_EQ(o.CollidesAt(c.dx, c.dy), c.blocked) << c.name;
        EXPECT_EQ(o.x, x) << c.name;
        EXPECT_EQ(o.y, y) << c.name;
        EXPECT_EQ(o.boundsL, l) << c.name;
        EXPECT_EQ(o.boundsD, d) << c.name;
        EXPECT_EQ(o.viewL, vl) << c.name;
        EXPECT_EQ(o.movedX + o.movedY, 0) << c.name;
        EXPECT_EQ(o.frameDX, 0.0f) << c.name;
    }
}

TEST(MoveTests, WithoutAGridOnlySolidObjectsBlockAndCanMoveXFindsFloorNowhere) {
    TrialWorld w;
    const int32_t crate = w.SolidType();
    w.Build(nullptr, {Placed(crate, 0, 16), Placed(crate, -64, 16)});
    Object& o = w.ObjectAt(0);
    w.ObjectAt(1).collisionKind = kCollideSolid;
    o.collisionKind = kCollideSolid;
    EXPECT_FALSE(o.CollidesAt(0.0f, 100.0f));
    EXPECT_TRUE(o.CollidesAt(-40.0f, 0.0f));
    EXPECT_TRUE(o.CanMoveX(-16.0f, -1));
    EXPECT_TRUE(o.CanMoveX(16.0f, 1));
}

TEST(MoveTests, CanMoveXLooksUnderTheGivenEdgeAfterTheMove) {
    struct Case {
        const char* name;
        float dx;
        int32_t side;
        bool free;
    };
    // Floor under x -160 to 32 (columns 0 to 5); the crate spans -16 to 16.
    const Case cases[] = {
        {"left edge, half a box to the left", -16.0f, -1, false},
        {"right edge, half a box to the right", 16.0f, 1, false},
        {"right edge past the ledge", 24.0f, 1, true},
        {"left edge stays over the floor while the right is past", 24.0f, -1, false},
    };
    for (const Case& c : cases) {
        TrialWorld w;
        const int32_t crate = w.SolidType();
        auto grid = GridWorld::Grid();
        for (int col = 0; col < 6; ++col) grid.Set(col, 6, w.solid);
        w.Build(&grid, {Placed(crate, 0, 16)});
        Object& o = w.ObjectAt(0);
        const float x = o.x, r = o.boundsR;
        EXPECT_EQ(o.CanMoveX(c.dx, c.side), c.free) << c.name;
        EXPECT_EQ(o.x, x) << c.name;
        EXPECT_EQ(o.boundsR, r) << c.name;
    }
}

}  // namespace
