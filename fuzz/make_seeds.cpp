// Writes the seed corpus of every fuzz target with the content writer:
// make_fuzz_seeds OUT makes OUT/<target>/<seed> for each target, and
// OUT/<target>.dict where the engine's tables give a dictionary.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <jpeglib.h>

#include "FuzzSample.h"
#include "FuzzWorld.h"
#include "core/FileStream.h"
#include "script/Action.h"
#include "script/ActionKind.h"
#include "writer/Bmp.h"
#include "writer/Bytes.h"
#include "writer/CameraActions.h"
#include "writer/PropertyActions.h"
#include "writer/PatrolActions.h"
#include "writer/AiActions.h"
#include "writer/EffectActions.h"
#include "writer/CollisionActions.h"
#include "writer/ControlActions.h"
#include "writer/CursorRecord.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/Font.h"
#include "writer/GuiActions.h"
#include "writer/GuiFile.h"
#include "writer/GuiInputRecords.h"
#include "writer/GuiLogos.h"
#include "writer/GuiParticles.h"
#include "writer/Image.h"
#include "writer/InputBlock.h"
#include "writer/Level.h"
#include "writer/Jpeg.h"
#include "writer/OggVorbis.h"
#include "writer/ParticleActions.h"
#include "writer/ProcessActions.h"
#include "writer/PushActions.h"
#include "writer/LogActions.h"
#include "writer/MoveActions.h"
#include "writer/ObjectActions.h"
#include "writer/ObjectSoundActions.h"
#include "writer/PlaceActions.h"
#include "writer/SpawnActions.h"
#include "writer/SaveFile.h"
#include "writer/ScriptRecord.h"
#include "writer/VarActions.h"
#include "writer/WorldViews.h"
#include "writer/SoundInputActions.h"
#include "writer/SoundPack.h"
#include "writer/SoundRecord.h"
#include "writer/SystemActions.h"
#include "writer/UseActions.h"

namespace {

using Seeds = std::map<std::string, writer::Bytes>;

// A selector byte in front of a file.
writer::Bytes selected(uint8_t selector, const writer::Bytes& file) {
    // The byte's meaning belongs to the target that reads it: a mask of packs for fuzz_packs, the
    // device state for fuzz_input_bindings, the source of the stream for fuzz_wave. The file
    // follows with no length, since those targets take the whole rest of the input.
    return writer::Bytes().u8(selector).raw(file);
}

// The sample game's loose content, written once to a folder of its own.
const fuzz::sample::Files& sampleFiles() {
    // The lambda runs on the first call alone, and later calls get the same object. Several seed
    // functions share it, so the slow making of the sample's pictures and sounds is paid for once
    // per run.
    static const fuzz::sample::Files files = [] {
        fuzz::sample::Files made;
        // mkdtemp needs the name to end in six X characters and replaces them in place, so after
        // the call the string itself holds the name of the folder that was made.
        std::string folder = (std::filesystem::temp_directory_path() / "murkwell-seeds-XXXXXX").string();
        // The order of the two tests matters: the sample is written only once the folder exists.
        // Either failure ends the program, because several targets have seeds that depend on these
        // files.
        if (!mkdtemp(folder.data()) || !fuzz::sample::WriteUnpacked(folder, made)) {
            std::fprintf(stderr, "cannot write the sample game\n");
            std::exit(1);
        }
        // The seeds are made from the bytes held in memory, so the folder can go at once. The
        // overload with an error code does not throw, and a folder that can't be removed is left
        // behind without failing the run.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return made;
    }();
    return files;
}

// A seed name for a file of the sample: "sample-" and the name without its
// folders and extension.
std::string sampleName(const std::string& name) {
    // stem() drops the folders and the last extension, so a level "Levels/Cave.mw" would become
    // "sample-Cave". Seeds are keyed by name in a map, so two files of one target that differ only
    // in folder or extension would share a key and the later would replace the earlier.
    std::string base = std::filesystem::path(NormalizePath(name)).stem().string();
    return "sample-" + base;
}

// A data file with something in each kind of table, present and absent slots mixed. The payloads
// are mostly a few bytes, enough to exercise the walk over the tables; they are not complete
// records of their kind.
writer::DataFile fullDataFile() {
    using writer::Bytes;
    writer::DataFile f;
    f.SetExtraHeader(Bytes().u32(0x04030201));
    f.AddGroup("Enemies").AddGroup("Items").AddGroup("Doors");
    // Slots are numbered in the order they are added, absent ones included: the images here are 0
    // and 2, with a gap at 1. The second wave is present but has no bytes, which is a different
    // case from an absent slot.
    f.AddImage(Bytes().i32(7));
    f.AddAbsent(writer::Table::Image);
    f.AddImage(Bytes().text("img"));
    f.AddWave(Bytes().i32(1));
    f.AddWave(Bytes());
    f.AddSound(writer::SoundRecord({0, 1, 5, -1}));
    f.AddAbsent(writer::Table::Sound);
    f.AddAbsent(writer::Table::Font);
    f.AddFont(Bytes().i32(0));
    writer::Sprite arrow;
    writer::Sprite busy;
    busy.frames = {0, 1, 2};
    f.AddCursor(writer::CursorRecord({arrow, busy}, 1));
    // The count is passed apart from the sprites, so the record can state -1 while its list is
    // empty.
    f.AddCursor(writer::CursorRecordCounted(-1, {}, 0));
    // The absent slots are added after the shared types, so the indices those types have in their
    // tables stay as the constants in fuzz::world expect. Put before them, each absent slot would
    // shift them by one.
    fuzz::world::AddTypes(f);
    f.AddAbsent(writer::Table::Tile);
    f.AddAbsent(writer::Table::Object);
    f.AddAbsent(writer::Table::Collision);
    f.AddAbsent(writer::Table::Particle);
    f.SetInputBlock(Bytes().i32(0)).SetGameScript(Bytes().i32(0)).SetLevelScript(Bytes().i32(0));
    // One level has four bytes and the other none, so the file table holds an entry of length zero
    // too.
    f.AddLevel("Level1.mw", Bytes().i32(3)).AddLevel("Level2.mw", Bytes());
    f.AddGui("Menu.mw", Bytes().i32(1)).AddGui("Interface.mw", Bytes().i32(2));
    return f;
}

// The selector must agree with the form of the file behind it: 0 goes with the unpacked builds and
// 1 with the packed ones, for the written files as for the sample's two.
Seeds dataFileSeeds() {
    Seeds s;
    writer::DataFile empty;
    s["empty-unpacked"] = selected(0, empty.BuildUnpacked());
    s["empty-packed"] = selected(1, empty.BuildPacked());
    writer::DataFile full = fullDataFile();
    s["full-unpacked"] = selected(0, full.BuildUnpacked());
    s["full-packed"] = selected(1, full.BuildPacked());
    s["level-types"] = selected(0, fuzz::world::LevelDataFile());
    s["sample-packed"] = selected(1, writer::Bytes().raw(sampleFiles().packed));
    s["sample-unpacked"] = selected(0, writer::Bytes().raw(sampleFiles().data));
    return s;
}

Seeds packSeeds() {
    using writer::Bytes;
    Seeds s;
    writer::Pack pack;
    // The slots are chosen against the fixed data file of fuzz_packs, which has eight images, with
    // 2 and 5 absent, and six waves. Slots 0 and 3 exist in both tables, while 7 is the last image
    // but lies past the last wave, 5.
    pack.Add(0, Bytes().i32(1)).Add(3, Bytes().raw({9, 9, 9})).Add(7, Bytes());
    Bytes bytes = pack.Build();
    // The selector is a mask over the target's pack list: 1 graphics, 2 language, 4 sound. With 7
    // the same bytes are written as all three, so images are overlaid from two packs in one run. A
    // pack whose bit is clear is removed from disk.
    s["graphics"] = selected(1, bytes);
    s["language"] = selected(2, bytes);
    s["sound"] = selected(4, bytes);
    s["all"] = selected(7, bytes);
    s["no-end-byte"] = selected(7, writer::Pack().Add(1, Bytes().i32(5)).SetEndByte(false).Build());
    // One index below zero, one that is an absent image slot and one beyond both tables, so a pack
    // names entries that have nothing to replace.
    s["bad-indices"] = selected(7, writer::Pack().Add(-1, Bytes()).Add(2, Bytes()).Add(99, Bytes()).Build());
    return s;
}

Seeds inputSeeds() {
    using namespace writer::input;
    writer::InputBlock block;
    // Bindings with one, two, three and no sources, drawn from keyboard, mouse and controller, so
    // the target's loop over the events meets short and long lists as well as an empty one.
    block.Add("Left", {{kKeyboard, 203}, {kController, kStickLeft}});
    block.Add("Right", {{kKeyboard, 205}, {kController, kStickRight}, {kMouse, kMouseRight}});
    block.Add("Jump", {{kKeyboard, 57}, {kController, 0}});
    block.Add("Click", {{kMouse, 0}});
    block.Add("Look", {{kMouse, kMouseLeft}, {kMouse, kMouseUp}, {kMouse, kMouseDown}});
    block.Add("None", {});
    Seeds s;
    // The states are bit masks for the target: 1, 2 and 4 try one device at a time, and 15 is all
    // of them together. Only 15 has bit 3 set, so state 4 deflects the stick and presses its
    // buttons while no controller is attached.
    for (uint8_t state : {0, 1, 2, 4, 15}) s["bindings-" + std::to_string(state)] = selected(state, block.Build());
    s["empty"] = selected(0, writer::InputBlock().Build());
    return s;
}

// Selector 0 puts the bare stream behind the byte, and 1 puts the wave's data as a sound pack
// entry has it, with its length in front. The target builds the pack around that data itself, so
// the seed must not hold a whole pack.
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
    // 400 samples at 8000 per second last 0.05 s, the same as the two tones, but with all samples
    // zero.
    s["silence"] = selected(0, writer::Bytes().raw(writer::EncodeOggVorbis(1, 8000, std::vector<int16_t>(400, 0))));
    s["packed-mono"] = selected(1, writer::SoundPackData({0, monoOgg, std::nullopt}));
    s["packed-stereo"] = selected(1, writer::SoundPackData({0, stereoOgg, std::nullopt}));
    return s;
}

