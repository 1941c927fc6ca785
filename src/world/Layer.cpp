/*
 * Creates a level's layers from a stream and shows the part of their tile grids that the camera
 * sees. Update turns the camera's edges into a range of cells, stores it and updates the tiles in
 * it; Draw walks the stored range, so it depends on an Update having run after the camera moved. A
 * tile layer is fixed in the world and ends at its grid, while a background shifts its origin with
 * the camera and repeats its grid in both directions.
 */
#include "world/Layer.h"

#include <algorithm>
#include <cmath>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Window.h"
#include "script/Game.h"
#include "world/Camera.h"
#include "world/Collision.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Tile.h"

namespace {

// A background never visits more columns or rows than this in one pass: a
// view far larger than any screen must not stall the frame.
constexpr int64_t kMaxBackgroundSpan = 1024;

// The remainder in 0 .. n - 1, also for negative values.
int64_t wrap(int64_t value, int64_t n) {
    // The language's remainder keeps the sign of the value: -1 % 5 is -1, which becomes 4.
    const int64_t r = value % n;
    return r < 0 ? r + n : r;
}

}  // namespace

// The kind number is consumed here, so each constructor starts at the layer's own data. An unknown
// kind gives null and leaves the rest of its data unread.
std::unique_ptr<Layer> Layer::Create(FileStream& stream) {
    switch (stream.ReadInt()) {
        case kLayerBackground: return std::make_unique<LayerBackground>(stream);
        case kLayerTile: return std::make_unique<LayerTile>(stream);
        case kLayerCollision: return std::make_unique<LayerCollision>(stream);
        case kLayerItem: return std::make_unique<LayerItem>(stream);
        default: return nullptr;
    }
}

void Layer::SetSize(float width, float height) {
    w = width;
    h = height;
    halfW = width * 0.5f;
    halfH = height * 0.5f;
}

int32_t Layer::ReadGridHead(FileStream& stream, float& cellW, float& cellH, int32_t& cols, int32_t& rows) {
    name = stream.ReadString();
    cellW = static_cast<float>(stream.ReadInt());
    cellH = static_cast<float>(stream.ReadInt());
    cols = stream.ReadInt();
    rows = stream.ReadInt();
    // Multiplied in 64 bits, since 70000 x 70000 does not fit in 32. Each cell takes at least one
    // byte in the stream, so a count above the bytes left cannot be true, and this is tested
    // before the callers size their arrays by it.
    const int64_t count = static_cast<int64_t>(cols) * rows;
    stream.Require(cols >= 0 && rows >= 0 && count <= stream.Remaining());
    return static_cast<int32_t>(count);
}

LayerTile::LayerTile(FileStream& stream) {
    kind = kLayerTile;
    ReadGrid(stream);
}

LayerTile::~LayerTile() = default;

void LayerTile::ReadGrid(FileStream& stream) {
    cells.resize(static_cast<size_t>(ReadGridHead(stream, cellW, cellH, cols, rows)));
    for (auto& cell : cells) {
        if (!stream.ReadByte()) continue;
        const int32_t typeIndex = stream.ReadInt();
        // An unknown type leaves the cell empty, the same as a zero byte.
        if (TileData* type = g_data ? g_data->GetTileData(typeIndex) : nullptr) cell = std::make_unique<Tile>(type);
    }
    stream.Require(true);
    SetSize(static_cast<float>(cols) * cellW, static_cast<float>(rows) * cellH);
    // The origin is the centre of the first cell: with cells of 64 and halfW 320 it is -288. Draw
    // steps from it by whole cells, so tiles are placed by their centres.
    originX = cellW * 0.5f - halfW;
    originY = cellH * 0.5f - halfH;
    // An empty range for a tile layer, so a Draw before the first Update shows nothing.
    firstCol = lastCol = firstRow = lastRow = 0;
}

