#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend/Host.h"

// A host whose counter moves only when the test says so: one count per
// microsecond. Installs itself on construction and restores the default host
// on destruction. Sleeping advances nothing; it is only recorded.
class ManualClock : public Host {
public:
    static constexpr int64_t kFrequency = 1000000;

    ManualClock() { SetHost(this); }
    ~ManualClock() override { SetHost(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    int64_t PerformanceCounter() override {
        ++reads;
        if (stepPerRead) counter += stepPerRead;
        if (onRead) onRead();
        return counter;
    }
    int64_t PerformanceFrequency() override { return kFrequency; }
    void Sleep(int32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        if (onSleep) onSleep();
    }

    void AdvanceSeconds(double seconds) { counter += static_cast<int64_t>(seconds * kFrequency + 0.5); }
    void AdvanceMicroseconds(int64_t us) { counter += us; }
    double Seconds() const { return static_cast<double>(counter) / kFrequency; }

    int64_t counter = 0;
    // Counts added before each read, so a loop that reads the clock moves on.
    int64_t stepPerRead = 0;
    int64_t reads = 0;
    std::vector<int32_t> sleeps;
    // Called on every read and every sleep: lets a test act at a point of
    // the main loop (post the quit message, note the frame).
    std::function<void()> onRead;
    std::function<void()> onSleep;
};
