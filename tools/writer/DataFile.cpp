/*
 * Gathers the game's tables, scripts, levels and GUI files in memory and serialises them in one
 * fixed order; overlay packs work the same way on a smaller scale. The setters and adders only
 * store what they get, so call order matters just within a list, where it fixes the index or
 * position. Both forms of the data file come from one build routine and share their bytes up to
 * the level script block. The packed form then appends the levels and GUI files, which the
 * unpacked form leaves to be written as loose files.
 */
#include "writer/DataFile.h"

namespace writer {

namespace {

// A size field and its block; returns the block offset.
uint32_t putBlock(Bytes& out, const Bytes& block, DataLayout* layout) {
    // Noted before the write, while the buffer's size is still the position of the size field.
    if (layout) layout->countFields.push_back(static_cast<uint32_t>(out.size()));
    out.block(block);
    // Counting back from the end skips the 4-byte size: a 10-byte block put at 100 ends at 114 and
    // gives 104.
    return static_cast<uint32_t>(out.size() - block.size());
}

void putCount(Bytes& out, size_t n, DataLayout* layout) {
    if (layout) layout->countFields.push_back(static_cast<uint32_t>(out.size()));
    out.i32(static_cast<int32_t>(n));
}

std::string loosePath(const std::string& root, const char* folder, const std::string& name) {
    std::string path = root + "/" + folder + name;
    // Only Windows treats a backslash as a separator, so "Cave\One" becomes "Cave/One" to land in
    // a sub-folder elsewhere too.
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

DataFile& DataFile::SetUserFolder(const std::string& name) {
    userFolder_ = name;
    return *this;
}

DataFile& DataFile::SetSaveFileName(const std::string& name) {
    saveFileName_ = name;
    return *this;
}

DataFile& DataFile::SetExtraHeader(const Bytes& bytes) {
    extraHeader_ = bytes;
    return *this;
}

DataFile& DataFile::AddGroup(const std::string& name) {
    groups_.push_back(name);
    return *this;
}

int32_t DataFile::Add(Table table, const Bytes& record) {
    auto& entries = tables_[static_cast<int>(table)];
    entries.push_back({true, record});
    return static_cast<int32_t>(entries.size() - 1);
}

int32_t DataFile::AddAbsent(Table table) {
    // The wave table has no present byte, so it cannot hold an absent entry.
    if (table == Table::Wave) return -1;
    // An absent entry still takes up an index, so the entries after it keep their numbers.
    auto& entries = tables_[static_cast<int>(table)];
    entries.push_back({false, {}});
    return static_cast<int32_t>(entries.size() - 1);
}

DataFile& DataFile::SetInputBlock(const Bytes& block) {
    input_ = block;
    return *this;
}

DataFile& DataFile::SetGameScript(const Bytes& block) {
    gameScript_ = block;
    return *this;
}

DataFile& DataFile::SetLevelScript(const Bytes& block) {
    levelScript_ = block;
    return *this;
}

DataFile& DataFile::AddLevel(const std::string& name, const Bytes& file) {
    levels_.push_back({name, file});
    return *this;
}

DataFile& DataFile::AddGui(const std::string& name, const Bytes& file) {
    guis_.push_back({name, file});
    return *this;
}

Bytes DataFile::BuildPacked(DataLayout* layout) const { return build(true, layout); }
Bytes DataFile::BuildUnpacked(DataLayout* layout) const { return build(false, layout); }

Bytes DataFile::build(bool packed, DataLayout* layout) const {
    // Clears a reused layout, since the offsets below are appended to its lists.
    if (layout) *layout = DataLayout();
    Bytes out;

    Bytes header;
    header.text(userFolder_).text(saveFileName_).raw(extraHeader_);
    putBlock(out, header, layout);

    putCount(out, groups_.size(), layout);
    for (const auto& g : groups_) out.text(g);

    for (int t = 0; t < kTableCount; ++t) {
        const auto& entries = tables_[t];
        bool hasPresentByte = t != static_cast<int>(Table::Wave);
        putCount(out, entries.size(), layout);
        for (const auto& e : entries) {
            uint32_t offset = 0;
            if (hasPresentByte) out.u8(e.present ? 1 : 0);
            // An absent entry is just its 0 byte, with no size field. Its offset stays 0 and is
            // still recorded, which keeps the layout's list in step with the table's indices.
            if (e.present || !hasPresentByte) offset = putBlock(out, e.record, layout);
            if (layout) layout->tables[t].push_back(offset);
        }
    }

    // The blocks must be written whether or not a layout was asked for, so their offsets go
    // through locals first.
    uint32_t input = putBlock(out, input_, layout);
    uint32_t game = putBlock(out, gameScript_, layout);
    uint32_t level = putBlock(out, levelScript_, layout);
    if (layout) {
        layout->inputBlock = input;
        layout->gameScriptBlock = game;
        layout->levelScriptBlock = level;
    }

    if (packed) {
        // Levels come first, then GUI files, each list with its own count, which is written even
        // when it is 0.
        for (int which = 0; which < 2; ++which) {
            const auto& named = which == 0 ? levels_ : guis_;
            putCount(out, named.size(), layout);
            for (const auto& n : named) {
                out.text(n.name);
                uint32_t offset = putBlock(out, n.file, layout);
                if (layout) (which == 0 ? layout->levels : layout->guis).push_back(offset);
            }
        }
    }
    if (layout) layout->size = static_cast<uint32_t>(out.size());
    return out;
}

bool DataFile::WritePacked(const std::string& root) const {
    return WriteFile(root + "/" + kPackedDataPath, BuildPacked().data);
}

bool DataFile::WriteUnpacked(const std::string& root) const {
    bool ok = WriteFile(root + "/" + kUnpackedDataPath, BuildUnpacked().data);
    // The write stands left of "&& ok" so that one failed file does not keep the rest from being
    // written.
    for (const auto& level : levels_) ok = WriteFile(loosePath(root, kLevelFolder, level.name), level.file.data) && ok;
    for (const auto& gui : guis_) ok = WriteFile(loosePath(root, kGuiFolder, gui.name), gui.file.data) && ok;
    return ok;
}

Pack& Pack::Add(int32_t index, const Bytes& data) {
    records_.push_back({index, data});
    return *this;
}

Pack& Pack::SetEndByte(bool present) {
    endByte_ = present;
    return *this;
}

Bytes Pack::Build(std::vector<uint32_t>* dataOffsets) const {
    Bytes out;
    if (dataOffsets) dataOffsets->clear();
    for (const auto& r : records_) {
        // The leading 1 says a record follows. With 5 bytes of data a record takes 1 + 4 + 4 + 5 =
        // 14 bytes, and its data starts 9 bytes in.
        out.u8(1).i32(r.index).block(r.data);
        if (dataOffsets) dataOffsets->push_back(static_cast<uint32_t>(out.size() - r.data.size()));
    }
    if (endByte_) out.u8(0);
    return out;
}

bool Pack::Write(const std::string& path) const { return WriteFile(path, Build().data); }

}  // namespace writer
