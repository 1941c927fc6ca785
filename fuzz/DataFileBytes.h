#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "writer/Bytes.h"

// The main data file laid out field by field, for the seeds and for targets
// that place their input as one record block of a data file.
namespace fuzz {

struct DataFileBytes {
    using Table = std::vector<std::optional<writer::Bytes>>;

    std::string userFolder = "FuzzGame";
    std::string saveFileName = "Save.dat";
    std::vector<uint8_t> headerRest;
    std::vector<std::string> groups;
    Table images;
    std::vector<writer::Bytes> waves;
    Table sounds, fonts, cursors, tiles, objects, collisions, particles;
    writer::Bytes input, gameScript, levelScript;
    std::vector<std::pair<std::string, writer::Bytes>> levels, guis;

    // The packed form also holds the named level and GUI blocks.
    writer::Bytes Build(bool packed) const;
};

// An overlay pack: records of {more, index, size, data}, then the end byte.
writer::Bytes PackBytes(const std::vector<std::pair<int32_t, writer::Bytes>>& records, bool endByte = true);

}  // namespace fuzz
