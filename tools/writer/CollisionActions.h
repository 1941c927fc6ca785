#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the per-frame collision actions: with the level's collision
// grid and with the objects of the acting object's collide groups.
namespace writer::collision {

enum Kind : int32_t {
    kUpdateCollideWorld = 1,
    kUpdateCollideObject = 4,
};

// Which events new contacts with the grid raise.
enum WorldEvents : int32_t {
    kEventsNone = 0,
    kEventsAny = 1,     // "onCollisionWorld"
    kEventsAxis = 2,    // "onCollisionWorldH" / "V"
    kEventsSide = 3,    // "onCollisionWorldL" / "R" / "U" / "D"
    kEventsGround = 4,  // "onCollisionGround"
};

inline Bytes UpdateCollideWorld(int32_t events, const std::string& object = "t") {
    Bytes b = ActionRecord(kUpdateCollideWorld);
    b.text(object).i32(events);
    return b;
}
inline Bytes UpdateCollideObject(const std::string& object = "t") {
    return ActionRecord(kUpdateCollideObject).text(object);
}

}  // namespace writer::collision
