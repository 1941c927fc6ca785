/*
 * Builds world objects from their type's data and keeps position, collision bounds, view edges and
 * motion record in step as they move. An ObjectData is filled once from its block; Load and
 * InitFromData copy its script and measurements into an Object, and both end in finishInit, which
 * joins the groups and issues the creation events. Each frame Update clears the motion record
 * before the scripts run, and its result tells the layer whether to draw the object. Code that
 * changes the collision bounds must end in packBounds, because group scans read the packed copy.
 */
#include "world/Object.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "script/ScriptData.h"
#include "world/Camera.h"
#include "world/Level.h"
#include "world/View.h"

namespace {

// A count of i32 group ids, then the ids.
std::vector<int32_t> readGroupIds(FileStream& stream) {
    const int32_t n = stream.ReadCount(4);
    std::vector<int32_t> ids(static_cast<size_t>(n));
    for (auto& id : ids) id = stream.ReadInt();
    return ids;
}

const char* const kStateNames[kStateNamedCount] = {
    "Stand",    "Move",         "JumpUp",  "JumpDown", "LadderUp", "LadderDown", "LadderStand",
    "Creeper",  "CreeperStand", "Push",    "PushStand", "Pull",    "PullStand",
};

}  // namespace

ObjectData::ObjectData(uint32_t offset) : DataBase(offset) {}
ObjectData::~ObjectData() = default;

void ObjectData::Load() {
    if (loaded || !g_data) return;
    // Loaded from here on: a script that creates or fires this type reads
    // the type it is part of, not a second copy.
    loaded = true;
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(blockOffset);
    // A block that can't be opened is not tried again: the type keeps zero sizes and null views
    // and script, which finishInit and CloneScript both accept.
    if (!stream) return;
    w = static_cast<float>(stream->ReadInt());
    h = static_cast<float>(stream->ReadInt());
    boxL = stream->ReadInt();
    boxR = stream->ReadInt();
    boxU = stream->ReadInt();
    boxD = stream->ReadInt();
    typeName = stream->ReadString();
    groups = readGroupIds(*stream);
    collideGroups = readGroupIds(*stream);
    views = std::make_unique<ViewItemData>(*stream);
    script = std::make_unique<ScriptData>(*stream);
    stream->Require(true);
}

// Each object gets its own copy, so what a level record merges into it doesn't reach the type or
// its other objects.
std::unique_ptr<ScriptData> ObjectData::CloneScript() const {
    return script ? std::make_unique<ScriptData>(*script) : std::make_unique<ScriptData>();
}

Object::Object() = default;

// Groups hold plain pointers, so the object must leave them before it is gone. Both lists are
// needed: finishInit joins only the type's groups, while addedGroups holds those joined later.
// Without a type finishInit never ran, so there is nothing to leave.
Object::~Object() {
    if (Level* level = HomeLevel(); level && objectData) {
        level->LeaveGroups(this, objectData->groups);
        level->LeaveGroups(this, addedGroups);
    }
    view.reset();
    stateNames.reset();
    Detach();
    ClearAll();
    ReleaseChildren();
}

bool Object::Load(FileStream& stream, LayerItem* itemLayer) {
    layer = itemLayer;
    const int32_t typeIndex = stream.ReadInt();
    objectData = g_data ? g_data->GetObjectData(typeIndex) : nullptr;
    id = stream.ReadInt();
    x = static_cast<float>(stream.ReadInt());
    y = static_cast<float>(stream.ReadInt());
    // Each flag is followed by its values only when it is nonzero, so the reads must keep this
    // order for the script data after them to start at the right byte.
    const bool customSize = stream.ReadByte() != 0;
    const int32_t ownW = customSize ? stream.ReadInt() : 0;
    const int32_t ownH = customSize ? stream.ReadInt() : 0;
    const bool customBox = stream.ReadByte() != 0;
    int32_t box[4] = {0, 0, 0, 0};
    if (customBox)
        for (auto& b : box) b = stream.ReadInt();
    // Without a type the record is still read whole, so the layer stays in
    // step, and the object is not built.
    data = objectData ? objectData->CloneScript() : std::make_unique<ScriptData>();
    // The type's script is cloned first and the record's own script data is then merged into that
    // copy.
    data->Merge(stream);
    if (!objectData) return false;
    w = customSize ? static_cast<float>(ownW) : objectData->w;
    h = customSize ? static_cast<float>(ownH) : objectData->h;
    halfW = w * 0.5f;
    halfH = h * 0.5f;
    if (customBox) {
        boxL = box[0];
        boxR = box[1];
        boxU = box[2];
        boxD = box[3];
    } else {
        boxL = objectData->boxL;
        boxR = objectData->boxR;
        boxU = objectData->boxU;
        boxD = objectData->boxD;
    }
    finishInit();
    return true;
}

