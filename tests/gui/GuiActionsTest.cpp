/*
 * Checks the script actions that change, read and raise events on screen elements, from their
 * stored bytes to their effect on a live screen. The writer makes a record's bytes,
 * ActionData::Load reads them back, and the action created from the record is executed once for a
 * given caller. ActionScreen supplies the screen and does these steps, while a large table of
 * cases prepares it, runs one record and compares the changed state as text. The input pointer,
 * the process factories and the log path are global, so the tests that set them clear them again
 * at their end.
 */
#include "gui/GuiActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Globals.h"
#include "gui/Gui.h"
#include "gui/GuiButton.h"
#include "gui/GuiCounter.h"
#include "gui/GuiElements.h"
#include "gui/GuiFixture.h"
#include "gui/GuiImage.h"
#include "gui/GuiProgress.h"
#include "gui/GuiText.h"
#include "gui/GuiTextInput.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "script/actions/ProcessActions.h"
#include "support/ScriptedAction.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/GuiActions.h"
#include "writer/GuiInputRecords.h"
#include "writer/ProcessActions.h"

namespace {

namespace g = writer::gui;
using Args = std::vector<std::string>;

// The records name elements by these numbers as text, "1" for the image and "4" for the counter,
// so a new numbering would also need new targets in the case tables. kScreen is no element's id;
// script() turns it into the screen.
enum ElementId : int32_t {
    kScreen = -1,  // the screen itself as the caller
    kRoot = 0,
    kImage = 1,
    kButton = 2,
    kText = 3,
    kCounter = 4,
    kBar = 5,
    kRow = 6,
    kInput = 7,
};

// Builds five views with the ids 10 to 14. Ids and indices share no number, so a test can tell
// which one an action used: view id 13 is index 3.
writer::GuiImagePart threeViews() {
    writer::GuiImagePart image;
    for (int32_t i = 0; i < 5; ++i) {
        writer::Sprite view;
        view.id = 10 + i;
        // Two frames give a view something to restart. The second wraps at 5, so the last view has
        // the frames 4 and 0.
        view.frames = {i, (i + 1) % 5};
        image.views.push_back(view);
    }
    return image;
}

// A screen with one element of each kind the actions change, screen
// variables "&px" = 30 and "&secret" = 42, and a click binding "Click".
// Events raised on the screen and on the image log "screen:<event>" and
// "image:<event>".
struct ActionScreen {
    ActionScreen() {
        const writer::GuiImagePart views = threeViews();
        writer::GuiTextPart text{0, 0, {"%v"}, 1};
        // The panel is the root, with one child of each kind under it. The children's ids must
        // match ElementId, because element() looks them up by number.
        const writer::Bytes root = writer::GuiPanel(
            {kRoot, true, 0, 0, 1024, 768, {}},
            {writer::GuiImage({kImage, true, 10, 20, 16, 16, {}}, views),
             writer::GuiButton({kButton, true, 0, 0, 16, 16, {}}, views, {}),
             writer::GuiText({kText, true, 0, 0, 100, 16, {}}, text),
             writer::GuiCounter({kCounter, true, 0, 0, 100, 16, {}}, text, 100, false),
             writer::GuiProgress({kBar, true, 0, 0, 100, 16, {}}, views, {}),
             writer::GuiElements({kRow, true, 0, 0, 100, 16, {}}, views, 20),
             writer::GuiTextInput({kInput, true, 0, 0, 100, 16, {}}, {})});
        // The 8 counts the root panel and its seven children. The screen file is added before
        // Start and opened as a Gui after it.
        fixture.file.AddGui("Menu.mw", writer::GuiFile(8, root));
        fixture.Start();
        // The cases for command 15 look this binding up by its name. The input owns it, while the
        // screen's clickBinding merely points to it.
        input.events.push_back(std::make_unique<InputEvent>("Click", std::vector<int32_t>{kInputMouse},
                                                            std::vector<int32_t>{0}));
        g_input = &input;
        gui = std::make_unique<Gui>("Menu.mw");
        // Tells evaluated arguments from literal ones: "&px" gives 30 as a position, which is
        // evaluated, but 0 as a scale, which is read as a plain number.
        gui->vars.PushBack(new Var("&px", "30"));
        // Shows whether typed text gets evaluated: a player who types "&secret" must get those
        // letters back and not 42.
        gui->vars.PushBack(new Var("&secret", "42"));
        // A get that finds no element leaves "unset" here, which no successful get in the table
        // produces.
        gui->vars.PushBack(new Var("&out", "unset"));
        for (const char* event : {"onShow", "onHide"}) {
            AddScripted(AddGroup(*gui, event), std::string("screen:") + event, &log);
            AddScripted(AddGroup(*element(kImage), event), std::string("image:") + event, &log);
        }
        // A get passes its value through this slot. When the element lacks the property asked for,
        // the slot keeps its old text, and "before" turns up in the variable.
        Script::SetSlotText(kSlotResult, "before");
    }
    ~ActionScreen() {
        // The screen has to go first. Members are destroyed in reverse order, so log would
        // otherwise go before the screen, whose scripted actions were given its address.
        gui.reset();
        g_input = nullptr;
        gui.reset();
    }

