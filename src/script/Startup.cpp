#include "script/Startup.h"

#include <cstdio>

#include "core/Console.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Audio.h"
#include "platform/Cursor.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "script/Game.h"
#include "script/actions/ProcessActions.h"
#include "world/Level.h"

namespace {

ReleaseObserver g_releaseObserver = nullptr;

template <class T>
void release(T*& reference, const char* name) {
    // The reference is cleared only after the destructor returned, so a
    // destructor still sees the singletons released after it.
    if (reference) {
        delete reference;
        reference = nullptr;
    }
    if (g_releaseObserver) g_releaseObserver(name);
}

// Each step runs only when the one before succeeded.
bool runChain() {
    struct Step {
        const char* name;
        bool (*run)();
    };
    const Step steps[] = {
        {"data", [] { return g_data->Init(); }},
        {"game", [] { return g_game->Init(); }},
        {"window", [] { return g_window->Init(); }},
        {"audio", [] { return g_audio->Init(); }},
        {"input", [] { return g_input->Init(); }},
        {"console", [] { return g_console->Init(); }},
    };
    for (const Step& step : steps) {
        if (!step.run()) {
            std::fprintf(stderr, "Start-up stopped: the %s initialisation failed\n", step.name);
            return false;
        }
    }
    return true;
}

}  // namespace

void SetReleaseObserver(ReleaseObserver observer) { g_releaseObserver = observer; }

int RunMurkwell() {
    // Each reference is set right after its object exists: a constructor may
    // use the singletons made before it.
    g_random = new Random();
    g_data = new Data();
    g_game = new Game();
    g_console = new Console();
    g_window = new Window();
    g_audio = new Audio();
    g_input = new Input();
    g_cursor = new Cursor();
    g_level = nullptr;
    g_camera = nullptr;
    Script::SetLevelScript(nullptr);

    Gui::RegisterProcess();
    Level::RegisterProcess();
    bool started = runChain();
    if (started) g_game->Run();

    release(g_cursor, "Cursor");
    release(g_input, "Input");
    release(g_audio, "Audio");
    release(g_window, "Window");
    release(g_console, "Console");
    release(g_game, "Game");
    // The levels and screens left running now hold the data released next.
    ActionProcess::KeepAbandonedForGood();
    release(g_data, "Data");
    release(g_random, "Random");
    return started ? 0 : 1;
}
