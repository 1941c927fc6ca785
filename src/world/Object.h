#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataBase.h"
#include "world/Item.h"
#include "world/PackedBounds.h"

class FileStream;
class LayerItem;
class ScriptData;
class View;
class ViewItemData;

// An object type of the data file.
class ObjectData : public DataBase {
public:
    explicit ObjectData(uint32_t offset);
    ~ObjectData() override;

    // Reads the record's block on first call. The type counts as loaded
    // before its script is read, so a script that names its own type finds
    // it instead of loading it again.
    void Load();
    std::unique_ptr<ScriptData> CloneScript() const;

    float w = 0.0f, h = 0.0f;
    int32_t boxL = 0, boxR = 0, boxU = 0, boxD = 0;
    std::string typeName;
    std::vector<int32_t> groups;
    std::vector<int32_t> collideGroups;
    std::unique_ptr<ViewItemData> views;
    std::unique_ptr<ScriptData> script;
};

enum CharacterState : int32_t {
    kStateStand = 0,
    kStateMove = 1,
    kStateJumpUp = 2,
    kStateJumpDown = 3,
    kStateLadderUp = 4,
    kStateLadderDown = 5,
    kStateLadderStand = 6,
    kStateCreeper = 7,
    kStateCreeperStand = 8,
    kStatePush = 9,
    kStatePushStand = 10,
    kStatePull = 11,
    kStatePullStand = 12,
    kStateNamedCount = 13,
    kStatePlayOnce = 14,
    kStateKeepView = 15,
};

enum ActionMode : int32_t { kModeNormal = 0, kModeLadder = 1, kModeCreeper = 2, kModePush = 3 };

enum CollisionKind : int32_t {
    kCollideNone = 0,
    kCollideTouch = 1,
    kCollideTouchInside = 2,
    kCollideSolid = 3,
    kCollideHitThenSolid = 4,
    kCollidePlatform = 5,
    kCollideArea = 6,
    kCollideAreaLeftRight = 7,
    kCollideAreaUpDown = 8,
};

// Facing: -1 draws the view as stored (left); 0 and up mirrored (right).
constexpr int32_t kFacingLeft = -1;
constexpr int32_t kFacingRight = 1;

class Object;

// An object kept across frames: reads null once the object is deleted or
// marked for deletion. Set it from a live object only.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(Object* object);
    Object* get() const { return handle_ ? object_ : nullptr; }
    // Set with an object, which may be gone since.
    bool Held() const { return object_ != nullptr; }
    void reset() {
        handle_.reset();
        object_ = nullptr;
    }

private:
    Handle<Script> handle_;
    Object* object_ = nullptr;
};

// A world object: an instance of its type with its own copy of the type's
// script, a view, a collision box and a motion state.
class Object : public Item {
public:
    Object();
    ~Object() override;

    // Reads an object record of a level file. False when its type names
    // none: the record is read whole and the object must not be kept.
    bool Load(FileStream& stream, LayerItem* itemLayer);
    // Run-time creation; false when the type names none.
    bool InitFromData(int32_t typeIndex, LayerItem* itemLayer);
    void CreateStateNames();

    bool Update() override;
    void Draw() override;

    void SetX(float v) override;
    void SetY(float v) override;
    void MoveToX(float v) override;
    void MoveToY(float v) override;
    void MoveByX(float d) override;
    void MoveByY(float d) override;
    // Trial placement: the collision bounds only.
    void PlaceX(float v);
    void PlaceY(float v);
    // A trial move changes the position and the collision bounds only; they
    // come back bit for bit when it ends, not recomputed from the position.
    class TrialPlacement {
    public:
        explicit TrialPlacement(Object& o)
            : object_(o), x_(o.x), y_(o.y), l_(o.boundsL), r_(o.boundsR), u_(o.boundsU), d_(o.boundsD) {}
        ~TrialPlacement();
        TrialPlacement(const TrialPlacement&) = delete;
        TrialPlacement& operator=(const TrialPlacement&) = delete;

    private:
        Object& object_;
        float x_, y_, l_, r_, u_, d_;
    };
    // The collision bounds as group scans read them: always equal to
    // boundsL, boundsR, boundsU, boundsD, so those change only through the
    // operations here.
    const PackedBounds& Packed() const { return *packed_; }

