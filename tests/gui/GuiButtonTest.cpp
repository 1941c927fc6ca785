/*
 * Exercises buttons and multi-view images by writing a small interface file, opening it through
 * the GUI fixture and inspecting the quads it draws. The button tests set a state, run Update to
 * move the fade of the over view, then draw and translate the quads back into sheet frames. The
 * image tests select views and check which one animates, draws or serves as fallback. Successive
 * draws share the fixture's quad list, which is why it is cleared between them.
 */
#include "gui/GuiButton.h"

#include <gtest/gtest.h>

#include "gui/GuiFixture.h"

namespace {

struct OneButton {
    // The interface is added to the file before Start and opened after it.
    explicit OneButton(writer::GuiButtonPart part = {}, writer::GuiImagePart views = FourViews()) {
        f.file.AddGui("B.mw", writer::GuiFile(1, writer::GuiPanel(Box(5, 0, 0, 1024, 768),
                                                                  {writer::GuiButton(Box(0, 30, 40, 50, 50), views, part)})));
        f.Start();
        gui = f.Open("B.mw");
        // The cast is unchecked, so element 0 must stay a button.
        button = static_cast<GuiButton*>(gui->Element(0));
    }
    // The frames of the views drawn, in order.
    std::vector<int32_t> drawnFrames() {
        f.quads().clear();
        gui->Draw();
        std::vector<int32_t> frames;
        // A quad is matched to a sheet frame by its left edge, read from the u of vertex 0, and
        // its top edge, read from the v of vertex 3. The comparison is exact, and a quad that fits
        // none of the first five frames adds nothing to the result.
        for (const DrawnQuad& q : f.quads())
            for (int32_t i = 0; i < 5; ++i)
                if (f.sheet->Frame(i)->left == q.vertices[0].u && f.sheet->Frame(i)->top == q.vertices[3].v)
                    frames.push_back(i);
        return frames;
    }

