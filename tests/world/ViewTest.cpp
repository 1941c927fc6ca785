/*
 * Reads lists of view records from written bytes, makes views from them, steps them through time
 * and checks what they draw. With LayerFixture, Start comes before ReadList; CreateFirstView or
 * SwitchView then makes a view, Update moves it on, and drawing leaves quads in the fixture to be
 * measured. A record is shared by the views made from it and holds image, timing and flips, while
 * a view has its own colour, flips and position. A corrupt list ends the process, so those are
 * read in a child.
 */
#include "world/View.h"

#include <gtest/gtest.h>

#include "core/Random.h"
#include "support/ChildProcess.h"
#include "world/LayerFixture.h"

namespace ww = writer::world;

namespace {

TEST(View, ReadsEachKindOfRecordWithItsFields) {
    LayerFixture f;
    f.Start();
    // The frame numbers are out of order, so a reader that sorted or merely counted them would be
    // noticed. The 250 ms are stored as 0.25 s, and the timing value 7 is kept as written.
    ww::ViewRecord walk = ww::AnimatedView("walk", 0, {3, 1, 2}, 250, false, 7);
    walk.randomStart = true;
    walk.flipX = true;
    auto list = f.ReadList(ww::ViewList({ww::StaticView("stand", 0, 4).Flips(false, true), walk,
                                         ww::FillerView("rope", 0, 2, 3, 10, 12, 100)}));
    ASSERT_EQ(list->count, 3);
    ASSERT_EQ(list->records.size(), 3u);

    auto* stand = dynamic_cast<ViewStaticData*>(list->records[0].get());
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->name, "stand");
    EXPECT_EQ(stand->image, f.sheet);
    EXPECT_EQ(stand->frame, 4);
    EXPECT_EQ(stand->flipX, 0);
    EXPECT_EQ(stand->flipY, 1);

    auto* anim = dynamic_cast<ViewAnimatedData*>(list->records[1].get());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->name, "walk");
    EXPECT_EQ(anim->frameCount, 3);
    EXPECT_EQ(anim->frames, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_FLOAT_EQ(anim->frameTime, 0.25f);
    EXPECT_EQ(anim->loop, 0);
    EXPECT_EQ(anim->randomStart, 1);
    EXPECT_EQ(anim->flipX, 1);
    EXPECT_EQ(anim->timingMode, 7);
    EXPECT_EQ(anim->frame, 0) << "the shared frame starts at 0";

    auto* rope = dynamic_cast<ViewFillerData*>(list->records[2].get());
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->frame, 2);
    EXPECT_EQ(rope->direction, 3);
    EXPECT_EQ(rope->stepX, 10.0f);
    EXPECT_EQ(rope->stepY, 12.0f);
    EXPECT_EQ(rope->length, 100.0f);

    EXPECT_EQ(f.sheet->useCount, 3) << "each record counts one user of its image";
    auto first = list->CreateFirstView();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HasName("stand"));
    EXPECT_FALSE(first->HasName("Stand")) << "names compare case-sensitively";
    EXPECT_NE(dynamic_cast<ViewStatic*>(first.get()), nullptr);
}

// A count of 0 or below still gives a list with one record, so CreateFirstView has something to
// make a view from. That view can be updated, drawn and passed to SwitchView like another, and no
// quad comes out.
TEST(View, AListWithoutRecordsHoldsOnePlaceholderThatDrawsNothing) {
    for (int32_t count : {0, -4}) {
        LayerFixture f;
        f.Start();
        auto list = f.ReadList(ww::ViewListCounted(count, {}));
        EXPECT_EQ(list->count, 1) << count;
        ASSERT_EQ(list->records.size(), 1u) << count;
        auto view = list->CreateFirstView();
        ASSERT_NE(view, nullptr) << count;
        EXPECT_EQ(view->name, nullptr) << count << ": the placeholder has no name";
        EXPECT_FALSE(view->HasName("")) << count << ": not even the empty name matches it";
        view->Update();
        view->DrawScaled(0, 0, 16, 16);
        view->Draw(16, 16);
        EXPECT_FALSE(view->IsFinished()) << count;
        EXPECT_TRUE(f.quads().empty()) << count;
        View* before = view.get();
        view = list->SwitchView("", std::move(view));
        EXPECT_EQ(view.get(), before) << count;
    }
}