// Sets no id and starts at the origin, so finishInit issues the creation events there; a caller
// that wants another place has to move the object afterwards.
bool Object::InitFromData(int32_t typeIndex, LayerItem* itemLayer) {
    layer = itemLayer;
    objectData = g_data ? g_data->GetObjectData(typeIndex) : nullptr;
    if (!objectData) return false;
    data = objectData->CloneScript();
    x = y = 0.0f;
    w = objectData->w;
    h = objectData->h;
    halfW = w * 0.5f;
    halfH = h * 0.5f;
    boxL = objectData->boxL;
    boxR = objectData->boxR;
    boxU = objectData->boxU;
    boxD = objectData->boxD;
    finishInit();
    return true;
}

void Object::finishInit() {
    // The difference is taken in integers (64 bits: boxes come from files).
    boxCentreX = static_cast<float>(static_cast<int64_t>(boxR) - boxL) * 0.5f;
    // The box centre as an offset from the position: with boxU 10 and boxD 30 it is (30 - 10) *
    // 0.5 = 10 below y.
    boxCentreY = static_cast<float>(static_cast<int64_t>(boxD) - boxU) * 0.5f;
    updateBounds();
    // Previous bounds start equal to the current ones, so a new object doesn't appear to have
    // moved.
    prevBoundsL = boundsL;
    prevBoundsR = boundsR;
    prevBoundsU = boundsU;
    prevBoundsD = boundsD;
    view = objectData->views ? objectData->views->CreateFirstView() : nullptr;
    updateViewBounds();
    if (g_level) {
        home = g_level->GetHandle();
        for (int32_t groupId : objectData->groups)
            if (List<Object>* group = g_level->Group(groupId)) group->PushBack(this);
    }
    // Bounds, view and groups are ready by now, but for an object of a level file the layer adds
    // it to its list and to the object table only after Load returns.
    RaiseEvent("onInit");
    StartEvent("onCreate");
}

void Object::CreateStateNames() {
    if (stateNames) return;
    stateNames = std::make_unique<std::array<std::string, kStateNamedCount>>();
    for (int32_t i = 0; i < kStateNamedCount; ++i) (*stateNames)[static_cast<size_t>(i)] = kStateNames[i];
}

bool Object::Update() {
    if (!active) return false;
    WalkScope walk(this);
    // Must come before the scripts: the moves they make then add up from zero and the previous
    // bounds show where the frame began.
    ResetFrameMotion();
    StepQueue();
    StepUpdates();
    if (view) view->Update();
    return IsOnScreen();
}

void Object::Draw() {
    if (view) view->DrawScaled(x, y, w, h);
}

// Edges that just touch count as on screen. The test uses the object's size, not its collision
// box, and without a camera nothing is visible.
bool Object::IsOnScreen() const {
    const Camera* camera = g_camera;
    if (!camera) return false;
    return viewR >= camera->left && viewL <= camera->right && viewD >= camera->top && viewU <= camera->bottom;
}

// Box values are distances outward from the position: x 100 with boxL 10 and boxR 20 gives bounds
// 90 to 120.
void Object::updateBounds() {
    boundsL = x - static_cast<float>(boxL);
    boundsR = x + static_cast<float>(boxR);
    boundsU = y - static_cast<float>(boxU);
    boundsD = y + static_cast<float>(boxD);
    packBounds();
}

