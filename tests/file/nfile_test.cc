//------------------------------------------------------------------------------
//  Plain files: access modes, reading, writing, positions, times, lines.
//------------------------------------------------------------------------------
#include "filefixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <vector>

namespace
{

// Pairs the text that GetS left in the buffer with the value it returned, so a test can compare
// whole runs of calls at once.
struct Line
{
    std::string text;
    bool result;
    bool operator==(const Line& o) const { return text == o.text && result == o.result; }
};

// Lets gtest print both sides of a failed comparison of Line vectors in a readable form.
std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << "{\"" << l.text << "\", " << l.result << "}";
}

/// every GetS result up to and including the first false (at most 20)
std::vector<Line> AllLines(nFile* f, int numChars)
{
    std::vector<Line> lines;
    // The 'Z' fill makes visible any byte GetS leaves unwritten. The expected {"", false} entries
    // show that a failing GetS still writes an empty string.
    std::vector<char> buf((size_t)numChars + 1, 'Z');
    // The limit of 20 stops the loop if GetS never returns false.
    for (int i = 0; i < 20; i++)
    {
        const bool ok = f->GetS(buf.data(), numChars);
        // The string is built up to the first NUL, so only the text GetS terminated is recorded.
        lines.push_back({buf.data(), ok});
        if (!ok) break;
    }
    return lines;
}

}  // namespace

TEST_F(FileTest, AccessModes)
{
    nFile* f = NewFile();
    // A failed Open leaves the object closed, so the same object can be opened again below.
    EXPECT_FALSE(f->Open("tst:missing", "rb"));
    EXPECT_FALSE(f->IsOpen());

    ASSERT_TRUE(f->Open("tst:f", "wb"));
    EXPECT_EQ(f->Write("hello world", 11), 11);
    f->Close();
    EXPECT_EQ(ReadFile("f"), "hello world");

    // "r" reads and cannot write
    ASSERT_TRUE(f->Open("tst:f", "r"));
    char buf[32] = {};
    EXPECT_EQ(f->Read(buf, 5), 5);
    EXPECT_STREQ(buf, "hello");
    // In mode "r" a write is refused by returning 0 bytes, not by a fatal error.
    EXPECT_EQ(f->Write("x", 1), 0);
    f->Close();

    // "rw" truncates, then reads back what it wrote
    ASSERT_TRUE(f->Open("tst:f", "rw"));
    // The file held 11 bytes a moment ago, so a size of 0 shows that "rw" truncated it.
    EXPECT_EQ(f->GetSize(), 0);
    EXPECT_EQ(f->Write("abc", 3), 3);
    // After the write the position is 3, so the read needs this seek back to the start.
    EXPECT_TRUE(f->Seek(0, nFile::START));
    char back[4] = {};
    EXPECT_EQ(f->Read(back, 3), 3);
    EXPECT_STREQ(back, "abc");
    f->Close();

    // "w" truncates an existing file: there is no append mode
    ASSERT_TRUE(f->Open("tst:f", "W"));
    f->Close();
    EXPECT_EQ(ReadFile("f"), "");
    // Drops the reference NewFile returned; between tests the object is reused through Close
    // rather than made anew.
    f->Release();
}

TEST_F(FileTest, OpeningADirectoryAsAFileFails)
{
    std::filesystem::create_directory(Path("d"));
    nFile* f = NewFile();
    // One object tries every mode. Each failure must leave it closed, because Open on an open file
    // is fatal (see FileMisuseIsFatal).
    for (const char* mode : {"rb", "r", "w", "rw"})
    {
        EXPECT_FALSE(f->Open("tst:d", mode)) << mode;
        EXPECT_FALSE(f->IsOpen());
    }
    // "tst:" mangles to the fixture folder itself (see ManglePathExpandsAssignsFromTheLeft), so
    // this is also a directory.
    EXPECT_FALSE(f->Open("tst:", "rb"));
    // Exists is false for a directory, not only for a missing name.
    EXPECT_FALSE(f->Exists("tst:d"));
    f->Release();
}

