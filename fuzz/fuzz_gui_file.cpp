// A GUI file: the element table size, the element tree (panels, images,
// buttons, texts, counters with their sprite records and scripts) and the
// screen's script. The screen is built, so the file's "onInit" and
// "onCreate" groups run, and then lives a few frames of hover, press and
// click under a running game; screens its process actions start run in the
// game's update list. Input: the file ("Content/Data/Gui/Screen.mw").
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzGraphics.h"
#include "FuzzSupport.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "script/Game.h"
#include "script/actions/ProcessActions.h"
#include "support/ScriptedInput.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/Level.h"
#include "writer/FlowActions.h"
#include "writer/Font.h"
#include "writer/GuiFile.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"
#include "writer/Jpeg.h"
#include "writer/ProcessActions.h"
#include "writer/VarActions.h"

namespace {

// Image 0: a sprite sheet; image 1 with font 0: glyphs 'A' and 'B'.
void writeContent() {
    fuzz::WriteFile("Content/Sheet.bmp", writer::Bmp(32, 16, std::vector<uint32_t>(32 * 16, 0xffffffffu)).data);
    fuzz::WriteFile("Content/Sheet.dat",
                    writer::FrameFile(3, {{0, 0, 15, 0, 15}, {1, 16, 31, 0, 15}, {2, 0, 7, 0, 7}}).data);
    fuzz::WriteFile("Content/Font.bmp", writer::Bmp(16, 8, std::vector<uint32_t>(16 * 8, 0xffffffffu)).data);
    fuzz::WriteFile("Content/Font.dat", writer::FrameFile(100, {{65, 0, 7, 0, 7}, {66, 8, 13, 0, 7}}).data);
    // A logo picture for the slideshow action.
    fuzz::WriteFile("Content/Logo_1.mwx", writer::SolidJpeg(8, 8, 200, 100, 50));
    // A small screen for the file's process actions to start.
    writer::GuiBox box{0, true, 0, 0, 32, 32, {}};
    fuzz::WriteFile("Content/Data/Gui/Child.mw", writer::GuiFile(1, writer::GuiPanel(box, {})).data);
    // A screen that leaves a blocked group of its own in the game's queue,
    // for the file to stop it while the group waits.
    writer::ScriptRecord blocker{
        writer::Group("onInit", {writer::flow::Execute("g", "t", true, "0", "hold")}),
        writer::Group("hold", {writer::flow::Wait("70"), writer::var::AddVar("$held", "1"),
                               writer::process::SetProcess("Gchild", writer::process::kStop)})};
    fuzz::WriteFile("Content/Data/Gui/Blocker.mw", writer::GuiFile(1, writer::GuiPanel(box, {}), blocker).data);
    // A screen that, run as a process, clears the game's list twice from
    // inside its own update: the running process action must survive both.
    writer::ScriptRecord clearer{
        writer::Group("onInit", {writer::flow::Schedule(0, "tick")}),
        writer::Group("tick", {writer::flow::Execute("g", "t", false, "0", "clear")}),
        writer::Group("clear", {writer::flow::Clear(2), writer::flow::Clear(0)})};
    fuzz::WriteFile("Content/Data/Gui/Clearer.mw", writer::GuiFile(1, writer::GuiPanel(box, {}), clearer).data);
    writer::DataFile file;
    file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
    file.AddImage(writer::ImageRecord("Content/Font.bmp"));
    file.AddFont(writer::FontRecord(1, 1));
    // Particle types for the panels' effects: 0 loops, 1 ends by itself.
    writer::ParticleEmitterRecord spark;
    spark.burst = 1;
    spark.curves[writer::kCurveEmission] = writer::CurveRecord::Constant(4.0f);
    writer::ParticleDataRecord looping;
    looping.loop = 1;
    file.AddParticle(looping.Add(spark).Build());
    file.AddParticle(writer::ParticleDataRecord{}.Add(writer::ParticleEmitterRecord{}).Build());
    writer::InputBlock bindings;
    bindings.Add("Click", {{writer::input::kMouse, 0}}).Add("Enter", {{writer::input::kKeyboard, 28}});
    file.SetInputBlock(bindings.Build());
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
        // Process actions in the file's scripts build screens, as in the game.
        Gui::RegisterProcess();
    }
    fuzz::ResetGraphics();
    random.Seed(1);
    fuzz::WriteFile("Content/Data/Gui/Screen.mw", bytes, size);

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
        fuzz::Finally reset([] {
            g_input = nullptr;
            g_game = nullptr;
        });
        fuzz::Finally processes([&game] { fuzz::FreeProcesses(game); });
        input.Init();

        Script::Owned<Gui> gui(new Gui("Screen.mw"));
        // A handler may delete the screen; then it is gone when its walk ends.
        Handle<Script> alive = gui->GetHandle();
        auto gone = [&] {
            if (alive) return false;
            gui.release();
            return true;
        };
        // Without a binding a screen never presses; its scripts may set another.
        gui->clickBinding = input.GetEvent("Click");
        for (int frame = 0; frame < 4 && game.running; ++frame) {
            devices.ReleaseAll();
            if (frame == 1) devices.PressMouse(0);
            game.time += game.deltaTime;
            input.Update();
            game.StepQueue();
            game.StepUpdates();
            if (gone()) break;
            gui->Update();
            if (gone()) break;
            gui->Draw();
        }
    });
    return 0;
}
