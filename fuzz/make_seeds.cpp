// Writes the seed corpus of every fuzz target with the content writer:
// make_fuzz_seeds OUT makes OUT/<target>/<seed> for each target.
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "DataFileBytes.h"
#include "writer/Bytes.h"

namespace {

using Seeds = std::map<std::string, writer::Bytes>;

// A selector byte in front of a file.
writer::Bytes selected(uint8_t selector, const writer::Bytes& file) {
    return writer::Bytes().u8(selector).raw(file);
}

fuzz::DataFileBytes fullDataFile() {
    fuzz::DataFileBytes f;
    f.headerRest = {1, 2, 3, 4};
    f.groups = {"Enemies", "Items", "Doors"};
    f.images = {writer::Bytes().i32(7), std::nullopt, writer::Bytes().text("img")};
    f.waves = {writer::Bytes().i32(1), writer::Bytes()};
    f.sounds = {writer::Bytes().i32(0), std::nullopt};
    f.fonts = {std::nullopt, writer::Bytes().i32(0)};
    f.cursors = {writer::Bytes().i32(0)};
    f.tiles = {writer::Bytes().i32(0), writer::Bytes().i32(1)};
    f.objects = {writer::Bytes().i32(0)};
    f.collisions = {writer::Bytes().i32(0)};
    f.particles = {writer::Bytes().i32(0)};
    f.input = writer::Bytes().i32(0);
    f.gameScript = writer::Bytes().i32(0);
    f.levelScript = writer::Bytes().i32(0);
    f.levels = {{"Level1.mw", writer::Bytes().i32(3)}, {"Level2.mw", writer::Bytes()}};
    f.guis = {{"Menu.mw", writer::Bytes().i32(1)}, {"Interface.mw", writer::Bytes().i32(2)}};
    return f;
}

Seeds dataFileSeeds() {
    Seeds s;
    fuzz::DataFileBytes empty;
    s["empty-unpacked"] = selected(0, empty.Build(false));
    s["empty-packed"] = selected(1, empty.Build(true));
    fuzz::DataFileBytes full = fullDataFile();
    s["full-unpacked"] = selected(0, full.Build(false));
    s["full-packed"] = selected(1, full.Build(true));
    return s;
}

Seeds packSeeds() {
    Seeds s;
    auto pack = fuzz::PackBytes({{0, writer::Bytes().i32(1)}, {3, writer::Bytes().raw({9, 9, 9})}, {7, writer::Bytes()}});
    s["graphics"] = selected(1, pack);
    s["language"] = selected(2, pack);
    s["sound"] = selected(4, pack);
    s["all"] = selected(7, pack);
    s["no-end-byte"] = selected(7, fuzz::PackBytes({{1, writer::Bytes().i32(5)}}, false));
    s["bad-indices"] = selected(7, fuzz::PackBytes({{-1, writer::Bytes()}, {2, writer::Bytes()}, {99, writer::Bytes()}}));
    return s;
}

const std::map<std::string, std::function<Seeds()>>& targets() {
    static const std::map<std::string, std::function<Seeds()>> all = {
        {"fuzz_data_file", dataFileSeeds},
        {"fuzz_packs", packSeeds},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    for (const auto& [target, make] : targets()) {
        for (const auto& [name, bytes] : make()) {
            if (!writer::WriteFile(out + "/" + target + "/" + name, bytes.data)) {
                std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
                return 1;
            }
        }
    }
    return 0;
}
