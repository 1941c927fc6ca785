/*
 * Checks the actions that change game, window, cursor and audio settings, and the action that
 * loads requested images and waves step by step. Records are built as bytes, read back through
 * ActionData::Load and then turned into actions. Engine publishes one set of objects through the
 * globals, since the actions work on those. The loading tests go further: the action hands itself
 * over to the game's update list, and each update is compared with the events raised and the data
 * loaded by then.
 */
#include "script/actions/SystemActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Audio.h"
#include "platform/AudioFixtures.h"
#include "platform/Cursor.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Wave.h"
#include "platform/Window.h"
#include "script/Game.h"
#include "support/RecordingGraphicsDevice.h"
#include "support/RecordingSoundDevice.h"
#include "support/ScriptedAction.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/Bmp.h"
#include "writer/DataFile.h"
#include "writer/Image.h"
#include "writer/OggVorbis.h"
#include "writer/ScriptRecord.h"
#include "writer/SystemActions.h"
#include "writer/WaveRecord.h"

namespace {

namespace sys = writer::system;
using Args = std::vector<std::string>;

// The stream is gone when this returns, so the record must have read everything it needs.
std::unique_ptr<ActionData> ReadRecord(const writer::Bytes& bytes) {
    auto stream = OpenBytes(bytes);
    return ActionData::Load(*stream);
}

template <class T>
const T& As(const ActionData& record) {
    auto* p = dynamic_cast<const T*>(&record);
    EXPECT_NE(p, nullptr);
    return *p;
}

// Every record reads its fields and exactly its bytes, and clones equal.
TEST(SystemActionRecords, EachKindReadsItsFieldsAndOnlyThem) {
    TempContent temp;
    struct Case {
        const char* name;
        writer::Bytes bytes;
        std::function<void(const ActionData&)> check;
    };
    // Builds a check for the setter records, which share a base with command, count and arguments.
    // The inner lambda copies its captures because it is called long after the parameters are
    // gone.
    auto setter = [](int32_t command, Args args) {
        return [command, args](const ActionData& d) {
            auto* s = dynamic_cast<const SetterRecord*>(&d);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->command, command);
            EXPECT_EQ(s->count, static_cast<int32_t>(args.size()));
            EXPECT_EQ(s->arguments, args);
        };
    };
    // Unknown commands such as -4 are kept as read; it is up to the run to ignore them. Arguments
    // stay text at this stage, so "$h" is not evaluated while reading.
    const Case cases[] = {
        {"set game", sys::SetGame(0, {"x"}), setter(0, {"x"})},
        {"set window", sys::SetWindow(3, {"800", "$h"}), setter(3, {"800", "$h"})},
        {"set cursor", sys::SetCursor(2, {"true"}), setter(2, {"true"})},
        {"set audio", sys::SetAudio(-4, {}), setter(-4, {})},
        {"loading", sys::LoadingData("onStep", "onDone"),
         [](const ActionData& d) {
             EXPECT_EQ(As<ActionDataLoadingData>(d).progressEvent, "onStep");
             EXPECT_EQ(As<ActionDataLoadingData>(d).endEvent, "onDone");
         }},
        {"get loading", sys::GetLoadingData("$total"),
         [](const ActionData& d) { EXPECT_EQ(As<ActionDataGetLoadingData>(d).variable, "$total"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer::Bytes file = c.bytes;
        // Bytes that belong to no record: reading one field too many would move Tell past the
        // record instead of failing at the end of the file.
        file.i32(0x5A5A5A5A);
        auto stream = OpenBytes(file);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        EXPECT_EQ(stream->Tell(), static_cast<int32_t>(c.bytes.size()));
        c.check(*record);
        std::unique_ptr<ActionData> copy = record->Clone();
        // The original goes before the clone is checked, so the clone must own its strings.
        record.reset();
        c.check(*copy);
    }
}

TEST(SystemActionRecords, ANegativeArgumentCountReadsAsNoArguments) {
    TempContent temp;
    writer::Bytes b = writer::ActionRecord(sys::kSetWindow);
    // Count -3 with nothing behind it: the reader must set the count to 0 and take no text, so
    // count and vector agree.
    b.i32(sys::kTitle).i32(-3);
    auto record = ReadRecord(b);
    EXPECT_EQ(As<ActionDataSetWindow>(*record).count, 0);
    EXPECT_TRUE(As<ActionDataSetWindow>(*record).arguments.empty());
}

TEST(SystemActionRecords, AnArgumentCountBeyondTheFileIsCorrupt) {
    TempContent temp;
    writer::Bytes b = writer::ActionRecord(sys::kSetAudio);
    // The count promises a million texts and one follows. Reading must stop with the error at the
    // end of the data, with exit code 1.
    b.i32(sys::kSoundVolume).i32(1000000).text("50");
    EXPECT_EXIT(ReadRecord(b), ::testing::ExitedWithCode(1), "Corrupt file");
}

// The singletons the setters reach, made fresh for each case. With graphics,
// the window opens on the recording device, so images can make textures.
struct Engine {
    explicit Engine(bool withGraphics = false) {
        // This path makes the window 64x48. Tests that compare the window's size with its starting
        // 1024x768 use an Engine without graphics.
        if (withGraphics) {
            window.SetFullscreen(false);
            window.SetSize(64, 48);
            window.Init();
        }
        // The log goes to a file in this Engine's own folder, so lines from another case cannot be
        // found in it.
        Console::SetLogPath(temp.path("Console.txt"));
        Script::ResetShared();
        g_random = &random;
        g_data = &data;
        g_game = &game;
        g_window = &window;
        g_audio = &audio;
        g_input = &input;
        g_cursor = &cursor;
        audio.Init();
        data.savePath = temp.path("Save.dat");
        temp.write("Save.dat", "saved");
        // Cursors 0, 1 and 2 have default views 10, 11 and 12, so the view alone tells which one
        // was chosen.
        for (int32_t i = 0; i < 3; ++i) {
            data.cursors.push_back(std::make_unique<CursorData>(0));
            data.cursors.back()->loaded = true;
            data.cursors.back()->defaultView = 10 + i;
        }
        // Index 3 is inside the table but has no entry, a different case from 7, which is past the
        // end.
        data.cursors.push_back(nullptr);
        // Values for arguments that name a variable. "$title" is there to show that a window title
        // is not evaluated: its value "evaluated" must not turn up.
        game.vars.PushBack(new Var("$one", "1"));
        game.vars.PushBack(new Var("$title", "evaluated"));
        game.vars.PushBack(new Var("$w", "640"));
        game.vars.PushBack(new Var("$h", "480"));
        game.vars.PushBack(new Var("$vol", "35"));
    }
    ~Engine() {
        // The globals are cleared while the objects still exist; the members are destroyed after
        // this body. The shared script state and the log path are static and would otherwise carry
        // over into the next case.
        g_cursor = nullptr;
        g_input = nullptr;
        g_audio = nullptr;
        g_window = nullptr;
        g_game = nullptr;
        g_data = nullptr;
        g_random = nullptr;
        Script::ResetShared();
        Console::SetLogPath("");
    }

    // Reads the record and executes it with the game as the running script.
    ActionResult Run(const writer::Bytes& bytes) {
        // The record is kept until the Engine goes, while the action lives just for this line.
        // That suits actions that finish at once; one that hands itself over needs the release
        // done in LoadingTest::Start.
        records.push_back(ReadRecord(bytes));
        return records.back()->CreateAction(&game)->Execute(&game);
    }
    // Gives "" while nothing has been logged and the file does not exist, so callers can take its
    // size at any time.
    std::string Log() const { return temp.exists("Console.txt") ? temp.read(temp.path("Console.txt")) : ""; }

    // The order matters for destruction, which runs backwards: the folder goes last, and the
    // recording devices outlive the audio and the window that use them.
    TempContent temp;
    Random random{3};
    ScopedRecordingSoundDevice sound;
    ScopedRecordingGraphics graphics;
    Data data;
    Game game;
    Window window;
    Audio audio;
    Input input;
    Cursor cursor;
    std::vector<std::unique_ptr<ActionData>> records;
};

// What a case expects of the engine after its record ran, starting from
// Engine's state with windowed mode and the cursor shown with graphics 2.
struct Expected {
    // These are the values before the record runs. Title, modes and cursor are set by the test;
    // the size, volumes and ranges are what Window and Audio start with.
    std::string title = "Start";
    bool fullscreen = false;
    bool vsync = true;
    float width = 1024, height = 768;
    float soundVolume = 0.5f, musicVolume = 0.5f;
    int32_t rangeMin = 200, rangeMax = 600;
    // Cursor 2 starts with view 5 and not its default 12, so resetting the view by mistake would
    // be noticed.
    int32_t cursorData = 2;  // index in the cursor table, -1 for none
    int32_t view = 5;
    uint8_t visible = 1;
    float cursorX = 40, cursorY = -30;
    bool saveFile = true;
};

TEST(SetterActions, EachCommandOfTheTable) {
    struct Case {
        const char* name;
        writer::Bytes record;
        // Changes just the fields the record should affect. The rest keep their starting values
        // and are compared too, so a side effect on another setting fails the case.
        std::function<void(Expected&)> change;  // from the starting state
        const char* logLine = nullptr;
    };
    // Some rules the cases fix: a command without enough arguments does nothing, and so does an
    // unknown one. Deleting the save needs an argument but ignores its text. Full screen and vsync
    // are on for the number 1 alone, so "2" and "true" mean off, while the cursor is shown for
    // exactly "true" and hidden by "True" or "1". A size with a zero or negative side is dropped
    // as a whole.
    const Case cases[] = {
        // Game
        {"game 0 deletes the save file", sys::SetGame(sys::kDeleteSave, {"ignored"}),
         [](Expected& e) { e.saveFile = false; }},
        {"game 0 without arguments keeps it", sys::SetGame(sys::kDeleteSave, {}), [](Expected&) {}},
        {"game unknown command", sys::SetGame(1, {"x"}), [](Expected&) {}},
        // Window
        {"title is literal", sys::SetWindow(sys::kTitle, {"$title"}), [](Expected& e) { e.title = "$title"; }},
        {"title without arguments", sys::SetWindow(sys::kTitle, {}), [](Expected&) {}},
        {"full screen 1", sys::SetWindow(sys::kFullscreen, {"1"}), [](Expected& e) { e.fullscreen = true; }},
        {"full screen 2 is windowed", sys::SetWindow(sys::kFullscreen, {"2"}), [](Expected&) {}},
        {"full screen true is windowed", sys::SetWindow(sys::kFullscreen, {"true"}), [](Expected&) {}},
        {"full screen from a variable", sys::SetWindow(sys::kFullscreen, {"$one"}),
         [](Expected& e) { e.fullscreen = true; }},
        {"vsync 0", sys::SetWindow(sys::kVSync, {"0"}), [](Expected& e) { e.vsync = false; }},
        {"vsync 2 is off", sys::SetWindow(sys::kVSync, {"2"}), [](Expected& e) { e.vsync = false; }},
        {"vsync 1", sys::SetWindow(sys::kVSync, {"1"}), [](Expected&) {}},
        {"size", sys::SetWindow(sys::kSize, {"800", "600"}),
         [](Expected& e) {
             e.width = 800;
             e.height = 600;
         }},
        {"size from variables", sys::SetWindow(sys::kSize, {"$w", "$h"}),
         [](Expected& e) {
             // The arguments are variable names here: "$w" holds 640 and "$h" holds 480.
             e.width = 640;
             e.height = 480;
         }},
        {"size with one argument", sys::SetWindow(sys::kSize, {"800"}), [](Expected&) {}},
        {"size of zero width", sys::SetWindow(sys::kSize, {"0", "600"}), [](Expected&) {}},
        {"negative size", sys::SetWindow(sys::kSize, {"-800", "-600"}), [](Expected&) {}},
        {"window unknown command", sys::SetWindow(4, {"1"}), [](Expected&) {}},
        // Cursor
        {"cursor graphics take their default view", sys::SetCursor(sys::kGraphics, {"1"}),
         [](Expected& e) {
             // Picking cursor 1 also replaces view 5 with that cursor's default, 10 + 1 = 11.
             e.cursorData = 1;
             e.view = 11;
         }},
        {"cursor graphics that do not exist", sys::SetCursor(sys::kGraphics, {"7"}),
         [](Expected& e) { e.cursorData = -1; }, "Can't load CursorData with index[7]"},
        {"cursor graphics of an absent entry", sys::SetCursor(sys::kGraphics, {"3"}),
         [](Expected& e) { e.cursorData = -1; }, "Can't load CursorData with index[3]"},
        {"cursor graphics are not evaluated", sys::SetCursor(sys::kGraphics, {"$one"}),
         [](Expected& e) {
             // The text "$one" is read as a number as it stands, which gives 0, so cursor 0 with
             // view 10 is chosen. Evaluating it would give 1 and view 11.
             e.cursorData = 0;
             e.view = 10;
         }},
        {"cursor view", sys::SetCursor(sys::kView, {"4"}), [](Expected& e) { e.view = 4; }},
        {"cursor shown by true", sys::SetCursor(sys::kVisible, {"true"}), [](Expected&) {}},
        {"cursor hidden by True", sys::SetCursor(sys::kVisible, {"True"}), [](Expected& e) { e.visible = 0; }},
        {"cursor hidden by 1", sys::SetCursor(sys::kVisible, {"1"}), [](Expected& e) { e.visible = 0; }},
        {"cursor back to the centre", sys::SetCursor(sys::kResetPosition, {"x"}),
         [](Expected& e) { e.cursorX = e.cursorY = 0; }},
        {"cursor without arguments", sys::SetCursor(sys::kVisible, {}), [](Expected&) {}},
        {"cursor unknown command", sys::SetCursor(-1, {"0"}), [](Expected&) {}},
        // Audio
        {"sound volume", sys::SetAudio(sys::kSoundVolume, {"30"}), [](Expected& e) { e.soundVolume = 0.3f; }},
        {"sound volume above 100", sys::SetAudio(sys::kSoundVolume, {"250"}),
         [](Expected& e) { e.soundVolume = 1.0f; }},
        {"sound volume below 0", sys::SetAudio(sys::kSoundVolume, {"-20"}),
         [](Expected& e) { e.soundVolume = 0.0f; }},
        {"music volume from a variable", sys::SetAudio(sys::kMusicVolume, {"$vol"}),
         [](Expected& e) { e.musicVolume = 0.35f; }},
        {"music volume above 100", sys::SetAudio(sys::kMusicVolume, {"101"}),
         [](Expected& e) { e.musicVolume = 1.0f; }},
        {"range min", sys::SetAudio(sys::kRangeMin, {"120"}), [](Expected& e) { e.rangeMin = 120; }},
        {"range max", sys::SetAudio(sys::kRangeMax, {"$w"}), [](Expected& e) { e.rangeMax = 640; }},
        {"audio without arguments", sys::SetAudio(sys::kSoundVolume, {}), [](Expected&) {}},
        {"audio unknown command", sys::SetAudio(7, {"10"}), [](Expected&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Engine for each case, so no setting carries over from the one before.
        Engine engine;
        engine.window.SetTitle("Start");
        engine.window.SetFullscreen(false);
        engine.window.SetVSync(true);
        // Set directly and not through an action, so that the starting state does not depend on
        // what is being tested.
        engine.cursor.data = engine.data.cursors[2].get();
        engine.cursor.view = 5;
        engine.cursor.visible = 1;
        engine.input.cursorX = 40;
        engine.input.cursorY = -30;

        // Setup may have logged already; just the part behind this size belongs to the record. It
        // covers reading as well as running, because Run does both.
        const size_t logBefore = engine.Log().size();
        EXPECT_EQ(engine.Run(c.record), ActionResult::Done);
        const std::string logged = engine.Log().substr(logBefore);

        Expected e;
        c.change(e);
        EXPECT_EQ(engine.window.title, e.title);
        EXPECT_EQ(engine.window.fullscreen, e.fullscreen);
        EXPECT_EQ(engine.window.vsync, e.vsync);
        EXPECT_EQ(engine.window.width, e.width);
        EXPECT_EQ(engine.window.height, e.height);
        // Volumes are percentages cut to the range 0 to 100: "30" gives 0.3, "250" gives 1.0 and
        // "-20" gives 0. They are compared with a tolerance because the division is not exact.
        EXPECT_FLOAT_EQ(engine.audio.soundVolume, e.soundVolume);
        EXPECT_FLOAT_EQ(engine.audio.musicVolume, e.musicVolume);
        EXPECT_EQ(engine.audio.rangeMin, e.rangeMin);
        EXPECT_EQ(engine.audio.rangeMax, e.rangeMax);
        // An index that gives no cursor leaves a null pointer and not the previous cursor,
        // although the view keeps its 5.
        EXPECT_EQ(engine.cursor.data, e.cursorData < 0 ? nullptr : engine.data.cursors[e.cursorData].get());
        EXPECT_EQ(engine.cursor.view, e.view);
        EXPECT_EQ(engine.cursor.visible, e.visible);
        EXPECT_EQ(engine.input.cursorX, e.cursorX);
        EXPECT_EQ(engine.input.cursorY, e.cursorY);
        EXPECT_EQ(engine.temp.exists("Save.dat"), e.saveFile);
        // A case without an expected line must log nothing at all.
        if (c.logLine)
            EXPECT_NE(logged.find(c.logLine), std::string::npos) << logged;
        else
            EXPECT_EQ(logged, "");
    }
}

// Choosing graphics when the record is read requests them at once, so their
// images are counted before any loading action runs; other commands do not.
TEST(SetterActions, CursorGraphicsAreRequestedWhenTheRecordIsRead) {
    Engine engine;
    const size_t before = engine.Log().size();
    // A view of 7 is no index into the cursor table, so reading it looks nothing up.
    engine.records.push_back(ReadRecord(sys::SetCursor(sys::kView, {"7"})));
    EXPECT_EQ(engine.Log().substr(before), "");
    engine.records.push_back(ReadRecord(sys::SetCursor(sys::kGraphics, {"7"})));
    EXPECT_NE(engine.Log().substr(before).find("Can't load CursorData with index[7]"), std::string::npos);
    // Reading requests the graphics but does not apply them; the cursor changes when the action
    // runs.
    EXPECT_EQ(engine.cursor.data, nullptr);
}

// A sound keeps track of why it is paused. Resuming from the script takes back the script's reason
// alone, so a sound that the window paused stays silent.
TEST(SetterActions, SettingsPauseLetsNewSoundsPlayAndResumesOnlyItsOwn) {
    Engine engine;
    RecordingSoundDevice& device = engine.sound.device;
    auto wave = DecodedWave(100);
    auto sound = SoundOf({wave.get()});
    engine.audio.PlaySound(sound.get(), true);  // #1: paused by the window first
    engine.audio.PlaySound(sound.get(), true);  // #2: paused by the script
    // The head of the list is the first sound played, buffer #1.
    engine.audio.sounds.head->value->Pause(true, PauseReason::Window);

    engine.Run(sys::SetAudio(sys::kPauseSounds, {"x"}));
    EXPECT_FALSE(device.buffer(1).playing);
    EXPECT_FALSE(device.buffer(2).playing);
    // The pause covers the sounds that exist at that moment; one started afterwards plays.
    engine.audio.PlaySound(sound.get(), false);  // #3
    EXPECT_TRUE(device.buffer(3).playing);

    engine.Run(sys::SetAudio(sys::kResumeSounds, {"x"}));
    // The window's pause still holds #1, while #2 had just the script's pause and goes on.
    EXPECT_FALSE(device.buffer(1).playing);
    EXPECT_TRUE(device.buffer(2).playing);
    EXPECT_TRUE(device.buffer(3).playing);

    // Stopping empties the list at once, paused sounds included.
    engine.Run(sys::SetAudio(sys::kStopSounds, {"x"}));
    EXPECT_EQ(engine.audio.sounds.count, 0);
}

// The game's "onInit" runs before any device exists: what its setters store
// is what the window and the audio start with; once the device exists, a
// change of full screen makes a new window and a change of vsync a reset.
TEST(SetterActions, SettingsFromOnInitAreTakenOverByTheDevices) {
    Engine engine;
    writer::DataFile file;
    file.SetUserFolder("SetterGame");
    // "onInit" runs inside Game::Init, while "onFull" and "onSync" are raised by the test once the
    // window is open.
    file.SetGameScript(writer::ScriptRecord{writer::Group(
                                                "onInit", {sys::SetWindow(sys::kTitle, {"Murk"}),
                                                           sys::SetWindow(sys::kSize, {"800", "600"}),
                                                           sys::SetWindow(sys::kFullscreen, {"0"}),
                                                           sys::SetWindow(sys::kVSync, {"1"}),
                                                           sys::SetAudio(sys::kMusicVolume, {"70"})}),
                                            writer::Group("onFull", {sys::SetWindow(sys::kFullscreen, {"1"})}),
                                            writer::Group("onSync", {sys::SetWindow(sys::kVSync, {"0"})})}
                           .Build());
    ASSERT_TRUE(file.WritePacked(engine.temp.root()));
    engine.data.dataPath = Data::kPackedPath;
    engine.data.packed = true;
    // The data has to be read before the game, which takes its script from it.
    ASSERT_TRUE(engine.data.Init());
    ASSERT_TRUE(engine.game.Init());
    // The window is not open yet, but the volume of 70 percent is already stored.
    EXPECT_FLOAT_EQ(engine.audio.musicVolume, 0.7f);

    GraphicsScript& calls = engine.graphics.script();
    // Clears the recorded calls, so that the counts below belong to the step being tested. The
    // same is done before each event.
    calls.calls.clear();
    ASSERT_TRUE(engine.window.Init());
    // The title, size and modes set in "onInit" must all show up in this first window and device.
    EXPECT_EQ(engine.graphics.system.lastConfig.title, "Murk");
    EXPECT_EQ(calls.count("CreateWindow 800x600 windowed"), 1) << calls.joined();
    EXPECT_NE(calls.joined("CreateDevice").find("windowed vsync"), std::string::npos) << calls.joined();

    calls.calls.clear();
    // Going to full screen destroys the window and makes another one, which keeps the 800x600 set
    // earlier.
    engine.game.RaiseEvent("onFull");
    EXPECT_EQ(calls.count("DestroyWindow"), 1) << calls.joined();
    EXPECT_EQ(calls.count("CreateWindow 800x600 fullscreen"), 1) << calls.joined();
    calls.calls.clear();
    // Changing vsync resets the device and keeps the window, so no further CreateWindow may
    // appear.
    engine.game.RaiseEvent("onSync");
    EXPECT_EQ(calls.count("Reset"), 1) << calls.joined();
    EXPECT_EQ(calls.count("CreateWindow 800x600 fullscreen"), 0) << calls.joined();
}

// A game whose data file holds images and waves; the test requests some of
// them and runs loading actions through the game's update walk.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        writer::DataFile file;
        file.SetUserFolder("LoadingGame");
        // Four images take indexes 0 to 3. The tests tell them apart by index, so they can share
        // the same pixels.
        for (int i = 0; i < 4; ++i) {
            std::string name = "Content/picture" + std::to_string(i) + ".bmp";
            writer::WriteFile(name, writer::Bmp(2, 2, {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xffffffffu}).data);
            writer::WriteFile(writer::FramePath(name), writer::FrameFile(1, {{0, 0, 2, 0, 2}}).data);
            file.AddImage(writer::ImageRecord(name));
        }
        // Index 4 is an entry without an image, so walking the table must cope with a null
        // pointer.
        file.AddAbsent(writer::Table::Image);
        writer::OggTone tone;
        tone.seconds = 0.05f;
        // Three short tones at 300, 400 and 500 Hz take wave indexes 0 to 2.
        for (int i = 0; i < 3; ++i) {
            std::string name = "Content/tone" + std::to_string(i) + ".ogg";
            tone.frequency = 300.0f + 100.0f * i;
            writer::WriteFile(name, writer::EncodeOggTone(tone));
            file.AddWave(writer::WaveRecord(name));
        }
        file.SetGameScript(writer::Bytes().i32(0));
        // The files must be written before Data::Init below reads them.
        ASSERT_TRUE(file.WriteUnpacked(engine.temp.root()));
        engine.data.savePath = Data::LocalAppDataFolder();
        engine.data.dataPath = Data::kUnpackedPath;
        engine.data.packed = false;
        ASSERT_TRUE(engine.data.Init());

        // The screen that starts the loading and hears its events.
        ScriptedLog* l = &log;
        // Each event of the screen adds a word to the log, which is how the tests see when it was
        // raised.
        AddScripted(AddGroup(screen, "onProgress"), "progress", l);
        AddScripted(AddGroup(screen, "onLoaded"), "loaded", l);
    }

    // Executes a loading action with the screen running it.
    ActionResult Start() {
        engine.records.push_back(ReadRecord(sys::LoadingData("onProgress", "onLoaded")));
        std::unique_ptr<Action> action = engine.records.back()->CreateAction(&screen);
        ActionResult result = action->Execute(&screen);
        // HandedOver means that the game's update list now owns the action. Without the release it
        // would be deleted twice; with another result the unique_ptr still frees it.
        if (result == ActionResult::HandedOver) action.release();
        return result;
    }
    // Asks through the action itself, which writes the number of requested images and waves as
    // text into slot 3.
    int32_t LoadingCount() {
        engine.records.push_back(ReadRecord(sys::GetLoadingData("v3")));
        engine.records.back()->CreateAction(&screen)->Execute(&screen);
        return ParseInt(Script::GetSlot(3));
    }
    // The log of each game update walk until the update list is empty.
    std::vector<std::string> Frames(int32_t limit = 20) {
        // The limit keeps a loading that does not end from hanging the test, and also lets a test
        // stop partway, as Frames(2) does.
        std::vector<std::string> frames;
        while (engine.game.updates.count > 0 && limit-- > 0) {
            // Cleared before each step, so every string holds the events of one update; "" is an
            // update without events.
            log.lines.clear();
            engine.game.StepUpdates();
            frames.push_back(log.Joined());
        }
        return frames;
    }

    // Images need a graphics device to make textures, hence true. The engine comes first and so
    // outlives the screen and the log.
    Engine engine{true};
    Script screen;
    ScriptedLog log;
};

// Even with nothing to load the action goes through its phases: one update to leave the images,
// one to leave the waves and one to raise the end event.
TEST_F(LoadingTest, NothingRequestedEndsAtTheThirdUpdate) {
    EXPECT_EQ(LoadingCount(), 0);
    EXPECT_EQ(Start(), ActionResult::HandedOver);
    // The action waits in the game's list and not in the list of the screen that started it, so it
    // does not depend on the screen's own updates.
    EXPECT_EQ(screen.updates.count, 0);
    EXPECT_EQ(engine.game.updates.count, 1);
    EXPECT_EQ(Frames(), (std::vector<std::string>{"", "", "loaded"}));
}

TEST_F(LoadingTest, TwoImagesAndAWaveRaiseThreeProgressEventsAndTheEndAtTheSixthUpdate) {
    // Requested as 3 and then 1, but loaded by index, so image 1 must come first.
    engine.data.GetImage(3);
    engine.data.GetImage(1);
    engine.data.GetWave(1);
    EXPECT_EQ(LoadingCount(), 3);
    Start();
    struct Seen {
        std::string events;
        bool image1, image3, wave1;
        bool operator==(const Seen& o) const {
            return events == o.events && image1 == o.image1 && image3 == o.image3 && wave1 == o.wave1;
        }
    };
    std::vector<Seen> seen;
    // Steps by hand and not through Frames, because the state of the data is needed after every
    // update. The bound of 10 stops a loading that does not end.
    while (engine.game.updates.count > 0 && seen.size() < 10) {
        log.lines.clear();
        engine.game.StepUpdates();
        seen.push_back({log.Joined(), engine.data.images[1]->texture != nullptr,
                        engine.data.images[3]->texture != nullptr, engine.data.waves[1]->decoded});
    }
    // i + w + 3 updates: the images in table order, a switch, the wave, a
    // switch, the end.
    const std::vector<Seen> expected = {
        {"progress", true, false, false}, {"progress", true, true, false}, {"", true, true, false},
        {"progress", true, true, true},   {"", true, true, true},          {"loaded", true, true, true},
    };
    // The loop below indexes both vectors, so it must not start if their sizes differ.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << "update " << i + 1;
    // Entries that no one requested are passed over without a progress event and stay unloaded.
    EXPECT_EQ(engine.data.images[0]->texture, nullptr);
    EXPECT_EQ(engine.data.images[2]->texture, nullptr);
    EXPECT_FALSE(engine.data.waves[0]->decoded);
    // The count is of requests and not of work left, so it does not go down as things load.
    EXPECT_EQ(LoadingCount(), 3);
}

TEST_F(LoadingTest, EachRequestedWaveIsDecodedInItsOwnFrame) {
    engine.data.GetWave(2);
    engine.data.GetWave(0);
    engine.data.GetWave(2);  // a second user counts once
    EXPECT_EQ(LoadingCount(), 2);
    Start();
    std::vector<std::string> frames;
    std::vector<bool> decoded0, decoded2;
    while (engine.game.updates.count > 0 && frames.size() < 10) {
        log.lines.clear();
        engine.game.StepUpdates();
        frames.push_back(log.Joined());
        decoded0.push_back(engine.data.waves[0]->decoded);
        decoded2.push_back(engine.data.waves[2]->decoded);
    }
    // 0 images, a switch, 2 waves, a switch, the end: update 0 + 2 + 3.
    EXPECT_EQ(frames, (std::vector<std::string>{"", "progress", "progress", "", "loaded"}));
    // Wave 0 is decoded in the second update and wave 2 in the third: one wave per update, by
    // index, although wave 2 was requested first.
    EXPECT_EQ(decoded0, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(decoded2, (std::vector<bool>{false, false, true, true, true}));
    EXPECT_FALSE(engine.data.waves[1]->decoded);
    EXPECT_GT(engine.data.waves[0]->pcmBytes, 0u);
    // No image was requested, so none may have a texture. The test for null skips the absent
    // entry.
    for (const auto& image : engine.data.images)
        if (image) EXPECT_FALSE(image->textureLoaded);
    EXPECT_EQ(LoadingCount(), 2);
}

TEST_F(LoadingTest, ASecondLoadingRaisesEveryProgressAgainAndLoadsNothing) {
    engine.data.GetImage(2);
    engine.data.GetWave(1);
    Start();
    Frames();
    // Kept as plain addresses: if the second loading made a texture or samples anew, the pointers
    // would be expected to differ.
    const Texture* texture = engine.data.images[2]->texture.get();
    const uint8_t* samples = engine.data.waves[1]->pcm.get();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(samples, nullptr);
    Start();
    // One image and one wave take 1 + 1 + 3 = 5 updates again, so a progress display works the
    // same when everything is already there.
    EXPECT_EQ(Frames(), (std::vector<std::string>{"progress", "", "progress", "", "loaded"}));
    EXPECT_EQ(engine.data.images[2]->texture.get(), texture);
    EXPECT_EQ(engine.data.waves[1]->pcm.get(), samples);
}

// The walk goes through the table once, upwards. After wave 1 it does not turn back for wave 0, so
// what is left is the switch and the end, with no further progress event.
TEST_F(LoadingTest, AWaveRequestedBehindTheWalkIsNotLoadedByIt) {
    engine.data.GetWave(1);
    Start();
    Frames(2);  // the image switch, then wave 1
    engine.data.GetWave(0);
    EXPECT_EQ(Frames(), (std::vector<std::string>{"", "loaded"}));
    EXPECT_FALSE(engine.data.waves[0]->decoded);
}

TEST_F(LoadingTest, AScreenDeletedMidwayHearsNothingAndTheLoadingStillEnds) {
    // Created with new because Script::Delete destroys it partway through the test. Its log
    // belongs to the test and can still be read afterwards.
    auto* doomed = new Script();
    ScriptedLog doomedLog;
    AddScripted(AddGroup(*doomed, "onProgress"), "progress", &doomedLog);
    AddScripted(AddGroup(*doomed, "onLoaded"), "loaded", &doomedLog);
    engine.data.GetWave(0);
    engine.data.GetWave(1);
    engine.records.push_back(ReadRecord(sys::LoadingData("onProgress", "onLoaded")));
    auto action = engine.records.back()->CreateAction(doomed);
    ASSERT_EQ(action->Execute(doomed), ActionResult::HandedOver);
    // The game's list owns the action now, as in Start.
    action.release();

    // The first update leaves the images and the second decodes wave 0, which raises the one
    // "progress" the screen hears.
    engine.game.StepUpdates();
    engine.game.StepUpdates();
    EXPECT_EQ(doomedLog.Joined(), "progress");
    // The loading still sits in the game's list and was started by this script. It must not raise
    // events on it from here on.
    Script::Delete(doomed);
    // Two waves take 0 + 2 + 3 = 5 updates. Two are done, so three remain: wave 1, the switch and
    // the end.
    for (int i = 0; i < 3; ++i) engine.game.StepUpdates();
    EXPECT_EQ(engine.game.updates.count, 0);
    EXPECT_EQ(doomedLog.Joined(), "progress");
    EXPECT_TRUE(engine.data.waves[1]->decoded);
}

}  // namespace
