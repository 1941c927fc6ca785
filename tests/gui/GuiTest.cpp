/*
 * Loads whole screens from files made by the writer and checks their elements, script events,
 * drawing and limits. Opening a screen reads its tree, enters the elements in a table by id and
 * runs the "onInit" groups. An update then runs queued events, moves the elements on and fills
 * each panel's draw list, from which Draw works. Most drawing tests therefore run a frame, clear
 * the recorded quads and only then call Draw. Element positions have y pointing down, while drawn
 * quads have it pointing up.
 */
#include "gui/Gui.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/FileStream.h"

#include "gui/GuiButton.h"
#include "gui/GuiFixture.h"
#include "gui/GuiImage.h"
#include "gui/GuiPanel.h"
#include "gui/GuiText.h"
#include "support/ManualClock.h"
#include "support/ScriptedAction.h"
#include "writer/FlowActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;

// Takes the box by value and hands the changed copy back, so a box with a script can be written
// inside a nested element list.
writer::GuiBox scripted(writer::GuiBox box, ScriptRecord script) {
    box.script = std::move(script);
    return box;
}

// A panel (id 0) holding an image (id 1, at (10, 0)) and a button (id 2).
writer::Bytes ThreeElements(int32_t panelX = 100, int32_t panelY = 50) {
    return writer::GuiPanel(Box(0, panelX, panelY, 400, 300),
                            {writer::GuiImage(Box(1, 10, 0, 16, 16), FourViews()),
                             writer::GuiButton(Box(2, -50, 20, 32, 32), FourViews(), {})});
}

