#include "world/Object.h"

#include "script/ScriptData.h"
#include "world/View.h"

ObjectData::ObjectData(uint32_t offset) : DataBase(offset) {}
ObjectData::~ObjectData() = default;
void ObjectData::Load() { loaded = true; }
std::unique_ptr<ScriptData> ObjectData::CloneScript() const { return nullptr; }
Object::~Object() = default;
bool Object::Load(FileStream&, LayerItem*) { return false; }
bool Object::InitFromData(int32_t, LayerItem*) { return false; }
void Object::CreateStateNames() {}
bool Object::Update() { return false; }
void Object::Draw() {}
void Object::SetX(float v) { x = v; }
void Object::SetY(float v) { y = v; }
void Object::MoveToX(float v) { x = v; }
void Object::MoveToY(float v) { y = v; }
void Object::MoveByX(float d) { x += d; }
void Object::MoveByY(float d) { y += d; }
void Object::PlaceX(float) {}
void Object::PlaceY(float) {}
void Object::ResetFrameMotion() {}
void Object::ResetMotion() {}
void Object::SetCollisionBox(int32_t, int32_t, int32_t, int32_t) {}
bool Object::IsOnScreen() const { return false; }
void Object::finishInit() {}
void Object::updateBounds() {}
void Object::updateViewBounds() {}
