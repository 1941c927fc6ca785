// One frame of the sample game's main menu (its backdrop, texts in both fonts
// and the button sheet; the element updates, then the drawing), against the
// same quads drawn again straight through SDL_RenderGeometry, on the
// software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchFrame.h"
#include "BenchRatio.h"
#include "BenchScene.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/backend/sdl/SdlDirectDraw.h"
#include "script/Game.h"
#include "script/Var.h"
#include "writer/SampleGame.h"

namespace {

struct Scene {
    Scene() {
        folder.Enter();
        if (!writer::sample::WriteSampleGame(folder.Root())) std::abort();
        bench::OpenWindow(window);
        g_random = &random;
        g_game = &game;
        game.deltaTime = 0.02f;
        data = std::make_unique<Data>();
        if (!data->Init()) std::abort();
        g_data = data.get();
        // A first start: no name saved yet.
        Script::AddVar(std::make_unique<Var>("$name", ""), &game);
        menu.reset(new Gui("Menu.mw"));
        // What the loading action would have made textures of by now.
        for (auto& image : data->images)
            if (image && image->useCount > 0) image->Load();
        // Until the hovered button has faded to its over look: the menu as it
        // stays.
        for (int i = 0; i < 200; ++i) frame();
        bare = sdl::RecordQuads(*window.device, [this] { frame(); });
    }
    ~Scene() {
        menu.reset();
        data.reset();
        g_data = nullptr;
        g_game = nullptr;
        g_random = nullptr;
        g_window = nullptr;
    }
    void frame() {
        menu->Update();
        menu->Draw();
    }

    bench::GameFolder folder{"menu-bench"};
    Window window;
    Random random{7};
    Game game;
    std::unique_ptr<Data> data;
    Script::Owned<Gui> menu;
    sdl::RecordedQuads bare;
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseHeadlessSdl();
    Scene s;
    std::printf("the menu draws %zu quads a frame\n", s.bare.Count());
    bench::Pairs pairs;
    pairs.AddSteps("sample menu frame", bench::FrameStep(s.window, [&s] { s.frame(); }),
                   bench::FrameStep(s.window, [&s] { sdl::DrawRecordedQuads(*s.window.device, s.bare); }));
    return pairs.Run(argc, argv);
}
