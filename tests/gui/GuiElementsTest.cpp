#include "gui/GuiElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/Gui.h"
#include "gui/GuiFixture.h"
#include "support/StreamFile.h"
#include "writer/GuiInputRecords.h"
#include "writer/GuiLogos.h"

namespace {

constexpr int32_t kRow = 1;

// A screen whose only child is a row at (100, 50) with spacing 40 and the
// sprites of ids 1, 3 and 5 (frames 0, 1 and 2, 3 frames each when animated).
struct RowScreen {
    explicit RowScreen(bool withViews = true, bool animated = false) {
        writer::GuiImagePart image;
        if (withViews)
            for (int32_t i = 0; i < 3; ++i) {
                writer::Sprite view;
                view.id = 1 + 2 * i;
                view.frames = animated ? std::vector<int32_t>{0, 1, 2} : std::vector<int32_t>{i};
                view.frameTimeMs = 0;
                image.views.push_back(view);
            }
        const writer::Bytes root = writer::GuiPanel(
            {0, true, 0, 0, 1024, 768, {}}, {writer::GuiElements({kRow, true, 100, 50, 100, 16, {}}, image, 40)});
        fixture.file.AddGui("Row.mw", writer::GuiFile(2, root));
        fixture.Start();
        gui = std::make_unique<Gui>("Row.mw");
        row = dynamic_cast<GuiElements*>(gui->Element(kRow));
    }
    const std::vector<DrawnQuad>& draw() {
        gui->Update();
        fixture.quads().clear();
        gui->Draw();
        return fixture.quads();
    }

    GuiFixture fixture;
    std::unique_ptr<Gui> gui;
    GuiElements* row = nullptr;
};

TEST(GuiElements, ShownViewsStandInARowInTheOrderTheyWereShown) {
    RowScreen s;
    ASSERT_NE(s.row, nullptr);
    s.row->AddElement(3);
    s.row->AddElement(1);
    s.row->AddElement(3);
    const std::vector<DrawnQuad>& quads = s.draw();
    ASSERT_EQ(quads.size(), 3u);
    const float wantX[3] = {100, 140, 180};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(GuiFixture::centreX(quads[i]), wantX[i]) << i;
        EXPECT_FLOAT_EQ(GuiFixture::centreY(quads[i]), -50.0f) << i;
    }
    // The first and the last are the same sprite (frame 1); the middle one
    // is frame 0.
    EXPECT_EQ(quads[0].vertices[0].u, quads[2].vertices[0].u);
    EXPECT_NE(quads[0].vertices[0].u, quads[1].vertices[0].u);

    // Hiding takes out the first entry of that view only; an id nobody has
    // means the first view, and one not shown changes nothing.
    s.row->RemoveElement(3);
    s.row->RemoveElement(5);
    ASSERT_EQ(s.row->shown.count, 2);
    EXPECT_EQ(s.row->shown.head->value->id, 1);
    EXPECT_EQ(s.row->shown.tail->value->id, 3);
    s.row->RemoveElement(99);
    EXPECT_EQ(s.row->shown.count, 1);
    // An unknown id shows the first view.
    s.row->AddElement(42);
    EXPECT_EQ(s.row->shown.tail->value->id, 1);
}

TEST(GuiElements, AViewShownTwiceAdvancesTwicePerUpdate) {
    RowScreen s(true, true);
    s.row->AddElement(1);
    s.row->AddElement(1);
    s.row->AddElement(3);
    s.gui->Update();
    EXPECT_EQ(s.row->views[0]->currentFrame, 2);
    EXPECT_EQ(s.row->views[1]->currentFrame, 1);
    EXPECT_EQ(s.row->views[2]->currentFrame, 0);  // not shown
}

TEST(GuiElements, ARowWithoutViewsAddsNothingAndAHiddenRowIsNotDrawn) {
    {
        RowScreen s(false);
        s.row->AddElement(1);
        s.row->RemoveElement(1);
        EXPECT_EQ(s.row->shown.count, 0);
        EXPECT_TRUE(s.draw().empty());
    }
    {
        RowScreen s;
        s.row->AddElement(1);
        s.row->visible = 0;
        EXPECT_TRUE(s.draw().empty());
    }
}

TEST(GuiElements, ALogoSlideshowOnARowLetsTheRowForgetTheOldViews) {
    RowScreen s;
    ASSERT_NE(s.row, nullptr);
    s.row->AddElement(1);
    s.row->AddElement(5);
    auto stream = OpenBytes(writer::gui::GuiLogos(500, 2000, "onShowEnd"));
    std::unique_ptr<ActionData> record = ActionData::Load(*stream);
    std::unique_ptr<Action> show = record->CreateAction(s.row);
    ASSERT_EQ(show->Execute(s.row), ActionResult::HandedOver);
    show.release();
    EXPECT_EQ(s.row->shown.count, 0);
    EXPECT_EQ(s.row->viewCount(), 1);
    // The row updates and draws what it still shows: nothing of the old views.
    EXPECT_TRUE(s.draw().empty());
    s.row->AddElement(0);
    EXPECT_EQ(s.row->shown.count, 1);
    s.draw();
}

}  // namespace
