#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the process actions.
namespace writer::process {

enum Kind : int32_t {
    kSetProcess = 27,
    kProcess = 47,
};

enum ProcessKind : int32_t { kLevel = 0, kGui = 1 };
enum Command : int32_t { kRun = 0, kPause = 1, kRestart = 2, kStop = 3, kReplace = 4 };

// file: an expression giving the level or GUI file; name: literal.
inline Bytes Process(int32_t processKind, const std::string& file, const std::string& name) {
    Bytes b = ActionRecord(kProcess);
    b.i32(processKind).text(file).text(name);
    return b;
}
inline Bytes SetProcess(const std::string& name, int32_t command, const std::vector<std::string>& arguments = {}) {
    Bytes b = ActionRecord(kSetProcess);
    b.text(name).i32(command);
    return VarPathField(b, arguments);
}
// Sets a process running (or not).
inline Bytes Run(const std::string& name, bool on = true) { return SetProcess(name, kRun, {on ? "true" : "false"}); }

}  // namespace writer::process
