#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/GraphicsDevice.h"

// The window messages the game window answers.
enum class WindowMessage { Activate, SetFocus, KillFocus, Close };

struct WindowEvent {
    WindowMessage message = WindowMessage::Activate;
    bool minimised = false;  // Activate only
};

struct WindowConfig {
    std::string title;
    int32_t width = 0;   // client area
    int32_t height = 0;
    bool fullscreen = false;
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

struct AdapterIdentifier {
    std::string description;
    std::string driver;
};

// The platform's windowing and the factory of the graphics device: one game
// window at a time. Each step can fail on its own, as the window's start-up
// reports each failure with its own line.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual bool RegisterWindowClass() = 0;
    virtual bool UnregisterWindowClass() = 0;
    // Once the class is registered: empty when there is a display to show the
    // window on, else the line that says there is none (the platform fell
    // back to a window nobody can see without being asked to).
    virtual std::string MissingDisplay() = 0;
    virtual bool CreateWindow(const WindowConfig& config) = 0;
    virtual bool DestroyWindow() = 0;
    virtual bool HasWindow() const = 0;
    // Shows the window, brings it to the front and gives it the keyboard.
    virtual void ShowWindow() = 0;

    // The graphics object that devices are made from.
    virtual bool CreateGraphics() = 0;
    virtual void ReleaseGraphics() = 0;
    virtual bool ReadDisplayMode(DisplayMode* mode) = 0;
    virtual bool ReadAdapterIdentifier(AdapterIdentifier* identifier) = 0;
    virtual bool DepthFormatAvailable() = 0;
    // Null on failure.
    virtual std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParameters& parameters) = 0;
    // Back to the desktop mode after a full-screen device.
    virtual void RestoreDisplayMode() = 0;

    // Drains the pending events, one at a time, handing window messages to
    // the handler. Returns true at once when the quit message is taken.
    virtual bool PumpMessages(const std::function<void(const WindowEvent&)>& handler) = 0;
    virtual void PostQuit() = 0;
};

// The window system in use: the SDL one unless a test installed another.
// Installing null restores the default.
WindowSystem* GetWindowSystem();
void SetWindowSystem(WindowSystem* system);
