// The direction arrow of a level's interface: bearings, turning, marking a
// target at the view's edge, closer and away events, and objects held by
// handle.
#include "gui/GuiDirection.h"

#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "world/actions/ObjectActionsFixture.h"
#include "writer/GuiActions.h"
#include "writer/GuiFile.h"
#include "writer/ObjectActions.h"

namespace {

using writer::Bytes;
using writer::Group;

// Offsets use a y axis that grows downwards, so (0, 1) points down and gives 180. Bearings are
// expected as positive values: (-1, -1) is 315 rather than -45. A zero offset has no direction and
// gives 0.
TEST(GuiDirection, AngleOfGivesTheBearingClockwiseFromUp) {
    struct Case {
        float dx, dy, expected;
    };
    const Case cases[] = {
        {1, 0, 90},   {0, 1, 180}, {-1, 0, 270}, {0, -1, 0},    {1, -1, 45},
        {1, 1, 135},  {-1, 1, 225}, {-1, -1, 315}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GuiDirection::AngleOf(c.dx, c.dy), c.expected, 1e-3f) << "(" << c.dx << ", " << c.dy << ")";
}

// Compares the whole record byte for byte, so a field that is added, dropped, resized or moved in
// the writer fails here. turnSpeed is not set and shows the writer's default.
TEST(GuiDirectionRecord, TheDirectionPartFollowsTheImagePart) {
    writer::GuiBox box;
    writer::GuiImagePart image;  // no views, current 0
    writer::GuiDirectionPart part;
    part.mode = 1;
    part.timeMs = 250;
    part.size = 24;
    part.threshold = -2;
    const std::vector<uint8_t> expected = {
        7, 0, 0, 0,                                           // kind
        0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // id, visible, box
        0, 0, 0, 0,                                           // empty script
        0, 0, 0, 0, 0, 0, 0, 0,                               // no views, current view
        1, 0, 0, 0, 250, 0, 0, 0, 180, 0, 0, 0, 24, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,
    };
    EXPECT_EQ(writer::GuiDirection(box, image, part).data, expected);
}

// An interface whose element 1 is an arrow of a 16 x 16 sprite, box 40 x 40
// at (0, 0) unless given; its "onInit", "onCreate", "onMoveCloser" and
// "onMoveAway" append letters to "v1".
struct ArrowFixture : ObjectActionsFixture {
    // SetInterface comes before OpenLevel, so the level opens with the arrow already in its
    // interface.
    explicit ArrowFixture(const writer::GuiDirectionPart& part, int32_t boxW = 40, int32_t boxH = 40) {
        writer::GuiBox box;
        box.id = 1;
        box.w = boxW;
        box.h = boxH;
        // Each group appends its own letter, so the text records both which events ran and in what
        // order.
        box.script = writer::ScriptRecord{Group("onInit", {Mark("i")}), Group("onCreate", {Mark("c")}),
                                          Group("onMoveCloser", {Mark("+")}), Group("onMoveAway", {Mark("-")})};
        writer::GuiImagePart image;
        image.views.push_back(writer::Sprite());
        writer::GuiBox root;
        SetInterface(writer::GuiFile(4, writer::GuiPanel(root, {writer::GuiDirection(box, image, part)})));
        OpenLevel();
    }
    // Looks the arrow up in the level on every call. The result of the cast is dereferenced
    // directly, so element 1 must be a GuiDirection.
    GuiDirection& arrow() const { return *dynamic_cast<GuiDirection*>(level->interface->Element(1)); }
    // Sets b and d through the GUI set action run by the level.
    void Aim(const std::string& from, const std::string& to) {
        // The arrow points from b to d. Both are passed as script text, such as "0" for object 0.
        Run(*level, {writer::gui::GuiSet("i1", 12, {"b", from}), writer::gui::GuiSet("i1", 12, {"d", to})});
    }
};

writer::GuiDirectionPart partOf(int32_t mode, int32_t size = 32, int32_t threshold = 0) {
    writer::GuiDirectionPart p;
    p.mode = mode;
    p.size = size;
    p.threshold = threshold;
    // A value that must not survive: the arrow replaces it with 180, the speed behind the turning
    // times below.
    p.turnSpeed = 999;
    return p;
}

TEST(GuiDirection, RunsOnInitTwiceAndOnCreateTwiceAndReplacesTheTurnSpeed) {
    ArrowFixture f(partOf(0));
    // Both onInit runs happen while the level opens, before any frame; both onCreate runs belong
    // to the first frame.
    EXPECT_EQ(f.Marks(), "ii");
    f.Frame();
    EXPECT_EQ(f.Marks(), "iicc");
    EXPECT_EQ(f.arrow().turnSpeed, 180);
}

TEST(GuiDirection, MarginsAreTheDistancesFromTheBoxToTheWindowEdges) {
    ArrowFixture whole(partOf(1), 1024, 768);
    EXPECT_EQ(whole.arrow().leftMargin, 0.0f);
    EXPECT_EQ(whole.arrow().rightMargin, 0.0f);
    EXPECT_EQ(whole.arrow().topMargin, 0.0f);
    EXPECT_EQ(whole.arrow().bottomMargin, 0.0f);
    // The box is centred on the 1024 x 768 window, so the remainder is split evenly: (1024 - 24) /
    // 2 = 500 and (768 - 8) / 2 = 380.
    ArrowFixture small(partOf(1), 24, 8);
    EXPECT_EQ(small.arrow().leftMargin, 500.0f);
    EXPECT_EQ(small.arrow().rightMargin, 500.0f);
    EXPECT_EQ(small.arrow().topMargin, 380.0f);
    EXPECT_EQ(small.arrow().bottomMargin, 380.0f);
}

TEST(GuiDirection, SubCommandTwelveStoresObjectsOnlyAndAnUnsetObjectHidesTheArrow) {
    ArrowFixture f(partOf(0));
    GuiDirection& arrow = f.arrow();
    f.Aim("0", "1");
    EXPECT_EQ(arrow.From(), f.object(0));
    EXPECT_EQ(arrow.To(), f.object(1));
    EXPECT_TRUE(f.arrow().Update()) << "drawn once both are set";
    // The level itself ("t" in its own script) is no object.
    f.Run(*f.level, {writer::gui::GuiSet("i1", 12, {"d", "t"})});
    // Setting something that is no object clears the earlier target instead of keeping it.
    EXPECT_EQ(arrow.To(), nullptr);
    EXPECT_FALSE(arrow.Update()) << "hidden: not drawn";
    // Only the first of these three has an effect: it restores d. The letter x is unknown and b
    // comes without a value, so From stays on object 0.
    f.Run(*f.level, {writer::gui::GuiSet("i1", 12, {"d", "1"}), writer::gui::GuiSet("i1", 12, {"x", "2"}),
                     writer::gui::GuiSet("i1", 12, {"b"})});
    EXPECT_EQ(arrow.To(), f.object(1));
    EXPECT_EQ(arrow.From(), f.object(0)) << "other letters and too few arguments: nothing";
}

TEST(GuiDirection, PointModeTurnsTheShortWayAtHalfATurnASecond) {
    struct Case {
        const char* name;
        float start;
        int32_t dx, dy;  // d relative to b
        float after;     // angle after 0.1 s
        float settled;   // angle after 1 s
    };
    // At 180 degrees a second, 0.1 s turns 18 degrees: 350 becomes 368 and 10 becomes -8, since
    // angle is not wrapped into 0 to 360. The offset (18, -100) has a bearing of about 10.2, not
    // exactly 10, which the tolerance of 0.6 allows for.
    const Case cases[] = {
        {"350 to 10 clockwise through 0", 350.0f, 18, -100, 368.0f, 370.0f},
        {"10 to 350 counter-clockwise", 10.0f, -18, -100, -8.0f, -10.0f},
        {"90 degrees take half a second", 0.0f, 100, 0, 18.0f, 90.0f},
    };
    for (const Case& c : cases) {
        ArrowFixture f(partOf(0));
        Object& b = *f.object(0);
        Object& d = *f.object(1);
        b.SetX(0.0f);
        b.SetY(0.0f);
        d.SetX(static_cast<float>(c.dx));
        d.SetY(static_cast<float>(c.dy));
        f.Aim("0", "1");
        f.arrow().angle = c.start;
        // Frames last 0.02 s, so five make 0.1 s.
        for (int i = 0; i < 5; ++i) f.Frame();
        const float bearing = GuiDirection::AngleOf(static_cast<float>(c.dx), static_cast<float>(c.dy));
        // rotation holds the bearing aimed at and has its full value in mid-turn, while angle
        // follows at the limited speed.
        EXPECT_NEAR(f.arrow().rotation, bearing, 1e-3f) << c.name;
        EXPECT_NEAR(f.arrow().angle, c.after + (bearing - (c.name[0] == '9' ? 90.0f : bearing)), 0.6f) << c.name;
        // 45 more frames complete 1 s, twice the 0.5 s that the widest turn of 90 degrees takes.
        for (int i = 0; i < 45; ++i) f.Frame();
        // Adding 720 before fmod makes negative angles positive, so -10 becomes 350 and 370
        // becomes 10.
        EXPECT_NEAR(std::fmod(f.arrow().angle + 720.0f, 360.0f), std::fmod(c.settled + 720.0f, 360.0f), 0.6f)
            << c.name;
        // Half the height of the 16 pixel sprite, negated.
        EXPECT_EQ(f.arrow().arrowOffset, -8.0f) << c.name << ": turns about the sprite's bottom edge";
    }
    ArrowFixture f(partOf(0));
    f.object(1)->SetX(100.0f);
    f.object(1)->SetY(0.0f);
    f.object(0)->SetX(0.0f);
    f.Aim("0", "1");
    int frames = 0;
    // The exact comparison needs the turn to end on the bearing itself and not step over it; the
    // cap ends the loop otherwise.
    while (f.arrow().angle != 90.0f && frames < 100) {
        f.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 25, 1) << "90 degrees at 180 a second in frames of 0.02 s";
}

TEST(GuiDirection, EdgeModeSitsNextToATargetInViewAndOnTheEdgeOtherwise) {
    ArrowFixture f(partOf(1, 32), 1024, 768);
    Object& b = *f.object(0);
    Object& d = *f.object(1);
    f.level->camera->SetMode(kCameraPoint);
    f.Aim("0", "1");
    b.SetX(0.0f);
    b.SetY(0.0f);
    d.SetX(100.0f);
    d.SetY(50.0f);
    f.Frame();
    GuiDirection& arrow = f.arrow();
    // Read after the frame, because the arrow's position is relative to the camera as that frame
    // left it.
    const float cx = f.level->camera->x;
    const float cy = f.level->camera->y;
    EXPECT_FLOAT_EQ(arrow.x, 100.0f - cx);
    EXPECT_FLOAT_EQ(arrow.y, 50.0f - cy);
    // In view, the offset equals the size given to partOf.
    EXPECT_EQ(arrow.arrowOffset, 32.0f);
    // Straight right, out of view: the right edge at the centre's height.
    d.SetX(cx + 5000.0f);
    d.SetY(cy);
    f.Frame();
    // Half the 16 pixel sprite is taken off, so the arrow lies wholly inside the edge.
    EXPECT_FLOAT_EQ(arrow.x, f.level->camera->halfViewWidth - 8.0f);
    EXPECT_FLOAT_EQ(arrow.y, 0.0f);
    EXPECT_FLOAT_EQ(arrow.angle, 90.0f);
    EXPECT_EQ(arrow.arrowOffset, 0.0f);
    // Straight left, straight up and straight down: no slope to divide by.
    struct Case {
        const char* name;
        float dx, dy;
        float x, y, angle;
    };
    // The arrow sits where the line from the view's centre to the target meets the view's edge,
    // drawn in by 8. For (1000, -2000) the top at -376 is reached first, at x = 376 * 1000 / 2000
    // = 188, and the angle is atan(0.5), about 26.565.
    const Case cases[] = {
        {"left", -5000.0f, 0.0f, -(512.0f - 8.0f), 0.0f, 270.0f},
        {"up", 0.0f, -5000.0f, 0.0f, -(384.0f - 8.0f), 0.0f},
        {"down", 0.0f, 5000.0f, 0.0f, 384.0f - 8.0f, 180.0f},
        {"far up and right leaves through the top", 1000.0f, -2000.0f, 188.0f, -(384.0f - 8.0f), 26.565f},
    };
    for (const Case& c : cases) {
        d.SetX(f.level->camera->x + c.dx);
        d.SetY(f.level->camera->y + c.dy);
        f.Frame();
        EXPECT_TRUE(std::isfinite(arrow.x) && std::isfinite(arrow.y)) << c.name;
        EXPECT_NEAR(arrow.x, c.x, 0.6f) << c.name;
        EXPECT_NEAR(arrow.y, c.y, 0.6f) << c.name;
        // One frame is enough for the new angle: edge mode is not held to the 3.6 degrees a frame
        // of point mode.
        EXPECT_NEAR(arrow.angle, c.angle, 0.01f) << c.name;
    }
}

TEST(GuiDirection, CrossingTheThresholdRaisesOneEventEachWayAndNoneWithoutAThreshold) {
    struct Case {
        const char* name;
        int32_t threshold;
        const char* marks;
    };
    const Case cases[] = {{"threshold 150", 150, "+-"}, {"threshold 0", 0, ""}};
    for (const Case& c : cases) {
        ArrowFixture f(partOf(1, 32, c.threshold));
        Object& b = *f.object(0);
        Object& d = *f.object(1);
        b.SetX(0.0f);
        b.SetY(0.0f);
        // The distance from b is 100, inside the threshold of 150; the later move to 200 leaves
        // it.
        d.SetX(100.0f);
        d.SetY(0.0f);
        f.Aim("0", "1");
        f.Frame();
        // Removes the marks of opening and of the first frame, so the next two frames show whether
        // staying within the threshold raises anything more.
        Script::SetSlotText(1, "");
        f.Frame();
        f.Frame();
        EXPECT_EQ(f.Marks(), std::string(c.marks).substr(0, 0)) << c.name << ": nothing more within";
        // The "+" of the expected text is written by the test itself; the arrow's script adds the
        // "-" behind it.
        Script::SetSlotText(1, c.threshold > 0 ? "+" : "");
        d.SetX(200.0f);
        f.Frame();
        // A second frame beyond the threshold must not add another "-".
        f.Frame();
        EXPECT_EQ(f.Marks(), c.marks) << c.name;
    }
}

TEST(GuiDirection, ADeletedTargetHidesTheArrowSafely) {
    ArrowFixture f(partOf(1, 32, 150));
    f.Aim("0", "1");
    f.Frame();
    EXPECT_TRUE(f.arrow().Update());
    f.Run(*f.level, {writer::object::Remove("1")});
    f.Frame();
    f.Frame();
    // The arrow holds its objects by handle, so once the object is gone To gives null and the
    // arrow hides as it does for an unset target.
    EXPECT_EQ(f.arrow().To(), nullptr);
    EXPECT_FALSE(f.arrow().Update());
}

TEST(GuiDirection, WithoutALevelItsUpdateDoesNothing) {
    ArrowFixture f(partOf(1));
    f.Aim("0", "1");
    // Each global is taken away alone, so Update has to check both. They are put back before the
    // fixture is torn down, and EXPECT rather than ASSERT keeps a failure from returning before
    // that.
    Level* level = g_level;
    g_level = nullptr;
    EXPECT_FALSE(f.arrow().Update());
    g_level = level;
    Camera* camera = g_camera;
    g_camera = nullptr;
    EXPECT_FALSE(f.arrow().Update());
    g_camera = camera;
    // Drawing resumes without a new Aim, so the refused updates left both objects set.
    EXPECT_TRUE(f.arrow().Update());
}

}  // namespace
