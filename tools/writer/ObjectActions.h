#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the one-shot object actions: removal, taking an update out,
// clearing, waiting for an animation, attaching, detaching and groups.
// Object fields are object references ("n", "o", "t" or an id).
namespace writer::object {

enum Kind : int32_t {
    kRemove = 12,
    kRemoveUpdate = 17,
    kGroup = 59,
    kClearObject = 67,
    kWaitEndAnim = 68,
    kAttach = 113,
    kDettach = 114,
};

inline Bytes Remove(const std::string& object) { return ActionRecord(kRemove).text(object); }
inline Bytes RemoveUpdate(const std::string& object, int32_t code) {
    return ActionRecord(kRemoveUpdate).text(object).i32(code);
}
// mode: 0 all, 1 queue, 2 updates, 3 behaviour, 4 motion, 5 contacts.
inline Bytes ClearObject(const std::string& object, int32_t mode) {
    return ActionRecord(kClearObject).text(object).i32(mode);
}
inline Bytes WaitEndAnim(const std::string& object) { return ActionRecord(kWaitEndAnim).text(object); }
inline Bytes Attach(const std::string& parent, const std::string& child, int32_t offsetX, int32_t offsetY) {
    Bytes b = ActionRecord(kAttach);
    b.text(parent).text(child).i32(offsetX).i32(offsetY);
    return b;
}
inline Bytes Dettach(const std::string& parent, const std::string& child) {
    Bytes b = ActionRecord(kDettach);
    b.text(parent).text(child);
    return b;
}
// operation: 0 add, 1 remove.
inline Bytes Group(const std::string& object, int32_t operation, int32_t group) {
    Bytes b = ActionRecord(kGroup);
    b.text(object).i32(operation).i32(group);
    return b;
}

}  // namespace writer::object
