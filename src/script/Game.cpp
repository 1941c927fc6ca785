#include "script/Game.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/backend/Host.h"

Game::Game() = default;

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
    // One thread only, so there is nothing to pin.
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
    if (deltaTime <= kMinFrameTime) return false;
    time = now;
    if (deltaTime > kMaxFrameTime) deltaTime = kMaxFrameTime;
    return true;
}

bool Game::Tick() {
    // TODO: Window::BeginFrame once the window lands.
    if (!UpdateFrameTimer()) return true;
    // TODO: Window::BeginScene, Input::Update once they land.
    StepQueue();
    StepUpdates();
    // TODO: Cursor::Draw, Audio::Update, Window::EndScene and the F9
    // screenshot once those services land.
    return true;
}

void Game::Run() {
    // TODO: pump the window's messages and sleep while it is inactive once the
    // window lands.
    while (running) Tick();
}
