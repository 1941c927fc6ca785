/*
 * Reads a script's event groups from a stream, finds them by name and merges further groups into
 * them. Lookups go through FindGroupIndex, a search from the front, which Merge also uses to tell
 * a new group from one to combine. Copies are deep: each group owns its records, and a clone
 * shares none of them.
 */
#include "script/ScriptData.h"

#include <cstring>
#include <iterator>

#include "core/FileStream.h"

namespace {

// The smallest group record: an empty name, the merge kind and a count.
constexpr int32_t kMinGroupBytes = 9;
// The smallest action record: its kind.
constexpr int32_t kMinActionBytes = 4;

}  // namespace

ScriptGroupData::ScriptGroupData(FileStream& stream) {
    name = stream.ReadString();
    mergeKind = stream.ReadInt();
    int32_t n = stream.ReadCount(kMinActionBytes);
    records.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) records.push_back(ActionData::Load(stream));
    stream.Require(true);
}

ScriptGroupData::ScriptGroupData(const ScriptGroupData& other)
    : name(other.name), mergeKind(other.mergeKind), records(CloneActions(other.records)) {}

ScriptData::ScriptData(FileStream& stream) {
    int32_t n = stream.ReadCount(kMinGroupBytes);
    groups.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) groups.push_back(std::make_unique<ScriptGroupData>(stream));
}

ScriptData::ScriptData(const ScriptData& other) {
    groups.reserve(other.groups.size());
    for (const auto& g : other.groups) groups.push_back(g->Clone());
}

int32_t ScriptData::FindGroupIndex(const char* name) const {
    if (!name || !*name) return -1;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i]->name == name) return static_cast<int32_t>(i);
    return -1;
}

// The group stays owned by groups, so the pointer ends when a Merge replaces that group.
ScriptGroupData* ScriptData::FindGroup(const char* name) const {
    int32_t i = FindGroupIndex(name);
    return i < 0 ? nullptr : groups[static_cast<size_t>(i)].get();
}

// A null part counts as empty: "on" and "End" find "onEnd", and two nulls find nothing.
ScriptGroupData* ScriptData::FindGroupJoined(const char* first, const char* second) const {
    std::string joined = std::string(first ? first : "") + (second ? second : "");
    return FindGroup(joined.c_str());
}

void ScriptData::Merge(FileStream& stream) {
    int32_t n = stream.ReadCount(kMinGroupBytes);
    for (int32_t g = 0; g < n; ++g) {
        // Read in full before its kind is looked at, so a group that is then ignored still moves
        // the stream on to the next one.
        ScriptGroupData incoming(stream);
        // Groups added earlier in this same merge are found too, so a repeated new name combines
        // with its first copy.
        int32_t i = FindGroupIndex(incoming.name.c_str());
        if (i < 0) {
            groups.push_back(incoming.Clone());
            continue;
        }
        auto& existing = groups[static_cast<size_t>(i)];
        switch (incoming.mergeKind) {
            case kMergeReplace: existing = incoming.Clone(); break;
            case kMergeInsertBefore: {
                // Inserted as one block to keep the order: incoming A, B before existing C gives
                // A, B, C, where one at a time at the front would give B, A, C.
                ActionList copies = CloneActions(incoming.records);
                existing->records.insert(existing->records.begin(), std::make_move_iterator(copies.begin()),
                                         std::make_move_iterator(copies.end()));
                break;
            }
            case kMergeAppend:
                for (const auto& r : incoming.records) existing->records.push_back(r->Clone());
                break;
            default: break;
        }
    }
}