// ARGB pixels of a small gradient, rows in stored order.
std::vector<uint32_t> gradient(int32_t w, int32_t h) {
    std::vector<uint32_t> p;
    // Alpha is fixed at 0x80, red is x * 16 and blue is y * 16; the pixel at (7, 2) is 0x80700020.
    // Neither coordinate may reach 16: there the product is 256 and spills into the next channel.
    // The pictures made here are at most 8 x 8.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p.push_back(0x80000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16));
    return p;
}

// Three bytes a pixel, row by row with no padding, which is the layout that progressiveJpeg steps
// through. The steps of 20 fit a byte up to coordinate 12 (240); from 13 on the cast wraps, so 260
// becomes 4. The widest picture asked for is 12 pixels, ending at 220.
std::vector<uint8_t> rgb(int32_t w, int32_t h) {
    std::vector<uint8_t> p;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            p.push_back(static_cast<uint8_t>(x * 20));
            p.push_back(static_cast<uint8_t>(y * 20));
            p.push_back(128);
        }
    return p;
}

// A progressive JPEG: the writer makes baseline ones, and the decoder keeps
// a progressive file's coefficients whole, a path of its own.
std::vector<uint8_t> progressiveJpeg(int32_t w, int32_t h) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    // The error manager has to be in place before the compressor is created, since creating it can
    // already report an error. The standard manager prints a message and exits the process on a
    // fatal error, which is why the calls below return nothing to check.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    // A null buffer with size 0 tells libjpeg to allocate the output itself and to grow it as
    // needed. It writes the final address and length back through these two variables, so both
    // must outlive the compression.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    // Size, component count and colour space come before jpeg_set_defaults, which picks its
    // settings from the input colour space.
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // The scan script is built from the settings that jpeg_set_defaults made, and it must be there
    // before compression starts. In any other place the call would be overwritten or come too
    // late.
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> pixels = rgb(w, h);
    // jpeg_write_scanlines advances next_scanline, and that is what ends the loop. A row starts at
    // its number times w * 3 bytes: in the 12 x 9 picture row 2 starts at byte 72.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &pixels[static_cast<size_t>(c.next_scanline) * static_cast<size_t>(w) * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    // Finishing flushes the last data and sets the buffer and size, so the copy has to come after
    // it.
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    // Destroying the compressor does not free an output buffer that jpeg_mem_dest allocated. It
    // came from malloc, so it takes free rather than delete, and only after the copy above.
    std::free(buffer);
    return out;
}

// A frame is its number, then first and last column, then first and last row, both ends included:
// frame 5 covers columns 0 to 7 and rows 4 to 7. Numbers 1, 3 and 4 are skipped, so a table of six
// frames has holes.
const std::vector<writer::Frame> kFrames = {{0, 0, 3, 0, 3}, {2, 4, 7, 0, 7}, {5, 0, 7, 4, 7}};

// Frame file length (u16), the frame file, then the BMP.
writer::Bytes looseImage(const writer::Bytes& frames, const writer::Bytes& bmp) {
    // The target reads this length low byte first (300 comes as 44, then 1) and cuts the input
    // there. The frame file must be shorter than 65536 bytes, or the cast drops the high part and
    // the cut falls inside it.
    return writer::Bytes().u16(static_cast<uint16_t>(frames.size())).raw(frames).raw(bmp);
}

Seeds bmpSeeds() {
    Seeds s;
    // The frames reach column 7 and row 7. They fit the 8 x 8 picture, but on the 8 x 4 and 2 x 2
    // ones below some of them lie partly or wholly outside.
    auto frames = writer::FrameFile(6, kFrames);
    s["8x8"] = looseImage(frames, writer::Bmp(8, 8, gradient(8, 8)));
    s["top-down"] = looseImage(frames, writer::Bmp(8, 4, gradient(8, 4), true));
    // The smallest picture, with a frame file that has no slots at all.
    s["1x1-no-frames"] = looseImage(writer::FrameFile(0, {}), writer::Bmp(1, 1, {0xffffffffu}));
    // The target is about 32-bit pictures, so this one starts the fuzzer on a bit depth that
    // differs from the usual.
    s["24-bit"] = looseImage(frames, writer::Bmp(2, 2, gradient(2, 2), false, 24));
    return s;
}

// A seed here is the record alone, with no selector: the target wraps its whole input as entry 0
// of the graphics pack. The parts go in a fixed order, colour picture, frame table, alpha picture.
Seeds jpegSeeds() {
    Seeds s;
    auto table = writer::FrameTable(6, kFrames);
    s["8x8"] = writer::PackedImage(writer::Jpeg(8, 8, rgb(8, 8)), table, writer::SolidJpeg(8, 8, 128, 0, 0));
    s["16x8"] = writer::PackedImage(writer::SolidJpeg(16, 8, 255, 0, 0), table, writer::SolidJpeg(16, 8, 255, 0, 0));
    // One byte a pixel, so 4 x 4 takes 16 values. Both pictures have a single component, and the
    // table has one slot with no frame in it.
    s["grey"] = writer::PackedImage(writer::Jpeg(4, 4, std::vector<uint8_t>(16, 90), 1), writer::FrameTable(1, {}),
                                    writer::Jpeg(4, 4, std::vector<uint8_t>(16, 200), 1));
    s["progressive"] = writer::PackedImage(progressiveJpeg(8, 8), table, progressiveJpeg(8, 8));
    // The alpha picture is a quarter of the colour picture's area, so a decoder that pairs the two
    // pixel by pixel meets sizes that disagree.
    s["size-mismatch"] = writer::PackedImage(writer::SolidJpeg(8, 8, 1, 2, 3), table, writer::SolidJpeg(4, 4, 1, 2, 3));
    return s;
}

// The target writes its input straight to the logo file, so these are plain JPEG files with
// nothing in front.
Seeds pictureSeeds() {
    Seeds s;
    s["8x6"] = writer::Bytes().raw(writer::Jpeg(8, 6, rgb(8, 6)));
    s["grey"] = writer::Bytes().raw(writer::Jpeg(5, 3, std::vector<uint8_t>(15, 77), 1));
    s["progressive"] = writer::Bytes().raw(progressiveJpeg(12, 9));
    // At 1100 pixels this is wider than the 1024 the target's picture is cut to, so the cut takes
    // effect across. Two rows keep the seed small.
    s["wide"] = writer::Bytes().raw(writer::SolidJpeg(1100, 2, 10, 20, 30));
    return s;
}

Seeds fontSeeds() {
    Seeds s;
    std::vector<writer::Frame> glyphs;
    // Sixteen character codes, 32 to 47, share four cells of 4 x 8 pixels: 32 gets columns 0 to 3,
    // 35 gets 12 to 15, and 36 starts again at 0. The table has 128 slots, so the other codes stay
    // without a glyph.
    for (int32_t c = 32; c < 48; ++c) glyphs.push_back({c, (c % 4) * 4, (c % 4) * 4 + 3, 0, 7});
    s["glyphs"] = writer::Bytes().raw(writer::FontRecord(0, 1)).raw(writer::FrameFile(128, glyphs));
    s["no-frames"] = writer::Bytes().raw(writer::FontRecord(0, -2)).raw(writer::FrameFile(128, {}));
    s["bad-image"] = writer::Bytes().raw(writer::FontRecord(5, 0)).raw(writer::FrameFile(1, {}));
    return s;
}