void Object::updateViewBounds() {
    viewL = x - halfW;
    viewR = x + halfW;
    viewU = y - h * 0.5f;
    viewD = y + h * 0.5f;
}

// Places the object without recording motion: movedX and frameDX stay as they are, unlike in
// MoveToX. Children shift by the same distance.
void Object::SetX(float v) {
    const float d = v - x;
    x = v;
    boundsL = x - static_cast<float>(boxL);
    boundsR = x + static_cast<float>(boxR);
    packBounds();
    viewL = x - halfW;
    viewR = x + halfW;
    MoveChildrenX(d);
}

void Object::SetY(float v) {
    const float d = v - y;
    y = v;
    boundsU = y - static_cast<float>(boxU);
    boundsD = y + static_cast<float>(boxD);
    packBounds();
    viewU = y - h * 0.5f;
    viewD = y + h * 0.5f;
    MoveChildrenY(d);
}

void Object::MoveToX(float v) {
    if (v == x) return;
    const float d = v - x;
    SetX(v);
    movedX = 1;
    frameDX += d;
}

void Object::MoveToY(float v) {
    if (v == y) return;
    const float d = v - y;
    SetY(v);
    movedY = 1;
    frameDY += d;
}

// Shifts the edges by d instead of deriving them from x again, and records the motion for this
// frame.
void Object::MoveByX(float d) {
    if (d == 0.0f) return;
    x += d;
    boundsL += d;
    boundsR += d;
    packBounds();
    viewL += d;
    viewR += d;
    movedX = 1;
    frameDX += d;
    MoveChildrenX(d);
}

void Object::MoveByY(float d) {
    if (d == 0.0f) return;
    y += d;
    boundsU += d;
    boundsD += d;
    packBounds();
    viewU += d;
    viewD += d;
    movedY = 1;
    frameDY += d;
    MoveChildrenY(d);
}

// View edges, children and motion record stay behind, so this suits a trial that is undone, as
// TrialPlacement does.
void Object::PlaceX(float v) {
    x = v;
    boundsL = x - static_cast<float>(boxL);
    boundsR = x + static_cast<float>(boxR);
    packBounds();
}

void Object::PlaceY(float v) {
    y = v;
    boundsU = y - static_cast<float>(boxU);
    boundsD = y + static_cast<float>(boxD);
    packBounds();
}

Object::TrialPlacement::~TrialPlacement() {
    object_.x = x_;
    object_.y = y_;
    object_.boundsL = l_;
    object_.boundsR = r_;
    object_.boundsU = u_;
    object_.boundsD = d_;
    object_.packBounds();
}

// Each axis is handled alone, and its previous bounds catch up only if recorded moves left a
// nonzero sum; a change through SetX alone doesn't refresh them.
void Object::ResetFrameMotion() {
    movedX = movedY = 0;
    if (frameDX != 0.0f) {
        frameDX = 0.0f;
        prevBoundsL = boundsL;
        prevBoundsR = boundsR;
    }
    if (frameDY != 0.0f) {
        frameDY = 0.0f;
        prevBoundsU = boundsU;
        prevBoundsD = boundsD;
    }
}

// Unlike ResetFrameMotion, this copies the bounds on both axes whatever the sums are.
void Object::ResetMotion() {
    movedX = movedY = 0;
    prevBoundsL = boundsL;
    prevBoundsR = boundsR;
    prevBoundsU = boundsU;
    prevBoundsD = boundsD;
    frameDX = frameDY = 0.0f;
}

void Object::SetCollisionBox(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    boxL = left;
    boxR = right;
    boxU = top;
    boxD = bottom;
    boxCentreX = static_cast<float>(static_cast<int64_t>(boxR) - boxL) * 0.5f;
    boxCentreY = static_cast<float>(static_cast<int64_t>(boxD) - boxU) * 0.5f;
    updateBounds();
    // A new box changes the edges without any movement, so the previous bounds follow at once and
    // the resize isn't taken for motion.
    prevBoundsL = boundsL;
    prevBoundsR = boundsR;
    prevBoundsU = boundsU;
    prevBoundsD = boundsD;
}
