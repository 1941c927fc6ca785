#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/List.h"
#include "script/Script.h"

class Camera;
class Gui;
class Item;
class Layer;
class LayerCollision;
class Object;
struct PackedBounds;

// A group list's members in one array with their packed bounds, so a scan
// of a large group reads it straight through instead of following the
// list's nodes to each object. Good until the list's next change.
class GroupIndex {
public:
    struct Member {
        const PackedBounds* bounds;
        ListNode<Object>* node;
    };
    explicit GroupIndex(const List<Object>& list) : list_(list) {}
    // Made again when the list has changed since the last call.
    const std::vector<Member>& Members();

private:
    const List<Object>& list_;
    uint64_t madeAt_ = 0;  // the list's change count then; none yet is none to copy
    std::vector<Member> members_;
};

// One running level: its layers, camera, interface screen, object groups,
// the object table of the level file's ids and the objects created at run
// time. Its constructor makes it the current level and its camera the
// current camera. Delete it with Script::Delete: its own scripts may end it.
class Level : public Script {
public:
    explicit Level(const char* levelName);
    ~Level() override;

    // Makes the process action build levels (process kind 0) as Level.
    static void RegisterProcess();

    bool Update() override;
    void Draw() override;
    Script* GetObjectScript(int32_t objectId) override;

    Layer* FindLayer(const char* layerName) const;
    // ids 0 and up: the object table; below 0: the created list.
    Item* GetItem(int32_t itemId) const;
    Object* GetObject(int32_t objectId) const;
    // An object reference: "n" none, "o" the owner, "t" the running script,
    // else a decimal id (no digits: 0).
    Script* FindObject(const char* expression, Script* running, Script* owner) const;
    // As FindObject with the running script as the owner too.
    Script* FindObjectFor(const char* expression, Script* running) const { return FindObject(expression, running, running); }
    int32_t NextId() { return --lastId; }
    void AddCreated(Item* item) { created.PushBack(item); }
    void RemoveCreated(Item* item) { created.Remove(item); }

    // The group list of that id; null outside the data file's groups.
    List<Object>* Group(int32_t groupId);
    // The packed copy of that group; null where Group is.
    GroupIndex* IndexOf(int32_t groupId);
    // Stores an object in the table at its id; ids outside the table are
    // not entered.
    void EnterInTable(Object* object);
    // An item that dies: its table entry (whoever holds it) is emptied, or
    // it leaves the created list.
    void ForgetItem(const Item* item);
    // Every group list of the ids given lets go of the object.
    void LeaveGroups(const Object* object, const std::vector<int32_t>& groupIds);

    int32_t width = 0, height = 0;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    float maxStep = 49.0f;
    std::unique_ptr<Camera> camera;
    Owned<Gui> interface;
    // Slots from the file; below 1 means no table. Entries are made as
    // objects take them, so a size read from a file allocates nothing.
    int32_t objectTableSize = 0;
    std::unordered_map<int32_t, Object*> objects;
    int32_t lastId = -1;
    List<Item> created;  // not owned
    std::vector<std::unique_ptr<List<Object>>> groups;  // lists owned, objects not
    // Last, so destroyed first: when a load fails part way, the objects that
    // leave find the groups, the table and the created list still whole.
    std::vector<std::unique_ptr<Layer>> layers;  // a slot may be empty
    LayerCollision* collisionLayer = nullptr;  // one of the layers

private:
    std::vector<std::unique_ptr<GroupIndex>> indexes_;  // by group id, made when first asked for

    // The current level, camera and "#" scope leave this level.
    void handOverCurrent();

    Handle<Script> enclosing_;  // the level whose constructor built this one
};
