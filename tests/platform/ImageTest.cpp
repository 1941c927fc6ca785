/*
 * Checks how images become textures from three sources: loose BMPs with a frame file beside them,
 * packed pairs of JPEGs, and single JPEG pictures. Most tests write the files, start a registry on
 * them, load the image and compare the recorded texture's texels and frame coordinates with values
 * worked out by hand. In all three, texture row 0 is the bottom row of the picture. Bad input must
 * end the process with exit code 1 and name the file, so those loads run as death tests, in a
 * child process whose changes to an image don't reach the parent. The last tests follow textures
 * through device loss, replacement and failure.
 */
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Data.h"
#include "support/GraphicsFixture.h"
#include "writer/Bmp.h"
#include "writer/Image.h"
#include "writer/Jpeg.h"

namespace {

using writer::Frame;

// ARGB of a test texel: every one distinct.
uint32_t texelValue(int x, int y) { return 0x80000000u | (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) << 8) | 0x11u; }

// Row y = 0 comes first, so pixel (x, y) sits at index y * w + x, the order in which a bottom-up
// BMP stores its rows.
std::vector<uint32_t> distinctPixels(int w, int h) {
    std::vector<uint32_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.push_back(texelValue(x, y));
    return p;
}

// An image record per path; returns the registry with every image in use.
Data& startWithImages(GraphicsFixture& f, const std::vector<std::string>& files, const writer::Pack* pack = nullptr,
                      const std::string& packFile = "") {
    writer::DataFile d;
    for (const std::string& file : files) d.AddImage(writer::ImageRecord(file, packFile));
    Data& data = f.Start(d, pack);
    // The request puts the image in use but makes no texture; a test calls Load itself when it
    // wants one.
    for (size_t i = 0; i < files.size(); ++i) data.GetImage(static_cast<int32_t>(i));
    return data;
}

// JPEG is lossy, so colours are compared byte by byte, alpha included. With a tolerance of 2,
// 0x80ff0000 matches 0x80fd0000 but not 0x80fc0000.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xff), cb = static_cast<int>((b >> shift) & 0xff);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

TEST(Image, LooseBmpTexelsAreTheStoredRowsBottomUp) {
    GraphicsFixture f;
    // Stored rows: the first is the picture's bottom row.
    f.WriteLooseImage("Content/Tiny.bmp", 2, 2, {0xff0000ffu, 0x8000ff00u, 0x40ff0000u, 0x00ffffffu}, 1,
                      {{0, 0, 1, 0, 1}});
    Data& data = startWithImages(f, {"Content/Tiny.bmp"});
    Image* image = data.images[0].get();
    image->Load();
    RecordingTexture* t = GraphicsFixture::TextureOf(image);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(image->texWidth, 2);
    EXPECT_EQ(image->texHeight, 2);
    // The first stored pixel lands at texel (0, 0), so a bottom-up file is copied without turning
    // its rows over.
    EXPECT_EQ(t->texel(0, 0), 0xff0000ffu);
    EXPECT_EQ(t->texel(1, 0), 0x8000ff00u);
    EXPECT_EQ(t->texel(0, 1), 0x40ff0000u);
    EXPECT_EQ(t->texel(1, 1), 0x00ffffffu);
    EXPECT_NE(image->vertexBuffer, nullptr);
    EXPECT_TRUE(image->textureLoaded);
}

TEST(Image, ATopDownBmpGivesTheSameTextureAsItsBottomUpForm) {
    GraphicsFixture f;
    std::vector<uint32_t> bottomUp = distinctPixels(3, 4);
    std::vector<uint32_t> topDown;
    // Writes the same picture with its rows in reverse: stored row 0 is y = 3 and stored row 3 is
    // y = 0. The loader has to turn them back for the texels below to match.
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 3; ++x) topDown.push_back(bottomUp[static_cast<size_t>(y * 3 + x)]);
    writer::WriteFile(f.content.path("Content/Down.bmp"), writer::Bmp(3, 4, topDown, true).data);
    // An empty frame table is enough, but the file itself must exist, or Load would stop with an
    // error.
    writer::WriteFile(f.content.path("Content/Down.dat"), writer::FrameFile(0, {}).data);
    Data& data = startWithImages(f, {"Content/Down.bmp"});
    data.images[0]->Load();
    RecordingTexture* t = GraphicsFixture::TextureOf(data.images[0].get());
    ASSERT_NE(t, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(t->texel(x, y), texelValue(x, y)) << x << "," << y;
}

