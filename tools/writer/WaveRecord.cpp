/*
 * Encodes a wave as its file path, a single text.
 */
#include "writer/WaveRecord.h"

namespace writer {

Bytes WaveRecord(const std::string& file) {
    Bytes b;
    b.text(file);
    return b;
}

}  // namespace writer
