#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Binary reader and writer over one open file, little-endian. Content files are
// outside input: a read past the end gives zero (or an empty text) and marks the
// stream failed; the checked readers end with "Corrupt file [%s]" instead.
class FileStream {
public:
    // Opening a file that cannot be opened is fatal: "File not found [%s]".
    FileStream(const std::string& path, const char* mode);
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    bool IsEof() const { return eof_; }
    int32_t Tell() const;
    void Seek(int32_t offset, int32_t origin);

    uint8_t ReadBool() { return ReadByte(); }
    uint8_t ReadByte();
    uint16_t ReadUShort();
    int32_t ReadInt();
    uint32_t ReadUInt();
    float ReadFloat();
    // n bytes; a block that runs past the end reads as nothing.
    std::vector<uint8_t> ReadBytes(int32_t n);
    // A text; one cut short by the end of the file reads as empty.
    std::string ReadString();
    std::string ReadScrambledString();
    // Fixed fields keep their first capacity - 1 bytes; the rest is consumed.
    void ReadStringInto(char* buffer, size_t capacity);
    void ReadScrambledStringInto(char* buffer, size_t capacity);
    template <size_t N> void ReadStringInto(char (&buffer)[N]) { ReadStringInto(buffer, N); }
    template <size_t N> void ReadScrambledStringInto(char (&buffer)[N]) { ReadScrambledStringInto(buffer, N); }

    void WriteByte(uint8_t value);
    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteBytes(const void* buffer, int32_t n);
    void WriteString(const std::string& text);
    void WriteScrambledString(const std::string& text);

    // The save file's scrambler: its own inverse.
    static void Scramble(char* bytes, int32_t n);
    static constexpr uint8_t kScrambleByte = 0x6D;  // never change once saves exist

    // Checks for content read from this stream. Each ends with
    // "Corrupt file [path]" when the file cannot hold what it claims.
    int32_t Remaining() const;
    bool Failed() const { return failed_; }
    // An i32 count of items each taking at least minBytesEach bytes; a count of
    // 0 or below reads as 0.
    int32_t ReadCount(int32_t minBytesEach);
    // An i32 size of a block that must lie inside the file.
    int32_t ReadSize();
    // Moves forward n bytes, which must lie inside the file.
    void Skip(int32_t n);
    // Skips up to this long read through the buffer; longer ones seek.
    static constexpr int32_t kShortSkip = 4096;
    // Ends with the corrupt-file line when the condition is false or a read
    // went past the end.
    void Require(bool condition);
    [[noreturn]] void Corrupt() const;

    const std::string& Path() const { return path_; }

    int32_t size = 0;

private:
    bool readRaw(void* out, size_t n);

    FILE* file_ = nullptr;
    std::string path_;
    bool eof_ = false;
    bool failed_ = false;
};

// Counts how deep a recursive reader is inside itself while it lives: a file
// nesting records deeper than the limit is corrupt instead of running the
// reader out of stack.
class NestedRead {
public:
    NestedRead(const FileStream& stream, int32_t& depth, int32_t limit) : depth_(depth) {
        if (depth_ >= limit) stream.Corrupt();
        ++depth_;
    }
    ~NestedRead() { --depth_; }
    NestedRead(const NestedRead&) = delete;
    NestedRead& operator=(const NestedRead&) = delete;

private:
    int32_t& depth_;
};

bool FileExists(const std::string& path);
bool StrEquals(const char* a, const char* b);
bool StrEqualsIgnoringFirst(const char* a, const char* b);
int32_t StrLength(const char* text);
// Copies at most capacity - 1 bytes and terminates.
void StrCopy(char* destination, size_t capacity, const char* source);
template <size_t N> void StrCopy(char (&destination)[N], const char* source) { StrCopy(destination, N, source); }

// Decimal conversions that saturate to 32 bits, as the scripts expect of atoi.
int32_t ParseInt(const char* text);
float ParseFloat(const char* text);
// Toward zero, saturating where an int has no room; NaN gives 0. Inline:
// the grid queries convert positions with it several times an object a frame.
inline int32_t TruncateToInt(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}
// Writes the decimal text of value; returns the buffer.
char* IntToText(int32_t value, char* buffer, size_t capacity);
std::string IntToText(int32_t value);

// Content paths may use "\" or "/"; the host wants "/".
std::string NormalizePath(const std::string& path);
