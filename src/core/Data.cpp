/*
 * Indexes the content data file once, then hands out its records by index or by name. LoadAll
 * walks the file from front to back and keeps the offset of each block, while the contents are
 * read later through Load or a fresh stream. The overlay packs then mark images and waves whose
 * data lies in another file. Init fixes the order: user folder and log first, tables next, packs
 * last, because a pack can only mark entries that already exist. The tables own the records, so
 * callers get plain pointers that end with this object.
 */
#include "core/Data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/Console.h"
#include "core/FileStream.h"
#include "platform/Cursor.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Sound.h"
#include "platform/Wave.h"
#include "world/Collision.h"
#include "world/Object.h"
#include "world/Particle.h"
#include "world/Tile.h"

namespace {

// The block offset of a record: the position right after its size.
uint32_t readBlockOffset(FileStream& s) {
    // ReadSize has already refused a negative size or one past the end of the file, so the offset
    // names a block that fits and the skip lands on the next record.
    int32_t size = s.ReadSize();
    uint32_t offset = static_cast<uint32_t>(s.Tell());
    s.Skip(size);
    return offset;
}

// A table whose entries start with a present byte.
template <class T>
void readTable(FileStream& s, std::vector<std::unique_ptr<T>>& table) {
    // Each entry takes at least its present byte, so a count of 1000 with 600 bytes left is
    // refused before the table is sized.
    int32_t n = s.ReadCount(1);
    table.clear();
    table.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = s.ReadByte();
        // The condition adds nothing itself: Require also fails on an earlier short read, and
        // without it a missing byte would pass for an absent entry.
        s.Require(true);
        if (present) table[i] = std::make_unique<T>(readBlockOffset(s));
    }
}

template <class T>
T* lookup(std::vector<std::unique_ptr<T>>& table, int32_t index, const char* kind) {
    // Bad indexes and absent entries both end in a log line and null, so callers of the getters
    // must test the result.
    if (index < 0 || index >= static_cast<int32_t>(table.size()) || !table[index]) {
        Console::Print("Can't load %s with index[%d]", kind, index);
        return nullptr;
    }
    return table[index].get();
}

// The getters of records that read their block on first request.
template <class T>
T* lookupAndLoad(std::vector<std::unique_ptr<T>>& table, int32_t index, const char* kind) {
    T* record = lookup(table, index, kind);
    // The loaded flag is not tested here: Load is called on each successful lookup.
    if (record) record->Load();
    return record;
}

// A packed data file's table of named blocks (levels, GUI files): a name,
// then the block.
template <class T>
void readNamedBlocks(FileStream& s, std::vector<std::unique_ptr<T>>& table) {
    // Five bytes is the least an entry can take: one for the length of an empty name and four for
    // the block size.
    int32_t n = s.ReadCount(5);
    table.clear();
    for (int32_t i = 0; i < n; ++i) {
        auto entry = std::make_unique<T>(s.ReadString());
        entry->blockOffset = readBlockOffset(s);
        table.push_back(std::move(entry));
    }
}

template <class T>
T* findNamed(std::vector<std::unique_ptr<T>>& table, const std::string& name, const char* kind) {
    // The first match wins when a name occurs twice. The comparison is exact, including letter
    // case.
    for (auto& entry : table)
        if (entry->name == name) return entry.get();
    Console::Print("Can't find %s [%s]", kind, name.c_str());
    return nullptr;
}

// Walks an overlay pack, marking each listed resource with where its data
// lies. A pack without its end byte ends at the end of the file; a record for
// an index outside the table or an absent entry is skipped with its data.
template <class T, class Mark>
void applyPack(const char* path, std::vector<std::unique_ptr<T>>& table, Mark mark) {
    if (!FileExists(path)) return;
    FileStream s(path, "rb");
    while (s.Remaining() > 0) {
        // A zero byte closes the pack. A record is this marker, a four-byte index, a four-byte
        // size and the data, so a record at 0 with size 100 has its data at 9 and the next record
        // starts at 109.
        if (!s.ReadByte()) break;
        int32_t index = s.ReadInt();
        int32_t size = s.ReadSize();
        uint32_t offset = static_cast<uint32_t>(s.Tell());
        // Skipping before the index test keeps the walk in step even when the record is ignored.
        s.Skip(size);
        if (index >= 0 && index < static_cast<int32_t>(table.size()) && table[index]) mark(*table[index], offset);
    }
}

}  // namespace

Data::Data() {
    // For now this holds only the parent folder. PrepareUserFolder builds on it and then replaces
    // it with the path of the save file, so that method is to run once per object.
    savePath = LocalAppDataFolder();
    packed = FileExists(kPackedPath);
    dataPath = packed ? kPackedPath : kUnpackedPath;
}

// Without these calls the members would be destroyed in reverse order of declaration, starting
// with guis. The picture is not owned and is left alone.
Data::~Data() {
    // The order records are released in.
    images.clear();
    sounds.clear();
    waves.clear();
    fonts.clear();
    cursors.clear();
    tiles.clear();
    objects.clear();
    collisions.clear();
    particles.clear();
    levels.clear();
    guis.clear();
}

