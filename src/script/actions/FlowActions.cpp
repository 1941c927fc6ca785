/*
 * Runs the script actions that control flow: delays, calls of action groups, counters, periodic
 * events and generated numbers. A record reads its fields from the stream, CreateAction makes a
 * running action from it, and Execute reports whether that action is done, still waiting or handed
 * over. Counters and schedules go to the script's update list, where Update does the timing from
 * the game's frame time. Their events and results travel through the shared variables and scratch
 * slots, so the order of evaluating, storing and raising matters.
 */
#include "script/actions/FlowActions.h"

#include <cstring>

#include "core/Console.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Input.h"
#include "script/Game.h"

namespace {

// Without a game no time passes, so delays and counters stand still.
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

// The delay is a text evaluated at run time, so it may name a variable; "1500" gives 1.5 seconds.
float evalMilliseconds(const std::string& text, Script* script, Script* owner) {
    return MillisecondsToSeconds(ParseInt(Script::Eval(text.c_str(), script, owner)));
}

// Stores a computed number the way the scripts expect: through the result
// slot, then into the named variable or scratch text.
void storeNumber(const std::string& name, int32_t value, Script* script, Script* owner) {
    // A decimal number has no scope character or leading letter, so the Eval inside SetVar returns
    // it unchanged and it is then copied into the target.
    const char* text = Script::SetSlotInt(kSlotResult, value);
    Script::SetVar(name.c_str(), text, script, owner);
}

void raise(const Handle<Script>& script, const std::string& event) {
    if (Script* s = script.get()) s->RaiseEvent(event.c_str());
}

// Raises a counter's first tick and only then hands the counter to the
// update list: a fatal error in the handler then unwinds through a runner
// that is its one owner. A handler that clears the list (or ends the script)
// ends the counter, as if it had joined before the tick.
ActionResult joinAfterTick(Script* running, Action* counter, const std::string& tick) {
    Handle<Script> alive = running->GetHandle();
    const uint32_t clears = running->UpdateClears();
    running->RaiseEvent(tick.c_str());
    // The handler may have deleted the script, so the handle is tested before `running` is used
    // again. Comparing the number of clears also notices a list that was emptied and then filled
    // again.
    if (!alive || running->UpdateClears() != clears) return ActionResult::Done;
    running->AddUpdate(counter);
    return ActionResult::HandedOver;
}

}  // namespace

// Execute

ActionDataExecute::ActionDataExecute(FileStream& stream) {
    // The stream holds the fields one after another without names, so the order of these reads is
    // the file format.
    target = stream.ReadString();
    source = stream.ReadString();
    blocking = stream.ReadByte();
    delay = stream.ReadString();
    group = stream.ReadString();
}

std::unique_ptr<Action> ActionDataExecute::CreateAction(Script* owner) const {
    return std::make_unique<ActionExecute>(*this, owner);
}

ActionExecute::ActionExecute(const ActionDataExecute& record, Script* ownerScript) : data(record) {
    // The owner is held by handle because it may be deleted while the delay runs; Execute then
    // works with a null owner.
    if (ownerScript) owner = ownerScript->GetHandle();
}

ActionResult ActionExecute::Execute(Script* script) {
    Script* own = owner.get();
    if (!started) {
        started = 1;
        // Evaluated once, on the first call, so later changes to a variable named in the text
        // don't move the deadline.
        delay = evalMilliseconds(data.delay, script, own);
    }
    if (delay > 0) {
        elapsed += frameTime();
        // With a delay of 0.5 seconds and frames of 0.2, the first two calls return here and the
        // third, at 0.6, goes on. The record chooses whether the wait is reported as blocking.
        if (elapsed < delay) return data.blocking ? ActionResult::Blocking : ActionResult::Running;
    }

    Script* level = Script::LevelScript();
    // A source starting with 'n' stands for the target itself: the group is looked up in the
    // script it will run on.
    const std::string& sourceText = data.source[0] == 'n' ? data.target : data.source;
    Script* sourceScript = nullptr;
    Script* partner = nullptr;
    int32_t sourceId = -1;
    // Finds the script whose data holds the group, and the partner handed to RunGroup for some
    // targets. A text without one of the four letters is evaluated as an object id and looked up
    // in the level.
    switch (sourceText[0]) {
        case 'g': sourceScript = g_game; partner = own; break;
        case 'l': sourceScript = level; partner = own; break;
        case 'o': sourceScript = own; partner = own; break;
        case 't': sourceScript = script; partner = script; break;
        default:
            sourceId = ParseInt(Script::Eval(sourceText.c_str(), script, own));
            sourceScript = level ? level->GetObjectScript(sourceId) : nullptr;
            partner = sourceScript;
            break;
    }
    // A missing script, a script without data and an unknown group all end the same way: a console
    // line, and the action is done.
    const ScriptGroupData* group =
        sourceScript && sourceScript->data ? sourceScript->data->FindGroup(data.group.c_str()) : nullptr;
    if (!group) {
        Console::Print("Can't find group [%s]", data.group.c_str());
        return ActionResult::Done;
    }

    // The group's records belong to the source script: keep it alive while
    // they run, even if an action of the group deletes it; what they leave
    // queued keeps its script data.
    Script::WalkScope keepSource(sourceScript);
    const std::shared_ptr<const ScriptData> holder = sourceScript->data;
    switch (data.target[0]) {
        case 'g':
            if (g_game) g_game->RunGroup(group, script, holder);
            break;
        case 'l':
            if (level) level->RunGroup(group, script, holder);
            break;
        case 'o':
            if (own) own->RunGroup(group, script, holder);
            break;
        case 't': script->RunGroup(group, partner, holder); break;
        default: {
            int32_t id = ParseInt(Script::Eval(data.target.c_str(), script, own));
            // When source and target are the same id, say 7 and 7, the script found above is used
            // for both roles without a second lookup.
            if (partner && id == sourceId) {
                partner->RunGroup(group, partner, holder);
            } else if (Script* object = level ? level->GetObjectScript(id) : nullptr) {
                object->RunGroup(group, partner, holder);
            }
            break;
        }
    }
    return ActionResult::Done;
}

