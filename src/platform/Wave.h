#pragma once
#include <cstdint>

#include "core/DataBase.h"

// One Ogg Vorbis wave, decoded to 16-bit PCM when it is prepared.
class Wave : public DataBase {
public:
    explicit Wave(uint32_t offset) : DataBase(offset) {}
    ~Wave() override = default;

    // Reads the record's block on first call.
    void Load();

    int32_t useCount = 0;
    bool inSoundPack = false;
    uint32_t packOffset = 0;
};
