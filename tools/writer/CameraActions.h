#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"
#include "writer/SystemActions.h"

// The set-camera record: the setters' form under its own kind.
namespace writer::camera {

enum Kind : int32_t { kSetCamera = 11 };

enum Command : int32_t { kTarget = 0, kSnap = 1, kCellBounds = 2, kMode = 3 };

inline Bytes SetCamera(int32_t command, const std::vector<std::string>& arguments) {
    return system::Setter(kSetCamera, command, arguments);
}
// object: an object reference ("n", "o", "t" or an id).
inline Bytes Target(const std::string& object) { return SetCamera(kTarget, {object}); }
inline Bytes Snap() { return SetCamera(kSnap, {}); }
inline Bytes CellBounds(const std::string& firstCol, const std::string& firstRow, const std::string& lastCol,
                        const std::string& lastRow) {
    return SetCamera(kCellBounds, {firstCol, firstRow, lastCol, lastRow});
}
// mode: read by its first letter ("a", "c", "h", "p").
inline Bytes Mode(const std::string& mode) { return SetCamera(kMode, {mode}); }

}  // namespace writer::camera
