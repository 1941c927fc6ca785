#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataBase.h"
#include "world/Layer.h"

class Image;
class Object;

// The shape of a collision cell: 0 full, 1 to 6 slopes.
enum CollisionShape : int32_t { kShapeFull = 0 };
// A collision type of this kind is a one-way platform; others are solid.
constexpr int32_t kCollisionPassThrough = 2;

// A collision cell type.
class CollisionData : public DataBase {
public:
    explicit CollisionData(uint32_t offset) : DataBase(offset) {}
    ~CollisionData() override = default;

    // Reads the record's block on first call.
    void Load();

    Image* image = nullptr;  // counted as a user; nothing draws it
    int32_t frame = 0;
    int32_t shape = kShapeFull;
    int32_t kind = 0;
};

// One occupied collision cell.
class Collision {
public:
    Collision(CollisionData* cellType, int32_t cellValue) : type(cellType), value(cellValue) {}
    virtual ~Collision() = default;

    CollisionData* type;
    int32_t value = 0;
};

// The solid shape of a level. When it loads it becomes the current level's
// collision layer; it draws nothing and has no per-frame work.
class LayerCollision : public Layer {
public:
    explicit LayerCollision(FileStream& stream);
    ~LayerCollision() override;

    // The cell at row x cols + col; null outside 0 .. cellCount - 1. The
    // column alone is not tested: one just off the grid reads the next or
    // the previous row's end cell.
    Collision* GetCell(int32_t col, int32_t row) const {
        const int64_t index = static_cast<int64_t>(row) * cols + col;
        if (index < 0 || index >= cellCount) return nullptr;
        return cells[static_cast<size_t>(index)].get();
    }
    // side -1 left edge, 0 box centre, 1 right edge, 2 just ahead, 3 15 units
    // ahead (columns); -1 top, 0 centre, 1 bottom, 2 just above the bottom
    // (rows); other sides give 0.
    int32_t ColumnOf(int32_t side, const Object& object) const;
    int32_t RowOf(int32_t side, const Object& object) const;
    float GapX(int32_t col, int32_t dir, const Object& object) const;
    float GapY(int32_t row, int32_t dir, const Object& object) const;
    float SlopeGapX(int32_t col, int32_t row, const Collision* cell, int32_t dir, const Object& object) const;
    float CellLeft(int32_t col) const { return static_cast<float>(col) * cellW - halfW; }
    float CellTop(int32_t row) const { return static_cast<float>(row) * cellH - halfH; }

    float cellW = 0.0f, cellH = 0.0f;
    int32_t cols = 0, rows = 0;
    int32_t cellCount = 0;
    std::vector<std::unique_ptr<Collision>> cells;  // row-major
};
