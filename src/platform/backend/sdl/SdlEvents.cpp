#include "platform/backend/sdl/SdlEvents.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace sdl {

namespace {

struct Entry {
    int id;
    EventListener listener;
};

// A deque keeps each entry in place while later ones are added, so a
// listener may add listeners while it runs.
std::deque<Entry>& listeners() {
    static std::deque<Entry> list;
    return list;
}

int g_nextId = 1;
// Events being handed out right now: entries removed meanwhile are only
// emptied, and swept once the outermost walk ends.
int g_dispatching = 0;

}  // namespace

int AddEventListener(EventListener listener) {
    int id = g_nextId++;
    listeners().push_back({id, std::move(listener)});
    return id;
}

void RemoveEventListener(int id) {
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != id) continue;
        if (g_dispatching > 0) {
            // The listener may be the one running: keep it alive until the walk ends.
            it->id = 0;
        } else {
            list.erase(it);
        }
        return;
    }
}

void DispatchEvent(const SDL_Event& event) {
    // Walking the list itself, not a copy: no allocation per event. A
    // listener added meanwhile hears the next event; one removed is not
    // called again, as its owner may be gone.
    auto& list = listeners();
    ++g_dispatching;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        if (list[i].id != 0) list[i].listener(event);
    if (--g_dispatching == 0)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.id == 0; }), list.end());
}

bool AcquireSubsystem(Uint32 flags) { return SDL_InitSubSystem(flags) == 0; }

void ReleaseSubsystem(Uint32 flags) { SDL_QuitSubSystem(flags); }

}  // namespace sdl
