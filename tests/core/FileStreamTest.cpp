/*
 * Checks a binary file stream and a few text helpers against exact bytes and values. Tests that
 * open a file create a TempContent first, because the bare names given to FileStream resolve to
 * the files it writes. Expected bytes are built with writer::Bytes, then compared with what the
 * stream wrote or fed to its readers. Two kinds of failure are kept apart: plain reads that run
 * short give zero or empty and mark the stream failed, while the checked readers end the process
 * with exit code 1, which is why those cases run as death tests.
 */
#include "core/FileStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempContent.h"
#include "writer/Bytes.h"

namespace {

// Built from an iterator range, so zero bytes inside the data survive; going through a C string
// would cut the content at the first one.
std::string asString(const writer::Bytes& b) { return std::string(b.data.begin(), b.data.end()); }

std::string writeFile(const TempContent& t, const std::string& name, const writer::Bytes& b) {
    t.write(name, asString(b));
    return t.path(name);
}

TEST(FileStream, ReadersDecodeLittleEndianFields) {
    TempContent t;
    writer::Bytes b;
    // The widths add up to the size checked below: three single bytes, 2 for the u16, then four
    // 4-byte fields, so 3 + 2 + 16 = 21. The reads must follow this same order, as nothing in the
    // file marks where a field starts.
    b.u8(200).u8(0).u8(7).u16(0xBEEF).i32(-2).u32(0xFFFFFFFEu).f32(1.5f).i32(INT32_MIN);
    writeFile(t, "fields.bin", b);

    FileStream s("fields.bin", "rb");
    EXPECT_EQ(s.size, 21);
    EXPECT_EQ(s.ReadByte(), 200);  // unsigned: a 200-byte text is read whole
    EXPECT_EQ(s.ReadBool(), 0);
    // The stored byte comes back as it is, 7 rather than 1, so a caller must test for nonzero and
    // not compare with 1.
    EXPECT_EQ(s.ReadBool(), 7);
    EXPECT_EQ(s.ReadUShort(), 0xBEEF);
    EXPECT_EQ(s.ReadInt(), -2);
    EXPECT_EQ(s.ReadUInt(), 0xFFFFFFFEu);
    EXPECT_EQ(s.ReadFloat(), 1.5f);
    EXPECT_EQ(s.ReadInt(), INT32_MIN);
    EXPECT_FALSE(s.Failed());
    // Reading exactly up to the last byte does not raise end-of-file; only a read that wants more
    // does. Comparing Tell() with size is what shows that everything was consumed.
    EXPECT_FALSE(s.IsEof());
    EXPECT_EQ(s.Tell(), s.size);
}

TEST(FileStream, WritersProduceTheFieldEncodings) {
    TempContent t;
    {
        // The inner scope destroys the writing stream before the file is read back, so buffered
        // bytes have reached the file by then. The same pattern is used wherever a test writes and
        // then reads.
        FileStream s("out.bin", "wb");
        s.WriteByte(0xAB);
        s.WriteInt(-2);
        s.WriteFloat(1.5f);
        // The zero in the middle shows that WriteBytes goes by the count it is given and does not
        // stop at a terminator.
        const char raw[3] = {'x', '\0', 'y'};
        s.WriteBytes(raw, 3);
        // A text is one length byte followed by its characters, with no terminator: "hi" takes 3
        // bytes (2, 'h', 'i') and the empty text takes a single 0.
        s.WriteString("hi");
        s.WriteString("");
    }
    writer::Bytes expected;
    expected.u8(0xAB).i32(-2).f32(1.5f).raw("x\0y", 3).text("hi").text("");
    EXPECT_EQ(t.read(t.path("out.bin")), asString(expected));
}

TEST(FileStream, TextsRoundTripAtEveryLengthClass) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "a"},
        {"200 bytes (length byte above 127)", std::string(200, 'q')},
        {"255 bytes, the longest", std::string(255, 'z')},
        {"inner zero byte", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempContent t;
        {
            FileStream s("text.bin", "wb");
            s.WriteString(c.text);
        }
        std::string stored = t.read(t.path("text.bin"));
        ASSERT_EQ(stored.size(), c.text.size() + 1);
        // The cast matters where char is signed: a stored length of 200 would otherwise compare as
        // -56.
        EXPECT_EQ(static_cast<uint8_t>(stored[0]), c.text.size());
        EXPECT_EQ(stored.substr(1), c.text);

        FileStream r("text.bin", "rb");
        EXPECT_EQ(r.ReadString(), c.text);
        EXPECT_FALSE(r.Failed());
        EXPECT_EQ(r.Tell(), r.size);
    }
}

