// A level file: the level's size, the object table size, the layer records
// (tile, background, collision and object layers with their object records)
// and the script merged into the shared level script. The level is built
// against a data file of tile, object, collision and particle types, so its
// objects join their groups and run their scripts, and then lives a few
// frames of update and draw under a running game; levels and screens its
// process actions start run in the game's update list.
// Input: the file ("Content/Data/Levels/Level.mw").
#include <cstdint>
#include <vector>

#include "FuzzGraphics.h"
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/actions/ProcessActions.h"
#include "support/ScriptedInput.h"
#include "world/Level.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/GuiFile.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"
#include "writer/ScriptRecord.h"
#include "writer/VarActions.h"

namespace {

// Image 0: a sheet of three frames; the world types; a shared level script;
// an interface screen of one image.
void writeContent() {
    fuzz::WriteFile("Content/Sheet.bmp", writer::Bmp(32, 16, std::vector<uint32_t>(32 * 16, 0xffffffffu)).data);
    fuzz::WriteFile("Content/Sheet.dat",
                    writer::FrameFile(3, {{0, 0, 15, 0, 15}, {1, 16, 31, 0, 15}, {2, 0, 7, 0, 7}}).data);
    writer::Sprite sprite;
    writer::GuiBox panel{0, true, 0, 0, 1024, 768, {}};
    writer::GuiBox score{1, true, 10, 10, 16, 16, {}};
    fuzz::WriteFile("Content/Data/Gui/Interface.mw",
                    writer::GuiFile(2, writer::GuiPanel(panel, {writer::GuiImage(score, {{sprite}, 0})}),
                                    writer::ScriptRecord{writer::Group("onInit", {writer::var::AddVar("%shown", "1")})})
                        .data);
    writer::DataFile file;
    file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
    fuzz::world::AddTypes(file);
    writer::InputBlock bindings;
    bindings.Add("Left", {{writer::input::kKeyboard, 203}}).Add("Jump", {{writer::input::kKeyboard, 57}});
    file.SetInputBlock(bindings.Build());
    file.SetLevelScript(writer::ScriptRecord{writer::Group("onInit", {writer::var::AddVar("#score", "0")}),
                                             writer::Group("onCreate", {writer::flow::WaitFrame()}),
                                             writer::Group("onEnd", {writer::var::AddVar("#over", "1")})}
                            .Build());
    fuzz::WriteFile(Data::kUnpackedPath, file.BuildUnpacked().data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static ScriptedInput devices;
    static Random random(1);
    if (fuzz::Setup()) {
        fuzz::SetupGraphics();
        writeContent();
        g_random = &random;
        // Process actions in the level's scripts build levels and screens.
        Level::RegisterProcess();
        Gui::RegisterProcess();
    }
    fuzz::ResetGraphics();
    random.Seed(1);
    fuzz::WriteFile("Content/Data/Levels/Level.mw", bytes, size);

    fuzz::Guarded([] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        current.data.images[0]->Load();
        Game game;
        game.time = 1.0;
        game.deltaTime = 0.02f;
        g_game = &game;
        Input input;
        g_input = &input;
        // A level whose load ends in a fatal error is freed without its
        // destructor, so it must not stay the current level.
        auto noCurrentLevel = [] {
            g_level = nullptr;
            g_camera = nullptr;
            Script::SetLevelScript(nullptr);
        };
        fuzz::Finally reset([&] {
            noCurrentLevel();
            g_input = nullptr;
            g_game = nullptr;
        });
        fuzz::Finally processes([&game] { fuzz::FreeProcesses(game); });
        input.Init();

        Script::Owned<Level> level(new Level("Level.mw"));
        // Runs before the level goes: after a fatal error in a level that
        // one's scripts started, the level's "onEnd" must not reach it.
        fuzz::Finally beforeTheLevel(noCurrentLevel);
        // A handler may delete the level; then it is gone when its walk ends.
        Handle<Script> alive = level->GetHandle();
        auto gone = [&] {
            if (alive) return false;
            level.release();
            return true;
        };
        for (int frame = 0; frame < 4 && game.running; ++frame) {
            devices.ReleaseAll();
            if (frame == 1) devices.PressKey(57);
            game.time += game.deltaTime;
            input.Update();
            game.StepQueue();
            game.StepUpdates();
            if (gone()) break;
            level->Update();
            if (gone()) break;
            level->Draw();
        }
    });
    return 0;
}
