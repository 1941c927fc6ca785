#include "script/Startup.h"

#include "core/Console.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "script/Game.h"

namespace {

template <class T>
void release(T*& reference) {
    // The reference is cleared only after the destructor returned, so a
    // destructor still sees the singletons released after it.
    delete reference;
    reference = nullptr;
}

}  // namespace

int RunMurkwell() {
    g_random = new Random();
    g_data = new Data();
    g_game = new Game();
    g_console = new Console();
    // TODO: create Window, Audio, Input and the hidden Cursor once they land.
    g_level = nullptr;
    g_camera = nullptr;
    Script::SetLevelScript(nullptr);

    bool ok = g_data->Init() && g_game->Init() && g_console->Init();
    if (ok) g_game->Run();

    release(g_console);
    release(g_game);
    release(g_data);
    release(g_random);
    return ok ? 0 : 1;
}