// The column is tested on its own, so one past the end cannot reach into the next row.
Tile* LayerTile::At(int32_t col, int32_t row) const {
    if (col < 0 || col >= cols || row < 0 || row >= rows) return nullptr;
    return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)].get();
}

void LayerTile::Update() {
    if (!g_camera) return;
    const Camera& camera = *g_camera;
    firstCol = TruncateToInt((halfW + camera.left) / cellW);
    // Rounded up because the end is exclusive. A view from -512 to 512 over a layer with halfW 640
    // and cells of 64 gives 2 and 18, so columns 2 to 17 are visited.
    lastCol = TruncateToInt(std::ceil((halfW + camera.right) / cellW));
    firstRow = TruncateToInt((halfH + camera.top) / cellH);
    lastRow = TruncateToInt(std::ceil((halfH + camera.bottom) / cellH));
    forEachInRange([](Tile& tile, int32_t, int32_t) { tile.Update(); });
}

void LayerTile::Draw() {
    forEachInRange([this](Tile& tile, int32_t col, int32_t row) {
        tile.Draw(static_cast<float>(col) * cellW + originX, static_cast<float>(row) * cellH + originY, cellW, cellH);
    });
}

template <class Visit> void LayerTile::forEachInRange(Visit visit) {
    // The range may reach past the grid (a view larger than the layer, a
    // camera outside it): only the part inside is visited. A grid without
    // cells, or cells without a size, covers nothing.
    if (cols <= 0 || rows <= 0 || !(cellW > 0.0f) || !(cellH > 0.0f)) return;
    const int32_t colEnd = std::min(lastCol, cols), rowEnd = std::min(lastRow, rows);
    for (int32_t row = std::max(firstRow, 0); row < rowEnd; ++row)
        for (int32_t col = std::max(firstCol, 0); col < colEnd; ++col)
            if (Tile* tile = At(col, row)) visit(*tile, col, row);
}

LayerBackground::LayerBackground(FileStream& stream) {
    kind = kLayerBackground;
    ReadGrid(stream);
    autoScrollX = stream.ReadByte();
    autoScrollY = stream.ReadByte();
    parallaxX = stream.ReadFloat();
    parallaxY = stream.ReadFloat();
    speedX = stream.ReadFloat();
    speedY = stream.ReadFloat();
    stream.Require(true);
    // A parallax of 1 cancels the camera's movement when auto scroll is on, so the layer stands
    // still in the world unless it has a speed.
    if (parallaxX == 0.0f) parallaxX = 1.0f;
    if (parallaxY == 0.0f) parallaxY = 1.0f;
    offsetX = offsetY = 0.0f;
}

namespace {

// One axis of a background: its reference and draw offset follow the
// camera by parallax and speed, or span the level's extent.
struct Axis {
    uint8_t autoScroll;
    float parallax, speed, cell, size, half;
    // References, so followCamera writes into the layer although it takes the struct by value.
    float& origin;
    float& offset;
};

void followCamera(Axis a, float cameraPos, float cameraDelta, float viewSize, float halfView, bool haveLevel,
                  float levelSize, float levelHalf, bool haveWindow, float windowSize) {
    if (a.autoScroll) {
        // The layer first keeps up with the camera, then falls back by the camera's step divided
        // by parallax. A camera step of 10 with parallax 2 moves the layer 5, so it passes the
        // screen at half speed.
        a.origin += cameraDelta;
        if (a.speed != 0.0f) a.origin += (g_game ? g_game->deltaTime : 0.0f) * a.speed;
        if (a.parallax != 0.0f) a.origin -= cameraDelta / a.parallax;
        a.offset = a.origin - a.cell * 0.5f;
        return;
    }
    // Without a level or a window there is no extent to span: the layer
    // stays where it is.
    if (!haveLevel || !haveWindow) return;
    const float range = levelSize - viewSize;
    const float extra = a.size - windowSize;
    // t runs from 0 with the view at the level's left or top end to 1 at the other end. A level of
    // 4000 and a view of 1024 put those ends at -1488 and 1488. A level exactly as large as the
    // view has no travel, and t stays 0.
    const float t = range != 0.0f ? (cameraPos - (halfView - levelHalf)) / range : 0.0f;
    // Lines up the layer's near edge with the view's at t 0 and the far edges at t 1. A layer of
    // 1500 in a window and view of 1024 has 476 to spare: it starts at camera - 512 for t 0 and
    // ends at camera + 512 for t 1.
    a.origin = extra * 0.5f + cameraPos - extra * t - a.half + a.cell * 0.5f;
    a.offset = a.origin;
}

}  // namespace

