#pragma once
#include <functional>
#include <string>
#include <vector>

#include "support/ScriptedAction.h"
#include "support/WorldFixture.h"
#include "world/Level.h"
#include "world/Object.h"
#include "writer/Level.h"
#include "writer/WorldViews.h"

// Levels of one collision grid and one object layer, for the motion and
// collision tests: a 10 x 10 grid of 32 x 32 cells centred on the origin
// (column c spans x from 32c - 160; row r spans y from 32r - 160).
struct GridWorld : WorldFixture {
    GridWorld() {
        solid = file.AddCollision(writer::world::CollisionTypeRecord(0, 0, 0, 0));
        oneWay = file.AddCollision(writer::world::CollisionTypeRecord(0, 0, 0, 2));
    }
    static writer::world::CollisionGrid Grid() { return writer::world::CollisionGrid::Empty(10, 10); }
    static float ColumnLeft(int32_t col) { return static_cast<float>(col * 32 - 160); }
    static float RowTop(int32_t row) { return static_cast<float>(row * 32 - 160); }

    // Starts the registry and opens a level of the grid (none: no grid)
    // and the objects, ids 0 and up in order.
    Level& Build(const writer::world::CollisionGrid* grid, std::vector<writer::ObjectRecord> objects) {
        writer::LevelFile level;
        level.objectTableSize = static_cast<int32_t>(objects.size());
        if (grid) level.Add(writer::world::CollisionLayer(*grid));
        writer::ObjectLayer layer;
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i].id = static_cast<int32_t>(i);
            layer.Add(objects[i]);
        }
        level.Add(layer.Build());
        file.AddLevel("Test.lvl", level.Build());
        Start();
        return Open("Test.lvl");
    }
    Object& ObjectAt(int32_t id) {
        Object* o = level ? level->GetObject(id) : nullptr;
        EXPECT_NE(o, nullptr) << "object " << id;
        return *o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    int32_t solid = 0, oneWay = 0;
};

inline writer::ObjectRecord Placed(int32_t type, int32_t x, int32_t y) {
    writer::ObjectRecord o;
    o.type = type;
    o.x = x;
    o.y = y;
    return o;
}

// A handler in code: each run logs the group's name, then the hook adds
// what it sees (running: the acting object, owner: whose handler it is).
inline void OnEvent(Script& script, const std::string& group, ScriptedLog& log,
                   std::function<void(Script* running, Script* owner)> hook = {}) {
    AddScripted(AddGroup(script, group), group, &log).onExecute = [hook](Action*, Script* running, Script* owner) {
        if (hook) hook(running, owner);
    };
}

inline int Count(const ScriptedLog& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log.lines) n += l == line ? 1 : 0;
    return n;
}
