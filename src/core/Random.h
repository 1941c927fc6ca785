#pragma once
#include <cstdint>

// The program-wide random source: a 15-bit linear congruential generator of our
// own, so sequences are the same on every platform for a given seed.
class Random {
public:
    // Seeds from the host's high-resolution counter.
    Random();
    explicit Random(uint32_t seed) : state_(seed) {}
    virtual ~Random() = default;

    void Seed(uint32_t seed) { state_ = seed; }
    // 0 to 32767.
    int32_t Next();
    // 0 to max; max below 0 gives 0.
    int32_t GetInt(int32_t max);
    // min to max; max below min gives min.
    int32_t Range(int32_t min, int32_t max);
    // One of 0, 0.01, ..., 1.0.
    float Unit();
    float RangeFloat(float a, float b);

private:
    uint32_t state_ = 1;
};
