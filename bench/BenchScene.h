#pragma once
// The setting the benchmarks share: a game folder of their own as the
// working directory, and the window on SDL's headless drivers.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/Window.h"

namespace bench {

// SDL's dummy drivers and software renderer, unless the caller chose others.
inline void UseHeadlessSdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
}

// A temporary folder, removed at the end; Enter makes it the working
// directory, with the data home (the user folder, the log) inside it.
class GameFolder {
public:
    explicit GameFolder(const std::string& name) {
        std::string pattern = "/tmp/murkwell-" + name + "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) std::abort();
        root_ = buffer.data();
    }
    ~GameFolder() {
        std::error_code ec;
        std::filesystem::current_path("/tmp", ec);
        std::filesystem::remove_all(root_, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    void Enter() const {
        std::filesystem::current_path(root_);
        setenv("XDG_DATA_HOME", (root_ + "/home").c_str(), 1);
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

// A 1024 x 768 window, made g_window; a window that cannot open ends the run.
inline void OpenWindow(Window& window) {
    window.SetFullscreen(false);
    window.SetSize(1024, 768);
    if (!window.Init()) std::abort();
    g_window = &window;
}

}  // namespace bench