// Clear

ActionDataClear::ActionDataClear(FileStream& stream) { code = stream.ReadInt(); }

std::unique_ptr<Action> ActionDataClear::CreateAction(Script* owner) const {
    return std::make_unique<ActionClear>(this);
}

ActionResult ActionClear::Execute(Script* script) {
    // Codes 0 to 3 act on the running script, while 4 and 5 reach the input and the scratch slots
    // that all scripts share. An unknown code does nothing.
    switch (data->code) {
        case 0: script->ClearAll(); break;
        case 1: script->ClearQueue(); break;
        case 2: script->ClearUpdates(); break;
        case 3: script->ClearBehaviour(); break;
        case 4:
            if (g_input) g_input->Clear();
            break;
        case 5: Script::ClearSlots(); break;
        default: break;
    }
    return ActionResult::Done;
}

// Exit

std::unique_ptr<Action> ActionDataExit::CreateAction(Script* owner) const { return std::make_unique<ActionExit>(); }

ActionResult ActionExit::Execute(Script* script) {
    // Only the flag changes here; the action returns normally, so nothing is cut short at this
    // point.
    if (g_game) g_game->running = 0;
    return ActionResult::Done;
}

// Wait

ActionDataWait::ActionDataWait(FileStream& stream) { delay = stream.ReadString(); }

std::unique_ptr<Action> ActionDataWait::CreateAction(Script* owner) const {
    return std::make_unique<ActionWait>(*this);
}

ActionResult ActionWait::Execute(Script* script) {
    if (!started) {
        started = 1;
        // The running script is passed as owner too, so '@' names resolve to its own variables.
        delay = evalMilliseconds(data.delay, script, script);
    }
    // The current frame counts from the first call on, and a delay of 0 finishes at once.
    elapsed += frameTime();
    return elapsed < delay ? ActionResult::Blocking : ActionResult::Done;
}

// WaitFrame

std::unique_ptr<Action> ActionDataWaitFrame::CreateAction(Script* owner) const {
    return std::make_unique<ActionWaitFrame>();
}

ActionResult ActionWaitFrame::Execute(Script* script) {
    // The first blocking call uses up `pending`, so the next one lets the queue continue.
    if (!pending) return ActionResult::Done;
    pending = 0;
    return ActionResult::Blocking;
}

// Stopper

ActionDataStopper::ActionDataStopper(FileStream& stream) {
    variable = stream.ReadString();
    tickEvent = stream.ReadString();
    endEvent = stream.ReadString();
    once = stream.ReadByte();
}

std::unique_ptr<Action> ActionDataStopper::CreateAction(Script* owner) const {
    return std::make_unique<ActionStopper>(*this);
}

