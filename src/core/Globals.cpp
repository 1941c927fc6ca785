/*
 * Defines the shared pointers that Globals.h declares, all null until other code assigns them.
 */
#include "core/Globals.h"

Random* g_random = nullptr;
Data* g_data = nullptr;
Game* g_game = nullptr;
Console* g_console = nullptr;
Window* g_window = nullptr;
Audio* g_audio = nullptr;
Input* g_input = nullptr;
Cursor* g_cursor = nullptr;
Level* g_level = nullptr;
Camera* g_camera = nullptr;