TEST(FileStream, FixedFieldsKeepTheFirst31BytesAndConsumeTheRest) {
    TempContent t;
    writer::Bytes b;
    // The field below holds 32 bytes, so 31 characters plus the terminator. The first text fits
    // exactly and the second is 9 too long. The integers after the long texts act as markers: if
    // those 9 leftover bytes were not consumed, they would be read as part of 1234.
    b.text(std::string(31, 'a')).text(std::string(40, 'b')).i32(1234);
    b.text(std::string(40, 'c')).i32(5678);
    writeFile(t, "fixed.bin", b);

    FileStream s("fixed.bin", "rb");
    char field[32];
    s.ReadStringInto(field);
    EXPECT_EQ(std::string(field), std::string(31, 'a'));
    s.ReadStringInto(field);
    EXPECT_EQ(std::string(field), std::string(31, 'b'));
    EXPECT_EQ(s.ReadInt(), 1234);
    // Scrambled texts follow the same rule: the text is cut to 31 characters, yet all 40 stored
    // bytes are passed over, so 5678 is still found.
    s.ReadScrambledStringInto(field);
    EXPECT_EQ(std::strlen(field), 31u);
    EXPECT_EQ(s.ReadInt(), 5678);
    EXPECT_FALSE(s.Failed());
}

TEST(FileStream, ScrambledTextHoldingTheConstantStoresAZeroByteAndReadsBack) {
    TempContent t;
    const char k = static_cast<char>(FileStream::kScrambleByte);
    // The text includes the scramble constant itself, the one character that turns into zero when
    // stored. Code that treated the stored bytes as a C string would lose the "cd" after it.
    const std::string text = std::string("ab") + k + "cd";
    const std::string before = text;
    {
        FileStream s("save.bin", "wb");
        s.WriteScrambledString(text);
    }
    EXPECT_EQ(text, before);  // the caller's text is left alone

    std::string stored = t.read(t.path("save.bin"));
    ASSERT_EQ(stored.size(), 6u);
    // The length byte is stored unscrambled, so a reader knows how many bytes to decode before
    // undoing anything.
    EXPECT_EQ(stored[0], 5);
    EXPECT_EQ(stored[3], '\0');  // the constant scrambles to zero, the run goes on
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(stored[i + 1], static_cast<char>(text[i] ^ k)) << i;

    std::string back;
    {
        FileStream r("save.bin", "rb");
        back = r.ReadScrambledString();
    }
    EXPECT_EQ(back, text);

    // Writing what was read reproduces the stored bytes exactly.
    {
        FileStream s("again.bin", "wb");
        s.WriteScrambledString(back);
    }
    EXPECT_EQ(t.read(t.path("again.bin")), stored);

    FileStream r("save.bin", "rb");
    char field[32];
    // Decoding has to go by the stored length here too, since the third stored character is zero.
    // Once decoded, the text holds no zero, so the C string in the field carries all five
    // characters.
    r.ReadScrambledStringInto(field);
    EXPECT_EQ(std::string(field), text);
}

