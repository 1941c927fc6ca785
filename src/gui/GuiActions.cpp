/*
 * Carries out three script actions on GUI screens: raising an event, changing an element and
 * reading an element's property. Each has a data class that reads its fields from the stream and
 * creates an action, whose Execute later resolves the target text to a screen, script or element
 * and then acts. Changes are picked by a command number, then often by the first letter of the
 * first argument. A target that resolves to nothing, or an element of the wrong class for a
 * change, leaves things as they are, and Execute still returns Done.
 */
#include "gui/GuiActions.h"

#include <cmath>
#include <limits>

#include "core/Console.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "gui/GuiButton.h"
#include "gui/GuiCounter.h"
#include "gui/GuiDirection.h"
#include "gui/GuiElements.h"
#include "gui/GuiImage.h"
#include "gui/GuiProgress.h"
#include "gui/GuiText.h"
#include "gui/GuiTextInput.h"
#include "platform/Input.h"
#include "script/actions/ProcessActions.h"
#include "world/Level.h"

namespace {

// The screen run by the process of exactly that name, when it runs a screen.
Gui* processScreen(const std::string& name) {
    ActionProcess* process = ActionProcess::Find(name.c_str());
    // The cast gives null both for a process with no script and for one running something other
    // than a screen, so callers need a single check.
    return process ? dynamic_cast<Gui*>(process->process) : nullptr;
}

// Exact match: "True" and "1" count as false.
bool isTrue(const std::string& text) { return text == "true"; }

// An empty text gives '\0', which no letter switch here lists, so it falls to the default and
// changes nothing.
char letterOf(const std::string& text) { return text.empty() ? '\0' : text[0]; }

// Evaluates the text first and parses the answer, so an argument may be an expression as well as a
// plain number. Arguments handed straight to ParseInt or ParseFloat elsewhere are taken literally.
int32_t evalInt(const std::string& text, Script* script, Script* owner) {
    return ParseInt(Script::Eval(text.c_str(), script, owner));
}

// Stores a text as it is: typed text never reads other variables.
void setVarLiteral(const std::string& name, const std::string& text, Script* script, Script* owner) {
    // A variable found by name wins; the numbered slots are tried only when there is none, and a
    // name that is neither is reported on the console.
    if (Var* var = Script::FindVar(name.c_str(), script, owner)) {
        var->SetValue(text.c_str());
        return;
    }
    const int32_t slot = Script::SlotIndex(name.c_str());
    if (slot < 0) {
        Console::Print("Can't find var [%s]", name.c_str());
        return;
    }
    Script::SetSlotText(slot, text.c_str());
}

// Reads args[0] unchecked: ActionGuiSet::Execute has already turned away an empty argument list.
void setButtonView(GuiButton& button, const std::vector<std::string>& args) {
    const char letter = letterOf(args[0]);
    // 'x' takes no index, so it is handled before the size check; it restarts the view currently
    // set as normal.
    if (letter == 'x') {
        if (GuiImageView* view = button.View(button.normalView)) view->Restart();
        return;
    }
    if (args.size() < 2) return;
    // Literal index: {"s", "3"} makes view 3 the overView.
    const int32_t index = ParseInt(args[1].c_str());
    switch (letter) {
        case 'n': button.normalView = index; break;
        case 's': button.overView = index; break;
        case 'p': button.downView = index; break;
        case 'd': button.disabledView = index; break;
        case 't': button.overlayView = index; break;
        case 'r': button.downOverlayView = index; break;
        default: break;
    }
}

// The letters n, s, p and d match those of setButtonView, but here they switch the button's
// current state rather than the view a state shows.
void setButtonState(GuiButton& button, char letter) {
    switch (letter) {
        case 'n': button.SetState(kButtonNormal); break;
        case 's': button.SetState(kButtonOver); break;
        case 'p': button.SetState(kButtonDown); break;
        case 'd': button.SetState(kButtonDisabled); break;
        default: break;
    }
}

// The value comes in as an integer; only the segment count uses it unconverted.
void setProgress(GuiProgress& bar, char letter, int32_t value) {
    const float v = static_cast<float>(value);
    switch (letter) {
        case 'c': bar.SetSegmentCount(value); break;
        case 'm': bar.SetMaxValue(v); break;
        case 'v': bar.SetValue(v); break;
        case 'e': bar.SetTarget(v); break;
        default: break;
    }
}

void setCounter(GuiCounter& counter, char letter, int32_t value) {
    switch (letter) {
        case 'a': counter.SetValue(value); break;
        case 'c': counter.SetShown(value); break;
        case 'v': counter.SetTarget(value); break;
        default: break;
    }
}

// The sub-commands that act on an element.
void applyToElement(GuiItem& item, int32_t command, const std::vector<std::string>& args, Script* caller,
                    Script* owner) {
    const size_t count = args.size();
    switch (command) {
        case kGuiSetVisible: item.visible = isTrue(args[0]) ? 1 : 0; break;
        case kGuiSetEnabled: item.enabled = isTrue(args[0]) ? 1 : 0; break;
        case kGuiSetPosition:
            // Exactly two arguments, not at least two: with one or three the element keeps its
            // position.
            if (count != 2) break;
            item.x = static_cast<float>(evalInt(args[0], caller, owner));
            item.y = static_cast<float>(evalInt(args[1], caller, owner));
            break;
        case kGuiSetScale:
            if (count != 2) break;
            // Scale, rotation and alpha are parsed as literal numbers so that fractions survive;
            // evalInt would cut 0.5 to 0.
            item.scaleX = ParseFloat(args[0].c_str());
            item.scaleY = ParseFloat(args[1].c_str());
            break;
        case kGuiSetRotation:
            if (count == 1) item.rotation = ParseFloat(args[0].c_str());
            break;
        case kGuiSetAlpha: item.colour.a = ParseFloat(args[0].c_str()); break;
        case kGuiSetView:
            // The class is tested first, so the argument is evaluated only when the element is an
            // image.
            if (auto* image = dynamic_cast<GuiImage*>(&item)) image->SelectView(evalInt(args[0], caller, owner));
            break;
        case kGuiSetTextVariable:
            if (auto* text = dynamic_cast<GuiText*>(&item); text && count >= 2)
                text->SetVariable(ParseInt(args[0].c_str()), Script::EvalIn(args[1].c_str(), caller));
            break;
        case kGuiSetButtonView:
            if (auto* button = dynamic_cast<GuiButton*>(&item)) setButtonView(*button, args);
            break;
        case kGuiSetButtonState:
            if (auto* button = dynamic_cast<GuiButton*>(&item)) setButtonState(*button, letterOf(args[0]));
            break;
        case kGuiSetProgress:
            if (auto* bar = dynamic_cast<GuiProgress*>(&item); bar && count >= 2)
                setProgress(*bar, letterOf(args[0]), evalInt(args[1], caller, owner));
            break;
        case kGuiSetCounter:
            if (auto* counter = dynamic_cast<GuiCounter*>(&item); counter && count >= 2)
                setCounter(*counter, letterOf(args[0]), evalInt(args[1], caller, owner));
            break;
        case kGuiSetDirection:
            if (auto* arrow = dynamic_cast<GuiDirection*>(&item); arrow && count >= 2) {
                const char letter = letterOf(args[0]);
                // Other letters leave before the level is searched.
                if (letter != 'b' && letter != 'd') break;
                // Null when there is no level; the arrow end is then still set, to null, replacing
                // its earlier object.
                Script* found = g_level ? g_level->FindObject(args[1].c_str(), caller, owner) : nullptr;
                if (letter == 'b') arrow->SetFrom(found);
                else arrow->SetTo(found);
            }
            break;
        case kGuiSetElements:
            if (auto* row = dynamic_cast<GuiElements*>(&item); row && count >= 2) {
                const char letter = letterOf(args[0]);
                const int32_t viewId = evalInt(args[1], caller, owner);
                // 's' adds the view to the row and 'h' takes it out; the id is evaluated before
                // the letter is looked at.
                if (letter == 's') row->AddElement(viewId);
                else if (letter == 'h') row->RemoveElement(viewId);
            }
            break;
        case kGuiSetTextInput:
            if (auto* input = dynamic_cast<GuiTextInput*>(&item); input && letterOf(args[0]) == 'c') input->Clear();
            break;
        default: break;
    }
}

// Without a screen or an input object the earlier binding stays in place.
void setClickBinding(Gui* screen, const std::string& bindingName) {
    if (screen && g_input) screen->clickBinding = g_input->GetEvent(bindingName.c_str());
}

}  // namespace

