/*
 * Builds and tears down the graphics surroundings of a test. The constructor makes and initialises
 * the window, Start writes the files and then lets Data read them, and the destructor undoes both.
 * The globals borrow what the fixture's unique_ptrs own, so they are valid only while it lives.
 */
#include "support/GraphicsFixture.h"

#include "core/Console.h"
#include "core/Globals.h"
#include "platform/Image.h"
#include "writer/Bmp.h"

GraphicsFixture::GraphicsFixture(Backend backend, int32_t viewWidth, int32_t viewHeight) {
    // Must come before the window is initialised, so that it is set up on the recording system.
    if (backend == Backend::Recording) recording_ = std::make_unique<ScopedRecordingGraphics>();
    window = std::make_unique<Window>();
    window->SetFullscreen(false);
    window->SetSize(viewWidth, viewHeight);
    window->Init();
    g_window = window.get();
}

GraphicsFixture::~GraphicsFixture() {
    // The shutdown order: the window goes before the registry.
    window.reset();
    g_window = nullptr;
    data.reset();
    g_data = nullptr;
    Console::SetLogPath("");
}

void GraphicsFixture::WriteLooseImage(const std::string& path, int32_t width, int32_t height,
                                      const std::vector<uint32_t>& pixels, int32_t uvCount,
                                      const std::vector<writer::Frame>& frames) {
    writer::WriteFile(content.path(path), writer::Bmp(width, height, pixels).data);
    writer::WriteFile(content.path(writer::FramePath(path)), writer::FrameFile(uvCount, frames).data);
}

Data& GraphicsFixture::Start(const writer::DataFile& file, const writer::Pack* graphicsPack) {
    file.WritePacked(content.root());
    if (graphicsPack) graphicsPack->Write(content.path(writer::kGraphicsPack));
    data = std::make_unique<Data>();
    data->Init();
    g_data = data.get();
    return *data;
}

// The cast is unchecked and holds only with the recording backend, whose CreateTexture makes this
// type.
RecordingTexture* GraphicsFixture::TextureOf(const Image* image) {
    return image && image->texture ? static_cast<RecordingTexture*>(image->texture.get()) : nullptr;
}