// A variable that is set but empty counts as unset.
std::string Data::LocalAppDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share";
    return ".";
}

// The names come from the data file and become part of a path, so separators are dropped rather
// than replaced: "a/b" gives "ab", and "../" shrinks to ".." and yields the fallback.
std::string Data::SafeComponent(const std::string& name, const char* fallback) {
    std::string out;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') continue;
        out += c;
    }
    if (out.empty() || out == "." || out == "..") return fallback;
    return out;
}

bool Data::Init() {
    // This sets the log path, so it must come before the first LogLine. False here means the data
    // file is absent; a user folder that cannot be written still gives true.
    if (!PrepareUserFolder()) return false;
    Console::LogLine("Initialization data...");
    LoadAll();
    applyImagePack(kGraphicsPack);
    // Applied after the graphics pack, so an image listed in both takes its offset from the
    // language pack.
    applyImagePack(kLanguagePack);
    applyWavePack();
    Console::LogLine("Init data successfully");
    return true;
}

bool Data::PrepareUserFolder() {
    if (!FileExists(dataPath)) {
        // There is no log yet: say on stderr what was looked for.
        std::fprintf(stderr, "Data file not found [%s] or [%s]\n", kPackedPath, kUnpackedPath);
        return false;
    }
    FileStream s(dataPath, "rb");
    // The size does not count its own four bytes, which is why 4 is taken from the position below.
    // Two names of 8 characters take 9 bytes each with their length bytes, so they need a header
    // size of at least 18.
    int32_t headerSize = s.ReadSize();
    std::string folder = SafeComponent(s.ReadString(), "Murkwell");
    std::string saveName = SafeComponent(s.ReadString(), "Save.dat");
    // The two texts belong to the header.
    s.Require(s.Tell() - 4 <= headerSize);

    // The local folder may not exist yet: make each level of it.
    std::string base = savePath;
    // Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 keeps a leading
    // slash from giving an empty path.
    for (size_t i = 1; i <= base.size(); ++i)
        if (i == base.size() || base[i] == '/') ::mkdir(base.substr(0, i).c_str(), 0755);
    userFolder = base + "/" + folder + "/";
    ::mkdir(userFolder.c_str(), 0755);
    consolePath = userFolder + "Console.txt";
    savePath = userFolder + saveName;
    struct stat made;
    // The mkdir results are ignored because a folder that already exists makes them fail too. This
    // test decides whether the folder can be used.
    if (::stat(userFolder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) || ::access(userFolder.c_str(), W_OK) != 0) {
        // The game still runs; the player must learn that nothing will keep.
        Console::SetLogPath("");
        Console::Warn("Can't make the user folder [%s]: no log and no save file can be written", userFolder.c_str());
        return true;
    }
    // Log lines are appended, so the previous run's file has to go first for the log to hold this
    // run alone.
    std::remove(consolePath.c_str());
    Console::SetLogPath(consolePath);
    return true;
}

// The sections have no directory of their own: each starts where the one before it ended. The
// order of the reads below is therefore the file format and cannot be changed freely.
void Data::LoadAll() {
    FileStream s(dataPath, "rb");
    int32_t headerSize = s.ReadSize();
    s.Skip(headerSize);

    int32_t groups = s.ReadCount(1);
    groupNames.clear();
    groupNames.reserve(static_cast<size_t>(groups));
    for (int32_t i = 0; i < groups; ++i) groupNames.push_back(s.ReadString());
    s.Require(true);

    readTable(s, images);
    Console::LogLine(" - loaded images data");

    // The wave table has no present bytes: every slot is filled.
    int32_t n = s.ReadCount(4);
    waves.clear();
    waves.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) waves.push_back(std::make_unique<Wave>(readBlockOffset(s)));
    Console::LogLine(" - loaded waves data");

    readTable(s, sounds);
    Console::LogLine(" - loaded sounds data");
    readTable(s, fonts);
    Console::LogLine(" - loaded fonts data");
    readTable(s, cursors);
    Console::LogLine(" - loaded cursors data");
    readTable(s, tiles);
    Console::LogLine(" - loaded tiles data");
    readTable(s, objects);
    Console::LogLine(" - loaded objects data");
    readTable(s, collisions);
    Console::LogLine(" - loaded collisions data");
    readTable(s, particles);
    Console::LogLine(" - loaded particles data");

    // Only the offsets are kept for these three blocks; OpenStreamAt can open a stream at them
    // later.
    inputBlock = readBlockOffset(s);
    gameScriptBlock = readBlockOffset(s);
    levelScriptBlock = readBlockOffset(s);

    // In an unpacked layout both tables stay empty, and openNamed goes to the loose files instead.
    if (packed) {
        readNamedBlocks(s, levels);
        Console::LogLine(" - loaded levels pack data");
        readNamedBlocks(s, guis);
        Console::LogLine(" - loaded gui pack data");
    }
}

void Data::applyImagePack(const char* path) {
    applyPack(path, images, [](Image& image, uint32_t offset) {
        image.inPack = true;
        image.packOffset = offset;
    });
}