// a link planted in a folder others may write must not lead a write to a file of the user's
TEST_F(FileTest, WritingReplacesASymbolicLinkAndNeverGoesThroughIt)
{
    std::ofstream(Path("victim")) << "the user's own file";
    nFile* f = NewFile();
    // reading through a link stays as it was
    std::filesystem::create_symlink(Path("victim"), Path("link"));
    ASSERT_TRUE(f->Open("tst:link", "r"));
    f->Close();
    // exclusive creation finds something at the name
    EXPECT_FALSE(f->Open("tst:link", "wx"));
    EXPECT_FALSE(f->IsOpen());
    for (const char* mode : {"w", "rw"})
    {
        SCOPED_TRACE(mode);
        // The link is made anew each round because the previous write left a regular file at the
        // name.
        std::filesystem::remove(Path("link"));
        std::filesystem::create_symlink(Path("victim"), Path("link"));
        ASSERT_TRUE(f->Open("tst:link", mode));
        f->PutS("the program's own");
        f->Close();
        // symlink_status does not follow links, so this checks that the name now holds a plain
        // file and not the link.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path("link"))));
        EXPECT_EQ(ReadFile("link"), "the program's own");
    }
    // Neither mode wrote through the link into its target.
    EXPECT_EQ(ReadFile("victim"), "the user's own file");
    f->Release();
}

TEST_F(FileTest, SeekTellEofAndSize)
{
    WriteFile("f", "0123456789");
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:f", "rb"));
    EXPECT_EQ(f->GetSize(), 10);
    EXPECT_EQ(f->Tell(), 0);
    EXPECT_FALSE(f->Eof());
    EXPECT_TRUE(f->Seek(3, nFile::START));
    char buf[8] = {};
    EXPECT_EQ(f->Read(buf, 4), 4);
    EXPECT_STREQ(buf, "3456");
    // The read left the position at 7; stepping back 2 from CURRENT gives 5.
    EXPECT_TRUE(f->Seek(-2, nFile::CURRENT));
    EXPECT_EQ(f->Tell(), 5);
    // For the 10-byte file, -1 from END is 9, the last byte, so Eof is still false.
    EXPECT_TRUE(f->Seek(-1, nFile::END));
    EXPECT_EQ(f->Tell(), 9);
    EXPECT_FALSE(f->Eof());
    EXPECT_FALSE(f->Seek(-1, nFile::START));
    EXPECT_TRUE(f->Seek(0, nFile::END));
    EXPECT_TRUE(f->Eof());
    // a position past the end is at the end for every reader
    EXPECT_TRUE(f->Seek(20, nFile::START));
    EXPECT_TRUE(f->Eof());
    EXPECT_EQ(f->Read(buf, 4), 0);
    f->Release();
}

TEST_F(FileTest, LastWriteTimeIsInWindowsUnits)
{
    WriteFile("f", "x");
    // 2000-01-01 00:00:00.5 UTC
    const struct timespec times[2] = {{946684800, 500000000}, {946684800, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("f").c_str(), times, 0), 0);
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:f", "rb"));
    const nFileTime t = f->GetLastWriteTime();
    // Windows file times count 100 ns ticks since 1601. 11644473600 s lie between that start and
    // the Unix epoch, so the value is (946684800 + 11644473600) * 10^7 ticks plus 5000000 ticks
    // for the 0.5 s.
    const uint64_t expected = (946684800ull + 11644473600ull) * 10000000ull + 5000000ull;
    // nFileTime holds the 64-bit tick count split into low and high 32-bit halves.
    EXPECT_EQ(t.lowDateTime, (uint)(expected & 0xffffffffu));
    EXPECT_EQ(t.highDateTime, (uint)(expected >> 32));
    f->Release();
}