TEST(Image, FrameRectanglesBecomeTexelCentredCoordinatesAndEmptySlotsStayEmpty) {
    GraphicsFixture f;
    f.WriteLooseImage("Content/Sheet.bmp", 64, 32, distinctPixels(64, 32), 10,
                      {{0, 0, 31, 0, 15}, {5, 32, 63, 16, 31}, {10, 1, 2, 3, 4}, {-1, 1, 2, 3, 4}});
    Data& data = startWithImages(f, {"Content/Sheet.bmp"});
    Image* image = data.images[0].get();
    image->Load();
    ASSERT_EQ(image->uvCount(), 10);
    const UV* a = image->Frame(0);
    ASSERT_NE(a, nullptr);
    // Frame edges are moved to texel centres: left is (0 + 0.5) / 64 and right is (31 + 0.5) / 64,
    // since the right column, 31, belongs to the frame.
    EXPECT_FLOAT_EQ(a->left, 0.5f / 64);
    EXPECT_FLOAT_EQ(a->right, 31.5f / 64);
    // The picture's top row is the texture's last, so v is counted from 1 downwards: row 0 gives 1
    // - 0.5 / 32 and row 15 gives 1 - 15.5 / 32.
    EXPECT_FLOAT_EQ(a->top, 1.0f - 0.5f / 32);
    EXPECT_FLOAT_EQ(a->bottom, 1.0f - 15.5f / 32);
    ASSERT_NE(image->Frame(5), nullptr);
    // Slots that the frame file doesn't mention give null, just as indexes outside the table do,
    // so a caller has one check for both.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(image->Frame(i), nullptr) << i;
    EXPECT_EQ(image->Frame(10), nullptr);  // the entries outside the table were skipped
    EXPECT_EQ(image->Frame(-1), nullptr);
}

TEST(Image, LoadReadsOnceReloadReadsAgainAndRequestAloneMakesNoTexture) {
    GraphicsFixture f;
    f.WriteLooseImage("Content/A.bmp", 2, 1, {1, 2}, 2, {{0, 0, 1, 0, 1}});
    Data& data = startWithImages(f, {"Content/A.bmp"});
    Image* image = data.images[0].get();
    EXPECT_EQ(f.script().count("CreateTexture 2x1"), 0);
    EXPECT_EQ(image->texture, nullptr);

    image->Load();
    // The second call finds the texture loaded and does nothing, which is why one creation is
    // counted.
    image->Load();
    EXPECT_EQ(f.script().count("CreateTexture 2x1"), 1);

    // The frame file changes: a reload replaces the table.
    writer::WriteFile(f.content.path("Content/A.dat"), writer::FrameFile(3, {{2, 0, 1, 0, 1}}).data);
    image->Reload();
    EXPECT_EQ(f.script().count("CreateTexture 2x1"), 2);
    // Two textures were made and one is alive, so the reload let go of the old one.
    EXPECT_EQ(f.script().texturesAlive, 1);
    EXPECT_EQ(image->uvCount(), 3);
    // Slot 0 was filled by the first table. It is empty now because the reload replaces the whole
    // table instead of merging the new entries into it.
    EXPECT_EQ(image->Frame(0), nullptr);
    EXPECT_NE(image->Frame(2), nullptr);
}

TEST(Image, MissingFilesAreNotFound) {
    GraphicsFixture f;
    // The BMP is valid and only its frame file is absent, so the second case shows that the error
    // names the .dat file and not the picture.
    writer::WriteFile(f.content.path("Content/NoFrames.bmp"), writer::Bmp(1, 1, {0}).data);
    Data& data = startWithImages(f, {"Content/Missing.bmp", "Content/NoFrames.bmp"});
    EXPECT_EXIT(data.images[0]->Load(), ::testing::ExitedWithCode(1), "File not found \\[Content/Missing.bmp\\]");
    EXPECT_EXIT(data.images[1]->Load(), ::testing::ExitedWithCode(1), "File not found \\[Content/NoFrames.dat\\]");
}

