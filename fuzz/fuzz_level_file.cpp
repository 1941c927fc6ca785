// A level file: the level's size, the object table size, the layer records
// (tile, background, collision and object layers with their object records)
// and the script merged into the shared level script. The level is built
// against a data file of tile, object, collision and particle types, so its
// objects join their groups and run their scripts, and then lives a few
// frames of update and draw under a running game, with keys of every control
// pressed in turn and sounds on a recording device; its interface screen
// points arrows at its objects and shows effects. Levels and screens its
// process actions start run in the game's update list.
// Input: one selector byte, then the file ("Content/Data/Levels/Level.mw").
// Selector bit 0 picks the content the level is built in: 0 the types below,
// 1 the sample game's (its data file, screens and other levels). With bit 1
// the interface screen comes first: a u32 size, then the screen's GUI file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "FuzzGraphics.h"
#include "FuzzSample.h"
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "gui/Gui.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/actions/ProcessActions.h"
#include "support/RecordingSoundDevice.h"
#include "support/ScriptedInput.h"
#include "world/Level.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"
#include "writer/OggVorbis.h"
#include "writer/ScriptRecord.h"
#include "writer/SoundRecord.h"
#include "writer/VarActions.h"
#include "writer/WaveRecord.h"

namespace {

// The keys of the bindings below, pressed frame by frame.
constexpr int32_t kLeft = 203, kRight = 205, kUp = 200, kDown = 208, kJump = 57, kUse = 18, kGrab = 29,
                  kDrop = 31, kHold = 42, kFire = 33;
const std::vector<int32_t> kKeysOfFrame[] = {
    {kRight}, {kJump, kRight, kGrab}, {kLeft, kUse, kHold, kUp}, {kDown, kFire, kDrop}};

// Image 0: a sheet of three frames; sound 0: a short tone; the world types;
// a shared level script and the bindings of every control.
void writeWorldContent() {
    fuzz::WriteFile("Content/Sheet.bmp", writer::Bmp(32, 16, std::vector<uint32_t>(32 * 16, 0xffffffffu)).data);
    fuzz::WriteFile("Content/Sheet.dat",
                    writer::FrameFile(3, {{0, 0, 15, 0, 15}, {1, 16, 31, 0, 15}, {2, 0, 7, 0, 7}}).data);
    writer::OggTone tone;
    tone.seconds = 0.02f;
    fuzz::WriteFile("Content/Tone.ogg", writer::EncodeOggTone(tone));
    writer::DataFile file;
    file.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
    file.AddWave(writer::WaveRecord("Content/Tone.ogg"));
    file.AddSound(writer::SoundRecord({0}));
    fuzz::world::AddTypes(file);
    writer::InputBlock bindings;
    using writer::input::kKeyboard;
    bindings.Add("Left", {{kKeyboard, kLeft}}).Add("Right", {{kKeyboard, kRight}}).Add("Up", {{kKeyboard, kUp}});
    bindings.Add("Down", {{kKeyboard, kDown}}).Add("Jump", {{kKeyboard, kJump}}).Add("Use", {{kKeyboard, kUse}});
    bindings.Add("Grab", {{kKeyboard, kGrab}}).Add("Drop", {{kKeyboard, kDrop}}).Add("Hold", {{kKeyboard, kHold}});
    bindings.Add("Fire", {{kKeyboard, kFire}});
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
    static RecordingSoundDevice speaker;
    static Random random(1);
    static std::string worldFolder, sampleFolder;
    // Each content's own interface, put back after an input that brings one.
    static std::vector<uint8_t> worldInterface, sampleInterface;
    if (fuzz::Setup()) {
        fuzz::SetupGraphics();
        worldFolder = fuzz::Root();
        writeWorldContent();
        worldInterface = fuzz::world::Interface().data;
        g_random = &random;
        SetSoundDevice(&speaker);
        // Process actions in the level's scripts build levels and screens.
        Level::RegisterProcess();
        Gui::RegisterProcess();
    }
    fuzz::Input in(bytes, size);
    const uint8_t selector = in.Byte();
    const bool inSample = selector & 1;
    // Written on first use: making the sample's pictures and sounds takes a
    // few seconds, which runs of world inputs alone need not wait.
    if (inSample && sampleFolder.empty()) {
        sampleFolder = worldFolder + "/sample";
        fuzz::sample::Files sample;
        if (!fuzz::sample::WriteUnpacked(sampleFolder, sample)) {
            std::fprintf(stderr, "cannot write the sample game\n");
            std::abort();
        }
        sampleInterface = sample.guis[fuzz::world::kInterfaceFile];
    }
    std::filesystem::current_path(inSample ? sampleFolder : worldFolder);
    const std::string interfacePath = std::string(Data::kGuiFolder) + fuzz::world::kInterfaceFile;
    if (selector & 2) {
        const auto [screen, screenSize] = in.Take(in.U32());
        fuzz::WriteFile(interfacePath, screen, screenSize);
    } else {
        fuzz::WriteFile(interfacePath, inSample ? sampleInterface : worldInterface);
    }
    fuzz::ResetGraphics();
    speaker.TakeLog();
    random.Seed(1);
    fuzz::WriteFile("Content/Data/Levels/Level.mw", in.Rest(), in.RestSize());

    fuzz::Guarded([] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        if (!current.data.images.empty() && current.data.images[0]) current.data.images[0]->Load();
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
            g_audio = nullptr;
            g_input = nullptr;
            g_game = nullptr;
        });
        // Outlives the levels: their sound actions let go of what they hold.
        Audio audio;
        audio.Init();
        g_audio = &audio;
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
        for (const auto& keys : kKeysOfFrame) {
            if (!game.running) break;
            devices.ReleaseAll();
            for (int32_t key : keys) devices.PressKey(key);
            game.time += game.deltaTime;
            input.Update();
            game.StepQueue();
            game.StepUpdates();
            if (gone()) break;
            level->Update();
            if (gone()) break;
            level->Draw();
            audio.Update(game.deltaTime);
        }
    });
    return 0;
}
