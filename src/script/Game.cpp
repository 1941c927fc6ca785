/*
 * Drives the root script frame by frame: Run pumps window messages and calls Tick, which steps the
 * queue first and the update list after it. UpdateFrameTimer decides whether a pass becomes a
 * frame and sets its deltaTime. Init comes before Run, since it loads the script data and sets the
 * clock's starting point.
 */
#include "script/Game.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Audio.h"
#include "platform/Cursor.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/backend/Host.h"
#include "platform/backend/InputKeys.h"

Game::Game() = default;

// Raised here because the base destructor, which runs next, drops data, and RaiseEvent does
// nothing without it.
Game::~Game() { RaiseEvent("onEnd"); }

bool Game::Init() {
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(g_data->gameScriptBlock);
    data = std::make_unique<ScriptData>(*stream);
    stream.reset();
    InitTimer();
    RaiseEvent("onInit");
    StartEvent("onCreate");
    return true;
}

void Game::InitTimer() {
    // One thread reads the counter, so there is no processor to pin to.
    frequency = GetHost()->PerformanceFrequency();
    if (frequency > 0) counter = GetHost()->PerformanceCounter();
    time = ReadTimer();
}

double Game::ReadTimer() {
    counter = GetHost()->PerformanceCounter();
    if (frequency <= 0) return 0;
    return static_cast<double>(counter) / static_cast<double>(frequency);
}

bool Game::UpdateFrameTimer() {
    double now = ReadTimer();
    deltaTime = static_cast<float>(now - time);
    // time stays put on a refused pass, so short passes add up: 3 ms is refused, and after 3 ms
    // more the 6 ms make a frame.
    if (deltaTime <= kMinFrameTime) return false;
    time = now;
    // time has already moved to now, so the excess is dropped: a 50 ms gap counts as 20 ms.
    if (deltaTime > kMaxFrameTime) deltaTime = kMaxFrameTime;
    return true;
}

bool Game::Tick() {
    if (g_window && !g_window->BeginFrame()) return true;
    if (!UpdateFrameTimer()) return true;
    if (g_window) g_window->BeginScene();
    if (g_input) g_input->Update();
    StepQueue();
    StepUpdates();
    if (g_cursor) g_cursor->Draw();
    if (g_audio) g_audio->Update(deltaTime);
    if (g_window) g_window->EndScene();
    if (g_input && g_input->KeyPressedOnce(key::kF9) && g_window) g_window->Screenshot();
    return true;
}

void Game::Run() {
    while (running) {
        if (g_window && g_window->PumpMessages()) return;
        if (!g_window || g_window->active) Tick();
        else GetHost()->Sleep(kInactiveSleepMs);
    }
}
