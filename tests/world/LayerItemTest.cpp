// Object layers: items updated in list order, the dead removed in the next
// update, the visible ones drawn in list order.
#include <gtest/gtest.h>

#include <string>

#include "support/ScriptedAction.h"
#include "support/WorldFixture.h"
#include "world/LayerItem.h"
#include "world/Object.h"
#include "writer/Level.h"
#include "writer/WorldViews.h"

namespace {

struct LayerFixture : WorldFixture {
    // n objects of a type with a static view of frame 0, 16 x 16, in a row
    // 10 apart along x from 0, ids 0 to n - 1.
    Level& OpenRow(int32_t n) {
        writer::ObjectDataRecord type;
        type.w = type.h = 16;
        type.views = writer::world::ViewList({writer::world::StaticView("Stand", 0, 0)});
        const int32_t thing = file.AddObject(type.Build());
        writer::ObjectLayer layer;
        for (int32_t i = 0; i < n; ++i) {
            writer::ObjectRecord o;
            o.type = thing;
            o.id = i;
            o.x = i * 10;
            layer.Add(o);
        }
        file.AddLevel("Row.lvl", writer::LevelFile{1024, 768, n, {layer.Build()}}.Build());
        Start();
        return Open("Row.lvl");
    }
    LayerItem& items() { return *dynamic_cast<LayerItem*>(level->layers[0].get()); }
    // The drawn quads' centres along x, in drawing order.
    std::string DrawnXs() {
        std::string s;
        for (const auto& q : quads()) s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(centreX(q)));
        return s;
    }
};

TEST(LayerItem, AnItemMarkedDeadByAnEarlierOneIsUpdatedAndDrawnThenGoneTheNextUpdate) {
    LayerFixture f;
    Level& level = f.OpenRow(3);
    Object* first = level.GetObject(0);
    Object* middle = level.GetObject(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(middle, nullptr);
    ScriptedLog log;
    AddScripted(AddGroup(*first, "onTest"), "kill", &log).onExecute = [&](Action*, Script*, Script*) {
        middle->dead = 1;
    };
    AddScripted(AddGroup(*middle, "onTest"), "middle", &log, {ActionResult::Running});
    middle->StartEvent("onTest");
    first->StartEvent("onTest");
    Handle<Script> middleHandle = middle->GetHandle();
    f.Frame();
    EXPECT_EQ(log.Joined(), "kill middle") << "still updated in the frame it died";
    EXPECT_EQ(f.DrawnXs(), "0 10 20") << "and still drawn";
    f.Frame();
    EXPECT_EQ(middleHandle.get(), nullptr);
    EXPECT_EQ(level.GetObject(1), nullptr) << "its table entry is empty";
    EXPECT_EQ(f.items().items.count, 2);
    EXPECT_EQ(f.DrawnXs(), "0 20");
}

TEST(LayerItem, TheDrawListGrowsPastItsFirstSlotsInListOrder) {
    LayerFixture f;
    f.OpenRow(40);
    f.Frame();
    EXPECT_EQ(f.items().drawList.count, 40);
    ASSERT_EQ(f.quads().size(), 40u);
    for (size_t i = 0; i < 40; ++i) EXPECT_FLOAT_EQ(LayerFixture::centreX(f.quads()[i]), 10.0f * i) << i;
}

TEST(LayerItem, InactiveAndOffScreenObjectsAreNeitherDrawnNorAnimated) {
    LayerFixture f;
    Level& level = f.OpenRow(3);
    level.GetObject(0)->active = 0;
    level.GetObject(2)->SetX(2000.0f);  // beyond the camera's right edge at 512
    f.Frame();
    EXPECT_EQ(f.DrawnXs(), "10");
}

TEST(LayerItem, AnItemDeletedWithItsChildrenMarksThemDead) {
    LayerFixture f;
    Level& level = f.OpenRow(3);
    Object* parent = level.GetObject(0);
    Object* child = level.GetObject(1);
    child->AttachTo(parent, 20.0f, 0.0f);
    parent->SetX(150.0f);
    EXPECT_FLOAT_EQ(child->x, 170.0f);
    parent->dead = 1;
    f.Frame();
    f.Frame();
    EXPECT_EQ(level.GetObject(0), nullptr);
    EXPECT_EQ(level.GetObject(1), nullptr) << "the child went in the layer's next update";
    EXPECT_NE(level.GetObject(2), nullptr);
}

TEST(LayerItem, ItemsAddedDuringAnUpdateAreReachedUpToABound) {
    // Each item adds another when it is updated: the walk reaches the new
    // ones, but a chain that never ends waits for the next update.
    struct Spawner : Item {
        explicit Spawner(LayerItem* home) : layer(home) {}
        bool Update() override {
            layer->Append(new Spawner(layer));
            return false;
        }
        LayerItem* layer;
    };
    LayerFixture f;
    f.OpenRow(1);
    f.items().Append(new Spawner(&f.items()));
    f.Frame();
    EXPECT_EQ(f.items().items.count, 2 + 1 + LayerItem::kAddedPerUpdate);
}

}  // namespace
