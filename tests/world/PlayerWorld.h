#pragma once
#include <string>
#include <vector>

#include "platform/backend/InputKeys.h"
#include "world/WorldTestSupport.h"
#include "writer/CollisionActions.h"
#include "writer/MoveActions.h"

// The controls' world: the grid of GridWorld, bindings on scripted keys and
// object types made of a name, groups and the actions of their "onInit".
namespace player_keys {
constexpr int32_t kJump = key::kSpace;
constexpr int32_t kLeft = key::kLeft;
constexpr int32_t kRight = key::kRight;
constexpr int32_t kUp = key::kUp;
constexpr int32_t kDown = key::kDown;
constexpr int32_t kGrab = 34;  // G
constexpr int32_t kUse = 18;   // E
constexpr int32_t kHold = key::kLeftShift;
constexpr int32_t kDrop = 32;  // D
constexpr int32_t kFire = 33;  // F
}  // namespace player_keys

struct PlayerWorld : GridWorld {
    PlayerWorld() {
        namespace k = player_keys;
        using writer::input::kKeyboard;
        bindings.Add("Jump", {{kKeyboard, k::kJump}})
            .Add("Left", {{kKeyboard, k::kLeft}})
            .Add("Right", {{kKeyboard, k::kRight}})
            .Add("Up", {{kKeyboard, k::kUp}})
            .Add("Down", {{kKeyboard, k::kDown}})
            .Add("Grab", {{kKeyboard, k::kGrab}})
            .Add("Use", {{kKeyboard, k::kUse}})
            .Add("Hold", {{kKeyboard, k::kHold}})
            .Add("Drop", {{kKeyboard, k::kDrop}})
            .Add("Fire", {{kKeyboard, k::kFire}});
    }

    // A type of 32 x 32 with a box of 16 each way around its position.
    int32_t Type(const std::string& name, std::vector<writer::Bytes> init, std::vector<int32_t> groups = {},
                 std::vector<int32_t> collideGroups = {}) {
        writer::ObjectDataRecord type;
        type.typeName = name;
        type.groups = std::move(groups);
        type.collideGroups = std::move(collideGroups);
        writer::Group g("onInit");
        for (const auto& b : init) g.Add(b);
        type.script = writer::ScriptRecord{g};
        return file.AddObject(type.Build());
    }

    void Press(int32_t k) { devices.PressKey(k); }
    void Release(int32_t k) { devices.ReleaseKey(k); }
    // The key is down for exactly one frame.
    void Tap(int32_t k) {
        Press(k);
        Frame();
        Release(k);
    }
    // A tap, then a frame with the key up: the next tap is a new press.
    void TapApart(int32_t k) {
        Tap(k);
        Frame();
    }

    // The first update of that class in the object's list.
    template <class T>
    static T* UpdateOf(Object& o) {
        for (auto* n = o.updates.head; n; n = n->next)
            if (auto* t = dynamic_cast<T*>(n->value)) return t;
        return nullptr;
    }

    // A floor along row 8 (its top at y = 96), but for the columns given.
    writer::world::CollisionGrid Floor(std::vector<int32_t> gaps = {}) const {
        auto grid = Grid();
        for (int32_t c = 0; c < 10; ++c) {
            bool gap = false;
            for (int32_t g : gaps) gap = gap || g == c;
            if (!gap) grid.Set(c, 8, solid);
        }
        return grid;
    }
    // The y of a 32-high object standing on the floor.
    static constexpr int32_t kOnFloor = 80;
};
