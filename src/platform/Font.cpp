#include "platform/Font.h"

void Font::Load() {
    if (loaded) return;
    loaded = true;
}
