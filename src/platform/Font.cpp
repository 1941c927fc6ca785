/*
 * Measures and draws text with glyphs cut from one image. Load must run first: it takes each
 * frame's pixel width as that character's advance and the first existing frame's height as the
 * line height. Measuring and drawing both ask HasGlyph and skip what it refuses, so they agree on
 * which characters count.
 */
#include "platform/Font.h"

#include <cmath>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Image.h"

void Font::Load() {
    if (loaded) return;
    std::unique_ptr<FileStream> s = g_data->OpenStreamAt(blockOffset);
    int32_t imageIndex = s->ReadInt();
    s->Require(true);
    image = g_data->GetImage(imageIndex);
    // The frames and the texture size used below are there only after this.
    if (image) image->Load();
    spacing = s->ReadInt();
    s->Require(true);

    advances.clear();
    lineHeight = 0.0f;
    if (image) {
        advances.assign(static_cast<size_t>(image->uvCount()), 0.0f);
        bool haveHeight = false;
        for (int32_t i = 0; i < image->uvCount(); ++i) {
            const UV* frame = image->Frame(i);
            if (!frame) continue;
            // Both edges carry the same half-pixel shift, so it cancels: columns 10 and 18 give an
            // advance of 8.
            advances[static_cast<size_t>(i)] =
                static_cast<float>((static_cast<double>(frame->right) - frame->left) * image->texWidth);
            if (!haveHeight) {
                lineHeight = static_cast<float>((static_cast<double>(frame->top) - frame->bottom) * image->texHeight);
                haveHeight = true;
            }
        }
    }
    ++loadCount;
    loaded = true;
}

bool Font::HasGlyph(char c) const {
    // Bytes from 128 up turn negative here and have no glyph.
    const int32_t code = static_cast<signed char>(c);
    return image && code >= 0 && code < static_cast<int32_t>(advances.size()) && image->Frame(code) != nullptr;
}

int32_t Font::CharWidth(char c) const {
    if (!HasGlyph(c)) return 0;
    // Advance and spacing both come from the file: their sum saturates.
    int64_t w = static_cast<int64_t>(TruncateToInt(advances[static_cast<size_t>(static_cast<signed char>(c))])) + spacing;
    if (w > INT32_MAX) return INT32_MAX;
    if (w < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(w);
}

int32_t Font::TextWidth(const char* text) const {
    int64_t w = 0;
    for (const char* p = text; *p; ++p)
        if (HasGlyph(*p)) w += static_cast<int64_t>(TruncateToInt(advances[static_cast<size_t>(static_cast<signed char>(*p))])) + spacing;
    // No spacing follows the last glyph: advances 7 and 7 with spacing 1 give 16 - 1 = 15, made
    // even as 16.
    w -= spacing;
    if (w > 0 && (w & 1)) ++w;
    if (w > INT32_MAX) return INT32_MAX;
    if (w < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(w);
}

void Font::DrawText(float x, float y, const char* text, const Color* colour) {
    if (!image) return;
    const float bottom = y + lineHeight;
    for (const char* p = text; *p; ++p) {
        if (!HasGlyph(*p)) continue;
        const int32_t code = static_cast<signed char>(*p);
        const float advance = advances[static_cast<size_t>(code)];
        // The text's y runs down while DrawCorner is given y running up, hence the negated bottom
        // edge.
        image->DrawCorner(code, x, -bottom, advance, lineHeight, colour);
        x = static_cast<float>(spacing) + advance + x;
    }
}
