#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace writer {

// A growing little-endian byte buffer: the building block of every content
// format the writer makes.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    // A text: u8 length, then the bytes, no terminator (cut at 255).
    Bytes& text(const std::string& s) {
        size_t n = s.size() > 255 ? 255 : s.size();
        u8(static_cast<uint8_t>(n));
        data.insert(data.end(), s.begin(), s.begin() + static_cast<long>(n));
        return *this;
    }
    Bytes& raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& b) { return raw(b.data(), b.size()); }
    Bytes& raw(const Bytes& b) { return raw(b.data); }
    // An i32 size followed by the block.
    Bytes& block(const Bytes& b) {
        i32(static_cast<int32_t>(b.size()));
        return raw(b);
    }
    size_t size() const { return data.size(); }

    std::vector<uint8_t> data;
};

// Writes bytes to a file, making its parent folders; false on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace writer
