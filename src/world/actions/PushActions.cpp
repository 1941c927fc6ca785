#include "world/actions/PushActions.h"

#include <cmath>

#include "core/Globals.h"
#include "platform/InputEvent.h"
#include "world/Collision.h"
#include "world/Level.h"
#include "world/View.h"

namespace {

// The pushing speed gains this much each second.
constexpr float kRampRate = 900.0f;
// How far ahead of the player a pushable object may stand, or how far into
// it, to be grabbed.
constexpr float kGrabReach = 5.0f;
constexpr float kNearZero = 0.001f;

const LayerCollision* grid() { return g_level ? g_level->collisionLayer : nullptr; }

// The left x of the column after col.
float nextColumnLeft(const LayerCollision& g, int32_t col) {
    return static_cast<float>(static_cast<int64_t>(col) + 1) * g.cellW - g.halfW;
}

// How far o reaches into a wall or a solid object ahead of it in the
// direction d, as the move that takes it out (0: nothing there).
float wallGap(Object& o, int32_t d) {
    if (const LayerCollision* g = grid()) {
        const int32_t col = g->ColumnOf(d, o);
        for (int32_t rowSide : {2, -1}) {
            const int32_t row = g->RowOf(rowSide, o);
            if (const Collision* cell = g->GetCell(col, row))
                return g->SlopeGapX(col, row, cell, d, o) * static_cast<float>(-d);
        }
    }
    if (const Object* solid = o.FirstSolidOverlap()) return d != 1 ? solid->boundsR - o.boundsL : solid->boundsL - o.boundsR;
    return 0.0f;
}

}  // namespace

ActionDataControlPush::ActionDataControlPush(FileStream& stream) {
    object = stream.ReadString();
    pushGroup = stream.ReadInt();
    shoveGroup = stream.ReadInt();
    blockGroup = stream.ReadInt();
    speedFactor = stream.ReadFloat();
    grab = stream.ReadString();
    left = stream.ReadString();
    right = stream.ReadString();
}

std::unique_ptr<Action> ActionDataControlPush::CreateAction(Script* owner) const {
    return std::make_unique<ActionControlPush>(*this);
}

bool ActionControlPush::CanJoin(Object* acting, Script* running) {
    if (!control::Found(acting, data.object)) return false;
    for (int32_t groupId : {data.pushGroup, data.shoveGroup, data.blockGroup})
        if (!control::HasGroup(groupId)) return false;
    grab = control::Binding(data.grab);
    left = control::Binding(data.left);
    right = control::Binding(data.right);
    return true;
}

bool ActionControlPush::Update() {
    Object* p = Acting();
    if (!p) return true;
    // Another action ended the push while the object moved.
    if (p->actionMode != kModePush && moving) {
        endMoving();
        if (!(p = Acting())) return true;
    }
    if (!p->controllable) return true;
    if (p->actionMode == kModeNormal && p->contactD && control::PressedNow(grab) && grab->NotConsumed()) {
        // No vertical step in the frame a push starts.
        if (Object* t = findPushable(*p)) start(*p, *t);
        return true;
    }
    if (p->actionMode != kModePush) return true;
    if (Object* t = target.get()) {
        if (control::PressedNow(grab)) {
            end(*p, "onEndPush");
        } else if (std::fabs(t->prevBoundsD - p->prevBoundsD) >= kNearZero) {
            // The two no longer stand on one level.
            end(*p, "onPushDown");
        } else {
            dir = control::Direction(left, right);
            if (dir == 0) {
                rampSpeed = 0.0f;
                moving = 0;
                // In every such frame, whether it moved or not.
                t->RaiseEvent("onMovingEnd");
            } else {
                push(*p, *t);
            }
        }
    } else if (target.Held()) {
        // The pushed object was deleted: let go of it without an event.
        target.reset();
        moving = 0;
        p->dirX = p->view && p->view->flipX ? 1 : -1;
        p->actionMode = kModeNormal;
    }
    // Also in the frame a push ended, and in a mode 3 with nothing grabbed.
    if ((p = Acting())) p->StepVertical();
    return true;
}

void ActionControlPush::start(Object& p, Object& t) {
    readFloors(t);
    prevFloorL = floorL;
    prevFloorR = floorR;
    grab->Consume();
    p.actionMode = kModePush;
    p.velocityX = 0.0f;
    // Flush against the pushed object.
    if (t.x > p.x) p.MoveByX(t.boundsL - p.boundsR);
    else p.MoveByX(t.boundsR - p.boundsL);
    target = ObjectHandle(&t);
    control::RunHandlerOf(t, "onBeginPush", true, p);
}

bool ActionControlPush::push(Object& p, Object& t) {
    if ((dir > 0 && !t.contactR) || (dir < 0 && !t.contactL)) {
        const float top = p.speedX * data.speedFactor;
        if (rampSpeed < top) rampSpeed += kRampRate * control::FrameTime();
        else rampSpeed = top;
        p.SetMotionX(dir, rampSpeed);
    }
    t.ResetMotion();
    t.MoveByX(p.StepHorizontal());
    side = t.x > p.x ? 1 : -1;
    if (const List<Object>* blockers = g_level ? g_level->Group(data.blockGroup) : nullptr) {
        // Nothing here runs script. Neither of the two blocks itself.
        for (auto* n = blockers->head; n; n = n->next) {
            const Object* b = n->value;
            if (b == &t || b == &p || b->collisionKind == kCollideNone || !b->Intersects(&t)) continue;
            pushBack(p, t, p.dirX != 1 ? b->boundsR - t.boundsL : b->boundsL - t.boundsR);
        }
    }
    const bool pushing = side == p.dirX;
    const float gap = pushing ? wallGap(t, p.dirX) : wallGap(p, p.dirX);
    if (gap != 0.0f) pushBack(p, t, gap);
    if (!shove(p, t, pushing)) return false;
    if (!pushing && !(p.contactDOL && p.contactDOR) && !precipice(p, t)) return false;
    if (!dropTest(p, t)) return false;
    if (moving && !t.movedX) {
        moving = 0;
        t.RaiseEvent("onMovingEnd");
    } else if (!moving && t.movedX) {
        moving = 1;
        t.RaiseEvent("onMovingBegin");
    }
    Object* still = target.get();
    if (!still || !Acting()) return false;
    still->ClearMoveDelta();
    return true;
}