    GuiFixture f;
    // Declared after f, so that it is destroyed before the fixture it was opened from.
    Script::Owned<Gui> gui;
    GuiButton* button = nullptr;
};

TEST(GuiButton, TheOverViewFadesInIn0_255SecondsAndOutIn0_1275Seconds) {
    OneButton b;
    GuiButton* button = b.button;
    b.f.game.deltaTime = 0.005f;
    button->SetState(kButtonOver);
    int frames = 0;
    // The alpha rises by 1000/255 per second, so a frame of 0.005 s adds about 0.0196 and about 51
    // frames reach 1. The cap of 1000 frames ends the loop if the fade stalls.
    while (button->overColour.a < 1.0f && frames < 1000) {
        button->Update();
        ++frames;
        if (frames == 10) EXPECT_NEAR(button->overColour.a, 0.05f * 1000.0f / 255.0f, 1e-5);
    }
    EXPECT_NEAR(frames * 0.005, 0.255, 0.0051) << "full fade-in time";
    EXPECT_FLOAT_EQ(button->overColour.a, 1.0f) << "clamped";
    button->SetState(kButtonNormal);
    frames = 0;
    // Fading out runs twice as fast: 0.1275 s is 25.5 frames, so the 26th ends it at 0.13 s,
    // inside the tolerance of about one frame.
    while (button->overColour.a > 0.0f && frames < 1000) {
        button->Update();
        ++frames;
    }
    EXPECT_NEAR(frames * 0.005, 0.1275, 0.0051) << "full fade-out time";
    EXPECT_FLOAT_EQ(button->overColour.a, 0.0f) << "clamped";
    // Down and disabled leave the fade where it is.
    button->overColour.a = 0.5f;
    for (int32_t state : {kButtonDown, kButtonDisabled}) {
        button->SetState(state);
        button->Update();
        EXPECT_FLOAT_EQ(button->overColour.a, 0.5f) << state;
    }
}

TEST(GuiButton, EachStateDrawsItsViewsAndTheOverlayGoesOnTop) {
    // byState is indexed by the button state and lists the expected frames in drawing order.
    // Normal and over both draw views 0 and 1, so an over view that is still fading out keeps
    // being drawn. With overlay 3 and down overlay 0, state 2 gives {2, 0}: the down overlay
    // replaces the overlay there.
    struct Case {
        const char* name;
        int32_t overlay, downOverlay;
        std::vector<int32_t> byState[4];
    } cases[] = {
        {"no overlay", -1, -1, {{0, 1}, {0, 1}, {2}, {3}}},
        {"overlay 3, no down overlay", 3, -1, {{0, 1, 3}, {0, 1, 3}, {2, 3}, {3, 3}}},
        {"down overlay", 3, 0, {{0, 1, 3}, {0, 1, 3}, {2, 0}, {3, 3}}},
        {"a down overlay without overlay draws nothing on top", -1, 0, {{0, 1}, {0, 1}, {2}, {3}}},
        {"an overlay outside the list draws nothing", 9, -1, {{0, 1}, {0, 1}, {2}, {3}}},
    };
    for (const Case& c : cases) {
        writer::GuiButtonPart part;
        part.overlay = c.overlay;
        part.downOverlay = c.downOverlay;
        OneButton b(part);
        b.f.Frame({b.gui.get()});
        for (int32_t state = 0; state < 4; ++state) {
            b.button->SetState(state);
            EXPECT_EQ(b.drawnFrames(), c.byState[state]) << c.name << ", state " << state;
        }
    }
}

TEST(GuiButton, ColoursByState) {
    OneButton b;
    b.f.Frame({b.gui.get()});
    b.button->colour = Color(1, 0, 0, 1);
    b.button->overColour.a = 0.5f;
    // Called for its side effect: it empties the quad list and draws once, so the quads below come
    // from this draw alone.
    b.drawnFrames();
    ASSERT_EQ(b.f.quads().size(), 2u);
    EXPECT_EQ(b.f.quads()[0].colour, 0xFFFFFFFFu) << "the normal view keeps its own colour";
    // The top byte is the alpha: 0.5 * 255 = 127.5, cut to 127, is 0x7F.
    EXPECT_EQ(b.f.quads()[1].colour, 0x7FFFFFFFu) << "the over view takes the over colour";
    b.button->SetState(kButtonDown);
    b.drawnFrames();
    ASSERT_EQ(b.f.quads().size(), 1u);
    EXPECT_EQ(b.f.quads()[0].colour, 0xFFFF0000u) << "down is tinted with the element colour";
    // The box position is the centre of the quad, and y changes sign: the box at (30, 40) is drawn
    // around (30, -40).
    EXPECT_FLOAT_EQ(GuiFixture::centreX(b.f.quads()[0]), 30.0f);
    EXPECT_FLOAT_EQ(GuiFixture::centreY(b.f.quads()[0]), -40.0f);
}

// With four views the valid indices are 0 to 3, so 4 is the first one past the end.
TEST(GuiButton, ViewIndicesOutsideTheListDrawAndUpdateNothing) {
    writer::GuiButtonPart part;
    part.normal = -1;
    part.over = 7;
    part.down = 4;
    part.disabled = -3;
    OneButton b(part);
    for (int32_t state = 0; state < 4; ++state) {
        b.button->SetState(state);
        b.button->Update();
        EXPECT_TRUE(b.drawnFrames().empty()) << state;
    }
    b.button->SetState(9);  // any state: nothing but the overlay
    b.button->Update();
    EXPECT_TRUE(b.drawnFrames().empty());
}

TEST(GuiImage, FindViewAndSelectViewFallBackToTheFirstView) {
    GuiFixture f;
    writer::GuiImagePart views = FourViews();
    views.views[2].frames = {0, 1, 2};
    views.current = 2;
    f.file.AddGui("I.mw", writer::GuiFile(1, writer::GuiImage(Box(0, 0, 0, 16, 16), views)));
    writer::GuiImagePart none;
    none.current = 0;
    f.file.AddGui("None.mw", writer::GuiFile(1, writer::GuiImage(Box(0, 0, 0, 16, 16), none)));
    f.Start();
    auto gui = f.Open("I.mw");
    auto* image = static_cast<GuiImage*>(gui->Element(0));
    // FindView returns an index and ViewById the view itself; for an unknown id both settle on
    // view 0.
    EXPECT_EQ(image->FindView(13), 3);
    EXPECT_EQ(image->FindView(99), 0);
    EXPECT_EQ(image->ViewById(99), image->views[0].get());
    f.game.deltaTime = 0.1f;
    image->Update();
    EXPECT_EQ(image->views[2]->currentFrame, 1) << "the current view animates";
    // Id 12 belongs to view 2, which is already current, so the restart does not depend on a
    // change of view.
    image->SelectView(12);
    EXPECT_EQ(image->currentView, 2);
    EXPECT_EQ(image->views[2]->currentFrame, 0) << "selecting restarts the view";
    image->SelectView(42);
    EXPECT_EQ(image->currentView, 0);
    // Written straight into the field, these values bypass the fallback of SelectView, so Update
    // and Draw have to cope with an index out of range.
    for (int32_t current : {-1, 4}) {
        image->currentView = current;
        image->Update();
        f.quads().clear();
        gui->Draw();
        EXPECT_TRUE(f.quads().empty()) << current;
    }
    auto empty = f.Open("None.mw");
    auto* bare = static_cast<GuiImage*>(empty->Element(0));
    // Without views there is no first view to fall back on: ViewById gives null, and selecting,
    // updating and drawing must get through without one.
    EXPECT_EQ(bare->ViewById(0), nullptr);
    bare->SelectView(0);
    bare->Update();
    empty->Draw();
    EXPECT_TRUE(f.quads().empty());
}

TEST(GuiImage, AnImageIsTintedWithItsColourAndHiddenImagesAreNeitherUpdatedNorDrawn) {
    GuiFixture f;
    writer::GuiImagePart views = FourViews();
    views.views[0].frames = {0, 1};
    f.file.AddGui("I.mw", writer::GuiFile(1, writer::GuiImage(Box(0, 0, 0, 16, 16), views)));
    f.Start();
    auto gui = f.Open("I.mw");
    GuiItem* image = gui->Element(0);
    image->colour = Color(0, 1, 0, 0.5f);
    gui->Draw();
    ASSERT_EQ(f.quads().size(), 1u);
    EXPECT_EQ(f.quads()[0].colour, 0x7F00FF00u);
    image->visible = 0;
    f.game.deltaTime = 1.0f;
    // For a hidden image Update returns false.
    EXPECT_FALSE(image->Update());
    EXPECT_EQ(static_cast<GuiImage*>(image)->views[0]->currentFrame, 0);
    f.quads().clear();
    gui->Draw();
    EXPECT_TRUE(f.quads().empty());
}

}  // namespace
