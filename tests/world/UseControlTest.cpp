// Using objects and items, looking around and raising events from keys,
// and what every control does with references that name nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Console.h"
#include "platform/Input.h"
#include "world/Camera.h"
#include "world/PlayerWorld.h"
#include "world/actions/UseActions.h"
#include "writer/ControlActions.h"
#include "writer/PushActions.h"
#include "writer/UseActions.h"
#include "writer/VarActions.h"

namespace {

namespace ctl = writer::control;
namespace col = writer::collision;
namespace use = writer::use;
namespace var = writer::var;
namespace k = player_keys;

// Groups: 0 levers, 1 doors, 2 items, 3 targets. The hero stands on the
// floor at x = 0; what it touches stands at x = 10, the rest far off.
struct UseWorld {
    UseWorld() {
        // Types refer to their group by index, so the order of these names fixes the numbers the
        // tests pass.
        for (const char* g : {"Levers", "Doors", "Items", "Targets"}) w.file.AddGroup(g);
    }
    // The hero's record goes in front, which makes it object 0 and numbers the others from 1 in
    // the order given. The collision update goes first in its script, so a hero without any
    // control has an update count of 1.
    void Build(std::vector<writer::Bytes> heroInit, std::vector<writer::ObjectRecord> others) {
        heroInit.insert(heroInit.begin(), col::UpdateCollideWorld(col::kEventsNone));
        const int32_t hero = w.Type("Hero", heroInit);
        others.insert(others.begin(), Placed(hero, 0, PlayerWorld::kOnFloor));
        auto floor = w.Floor();
        w.Build(&floor, others);
        o = &w.ObjectAt(0);
        o->controllable = 1;
        w.Frame();
    }
    int32_t Thing(const std::string& name, int32_t group, std::vector<writer::Bytes> init = {}) {
        return w.Type(name, std::move(init), {group});
    }
    InputEvent& binding(const char* name) { return *g_input->GetEvent(name); }
    // Gives null when the hero has no such variable or when it isn't an inventory, so it is for
    // worlds that add "%bag" to the hero.
    VarInventory* bag() { return dynamic_cast<VarInventory*>(Script::FindVarIn("%bag", o)); }
    // The names of the listed items' types, oldest first.
    std::string BagNames() {
        std::string s;
        for (const auto& h : bag()->items)
            if (auto* item = dynamic_cast<Object*>(h.get())) s += (s.empty() ? "" : " ") + item->objectData->typeName;
        return s;
    }

