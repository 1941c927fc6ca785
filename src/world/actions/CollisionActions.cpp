#include "world/actions/CollisionActions.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/Globals.h"
#include "world/Collision.h"
#include "world/Level.h"

namespace {

// Tolerances of the side tests, in level units.
constexpr float kTenth = 0.1f;
constexpr float kNearZero = 0.001f;
// Two one-way cells under the object land it from a little further below.
constexpr float kPassThroughPairTolerance = -1.0f;

bool passThrough(const Collision* cell) { return cell && cell->type && cell->type->kind == kCollisionPassThrough; }

// A neighbouring column or row; indices saturate at the ends of an int, as
// the conversion from positions does.
int32_t beside(int32_t index, int32_t step) {
    const int64_t n = static_cast<int64_t>(index) + step;
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(n);
}

// The first of the two cells that holds a value other than 0.
int32_t groundValue(const Collision* a, const Collision* b) {
    if (a && a->value != 0) return a->value;
    if (b && b->value != 0) return b->value;
    return 0;
}

}  // namespace

// Collision with the grid

ActionDataUpdateCollideWorld::ActionDataUpdateCollideWorld(FileStream& stream) {
    object = stream.ReadString();
    events = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataUpdateCollideWorld::CreateAction(Script* owner) const {
    return std::make_unique<ActionUpdateCollideWorld>(object, events);
}

bool ActionUpdateCollideWorld::Update() {
    Object* o = Acting();
    const LayerCollision* grid = g_level ? g_level->collisionLayer : nullptr;
    // Without a grid there is nothing to meet: objects move freely.
    if (!o || !o->collideWorld || !grid) return true;
    o->groundValue = 0;
    wasL = o->contactL;
    wasR = o->contactR;
    wasU = o->contactU;
    wasD = o->contactD;
    o->contactL = o->contactR = o->contactU = 0;
    // Standing on an object counts as ground.
    o->contactD = o->contactDO;
    if (o->contactDW && o->frameDY == 0.0f) restingTest(*o, *grid);
    else movingTest(*o, *grid);
    return true;
}

void ActionUpdateCollideWorld::restingTest(Object& o, const LayerCollision& grid) {
    const int32_t colL = grid.ColumnOf(-1, o);
    const int32_t colR = grid.ColumnOf(1, o);
    const int32_t rowU = grid.RowOf(-1, o);
    int32_t rowD = grid.RowOf(1, o);
    const Collision* ur = grid.GetCell(colR, rowU);
    const Collision* ul = grid.GetCell(colL, rowU);
    const Collision* lr = grid.GetCell(colR, rowD);
    const Collision* ll = grid.GetCell(colL, rowD);
    if (!ur && !ul && !lr && !ll) {
        movingTest(o, grid);
        return;
    }
    land(o, grid, rowD, groundValue(ll, lr));
    rowD = grid.RowOf(2, o);
    lr = grid.GetCell(colR, rowD);
    ll = grid.GetCell(colL, rowD);
    if (lr || ur) hitRight(o, grid, colR);
    else if (ll || ul) hitLeft(o, grid, colL);
}

void ActionUpdateCollideWorld::movingTest(Object& o, const LayerCollision& grid) {
    o.contactDW = 0;
    Corners c;
    c.colL = grid.ColumnOf(-1, o);
    c.colR = grid.ColumnOf(1, o);
    c.rowU = grid.RowOf(-1, o);
    c.rowD = grid.RowOf(1, o);
    c.ul = grid.GetCell(c.colL, c.rowU);
    c.ur = grid.GetCell(c.colR, c.rowU);
    c.ll = grid.GetCell(c.colL, c.rowD);
    c.lr = grid.GetCell(c.colR, c.rowD);
    // A corner cell pulls in its neighbours along the box's edges.
    if (c.ul) {
        if (!c.ur) c.ur = grid.GetCell(beside(c.colL, 1), c.rowU);
        if (!c.ll) c.ll = grid.GetCell(c.colL, beside(c.rowU, 1));
    }
    if (c.ur) {
        if (!c.ul) c.ul = grid.GetCell(beside(c.colR, -1), c.rowU);
        if (!c.lr) c.lr = grid.GetCell(c.colR, beside(c.rowU, 1));
    }
    if (c.ll) {
        if (!c.ul) c.ul = grid.GetCell(c.colL, beside(c.rowD, -1));
        if (!c.lr) c.lr = grid.GetCell(beside(c.colL, 1), c.rowD);
    }
    if (c.lr) {
        if (!c.ur) c.ur = grid.GetCell(c.colR, beside(c.rowD, -1));
        if (!c.ll) c.ll = grid.GetCell(beside(c.colR, -1), c.rowD);
    }
    // The object rises into one-way cells.
    if (passThrough(c.ul)) c.ul = nullptr;
    if (passThrough(c.ur)) c.ur = nullptr;
    const int32_t held = (c.ul ? 1 : 0) + (c.ur ? 1 : 0) + (c.ll ? 1 : 0) + (c.lr ? 1 : 0);
    switch (held) {
        case 1: oneCell(o, grid, c); break;
        case 2: twoCells(o, grid, c); break;
        case 3: threeCells(o, grid, c); break;
        default: break;  // none, or embedded: left where it is
    }
}

namespace {

bool cameFromRight(const Object& o, const LayerCollision& grid, int32_t colL) {
    return o.boundsL + grid.GapX(colL, -1, o) - o.prevBoundsL < kTenth;
}
bool cameFromLeft(const Object& o, const LayerCollision& grid, int32_t colR) {
    return o.boundsR - grid.GapX(colR, 1, o) - o.prevBoundsR > -kTenth;
}
// How far the previous bottom lay above the row's top.
float dropOnto(const Object& o, const LayerCollision& grid, int32_t rowD) {
    return o.boundsD - o.prevBoundsD - grid.GapY(rowD, 1, o);
}

}  // namespace

void ActionUpdateCollideWorld::oneCell(Object& o, const LayerCollision& grid, const Corners& c) {
    const bool standing = wasD && std::fabs(grid.GapY(c.rowD, 1, o)) < kNearZero;
    if (c.ul) {
        if (cameFromRight(o, grid, c.colL)) hitLeft(o, grid, c.colL);
        else hitCeiling(o, grid, c.rowU);
    } else if (c.ur) {
        if (cameFromLeft(o, grid, c.colR)) hitRight(o, grid, c.colR);
        else hitCeiling(o, grid, c.rowU);
    } else {
        const bool right = c.lr != nullptr;
        const Collision* cell = right ? c.lr : c.ll;
        if (passThrough(cell)) {
            if (dropOnto(o, grid, c.rowD) >= kTenth) land(o, grid, c.rowD, cell->value);
        } else if (standing) {
            // Still on the ground it stood on: no move, no value, no event.
            o.contactD = 1;
            o.contactDW = 1;
        } else if (right ? cameFromLeft(o, grid, c.colR) : cameFromRight(o, grid, c.colL)) {
            if (right) hitRight(o, grid, c.colR);
            else hitLeft(o, grid, c.colL);
        } else {
            land(o, grid, c.rowD, cell->value);
        }
    }
}

void ActionUpdateCollideWorld::twoCells(Object& o, const LayerCollision& grid, const Corners& c) {
    if (c.ul && c.ur) {
        hitCeiling(o, grid, c.rowU);
    } else if (c.ur && c.lr) {
        hitRight(o, grid, c.colR);
    } else if (c.ll && c.lr) {
        if (passThrough(c.ll) && passThrough(c.lr) && dropOnto(o, grid, c.rowD) < kPassThroughPairTolerance) return;
        land(o, grid, c.rowD, groundValue(c.ll, c.lr));
    } else {
        hitLeft(o, grid, c.colL);
    }
}

void ActionUpdateCollideWorld::threeCells(Object& o, const LayerCollision& grid, const Corners& c) {
    if (!c.ll) {
        hitRight(o, grid, c.colR);
        hitCeiling(o, grid, c.rowU);
    } else if (!c.ul) {
        hitRight(o, grid, c.colR);
        land(o, grid, c.rowD, groundValue(c.ll, c.lr));
    } else if (!c.ur) {
        hitLeft(o, grid, c.colL);
        land(o, grid, c.rowD, groundValue(c.ll, c.lr));
    } else {
        hitLeft(o, grid, c.colL);
        hitCeiling(o, grid, c.rowU);
    }
}

void ActionUpdateCollideWorld::hitLeft(Object& o, const LayerCollision& grid, int32_t col) {
    o.MoveToX(grid.CellLeft(beside(col, 1)) + static_cast<float>(o.boxL));
    o.velocityX = 0.0f;
    o.contactL = 1;
    if (!wasL) raise(o, events, "onCollisionWorld", "onCollisionWorldH", "onCollisionWorldL");
}

void ActionUpdateCollideWorld::hitRight(Object& o, const LayerCollision& grid, int32_t col) {
    o.MoveToX(grid.CellLeft(col) - static_cast<float>(o.boxR));
    o.velocityX = 0.0f;
    o.contactR = 1;
    if (!wasR) raise(o, events, "onCollisionWorld", "onCollisionWorldH", "onCollisionWorldR");
}

void ActionUpdateCollideWorld::hitCeiling(Object& o, const LayerCollision& grid, int32_t row) {
    o.MoveToY(grid.CellTop(beside(row, 1)) + static_cast<float>(o.boxU));
    o.velocityY = 0.0f;
    o.contactU = 1;
    if (!wasU) raise(o, events, "onCollisionWorld", "onCollisionWorldV", "onCollisionWorldU");
}

void ActionUpdateCollideWorld::land(Object& o, const LayerCollision& grid, int32_t row, int32_t value) {
    // Never while it rises.
    if (!(o.prevBoundsD <= o.boundsD)) return;
    o.MoveToY(grid.CellTop(row) - static_cast<float>(o.boxD));
    o.groundValue = value;
    o.contactD = 1;
    o.contactDW = 1;
    o.velocityY = 0.0f;
    if (wasD) return;
    if (events == kWorldEventsGround) o.RaiseEvent("onCollisionGround");
    else raise(o, events, "onCollisionWorld", "onCollisionWorldV", "onCollisionWorldD");
}

void ActionUpdateCollideWorld::raise(Object& o, int32_t kind, const char* any, const char* axis, const char* side) {
    switch (kind) {
        case kWorldEventsAny: o.RaiseEvent(any); break;
        case kWorldEventsAxis: o.RaiseEvent(axis); break;
        case kWorldEventsSide: o.RaiseEvent(side); break;
        default: break;
    }
}

// Collision between objects

bool ActionUpdateCollideObject::Update() {
    Object* acting = Acting();
    if (!acting) return true;
    Object& a = *acting;
    a.contactDOL = a.contactDOR = 0;
    std::swap(contacts, previousContacts);
    contacts.clear();
    if (a.collisionKind != kCollideNone) {
        followPlatform(a);
        Level* level = g_level;
        if (level && a.objectData) {
            for (int32_t groupId : a.objectData->collideGroups) {
                // An id outside the level's groups is an empty group.
                if (GroupIndex* index = level->IndexOf(groupId)) meetGroup(a, *level->Group(groupId), *index);
            }
        }
    }
    // Also with kind 0: every area is left in the frame after.
    raiseLeaveEvents(a);
    return true;
}

namespace {

// Every kind needs an overlap or a landing: both need the boxes to overlap
// across and the other's top no lower than the bottom. The rest are passed
// at a glance.
bool mayMeet(const Object& a, float otherL, float otherR, float otherU) {
    return otherL < a.boundsR && otherR > a.boundsL && otherU - a.boundsD < kNearZero;
}

}  // namespace

void ActionUpdateCollideObject::meetGroup(Object& a, List<Object>& group, GroupIndex& index) {
    // Handlers may take objects out of this group, the one being met too,
    // and new objects join at its end: the walk keeps its place through it.
    List<Object>::Walk walk(group);
    const uint64_t unchanged = group.Changes();
    // While the group stays as it is, its packed copy stands in for the
    // list: the walk is only told where each meeting happens.
    const std::vector<GroupIndex::Member>& members = index.Members();
    const size_t n = members.size();
    for (size_t i = 0; i < n; ++i) {
        const PackedBounds& b = *members[i].bounds;
        if (!mayMeet(a, b.l, b.r, b.u)) continue;
        walk.StandOn(members[i].node);
        collide(a, *members[i].node->value);
        if (group.Changes() != unchanged) break;
    }
    // A handler changed the group: the walk goes on through the list itself.
    if (group.Changes() == unchanged) return;
    while (Object* o = walk.Next())
        if (mayMeet(a, o->boundsL, o->boundsR, o->boundsU)) collide(a, *o);
}

void ActionUpdateCollideObject::collide(Object& a, Object& o) {
    if (a.collisionKind == kCollideNone || &o == &a) return;
    switch (o.collisionKind) {
        case kCollideTouch: collideTouch(a, o); break;
        case kCollideTouchInside:
            if (a.boundsL <= o.boundsL && a.boundsR >= o.boundsR) collideTouch(a, o);
            break;
        case kCollideSolid: collideSolid(a, o); break;
        case kCollideHitThenSolid: collideHit(a, o); break;
        case kCollidePlatform: collideOneWay(a, o); break;
        case kCollideArea:
        case kCollideAreaLeftRight:
        case kCollideAreaUpDown: collideArea(a, o); break;
        default: break;
    }
}

void ActionUpdateCollideObject::collideTouch(Object& a, Object& o) {
    if (!o.Intersects(&a)) return;
    raise(a, a.prevBoundsD - o.boundsU < kTenth ? "onDropOn" : "onCollision", o);
}

void ActionUpdateCollideObject::collideHit(Object& a, Object& o) {
    if (!o.Intersects(&a)) return;
    if (!raise(a, "onCollision", o)) return;
    // The handler may have given the other another kind: meet it as that.
    if (o.collisionKind == kCollideHitThenSolid) collideSolid(a, o);
    else collide(a, o);
}

void ActionUpdateCollideObject::collideSolid(Object& a, Object& o) {
    if (!o.Intersects(&a)) {
        if (canLand(a, o) && !platform.Held()) land(a, o);
        return;
    }
    if (a.prevBoundsR - o.boundsL < kTenth || a.prevBoundsR - o.prevBoundsL < kTenth) {
        a.contactR = 1;
        a.velocityX = 0.0f;
        a.MoveToX(o.boundsL - static_cast<float>(a.boxR));
        raise(a, "onCollision", o);
    } else if (a.prevBoundsL - o.boundsR > -kTenth || a.prevBoundsL - o.prevBoundsR > -kTenth) {
        a.contactL = 1;
        a.velocityX = 0.0f;
        a.MoveToX(o.boundsR + static_cast<float>(a.boxL));
        raise(a, "onCollision", o);
    } else if (a.prevBoundsD - o.boundsU < kTenth) {
        if (!platform.Held()) land(a, o);
    } else if (a.prevBoundsU - o.boundsD > -kTenth || a.prevBoundsU - o.prevBoundsD > -kTenth) {
        // Rising into it from below stops the rise, without an event.
        platform.reset();
        a.contactU = 1;
        a.contactD = a.contactDO = 0;
        a.MoveToY(o.boundsD + static_cast<float>(a.boxU));
        if (a.dirY == -1) {
            a.dirY = 1;
            a.velocityY = 0.0f;
        }
    }
}

void ActionUpdateCollideObject::collideOneWay(Object& a, Object& o) {
    if (o.Intersects(&a)) {
        if (!a.contactU && a.prevBoundsD - o.prevBoundsU < kTenth) land(a, o);
    } else if (canLand(a, o) && !platform.Held()) {
        land(a, o);
    }
}

void ActionUpdateCollideObject::collideArea(Object& a, Object& o) {
    if (!o.Intersects(&a)) return;
    contacts.emplace_back(&o);
    for (ObjectHandle& previous : previousContacts) {
        if (previous.get() == &o) {
            previous.reset();
            return;
        }
    }
    raise(a, "onEnter", o);
}

namespace {

void updateSideContacts(Object& a, const Object& o) {
    if (o.boundsR >= a.boundsR) a.contactDOR = 1;
    if (o.boundsL <= a.boundsL) a.contactDOL = 1;
}

}  // namespace

void ActionUpdateCollideObject::land(Object& a, Object& o) {
    platform = ObjectHandle(&o);
    if (!a.contactD && !a.contactDOL && !a.contactDOR && !raise(a, "onDropOn", o)) return;
    updateSideContacts(a, o);
    a.MoveToY(o.boundsU - static_cast<float>(a.boxD));
    a.velocityY = 0.0f;
    a.groundValue = -1;
    a.contactD = a.contactDO = 1;
}

bool ActionUpdateCollideObject::canLand(Object& a, const Object& o) {
    if (!o.active || !(a.prevBoundsD - o.prevBoundsU < kTenth) || !(std::fabs(a.boundsD - o.boundsU) < kNearZero) ||
        !(o.boundsL < a.boundsR) || !(o.boundsR > a.boundsL))
        return false;
    updateSideContacts(a, o);
    return true;
}

void ActionUpdateCollideObject::followPlatform(Object& a) {
    if (!platform.Held()) return;
    Object* p = platform.get();
    if (p) {
        const uint8_t movedX = a.movedX, movedY = a.movedY;
        // Standing on the grid as well, it is carried only up and down.
        if (!a.contactDW) a.MoveByX(p->frameDX);
        a.MoveByY(p->frameDY);
        // Being carried is not the object's own motion.
        a.movedX = movedX;
        a.movedY = movedY;
        if (a.contactU) a.prevBoundsD = a.boundsD;
        if (isOnPlatform(a, *p)) {
            a.MoveToY(p->boundsU - static_cast<float>(a.boxD));
            return;
        }
    }
    // Off it, or it was deleted since the last frame (no event for that).
    platform.reset();
    a.contactDO = 0;
    a.contactD = a.contactDW;
}

bool ActionUpdateCollideObject::isOnPlatform(const Object& a, const Object& p) const {
    return p.active && !p.contactU && p.collisionKind != kCollideNone && std::fabs(a.boundsD - p.boundsU) < kNearZero &&
           p.boundsL < a.boundsR && p.boundsR > a.boundsL;
}

void ActionUpdateCollideObject::raiseLeaveEvents(Object& a) {
    // Areas deleted since the last frame read null and leave no event.
    for (size_t i = 0; i < previousContacts.size(); ++i) {
        Object* o = previousContacts[i].get();
        if (!o) continue;
        switch (o->collisionKind) {
            case kCollideArea: raise(a, "onLeave", *o); break;
            case kCollideAreaLeftRight: raise(a, o->boundsR < a.boundsL ? "onLeaveRight" : "onLeaveLeft", *o); break;
            case kCollideAreaUpDown: raise(a, o->boundsD < a.boundsU ? "onLeaveDown" : "onLeaveUp", *o); break;
            default: break;
        }
    }
}

bool ActionUpdateCollideObject::raise(Object& a, const char* event, Object& o) {
    const ScriptGroupData* group =
        o.data && a.objectData ? o.data->FindGroupJoined(event, a.objectData->typeName.c_str()) : nullptr;
    if (!group) return true;
    ObjectHandle other(&o);
    // The other's group runs from its own script data: that must outlast
    // the run even when the handler deletes the other.
    Script::WalkScope keep(&o);
    a.RunGroup(group, &o, o.data);
    return other.get() != nullptr;
}

void RegisterCollisionActions(ActionRegistry& registry) {
    registry.Add<ActionDataUpdateCollideWorld>(ActionKind::UpdateCollideWorld);
    registry.Add<ActionDataUpdateCollideObject>(ActionKind::UpdateCollideObject);
}
