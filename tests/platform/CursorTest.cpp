/*
 * Checks how the mouse cursor is loaded from the data file, animated and drawn, by reading the
 * quads that a recording graphics device collects. The fixture first builds a data file in memory,
 * to which a test may still add records; Start then writes it, loads it and brings up the window
 * and input. From there one call of Frame advances a manual clock, ticks the game and returns what
 * was drawn, the cursor's quad being the last when it shows. The game, the data and the cursor
 * find one another through globals, which the fixture sets and clears. A last test places the
 * cursor over a running screen instead.
 */
#include "platform/Cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/GuiFixture.h"
#include "gui/GuiImageView.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "script/Game.h"
#include "script/ScriptData.h"
#include "support/ManualClock.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/ScriptedAction.h"
#include "support/ScriptedInput.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/Bmp.h"
#include "writer/CursorRecord.h"
#include "writer/DataFile.h"
#include "writer/Image.h"
#include "writer/ScriptRecord.h"
#include "writer/SystemActions.h"

namespace {

namespace sys = writer::system;

// One look of the cursor.
writer::Sprite Look(int32_t image, const std::vector<int32_t>& frames, int32_t frameTimeMs, bool loop, int32_t x,
                    int32_t y, int32_t w, int32_t h) {
    // The offset x, y is measured from the input cursor to the centre of the picture, with y
    // pointing down, and w, h are the drawn size.
    writer::Sprite s;
    s.image = image;
    s.frames = frames;
    s.frameTimeMs = frameTimeMs;
    s.loop = loop;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    return s;
}

// Input positions count from the centre of the view, so x runs from -32 to 32 and y from -24 to
// 24.
constexpr int32_t kViewWidth = 64;
constexpr int32_t kViewHeight = 48;

// A windowed game on the recording device with two images of four frames
// and three cursors:
//   0: look 0 animated (image 0, frames 0 1 2, 10 ms, looping, offset 3, 4,
//      8 x 6) and look 1 still (image 1, frame 3), default look 1;
//   1: no looks, default 2;  2: a negative count, default 0.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            std::string name = "Content/cursor" + std::to_string(i) + ".bmp";
            writer::WriteFile(name, writer::Bmp(8, 2, std::vector<uint32_t>(16, 0xffffffffu)).data);
            // The four frames cut the 8 pixel width into strips of 2, frame 1 being x 2 to 4.
            // Their left edges all differ, and FrameOf relies on that.
            writer::WriteFile(writer::FramePath(name),
                              writer::FrameFile(4, {{0, 0, 2, 0, 2}, {1, 2, 4, 0, 2}, {2, 4, 6, 0, 2}, {3, 6, 8, 0, 2}})
                                  .data);
            file.AddImage(writer::ImageRecord(name));
        }
        file.AddCursor(writer::CursorRecord(
            {Look(0, {0, 1, 2}, 10, true, 3, 4, 8, 6), Look(1, {3}, 10, true, -1, -2, 4, 4)}, 1));
        file.AddCursor(writer::CursorRecord({}, 2));
        file.AddCursor(writer::CursorRecordCounted(-3, {}, 0));
    }
    // The globals point at members of the fixture, which are destroyed after this. The console's
    // log path is shared state as well and is reset with them.
    void TearDown() override {
        g_cursor = nullptr;
        g_input = nullptr;
        g_window = nullptr;
        g_game = nullptr;
        g_data = nullptr;
        g_random = nullptr;
        Console::SetLogPath("");
    }
    // Starts the registry and the devices, and loads every image.
    void Start() {
        // The file must be on disk before Data reads it, so records added after Start have no
        // effect. A failed assertion here leaves Start but not the test that called it.
        ASSERT_TRUE(file.WritePacked(temp.root()));
        data = std::make_unique<Data>();
        ASSERT_TRUE(data->Init());
        g_random = &random;
        g_data = data.get();
        g_game = &game;
        g_window = &window;
        g_input = &input;
        g_cursor = &cursor;
        // The mode and size are set before Init, which opens the window with them.
        window.SetFullscreen(false);
        window.SetSize(kViewWidth, kViewHeight);
        ASSERT_TRUE(window.Init());
        input.CreateDevices();
        // Loading the images now means that a look can be drawn in the very first frame.
        for (auto& image : data->images) image->Load();
        game.InitTimer();
    }
    // One frame of 0.02 s; returns the quads it drew.
    std::vector<DrawnQuad> Frame() {
        graphics.script().quads.clear();
        // The step of 20 ms is twice the 10 ms frame time of look 0, yet the animation moves by
        // one frame per update and does not catch up.
        clock.AdvanceMicroseconds(20000);
        game.Tick();
        return graphics.script().quads;
    }
    // The frame of image 0 or 1 that a quad shows, or -1.
    int32_t FrameOf(const DrawnQuad& quad, int32_t imageIndex) const {
        // The left texture edge is all that is compared, and images 0 and 1 are cut alike, so the
        // caller has to know which image the quad shows.
        const Image* image = data->images[static_cast<size_t>(imageIndex)].get();
        for (int32_t i = 0; i < image->uvCount(); ++i)
            if (image->Frame(i) && image->Frame(i)->left == quad.vertices[0].u) return i;
        return -1;
    }
    void Show(int32_t graphicsIndex, int32_t look) {
        cursor.data = data->GetCursorData(graphicsIndex);
        cursor.view = look;
        cursor.visible = 1;
    }
    std::string Log() const {
        // The log file may not exist yet, which counts as an empty log.
        return FileExists(data->consolePath) ? temp.read(data->consolePath) : "";
    }

    // Members are destroyed in reverse order: the window and input go before the recording devices
    // they use, and the temporary folder goes last.
    TempContent temp;
    writer::DataFile file;
    ManualClock clock;
    ScopedRecordingGraphics graphics;
    ScriptedInput devices;
    Random random{11};
    std::unique_ptr<Data> data;
    Game game;
    Window window;
    Input input;
    Cursor cursor;
};