// The classes of hand-written inputs that find what fuzzing rarely reaches:
// lists cleared twice while one of their entries runs, counts and nesting
// one under, at and one over each limit, texts at the scratch and message
// sizes.
void addEdgeGuiSeeds(Seeds& s) {
    using namespace writer;
    // The root panel takes element number 0. The first argument of GuiFile is the size of the
    // element table, so a screen with nothing but this panel needs 1, and one whose highest number
    // is 1 needs 2.
    GuiBox panel{0, true, 0, 0, 400, 300, {}};
    const Bytes empty = GuiPanel(panel, {});
    // Each list cleared twice from inside one of its own entries' updates.
    const std::pair<const char*, std::vector<int32_t>> clears[] = {
        {"updates-twice", {2, 2}}, {"all-twice", {0, 0}}, {"updates-then-all", {2, 0}}};
    for (const auto& [name, codes] : clears) {
        // Both clears sit in one group, so the second meets a list that the first has just
        // emptied, while the entry that runs the group is still on the call stack. Run directly
        // from "onInit" the group would not be an entry of that list.
        Group again("e");
        for (int32_t code : codes) again.Add(flow::Clear(code));
        // The screen's list, through a schedule of 0 ms.
        s[std::string("clear-screen-") + name] =
            GuiFile(1, empty, ScriptRecord{Group("onInit", {flow::Schedule(0, "e")}), again});
        // An element's list.
        GuiBox image{1, true, 0, 0, 16, 16, ScriptRecord{Group("onInit", {flow::Schedule(0, "e")}), again}};
        // The same group as above, but in the script of image 1 and not of the screen, so it is
        // the image's own list that goes while it is being walked. The table grows to 2 for the
        // image.
        s[std::string("clear-element-") + name] =
            GuiFile(2, GuiPanel(panel, {GuiImage(image, GuiImagePart{{Sprite{}}, 0})}));
    }
    // The game's list, cleared from inside the update of a process action:
    // the fixed screen "Clearer.mw" does it once it runs.
    s["clear-game-from-a-process"] = GuiFile(
        1, empty,
        ScriptRecord{Group("onInit", {process::Process(process::kGui, "Clearer.mw", "Gclear"), process::Run("Gclear")})});
    // The fixed screen "Blocker.mw" leaves a blocked group of its own in the
    // game's queue; its process is stopped while the group waits.
    s["blocked-group-source-stopped"] = GuiFile(
        1, empty,
        ScriptRecord{Group("onInit", {process::Process(process::kGui, "Blocker.mw", "Gb"),
                                      process::SetProcess("Gb", process::kStop)})});
    // A button's group waits, then starts a process; the screen that ran it
    // is stopped during the wait.
    {
        GuiBox button{1, true, 0, 0, 64, 64,
                      ScriptRecord{Group("onClick", {flow::Wait("70"), process::Process(process::kGui, "Child.mw", "Gc2")})}};
        // "onInit" runs the button's "onClick" by element number, so no mouse is needed. The wait
        // of 70 has then begun before the next two actions start the blocking screen and stop it.
        s["button-group-screen-stopped"] = GuiFile(
            2, GuiPanel(panel, {GuiButton(button, GuiImagePart{{Sprite{}, Sprite{}, Sprite{}, Sprite{}}, 0}, {})}),
            ScriptRecord{Group("onInit", {gui::GuiExecute("1", "onClick"), process::Process(process::kGui, "Blocker.mw", "Gb"),
                                          process::SetProcess("Gb", process::kStop)})});
    }
    // Nested panels, nested action lists and nested events around the limits.
    for (int32_t depth : {255, 256, 257}) {
        // The tree is built from the inside out: the image comes first and each round wraps what
        // is there in one more panel. All the panels carry number 0, so a table of two is enough
        // at any depth.
        Bytes nested = GuiImage(GuiBox{1, true, 0, 0, 4, 4, {}}, GuiImagePart{{Sprite{}}, 0});
        for (int32_t i = 0; i < depth; ++i) nested = GuiPanel(GuiBox{0, true, 1, 1, 8, 8, {}}, {nested});
        s["panels-nested-" + std::to_string(depth)] = GuiFile(2, nested);
        ScriptRecord chain;
        // "onInit" runs "g1", "g1" runs "g2", and so on. For a depth of 255 that is 255 groups
        // with a Run, "onInit" to "g254", and then "g255" below them.
        for (int32_t i = 0; i < depth; ++i)
            chain.Add(Group(i == 0 ? "onInit" : "g" + std::to_string(i), {flow::Run("g" + std::to_string(i + 1))}));
        // The last group adds a variable in place of another Run, so "&deep" exists only when the
        // whole chain was followed to its end.
        chain.Add(Group("g" + std::to_string(depth), {var::AddVar("&deep", "1")}));
        s["events-nested-" + std::to_string(depth)] = GuiFile(1, empty, chain);
    }
    for (int32_t depth : {63, 64, 65}) {
        // The count starts at 1 because the innermost AddVar is itself a record: a depth of 64 is
        // 63 conditions around it.
        Bytes record = var::AddVar("&x", "1");
        for (int32_t i = 1; i < depth; ++i) record = var::IfVar({"&x"}, 0, "1", {record});
        // "&x" is added in front of the nested record, so the conditions have a variable to test
        // when they run.
        s["records-nested-" + std::to_string(depth)] =
            GuiFile(1, empty, ScriptRecord{Group("onInit", {var::AddVar("&x", "1"), record})});
    }
    // A panel's draw list holds 32 children.
    for (int32_t count : {31, 32, 33}) {
        // The children are numbered from 1 because the panel has 0. With 32 children the highest
        // number is 32 and the table size is 33.
        std::vector<Bytes> children;
        for (int32_t i = 0; i < count; ++i)
            children.push_back(GuiImage(GuiBox{i + 1, true, i, i, 4, 4, {}}, GuiImagePart{{Sprite{}}, 0}));
        s["children-" + std::to_string(count)] = GuiFile(count + 1, GuiPanel(panel, children));
    }
    // Texts as names, values, scratch slots, typed text and log lines.
    // The set action's command for a text input's text.
    constexpr int32_t kGuiSetTextInput = 14;
    // The lengths come in pairs around two sizes, 32 and 256, the last one below and then the size
    // itself, so both sides of each limit are tried.
    for (size_t length : {31, 32, 255, 256}) {
        const std::string text(length, 'A');
        // The "&" counts towards the length, so the name is as long as the text: 31 n's after it
        // for a length of 32.
        const std::string name = "&" + std::string(length - 1, 'n');
        GuiBox label{1, true, 0, 0, 100, 10, {}};
        GuiBox field{2, true, 0, 20, 100, 10, {}};
        // "&t" has to be added first, since the sub-variable, the log line and the label below all
        // refer to it. The field is addressed as "2", its number in the table.
        ScriptRecord script{Group(
            "onInit", {var::AddVar("&t", text), var::AddVar(name, text), var::SetVar({"vs"}, 0, text),
                       var::AddSubVar("&t", text, text), gui::GuiSet("2", kGuiSetTextInput, {text}),
                       logs::LogInfo(text, text), logs::LogGlobal(text, "&t")})};
        s["texts-" + std::to_string(length)] =
            GuiFile(3, GuiPanel(panel, {GuiText(label, GuiTextPart{0, 0, {"&t", text}, 1}),
                                        GuiTextInput(field, GuiTextInputPart{})}),
                    script);
    }
}

Seeds guiSeeds() {
    using namespace writer;
    Seeds s;
    Sprite still;
    Sprite animated;
    animated.frames = {0, 1, 2};
    animated.frameTimeMs = 10;
    animated.randomStart = true;
    // A picture whose image number lies well above the others used here and whose frame count is
    // -1. It shares the views with normal pictures, so elements that look fine otherwise still
    // carry one broken state.
    Sprite missing;
    missing.image = 7;
    missing.SetCount(-1);
    GuiImagePart views{{still, animated, missing, still}, 1};
    GuiBox panel{0, true, 0, 0, 400, 300, {}};
    GuiBox image{1, true, 10, 0, 16, 16, {}};
    GuiBox button{2, true, 0, 0, 64, 64, ScriptRecord{Group("onClick", {flow::Return()})}};
    GuiBox text{3, true, -20, 10, 40, 10, ScriptRecord{Group("onInit", {var::AddVar("%n", "AB")})}};
    GuiBox counter{4, false, 30, 30, 20, 10, {}};
    // The label mixes fixed parts with a variable. The variable is added by the text element's own
    // "onInit", not by the screen.
    GuiTextPart label{0, 2, {"A", "%n", "B"}, 1};
    Bytes root = GuiPanel(panel, {GuiImage(image, views), GuiButton(button, views, {}), GuiText(text, label),
                                  GuiCounter(counter, GuiTextPart{0, 1, {"%n"}, 1}, 50, true)});
    ScriptRecord screen{Group("onInit", {var::AddVar("%clicks", "0")}), Group("onCreate", {flow::WaitFrame()})};
    // The elements are numbered 0 to 4, so five slots hold them all. The next seed keeps the same
    // tree with two slots, which leaves 2, 3 and 4 outside the table, and the one after has no
    // table and an image in place of a root panel.
    s["menu"] = GuiFile(5, root, screen);
    s["small-table"] = GuiFile(2, root);
    s["no-table"] = GuiFile(0, GuiImage(image, views));
    {
        GuiBox row{5, true, 0, 40, 100, 20, {}};
        GuiBox bar{6, true, 0, 60, 100, 10, {}};
        GuiBox field{7, true, 0, 80, 100, 10, {}};
        // The child screen is made in "onInit" and then run and stopped from "onCreate" under the
        // same name. "onTick" is called by name from "onCreate" and sets the progress bar and the
        // text input by their numbers, 6 and 7.
        ScriptRecord actions{
            Group("onInit", {gui::GuiSet("g", 15, {"Click"}), gui::GuiSet("1", 0, {"10", "20"}),
                             gui::GuiGet("2", 0, "%x"), process::Process(process::kGui, "Child.mw", "Gchild")}),
            Group("onCreate", {process::Run("Gchild"), gui::GuiExecute("g", "onTick"),
                               process::SetProcess("Gchild", process::kStop)}),
            Group("onTick", {gui::GuiSet("6", 3, {"50"}), gui::GuiSet("7", 1, {"AB"})})};
        // Three kinds of element join the image and the button, numbered 5 to 7. Numbers 3 and 4
        // are unused here, so the table of 8 has empty slots between used ones.
        Bytes more = GuiPanel(panel, {GuiImage(image, views), GuiButton(button, views, {}),
                                      GuiElements(row, views, 8), GuiProgress(bar, views, GuiProgressPart{}),
                                      GuiTextInput(field, GuiTextInputPart{})});
        s["inputs-and-actions"] = GuiFile(8, more, actions);
    }
    {
        // The action is in the image's script, but the group it names for the end, "onLogosDone",
        // is in the screen's.
        GuiBox logo{1, true, 0, 0, 64, 48, ScriptRecord{Group("onInit", {gui::GuiLogos(10, 20, "onLogosDone")})}};
        s["logos"] = GuiFile(2, GuiImage(logo, views), ScriptRecord{Group("onLogosDone", {flow::Return()})});
    }
    {
        // Effects in the panels of the screen: type 0 loops, type 1 does not;
        // ids beyond the table and of no panel, and set commands of every
        // argument count.
        ScriptRecord effects{
            Group("onInit", {var::AddVar("%fx", "0"), gui::GuiShowParticle("0", 0, "12.7", "-3.5", "%fx"), gui::GuiShowParticle("5", 0, "0", "0", "%fx"),
                             gui::GuiShowParticle("1", 0, "1", "1", "%fx"), gui::GuiShowParticle("99", 0, "0", "0", "%fx"),
                             gui::GuiShowParticle("0", 1, "%fx", "%fx", "%fx"), gui::GuiShowParticle("0", 7, "0", "0", "%fx")}),
            Group("onCreate", {gui::GuiSetParticle("-2", gui::kParticleEmitting, {"false"}),
                               gui::GuiSetParticle("%fx", gui::kParticleLoop, {"true", "x"}), flow::WaitFrame(),
                               gui::GuiSetParticle("-3", gui::kParticleEnd, {}), gui::GuiSetParticle("-2", 5, {})})};
        // Six slots cover the root 0, the image 1 and the inner panel 5. Of the numbers the
        // effects ask for, 0 and 5 are panels, 1 is an image and 99 is past the table.
        s["particles"] = GuiFile(6, GuiPanel(GuiBox{0, true, 0, 0, 400, 300, {}},
                                             {GuiImage(image, views), GuiPanel(GuiBox{5, true, 10, 10, 50, 50, {}}, {})}),
                                 effects);
    }
    // The elements are numbered 0, 5 and 1 from the outside in, so the numbers don't follow the
    // order of the tree and the table has gaps.
    s["nested"] = GuiFile(8, GuiPanel(panel, {GuiPanel(GuiBox{5, true, 1, 1, 10, 10, {}}, {GuiImage(image, views)})}));
    {
        // Arrows outside a level: nothing to point at, whatever they are set to.
        GuiBox pointer{1, true, 0, 0, 32, 32,
                       ScriptRecord{Group("onInit", {gui::GuiSet("t", 12, {"b", "0"}), gui::GuiSet("t", 12, {"d", "t"})}),
                                    Group("onMoveCloser", {flow::Return()})}};
        GuiBox marker{2, true, 100, -50, 1024, 768, {}};
        // The same marker is used for two arrows, so number 2 appears twice in one screen. The
        // last arrow also has no pictures and a kind, 7, that differs from the other two.
        s["arrows"] = GuiFile(3, GuiPanel(panel, {GuiDirection(pointer, views, GuiDirectionPart{0, 100, 90, 16, 150}),
                                                  GuiDirection(marker, views, GuiDirectionPart{1, 0, 180, -4, 0}),
                                                  GuiDirection(marker, GuiImagePart{}, GuiDirectionPart{7, 0, 0, 0, 0})}));
    }
    addEdgeGuiSeeds(s);
    // The sample's screens, its level's interface among them.
    for (const auto& [name, file] : sampleFiles().guis) s[sampleName(name)] = writer::Bytes().raw(file);
    return s;
}

