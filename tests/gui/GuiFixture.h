#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "support/ScriptedInput.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "script/Game.h"
#include "support/GraphicsFixture.h"
#include "writer/Font.h"
#include "writer/GuiFile.h"
#include "writer/Image.h"

// A recording window, a registry with a sprite sheet (image 0: 64 x 32,
// frames 0 to 3 each 16 x 16 along the top row, frame 4 below) and a font
// (font 0 on image 1: 'A' 12 wide, 'B' 7 wide, spacing 2), a game whose clock
// the test drives and a seeded Random. GUI files are added before Start.
struct GuiFixture {
    explicit GuiFixture(GraphicsFixture::Backend backend = GraphicsFixture::Backend::Recording,
                        int32_t viewWidth = 1024, int32_t viewHeight = 768)
        : graphics(backend, viewWidth, viewHeight) {
        graphics.WriteLooseImage("Content/Sheet.bmp", 64, 32, std::vector<uint32_t>(64 * 32, 0xffffffffu), 5,
                                 {{0, 0, 15, 0, 15}, {1, 16, 31, 0, 15}, {2, 32, 47, 0, 15}, {3, 48, 63, 0, 15},
                                  {4, 0, 15, 16, 31}});
        graphics.WriteLooseImage("Content/Font.bmp", 128, 16, std::vector<uint32_t>(128 * 16, 0xffffffffu), 100,
                                 {{65, 10, 22, 0, 16}, {66, 30, 37, 0, 16}});
        file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
        file.AddImage(writer::ImageRecord("Content/Font.bmp"));
        file.AddFont(writer::FontRecord(1, 2));
        g_game = &game;
        game.deltaTime = 0.02f;
        g_random = &random;
    }
    ~GuiFixture() {
        g_input = nullptr;
        input.reset();
        g_random = nullptr;
        g_game = nullptr;
    }

    // Writes the data file and starts the registry; the sheet is loaded.
    Data& Start() {
        Data& data = graphics.Start(file);
        sheet = data.images[0].get();
        sheet->Load();
        return data;
    }
    // A screen from a GUI file added before Start.
    Script::Owned<Gui> Open(const std::string& name) { return Script::Owned<Gui>(new Gui(name.c_str())); }

    // An Input on scripted devices, the cursor at the view's centre, and a
    // click binding on the left mouse button.
    void OpenInput() {
        input = std::make_unique<Input>();
        g_input = input.get();
        input->CreateDevices();
        click = std::make_unique<InputEvent>("Click", std::vector<int32_t>{kInputMouse}, std::vector<int32_t>{0});
    }
    // One frame: the clock, the poll, then each screen's update.
    void Frame(std::initializer_list<Gui*> screens) {
        game.time += game.deltaTime;
        if (input) input->Update();
        for (Gui* gui : screens) gui->Update();
    }

    // What the run has written to "Console.txt".
    std::string Log() const { return graphics.content.read(Console::LogPath()); }

    std::vector<DrawnQuad>& quads() { return graphics.script().quads; }
    // The centre of a drawn quad in drawing space (y up).
    static float centreX(const DrawnQuad& q) { return (q.x[0] + q.x[3]) * 0.5f; }
    static float centreY(const DrawnQuad& q) { return (q.y[0] + q.y[3]) * 0.5f; }
    static float width(const DrawnQuad& q) { return q.x[3] - q.x[0]; }
    static float height(const DrawnQuad& q) { return q.y[3] - q.y[0]; }

    GraphicsFixture graphics;
    writer::DataFile file;
    Game game;
    Random random{12345};
    Image* sheet = nullptr;
    ScriptedInput devices;
    std::unique_ptr<Input> input;
    std::unique_ptr<InputEvent> click;
};

// Elements of a sprite sheet's frames: view ids 10, 11, 12, 13 on frames 0
// to 3, each w x h.
inline writer::GuiImagePart FourViews(int32_t w = 16, int32_t h = 16) {
    writer::GuiImagePart part;
    for (int32_t i = 0; i < 4; ++i) {
        writer::Sprite s;
        s.id = 10 + i;
        s.frames = {i};
        s.w = w;
        s.h = h;
        part.views.push_back(s);
    }
    return part;
}

inline writer::GuiBox Box(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, bool visible = true) {
    writer::GuiBox box;
    box.id = id;
    box.x = x;
    box.y = y;
    box.w = w;
    box.h = h;
    box.visible = visible;
    return box;
}
