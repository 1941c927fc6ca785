// A screen in a real window: an Xvfb started for the test, the SDL x11
// driver, and the pixels of a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/Gui.h"
#include "gui/GuiFixture.h"
#include "gui/GuiPanel.h"
#include "support/ChildProcess.h"
#include "support/Xvfb.h"

namespace {

// A 320 x 240 view: screen point (x, y) is pixel (160 + x, 120 + y).
void drawScreenInRealWindow() {
    GuiFixture f(GraphicsFixture::Backend::Sdl, 320, 240);
    ASSERT_NE(f.graphics.window->device, nullptr);
    writer::GuiImagePart image = FourViews(32, 32);
    writer::GuiImagePart button = FourViews(32, 32);
    button.views[0].r = 0, button.views[0].b = 0;  // the normal look is green
    writer::GuiTextPart text;
    text.tokens = {"AB"};
    f.file.AddGui("Menu.mw",
                  writer::GuiFile(3, writer::GuiPanel(Box(0, 0, 0, 320, 240),
                                                      {writer::GuiImage(Box(1, -80, 0, 32, 32), image),
                                                       writer::GuiButton(Box(2, 0, 60, 32, 32), button, {}),
                                                       writer::GuiText(Box(3, 80, 0, 60, 20), text)})));
    f.Start();
    auto gui = f.Open("Menu.mw");
    ASSERT_NE(gui->Element(1), nullptr);
    // The tints go on the live elements after the screen is open. The image is found by its id 1,
    // but the text by its position, so reordering the panel's children would tint another element.
    gui->Element(1)->colour = Color(1, 0, 0, 1);
    static_cast<GuiPanel*>(gui->root.get())->children[2]->colour = Color(0, 0, 1, 1);

    Window& window = *f.graphics.window;
    // Game time is moved by hand, 0.02 s a pass, since the loop updates and draws the screen
    // directly. A pass whose frame cannot begin is skipped before any drawing.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(window.PumpMessages());
        if (!window.BeginFrame()) continue;
        window.BeginScene();
        f.game.time += 0.02;
        gui->Update();
        gui->Draw();
        window.EndScene();
    }
    window.Screenshot();
    ASSERT_TRUE(f.graphics.content.exists("Screen_001.bmp"));
    const std::string bmp = f.graphics.content.read(f.graphics.content.path("Screen_001.bmp"));
    // The text box is 60 x 20 around (80, 0), so its top left corner is pixel (210, 110) and the
    // glyph probe at (216, 118) lies just inside. The button covers rows 164 to 196, clear of a
    // cursor at row 120.
    struct Probe {
        const char* name;
        int x, y;
        uint32_t argb;
    } probes[] = {
        {"the image, tinted red", 160 - 80, 120, 0xffff0000u},
        {"the button's normal view, green (the cursor at the centre hovers nothing)", 160, 180, 0xff00ff00u},
        {"the text's first glyph, blue", 160 + 80 - 30 + 6, 120 - 10 + 8, 0xff0000ffu},
        {"background", 5, 5, 0xff000000u},
        {"between the image and the button", 160 - 40, 120, 0xff000000u},
    };
    for (const Probe& p : probes) EXPECT_EQ(BmpPixel(bmp, p.x, p.y), p.argb) << p.name;
}

TEST(GuiX11, AScreenWithAnImageAButtonAndATextShowsInARealWindow) {
    RealWindowRun run = RunInRealWindow(drawScreenInRealWindow);
    if (!run.serverStarted) GTEST_SKIP() << "No X server can run here: Xvfb could not be started";
    // The pixel checks run in the child, so their outcome reaches this test through the exit code
    // alone.
    EXPECT_TRUE(run.child.exited && run.child.exitCode == 0) << run.child.Describe();
}

}  // namespace
