/*
 * Carries out the script commands that read or change the properties of an object. A record reads
 * its fields in stream order, CreateAction hands it to a new action, and Execute looks the object
 * up by its reference, acts on it and returns Done; a reference that finds nothing ends the action
 * quietly. The readers write their value into the shared result slot first and then copy that text
 * into a variable. The filler action alone spans several frames, so it keeps its object, start
 * value and elapsed time between calls.
 */
#include "world/actions/PropertyActions.h"

#include <cmath>

#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "world/Collision.h"
#include "world/Level.h"
#include "world/View.h"

namespace {

// Null stands for three cases alike: no level is loaded, nothing was found, or what was found is
// not an Object. Callers therefore need a single test.
Object* resolve(const std::string& reference, Script* running, Script* owner) {
    return g_level ? dynamic_cast<Object*>(g_level->FindObject(reference.c_str(), running, owner)) : nullptr;
}

// The text is evaluated as an expression before it is parsed. The result is an integer, so setters
// that convert it to float still receive whole numbers.
int32_t evalInt(const std::string& text, Script* running, Script* owner) {
    return ParseInt(Script::Eval(text.c_str(), running, owner));
}

// An exact comparison without evaluation: "True", "1" or the name of a variable all count as
// false.
bool isTrue(const std::string& text) { return text == "true"; }

// The result slot's text into the variable (running script, object as owner).
void storeResult(const std::string& variable, Script* running, Script* owner) {
    // The slot is shared by all scripts, so the caller must fill it just before this call. The
    // local copy keeps the text fixed while SetVar runs.
    const std::string result = Script::GetSlot(kSlotResult);
    Script::SetVar(variable.c_str(), result.c_str(), running, owner);
}

// The state each view-state mode stores; -1 leaves the state.
int32_t stateOfViewMode(int32_t mode) {
    switch (mode) {
        case 0: return kStateKeepView;
        case 1: return kStatePlayOnce;
        case 2: return kStateStand;
        case 3: return kStateMove;
        case 4: return kStateJumpUp;
        default: return -1;
    }
}

}  // namespace

// Set

ActionDataSet::ActionDataSet(FileStream& stream) {
    object = stream.ReadString();
    code = stream.ReadInt();
    // The count comes before the strings. It is kept as the size of the list, by which Execute
    // tells apart the forms of a command, such as a motion with or without a direction.
    const int32_t count = stream.ReadCount(1);
    arguments.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) arguments.push_back(stream.ReadString());
}

std::unique_ptr<Action> ActionDataSet::CreateAction(Script* owner) const {
    return std::make_unique<ActionSet>(this, owner);
}