    GuiItem* element(int32_t id) { return gui->Element(id); }
    template <class T>
    T& as(int32_t id) {
        // The cast is not checked, so the id must name an element of kind T; a wrong pair would
        // dereference null.
        return *dynamic_cast<T*>(element(id));
    }
    // The screen is a script like its elements, so it can act as the caller too, which changes
    // what the targets "t" and "g" refer to.
    Script* script(int32_t id) { return id == kScreen ? static_cast<Script*>(gui.get()) : element(id); }
    const char* var(const char* name) {
        Var* v = Script::FindVarInList(name, &gui->vars);
        // The "?" marks a variable that is not in the screen's list, as opposed to one with an
        // empty value.
        return v ? v->GetValue() : "?";
    }
    // Reads the record and runs its action once; the screen is the owner.
    ActionResult run(const writer::Bytes& bytes, int32_t caller = kImage, bool withOwner = true) {
        auto stream = OpenBytes(bytes);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        // Owner and caller are separate: without an owner the action still gets a caller, and the
        // cases that pass false show that a set then changes nothing.
        std::unique_ptr<Action> action = record->CreateAction(withOwner ? gui.get() : nullptr);
        return action->Execute(script(caller));
    }

    GuiFixture fixture;
    Input input;
    std::unique_ptr<Gui> gui;
    ScriptedLog log;
};

// One row of the table: setup prepares a fresh screen, the record runs once for the caller, and
// observe turns what may have changed into text to compare with want. Text lets one table hold
// floats, flags, lists and events alike.
struct Case {
    const char* name;
    writer::Bytes record;
    int32_t caller;
    bool withOwner;
    std::function<void(ActionScreen&)> setup;
    // What the case changes, as text.
    std::function<std::string(ActionScreen&)> observe;
    std::string want;
};

std::string flag(uint8_t v) { return v ? "1" : "0"; }
std::string number(float v) {
    char text[32];
    // The %g format drops trailing zeros, so 30.0 reads "30" and 45.5 stays "45.5", as the table
    // writes them. Its six significant digits are enough for these values.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Each record reads its fields in order and exactly its bytes.
TEST(GuiActionRecords, EachKindReadsItsFieldsAndOnlyThem) {
    TempContent temp;
    auto read = [](const writer::Bytes& bytes) {
        writer::Bytes padded = bytes;
        // The extra byte catches errors both ways: a record that reads too little leaves more than
        // 1 byte, and one that reads too much leaves none.
        padded.u8(0xAB);  // must be left unread
        auto stream = OpenBytes(padded);
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        EXPECT_EQ(stream->Remaining(), 1);
        return record;
    };
    auto execute = read(g::GuiExecute("GMenu", "onShow"));
    auto* e = dynamic_cast<ActionDataGuiExecute*>(execute.get());
    // The cast gives null if Load made another kind of record, and the test must stop before using
    // it.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->target, "GMenu");
    EXPECT_EQ(e->event, "onShow");
    auto set = read(g::GuiSet("&id", 13, {"s", "$n", ""}));
    auto* st = dynamic_cast<ActionDataGuiSet*>(set.get());
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->target, "&id");
    EXPECT_EQ(st->command, 13);
    // Arguments are kept as written: "$n" is not evaluated on loading, and the empty one still
    // counts as an argument.
    EXPECT_EQ(st->arguments, (Args{"s", "$n", ""}));
    auto get = read(g::GuiGet("i4", 3, "$score"));
    auto* gt = dynamic_cast<ActionDataGuiGet*>(get.get());
    ASSERT_NE(gt, nullptr);
    EXPECT_EQ(gt->target, "i4");
    EXPECT_EQ(gt->property, 3);
    EXPECT_EQ(gt->variable, "$score");
    // A clone is a record of its own with the same fields.
    auto copy = set->Clone();
    EXPECT_EQ(dynamic_cast<ActionDataGuiSet*>(copy.get())->arguments, st->arguments);
}

TEST(GuiActionRecordsDeathTest, AnArgumentCountPastTheEndIsCorrupt) {
    TempContent temp;
    // Put together by hand, because the count has to disagree with the data: a target, a command
    // and a count of 1000000, followed by a single argument.
    writer::Bytes bytes = writer::ActionRecord(g::kGuiSet);
    bytes.text("1").i32(0).i32(1000000).text("a");
    // The statement runs in a child process, so the exit with code 1 ends that process and not the
    // test run.
    EXPECT_EXIT(
        {
            auto stream = OpenBytes(bytes);
            ActionData::Load(*stream);
        },
        ::testing::ExitedWithCode(1), "Corrupt file");
}

TEST(GuiActions, SetGetAndExecuteActOnlyOnWhatTheyName) {
    auto nothing = [](ActionScreen&) {};
    auto visible = [](ActionScreen& s) { return flag(s.element(kImage)->visible); };
    auto enabled = [](ActionScreen& s) { return flag(s.element(kImage)->enabled); };
    auto position = [](ActionScreen& s) { return number(s.element(kImage)->x) + "," + number(s.element(kImage)->y); };
    auto scale = [](ActionScreen& s) {
        return number(s.element(kImage)->scaleX) + "," + number(s.element(kImage)->scaleY);
    };
    auto rotation = [](ActionScreen& s) { return number(s.element(kImage)->rotation); };
    // currentView is an index although the records name views by id, so setting view "13" reads
    // back as 3.
    auto imageView = [](ActionScreen& s) { return std::to_string(s.as<GuiImage>(kImage).currentView); };
    auto buttonView = [](ActionScreen& s) { return std::to_string(s.as<GuiButton>(kButton).currentView); };
    // Normal, over, down and disabled view as four digits, then the two overlays, with -1 for
    // none. The untouched button reads "0123,-1,-1", so a change in the wrong field shows as well.
    auto button = [](ActionScreen& s) {
        GuiButton& b = s.as<GuiButton>(kButton);
        return std::to_string(b.normalView) + std::to_string(b.overView) + std::to_string(b.downView) +
               std::to_string(b.disabledView) + "," + std::to_string(b.overlayView) + "," +
               std::to_string(b.downOverlayView);
    };
    // State and enabled are shown together because command 9 sets both: disabled reads "3/0", and
    // normal again "0/1".
    auto state = [](ActionScreen& s) {
        GuiButton& b = s.as<GuiButton>(kButton);
        return std::to_string(b.state) + "/" + flag(b.enabled);
    };
    auto text = [](ActionScreen& s) { return s.as<GuiText>(kText).text; };
    // Shown value, target and text, since they can differ: setting just the target to 7 gives "0/7
    // 0", with the text still at the shown value.
    auto counter = [](ActionScreen& s) {
        GuiCounter& c = s.as<GuiCounter>(kCounter);
        return std::to_string(c.shown) + "/" + std::to_string(c.target) + " " + c.text;
    };
    // Segments, maximum, value and target in this order; the untouched bar reads "5 100 0 0".
    // Setting the value moves the target along, while setting the target leaves the value at 0.
    auto bar = [](ActionScreen& s) {
        GuiProgress& p = s.as<GuiProgress>(kBar);
        return std::to_string(p.segments) + " " + number(p.maximum) + " " + number(p.value) + " " + number(p.target);
    };
    // Walks the linked list of shown sprites, so the text gives their order and repeats. Each id
    // is followed by a space, hence "13 " for a single one.
    auto row = [](ActionScreen& s) {
        std::string ids;
        for (auto* n = s.as<GuiElements>(kRow).shown.head; n; n = n->next) ids += std::to_string(n->value->id) + " ";
        return ids;
    };
    auto typed = [](ActionScreen& s) { return s.as<GuiTextInput>(kInput).text; };
    // A screen starts without a click binding, and the null pointer reads as "none".
    auto click = [](ActionScreen& s) {
        return std::string(s.gui->clickBinding ? s.gui->clickBinding->name : "none");
    };
    auto events = [](ActionScreen& s) { return s.log.Joined(); };
    auto out = [](ActionScreen& s) { return std::string(s.var("&out")); };
    auto hidden = [](ActionScreen& s) { s.element(kImage)->visible = 0; };
    // Makes a setup function. It holds its own copy of the text, as the table runs it long after
    // this call has returned.
    auto typedText = [](const std::string& t) { return [t](ActionScreen& s) { s.as<GuiTextInput>(kInput).text = t; }; };

    // Many rows check that nothing happens: wrong argument counts, wrong element kinds, commands
    // out of range and unknown ids. They expect the starting state, so a change to the screen's
    // initial values must be carried over to them.
    const Case cases[] = {
        // 0 and 1: exactly "true"; anything else clears.
        {"show with true", g::GuiSet("1", 0, {"true"}), kImage, true, hidden, visible, "1"},
        {"show with True hides", g::GuiSet("1", 0, {"True"}), kImage, true, nothing, visible, "0"},
        {"hide with false", g::GuiSet("1", 0, {"false", "true"}), kImage, true, nothing, visible, "0"},
        {"disable", g::GuiSet("1", 1, {"no"}), kImage, true, nothing, enabled, "0"},
        {"target evaluated", g::GuiSet("&one", 0, {"no"}), kImage, true,
         [](ActionScreen& s) { s.gui->vars.PushBack(new Var("&one", "1")); }, visible, "0"},
        {"target t is the caller", g::GuiSet("t", 0, {"no"}), kImage, true, nothing, visible, "0"},
        {"no owner does nothing", g::GuiSet("1", 0, {"no"}), kImage, false, nothing, visible, "1"},
        {"no arguments do nothing", g::GuiSet("1", 0, {}), kImage, true, nothing, visible, "1"},
        {"command 16 does nothing", g::GuiSet("1", 16, {"no"}), kImage, true, nothing, visible, "1"},
        {"negative command does nothing", g::GuiSet("1", -1, {"no"}), kImage, true, nothing, visible, "1"},
        {"unknown element does nothing", g::GuiSet("9", 0, {"no"}), kImage, true, nothing, visible, "1"},
        // 2: evaluated whole numbers; 3 to 5: literal floats; exact counts.
        {"position evaluated", g::GuiSet("1", 2, {"&px", "-7"}), kImage, true, nothing, position, "30,-7"},
        {"position with three", g::GuiSet("1", 2, {"1", "2", "3"}), kImage, true, nothing, position, "10,20"},
        {"position with one", g::GuiSet("1", 2, {"1"}), kImage, true, nothing, position, "10,20"},
        {"scale literal", g::GuiSet("1", 3, {"1.5", "&px"}), kImage, true, nothing, scale, "1.5,0"},
        {"scale with one", g::GuiSet("1", 3, {"2"}), kImage, true, nothing, scale, "1,1"},
        {"rotation", g::GuiSet("1", 4, {"45.5"}), kImage, true, nothing, rotation, "45.5"},
        {"rotation with two", g::GuiSet("1", 4, {"45", "1"}), kImage, true, nothing, rotation, "0"},
        {"alpha", g::GuiSet("1", 5, {"0.25", "x"}), kImage, true, nothing,
         [](ActionScreen& s) { return number(s.element(kImage)->colour.a); }, "0.25"},
        // Sub-commands 0 to 5 on the screen itself change nothing.
        {"screen hides nothing", g::GuiSet("t", 0, {"no"}), kScreen, true, nothing,
         [](ActionScreen& s) { return flag(s.element(kRoot)->visible) + flag(s.element(kImage)->visible); }, "11"},
        {"screen moves nothing", g::GuiSet("t", 2, {"5", "5"}), kScreen, true, nothing,
         [](ActionScreen& s) { return number(s.element(kRoot)->x) + "," + number(s.element(kRoot)->y); }, "0,0"},
        // 6: image kinds, by view id, evaluated.
        {"view of an image", g::GuiSet("1", 6, {"13"}), kImage, true, nothing, imageView, "3"},
        {"view of a button", g::GuiSet("2", 6, {"12"}), kImage, true, nothing, buttonView, "2"},
        {"unknown view is the first", g::GuiSet("1", 6, {"99"}), kImage, true,
         [](ActionScreen& s) { s.as<GuiImage>(kImage).currentView = 4; }, imageView, "0"},
        {"view of a bar", g::GuiSet("5", 6, {"14"}), kImage, true, nothing,
         [](ActionScreen& s) { return std::to_string(s.as<GuiProgress>(kBar).currentView); }, "4"},
        {"view of a row", g::GuiSet("6", 6, {"11"}), kImage, true, nothing,
         [](ActionScreen& s) { return std::to_string(s.as<GuiElements>(kRow).currentView); }, "1"},
        {"view of a text does nothing", g::GuiSet("3", 6, {"13"}), kImage, true, nothing, text, ""},
        // 7: texts and counters; the value evaluated with the caller.
        {"text variable", g::GuiSet("3", 7, {"0", "&px"}), kImage, true, nothing, text, "30"},
        {"text variable n empties", g::GuiSet("3", 7, {"0", "n"}), kImage, true,
         [](ActionScreen& s) { s.as<GuiText>(kText).SetVariable(0, "x"); }, text, ""},
        {"text variable on a counter", g::GuiSet("4", 7, {"0", "12"}), kImage, true, nothing, counter, "0/0 12"},
        {"text variable with one", g::GuiSet("3", 7, {"0"}), kImage, true, nothing, text, ""},
        {"text variable on an image", g::GuiSet("1", 7, {"0", "1"}), kImage, true, nothing, imageView, "0"},
        // 8: button view indices.
        {"button normal view", g::GuiSet("2", 8, {"n", "4"}), kImage, true, nothing, button, "4123,-1,-1"},
        {"button over view", g::GuiSet("2", 8, {"s", "4"}), kImage, true, nothing, button, "0423,-1,-1"},
        {"button down view", g::GuiSet("2", 8, {"p", "4"}), kImage, true, nothing, button, "0143,-1,-1"},
        {"button disabled view", g::GuiSet("2", 8, {"d", "4"}), kImage, true, nothing, button, "0124,-1,-1"},
        {"button overlay", g::GuiSet("2", 8, {"t", "4"}), kImage, true, nothing, button, "0123,4,-1"},
        {"button down overlay", g::GuiSet("2", 8, {"r", "4"}), kImage, true, nothing, button, "0123,-1,4"},
        {"button view without index", g::GuiSet("2", 8, {"n"}), kImage, true, nothing, button, "0123,-1,-1"},
        {"button view other letter", g::GuiSet("2", 8, {"q", "4"}), kImage, true, nothing, button, "0123,-1,-1"},
        {"button restart", g::GuiSet("2", 8, {"x"}), kImage, true,
         [](ActionScreen& s) { s.as<GuiButton>(kButton).views[0]->currentFrame = 1; },
         [](ActionScreen& s) { return std::to_string(s.as<GuiButton>(kButton).views[0]->currentFrame); }, "0"},
        {"button restart of a view out of range", g::GuiSet("2", 8, {"x"}), kImage, true,
         [](ActionScreen& s) { s.as<GuiButton>(kButton).normalView = 99; }, button, "99123,-1,-1"},
        {"button view on an image", g::GuiSet("1", 8, {"n", "4"}), kImage, true, nothing, imageView, "0"},
        // 9: button state and enabled together.
        {"button disabled", g::GuiSet("2", 9, {"d"}), kImage, true, nothing, state, "3/0"},
        {"button normal again", g::GuiSet("2", 9, {"n"}), kImage, true,
         [](ActionScreen& s) { s.as<GuiButton>(kButton).SetState(kButtonDisabled); }, state, "0/1"},
        {"button over", g::GuiSet("2", 9, {"s"}), kImage, true, nothing, state, "1/1"},
        {"button down", g::GuiSet("2", 9, {"p"}), kImage, true, nothing, state, "2/1"},
        {"button other letter", g::GuiSet("2", 9, {"z"}), kImage, true, nothing, state, "0/1"},
        // 10: progress bars, values evaluated.
        {"bar segments", g::GuiSet("5", 10, {"c", "10"}), kImage, true, nothing, bar, "10 100 0 0"},
        {"bar maximum", g::GuiSet("5", 10, {"m", "&px"}), kImage, true, nothing, bar, "5 30 0 0"},
        {"bar maximum 0", g::GuiSet("5", 10, {"m", "0"}), kImage, true, nothing, bar, "5 1 0 0"},
        {"bar value", g::GuiSet("5", 10, {"v", "50"}), kImage, true, nothing, bar, "5 100 50 50"},
        {"bar target", g::GuiSet("5", 10, {"e", "50"}), kImage, true, nothing, bar, "5 100 0 50"},
        {"bar with one", g::GuiSet("5", 10, {"v"}), kImage, true, nothing, bar, "5 100 0 0"},
        {"bar on a row", g::GuiSet("6", 10, {"v", "50"}), kImage, true, nothing, row, ""},
        // 11: counters.
        {"counter value", g::GuiSet("4", 11, {"a", "7"}), kImage, true, nothing, counter, "7/7 7"},
        {"counter shown", g::GuiSet("4", 11, {"c", "&px"}), kImage, true, nothing, counter, "30/0 30"},
        {"counter target", g::GuiSet("4", 11, {"v", "7"}), kImage, true, nothing, counter, "0/7 0"},
        {"counter on a text", g::GuiSet("3", 11, {"a", "7"}), kImage, true, nothing, text, ""},
        // 12: a direction arrow's objects; no arrow exists yet.
        {"direction on an image", g::GuiSet("1", 12, {"b", "o"}), kImage, true, nothing, imageView, "0"},
        // 13: rows, view ids evaluated.
        {"row shows", g::GuiSet("6", 13, {"s", "13"}), kImage, true, nothing, row, "13 "},
        {"row hides", g::GuiSet("6", 13, {"h", "13"}), kImage, true,
         [](ActionScreen& s) {
             // The row holds 13, 11, 13 before the action. Hiding 13 takes out the first match and
             // keeps the order of the rest, which leaves "11 13 ".
             s.as<GuiElements>(kRow).AddElement(13);
             s.as<GuiElements>(kRow).AddElement(11);
             s.as<GuiElements>(kRow).AddElement(13);
         },
         row, "11 13 "},
        {"row with one", g::GuiSet("6", 13, {"s"}), kImage, true, nothing, row, ""},
        // 14: text inputs.
        {"input cleared", g::GuiSet("7", 14, {"c"}), kImage, true, typedText("abc"), typed, ""},
        {"input other letter", g::GuiSet("7", 14, {"x"}), kImage, true, typedText("abc"), typed, "abc"},
        {"clear on a text", g::GuiSet("3", 14, {"c"}), kImage, true, nothing, text, ""},
        // 15: the click binding of the target's screen, or of the screen.
        {"click binding from an element", g::GuiSet("1", 15, {"Click"}), kImage, true, nothing, click, "Click"},
        {"click binding of the screen", g::GuiSet("t", 15, {"Click"}), kScreen, true, nothing, click, "Click"},
        {"click binding without owner", g::GuiSet("1", 15, {"Click"}), kImage, false, nothing, click, "none"},
        // Execute: "g" the caller's screen, an element reference, "G" a process.
        {"execute on the screen", g::GuiExecute("g", "onShow"), kImage, true, nothing, events, "screen:onShow"},
        {"execute on an element", g::GuiExecute("1", "onHide"), kButton, true, nothing, events, "image:onHide"},
        {"execute on t", g::GuiExecute("t", "onShow"), kImage, true, nothing, events, "image:onShow"},
        {"execute on t from the screen", g::GuiExecute("t", "onShow"), kScreen, true, nothing, events,
         "screen:onShow"},
        {"execute on a missing group", g::GuiExecute("1", "onNone"), kImage, true, nothing, events, ""},
        {"execute on nothing", g::GuiExecute("9", "onShow"), kImage, true, nothing, events, ""},
        {"execute on no process", g::GuiExecute("GNone", "onShow"), kImage, true, nothing, events, ""},
        {"execute g from the screen", g::GuiExecute("g", "onShow"), kScreen, true, nothing, events, "screen:onShow"},
        // Get: through the result slot into the variable.
        {"get id", g::GuiGet("4", 0, "&out"), kImage, true, nothing, out, "4"},
        {"get x truncated", g::GuiGet("1", 1, "&out"), kImage, true,
         [](ActionScreen& s) { s.element(kImage)->x = -12.7f; }, out, "-12"},
        {"get y", g::GuiGet("1", 2, "&out"), kImage, true, nothing, out, "20"},
        {"get counter", g::GuiGet("4", 3, "&out"), kImage, true,
         [](ActionScreen& s) { s.as<GuiCounter>(kCounter).SetShown(17); }, out, "17"},
        {"get counter of an image keeps the slot", g::GuiGet("1", 3, "&out"), kImage, true, nothing, out, "before"},
        {"get property 5 keeps the slot", g::GuiGet("1", 5, "&out"), kImage, true, nothing, out, "before"},
        {"get typed text", g::GuiGet("7", 4, "&out"), kImage, true, typedText("ab c"), out, "ab c"},
        {"get blank input", g::GuiGet("7", 4, "&out"), kImage, true, typedText("   "), out, ""},
        {"get typed name literally", g::GuiGet("7", 4, "&out"), kImage, true, typedText("&secret"), out, "&secret"},
        {"get into a scratch text", g::GuiGet("7", 4, "v3"), kImage, true, typedText("&secret"),
         [](ActionScreen&) { return std::string(Script::GetSlot(3)); }, "&secret"},
        {"get from nothing", g::GuiGet("9", 0, "&out"), kImage, true, nothing, out, "unset"},
        {"get into the slot's evaluation", g::GuiGet("1", 5, "&out"), kImage, true,
         [](ActionScreen&) { Script::SetSlotText(kSlotResult, "&px"); }, out, "30"},
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps one row's changes from reaching the next; its
        // constructor also puts the result slot back to "before".
        ActionScreen s;
        // Setup comes after the constructor, so a case can replace the starting values, even the
        // text in the result slot.
        c.setup(s);
        // The result is Done also where the action changed nothing, so a bad target or a wrong
        // count does not hold up the actions after it.
        EXPECT_EQ(s.run(c.record, c.caller, c.withOwner), ActionResult::Done) << c.name;
        EXPECT_EQ(c.observe(s), c.want) << c.name;
    }
}

TEST(GuiActions, AnElementReferenceThatNamesNothingIsPrinted) {
    ActionScreen s;
    const std::string path = s.fixture.graphics.content.path("Console.txt");
    // The path is set after the screen is built and cleared before the file is read, so the log
    // covers just the three runs between.
    Console::SetLogPath(path);
    s.run(g::GuiSet("9", 0, {"no"}));
    // As a target "-1" is looked up as an element's id and found missing. It does not mean the
    // screen, though kScreen has the same number.
    s.run(g::GuiGet("-1", 0, "&out"));
    s.run(g::GuiExecute("8", "onShow"));
    Console::SetLogPath("");
    const std::string log = s.fixture.graphics.content.read(path);
    EXPECT_NE(log.find("Can't get gui item with id[9]"), std::string::npos) << log;
    EXPECT_NE(log.find("Can't get gui item with id[-1]"), std::string::npos) << log;
    EXPECT_NE(log.find("Can't get gui item with id[8]"), std::string::npos) << log;
}

TEST(GuiActionsDeathTest, AnUnknownClickBindingEndsTheProgram) {
    // The screen is built inside the statement, so it lives in the child process that exits. The
    // message is matched as a regular expression, which is why its brackets are escaped.
    EXPECT_EXIT(
        {
            ActionScreen s;
            s.run(g::GuiSet("1", 15, {"Nothing"}));
        },
        ::testing::ExitedWithCode(1), "Can't get input \\[Nothing\\]");
}

}  // namespace

