/*
 * Turns action lists, groups and whole scripts into record bytes, each list as a count followed by
 * items that are already encoded, so nested records are finished from the inside out.
 */
#include "writer/ScriptRecord.h"

namespace writer {

Bytes& VarPathField(Bytes& record, const std::vector<std::string>& names) {
    record.i32(static_cast<int32_t>(names.size()));
    for (const auto& n : names) record.text(n);
    return record;
}

Bytes& ActionListField(Bytes& record, const std::vector<Bytes>& actions) {
    record.i32(static_cast<int32_t>(actions.size()));
    for (const auto& a : actions) record.raw(a);
    return record;
}

Bytes Group::Build() const {
    Bytes b;
    b.text(name).i32(mergeKind).i32(static_cast<int32_t>(actions.size()));
    for (const auto& a : actions) b.raw(a);
    return b;
}

Bytes ScriptRecord::Build() const {
    Bytes b;
    // A count given through SetCount wins even when it is 0, and the groups still follow it.
    b.i32(countSet_ ? count_ : static_cast<int32_t>(groups_.size()));
    for (const auto& g : groups_) b.raw(g.Build());
    return b;
}

}  // namespace writer
