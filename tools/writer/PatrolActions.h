#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the behaviours that patrol and fly objects. Each names its
// object with an object reference ("t" the running script); the flights to
// and inside another object name it by an expression giving its id.
namespace writer::patrol {

enum Kind : int32_t {
    kPatrol = 21,
    kFlyTo = 22,
    kFlyInArea = 38,
    kFly = 41,
};

// Which axes the flight in an area moves on.
enum Axes : int32_t {
    kBothAxes = 0,
    kVerticalOnly = 1,
    kHorizontalOnly = 2,
};

// event: raised instead of turning where no floor lies ahead; empty: turn.
inline Bytes Patrol(const std::string& stateVar, const std::string& event, bool turnAtLedge, bool turnAtMark,
                    bool turnOnObject, const std::string& object = "t") {
    Bytes b = ActionRecord(kPatrol);
    b.text(object).text(stateVar).text(event);
    b.u8(turnAtLedge ? 1 : 0).u8(turnAtMark ? 1 : 0).u8(turnOnObject ? 1 : 0);
    return b;
}
// Speeds in units a second, their losses in units a second per second.
inline Bytes Fly(int32_t vx, int32_t vy, float decelX, float decelY, const std::string& event,
                 const std::string& object = "t") {
    Bytes b = ActionRecord(kFly);
    b.text(object).i32(vx).i32(vy).f32(decelX).f32(decelY).text(event);
    return b;
}
// event: raised on arrival; empty: no arrival.
inline Bytes FlyTo(const std::string& target, bool follow, int32_t speed, bool horizontal, bool vertical,
                   const std::string& event, const std::string& object = "t") {
    Bytes b = ActionRecord(kFlyTo);
    b.text(object).text(target).u8(follow ? 1 : 0).i32(speed).u8(horizontal ? 1 : 0).u8(vertical ? 1 : 0);
    b.text(event);
    return b;
}
inline Bytes FlyInArea(const std::string& area, int32_t speedX, int32_t speedY, bool bounce, int32_t axes,
                       const std::string& object = "t") {
    Bytes b = ActionRecord(kFlyInArea);
    b.text(object).text(area).i32(speedX).i32(speedY).u8(bounce ? 1 : 0).i32(axes);
    return b;
}

}  // namespace writer::patrol