Seeds saveSeeds() {
    using writer::save::Tree;
    // The writer must scramble names and values with the byte the engine's reader uses. With
    // another byte the target's script would not find "%a", "%b" or "%c" by name.
    const uint8_t scramble = FileStream::kScrambleByte;
    // Three levels deep: "%a" holds "x" and "y", and "y" holds "deep". The other two trees have no
    // sub-variables, and "%c" has an empty value too.
    Tree a{"%a", "12", {{"x", "1", {}}, {"y", "2", {{"deep", "3", {}}}}}};
    Tree b{"%b", "hello", {}};
    Tree c{"%c", "", {}};
    Seeds s;
    s["three"] = writer::save::SaveFileBytes({a, b, c}, scramble);
    // "%a" is stored twice and "%c" is missing, so the target's script meets a duplicate name in
    // one load and no record in another.
    s["twice"] = writer::save::SaveFileBytes({b, a, a}, scramble);
    // A name the target never asks for comes first, so a load of "%c" has to pass over it by its
    // end offset.
    s["other-names"] = writer::save::SaveFileBytes({Tree{"$g", "1", {}}, c}, scramble);
    s["empty"] = writer::Bytes();
    return s;
}

// One seed per registered action kind, its fields all zero (empty texts,
// zero counts), so every kind's reader is reached from the start; then
// realistic records from the families' writers.
Seeds scriptSeeds() {
    Seeds s;
    // The highest kind is included, so the loop ends with <=. Numbers nobody registered are
    // skipped, as they have no reader to reach.
    for (int32_t kind = 0; kind <= kMaxActionKind; ++kind) {
        if (!ActionRegistry::Get().Has(kind)) continue;
        writer::Bytes record = writer::ActionRecord(kind);
        // 48 zero bytes stand in for the fields of any kind. A reader that takes fewer leaves the
        // rest in the stream, and those zeros are then read as whatever comes next in the script.
        record.raw(std::vector<uint8_t>(48, 0));
        writer::Group group("onInit");
        group.Add(record);
        s["kind-" + std::to_string(kind)] = writer::ScriptRecord{group}.Build();
    }
    using namespace writer::flow;
    // The target builds, copies and merges script data but raises no event, so none of these
    // scripts run there. What matters is that the records have the right layout; the variables and
    // objects they name need not exist.
    writer::ScriptRecord script{
        writer::Group("onInit", {Wait("500"), Execute("t", "t", true, "10", "onTick"), Clear(1), GenUnique("id")}),
        writer::Group("onTick", {Timer("time", "onTime"), Schedule(250, "onBeat"), Random("r", "1", "6"), Return()}),
        writer::Group("onEnd", {Stopper("s", "onTick", "onEnd", true), WaitFrame(), Exit()}),
    };
    // One group for each way of merging. The first three have names that the script above already
    // has, so there is something to insert before, append to and replace, while "onNew" has no
    // partner.
    writer::ScriptRecord merge{
        writer::Group("onInit", {Wait("1")}, writer::kMergeInsertBefore),
        writer::Group("onTick", {Return()}, writer::kMergeAppend),
        writer::Group("onEnd", {Exit()}, writer::kMergeReplace),
        writer::Group("onNew", {Run("onInit")}, writer::kMergeNone),
    };
    // The target reads the script and then merges from the same stream, so the two records stand
    // one after the other with nothing between. The seeds below hold one record each, and their
    // merge starts at the end of the file.
    s["flow"] = writer::Bytes().raw(script.Build()).raw(merge.Build());
    {
        using namespace writer::system;
        writer::ScriptRecord system{writer::Group(
            "onInit", {SetGame(kDeleteSave, {"1"}), SetWindow(kTitle, {"Fuzz"}), SetWindow(kSize, {"640", "480"}),
                       SetCursor(kGraphics, {"0", "1"}), SetAudio(kSoundVolume, {"80"}), SetAudio(kStopSounds, {}),
                       LoadingData("onProgress", "onLoaded"), GetLoadingData("v0")})};
        s["system"] = system.Build();
    }
    {
        using namespace writer::var;
        // The condition holds a record in each of its two branches, so this seed also covers
        // action lists inside an action.
        writer::ScriptRecord vars{writer::Group(
            "onInit",
            {AddVar("%score", "0"), AddInventory("%bag"), SetVar({"%score"}, 1, "5"),
             IfVar({"%score"}, 0, "5", {SetVar({"%score"}, 0, "1")}, {AddVar("%other", "x")}),
             WaitVar("%score", "9"), AddSubVar("%bag", "key", "1"), AddSubVars("%bag", {"a", "1", "b", "2"}),
             GetVar(0, {"%bag", "key"}), GetSubVar(1, 0, {"%bag"}), GetSubVarAt(2, {"%bag"}, "0"),
             GetSubVarCount(3, {"%bag"}), ForeachSubVar({"%bag"}, 4, "onEach"), CopyVar("%copy", {"%bag"}),
             SortVar("%bag"), RemoveSubVar({"%bag"}, "a"), RemoveVar("%copy")})};
        s["vars"] = vars.Build();
    }
    {
        using namespace writer::logs;
        writer::ScriptRecord logs{writer::Group(
            "onInit", {Log(1, 10, 10), LogObject("t", 0, 0), LogVar("%score", 5, 5, "%s"), LogInfo("a", "b"),
                       LogGlobal("c", "d"), LogSet(0, {"1", "2"})})};
        s["logs"] = logs.Build();
    }
    {
        using namespace writer::sound;
        writer::ScriptRecord sounds{writer::Group(
            "onInit", {PlaySound(0), PlaySound(-3), PlayMusic(1), Input("Click", "onClick"), AnyKeyDown("onAny")})};
        s["sound-input"] = sounds.Build();
    }
    {
        using namespace writer::camera;
        writer::ScriptRecord camera{writer::Group(
            "onInit", {Target("t"), Target("0"), Snap(), CellBounds("0", "0", "9", "4"), Mode("hold"), Mode("p")})};
        s["camera"] = camera.Build();
    }
    {
        namespace mv = writer::move;
        namespace col = writer::collision;
        // The optional last argument names the object to act on, and the records go through its
        // forms: left out, a letter, a table number as text, and a negative number.
        writer::ScriptRecord motion{
            writer::Group("onInit", {mv::UpdateMove(), mv::UpdateMoving("t"), mv::UpdateBehaviour("o"),
                                     mv::UpdateCharacter("0"), col::UpdateCollideWorld(col::kEventsGround),
                                     col::UpdateCollideWorld(col::kEventsSide, "n"), col::UpdateCollideObject("-2")}),
            writer::Group("onCollisionGround", {mv::UpdateCharacter("t")})};
        s["motion-collision"] = motion.Build();
    }
    {
        namespace prop = writer::property;
        writer::ScriptRecord properties{writer::Group(
            "onInit", {prop::Set("t", 0, {"true"}), prop::Set("t", 6, {"1", "2", "3", "4"}), prop::Set("t", 14, {"0", "300"}),
                       prop::Set("t", 18, {"1"}), prop::SetAction("t", 3), prop::SetCollision("0", 7),
                       prop::SetState("t", 2), prop::SetViewState("t", "Spin", 1), prop::SetViewFiller("t", true, 1000, "90"),
                       prop::SetCharacter("t", 1, "Walk"), prop::Get("t", 5, "$v"), prop::GetDistance("t", "1", "$d")})};
        s["properties"] = properties.Build();
    }
    {
        using namespace writer::particle;
        writer::ScriptRecord particles{writer::Group(
            "onInit", {ShowParticle("t", 1, kOver, -10, 5, true, "%fx"), ShowParticle("0", 99, 7, 0, 0, false, "none"),
                       ShowParticleLayer("t", 0, "Objects", 3, 4, "%fx"), SetParticle("%fx", kEmitting, {"false"}),
                       SetParticle("-2", kLoop, {"true", "x"}), SetParticle("n", kEnd, {})}),
            writer::Group("onGui", {writer::gui::GuiShowParticle("1", 0, "12.7", "3.5", "&fx"),
                                    writer::gui::GuiSetParticle("&fx", writer::gui::kParticleEnd, {})})};
        s["particles"] = particles.Build();
    }
    {
        namespace pa = writer::patrol;
        namespace ai = writer::ai;
        // Index 99 stands next to a normal 0 in the same kind of record, so the same fields are
        // seen with a usual value and with one far out of range.
        writer::ScriptRecord autonomous{
            writer::Group("onInit", {pa::Patrol("%p", "onEdge", true, true, false), pa::Patrol("@none", "", false, false, true, "o"),
                                     pa::Fly(-3000, 100, 1000.0f, -2.5f, "onLanded"), pa::FlyTo("1", true, 300, true, false, "onThere"),
                                     pa::FlyInArea("n", 50, 20, true, pa::kHorizontalOnly, "2"),
                                     ai::UpdateAI(0, "%ai", 0, -250, 500), ai::UpdateAI(99, "V3", 100, 0, 0, "1")}),
            writer::Group("onSee", {ai::UpdateBoring(2000), ai::UpdateFollow("o", 0, 100, 8), ai::UpdateFly("-2")})};
        s["patrol-ai"] = autonomous.Build();
    }
    {
        namespace ctl = writer::control;
        namespace use = writer::use;
        // Most kinds appear twice, once with ordinary values and once with odd ones such as code
        // 7, a factor of -1 or group 99, together with the extra argument for the object.
        writer::ScriptRecord controls{
            writer::Group("onInit", {ctl::Jump("Jump", ctl::kJumpHeldBoost, 1.5f), ctl::Jump("Jump", 7, -1.0f, "n"),
                                     ctl::Move("Left", "Right"), ctl::Ladder(0, 10, 500, 4, "Up", "Down"),
                                     ctl::Ladder(99, -1, 0, 0, "Up", "Down", "3"),
                                     ctl::Creeper(1, 12, "Left", "Right", "Drop", "o"),
                                     writer::push::Push(0, 1, 2, 0.5f, "Grab", "Left", "Right"),
                                     writer::push::Push(-1, 0, 0, 0.0f, "Grab", "Left", "Right", "-2")}),
            writer::Group("onCreate", {use::UseObject(2, "Use"), use::UseItem(3, 4, "%bag", "%key", "Use"),
                                       use::UseItem(3, 4, "@none", "", "Use", "0"),
                                       use::LookAround("#look", 200, "Hold", "Left", "Right", "Up", "Down"),
                                       use::Input("Fire", "onFire"), use::Input("", "", "n")})};
        s["controls"] = controls.Build();
    }
    {
        namespace ob = writer::object;
        namespace sp = writer::spawn;
        namespace pl = writer::place;
        namespace fx = writer::effect;
        namespace os = writer::objsound;
        writer::ScriptRecord oneShot{
            writer::Group("onInit", {ob::Remove("-2"), ob::RemoveUpdate("t", 69), ob::ClearObject("0", 4),
                                     ob::Attach("0", "t", 5, -5), ob::Dettach("0", "t"), ob::Group("t", 0, 1),
                                     ob::Group("t", 1, 99), sp::Create("n", 0, "Objects", "10", "v1", "v2"),
                                     sp::Create("0", 9, "Tiles", "x", "y", "none"),
                                     sp::Fire("t", "0", 0, 1, 8, 0, false), sp::Fire("t", "t", 0, 2, 0, 0, true)}),
            writer::Group("onCreate", {pl::Jump("t", 800), pl::MultiplyMove("t", 0.5f, -1.0f),
                                       pl::Move("t", 300, 0, 50, -1, 20, "onCreate"), pl::MoveTo("t", "0", 0, -4),
                                       pl::Turn("t", 2), pl::CollideInPlace("t", 0, 8, 0, 0, "v3"),
                                       ob::WaitEndAnim("t"), fx::Flicker("t", false, 0, 0, 0.2f, 1.0f),
                                       fx::Fade("t", true, 200, 1.0f, 0.0f),
                                       os::PlaySoundObject("t", 0, true, "v4"), os::SetSoundObject("v4", 1)})};
        s["one-shot-objects"] = oneShot.Build();
    }
    // The count says -1 and no group follows, so the reader has to deal with a negative count.
    s["no-groups"] = writer::ScriptRecord().SetCount(-1).Build();
    // The sample's shared level script.
    s["sample-level-script"] = writer::Bytes().raw(sampleFiles().levelScript);
    return s;
}