    PlayerWorld w;
    Object* o = nullptr;
    ScriptedLog log;
};

// The lever's control stands first and both listen to the same press. With the lever at 10 it
// answers and uses the press up, so the door stays silent; with the lever at 200 the first control
// finds nothing and the second reaches the door.
TEST(ControlUseObject, APressThatFindsNothingIsLeftForTheNextControl) {
    for (bool leverTouches : {true, false}) {
        UseWorld u;
        const int32_t lever = u.Thing("Lever", 0), door = u.Thing("Door", 1);
        u.Build({use::UseObject(0, "Use"), use::UseObject(1, "Use")},
                {Placed(lever, leverTouches ? 10 : 200, PlayerWorld::kOnFloor), Placed(door, 10, PlayerWorld::kOnFloor)});
        std::string seen;
        for (int32_t id : {1, 2}) {
            Object* touched = &u.w.ObjectAt(id);
            // This event runs with the hero as the running script and the touched object as owner,
            // the reverse of the item events in ItemWorld.
            OnEvent(*touched, "onUseObject", u.log, [&, touched](Script* running, Script* owner) {
                seen += touched->objectData->typeName + (running == u.o && owner == touched ? "" : "(wrong)");
            });
        }
        u.w.Tap(k::kUse);
        EXPECT_EQ(seen, leverTouches ? "Lever" : "Door") << leverTouches;
        EXPECT_FALSE(u.binding("Use").NotConsumed()) << leverTouches;
        u.w.Frames(3);
        EXPECT_EQ(u.log.lines.size(), 1u) << "once per press";
    }
}

// Keys of the item group, all fitting the door of the target group.
struct ItemWorld : UseWorld {
    // The number of keys includes the coin: with 3, objects 2, 3 and 4 are key, coin and key, and
    // the door is object 1. At x = 200 the door is out of reach, so a press can only pick
    // something up.
    ItemWorld(int keys, bool doorTouches) {
        const int32_t key = Thing("Key", 2, {var::AddVar("%key", "red")});
        const int32_t other = Thing("Coin", 2, {var::AddVar("%key", "blue")});
        const int32_t door = Thing("Door", 3, {var::AddVar("%key", "red")});
        std::vector<writer::ObjectRecord> objects = {Placed(door, doorTouches ? 10 : 200, PlayerWorld::kOnFloor)};
        for (int i = 0; i < keys; ++i) objects.push_back(Placed(i == 1 ? other : key, 10, PlayerWorld::kOnFloor));
        Build({var::AddInventory("%bag"), use::UseItem(2, 3, "%bag", "%key", "Use")}, objects);
        door_ = &w.ObjectAt(1);
        for (int i = 0; i < keys; ++i) {
            Object* item = &w.ObjectAt(2 + i);
            const std::string name = "item" + std::to_string(2 + i);
            OnEvent(*item, "onGetItem", log, [this, item, name](Script* running, Script* owner) {
                seen += "get " + name + (running == item && owner == o ? " " : "(wrong) ");
                // The answer goes back through the slot variable. Leaving it unset refuses the
                // item, and only an accepted item is hidden, which frees the next press for
                // another one.
                if (!refuseGet) {
                    Script::SetSlotText(kSlotVs, "Got");
                    item->active = 0;  // picked up: hidden
                }
            });
            OnEvent(*item, "onUseItem", log, [this, name](Script*, Script* owner) {
                seen += "used " + name + (owner == o ? " " : "(wrong) ");
            });
        }
        OnEvent(*door_, "onUse", log, [this](Script* running, Script* owner) {
            seen += std::string("onUse") + (running == door_ && owner == o ? " " : "(wrong) ");
            // The speed is read inside the handler, which shows that the hero was stopped before
            // the event and not merely by the end of the frame.
            stoppedBefore = o->velocityX == 0.0f && o->velocityY == 0.0f;
            if (acceptUse) Script::SetSlotText(kSlotVs, "Used");
        });
    }
    void MoveDoorIn() {
        door_->SetX(10.0f);
        door_->active = 1;
    }

