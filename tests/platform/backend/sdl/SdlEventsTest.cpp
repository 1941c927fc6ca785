/*
 * Checks how listeners are called when the listener list changes in the middle of a dispatch. Each
 * test registers lambdas that record their calls, sends key-down events straight to
 * sdl::DispatchEvent without SDL's queue, and compares the record. The tests remove what they add,
 * because the list outlives a single test.
 */
#include "platform/backend/sdl/SdlEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SDL_Event keyDown() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    return e;
}

TEST(SdlEvents, ListenersHearEventsInOrderAndAListenerAddedDuringAnEventHearsTheNextOne) {
    std::vector<int> heard;
    int late = 0;
    const int first = sdl::AddEventListener([&](const SDL_Event&) {
        heard.push_back(1);
        // Zero means not added yet, so only the first event adds the third listener.
        if (!late) late = sdl::AddEventListener([&](const SDL_Event&) { heard.push_back(3); });
    });
    const int second = sdl::AddEventListener([&](const SDL_Event&) { heard.push_back(2); });
    sdl::DispatchEvent(keyDown());
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    heard.clear();
    sdl::DispatchEvent(keyDown());
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
    for (int id : {first, second, late}) sdl::RemoveEventListener(id);
    heard.clear();
    sdl::DispatchEvent(keyDown());
    EXPECT_TRUE(heard.empty());
}

TEST(SdlEvents, AListenerRemovedDuringAnEventIsNotCalledAgain) {
    std::vector<int> heard;
    int second = 0;
    const int first = sdl::AddEventListener([&](const SDL_Event&) {
        heard.push_back(1);
        // The second dispatch removes an id that is already gone, which has to be harmless.
        sdl::RemoveEventListener(second);
    });
    second = sdl::AddEventListener([&](const SDL_Event&) { heard.push_back(2); });
    const int third = sdl::AddEventListener([&](const SDL_Event&) { heard.push_back(3); });
    sdl::DispatchEvent(keyDown());
    sdl::DispatchEvent(keyDown());
    EXPECT_EQ(heard, (std::vector<int>{1, 3, 1, 3})) << "its owner may be gone";
    sdl::RemoveEventListener(first);
    sdl::RemoveEventListener(third);
}

TEST(SdlEvents, AListenerMayRemoveItselfWhileItRuns) {
    int calls = 0;
    // Captured by reference, since the id is known only after AddEventListener returns.
    int self = 0;
    self = sdl::AddEventListener([&](const SDL_Event&) {
        ++calls;
        sdl::RemoveEventListener(self);
    });
    sdl::DispatchEvent(keyDown());
    sdl::DispatchEvent(keyDown());
    EXPECT_EQ(calls, 1);
}

}  // namespace
