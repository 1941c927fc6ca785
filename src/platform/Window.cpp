/*
 * Opens the window and its graphics device, passes window messages on, and brings the device back
 * after a loss or a settings change. Each frame starts with BeginFrame, which also retries an
 * unfinished reset; drawing between BeginScene and EndScene belongs only to frames where it
 * returned true. Reset makes images and registered listeners let go of their resources, resets the
 * device, then lets them reload. resetPending_ carries that state across frames, while the
 * listener lists are shared by the whole process rather than held by a Window.
 */
#include "platform/Window.h"

#include <utility>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/backend/Host.h"

namespace {

struct ResetEntry {
    int id;
    Window::Hook release;
    Window::Hook restore;
};

struct ActiveEntry {
    int id;
    Window::ActiveHook hook;
};

// A static inside the function exists from its first use, so a listener can register even during
// the static initialisation of another file.
std::vector<ResetEntry>& resetListeners() {
    static std::vector<ResetEntry> list;
    return list;
}

std::vector<ActiveEntry>& activeListeners() {
    static std::vector<ActiveEntry> list;
    return list;
}

// Shared by both lists, so a reset listener and an active listener do not get the same id.
int g_nextListenerId = 1;

constexpr uint32_t kOpaqueBlack = 0xff000000u;
constexpr int32_t kLostSleepMs = 100;

}  // namespace

Window::Window() {
    SetSize(1024, 768);
    SetFullscreen(true);
    SetVSync(false);
}

Window::~Window() { Release(); }

// Fetched on demand, so messages can be handled before Init has run.
WindowSystem* Window::system() {
    if (!system_) system_ = GetWindowSystem();
    return system_;
}

bool Window::Init() {
    Console::LogLine("Initialization window...");
    system_ = GetWindowSystem();

    if (!system_->RegisterWindowClass()) Console::Error("Failed to register the window class");
    // This flag and graphicsCreated_ are set as soon as their step succeeds, so Release knows what
    // to undo if a later step fails.
    classRegistered_ = true;
    std::string missing = system_->MissingDisplay();
    if (!missing.empty()) {
        Release();
        Console::Warn("%s", missing.c_str());
        Console::Error("Failed to initialize window");
    }

    WindowConfig config;
    config.title = title;
    config.width = static_cast<int32_t>(width);
    config.height = static_cast<int32_t>(height);
    config.fullscreen = fullscreen;
    if (!system_->CreateWindow(config)) {
        Release();
        Console::Error("Window creation error");
    }

    if (!system_->CreateGraphics()) Console::Error("Failed to create DirectX");
    graphicsCreated_ = true;

    DisplayMode mode;
    if (!system_->ReadDisplayMode(&mode)) {
        // Nothing is left behind, so a reset can try again.
        Release();
        return false;
    }

    AdapterIdentifier adapter;
    if (system_->ReadAdapterIdentifier(&adapter)) {
        Console::LogLine(" - renderer: %s", adapter.description.c_str());
        Console::LogLine(" - driver: %s", adapter.driver.c_str());
    }

    if (!system_->DepthFormatAvailable()) Console::Error("Failed to set DeviceFormat");

    presentParameters = PresentParameters();
    presentParameters.windowed = !fullscreen;
    presentParameters.vsync = vsync;
    // Fullscreen uses a fixed back buffer whatever width and height say; windowed mode keeps 0 x 0
    // and so follows the client area.
    if (fullscreen) {
        presentParameters.backBufferWidth = kFullscreenWidth;
        presentParameters.backBufferHeight = kFullscreenHeight;
    }

    device = system_->CreateDevice(presentParameters);
    if (!device) Console::Error("Failed to create device");

    SetupRenderStates();
    system_->ShowWindow();
    Console::LogLine("Init window successfully");
    return true;
}

// Works at any stage of Init and can be repeated, since each part is checked before it is taken
// down.
void Window::Release() {
    if (!system_) return;
    // presentParameters still describes the mode the device was made with. The fullscreen flag
    // would not do here, because SetFullscreen changes it before calling Release.
    if (device && !presentParameters.windowed) system_->RestoreDisplayMode();
    // The device goes before its window.
    device.reset();
    if (system_->HasWindow() && !system_->DestroyWindow()) Console::LogLine("Could Not DestroyWindow!!!");
    if (classRegistered_) {
        if (!system_->UnregisterWindowClass()) Console::LogLine("Could Not Unregister Class!!!");
        classRegistered_ = false;
    }
    if (graphicsCreated_) {
        system_->ReleaseGraphics();
        graphicsCreated_ = false;
    }
}

void Window::SetupRenderStates() {
    if (!device) return;
    // With the default size, x runs from -512 to 512 and y from -384 to 384, with depth from 0 to
    // 1.
    device->SetTransform(TransformKind::Projection, MatrixOrthoLH(width, height, 0.0f, 1.0f));
    device->SetTransform(TransformKind::World, MatrixIdentity());
    device->SetTransform(TransformKind::View, MatrixIdentity());
    device->SetBlend(BlendMode::Alpha);
    device->SetLinearFilter(true);
}

