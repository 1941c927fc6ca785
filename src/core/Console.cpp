/*
 * Formats printf-style messages and appends them to a log file, repeating the graver ones on
 * stderr. Each printing call passes its arguments to writeLine, directly or through writeAndEcho,
 * and appendLine does the writing. The path and the error hook are shared by the whole process, so
 * SetLogPath must run before a line can reach the file.
 */
#include "core/Console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/Data.h"
#include "core/Globals.h"

namespace {

std::string& logPath() {
    static std::string path;
    return path;
}

Console::ErrorHook g_errorHook = nullptr;

// Opening and closing the file for each line leaves nothing in a stdio buffer if the process ends
// right after.
void appendLine(const char* prefix, const char* message) {
    const std::string& path = logPath();
    if (path.empty()) return;
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return;
    std::fputs(prefix, f);
    std::fputs(message, f);
    std::fputs("\r\n", f);
    std::fclose(f);
}

// Formats one message, cut at the longest a line may be, and appends it.
std::string writeLine(const char* prefix, const char* format, va_list args) {
    // The extra byte holds the closing zero: a message of 300 characters keeps its first 255.
    char buffer[Console::kMaxMessage + 1];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    appendLine(prefix, buffer);
    return buffer;
}

// The line goes to stderr as well, for what the player must see.
std::string writeAndEcho(const char* prefix, const char* format, va_list args) {
    std::string message = writeLine(prefix, format, args);
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
    std::fflush(stderr);
    return message;
}

}  // namespace

bool Console::Init() {
    if (fontIndex >= 0 && g_data) font = g_data->GetFont(fontIndex);
    return true;
}

void Console::SetLogPath(const std::string& path) { logPath() = path; }
const std::string& Console::LogPath() { return logPath(); }
void Console::SetErrorHook(ErrorHook hook) { g_errorHook = hook; }

void Console::Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine("", format, args);
    va_end(args);
}

void Console::LogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine("", format, args);
    va_end(args);
}

void Console::Warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeAndEcho("", format, args);
    va_end(args);
}

void Console::Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = writeAndEcho("Error: ", format, args);
    va_end(args);
    // The argument list is already closed here, so a hook may leave by unwinding.
    if (g_errorHook) g_errorHook(message.c_str());
    std::exit(1);
}
