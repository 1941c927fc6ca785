#pragma once
// Recording a run's input frame by frame and playing it again in a fresh
// run, with the state a run ends in to compare the two.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Random.h"
#include "e2e/sdl/SampleHarness.h"
#include "platform/Window.h"
#include "platform/backend/sdl/SdlEvents.h"
#include "script/Script.h"
#include "world/Item.h"
#include "world/Level.h"
#include "world/Object.h"

namespace e2e {

// What the player did: each keyboard, text, mouse and controller event, by
// the frame whose clock read pushed it. Its pump comes at the start of the
// frame after.
struct InputLog {
    struct Entry {
        int32_t frame;
        SDL_Event event;
    };
    std::vector<Entry> entries;
};

// SDL makes window and device events itself in every run; only these come
// from the player.
inline bool IsPlayerInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTEDITING:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

// Keeps the player's events as the window's pump hands them to the devices,
// so the log holds what the game received, not what a test meant to send.
class InputRecorder {
public:
    InputRecorder(InputLog& log, const int32_t& frame)
        : id_(sdl::AddEventListener([&log, &frame](const SDL_Event& e) {
              if (IsPlayerInput(e.type)) log.entries.push_back({frame, e});
          })) {}
    ~InputRecorder() { sdl::RemoveEventListener(id_); }
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

private:
    int id_;
};

// Pushes each logged event in the frame it was pushed in when recorded.
class InputReplayer {
public:
    explicit InputReplayer(const InputLog& log) : log_(log) {}

    void Frame() {
        ++frame;
        for (; next_ < log_.entries.size() && log_.entries[next_].frame <= frame; ++next_) {
            if (log_.entries[next_].frame < frame) late = true;
            SDL_Event e = log_.entries[next_].event;
            SDL_PushEvent(&e);
        }
        // A replay that does not end as the recording did stops here.
        const int32_t last = log_.entries.empty() ? 0 : log_.entries.back().frame;
        if (frame > last + kGraceFrames && g_game) {
            overran = true;
            g_game->running = 0;
        }
    }
    bool Finished() const { return next_ == log_.entries.size(); }

    static constexpr int32_t kGraceFrames = 200;
    int32_t frame = 0;
    bool late = false, overran = false;

private:
    const InputLog& log_;
    size_t next_ = 0;
};

// The state a run ends in: the game as of its last frame, the level as of
// the last frame it ran, a digest of every frame on the way, and what the
// run left on disk.
struct RunState {
    int32_t frames = 0;
    std::vector<std::string> vars;       // "scope name=value", sub-variables as "name.sub"
    std::vector<std::string> levelVars;  // the level's and its interface's
    std::vector<std::string> objects;    // "id x y" of every object of the level
    uint64_t trace = 14695981039346656037ull;
    std::string save, log;
    std::vector<std::string> screenshots;