    Object* door_ = nullptr;
    std::string seen;
    bool refuseGet = false;
    bool acceptUse = true;
    bool stoppedBefore = false;
};

// A refusal leaves the bag empty and the press unconsumed, free for another control; "Got" lists
// the item and consumes the press.
TEST(ControlUseItem, AnItemIsTakenOnlyWhenItsHandlerAnswersGot) {
    for (bool refuse : {true, false}) {
        ItemWorld i(1, false);
        i.refuseGet = refuse;
        i.w.Tap(k::kUse);
        EXPECT_EQ(i.seen, "get item2 ") << refuse;
        EXPECT_EQ(i.bag()->items.size(), refuse ? 0u : 1u) << refuse;
        EXPECT_EQ(i.binding("Use").NotConsumed(), refuse) << refuse;
    }
}

// Three presses fill the bag in object order. The door's "%key" is red, so the first key fits and
// the blue coin would not. The door answers first, then the item gets its event and leaves the
// list.
TEST(ControlUseItem, TheItemPickedUpFirstIsOfferedFirstAndLeavesTheInventoryOnceUsed) {
    ItemWorld i(3, false);  // key, coin (another colour), key
    for (int n = 0; n < 3; ++n) i.w.TapApart(k::kUse);
    ASSERT_EQ(i.BagNames(), "Key Coin Key");
    i.seen.clear();
    i.MoveDoorIn();
    // Without motion the hero would stand still anyway and stoppedBefore would prove nothing.
    i.o->SetMotionX(1, 100.0f);
    i.w.Tap(k::kUse);
    EXPECT_EQ(i.seen, "onUse used item2 ") << "the first key, not the coin";
    EXPECT_TRUE(i.stoppedBefore);
    EXPECT_EQ(i.BagNames(), "Coin Key");
    EXPECT_FALSE(i.binding("Use").NotConsumed());
    EXPECT_NE(i.w.level->GetObject(2), nullptr) << "the item object itself stays";
}

// A fitting key in the bag makes the door the choice for this press. When the door gives no answer
// the control stops there: the key stays listed, the coin gets no "onGetItem", and the press is
// left unconsumed.
TEST(ControlUseItem, ARefusedUseStopsThePlayerAndEndsThePressWithoutAPickUp) {
    ItemWorld i(2, false);
    i.w.TapApart(k::kUse);
    i.MoveDoorIn();
    i.w.ObjectAt(3).active = 1;  // the coin, still touching, would be picked up
    i.acceptUse = false;
    i.seen.clear();
    i.o->SetMotionX(1, 100.0f);
    i.w.Tap(k::kUse);
    EXPECT_EQ(i.seen, "onUse ");
    EXPECT_TRUE(i.stoppedBefore);
    EXPECT_EQ(i.o->velocityX, 0.0f);
    EXPECT_EQ(i.BagNames(), "Key");
    EXPECT_TRUE(i.binding("Use").NotConsumed());
}

// The oldest key is gone from the level before the press, so the search passes over it and the
// blue coin to item 4. BagNames skips entries without an object, so the last check doesn't tell
// whether a stale entry remains.
TEST(ControlUseItem, AListedItemDeletedSinceIsNeverReachedThroughTheInventory) {
    ItemWorld i(3, false);
    for (int n = 0; n < 3; ++n) i.w.TapApart(k::kUse);
    ASSERT_EQ(i.bag()->items.size(), 3u);
    i.w.ObjectAt(2).dead = 1;
    i.w.Frame();
    ASSERT_EQ(i.w.level->GetObject(2), nullptr);
    i.seen.clear();
    i.MoveDoorIn();
    i.w.Tap(k::kUse);
    EXPECT_EQ(i.seen, "onUse used item4 ") << "the next key";
    EXPECT_EQ(i.BagNames(), "Coin");
}

// The look-around on a hero the camera follows; its switch "%look".
struct LookWorld : UseWorld {
    explicit LookWorld(const std::string& switchValue, bool followed = true) {
        Build({var::AddVar("%look", switchValue), use::LookAround("%look", 100, "Hold", "Left", "Right", "Up", "Down")},
              {});
        for (const char* e : {"onLookAroundBegin", "onLookAroundEnd"}) OnEvent(*o, e, log);
        // Following without looking ahead: the view goes where it is sent.
        camera().SetBounds(-5000, 5000, -5000, 5000);
        camera().SetMode(kCameraFollow);
        if (followed) camera().SetTarget(o);
        look = PlayerWorld::UpdateOf<ActionControlLookAround>(*o);
    }
    Camera& camera() { return *w.level->camera; }
    ActionControlLookAround* look = nullptr;
};

// Only the first character counts: "05" is off although its number isn't zero, and "yes" is on
// although it is no number. When on, holding the key moves the camera off its target into point
// mode and takes control from the hero.
TEST(ControlLookAround, TheSwitchIsOffOnlyWhileItsValueBeginsWithZero) {
    struct Case {
        const char* value;
        bool looks;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"yes", true}, Case{"", true}, Case{"05", false}}) {
        LookWorld l(c.value);
        ASSERT_NE(l.look, nullptr) << c.value;
        EXPECT_EQ(l.look->kind, 111) << "found by the remove-update action";
        l.w.Press(k::kHold);
        l.w.Frame();
        EXPECT_EQ(l.look->looking == 1, c.looks) << c.value;
        EXPECT_EQ(l.camera().mode == kCameraPoint, c.looks) << c.value;
        EXPECT_EQ(l.camera().Target() == nullptr, c.looks) << c.value;
        EXPECT_EQ(l.o->controllable == 0, c.looks) << c.value;
        EXPECT_EQ(l.log.Joined(), c.looks ? "onLookAroundBegin" : "") << c.value;
    }
}