namespace {

// The actions as a menu uses them: the input's own Enter handler reads what
// was typed and clears it; a button's click shows the typed name's label.
TEST(GuiActions, AnEnterHandlerReadsTheTypedTextAndClearsTheInput) {
    GuiFixture fixture;
    // The font's picture holds just two letters, "a" in columns 0 to 10 and "b" in 10 to 20, so
    // the text typed below is made of these two.
    fixture.graphics.WriteLooseImage("Content/Keys.bmp", 32, 16, std::vector<uint32_t>(32 * 16, 0xffffffffu), 128,
                                     {{'a', 0, 10, 0, 16}, {'b', 10, 20, 0, 16}});
    const int32_t image = fixture.file.AddImage(writer::ImageRecord("Content/Keys.bmp"));
    const int32_t font = fixture.file.AddFont(writer::FontRecord(image, 0));
    writer::GuiBox inputBox{1, true, 0, 0, 200, 20, {}};
    // The order matters: the text is copied into "&name" first and cleared second; the other way
    // round the name would be empty. "t" is the input that runs the group, and "g" raises the last
    // event on its screen.
    inputBox.script.Add(writer::Group("onTextInputReturn", {g::GuiGet("t", 4, "&name"), g::GuiSet("t", 14, {"c"}),
                                                            g::GuiExecute("g", "onNamed")}));
    const writer::Bytes root = writer::GuiPanel({0, true, 0, 0, 1024, 768, {}},
                                                {writer::GuiTextInput(inputBox, {font, 0, 500, 0, 0})});
    fixture.file.AddGui("Name.mw", writer::GuiFile(2, root));
    fixture.Start();
    Input input;
    g_input = &input;
    {
        // The inner scope destroys the screen while g_input still points to a live input.
        Gui gui("Name.mw");
        // The variable belongs to the screen although the input's own group writes it, so the test
        // also covers the way from an element to its screen's variables.
        gui.vars.PushBack(new Var("&name", ""));
        ScriptedLog log;
        AddScripted(AddGroup(gui, "onNamed"), "named", &log);
        // Each character is followed by an Update of its own, which lets the input take it before
        // the next one is set. The 13 starts the handler and is not added to the text.
        for (int c : {97, 98, 97, 13}) {  // a, b, a, Enter
            input.SetKeyMessage(static_cast<uint16_t>(c));
            gui.Update();
        }
        EXPECT_STREQ(Script::FindVarInList("&name", &gui.vars)->GetValue(), "aba");
        EXPECT_EQ(dynamic_cast<GuiTextInput*>(gui.Element(1))->text, "");
        // No Update follows the one that handled Enter, so the whole handler, with the event on
        // the screen, ran within it.
        EXPECT_EQ(log.Joined(), "named");
    }
    g_input = nullptr;
}

}  // namespace

