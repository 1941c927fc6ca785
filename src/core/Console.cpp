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

}  // namespace

bool Console::Init() {
    if (fontIndex >= 0 && g_data) font = g_data->GetFont(fontIndex);
    return true;
}

void Console::SetLogPath(const std::string& path) { logPath() = path; }
const std::string& Console::LogPath() { return logPath(); }
void Console::SetErrorHook(ErrorHook hook) { g_errorHook = hook; }

void Console::Print(const char* format, ...) {
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    appendLine("", buffer);
}

void Console::LogLine(const char* format, ...) {
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    appendLine("", buffer);
}

void Console::Error(const char* format, ...) {
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    appendLine("Error: ", buffer);
    std::fprintf(stderr, "Error: %s\n", buffer);
    std::fflush(stderr);
    if (g_errorHook) g_errorHook(buffer);
    std::exit(1);
}