TEST(Gui, AFileFromTheWriterLoadsAsAScreenWithItsElementsById) {
    GuiFixture f;
    f.file.AddGui("Menu.mw", writer::GuiFile(3, ThreeElements()));
    f.Start();
    auto gui = f.Open("Menu.mw");
    ASSERT_NE(gui->root, nullptr);
    auto* panel = dynamic_cast<GuiPanel*>(gui->root.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(gui->Element(0), panel);
    ASSERT_NE(dynamic_cast<GuiImage*>(gui->Element(1)), nullptr);
    ASSERT_NE(dynamic_cast<GuiButton*>(gui->Element(2)), nullptr);
    // Ids 3 and -1 lie just outside a table of size 3, and looking them up gives null instead of
    // failing.
    EXPECT_EQ(gui->Element(3), nullptr);
    EXPECT_EQ(gui->Element(-1), nullptr);
    EXPECT_EQ(panel->children.size(), 2u);
    EXPECT_EQ(gui->GetScreen(), gui.get());
    for (int32_t id = 0; id < 3; ++id) EXPECT_EQ(gui->Element(id)->GetScreen(), gui.get()) << id;

    GuiItem* image = gui->Element(1);
    EXPECT_FLOAT_EQ(image->x, 10.0f);
    // The pivot is half of the image's width of 16.
    EXPECT_FLOAT_EQ(image->pivotX, 8.0f);
    EXPECT_EQ(image->enabled, 1);
}

TEST(Gui, FromScriptArgFindsElementsByIdAndPrintsWhatItCannotFind) {
    GuiFixture f;
    f.file.AddGui("Menu.mw", writer::GuiFile(3, ThreeElements()));
    f.Start();
    auto gui = f.Open("Menu.mw");
    GuiItem* image = gui->Element(1);
    // The argument is read in the context of a script: a number is an id in that script's screen,
    // and "t" is the script itself if it is an element. An argument that finds nothing gives null.
    EXPECT_EQ(GuiItem::FromScriptArg("1", gui.get()), image);
    EXPECT_EQ(GuiItem::FromScriptArg("2", image), gui->Element(2)) << "an element looks in its screen";
    EXPECT_EQ(GuiItem::FromScriptArg("t", image), image);
    EXPECT_EQ(GuiItem::FromScriptArg("t", gui.get()), nullptr) << "the screen is no element";
    EXPECT_EQ(GuiItem::FromScriptArg("i1", gui.get()), nullptr) << "no level, no interface screen";
    for (const char* missing : {"-1", "3", "99"}) EXPECT_EQ(GuiItem::FromScriptArg(missing, gui.get()), nullptr);
    Script plain;
    EXPECT_EQ(GuiItem::FromScriptArg("1", &plain), nullptr) << "a script without a screen";
    const std::string log = f.Log();
    // The line for id 1 comes from the script without a screen, since id 1 is found when the
    // screen itself asks.
    for (const char* line : {"Can't get gui item with id[-1]", "Can't get gui item with id[3]",
                             "Can't get gui item with id[99]", "Can't get gui item with id[1]"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// The size in the file only limits which ids are accepted and reserves no memory. With size 2,
// element 2 is still part of the tree but cannot be found by id.
TEST(Gui, IdsOutsideTheTableTakeNoSlotAndASizeBelowOneMeansNoTable) {
    GuiFixture f;
    f.file.AddGui("Small.mw", writer::GuiFile(2, ThreeElements()));
    f.file.AddGui("None.mw", writer::GuiFile(0, ThreeElements()));
    f.file.AddGui("Huge.mw", writer::GuiFile(0x7fffffff, ThreeElements()));
    f.Start();
    auto small = f.Open("Small.mw");
    EXPECT_NE(small->Element(1), nullptr);
    EXPECT_EQ(small->Element(2), nullptr);
    auto none = f.Open("None.mw");
    EXPECT_EQ(none->Element(0), nullptr);
    EXPECT_NE(none->root, nullptr) << "the tree is read all the same";
    auto huge = f.Open("Huge.mw");
    EXPECT_EQ(huge->table.size(), 3u) << "slots are made only for elements that exist";
    EXPECT_NE(huge->Element(2), nullptr);
}

TEST(Gui, AHugeElementIdInAHugeTableAllocatesOneSlot) {
    GuiFixture f;
    // The id is just below the declared size and so is accepted. A table indexed directly by id
    // would need more than two billion slots for this one element.
    f.file.AddGui("Far.mw", writer::GuiFile(0x7fffffff, writer::GuiPanel(Box(0x7ffffff0, 0, 0, 10, 10), {})));
    f.Start();
    auto far = f.Open("Far.mw");
    EXPECT_EQ(far->table.size(), 1u);
    EXPECT_EQ(far->Element(0x7ffffff0), far->root.get());
}

TEST(Gui, AChildOfAPanelIsDrawnUnderThePanelsTranslationWithYNegated) {
    GuiFixture f;
    f.file.AddGui("Menu.mw", writer::GuiFile(3, ThreeElements(100, 50)));
    f.Start();
    auto gui = f.Open("Menu.mw");
    // Draw works from the list made during the update, so without this frame the panel would draw
    // nothing.
    f.Frame({gui.get()});
    f.quads().clear();
    gui->Draw();
    // The image, then the button's normal view and its over view (still
    // transparent).
    ASSERT_EQ(f.quads().size(), 3u);
    EXPECT_EQ(f.quads()[2].colour >> 24, 0u);
    EXPECT_FLOAT_EQ(GuiFixture::centreX(f.quads()[0]), 110.0f);
    EXPECT_FLOAT_EQ(GuiFixture::centreY(f.quads()[0]), -50.0f);
    EXPECT_FLOAT_EQ(GuiFixture::width(f.quads()[0]), 16.0f);
    // The button draws its normal view at its own point.
    EXPECT_FLOAT_EQ(GuiFixture::centreX(f.quads()[1]), 50.0f);
    EXPECT_FLOAT_EQ(GuiFixture::centreY(f.quads()[1]), -70.0f);
    // The world transform is back to where the screen set it.
    const Matrix& world = f.graphics.window->device->GetTransform(TransformKind::World);
    // A panel that left its translation behind would shift whatever is drawn after it.
    EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(world.m[3][1], 0.0f);
}

TEST(Gui, APanelScaleScalesItsChildrenAboutItsCentreButNotItsHitBoxes) {
    GuiFixture f;
    f.file.AddGui("Menu.mw", writer::GuiFile(3, ThreeElements(100, 50)));
    f.Start();
    f.OpenInput();
    auto gui = f.Open("Menu.mw");
    gui->root->scaleX = gui->root->scaleY = 2.0f;
    f.Frame({gui.get()});
    f.quads().clear();
    gui->Draw();
    ASSERT_EQ(f.quads().size(), 3u);
    // The child's offset grows with the scale as well as its size: 100 + 2 x 10 = 120, and the
    // width goes from 16 to 32.
    EXPECT_FLOAT_EQ(GuiFixture::centreX(f.quads()[0]), 120.0f);
    EXPECT_FLOAT_EQ(GuiFixture::centreY(f.quads()[0]), -50.0f);
    EXPECT_FLOAT_EQ(GuiFixture::width(f.quads()[0]), 32.0f);
    // The image's unscaled box is 102..118 in x: the cursor at 115 hits it.
    f.devices.MoveMouse(115, 50);
    // Hover is worked out during the update, so the cursor's move needs a frame to count. Cursor y
    // is positive downwards: 50 here is the image drawn at -50.
    f.Frame({gui.get()});
    EXPECT_EQ(gui->hover, gui->Element(1));
}

TEST(Gui, AnImageTurnsClockwiseAndAButtonIsDrawnUnturned) {
    GuiFixture f;
    // The sprite is 40 by 10 because a square's corners would cover the same places after a
    // quarter turn.
    writer::GuiImagePart wide = FourViews(40, 10);
    f.file.AddGui("Menu.mw", writer::GuiFile(3, writer::GuiPanel(Box(0, 0, 0, 100, 100),
                                                                  {writer::GuiImage(Box(1, 0, 0, 40, 10), wide),
                                                                   writer::GuiButton(Box(2, 0, 0, 40, 10), wide, {})})));
    f.Start();
    auto gui = f.Open("Menu.mw");
    gui->Element(1)->rotation = 90.0f;
    gui->Element(2)->rotation = 90.0f;
    f.Frame({gui.get()});
    f.quads().clear();
    gui->Draw();
    ASSERT_EQ(f.quads().size(), 3u);
    // Vertex 1 is the quad's right-bottom corner (20, -5); turned a quarter
    // clockwise on the screen (y up in drawing space) it lies at (-5, -20).
    EXPECT_NEAR(f.quads()[0].x[1], -5.0f, 1e-4);
    EXPECT_NEAR(f.quads()[0].y[1], -20.0f, 1e-4);
    EXPECT_NEAR(f.quads()[1].x[1], 20.0f, 1e-4);
    EXPECT_NEAR(f.quads()[1].y[1], -5.0f, 1e-4);
}

TEST(Gui, OnInitRunsInFileOrderPanelFirstThenTheScreenAndOnCreateWaitsForTheFirstUpdate) {
    GuiFixture f;
    ManualClock clock;
    // The game has to count in the manual clock's units, or the stamps would not advance by whole
    // seconds.
    f.game.frequency = ManualClock::kFrequency;
    // Each read of the clock moves it one second on, so each stamp orders
    // the group that took it.
    clock.stepPerRead = ManualClock::kFrequency;
    // Makes an "onInit" group that writes a time-based number into the given slot. Comparing the
    // numbers afterwards shows the order in which the groups ran.
    auto stamp = [](const char* slot) { return Group("onInit", {writer::flow::GenUnique(slot)}); };
    ScriptRecord screenScript{stamp("v3"), Group("onCreate", {writer::flow::GenUnique("v4")})};
    writer::Bytes tree = writer::GuiPanel(
        scripted(Box(0, 0, 0, 100, 100), {stamp("v0")}),
        {writer::GuiImage(scripted(Box(1, 0, 0, 8, 8), {stamp("v1"), Group("onCreate", {writer::flow::GenUnique("v5")})}),
                          FourViews()),
         writer::GuiButton(scripted(Box(2, 0, 0, 8, 8), {stamp("v2")}), FourViews(), {})});
    f.file.AddGui("Menu.mw", writer::GuiFile(3, tree, screenScript));
    f.Start();
    // Slots are static and can hold text from an earlier test. The checks that v4 and v5 are still
    // empty depend on clearing them here.
    Script::ClearSlots();
    auto gui = f.Open("Menu.mw");
    std::vector<int32_t> stamps;
    for (const char* slot : {"v0", "v1", "v2", "v3"}) stamps.push_back(ParseInt(Script::GetSlot(Script::SlotIndex(slot))));
    for (size_t i = 1; i < stamps.size(); ++i) EXPECT_LT(stamps[i - 1], stamps[i]) << "onInit " << i;
    EXPECT_STREQ(Script::GetSlot(Script::SlotIndex("v4")), "") << "onCreate is only queued";
    EXPECT_STREQ(Script::GetSlot(Script::SlotIndex("v5")), "");
    // The first update runs the queued "onCreate" groups. The screen's own v4 has to be later than
    // the last "onInit" and earlier than the image's v5.
    f.Frame({gui.get()});
    EXPECT_GT(ParseInt(Script::GetSlot(Script::SlotIndex("v4"))), stamps[3]);
    EXPECT_GT(ParseInt(Script::GetSlot(Script::SlotIndex("v5"))), ParseInt(Script::GetSlot(Script::SlotIndex("v4"))))
        << "the screen's own queue runs before its elements update";
}

TEST(Gui, ParticleIdsCountDownFromMinusTwoAndTheIndexFindsByItemId) {
    GuiFixture f;
    f.file.AddGui("Menu.mw", writer::GuiFile(1, ThreeElements()));
    f.Start();
    auto gui = f.Open("Menu.mw");
    // Each call uses up an id, so asking twice gives two different ones.
    EXPECT_EQ(gui->NextParticleId(), -2);
    EXPECT_EQ(gui->NextParticleId(), -3);
    auto* panel = static_cast<GuiPanel*>(gui->root.get());
    // Replaces the real update and drawing with counters. Update returns true here, so it is the
    // dead flag that makes the panel drop a particle below.
    struct Counting : Particle {
        bool Update() override { return ++updates, true; }
        void Draw() override { ++draws; }
        int updates = 0, draws = 0;
    };
    auto* a = new Counting;
    auto* b = new Counting;
    a->id = -4;
    b->id = -5;
    // The panel's list owns the particle, updates it and draws it; the screen's index only finds
    // it by id. A particle has to be in both, and when it dies both have to let go of it.
    panel->particles.PushBack(a);
    panel->particles.PushBack(b);
    gui->AddParticle(a);
    gui->AddParticle(b);
    EXPECT_EQ(gui->FindParticle(-5), b);
    EXPECT_EQ(gui->FindParticle(-6), nullptr);
    f.Frame({gui.get()});
    gui->Draw();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(a->draws, 1);
    b->dead = 1;
    f.Frame({gui.get()});
    EXPECT_EQ(gui->FindParticle(-5), nullptr) << "a dead particle leaves the index and its panel";
    EXPECT_EQ(panel->particles.count, 1);
    gui->RemoveParticle(b);  // absent: nothing happens
    EXPECT_EQ(gui->particles.count, 1);
}

TEST(Gui, AScreenWithAButtonAsItsRootDrawsItButNeverHoversIt) {
    GuiFixture f;
    f.file.AddGui("Button.mw", writer::GuiFile(1, writer::GuiButton(Box(0, 0, 0, 100, 100), FourViews(), {})));
    f.Start();
    f.OpenInput();
    auto gui = f.Open("Button.mw");
    gui->clickBinding = f.click.get();
    // The cursor has not moved from (0, 0), the centre of the button, so the press does land on
    // it. Hover and pressed stay null all the same.
    f.devices.PressMouse(0);
    f.Frame({gui.get()});
    EXPECT_EQ(gui->hover, nullptr);
    EXPECT_EQ(gui->pressed, nullptr);
    f.quads().clear();
    gui->Draw();
    EXPECT_EQ(f.quads().size(), 2u) << "its normal and over views";
}

TEST(Gui, ANamePackedDataLacksGivesAnEmptyScreen) {
    GuiFixture f;
    f.Start();
    // A missing file is logged and not fatal. The caller gets a screen without a root, and both
    // updating and drawing it must cope with that.
    auto gui = f.Open("Nowhere.mw");
    EXPECT_EQ(gui->root, nullptr);
    f.Frame({gui.get()});
    gui->Draw();
    EXPECT_NE(f.Log().find("Can't load gui with file[Nowhere.mw]"), std::string::npos);
}

// Test suites whose names end in DeathTest are run before the others by the test library. The
// message is a regular expression, which is why the brackets in it are escaped.
TEST(GuiDeathTest, BadRecordsEndTheProgram) {
    struct Case {
        const char* name;
        writer::Bytes file;
        const char* message;
    };
    writer::Bytes unknown;
    unknown.i32(1).i32(42);
    writer::Bytes manyChildren = writer::GuiElementHead(writer::kGuiPanel, Box(0, 0, 0, 1, 1));
    // The record ends right after a count of a million children. The count has to be refused for
    // lack of bytes, not used to reserve memory.
    manyChildren.i32(1000000);
    writer::Bytes truncated = writer::GuiFile(3, ThreeElements());
    truncated.data.resize(truncated.data.size() - 10);
    writer::Bytes manyViews = writer::GuiElementHead(writer::kGuiImage, Box(0, 0, 0, 1, 1));
    manyViews.i32(1000000);
    writer::Bytes deep = writer::GuiImage(Box(1, 0, 0, 1, 1), FourViews());
    // The loop runs one time more than kMaxDepth and so wraps the image in one panel too many.
    for (int i = 0; i <= GuiPanel::kMaxDepth; ++i) deep = writer::GuiPanel(Box(0, 0, 0, 1, 1), {deep});
    const Case cases[] = {
        {"panels nested too deep", writer::GuiFile(1, deep), "Corrupt file"},
        {"unknown kind", unknown, "Can't create gui with index\\[42\\]"},
        {"child count beyond the file", writer::Bytes().i32(1).raw(manyChildren), "Corrupt file"},
        {"view count beyond the file", writer::Bytes().i32(1).raw(manyViews), "Corrupt file"},
        {"cut short", truncated, "Corrupt file"},
    };
    for (const Case& c : cases) {
        GuiFixture f;
        f.file.AddGui("Bad.mw", c.file);
        f.Start();
        // Open runs in a child process that is expected to exit with code 1, so the test program
        // goes on to the next case.
        EXPECT_EXIT(f.Open("Bad.mw"), ::testing::ExitedWithCode(1), c.message) << c.name;
    }
}

TEST(Gui, AHiddenRootKeepsDrawingWhatItHeldWithoutUpdatingIt) {
    GuiFixture f;
    writer::GuiImagePart views = FourViews();
    // Three frames in the first view make an update visible: at 0.1 s a step the sprite moves from
    // frame 0 to 1, and it stays there if the update is skipped.
    views.views[0].frames = {0, 1, 2};
    f.file.AddGui("Menu.mw", writer::GuiFile(2, writer::GuiPanel(Box(0, 0, 0, 400, 300),
                                                                 {writer::GuiImage(Box(1, 10, 0, 16, 16), views)})));
    f.Start();
    auto gui = f.Open("Menu.mw");
    f.game.deltaTime = 0.1f;
    f.Frame({gui.get()});
    auto* image = static_cast<GuiImage*>(gui->Element(1));
    EXPECT_EQ(image->views[0]->currentFrame, 1);
    // A hidden root is not updated, so its draw list is not rebuilt and still holds the image from
    // the frame before.
    gui->root->visible = 0;
    f.Frame({gui.get()});
    EXPECT_EQ(image->views[0]->currentFrame, 1) << "not updated";
    f.quads().clear();
    gui->Draw();
    EXPECT_EQ(f.quads().size(), 1u) << "still drawn from the last draw list";
    // A hidden child is dropped from its panel's draw list.
    gui->root->visible = 1;
    image->visible = 0;
    f.Frame({gui.get()});
    f.quads().clear();
    gui->Draw();
    EXPECT_TRUE(f.quads().empty());
}

TEST(Gui, PanelsNestedToTheLimitLoadUpdateAndDraw) {
    GuiFixture f;
    writer::Bytes deep = writer::GuiImage(Box(1, 1, 0, 2, 2), FourViews());
    // Starting at 1 makes one panel fewer than the limit, and the outer panel two lines down
    // brings the number to exactly kMaxDepth.
    for (int i = 1; i < GuiPanel::kMaxDepth; ++i) deep = writer::GuiPanel(Box(0, 1, 0, 1000, 1000), {deep});
    f.file.AddGui("Deep.mw", writer::GuiFile(2, writer::GuiPanel(Box(0, 0, 0, 1000, 1000), {deep})));
    f.Start();
    auto gui = f.Open("Deep.mw");
    f.Frame({gui.get()});
    gui->Draw();
    ASSERT_EQ(f.quads().size(), 1u);
    // The image and every panel but the outermost are shifted by 1 in x. The sum equals kMaxDepth
    // only if each level's translation was applied once.
    EXPECT_FLOAT_EQ(GuiFixture::centreX(f.quads()[0]), static_cast<float>(GuiPanel::kMaxDepth));
}

TEST(Gui, ThePanelsDrawListIsMadeOnceWithRoomFor32Children) {
    GuiFixture f;
    std::vector<writer::Bytes> children;
    // Each child's id is also its x, so the positions of the quads show the order in which the
    // children were drawn. The table needs 33 slots, with 0 for the panel.
    for (int32_t i = 1; i <= 32; ++i) children.push_back(writer::GuiImage(Box(i, i, 0, 4, 4), FourViews()));
    f.file.AddGui("Many.mw", writer::GuiFile(33, writer::GuiPanel(Box(0, 0, 0, 400, 300), children)));
    f.Start();
    auto gui = f.Open("Many.mw");
    auto* panel = static_cast<GuiPanel*>(gui->root.get());
    // The address is taken before the first frame. Finding the same one after five frames shows
    // that filling the list up to its capacity of 32 did not move it.
    GuiItem** items = panel->drawList.items;
    for (int i = 0; i < 5; ++i) f.Frame({gui.get()});
    EXPECT_EQ(panel->drawList.count, 32);
    EXPECT_EQ(panel->drawList.capacity, 32);
    EXPECT_EQ(panel->drawList.items, items) << "no frame reallocates it";
    f.quads().clear();
    gui->Draw();
    ASSERT_EQ(f.quads().size(), 32u);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(GuiFixture::centreX(f.quads()[i]), static_cast<float>(i + 1)) << "file order";
}

}  // namespace
