#include "world/Level.h"

#include <exception>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "script/actions/ProcessActions.h"
#include "world/Camera.h"
#include "world/Layer.h"
#include "world/Object.h"

namespace {

constexpr const char* kInterfaceFile = "Interface.mw";

// Levels whose constructor is running, innermost last.
std::vector<Level*>& levelsBeingBuilt() {
    static std::vector<Level*> stack;
    return stack;
}

}  // namespace

void Level::RegisterProcess() {
    ActionProcess::SetFactory(kProcessLevel, [](const std::string& file) -> Script* { return new Level(file.c_str()); });
}

Level::Level(const char* levelName) {
    if (!levelsBeingBuilt().empty()) enclosing_ = levelsBeingBuilt().back()->GetHandle();
    levelsBeingBuilt().push_back(this);
    // A fatal error that unwinds out of the constructor (the fuzz build's
    // error hook) leaves no current level pointing at the half-built one.
    struct Built {
        Level* self;
        int unwinding = std::uncaught_exceptions();
        ~Built() {
            levelsBeingBuilt().pop_back();
            if (std::uncaught_exceptions() > unwinding) self->handOverCurrent();
        }
    } built{this};
    g_level = this;
    SetLevelScript(this);
    const int32_t groupCount = g_data ? g_data->groupCount() : 0;
    for (int32_t i = 0; i < groupCount; ++i) groups.push_back(std::make_unique<List<Object>>());
    if (g_data) {
        std::unique_ptr<FileStream> script = g_data->OpenStreamAt(g_data->levelScriptBlock);
        if (script) data = std::make_unique<ScriptData>(*script);
    }
    if (!data) data = std::make_unique<ScriptData>();

    // A name a packed data file lacks gives no stream: the level is empty
    // but still builds its interface and raises its events.
    std::unique_ptr<FileStream> stream = g_data ? g_data->OpenLevelStream(levelName ? levelName : "") : nullptr;
    if (stream) {
        width = stream->ReadInt();
        height = stream->ReadInt();
    }
    halfWidth = static_cast<float>(width) * 0.5f;
    halfHeight = static_cast<float>(height) * 0.5f;
    camera = std::make_unique<Camera>();
    g_camera = camera.get();
    camera->SetBounds(-TruncateToInt(halfWidth), TruncateToInt(halfWidth), -TruncateToInt(halfHeight),
                      TruncateToInt(halfHeight));
    lastId = -1;
    if (stream) {
        objectTableSize = stream->ReadInt();
        // Each layer record holds at least its kind.
        const int32_t layerCount = stream->ReadCount(4);
        stream->Require(true);
        for (int32_t i = 0; i < layerCount; ++i) {
            layers.push_back(Layer::Create(*stream));
            stream->Require(true);
        }
        data->Merge(*stream);
        stream->Require(true);
        stream.reset();
    }
    interface.reset(new Gui(kInterfaceFile));
    RaiseEvent("onInit");
    StartEvent("onCreate");
}

Level::~Level() {
    // The layers delete their items; each lets go of its groups, table entry
    // and created-list node through this level as it goes.
    layers.clear();
    collisionLayer = nullptr;
    indexes_.clear();
    groups.clear();
    objects.clear();
    objectTableSize = 0;
    while (created.head) created.RemoveNode(created.head);
    if (g_camera == camera.get()) g_camera = nullptr;
    camera.reset();
    interface.reset();
    // Still the current level: "onEnd" reads and writes its "#" variables,
    // and finds no object, layer or camera.
    RaiseEvent("onEnd");
    handOverCurrent();
}

void Level::handOverCurrent() {
    if (g_level == this) {
        // A level built inside another one's "onInit" (a restart from there)
        // finished first: the other one is then the level constructed last.
        auto* outer = static_cast<Level*>(enclosing_.get());
        g_level = outer;
        g_camera = outer ? outer->camera.get() : nullptr;
        if (LevelScript() == this) SetLevelScript(outer);
    }
    if (LevelScript() == this) SetLevelScript(nullptr);
}

bool Level::Update() {
    // A handler may delete the level; the deletion waits for this walk, and
    // the walk stops at the next step.
    WalkScope walk(this);
    StepQueue();
    StepUpdates();
    if (IsDeletePending()) return true;
    if (camera) camera->Update();
    for (auto& layer : layers) {
        if (layer) layer->Update();
        if (IsDeletePending()) return true;
    }
    if (interface) interface->Update();
    return true;
}

void Level::Draw() {
    if (camera) camera->ApplyView();
    for (auto& layer : layers)
        if (layer) layer->Draw();
    if (interface) interface->Draw();
}

Script* Level::GetObjectScript(int32_t objectId) { return GetItem(objectId); }

Layer* Level::FindLayer(const char* layerName) const {
    if (!layerName) return nullptr;
    for (const auto& layer : layers)
        if (layer && layer->name == layerName) return layer.get();
    return nullptr;
}

Item* Level::GetItem(int32_t itemId) const {
    if (itemId >= 0) {
        if (itemId >= objectTableSize) return nullptr;
        auto it = objects.find(itemId);
        return it == objects.end() ? nullptr : it->second;
    }
    for (auto* n = created.head; n; n = n->next)
        if (n->value->id == itemId) return n->value;
    return nullptr;
}

Object* Level::GetObject(int32_t objectId) const { return dynamic_cast<Object*>(GetItem(objectId)); }

Script* Level::FindObject(const char* expression, Script* running, Script* owner) const {
    const char* text = Script::Eval(expression ? expression : "", running, owner);
    switch (text[0]) {
        case 'n': return nullptr;
        case 'o': return owner;
        case 't': return running;
        default: return GetItem(ParseInt(text));
    }
}

List<Object>* Level::Group(int32_t groupId) {
    if (groupId < 0 || groupId >= static_cast<int32_t>(groups.size())) return nullptr;
    return groups[static_cast<size_t>(groupId)].get();
}

GroupIndex* Level::IndexOf(int32_t groupId) {
    List<Object>* group = Group(groupId);
    if (!group) return nullptr;
    if (indexes_.size() < groups.size()) indexes_.resize(groups.size());
    std::unique_ptr<GroupIndex>& index = indexes_[static_cast<size_t>(groupId)];
    if (!index) index = std::make_unique<GroupIndex>(*group);
    return index.get();
}

const std::vector<GroupIndex::Member>& GroupIndex::Members() {
    if (madeAt_ == list_.Changes()) return members_;
    madeAt_ = list_.Changes();
    members_.clear();
    for (auto* n = list_.head; n; n = n->next) members_.push_back({&n->value->Packed(), n});
    return members_;
}

void Level::EnterInTable(Object* object) {
    if (!object || object->id < 0 || object->id >= objectTableSize) return;
    objects[object->id] = object;
}

void Level::ForgetItem(const Item* item) {
    if (!item) return;
    // Two objects of one id: whichever dies empties the entry.
    if (item->id >= 0) objects.erase(item->id);
    else if (item->id < -1) created.Remove(item);
}

void Level::LeaveGroups(const Object* object, const std::vector<int32_t>& groupIds) {
    for (int32_t groupId : groupIds)
        if (List<Object>* group = Group(groupId)) group->Remove(object);
}
