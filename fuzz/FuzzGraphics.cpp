#include "FuzzGraphics.h"

#include <memory>

#include "core/Globals.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/RecordingGraphicsDevice.h"

namespace fuzz {
namespace {

ScopedRecordingGraphics* g_recording = nullptr;

// The limit the game's software renderer reports: with a smaller one the
// loaders refuse sizes the game would accept, and the fuzzer never sees them.
constexpr int32_t kRendererMaxTextureSize = 16384;

}  // namespace

void SetupGraphics() {
    if (g_recording) return;
    // Kept for the whole process, like the game's window.
    g_recording = new ScopedRecordingGraphics();
    g_recording->script().maxTextureSize = kRendererMaxTextureSize;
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