    void ResetFrameMotion();
    void ResetMotion();
    void ClearMoveDelta() { frameDX = frameDY = 0.0f; }
    void SetCollisionBox(int32_t left, int32_t right, int32_t top, int32_t bottom);
    // Whether the view touches the current camera's rectangle.
    bool IsOnScreen() const;

    // Motion steps under the current level's per-step cap; each returns the
    // signed distance moved (the climb nothing).
    float StepHorizontal();
    float StepVertical();
    void StepClimb();
    // Mirrors the view around the collision bounds, which stay put.
    void SetFacing(int32_t newFacing);
    // Strict overlap of the collision bounds; a dead or inactive object
    // overlaps nothing. Only this object's flags count.
    bool Intersects(const Object* other) const;
    // The first solid object of the collide groups, other than this one,
    // that overlaps this one.
    Object* FirstSolidOverlap();
    // Would the object, moved by (dx, dy), overlap the collision grid or a
    // solid object of its collide groups? Moves nothing.
    bool CollidesAt(float dx, float dy);
    // Is the cell under the given edge (-1 left, 1 right) free after a
    // horizontal move by dx?
    bool CanMoveX(float dx, int32_t side);
    void SetMotionX(int32_t dir, float velocity) {
        dirX = dir;
        velocityX = velocity;
    }
    void SetMotionY(int32_t dir, float velocity) {
        dirY = dir;
        velocityY = velocity;
    }
    void SetSpeeds(float sx, float sy) {
        speedX = sx;
        speedY = sy;
    }
    void ApplySpeedX() { velocityX = speedX; }
    void SetDirX(int32_t dir) { dirX = dir; }
    void TurnX() { dirX = -dirX; }
    void TurnY() { dirY = -dirY; }
    void StopMotion() { velocityX = velocityY = 0.0f; }

    // Stores the state and, once the state names exist, shows the view
    // named after a state of 0 to 12.
    void SetState(int32_t newState);
    // Stores the state alone.
    void SetStateValue(int32_t newState) { state = newState; }
    // The type's view of that name replaces the current one; an unknown
    // name, or the current view's, keeps it.
    void SetView(const char* viewName);

    ObjectData* objectData = nullptr;
    LayerItem* layer = nullptr;
    uint8_t controllable = 0;
    int32_t actionMode = kModeNormal;
    float w = 0.0f, h = 0.0f;
    float halfW = 0.0f, halfH = 0.0f;
    int32_t boxL = 0, boxR = 0, boxU = 0, boxD = 0;
    float boxCentreX = 0.0f, boxCentreY = 0.0f;
    float boundsL = 0.0f, boundsR = 0.0f, boundsU = 0.0f, boundsD = 0.0f;
    float prevBoundsL = 0.0f, prevBoundsR = 0.0f, prevBoundsU = 0.0f, prevBoundsD = 0.0f;
    int32_t dirX = -1;
    int32_t dirY = 1;
    float speedX = 0.0f, speedY = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f;
    uint8_t movedX = 0, movedY = 0;
    float frameDX = 0.0f, frameDY = 0.0f;
    float deceleration = 1000.0f;
    float gravity = 2700.0f;
    std::unique_ptr<View> view;
    float viewL = 0.0f, viewR = 0.0f, viewU = 0.0f, viewD = 0.0f;
    int32_t facing = kFacingLeft;
    int32_t state = kStateStand;
    std::unique_ptr<std::array<std::string, kStateNamedCount>> stateNames;
    int32_t collisionKind = kCollideNone;
    uint8_t collideWorld = 0;
    uint8_t contactL = 0, contactR = 0, contactU = 0;
    uint8_t contactD = 0, contactDW = 0, contactDO = 0, contactDOL = 0, contactDOR = 0;
    int32_t groundValue = 0;
    // Level groups joined by script that the type does not list; left with
    // the type's groups when the object goes.
    std::vector<int32_t> addedGroups;

private:
    void finishInit();
    void updateBounds();
    void updateViewBounds();
    void packBounds() { *packed_ = PackedBounds{boundsL, boundsR, boundsU, boundsD}; }

    PackedBoundsSlot packed_;
};

inline ObjectHandle::ObjectHandle(Object* object) : object_(object) {
    if (object) handle_ = object->GetHandle();
}