TEST(Image, MalformedBmpsAndFrameFilesAreCorrupt) {
    GraphicsFixture f;
    auto bmp = [](int32_t w, int32_t h, uint16_t bits = 32) {
        return writer::Bmp(w, h, std::vector<uint32_t>(static_cast<size_t>(std::abs(w * h)), 0), false, bits);
    };
    // Overwrites a little-endian 32-bit header field on a copy, leaving the original good. In a
    // BMP the pixel offset is at byte 10, the width at 18 and the height at 22.
    auto setU32 = [](writer::Bytes b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.data[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    writer::Bytes good = bmp(2, 2);
    writer::Bytes truncated = good;
    // A single missing byte of pixel data must be enough to refuse the file.
    truncated.data.resize(good.size() - 1);
    writer::Bytes header = good;
    // Byte 20 falls in the middle of the width field, so the header can't be read whole.
    header.data.resize(20);
    writer::Bytes goodFrames = writer::FrameFile(1, {{0, 0, 1, 0, 1}});
    writer::Bytes shortEntries = goodFrames;
    // The table still announces one entry, but the last four bytes of that entry are gone.
    shortEntries.data.resize(goodFrames.size() - 4);
    // Each case pairs one bad file with a good partner, so the failure can come from one side
    // only. The most negative height is special because a 32-bit integer can't hold its negation,
    // which a reader of top-down files would need.
    struct Case {
        const char* name;
        writer::Bytes image;
        writer::Bytes frames;
    } cases[] = {
        {"24 bits per pixel", bmp(2, 2, 24), goodFrames},
        {"zero width", setU32(good, 18, 0), goodFrames},
        {"zero height", setU32(good, 22, 0), goodFrames},
        {"negative width", setU32(good, 18, static_cast<uint32_t>(-2)), goodFrames},
        {"wider than the device", setU32(good, 18, 5000), goodFrames},
        {"most negative height", setU32(good, 22, 0x80000000u), goodFrames},
        {"pixels past the end", truncated, goodFrames},
        {"pixel offset past the end", setU32(good, 10, 0x7fffffffu), goodFrames},
        {"header cut short", header, goodFrames},
        {"frame file of two bytes", good, writer::Bytes().u8(1).u8(2)},
        {"negative frame slots", good, writer::FrameFile(-1, {})},
        {"too many frame slots", good, writer::FrameFile(Image::kMaxFrames + 1, {})},
        {"entries past the end", good, shortEntries},
        {"entry count past the end", good, writer::Bytes().u8(0).u8(0).u8(0).i32(1).i32(1000)},
    };
    std::vector<std::string> files;
    // Every case gets its own path and its own image record, so that index i means the same case
    // in cases, files and data.images.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        std::string path = "Content/Bad" + std::to_string(i) + ".bmp";
        writer::WriteFile(f.content.path(path), cases[i].image.data);
        writer::WriteFile(f.content.path(writer::FramePath(path)), cases[i].frames.data);
        files.push_back(path);
    }
    Data& data = startWithImages(f, files);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The first nine cases damage the BMP and the rest the frame file, and the message must
        // name the damaged one. A new BMP case has to go before the frame cases and raise this 9.
        std::string file = i < 9 ? files[i] : writer::FramePath(files[i]);
        EXPECT_EXIT(data.images[i]->Load(), ::testing::ExitedWithCode(1), "Corrupt file \\[" + file + "\\]");
    }
}

// A 16 x 8 colour picture: its top-left 8 x 8 block red, the rest blue; its
// alpha picture 128 on the left block and 255 on the right.
writer::Bytes redBluePacked(int32_t alphaWidth = 16) {
    // The alpha width can differ from the colour width of 16, which gives the malformed test a
    // pair whose sizes disagree.
    std::vector<uint8_t> colour, alpha;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool left = x < 8;
            colour.insert(colour.end(), {static_cast<uint8_t>(left ? 255 : 0), 0, static_cast<uint8_t>(left ? 0 : 255)});
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < alphaWidth; ++x) {
            uint8_t a = x < 8 ? 128 : 255;
            // Only the first channel carries the alpha value. The 7s in the other two would pull
            // the result far from 128 or 255 if the loader mixed the channels.
            alpha.insert(alpha.end(), {a, 7, 7});
        }
    // Slot 0 stays empty and slot 1 ends at x = 16, one past the last column.
    return writer::PackedImage(writer::Jpeg(16, 8, colour), writer::FrameTable(2, {{1, 0, 16, 0, 8}}),
                               writer::Jpeg(alphaWidth, 8, alpha));
}

