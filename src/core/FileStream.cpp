/*
 * Reads and writes binary files made of little-endian numbers, length-prefixed strings and raw
 * blocks, with small text and path helpers at the end. Reads pass through readRaw, which turns a
 * short read into zeros and sets failed_. Seek clears eof_ but not failed_, so a caller can read
 * several values and check them once with Require. ReadCount, ReadSize and Skip compare against
 * Remaining before anything is allocated or passed over, and a bad value ends in Corrupt, which is
 * fatal.
 */
#include "core/FileStream.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/Console.h"

namespace {

// A folder opens like a file here but reads nothing; it is no file.
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// A folder or a failed open ends in Console::Error, which does not return, so the other methods
// use file_ without testing it.
FileStream::FileStream(const std::string& path, const char* mode) : path_(NormalizePath(path)) {
    if (!isFolder(path_)) file_ = std::fopen(path_.c_str(), mode);
    if (!file_) Console::Error("File not found [%s]", path.c_str());
    std::fseek(file_, 0, SEEK_END);
    long end = std::ftell(file_);
    // Positions are 32-bit throughout, so a larger file is treated as ending at INT32_MAX. The
    // size is taken once, at opening, and writes do not update it.
    size = end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end < 0 ? 0 : end);
    std::fseek(file_, 0, SEEK_SET);
}

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

int32_t FileStream::Tell() const { return static_cast<int32_t>(std::ftell(file_)); }

// Origin 1 counts from the current position and 2 from the end; other values count from the start.
void FileStream::Seek(int32_t offset, int32_t origin) {
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    std::fseek(file_, offset, whence);
    eof_ = false;
}

bool FileStream::readRaw(void* out, size_t n) {
    size_t got = std::fread(out, 1, n, file_);
    if (got == n) return true;
    // A value cut short by the end of the file reads as zero, not as a part.
    std::memset(out, 0, n);
    eof_ = true;
    failed_ = true;
    return false;
}

uint8_t FileStream::ReadByte() {
    uint8_t b = 0;
    readRaw(&b, 1);
    return b;
}