TEST_F(FileTest, GetSReadsLines)
{
    const std::string s64(64, 'x');
    const std::string s128(128, 'y');
    // Each case holds the file contents, the numChars passed to GetS and the expected sequence of
    // results. The cases show these rules: only '\n' or a NUL byte ends a line, so "a\r\nb" keeps
    // the '\r'. A last line without a line end still returns true. Every run ends with one {"",
    // false}. numChars counts the terminator, so 5 gives "abcd" and 1 leaves room for nothing.
    struct Case
    {
        std::string contents;
        int numChars;
        std::vector<Line> lines;
    } cases[] = {
        {"a\r\nb", 100, {{"a\r", true}, {"b", true}, {"", false}}},
        {"one\ntwo\n", 100, {{"one", true}, {"two", true}, {"", false}}},
        {"", 100, {{"", false}}},
        {"\n\n", 100, {{"", true}, {"", true}, {"", false}}},
        {std::string("a\0b", 3), 100, {{"a", true}, {"b", true}, {"", false}}},
        // a last line without line end whose length is a multiple of the chunk
        {s64, 200, {{s64, true}, {"", false}}},
        {s128, 200, {{s128, true}, {"", false}}},
        {s64 + "\n" + s128, 200, {{s64, true}, {s128, true}, {"", false}}},
        {std::string(65, 'z') + "\nq", 200, {{std::string(65, 'z'), true}, {"q", true}, {"", false}}},
        // a line longer than the buffer comes in pieces reported false
        {"abcdefgh\n", 5, {{"abcd", false}}},
        {"abc", 1, {{"", false}}},
    };
    for (const Case& c : cases)
    {
        WriteFile("lines", c.contents);
        nFile* f = NewFile();
        ASSERT_TRUE(f->Open("tst:lines", "rb"));
        // The failure message prints the contents and the size, so the failing case can be found.
        EXPECT_EQ(AllLines(f, c.numChars), c.lines) << "'" << c.contents << "' / " << c.numChars;
        f->Release();
    }
}

TEST_F(FileTest, GetSLeavesThePositionAfterTheLine)
{
    WriteFile("f", "abcdefgh\nrest\n");
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:f", "rb"));
    char buf[16];
    // A size of 1 leaves room only for the terminator: nothing is consumed and the position stays
    // 0.
    EXPECT_FALSE(f->GetS(buf, 1));
    EXPECT_EQ(f->Tell(), 0);
    // A size of 5 reads 4 bytes of the long line and returns false, and those 4 bytes stay
    // consumed.
    EXPECT_FALSE(f->GetS(buf, 5));
    EXPECT_EQ(f->Tell(), 4);
    // The next call returns the rest of the line and consumes its '\n', so the position is 8
    // letters plus 1, which is 9.
    EXPECT_TRUE(f->GetS(buf, 16));
    EXPECT_STREQ(buf, "efgh");
    EXPECT_EQ(f->Tell(), 9);
    // Three calls, two of them failed, give 3, so the number counts GetS calls rather than
    // completed lines.
    EXPECT_EQ(f->GetLineNumber(), 3);
    f->Release();
}

TEST_F(FileTest, PutSWritesWithoutLineEndAndCountsLines)
{
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:f", "w"));
    // PutS adds no line end, so "a" followed by "b\n" makes "ab\n".
    EXPECT_TRUE(f->PutS("a"));
    EXPECT_TRUE(f->PutS("b\n"));
    EXPECT_TRUE(f->PutS(""));
    // The count is 3 for three PutS calls, the empty one included, though the text holds only one
    // '\n'.
    EXPECT_EQ(f->GetLineNumber(), 3);
    f->Close();
    EXPECT_EQ(ReadFile("f"), "ab\n");
    ASSERT_TRUE(f->Open("tst:f", "r"));
    // Opening again resets the line number to 0.
    EXPECT_EQ(f->GetLineNumber(), 0);
    f->Release();
}

TEST_F(FileTest, AppendFileCopiesTheWholeOtherFile)
{
    WriteFile("a", "head-");
    WriteFile("b", "tail");
    WriteFile("empty", "");
    nFile* a = NewFile();
    nFile* b = NewFile();
    nFile* e = NewFile();
    ASSERT_TRUE(a->Open("tst:a", "rw"));
    EXPECT_EQ(a->Write("head-", 5), 5);
    ASSERT_TRUE(b->Open("tst:b", "rb"));
    ASSERT_TRUE(e->Open("tst:empty", "rb"));
    // Copies b's 4 bytes after the "head-" just written, returning the count; the empty file adds
    // 0.
    EXPECT_EQ(a->AppendFile(b), 4);
    EXPECT_EQ(a->AppendFile(e), 0);
    a->Close();
    EXPECT_EQ(ReadFile("a"), "head-tail");
    a->Release();
    b->Release();
    e->Release();
}

TEST_F(FileTest, ReleasingAnOpenFileClosesIt)
{
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:f", "w"));
    EXPECT_TRUE(f->PutS("kept"));
    // AddRef followed by Release leaves one reference, so the file stays open. The last Release
    // then closes it and writes "kept" to disk.
    f->AddRef();
    f->Release();
    EXPECT_TRUE(f->IsOpen());
    f->Release();
    EXPECT_EQ(ReadFile("f"), "kept");
}

