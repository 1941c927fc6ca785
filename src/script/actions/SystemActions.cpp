/*
 * Carries out script commands against the global data, window, cursor, input and audio services,
 * and prepares resources step by step. A setter record is read once from the stream; its action
 * then picks a case by the record's command number, whose meaning differs from action to action.
 * Unknown commands and missing services change nothing and still answer Done. The loading action
 * instead puts itself into the game's update list, where each Update call handles at most one
 * resource, images before waves, and raises events in the script that started it.
 */
#include "script/actions/SystemActions.h"

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Audio.h"
#include "platform/Cursor.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Wave.h"
#include "platform/Window.h"
#include "script/Game.h"

// Setter record

SetterRecord::SetterRecord(FileStream& stream) {
    // The reads follow the stream's layout: command, count, then that many texts.
    command = stream.ReadInt();
    // Each argument takes at least its length byte.
    count = stream.ReadCount(1);
    arguments.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) arguments.push_back(stream.ReadString());
    stream.Require(true);
}

// A negative index is caught too, so callers may ask without checking first. The pointer leads
// into the record's own string and holds only as long as the record does.
const char* SetterRecord::Argument(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(arguments.size())) return "";
    return arguments[static_cast<size_t>(index)].c_str();
}

// Returns a number rather than the evaluated text, so a caller can evaluate several arguments in
// one expression without one text disturbing another.
int32_t SetterRecord::EvalInt(int32_t index, Script* script) const {
    return ParseInt(Script::EvalIn(Argument(index), script));
}

// Needs no script, so it also works while the record is being read, before anything runs.
int32_t SetterRecord::LiteralInt(int32_t index) const { return ParseInt(Argument(index)); }

// The match is exact: "True" and "1" both give 0.
void SetterRecord::SetFlag(uint8_t& flag) const {
    if (arguments.size() == 1) flag = arguments[0] == "true" ? 1 : 0;
}

// SetGame

std::unique_ptr<Action> ActionDataSetGame::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetGame>(this, owner);
}

// The count is tested before the command, so a record without arguments does nothing even for
// command 0, which reads none.
ActionResult ActionSetGame::Execute(Script* script) {
    if (data->count < 1) return ActionResult::Done;
    switch (data->command) {
        case 0:
            if (g_data) g_data->DeleteSaveFile();
            break;
        default: break;
    }
    return ActionResult::Done;
}

// SetWindow

std::unique_ptr<Action> ActionDataSetWindow::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetWindow>(this, owner);
}

ActionResult ActionSetWindow::Execute(Script* script) {
    if (data->count < 1 || !g_window) return ActionResult::Done;
    switch (data->command) {
        // The title is taken as written, while the values below are evaluated for the running
        // script.
        case 0: g_window->SetTitle(data->Argument(0)); break;
        // Only 1 turns these on: "2" or "true" mean off.
        case 1: g_window->SetFullscreen(data->EvalInt(0, script) == 1); break;
        case 2: g_window->SetVSync(data->EvalInt(0, script) == 1); break;
        case 3:
            // The window ignores a size below 1.
            if (data->count >= 2) g_window->SetSize(data->EvalInt(0, script), data->EvalInt(1, script));
            break;
        default: break;
    }
    return ActionResult::Done;
}

// SetCursor

ActionDataSetCursor::ActionDataSetCursor(FileStream& stream) : SetterRecord(stream) {
    // Reads the index the same way as Execute does, so the graphics asked for here are the ones
    // chosen later. An evaluated index could not be known yet.
    if (command == 0 && count >= 1 && g_data) g_data->GetCursorData(LiteralInt(0));
}

std::unique_ptr<Action> ActionDataSetCursor::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetCursor>(this, owner);
}

ActionResult ActionSetCursor::Execute(Script* script) {
    if (data->count < 1 || !g_cursor) return ActionResult::Done;
    switch (data->command) {
        case 0: {
            // A missing index prints its line and leaves the cursor without
            // graphics.
            CursorData* graphics = g_data ? g_data->GetCursorData(data->LiteralInt(0)) : nullptr;
            g_cursor->data = graphics;
            // Choosing graphics replaces the view, so a script that wants another view must set it
            // after the graphics. Without graphics the old view number stays.
            if (graphics) g_cursor->view = graphics->defaultView;
            break;
        }
        case 1: g_cursor->view = data->LiteralInt(0); break;
        case 2: g_cursor->visible = StrEquals(data->Argument(0), "true") ? 1 : 0; break;
        // This goes to the input service, yet it still needs a cursor to get past the test at the
        // top.
        case 3:
            if (g_input) g_input->ResetCursor();
            break;
        default: break;
    }
    return ActionResult::Done;
}

// SetAudio

std::unique_ptr<Action> ActionDataSetAudio::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetAudio>(this, owner);
}

