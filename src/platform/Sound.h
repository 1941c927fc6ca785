#pragma once
#include <cstdint>
#include <vector>

#include "core/DataBase.h"

class Wave;

// A set of wave variants played as one sound: each play picks one at random.
class Sound : public DataBase {
public:
    explicit Sound(uint32_t offset) : DataBase(offset) {}
    ~Sound() override = default;

    // Reads the record's block on first call. Asking for each variant counts a
    // user of its wave, so the loading action decodes it.
    void Load();

    int32_t variantCount() const { return static_cast<int32_t>(variants.size()); }

    // The waves belong to Data; an entry is null for a bad wave index.
    std::vector<Wave*> variants;
};
