#pragma once
#include <string>
#include <vector>

#include "script/Var.h"
#include "world/WorldTestSupport.h"
#include "writer/CollisionActions.h"
#include "writer/MoveActions.h"
#include "writer/VarActions.h"

// Grid levels for the objects that move on their own: types with a box and
// an "onInit" of their own, a floor row, walls, and a log of events with the
// frame they came in.
struct AutonomousWorld : GridWorld {
    // A type of box half-width `half` (and 16 up and down), in groups.
    // More groups may follow "onInit".
    int32_t Type(std::vector<writer::Bytes> init, int32_t half = 16, std::vector<int32_t> groups = {},
                 std::vector<writer::Group> more = {}, const std::string& name = "Walker") {
        writer::ObjectDataRecord type;
        type.typeName = name;
        type.boxL = type.boxR = half;
        type.groups = std::move(groups);
        writer::Group g("onInit");
        for (const auto& b : init) g.Add(b);
        type.script = writer::ScriptRecord{g};
        for (const auto& m : more) type.script.Add(m);
        return file.AddObject(type.Build());
    }
    // Cells of value 1 along row 6 (its top at y 32), a solid column over
    // the given columns from row 0 to 5.
    writer::world::CollisionGrid Floor(std::vector<int32_t> floorCols, std::vector<int32_t> wallCols = {}) const {
        auto grid = Grid();
        for (int32_t c : floorCols) grid.Set(c, 6, solid, 1);
        for (int32_t c : wallCols)
            for (int32_t r = 0; r < 6; ++r) grid.Set(c, r, solid, 1);
        return grid;
    }
    static std::vector<int32_t> AllColumns() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; }

    // Logs "<event>@<frame>" each time the object's handler runs.
    void Watch(Script& script, const std::string& event) {
        OnEvent(script, event, log, [this, event](Script*, Script*) { events.push_back(event + "@" + std::to_string(frame)); });
    }
    void Step(int n = 1, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Frame(dt);
        }
    }
    std::string Events() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    static Var* VarOf(Script& script, const char* name) { return Script::FindVarIn(name, &script); }

    ScriptedLog log;
    std::vector<std::string> events;
    int frame = 0;
};
