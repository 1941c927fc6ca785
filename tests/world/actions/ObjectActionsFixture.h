#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "script/Var.h"
#include "support/StreamFile.h"
#include "support/WorldFixture.h"
#include "world/LayerItem.h"
#include "world/Level.h"
#include "world/Object.h"
#include "world/View.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"
#include "writer/VarActions.h"
#include "writer/WorldViews.h"

// A level of 4000 x 3000 with a tile layer "Tiles" and an object layer
// "Objects" holding objects 0 (at 0, 0), 1 (at 300, -100) and 2 (at -200,
// 50) of a plain type with a static view; a second type "Blink" plays two
// frames once. Level groups 0 "Enemies" (the plain type joins it) and 1
// "Pickups". "$id" is a game variable.
struct ObjectActionsFixture : WorldFixture {
    explicit ObjectActionsFixture(const writer::ScriptRecord& thingScript = {}) {
        file.AddGroup("Enemies");
        file.AddGroup("Pickups");
        writer::ObjectDataRecord plain;
        plain.groups = {0};
        plain.views = writer::world::ViewList({writer::world::StaticView("Stand", 0, 0)});
        plain.script = thingScript;
        thing = file.AddObject(plain.Build());
        writer::ObjectDataRecord blinking;
        blinking.typeName = "Blink";
        blinking.views = writer::world::ViewList({writer::world::AnimatedView("Once", 0, {0, 1}, 100, false)});
        blink = file.AddObject(blinking.Build());
        game.vars.PushBack(new Var("$id", "7"));
    }
    Level& OpenLevel() {
        writer::LevelFile level;
        level.width = 4000;
        level.height = 3000;
        level.objectTableSize = 3;
        level.Add(writer::world::TileLayer(writer::world::TileGrid::Filled(2, 2, -1)));
        writer::ObjectLayer objects;
        const int32_t places[3][2] = {{0, 0}, {300, -100}, {-200, 50}};
        for (int32_t id = 0; id < 3; ++id) {
            writer::ObjectRecord o;
            o.type = thing;
            o.id = id;
            o.x = places[id][0];
            o.y = places[id][1];
            objects.Add(o);
        }
        level.Add(objects.Build());
        file.AddLevel("L.lvl", level.Build());
        Start();
        return Open("L.lvl");
    }
    // Runs the records now as the script's own group "onTest".
    static void Run(Script& script, std::initializer_list<writer::Bytes> records) {
        auto stream = OpenBytes(writer::ScriptRecord{writer::Group("onTest", records)}.Build(), "records.bin");
        script.data = std::make_unique<ScriptData>(*stream);
        script.RaiseEvent("onTest");
    }
    static void Load(Script& script, std::initializer_list<writer::Group> groups) {
        writer::ScriptRecord record;
        for (const auto& g : groups) record.Add(g);
        auto stream = OpenBytes(record.Build(), "records.bin");
        script.data = std::make_unique<ScriptData>(*stream);
    }
    // Appends a letter to scratch slot "v1", so a test sees what ran.
    static writer::Bytes Mark(const std::string& letter) {
        return writer::var::SetVar({"v1"}, kVarAppend, letter);
    }
    static std::string Marks() { return Script::GetSlot(1); }
    Object* object(int32_t id) const { return level->GetObject(id); }
    LayerItem& items() const { return *dynamic_cast<LayerItem*>(level->FindLayer("Objects")); }
    int32_t thing = 0;
    int32_t blink = 0;
};
