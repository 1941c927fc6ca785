#pragma once
#include <SDL.h>

#include <functional>

// SDL's event queue is drained in one place (the window's message pump); the
// other SDL devices listen here for the events they build their state from.
namespace sdl {

using EventListener = std::function<void(const SDL_Event&)>;

// Returns an id for RemoveEventListener.
int AddEventListener(EventListener listener);
void RemoveEventListener(int id);
// Hands one event to every listener, in the order they were added.
void DispatchEvent(const SDL_Event& event);

// Reference-counted SDL_InitSubSystem / SDL_QuitSubSystem.
bool AcquireSubsystem(Uint32 flags);
void ReleaseSubsystem(Uint32 flags);

}  // namespace sdl
