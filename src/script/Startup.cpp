#include "script/Startup.h"

#include "core/Console.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"

int RunMurkwell() {
    // Until the game loop exists the runtime reads the content and stops.
    g_random = new Random();
    g_data = new Data();
    g_console = new Console();
    bool ok = g_data->Init();
    delete g_console;
    g_console = nullptr;
    delete g_data;
    g_data = nullptr;
    delete g_random;
    g_random = nullptr;
    return ok ? 0 : 1;
}
