#include "world/Level.h"

#include "gui/Gui.h"
#include "world/Camera.h"
#include "world/Layer.h"
#include "world/Object.h"

Level::Level(const char*) {}
Level::~Level() = default;
void Level::RegisterProcess() {}
bool Level::Update() { return true; }
void Level::Draw() {}
Script* Level::GetObjectScript(int32_t) { return nullptr; }
Layer* Level::FindLayer(const char*) const { return nullptr; }
Object* Level::GetObject(int32_t) const { return nullptr; }
Script* Level::FindObject(const char*, Script*, Script*) const { return nullptr; }
List<Object>* Level::Group(int32_t) { return nullptr; }
void Level::EnterInTable(Object*) {}
void Level::ForgetInTable(const Object*) {}
