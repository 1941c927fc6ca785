/*
 * Reads action records from a stream, where each starts with an integer kind that selects a reader
 * from a registry filled on first use. A reader whose record holds further actions comes back
 * through the list reading, so the nesting depth is shared by all loads.
 */
#include "script/Action.h"

#include <cstdlib>

#include "core/Console.h"
#include "core/FileStream.h"

namespace {

// Nested action lists read recursively; a file nesting deeper than this is
// corrupt rather than a stack overflow.
constexpr int32_t kMaxRecordNesting = 64;
int32_t g_recordNesting = 0;

}  // namespace

std::unique_ptr<ActionData> ActionData::Load(FileStream& stream) {
    int32_t kind = stream.ReadInt();
    stream.Require(true);
    ActionRegistry::Reader reader = ActionRegistry::Get().Find(kind);
    if (!reader) Console::Error("Can't create action with index[%d]", kind);
    // Must stand before the reader runs, as that call is where deeper records are read.
    NestedRead nested(stream, g_recordNesting, kMaxRecordNesting);
    std::unique_ptr<ActionData> record = reader(stream);
    stream.Require(true);
    return record;
}

float MillisecondsToSeconds(int32_t milliseconds) {
    // Multiplies in double and rounds to float once: 1000 gives about 1.0000000475, which becomes
    // exactly 1.
    return static_cast<float>(static_cast<double>(milliseconds) * static_cast<double>(0.001f));
}

float ReadMilliseconds(FileStream& stream) { return MillisecondsToSeconds(stream.ReadInt()); }

VarPath ReadVarPath(FileStream& stream) {
    int32_t n = stream.ReadInt();
    // Each name takes at least its length byte.
    stream.Require(n >= 0 && n <= stream.Remaining());
    VarPath path;
    path.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) path.push_back(stream.ReadString());
    stream.Require(true);
    return path;
}

ActionList ReadActionList(FileStream& stream) {
    int32_t n = stream.ReadCount(4);
    ActionList list;
    list.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) list.push_back(ActionData::Load(stream));
    return list;
}

ActionList CloneActions(const ActionList& list) {
    ActionList copy;
    copy.reserve(list.size());
    // A deep copy; records must not be null.
    for (const auto& record : list) copy.push_back(record->Clone());
    return copy;
}

void ActionRegistry::Register(ActionKind kind, Reader reader) {
    int32_t k = static_cast<int32_t>(kind);
    // A kind out of range, a null reader or a second reader for one kind stops the program at
    // registration.
    if (!ActionKindExists(k) || !reader || readers_[static_cast<size_t>(k)]) std::abort();
    readers_[static_cast<size_t>(k)] = reader;
}

ActionRegistry::Reader ActionRegistry::Find(int32_t kind) const {
    if (!ActionKindExists(kind)) return nullptr;
    return readers_[static_cast<size_t>(kind)];
}

ActionRegistry& ActionRegistry::Get() {
    // RegisterActionFamilies must use the registry it is given; calling Get from there would
    // re-enter this initialisation.
    static ActionRegistry registry = [] {
        ActionRegistry r;
        RegisterActionFamilies(r);
        return r;
    }();
    return registry;
}