// Commands 4 to 6 read no argument, but the record must still carry one for them to take effect.
ActionResult ActionSetAudio::Execute(Script* script) {
    if (data->count < 1 || !g_audio) return ActionResult::Done;
    switch (data->command) {
        // The audio service clamps volumes to 0..100.
        case 0: g_audio->SetSoundVolume(data->EvalInt(0, script)); break;
        case 1: g_audio->SetMusicVolume(data->EvalInt(0, script)); break;
        case 2: g_audio->SetRangeMin(data->EvalInt(0, script)); break;
        case 3: g_audio->SetRangeMax(data->EvalInt(0, script)); break;
        // Its own pause reason: resuming here never wakes sounds that the
        // window's deactivation paused.
        case 4: g_audio->PauseSounds(false, PauseReason::Settings); break;
        // Names the same reason as command 4, so that the two act on the same pause.
        case 5: g_audio->PauseSounds(true, PauseReason::Settings); break;
        case 6: g_audio->StopSounds(); break;
        default: break;
    }
    return ActionResult::Done;
}

// LoadingData

ActionDataLoadingData::ActionDataLoadingData(FileStream& stream) {
    progressEvent = stream.ReadString();
    endEvent = stream.ReadString();
}

// The owner is not passed on: events go to the script that runs the action.
std::unique_ptr<Action> ActionDataLoadingData::CreateAction(Script* owner) const {
    return std::make_unique<ActionLoadingData>(*this);
}

namespace {

// The first table entry from start on that exists and has a user, or -1.
template <class T>
int32_t nextUsed(const std::vector<std::unique_ptr<T>>& table, int32_t start) {
    // Entries may be null or unused and are stepped over. With users only at 0 and 3, a start of 0
    // gives 0, a start of 1 gives 3 and a start of 4 gives -1.
    for (int32_t i = start < 0 ? 0 : start; i < static_cast<int32_t>(table.size()); ++i) {
        const T* entry = table[static_cast<size_t>(i)].get();
        if (entry && entry->useCount > 0) return i;
    }
    return -1;
}

// Must apply the same test as nextUsed, or the announced total would differ from the steps the
// walk takes.
template <class T>
int32_t countUsed(const std::vector<std::unique_ptr<T>>& table) {
    int32_t n = 0;
    for (const auto& entry : table)
        if (entry && entry->useCount > 0) ++n;
    return n;
}

}  // namespace

ActionResult ActionLoadingData::Execute(Script* running) {
    // Always the game's update list, whoever runs it.
    if (!g_game) return ActionResult::Done;
    // Without a running script the handle stays as it was, and an empty one means loading without
    // events.
    if (running) script = running->GetHandle();
    phase = kImages;
    nextIndex = 0;
    g_game->AddUpdate(this);
    return ActionResult::HandedOver;
}

// Returns true to stay in the update list and false to leave it. With two used images and one used
// wave, calls 1 and 2 load the images, call 3 moves to the waves, call 4 prepares the wave, call 5
// moves to the finish and call 6 raises the end event. With nothing used, the third call raises
// it.
bool ActionLoadingData::Update() {
    if (phase == kFinished) {
        if (Script* s = script.get()) s->RaiseEvent(data.endEvent.c_str());
        return false;
    }
    // Without the tables the action keeps its place and tries again on the next call.
    if (!g_data) return true;
    int32_t found = -1;
    if (phase == kImages) {
        // Use counts are read at each visit: an image that gains its first user ahead of nextIndex
        // still gets its turn, one behind it is not revisited.
        found = nextUsed(g_data->images, nextIndex);
        if (found < 0) {
            phase = kWaves;
            nextIndex = 0;
            return true;
        }
        // The index moves on whatever Load achieves, so no entry is tried twice in one walk.
        nextIndex = found + 1;
        g_data->images[static_cast<size_t>(found)]->Load();
    } else {
        found = nextUsed(g_data->waves, nextIndex);
        if (found < 0) {
            phase = kFinished;
            return true;
        }
        nextIndex = found + 1;
        g_data->waves[static_cast<size_t>(found)]->Prepare();
    }
    // Raised after the work on the resource, once for each; the calls that only change phase
    // return earlier and raise nothing.
    if (Script* s = script.get()) s->RaiseEvent(data.progressEvent.c_str());
    return true;
}

// Looks at users, not at load state, so resources already loaded count as well.
int32_t ActionLoadingData::CountUsed() {
    if (!g_data) return 0;
    return countUsed(g_data->images) + countUsed(g_data->waves);
}

// GetLoadingData

ActionDataGetLoadingData::ActionDataGetLoadingData(FileStream& stream) { variable = stream.ReadString(); }

std::unique_ptr<Action> ActionDataGetLoadingData::CreateAction(Script* owner) const {
    return std::make_unique<ActionGetLoadingData>(this, owner);
}

ActionResult ActionGetLoadingData::Execute(Script* script) {
    // The number passes through the result slot to become text, so the slot's former content is
    // lost.
    const char* text = Script::SetSlotInt(kSlotResult, ActionLoadingData::CountUsed());
    Script::SetVar(data->variable.c_str(), text, script, Owner());
    return ActionResult::Done;
}

// Kinds are tied to the record classes; the actions follow from each record's CreateAction.
void RegisterSystemActions(ActionRegistry& registry) {
    registry.Add<ActionDataSetCursor>(ActionKind::SetCursor);
    registry.Add<ActionDataSetAudio>(ActionKind::SetAudio);
    registry.Add<ActionDataSetWindow>(ActionKind::SetWindow);
    registry.Add<ActionDataLoadingData>(ActionKind::LoadingData);
    registry.Add<ActionDataSetGame>(ActionKind::SetGame);
    registry.Add<ActionDataGetLoadingData>(ActionKind::GetLoadingData);
}
