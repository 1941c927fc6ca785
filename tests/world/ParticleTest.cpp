// Particle effects on the recording device: curves, emission by rate and by
// burst, the effect's end, local and non-local particles, the spawn values,
// jitter and spin, bounded counts and drawing.
#include "world/Particle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "support/WorldFixture.h"
#include "writer/Level.h"

namespace {

using writer::CurveRecord;
using writer::ParticleDataRecord;
using writer::ParticleEmitterRecord;

// 1/32 s: sums of it are exact, so frame counts are too.
constexpr float kTick = 1.0f / 32.0f;

// The places of the curves in an emitter record. The numbers are written out because they index
// the record's curve array, and the gaps are curves that these tests leave at their defaults.
enum Curve : int {
    kLife = 0,
    kLifeSpread = 1,
    kEmission = 2,
    kEmissionSpread = 3,
    kWidth = 4,
    kWidthFactor = 6,
    kHeight = 7,
    kHeightSpread = 8,
    kHeightFactor = 9,
    kSpeedScale = 10,
    kSpin = 13,
    kJitter = 22,
    kStartSpeed = 25,
    kDirection = 27,
    kCone = 29,
    kRed = 31,
    kAlpha = 34,
};

// Sets just the named curves, and the rest keep the record's defaults. Several tests lean on
// those: an emission of 10, and 1 for a colour channel that isn't set. If a curve is named twice,
// the later value wins.
ParticleEmitterRecord emitter(std::initializer_list<std::pair<int, float>> constants = {}) {
    ParticleEmitterRecord e;
    for (const auto& [curve, value] : constants) e.curves[static_cast<size_t>(curve)] = CurveRecord::Constant(value);
    return e;
}

ParticleDataRecord effectOf(const ParticleEmitterRecord& e, float duration = 1.0f, bool loop = false) {
    ParticleDataRecord r;
    r.loop = loop ? 1 : 0;
    r.duration = duration;
    return r.Add(e);
}

// Drives effects through a whole world. Types have to be added before Start, because they go into
// the file that it loads, and effects are made after it. From then on time passes only through
// Step, which sets the game's deltaTime before each Update, so a test knows the age of a particle
// by counting frames.
struct ParticleFixture : WorldFixture {
    int32_t Add(const ParticleDataRecord& record) { return file.AddParticle(record.Build()); }
    Script::Owned<Particle> Make(int32_t type, float x = 0.0f, float y = 0.0f) {
        Script::Owned<Particle> p(new Particle());
        p->Create(type, x, y);
        return p;
    }
    // Frames of dt; the result of the last update.
    bool Step(Particle& p, int frames = 1, float dt = kTick) {
        bool shown = false;
        for (int i = 0; i < frames; ++i) {
            game.deltaTime = dt;
            shown = p.Update();
        }
        return shown;
    }
    // Gives the emitter's own list, not a copy. A reference to one particle in it holds only as
    // long as no particle is added or removed.
    static const std::vector<ParticleItem>& items(const Particle& p, size_t emitter = 0) {
        return p.emitters[emitter]->items;
    }
};

TEST(ParticleCurve, InterpolatesExtrapolatesAndHoldsAndEmptyOrDoubledKeysAreSafe) {
    TempContent temp;
    struct Case {
        const char* name;
        CurveRecord curve;
        float t;
        float expected;
    };
    // Rises by 10 for each unit of time, so t = -1 gives -10 on the line drawn back through the
    // first segment, while t = 2 stays at the last value.
    const CurveRecord ramp{{0.0f, 0.0f}, {1.0f, 10.0f}};
    // Two keys at one time make a segment of length 0, which must not be divided by. With keys at
    // 0, 0.5 and 0.5, t = 0.5 is the end of the first segment and gives 2. When the pair comes
    // first, the same t gives 8, the start of the segment after it.
    const Case cases[] = {
        {"between the keys", ramp, 0.5f, 5.0f},
        {"before the first key extrapolates", ramp, -1.0f, -10.0f},
        {"after the last key holds", ramp, 2.0f, 10.0f},
        {"at a key", ramp, 1.0f, 10.0f},
        {"no keys give 0", CurveRecord{}, 0.5f, 0.0f},
        {"one key is a constant", CurveRecord::Constant(3.0f), -4.0f, 3.0f},
        {"two keys at one time give the later", CurveRecord{{0.0f, 1.0f}, {0.5f, 2.0f}, {0.5f, 8.0f}}, 0.5f, 2.0f},
        {"just past a doubled time", CurveRecord{{0.5f, 2.0f}, {0.5f, 8.0f}, {1.0f, 10.0f}}, 0.5f, 8.0f},
        {"three keys, second segment", CurveRecord{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}}, 1.5f, 5.0f},
    };
    for (const Case& c : cases) {
        // The curve is read from written bytes, so the reader is tested together with the
        // evaluation.
        auto stream = OpenBytes(c.curve.Build());
        ParticleCurve curve(*stream);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << c.name;
        EXPECT_FALSE(std::isnan(curve.Evaluate(c.t))) << c.name;
    }
}