// Level files against the level target's types: every layer kind, objects
// of the type's size or their own, groups merged into objects and into the
// level, ids in and out of the table, and levels that end or restart
// themselves from their own scripts.
Seeds levelSeeds() {
    using namespace writer;
    namespace w = fuzz::world;
    Seeds s;
    // Short names for the grids below: g and a are tile types of the shared data file, and x,
    // which is -1, marks a cell without a tile.
    const int32_t g = w::kGround, a = w::kWater, x = -1;
    // Twelve cells for four columns and three rows, read row by row: ground across the top, water
    // and a blank tile in the middle, and the bottom row starting with tile 7. At 32 pixels a cell
    // the layer is 128 x 96.
    world::TileGrid tileGrid{"Tiles", 32, 32, 4, 3, {g, g, g, g, x, a, w::kBlankTile, x, 7, x, x, g}};
    Bytes tiles = world::TileLayer(tileGrid);
    world::BackgroundPart scrolling{true, true, 4.0f, 0.0f, 30.0f, -30.0f};
    Bytes background = world::BackgroundLayer(world::TileGrid{"Sky", 64, 32, 2, 2, {a, x, g, a}}, scrolling);
    Bytes spanning = world::BackgroundLayer(world::TileGrid{"Hills", 32, 32, 3, 1, {g, g, a}}, {});
    world::CollisionGrid solid = world::CollisionGrid::Empty(4, 3);
    // Set takes column, then row, then type. The bottom row is solid in columns 0 to 2, and its
    // last cell has type 9, given as a bare number instead of one of the shared names.
    solid.Set(2, 0, w::kOneWaySlope, 5).Set(1, 1, w::kNoImage).Set(0, 2, w::kSolid).Set(1, 2, w::kSolid, -1);
    solid.Set(2, 2, w::kSolid).Set(3, 2, 9);
    Bytes collision = world::CollisionLayer(solid);
    // A second, single-cell grid for the level that has two collision layers. It gets a name of
    // its own so that the layers can be told apart.
    world::CollisionGrid second = world::CollisionGrid::Empty(1, 1);
    second.name = "Second";
    second.Set(0, 0, w::kSolid);

    ObjectRecord hero;
    hero.type = w::kHero;
    hero.id = 0;
    hero.x = -40;
    hero.y = 20;
    // The first group is appended to the "onCreate" that the type brings and runs "onReady", which
    // comes from this same record. The object therefore needs both groups to arrive together.
    hero.groups = ScriptRecord{Group("onCreate", {flow::Run("onReady")}, kMergeAppend),
                               Group("onReady", {var::AddVar("%ready", "1")})};
    ObjectRecord bat;
    bat.type = w::kBat;
    bat.id = 1;
    bat.x = 100;
    // A size and a collision box of its own, where the hero and the coin have none set. The box is
    // given as distances from the centre, left, right, up and down, so this one is 40 x 20 within
    // 48 x 32.
    bat.Size(48, 32).Box(20, 20, 10, 10);
    bat.groups = ScriptRecord{Group("onFlap", {flow::Return()}, kMergeReplace)};
    ObjectRecord coin;
    coin.type = w::kCoin;
    coin.id = 2;
    coin.y = -50;
    coin.groups = ScriptRecord{Group("onCreate", {flow::Clear(1)}, kMergeInsertBefore)};
    ObjectLayer objects;
    objects.Add(hero).Add(bat).Add(coin);
    // In the level, "1" is the bat's place in the object table, so this runs the bat's "onFlap",
    // the group its own record replaces. The object numbers in these scripts hold only as long as
    // hero, bat and coin stay 0, 1 and 2.
    ScriptRecord levelMerge{Group("onInit", {var::AddVar("#lives", "3")}, kMergeAppend),
                            Group("onCreate", {flow::Execute("1", "t", false, "0", "onFlap"), flow::WaitFrame()},
                                  kMergeReplace),
                            Group("onPoke", {flow::Execute("o", "t", false, "0", "onReady")})};

    // The base for many seeds below, which copy it and add one more group. Three table slots fit
    // the numbers 0 to 2, and any object added to a copy needs the size raised with it.
    LevelFile every;
    every.width = 256;
    every.height = 96;
    every.objectTableSize = 3;
    every.Add(background).Add(tiles).Add(collision).Add(objects.Build()).Add(spanning);
    every.script = levelMerge;
    s["every-layer"] = every.Build();
    {
        // The copy already has an "onCreate" that replaces the type of group it meets, and this
        // adds a second group of the same name that appends. The level file then holds both, in
        // that order.
        LevelFile followed = every;
        followed.script.Add(Group("onCreate",
                                  {camera::Target("0"), camera::Snap(), camera::CellBounds("0", "0", "3", "2"),
                                   camera::Mode("c"), camera::Target("-2")},
                                  kMergeAppend));
        s["camera-on-the-hero"] = followed.Build();
    }
    {
        // Effects of every type on and around the hero and the bat, attached
        // and not, in item layers and in a layer of another kind.
        LevelFile effects = every;
        // "#fx" is added first because the show actions store their effect's number in it. The
        // waits between the actions give the effects a frame of update and drawing before they are
        // switched off, detached or ended.
        effects.script.Add(Group(
            "onCreate",
            {var::AddVar("#fx", "0"), particle::ShowParticle("0", w::kSmoke, particle::kUnder, 4, -2, true, "#fx"),
             particle::ShowParticle("1", w::kSmoke, particle::kOver, 0, 0, true, "#bat"),
             particle::ShowParticle("0", w::kSparks, particle::kOver, 0, 0, false, "#fx"),
             particle::ShowParticle("2", w::kNoEmitters, 2, 0, 0, false, "none"),
             particle::ShowParticleLayer("0", w::kSmoke, "Objects", 10, 10, "#fx"),
             particle::ShowParticleLayer("0", 42, "Tiles", 0, 0, "#fx"), flow::WaitFrame(),
             particle::SetParticle("#fx", particle::kEmitting, {"false"}), particle::SetParticle("-2", particle::kDetach, {}),
             particle::SetParticle("-3", particle::kLoop, {"off"}), flow::WaitFrame(),
             particle::SetParticle("-4", particle::kEnd, {}), particle::SetParticle("1", particle::kEnd, {})},
            kMergeAppend));
        s["particles-on-the-hero"] = effects.Build();
    }
    {
        // The bat patrols, the coin flies to the hero and the hero inside the
        // bat; both perceive, follow and tire; then the variables go.
        namespace pa = patrol;
        LevelFile autonomous = every;
        // The waits are part of the case: "#p" is overwritten after one frame of patrol and
        // removed after the next, while the actions that were given its name are still in the
        // update lists.
        autonomous.script.Add(Group(
            "onCreate",
            {var::AddVar("#p", "n"), var::AddVar("#ai", "n"), move::UpdateBehaviour("1"), move::UpdateBehaviour("2"),
             move::UpdateBehaviour("0"), collision::UpdateCollideWorld(collision::kEventsNone, "1"),
             pa::Patrol("#p", "onEdge", true, true, true, "1"), pa::FlyTo("0", true, 200, true, true, "onThere", "2"),
             pa::FlyInArea("1", 80, 40, true, pa::kBothAxes, "0"), ai::UpdateAI(0, "#ai", 0, 100, -50, "1"),
             ai::UpdateAI(7, "#ai", 20, 0, 0, "0"), ai::UpdateFollow("0", 500, 0, 4, "1"), ai::UpdateBoring(10, "0"),
             ai::UpdateFly("2"), flow::WaitFrame(), var::SetVar({"#p"}, 0, "s40"), flow::WaitFrame(),
             var::RemoveVar("#p"), var::RemoveVar("#ai"), pa::Fly(-3000, 90, 1000.0f, 5.0f, "onLanded", "2")},
            kMergeAppend));
        s["patrol-ai"] = autonomous.Build();
    }

    {
        // Ids beyond the table, -1, a duplicate and a type that names none.
        ObjectRecord outside = coin;
        outside.id = 5;
        ObjectRecord free = bat;
        free.id = -1;
        ObjectRecord twin = hero;
        // The twin keeps the hero's number 0 but loses its groups, so the two objects that claim
        // one slot differ in their scripts.
        twin.groups = ScriptRecord();
        ObjectRecord unknown = coin;
        unknown.type = 42;
        unknown.Box(1, 1, 1, 1);
        ObjectLayer front;
        front.name = "Front";
        front.Add(outside).Add(free).Add(twin).Add(unknown);
        LevelFile ids;
        // With one slot, number 0 fits and is claimed twice, by the hero and the twin. Numbers 1,
        // 2 and 5 lie beyond the table and -1 before it. The copy below has no slots, so even 0 is
        // outside.
        ids.objectTableSize = 1;
        ids.Add(objects.Build()).Add(front.Build());
        s["table-ids"] = ids.Build();
        LevelFile noTable = ids;
        noTable.objectTableSize = 0;
        s["no-table"] = noTable.Build();
    }
    {
        LevelFile empty;
        s["empty"] = empty.Build();
        LevelFile merged;
        // The level script calls on object "1", but this level has no layers and so no objects for
        // it to find.
        merged.script = levelMerge;
        s["merge-only"] = merged.Build();
        LevelFile collisionsTwice;
        collisionsTwice.Add(collision).Add(world::CollisionLayer(second));
        s["two-collision-layers"] = collisionsTwice.Build();
        LevelFile unknownKind;
        // The unknown layer is its kind number and nothing more, so the bytes of the tile layer
        // come straight after it, where a body would be.
        unknownKind.Add(Bytes().i32(9)).Add(tiles);
        s["unknown-layer-kind"] = unknownKind.Build();
    }
    {
        // The level ends itself, or builds a second level that takes over.
        LevelFile stops;
        // "Level.mw" is the name under which the target stores the seed itself. The level that the
        // script starts is therefore read from the same file, has the same "onCreate" and does the
        // same again.
        stops.Add(objects.Build());
        stops.script = ScriptRecord{
            Group("onCreate", {process::Process(process::kLevel, "Level.mw", "Again"), process::Run("Again")})};
        s["starts-a-second-level"] = stops.Build();
        LevelFile again;
        again.Add(objects.Build());
        again.script = ScriptRecord{Group("onCreate", {process::Process(process::kLevel, "Level.mw", "Again"),
                                                       process::Run("Again"),
                                                       process::SetProcess("Again", process::kRestart)})};
        s["restarts-itself"] = again.Build();
        // No action in this file makes a process called "Main", so the stop names one that the
        // script never started. "onEnd" leaves a variable behind when the level does end.
        LevelFile restarts;
        restarts.Add(objects.Build());
        restarts.script = ScriptRecord{Group("onInit", {process::SetProcess("Main", process::kStop)}),
                                       Group("onEnd", {var::AddVar("#ended", "1")}, kMergeAppend)};
        s["stops-an-unknown-process"] = restarts.Build();
    }
    // The world's actions, each kind run in the level on its objects: the
    // hero's controls and per-frame updates in its own groups (the target
    // presses every control's key in turn), one-shot, effect and sound
    // actions from the level's script, then the same objects removed while
    // actions, the camera and the interface's arrows still hold them.
    {
        namespace ctl = control;
        namespace col = collision;
        namespace mv = move;
        namespace prop = property;
        // A floor along the bottom row (its top at y = 32): the hero stands
        // on it controllable, a box touching its right and a ladder on it.
        world::CollisionGrid floor = world::CollisionGrid::Empty(10, 4);
        // The level is 320 x 128 with its origin in the middle, so row 3 starts at 3 * 32 - 64 =
        // 32. An object that stands on the floor has its lower edge at y = 32.
        for (int32_t c = 0; c < 10; ++c) floor.Set(c, 3, w::kSolid);
        floor.Set(0, 2, w::kSolid).Set(9, 2, w::kOneWaySlope);
        ObjectRecord player = hero;
        player.x = -40;
        player.y = 16;
        // This replaces the groups copied from the hero. The variables come first in "onInit",
        // since the use and look actions further down name "%bag", "%key" and "%look".
        player.groups = ScriptRecord{
            Group("onInit",
                  {var::AddInventory("%bag"), var::AddVar("%key", "1"), var::AddVar("%look", "1"),
                   prop::Set("t", 3, {"true"}), prop::Set("t", 7, {"300", "800"}), prop::Set("t", 5, {"900"}),
                   mv::UpdateMove(), col::UpdateCollideWorld(col::kEventsGround), col::UpdateCollideObject(),
                   mv::UpdateMoving(), mv::UpdateBehaviour(), mv::UpdateCharacter(),
                   ctl::Jump("Jump", ctl::kJumpHeldBoost, 1.5f), ctl::Move("Left", "Right"),
                   ctl::Ladder(w::kItems, 10, 500, 4, "Up", "Down"), ctl::Creeper(w::kItems, 12, "Left", "Right", "Drop"),
                   push::Push(w::kEnemies, w::kItems, w::kPlayers, 0.5f, "Grab", "Left", "Right"),
                   use::UseObject(w::kItems, "Use"), use::UseItem(w::kItems, w::kEnemies, "%bag", "%key", "Use"),
                   use::LookAround("%look", 200, "Hold", "Left", "Right", "Up", "Down"), use::Input("Fire", "onFire")},
                  kMergeAppend),
            Group("onFire", {var::AddVar("%fired", "1")}), Group("onUse", {var::AddVar("%used", "1")})};
        // A copy of the bat, so it keeps number 1. Its box reaches 16 each way from (-8, 16): from
        // -24 to 8 across, and from 0 to 32 down, which puts it on the floor.
        ObjectRecord box = bat;
        box.x = -8;
        box.y = 16;
        box.Size(32, 32).Box(16, 16, 16, 16);
        box.groups = ScriptRecord{Group("onInit", {prop::Set("t", 5, {"900"}), mv::UpdateMove(),
                                                   col::UpdateCollideWorld(col::kEventsSide)},
                                        kMergeAppend)};
        // A copy of the coin made 16 x 64 and centred on the hero's column. It spans y from -32 to
        // 32, so its foot is on the floor and its top is well above the hero's centre.
        ObjectRecord ladder = coin;
        ladder.x = -40;
        ladder.y = 0;
        ladder.Size(16, 64).Box(8, 8, 32, 32);
        ladder.groups = ScriptRecord{Group("onInit", {var::AddVar("%key", "1")}, kMergeAppend)};
        ObjectLayer near;
        near.Add(player).Add(box).Add(ladder);
        LevelFile controls;
        controls.width = 320;
        controls.height = 128;
        controls.objectTableSize = 3;
        // The object layer goes in last, and the pushing variant below relies on that when it
        // swaps the last layer.
        controls.Add(world::CollisionLayer(floor)).Add(near.Build());
        s["controls"] = controls.Build();
        // The ladder out of reach: the grab takes the box.
        ladder.x = 120;
        ObjectLayer apart;
        apart.Add(player).Add(box).Add(ladder);
        LevelFile pushing = controls;
        // back() is the object layer, so the floor stays and only the objects change. With the
        // ladder at x = 120 nothing but the box is left near the hero.
        pushing.layers.back() = apart.Build();
        s["controls-pushing"] = pushing.Build();
        LevelFile free = controls;
        // Both layers go and the objects alone come back, so the movement and collision actions
        // run in a level that has no collision grid.
        free.layers.clear();
        free.Add(near.Build());
        s["controls-without-a-grid"] = free.Build();
    }
    {
        namespace ob = object;
        namespace pl = place;
        namespace fx = effect;
        namespace os = objsound;
        LevelFile oneShot = every;
        // The three variables are added before the actions that write to them. The waits split the
        // script into three frames: things are made and set moving, then changed or detached, then
        // removed through the number kept in "#made".
        oneShot.script.Add(Group(
            "onCreate",
            {var::AddVar("#made", "-1"), var::AddVar("#hit", "0"), var::AddVar("#snd", "0"),
             spawn::Create("0", w::kCoin, "Objects", "10", "-10", "#made"), spawn::Create("n", w::kBat, "Objects", "0", "0", "none"),
             spawn::Create("0", 42, "Tiles", "0", "0", "none"), spawn::Fire("0", "1", w::kCoin, 1, 8, 0, false),
             spawn::Fire("1", "0", w::kBat, 0, 0, 0, true), ob::Attach("0", "2", 5, -5), pl::Jump("0", 800),
             pl::MultiplyMove("0", 0.5f, -1.0f), pl::Move("1", 300, 0, 50, -1, 20, "onMoved"), pl::MoveTo("2", "1", 0, -4),
             pl::Turn("1", 2), pl::Turn("0", 0), pl::CollideInPlace("0", 1, 8, 0, 0, "#hit"),
             fx::Flicker("1", false, 100, 20, 0.2f, 1.0f), fx::Fade("2", false, 200, 1.0f, 0.0f),
             os::PlaySoundObject("0", 0, true, "#snd"), os::PlaySoundObject("1", 0, false, "none"), flow::WaitFrame(),
             os::SetSoundObject("#snd", 1), ob::Dettach("0", "2"), ob::Group("1", 0, w::kItems), ob::Group("1", 1, w::kEnemies),
             ob::RemoveUpdate("1", pl::kMove), ob::ClearObject("2", 4), flow::WaitFrame(), ob::Remove("#made"),
             os::SetSoundObject("#snd", 0), ob::ClearObject("0", 0), ob::WaitEndAnim("1")},
            kMergeAppend));
        s["one-shot-objects"] = oneShot.Build();

        // Everything held by handle loses its object in the same frame.
        LevelFile removed = every;
        // The order makes the case: camera, attachment, movement and effects take hold of the
        // objects first, and all three objects are removed before the first wait. The actions
        // after the wait name objects that are already gone.
        removed.script.Add(Group(
            "onCreate",
            {camera::Target("1"), ob::Attach("0", "1", 0, 0), pl::Move("1", 500, 1, 80, 0, 0, "onMoved"),
             fx::Flicker("1", false, 0, 10, 0.0f, 1.0f), fx::Fade("2", false, 300, 0.0f, 1.0f),
             os::PlaySoundObject("1", 0, true, "none"), particle::ShowParticle("1", w::kSmoke, particle::kOver, 0, 0, true, "none"),
             property::SetViewFiller("2", false, 1000, "90"), ob::Remove("1"), ob::Remove("2"), ob::Remove("0"), flow::WaitFrame(),
             ob::Dettach("0", "1"), pl::MoveTo("0", "1", 0, 0), property::GetDistance("0", "1", "#d")},
            kMergeAppend));
        s["removed-while-held"] = removed.Build();
    }
    {
        // Object collisions of every kind: the hero walks on a floor into
        // bats of kinds 1 to 8 around it, and a second hero falls onto a
        // platform bat that moves; all of them meet their collide groups.
        namespace prop = property;
        namespace mv = move;
        namespace col = collision;
        world::CollisionGrid floor = world::CollisionGrid::Empty(10, 4);
        for (int32_t c = 0; c < 10; ++c) floor.Set(c, 3, w::kSolid);
        // Walls close both ends over the rows above the floor, so the moving objects can't leave
        // the grid sideways. The two cells set after them stand free inside.
        for (int32_t r = 0; r < 3; ++r) floor.Set(0, r, w::kSolid).Set(9, r, w::kSolid);
        floor.Set(4, 0, w::kSolid).Set(5, 1, w::kOneWaySlope);
        // The same starting script for walker, bats and faller: collision kind, a direction with
        // its speed, then the updates. The property calls stand before the updates so that the
        // values are there when these first run.
        auto moving = [](int32_t kind, const char* dir, const char* speed) {
            return ScriptRecord{Group("onInit",
                                      {prop::SetCollision("t", kind), prop::Set("t", 5, {"900"}),
                                       prop::Set("t", 14, {dir, speed}), mv::UpdateMove(),
                                       col::UpdateCollideWorld(col::kEventsAxis), col::UpdateCollideObject()},
                                      kMergeAppend)};
        };
        ObjectLayer layer;
        ObjectRecord walker = hero;
        walker.x = -40;
        walker.y = 16;
        walker.groups = moving(3, "1", "200");
        walker.groups.Add(Group("onCollisionBat", {var::AddVar("%met", "1")}, kMergeAppend));
        layer.Add(walker);
        // Kinds 1 to 8, placed so that they meet at once: 1 and 2 start on the walker's own spot,
        // 3 and 4 come at it from right and left, and 5 is the flat platform, 64 x 16 at (80, 24).
        const struct {
            int32_t kind, x, y, w, h;
            const char* dir;
        } bats[] = {{1, -40, 16, 32, 32, "0"}, {2, -40, 16, 64, 32, "0"}, {3, -8, 16, 32, 32, "-1"},
                    {4, -72, 16, 32, 32, "1"}, {5, 80, 24, 64, 16, "1"}, {6, -40, 0, 96, 64, "0"},
                    {7, 20, 16, 32, 32, "-1"}, {8, 80, -40, 32, 32, "0"}};
        // The walker has number 0 from the hero it was copied from, so the bats start at 1 and end
        // at 8.
        int32_t id = 1;
        for (const auto& b : bats) {
            ObjectRecord o = bat;
            o.id = id++;
            o.x = b.x;
            o.y = b.y;
            // Half the size in each direction makes the collision box fill the object exactly: the
            // 64 x 16 platform gets 32, 32, 8, 8.
            o.Size(b.w, b.h).Box(b.w / 2, b.w / 2, b.h / 2, b.h / 2);
            o.groups = moving(b.kind, b.dir, "60");
            layer.Add(o);
        }
        ObjectRecord faller = hero;
        // The faller gets 9 and leaves the counter at 10, which is the table size set below.
        // Adding a bat to the list keeps both right without further changes.
        faller.id = id++;
        faller.x = 80;
        faller.y = -20;
        faller.groups = moving(3, "0", "0");
        layer.Add(faller);
        LevelFile collisions;
        collisions.width = 320;
        collisions.height = 128;
        collisions.objectTableSize = id;
        collisions.Add(world::CollisionLayer(floor)).Add(layer.Build());
        s["object-collisions"] = collisions.Build();
    }
    {
        namespace prop = property;
        Group set("onCreate", kMergeAppend);
        // The position in this list is the property's code: entry 6 has four values, entry 14 a
        // direction and a speed, and the last entry is 18. Inserting an entry in the middle would
        // hand the wrong arguments to all codes after it.
        const std::vector<std::vector<std::string>> arguments = {
            {"true"}, {"0.5"}, {"true"}, {"false"}, {"300"}, {"900"}, {"1", "2", "3", "4"}, {"100", "200"}, {"true"}, {"Move"},
            {"20"}, {"-10"}, {"4"}, {"-4"}, {"1", "300"}, {"200"}, {"-1"}, {"1"}, {"2"}};
        for (int32_t code = 0; code < static_cast<int32_t>(arguments.size()); ++code)
            set.Add(prop::Set("0", code, arguments[static_cast<size_t>(code)]));
        // The variable must exist before the reads, which write their results to it one after the
        // other.
        set.Add(var::AddVar("#g", "0"));
        for (int32_t property = 0; property <= 6; ++property) set.Add(prop::Get("0", property, "#g"));
        // These come after the plain sets and mix in what does not exist: an object "n", property
        // code 99 and collision kind 99.
        for (const Bytes& record :
             {prop::SetAction("0", 3), prop::SetCollision("0", 1), prop::SetCollision("1", 99), prop::SetState("1", 2),
              prop::SetViewState("1", "Fly", 1), prop::SetViewState("0", "None", 0), prop::SetViewFiller("2", false, 0, "10"),
              prop::SetViewFiller("0", false, 100, "50"), prop::SetCharacter("0", 1, "Move"),
              prop::GetDistance("0", "1", "#g"), prop::GetDistance("0", "n", "#g"), prop::Set("1", 18, {"0"}),
              prop::Set("n", 0, {"true"}), prop::Set("0", 99, {"true"}), prop::Set("0", 8, {"false"}),
              prop::SetViewFiller("2", true, 1000, "90")})
            set.Add(record);
        LevelFile properties = every;
        properties.script.Add(set);
        s["properties"] = properties.Build();
    }
    return s;
}