TEST_F(CursorTest, RecordsLoadTheirLooksOnceAndTheDefaultAfterThem) {
    Start();
    CursorData* c0 = data->GetCursorData(0);
    ASSERT_NE(c0, nullptr);
    EXPECT_EQ(c0->viewCount, 2);
    ASSERT_EQ(c0->views.size(), 2u);
    EXPECT_EQ(c0->views[0]->frames, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(c0->views[0]->image, data->images[0].get());
    EXPECT_EQ(c0->views[1]->image, data->images[1].get());
    EXPECT_EQ(c0->defaultView, 1);
    // The looks are users of their images; asking again reads nothing.
    EXPECT_EQ(data->images[0]->useCount, 1);
    // A second request returns the record already read. Reading it again would have raised the
    // image's use count to 2.
    data->GetCursorData(0);
    EXPECT_EQ(data->images[0]->useCount, 1);
    EXPECT_EQ(data->images[2]->useCount, 0);

    struct Case {
        int32_t index;
        int32_t defaultView;
    };
    // The default is kept as written even where no such look exists, and it is still read from the
    // right place after a count of -3, which is taken as no looks.
    for (const Case c : {Case{1, 2}, Case{2, 0}}) {
        CursorData* d = data->GetCursorData(c.index);
        ASSERT_NE(d, nullptr) << c.index;
        EXPECT_EQ(d->viewCount, 0) << c.index;
        EXPECT_TRUE(d->views.empty()) << c.index;
        EXPECT_EQ(d->defaultView, c.defaultView) << c.index;
        EXPECT_EQ(d->View(0), nullptr) << c.index;
    }
}

TEST_F(CursorTest, ACountOfLooksTheFileCannotHoldIsCorrupt) {
    // The record claims a million looks and holds one. It becomes index 3, after the three cursors
    // from SetUp.
    file.AddCursor(writer::CursorRecordCounted(1000000, {Look(0, {0}, 10, false, 0, 0, 1, 1)}, 0));
    Start();
    EXPECT_EXIT(data->GetCursorData(3), ::testing::ExitedWithCode(1), "Corrupt file");
}

// Scripts choose and show the cursor; it is drawn after everything the
// game's updates drew, centred on the input cursor plus the look's offset.
TEST_F(CursorTest, DrawnLastAtTheInputCursorPosition) {
    Start();
    ScriptedLog log;
    auto& drawer = AddScripted(AddGroup(game, "onCreate"), "drawer", &log, {ActionResult::HandedOver});
    drawer.updateResults = {true};
    // Executing the drawer puts it on the update list, and its update then draws image 2 each
    // frame. This gives the cursor something to come after.
    drawer.onExecute = [](Action* self, Script* s, Script*) { s->AddUpdate(self); };
    drawer.onUpdate = [this] { data->images[2]->Draw(0, 0, 0, 10, 10, nullptr, false, false); };
    writer::Bytes script = writer::ScriptRecord{writer::Group(
                                                    "onShow", {sys::SetCursor(sys::kGraphics, {"0"}),
                                                               sys::SetCursor(sys::kView, {"0"}),
                                                               sys::SetCursor(sys::kVisible, {"true"})})}
                               .Build();
    // Image 0 is unused up to here, so the count of 1 after the next line comes from reading the
    // script record and not from running it.
    EXPECT_EQ(data->images[0]->useCount, 0);
    ScriptData shown(*OpenBytes(script));
    // Reading the record already requested the looks' images for loading.
    EXPECT_EQ(data->images[0]->useCount, 1);
    EXPECT_EQ(cursor.data, nullptr);
    game.RunGroup(shown.FindGroup("onShow"), &game, nullptr);
    EXPECT_EQ(cursor.data, data->GetCursorData(0));
    game.StartEvent("onCreate");

    // The top-left corner of the view, then a point inside it.
    struct Case {
        float cursorX, cursorY;
    };
    for (const Case c : {Case{-kViewWidth / 2.0f, -kViewHeight / 2.0f}, Case{10, 5}}) {
        input.cursorX = c.cursorX;
        input.cursorY = c.cursorY;
        std::vector<DrawnQuad> quads = Frame();
        ASSERT_EQ(quads.size(), 2u);
        const DrawnQuad& last = quads.back();
        EXPECT_EQ(last.textureId, static_cast<RecordingTexture*>(data->images[0]->texture.get())->id());
        // The input's y points down and the drawn y up, hence the signs. For (10, 5) the centre is
        // (13, -9), and the 8 x 6 look spans x 9 to 17 and y -12 to -6.
        const float cx = c.cursorX + 3, cy = -c.cursorY - 4;
        EXPECT_FLOAT_EQ(*std::min_element(last.x, last.x + 4), cx - 4) << c.cursorX;
        EXPECT_FLOAT_EQ(*std::max_element(last.x, last.x + 4), cx + 4) << c.cursorX;
        EXPECT_FLOAT_EQ(*std::min_element(last.y, last.y + 4), cy - 3) << c.cursorY;
        EXPECT_FLOAT_EQ(*std::max_element(last.y, last.y + 4), cy + 3) << c.cursorY;
    }
}

TEST_F(CursorTest, AnimatesOnlyWhileVisibleAndGoesOnFromTheSameFrame) {
    Start();
    Show(0, 0);
    std::vector<int32_t> shown;
    // A look advances before it is drawn, so the first frame seen is 1 and not 0. After 2 the
    // cursor is hidden for two updates, and the next one shown wraps round to 0.
    auto frame = [&] {
        std::vector<DrawnQuad> quads = Frame();
        shown.push_back(quads.empty() ? -1 : FrameOf(quads.back(), 0));
    };
    frame();
    frame();
    cursor.visible = 0;
    frame();
    frame();
    cursor.visible = 1;
    frame();
    frame();
    // One frame per update, looping; nothing drawn and no advance while hidden.
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, -1, -1, 0, 1}));
}

