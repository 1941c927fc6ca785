/*
 * Turns a value into the alphas of a row of segment sprites. Every change of the value, the
 * maximum or the segment count ends in Layout, which stores how many segments are full and three
 * alphas; Draw only applies these. Update moves the value toward its target and lays out again
 * only while the two differ. The segment size must be current before Layout runs.
 */
#include "gui/GuiProgress.h"

#include <algorithm>
#include <cmath>

#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Game.h"

GuiProgress::GuiProgress(FileStream& stream, Gui* screen) : GuiImage(kGuiProgress, screen) {
    GuiImage::Load(stream);
    segments = stream.ReadInt();
    maximum = static_cast<float>(stream.ReadInt());
    alphaA = stream.ReadFloat();
    alphaB = stream.ReadFloat();
    inverted = stream.ReadByte();
    riseSpeed = stream.ReadFloat();
    fallSpeed = stream.ReadFloat();
    stream.Require(true);
    Bind();
    value = target = 0.0f;
    resize();
    Layout();
}

// A maximum of 100 in 4 segments gives 25 a segment.
void GuiProgress::resize() { segmentSize = segments != 0 ? maximum / static_cast<float>(segments) : 0.0f; }

void GuiProgress::Layout() {
    // No segments, a maximum of 0 or a size that is no number gives an
    // empty bar instead of a division by zero.
    const bool sized = segments >= 1 && segmentSize > 0.0f && std::isfinite(segmentSize);
    double fraction = 0.0;
    fullCount = 0;
    if (sized) {
        // With a segment size of 25, a value of 60 gives 2 full segments and a fraction of (60 -
        // 50) / 25 = 0.4. A value of 100 gives 4, held to 3, and a fraction of 1, so the last
        // segment is drawn as the partial one at its end.
        const double q = std::trunc(static_cast<double>(value) / segmentSize);
        const double last = static_cast<double>(segments) - 1.0;
        // Clamped while still a double, since converting an out-of-range double to an integer is
        // undefined. Positive infinity counts as the last segment, not-a-number as 0.
        fullCount = std::isfinite(q) ? static_cast<int32_t>(std::clamp(q, 0.0, last)) : (q > 0 ? segments - 1 : 0);
        fraction = (static_cast<double>(value) - fullCount * static_cast<double>(segmentSize)) / segmentSize;
        if (!std::isfinite(fraction)) fraction = 0.0;
        fraction = std::clamp(fraction, 0.0, 1.0);
    }
    fullAlpha = inverted ? alphaB : alphaA;
    if (fullCount < viewCount()) {
        // With alphaB 0.2 and a fraction of 0.4, p is 0.8 * 0.4 + 0.2 = 0.52; inverted it becomes
        // 0.48.
        const float p = (1.0f - alphaB) * static_cast<float>(fraction) + alphaB;
        partialAlpha = inverted ? 1.0f - p : p;
        emptyAlpha = inverted ? alphaA : alphaB;
    }
}

void GuiProgress::SetSegmentCount(int32_t count) {
    segments = count;
    resize();
    Layout();
}

void GuiProgress::SetMaxValue(float maximumValue) {
    maximum = maximumValue == 0.0f ? 1.0f : maximumValue;
    resize();
    Layout();
}

void GuiProgress::SetValue(float newValue) {
    value = target = newValue;
    Layout();
}

bool GuiProgress::Update() {
    if (!visible) return false;
    if (value != target) {
        const float dt = g_game ? g_game->deltaTime : 0.0f;
        // The step is cut at the target: from 10 toward 12 at speed 50, 0.1 seconds would reach 15
        // but stops at 12. The two are then exactly equal and the movement ends.
        if (value < target) value = std::min(value + dt * riseSpeed, target);
        else value = std::max(value - dt * fallSpeed, target);
        Layout();
    }
    // Only the segments that have a view.
    const int32_t shown = std::min(segments, viewCount());
    for (int32_t i = 0; i < shown; ++i) View(i)->Update();
    return visible;
}

void GuiProgress::Draw() {
    const int32_t full = std::min(fullCount, viewCount());
    colour.a = fullAlpha;
    for (int32_t i = 0; i < full; ++i) View(i)->DrawAtTinted(x, y, colour);
    if (fullCount >= viewCount()) return;
    // With a full count of 2 and 4 views, views 0 and 1 were drawn full, view 2 is partial and
    // view 3 empty.
    colour.a = partialAlpha;
    View(fullCount)->DrawAtTinted(x, y, colour);
    colour.a = emptyAlpha;
    for (int32_t i = fullCount + 1; i < viewCount(); ++i) View(i)->DrawAtTinted(x, y, colour);
}
