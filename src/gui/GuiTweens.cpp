/*
 * Slides the position, alpha, scale or rotation of GUI elements over time, flickers their alpha,
 * and parks a placeholder that does nothing. Record constructors read their fields from the
 * stream, and CreateAction makes the action that runs them. A tween finds its element once, then
 * adds the frame's time at each Execute, while Begin and Apply of the concrete class choose the
 * property. The flicker instead joins the caller's update list and goes on from Update. Elements
 * are looked up by handle again at each step, so one may vanish in between.
 */
#include "gui/GuiTweens.h"

#include <cmath>

#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/GuiItem.h"
#include "script/Game.h"

namespace {

// Without a game no time passes, so a tween longer than zero makes no progress.
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

// The element as the action last saw it; null once it is gone.
GuiItem* elementOf(const Handle<Script>& element) { return dynamic_cast<GuiItem*>(element.get()); }

}  // namespace

// Fields come in stream order, so these reads cannot be swapped; each tween record calls this
// before reading its own fields.
void GuiTweenHead::Read(FileStream& stream) {
    target = stream.ReadString();
    wait = stream.ReadByte();
    duration = ReadMilliseconds(stream);
}

// Records

ActionDataGuiMove::ActionDataGuiMove(FileStream& stream) {
    head.Read(stream);
    mode = stream.ReadInt();
    x = stream.ReadInt();
    y = stream.ReadInt();
    endEvent = stream.ReadString();
}

// Progress lives in the new action and not in the record, so one record can start several
// independent moves.
std::unique_ptr<Action> ActionDataGuiMove::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiMove>(*this);
}

ActionDataGuiFade::ActionDataGuiFade(FileStream& stream) {
    head.Read(stream);
    alpha = stream.ReadFloat();
    endEvent = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGuiFade::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiFade>(*this);
}

ActionDataGuiScale::ActionDataGuiScale(FileStream& stream) {
    head.Read(stream);
    scaleX = stream.ReadFloat();
    scaleY = stream.ReadFloat();
    endEvent = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGuiScale::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiScale>(*this);
}

ActionDataGuiRotate::ActionDataGuiRotate(FileStream& stream) {
    head.Read(stream);
    angle = stream.ReadInt();
    endEvent = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGuiRotate::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiRotate>(*this);
}

// There is no GuiTweenHead here: the flicker's stream holds neither a wait byte nor an end event.
ActionDataGuiFlicker::ActionDataGuiFlicker(FileStream& stream) {
    target = stream.ReadString();
    totalTime = ReadMilliseconds(stream);
    period = ReadMilliseconds(stream);
    alphaA = stream.ReadFloat();
    alphaB = stream.ReadFloat();
}

std::unique_ptr<Action> ActionDataGuiFlicker::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiFlicker>(*this);
}

ActionDataGuiMouseDown::ActionDataGuiMouseDown(FileStream& stream) { text = stream.ReadString(); }

std::unique_ptr<Action> ActionDataGuiMouseDown::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiMouseDown>();
}

// Tweens

ActionResult ActionGuiTween::Execute(Script* script) {
    if (!started) {
        // Set before the lookup, so the target is resolved at the first call only.
        started = 1;
        if (script) caller = script->GetHandle();
        GuiItem* item = GuiItem::FromScriptArg(Head().target.c_str(), script);
        if (!item) return ActionResult::Done;
        element = item->GetHandle();
        Begin(*item);
    }
    // An element deleted while it moved ends the tween without its event.
    GuiItem* item = elementOf(element);
    if (!item) return ActionResult::Done;

    elapsed += frameTime();
    const GuiTweenHead& head = Head();
    // A duration of 0 or less ends here on the first call, before the division below. The exact
    // end value is applied first, and then the event is raised.
    if (elapsed >= head.duration) {
        Apply(*item, end);
        if (Script* c = caller.get()) c->RaiseEvent(EndEvent().c_str());
        return ActionResult::Done;
    }
    // From 100 to 200 in 0.5 s, an elapsed time of 0.125 gives t = 0.25 and the value 125.
    const float t = elapsed / head.duration;
    const float values[2] = {start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t};
    Apply(*item, values);
    return head.wait ? ActionResult::Blocking : ActionResult::Running;
}

