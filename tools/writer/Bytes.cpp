/*
 * Puts a finished buffer on disk in one binary write, replacing a file already there.
 */
#include "writer/Bytes.h"

#include <cstdio>
#include <filesystem>

namespace writer {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that it happens even after a short write, and a failed final flush
    // also gives false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace writer