void Data::applyWavePack() {
    applyPack(kSoundPack, waves, [](Wave& wave, uint32_t offset) {
        wave.inSoundPack = true;
        wave.packOffset = offset;
    });
}

// Each successful call adds one to useCount, which ReleaseImages and RestoreImages use to pick the
// images in use. The image is not loaded here.
Image* Data::GetImage(int32_t index) {
    Image* image = lookup(images, index, "Image");
    if (image) ++image->useCount;
    return image;
}

Wave* Data::GetWave(int32_t index) {
    Wave* wave = lookup(waves, index, "Wave");
    if (wave) ++wave->useCount;
    return wave;
}

Sound* Data::GetSound(int32_t index) { return lookupAndLoad(sounds, index, "Sound"); }

Font* Data::GetFont(int32_t index) { return lookupAndLoad(fonts, index, "Font"); }

CursorData* Data::GetCursorData(int32_t index) { return lookupAndLoad(cursors, index, "CursorData"); }

TileData* Data::GetTileData(int32_t index) { return lookupAndLoad(tiles, index, "TileData"); }

ObjectData* Data::GetObjectData(int32_t index) { return lookupAndLoad(objects, index, "ObjectData"); }

CollisionData* Data::GetCollisionData(int32_t index) { return lookupAndLoad(collisions, index, "CollisionData"); }

ParticleData* Data::GetParticleData(int32_t index) { return lookupAndLoad(particles, index, "ParticleData"); }

GuiData* Data::FindGui(const std::string& name) { return findNamed(guis, name, "gui"); }

LevelData* Data::FindLevel(const std::string& name) { return findNamed(levels, name, "level"); }

// Each call opens its own file handle, so several streams can be read side by side without moving
// each other's position. The caller owns the stream.
std::unique_ptr<FileStream> Data::OpenStreamAt(uint32_t offset) {
    auto s = std::make_unique<FileStream>(dataPath, "rb");
    s->Seek(static_cast<int32_t>(offset), 0);
    return s;
}

// A named file: its block in a packed data file, else the loose file.
template <class T>
std::unique_ptr<FileStream> Data::openNamed(std::vector<std::unique_ptr<T>>& table, const std::string& folder,
                                            const std::string& name, const char* kind) {
    // Null comes back only for a name absent from a packed file. A loose file that is absent is
    // fatal instead, because the FileStream constructor reports it through Console::Error.
    std::unique_ptr<FileStream> s;
    if (packed) {
        if (T* entry = findNamed(table, name, kind)) s = OpenStreamAt(entry->blockOffset);
    } else {
        s = std::make_unique<FileStream>(folder + name, "rb");
    }
    if (!s) Console::Print("Can't load %s with file[%s]", kind, name.c_str());
    return s;
}

std::unique_ptr<FileStream> Data::OpenGuiStream(const std::string& name) {
    return openNamed(guis, guiFolder, name, "gui");
}

std::unique_ptr<FileStream> Data::OpenLevelStream(const std::string& name) {
    return openNamed(levels, levelFolder, name, "level");
}

std::unique_ptr<FileStream> Data::OpenSaveRecord(const std::string& name, int32_t* recordEnd) {
    // The save file is the player's own data: a damaged one is not fatal.
    if (!FileExists(savePath)) return nullptr;
    auto s = std::make_unique<FileStream>(savePath, "rb");
    const int32_t size = s->size;
    int32_t start = 0;
    // A record starts with the absolute offset of the next one, then a length byte and the
    // scrambled name. Fewer than four bytes left cannot hold that offset, so the walk stops.
    while (start < size && size - start >= 4) {
        s->Seek(start, 0);
        int32_t next = s->ReadInt();
        int32_t namePosition = s->Tell();
        uint8_t n = s->ReadByte();
        // Tested by hand, since Require would end the program over a damaged save.
        if (s->Failed() || n > s->Remaining()) return nullptr;
        std::vector<uint8_t> stored = s->ReadBytes(n);
        std::string storedName(stored.begin(), stored.end());
        if (!storedName.empty()) FileStream::Scramble(&storedName[0], static_cast<int32_t>(storedName.size()));
        if (storedName == name) {
            // Goes back to the length byte, so the caller reads the name again before the value.
            // For a record at 0 whose next offset is 40, the stream is left at 4 and recordEnd
            // gets 40.
            s->Seek(namePosition, 0);
            if (recordEnd) *recordEnd = next;
            return s;
        }
        // Without this test a record pointing at itself or backwards would keep the loop going
        // forever.
        if (next <= start) return nullptr;
        start = next;
    }
    return nullptr;
}

void Data::DeleteSaveFile() { std::remove(savePath.c_str()); }

// RestoreImages selects by the same useCount test, so the counts must stand between the two calls
// for the same images to come back. The picture pointer must be null or still alive in both.
void Data::ReleaseImages() {
    for (auto& image : images)
        if (image && image->useCount > 0) image->Release();
    if (picture) picture->Release();
}

void Data::RestoreImages() {
    for (auto& image : images)
        if (image && image->useCount > 0) image->Reload();
    // A picture has no record: it is rebuilt from its own file.
    if (picture) picture->LoadPicture(picture->file);
}
