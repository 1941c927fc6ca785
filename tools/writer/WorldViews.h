#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Bytes.h"

// The looks of tiles and objects (view records and view lists), the tile and
// collision type records of the data file, and the tile, background and
// collision layers of a level file. Layer records start with their kind.
namespace writer::world {

enum ViewKind : int32_t { kViewStatic = 0, kViewAnimated = 1, kViewFiller = 2 };
enum LayerKind : int32_t { kLayerBackground = 0, kLayerTile = 1, kLayerCollision = 2 };

// One view record: its kind, then that kind's body. A kind outside 0 to 2 is
// written alone, with no body.
struct ViewRecord {
    int32_t kind = kViewStatic;
    std::string name;
    int32_t image = 0;
    int32_t frame = 0;  // static and filler
    bool flipX = false, flipY = false;
    // Animated.
    std::vector<int32_t> frames;
    int32_t frameTimeMs = 100;
    bool loop = true;
    bool randomStart = false;
    int32_t timingMode = 0;
    // Filler.
    int32_t direction = 0;
    int32_t stepX = 0, stepY = 0;
    int32_t length = 0;
    // Written in place of the number of frames; the frames given follow it.
    bool countSet = false;
    int32_t count = 0;

    ViewRecord& SetCount(int32_t n) {
        countSet = true;
        count = n;
        return *this;
    }
    ViewRecord& Flips(bool x, bool y) {
        flipX = x;
        flipY = y;
        return *this;
    }
    Bytes Build() const;
};

ViewRecord StaticView(const std::string& name, int32_t image, int32_t frame);
ViewRecord AnimatedView(const std::string& name, int32_t image, std::vector<int32_t> frames, int32_t frameTimeMs,
                        bool loop = true, int32_t timingMode = 0);
ViewRecord FillerView(const std::string& name, int32_t image, int32_t frame, int32_t direction, int32_t stepX,
                      int32_t stepY, int32_t length);
// A record of a kind no reader knows: the i32 alone.
ViewRecord BadKindView(int32_t kind);

// A view list: the count, then each record.
Bytes ViewList(const std::vector<ViewRecord>& views);
// The same with a count of its own in front (0, negative, or one the records
// that follow do not match).
Bytes ViewListCounted(int32_t count, const std::vector<ViewRecord>& views);

// A tile type's block: one view list.
inline Bytes TileTypeRecord(const std::vector<ViewRecord>& views) { return ViewList(views); }
// A collision type's block.
Bytes CollisionTypeRecord(int32_t image, int32_t frame, int32_t shape, int32_t kind);

// A tile grid: cells row by row, -1 for an empty cell, else a tile type
// index. The cells are written as they stand: fewer than cols x rows make a
// file that ends early.
struct TileGrid {
    std::string name = "Tiles";
    int32_t cellW = 32, cellH = 32;
    int32_t cols = 0, rows = 0;
    std::vector<int32_t> cells;

    // cols x rows cells all of one tile type (-1: all empty).
    static TileGrid Filled(int32_t cols, int32_t rows, int32_t tile, int32_t cellW = 32, int32_t cellH = 32);
    TileGrid& Set(int32_t col, int32_t row, int32_t tile) {
        cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)] = tile;
        return *this;
    }
    Bytes Build() const;
};

struct BackgroundPart {
    bool autoScrollX = false, autoScrollY = false;
    float parallaxX = 1.0f, parallaxY = 1.0f;
    float speedX = 0.0f, speedY = 0.0f;
};

// Layer kind 0: the grid, then the scroll fields.
Bytes BackgroundLayer(const TileGrid& grid, const BackgroundPart& scroll);
// Layer kind 1: the grid alone.
Bytes TileLayer(const TileGrid& grid);

struct CollisionCell {
    bool present = false;
    int32_t type = 0;
    int32_t value = 0;
};

// A collision grid; cells row by row, written as they stand.
struct CollisionGrid {
    std::string name = "Collision";
    int32_t cellW = 32, cellH = 32;
    int32_t cols = 0, rows = 0;
    std::vector<CollisionCell> cells;

    // cols x rows empty cells.
    static CollisionGrid Empty(int32_t cols, int32_t rows, int32_t cellW = 32, int32_t cellH = 32);
    CollisionGrid& Set(int32_t col, int32_t row, int32_t type, int32_t value = 0) {
        cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)] = {true, type, value};
        return *this;
    }
    Bytes Build() const;
};

// Layer kind 2.
Bytes CollisionLayer(const CollisionGrid& grid);

}  // namespace writer::world