ActionResult ActionStopper::Execute(Script* running) {
    Var* var = Script::FindVarIn(data.variable.c_str(), running);
    if (!var) return ActionResult::Done;
    variable = var->GetHandle();
    script = running->GetHandle();
    // A positive start value ticks at once, before a second has passed. Otherwise the counter
    // joins silently and waits for the variable to become non-zero.
    active = var->GetInt() > 0 ? 1 : 0;
    if (active) return joinAfterTick(running, this, data.tickEvent);
    running->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionStopper::Update() {
    Var* var = variable.get();
    if (!var) return false;
    elapsed += frameTime();
    if (elapsed < 1.0f) return true;
    // Subtracting instead of resetting keeps the surplus, so a second that ended at 1.02 starts
    // the next at 0.02 and the count doesn't drift.
    elapsed -= 1.0f;
    int32_t v = var->GetInt();
    if (v != 0) {
        // A value set while the counter was idle gets a tick but no decrement yet, so the start
        // value lasts a full second.
        if (!active) {
            active = 1;
            raise(script, data.tickEvent);
            return true;
        }
        const int32_t next = ApplyIntOp(v, 1, kVarSubtract);
        // A start value of 3 ticks at 3, then at 2 and 1, and the next second sets 0 and raises
        // the tick followed by the end event.
        if (next > 0) {
            var->SetInt(next);
            raise(script, data.tickEvent);
            return true;
        }
        // Written before the events so that handlers read 0. A handler may delete the variable, so
        // it isn't touched afterwards.
        var->SetInt(0);
        raise(script, data.tickEvent);
        raise(script, data.endEvent);
        if (!data.once) active = 0;
        return !data.once;
    }
    // Something else set the variable to zero during the count: the end event is raised without a
    // last tick.
    if (active) {
        active = 0;
        var->SetInt(0);
        raise(script, data.endEvent);
    }
    return !data.once;
}

// Timer

ActionDataTimer::ActionDataTimer(FileStream& stream) {
    variable = stream.ReadString();
    tickEvent = stream.ReadString();
}

std::unique_ptr<Action> ActionDataTimer::CreateAction(Script* owner) const {
    return std::make_unique<ActionTimer>(*this);
}

ActionResult ActionTimer::Execute(Script* running) {
    Var* var = Script::FindVarIn(data.variable.c_str(), running);
    if (!var) return ActionResult::Done;
    variable = var->GetHandle();
    script = running->GetHandle();
    // The first tick comes before the first increment, so its handler sees the variable's starting
    // value.
    return joinAfterTick(running, this, data.tickEvent);
}

bool ActionTimer::Update() {
    Var* var = variable.get();
    if (!var) return false;
    elapsed += frameTime();
    if (elapsed < 1.0f) return true;
    // One second is counted per call: after a long frame with 2.5 elapsed, 1.5 remains and the
    // next call counts again.
    elapsed -= 1.0f;
    var->SetInt(ApplyIntOp(var->GetInt(), 1, kVarAdd));
    raise(script, data.tickEvent);
    return true;
}

// Schedule

ActionDataSchedule::ActionDataSchedule(FileStream& stream) {
    period = ReadMilliseconds(stream);
    event = stream.ReadString();
}

std::unique_ptr<Action> ActionDataSchedule::CreateAction(Script* owner) const {
    return std::make_unique<ActionSchedule>(*this);
}

ActionResult ActionSchedule::Execute(Script* running) {
    script = running->GetHandle();
    // No event is raised on joining; the first follows after a full period.
    running->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionSchedule::Update() {
    elapsed += frameTime();
    if (elapsed < data.period) return true;
    elapsed -= data.period;
    // Emptied before the event so that an old "Stop" can't end the schedule. The handler ends it
    // by leaving exactly that text in the slot.
    Script::SetSlotText(kSlotVs, "");
    raise(script, data.event);
    return std::strcmp(Script::GetSlot(kSlotVs), "Stop") != 0;
}

// Random

ActionDataRandom::ActionDataRandom(FileStream& stream) {
    variable = stream.ReadString();
    min = stream.ReadString();
    max = stream.ReadString();
}

std::unique_ptr<Action> ActionDataRandom::CreateAction(Script* owner) const {
    return std::make_unique<ActionRandom>(this, owner);
}

ActionResult ActionRandom::Execute(Script* script) {
    Script* own = Owner();
    // Parsed to a number before the next Eval, because both texts may be answered through the same
    // result slot, as "mx" and "my" are.
    int32_t low = ParseInt(Script::Eval(data->min.c_str(), script, own));
    int32_t high = ParseInt(Script::Eval(data->max.c_str(), script, own));
    // A range with max below min gives min.
    int32_t value = g_random ? g_random->Range(low, high) : low;
    storeNumber(data->variable, value, script, own);
    return ActionResult::Done;
}

// GenUnique

ActionDataGenUnique::ActionDataGenUnique(FileStream& stream) { variable = stream.ReadString(); }

std::unique_ptr<Action> ActionDataGenUnique::CreateAction(Script* owner) const {
    return std::make_unique<ActionGenUnique>(this, owner);
}

ActionResult ActionGenUnique::Execute(Script* script) {
    // The timer reading is narrowed to 32 bits; without a game the stored number is 0.
    int32_t value = g_game ? static_cast<int32_t>(g_game->ReadTimer()) : 0;
    storeNumber(data->variable, value, script, Owner());
    return ActionResult::Done;
}

// Return

std::unique_ptr<Action> ActionDataReturn::CreateAction(Script* owner) const {
    return std::make_unique<ActionReturn>();
}

// The kind selects the record type that reads the stream, so each pair must fit the field layout
// saved for that kind.
void RegisterFlowActions(ActionRegistry& registry) {
    registry.Add<ActionDataWait>(ActionKind::Wait);
    registry.Add<ActionDataExecute>(ActionKind::Execute);
    registry.Add<ActionDataTimer>(ActionKind::Timer);
    registry.Add<ActionDataReturn>(ActionKind::Return);
    registry.Add<ActionDataClear>(ActionKind::Clear);
    registry.Add<ActionDataGenUnique>(ActionKind::GenUnique);
    registry.Add<ActionDataSchedule>(ActionKind::Schedule);
    registry.Add<ActionDataWaitFrame>(ActionKind::WaitFrame);
    registry.Add<ActionDataExit>(ActionKind::Exit);
    registry.Add<ActionDataRandom>(ActionKind::Random);
    registry.Add<ActionDataStopper>(ActionKind::Stopper);
}
