#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the per-frame actions of perception, boredom, following and
// free flight. Each names its object with an object reference ("t" the
// running script); times are milliseconds.
namespace writer::ai {

enum Kind : int32_t {
    kUpdateFly = 13,
    kUpdateAI = 53,
    kUpdateFollow = 69,
    kUpdateBoring = 74,
};

// Targets are searched in the level's object group of that id.
inline Bytes UpdateAI(int32_t group, const std::string& stateVar, int32_t hearMs, int32_t seeMs, int32_t lostMs,
                      const std::string& object = "t") {
    Bytes b = ActionRecord(kUpdateAI);
    b.text(object).i32(group).text(stateVar).i32(hearMs).i32(seeMs).i32(lostMs);
    return b;
}
inline Bytes UpdateBoring(int32_t delayMs, const std::string& object = "t") {
    Bytes b = ActionRecord(kUpdateBoring);
    b.text(object).i32(delayMs);
    return b;
}
// target: an object reference, resolved at each interval.
inline Bytes UpdateFollow(const std::string& target, int32_t radius, int32_t intervalMs, int32_t step,
                          const std::string& object = "t") {
    Bytes b = ActionRecord(kUpdateFollow);
    b.text(object).text(target).i32(radius).i32(intervalMs).i32(step);
    return b;
}
inline Bytes UpdateFly(const std::string& object = "t") { return ActionRecord(kUpdateFly).text(object); }

}  // namespace writer::ai
