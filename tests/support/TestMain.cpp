#include <gtest/gtest.h>

#include <cstdlib>

// Tests run headless: SDL's dummy video and audio drivers and the software
// renderer, unless the caller set others.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
