/*
 * Stands in for a real window system and device, answering from a shared GraphicsScript and
 * logging to it. The window system creates devices and devices create textures, each holding the
 * script by shared_ptr, so even their destructors can still record. A test fills the failing
 * names, states and pending messages beforehand, then reads the calls, quads and counters. Drawing
 * produces no pixels; quads are kept as data.
 */
#include "support/RecordingGraphicsDevice.h"

#include <cstdio>
#include <cstring>

// Compares whole entries, arguments included: "Clear" does not count "Clear ff000000". For a match
// on the beginning use joined.
int GraphicsScript::count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls)
        if (c == call) ++n;
    return n;
}

std::string GraphicsScript::joined(const std::string& prefix) const {
    std::string out;
    for (auto& c : calls) {
        if (c.compare(0, prefix.size(), prefix) != 0) continue;
        if (!out.empty()) out += ", ";
        out += c;
    }
    return out;
}

// The buffer holds four zeroed bytes per texel. It is sized from the parameters because texels is
// declared, and so initialised, before width_ and height_.
RecordingTexture::RecordingTexture(std::shared_ptr<GraphicsScript> script, int id, int32_t width, int32_t height)
    : texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0),
      script_(std::move(script)),
      id_(id),
      width_(width),
      height_(height) {
    ++script_->texturesAlive;
}

RecordingTexture::~RecordingTexture() { --script_->texturesAlive; }

// Copies row by row because the source pitch may exceed the packed row: with width 3 and pitch 16,
// 12 bytes are taken and 4 skipped.
void RecordingTexture::Write(const uint8_t* data, int32_t pitch) {
    ++writes;
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(&texels[static_cast<size_t>(y) * width_ * 4], data + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(width_) * 4);
}