ActionResult ActionSet::Execute(Script* script) {
    Script* own = Owner();
    Object* object = resolve(data->object, script, own);
    const std::vector<std::string>& args = data->arguments;
    // With at least one argument assured here, the cases below may use args[0] and eval(0) freely;
    // a case that needs more checks the size itself.
    if (!object || args.empty()) return ActionResult::Done;
    auto eval = [&](size_t i) { return evalInt(args[i], script, own); };
    switch (data->code) {
        case kSetActive: object->active = isTrue(args[0]) ? 1 : 0; break;
        case kSetAlpha:
            // The alpha is parsed as a literal number, not evaluated. An object without a view has
            // no colour to change and is left as it is.
            if (object->view) object->view->colour.a = ParseFloat(args[0].c_str());
            break;
        case kSetCollideWorld: object->collideWorld = isTrue(args[0]) ? 1 : 0; break;
        case kSetControllable:
            object->controllable = isTrue(args[0]) ? 1 : 0;
            // The cursor is reset whether control is given or taken away.
            if (g_input) g_input->ResetCursor();
            break;
        case kSetDeceleration: object->deceleration = static_cast<float>(eval(0)); break;
        case kSetGravity: object->gravity = static_cast<float>(eval(0)); break;
        case kSetBox:
            // Four literal numbers in the order left, right, up, down. With any other count the
            // box stays unchanged.
            if (args.size() == 4)
                object->SetCollisionBox(ParseInt(args[0].c_str()), ParseInt(args[1].c_str()),
                                        ParseInt(args[2].c_str()), ParseInt(args[3].c_str()));
            break;
        case kSetSpeeds:
            if (args.size() == 2) object->SetSpeeds(static_cast<float>(eval(0)), static_cast<float>(eval(1)));
            break;
        case kSetUpdates: object->updatesEnabled = isTrue(args[0]) ? 1 : 0; break;
        case kSetViewName: {
            // The name is evaluated, so a script can choose the view through a variable;
            // ActionSetViewState takes its view name literally.
            const std::string name = Script::Eval(args[0].c_str(), script, own);
            object->SetView(name.c_str());
            break;
        }
        case kSetX: object->MoveToX(static_cast<float>(eval(0))); break;
        case kSetY: object->MoveToY(static_cast<float>(eval(0))); break;
        case kSetStepX: object->MoveByX(static_cast<float>(eval(0))); break;
        case kSetStepY: object->MoveByY(static_cast<float>(eval(0))); break;
        case kSetMotionX:
        case kSetMotionY: {
            // One argument is a speed and keeps the current direction; two are a direction and a
            // speed, where direction 0 also means the current one. With dirX at -1, the arguments
            // 0 and 120 give SetMotionX(-1, 120), while 1 and 120 give SetMotionX(1, 120).
            const bool horizontal = data->code == kSetMotionX;
            const int32_t current = horizontal ? object->dirX : object->dirY;
            int32_t dir = current;
            float speed = 0.0f;
            if (args.size() == 1) {
                speed = static_cast<float>(eval(0));
            } else if (args.size() == 2) {
                dir = eval(0);
                if (dir == 0) dir = current;
                speed = static_cast<float>(eval(1));
            } else {
                // Leaves the whole switch, so a wrong number of arguments does not stop the object
                // by setting the initial speed of 0.
                break;
            }
            if (horizontal) object->SetMotionX(dir, speed);
            else object->SetMotionY(dir, speed);
            break;
        }
        case kSetDirXFacing: {
            // Evaluated once and used twice, so motion and facing cannot get different values.
            const int32_t dir = eval(0);
            object->SetDirX(dir);
            object->SetFacing(dir);
            break;
        }
        case kSetDirY: object->dirY = eval(0); break;
        case kSetStandOn:
            if (Object* other = resolve(args[0], script, own)) {
                // Here args[0] is an object reference, not an expression. The y is chosen so that
                // the lower edge of the box meets the other's top: with boundsU 200 and boxD 32
                // the object moves to y 168. ResetMotion comes after the move, once the object is
                // in place.
                object->MoveToY(other->boundsU - static_cast<float>(object->boxD));
                object->ResetMotion();
            }
            break;
        default: break;
    }
    return ActionResult::Done;
}

// SetAction

ActionDataSetAction::ActionDataSetAction(FileStream& stream) {
    object = stream.ReadString();
    mode = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataSetAction::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetAction>(this);
}

ActionResult ActionSetAction::Execute(Script* script) {
    // This action has no owner script, so the running script takes both parts in the lookup.
    if (Object* object = resolve(data->object, script, script)) object->actionMode = data->mode;
    return ActionResult::Done;
}

// SetCollision

ActionDataSetCollision::ActionDataSetCollision(FileStream& stream) {
    object = stream.ReadString();
    kind = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataSetCollision::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetCollision>(this, owner);
}

ActionResult ActionSetCollision::Execute(Script* script) {
    if (Object* object = resolve(data->object, script, Owner())) object->collisionKind = data->kind;
    return ActionResult::Done;
}

// SetState

ActionDataSetState::ActionDataSetState(FileStream& stream) {
    object = stream.ReadString();
    state = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataSetState::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetState>(this, owner);
}

ActionResult ActionSetState::Execute(Script* script) {
    // Goes through SetState rather than writing the field, unlike the action mode and the
    // collision kind, which are plain assignments.
    if (Object* object = resolve(data->object, script, Owner())) object->SetState(data->state);
    return ActionResult::Done;
}

// SetViewState

ActionDataSetViewState::ActionDataSetViewState(FileStream& stream) {
    object = stream.ReadString();
    view = stream.ReadString();
    mode = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataSetViewState::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetViewState>(this, owner);
}

ActionResult ActionSetViewState::Execute(Script* script) {
    Object* object = resolve(data->object, script, Owner());
    if (!object) return ActionResult::Done;
    object->SetView(data->view.c_str());
    const int32_t state = stateOfViewMode(data->mode);
    // A negative result means the mode names no state, and then just the view changes. The state
    // is stored with SetStateValue, not with the SetState call that ActionSetState uses.
    if (state >= 0) object->SetStateValue(state);
    return ActionResult::Done;
}

// SetViewFiller

ActionDataSetViewFiller::ActionDataSetViewFiller(FileStream& stream) {
    object = stream.ReadString();
    blocking = stream.ReadByte();
    // Stored in milliseconds and kept in seconds to match the frame time: 1500 becomes 1.5.
    duration = static_cast<float>(stream.ReadInt()) * 0.001f;
    target = stream.ReadString();
}

std::unique_ptr<Action> ActionDataSetViewFiller::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetViewFiller>(*this, owner);
}

