/*
 * Checks that releasing and then restoring the images loads an image that was requested but had no
 * texture yet, and leaves an image nobody asked for unloaded.
 */
#include <gtest/gtest.h>

#include "core/Data.h"
#include "platform/Image.h"
#include "support/GraphicsFixture.h"
#include "writer/Image.h"

namespace {

TEST(DataReset, RestoreGivesEveryImageInUseATextureEvenOneNeverLoaded) {
    GraphicsFixture f;
    f.WriteLooseImage("Content/A.bmp", 2, 1, {1, 2}, 1, {{0, 0, 1, 0, 1}});
    f.WriteLooseImage("Content/B.bmp", 1, 1, {3}, 1, {{0, 0, 1, 0, 1}});
    writer::DataFile d;
    d.AddImage(writer::ImageRecord("Content/A.bmp"));
    d.AddAbsent(writer::Table::Image);
    d.AddImage(writer::ImageRecord("Content/B.bmp"));
    Data& data = f.Start(d);

    // GetImage raises the use count without loading, so this image is in use while its texture is
    // null.
    Image* requested = data.GetImage(0);  // counted, never loaded
    Image* idle = data.images[2].get();   // neither requested nor loaded
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(requested->texture, nullptr);

    data.ReleaseImages();
    data.RestoreImages();
    EXPECT_NE(requested->texture, nullptr);
    EXPECT_TRUE(requested->loaded);
    EXPECT_EQ(idle->texture, nullptr);
    EXPECT_FALSE(idle->loaded);
}

}  // namespace
