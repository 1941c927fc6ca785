#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/actions/ProcessActions.h"
#include "support/GraphicsFixture.h"
#include "support/ScriptedInput.h"
#include "support/StreamFile.h"
#include "world/Camera.h"
#include "world/Level.h"
#include "writer/DataFile.h"
#include "writer/GuiFile.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"

// A level on the recording device: a registry with a sprite sheet (image 0:
// 64 x 32, frames 0 to 3 each 16 x 16 along the top row, frame 4 below), a
// 1024 x 768 view, an input block over scripted devices, a seeded Random and
// a game clock the test drives by hand. Types, groups, levels and screens are
// added to `file` before Start; an empty "Interface.mw" is added unless the
// test gives its own. Everything program-wide is cleared at the end.
struct WorldFixture {
    WorldFixture() : graphics(GraphicsFixture::Backend::Recording, 1024, 768) {
        graphics.WriteLooseImage("Content/Sheet.bmp", 64, 32, std::vector<uint32_t>(64 * 32, 0xffffffffu), 5,
                                 {{0, 0, 15, 0, 15}, {1, 16, 31, 0, 15}, {2, 32, 47, 0, 15}, {3, 48, 63, 0, 15},
                                  {4, 0, 15, 16, 31}});
        file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
        // Every level reads the shared level script: an empty one unless the
        // test sets its own.
        file.SetLevelScript(writer::ScriptRecord().Build());
        g_game = &game;
        game.time = 1.0;
        game.deltaTime = 0.02f;
        g_random = &random;
        Level::RegisterProcess();
        Gui::RegisterProcess();
    }
    ~WorldFixture() {
        level.reset();
        // A process action deleted alone keeps its level or screen.
        for (auto* n = game.updates.head; n; n = n->next)
            if (auto* process = dynamic_cast<ActionProcess*>(n->value)) process->DeleteProcess();
        game.ClearAll();
        game.vars.DeleteAll();
        ActionProcess::SetFactory(kProcessLevel, nullptr);
        ActionProcess::SetFactory(kProcessGui, nullptr);
        g_level = nullptr;
        g_camera = nullptr;
        Script::SetLevelScript(nullptr);
        Script::ResetShared();
        g_input = nullptr;
        input.reset();
        g_random = nullptr;
        g_game = nullptr;
    }

    // An interface screen of its own (the table size, the root, the script).
    void SetInterface(const writer::Bytes& guiFile) {
        file.AddGui("Interface.mw", guiFile);
        interfaceSet = true;
    }
    // Writes the data file and starts the registry; the sheet is loaded, and
    // with bindings an Input on the scripted devices reads them.
    Data& Start() {
        if (!interfaceSet) {
            writer::GuiBox root;
            file.AddGui("Interface.mw", writer::GuiFile(0, writer::GuiPanel(root, {})));
        }
        file.SetInputBlock(bindings.Build());
        Data& data = graphics.Start(file);
        sheet = data.images[0].get();
        sheet->Load();
        input = std::make_unique<Input>();
        g_input = input.get();
        input->Init();
        return data;
    }
    // Builds the level; it becomes the current level.
    Level& Open(const std::string& name) {
        level.reset(new Level(name.c_str()));
        return *level;
    }
    // One level frame: the clock, the poll, the update and the draw.
    void Frame(float dt = 0.02f) {
        game.deltaTime = dt;
        game.time += dt;
        if (input) input->Update();
        graphics.script().quads.clear();
        if (level) {
            level->Update();
            if (level) level->Draw();
        }
    }

    // Runs records on the game's script now, as its own group "onTest".
    void RunOnGame(std::initializer_list<writer::Bytes> records) {
        auto stream = OpenBytes(writer::ScriptRecord{writer::Group("onTest", records)}.Build(), "game.bin");
        game.data = std::make_unique<ScriptData>(*stream);
        game.RaiseEvent("onTest");
    }
    // One game frame: the clock, the poll, the game's queue and update list
    // (its processes update and draw there).
    void GameFrame(float dt = 0.02f) {
        game.deltaTime = dt;
        game.time += dt;
        if (input) input->Update();
        graphics.script().quads.clear();
        game.StepQueue();
        game.StepUpdates();
    }
    // The level or screen of a process, or null.
    static Script* ProcessOf(const char* name) {
        ActionProcess* process = ActionProcess::Find(name);
        return process ? process->process : nullptr;
    }

    std::string Log() const { return graphics.content.read(Console::LogPath()); }
    std::vector<DrawnQuad>& quads() { return graphics.script().quads; }
    static float centreX(const DrawnQuad& q) { return (q.x[0] + q.x[3]) * 0.5f; }
    static float centreY(const DrawnQuad& q) { return (q.y[0] + q.y[3]) * 0.5f; }

    GraphicsFixture graphics;
    writer::DataFile file;
    writer::InputBlock bindings;
    Game game;
    Random random{12345};
    Image* sheet = nullptr;
    ScriptedInput devices;
    std::unique_ptr<Input> input;
    Script::Owned<Level> level;
    bool interfaceSet = false;
};