TEST_F(CursorTest, EachLookKeepsItsAnimationWhileAnotherIsShown) {
    Start();
    Show(0, 0);
    Frame();  // look 0 on frame 1
    cursor.view = 1;
    std::vector<DrawnQuad> still = Frame();
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(FrameOf(still.back(), 1), 3);
    // Choosing the same graphics again does not restart a look either.
    cursor.data = data->GetCursorData(0);
    // Look 0 was left on frame 1. Frame 2 now shows that it neither restarted nor moved on while
    // look 1 was on view.
    cursor.view = 0;
    std::vector<DrawnQuad> back = Frame();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(FrameOf(back.back(), 0), 2);
}

TEST_F(CursorTest, NothingDrawnWithoutALookToShow) {
    Start();
    struct Case {
        const char* name;
        int32_t graphics;  // -1: none
        int32_t view;
        uint8_t visible;
    };
    // No case falls back to the default look: cursor 0 has a valid default of 1, and still a view
    // of -1 or 2 draws nothing.
    const Case cases[] = {
        {"shown without graphics", -1, 0, 1},
        {"hidden with graphics", 0, 0, 0},
        {"a negative view", 0, -1, 1},
        {"a view past the looks", 0, 2, 1},
        {"graphics without looks", 1, 0, 1},
    };
    // Only what is written after this point is compared, so messages from starting up do not
    // count.
    const size_t logBefore = Log().size();
    for (const auto& c : cases) {
        cursor.data = c.graphics < 0 ? nullptr : data->GetCursorData(c.graphics);
        cursor.view = c.view;
        cursor.visible = c.visible;
        EXPECT_TRUE(Frame().empty()) << c.name;
    }
    EXPECT_EQ(Log().substr(logBefore), "");
    EXPECT_EQ(data->GetCursorData(0)->views[0]->currentFrame, 0) << "no look animated";
}

}  // namespace

