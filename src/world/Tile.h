#pragma once
#include <cstdint>
#include <memory>

#include "core/DataBase.h"

class View;
class ViewItemData;

// A tile type: one list of named views.
class TileData : public DataBase {
public:
    explicit TileData(uint32_t offset);
    ~TileData() override;

    // Reads the record's block on first call.
    void Load();

    std::unique_ptr<ViewItemData> views;  // null until loaded
};

// One occupied cell of a tile grid, with its own view.
class Tile {
public:
    explicit Tile(TileData* tileType);
    virtual ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    void Update();
    void Draw(float x, float y, float w, float h);

    TileData* type;
    std::unique_ptr<View> view;  // null when the type gives none
};
