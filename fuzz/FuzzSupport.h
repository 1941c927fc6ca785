#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Data.h"
#include "core/Globals.h"

class Game;

// Shared set-up of the fuzz targets. Every target runs its loader on files in
// a private working folder, and a fatal error ends only the current input.
namespace fuzz {

// Thrown by the fatal-error hook; each target catches it around its loader.
struct FatalError {};

// Called from LLVMFuzzerInitialize: turns the paths on the fuzzer's command
// line into absolute ones (the target works in its own folder) and keeps
// crash files in the folder it was started from.
void Initialize(int* argc, char*** argv);

// Makes the private working folder (with "Content/" and the data home),
// enters it and installs the hook. Each target calls it at the start of every
// input; only the first call does anything, so a -jobs parent that never runs
// an input makes no folder. True on that first call, when a target writes
// the files that stay the same for every input.
bool Setup();

// The working folder made by Setup.
const std::string& Root();

// Writes bytes to a file under the working folder, making its parents.
void WriteFile(const std::string& relative, const uint8_t* data, size_t size);
void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes);
void RemoveFile(const std::string& relative);

// Gives the scripts of the next input their budget: once they have run so
// many actions, or hold so much more memory than at the start, the input ends
// as a fatal error would. Content that doubles a variable each run, or runs
// thousands of groups each sorting thousands of sub-variables, is no fault
// of the engine but would stall the fuzzer; the engine's own limits stay.
void StartBudget();

// Runs one input through the loader; a fatal error, or a spent budget, ends
// it cleanly.
template <class F>
void Guarded(F&& body) {
    StartBudget();
    try {
        body();
    } catch (const FatalError&) {
    }
}

// A registry that is the program's current one for one input.
class CurrentData {
public:
    CurrentData() { g_data = &data; }
    ~CurrentData() { g_data = nullptr; }
    CurrentData(const CurrentData&) = delete;
    CurrentData& operator=(const CurrentData&) = delete;
    Data data;
};

// Deletes the levels and screens the game's process actions still run, and
// those cut loose from theirs: the game keeps them at exit, but here the next
// input follows, also after a fatal error.
void FreeProcesses(Game& game);

// Runs a clean-up when the scope ends, also when a fatal error unwinds it.
template <class F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F f_;
};

// Splits a fuzz input: a few leading selector bytes, then the file.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t U32() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(Byte()) << shift;
        return value;
    }
    // The next n bytes, fewer at the end.
    std::pair<const uint8_t*, size_t> Take(size_t n) {
        const uint8_t* at = data_ + pos_;
        n = std::min(n, size_ - pos_);
        pos_ += n;
        return {at, n};
    }
    const uint8_t* Rest() const { return data_ + pos_; }
    size_t RestSize() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
