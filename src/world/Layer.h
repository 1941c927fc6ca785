#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileStream;
class Tile;

enum LayerKind : int32_t { kLayerBackground = 0, kLayerTile = 1, kLayerCollision = 2, kLayerItem = 3 };

// One layer of a level: updated and drawn in level-file order, so later
// layers cover earlier ones.
class Layer {
public:
    Layer() = default;
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Reads the kind and the layer's body; null for an unknown kind (nothing
    // more is read).
    static std::unique_ptr<Layer> Create(FileStream& stream);

    virtual void Update() {}
    virtual void Draw() {}

    void SetSize(float width, float height);

    int32_t kind = 0;
    std::string name;
    float w = 0.0f, h = 0.0f;
    float halfW = 0.0f, halfH = 0.0f;

protected:
    // The head of a grid layer: name, cell size, columns and rows. Returns
    // cols x rows, checked against what the stream still holds (every cell
    // takes at least one byte).
    int32_t ReadGridHead(FileStream& stream, float& cellW, float& cellH, int32_t& cols, int32_t& rows);
};

// A grid of tiles at fixed world positions, centred on the world origin.
class LayerTile : public Layer {
public:
    explicit LayerTile(FileStream& stream);
    ~LayerTile() override;

    void Update() override;
    void Draw() override;

    // The tile at a cell, null for an empty cell or one outside the grid.
    Tile* At(int32_t col, int32_t row) const;

    float cellW = 0.0f, cellH = 0.0f;
    int32_t cols = 0, rows = 0;
    std::vector<std::unique_ptr<Tile>> cells;  // row-major; empty: no tile
    float originX = 0.0f, originY = 0.0f;
    int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;

protected:
    LayerTile() = default;
    void ReadGrid(FileStream& stream);

private:
    // Each present tile of the last range that lies inside the grid.
    template <class Visit> void forEachInRange(Visit visit);
};

// A tile grid repeated without end that moves against the camera by
// parallax, scrolls by itself, or spans the level's extent.
class LayerBackground : public LayerTile {
public:
    explicit LayerBackground(FileStream& stream);

    void Update() override;
    void Draw() override;

    uint8_t autoScrollX = 0, autoScrollY = 0;
    float parallaxX = 1.0f, parallaxY = 1.0f;
    float speedX = 0.0f, speedY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;

private:
    // Each present tile of the last range, the grid repeated both ways.
    template <class Visit> void forEachWrapped(Visit visit);
};
