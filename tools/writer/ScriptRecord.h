#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "writer/Bytes.h"

namespace writer {

// How a merged group joins an existing one.
enum MergeKind : int32_t { kMergeNone = 0, kMergeReplace = 1, kMergeInsertBefore = 2, kMergeAppend = 3 };

// An action record: its kind, then the kind's fields in read order, which
// each family's writer appends (see FlowActions.h for the pattern).
inline Bytes ActionRecord(int32_t kind) {
    Bytes b;
    b.i32(kind);
    return b;
}

// Field encodings shared by action records.
// A variable path (or argument list): an i32 count, then the texts.
Bytes& VarPathField(Bytes& record, const std::vector<std::string>& names);
// A nested action list: an i32 count, then the records.
Bytes& ActionListField(Bytes& record, const std::vector<Bytes>& actions);

// One event group: a name, a merge kind and action records.
struct Group {
    Group(std::string groupName, int32_t merge = kMergeNone) : name(std::move(groupName)), mergeKind(merge) {}
    Group(std::string groupName, std::initializer_list<Bytes> records, int32_t merge = kMergeNone)
        : name(std::move(groupName)), mergeKind(merge), actions(records) {}
    Group& Add(const Bytes& action) {
        actions.push_back(action);
        return *this;
    }
    Bytes Build() const;

    std::string name;
    int32_t mergeKind = kMergeNone;
    std::vector<Bytes> actions;
};

// A script data record (the same layout serves as a merge record): the group
// count, then the groups.
class ScriptRecord {
public:
    ScriptRecord() = default;
    ScriptRecord(std::initializer_list<Group> groups) : groups_(groups) {}
    ScriptRecord& Add(const Group& group) {
        groups_.push_back(group);
        return *this;
    }
    // Writes this count in place of the real one (a record of no groups
    // with a negative count, for instance).
    ScriptRecord& SetCount(int32_t count) {
        count_ = count;
        countSet_ = true;
        return *this;
    }
    Bytes Build() const;

private:
    std::vector<Group> groups_;
    int32_t count_ = 0;
    bool countSet_ = false;
};

}  // namespace writer