// Execute

ActionDataGuiExecute::ActionDataGuiExecute(FileStream& stream) {
    // The read order is the file layout: target first, then event.
    target = stream.ReadString();
    event = stream.ReadString();
}

// The action keeps a pointer to this data and reads its texts when it runs, so the data must
// outlive it. The owner is not needed, since Execute works from the script passed to it.
std::unique_ptr<Action> ActionDataGuiExecute::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiExecute>(this);
}

// The first letter of the unevaluated target picks the receiver. For 'G' the whole text, letter
// included, is the process name: "Gmenu" looks for a process called "Gmenu". 'g' means the screen
// the calling script belongs to, and anything unlisted is resolved as an element reference.
ActionResult ActionGuiExecute::Execute(Script* script) {
    const char* event = data->event.c_str();
    switch (letterOf(data->target)) {
        case 'G':
            // A level process gets nothing.
            if (Gui* screen = processScreen(data->target)) screen->RaiseEvent(event);
            break;
        case 'g':
            if (auto* base = dynamic_cast<GuiBase*>(script); base && base->screen) base->screen->RaiseEvent(event);
            break;
        case 't':
            // The running script whatever its class: an element, a screen's
            // own script, the game's.
            if (script) script->RaiseEvent(event);
            break;
        default:
            if (GuiItem* item = GuiItem::FromScriptArg(data->target.c_str(), script)) item->RaiseEvent(event);
            break;
    }
    return ActionResult::Done;
}