// The slot stays in the list, so later records keep their index: "b" is record 1. CreateFirstView
// looks at slot 0 alone and doesn't move on to "b", while SwitchView searches by name and has to
// step over the empty slot.
TEST(View, AnUnknownKindLeavesAnEmptySlotThatLookupsSkip) {
    LayerFixture f;
    f.Start();
    auto list = f.ReadList(ww::ViewList({ww::BadKindView(3), ww::StaticView("b", 0, 1)}));
    ASSERT_EQ(list->records.size(), 2u);
    EXPECT_EQ(list->records[0], nullptr);
    EXPECT_EQ(list->CreateFirstView(), nullptr) << "a first slot without a record gives no view";
    auto view = list->SwitchView("b", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->HasName("b"));
}

// The load reports the missing image but keeps the records, so each of the three kinds must still
// make a view that can be drawn without an image.
TEST(View, AnImageIndexThatNamesNoImageIsReportedAndDrawsNothing) {
    LayerFixture f;
    f.Start();
    auto list = f.ReadList(ww::ViewList({ww::StaticView("s", 9, 0), ww::AnimatedView("a", 9, {0}, 100),
                                         ww::FillerView("f", 9, 0, 1, 10, 0, 100)}));
    EXPECT_NE(f.Log().find("Can't load Image with index[9]"), std::string::npos) << f.Log();
    for (const auto& record : list->records) {
        auto view = record->CreateView();
        view->DrawScaled(0, 0, 16, 16);
        view->Draw(16, 16);
    }
    EXPECT_TRUE(f.quads().empty());
}

