/*
 * Runs whole levels through the game and checks the order of script events, object lookup by text
 * and by id, and what happens with missing or odd data. A test builds types, interface and level
 * files with the writers, adds them to the fixture's file, and then calls Start(), Open() and
 * Frame() in that order. Handlers leave their names in the shared variable "$order", which Order()
 * turns into a string to compare. Opening a level runs the "onInit" groups, while "onCreate" waits
 * for the first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/WorldFixture.h"
#include "world/Item.h"
#include "world/LayerItem.h"
#include "world/Object.h"
#include "writer/FlowActions.h"
#include "writer/GuiActions.h"
#include "writer/Level.h"
#include "writer/ProcessActions.h"
#include "writer/VarActions.h"

namespace {

using writer::Group;
using writer::ScriptRecord;

// Each handler of these tests appends a sub-variable named after itself to
// "$order", so the order of the events reads back from the game's variable.
writer::Bytes Mark(const std::string& what) { return writer::var::AddSubVar("$order", what, "1"); }

struct LevelFixture : WorldFixture {
    // The same Var goes into game.vars, where scripts find it by name, and into `order`, through
    // which the tests read it.
    LevelFixture() { game.vars.PushBack(order = new Var("$order", "")); }
    // Joins the names with single spaces in list order and gives an empty string when nothing was
    // marked. Repeated names stay separate entries, so two objects of one type read as "thing
    // thing".
    std::string Order() const {
        std::string s;
        for (auto* n = order->subs.head; n; n = n->next) s += (s.empty() ? "" : " ") + std::string(n->value->GetName());
        return s;
    }
    // An object type that marks its "onInit" with its name.
    int32_t AddMarkingType(const std::string& name, std::vector<int32_t> groups = {}) {
        // The index returned at the end is what an object record carries as its type.
        writer::ObjectDataRecord type;
        type.typeName = name;
        type.groups = std::move(groups);
        type.script = ScriptRecord{Group("onInit", {Mark(name)})};
        return file.AddObject(type.Build());
    }
    Var* order = nullptr;
};

// Leaves size, box and groups at their defaults, so the object takes them from its type.
writer::ObjectRecord At(int32_t type, int32_t id, int32_t x, int32_t y) {
    writer::ObjectRecord o;
    o.type = type;
    o.id = id;
    o.x = x;
    o.y = y;
    return o;
}

TEST(Level, EventsRunObjectsThenInterfaceThenLevelAndCreateInTheFirstUpdate) {
    LevelFixture f;
    const int32_t thing = f.AddMarkingType("thing");
    writer::GuiBox root;
    root.script = ScriptRecord{Group("onInit", {Mark("interface")})};
    f.SetInterface(writer::GuiFile(0, writer::GuiPanel(root, {}), ScriptRecord{Group("onInit", {Mark("screen")})}));
    // The shared level script. Its "onInit" is expected to survive, since the level file below
    // replaces just the "onCreate" group.
    f.file.SetLevelScript(ScriptRecord{Group("onInit", {Mark("level")}), Group("onCreate", {Mark("create")})}.Build());
    writer::LevelFile level;
    level.objectTableSize = 2;
    level.Add(writer::ObjectLayer().Add(At(thing, 0, 10, 0)).Add(At(thing, 1, 20, 0)).Build());
    // The level file's own groups replace and add to the shared script.
    level.script = ScriptRecord{Group("onCreate", {Mark("own-create")}, writer::kMergeReplace)};
    f.file.AddLevel("One.lvl", level.Build());
    f.Start();
    f.Open("One.lvl");
    // Taken before the first frame: no create mark may be here yet. The frame then adds
    // "own-create" and not "create", which shows that the shared group was replaced rather than
    // extended.
    EXPECT_EQ(f.Order(), "thing thing interface screen level");
    f.Frame();
    EXPECT_EQ(f.Order(), "thing thing interface screen level own-create");
    EXPECT_EQ(g_level, f.level.get());
    EXPECT_EQ(g_camera, f.level->camera.get());
    EXPECT_EQ(Script::LevelScript(), f.level.get());
}

TEST(Level, FindObjectReadsTheFirstCharacterOfTheEvaluatedText) {
    LevelFixture f;
    const int32_t thing = f.AddMarkingType("thing");
    writer::LevelFile file;
    file.objectTableSize = 0;  // no table: ids 0 and up name nothing
    file.Add(writer::ObjectLayer().Add(At(thing, 0, 0, 0)).Build());
    f.file.AddLevel("Empty.lvl", file.Build());
    // The braces fill width, height, table size and layers. With size 3 and one object of id 0,
    // slots 1 and 2 exist but are empty.
    f.file.AddLevel("Full.lvl", writer::LevelFile{1024, 768, 3, {writer::ObjectLayer().Add(At(thing, 0, 0, 0)).Build()}}.Build());
    f.Start();
    Level& empty = f.Open("Empty.lvl");
    // Two bare scripts serve as the possible answers, so a result can be told apart by its
    // address.
    Script running, owner;
    struct Case {
        const char* text;
        Script* expected;
    };
    // The first letter decides: "n" gives null, "o" the owner, "t" the running script. Other text
    // is read as a number; here "0", "" and "abc" all come to id 0, which this level's missing
    // table can't supply. "-2" asks for a created object, and none has been made.
    for (const Case& c : {Case{"n", nullptr}, Case{"none", nullptr}, Case{"o", &owner}, Case{"owner", &owner},
                          Case{"t", &running}, Case{"0", nullptr}, Case{"", nullptr}, Case{"abc", nullptr},
                          Case{"-2", nullptr}})
        EXPECT_EQ(empty.FindObject(c.text, &running, &owner), c.expected) << "\"" << c.text << "\"";
    // The fixture's `level` is now the second one, so `empty` is not used past this point.
    Level& full = f.Open("Full.lvl");
    Object* first = full.GetObject(0);
    ASSERT_NE(first, nullptr);
    // The same texts that gave null above now find object 0, which shows that the table made the
    // difference and not the parsing.
    EXPECT_EQ(full.FindObject("0", &running, &owner), first);
    EXPECT_EQ(full.FindObject("", &running, &owner), first) << "no digits name object 0";
    EXPECT_EQ(full.FindObject("abc", &running, &owner), first);
    EXPECT_EQ(full.FindObject("2", &running, &owner), nullptr) << "an empty slot of the table";
    EXPECT_EQ(full.FindObject("3", &running, &owner), nullptr) << "past the table";
}

TEST(Level, CreatedIdsCountDownAndADeadOneIsNeverFoundAgain) {
    LevelFixture f;
    const int32_t thing = f.AddMarkingType("thing");
    f.file.AddLevel("L.lvl", writer::LevelFile{1024, 768, 1, {writer::ObjectLayer().Build()}}.Build());
    f.Start();
    Level& level = f.Open("L.lvl");
    auto* layer = dynamic_cast<LayerItem*>(level.layers[0].get());
    ASSERT_NE(layer, nullptr);
    // Makes an object at run time in the steps the test needs: build it from its type, give it the
    // next id, register it with the level so that the id finds it, then append it to the layer.
    auto create = [&] {
        auto* object = new Object();
        EXPECT_TRUE(object->InitFromData(thing, layer));
        object->id = level.NextId();
        level.AddCreated(object);
        layer->Append(object);
        return object;
    };
    Object* a = create();
    EXPECT_EQ(a->id, -2);
    EXPECT_EQ(level.FindObject("-2", nullptr, nullptr), a);
    // Setting `dead` is only a mark; the frame acts on it. From there on the test looks the object
    // up by id and no longer touches `a`.
    a->dead = 1;
    f.Frame();
    EXPECT_EQ(level.FindObject("-2", nullptr, nullptr), nullptr);
    Object* b = create();
    EXPECT_EQ(b->id, -3) << "-2 is never handed out again";
}

TEST(Level, ObjectScriptsReachTheLevelTheInterfaceAndEachOtherById) {
    // "#" names the level's variables, "i1" the interface's element 1, and
    // an id in the execute action an object of the level's table.
    LevelFixture f;
    writer::ObjectDataRecord type;
    type.typeName = "thing";
    // Both objects run this in the first frame: each adds 1 to the level's "#count" and pokes the
    // interface element, which gives two "element-poked" marks.
    type.script = ScriptRecord{Group("onCreate", {writer::var::SetVar({"#count"}, kVarAdd, "1"),
                                                  writer::gui::GuiExecute("i1", "onPoke")}),
                               Group("onPoke", {Mark("object-poked")})};
    const int32_t thing = f.file.AddObject(type.Build());
    writer::GuiBox root, element;
    element.id = 1;
    element.script = ScriptRecord{Group("onPoke", {Mark("element-poked")})};
    f.SetInterface(writer::GuiFile(2, writer::GuiPanel(root, {writer::GuiPanel(element, {})})));
    // "onInit" creates "#count" while the level opens, before the objects add to it in the first
    // frame. The level's "onCreate" pokes object 1.
    f.file.SetLevelScript(
        ScriptRecord{Group("onInit", {writer::var::AddVar("#count", "0")}),
                     Group("onCreate", {writer::flow::Execute("1", "1", false, "0", "onPoke")})}
            .Build());
    writer::LevelFile level;
    level.objectTableSize = 2;
    level.Add(writer::ObjectLayer().Add(At(thing, 0, 0, 0)).Add(At(thing, 1, 0, 0)).Build());
    f.file.AddLevel("L.lvl", level.Build());
    f.Start();
    Level& l = f.Open("L.lvl");
    f.Frame();
    // "object-poked" standing first shows that the level's "onCreate" runs ahead of those of its
    // objects.
    EXPECT_EQ(f.Order(), "object-poked element-poked element-poked");
    Var* count = Script::FindVarInList("#count", &l.vars);
    ASSERT_NE(count, nullptr);
    EXPECT_STREQ(count->GetValue(), "2");
}

TEST(Level, ANameThePackedFileLacksGivesAnEmptyLevelThatStillRuns) {
    LevelFixture f;
    writer::GuiBox root;
    root.script = ScriptRecord{Group("onInit", {Mark("interface")})};
    f.SetInterface(writer::GuiFile(0, writer::GuiPanel(root, {})));
    f.file.SetLevelScript(ScriptRecord{Group("onInit", {Mark("level")}), Group("onCreate", {Mark("create")})}.Build());
    f.Start();
    // No level of this name was added to the file. The result is still a usable Level with no
    // layers, and the interface and the shared script run as usual.
    Level& level = f.Open("Missing.lvl");
    EXPECT_TRUE(level.layers.empty());
    EXPECT_EQ(level.GetObject(0), nullptr);
    EXPECT_NE(level.interface, nullptr);
    f.Frame();
    EXPECT_EQ(f.Order(), "interface level create");
    EXPECT_TRUE(f.quads().empty());
    EXPECT_NE(f.Log().find("Can't find level [Missing.lvl]\r\nCan't load level with file[Missing.lvl]"),
              std::string::npos)
        << f.Log();
}

TEST(Level, AHugeTableSizeAllocatesNothingAndStillFindsItsObjects) {
    LevelFixture f;
    const int32_t thing = f.AddMarkingType("thing");
    writer::LevelFile level;
    // The id 2000000000 lies below this size, so it is valid and must be found, yet the final
    // check wants a single stored entry rather than two billion slots.
    level.objectTableSize = 0x7fffffff;
    level.Add(writer::ObjectLayer().Add(At(thing, 2000000000, 0, 0)).Add(At(thing, -5, 0, 0)).Build());
    f.file.AddLevel("L.lvl", level.Build());
    f.Start();
    Level& l = f.Open("L.lvl");
    EXPECT_NE(l.GetObject(2000000000), nullptr);
    EXPECT_EQ(l.GetObject(-5), nullptr) << "a negative file id is in neither the table nor the created list";
    EXPECT_EQ(l.objects.size(), 1u);
}

TEST(Level, AnObjectRecordOfNoTypeIsReadWholeAndBuildsNothing) {
    LevelFixture f;
    const int32_t thing = f.AddMarkingType("thing");
    // Type 99 doesn't exist, as one type was added. The record carries its own size, box and
    // groups so that the reader must step over each optional part to reach the next record
    // correctly.
    writer::ObjectRecord lost = At(99, 0, 0, 0);
    lost.Size(1, 2).Box(1, 2, 3, 4);
    lost.groups = ScriptRecord{Group("onInit", {Mark("lost")}, writer::kMergeReplace)};
    writer::LevelFile level;
    level.objectTableSize = 2;
    level.Add(writer::ObjectLayer().Add(lost).Add(At(thing, 1, 0, 0)).Build());
    f.file.AddLevel("L.lvl", level.Build());
    f.Start();
    Level& l = f.Open("L.lvl");
    EXPECT_EQ(l.GetObject(0), nullptr);
    EXPECT_NE(l.GetObject(1), nullptr) << "the next record is read in step";
    // One item in the layer and a lone "thing" in the order: the lost record left no object behind
    // and its own "onInit" did not run.
    EXPECT_EQ(dynamic_cast<LayerItem*>(l.layers[0].get())->items.count, 1);
    EXPECT_EQ(f.Order(), "thing");
    EXPECT_NE(f.Log().find("Can't load ObjectData with index[99]"), std::string::npos);
}

}  // namespace
