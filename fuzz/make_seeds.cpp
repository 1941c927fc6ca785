// Writes the seed corpus of every fuzz target with the content writer:
// make_fuzz_seeds OUT makes OUT/<target>/<seed> for each target, and
// OUT/<target>.dict where the engine's tables give a dictionary.
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "writer/Bytes.h"
#include "script/Action.h"
#include "script/ActionKind.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/ScriptRecord.h"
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

// One seed per registered action kind, its fields all zero (empty texts,
// zero counts), so every kind's reader is reached from the start; then
// realistic records from the families' writers.
Seeds scriptSeeds() {
    Seeds s;
    for (int32_t kind = 0; kind <= kMaxActionKind; ++kind) {
        if (!ActionRegistry::Get().Has(kind)) continue;
        writer::Bytes record = writer::ActionRecord(kind);
        record.raw(std::vector<uint8_t>(48, 0));
        writer::Group group("onInit");
        group.Add(record);
        s["kind-" + std::to_string(kind)] = writer::ScriptRecord{group}.Build();
    }
    using namespace writer::flow;
    writer::ScriptRecord script{
        writer::Group("onInit", {Wait("500"), Execute("t", "t", true, "10", "onTick"), Clear(1), GenUnique("id")}),
        writer::Group("onTick", {Timer("time", "onTime"), Schedule(250, "onBeat"), Random("r", "1", "6"), Return()}),
        writer::Group("onEnd", {Stopper("s", "onTick", "onEnd", true), WaitFrame(), Exit()}),
    };
    writer::ScriptRecord merge{
        writer::Group("onInit", {Wait("1")}, writer::kMergeInsertBefore),
        writer::Group("onTick", {Return()}, writer::kMergeAppend),
        writer::Group("onEnd", {Exit()}, writer::kMergeReplace),
        writer::Group("onNew", {Run("onInit")}, writer::kMergeNone),
    };
    s["flow"] = writer::Bytes().raw(script.Build()).raw(merge.Build());
    s["no-groups"] = writer::ScriptRecord().SetCount(-1).Build();
    return s;
}

// Dictionaries made from the engine's own tables.
std::map<std::string, std::vector<std::string>> dictionaries() {
    std::map<std::string, std::vector<std::string>> d;
    for (int32_t kind = 0; kind <= kMaxActionKind; ++kind) {
        if (!ActionRegistry::Get().Has(kind)) continue;
        char entry[32];
        std::snprintf(entry, sizeof entry, "\\x%02X\\x00\\x00\\x00", static_cast<unsigned>(kind));
        d["fuzz_script_data"].push_back(entry);
    }
    return d;
}

const std::map<std::string, std::function<Seeds()>>& targets() {
    static const std::map<std::string, std::function<Seeds()>> all = {
        {"fuzz_data_file", dataFileSeeds},
        {"fuzz_packs", packSeeds},
        {"fuzz_input_bindings", inputSeeds},
        {"fuzz_wave", waveSeeds},
        {"fuzz_script_data", scriptSeeds},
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
    for (const auto& [target, entries] : dictionaries()) {
        std::string text;
        for (const auto& entry : entries) text += "\"" + entry + "\"\n";
        if (!writer::WriteFile(out + "/" + target + ".dict", std::vector<uint8_t>(text.begin(), text.end()))) return 1;
    }
    return 0;
}
