#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A bitmap font: an image whose frame n is glyph n.
class Font : public DataBase {
public:
    explicit Font(uint32_t offset) : DataBase(offset) {}
    ~Font() override = default;

    // Reads the record's block on first call.
    void Load();
};