    void Capture() {
        vars.clear();
        if (g_game) addVars(vars, "game", g_game->vars);
        if (Gui* s = screen()) addVars(vars, "screen", s->vars);
        addToTrace(vars);
        if (!g_level) return;
        levelVars.clear();
        objects.clear();
        if (Script* level = Script::LevelScript()) addVars(levelVars, "level", level->vars);
        if (g_level->interface) addVars(levelVars, "interface", g_level->interface->vars);
        for (const auto& entry : g_level->objects)
            if (entry.second) addItem(*entry.second);
        for (auto* n = g_level->created.head; n; n = n->next) addItem(*n->value);
        std::sort(objects.begin(), objects.end());
        addToTrace(levelVars);
        addToTrace(objects);
    }

private:
    static void addVars(std::vector<std::string>& out, const std::string& scope, const List<Var>& list) {
        for (auto* n = list.head; n; n = n->next) addVar(out, scope + " " + n->value->GetName(), *n->value);
    }
    static void addVar(std::vector<std::string>& out, const std::string& path, const Var& var) {
        out.push_back(path + "=" + var.GetValue());
        for (auto* n = var.subs.head; n; n = n->next) addVar(out, path + "." + n->value->GetName(), *n->value);
    }
    void addItem(const Item& item) {
        // Nine digits give a float back exactly.
        char line[96];
        std::snprintf(line, sizeof line, "%d %.9g %.9g", item.id, item.x, item.y);
        objects.push_back(line);
    }
    void addToTrace(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            for (char c : line) trace = (trace ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
};

// The two runs ended alike; large files are compared whole but not printed.
inline void ExpectSameRun(const RunState& want, const RunState& got, const std::string& which) {
    EXPECT_EQ(want.frames, got.frames) << which;
    EXPECT_EQ(want.vars, got.vars) << which;
    EXPECT_EQ(want.levelVars, got.levelVars) << which;
    EXPECT_EQ(want.objects, got.objects) << which;
    EXPECT_EQ(want.trace, got.trace) << which << ": the runs parted on the way";
    EXPECT_TRUE(want.save == got.save) << which << ": the save files differ (" << want.save.size() << " and "
                                       << got.save.size() << " bytes)";
    EXPECT_EQ(want.log, got.log) << which;
    ASSERT_EQ(want.screenshots.size(), got.screenshots.size()) << which;
    for (size_t i = 0; i < want.screenshots.size(); ++i)
        EXPECT_TRUE(want.screenshots[i] == got.screenshots[i]) << which << ": screenshot " << i + 1 << " differs";
}

// Records a play-through and replays it, each run as a new process would
// start it.
class ReplayFixture : public SampleGameFixture {
protected:
    static constexpr uint32_t kSeed = 20261219;

    // What a run leaves behind in this process and on disk, put back.
    void FreshRun() {
        // The registers and scratch slots outlive a run.
        Script::ResetShared();
        // The log path stays that of the last run until data start-up sets it.
        Console::SetLogPath("");
        // Time starts again at zero: the game's clock and Random's seed read it.
        clock.counter = 0;
        clock.reads = 0;
        clock.sleeps.clear();
        // The save file, the log and the screenshots.
        std::error_code ec;
        std::filesystem::remove_all(temp.userFolder(sample::kUserFolder), ec);
        for (int32_t n = 1; temp.exists(Window::ScreenshotName(n)); ++n)
            std::filesystem::remove(temp.path(Window::ScreenshotName(n)), ec);
        // Events pushed after the last pump of a run.
        if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A level still running at exit is kept, never destroyed: the
        // current level and camera would point at it until the next start.
        g_level = nullptr;
        g_camera = nullptr;
        Script::SetLevelScript(nullptr);
        EXPECT_TRUE(!g_random && !g_data && !g_game && !g_console && !g_window && !g_audio && !g_input && !g_cursor)
            << "a singleton outlived its run";
    }

    RunState Record(Player& player, InputLog& input) {
        FreshRun();
        InputRecorder recorder(input, player.frame);
        return play([&player] { player.Frame(); });
    }

    RunState Replay(InputReplayer& replayer) {
        FreshRun();
        return play([&replayer] { replayer.Frame(); });
    }

    // Two replays in fresh runs, each ending as the recorded run did.
    void ExpectReplaysEndAs(const InputLog& input, const RunState& recorded) {
        for (const char* which : {"first replay", "second replay"}) {
            InputReplayer replayer(input);
            const RunState replayed = Replay(replayer);
            EXPECT_TRUE(replayer.Finished() && !replayer.late && !replayer.overran) << which;
            ExpectSameRun(recorded, replayed, which);
        }
    }

private:
    RunState play(const std::function<void()>& act) {
        RunState state;
        bool seeded = false;
        EXPECT_EQ(RunFrames([&] {
                      // Before the game's "onInit": nothing has drawn a number yet.
                      if (!seeded && g_random) g_random->Seed(kSeed);
                      seeded = true;
                      act();
                      ++state.frames;
                      state.Capture();
                  }),
                  0);
        state.save = temp.read(savePath());
        state.log = log();
        for (int32_t n = 1; temp.exists(Window::ScreenshotName(n)); ++n)
            state.screenshots.push_back(temp.read(temp.path(Window::ScreenshotName(n))));
        return state;
    }
};

}  // namespace e2e