namespace {

// On a running screen: the screen's update moves the cursor by the mouse, the
// screen draws its panel under its own transform, and the cursor comes last,
// in screen space, where the screen left it.
TEST(CursorOnAScreen, FollowsTheMouseAndDrawsOverTheScreen) {
    GuiFixture f;
    writer::GuiImagePart picture = FourViews(40, 40);
    // The panel is moved by (100, 50). If its transform were still active when the cursor is
    // drawn, the cursor's quad would be off by that much.
    f.file.AddGui("Menu.mw", writer::GuiFile(4, writer::GuiPanel(Box(0, 100, 50, 1024, 768),
                                                                  {writer::GuiImage(Box(1, 10, 0, 40, 40), picture)})));
    writer::Sprite arrow;
    arrow.frames = {4};
    arrow.x = 8;
    arrow.y = 8;
    f.file.AddCursor(writer::CursorRecord({arrow}, 0));
    Data& data = f.Start();
    f.OpenInput();
    Cursor cursor;
    g_cursor = &cursor;
    cursor.data = data.GetCursorData(0);
    cursor.visible = 1;
    Script::Owned<Gui> screen = f.Open("Menu.mw");

    f.devices.MoveMouse(30, -20);
    // The quads are cleared before the update, so the list holds this one pass: first the
    // screen's, then the cursor's.
    f.quads().clear();
    f.Frame({screen.get()});
    screen->Draw();
    cursor.Draw();
    // The cursor is a local object, and the assertion below may return early, so the global is
    // cleared before it.
    g_cursor = nullptr;

    ASSERT_GE(f.quads().size(), 2u);
    const DrawnQuad& last = f.quads().back();
    EXPECT_FLOAT_EQ(GuiFixture::centreX(last), f.input->cursorX + 8);
    EXPECT_FLOAT_EQ(GuiFixture::centreY(last), -f.input->cursorY - 8);
    // With the cursor still at 0 the position checks above would hold even if the mouse had moved
    // nothing.
    EXPECT_NE(f.input->cursorX, 0.0f) << "the screen moved the cursor";
    EXPECT_FLOAT_EQ(GuiFixture::width(last), 16);
}

}  // namespace
