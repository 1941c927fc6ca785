/*
 * Supplies SDL's performance counter, its ticks per second and a millisecond sleep; SetHost
 * replaces this built-in host, and SetHost(nullptr) brings it back.
 */
#include <SDL.h>

#include "platform/backend/Host.h"

namespace {

class SdlHost : public Host {
public:
    int64_t PerformanceCounter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    int64_t PerformanceFrequency() override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
    void Sleep(int32_t milliseconds) override {
        // A negative count would become a huge unsigned delay.
        if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
    }
};

Host* g_installedHost = nullptr;

}  // namespace

Host* GetHost() {
    static SdlHost sdlHost;
    return g_installedHost ? g_installedHost : &sdlHost;
}

void SetHost(Host* host) { g_installedHost = host; }