TEST(Image, PackedImageTakesColourFromOneJpegAndAlphaFromTheOther) {
    GraphicsFixture f;
    writer::Pack pack;
    pack.Add(0, redBluePacked());
    // The BMP named here is never written: an image found in the pack takes its pixels and frames
    // from there.
    Data& data = startWithImages(f, {"Content/Unused.bmp"}, &pack, writer::kGraphicsPack);
    Image* image = data.images[0].get();
    ASSERT_TRUE(image->inPack);
    image->Load();
    RecordingTexture* t = GraphicsFixture::TextureOf(image);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(image->texWidth, 16);
    EXPECT_EQ(image->texHeight, 8);
    // The picture's top-left pixel is the texture's last row, first column.
    uint32_t topLeft = t->texel(0, 7);
    // The same texel as raw bytes, for the failure message: row 7 of 16 texels at 4 bytes each
    // starts at byte 448.
    const uint8_t* bytes = &t->texels[(7 * 16 + 0) * 4];
    EXPECT_TRUE(near(topLeft, 0x80ff0000u, 2)) << std::hex << topLeft << " bytes " << int(bytes[0]) << ","
                                               << int(bytes[1]) << "," << int(bytes[2]) << "," << int(bytes[3]);
    // The bottom-right pixel: blue from the colour JPEG, 255 from the alpha JPEG.
    EXPECT_TRUE(near(t->texel(15, 0), 0xff0000ffu, 2)) << std::hex << t->texel(15, 0);
    ASSERT_EQ(image->uvCount(), 2);
    ASSERT_NE(image->Frame(1), nullptr);
    // The frame's right edge isn't clamped to the texture: (16 + 0.5) / 16 is a little over 1.
    EXPECT_FLOAT_EQ(image->Frame(1)->right, 16.5f / 16);
}

TEST(Image, AGreyPackedJpegIsReadAsRgb) {
    GraphicsFixture f;
    // One byte per pixel. The value 200 is 0xc8, and as the same data serves as colour and alpha,
    // all four channels of the texel should come out as 0xc8.
    std::vector<uint8_t> grey(4 * 4, 200);
    writer::Pack pack;
    pack.Add(0, writer::PackedImage(writer::Jpeg(4, 4, grey, 1), writer::FrameTable(0, {}),
                                    writer::Jpeg(4, 4, grey, 1)));
    Data& data = startWithImages(f, {"x.bmp"}, &pack, writer::kGraphicsPack);
    data.images[0]->Load();
    RecordingTexture* t = GraphicsFixture::TextureOf(data.images[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(near(t->texel(2, 2), 0xc8c8c8c8u, 2)) << std::hex << t->texel(2, 2);
}

TEST(Image, MalformedPackedImagesAreCorrupt) {
    GraphicsFixture f;
    writer::Bytes good = redBluePacked();
    writer::Bytes cutAlpha = good;
    // The alpha JPEG is last in the block, so cutting 40 bytes from the end shortens it and leaves
    // the colour and the frames whole.
    cutAlpha.data.resize(good.size() - 40);
    writer::Bytes garbage = good;
    // The first four bytes hold the size of the colour JPEG. They are kept, so the reader gets as
    // far as data that isn't a JPEG.
    for (size_t i = 4; i < 40; ++i) garbage.data[i] = 0x5a;
    writer::Bytes hugeSize = good;
    // The top byte of that little-endian size, which now claims at least 0x7f000000 bytes.
    hugeSize.data[3] = 0x7f;
    std::vector<writer::Bytes> cases = {redBluePacked(8), cutAlpha, garbage, hugeSize,
                                        writer::PackedImage(writer::SolidJpeg(4, 4, 1, 2, 3), writer::FrameTable(1, {}), {})};
    const char* names[] = {"alpha of another size", "alpha cut short", "colour not a JPEG", "colour size past the end",
                           "no alpha"};
    writer::Pack pack;
    std::vector<std::string> files;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Pack entry i belongs to image record i. The shared name x.bmp doesn't matter, because
        // the image is found in the pack by its index.
        pack.Add(static_cast<int32_t>(i), cases[i]);
        files.push_back("x.bmp");
    }
    Data& data = startWithImages(f, files, &pack, writer::kGraphicsPack);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EXIT(data.images[i]->Load(), ::testing::ExitedWithCode(1), "Corrupt file \\[Content/Graphics.mwx\\]");
    }
}

