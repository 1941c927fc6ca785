/*
 * Checks how a font measures and draws text by writing a small glyph sheet and a data file,
 * starting the registry on them and asking it for font 0. Advances come from the frame widths of
 * the sheet, so the expected numbers can be worked out from the frames; some tests overwrite an
 * advance after loading to see how fractions are treated. Drawing is observed through the quads
 * the scripted device records, which are cleared first so that only the test's own glyphs are
 * counted.
 */
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Console.h"
#include "platform/Image.h"
#include "support/GraphicsFixture.h"
#include "writer/Font.h"
#include "writer/Image.h"

namespace {

// A 128 x 16 glyph sheet: 'A' (65) spans x 10 to 22, 'B' (66) 30 to 37, slot
// 67 is empty; 100 slots. Spacing 2.
struct FontSheet {
    explicit FontSheet(int32_t spacing = 2, int32_t imageIndex = 0) {
        f.WriteLooseImage("Content/Font.bmp", 128, 16, std::vector<uint32_t>(128 * 16, 0xffffffffu), 100,
                          {{65, 10, 22, 0, 16}, {66, 30, 37, 0, 16}});
        writer::DataFile d;
        d.AddImage(writer::ImageRecord("Content/Font.bmp"));
        d.AddFont(writer::FontRecord(imageIndex, spacing));
        Data& data = f.Start(d);
        font = data.GetFont(0);
    }
    // The font is reached through the registry that this fixture started, so the pointer below is
    // for use only while f lives.
    GraphicsFixture f;
    Font* font = nullptr;
};

TEST(Font, LoadingMeasuresEveryGlyphFromItsFrameAndLoadsTheImageAtOnce) {
    FontSheet s;
    ASSERT_NE(s.font, nullptr);
    ASSERT_NE(s.font->image, nullptr);
    EXPECT_TRUE(s.font->image->textureLoaded);
    EXPECT_EQ(s.font->image->useCount, 1);
    EXPECT_EQ(s.font->loadCount, 1);
    EXPECT_EQ(s.font->advances.size(), 100u);
    EXPECT_FLOAT_EQ(s.font->advances[65], 12.0f);
    EXPECT_FLOAT_EQ(s.font->advances[66], 7.0f);
    EXPECT_FLOAT_EQ(s.font->lineHeight, 16.0f);
    // The advance of 12 plus the spacing of 2.
    EXPECT_EQ(s.font->CharWidth('A'), 14);
    // A second request loads nothing again.
    s.f.data->GetFont(0);
    EXPECT_EQ(s.font->loadCount, 1);
    EXPECT_EQ(s.font->image->useCount, 1);
}

TEST(Font, TheLineHeightIsTheHeightOfTheFirstGlyphFrameInIndexOrder) {
    const struct {
        int32_t aRows, bRows;
        float lineHeight;
    } cases[] = {{16, 12, 16.0f}, {12, 16, 12.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.aRows) + " then " + std::to_string(c.bRows));
        GraphicsFixture f;
        // 'B' comes first in the frame file; 'A' has the lower index.
        f.WriteLooseImage("Content/Font.bmp", 64, 16, std::vector<uint32_t>(64 * 16, 0xffffffffu), 100,
                          {{66, 20, 30, 0, c.bRows}, {65, 0, 10, 0, c.aRows}});
        writer::DataFile d;
        d.AddImage(writer::ImageRecord("Content/Font.bmp"));
        d.AddFont(writer::FontRecord(0, 0));
        Font* font = f.Start(d).GetFont(0);
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->lineHeight, c.lineHeight);
    }
}