TEST(FileStream, ScrambleIsItsOwnInverseAndIgnoresTerminators) {
    char bytes[4] = {'a', '\0', static_cast<char>(FileStream::kScrambleByte), 'z'};
    const std::string original(bytes, 4);
    // Scrambling is an XOR with one constant over the given number of bytes. The zero at index 1
    // becomes the constant and the constant at index 2 becomes zero; a second pass swaps both
    // back.
    FileStream::Scramble(bytes, 4);
    EXPECT_NE(std::string(bytes, 4), original);
    EXPECT_NE(bytes[1], '\0');
    FileStream::Scramble(bytes, 4);
    EXPECT_EQ(std::string(bytes, 4), original);
}

// End-of-file is the result of a read that came up short, not a statement about the position. A
// loop that tests IsEof() before its first read therefore still runs once on an empty file.
TEST(FileStream, EmptyFileHasSizeZeroAndIsEofOnlyAfterARead) {
    TempContent t;
    t.write("empty.bin", "");
    FileStream s("empty.bin", "rb");
    EXPECT_EQ(s.size, 0);
    EXPECT_FALSE(s.IsEof());
    EXPECT_EQ(s.ReadInt(), 0);
    EXPECT_TRUE(s.IsEof());
    EXPECT_TRUE(s.Failed());
}

