#include "FuzzGraphics.h"

#include <memory>

#include "core/Globals.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/RecordingGraphicsDevice.h"

namespace fuzz {
namespace {

ScopedRecordingGraphics* g_recording = nullptr;

}  // namespace

void SetupGraphics() {
    if (g_recording) return;
    // Kept for the whole process, like the game's window.
    g_recording = new ScopedRecordingGraphics();
    auto* window = new Window();
    window->SetFullscreen(false);
    window->SetSize(64, 48);
    window->Init();
    g_window = window;
}

void ResetGraphics() {
    if (!g_recording) return;
    g_recording->script().calls.clear();
    g_recording->script().quads.clear();
}

void DrawFrames(Image& image) {
    int32_t n = image.uvCount() < 64 ? image.uvCount() : 64;
    for (int32_t i = 0; i < n; ++i) image.Draw(i, 0, 0, 8, 8, nullptr, (i & 1) != 0, (i & 2) != 0);
}

}  // namespace fuzz
