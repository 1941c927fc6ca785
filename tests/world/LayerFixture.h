#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Globals.h"
#include "support/StreamFile.h"
#include "support/WorldFixture.h"
#include "world/Camera.h"
#include "world/Level.h"
#include "world/View.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"
#include "writer/WorldViews.h"

// The world fixture with a camera of our own as the current camera, placed
// and moved by hand (the layers read its fields; its own behaviour plays no
// part), and a level read from a level file of the test's layers.
struct LayerFixture : WorldFixture {
    LayerFixture() : savedCamera(g_camera), savedLevel(g_level) { g_camera = &camera; }
    ~LayerFixture() {
        level.reset();
        g_camera = savedCamera;
        g_level = savedLevel;
    }

    // A level file "L.mw" of these layers, added before Start.
    void AddLevel(int32_t width, int32_t height, const std::vector<writer::Bytes>& layers) {
        writer::LevelFile levelFile;
        levelFile.width = width;
        levelFile.height = height;
        for (const auto& layer : layers) levelFile.Add(layer);
        file.AddLevel("L.mw", levelFile.Build());
    }
    // Reads the level; our camera stays the current one.
    Level& OpenLevel() {
        Level& opened = Open("L.mw");
        g_camera = &camera;
        return opened;
    }

    // A view list read back; the stream must end where the list ends.
    std::unique_ptr<ViewItemData> ReadList(const writer::Bytes& bytes) {
        auto stream = OpenBytes(bytes);
        auto list = std::make_unique<ViewItemData>(*stream);
        EXPECT_EQ(stream->Remaining(), 0) << "the list is read to its end";
        return list;
    }

    // The camera at (x, y) with its view rectangle, still.
    void Place(float x, float y) {
        camera.x = x;
        camera.y = y;
        camera.left = x - camera.halfViewWidth;
        camera.right = x + camera.halfViewWidth;
        camera.top = y - camera.halfViewHeight;
        camera.bottom = y + camera.halfViewHeight;
        camera.deltaX = camera.deltaY = 0.0f;
    }
    // The camera moved by (dx, dy) in this frame.
    void Move(float dx, float dy) {
        Place(camera.x + dx, camera.y + dy);
        camera.deltaX = dx;
        camera.deltaY = dy;
    }
    void Tick() { game.time += game.deltaTime; }

    // A drawn quad as written: centre (drawing space, y up), size (negative
    // when flipped) and the sheet frame its texture coordinates name (-1:
    // none).
    static float cx(const DrawnQuad& q) { return (q.vertices[0].x + q.vertices[3].x) * 0.5f; }
    static float cy(const DrawnQuad& q) { return (q.vertices[0].y + q.vertices[3].y) * 0.5f; }
    static float qw(const DrawnQuad& q) { return q.vertices[1].x - q.vertices[0].x; }
    static float qh(const DrawnQuad& q) { return q.vertices[2].y - q.vertices[0].y; }
    int32_t FrameOf(const DrawnQuad& q) const {
        for (int32_t i = 0; i < sheet->uvCount(); ++i) {
            const UV* uv = sheet->Frame(i);
            if (uv && uv->left == q.vertices[0].u && uv->bottom == q.vertices[0].v) return i;
        }
        return -1;
    }

    Camera camera;
    Camera* savedCamera;
    Level* savedLevel;
};
