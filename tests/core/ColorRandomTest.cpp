/*
 * Checks how colour components become bytes and how the random generator draws its numbers. The
 * colour tests compare tables of inputs with exact bytes. The random tests first fix the raw
 * sequence, then check the ranges built on it for their bounds, their reach and their handling of
 * reversed limits. Seeds are fixed, so each run draws the same numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "core/Color.h"
#include "core/Random.h"

namespace {

TEST(Color, DefaultIsOpaqueWhite) {
    Color c;
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 1.0f);
    Color d(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(d.b, 0.3f);
}

// Out-of-range components wrap to their low 8 bits, as drawing does; they
// are never clamped.
TEST(Color, ChannelsAreTruncatedTimes255KeepingTheLowEightBits) {
    struct Case {
        float in;
        uint8_t out;
    };
    // The product is cut toward zero, then its low byte is kept. For -0.5, -127.5 becomes -127,
    // whose low byte is 129; for 1.5, 382 - 256 = 126; for 1.004, 256 wraps to 0. Values too large
    // for an integer, infinities and NAN are expected to give 0.
    const Case cases[] = {{0.0f, 0},       {1.0f, 255},    {0.5f, 127},  {0.999f, 254},    {-0.5f, 129},
                          {1.5f, 126},     {7.0f, 249},    {-1.0f, 1},   {1.004f, 0},      {NAN, 0},
                          {INFINITY, 0},   {-INFINITY, 0}, {1e30f, 0}};
    for (const Case& c : cases) EXPECT_EQ(ColorChannel(c.in), c.out) << c.in;
    // Alpha is the top byte, then red, green and blue: the 0.5 in blue gives 127, or 7F.
    EXPECT_EQ(ColorToArgb(Color(1.0f, 0.0f, 0.5f, 1.0f)), 0xFFFF007Fu);
    EXPECT_EQ(ColorToArgb(Color()), 0xFFFFFFFFu);
}

TEST(Random, IsTheFifteenBitLinearCongruence) {
    // state = state * 214013 + 2531011, result bits 16 to 30, from seed 1.
    Random r(1);
    std::vector<int32_t> got;
    for (int i = 0; i < 5; ++i) got.push_back(r.Next());
    // From seed 1 the first state is 214013 + 2531011 = 2745024, and shifted right by 16 bits that
    // is 41.
    EXPECT_EQ(got, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));

    uint32_t state = 12345;
    Random s(12345);
    for (int i = 0; i < 1000; ++i) {
        state = state * 214013u + 2531011u;
        ASSERT_EQ(s.Next(), static_cast<int32_t>((state >> 16) & 0x7fff)) << i;
    }
}

TEST(Random, SameSeedSameSequence) {
    Random a(99), b(5);
    // Seeding again must fully replace the state made from 5.
    b.Seed(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(-50, 50), b.Range(-50, 50));
}

TEST(Random, IntegerRangesStayInsideAndDegenerateRangesGiveTheMinimum) {
    Random r(7);
    struct Case {
        const char* name;
        std::function<int32_t()> draw;
        int32_t lo, hi;
    };
    // Both limits can be drawn. A draw has 15 bits, so even the widest ranges reach at most 32767
    // above their minimum.
    const Case cases[] = {
        {"GetInt(0)", [&] { return r.GetInt(0); }, 0, 0},
        {"GetInt(3)", [&] { return r.GetInt(3); }, 0, 3},
        {"GetInt(-1)", [&] { return r.GetInt(-1); }, 0, 0},
        {"GetInt(INT32_MIN)", [&] { return r.GetInt(INT32_MIN); }, 0, 0},
        {"GetInt(INT32_MAX)", [&] { return r.GetInt(INT32_MAX); }, 0, 32767},
        {"Range(5, 5)", [&] { return r.Range(5, 5); }, 5, 5},
        {"Range(-3, 2)", [&] { return r.Range(-3, 2); }, -3, 2},
        {"Range(5, 4): max = min - 1", [&] { return r.Range(5, 4); }, 5, 5},
        {"Range(10, -10): written backwards", [&] { return r.Range(10, -10); }, 10, 10},
        {"Range(INT32_MIN, INT32_MAX)", [&] { return r.Range(INT32_MIN, INT32_MAX); }, INT32_MIN, INT32_MIN + 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 500; ++i) {
            int32_t v = c.draw();
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
        }
    }
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) seen.insert(r.Range(-3, 2));
    // Staying in bounds would also hold for a constant; this shows that all six values from -3 to
    // 2 occur.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(Random, UnitTakesTheHundredAndOneStepsIncludingBothEnds) {
    Random r(3);
    std::set<float> seen;
    // About 198 draws for each of the 101 steps, enough for every one to turn up.
    for (int i = 0; i < 20000; ++i) {
        float u = r.Unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 101u);
    EXPECT_EQ(*seen.begin(), 0.0f);
    EXPECT_EQ(*seen.rbegin(), 100 * 0.01f);
    EXPECT_EQ(*seen.rbegin(), 1.0f);
}

TEST(Random, RangeFloatStepsFromATowardsB) {
    Random r(11);
    EXPECT_EQ(r.RangeFloat(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = r.RangeFloat(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
    }
    // The same draw as Unit: a + unit * (b - a), taken in double.
    Random p(42), q(42);
    float unit = p.Unit();
    // The limits run backwards here, so the value falls from 10: a unit of 0.25 would give 7.5.
    EXPECT_EQ(q.RangeFloat(10.0f, 0.0f), static_cast<float>(10.0 + static_cast<double>(unit) * (0.0 - 10.0)));
}

}  // namespace
