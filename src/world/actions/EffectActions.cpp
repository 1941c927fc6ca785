/*
 * Animates the alpha of an object's view from a script's queue, either back and forth or once
 * along a straight line. A record reads its settings from the stream and creates an action that
 * holds a copy of them. Each Execute call adds the frame time to a running total and writes the
 * alpha for that total, until the time is up or the object can't be found.
 */
#include "world/actions/EffectActions.h"

#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/Game.h"
#include "world/View.h"
#include "world/actions/ObjectActions.h"

namespace {

// Without a game the step is zero, so a running effect holds its place.
float frameTime() { return g_game ? g_game->deltaTime : 0.0f; }

void setAlpha(Object& object, float alpha) {
    if (object.view) object.view->colour.a = alpha;
}

ActionResult stillRunning(uint8_t blocking) { return blocking ? ActionResult::Blocking : ActionResult::Running; }

}  // namespace

// Flicker

ActionDataFlicker::ActionDataFlicker(FileStream& stream) {
    object = stream.ReadString();
    blocking = stream.ReadByte();
    duration = ReadMilliseconds(stream);
    period = ReadMilliseconds(stream);
    alphaA = stream.ReadFloat();
    alphaB = stream.ReadFloat();
}

std::unique_ptr<Action> ActionDataFlicker::CreateAction(Script* owner) const {
    return std::make_unique<ActionFlicker>(*this);
}

float ActionFlicker::AlphaAt(const ActionDataFlicker& record, float elapsed) {
    const float a = record.alphaA;
    const float b = record.alphaB;
    // No period to blink in: the base alpha holds.
    if (!(record.period > 0.0f)) return b;
    // The alpha runs from b to a in even periods and back in odd ones, so a full cycle takes two.
    // With a 0, b 1 and a period of 0.5, elapsed 0.125 gives n 0, f 0.25 and alpha 0.75; elapsed
    // 0.625 gives n 1, f 0.25 and alpha 0.25.
    const int32_t n = TruncateToInt(elapsed / record.period);
    const float f = (elapsed - static_cast<float>(n) * record.period) / record.period;
    return n % 2 == 0 ? b - (b - a) * f : a + (b - a) * f;
}

ActionResult ActionFlicker::Execute(Script* script) {
    // Looked up only while the handle holds nothing, so later frames keep to the object found
    // first.
    if (!object.Held()) object = ObjectHandle(FindLevelObject(data.object, script, script));
    Object* target = object.get();
    if (!target) return ActionResult::Done;
    elapsed += frameTime();
    if (data.duration > 0.0f && elapsed >= data.duration) {
        // The end value is 1 whatever alphaA and alphaB are.
        setAlpha(*target, 1.0f);
        return ActionResult::Done;
    }
    setAlpha(*target, AlphaAt(data, elapsed));
    return stillRunning(data.blocking);
}

// Fade

ActionDataFade::ActionDataFade(FileStream& stream) {
    object = stream.ReadString();
    blocking = stream.ReadByte();
    duration = ReadMilliseconds(stream);
    from = stream.ReadFloat();
    to = stream.ReadFloat();
    // Needs both ends, so it is set after they are read.
    rising = to >= from ? 1 : 0;
}

std::unique_ptr<Action> ActionDataFade::CreateAction(Script* owner) const {
    return std::make_unique<ActionFade>(*this);
}

ActionResult ActionFade::Execute(Script* script) {
    if (!object.Held()) object = ObjectHandle(FindLevelObject(data.object, script, script));
    Object* target = object.get();
    if (!target) return ActionResult::Done;
    elapsed += frameTime();
    // A duration of zero ends here on the first call, before the division below.
    if (elapsed >= data.duration) {
        setAlpha(*target, data.to);
        return ActionResult::Done;
    }
    const float t = elapsed / data.duration;
    // Both forms give the same line: from 1 to 0 over 2 seconds, elapsed 0.5 gives t 0.25 and
    // alpha 0.75.
    setAlpha(*target, data.rising ? (data.to - data.from) * t + data.from : data.from - (data.from - data.to) * t);
    return stillRunning(data.blocking);
}

void RegisterEffectActions(ActionRegistry& registry) {
    registry.Add<ActionDataFlicker>(ActionKind::Flicker);
    registry.Add<ActionDataFade>(ActionKind::Fade);
}