ActionSetViewFiller::ActionSetViewFiller(const ActionDataSetViewFiller& record, Script* ownerScript)
    : record_(record) {
    if (ownerScript) owner_ = ownerScript->GetHandle();
}

ActionResult ActionSetViewFiller::Execute(Script* script) {
    // The setup waits for the first Execute instead of the constructor, so the start value and the
    // target are those of the moment the fill begins. The target expression is not evaluated
    // again, and later changes to its variables have no effect.
    if (!started_) {
        started_ = 1;
        object_ = ObjectHandle(resolve(record_.object, script, owner_.get()));
        Object* object = object_.get();
        auto* filler = object ? dynamic_cast<ViewFiller*>(object->view.get()) : nullptr;
        if (!filler) return ActionResult::Done;
        // The filler's own object serves as the owner here, so names in the target expression are
        // looked up from its side and not from that of the script that made the action.
        targetValue_ = static_cast<float>(evalInt(record_.target, script, object));
        // The duration is for 100 units, which gives each fill the same speed whatever its
        // distance. From 20 to 70 with a duration of 2 seconds: 50 / 100 * 2 = 1 second.
        totalTime_ = std::fabs(filler->fill - targetValue_) / 100.0f * record_.duration;
        startValue_ = filler->fill;
    }
    // Fetched again in each call, since the object may be deleted or its view replaced between
    // frames. Either one ends the action.
    Object* object = object_.get();
    auto* filler = object ? dynamic_cast<ViewFiller*>(object->view.get()) : nullptr;
    if (!filler) return ActionResult::Done;
    elapsed_ += g_game ? g_game->deltaTime : 0.0f;
    // Ends on the exact target, with no overshoot from a long frame. It also catches a total time
    // of 0, when the fill is already at its target, before the division below.
    if (elapsed_ >= totalTime_) {
        apply(*object, targetValue_);
        return ActionResult::Done;
    }
    // Computed from the start value, not from the current fill, so rounding does not build up.
    // From 20 to 70 in 1 second, 0.25 seconds in, the fill is 32.5.
    apply(*object, startValue_ + (targetValue_ - startValue_) * elapsed_ / totalTime_);
    // The flag affects just the returned result; the fill advances at the same rate either way.
    return record_.blocking ? ActionResult::Blocking : ActionResult::Running;
}

void ActionSetViewFiller::apply(Object& object, float value) {
    auto* filler = dynamic_cast<ViewFiller*>(object.view.get());
    if (!filler) return;
    filler->fill = value;
    // The sizes below are worked out from the type's box, which stays the same, and not from the
    // object's current box. Repeated calls with one value therefore give one result instead of
    // adding up.
    const ObjectData* type = object.objectData;
    if (!type) return;
    // The box grows on the bar's side; the view bound on that side moves
    // with it. Up and down follow the pattern of left and right.
    switch (filler->record->direction) {
        // With x 200, a type boxL of 10 and a value of 50.5, the box's left becomes 40 and viewL
        // becomes 159.5: the box loses the fraction and the view bound keeps it. The other three
        // sides are passed back unchanged.
        case 0:
            object.SetCollisionBox(TruncateToInt(value - static_cast<float>(type->boxL)), object.boxR, object.boxU,
                                   object.boxD);
            object.viewL = object.x - value + static_cast<float>(type->boxL);
            break;
        // The mirror of the left side: with x 200, a type boxR of 10 and a value of 50, boxR
        // becomes 40 and viewR 240.
        case 1:
            object.SetCollisionBox(object.boxL, TruncateToInt(value - static_cast<float>(type->boxR)), object.boxU,
                                   object.boxD);
            object.viewR = object.x + value - static_cast<float>(type->boxR);
            break;
        case 2:
            object.SetCollisionBox(object.boxL, object.boxR, TruncateToInt(value - static_cast<float>(type->boxU)),
                                   object.boxD);
            object.viewU = object.y - value + static_cast<float>(type->boxU);
            break;
        case 3:
            object.SetCollisionBox(object.boxL, object.boxR, object.boxU,
                                   TruncateToInt(value - static_cast<float>(type->boxD)));
            object.viewD = object.y + value - static_cast<float>(type->boxD);
            break;
        default: break;
    }
}

// SetCharacter

ActionDataSetCharacter::ActionDataSetCharacter(FileStream& stream) {
    object = stream.ReadString();
    state = stream.ReadInt();
    view = stream.ReadString();
}

std::unique_ptr<Action> ActionDataSetCharacter::CreateAction(Script* owner) const {
    return std::make_unique<ActionSetCharacter>(this, owner);
}

