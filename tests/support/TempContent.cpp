/*
 * Gives a test its own directory tree and moves the whole process into it, so relative paths land
 * there until the destructor moves back and deletes the tree.
 */
#include "support/TempContent.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempContent::TempContent() {
    char pattern[] = "/tmp/murkwell-test-XXXXXX";
    char* dir = mkdtemp(pattern);
    root_ = dir ? dir : "/tmp";
    oldCwd_ = std::filesystem::current_path().string();
    std::filesystem::create_directories(root_ + "/Content");
    std::filesystem::create_directories(root_ + "/home");
    std::filesystem::current_path(root_);
    setenv("XDG_DATA_HOME", (root_ + "/home").c_str(), 1);
}

TempContent::~TempContent() {
    std::error_code ec;
    // Leaves the directory before deleting it, so the process does not stay in a removed folder.
    // The error code keeps a failure from throwing out of the destructor.
    std::filesystem::current_path(oldCwd_, ec);
    std::filesystem::remove_all(root_, ec);
}

bool TempContent::exists(const std::string& relative) const {
    // Absolute paths are tested as given, others under the root. Testing for empty first keeps
    // relative[0] valid.
    return std::filesystem::exists(relative.empty() || relative[0] == '/' ? relative : path(relative));
}

std::string TempContent::read(const std::string& fullPath) const {
    std::ifstream in(fullPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void TempContent::write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p(path(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}
