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
// 1 the sample game's (its data file, screens and other levels). Before the
// file, with bit 1, the interface screen: a u32 size, then its GUI file; then,
// with bit 2, the data file the level is built against (its types, bindings
// and level script): a u32 size, then the file in its unpacked form. Bits 3
// and 4 give the number of frames: 4, 8, 16 or 32.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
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
#include "platform/Wave.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/actions/ProcessActions.h"
#include "support/RecordingSoundDevice.h"
#include "support/ScriptedInput.h"
#include "world/Level.h"
#include "writer/Bmp.h"
#include "writer/Image.h"
#include "writer/OggVorbis.h"

namespace {

// The controls' keys, pressed frame by frame.
using namespace fuzz::world::keys;
const std::vector<int32_t> kKeysOfFrame[] = {
    {kRight}, {kJump, kRight, kGrab}, {kLeft, kUse, kHold, kUp}, {kDown, kFire, kDrop}};

// The files the level target's data file names.
void writeWorldFiles() {
    fuzz::WriteFile("Content/Sheet.bmp", writer::Bmp(32, 16, std::vector<uint32_t>(32 * 16, 0xffffffffu)).data);
    fuzz::WriteFile("Content/Sheet.dat",
                    writer::FrameFile(3, {{0, 0, 15, 0, 15}, {1, 16, 31, 0, 15}, {2, 0, 7, 0, 7}}).data);
    writer::OggTone tone;
    tone.seconds = 0.02f;
    fuzz::WriteFile("Content/Tone.ogg", writer::EncodeOggTone(tone));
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
    // The two contents, each in a folder of its own; the data file and the
    // interface are put back after an input that brings its own.
    struct Content {
        std::string folder;
        std::vector<uint8_t> data, interface;
    };
    static Content world, sample;
    if (fuzz::Setup()) {
        fuzz::SetupGraphics();
        world.folder = fuzz::Root();
        writeWorldFiles();
        world.data = fuzz::world::LevelDataFile().data;
        world.interface = fuzz::world::Interface().data;
        g_random = &random;
        SetSoundDevice(&speaker);
        // Process actions in the level's scripts build levels and screens.
        Level::RegisterProcess();
        Gui::RegisterProcess();
    }
    fuzz::Input in(bytes, size);
    const uint8_t selector = in.Byte();
    // Written on first use: making the sample's pictures and sounds takes a
    // few seconds, which runs of world inputs alone need not wait.
    if ((selector & 1) && sample.folder.empty()) {
        sample.folder = world.folder + "/sample";
        fuzz::sample::Files files;
        if (!fuzz::sample::WriteUnpacked(sample.folder, files)) {
            std::fprintf(stderr, "cannot write the sample game\n");
            std::abort();
        }
        sample.data = files.data;
        sample.interface = files.guis[fuzz::world::kInterfaceFile];
    }
    const Content& content = selector & 1 ? sample : world;
    std::filesystem::current_path(content.folder);
    auto part = [&](uint8_t bit, const std::string& path, const std::vector<uint8_t>& own) {
        if (selector & bit) {
            const auto [at, n] = in.Take(in.U32());
            fuzz::WriteFile(path, at, n);
        } else {
            fuzz::WriteFile(path, own);
        }
    };
    part(2, std::string(Data::kGuiFolder) + fuzz::world::kInterfaceFile, content.interface);
    part(4, Data::kUnpackedPath, content.data);
    fuzz::ResetGraphics();
    speaker.TakeLog();
    random.Seed(1);
    fuzz::WriteFile("Content/Data/Levels/Level.mw", in.Rest(), in.RestSize());

    // Slow motions, patrols and timers need more frames than most inputs.
    const int32_t frames = 4 << ((selector >> 3) & 3);

    fuzz::Guarded([frames] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        if (!current.data.images.empty() && current.data.images[0]) current.data.images[0]->Load();
        // The game decodes its waves while it loads; sound 0 plays wave 0, the
        // only one decoded here (more would slow every input).
        if (!current.data.waves.empty()) current.data.waves[0]->Prepare();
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
        for (int32_t frame = 0; frame < frames && game.running; ++frame) {
            devices.ReleaseAll();
            for (int32_t key : kKeysOfFrame[frame % std::size(kKeysOfFrame)]) devices.PressKey(key);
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
