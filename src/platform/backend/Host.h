#pragma once
#include <cstdint>

// The host's clock and sleep. The engine reads time only through it, so tests
// install a manual clock.
class Host {
public:
    virtual ~Host() = default;
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
    virtual void Sleep(int32_t milliseconds) = 0;
};

// The host in use: the SDL one unless a test installed another. Installing
// null restores the default.
Host* GetHost();
void SetHost(Host* host);