TEST(ParticleEmission, ARateOfTenGivesItsFirstParticleAfterATenthOfASecondAndTenASecond) {
    ParticleFixture f;
    // A life of 10 s outlasts the test, so the size of the list is the number of particles
    // emitted.
    const int32_t type = f.Add(effectOf(emitter({{kLife, 10.0f}}), 5.0f));
    f.Start();
    auto p = f.Make(type);
    // The count is taken before a frame's time is added: 3 frames make
    // 0.09375 s, the fourth frame still counts those.
    f.Step(*p, 4);
    EXPECT_EQ(ParticleFixture::items(*p).size(), 0u);
    f.Step(*p);
    EXPECT_EQ(ParticleFixture::items(*p).size(), 1u) << "0.125 s accumulated";
    // Together with the 5 frames before it this makes one second.
    f.Step(*p, 32 - 5);
    const size_t inASecond = ParticleFixture::items(*p).size();
    // The last frame counts 31 / 32 s, or 9.7 particles, so 9 is enough. The limit also shows that
    // the time left over after a birth is kept: dropping it would give one particle every 4
    // frames, at most 8 in a second.
    EXPECT_GE(inASecond, 9u);
    EXPECT_LE(inASecond, 10u);
    f.Step(*p, 64);
    const size_t inThree = ParticleFixture::items(*p).size();
    EXPECT_GE(inThree, 29u);
    EXPECT_LE(inThree, 30u);
}

TEST(ParticleEmission, ABurstFillsAtOnceAndTopsUpAsParticlesDie) {
    ParticleFixture f;
    ParticleEmitterRecord e = emitter({{kLife, 0.25f}});
    e.burst = 1;
    const int32_t type = f.Add(effectOf(e, 10.0f));
    f.Start();
    auto p = f.Make(type);
    f.Step(*p);
    ASSERT_EQ(ParticleFixture::items(*p).size(), 10u);
    // All ten die in the eighth frame after their birth and are replaced in
    // the same frame.
    f.Step(*p, 7);
    EXPECT_EQ(ParticleFixture::items(*p).size(), 10u);
    // An age above 0 shows that these are still the first ten, one frame before their 0.25 s, or 8
    // frames, are up.
    EXPECT_GT(ParticleFixture::items(*p)[0].age, 0.0f);
    f.Step(*p);
    ASSERT_EQ(ParticleFixture::items(*p).size(), 10u);
    for (const ParticleItem& item : ParticleFixture::items(*p)) EXPECT_EQ(item.age, 0.0f) << "a new particle";
}

TEST(ParticleEffect, EmitsForItsDurationIsShownWhileParticlesLiveThenIsDead) {
    ParticleFixture f;
    const int32_t type = f.Add(effectOf(emitter({{kLife, 2.0f}}), 1.0f));
    f.Start();
    auto p = f.Make(type);
    EXPECT_TRUE(f.Step(*p, 32));
    const size_t emitted = ParticleFixture::items(*p).size();
    EXPECT_GE(emitted, 9u);
    // Starts at 1, which no age can reach within the first second, so the first particle always
    // replaces it.
    float youngest = 1.0f;
    for (const ParticleItem& item : ParticleFixture::items(*p)) youngest = std::min(youngest, item.age);
    // A particle has age 0 in the frame of its birth, so its age in ticks, taken from 32, gives
    // that frame. An age of 2 ticks, for example, means frame 30.
    const int lastBirth = 32 - static_cast<int>(std::lround(youngest * 32.0f));
    EXPECT_TRUE(f.Step(*p, 32));
    EXPECT_EQ(ParticleFixture::items(*p).size(), emitted) << "no particle after the duration";
    // The youngest lives 2 s: it dies, and the effect with it, 64 frames
    // after its birth.
    EXPECT_TRUE(f.Step(*p, lastBirth + 63 - 64));
    EXPECT_FALSE(p->dead);
    EXPECT_GT(p->LiveCount(), 0);
    EXPECT_FALSE(f.Step(*p));
    EXPECT_TRUE(p->dead);
    EXPECT_EQ(p->LiveCount(), 0);
}