// The level target's selector: bit 0 builds the level among the types above
// (0) or among the sample game's content (1), where the sample's levels
// belong; bits 1 and 2 put the interface screen and the data file, each with
// its size, in front of the level.
Seeds levelTargetSeeds() {
    // The values must stay in step with the target's reading of the selector. Bits 3 and 4 hold a
    // power: 3 << 3 is 24, from which the target takes 3 again and runs 4 << 3 = 32 frames.
    enum : uint8_t { kSample = 1, kOwnInterface = 2, kOwnData = 4, kFrames32 = 3 << 3 };
    // The parts must match the bits set in the selector, interface before data file. For a data
    // file of 1000 bytes the input is 1 selector byte, 4 of size, the 1000, then the level. With a
    // part too few, the target would take the level's first bytes as a size.
    auto framed = [](uint8_t selector, const std::vector<writer::Bytes>& parts, const writer::Bytes& level) {
        writer::Bytes b = writer::Bytes().u8(selector);
        for (const auto& part : parts) b.u32(static_cast<uint32_t>(part.size())).raw(part);
        return b.raw(level);
    };
    Seeds s;
    // These are the same two files the target uses when the bits are clear. A seed that brings its
    // own copy thus starts from the same content as the plain one, but with those bytes within the
    // fuzzer's reach.
    const writer::Bytes screen = fuzz::world::Interface();
    const writer::Bytes data = fuzz::world::LevelDataFile();
    for (const auto& [name, level] : levelSeeds()) {
        s[name] = selected(0, level);
        // The list is compared by text, and a level that is on it gets two more seeds. One on both
        // lists, such as "controls", ends up with four. A level that is renamed above drops out
        // here without any error.
        for (const char* also : {"every-layer", "one-shot-objects", "removed-while-held", "controls", "object-collisions",
                                 "particles-on-the-hero"}) {
            if (name != also) continue;
            s[name + "-own-interface"] = framed(kOwnInterface, {screen}, level);
            s[name + "-own-data"] = framed(kOwnData, {data}, level);
        }
        for (const char* longer : {"patrol-ai", "controls", "controls-pushing", "object-collisions", "one-shot-objects"})
            if (name == longer) s[name + "-32-frames"] = selected(kFrames32, level);
    }
    // Types whose objects make more of their own kind as they are made, and
    // fire their own kind: the limits on the items one update adds and on
    // nested queue steps end them.
    {
        namespace sp = writer::spawn;
        writer::DataFile breeding;
        // The target writes this picture when it sets up its own content, so the data file can
        // name it without bringing it along.
        breeding.AddImage(writer::ImageRecord("Content/Sheet.bmp"));
        breeding.AddGroup("Things");
        writer::ObjectDataRecord twin;
        twin.typeName = "Twin";
        twin.groups = {0};
        twin.views = writer::world::ViewList({writer::world::StaticView("Still", 0, 0)});
        // Type 0 creates type 0 twice whenever one is created, so the number of new objects
        // doubles from step to step: 1, 2, 4, 8.
        twin.script = writer::ScriptRecord{writer::Group(
            "onCreate", {sp::Create("t", 0, "Objects", "1", "1", "none"), sp::Create("t", 0, "Objects", "-1", "1", "none")})};
        // The order of adding fixes the type numbers: the twin is 0 and the gun 1. Both scripts
        // name their own type by that number, so swapping the two would make them create each
        // other.
        breeding.AddObject(twin.Build());
        writer::ObjectDataRecord gun;
        gun.typeName = "Gun";
        gun.groups = {0};
        gun.script = writer::ScriptRecord{writer::Group("onInit", {sp::Fire("t", "t", 1, 1, 4, 0, false)}),
                                          writer::Group("onCreate", {sp::Fire("t", "n", 1, 0, -4, 0, true)})};
        breeding.AddObject(gun.Build());
        // An empty but well-formed binding table and level script, so that loading gets past both
        // and reaches the level.
        breeding.SetInputBlock(writer::InputBlock().Build()).SetLevelScript(writer::ScriptRecord().Build());
        writer::ObjectRecord first;
        first.type = 0;
        writer::ObjectRecord shooter;
        shooter.type = 1;
        shooter.id = 1;
        writer::ObjectLayer layer;
        layer.Add(first).Add(shooter);
        writer::LevelFile level;
        level.objectTableSize = 2;
        level.Add(layer.Build());
        // The unpacked form is needed, because the target writes this part to the path of the
        // unpacked data file.
        s["types-that-make-their-own-kind"] = framed(kOwnData, {breeding.BuildUnpacked()}, level.Build());
    }
    const fuzz::sample::Files& sample = sampleFiles();
    // The sample is constant, so the interface is looked up with find, and the seeds that carry it
    // are left out when the sample has none.
    const auto interface = sample.guis.find(fuzz::world::kInterfaceFile);
    for (const auto& [name, file] : sample.levels) {
        const writer::Bytes level = writer::Bytes().raw(file);
        s[sampleName(name)] = selected(kSample, level);
        s[sampleName(name) + "-own-data"] = framed(kSample | kOwnData, {writer::Bytes().raw(sample.data)}, level);
        if (interface != sample.guis.end())
            s[sampleName(name) + "-own-interface"] =
                framed(kSample | kOwnInterface, {writer::Bytes().raw(interface->second)}, level);
    }
    return s;
}

