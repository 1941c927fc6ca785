#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/GraphicsDevice.h"
#include "platform/backend/WindowSystem.h"

// One quad as the device saw it: positions after the world and view
// transforms (drawing space), the vertices as written, colour and blend.
struct DrawnQuad {
    int textureId = 0;
    SpriteVertex vertices[4];
    float x[4];
    float y[4];
    uint32_t colour = 0;
    BlendMode blend = BlendMode::Alpha;
};

// What the recording system and its devices share: the script of answers and
// the log of what was asked.
struct GraphicsScript {
    // Names of calls that fail: "RegisterWindowClass", "UnregisterWindowClass",
    // "CreateWindow", "DestroyWindow", "CreateGraphics", "ReadDisplayMode",
    // "ReadAdapterIdentifier", "DepthFormat", "CreateDevice", "Reset",
    // "CreateTexture", "CreateQuadBuffer".
    std::set<std::string> failing;
    // Answers of TestCooperativeLevel, in order; Ok once empty.
    std::deque<DeviceState> states;
    std::vector<std::string> calls;
    std::vector<DrawnQuad> quads;
    // Messages the pump hands out; a "quit" entry ends the pump.
    struct Pending {
        bool quit = false;
        WindowEvent event;
    };
    std::deque<Pending> pending;
    int32_t maxTextureSize = 4096;
    int texturesAlive = 0;
    int texturesCreated = 0;
    int devicesCreated = 0;

    bool fails(const std::string& name) const { return failing.count(name) > 0; }
    int count(const std::string& call) const;
    // Calls that start with prefix, joined by ", ".
    std::string joined(const std::string& prefix = "") const;
};

class RecordingTexture : public Texture {
public:
    RecordingTexture(std::shared_ptr<GraphicsScript> script, int id, int32_t width, int32_t height);
    ~RecordingTexture() override;
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void Write(const uint8_t* texels, int32_t pitch) override;

    int id() const { return id_; }
    // Texel (x, y) as ARGB; row 0 is v = 0.
    uint32_t texel(int32_t x, int32_t y) const;
    int writes = 0;
    std::vector<uint8_t> texels;

private:
    std::shared_ptr<GraphicsScript> script_;
    int id_;
    int32_t width_;
    int32_t height_;
};

class RecordingGraphicsDevice : public GraphicsDevice {
public:
    explicit RecordingGraphicsDevice(std::shared_ptr<GraphicsScript> script);
    ~RecordingGraphicsDevice() override;

    DeviceState TestCooperativeLevel() override;
    bool Reset(const PresentParameters& parameters) override;
    void Clear(uint32_t argb) override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height) override;
    std::unique_ptr<QuadBuffer> CreateQuadBuffer() override;
    int32_t MaxTextureSize() const override { return script_->maxTextureSize; }
    void SetBlend(BlendMode mode) override { blend_ = mode; }
    void SetLinearFilter(bool linear) override {}
    void DrawQuad(Texture* texture, const QuadBuffer& quad) override;
    bool SaveScreenshot(const std::string& path) override;

    PresentParameters lastParameters;

private:
    std::shared_ptr<GraphicsScript> script_;
    BlendMode blend_ = BlendMode::Alpha;
};

class RecordingWindowSystem : public WindowSystem {
public:
    RecordingWindowSystem() : script(std::make_shared<GraphicsScript>()) {}

    bool RegisterWindowClass() override;
    bool UnregisterWindowClass() override;
    std::string MissingDisplay() override { return script->fails("Display") ? "No display found" : ""; }
    bool CreateWindow(const WindowConfig& config) override;
    bool DestroyWindow() override;
    bool HasWindow() const override { return hasWindow_; }
    void ShowWindow() override { script->calls.push_back("ShowWindow"); }
    bool CreateGraphics() override;
    void ReleaseGraphics() override { script->calls.push_back("ReleaseGraphics"); }
    bool ReadDisplayMode(DisplayMode* mode) override;
    bool ReadAdapterIdentifier(AdapterIdentifier* identifier) override;
    bool DepthFormatAvailable() override { return !script->fails("DepthFormat"); }
    std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParameters& parameters) override;
    void RestoreDisplayMode() override { script->calls.push_back("RestoreDisplayMode"); }
    bool PumpMessages(const std::function<void(const WindowEvent&)>& handler) override;
    void PostQuit() override;

    void post(WindowMessage message, bool minimised = false);

    std::shared_ptr<GraphicsScript> script;
    WindowConfig lastConfig;

private:
    bool hasWindow_ = false;
};

// Installs a recording window system for the test's lifetime.
class ScopedRecordingGraphics {
public:
    ScopedRecordingGraphics() { SetWindowSystem(&system); }
    ~ScopedRecordingGraphics() { SetWindowSystem(nullptr); }
    GraphicsScript& script() { return *system.script; }
    RecordingWindowSystem system;
};