TEST(ControlLookAround, StepsAreClampedToOneEachWayAndReleasingGivesTheCameraBack) {
    LookWorld l("1");
    const int32_t mode = l.camera().mode;
    l.w.Press(k::kHold);
    l.w.Frame();
    EXPECT_EQ(l.camera().pointX, l.o->x);
    // The point is the starting position plus the steps times 100, with the steps held to -1 to 1.
    // A second press to the right would give x + 200 unclamped; instead lookX stays 1 and the
    // point x + 100.
    l.w.TapApart(k::kRight);
    EXPECT_EQ(l.camera().pointX, l.o->x + 100.0f);
    l.w.TapApart(k::kRight);
    EXPECT_EQ(l.look->lookX, 1) << "clamped";
    EXPECT_EQ(l.camera().pointX, l.o->x + 100.0f);
    l.w.TapApart(k::kDown);
    EXPECT_EQ(l.camera().pointY, l.o->y + 100.0f);
    // Down left lookY at 1, so it takes two presses: 1 to 0, then 0 to -1.
    l.w.TapApart(k::kUp);
    l.w.TapApart(k::kUp);
    EXPECT_EQ(l.look->lookY, -1);
    EXPECT_EQ(l.camera().pointY, l.o->y - 100.0f);
    l.w.Release(k::kHold);
    l.w.Frame();
    EXPECT_EQ(l.camera().Target(), l.o);
    EXPECT_EQ(l.camera().mode, mode);
    EXPECT_EQ(l.o->controllable, 1);
    EXPECT_EQ(l.log.Joined(), "onLookAroundBegin onLookAroundEnd");
    // The steps are kept: the next look counts on from them.
    l.w.Press(k::kHold);
    l.w.Frame();
    // lookX is still 1 from before the release, so one step left gives 0 and the point returns to
    // the hero. Counting from 0 again would give -1.
    l.w.TapApart(k::kLeft);
    EXPECT_EQ(l.look->lookX, 0);
    EXPECT_EQ(l.camera().pointX, l.o->x);
}

TEST(ControlLookAround, WithoutATargetTheLookStartsFromTheCamerasOwnPosition) {
    LookWorld l("1", false);
    // The hero's position must not matter here: 40 plus one step of 100 gives 140. On release
    // there is no target to give back, so the camera stays without one.
    l.camera().x = 40.0f;
    l.camera().y = -30.0f;
    l.w.Press(k::kHold);
    l.w.Frame();
    ASSERT_EQ(l.look->looking, 1);
    l.w.TapApart(k::kRight);
    EXPECT_EQ(l.camera().pointX, 140.0f);
    l.w.Release(k::kHold);
    l.w.Frame();
    EXPECT_EQ(l.camera().Target(), nullptr);
}

// A look can't begin while the hero isn't controllable, even with the key held. The presses must
// not be counted either, since steps carry over and would shift the next look.
TEST(ControlLookAround, DirectionsWithTheHoldKeyDownAndNoLookBegunDoNothing) {
    LookWorld l("1");
    l.o->controllable = 0;
    const float pointX = l.camera().pointX;
    l.w.Press(k::kHold);
    l.w.Frame();
    l.w.TapApart(k::kRight);
    l.w.TapApart(k::kDown);
    EXPECT_EQ(l.look->looking, 0);
    EXPECT_EQ(l.look->lookX, 0);
    EXPECT_EQ(l.look->lookY, 0);
    EXPECT_EQ(l.camera().pointX, pointX);
    EXPECT_EQ(l.camera().Target(), l.o);
    EXPECT_EQ(l.log.Joined(), "");
}

TEST(ControlLookAround, SwitchingOffOrLosingTheTargetEndsTheLookCleanly) {
    LookWorld l("1");
    l.w.Press(k::kHold);
    l.w.Frame();
    // The hold key stays down, so the switch alone ends the look, and that still gives back
    // control and target and raises the end event.
    Script::FindVarIn("%look", l.o)->SetValue("0");
    l.w.Frame();
    EXPECT_EQ(l.look->looking, 0);
    EXPECT_EQ(l.o->controllable, 1) << "given back as it ends";
    EXPECT_EQ(l.camera().Target(), l.o);
    EXPECT_EQ(l.log.Joined(), "onLookAroundBegin onLookAroundEnd");
}

