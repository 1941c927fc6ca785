#include "platform/Cursor.h"

void CursorData::Load() {
    if (loaded) return;
    loaded = true;
}

void Cursor::Draw() {
    if (!visible || !data) return;
}
