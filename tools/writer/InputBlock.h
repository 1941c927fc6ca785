#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// Devices and codes of a binding pair, as the runtime reads them.
namespace input {
constexpr int32_t kKeyboard = 0;
constexpr int32_t kMouse = 1;
constexpr int32_t kController = 2;
// Mouse: buttons 0-2, then the cursor directions.
constexpr int32_t kMouseLeft = 3, kMouseRight = 4, kMouseUp = 5, kMouseDown = 6;
// Controller: the stick's full deflection; other codes are buttons.
constexpr int32_t kStickLeft = 101, kStickRight = 102, kStickUp = 103, kStickDown = 104;
}  // namespace input

struct InputPair {
    int32_t device;
    int32_t code;
};

// The data file's input binding block: i32 n, then n records of a name, an
// i32 pair count and that many (device, code) pairs.
class InputBlock {
public:
    InputBlock& Add(const std::string& name, const std::vector<InputPair>& pairs);
    Bytes Build() const;

    // One record on its own.
    static Bytes Record(const std::string& name, const std::vector<InputPair>& pairs);

private:
    std::vector<Bytes> records_;
};

}  // namespace writer
