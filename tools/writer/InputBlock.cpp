/*
 * Collects binding records and writes them after their count, in the order they were added.
 */
#include "writer/InputBlock.h"

namespace writer {

Bytes InputBlock::Record(const std::string& name, const std::vector<InputPair>& pairs) {
    Bytes b;
    b.text(name).i32(static_cast<int32_t>(pairs.size()));
    for (const InputPair& p : pairs) b.i32(p.device).i32(p.code);
    return b;
}

InputBlock& InputBlock::Add(const std::string& name, const std::vector<InputPair>& pairs) {
    // The record is built at once, so later changes to pairs don't reach it; a repeated name adds
    // a second record.
    records_.push_back(Record(name, pairs));
    return *this;
}

Bytes InputBlock::Build() const {
    Bytes b;
    b.i32(static_cast<int32_t>(records_.size()));
    for (const Bytes& r : records_) b.raw(r);
    return b;
}

}  // namespace writer