TEST(ParticleEffect, EmissionSwitchedOffEndsANonLoopingEffectEarlyAndLeavesALoopingOneEmpty) {
    struct Case {
        const char* name;
        bool loop;
        bool deadAtTheEnd;
    };
    const Case cases[] = {{"non-looping", false, true}, {"looping", true, false}};
    for (const Case& c : cases) {
        ParticleFixture f;
        ParticleEmitterRecord e = emitter({{kLife, 0.5f}});
        e.burst = 1;
        const int32_t type = f.Add(effectOf(e, 10.0f, c.loop));
        f.Start();
        auto p = f.Make(type);
        f.Step(*p);
        // Switched off only after the first frame, once the burst has filled the list. From here
        // on a dead particle isn't replaced.
        p->emitting = 0;
        // A life of 0.5 s is 16 frames, so after 15 all ten are still there, and the two frames
        // that follow take them past their end.
        f.Step(*p, 15);
        EXPECT_EQ(ParticleFixture::items(*p).size(), 10u) << c.name;
        const bool shown = f.Step(*p, 2);
        EXPECT_EQ(p->LiveCount(), 0) << c.name;
        // A looping effect counts as shown even when it is empty, because emission may be switched
        // on again. A non-looping one has nothing left to wait for.
        EXPECT_EQ(shown, !c.deadAtTheEnd) << c.name;
        EXPECT_EQ(p->dead != 0, c.deadAtTheEnd) << c.name << ", long before its 10 s";
    }
}

TEST(ParticleEffect, ABadTypeIndexNeitherLoopsNorEmitsAndEnds) {
    ParticleFixture f;
    f.Start();
    // No type was added, so 42 is out of range. The effect is still created, but without data or
    // emitters, and its first Update ends it.
    auto p = f.Make(42, 5.0f, 6.0f);
    EXPECT_EQ(p->data, nullptr);
    EXPECT_TRUE(p->emitters.empty());
    EXPECT_FALSE(f.Step(*p));
    EXPECT_TRUE(p->dead);
    EXPECT_NE(f.Log().find("Can't load ParticleData with index[42]"), std::string::npos);
}