// The lowest byte comes first, so the stored bytes 10 20 30 ff (hex) give ff302010: blue, green,
// red, alpha in memory.
uint32_t RecordingTexture::texel(int32_t x, int32_t y) const {
    const uint8_t* p = &texels[(static_cast<size_t>(y) * width_ + x) * 4];
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

RecordingGraphicsDevice::RecordingGraphicsDevice(std::shared_ptr<GraphicsScript> script) : script_(std::move(script)) {
    ++script_->devicesCreated;
}

RecordingGraphicsDevice::~RecordingGraphicsDevice() { script_->calls.push_back("ReleaseDevice"); }

// Each call uses up one scripted state, so the number of polls matters: two queued states answer
// two calls and the third gets Ok.
DeviceState RecordingGraphicsDevice::TestCooperativeLevel() {
    if (script_->states.empty()) return DeviceState::Ok;
    DeviceState s = script_->states.front();
    script_->states.pop_front();
    return s;
}

// The parameters are kept even when the reset is scripted to fail.
bool RecordingGraphicsDevice::Reset(const PresentParameters& parameters) {
    script_->calls.push_back("Reset");
    lastParameters = parameters;
    return !script_->fails("Reset");
}

void RecordingGraphicsDevice::Clear(uint32_t argb) {
    char text[32];
    std::snprintf(text, sizeof text, "Clear %08x", argb);
    script_->calls.push_back(text);
}

void RecordingGraphicsDevice::BeginScene() { script_->calls.push_back("BeginScene"); }
void RecordingGraphicsDevice::EndScene() { script_->calls.push_back("EndScene"); }
void RecordingGraphicsDevice::Present() { script_->calls.push_back("Present"); }

// The request is logged before it can be refused. Ids start at 1 and a refused request takes none,
// which leaves 0 to mean "no texture" in DrawnQuad.
std::unique_ptr<Texture> RecordingGraphicsDevice::CreateTexture(int32_t width, int32_t height) {
    char text[48];
    std::snprintf(text, sizeof text, "CreateTexture %dx%d", width, height);
    script_->calls.push_back(text);
    if (script_->fails("CreateTexture") || width <= 0 || height <= 0 || width > script_->maxTextureSize ||
        height > script_->maxTextureSize)
        return nullptr;
    return std::make_unique<RecordingTexture>(script_, ++script_->texturesCreated, width, height);
}

std::unique_ptr<QuadBuffer> RecordingGraphicsDevice::CreateQuadBuffer() {
    script_->calls.push_back("CreateQuadBuffer");
    if (script_->fails("CreateQuadBuffer")) return nullptr;
    return std::make_unique<QuadBuffer>();
}

void RecordingGraphicsDevice::DrawQuad(Texture* texture, const QuadBuffer& quad) {
    DrawnQuad d;
    d.textureId = texture ? static_cast<RecordingTexture*>(texture)->id() : 0;
    // World is applied first, then view. The transforms are read at the time of the draw, so later
    // changes don't alter recorded quads.
    Matrix worldView = MatrixMultiply(GetTransform(TransformKind::World), GetTransform(TransformKind::View));
    for (int i = 0; i < 4; ++i) {
        d.vertices[i] = quad.vertices[i];
        TransformPoint(worldView, quad.vertices[i].x, quad.vertices[i].y, quad.vertices[i].z, &d.x[i], &d.y[i]);
    }
    // Only the first vertex gives the summary colour; the other three remain readable in vertices.
    d.colour = quad.vertices[0].diffuse;
    d.blend = blend_;
    script_->quads.push_back(d);
}

// Writes just the two-byte BMP signature, enough to show that a file was made. Failure comes from
// the path itself, not from the script.
bool RecordingGraphicsDevice::SaveScreenshot(const std::string& path) {
    script_->calls.push_back("Screenshot " + path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fputs("BM", f);
    std::fclose(f);
    return true;
}

bool RecordingWindowSystem::RegisterWindowClass() {
    script->calls.push_back("RegisterWindowClass");
    return !script->fails("RegisterWindowClass");
}

bool RecordingWindowSystem::UnregisterWindowClass() {
    script->calls.push_back("UnregisterWindowClass");
    return !script->fails("UnregisterWindowClass");
}

// The config is stored even on a scripted failure, but HasWindow turns true only on success.
bool RecordingWindowSystem::CreateWindow(const WindowConfig& config) {
    char text[96];
    std::snprintf(text, sizeof text, "CreateWindow %dx%d %s", config.width, config.height,
                  config.fullscreen ? "fullscreen" : "windowed");
    script->calls.push_back(text);
    lastConfig = config;
    if (script->fails("CreateWindow")) return false;
    hasWindow_ = true;
    return true;
}

// The window counts as gone even when the call is scripted to report failure.
bool RecordingWindowSystem::DestroyWindow() {
    script->calls.push_back("DestroyWindow");
    hasWindow_ = false;
    return !script->fails("DestroyWindow");
}

bool RecordingWindowSystem::CreateGraphics() {
    script->calls.push_back("CreateGraphics");
    return !script->fails("CreateGraphics");
}

// On failure the output is left untouched. This query, like the adapter one, adds nothing to the
// call log.
bool RecordingWindowSystem::ReadDisplayMode(DisplayMode* mode) {
    if (script->fails("ReadDisplayMode")) return false;
    mode->width = 1920;
    mode->height = 1080;
    return true;
}

bool RecordingWindowSystem::ReadAdapterIdentifier(AdapterIdentifier* identifier) {
    if (script->fails("ReadAdapterIdentifier")) return false;
    identifier->description = "recording";
    identifier->driver = "none";
    return true;
}

std::unique_ptr<GraphicsDevice> RecordingWindowSystem::CreateDevice(const PresentParameters& parameters) {
    char text[96];
    std::snprintf(text, sizeof text, "CreateDevice %dx%d %s%s", parameters.backBufferWidth,
                  parameters.backBufferHeight, parameters.windowed ? "windowed" : "fullscreen",
                  parameters.vsync ? " vsync" : "");
    script->calls.push_back(text);
    if (script->fails("CreateDevice")) return nullptr;
    auto device = std::make_unique<RecordingGraphicsDevice>(script);
    // Creation parameters go where Reset later puts its own, so a test reads the latest ones from
    // one place.
    device->lastParameters = parameters;
    return device;
}

bool RecordingWindowSystem::PumpMessages(const std::function<void(const WindowEvent&)>& handler) {
    while (!script->pending.empty()) {
        GraphicsScript::Pending p = script->pending.front();
        // Removed before the handler runs, so the handler may post more messages; they are
        // delivered in this same loop.
        script->pending.pop_front();
        // Returns at once and leaves later entries queued: with event, quit, event, the first is
        // handled and the last waits for the next pump.
        if (p.quit) return true;
        handler(p.event);
    }
    return false;
}

// Quit joins the back of the queue, so messages posted earlier are still handed out before the
// pump reports it.
void RecordingWindowSystem::PostQuit() {
    GraphicsScript::Pending p;
    p.quit = true;
    script->pending.push_back(p);
}

void RecordingWindowSystem::post(WindowMessage message, bool minimised) {
    GraphicsScript::Pending p;
    p.event.message = message;
    p.event.minimised = minimised;
    script->pending.push_back(p);
}