void LayerBackground::Update() {
    if (!g_camera) return;
    const Camera& camera = *g_camera;
    const bool haveLevel = g_level != nullptr, haveWindow = g_window != nullptr;
    // The axes are independent: one may scroll while the other spans the level.
    followCamera({autoScrollX, parallaxX, speedX, cellW, w, halfW, originX, offsetX}, camera.x, camera.deltaX,
                 camera.viewWidth, camera.halfViewWidth, haveLevel,
                 haveLevel ? static_cast<float>(g_level->width) : 0.0f, haveLevel ? g_level->halfWidth : 0.0f,
                 haveWindow, haveWindow ? g_window->width : 0.0f);
    followCamera({autoScrollY, parallaxY, speedY, cellH, h, halfH, originY, offsetY}, camera.y, camera.deltaY,
                 camera.viewHeight, camera.halfViewHeight, haveLevel,
                 haveLevel ? static_cast<float>(g_level->height) : 0.0f, haveLevel ? g_level->halfHeight : 0.0f,
                 haveWindow, haveWindow ? g_window->height : 0.0f);
    // Measured from the origin just moved above, so it has to follow both calls. The indices may
    // be negative or past the grid; forEachWrapped folds them back.
    firstCol = TruncateToInt((camera.left - originX) / cellW);
    lastCol = TruncateToInt(std::ceil((camera.right - originX) / cellW));
    firstRow = TruncateToInt((camera.top - originY) / cellH);
    lastRow = TruncateToInt(std::ceil((camera.bottom - originY) / cellH));
    forEachWrapped([](Tile& tile, int64_t, int64_t) { tile.Update(); });
}

void LayerBackground::Draw() {
    // col and row arrive unwrapped, so each repeat of a tile is drawn at its own place.
    forEachWrapped([this](Tile& tile, int64_t col, int64_t row) {
        tile.Draw(static_cast<float>(col) * cellW + offsetX, static_cast<float>(row) * cellH + offsetY, cellW, cellH);
    });
}

template <class Visit> void LayerBackground::forEachWrapped(Visit visit) {
    // No cells, or a cell size that cannot step through the view, draws
    // nothing (and never divides by zero).
    if (cols <= 0 || rows <= 0 || !(cellW > 0.0f) || !(cellH > 0.0f)) return;
    // The sum is made in 64 bits, so a range starting near the integer limit cannot overflow.
    const int64_t colEnd = std::min<int64_t>(lastCol, firstCol + kMaxBackgroundSpan);
    const int64_t rowEnd = std::min<int64_t>(lastRow, firstRow + kMaxBackgroundSpan);
    // The ends are inclusive here, unlike in forEachInRange: a scrolling layer draws half a cell
    // back from its origin, so the last index is needed to cover the view's far edge.
    for (int64_t row = firstRow; row <= rowEnd; ++row) {
        const int64_t r = wrap(row, rows);
        for (int64_t col = firstCol; col <= colEnd; ++col) {
            // Both indices are folded into the grid, so column -1 of a grid with 10 columns shows
            // column 9.
            Tile* tile = cells[static_cast<size_t>(r * cols + wrap(col, cols))].get();
            if (tile) visit(*tile, col, row);
        }
    }
}
