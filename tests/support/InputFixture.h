#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/Globals.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "support/ScriptedInput.h"

// A program-wide Input on scripted devices and a game whose clock the test
// drives: NextFrame advances the game time by one 0.02 s frame and polls.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        time = 1.0;
        deltaTime = 0.02f;
        g_game = &game;
        input = std::make_unique<Input>();
        g_input = input.get();
    }
    void TearDown() override {
        g_input = nullptr;
        input.reset();
        g_game = nullptr;
    }
    // Creates the devices (some tests script failures first).
    void Open() { input->CreateDevices(); }
    void NextFrame() {
        time += deltaTime;
        input->Update();
    }

    Game game;
    double& time = game.time;
    float& deltaTime = game.deltaTime;
    ScriptedInput devices;
    std::unique_ptr<Input> input;
};
