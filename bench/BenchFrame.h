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

// Clears, times draw() and the device's flush (a renderer may hold drawing
// until then), then presents. For Timing::Parts pairs.
template <class Draw>
void TimeFrame(benchmark::State& state, Window& window, Draw&& draw) {
    window.BeginScene();
    window.device->EndScene();  // the clear, should the renderer have held it
    {
        Timed timed(state);
        draw();
        window.device->EndScene();
    }
    window.device->Present();
}

// A body timing frames of draw() as TimeFrame does, counting items a frame.
inline Pairs::Body FrameBody(Window& window, std::function<void()> draw, int64_t items = 0) {
    return [&window, draw = std::move(draw), items](benchmark::State& state) {
        for (auto _ : state) TimeFrame(state, window, draw);
        if (items > 0) state.SetItemsProcessed(state.iterations() * items);
    };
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
