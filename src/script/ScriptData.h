#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/Action.h"

class FileStream;

// How a merged group joins an existing group of the same name.
enum GroupMergeKind : int32_t {
    kMergeReplace = 1,
    kMergeInsertBefore = 2,
    kMergeAppend = 3,
    // any other value leaves an existing group as it is
};

// One event group: a name and its action records in file order.
class ScriptGroupData {
public:
    explicit ScriptGroupData(FileStream& stream);
    // A group made in code (tests, the engine's own handlers).
    ScriptGroupData(std::string groupName, int32_t merge) : name(std::move(groupName)), mergeKind(merge) {}
    ScriptGroupData(const ScriptGroupData& other);
    ScriptGroupData& operator=(const ScriptGroupData&) = delete;
    virtual ~ScriptGroupData() = default;

    std::unique_ptr<ScriptGroupData> Clone() const { return std::make_unique<ScriptGroupData>(*this); }

    std::string name;
    int32_t mergeKind = 0;
    ActionList records;
};

// A script's named event groups.
class ScriptData {
public:
    ScriptData() = default;
    explicit ScriptData(FileStream& stream);
    ScriptData(const ScriptData& other);
    ScriptData& operator=(const ScriptData&) = delete;
    virtual ~ScriptData() = default;

    // Exact, case-sensitive; an empty name finds nothing; the first of two
    // groups with the same name wins.
    ScriptGroupData* FindGroup(const char* name) const;
    ScriptGroupData* FindGroupJoined(const char* first, const char* second) const;
    int32_t FindGroupIndex(const char* name) const;

    // Reads a merge record (laid out as a script data record) and merges its
    // groups in record order.
    void Merge(FileStream& stream);

    std::vector<std::unique_ptr<ScriptGroupData>> groups;
};
