#pragma once
#include <cstdint>

#include "script/Script.h"

// The root script: the game script of the data file, the main loop and the
// frame clock that every timer, tween, animation and motion reads.
class Game : public Script {
public:
    Game();
    // Raises "onEnd" first; by then only Data and Random are left.
    ~Game() override;

    // Reads the game script, starts the clock, runs "onInit" and queues
    // "onCreate". Always true.
    bool Init();
    // The main loop; returns when the game ends.
    void Run();
    // One frame. Always true.
    bool Tick();
    bool Update() override { return Tick(); }
    // Advances the clock; false means this pass runs no frame.
    bool UpdateFrameTimer();
    void InitTimer();
    // The counter in seconds.
    double ReadTimer();

    // A frame runs only after more than this; the frame time is capped.
    static constexpr float kMinFrameTime = 0.004f;
    static constexpr float kMaxFrameTime = 0.02f;
    static constexpr int32_t kInactiveSleepMs = 10;

    uint8_t running = 1;
    int64_t frequency = 0;
    int64_t counter = 0;
    double time = 0;
    float deltaTime = 0;
};
