/*
 * Builds the records of the system actions, each opened by its kind number. The four setters
 * differ only in that kind and share one form, so a command number has meaning only together with
 * its setter. Arguments go out as texts, and neither their count nor the command is checked here.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "writer/ScriptRecord.h"

// Records of the system actions: the four setters and resource loading.
namespace writer::system {

enum Kind : int32_t {
    kSetCursor = 57,
    kSetAudio = 75,
    kSetWindow = 76,
    kLoadingData = 93,
    kSetGame = 103,
    kGetLoadingData = 105,
};

// Commands of each setter.
enum GameCommand : int32_t { kDeleteSave = 0 };
// Command numbers restart at 0 for each setter, and the setters take a plain int32_t, so a command
// from the wrong enum still compiles: kView passed to SetWindow is written as 1, which is
// kFullscreen there.
enum WindowCommand : int32_t { kTitle = 0, kFullscreen = 1, kVSync = 2, kSize = 3 };
enum CursorCommand : int32_t { kGraphics = 0, kView = 1, kVisible = 2, kResetPosition = 3 };
enum AudioCommand : int32_t {
    kSoundVolume = 0,
    kMusicVolume = 1,
    kRangeMin = 2,
    kRangeMax = 3,
    kResumeSounds = 4,
    kPauseSounds = 5,
    kStopSounds = 6,
};

// The shared setter form: a command, an argument count and the arguments.
inline Bytes Setter(int32_t kind, int32_t command, const std::vector<std::string>& arguments) {
    Bytes b = ActionRecord(kind);
    b.i32(command);
    // The count comes from the list: SetWindow(kTitle, {"Demo"}) writes 76, 0, 1, then the text.
    return VarPathField(b, arguments);
}
inline Bytes SetGame(int32_t command, const std::vector<std::string>& arguments) {
    return Setter(kSetGame, command, arguments);
}
inline Bytes SetWindow(int32_t command, const std::vector<std::string>& arguments) {
    return Setter(kSetWindow, command, arguments);
}
inline Bytes SetCursor(int32_t command, const std::vector<std::string>& arguments) {
    return Setter(kSetCursor, command, arguments);
}
inline Bytes SetAudio(int32_t command, const std::vector<std::string>& arguments) {
    return Setter(kSetAudio, command, arguments);
}
inline Bytes LoadingData(const std::string& progressEvent, const std::string& endEvent) {
    Bytes b = ActionRecord(kLoadingData);
    b.text(progressEvent).text(endEvent);
    return b;
}
inline Bytes GetLoadingData(const std::string& variable) { return ActionRecord(kGetLoadingData).text(variable); }

}  // namespace writer::system
