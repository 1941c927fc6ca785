/*
 * Encodes the looks of tiles and objects, and the background, tile and collision layers of a
 * level. The factory functions fill plain structs that callers can still adjust, and Build then
 * writes the fields in a fixed order. A layer is its kind number followed by its grid's bytes,
 * with scroll fields added for backgrounds. Counts and grid sizes are written as they are held,
 * without being checked against the data that follows.
 */
#include "writer/WorldViews.h"

#include <utility>

namespace writer::world {

Bytes ViewRecord::Build() const {
    Bytes out;
    out.i32(kind);
    // An unknown kind must stop here, since the code below would otherwise write it with the body
    // of a static view.
    if (kind < kViewStatic || kind > kViewFiller) return out;
    out.text(name).i32(image);
    if (kind == kViewAnimated) {
        // SetCount changes only the number: with a count of 5 and two frames, 5 is written and
        // then the two frames.
        out.i32(countSet ? count : static_cast<int32_t>(frames.size()));
        for (int32_t f : frames) out.i32(f);
        out.i32(frameTimeMs).u8(loop ? 1 : 0).u8(randomStart ? 1 : 0);
        return out.u8(flipX ? 1 : 0).u8(flipY ? 1 : 0).i32(timingMode);
    }
    // Static and filler views share these fields; the flips follow the frame directly, whereas an
    // animated view has its timing fields in between.
    out.i32(frame).u8(flipX ? 1 : 0).u8(flipY ? 1 : 0);
    if (kind == kViewFiller) out.i32(direction).i32(stepX).i32(stepY).i32(length);
    return out;
}

ViewRecord StaticView(const std::string& name, int32_t image, int32_t frame) {
    ViewRecord v;
    v.kind = kViewStatic;
    v.name = name;
    v.image = image;
    v.frame = frame;
    return v;
}

ViewRecord AnimatedView(const std::string& name, int32_t image, std::vector<int32_t> frames, int32_t frameTimeMs,
                        bool loop, int32_t timingMode) {
    ViewRecord v;
    v.kind = kViewAnimated;
    v.name = name;
    v.image = image;
    v.frames = std::move(frames);
    v.frameTimeMs = frameTimeMs;
    v.loop = loop;
    v.timingMode = timingMode;
    return v;
}

ViewRecord FillerView(const std::string& name, int32_t image, int32_t frame, int32_t direction, int32_t stepX,
                      int32_t stepY, int32_t length) {
    ViewRecord v;
    v.kind = kViewFiller;
    v.name = name;
    v.image = image;
    v.frame = frame;
    v.direction = direction;
    v.stepX = stepX;
    v.stepY = stepY;
    v.length = length;
    return v;
}

// Only a kind outside 0 to 2 gives the lone number; passing 1 would write a full animated record
// with an empty name and no frames.
ViewRecord BadKindView(int32_t kind) {
    ViewRecord v;
    v.kind = kind;
    return v;
}

Bytes ViewListCounted(int32_t count, const std::vector<ViewRecord>& views) {
    Bytes out;
    out.i32(count);
    for (const ViewRecord& v : views) out.raw(v.Build());
    return out;
}

Bytes ViewList(const std::vector<ViewRecord>& views) {
    return ViewListCounted(static_cast<int32_t>(views.size()), views);
}

Bytes CollisionTypeRecord(int32_t image, int32_t frame, int32_t shape, int32_t kind) {
    Bytes out;
    return out.i32(image).i32(frame).i32(shape).i32(kind);
}

TileGrid TileGrid::Filled(int32_t cols, int32_t rows, int32_t tile, int32_t cellW, int32_t cellH) {
    TileGrid g;
    g.cols = cols;
    g.rows = rows;
    g.cellW = cellW;
    g.cellH = cellH;
    // Widening before the multiplication keeps the product from overflowing int32_t. A zero or
    // negative size leaves the cells empty, but cols and rows keep the values given and are
    // written as such.
    if (cols > 0 && rows > 0) g.cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), tile);
    return g;
}

Bytes TileGrid::Build() const {
    Bytes out;
    out.text(name).i32(cellW).i32(cellH).i32(cols).i32(rows);
    for (int32_t tile : cells) {
        // Any negative tile counts as empty, not just -1. An empty cell is a single 0 byte and a
        // filled one is a 1 byte plus the index, so {3, -1} writes 1, 3, 0 and cells can't be
        // found by a fixed stride.
        if (tile < 0) {
            out.u8(0);
        } else {
            out.u8(1).i32(tile);
        }
    }
    return out;
}

Bytes BackgroundLayer(const TileGrid& grid, const BackgroundPart& scroll) {
    Bytes out;
    out.i32(kLayerBackground).raw(grid.Build());
    out.u8(scroll.autoScrollX ? 1 : 0).u8(scroll.autoScrollY ? 1 : 0);
    return out.f32(scroll.parallaxX).f32(scroll.parallaxY).f32(scroll.speedX).f32(scroll.speedY);
}

Bytes TileLayer(const TileGrid& grid) {
    Bytes out;
    return out.i32(kLayerTile).raw(grid.Build());
}

CollisionGrid CollisionGrid::Empty(int32_t cols, int32_t rows, int32_t cellW, int32_t cellH) {
    CollisionGrid g;
    g.cols = cols;
    g.rows = rows;
    g.cellW = cellW;
    g.cellH = cellH;
    // The new cells take the struct's defaults, so none is present until Set marks it.
    if (cols > 0 && rows > 0) g.cells.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    return g;
}

Bytes CollisionGrid::Build() const {
    Bytes out;
    out.text(name).i32(cellW).i32(cellH).i32(cols).i32(rows);
    for (const CollisionCell& cell : cells) {
        // The type and value of an absent cell are dropped, whatever they hold.
        if (cell.present) {
            out.u8(1).i32(cell.type).i32(cell.value);
        } else {
            out.u8(0);
        }
    }
    return out;
}

Bytes CollisionLayer(const CollisionGrid& grid) {
    Bytes out;
    return out.i32(kLayerCollision).raw(grid.Build());
}

}  // namespace writer::world
