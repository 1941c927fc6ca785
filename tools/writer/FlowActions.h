/*
 * Turns each flow or timing action into a byte record: ActionRecord starts it from the kind, and
 * the arguments follow in a fixed order. Delays and random bounds travel as text, while the
 * schedule period and the clear code are 32-bit integers. Run is a shorthand that goes through
 * Execute.
 */
#pragma once
#include <cstdint>
#include <string>

#include "writer/ScriptRecord.h"

// Records of the flow and timing actions.
namespace writer::flow {

enum Kind : int32_t {
    kWait = 5,
    kExecute = 6,
    kTimer = 37,
    kReturn = 42,
    kClear = 48,
    kGenUnique = 58,
    kSchedule = 64,
    kWaitFrame = 96,
    kExit = 98,
    kRandom = 109,
    kStopper = 110,
};

// delay: an expression giving milliseconds.
inline Bytes Execute(const std::string& target, const std::string& source, bool blocking, const std::string& delay,
                     const std::string& group) {
    Bytes b = ActionRecord(kExecute);
    // The delay is text even when it is a plain number, so half a second is passed as "500".
    b.text(target).text(source).u8(blocking ? 1 : 0).text(delay).text(group);
    return b;
}
// Runs the running script's own group now.
inline Bytes Run(const std::string& group) { return Execute("t", "t", false, "0", group); }
inline Bytes Clear(int32_t code) { return ActionRecord(kClear).i32(code); }
inline Bytes Exit() { return ActionRecord(kExit); }
inline Bytes Wait(const std::string& delay) { return ActionRecord(kWait).text(delay); }
inline Bytes WaitFrame() { return ActionRecord(kWaitFrame); }
inline Bytes Stopper(const std::string& variable, const std::string& tickEvent, const std::string& endEvent,
                     bool once) {
    Bytes b = ActionRecord(kStopper);
    // The tick event goes before the end event; both are texts, so swapping them would still
    // compile.
    b.text(variable).text(tickEvent).text(endEvent).u8(once ? 1 : 0);
    return b;
}
inline Bytes Timer(const std::string& variable, const std::string& tickEvent) {
    Bytes b = ActionRecord(kTimer);
    b.text(variable).text(tickEvent);
    return b;
}
inline Bytes Schedule(int32_t periodMilliseconds, const std::string& event) {
    Bytes b = ActionRecord(kSchedule);
    // The period is stored as four little-endian bytes, unlike the text delay of Wait: 500 becomes
    // F4 01 00 00.
    b.i32(periodMilliseconds).text(event);
    return b;
}
inline Bytes Random(const std::string& variable, const std::string& min, const std::string& max) {
    Bytes b = ActionRecord(kRandom);
    b.text(variable).text(min).text(max);
    return b;
}
inline Bytes GenUnique(const std::string& variable) { return ActionRecord(kGenUnique).text(variable); }
inline Bytes Return() { return ActionRecord(kReturn); }

}  // namespace writer::flow