ActionResult ActionSetCharacter::Execute(Script* script) {
    Object* object = resolve(data->object, script, Owner());
    if (!object) return ActionResult::Done;
    // Must come before the table is indexed, because stateNames is reached through a pointer that
    // this call provides for.
    object->CreateStateNames();
    // The state indexes the table directly, so values outside 0 to kStateNamedCount - 1 have to
    // stop here.
    if (data->state < 0 || data->state >= kStateNamedCount) return ActionResult::Done;
    (*object->stateNames)[static_cast<size_t>(data->state)] = data->view;
    // An object in another state keeps its present view; just its table entry changes.
    if (object->state == data->state) object->SetView(data->view.c_str());
    return ActionResult::Done;
}

// Get

ActionDataGet::ActionDataGet(FileStream& stream) {
    object = stream.ReadString();
    property = stream.ReadInt();
    variable = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGet::CreateAction(Script* owner) const {
    return std::make_unique<ActionGet>(this, owner);
}

int32_t ActionGet::GroundRowY(const Object& object) {
    const LayerCollision* grid = g_level ? g_level->collisionLayer : nullptr;
    if (!grid) return 0;
    // The column is found once and the search runs straight down it, so cells beside it do not
    // count as ground. Starting at row 5 with the first cell in row 7, the result is the top of
    // row 7; a start at row -3 begins at row 0.
    const int32_t col = grid->ColumnOf(0, object);
    // Rows above the grid hold no cell; start at its top so that an object
    // far above it is not walked down row by row.
    for (int32_t row = std::max(grid->RowOf(1, object), 0); row < grid->rows; ++row)
        if (grid->GetCell(col, row)) return TruncateToInt(grid->CellTop(row));
    return 0;
}

ActionResult ActionGet::Execute(Script* script) {
    Object* object = resolve(data->object, script, Owner());
    if (!object) return ActionResult::Done;
    switch (data->property) {
        case kGetId: Script::SetSlotInt(kSlotResult, object->id); break;
        // Positions are floats and lose their fraction here: 12.9 is reported as 12.
        case kGetX: Script::SetSlotInt(kSlotResult, TruncateToInt(object->x)); break;
        case kGetY: Script::SetSlotInt(kSlotResult, TruncateToInt(object->y)); break;
        case kGetDirX: Script::SetSlotInt(kSlotResult, object->dirX); break;
        case kGetDirY: Script::SetSlotInt(kSlotResult, object->dirY); break;
        case kGetGroundRow: Script::SetSlotInt(kSlotResult, GroundRowY(*object)); break;
        case kGetOnGround: Script::SetSlotText(kSlotResult, object->contactD ? "1" : "0"); break;
        default: break;
    }
    storeResult(data->variable, script, object);
    return ActionResult::Done;
}

// GetDistance

ActionDataGetDistance::ActionDataGetDistance(FileStream& stream) {
    object = stream.ReadString();
    other = stream.ReadString();
    variable = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGetDistance::CreateAction(Script* owner) const {
    return std::make_unique<ActionGetDistance>(this, owner);
}

ActionResult ActionGetDistance::Execute(Script* script) {
    Object* first = resolve(data->object, script, Owner());
    // The second reference is resolved with the first object as its owner. Without a first object
    // the lookup is skipped, so the test below covers both, and the variable then keeps its old
    // value.
    Object* second = first ? resolve(data->other, script, first) : nullptr;
    if (!second) return ActionResult::Done;
    const float dx = second->x - first->x, dy = second->y - first->y;
    // Measured in a straight line between the two positions, not between the edges of the boxes.
    // Offsets of 30 and 40 give 50; offsets of 1 and 1 give 1, as the fraction is dropped.
    Script::SetSlotInt(kSlotResult, TruncateToInt(std::sqrt(dx * dx + dy * dy)));
    storeResult(data->variable, script, first);
    return ActionResult::Done;
}

// Ties each record type of this group to its kind. A new action needs a line here besides its two
// classes.
void RegisterPropertyActions(ActionRegistry& registry) {
    registry.Add<ActionDataSetCollision>(ActionKind::SetCollision);
    registry.Add<ActionDataSetViewState>(ActionKind::SetViewState);
    registry.Add<ActionDataSetAction>(ActionKind::SetAction);
    registry.Add<ActionDataSetViewFiller>(ActionKind::SetViewFiller);
    registry.Add<ActionDataSetCharacter>(ActionKind::SetCharacter);
    registry.Add<ActionDataSetState>(ActionKind::SetState);
    registry.Add<ActionDataGetDistance>(ActionKind::GetDistance);
    registry.Add<ActionDataGet>(ActionKind::Get);
    registry.Add<ActionDataSet>(ActionKind::Set);
}
