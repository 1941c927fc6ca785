#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// The save file and the records of the save and load actions. The texts of
// the save file are scrambled with the engine's byte, which callers pass in
// (FileStream::kScrambleByte): it is kept in one place only.
namespace writer::save {

enum Kind : int32_t {
    kSaveVar = 14,
    kLoadVar = 43,
};

inline Bytes SaveVar(const std::string& name, bool append) {
    Bytes b = ActionRecord(kSaveVar);
    b.text(name).i32(append ? 1 : 0);
    return b;
}
inline Bytes LoadVar(const std::string& name) { return ActionRecord(kLoadVar).text(name); }

// A saved variable: name (scope character first), value, sub-variables.
struct Tree {
    std::string name;
    std::string value;
    std::vector<Tree> subs;
};

// A scrambled text: u8 length, then the bytes combined with the byte.
inline Bytes& ScrambledText(Bytes& b, const std::string& text, uint8_t scramble) {
    size_t n = text.size() > 255 ? 255 : text.size();
    b.u8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) b.u8(static_cast<uint8_t>(static_cast<uint8_t>(text[i]) ^ scramble));
    return b;
}

inline Bytes& TreeField(Bytes& b, const Tree& tree, uint8_t scramble) {
    ScrambledText(b, tree.name, scramble);
    ScrambledText(b, tree.value, scramble);
    b.i32(static_cast<int32_t>(tree.subs.size()));
    for (const auto& sub : tree.subs) TreeField(b, sub, scramble);
    return b;
}

// Records back to back, each led by the offset of its end.
inline Bytes SaveFileBytes(const std::vector<Tree>& records, uint8_t scramble) {
    Bytes file;
    for (const auto& tree : records) {
        Bytes body;
        TreeField(body, tree, scramble);
        file.i32(static_cast<int32_t>(file.size() + 4 + body.size()));
        file.raw(body);
    }
    return file;
}

}  // namespace writer::save