TEST(Image, A640By480PictureFillsTheBottomRightOfItsTexture) {
    GraphicsFixture f;
    std::vector<uint8_t> rgb;
    // Red tells left from right and blue tells top from bottom, so each quarter has its own colour
    // and a flipped or mirrored picture would fail.
    for (int r = 0; r < 480; ++r)
        for (int c = 0; c < 640; ++c) rgb.insert(rgb.end(), {static_cast<uint8_t>(c < 320 ? 250 : 10), 10, static_cast<uint8_t>(r < 240 ? 250 : 10)});
    writer::WriteFile(f.content.path("Content/Logo_1.mwx"), writer::Jpeg(640, 480, rgb));
    Image picture;
    picture.LoadPicture("Content/Logo_1.mwx");
    RecordingTexture* t = GraphicsFixture::TextureOf(&picture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 1024);
    EXPECT_EQ(t->Height(), 1024);
    EXPECT_EQ(picture.file, "Content/Logo_1.mwx");
    EXPECT_TRUE(picture.loaded);
    EXPECT_TRUE(picture.textureLoaded);
    ASSERT_EQ(picture.uvCount(), 1);
    // The picture is pushed to the right and bottom edges: it starts at column 1024 - 640 = 384,
    // and 384 / 1024 is 0.375. Its 480 rows reach up to 480 / 1024 = 0.46875. Unlike sheet frames,
    // these edges have no half-texel shift.
    EXPECT_FLOAT_EQ(picture.Frame(0)->left, 0.375f);
    EXPECT_FLOAT_EQ(picture.Frame(0)->right, 1.0f);
    EXPECT_FLOAT_EQ(picture.Frame(0)->top, 0.46875f);
    EXPECT_FLOAT_EQ(picture.Frame(0)->bottom, 0.0f);
    // Texture row 0 is the picture's bottom row; its left edge is column 384.
    EXPECT_TRUE(near(t->texel(384, 0), 0xfffa0a0au, 3)) << std::hex << t->texel(384, 0);  // bottom-left
    // Column 384 + 639 and row 480 - 1, the far corner of the picture.
    EXPECT_TRUE(near(t->texel(1023, 479), 0xff0a0afau, 3)) << std::hex << t->texel(1023, 479);  // top-right
    // One texel left of the picture and one row above it: what the picture doesn't cover stays
    // fully transparent.
    EXPECT_EQ(t->texel(383, 0), 0u);
    EXPECT_EQ(t->texel(384, 480), 0u);
}