TEST_F(FileTest, FileMisuseIsFatal)
{
    nFile* f = NewFile();
    char buf[8];
    // EXPECT_FATAL matches the assertion text as a pattern, so the parentheses are escaped.
    EXPECT_FATAL(f->Read(buf, 1), ASSERTION_TEXT("this->IsOpen\\(\\)"));
    EXPECT_FATAL(f->Close(), ASSERTION_TEXT("this->IsOpen\\(\\)"));
    WriteFile("f", "x");
    ASSERT_TRUE(f->Open("tst:f", "rb"));
    EXPECT_FATAL(f->Open("tst:f", "rb"), ASSERTION_TEXT("!this->IsOpen\\(\\)"));
    // numChars must be positive; 0 would leave no room even for the terminator.
    EXPECT_FATAL(f->GetS(buf, 0), ASSERTION_TEXT("numChars > 0"));
    EXPECT_FATAL(f->Exists(nullptr), ASSERTION_TEXT("fileName != 0"));
    f->Release();
}

TEST_F(FileTest, ReadsAndSeeksAgreeWithTheFileEverywhere)
{
    // reads of every size and seeks from every origin over a file several
    // times larger than any read-ahead, checked against the bytes written
    std::string contents(100000, '\0');
    // A linear congruential generator with a fixed seed makes every run use the same bytes and the
    // same steps; the shift drops the weakest low bits.
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (char& c : contents) c = (char)next();
    WriteFile("big", contents);
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:big", "rb"));
    const int size = (int)contents.size();
    std::vector<char> buf(70000);
    int pos = 0;
    for (int step = 0; step < 2000; step++)
    {
        const uint32_t op = next() % 4;
        if (op == 0)
        {
            // One read in eight asks for up to 70000 bytes and the rest ask for under 300, which
            // mixes small steps with reads spanning large parts of the file.
            const int want = (next() % 8 == 0) ? (int)(next() % 70000) : (int)(next() % 300);
            const int got = f->Read(buf.data(), want);
            // The expected count is the bytes left, clamped to 0 when an earlier seek put pos past
            // the end.
            const int expected = std::max(0, std::min(want, size - pos));
            ASSERT_EQ(got, expected) << "step " << step;
            // std::min keeps the substr start within the string, since substr throws when the
            // start exceeds the size.
            ASSERT_EQ(std::string(buf.data(), (size_t)got), contents.substr((size_t)std::min(pos, size), (size_t)got));
            pos += got;
        }
        else
        {
            // Offsets range from -10000 to 109999, so targets fall both before the start and past
            // the end of the 100000-byte file.
            const int offset = (int)(next() % 120000) - 10000;
            // Maps op values 1 to 3 onto enumerator values 0 to 2. The target below treats
            // whichever origin is neither START nor END as relative to pos.
            const nFile::nSeekType origin = (nFile::nSeekType)(op - 1);
            const int target = offset + (origin == nFile::START ? 0 : origin == nFile::END ? size : pos);
            // Seek succeeds exactly when the target is not negative. On failure pos is kept, and
            // the Tell check below confirms the position did not move.
            ASSERT_EQ(f->Seek(offset, origin), target >= 0) << "step " << step;
            if (target >= 0) pos = target;
        }
        ASSERT_EQ(f->Tell(), pos) << "step " << step;
        // Eof must hold exactly when the position is at or past the end.
        ASSERT_EQ(f->Eof(), pos >= size);
    }
    f->Release();
}

TEST_F(FileTest, GetSAgreesWithGetlineOverALargeFile)
{
    std::string contents;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; i++)
    {
        // Line lengths are i*7%190, from 0 to 189, so each line fits the 256-byte buffer with its
        // terminator, and empty lines occur.
        expected.push_back(std::string((size_t)(i * 7 % 190), (char)('a' + i % 26)));
        contents += expected.back() + "\n";
    }
    WriteFile("lines", contents);
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("tst:lines", "r"));
    char line[256];
    size_t n = 0;
    while (f->GetS(line, sizeof(line)))
    {
        ASSERT_LT(n, expected.size());
        ASSERT_EQ(line, expected[n]) << "line " << n;
        n++;
    }
    EXPECT_EQ(n, expected.size());
    // The loop ended on GetS returning false, and that happens only at the end of the file.
    EXPECT_TRUE(f->Eof());
    f->Release();
}
