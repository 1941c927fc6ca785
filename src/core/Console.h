#pragma once
#include <cstdint>
#include <string>

class Font;

// The log "Console.txt". Print reports, LogLine records progress, Warn also
// echoes to stderr, Error is fatal: it writes "Error: " and the message,
// echoes it to stderr and exits 1.
class Console {
public:
    Console() = default;
    virtual ~Console() = default;

    // Takes the console font when a script has set one.
    bool Init();

    static void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] static void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A failure the player must hear of though the game goes on (nothing
    // could be saved): the line goes to the log when there is one and to
    // stderr.
    static void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The log's path; empty until the data initialisation sets it, and lines
    // written before then are lost.
    static void SetLogPath(const std::string& path);
    static const std::string& LogPath();

    // Called with the formatted message before a fatal exit. A hook that does
    // not return (the fuzz build unwinds to the next input) skips the exit.
    using ErrorHook = void (*)(const char* message);
    static void SetErrorHook(ErrorHook hook);

    Font* font = nullptr;
    int32_t fontIndex = -1;

    static constexpr int kMaxMessage = 255;
};