// However large, a picture keeps its top-left 1024 x 1024 at most.
TEST(Image, APictureLargerThanItsTextureIsCut) {
    GraphicsFixture f;
    // A side longer than 1024 fills the texture from edge to edge, while the short side keeps its
    // size: 8 columns start at 1016 / 1024. Both directions are covered.
    const struct {
        int32_t width, height;
        float left, top;
    } cases[] = {{1100, 16, 0.0f, 16.0f / 1024}, {4097, 8, 0.0f, 8.0f / 1024}, {9000, 4, 0.0f, 4.0f / 1024},
                 {8, 5000, 1.0f - 8.0f / 1024, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        writer::WriteFile(f.content.path("Content/Logo_2.mwx"), writer::SolidJpeg(c.width, c.height, 200, 100, 50));
        Image picture;
        picture.LoadPicture("Content/Logo_2.mwx");
        ASSERT_EQ(picture.uvCount(), 1);
        EXPECT_FLOAT_EQ(picture.Frame(0)->left, c.left);
        EXPECT_FLOAT_EQ(picture.Frame(0)->top, c.top);
        RecordingTexture* t = GraphicsFixture::TextureOf(&picture);
        ASSERT_NE(t, nullptr);
        // This corner is covered by the picture whatever its size; 200, 100, 50 is c8, 64, 32 in
        // hexadecimal.
        EXPECT_TRUE(near(t->texel(1023, 0), 0xffc86432u, 3));
    }
}

TEST(Image, ABrokenPictureIsCorrupt) {
    GraphicsFixture f;
    std::vector<uint8_t> jpeg = writer::SolidJpeg(32, 32, 1, 2, 3);
    // The header survives and the image data stops early. The decoder would fill in the rest, so a
    // cut file has to be refused explicitly.
    jpeg.resize(jpeg.size() / 2);
    writer::WriteFile(f.content.path("Content/Logo_3.mwx"), jpeg);
    Image picture;
    EXPECT_EXIT(picture.LoadPicture("Content/Logo_3.mwx"), ::testing::ExitedWithCode(1),
                "Corrupt file \\[Content/Logo_3.mwx\\]");
}

TEST(Image, JpegHeadersClaimingHugePicturesAreCorruptWithoutAHugeAllocation) {
    GraphicsFixture f;
    struct Case {
        const char* name;
        bool progressive;
    } cases[] = {{"baseline", false}, {"progressive", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> small(16 * 16 * 3, 90);
        // Only the size in the header is changed. At three bytes a pixel, 60000 x 60000 would need
        // 10.8 billion bytes, so the refusal must come before memory is set aside for the pixels.
        std::vector<uint8_t> huge = writer::WithJpegSize(writer::Jpeg(16, 16, small, 3, 90, c.progressive), 60000, 60000);
        writer::WriteFile(f.content.path("Content/Logo_9.mwx"), huge);
        Image picture;
        EXPECT_EXIT(picture.LoadPicture("Content/Logo_9.mwx"), ::testing::ExitedWithCode(1),
                    "Corrupt file \\[Content/Logo_9.mwx\\]");
        Image packed;
        // Filled in by hand in place of a registry record, so that Load goes straight to reading
        // the packed block from this file.
        packed.loaded = true;
        packed.inPack = true;
        packed.packFile = "Content/Huge.mwx";
        // The same JPEG serves as colour and alpha, so a difference in size can't be the cause of
        // the refusal.
        writer::WriteFile(f.content.path(packed.packFile),
                          writer::PackedImage(huge, writer::FrameTable(0, {}), huge).data);
        EXPECT_EXIT(packed.Load(), ::testing::ExitedWithCode(1), "Corrupt file \\[Content/Huge.mwx\\]");
    }
}

// Loads a packed image whose colour and alpha are the same JPEG.
void loadPackedPair(GraphicsFixture& f, const std::vector<uint8_t>& jpeg) {
    Image packed;
    packed.loaded = true;
    packed.inPack = true;
    packed.packFile = "Content/Pair.mwx";
    writer::WriteFile(f.content.path(packed.packFile), writer::PackedImage(jpeg, writer::FrameTable(0, {}), jpeg).data);
    packed.Load();
}

// The JPEG without its first scan (the DC one of a progressive picture).
std::vector<uint8_t> withoutFirstScan(std::vector<uint8_t> jpeg) {
    // Looks for the start-of-scan marker, FF DA. The search has no end check, so the input must
    // contain a scan.
    size_t start = 0;
    while (!(jpeg[start] == 0xFF && jpeg[start + 1] == 0xDA)) ++start;
    // Steps over the marker itself, or the search for the next one would stop on it at once.
    // Stuffed FF 00 pairs and the restart markers FF D0 to FF D7 belong to the scan and are passed
    // over.
    size_t end = start + 2;
    // The scan's data ends at the next marker that is not a stuffed byte.
    while (!(jpeg[end] == 0xFF && jpeg[end + 1] != 0x00 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7))) ++end;
    // Removes the scan's header and data together, so the file stays well formed and only the DC
    // values are absent.
    jpeg.erase(jpeg.begin() + static_cast<std::ptrdiff_t>(start), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    return jpeg;
}

TEST(Image, JpegsWhoseDataCannotHoldTheirPictureAreCorrupt) {
    GraphicsFixture f;
    // Raised above 4096 so that the device's limit isn't what refuses these pictures.
    f.script().maxTextureSize = 16384;
    const std::vector<uint8_t> small(16 * 16, 90);
    const std::vector<uint8_t> flat(4096 * 4096, 90);
    struct Case {
        const char* name;
        std::vector<uint8_t> jpeg;
    } cases[] = {
        // The library makes up what a scan lacks, so these few bytes would
        // decode a 4096 x 4096 picture each.
        {"baseline data of 16 x 16", writer::WithJpegSize(writer::Jpeg(16, 16, small, 1), 4096, 4096)},
        {"progressive data of 16 x 16", writer::WithJpegSize(writer::Jpeg(16, 16, small, 1, 90, true), 4096, 4096)},
        {"arithmetic-coded data of 16 x 16",
         writer::WithJpegSize(writer::Jpeg(16, 16, small, 1, 90, false, true), 4096, 4096)},
        {"AC scans with no DC scan", withoutFirstScan(writer::ProgressiveJpeg(4096, 4096, flat, 8))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the premise of the test: each file is under 2048 bytes while its header claims
        // 16,777,216 pixels.
        ASSERT_LT(c.jpeg.size(), 2048u);
        EXPECT_EXIT(loadPackedPair(f, c.jpeg), ::testing::ExitedWithCode(1), "Corrupt file \\[Content/Pair.mwx\\]");
    }
}

TEST(Image, AJpegOverThePixelBudgetIsCorruptWhateverTheDeviceHolds) {
    GraphicsFixture f;
    f.script().maxTextureSize = 16384;
    // Both sides within the device's limit, one row of pixels over the budget.
    const int32_t wide = 16384, rows = static_cast<int32_t>(Image::kMaxDecodedPixels / wide) + 1;
    // The product is taken as size_t. This JPEG is honest, holding data for all of its pixels, so
    // the budget alone refuses it.
    std::vector<uint8_t> over = writer::Jpeg(wide, rows, std::vector<uint8_t>(static_cast<size_t>(wide) * rows, 90), 1);
    EXPECT_EXIT(loadPackedPair(f, over), ::testing::ExitedWithCode(1), "Corrupt file \\[Content/Pair.mwx\\]");
    // A picture decoded whole (of several scans) may take all of the budget.
    writer::WriteFile(f.content.path("Content/Logo_4.mwx"),
                      writer::ProgressiveJpeg(4096, 4096, std::vector<uint8_t>(4096 * 4096, 90), 10));
    Image picture;
    picture.LoadPicture("Content/Logo_4.mwx");
    // Decoded whole and then cut to 1024 x 1024, the picture fills its texture, so its frame
    // starts at the left edge and reaches the top.
    EXPECT_FLOAT_EQ(picture.Frame(0)->left, 0.0f);
    EXPECT_FLOAT_EQ(picture.Frame(0)->top, 1.0f);
}

TEST(Image, AProgressiveJpegOfMoreScansThanTheLimitIsCorrupt) {
    GraphicsFixture f;
    std::vector<uint8_t> grey(16 * 16);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 7);
    // Exactly the limit must still load; the file written below has one scan more and must not.
    writer::WriteFile(f.content.path("Content/Logo_5.mwx"), writer::ProgressiveJpeg(16, 16, grey, Image::kMaxScans));
    Image atLimit;
    atLimit.LoadPicture("Content/Logo_5.mwx");
    EXPECT_NE(GraphicsFixture::TextureOf(&atLimit), nullptr);
    writer::WriteFile(f.content.path("Content/Logo_6.mwx"),
                      writer::ProgressiveJpeg(16, 16, grey, Image::kMaxScans + 1));
    Image over;
    EXPECT_EXIT(over.LoadPicture("Content/Logo_6.mwx"), ::testing::ExitedWithCode(1),
                "Corrupt file \\[Content/Logo_6.mwx\\]");
}

TEST(Image, ADeviceResetRebuildsTheImagesInUseAndThePicture) {
    GraphicsFixture f;
    f.WriteLooseImage("Content/A.bmp", 2, 1, {1, 2}, 1, {{0, 0, 1, 0, 1}});
    f.WriteLooseImage("Content/B.bmp", 1, 1, {3}, 1, {{0, 0, 1, 0, 1}});
    f.WriteLooseImage("Content/C.bmp", 3, 1, {4, 5, 6}, 1, {{0, 0, 1, 0, 1}});
    writer::WriteFile(f.content.path("Content/Logo_1.mwx"), writer::SolidJpeg(8, 8, 9, 9, 9));
    writer::DataFile d;
    d.AddImage(writer::ImageRecord("Content/A.bmp"));
    d.AddImage(writer::ImageRecord("Content/B.bmp"));
    d.AddImage(writer::ImageRecord("Content/C.bmp"));
    Data& data = f.Start(d);
    Image* used = data.GetImage(0);
    used->Load();
    // Taken from the table directly and not through GetImage, so it has a texture while its use
    // count stays at zero.
    Image* idle = data.images[1].get();  // loaded but not in use
    idle->Load();
    Image* waiting = data.GetImage(2);  // in use, not loaded yet
    Image picture;
    picture.LoadPicture("Content/Logo_1.mwx");
    // The reset reaches the picture only through this pointer, as the picture has no record in the
    // registry.
    data.picture = &picture;
    // Drops the calls made while loading, so that the list compared below holds the reset's work
    // alone.
    f.script().calls.clear();

    // Each BeginFrame takes the next state. A lost device can only be waited for, so the first
    // call does nothing; the second resets it, yet still reports that no frame was begun.
    f.script().states = {DeviceState::Lost, DeviceState::CanBeReset};
    EXPECT_FALSE(f.window->BeginFrame());
    EXPECT_EQ(f.script().joined(), "");
    EXPECT_FALSE(f.window->BeginFrame());
    // The order is the images by index, then the picture. The 1x1 texture of the idle image is
    // missing from the list because only images in use are rebuilt.
    EXPECT_EQ(f.script().joined(), "Reset, CreateTexture 2x1, CreateQuadBuffer, CreateTexture 3x1, CreateQuadBuffer, "
                                   "CreateTexture 1024x1024, CreateQuadBuffer");
    EXPECT_NE(used->texture, nullptr);
    EXPECT_TRUE(waiting->textureLoaded);  // the reset loads what was only requested
    EXPECT_NE(picture.texture, nullptr);
    // The three rebuilt textures plus the idle image's own, which the reset left alone.
    EXPECT_EQ(f.script().texturesAlive, 4);
    EXPECT_TRUE(f.window->BeginFrame());
    // The picture is a local destroyed before the fixture, so the registry mustn't keep pointing
    // at it.
    data.picture = nullptr;
}

TEST(Image, ImagesFollowANewDeviceAfterAFullScreenSwitch) {
    GraphicsFixture f;
    f.WriteLooseImage("Content/A.bmp", 2, 1, {1, 2}, 1, {{0, 0, 1, 0, 1}});
    Data& data = startWithImages(f, {"Content/A.bmp"});
    Image* image = data.images[0].get();
    image->Load();
    f.window->SetFullscreen(true);
    // The switch makes a second device instead of resetting the first. A texture belongs to the
    // device that made it, so the image needs a new one, and the count of one alive shows that the
    // old one was released.
    EXPECT_EQ(f.script().devicesCreated, 2);
    EXPECT_EQ(f.script().texturesAlive, 1);
    EXPECT_NE(image->texture, nullptr);
}

TEST(Image, ATextureTheDeviceCannotMakeLeavesTheImageDrawingNothing) {
    GraphicsFixture f;
    f.WriteLooseImage("Content/A.bmp", 2, 1, {1, 2}, 1, {{0, 0, 1, 0, 1}});
    Data& data = startWithImages(f, {"Content/A.bmp"});
    // Set after the start and before Load, so the image's texture is the creation that fails.
    f.script().failing = {"CreateTexture"};
    Image* image = data.images[0].get();
    image->Load();
    // The flag says that loading was carried out, not that a texture exists. Code that uses the
    // texture has to check the pointer as well, as Draw must do here.
    EXPECT_TRUE(image->textureLoaded);
    EXPECT_EQ(image->texture, nullptr);
    image->Draw(0, 0, 0, 2, 1, nullptr, false, false);
    EXPECT_TRUE(f.script().quads.empty());
}

}  // namespace