bool Window::HandleMessage(const WindowEvent& event) {
    switch (event.message) {
        case WindowMessage::Activate:
            // Only the minimised state counts; losing focus deactivates.
            SetActive(!event.minimised);
            return true;
        case WindowMessage::SetFocus:
            SetActive(true);
            return false;
        case WindowMessage::KillFocus:
            SetActive(false);
            return false;
        case WindowMessage::Close:
            system()->PostQuit();
            return true;
    }
    return false;
}

bool Window::PumpMessages() {
    return system()->PumpMessages([this](const WindowEvent& event) { HandleMessage(event); });
}

void Window::SetActive(bool isActive) {
    // Activate and focus messages can report the same state in turn; only a real change reaches
    // the listeners.
    if (isActive == active) return;
    active = isActive;
    // Hooks run over a copy, so one may add or remove listeners without breaking the loop. A
    // listener removed meanwhile is still called this time.
    std::vector<ActiveEntry> copy = activeListeners();
    for (auto& entry : copy)
        if (entry.hook) entry.hook(active);
}

bool Window::BeginFrame() {
    if (!device) {
        // A reset whose window could not be opened again: keep trying.
        if (resetPending_) Reset();
        // The pause keeps a frame loop that is waiting for a device from spinning.
        if (!device) GetHost()->Sleep(kLostSleepMs);
        return false;
    }
    switch (device->TestCooperativeLevel()) {
        case DeviceState::Lost:
            GetHost()->Sleep(kLostSleepMs);
            return false;
        case DeviceState::CanBeReset:
            Reset();
            return false;
        case DeviceState::Ok:
            break;
    }
    // The device can test Ok while an earlier reset is unfinished. Images and listeners have not
    // been restored then, so the frame cannot be drawn.
    if (resetPending_) {
        Reset();
        return false;
    }
    return true;
}

void Window::BeginScene() {
    if (!device) return;
    device->Clear(kOpaqueBlack);
    device->BeginScene();
}

void Window::EndScene() {
    if (!device) return;
    device->EndScene();
    device->Present();
}

void Window::Reset() {
    // The release half runs once per reset. A retry skips it and goes straight to the device.
    if (!resetPending_) {
        resetPending_ = true;
        if (g_data) g_data->ReleaseImages();
        std::vector<ResetEntry> copy = resetListeners();
        for (auto& entry : copy)
            if (entry.release) entry.release();
    }
    // There is no device after SetFullscreen or a failed Init. If it cannot be made now,
    // resetPending_ stays set and BeginFrame tries again.
    if (!device && !Init()) return;
    if (!device->Reset(presentParameters)) return;
    // A device reset loses the transforms, blend and filter, so they are set again before anything
    // is restored.
    SetupRenderStates();
    resetPending_ = false;
    std::vector<ResetEntry> copy = resetListeners();
    for (auto& entry : copy)
        if (entry.restore) entry.restore();
    if (g_data) g_data->RestoreImages();
}

void Window::SetSize(int32_t newWidth, int32_t newHeight) {
    if (newWidth <= 0 || newHeight <= 0) return;
    width = static_cast<float>(newWidth);
    height = static_cast<float>(newHeight);
    // The halves are derived here, so width and height should change only through this method.
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
}

void Window::SetTitle(const std::string& text) { title = text; }

void Window::SetFullscreen(bool isFullscreen) {
    if (isFullscreen == fullscreen) return;
    fullscreen = isFullscreen;
    // Without a device only the flag changes, and Init reads it when the window opens.
    if (device) {
        // A new window with the new style and a new device.
        Release();
        // With the device gone, this goes through Init, which builds everything from the new flag.
        Reset();
    }
}

void Window::SetVSync(bool isVSync) {
    if (isVSync == vsync) return;
    vsync = isVSync;
    if (device) {
        // The device is reset with presentParameters, so the new value has to be stored there
        // first.
        presentParameters.vsync = vsync;
        Reset();
    }
}

std::string Window::ScreenshotName(int32_t n) {
    // Pads to three digits: 7 gives Screen_007.bmp and 42 gives Screen_042.bmp, while 1000 is
    // written in full.
    const char* pad = n < 10 ? "00" : n < 100 ? "0" : "";
    return "Screen_" + std::string(pad) + std::to_string(n) + ".bmp";
}

std::string Window::NextScreenshotName() {
    // Takes the lowest free number, so with 001 and 003 on disk the next name is 002.
    for (int32_t n = 1;; ++n) {
        std::string name = ScreenshotName(n);
        if (!FileExists(name)) return name;
    }
}

void Window::Screenshot() {
    if (!device) return;
    std::string name = NextScreenshotName();
    if (!device->SaveScreenshot(name)) Console::Warn("Can't write screenshot [%s]", name.c_str());
}

int Window::AddResetListener(Hook release, Hook restore) {
    int id = g_nextListenerId++;
    resetListeners().push_back({id, std::move(release), std::move(restore)});
    return id;
}

void Window::RemoveResetListener(int id) {
    auto& list = resetListeners();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            // Erasing invalidates the iterator, so the loop must end here; ids are unique, so no
            // other entry can match.
            return;
        }
}

int Window::AddActiveListener(ActiveHook hook) {
    int id = g_nextListenerId++;
    activeListeners().push_back({id, std::move(hook)});
    return id;
}

void Window::RemoveActiveListener(int id) {
    auto& list = activeListeners();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            return;
        }
}
