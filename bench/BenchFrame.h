#pragma once
// What the frame benchmarks share: one frame whose clear and present are left
// out of the time on both sides, and a look at what a frame left on screen.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "BenchRatio.h"
#include "platform/Window.h"

namespace bench {

// A frame as a step of AddSteps: the window's clear before, then draw() and
// the device's flush (a renderer may hold drawing until then) timed, then the
// present after. The clear is flushed before the timing starts, should the
// renderer have held it.
inline Step FrameStep(Window& window, std::function<void()> draw) {
    Step step;
    step.before = [&window] {
        window.BeginScene();
        window.device->EndScene();
    };
    step.timed = [&window, draw = std::move(draw)] {
        draw();
        window.device->EndScene();
    };
    step.after = [&window] { window.device->Present(); };
    return step;
}

// One untimed frame of draw(), read back as the bytes of a screenshot.
template <class Draw>
std::string FramePixels(Window& window, Draw&& draw) {
    window.BeginScene();
    draw();
    window.EndScene();
    const std::string path = "murkwell-bench-frame.bmp";
    std::string bytes;
    if (window.device->SaveScreenshot(path)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(path.c_str());
    return bytes;
}

// Prints how many pixels of two screenshots of the same size differ.
inline void ReportSameFrame(const std::string& label, const std::string& engine, const std::string& bare) {
    constexpr size_t kPixels = 54;  // where a 32-bit BMP's rows begin
    if (engine.size() != bare.size() || engine.size() <= kPixels) {
        std::printf("%s: no frames to compare\n", label.c_str());
        return;
    }
    size_t differ = 0;
    for (size_t at = kPixels; at + 4 <= engine.size(); at += 4)
        if (engine.compare(at, 4, bare, at, 4) != 0) ++differ;
    if (differ == 0) std::printf("%s: pixel-identical to the bare path\n", label.c_str());
    else std::printf("%s: %zu of %zu pixels differ from the bare path\n", label.c_str(), differ, (engine.size() - kPixels) / 4);
}

}  // namespace bench
