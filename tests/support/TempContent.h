#pragma once
#include <string>

// A temporary working directory for one test: it holds "Content/" and the
// data-home folder, becomes the working directory, and is removed afterwards.
// XDG_DATA_HOME points into it so the user folder and the log land there too.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& root() const { return root_; }
    // A path under the working directory ("Content/Data.mwx").
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }
    // The data-home folder (what XDG_DATA_HOME names).
    std::string dataHome() const { return root_ + "/home"; }
    // The user folder for a given folder name, with a trailing "/".
    std::string userFolder(const std::string& name) const { return dataHome() + "/" + name + "/"; }

    bool exists(const std::string& relative) const;
    std::string read(const std::string& fullPath) const;
    void write(const std::string& relative, const std::string& bytes) const;

private:
    std::string root_;
    std::string oldCwd_;
};
