/*
 * Plays a list of image frames on a timer and draws the current one at an offset from its element.
 * Restart sets the starting frame and whether the view plays at all; Update then moves it on until
 * a view that does not loop reaches its end. The drawing methods differ in where the position and
 * the colour come from.
 */
#include "gui/GuiImageView.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "script/Game.h"

GuiImageView::GuiImageView(FileStream& stream) {
    id = stream.ReadInt();
    const int32_t imageIndex = stream.ReadInt();
    image = g_data ? g_data->GetImage(imageIndex) : nullptr;
    colour.r = stream.ReadFloat();
    colour.g = stream.ReadFloat();
    colour.b = stream.ReadFloat();
    colour.a = stream.ReadFloat();
    // A count below 1 reads no indices and plays frame 0 alone.
    const int32_t count = stream.ReadCount(4);
    if (count < 1) {
        frames.assign(1, 0);
    } else {
        frames.resize(static_cast<size_t>(count));
        for (auto& frame : frames) frame = stream.ReadInt();
    }
    frameTime = static_cast<float>(stream.ReadInt()) * 0.001f;
    loop = stream.ReadByte();
    randomStart = stream.ReadByte();
    x = static_cast<float>(stream.ReadInt());
    y = static_cast<float>(stream.ReadInt());
    w = static_cast<float>(stream.ReadInt());
    h = static_cast<float>(stream.ReadInt());
    // Comes last because it needs the frame list and the random flag read above.
    Restart();
}

void GuiImageView::Restart() {
    time = 0.0f;
    currentFrame = randomStart && g_random ? g_random->GetInt(frameCount() - 1) : 0;
    playing = frameCount() > 1 ? 1 : 0;
}

void GuiImageView::Update() {
    if (!playing) return;
    time += g_game ? g_game->deltaTime : 0.0f;
    if (time < frameTime) return;
    // Carries the remainder over: at 0.1 s a frame, a time of 0.12 leaves 0.02. A long frame still
    // advances one picture only.
    time -= frameTime;
    ++currentFrame;
    if (currentFrame >= frameCount()) {
        if (loop) {
            currentFrame = 0;
        } else {
            // Holds the last picture; the view then stays still until Restart.
            currentFrame = frameCount() - 1;
            playing = 0;
        }
    }
}

void GuiImageView::drawCentre(float cx, float cy, const Color& tint) const {
    // A current frame outside the list (set by hand) draws nothing.
    if (!image || currentFrame < 0 || currentFrame >= frameCount()) return;
    image->Draw(frames[static_cast<size_t>(currentFrame)], cx, cy, w, h, &tint, false, false);
}

// Drawing space has y growing upwards, so every y is negated here.
void GuiImageView::DrawTinted(const Color& tint) const { drawCentre(x, -y, tint); }

void GuiImageView::DrawAt(float px, float py) const { drawCentre(px + x, -py - y, colour); }

// The tint replaces the view's own colour and is not mixed with it. With py 30 and y 5 the centre
// is drawn at -35.
void GuiImageView::DrawAtTinted(float px, float py, const Color& tint) const { drawCentre(px + x, -py - y, tint); }
