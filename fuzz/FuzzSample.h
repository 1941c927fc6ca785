#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The sample game as loose content: its data file in the unpacked form and
// every level and screen a file of its own, so the seeds follow the sample as
// it changes and a target can put its input in the place of one of them.
namespace fuzz::sample {

struct Files {
    std::vector<uint8_t> packed;       // "Content/Data.mwx" as the sample writes it
    std::vector<uint8_t> data;         // "Content/Data/Data.mw"
    std::vector<uint8_t> levelScript;  // the data file's level script block
    std::map<std::string, std::vector<uint8_t>> levels;
    std::map<std::string, std::vector<uint8_t>> guis;
};

// Writes the sample game under root, reads its packed data file apart and
// writes the loose form there in its place (the pictures, sounds and packs
// stay). Works in root for the time it takes. False when a file could not be
// written.
bool WriteUnpacked(const std::string& root, Files& files);

}  // namespace fuzz::sample
