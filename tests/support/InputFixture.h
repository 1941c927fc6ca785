#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/Globals.h"
#include "platform/Input.h"
#include "support/ScriptedInput.h"

// A program-wide Input on scripted devices with a manual frame clock:
// NextFrame advances the game time by one 0.02 s frame and polls.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetFrameClock(&time, &deltaTime);
        input = std::make_unique<Input>();
        g_input = input.get();
    }
    void TearDown() override {
        g_input = nullptr;
        input.reset();
        Input::SetFrameClock(nullptr, nullptr);
    }
    // Creates the devices (some tests script failures first).
    void Open() { input->CreateDevices(); }
    void NextFrame() {
        time += deltaTime;
        input->Update();
    }

    double time = 1.0;
    float deltaTime = 0.02f;
    ScriptedInput devices;
    std::unique_ptr<Input> input;
};
