#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A texture with its table of frame rectangles.
class Image : public DataBase {
public:
    explicit Image(uint32_t offset) : DataBase(offset) {}
    ~Image() override = default;

    // Reads the record's block on first call.
    void Load();
    // Around a device reset.
    void Release();
    void Reload();

    int32_t useCount = 0;
    bool inPack = false;
    uint32_t packOffset = 0;
};
