#pragma once
// The program-wide references. The entry point owns the eight singletons; the
// current level and camera point at the level constructed last.

class Random;
class Data;
class Game;
class Console;
class Window;
class Audio;
class Input;
class Cursor;
class Level;
class Camera;

extern Random* g_random;
extern Data* g_data;
extern Game* g_game;
extern Console* g_console;
extern Window* g_window;
extern Audio* g_audio;
extern Input* g_input;
extern Cursor* g_cursor;
extern Level* g_level;
extern Camera* g_camera;