namespace {

// Processes reached by name: only names beginning with "G", and only those
// that run a screen. A second screen runs as the process "GMenu", another as
// "Menu", and a plain script as the level process "GLevel".
TEST(GuiActions, AnExecuteTargetBeginningWithGReachesTheScreenOfThatProcess) {
    ActionScreen s;
    ScriptedLog processLog;
    // Factories decide what script a process of a kind runs. This one opens a real screen, while
    // the level's gives a plain script that is no Gui.
    ActionProcess::SetFactory(kProcessGui, [](const std::string& file) -> Script* { return new Gui(file.c_str()); });
    ActionProcess::SetFactory(kProcessLevel, [&processLog](const std::string& file) -> Script* {
        auto* level = new Script();
        // The level gets an "onShow" group so that an event sent to it by mistake would leave a
        // line in the log.
        AddScripted(AddGroup(*level, "onShow"), "level:onShow", &processLog);
        return level;
    });
    // Starts a process from a stored record, then looks it up by name. It returns null if no
    // process of that name was started, which the assertion after the three calls catches.
    auto start = [&](int32_t kind, const std::string& name) {
        auto stream = OpenBytes(writer::process::Process(kind, "Menu.mw", name));
        std::unique_ptr<ActionData> record = ActionData::Load(*stream);
        // The action is released and not destroyed at the end of the line, because the process
        // must go on running; the test ends the three with DeleteProcess.
        record->CreateAction(&s.fixture.game).release()->Execute(&s.fixture.game);
        ActionProcess* process = ActionProcess::Find(name.c_str());
        // Adds the logging group to screens alone, the level having got its own in the factory.
        // The process name in the line tells the two screens apart, as both come from the same
        // file.
        if (auto* screen = process ? dynamic_cast<Gui*>(process->process) : nullptr)
            AddScripted(AddGroup(*screen, "onShow"), name + ":onShow", &processLog);
        return process;
    };
    ActionProcess* menu = start(writer::process::kGui, "GMenu");
    ActionProcess* plain = start(writer::process::kGui, "Menu");
    ActionProcess* level = start(writer::process::kLevel, "GLevel");
    ASSERT_TRUE(menu && plain && level);

    struct Case {
        const char* target;
        const char* want;
    } cases[] = {
        {"GMenu", "GMenu:onShow"},
        {"Menu", ""},       // read as an element reference: id 0 is the caller's root
        {"GLevel", ""},     // a level process gets nothing
        {"GMen", ""},       // the whole name, exactly
        {"GMenuX", ""},
        {"G", ""},
    };
    for (const Case& c : cases) {
        // Both logs are emptied first, so a line left by one target cannot pass for the result of
        // the next.
        processLog.lines.clear();
        s.log.lines.clear();
        s.run(g::GuiExecute(c.target, "onShow"));
        EXPECT_EQ(processLog.Joined(), c.want) << c.target;
        // The caller's own screen and image have "onShow" groups too. Their log must stay empty,
        // which shows that an unknown process name does not fall back on them, and that "Menu"
        // ends at the root panel, which has no such group.
        EXPECT_EQ(s.log.Joined(), "") << c.target;
    }
    // The processes go while processLog is still alive, since their groups were given its address.
    for (ActionProcess* p : {menu, plain, level}) p->DeleteProcess();
    ActionProcess::SetFactory(kProcessGui, nullptr);
    // The level's factory holds a reference to processLog, so it must not stay set after this test
    // returns.
    ActionProcess::SetFactory(kProcessLevel, nullptr);
}

}  // namespace

namespace {

// Text inputs, bars and rows run no script of their own: what their
// "onCreate" queued never runs, while a group raised on them runs at once.
TEST(GuiActions, InputsBarsAndRowsNeverRunTheirQueue) {
    ActionScreen s;
    for (int32_t id : {kInput, kBar, kRow}) {
        GuiItem* item = s.element(id);
        AddScripted(AddGroup(*item, "onCreate"), "create" + std::to_string(id), &s.log);
        // Queues the group just added. "onPoke" is added afterwards and not started, so it can run
        // only when an action raises it.
        item->StartEvent("onCreate");
        AddScripted(AddGroup(*item, "onPoke"), "poke" + std::to_string(id), &s.log);
    }
    // Several updates give the queue more than one chance to run; the log must still be empty
    // after them.
    for (int i = 0; i < 3; ++i) s.gui->Update();
    EXPECT_EQ(s.log.Joined(), "");
    for (const char* target : {"7", "5", "6"}) s.run(g::GuiExecute(target, "onPoke"));
    // The lines come in the order in which the events were raised. That no "create" line is among
    // them shows that raising a group does not run the waiting queue either.
    EXPECT_EQ(s.log.Joined(), "poke7 poke5 poke6");
}

}  // namespace
