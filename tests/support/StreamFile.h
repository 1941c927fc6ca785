#pragma once
#include <memory>
#include <string>

#include "core/FileStream.h"
#include "writer/Bytes.h"

// Writes bytes to a file in the working directory and opens a reading stream
// on it: for readers that take a FileStream. Use inside a TempContent.
inline std::unique_ptr<FileStream> OpenBytes(const writer::Bytes& bytes, const std::string& name = "stream.bin") {
    writer::WriteFile(name, bytes.data);
    return std::make_unique<FileStream>(name, "rb");
}
