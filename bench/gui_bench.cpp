// One frame of a GUI screen of N buttons in a panel (cursor and hover search,
// element updates with fades and animation, then drawing), against the same
// sprites drawn straight through Image::Draw, on the software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrame.h"
#include "BenchRatio.h"
#include "BenchScene.h"
#include "core/Color.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"
#include "script/Game.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/GuiFile.h"
#include "writer/Image.h"

namespace {

constexpr int32_t kSide = 16;

// A working folder with a sprite sheet and one GUI file per N: N buttons of
// two looping views (normal and over), laid out in rows.
struct Scene {
    Scene() {
        folder.Enter();
        writer::WriteFile("Content/Sheet.bmp", writer::Bmp(64, 16, std::vector<uint32_t>(64 * 16, 0xffffffffu)).data);
        writer::WriteFile("Content/Sheet.dat",
                          writer::FrameFile(4, {{0, 0, 16, 0, 16}, {1, 16, 32, 0, 16}, {2, 32, 48, 0, 16}, {3, 48, 64, 0, 16}})
                              .data);
        writer::DataFile file;
        file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
        for (int n : {32, 256}) file.AddGui("Bench" + std::to_string(n) + ".mw", screenOf(n));
        file.WritePacked(folder.Root());

        bench::OpenWindow(window);
        g_random = &random;
        g_game = &game;
        game.deltaTime = 0.01f;
        data = std::make_unique<Data>();
        data->Init();
        g_data = data.get();
        sheet = data->GetImage(0);
        sheet->Load();
    }
    ~Scene() {
        data.reset();
        g_data = nullptr;
        g_game = nullptr;
        g_random = nullptr;
        g_window = nullptr;
    }
    static writer::Bytes screenOf(int n) {
        writer::GuiImagePart views;
        for (int32_t v = 0; v < 2; ++v) {
            writer::Sprite s;
            s.id = v;
            s.frames = {0, 1, 2, 3};
            s.frameTimeMs = 50;
            s.w = s.h = kSide;
            views.views.push_back(s);
        }
        writer::GuiButtonPart part;
        part.normal = 0;
        part.over = 1;
        part.down = part.disabled = 0;
        std::vector<writer::Bytes> buttons;
        for (int i = 0; i < n; ++i) {
            writer::GuiBox box;
            box.id = i + 1;
            box.x = -480 + (i % 32) * 30;
            box.y = -360 + (i / 32) * 30;
            box.w = box.h = kSide;
            buttons.push_back(writer::GuiButton(box, views, part));
        }
        writer::GuiBox panel;
        panel.w = 1024;
        panel.h = 768;
        return writer::GuiFile(n + 1, writer::GuiPanel(panel, buttons));
    }

    bench::GameFolder folder{"gui-bench"};
    Window window;
    Random random{7};
    Game game;
    std::unique_ptr<Data> data;
    Image* sheet = nullptr;
};

// The same two quads per button, with the same per-element transform work a
// panel does, drawn without the element tree.
void bareDraws(Scene& s, int n, int& frame) {
    const Color white(1, 1, 1, 1), clear(1, 1, 1, 0);
    s.window.device->SetTransform(TransformKind::World, MatrixIdentity());
    frame = (frame + 1) & 3;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(-480 + (i % 32) * 30), y = static_cast<float>(-360 + (i / 32) * 30);
        s.sheet->Draw(frame, x, -y, kSide, kSide, &white, false, false);
        s.sheet->Draw(frame, x, -y, kSide, kSide, &clear, false, false);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseHeadlessSdl();
    Scene s;
    std::vector<Script::Owned<Gui>> screens;
    int frame = 0;
    bench::Pairs pairs;
    for (int n : {32, 256}) {
        screens.emplace_back(new Gui(("Bench" + std::to_string(n) + ".mw").c_str()));
        Gui* gui = screens.back().get();
        pairs.AddSteps("GUI buttons N = " + std::to_string(n), bench::FrameStep(s.window, [gui] {
                           gui->Update();
                           gui->Draw();
                       }),
                       bench::FrameStep(s.window, [&s, n, &frame] { bareDraws(s, n, frame); }), benchmark::kMicrosecond);
    }
    return pairs.Run(argc, argv);
}
