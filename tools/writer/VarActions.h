/*
 * Builds the records that create, change, read, test and remove script variables, each a kind
 * number followed by that kind's fields in a fixed order. Paths are written as counted texts,
 * while single names go out as plain texts without a count. Nothing is evaluated or checked here:
 * names, values and indices are written as given. IfVar also nests finished action records, so a
 * condition can hold further conditions.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the variable actions. Paths are a variable name and then
// sub-variable names (expressions).
namespace writer::var {

enum Kind : int32_t {
    kGetVar = 3,
    kForeachSubVar = 8,
    kRemoveSubVar = 16,
    kAddVar = 31,
    kSetVar = 32,
    kIfVar = 33,
    kAddInventory = 40,
    kWaitVar = 61,
    kGetSubVar = 65,
    kGetSubVarCount = 66,
    kGetSubVarAt = 70,
    kAddSubVar = 73,
    kRemoveVar = 84,
    kAddSubVars = 92,
    kCopyVar = 101,
    kSortVar = 102,
};

using Path = std::vector<std::string>;

inline Bytes AddVar(const std::string& name, const std::string& value) {
    Bytes b = ActionRecord(kAddVar);
    b.text(name).text(value);
    return b;
}
inline Bytes AddInventory(const std::string& name) { return ActionRecord(kAddInventory).text(name); }
inline Bytes SetVar(const Path& path, int32_t operation, const std::string& value) {
    Bytes b = ActionRecord(kSetVar);
    // VarPathField returns the record it was given, so the chain goes on appending to b.
    VarPathField(b, path).i32(operation).text(value);
    return b;
}
inline Bytes IfVar(const Path& path, int32_t op, const std::string& value, const std::vector<Bytes>& thenActions,
                   const std::vector<Bytes>& elseActions = {}) {
    Bytes b = ActionRecord(kIfVar);
    VarPathField(b, path).i32(op).text(value);
    ActionListField(b, thenActions);
    // The second list is written even when there are no else actions, as a lone count of 0.
    ActionListField(b, elseActions);
    return b;
}
inline Bytes WaitVar(const std::string& name, const std::string& value) {
    Bytes b = ActionRecord(kWaitVar);
    b.text(name).text(value);
    return b;
}
inline Bytes RemoveVar(const std::string& name) { return ActionRecord(kRemoveVar).text(name); }
inline Bytes RemoveSubVar(const Path& path, const std::string& sub) {
    Bytes b = ActionRecord(kRemoveSubVar);
    VarPathField(b, path).text(sub);
    return b;
}
inline Bytes AddSubVar(const std::string& name, const std::string& sub, const std::string& value) {
    // The name here is a single text with no count in front, unlike the path of RemoveSubVar.
    Bytes b = ActionRecord(kAddSubVar);
    b.text(name).text(sub).text(value);
    return b;
}
// pairs: name, value, name, value, ...
inline Bytes AddSubVars(const std::string& name, const std::vector<std::string>& pairs) {
    Bytes b = ActionRecord(kAddSubVars);
    b.text(name);
    // The pairs use the path encoding, so the count is of texts, not of pairs: two pairs write 4.
    return VarPathField(b, pairs);
}
inline Bytes GetVar(int32_t reg, const Path& path) {
    Bytes b = ActionRecord(kGetVar);
    b.i32(reg);
    return VarPathField(b, path);
}
inline Bytes GetSubVar(int32_t reg, int32_t mode, const Path& path) {
    Bytes b = ActionRecord(kGetSubVar);
    b.i32(reg).i32(mode);
    return VarPathField(b, path);
}
inline Bytes GetSubVarAt(int32_t reg, const Path& path, const std::string& index) {
    Bytes b = ActionRecord(kGetSubVarAt);
    b.i32(reg);
    // The index comes after the counted texts and is not part of the count: path {"a", "b"} with
    // index "0" writes 2, a, b, 0.
    return VarPathField(b, path).text(index);
}
inline Bytes GetSubVarCount(int32_t slot, const Path& path) {
    Bytes b = ActionRecord(kGetSubVarCount);
    b.i32(slot);
    return VarPathField(b, path);
}
inline Bytes ForeachSubVar(const Path& path, int32_t reg, const std::string& event) {
    Bytes b = ActionRecord(kForeachSubVar);
    // The register follows the path here, while the Get records put it before the path.
    return VarPathField(b, path).i32(reg).text(event);
}
inline Bytes CopyVar(const std::string& destination, const Path& source) {
    Bytes b = ActionRecord(kCopyVar);
    b.text(destination);
    return VarPathField(b, source);
}
inline Bytes SortVar(const std::string& name) { return ActionRecord(kSortVar).text(name); }

}  // namespace writer::var