// Dictionaries made from the engine's own tables.
std::map<std::string, std::vector<std::string>> dictionaries() {
    std::map<std::string, std::vector<std::string>> d;
    for (int32_t kind = 0; kind <= kMaxActionKind; ++kind) {
        if (!ActionRegistry::Get().Has(kind)) continue;
        char entry[32];
        // The doubled backslashes leave a literal \x in the text, which the dictionary's reader
        // turns into a byte: kind 10 is written as \x0A\x00\x00\x00, a 32-bit number with its low
        // byte first. The form has room for kinds up to 255.
        std::snprintf(entry, sizeof entry, "\\x%02X\\x00\\x00\\x00", static_cast<unsigned>(kind));
        d["fuzz_script_data"].push_back(entry);
        d["fuzz_gui_file"].push_back(entry);
        d["fuzz_level_file"].push_back(entry);
    }
    // Words that the shared types, bindings and level scripts use. Names are matched as whole
    // texts, which random changes to single bytes would hardly ever produce.
    for (const char* word : {"onInit", "onCreate", "onEnd", "onCollision", "onCollisionGround", "onFire", "onUse", "Hero",
                             "Bat", "Coin", "Level.mw", "Objects", "Tiles", "Stand", "Move", "Fly", "Bar", "Spent", "Left",
                             "Right", "Up", "Down", "Jump", "Use", "Grab", "Drop", "Hold", "Fire"})
        d["fuzz_level_file"].push_back(word);
    for (const char* word : {"onInit", "onCreate", "onClick", "onEnd", "Click", "Child.mw", "Gchild", "Clearer.mw", "Blocker.mw", "hold"})
        d["fuzz_gui_file"].push_back(word);
    return d;
}