uint16_t FileStream::ReadUShort() {
    uint8_t b[2];
    readRaw(b, 2);
    // The low byte comes first: 0x34 then 0x12 gives 0x1234.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t FileStream::ReadUInt() {
    uint8_t b[4];
    readRaw(b, 4);
    // The casts come before the shifts because a byte of 128 or more moved up 24 places would not
    // fit a signed int.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

int32_t FileStream::ReadInt() { return static_cast<int32_t>(ReadUInt()); }

float FileStream::ReadFloat() {
    uint32_t bits = ReadUInt();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::vector<uint8_t> FileStream::ReadBytes(int32_t n) {
    if (n <= 0) return {};
    // Never allocate more than the file can still give: a block that runs past
    // the end reads as nothing, and the stream is at its end.
    if (n > Remaining()) {
        Seek(0, 2);
        eof_ = true;
        failed_ = true;
        return {};
    }
    std::vector<uint8_t> out(static_cast<size_t>(n));
    if (!readRaw(out.data(), out.size())) return {};
    return out;
}

// The length byte limits a string to 255 bytes. One cut short by the end of the file comes back
// empty, with failed_ set.
std::string FileStream::ReadString() {
    uint8_t n = ReadByte();
    std::string s(n, '\0');
    if (n && !readRaw(&s[0], n)) return {};
    return s;
}

std::string FileStream::ReadScrambledString() {
    std::string s = ReadString();
    if (!s.empty()) Scramble(&s[0], static_cast<int32_t>(s.size()));
    return s;
}

void FileStream::ReadStringInto(char* buffer, size_t capacity) {
    std::string s = ReadString();
    // The stream moves past the whole string even when the buffer keeps less. StrCopy also stops
    // at the first zero byte.
    StrCopy(buffer, capacity, s.c_str());
}

void FileStream::ReadScrambledStringInto(char* buffer, size_t capacity) {
    std::string s = ReadScrambledString();
    // Without this test capacity - 1 would wrap to a huge value. The string has been consumed from
    // the stream by then.
    if (capacity == 0) return;
    // A scrambled text may hold a zero byte; keep what fits.
    size_t n = s.size() < capacity - 1 ? s.size() : capacity - 1;
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
}

void FileStream::WriteByte(uint8_t value) { std::fwrite(&value, 1, 1, file_); }

void FileStream::WriteInt(int32_t value) {
    // Shifting an unsigned copy fixes the byte order on any machine: 0x01020304 is written as 04
    // 03 02 01.
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    std::fwrite(b, 1, 4, file_);
}

void FileStream::WriteFloat(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt(bits);
}

void FileStream::WriteBytes(const void* buffer, int32_t n) {
    if (n > 0) std::fwrite(buffer, 1, static_cast<size_t>(n), file_);
}

void FileStream::WriteString(const std::string& text) {
    // The length must fit one byte, so longer text is cut to 255.
    size_t n = text.size() > 255 ? 255 : text.size();
    WriteByte(static_cast<uint8_t>(n));
    WriteBytes(text.data(), static_cast<int32_t>(n));
}

void FileStream::WriteScrambledString(const std::string& text) {
    std::string copy = text.substr(0, 255);
    if (!copy.empty()) Scramble(&copy[0], static_cast<int32_t>(copy.size()));
    WriteByte(static_cast<uint8_t>(copy.size()));
    WriteBytes(copy.data(), static_cast<int32_t>(copy.size()));
}

// XOR with a fixed byte is its own inverse, so the same call scrambles and unscrambles. It works
// in place and keeps the length.
void FileStream::Scramble(char* bytes, int32_t n) {
    for (int32_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(bytes[i] ^ kScrambleByte);
}

int32_t FileStream::Remaining() const {
    int32_t pos = Tell();
    return pos < 0 || pos > size ? 0 : size - pos;
}

// A negative count reads as an empty table, whereas ReadSize treats a negative size as corrupt.
// The product is 64-bit because a count of 1,000,000,000 at 5 bytes each would overflow 32 bits.
int32_t FileStream::ReadCount(int32_t minBytesEach) {
    int32_t n = ReadInt();
    Require(!failed_);
    if (n <= 0) return 0;
    if (minBytesEach > 0) Require(static_cast<int64_t>(n) * minBytesEach <= Remaining());
    return n;
}

int32_t FileStream::ReadSize() {
    int32_t n = ReadInt();
    Require(!failed_ && n >= 0 && n <= Remaining());
    return n;
}

void FileStream::Skip(int32_t n) {
    Require(n >= 0 && n <= Remaining());
    // A seek is a system call even when it lands inside the buffer; a short
    // skip (a record passed over in a table, a header field) reads through
    // the buffer instead, which costs at most the refill the next read would.
    if (n > kShortSkip) {
        Seek(n, 1);
        return;
    }
    char passed[kShortSkip];
    // Here n is between 0 and kShortSkip, so it fits the buffer; zero reads nothing and succeeds.
    readRaw(passed, static_cast<size_t>(n));
}

// An earlier short read fails this too, which is what makes Require(true) a useful check after a
// run of reads.
void FileStream::Require(bool condition) {
    if (!condition || failed_) Corrupt();
}

void FileStream::Corrupt() const { Console::Error("Corrupt file [%s]", path_.c_str()); }

// The test is a real open for reading, so a file without read permission counts as absent.
bool FileExists(const std::string& path) {
    std::string normal = NormalizePath(path);
    if (isFolder(normal)) return false;
    FILE* f = std::fopen(normal.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool StrEquals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool StrEqualsIgnoringFirst(const char* a, const char* b) {
    size_t la = std::strlen(a), lb = std::strlen(b);
    if (la != lb) return false;
    // Two empty texts, or two of one character, match whatever that character is: "a" equals "b"
    // here, and "Xab" equals "Yab".
    if (la <= 1) return true;
    return std::memcmp(a + 1, b + 1, la - 1) == 0;
}

int32_t StrLength(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

void StrCopy(char* destination, size_t capacity, const char* source) {
    if (capacity == 0) return;
    size_t n = std::strlen(source);
    // Cuts to leave room for the closing zero: a capacity of 4 turns "Save" into "Sav".
    if (n > capacity - 1) n = capacity - 1;
    std::memcpy(destination, source, n);
    destination[n] = '\0';
}

int32_t ParseInt(const char* text) {
    // atoi's reading: leading blanks, an optional sign, then digits.
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Holding the value at 2147483648 after each digit keeps a long run of digits from
        // overflowing 64 bits, yet still lets -2147483648 through. "99999999999" ends as
        // INT32_MAX, and with a minus sign as INT32_MIN.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Text after the number is ignored, and text with no number gives 0.
float ParseFloat(const char* text) {
    errno = 0;
    double d = std::strtod(text, nullptr);
    return static_cast<float>(d);
}

// Twelve bytes hold any value: "-2147483648" is 11 characters plus the zero. A smaller buffer gets
// a cut text.
char* IntToText(int32_t value, char* buffer, size_t capacity) {
    std::snprintf(buffer, capacity, "%d", value);
    return buffer;
}

std::string IntToText(int32_t value) { return std::to_string(value); }

// A backslash is an ordinary file name character on POSIX systems, so paths written with it would
// not be split into folders.
std::string NormalizePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}