TEST(Font, TextWidthSumsTruncatedAdvancesWithSpacingBetweenAndIsEven) {
    FontSheet s;
    EXPECT_EQ(s.font->TextWidth("AB"), 22);  // 12 + 2 + 7 + 2 - 2 = 21, made even
    EXPECT_EQ(s.font->TextWidth("A"), 12);
    // With no glyph to add, one spacing is still taken off: 0 - 2 = -2, so the width can be
    // negative.
    EXPECT_EQ(s.font->TextWidth(""), -2);
    s.font->advances[65] = 12.9f;
    s.font->advances[66] = 7.9f;
    // Each advance loses its fraction before the sum: 12 + 2 + 7 = 21, and the odd total goes up
    // to 22.
    EXPECT_EQ(s.font->TextWidth("AB"), 22);
    // Glyphs the font lacks add nothing.
    EXPECT_EQ(s.font->TextWidth("A\x80" "C" "\x7f"), 12);
}

TEST(Font, DrawTextPlacesGlyphsFromTheTopLeftWithAFractionalPen) {
    FontSheet s;
    s.font->advances[65] = 12.9f;
    s.f.script().quads.clear();
    s.font->DrawText(100, 50, "ACB", nullptr);
    ASSERT_EQ(s.f.script().quads.size(), 2u);
    // Corner 0 is the bottom left and corner 3 the top right; y is the screen row negated.
    const DrawnQuad& a = s.f.script().quads[0];
    EXPECT_FLOAT_EQ(a.x[0], 100.0f);
    EXPECT_FLOAT_EQ(a.y[0], -66.0f);  // screen rows 50 to 66
    EXPECT_FLOAT_EQ(a.x[3], 112.9f);
    EXPECT_FLOAT_EQ(a.y[3], -50.0f);
    const DrawnQuad& b = s.f.script().quads[1];
    EXPECT_FLOAT_EQ(b.x[0], 114.9f);  // 100 + 12.9 + 2; 'C' has no glyph
    EXPECT_FLOAT_EQ(b.x[1], 121.9f);
}

TEST(Font, HasGlyphOnlyForCodesWithAFrame) {
    FontSheet s;
    // Where char is signed, 0x80 and 0xff arrive as -128 and -1 and must not be used as an index;
    // 'd' is 100, the first code past the 100 slots.
    struct Case {
        char c;
        bool want;
    } cases[] = {{'A', true}, {'B', true}, {'C', false}, {'\0', false}, {static_cast<char>(0x80), false},
                 {static_cast<char>(0xff), false}, {'d', false} /* 100 and beyond */};
    for (const Case& c : cases) EXPECT_EQ(s.font->HasGlyph(c.c), c.want) << static_cast<int>(c.c);
    // A missing glyph has width 0, without the spacing.
    EXPECT_EQ(s.font->CharWidth('C'), 0);
}

TEST(Font, AnImageIndexThatNamesNoImageLeavesAFontThatDrawsNothing) {
    FontSheet s(2, 7);
    ASSERT_NE(s.font, nullptr);
    EXPECT_EQ(s.font->image, nullptr);
    EXPECT_NE(s.f.content.read(s.f.data->consolePath).find("Can't load Image with index[7]"), std::string::npos);
    s.f.script().quads.clear();
    s.font->DrawText(0, 0, "AB", nullptr);
    EXPECT_TRUE(s.f.script().quads.empty());
    EXPECT_FALSE(s.font->HasGlyph('A'));
}

TEST(Font, AFontRecordCutByTheEndOfTheFileIsCorrupt) {
    GraphicsFixture f;
    writer::DataFile d;
    d.AddFont(writer::FontRecord(0, 2));
    Data& data = f.Start(d);
    // The font's block at the very end of a file that stops after the image index.
    writer::WriteFile(f.content.path("Content/Cut.mwx"), writer::Bytes().i32(0).data);
    // Redirected only after Start has read the valid file, so that GetFont meets the cut one: its
    // four bytes give the image index, and the spacing lies past the end.
    data.dataPath = "Content/Cut.mwx";
    data.fonts[0]->blockOffset = 0;
    EXPECT_EXIT(data.GetFont(0), ::testing::ExitedWithCode(1), "Corrupt file \\[Content/Cut.mwx\\]");
}

}  // namespace
