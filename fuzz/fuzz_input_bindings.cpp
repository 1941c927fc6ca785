// The data file's input binding block: the table of named bindings, then each
// binding asked for its state over a few frames of scripted devices.
// Input: one byte of device state (bit 0 every key down, bit 1 the mouse
// buttons down and the mouse pushed far, bit 2 the stick deflected and its
// buttons down, bit 3 a controller attached), then the block.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "core/Data.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "support/ScriptedInput.h"
#include "writer/DataFile.h"

namespace {

void script(ScriptedInput& devices, uint8_t state, bool down) {
    devices.ReleaseAll();
    devices.SetStick(0, 0);
    if (!down) return;
    if (state & 1) std::memset(devices.keys, kDownBit, sizeof devices.keys);
    if (state & 2) {
        for (int b = 0; b < 3; ++b) devices.PressMouse(b);
        devices.MoveMouse(-1000, 1000);
    }
    if (state & 4) {
        devices.SetStick(-2, 2);
        for (int b = 0; b < 32; ++b) devices.PressButton(b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Setup();
    static ScriptedInput devices;
    fuzz::Input in(bytes, size);
    uint8_t state = in.Byte();
    devices.controllerAttached = (state & 8) != 0;
    writer::DataFile file;
    file.SetInputBlock(writer::Bytes().raw(in.Rest(), in.RestSize()));
    fuzz::WriteFile(Data::kPackedPath, file.BuildPacked().data);

    fuzz::Guarded([&] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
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
        input.Init();
        for (int frame = 0; frame < 3; ++frame) {
            script(devices, state, frame == 1);
            game.time += game.deltaTime;
            input.Update();
            input.UpdateCursor();
            for (auto& event : input.events) {
                event->IsDown();
                event->PressedNow();
                event->ReleasedNow();
                if (event->NotConsumed()) event->Consume();
            }
        }
        if (!input.events.empty()) input.GetEvent(input.events.back()->name.c_str());
    });
    return 0;
}