// The camera follows object 1 at x = 100, not the hero. The starting point outlives the target:
// after the deletion one step right still gives 100 + 100 = 200. On release the saved target is
// gone, and nothing takes its place.
TEST(ControlLookAround, ASavedTargetDeletedDuringTheLookLeavesTheCameraWithoutOne) {
    UseWorld u;
    const int32_t other = u.Thing("Other", 0);
    u.Build({var::AddVar("%look", "1"), use::LookAround("%look", 100, "Hold", "Left", "Right", "Up", "Down")},
            {Placed(other, 100, 0)});
    Camera& camera = *u.w.level->camera;
    camera.SetBounds(-5000, 5000, -5000, 5000);
    camera.SetMode(kCameraFollow);
    Object& followed = u.w.ObjectAt(1);
    camera.SetTarget(&followed);
    u.w.Press(k::kHold);
    u.w.Frame();
    followed.dead = 1;
    u.w.Frame();
    ASSERT_EQ(u.w.level->GetObject(1), nullptr);
    u.w.TapApart(k::kRight);
    EXPECT_EQ(camera.pointX, 200.0f) << "from where the target was";
    u.w.Release(k::kHold);
    u.w.Frame();
    EXPECT_EQ(camera.Target(), nullptr);
}

// Five frames of holding give one event and a new press gives the second. Ladder mode and lost
// control are then tried one at a time, so each is seen to block the event by itself; the count
// stays at 2.
TEST(ControlInput, TheEventFiresOncePerPressOnlyUnderControlInModeZero) {
    UseWorld u;
    u.Build({use::Input("Fire", "onFire")}, {});
    OnEvent(*u.o, "onFire", u.log);
    u.w.Press(k::kFire);
    u.w.Frames(5);
    EXPECT_EQ(u.log.lines.size(), 1u) << "not while held";
    EXPECT_TRUE(u.binding("Fire").NotConsumed()) << "never consumed";
    u.w.Release(k::kFire);
    u.w.Frame();
    u.w.Tap(k::kFire);
    EXPECT_EQ(u.log.lines.size(), 2u);
    u.o->actionMode = kModeLadder;
    u.w.Tap(k::kFire);
    u.o->actionMode = kModeNormal;
    u.o->controllable = 0;
    u.w.Tap(k::kFire);
    EXPECT_EQ(u.log.lines.size(), 2u);
}

// The world has only object 0 and groups 0 to 3. A failed lookup writes its line and adds no
// update, and the frames at the end run without the control. "%plain" does exist but is no
// inventory, and it gets the same line as a missing one.
TEST(Controls, ReferencesToNothingInstallNothingAndSayWhatWasMissing) {
    struct Case {
        const char* name;
        writer::Bytes record;
        const char* line;  // "" when the lookup's own line is enough
    };
    const Case cases[] = {
        {"jump, no object", ctl::Jump("Jump", 0, 1.0f, "7"), "Can't find object [7]"},
        {"move, none", ctl::Move("Left", "Right", "n"), "Can't find object [n]"},
        {"ladder, group outside", ctl::Ladder(9, 1, 0, 0, "Up", "Down"), "Can't find object group [9]"},
        {"creeper, group below 0", ctl::Creeper(-1, 0, "Left", "Right", "Drop"), "Can't find object group [-1]"},
        {"push, a block group outside", writer::push::Push(0, 1, 4, 1.0f, "Grab", "Left", "Right"),
         "Can't find object group [4]"},
        {"use object, no object", use::UseObject(0, "Use", "-3"), "Can't find object [-3]"},
        {"use item, no inventory", use::UseItem(2, 3, "%nothing", "%key", "Use"), "Can't find inventory [%nothing]"},
        {"use item, not an inventory", use::UseItem(2, 3, "%plain", "%key", "Use"), "Can't find inventory [%plain]"},
        {"look around, no switch", use::LookAround("%off", 1, "Hold", "Left", "Right", "Up", "Down"),
         "Can't find var [%off]"},
        {"input, no object", use::Input("Fire", "onFire", "9"), "Can't find object [9]"},
    };
    for (const Case& c : cases) {
        UseWorld u;
        // Bindings that do not exist: never looked up, or the run would end.
        writer::Bytes record = c.record;
        u.Build({var::AddVar("%plain", "1"), record}, {});
        EXPECT_EQ(u.o->updates.count, 1) << c.name << ": the grid collision alone";
        EXPECT_NE(u.w.Log().find(c.line), std::string::npos) << c.name;
        u.w.Frames(2);
    }
}

