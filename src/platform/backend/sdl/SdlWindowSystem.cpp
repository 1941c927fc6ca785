/*
 * Runs the game's single SDL window and turns SDL's event queue into the engine's window messages.
 * Registering acquires the video and event subsystems and comes before the display check and
 * window creation; the window starts hidden until it is shown. Each pump passes every event it
 * takes to the shared listeners first, which is how input devices get theirs, then translates
 * events of its own window for the handler. A quit event ends the pump with true.
 */
#include <SDL.h>

#include "platform/backend/WindowSystem.h"
#include "platform/backend/sdl/SdlEvents.h"
#include "platform/backend/sdl/SdlGraphicsDevice.h"

namespace {

constexpr Uint32 kVideoSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

class SdlWindowSystem : public WindowSystem {
public:
    bool RegisterWindowClass() override {
        if (registered_) return true;
        // The close box posts our own quit; SDL's extra one is not wanted.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The result is kept as the flag, so a failed attempt can be repeated and is not released
        // later.
        registered_ = sdl::AcquireSubsystem(kVideoSubsystems);
        return registered_;
    }

    bool UnregisterWindowClass() override {
        if (!registered_) return true;
        sdl::ReleaseSubsystem(kVideoSubsystems);
        registered_ = false;
        return true;
    }

    // With no display SDL falls back to a driver that draws nowhere; the
    // game would then run unseen until killed. Only a driver named by the
    // user may be one of those.
    std::string MissingDisplay() override {
        // An empty result means the display is usable. A driver named through the hint is accepted
        // as it is, even "dummy"; without a name, a missing, "dummy" or "offscreen" driver gives
        // the message.
        const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (named && *named) return "";
        const char* video = SDL_GetCurrentVideoDriver();
        if (video && SDL_strcmp(video, "offscreen") != 0 && SDL_strcmp(video, "dummy") != 0) return "";
        return "No display found: run under X11 or Wayland, or name a video driver with SDL_VIDEODRIVER "
               "(dummy runs without one)";
    }

    bool CreateWindow(const WindowConfig& config) override {
        // Desktop full screen covers the screen at its current mode, so the configured size does
        // not switch the display.
        Uint32 flags = SDL_WINDOW_HIDDEN | (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width > 0 ? config.width : 1, config.height > 0 ? config.height : 1, flags);
        // SDL gives no window the id 0, so 0 stands for having none.
        windowId_ = window_ ? SDL_GetWindowID(window_) : 0;
        return window_ != nullptr;
    }

    bool DestroyWindow() override {
        if (!window_) return false;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        windowId_ = 0;
        return true;
    }

    bool HasWindow() const override { return window_ != nullptr; }

    void ShowWindow() override {
        if (!window_) return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }

    // Creates nothing: it only checks that SDL has a render driver, and the renderer belongs to
    // the device made later.
    bool CreateGraphics() override { return SDL_GetNumRenderDrivers() > 0; }
    void ReleaseGraphics() override {}

    bool ReadDisplayMode(DisplayMode* mode) override {
        SDL_DisplayMode m;
        // Display 0 is the one asked about; on failure the caller's mode is left unchanged.
        if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
        mode->width = m.w;
        mode->height = m.h;
        mode->refreshRate = m.refresh_rate;
        return true;
    }

    bool ReadAdapterIdentifier(AdapterIdentifier* identifier) override {
        const char* video = SDL_GetCurrentVideoDriver();
        if (!video) return false;
        // The renderer the device will be made with: the one asked for, else
        // SDL's first choice; windows without a screen take the software one.
        const char* render = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        SDL_RendererInfo info;
        // Each step fills in only a name still missing. With no hint, "dummy" video gives
        // "software", while "x11" goes on to the name of render driver 0.
        if ((!render || !*render) && (SDL_strcmp(video, "dummy") == 0 || SDL_strcmp(video, "offscreen") == 0))
            render = "software";
        if ((!render || !*render) && SDL_GetRenderDriverInfo(0, &info) == 0) render = info.name;
        identifier->description = render ? render : "";
        identifier->driver = video;
        return true;
    }

    bool DepthFormatAvailable() override { return true; }

    std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParameters& parameters) override {
        return sdl::SdlGraphicsDevice::Create(window_, parameters);
    }

    // A desktop full-screen window never changed the display mode.
    void RestoreDisplayMode() override {}

    bool PumpMessages(const std::function<void(const WindowEvent&)>& handler) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Comes before the quit and window tests, since listeners also need events that the
            // code below skips.
            sdl::DispatchEvent(e);
            // Events queued behind the quit stay in SDL's queue for a later pump.
            if (e.type == SDL_QUIT) return true;
            // The id is read again for each event: if the handler destroys the window, it becomes
            // 0 and the window's remaining events are skipped.
            if (e.type != SDL_WINDOWEVENT || e.window.windowID != windowId_) continue;
            WindowEvent message;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    message.message = WindowMessage::Activate;
                    message.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Leaves minimised at its default, which sets this apart from the minimise
                    // case.
                    message.message = WindowMessage::Activate;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    message.message = WindowMessage::SetFocus;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    message.message = WindowMessage::KillFocus;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    message.message = WindowMessage::Close;
                    break;
                default:
                    // Continues the outer loop, so an event without a translation never reaches
                    // the handler.
                    continue;
            }
            handler(message);
        }
        return false;
    }

    // Goes to the back of the queue, so events already waiting are handled first. Called from
    // within the handler, it ends the same pump once its turn comes.
    void PostQuit() override {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }

private:
    bool registered_ = false;
    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
};

// Not owned here; null selects the built-in SDL system.
WindowSystem* g_installedSystem = nullptr;

}  // namespace

WindowSystem* GetWindowSystem() {
    static SdlWindowSystem sdlSystem;
    return g_installedSystem ? g_installedSystem : &sdlSystem;
}

void SetWindowSystem(WindowSystem* system) { g_installedSystem = system; }
