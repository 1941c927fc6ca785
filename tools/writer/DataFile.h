#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// Where the runtime looks for its content, relative to the working directory.
constexpr const char* kPackedDataPath = "Content/Data.mwx";
constexpr const char* kUnpackedDataPath = "Content/Data/Data.mw";
constexpr const char* kLevelFolder = "Content/Data/Levels/";
constexpr const char* kGuiFolder = "Content/Data/Gui/";
constexpr const char* kGraphicsPack = "Content/Graphics.mwx";
constexpr const char* kLanguagePack = "Content/Language.mwx";
constexpr const char* kSoundPack = "Content/Sound.mwx";

// The resource tables of the data file, in file order. Every table but the
// wave table starts each entry with a present byte.
enum class Table { Image, Wave, Sound, Font, Cursor, Tile, Object, Collision, Particle };
constexpr int kTableCount = 9;

// Where the parts of a built data file lie. Block offsets are those the
// reader keeps: the position right after the block's size (0 for an absent
// entry).
struct DataLayout {
    std::array<std::vector<uint32_t>, kTableCount> tables;
    uint32_t inputBlock = 0;
    uint32_t gameScriptBlock = 0;
    uint32_t levelScriptBlock = 0;
    std::vector<uint32_t> levels;
    std::vector<uint32_t> guis;
    // The position of every i32 count and size field, in file order.
    std::vector<uint32_t> countFields;
    uint32_t size = 0;

    const std::vector<uint32_t>& of(Table t) const { return tables[static_cast<int>(t)]; }
};

// Builds the main data file in either form. Record payloads are opaque: each
// record's own writer makes them.
class DataFile {
public:
    DataFile& SetUserFolder(const std::string& name);
    DataFile& SetSaveFileName(const std::string& name);
    // Bytes the header holds after the two texts; the reader skips them.
    DataFile& SetExtraHeader(const Bytes& bytes);
    DataFile& AddGroup(const std::string& name);

    // Appends an entry to a table and returns its index.
    int32_t Add(Table table, const Bytes& record);
    // Appends an entry with present byte 0 (not possible in the wave table).
    int32_t AddAbsent(Table table);
    int32_t AddImage(const Bytes& record) { return Add(Table::Image, record); }
    int32_t AddWave(const Bytes& record) { return Add(Table::Wave, record); }
    int32_t AddSound(const Bytes& record) { return Add(Table::Sound, record); }
    int32_t AddFont(const Bytes& record) { return Add(Table::Font, record); }
    int32_t AddCursor(const Bytes& record) { return Add(Table::Cursor, record); }
    int32_t AddTile(const Bytes& record) { return Add(Table::Tile, record); }
    int32_t AddObject(const Bytes& record) { return Add(Table::Object, record); }
    int32_t AddCollision(const Bytes& record) { return Add(Table::Collision, record); }
    int32_t AddParticle(const Bytes& record) { return Add(Table::Particle, record); }

    DataFile& SetInputBlock(const Bytes& block);
    DataFile& SetGameScript(const Bytes& block);
    DataFile& SetLevelScript(const Bytes& block);

    // A level or GUI file: a named block of the packed form, a loose file of
    // the unpacked one. Names may use "\" or "/" for sub-folders.
    DataFile& AddLevel(const std::string& name, const Bytes& file);
    DataFile& AddGui(const std::string& name, const Bytes& file);

    // "Content/Data.mwx": the tables, then the level and GUI tables.
    Bytes BuildPacked(DataLayout* layout = nullptr) const;
    // "Content/Data/Data.mw": ends after the level script block.
    Bytes BuildUnpacked(DataLayout* layout = nullptr) const;

    // Write under root (the game's working directory); false on failure.
    bool WritePacked(const std::string& root) const;
    // Data.mw and every level and GUI file as loose files.
    bool WriteUnpacked(const std::string& root) const;

private:
    struct Entry {
        bool present = true;
        Bytes record;
    };
    struct Named {
        std::string name;
        Bytes file;
    };

    Bytes build(bool packed, DataLayout* layout) const;

    std::string userFolder_ = "MurkwellGame";
    std::string saveFileName_ = "Save.dat";
    Bytes extraHeader_;
    std::vector<std::string> groups_;
    std::array<std::vector<Entry>, kTableCount> tables_;
    Bytes input_;
    Bytes gameScript_;
    Bytes levelScript_;
    std::vector<Named> levels_;
    std::vector<Named> guis_;
};

// An overlay pack ("Content/Graphics.mwx", "Content/Language.mwx" for images,
// "Content/Sound.mwx" for waves): records of {more byte, index, size, data},
// closed by a 0 byte.
class Pack {
public:
    Pack& Add(int32_t index, const Bytes& data);
    // Leave out the closing 0 byte (the reader then stops at the end of file).
    Pack& SetEndByte(bool present);

    // dataOffsets receives the position of each record's data.
    Bytes Build(std::vector<uint32_t>* dataOffsets = nullptr) const;
    bool Write(const std::string& path) const;

private:
    struct Record {
        int32_t index;
        Bytes data;
    };
    std::vector<Record> records_;
    bool endByte_ = true;
};

}  // namespace writer