// Set

ActionDataGuiSet::ActionDataGuiSet(FileStream& stream) {
    target = stream.ReadString();
    command = stream.ReadInt();
    // At least one byte per text bounds the count by what is left in the file, so the reserve
    // below cannot be driven to a huge size by a corrupt count.
    const int32_t count = stream.ReadCount(1);
    arguments.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) arguments.push_back(stream.ReadString());
}

std::unique_ptr<Action> ActionDataGuiSet::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiSet>(this, owner);
}

// Resolves the target, rejects what cannot be applied, then sends the click binding to a screen
// and other commands to applyToElement. The checks come first because the helpers index args[0]
// directly and evaluate with the owner.
ActionResult ActionGuiSet::Execute(Script* script) {
    Script* own = Owner();
    // A copy: resolving the reference may reuse the storage Eval answered in.
    const std::string reference = Script::Eval(data->target.c_str(), script, own);
    // "t" in a screen's own script names the screen, which only the click
    // binding can take.
    Gui* callerScreen = reference[0] == 't' ? dynamic_cast<Gui*>(script) : nullptr;
    GuiItem* item = callerScreen ? nullptr : GuiItem::FromScriptArg(reference.c_str(), script);
    if ((!item && !callerScreen) || !own || data->arguments.empty()) return ActionResult::Done;
    // The range check relies on kGuiSetClickBinding being the highest command number; a command
    // added above it would be dropped here.
    if (data->command < 0 || data->command > kGuiSetClickBinding) return ActionResult::Done;

    if (data->command == kGuiSetClickBinding) {
        // An element passes the binding on to the screen it belongs to, as clicks are tracked per
        // screen.
        setClickBinding(item ? item->screen : callerScreen, data->arguments[0]);
        return ActionResult::Done;
    }
    // Item is null when the target was the calling screen itself, so commands other than the click
    // binding do nothing there.
    if (item) applyToElement(*item, data->command, data->arguments, script, own);
    return ActionResult::Done;
}

// Get

ActionDataGuiGet::ActionDataGuiGet(FileStream& stream) {
    target = stream.ReadString();
    property = stream.ReadInt();
    variable = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGuiGet::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiGet>(this, owner);
}

// Most properties go through the result slot: the switch fills it, then the shared tail copies it
// into the named variable. Typed text takes its own way out. The target is used as written, not
// evaluated first as in ActionGuiSet.
ActionResult ActionGuiGet::Execute(Script* script) {
    GuiItem* item = GuiItem::FromScriptArg(data->target.c_str(), script);
    if (!item) return ActionResult::Done;
    Script* own = Owner();
    switch (data->property) {
        case kGuiGetId: Script::SetSlotInt(kSlotResult, item->id); break;
        // Drops the fraction toward zero: 12.9 stores 12 and -12.9 stores -12.
        case kGuiGetX: Script::SetSlotInt(kSlotResult, TruncateToInt(item->x)); break;
        case kGuiGetY: Script::SetSlotInt(kSlotResult, TruncateToInt(item->y)); break;
        case kGuiGetCounter:
            if (auto* counter = dynamic_cast<GuiCounter*>(item)) Script::SetSlotInt(kSlotResult, counter->shown);
            break;
        case kGuiGetText:
            if (auto* input = dynamic_cast<GuiTextInput*>(item)) {
                // The slot is filled here too, so it holds the typed text afterwards just as it
                // holds the other properties.
                const char* typed = Script::SetSlotText(kSlotResult, input->HasText() ? input->text.c_str() : "");
                setVarLiteral(data->variable, typed, script, own);
                // Returns before the shared tail, which would store the value a second time
                // through SetVar instead of literally.
                return ActionResult::Done;
            }
            break;
        default: break;
    }
    // Another property, or an element of another class, stores what the
    // result slot already held.
    const std::string result = Script::GetSlot(kSlotResult);
    Script::SetVar(data->variable.c_str(), result.c_str(), script, own);
    return ActionResult::Done;
}

// Each kind must stay paired with its own data class, because the three constructors read
// different fields from the stream.
void RegisterGuiActions(ActionRegistry& registry) {
    registry.Add<ActionDataGuiExecute>(ActionKind::GuiExecute);
    registry.Add<ActionDataGuiSet>(ActionKind::GuiSet);
    registry.Add<ActionDataGuiGet>(ActionKind::GuiGet);
}