bool ActionControlPush::shove(Object& p, Object& t, bool squash) {
    List<Object>* group = g_level ? g_level->Group(data.shoveGroup) : nullptr;
    if (!group) return true;
    // Handlers may take objects out of the group, the shoved one too.
    List<Object>::Walk walk(*group);
    while (Object* s = walk.Next()) {
        if (s == &t || s == &p || s->collisionKind == kCollideNone || !s->Intersects(&t)) continue;
        s->MoveByX(p.frameDX);
        ObjectHandle shoved(s);
        s->RaiseEvent("onPushing");
        if (!target.get() || !Acting()) return false;
        if (!squash || !shoved.get()) continue;
        // Caught between the pushed object and a wall.
        const float gap = wallGap(*s, p.dirX);
        if (gap == 0.0f) continue;
        s->MoveByX(gap);
        pushBack(p, t, gap);
        s->RaiseEvent("onSquash");
        if (!target.get() || !Acting()) return false;
    }
    return true;
}

bool ActionControlPush::precipice(Object& p, Object& t) {
    const LayerCollision* g = grid();
    // Without a grid there is no ledge.
    if (!g) return true;
    if (p.contactDO) {
        const bool ledge = !g->GetCell(g->ColumnOf(3, p), g->RowOf(1, p)) &&
                           ((dir == 1 && !p.contactDOR) || (dir == -1 && !p.contactDOL));
        if (!ledge) return true;
    } else {
        const int32_t col = g->ColumnOf(0, p);
        if (g->GetCell(col, g->RowOf(1, p))) return true;
        const float edge = dir == 1 ? g->CellLeft(col) : nextColumnLeft(*g, col);
        const float d = edge - (p.x + p.boxCentreX);
        pushBack(p, t, std::fabs(p.frameDX) <= std::fabs(d) ? -p.frameDX : d);
    }
    return control::RunHandlerOf(t, "onPushPrecipice", false, p);
}

bool ActionControlPush::dropTest(Object& p, Object& t) {
    const LayerCollision* g = grid();
    int32_t toward = 0;
    // Without a grid there is no gap to drop into.
    if (!t.contactDO && g) {
        readFloors(t);
        const bool appeared = (floorL && !prevFloorL) || (floorR && !prevFloorR);
        const bool changed = !floorL && !floorR ? true : !(floorL && floorR) && appeared;
        if (changed) toward = prevFloorL ? -1 : prevFloorR ? 1 : 0;
    }
    prevFloorL = floorL;
    prevFloorR = floorR;
    if (toward == 0) return true;
    // Snapped to the gap's edge, the pushed object falls.
    const int32_t col = g->ColumnOf(toward, t);
    const float d = p.dirX == 1 ? g->CellLeft(col) - t.boundsL : nextColumnLeft(*g, col) - t.boundsR;
    p.MoveByX(d);
    t.MoveByX(d);
    end(p, "onPushDown");
    return false;
}

Object* ActionControlPush::findPushable(const Object& p) const {
    const List<Object>* group = g_level ? g_level->Group(data.pushGroup) : nullptr;
    if (!group) return nullptr;
    for (auto* n = group->head; n; n = n->next) {
        Object* o = n->value;
        // One about to be deleted is not grabbed; nor is the player.
        if (o == &p || o->dead || !(std::fabs(o->prevBoundsD - p.prevBoundsD) < kNearZero)) continue;
        if ((p.dirX > 0 && std::fabs(p.prevBoundsR - o->prevBoundsL) <= kGrabReach) ||
            (p.dirX < 0 && std::fabs(p.prevBoundsL - o->prevBoundsR) <= kGrabReach))
            return o;
    }
    return nullptr;
}

void ActionControlPush::readFloors(const Object& t) {
    const LayerCollision* g = grid();
    if (!g) {
        floorL = floorR = 0;
        return;
    }
    const int32_t row = g->RowOf(1, t);
    floorL = g->GetCell(g->ColumnOf(-1, t), row) ? 1 : 0;
    floorR = g->GetCell(g->ColumnOf(1, t), row) ? 1 : 0;
}

void ActionControlPush::pushBack(Object& p, Object& t, float gap) {
    // Undo the whole of this frame's motion exactly when that is what it
    // amounts to.
    if (std::fabs(p.frameDX + gap) < kNearZero) gap = -p.frameDX;
    p.MoveByX(gap);
    t.MoveByX(gap);
    p.velocityX = 0.0f;
    t.movedX = 0;
}

void ActionControlPush::endMoving() {
    moving = 0;
    if (Object* t = target.get()) t->RaiseEvent("onMovingEnd");
}

void ActionControlPush::end(Object& p, const char* event) {
    endMoving();
    if (grab) grab->Consume();
    // The motion follows the facing again.
    p.dirX = p.view && p.view->flipX ? 1 : -1;
    p.actionMode = kModeNormal;
    Object* t = target.get();
    target.reset();
    if (t && Acting()) control::RunHandlerOf(*t, event, true, p);
}

void RegisterPushActions(ActionRegistry& registry) { registry.Add<ActionDataControlPush>(ActionKind::ControlPush); }
