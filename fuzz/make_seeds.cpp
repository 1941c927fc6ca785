// Writes the seed corpus of every fuzz target with the content writer:
// make_fuzz_seeds OUT makes OUT/<target>/<seed> for each target.
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "writer/Bytes.h"
#include "writer/DataFile.h"
#include "writer/InputBlock.h"
#include "writer/OggVorbis.h"
#include "writer/SoundPack.h"

namespace {

using Seeds = std::map<std::string, writer::Bytes>;

// A selector byte in front of a file.
writer::Bytes selected(uint8_t selector, const writer::Bytes& file) {
    return writer::Bytes().u8(selector).raw(file);
}

writer::DataFile fullDataFile() {
    using writer::Bytes;
    writer::DataFile f;
    f.SetExtraHeader(Bytes().u32(0x04030201));
    f.AddGroup("Enemies").AddGroup("Items").AddGroup("Doors");
    f.AddImage(Bytes().i32(7));
    f.AddAbsent(writer::Table::Image);
    f.AddImage(Bytes().text("img"));
    f.AddWave(Bytes().i32(1));
    f.AddWave(Bytes());
    f.AddSound(Bytes().i32(0));
    f.AddAbsent(writer::Table::Sound);
    f.AddAbsent(writer::Table::Font);
    f.AddFont(Bytes().i32(0));
    f.AddCursor(Bytes().i32(0));
    f.AddTile(Bytes().i32(0));
    f.AddTile(Bytes().i32(1));
    f.AddObject(Bytes().i32(0));
    f.AddCollision(Bytes().i32(0));
    f.AddParticle(Bytes().i32(0));
    f.SetInputBlock(Bytes().i32(0)).SetGameScript(Bytes().i32(0)).SetLevelScript(Bytes().i32(0));
    f.AddLevel("Level1.mw", Bytes().i32(3)).AddLevel("Level2.mw", Bytes());
    f.AddGui("Menu.mw", Bytes().i32(1)).AddGui("Interface.mw", Bytes().i32(2));
    return f;
}

Seeds dataFileSeeds() {
    Seeds s;
    writer::DataFile empty;
    s["empty-unpacked"] = selected(0, empty.BuildUnpacked());
    s["empty-packed"] = selected(1, empty.BuildPacked());
    writer::DataFile full = fullDataFile();
    s["full-unpacked"] = selected(0, full.BuildUnpacked());
    s["full-packed"] = selected(1, full.BuildPacked());
    return s;
}

Seeds packSeeds() {
    using writer::Bytes;
    Seeds s;
    writer::Pack pack;
    pack.Add(0, Bytes().i32(1)).Add(3, Bytes().raw({9, 9, 9})).Add(7, Bytes());
    Bytes bytes = pack.Build();
    s["graphics"] = selected(1, bytes);
    s["language"] = selected(2, bytes);
    s["sound"] = selected(4, bytes);
    s["all"] = selected(7, bytes);
    s["no-end-byte"] = selected(7, writer::Pack().Add(1, Bytes().i32(5)).SetEndByte(false).Build());
    s["bad-indices"] = selected(7, writer::Pack().Add(-1, Bytes()).Add(2, Bytes()).Add(99, Bytes()).Build());
    return s;
}

Seeds inputSeeds() {
    using namespace writer::input;
    writer::InputBlock block;
    block.Add("Left", {{kKeyboard, 203}, {kController, kStickLeft}});
    block.Add("Right", {{kKeyboard, 205}, {kController, kStickRight}, {kMouse, kMouseRight}});
    block.Add("Jump", {{kKeyboard, 57}, {kController, 0}});
    block.Add("Click", {{kMouse, 0}});
    block.Add("Look", {{kMouse, kMouseLeft}, {kMouse, kMouseUp}, {kMouse, kMouseDown}});
    block.Add("None", {});
    Seeds s;
    for (uint8_t state : {0, 1, 2, 4, 15}) s["bindings-" + std::to_string(state)] = selected(state, block.Build());
    s["empty"] = selected(0, writer::InputBlock().Build());
    return s;
}

Seeds waveSeeds() {
    Seeds s;
    writer::OggTone mono;
    mono.seconds = 0.05f;
    auto monoOgg = writer::EncodeOggTone(mono);
    writer::OggTone stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.seconds = 0.05f;
    auto stereoOgg = writer::EncodeOggTone(stereo);
    s["mono"] = selected(0, writer::Bytes().raw(monoOgg));
    s["stereo"] = selected(0, writer::Bytes().raw(stereoOgg));
    s["silence"] = selected(0, writer::Bytes().raw(writer::EncodeOggVorbis(1, 8000, std::vector<int16_t>(400, 0))));
    s["packed-mono"] = selected(1, writer::SoundPackData({0, monoOgg, std::nullopt}));
    s["packed-stereo"] = selected(1, writer::SoundPackData({0, stereoOgg, std::nullopt}));
    return s;
}

const std::map<std::string, std::function<Seeds()>>& targets() {
    static const std::map<std::string, std::function<Seeds()>> all = {
        {"fuzz_data_file", dataFileSeeds},
        {"fuzz_packs", packSeeds},
        {"fuzz_input_bindings", inputSeeds},
        {"fuzz_wave", waveSeeds},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    for (const auto& [target, make] : targets()) {
        for (const auto& [name, bytes] : make()) {
            if (!writer::WriteFile(out + "/" + target + "/" + name, bytes.data)) {
                std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
                return 1;
            }
        }
    }
    return 0;
}
