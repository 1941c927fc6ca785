#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/GuiItem.h"

class Font;

enum GuiTextAlign : int32_t {
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignCentre = 2,
};

// One line of text in a bitmap font, built from fixed tokens and text
// variables ("%v" as it is, "%m" minutes and "%s" seconds of a number) and
// aligned in the element's box. Never hovered.
class GuiText : public GuiItem {
public:
    static constexpr size_t kVariableLength = 31;  // characters a variable keeps
    static constexpr size_t kTextLength = 255;     // characters the text keeps

    GuiText(FileStream& stream, Gui* screen);
    ~GuiText() override = default;

    bool Update() override;
    void Draw() override;

    // Font, alignment, tokens and the variable count, then the text built.
    void Load(FileStream& stream);
    void Rebuild();
    // "n" empties the variable; other values are cut to 31 characters. An
    // index outside the variables changes nothing.
    void SetVariable(int32_t index, const char* value);
    void LayoutX();
    void LayoutY();

    Font* font = nullptr;  // in the registry, not owned
    int32_t alignment = kAlignLeft;
    std::vector<std::string> tokens;
    int32_t variableCount = 0;
    // Only the variables some token can show are kept; a count from the file
    // therefore allocates nothing beyond the tokens it came with.
    std::vector<std::string> variables;
    std::string text;
    float textX = 0.0f;  // top-left corner of the drawn text, y down
    float textY = 0.0f;

protected:
    GuiText(GuiElementKind elementKind, Gui* screen) : GuiItem(elementKind, screen) { enabled = 0; }
};
