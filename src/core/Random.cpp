/*
 * Steps one 32-bit state in Next and derives the other results from it, so equal seeds and equal
 * calls give equal sequences.
 */
#include "core/Random.h"

#include "platform/backend/Host.h"

Random::Random() {
    // Through the host, so a test's manual clock makes the seed known.
    state_ = static_cast<uint32_t>(GetHost()->PerformanceCounter());
}

int32_t Random::Next() {
    // Unsigned arithmetic wraps; from state 0 this stores 2531011 and returns 38.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7fff);
}

int32_t Random::GetInt(int32_t max) {
    if (max < 0) return 0;
    // In 64 bits, because INT32_MAX + 1 would overflow.
    int64_t divisor = static_cast<int64_t>(max) + 1;
    return static_cast<int32_t>(Next() % divisor);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max < min) return min;
    int64_t divisor = static_cast<int64_t>(max) - min + 1;
    return static_cast<int32_t>(Next() % divisor + min);
}

float Random::Unit() {
    // 101 steps, so both 0 and 1.0 can come up.
    int32_t k = Next() % 101;
    return static_cast<float>(k) * 0.01f;
}

float Random::RangeFloat(float a, float b) {
    double unit = Unit();
    return static_cast<float>(a + unit * (static_cast<double>(b) - a));
}
