/*
 * Lays out the main data file and the overlay packs from ready-made byte blocks, checking nothing
 * inside them, so one block can hold arbitrary input while the framing around it stays consistent.
 * Counts come from the containers themselves.
 */
#include "DataFileBytes.h"

namespace fuzz {
namespace {

void table(writer::Bytes& out, const DataFileBytes::Table& t) {
    out.i32(static_cast<int32_t>(t.size()));
    for (const auto& entry : t) {
        // An empty entry is a lone 0 byte but still counts and keeps its index: {A, none, B} gives
        // 3, then 1 A, 0, 1 B.
        out.u8(entry ? 1 : 0);
        if (entry) out.block(*entry);
    }
}

void named(writer::Bytes& out, const std::vector<std::pair<std::string, writer::Bytes>>& blocks) {
    out.i32(static_cast<int32_t>(blocks.size()));
    for (const auto& [name, block] : blocks) out.text(name).block(block);
}

}  // namespace

writer::Bytes DataFileBytes::Build(bool packed) const {
    writer::Bytes header;
    // The header block's size covers headerRest too, which has none of its own.
    header.text(userFolder).text(saveFileName).raw(headerRest);
    writer::Bytes out;
    out.block(header);
    out.i32(static_cast<int32_t>(groups.size()));
    for (const auto& g : groups) out.text(g);
    table(out, images);
    out.i32(static_cast<int32_t>(waves.size()));
    for (const auto& w : waves) out.block(w);
    table(out, sounds);
    table(out, fonts);
    table(out, cursors);
    table(out, tiles);
    table(out, objects);
    table(out, collisions);
    table(out, particles);
    out.block(input).block(gameScript).block(levelScript);
    if (packed) {
        named(out, levels);
        named(out, guis);
    }
    return out;
}

writer::Bytes PackBytes(const std::vector<std::pair<int32_t, writer::Bytes>>& records, bool endByte) {
    writer::Bytes out;
    for (const auto& [index, data] : records) out.u8(1).i32(index).block(data);
    if (endByte) out.u8(0);
    return out;
}

}  // namespace fuzz
