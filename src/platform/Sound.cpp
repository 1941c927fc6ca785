/*
 * Fills the variant list from the record's block, turning each stored index into a wave pointer
 * obtained from g_data.
 */
#include "platform/Sound.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"

void Sound::Load() {
    if (loaded) return;
    auto s = g_data->OpenStreamAt(blockOffset);
    int32_t n = s->ReadCount(4);
    variants.clear();
    variants.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) variants.push_back(g_data->GetWave(s->ReadInt()));
    s->Require(true);
    loaded = true;
}
