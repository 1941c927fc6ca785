#pragma once
#include "script/Script.h"

class Gui;

// The common base of a screen and of each of its elements: a script that
// knows its screen, which the "&" variable scope reaches.
class GuiBase : public Script {
public:
    GuiBase() = default;
    ~GuiBase() override = default;

    Script* GetScreen() override;

    Gui* screen = nullptr;  // not owned
};
