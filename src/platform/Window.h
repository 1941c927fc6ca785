#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/GraphicsDevice.h"
#include "platform/backend/WindowSystem.h"

// The game's only window and its graphics device. The view is width x height
// units with the origin at the centre; the projection maps it onto whatever
// size the back buffer has.
class Window {
public:
    static constexpr const char* kClassName = "MurkwellEngine";
    static constexpr int32_t kFullscreenWidth = 1024;
    static constexpr int32_t kFullscreenHeight = 768;

    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and the device. False only when the desktop display
    // mode cannot be read; every other failure is fatal.
    bool Init();
    void Release();
    void SetupRenderStates();

    // One window message; true when it needs no default processing.
    bool HandleMessage(const WindowEvent& event);
    // Drains the pending messages; true when the quit message arrived.
    bool PumpMessages();
    void SetActive(bool isActive);

    // False drops the frame: the device is lost, was just reset, or a reset
    // is still waiting to succeed.
    bool BeginFrame();
    // Clears to opaque black and begins the scene.
    void BeginScene();
    // Ends the scene and presents the whole back buffer.
    void EndScene();
    void Reset();

    // A size of 0 or less is ignored.
    void SetSize(int32_t newWidth, int32_t newHeight);
    void SetTitle(const std::string& text);
    void SetFullscreen(bool isFullscreen);
    void SetVSync(bool isVSync);

    // Saves the render target as the next free "Screen_NNN.bmp".
    void Screenshot();
    static std::string ScreenshotName(int32_t n);
    static std::string NextScreenshotName();

    // Code whose devices hang on the window (input, sound) registers here: at
    // a reset, release runs before the graphics device is reset and restore
    // after it, each in registration order. Either may be empty.
    using Hook = std::function<void()>;
    static int AddResetListener(Hook release, Hook restore);
    static void RemoveResetListener(int id);
    // Told of every change of the active flag (sounds pause while inactive).
    using ActiveHook = std::function<void(bool isActive)>;
    static int AddActiveListener(ActiveHook hook);
    static void RemoveActiveListener(int id);

    std::string title;
    std::unique_ptr<GraphicsDevice> device;
    PresentParameters presentParameters;
    bool active = true;
    float width = 1024.0f;
    float height = 768.0f;
    float halfWidth = 512.0f;
    float halfHeight = 384.0f;
    bool fullscreen = true;
    bool vsync = false;

private:
    WindowSystem* system();

    WindowSystem* system_ = nullptr;
    bool classRegistered_ = false;
    bool graphicsCreated_ = false;
    // Set from the first release of a reset until the reset succeeds, so a
    // retry neither releases nor reloads again.
    bool resetPending_ = false;
};