// A hook that unwinds, as the fuzz targets' does.
struct Fatal {};
void throwFatal(const char*) { throw Fatal{}; }

// The missing name is the jump's only binding and the last one of the other three. All bindings
// have to be found before the update is added, or a half-built control would stay in the list when
// the hook unwinds.
TEST(Controls, AMissingBindingIsFatalBeforeTheControlJoinsTheList) {
    const writer::Bytes records[] = {
        ctl::Jump("Nope", 0, 1.0f, "0"),
        ctl::Ladder(0, 1, 0, 0, "Up", "Nope", "0"),
        writer::push::Push(0, 1, 2, 1.0f, "Grab", "Left", "Nope", "0"),
        use::LookAround("#look", 1, "Hold", "Left", "Right", "Up", "Nope", "0"),
    };
    for (const writer::Bytes& record : records) {
        UseWorld u;
        u.Build({}, {});
        // Without this variable the look-around would stop at its missing switch before it reached
        // the bindings.
        Script::AddVar(std::make_unique<Var>("#look", "1"), u.w.level.get());
        Console::SetErrorHook(throwFatal);
        EXPECT_THROW(u.w.RunOnGame({record}), Fatal);
        // The hook is global, so it must be cleared for later tests. EXPECT_THROW catches whatever
        // comes out, so this line is reached even when the expectation fails.
        Console::SetErrorHook(nullptr);
        EXPECT_EQ(u.o->updates.count, 1) << "nothing joined";
        EXPECT_NE(u.w.Log().find("Can't get input [Nope]"), std::string::npos);
        u.w.Frame();
    }
}

// Every control installed on the hero by another object's script, which is
// deleted at once: each keeps its own copy of its record.
TEST(Controls, ControlsInstalledFromAnotherObjectsScriptOutliveIt) {
    UseWorld u;
    // The last argument "0" makes the hero the object to control. "#look" comes before the
    // controls because the look-around needs its switch to be there when it is installed.
    const int32_t installer = u.Thing(
        "Installer", 0,
        {var::AddVar("#look", "1"), ctl::Jump("Jump", 2, 0.5f, "0"), ctl::Move("Left", "Right", "0"),
         ctl::Ladder(0, 1, 100, 2, "Up", "Down", "0"), ctl::Creeper(1, 4, "Left", "Right", "Drop", "0"),
         writer::push::Push(2, 1, 0, 0.5f, "Grab", "Left", "Right", "0"), use::UseObject(1, "Use", "0"),
         use::UseItem(2, 3, "@bag", "%key", "Use", "0"), use::LookAround("#look", 50, "Hold", "Left", "Right", "Up",
                                                                          "Down", "0"),
         use::Input("Fire", "onFire", "0")});
    const int32_t key = u.Thing("Key", 2);
    u.Build({var::AddInventory("%bag")}, {Placed(installer, 200, 0), Placed(key, 10, PlayerWorld::kOnFloor)});
    // One grid collision plus the nine controls.
    EXPECT_EQ(u.o->updates.count, 10);
    u.w.ObjectAt(1).dead = 1;
    u.w.Frame();
    ASSERT_EQ(u.w.level->GetObject(1), nullptr);
    u.o->SetSpeeds(300.0f, 800.0f);
    // The keys go down one at a time for three frames each, so the controls run after the
    // installer is gone. The count below shows that none of them was dropped.
    for (int32_t keyCode : {k::kRight, k::kJump, k::kUse, k::kGrab, k::kFire, k::kHold, k::kUp, k::kLeft}) {
        u.w.Press(keyCode);
        u.w.Frames(3);
        u.w.Release(keyCode);
        u.w.Frame();
    }
    EXPECT_EQ(u.o->updates.count, 10);
}

}  // namespace
