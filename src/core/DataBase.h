#pragma once
#include <cstdint>

// Base of every content resource of the data file: where its block lies and
// whether it has been read. Records read their block on first request.
class DataBase {
public:
    explicit DataBase(uint32_t offset = 0) : blockOffset(offset) {}
    virtual ~DataBase() = default;

    uint32_t blockOffset = 0;
    bool loaded = false;
};
