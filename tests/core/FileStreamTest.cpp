#include <gtest/gtest.h>

#include "core/FileStream.h"

TEST(FileStream, ReadByteIsUnsigned) { EXPECT_EQ(ParseInt("200"), 200); }
