/*
 * A one-line text field that takes typed characters and draws them with a blinking cursor. Each
 * update fetches one typed character, lets the key handler change the text, then raises an event,
 * measures the text and aligns it. The stored width links the steps: it limits the next character,
 * sets the alignment and places the cursor, so it must be renewed whenever the text changes.
 */
#include "gui/GuiTextInput.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/GuiText.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "script/Game.h"

GuiTextInput::GuiTextInput(FileStream& stream, Gui* screen) : GuiItem(kGuiTextInput, screen) {
    // A disabled element fails the common hit test, so the field never becomes the hover element.
    enabled = 0;
    GuiItem::Load(stream);
    const int32_t fontIndex = stream.ReadInt();
    alignment = stream.ReadInt();
    widthLimit = stream.ReadInt();
    const int32_t imageIndex = stream.ReadInt();
    cursorFrame = stream.ReadInt();
    stream.Require(true);
    font = g_data ? g_data->GetFont(fontIndex) : nullptr;
    cursorImage = g_data ? g_data->GetImage(imageIndex) : nullptr;
    Bind();
    LayoutX();
    LayoutY();
}

bool GuiTextInput::Update() {
    if (!visible) return false;
    if (!g_input) return true;
    g_input->TranslateChar();
    const uint8_t c = static_cast<uint8_t>(g_input->typedChar & 0xFF);
    if (g_input->typedChar == 0) return true;
    // False means the key was refused, so no event is raised and the layout stays.
    if (!handleKey(c)) return true;
    RaiseEvent("onTextInput");
    // Measured after the event, so a text its handlers changed or cleared gets the right width.
    textWidth = font ? font->TextWidth(text.c_str()) : 0;
    LayoutX();
    return visible;
}

bool GuiTextInput::handleKey(uint8_t c) {
    if (c == kBackspace) {
        if (text.empty()) return false;
        text.pop_back();
        return true;
    }
    // At the length limit every key still counts, but nothing is appended.
    if (length() >= kMaxLength) return true;
    // Raised before the character is tested. Enter then needs a glyph in the font like any other
    // key, or it is refused.
    if (c == kEnter && !text.empty()) RaiseEvent("onTextInputReturn");
    const char ch = static_cast<char>(c);
    if (!font || !font->HasGlyph(ch)) return false;
    // The stored width is that of the text before this key. With a limit of 100 and a width of 95,
    // a character 5 wide fits and one 6 wide is refused. The sum is 64-bit so it cannot overflow.
    if (static_cast<int64_t>(textWidth) + font->CharWidth(ch) > widthLimit) return false;
    text.push_back(ch);
    return true;
}

void GuiTextInput::Draw() {
    if (font) font->DrawText(textX, textY, text.c_str(), &colour);
    // Blinks whenever drawn, also while the screen is paused.
    blinkTimer -= g_game ? g_game->deltaTime : 0.0f;
    if (blinkTimer <= 0.0f) {
        // Added rather than set, so the time past the end counts toward the next blink. The cursor
        // changes at most once per draw.
        blinkTimer += kBlinkPeriod;
        cursorShown = cursorShown ? 0 : 1;
    }
    if (cursorShown && cursorImage) {
        const float lineHeight = font ? font->lineHeight : 0.0f;
        // The text position has y down and this call y up: a textY of 100 and a line height of 20
        // give -120.
        cursorImage->DrawCorner(cursorFrame, textX + static_cast<float>(textWidth), -textY - lineHeight, kCursorWidth,
                                lineHeight, &colour);
    }
}

void GuiTextInput::Clear() {
    text.clear();
    textWidth = 0;
    LayoutX();
}

// A text of spaces only counts as none.
bool GuiTextInput::HasText() const { return text.find_first_not_of(' ') != std::string::npos; }

void GuiTextInput::LayoutX() {
    const float width = static_cast<float>(textWidth);
    switch (alignment) {
        case kAlignLeft: textX = x - w / 2; break;
        case kAlignRight: textX = x + w / 2 - width; break;
        case kAlignCentre: textX = x - width / 2; break;
        default: break;
    }
}

void GuiTextInput::LayoutY() { textY = y - h / 2; }
