/*
 * Builds a line of text from tokens and variables and places it in the element's box. Loading
 * reads the tokens, makes room for the variables they can show and builds the text. Setting a
 * variable builds it again, and each rebuild also sets the horizontal position, since that depends
 * on the new width. Drawing uses the stored text and position.
 */
#include "gui/GuiText.h"

#include <algorithm>
#include <cstring>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Font.h"

namespace {

// Only the first two characters decide. Other "%" tokens are left out of the text and use up no
// variable.
bool showsVariable(const std::string& token) {
    return token.size() >= 2 && token[0] == '%' && (token[1] == 'm' || token[1] == 's' || token[1] == 'v');
}

// Two digits at least: a "0" before a number below 10.
std::string twoDigits(int32_t n) { return (n < 10 ? "0" : "") + IntToText(n); }

}  // namespace

GuiText::GuiText(FileStream& stream, Gui* screen) : GuiText(kGuiText, screen) {
    GuiItem::Load(stream);
    Load(stream);
    Bind();
    LayoutX();
    LayoutY();
}

void GuiText::Load(FileStream& stream) {
    const int32_t fontIndex = stream.ReadInt();
    font = g_data ? g_data->GetFont(fontIndex) : nullptr;
    alignment = stream.ReadInt();
    const int32_t tokenCount = stream.ReadCount(1);
    tokens.reserve(static_cast<size_t>(tokenCount));
    for (int32_t i = 0; i < tokenCount; ++i) tokens.push_back(stream.ReadString());
    variableCount = std::max<int32_t>(stream.ReadInt(), 0);
    stream.Require(true);
    const auto readable = std::count_if(tokens.begin(), tokens.end(), showsVariable);
    // A count of 5 with the tokens "%m", ":" and "%s" keeps 2 strings.
    variables.assign(static_cast<size_t>(std::min<int64_t>(variableCount, readable)), std::string());
    Rebuild();
}

void GuiText::Rebuild() {
    text.clear();
    // Counts readable tokens: the first shows variable 0, the next variable 1, whatever plain text
    // lies between. A clock of "%m", ":" and "%s" therefore needs its seconds in both variables;
    // 125 in each gives "02:05".
    size_t k = 0;
    for (const std::string& token : tokens) {
        if (token.empty() || token[0] != '%') {
            text += token;
            continue;
        }
        if (!showsVariable(token)) continue;
        // More "%" tokens than variables show as empty.
        const std::string* value = k < variables.size() ? &variables[k] : nullptr;
        ++k;
        if (!value) continue;
        switch (token[1]) {
            case 'm': text += twoDigits(ParseInt(value->c_str()) / 60); break;
            case 's': text += twoDigits(ParseInt(value->c_str()) % 60); break;
            default: text += *value; break;
        }
    }
    if (text.size() > kTextLength) text.resize(kTextLength);
    LayoutX();
}

void GuiText::SetVariable(int32_t index, const char* value) {
    // Checked against the count from the file, not the strings kept: an index between the two is
    // accepted but has nothing to store.
    if (index < 0 || index >= variableCount) return;
    if (static_cast<size_t>(index) < variables.size()) {
        std::string& variable = variables[static_cast<size_t>(index)];
        if (!value || StrEquals(value, "n")) variable.clear();
        else variable.assign(value, std::min(std::strlen(value), kVariableLength));
    }
    Rebuild();
}

void GuiText::LayoutX() {
    // For a width of 30 in a box with x 100 and w 80, the left edge is 60 when aligned left, 110
    // when right and 85 when centred. An unknown alignment leaves textX as it was.
    const float width = font ? static_cast<float>(font->TextWidth(text.c_str())) : 0.0f;
    switch (alignment) {
        case kAlignLeft: textX = x - w / 2; break;
        case kAlignRight: textX = x + w / 2 - width; break;
        case kAlignCentre: textX = x - width / 2; break;
        default: break;
    }
}

// Depends on the box alone, so new text does not call for it.
void GuiText::LayoutY() { textY = y - h / 2; }

bool GuiText::Update() {
    if (!visible) return false;
    GuiItem::Update();
    return visible;
}

void GuiText::Draw() {
    if (font) font->DrawText(textX, textY, text.c_str(), &colour);
}
