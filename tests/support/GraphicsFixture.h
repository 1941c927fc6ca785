#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Data.h"
#include "platform/Window.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/TempContent.h"
#include "writer/DataFile.h"
#include "writer/Image.h"

// A working folder with a window whose device is the recording one (or, with
// Backend::Sdl, the SDL renderer on the dummy driver), and a content registry
// started from a data file the test writes. g_window and g_data point at them.
class GraphicsFixture {
public:
    enum class Backend { Recording, Sdl };
    explicit GraphicsFixture(Backend backend = Backend::Recording, int32_t viewWidth = 64, int32_t viewHeight = 48);
    ~GraphicsFixture();

    // A loose BMP of ARGB pixels (bottom row first) with its frame file.
    void WriteLooseImage(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                         int32_t uvCount, const std::vector<writer::Frame>& frames);
    // Writes the data file (packed) and the overlay packs, then starts Data.
    Data& Start(const writer::DataFile& file, const writer::Pack* graphicsPack = nullptr);

    GraphicsScript& script() { return recording_->script(); }
    // The recording texture of an image, or null.
    static RecordingTexture* TextureOf(const class Image* image);

    TempContent content;

private:
    std::unique_ptr<ScopedRecordingGraphics> recording_;

public:
    std::unique_ptr<Data> data;
    std::unique_ptr<Window> window;
};
