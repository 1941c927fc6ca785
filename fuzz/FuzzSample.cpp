/*
 * Writes the sample game, loads it with the engine's own Data to learn where each block lies, and
 * copies those blocks out of the packed file into Files. Only then is the packed file replaced by
 * loose ones built from the copies. The content paths are relative, so the job runs with root as
 * the working folder.
 */
#include "FuzzSample.h"

#include <cstdio>
#include <filesystem>

#include "core/Data.h"
#include "core/FileStream.h"
#include "writer/Bytes.h"
#include "writer/DataFile.h"
#include "writer/SampleGame.h"

namespace fuzz::sample {
namespace {

// A block of the packed file: its size lies right before its offset.
std::vector<uint8_t> block(FileStream& s, uint32_t offset) {
    // Without four bytes ahead of it there is no room for a size, and the seek would go negative.
    if (offset < 4) return {};
    s.Seek(static_cast<int32_t>(offset) - 4, 0);
    return s.ReadBytes(s.ReadInt());
}

std::string looseName(const std::string& name) { return NormalizePath(name); }

}  // namespace

bool WriteUnpacked(const std::string& root, Files& files) {
    if (!writer::sample::WriteSampleGame(root)) return false;
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(root);
    struct Return {
        std::filesystem::path to;
        ~Return() { std::filesystem::current_path(to); }
    } ret{back};

    {
        Data data;
        if (!data.packed) return false;
        data.LoadAll();
        FileStream s(Data::kPackedPath, "rb");
        // The unpacked form ends after the level script block.
        std::vector<uint8_t> script = block(s, data.levelScriptBlock);
        // An offset of 100 with 20 script bytes gives 120, the length of the unpacked form.
        const uint32_t end = data.levelScriptBlock + static_cast<uint32_t>(script.size());
        s.Seek(0, 0);
        files.packed = s.ReadBytes(s.size);
        s.Seek(0, 0);
        files.data = s.ReadBytes(static_cast<int32_t>(end));
        files.levelScript = std::move(script);
        for (const auto& level : data.levels) files.levels[level->name] = block(s, level->blockOffset);
        for (const auto& gui : data.guis) files.guis[gui->name] = block(s, gui->blockOffset);
    }
    std::remove(Data::kPackedPath);
    bool ok = writer::WriteFile(Data::kUnpackedPath, files.data);
    // The write comes before && so that one failure doesn't skip the files after it.
    for (const auto& [name, bytes] : files.levels) ok = writer::WriteFile(Data::kLevelFolder + looseName(name), bytes) && ok;
    for (const auto& [name, bytes] : files.guis) ok = writer::WriteFile(Data::kGuiFolder + looseName(name), bytes) && ok;
    return ok;
}

}  // namespace fuzz::sample