// A key is both the name of the fuzz target and the folder its seeds go to, so it must match the
// target's name. The functions are stored here and not called until main walks the map.
const std::map<std::string, std::function<Seeds()>>& targets() {
    static const std::map<std::string, std::function<Seeds()>> all = {
        {"fuzz_data_file", dataFileSeeds},
        {"fuzz_packs", packSeeds},
        {"fuzz_input_bindings", inputSeeds},
        {"fuzz_wave", waveSeeds},
        {"fuzz_script_data", scriptSeeds},
        {"fuzz_image_bmp", bmpSeeds},
        {"fuzz_image_jpeg", jpegSeeds},
        {"fuzz_logo_picture", pictureSeeds},
        {"fuzz_font", fontSeeds},
        {"fuzz_gui_file", guiSeeds},
        {"fuzz_save_file", saveSeeds},
        {"fuzz_level_file", levelTargetSeeds},
    };
    return all;
}

}  // namespace

// Returns 2 for a wrong call and 1 when a file can't be written. It stops at the first such
// failure, and what was written before it stays on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    for (const auto& [target, make] : targets()) {
        // The seeds of one target are made, written and dropped before the next target's are made,
        // so they are not all in memory at once. A seed's name becomes its file name.
        for (const auto& [name, bytes] : make()) {
            if (!writer::WriteFile(out + "/" + target + "/" + name, bytes.data)) {
                std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
                return 1;
            }
        }
    }
    for (const auto& [target, entries] : dictionaries()) {
        std::string text;
        // One quoted entry a line, as the fuzzing engine reads its dictionaries. The entry is not
        // escaped here, so it must already be in that form and contain no quotation mark.
        for (const auto& entry : entries) text += "\"" + entry + "\"\n";
        // The dictionary goes beside the target's folder and not into it, so that it isn't taken
        // for a seed.
        if (!writer::WriteFile(out + "/" + target + ".dict", std::vector<uint8_t>(text.begin(), text.end()))) return 1;
    }
    return 0;
}