void ActionGuiMove::Begin(GuiItem& item) {
    start[0] = item.x;
    start[1] = item.y;
    const float x = static_cast<float>(data.x), y = static_cast<float>(data.y);
    switch (data.mode) {
        case 0:
            end[0] = x;
            end[1] = y;
            break;
        // Relative to the position at the first call: from 100 by 30 ends at 130.
        case 1:
            end[0] = start[0] + x;
            end[1] = start[1] + y;
            break;
        default:
            end[0] = end[1] = 0.0f;
            break;
    }
}

void ActionGuiMove::Apply(GuiItem& item, const float* values) {
    item.x = values[0];
    item.y = values[1];
}

void ActionGuiFade::Begin(GuiItem& item) {
    start[0] = item.colour.a;
    end[0] = data.alpha;
}

void ActionGuiFade::Apply(GuiItem& item, const float* values) { item.colour.a = values[0]; }

void ActionGuiScale::Begin(GuiItem& item) {
    start[0] = item.scaleX;
    start[1] = item.scaleY;
    end[0] = data.scaleX;
    end[1] = data.scaleY;
}

void ActionGuiScale::Apply(GuiItem& item, const float* values) {
    item.scaleX = values[0];
    item.scaleY = values[1];
}

void ActionGuiRotate::Begin(GuiItem& item) {
    start[0] = item.rotation;
    // The angle is interpolated as a plain number: 350 to 10 turns back through 180, not forward
    // across 360.
    end[0] = static_cast<float>(data.angle);
}

void ActionGuiRotate::Apply(GuiItem& item, const float* values) { item.rotation = values[0]; }

// Flicker

ActionResult ActionGuiFlicker::Execute(Script* script) {
    if (!script) return ActionResult::Done;
    caller = script->GetHandle();
    GuiItem* item = GuiItem::FromScriptArg(data.target.c_str(), script);
    if (!item) return ActionResult::Done;
    element = item->GetHandle();
    // Run once by hand so the alpha changes at once, before the update list takes over.
    Update();
    script->AddUpdate(this);
    return ActionResult::HandedOver;
}

bool ActionGuiFlicker::Update() {
    GuiItem* item = elementOf(element);
    if (!item) return false;
    elapsed += frameTime();
    if (data.totalTime > 0 && elapsed >= data.totalTime) {
        item->colour.a = 1.0f;
        return false;
    }
    const float a = data.alphaA, b = data.alphaB;
    // A period of 0 or less has no ramp: the alpha stays where the flicker
    // starts.
    if (!(data.period > 0)) {
        item->colour.a = b;
        return true;
    }
    // Whole periods in double: a flicker that runs forever must not overflow
    // an integer count.
    const double periods = std::floor(static_cast<double>(elapsed) / data.period);
    const float ramp = (b - a) * static_cast<float>((elapsed - periods * data.period) / data.period);
    // Even periods go from B to A, odd ones back. With A 0.2, B 1, period 0.5 and elapsed 0.6,
    // periods is 1 and the ramp is 0.8 * 0.2 = 0.16, so the alpha is 0.36.
    item->colour.a = std::fmod(periods, 2.0) == 0.0 ? b - ramp : a + ramp;
    return true;
}

// Mouse down

ActionResult ActionGuiMouseDown::Execute(Script* script) {
    if (!script) return ActionResult::Done;
    caller = script->GetHandle();
    script->AddUpdate(this);
    return ActionResult::HandedOver;
}

// Ties each action kind to the record class whose CreateAction makes its action.
void RegisterGuiTweens(ActionRegistry& registry) {
    registry.Add<ActionDataGuiMove>(ActionKind::GuiMove);
    registry.Add<ActionDataGuiFade>(ActionKind::GuiFade);
    registry.Add<ActionDataGuiScale>(ActionKind::GuiScale);
    registry.Add<ActionDataGuiRotate>(ActionKind::GuiRotate);
    registry.Add<ActionDataGuiFlicker>(ActionKind::GuiFlicker);
    registry.Add<ActionDataGuiMouseDown>(ActionKind::GuiMouseDown);
}
