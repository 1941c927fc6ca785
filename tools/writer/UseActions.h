#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the controls that use objects and items, look around and raise
// an event on a key press.
namespace writer::use {

enum Kind : int32_t {
    kInput = 77,
    kUseObject = 89,
    kUseItem = 90,
    kLookAround = 111,
};

inline Bytes UseObject(int32_t group, const std::string& input, const std::string& object = "t") {
    Bytes b = ActionRecord(kUseObject);
    b.text(object).i32(group).text(input);
    return b;
}
// match: the variable an item and a target must hold with equal values.
inline Bytes UseItem(int32_t itemGroup, int32_t targetGroup, const std::string& inventory, const std::string& match,
                     const std::string& input, const std::string& object = "t") {
    Bytes b = ActionRecord(kUseItem);
    b.text(object).i32(itemGroup).i32(targetGroup).text(inventory).text(match).text(input);
    return b;
}
// The switch variable comes before the distance in the record.
inline Bytes LookAround(const std::string& switchVar, int32_t distance, const std::string& hold,
                        const std::string& left, const std::string& right, const std::string& up,
                        const std::string& down, const std::string& object = "t") {
    Bytes b = ActionRecord(kLookAround);
    b.text(object).text(switchVar).i32(distance).text(hold).text(left).text(right).text(up).text(down);
    return b;
}
inline Bytes Input(const std::string& input, const std::string& event, const std::string& object = "t") {
    Bytes b = ActionRecord(kInput);
    b.text(object).text(input).text(event);
    return b;
}

}  // namespace writer::use
