/*
 * Builds the records of the log actions: each function starts one with ActionRecord and its Kind,
 * then appends its arguments in a fixed order.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the log actions.
namespace writer::logs {

// These numbers go into the records, so they can't be renumbered freely.
enum Kind : int32_t {
    kLogInfo = 10,
    kLog = 30,
    kLogObject = 36,
    kLogGlobal = 56,
    kLogSet = 78,
    kLogVar = 95,
};

inline Bytes Log(int32_t mode, int32_t x, int32_t y) { return ActionRecord(kLog).i32(mode).i32(x).i32(y); }
inline Bytes LogObject(const std::string& object, int32_t x, int32_t y) {
    Bytes b = ActionRecord(kLogObject);
    b.text(object).i32(x).i32(y);
    return b;
}
inline Bytes LogVar(const std::string& variable, int32_t x, int32_t y, const std::string& format) {
    Bytes b = ActionRecord(kLogVar);
    b.text(variable).i32(x).i32(y).text(format);
    return b;
}
inline Bytes LogInfo(const std::string& first, const std::string& second) {
    Bytes b = ActionRecord(kLogInfo);
    b.text(first).text(second);
    return b;
}
// Has the same fields as LogInfo; only the kind tells the two apart.
inline Bytes LogGlobal(const std::string& first, const std::string& second) {
    Bytes b = ActionRecord(kLogGlobal);
    b.text(first).text(second);
    return b;
}
// Mode 0 sets the console font from the first argument.
inline Bytes LogSet(int32_t mode, const std::vector<std::string>& args) {
    Bytes b = ActionRecord(kLogSet);
    b.i32(mode);
    // The arguments go last, through VarPathField, and are not checked against the mode here.
    return VarPathField(b, args);
}

}  // namespace writer::logs