// Own timer and game clock, stepped frame by frame.
TEST(View, TimingModesAdvanceAsTheirClocksSay) {
    struct Case {
        const char* name;
        int32_t timing;
        int32_t frameTimeMs;
        bool loop;
        float deltaTime;
        int32_t updates;
        // Position after each update.
        std::vector<int32_t> positions;
    };
    // At 1/64 s per update, 16 updates make exactly the 0.25 s frame time. Both numbers are exact
    // in binary, so the step falls on update 16 without rounding. The formula uses i + 1 because
    // the position is checked after the update.
    std::vector<int32_t> every16th(48);
    for (int32_t i = 0; i < 48; ++i) every16th[static_cast<size_t>(i)] = ((i + 1) / 16) % 3;
    // Without looping the position reaches 2 at update 32 and stays there.
    std::vector<int32_t> stops(48);
    for (int32_t i = 0; i < 48; ++i) stops[static_cast<size_t>(i)] = std::min((i + 1) / 16, 2);
    // With 5 ms frames and 20 ms updates the own timer moves one position per update and spends
    // only 5 ms, so 15 ms are left over each time, 60 ms after four. The game clock completes 0.25
    // s on every second update: position 1 at update 2, 2 at update 4, 0 at update 6.
    const Case cases[] = {
        {"own timer, looping, 1/64 s frames", kTimingOwnTimer, 250, true, 1.0f / 64.0f, 48, every16th},
        {"own timer, not looping, stays on the last", kTimingOwnTimer, 250, false, 1.0f / 64.0f, 48, stops},
        {"own timer, one step per update however late", kTimingOwnTimer, 5, true, 0.02f, 4, {1, 2, 0, 1}},
        {"game clock wraps without loop", kTimingGameClock, 250, false, 0.125f, 6, {0, 1, 1, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        f.Start();
        auto list = f.ReadList(ww::ViewList({ww::AnimatedView("a", 0, {0, 1, 2}, c.frameTimeMs, c.loop, c.timing)}));
        auto view = list->CreateFirstView();
        auto* anim = dynamic_cast<ViewAnimated*>(view.get());
        ASSERT_NE(anim, nullptr) << c.name;
        f.game.deltaTime = c.deltaTime;
        for (int32_t i = 0; i < c.updates; ++i) {
            f.game.time += c.deltaTime;
            view->Update();
            ASSERT_EQ(anim->frame, c.positions[static_cast<size_t>(i)]) << c.name << ", update " << i + 1;
            // Finished means standing on the last position, so a looping animation reports it on
            // each pass and stops reporting it once it wraps.
            ASSERT_EQ(view->IsFinished(), anim->frame == 2) << c.name << ", update " << i + 1;
        }
        if (c.frameTimeMs == 5) {
            EXPECT_NEAR(anim->timer, 4 * 0.015f, 1e-6f) << c.name << ": the unspent time grows";
        }
    }
}

// From 10.0 to 10.5 at 0.2 s a frame is two whole frames, and the start moves to 10.4, not 10.5.
// At 10.65 that leaves 0.25 s, enough for a step from 2 round to 0; with the remainder dropped
// there would be 0.15 s and no step.
TEST(View, GameClockJumpsSeveralFramesAndKeepsTheRemainder) {
    LayerFixture f;
    f.Start();
    f.game.time = 10.0;
    auto list = f.ReadList(ww::ViewList({ww::AnimatedView("a", 0, {0, 1, 2}, 200, false, kTimingGameClock)}));
    auto view = list->CreateFirstView();
    auto* anim = static_cast<ViewAnimated*>(view.get());
    EXPECT_EQ(anim->startTime, 10.0);
    f.game.time = 10.5;  // 2.5 frame times
    view->Update();
    EXPECT_EQ(anim->frame, 2);
    EXPECT_NEAR(anim->startTime, 10.4, 1e-6) << "half a frame time is kept";
    f.game.time = 10.65;
    view->Update();
    EXPECT_EQ(anim->frame, 0) << "wraps although loop is off";
}

// In this mode the position belongs to the record. The first update in a game frame moves it and
// further updates in that frame only copy it, so two views don't double the speed.
TEST(View, SharedTimingShowsOneFrameForEveryViewOfTheRecord) {
    LayerFixture f;
    f.Start();
    f.game.deltaTime = 0.1f;
    auto list = f.ReadList(ww::ViewList({ww::AnimatedView("a", 0, {0, 1, 2, 3}, 100, true, 2)}));
    auto first = list->CreateFirstView();
    auto second = list->CreateFirstView();
    auto* a = static_cast<ViewAnimated*>(first.get());
    auto* b = static_cast<ViewAnimated*>(second.get());
    for (int32_t frame = 1; frame <= 3; ++frame) {
        f.Tick();
        first->Update();
        second->Update();
        first->Update();  // again in the same game frame: no further step
        EXPECT_EQ(a->frame, frame);
        EXPECT_EQ(b->frame, frame) << "both views show the shared frame";
    }
    auto later = list->CreateFirstView();
    auto* c = static_cast<ViewAnimated*>(later.get());
    // The shared position stood at 3, the last of four, so this step wraps it to 0. The view made
    // just before takes that over instead of counting from its own start.
    f.Tick();
    later->Update();
    EXPECT_EQ(c->frame, 0) << "the shared frame wrapped to 0 in this frame";
    f.Tick();
    later->Update();
    EXPECT_EQ(c->frame, 1) << "a view made later shows the shared frame";
    first->Update();
    EXPECT_EQ(a->frame, 1);
    EXPECT_EQ(b->frame, 3) << "a view that did not update keeps its last frame";
}

// A random start has no position to choose from here, and a step has none to go to, so the
// position has to stay at 0 in each of the three timing modes.
TEST(View, AnAnimationWithoutFramesStaysOnItsFirstPositionAndDrawsNothing) {
    for (int32_t count : {0, -3}) {
        LayerFixture f;
        f.Start();
        ww::ViewRecord none = ww::AnimatedView("none", 0, {}, 10).SetCount(count);
        none.randomStart = true;
        for (int32_t timing : {0, 1, 2}) {
            none.timingMode = timing;
            auto list = f.ReadList(ww::ViewList({none}));
            auto view = list->CreateFirstView();
            auto* anim = static_cast<ViewAnimated*>(view.get());
            EXPECT_EQ(anim->frame, 0) << count << " timing " << timing << ": no random start";
            for (int i = 0; i < 5; ++i) {
                f.Tick();
                view->Update();
            }
            EXPECT_EQ(anim->frame, 0) << count << " timing " << timing;
            view->DrawScaled(0, 0, 16, 16);
            view->Draw(16, 16);
        }
        EXPECT_TRUE(f.quads().empty()) << count;
    }
}

TEST(View, AFrameOutsideTheImagesTableDrawsNothing) {
    LayerFixture f;
    f.Start();
    f.game.deltaTime = 0.1f;
    auto list = f.ReadList(ww::ViewList({ww::AnimatedView("a", 0, {1, 99, -1, 3}, 100), ww::StaticView("s", 0, 5)}));
    auto view = list->CreateFirstView();
    // Here -1 also stands for "no quad". Frames 99 and -1 lie outside the table and draw nothing,
    // yet each keeps its turn of 100 ms, so frame 3 appears in the fourth pass and not earlier.
    std::vector<int32_t> drawn;
    for (int i = 0; i < 4; ++i) {
        f.quads().clear();
        view->DrawScaled(0, 0, 16, 16);
        drawn.push_back(f.quads().empty() ? -1 : f.FrameOf(f.quads()[0]));
        f.Tick();
        view->Update();
    }
    EXPECT_EQ(drawn, (std::vector<int32_t>{1, -1, -1, 3}));
    f.quads().clear();
    auto outside = list->SwitchView("s", nullptr);
    outside->DrawScaled(0, 0, 16, 16);
    EXPECT_TRUE(f.quads().empty()) << "the sheet's table has frames 0 to 4";
}

TEST(View, ARandomStartDrawsOnePositionFromTheGameRandom) {
    LayerFixture f;
    f.Start();
    ww::ViewRecord r = ww::AnimatedView("a", 0, {0, 1, 2, 3, 4}, 100);
    r.randomStart = true;
    auto list = f.ReadList(ww::ViewList({r}));
    // The game's generator is seeded after the list is read, with the same seed as the expected
    // one, so the two sequences agree only if each new view draws exactly one number. The argument
    // 4 is the last of five positions.
    f.random.Seed(99);
    Random expected(99);
    for (int i = 0; i < 6; ++i) {
        auto view = list->CreateFirstView();
        EXPECT_EQ(static_cast<ViewAnimated*>(view.get())->frame, expected.GetInt(4)) << "view " << i;
    }
}

TEST(View, DrawsItsFrameCentredWithItsColourAndBothFlips) {
    struct Case {
        const char* name;
        bool recordFlipX, recordFlipY;
        uint8_t viewFlipX, viewFlipY;
        bool drawnFlipX, drawnFlipY;
    };
    // The flips of record and view are joined by "or": with both set the picture stays mirrored in
    // x rather than turning back.
    const Case cases[] = {
        {"no flip", false, false, 0, 0, false, false},
        {"record flips x", true, false, 0, 0, true, false},
        {"view flips y", false, false, 0, 1, false, true},
        {"both flip x: still flipped", true, false, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        f.Start();
        auto list = f.ReadList(ww::ViewList({ww::StaticView("s", 0, 2).Flips(c.recordFlipX, c.recordFlipY),
                                             ww::AnimatedView("a", 0, {3}, 100)}));
        list->records[1]->flipX = c.recordFlipX;
        list->records[1]->flipY = c.recordFlipY;
        for (const char* name : {"s", "a"}) {
            auto view = list->SwitchView(name, nullptr);
            view->flipX = c.viewFlipX;
            view->flipY = c.viewFlipY;
            view->colour = Color(1.0f, 0.0f, 0.0f, 0.5f);
            f.quads().clear();
            // DrawScaled places its quad at the given point and Draw at the origin, so the two
            // quads differ in centre and size. A flip shows as a negative width or height.
            view->DrawScaled(100, 40, 20, 10);
            view->Draw(8, 6);
            ASSERT_EQ(f.quads().size(), 2u) << c.name << " " << name;
            const DrawnQuad& scaled = f.quads()[0];
            const DrawnQuad& centred = f.quads()[1];
            EXPECT_EQ(LayerFixture::cx(scaled), 100.0f) << c.name << " " << name;
            EXPECT_EQ(LayerFixture::cy(scaled), -40.0f) << c.name << " " << name << ": y is negated";
            EXPECT_EQ(LayerFixture::qw(scaled), c.drawnFlipX ? -20.0f : 20.0f) << c.name << " " << name;
            EXPECT_EQ(LayerFixture::qh(scaled), c.drawnFlipY ? -10.0f : 10.0f) << c.name << " " << name;
            EXPECT_EQ(LayerFixture::cx(centred), 0.0f) << c.name << " " << name;
            EXPECT_EQ(LayerFixture::cy(centred), 0.0f) << c.name << " " << name;
            EXPECT_EQ(LayerFixture::qw(centred), c.drawnFlipX ? -8.0f : 8.0f) << c.name << " " << name;
            EXPECT_EQ(f.FrameOf(scaled), name[0] == 's' ? 2 : 3) << c.name << " " << name;
            // Alpha 0.5 becomes 127, or 7f, in the top byte, followed by red at ff and green and
            // blue at 0.
            EXPECT_EQ(scaled.vertices[0].diffuse, 0x7fff0000u) << c.name << " " << name;
        }
    }
}

TEST(View, SwitchingKeepsTheViewOrMakesAFreshOneWithTheOldLook) {
    LayerFixture f;
    f.Start();
    f.game.deltaTime = 0.1f;
    // The name "walk" occurs twice, first animated and then static; asking for it while the first
    // is shown must keep that view.
    auto list = f.ReadList(ww::ViewList({ww::AnimatedView("walk", 0, {0, 1, 2}, 100),
                                         ww::AnimatedView("run", 0, {3, 4}, 100), ww::StaticView("walk", 0, 1)}));
    // One tick of 0.1 s brings the view to position 1, so a kept view shows 1 and a fresh one 0.
    auto walking = [&]() {
        auto view = list->CreateFirstView();
        f.Tick();
        view->Update();
        view->colour = Color(0.5f, 0.25f, 1.0f, 0.125f);
        view->flipX = 1;
        return view;
    };
    struct Case {
        const char* name;
        const char* wanted;
        bool same;
        int32_t frame;  // of the view returned
    };
    const Case cases[] = {
        {"the name it has", "walk", true, 1},
        {"an unknown name", "jump", true, 1},
        {"a name differing in case", "Run", true, 1},
        {"another name", "run", false, 0},
    };
    for (const Case& c : cases) {
        auto view = walking();
        View* before = view.get();
        // SwitchView takes the view over and gives back either that one or a new one with its
        // colour and flips. The name must match exactly, so "Run" counts as unknown and keeps the
        // old view.
        view = list->SwitchView(c.wanted, std::move(view));
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view.get() == before, c.same) << c.name;
        EXPECT_EQ(static_cast<ViewAnimated*>(view.get())->frame, c.frame) << c.name;
        EXPECT_EQ(view->colour.a, 0.125f) << c.name << ": colour and alpha stay";
        EXPECT_EQ(view->colour.g, 0.25f) << c.name;
        EXPECT_EQ(view->flipX, 1) << c.name << ": the instance flips stay";
        EXPECT_EQ(view->flipY, 0) << c.name;
    }
    auto fresh = list->SwitchView("run", nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->HasName("run"));
    EXPECT_EQ(fresh->colour.a, 1.0f) << "a view made from nothing is opaque white";
    EXPECT_EQ(list->SwitchView("nothing", nullptr), nullptr);
}

TEST(View, AFillerDrawsOneCopyFewerThanItsStepsFitInItsFill) {
    struct Case {
        const char* name;
        int32_t direction;
        int32_t stepX, stepY;
        float fill;
        std::vector<std::pair<float, float>> centres;  // drawing space
    };
    // The number of copies is fill / step rounded up, less one: 100 / 10 gives 9, and 21 / 10
    // rounds up to 3, which gives 2. Only the step along the direction counts. The first copy lies
    // fill - step away from the view and the next ones come back a step at a time: for fill 30
    // rightwards at 20, then 10. The view's y of 50 is drawn as -50, so upwards leads towards -30.
    const Case cases[] = {
        {"length 100, step 10, leftwards", 0, 10, 0, 100.0f,
         {{-90, -50}, {-80, -50}, {-70, -50}, {-60, -50}, {-50, -50}, {-40, -50}, {-30, -50}, {-20, -50}, {-10, -50}}},
        {"rightwards", 1, 10, 0, 30.0f, {{20, -50}, {10, -50}}},
        {"upwards", 2, 0, 10, 30.0f, {{0, -30}, {0, -40}}},
        {"downwards", 3, 0, 10, 30.0f, {{0, -70}, {0, -60}}},
        {"part of a step rounds up", 1, 10, 0, 21.0f, {{11, -50}, {1, -50}}},
        {"fill of one step", 0, 10, 0, 10.0f, {}},
        {"fill 0", 0, 10, 0, 0.0f, {}},
        {"step 0 along the direction", 0, 0, 10, 100.0f, {}},
        {"a direction that is none of the four", 4, 10, 10, 100.0f, {}},
        {"negative fill", 1, 10, 0, -50.0f, {}},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        f.Start();
        auto list = f.ReadList(ww::ViewList({ww::FillerView("f", 0, 1, c.direction, c.stepX, c.stepY, 100)}));
        auto view = list->CreateFirstView();
        auto* filler = dynamic_cast<ViewFiller*>(view.get());
        ASSERT_NE(filler, nullptr) << c.name;
        EXPECT_EQ(filler->fill, 100.0f) << c.name << ": starts at the record's length";
        filler->fill = c.fill;
        view->DrawScaled(0, 50, 8, 8);
        // Draw adds no quad for a filler; the expected centres all come from DrawScaled.
        view->Draw(8, 8);
        ASSERT_EQ(f.quads().size(), c.centres.size()) << c.name;
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_EQ(LayerFixture::cx(f.quads()[i]), c.centres[i].first) << c.name << " copy " << i;
            EXPECT_EQ(LayerFixture::cy(f.quads()[i]), c.centres[i].second) << c.name << " copy " << i;
            EXPECT_EQ(f.FrameOf(f.quads()[i]), 1) << c.name;
        }
    }
}

TEST(View, AFillerLongerThanAnyScreenDrawsABoundedNumberOfCopies) {
    LayerFixture f;
    f.Start();
    // With a step of 1 this length asks for about two billion copies. The checks leave the exact
    // cap open, between 1000 and 20000.
    auto list = f.ReadList(ww::ViewList({ww::FillerView("f", 0, 1, 1, 1, 0, 2000000000)}));
    auto view = list->CreateFirstView();
    view->DrawScaled(0, 0, 8, 8);
    EXPECT_LT(f.quads().size(), 20000u);
    EXPECT_GT(f.quads().size(), 1000u);
}

TEST(View, ListsTheirBytesCannotHoldAreCorrupt) {
    struct Case {
        const char* name;
        writer::Bytes bytes;
    };
    writer::Bytes cutRecord = ww::ViewList({ww::StaticView("stand", 0, 0)});
    cutRecord.data.resize(cutRecord.data.size() - 1);
    // The two large counts claim far more than the bytes that follow can hold, so they have to be
    // refused rather than used to size a list.
    const Case cases[] = {
        {"a count larger than the file", ww::ViewListCounted(0x20000000, {ww::StaticView("s", 0, 0)})},
        {"a frame count larger than the file", ww::ViewList({ww::AnimatedView("a", 0, {1}, 10).SetCount(0x7fffffff)})},
        {"a record cut short", cutRecord},
        {"no count at all", writer::Bytes().u8(1)},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] {
            TempContent temp;
            auto stream = OpenBytes(c.bytes);
            ViewItemData list(*stream);
        });
        EXPECT_TRUE(r.exited && r.exitCode == 1) << c.name << ": " << r.Describe();
        EXPECT_NE(r.stderrText.find("Corrupt file [stream.bin]"), std::string::npos) << c.name << ": " << r.stderrText;
    }
}

TEST(View, FrameTimesOfZeroOrBelowKeepThePositionInsideTheList) {
    for (int32_t timing : {0, 1, 2}) {
        // With a frame time of 0 or less, elapsed time gives no sensible number of steps. Which
        // position is shown is left open; the rule is that it stays from 0 to 2, inside the frame
        // list.
        for (int32_t frameTimeMs : {0, -100}) {
            LayerFixture f;
            f.Start();
            auto list = f.ReadList(ww::ViewList({ww::AnimatedView("a", 0, {0, 1, 2}, frameTimeMs, true, timing)}));
            auto view = list->CreateFirstView();
            auto* anim = static_cast<ViewAnimated*>(view.get());
            for (int i = 0; i < 20; ++i) {
                // Every third update comes without a tick, starting with the first, so updates in
                // which no time has passed are covered as well.
                if (i % 3) f.Tick();
                view->Update();
                ASSERT_GE(anim->frame, 0) << "timing " << timing << ", " << frameTimeMs << " ms";
                ASSERT_LT(anim->frame, 3) << "timing " << timing << ", " << frameTimeMs << " ms";
            }
        }
    }
}

}  // namespace
