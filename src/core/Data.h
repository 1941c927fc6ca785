#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataBase.h"

class FileStream;
class Image;
class Wave;
class Sound;
class Font;
class CursorData;
class TileData;
class ObjectData;
class CollisionData;
class ParticleData;

// A named level or GUI file inside a packed data file.
class LevelData : public DataBase {
public:
    explicit LevelData(std::string levelName) : name(std::move(levelName)) {}
    std::string name;
};

class GuiData : public DataBase {
public:
    explicit GuiData(std::string guiName) : name(std::move(guiName)) {}
    std::string name;
};

// The content registry: finds the user folder, reads the data file's tables,
// applies the overlay packs and hands out resources by index.
class Data {
public:
    static constexpr const char* kPackedPath = "Content/Data.mwx";
    static constexpr const char* kUnpackedPath = "Content/Data/Data.mw";
    static constexpr const char* kGuiFolder = "Content/Data/Gui/";
    static constexpr const char* kLevelFolder = "Content/Data/Levels/";
    static constexpr const char* kGraphicsPack = "Content/Graphics.mwx";
    static constexpr const char* kLanguagePack = "Content/Language.mwx";
    static constexpr const char* kSoundPack = "Content/Sound.mwx";

    Data();
    virtual ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // False when there is no data file: the start-up ends.
    bool Init();
    bool PrepareUserFolder();
    void LoadAll();

    Image* GetImage(int32_t index);
    Wave* GetWave(int32_t index);
    Sound* GetSound(int32_t index);
    Font* GetFont(int32_t index);
    CursorData* GetCursorData(int32_t index);
    TileData* GetTileData(int32_t index);
    ObjectData* GetObjectData(int32_t index);
    CollisionData* GetCollisionData(int32_t index);
    ParticleData* GetParticleData(int32_t index);

    GuiData* FindGui(const std::string& name);
    LevelData* FindLevel(const std::string& name);
    std::unique_ptr<FileStream> OpenStreamAt(uint32_t offset);
    std::unique_ptr<FileStream> OpenGuiStream(const std::string& name);
    std::unique_ptr<FileStream> OpenLevelStream(const std::string& name);

    // The save file's record whose variable has exactly this stored name
    // (the first one, when a name was appended twice), positioned at that
    // name; null when there is no save file or no such record. A record end
    // that does not move forward, or a name cut short, ends the search.
    // recordEnd, when given, receives the end the record claims.
    std::unique_ptr<FileStream> OpenSaveRecord(const std::string& name, int32_t* recordEnd = nullptr);
    void DeleteSaveFile();

    // Around a device reset.
    void ReleaseImages();
    void RestoreImages();

    // The local application-data folder: $XDG_DATA_HOME, else
    // $HOME/.local/share, else the working directory.
    static std::string LocalAppDataFolder();
    // One safe path component: no separator, not "." or "..", not empty.
    static std::string SafeComponent(const std::string& name, const char* fallback);

    std::string savePath;     // the user folder, then the save file in it
    std::string consolePath;  // "Console.txt" in the user folder
    std::string userFolder;   // the user folder itself, with a trailing "/"
    bool packed = false;
    std::string dataPath;
    std::string guiFolder = kGuiFolder;
    std::string levelFolder = kLevelFolder;

    std::vector<std::string> groupNames;
    uint32_t inputBlock = 0;
    uint32_t gameScriptBlock = 0;
    uint32_t levelScriptBlock = 0;

    // Tables; a slot may be null (an absent entry).
    std::vector<std::unique_ptr<Image>> images;
    Image* picture = nullptr;  // the slideshow's current picture, not owned
    std::vector<std::unique_ptr<Wave>> waves;
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<std::unique_ptr<CursorData>> cursors;
    std::vector<std::unique_ptr<TileData>> tiles;
    std::vector<std::unique_ptr<ObjectData>> objects;
    std::vector<std::unique_ptr<CollisionData>> collisions;
    std::vector<std::unique_ptr<ParticleData>> particles;
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<std::unique_ptr<GuiData>> guis;

    int32_t groupCount() const { return static_cast<int32_t>(groupNames.size()); }

private:
    template <class T>
    std::unique_ptr<FileStream> openNamed(std::vector<std::unique_ptr<T>>& table, const std::string& folder,
                                          const std::string& name, const char* kind);
    void applyImagePack(const char* path);
    void applyWavePack();
};
