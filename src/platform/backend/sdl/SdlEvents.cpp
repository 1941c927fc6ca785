#include "platform/backend/sdl/SdlEvents.h"

#include <utility>
#include <vector>

namespace sdl {

namespace {

struct Entry {
    int id;
    EventListener listener;
};

std::vector<Entry>& listeners() {
    static std::vector<Entry> list;
    return list;
}

int g_nextId = 1;

}  // namespace

int AddEventListener(EventListener listener) {
    int id = g_nextId++;
    listeners().push_back({id, std::move(listener)});
    return id;
}

void RemoveEventListener(int id) {
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

void DispatchEvent(const SDL_Event& event) {
    // A listener may add or remove listeners; walk a copy.
    std::vector<Entry> copy = listeners();
    for (auto& entry : copy) entry.listener(event);
}

bool AcquireSubsystem(Uint32 flags) { return SDL_InitSubSystem(flags) == 0; }

void ReleaseSubsystem(Uint32 flags) { SDL_QuitSubSystem(flags); }

}  // namespace sdl
