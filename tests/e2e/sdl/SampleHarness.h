#pragma once
// The sample game end to end: the real start-up chain on the generated
// Content/, the SDL backends on the dummy drivers, a manual clock of 20 ms a
// frame, and the player's input pushed into SDL's queue as events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "gui/Gui.h"
#include "gui/GuiButton.h"
#include "gui/GuiImage.h"
#include "gui/GuiTextInput.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/Startup.h"
#include "script/Var.h"
#include "script/actions/ProcessActions.h"
#include "world/Level.h"
#include "world/Object.h"
#include "support/ManualClock.h"
#include "support/TempContent.h"
#include "writer/SampleGame.h"

namespace e2e {

namespace sample = writer::sample;

inline void push(SDL_Event e) { SDL_PushEvent(&e); }
inline SDL_Event blank(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}
inline void key(Uint32 type, SDL_Scancode code) {
    SDL_Event e = blank(type);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    push(e);
}
inline void mouseButton(Uint32 type) {
    SDL_Event e = blank(type);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}

// What a test can see of the running game.
inline Gui* screen() {
    ActionProcess* p = ActionProcess::Find("GScreen");
    return p ? dynamic_cast<Gui*>(p->process) : nullptr;
}
template <class T>
T* element(int32_t id) {
    Gui* s = screen();
    return s ? dynamic_cast<T*>(s->Element(id)) : nullptr;
}
// Which screen runs, told by its elements.
inline std::string screenName() {
    Gui* s = screen();
    if (!s) return "";
    if (s->tableSize == 2) return "Logos";
    if (element<GuiTextInput>(4)) return "Play";
    if (s->tableSize == 20) return "Options";
    if (element<GuiButton>(4)) return "Menu";
    return "?";
}
// Walks the script's own list: a lookup through a scope logs a miss.
inline std::string varOf(const Script* script, const char* name) {
    if (!script) return "(none)";
    for (auto* n = script->vars.head; n; n = n->next)
        if (std::strcmp(n->value->GetName(), name) == 0) return n->value->GetValue();
    return "(none)";
}
inline std::string gameVar(const char* name) { return varOf(g_game, name); }
inline std::string levelVar(const char* name) { return varOf(g_level, name); }
inline Object* levelObject(int32_t id) { return g_level ? g_level->GetObject(id) : nullptr; }

// A player: steps that each wait for a condition, then act. The clock's
// read hook runs them, once per frame; events pushed there are pumped at the
// start of the next frame.
class Player {
public:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    void Do(std::string what, std::function<void()> act) {
        Then(std::move(what), [] { return true; }, std::move(act));
    }
    void Wait(int32_t frames) {
        auto left = std::make_shared<int32_t>(frames);
        Then("wait " + std::to_string(frames), [left] { return --*left <= 0; }, [] {});
    }
    void WaitFor(std::string what, std::function<bool()> ready) { Then(std::move(what), std::move(ready), [] {}); }

    // Taps a key over two frames.
    void Press(SDL_Scancode code) {
        Do("key down", [code] { key(SDL_KEYDOWN, code); });
        Wait(2);
        Do("key up", [code] { key(SDL_KEYUP, code); });
        Wait(1);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            Do(std::string("type ") + c, [c] {
                SDL_Scancode code = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(std::tolower(c)));
                key(SDL_KEYDOWN, code);
                SDL_Event t = blank(SDL_TEXTINPUT);
                t.text.text[0] = c;
                push(t);
            });
            Wait(1);
            Do("release", [c] {
                key(SDL_KEYUP, SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(std::tolower(c))));
            });
            Wait(1);
        }
    }
    // Moves the mouse onto a point, then clicks there.
    void MoveTo(sample::Point p) {
        Do("move", [p] {
            SDL_Event e = blank(SDL_MOUSEMOTION);
            e.motion.xrel = p.x - static_cast<int32_t>(std::lround(g_input->cursorX));
            e.motion.yrel = p.y - static_cast<int32_t>(std::lround(g_input->cursorY));
            push(e);
        });
        Wait(2);
    }
    void Click(sample::Point p) {
        MoveTo(p);
        Do("button down", [] { mouseButton(SDL_MOUSEBUTTONDOWN); });
        Wait(2);
        Do("button up", [] { mouseButton(SDL_MOUSEBUTTONUP); });
        Wait(1);
    }
    void WaitForScreen(const std::string& name) {
        WaitFor("screen " + name, [name] { return screenName() == name; });
        Wait(3);
    }
    // Each logo is cut short by a key press while it is held.
    void SkipLogos() {
        WaitForScreen("Logos");
        for (int logo = 0; logo < 2; ++logo) {
            WaitFor("logo held", [] {
                GuiImage* show = element<GuiImage>(1);
                return show && show->colour.a >= 1.0f;
            });
            Press(SDL_SCANCODE_SPACE);
            WaitFor("logo fading", [] {
                GuiImage* show = element<GuiImage>(1);
                return !show || show->colour.a < 1.0f;
            });
        }
    }

    void Frame() {
        ++frame;
        while (next_ < steps_.size()) {
            Step& s = steps_[next_];
            if (!s.ready()) break;
            s.act();
            ++next_;
            // One step a frame, so that the events of two steps never meet
            // in one pump.
            break;
        }
        // A stuck script ends the run instead of hanging the test.
        if (frame > kMaxFrames && g_game) {
            stuckAt = next_ < steps_.size() ? steps_[next_].what : "end";
            g_game->running = 0;
        }
    }
    bool Finished() const { return next_ == steps_.size(); }

    static constexpr int32_t kMaxFrames = 5000;
    int32_t frame = 0;
    std::string stuckAt;

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

// A pixel of a 32-bit screenshot, x and y from the top-left.
struct Bitmap {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;
    uint32_t offset = 0;
    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (bytes.size() < 54) return false;
        std::memcpy(&offset, &bytes[10], 4);
        std::memcpy(&width, &bytes[18], 4);
        std::memcpy(&height, &bytes[22], 4);
        return true;
    }
    // Red, green, blue.
    std::array<int, 3> At(int32_t x, int32_t y) const {
        int32_t row = height > 0 ? height - 1 - y : y;
        size_t i = offset + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        if (i + 3 >= bytes.size()) return {-1, -1, -1};
        return {bytes[i + 2], bytes[i + 1], bytes[i]};
    }
};

class SampleGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The sample asks for vsync; headless, a present need not wait.
        setenv("SDL_RENDER_VSYNC", "0", 1);
        ASSERT_TRUE(sample::WriteSampleGame(temp.root()));
        clock.stepPerRead = ManualClock::kFrequency / 50;  // 20 ms, one read a frame
    }
    // One whole run of the program with this player.
    int Run(Player& player) {
        return RunFrames([&player] { player.Frame(); });
    }
    // One whole run, calling the frame function once a frame.
    int RunFrames(std::function<void()> frame) {
        clock.onRead = [&frame] {
            if (g_game && g_window) frame();
        };
        int code = RunMurkwell();
        clock.onRead = nullptr;
        return code;
    }
    std::string log() const { return temp.read(temp.userFolder(sample::kUserFolder) + "Console.txt"); }
    std::string savePath() const { return temp.userFolder(sample::kUserFolder) + sample::kSaveFile; }

    TempContent temp;
    ManualClock clock;
};

}  // namespace e2e
