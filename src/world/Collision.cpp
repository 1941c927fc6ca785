/*
 * Loads collision types and the level's collision grid, and relates an object's bounds to that
 * grid. ColumnOf and RowOf turn bounds into cell indices, which GetCell and the gap methods take;
 * the gaps tell how deep an object reaches into a cell. The grid is centred on the world's origin,
 * so half its size is added to a coordinate before dividing by the cell size.
 */
#include "world/Collision.h"

#include <cmath>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "world/Level.h"
#include "world/Object.h"

void CollisionData::Load() {
    // Without g_data the record stays unloaded, so a later call can still read it.
    if (loaded || !g_data) return;
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(blockOffset);
    image = g_data->GetImage(stream->ReadInt());
    frame = stream->ReadInt();
    shape = stream->ReadInt();
    kind = stream->ReadInt();
    stream->Require(true);
    loaded = true;
}

LayerCollision::LayerCollision(FileStream& stream) {
    kind = kLayerCollision;
    cellCount = ReadGridHead(stream, cellW, cellH, cols, rows);
    cells.resize(static_cast<size_t>(cellCount));
    for (auto& cell : cells) {
        // A zero byte marks an empty cell with no further data; its pointer stays null.
        if (!stream.ReadByte()) continue;
        const int32_t typeIndex = stream.ReadInt();
        CollisionData* type = g_data ? g_data->GetCollisionData(typeIndex) : nullptr;
        // The value is read even without a type, so the stream stays in step.
        const int32_t value = stream.ReadInt();
        if (type) cell = std::make_unique<Collision>(type, value);
    }
    stream.Require(true);
    SetSize(static_cast<float>(cols) * cellW, static_cast<float>(rows) * cellH);
    // A later collision layer replaces an earlier one here.
    if (g_level) g_level->collisionLayer = this;
}

LayerCollision::~LayerCollision() = default;

int32_t LayerCollision::ColumnOf(int32_t side, const Object& object) const {
    switch (side) {
        case -1: return TruncateToInt((std::floor(object.boundsL) + halfW) / cellW);
        case 0: return TruncateToInt((halfW + object.x + object.boxCentreX) / cellW);
        // The 1 taken off keeps an object that only touches a border in its own column: a right
        // edge at 64, with halfW 320 and cells of 64, gives column 5 instead of 6.
        case 1: return TruncateToInt((std::ceil(object.boundsR) + halfW - 1.0f) / cellW);
        case 2:
        case 3: {
            const float ahead = side == 2 ? 0.1f : 15.0f;
            const float p = object.dirX == 1 ? object.boundsR + ahead : object.boundsL - ahead;
            // The floor matters left of the grid, where -10 / 64 must give -1 and not 0.
            return TruncateToInt(std::floor((halfW + p) / cellW));
        }
        default: return 0;
    }
}

int32_t LayerCollision::RowOf(int32_t side, const Object& object) const {
    switch (side) {
        case -1: return TruncateToInt((std::ceil(object.boundsU) + halfH + 1.0f) / cellH);
        case 0: return TruncateToInt((halfH + object.y + object.boxCentreY) / cellH);
        // A bottom edge exactly on a border gives the row underneath, the one stood on. With halfH
        // 320 and cells of 64, boundsD 0 gives row 5 here, while side 2 gives row 4.
        case 1: return TruncateToInt((std::floor(object.boundsD) + halfH) / cellH);
        case 2: return TruncateToInt(std::floor((halfH + object.boundsD - 0.1f) / cellH));
        default: return 0;
    }
}

float LayerCollision::GapX(int32_t col, int32_t dir, const Object& object) const {
    switch (dir) {
        // Positive once the object's left edge is past the cell's right edge: column 4 of 64 with
        // halfW 320 ends at 0, so boundsL -5 gives 5. Widening col first keeps the + 1 from
        // overflowing.
        case -1: return static_cast<float>(static_cast<int64_t>(col) + 1) * cellW - (halfW + object.boundsL);
        case 1: return halfW + object.boundsR - static_cast<float>(col) * cellW;
        default: return 0.0f;
    }
}

float LayerCollision::GapY(int32_t row, int32_t dir, const Object& object) const {
    switch (dir) {
        case -1: return static_cast<float>(static_cast<int64_t>(row) + 1) * cellH - (halfH + object.boundsU);
        // Positive once the bottom edge is below the row's top: 3 units below gives 3.
        case 1: return halfH + object.boundsD - static_cast<float>(row) * cellH;
        default: return 0.0f;
    }
}

float LayerCollision::SlopeGapX(int32_t col, int32_t row, const Collision* cell, int32_t dir,
                                const Object& object) const {
    // A missing cell or type is measured as a full block.
    const int32_t shape = cell && cell->type ? cell->type->shape : kShapeFull;
    const float g = GapX(col, dir, object);
    if (shape == kShapeFull) return g;
    // How far the object's position lies below the top of the row.
    const float d = halfH + object.y - static_cast<float>(row) * cellH;
    // Odd shapes answer a move to the right, even ones a move to the left.
    const int32_t steep = dir == 1 ? 1 : 2;
    if (shape == steep) return 2.0f * d - 2.0f * cellW;
    if (shape == steep + 2) return 2.0f * d + g - cellW;
    // The limit moves one unit sideways per unit of depth: with cellW 64 and g 20, the result
    // turns positive once d passes 44.
    if (shape == steep + 4) return g + d - cellW;
    return 0.0f;
}