TEST(FileStream, ReadsPastTheEndGiveZeroOrEmptyAndMarkTheStreamFailed) {
    TempContent t;
    struct Case {
        const char* name;
        std::string bytes;
        std::function<bool(FileStream&)> readGivesNothing;
    };
    // A short read gives nothing rather than a partial value: two bytes of 7 must yield 0, not
    // 0x0707. In the cut texts the length byte promises 10 characters and only 3 follow. Their
    // literals are split after \x0a because the letters "abc" are hex digits and would otherwise
    // be taken into the escape.
    const Case cases[] = {
        {"int from two bytes", "\x07\x07", [](FileStream& s) { return s.ReadInt() == 0; }},
        {"float from one byte", "\x07", [](FileStream& s) { return s.ReadFloat() == 0.0f; }},
        {"ushort from nothing", "", [](FileStream& s) { return s.ReadUShort() == 0; }},
        {"text cut short", std::string("\x0a" "abc"), [](FileStream& s) { return s.ReadString().empty(); }},
        {"fixed text cut short", std::string("\x0a" "abc"),
         [](FileStream& s) {
             // Starts out non-empty so that the check proves the failed read wrote a terminator
             // and did not just leave the field untouched.
             char f[32] = "x";
             s.ReadStringInto(f);
             return f[0] == '\0';
         }},
        {"huge block", "abc", [](FileStream& s) { return s.ReadBytes(INT32_MAX).empty(); }},
        {"block one past the end", "abc", [](FileStream& s) { return s.ReadBytes(4).empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.write("short.bin", c.bytes);
        FileStream s("short.bin", "rb");
        EXPECT_TRUE(c.readGivesNothing(s));
        EXPECT_TRUE(s.Failed());
        EXPECT_TRUE(s.IsEof());
    }
}

TEST(FileStream, ReadBytesGivesTheBlockWhenItFits) {
    TempContent t;
    t.write("b.bin", std::string("\x01\x02\x03", 3));
    FileStream s("b.bin", "rb");
    EXPECT_EQ(s.ReadBytes(3), (std::vector<uint8_t>{1, 2, 3}));
    // Asking for zero bytes at the very end is a valid request and must not mark the stream
    // failed.
    EXPECT_TRUE(s.ReadBytes(0).empty());
    EXPECT_FALSE(s.Failed());
}

TEST(FileStream, TellAndSeekFollowTheThreeOrigins) {
    TempContent t;
    t.write("s.bin", "0123456789");
    FileStream s("s.bin", "rb");
    // The second argument picks the origin: 0 counts from the start, 1 from the current position
    // and 2 from the end. So 4, then 4 + 2 = 6, and later 10 - 3 = 7, which leaves 3 bytes.
    s.Seek(4, 0);
    EXPECT_EQ(s.Tell(), 4);
    s.Seek(2, 1);
    EXPECT_EQ(s.Tell(), 6);
    EXPECT_EQ(s.ReadByte(), '6');
    s.Seek(-3, 2);
    EXPECT_EQ(s.Tell(), 7);
    EXPECT_EQ(s.Remaining(), 3);
}

TEST(FileStream, SizeIsMeasuredOnceAtOpening) {
    TempContent t;
    FileStream s("w.bin", "wb");
    EXPECT_EQ(s.size, 0);
    s.WriteInt(5);
    // The four bytes just written are not counted, so size cannot tell how much a writing stream
    // has produced.
    EXPECT_EQ(s.size, 0);
}

TEST(FileStream, SeveralStreamsOnOneFileKeepTheirOwnPositions) {
    TempContent t;
    t.write("m.bin", "abcd");
    FileStream a("m.bin", "rb");
    FileStream b("m.bin", "rb");
    // Moving one stream before reading the other would expose a shared position: the second must
    // still start at 'a' while the first goes on at 'c'.
    a.Seek(2, 0);
    EXPECT_EQ(b.ReadByte(), 'a');
    EXPECT_EQ(a.ReadByte(), 'c');
}

TEST(FileStream, FileExistsIsFalseAndSilentForMissingFilesAndFolders) {
    TempContent t;
    t.write("Content/Data/here.bin", "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FileExists("missing.bin"));
    EXPECT_FALSE(FileExists("Content/Data"));
    EXPECT_TRUE(FileExists("Content/Data/here.bin"));
    EXPECT_TRUE(FileExists("Content\\Data\\here.bin"));  // content paths may use "\"
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FileStream, BackslashPathsOpen) {
    TempContent t;
    t.write("Content/Data/Levels/one.mw", "\x05");
    FileStream s("Content\\Data\\Levels\\one.mw", "rb");
    EXPECT_EQ(s.ReadByte(), 5);
}

TEST(FileStreamDeathTest, OpeningAMissingFileOrAFolderIsFatal) {
    TempContent t;
    EXPECT_EXIT(FileStream("missing.bin", "rb"), ::testing::ExitedWithCode(1),
                "^Error: File not found \\[missing.bin\\]\n$");
    EXPECT_EXIT(FileStream("Content", "rb"), ::testing::ExitedWithCode(1), "Error: File not found \\[Content\\]");
    // Opening for writing creates a file but not its folder, and ends with the same message as a
    // missing file.
    EXPECT_EXIT(FileStream("nofolder/x.bin", "wb"), ::testing::ExitedWithCode(1),
                "Error: File not found \\[nofolder/x.bin\\]");
}

TEST(FileStream, CheckedReadersAcceptWhatTheFileHolds) {
    TempContent t;
    writer::Bytes b;
    b.i32(-5).i32(0).i32(2).u8(1).u8(2).i32(3).raw("abc", 3);
    writeFile(t, "ok.bin", b);
    FileStream s("ok.bin", "rb");
    // The argument is the record size in bytes: count times that size must fit in what is left of
    // the file. Here the count of 2 needs 2 bytes and 9 remain.
    EXPECT_EQ(s.ReadCount(1), 0);  // negative reads as an empty table
    EXPECT_EQ(s.ReadCount(1), 0);
    EXPECT_EQ(s.ReadCount(1), 2);
    s.Skip(2);
    EXPECT_EQ(s.ReadSize(), 3);  // a block ending at the end of the file
    s.Skip(3);
    EXPECT_EQ(s.Remaining(), 0);
    s.Require(true);
}

TEST(FileStream, SkipsShortAndLongLandOnTheByteAfterAndMixWithReadsAndSeeks) {
    // Short skips read through the buffer, long ones seek: both must land on
    // the same byte, across buffer refills and after a seek back.
    TempContent t;
    // The skips and single-byte reads below go as far as index 5 * kShortSkip + 4034, so the file
    // is long enough only while kShortSkip is at least 1304. Lowering it further needs a larger
    // kSize.
    constexpr int32_t kSize = 8 * FileStream::kShortSkip + 123;
    writer::Bytes b;
    // Multiplying by 7 alone would repeat every 256 bytes and hide a landing that is off by 256.
    // The second term breaks that: index 0 holds 0, index 256 holds 1.
    for (int32_t i = 0; i < kSize; ++i) b.u8(static_cast<uint8_t>(i * 7 + i / 251));
    writeFile(t, "long.bin", b);
    FileStream s("long.bin", "rb");
    const int32_t k = FileStream::kShortSkip;
    int32_t at = 0;
    // The values k - 1, k and k + 1 straddle the switch between reading and seeking, whichever
    // side k itself belongs to.
    for (int32_t n : {0, 1, 3, 4000, k - 1, k, k + 1, 17, 2 * k + 5}) {
        SCOPED_TRACE(n);
        s.Skip(n);
        at += n;
        // Stops at the first wrong position, because each later expectation builds on this one.
        ASSERT_EQ(s.Tell(), at);
        EXPECT_EQ(s.ReadByte(), b.data[static_cast<size_t>(at)]);
        ++at;
    }
    s.Seek(10, 0);
    s.Skip(5);
    EXPECT_EQ(s.ReadByte(), b.data[15]);
    // A skip to the very end leaves nothing to read and nothing failed.
    s.Skip(s.Remaining());
    EXPECT_EQ(s.Tell(), kSize);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_FALSE(s.Failed());
    s.Require(true);
}

TEST(FileStreamDeathTest, CheckedReadersEndWithCorruptFileWhenTheFileCannotHoldIt) {
    TempContent t;
    struct Case {
        const char* name;
        writer::Bytes bytes;
        std::function<void(FileStream&)> read;
    };
    // Each case must fail for its own reason. Two records of 4 bytes need 8 and only 7 remain. A
    // record size of 0 makes any count fit, so only the short read can end that case. The cut size
    // would read as 0, which also fits, so the failed state must be checked too. A negative size
    // is fatal, unlike a negative count, which reads as 0.
    std::vector<Case> cases = {
        {"count above the bytes left", writer::Bytes().i32(5).raw("abcd", 4), [](FileStream& s) { s.ReadCount(1); }},
        {"count times record size above the bytes left", writer::Bytes().i32(2).raw("abcdefg", 7),
         [](FileStream& s) { s.ReadCount(4); }},
        {"huge count", writer::Bytes().i32(INT32_MAX).raw("ab", 2), [](FileStream& s) { s.ReadCount(1); }},
        {"count cut short", writer::Bytes().u8(1), [](FileStream& s) { s.ReadCount(0); }},
        {"negative size", writer::Bytes().i32(-1).raw("ab", 2), [](FileStream& s) { s.ReadSize(); }},
        {"size past the end", writer::Bytes().i32(3).raw("ab", 2), [](FileStream& s) { s.ReadSize(); }},
        {"size cut short", writer::Bytes().u8(0).u8(0), [](FileStream& s) { s.ReadSize(); }},
        {"skip past the end", writer::Bytes().raw("ab", 2), [](FileStream& s) { s.Skip(3); }},
        {"negative skip", writer::Bytes().raw("ab", 2), [](FileStream& s) { s.Skip(-1); }},
        {"require after a short read", writer::Bytes().u8(1),
         [](FileStream& s) {
             // A plain read only marks the failure and returns, so callers can read several fields
             // and then call Require once; it ends the process even though its own condition is
             // true.
             s.ReadInt();
             s.Require(true);
         }},
        {"require false", writer::Bytes().u8(1), [](FileStream& s) { s.Require(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(t, "bad.bin", c.bytes);
        // The block runs in a child process. If the reader wrongly accepts the data, the child
        // reaches exit code 0 and the expectation of 1 fails. The anchored pattern also rejects
        // extra output on stderr.
        EXPECT_EXIT(
            {
                FileStream s("bad.bin", "rb");
                c.read(s);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "^Error: Corrupt file \\[bad.bin\\]\n$");
    }
}

TEST(TextHelpers, StrEqualsIsExactAndCaseSensitive) {
    struct Case {
        const char *a, *b;
        bool equal, equalIgnoringFirst;
    };
    const Case cases[] = {
        {"", "", true, true},
        {"Level", "Level", true, true},
        {"Level", "level", false, true},   // only the first letter differs
        {"%name", "@name", false, true},   // a different scope mark
        {"$name", "$nAme", false, false},
        {"a", "b", false, true},           // any two one-byte texts
        {"ab", "abc", false, false},       // lengths differ
        {"", "x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(StrEquals(c.a, c.b), c.equal);
        EXPECT_EQ(StrEqualsIgnoringFirst(c.a, c.b), c.equalIgnoringFirst);
        // Repeated with the arguments swapped, since a comparison led by only one text's length
        // could accept "ab" against "abc" in one direction.
        EXPECT_EQ(StrEqualsIgnoringFirst(c.b, c.a), c.equalIgnoringFirst);
    }
    EXPECT_EQ(StrLength(""), 0);
    EXPECT_EQ(StrLength("abc"), 3);
}

TEST(TextHelpers, StrCopyNeverOverrunsItsBuffer) {
    // Filled with 'x' and no terminator, so the terminator found afterwards must come from
    // StrCopy. Four bytes leave room for three characters.
    char small[4] = {'x', 'x', 'x', 'x'};
    StrCopy(small, "abcdef");
    EXPECT_STREQ(small, "abc");
    StrCopy(small, "");
    EXPECT_STREQ(small, "");
    char one[1] = {'x'};
    StrCopy(one, "abc");
    EXPECT_EQ(one[0], '\0');
}

TEST(TextHelpers, ParseIntReadsLikeAtoiAndSaturates) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading blanks and one sign are accepted, parsing stops at the first non-digit, and text
    // without digits gives 0. The limits are tried exactly and one beyond, then with 26 digits,
    // which would overflow even a 64-bit accumulator.
    const Case cases[] = {
        {"0", 0},
        {"200", 200},
        {"-17", -17},
        {"+5", 5},
        {"  42abc", 42},
        {"\t-3 ", -3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextHelpers, IntToTextAndParseFloat) {
    // Twelve bytes is the exact need of the longest value: 11 characters for "-2147483648" plus
    // the terminator.
    char buffer[12];
    EXPECT_STREQ(IntToText(INT32_MIN, buffer, sizeof buffer), "-2147483648");
    EXPECT_EQ(IntToText(42), "42");
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(ParseFloat("x"), 0.0f);
    EXPECT_EQ(NormalizePath("Content\\Data\\Gui\\Menu.mw"), "Content/Data/Gui/Menu.mw");
}

}  // namespace

TEST(TextHelpers, TruncateToIntGoesTowardZeroAndSaturates) {
    struct Case {
        float value;
        int32_t expected;
    };
    // 2147483520 is the largest float below 2^31, as neighbours there are 128 apart, so it
    // converts unchanged and the next float already saturates. -2^31 is exactly representable and
    // in range. Out-of-range values and NaN need handling before the cast, because C++ leaves such
    // a conversion undefined.
    const Case cases[] = {
        {-12.7f, -12}, {12.7f, 12}, {0.0f, 0}, {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MAX},
        {1e30f, INT32_MAX}, {-2147483648.0f, INT32_MIN}, {-1e30f, INT32_MIN}, {NAN, 0},
        {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;
}