TEST(ParticleEffect, LocalParticlesMoveWithTheEffectAndOthersStayWhereTheyWereBorn) {
    struct Case {
        const char* name;
        uint8_t local;
        float drawnX;  // after the effect moved from 100 to 300
    };
    const Case cases[] = {{"local", 1, 300.0f}, {"non-local", 0, 100.0f}};
    for (const Case& c : cases) {
        ParticleFixture f;
        ParticleEmitterRecord e = emitter({{kStartSpeed, 0.0f}});
        e.burst = 1;
        e.local = c.local;
        // One particle gives one quad, so the drawing below can be checked by index.
        e.curves[kEmission] = CurveRecord::Constant(1.0f);
        const int32_t type = f.Add(effectOf(e, 10.0f));
        f.Start();
        auto p = f.Make(type, 100.0f, 40.0f);
        f.Step(*p);
        // A local particle stores its distance from the effect, here 0. A non-local one stores its
        // place in the world, 100, and so isn't touched when the effect moves.
        EXPECT_FLOAT_EQ(ParticleFixture::items(*p)[0].x, c.local ? 0.0f : 100.0f) << c.name;
        p->MoveByX(200.0f);
        // Clears what was recorded before, so that the count is of this Draw alone.
        f.quads().clear();
        p->Draw();
        ASSERT_EQ(f.quads().size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(WorldFixture::centreX(f.quads()[0]), c.drawnX) << c.name;
        EXPECT_FLOAT_EQ(WorldFixture::centreY(f.quads()[0]), -40.0f) << c.name << ": drawn with y up";
    }
}

TEST(ParticleSpawn, UniformSizeTakesTheHeightFromTheWidthAndNeverItsOwnCurves) {
    ParticleFixture f;
    // The height curves get values far from the width's on purpose: if any of them were used, the
    // height would be at least 50 and not 12.
    ParticleEmitterRecord e = emitter({{kWidth, 12.0f}, {kHeight, 100.0f}, {kHeightSpread, 50.0f}});
    e.burst = 1;
    e.uniformSize = 1;
    // The factor grows over the particle's life, so the height has to follow a width that changes
    // and not just the one at birth.
    e.curves[kWidthFactor] = CurveRecord{{0.0f, 1.0f}, {1.0f, 3.0f}};
    e.curves[kHeightFactor] = CurveRecord::Constant(7.0f);
    const int32_t type = f.Add(effectOf(e, 10.0f));
    f.Start();
    auto p = f.Make(type);
    f.Step(*p);
    for (int frame = 0; frame < 16; ++frame) {
        for (const ParticleItem& item : ParticleFixture::items(*p)) {
            EXPECT_FLOAT_EQ(item.baseHeight, 12.0f);
            EXPECT_FLOAT_EQ(item.height, item.width) << "frame " << frame;
        }
        f.Step(*p);
    }
    // Without growth the comparison in the loop would have held for a constant size only.
    EXPECT_GT(ParticleFixture::items(*p)[0].width, 12.0f) << "the width factor grew";
}

TEST(ParticleSpawn, DirectionNinetyWithoutAConeMovesRightAtTheSpeedTimesItsScale) {
    struct Case {
        const char* name;
        float direction;
        float speedScale;
        float dx, dy;  // after one second
    };
    // Angles run clockwise from the top with y pointing down, so the move is sin(angle) to the
    // right and -cos(angle) down. A speed of 100 with a scale of 2 covers 200 in a second.
    const Case cases[] = {
        {"90 is right", 90.0f, 1.0f, 100.0f, 0.0f},
        {"the scale multiplies", 90.0f, 2.0f, 200.0f, 0.0f},
        {"0 is up the screen", 0.0f, 1.0f, 0.0f, -100.0f},
        {"180 is down", 180.0f, 1.0f, 0.0f, 100.0f},
        {"450 is 90 again", 450.0f, 1.0f, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ParticleFixture f;
        ParticleEmitterRecord e = emitter({{kDirection, c.direction},
                                           {kCone, 0.0f},
                                           {kStartSpeed, 100.0f},
                                           {kSpeedScale, c.speedScale},
                                           {kLife, 5.0f},
                                           {kEmission, 1.0f}});
        e.burst = 1;
        const int32_t type = f.Add(effectOf(e, 10.0f));
        f.Start();
        auto p = f.Make(type, 10.0f, 20.0f);
        f.Step(*p);
        // The reference may be kept over the steps: the burst is full with its one particle, which
        // lives 5 s, so nothing is added to the list or taken from it.
        const ParticleItem& item = ParticleFixture::items(*p)[0];
        // 32 ticks are one second. The particle was born in the step before and hadn't moved in
        // it.
        f.Step(*p, 32);
        EXPECT_NEAR(item.x, 10.0f + c.dx, 1e-3f) << c.name;
        EXPECT_NEAR(item.y, 20.0f + c.dy, 1e-3f) << c.name;
    }
}

TEST(ParticleSpawn, RotationModesAndSpin) {
    struct Case {
        const char* name;
        int32_t mode;
        float spin;
        float angleAfterASecond;  // NAN: random, within -180..180
    };
    // The spin is in degrees a second and is added to the start angle: 30 + 45 = 75, and 30 + 400
    // = 430 wraps to 70. The start of 30 is used in mode 0 alone.
    const Case cases[] = {
        {"mode 0 starts at the rotation", 0, 0.0f, 30.0f},
        {"mode 0 with spin", 0, 45.0f, 75.0f},
        {"spin wraps at 360", 0, 400.0f, 70.0f},
        {"mode 1 is random", 1, 0.0f, NAN},
        {"another mode starts at 0", 7, 0.0f, 0.0f},
        {"a negative mode starts at 0", -1, 0.0f, 0.0f},
        {"spin below 0.001 is no spin", 0, 0.0009f, 30.0f},
    };
    for (const Case& c : cases) {
        ParticleFixture f;
        ParticleEmitterRecord e = emitter({{kSpin, c.spin}, {kLife, 5.0f}, {kEmission, 1.0f}});
        e.burst = 1;
        e.rotationMode = c.mode;
        e.rotation = 30.0f;
        const int32_t type = f.Add(effectOf(e, 10.0f));
        f.Start();
        auto p = f.Make(type);
        f.Step(*p);
        const ParticleItem& item = ParticleFixture::items(*p)[0];
        f.Step(*p, 32);
        // NAN marks the random case. It has to be found with isnan, since NAN is not equal even to
        // itself.
        if (std::isnan(c.angleAfterASecond)) {
            EXPECT_GE(item.angle, -180.0f) << c.name;
            EXPECT_LE(item.angle, 180.0f) << c.name;
        } else {
            EXPECT_NEAR(item.angle, c.angleAfterASecond, 1e-3f) << c.name;
        }
    }
}

TEST(ParticleSpawn, JitterBelowAThousandthDrawsNoRandomNumbers) {
    struct Case {
        const char* name;
        float jitter;  // the particle's is half of it
        bool draws;
    };
    // Half of 0.0019 is 0.00095, under the limit of 0.001, and half of 0.0021 is 0.00105, just
    // over it.
    const Case cases[] = {{"below", 0.0019f, false}, {"negative, below", -0.0019f, false}, {"above", 0.0021f, true}};
    for (const Case& c : cases) {
        ParticleFixture f;
        ParticleEmitterRecord e = emitter({{kJitter, c.jitter}, {kLife, 5.0f}, {kEmission, 1.0f}});
        e.burst = 1;
        const int32_t type = f.Add(effectOf(e, 10.0f));
        f.Start();
        auto p = f.Make(type);
        f.Step(*p);
        p->emitting = 0;  // spawning draws numbers of its own
        // A copy of the generator's state, not a reference. If the 10 frames draw nothing, both
        // give the same next number; a draw in between moves the real one ahead.
        Random before = f.random;
        f.Step(*p, 10);
        EXPECT_EQ(f.random.Next() != before.Next(), c.draws) << c.name;
    }
}

TEST(ParticleSpawn, ALifeOfZeroOrLessIsFullyAgedAndDiesAtOnce) {
    for (float life : {0.0f, -1.0f}) {
        ParticleFixture f;
        ParticleEmitterRecord e = emitter({{kLife, life}});
        e.burst = 1;
        // The alpha runs from 0 at birth to 0.5 at the end of life, so the colour tells which age
        // the particle was given. Dividing the age by a life of 0 would give no usable place on
        // the curve.
        e.curves[kAlpha] = CurveRecord{{0.0f, 0.0f}, {1.0f, 0.5f}};
        const int32_t type = f.Add(effectOf(e, 10.0f));
        f.Start();
        auto p = f.Make(type);
        f.Step(*p);
        // Even with no life the particles stay for the frame they were born in. They go in the
        // next one, where the burst fills the gap with new ones of age 0.
        ASSERT_EQ(ParticleFixture::items(*p).size(), 10u) << life;
        EXPECT_FLOAT_EQ(ParticleFixture::items(*p)[0].color.a, 0.5f) << life << ": coloured as at the end";
        f.Step(*p);
        for (const ParticleItem& item : ParticleFixture::items(*p)) EXPECT_EQ(item.age, 0.0f) << life;
    }
}

TEST(ParticleEmission, HugeOrNegativeCountsAreBoundedAndNeverOverflow) {
    constexpr size_t kCap = static_cast<size_t>(ParticleEmitter::kMaxParticles);
    struct Case {
        const char* name;
        uint8_t burst;
        float base, spread;
        size_t most;
        bool full;  // at the cap from the first frame
    };
    // 3e9 is more than an int32_t can hold, so a count has to be limited while it is still a
    // float: converting such a value first is undefined. NAN comes out as 0 particles, and so does
    // a negative rate.
    const Case cases[] = {
        {"a huge burst", 1, 3e9f, 0.0f, kCap, true},
        {"a huge burst and spread", 1, 3e9f, 3e9f, kCap, false},
        {"a huge rate", 0, 3e9f, 0.0f, kCap, false},
        {"a huge negative rate", 0, -3e9f, 0.0f, 0, false},
        {"a huge negative spread is a count of its own", 1, 0.0f, -3e9f, kCap, true},
        {"not a number", 1, NAN, NAN, 0, false},
        {"infinite", 0, INFINITY, 0.0f, kCap, false},
    };
    for (const Case& c : cases) {
        ParticleFixture f;
        // With a life of 100 s nothing dies during the test, so the list can only grow towards the
        // limit.
        ParticleEmitterRecord e = emitter({{kEmission, c.base}, {kEmissionSpread, c.spread}, {kLife, 100.0f}});
        e.burst = c.burst;
        const int32_t type = f.Add(effectOf(e, 100.0f));
        f.Start();
        auto p = f.Make(type);
        f.Step(*p);
        // Only a burst can be full here, as a rate has no time to count in the first frame. The
        // burst with a huge spread is random, so its first count is left open.
        if (c.full) EXPECT_EQ(ParticleFixture::items(*p).size(), kCap) << c.name;
        // A rate of the cap per second fills up in a second.
        for (int i = 0; i < 40; ++i) {
            f.Step(*p);
            ASSERT_LE(ParticleFixture::items(*p).size(), c.most) << c.name;
        }
        // The 40 frames make 1.25 s, enough for a rate held at the cap per second to fill the
        // list.
        if (c.most == kCap && !c.burst) EXPECT_EQ(ParticleFixture::items(*p).size(), kCap) << c.name;
    }
}

TEST(ParticleDraw, EachParticleIsAQuadTurnedClockwiseAtItsPlaceWithItsTemplatesBlend) {
    ParticleFixture f;
    ParticleEmitterRecord alpha = emitter({{kStartSpeed, 0.0f}, {kEmission, 1.0f}, {kWidth, 20.0f}, {kHeight, 10.0f}});
    alpha.burst = 1;
    alpha.rotation = 90.0f;
    alpha.curves[kRed] = CurveRecord::Constant(0.5f);
    // Copied after the alpha emitter is complete, so the two differ only in blend and rotation.
    ParticleEmitterRecord additive = alpha;
    additive.additive = 1;
    additive.rotation = 0.0f;
    ParticleDataRecord both;
    both.duration = 10.0f;
    const int32_t type = f.Add(both.Add(alpha).Add(additive));
    f.Start();
    auto p = f.Make(type, 50.0f, 30.0f);
    f.Step(*p);
    f.quads().clear();
    p->Draw();
    // One quad from each emitter, in the order in which they were added to the record.
    ASSERT_EQ(f.quads().size(), 2u);
    const DrawnQuad& turned = f.quads()[0];
    EXPECT_EQ(turned.blend, BlendMode::Alpha);
    EXPECT_FLOAT_EQ(WorldFixture::centreX(turned), 50.0f);
    EXPECT_FLOAT_EQ(WorldFixture::centreY(turned), -30.0f);
    // 20 wide and 10 high, turned a quarter clockwise: 10 wide, 20 high.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The corners have turned, so none of them is known to be the outermost. The start values lie
    // far beyond any coordinate and give way to the first corner.
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, turned.x[i]);
        maxX = std::max(maxX, turned.x[i]);
        minY = std::min(minY, turned.y[i]);
        maxY = std::max(maxY, turned.y[i]);
    }
    EXPECT_NEAR(maxX - minX, 10.0f, 1e-3f);
    EXPECT_NEAR(maxY - minY, 20.0f, 1e-3f);
    // Clockwise on the screen: the quad's left edge turns to the top.
    EXPECT_NEAR(turned.y[0], -20.0f, 1e-3f);
    // The size alone would be the same for a turn the other way. Corner 0 starts at the lower
    // left, 10 left of and 5 below the centre at 50, -30. A clockwise quarter takes it to 45, -20,
    // an anticlockwise one to 55, -40.
    EXPECT_NEAR(turned.x[0], 45.0f, 1e-3f);
    EXPECT_EQ(turned.colour, ColorToArgb(Color(0.5f, 1.0f, 1.0f, 1.0f)));

    const DrawnQuad& added = f.quads()[1];
    EXPECT_EQ(added.blend, BlendMode::Additive);
    // This quad isn't turned, so corners 0 and 3 are still its left and right ends, the full width
    // of 20 apart.
    EXPECT_NEAR(added.x[3] - added.x[0], 20.0f, 1e-3f);
    // Afterwards the blend and the world are as they were.
    f.quads().clear();
    // A plain image drawn next shows what the effect left behind. A blend still set would come out
    // as Additive, and a shift to the particle's place would move the centre away from 0.
    f.sheet->Draw(0, 0.0f, 0.0f, 4.0f, 4.0f, nullptr, false, false);
    ASSERT_EQ(f.quads().size(), 1u);
    EXPECT_EQ(f.quads()[0].blend, BlendMode::Alpha);
    EXPECT_FLOAT_EQ(WorldFixture::centreX(f.quads()[0]), 0.0f);
}

}  // namespace
