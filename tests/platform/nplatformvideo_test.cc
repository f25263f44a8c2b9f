//------------------------------------------------------------------------------
//  The decoding layer over FFmpeg: pictures, their times, the sound track,
//  and what it makes of files that are no video, truncated or corrupt.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "platform/nplatformvideo.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Reads the named file under ENGINE_VIDEO_DATA whole, as raw bytes; a file that cannot be opened
// yields an empty vector, which is why several tests assert a non-empty result before opening.
std::vector<unsigned char> ReadFixture(const char* name)
{
    std::ifstream in(std::string(ENGINE_VIDEO_DATA) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands the video layer a memory source over the vector's data pointer and length; an empty vector
// gives a source of length zero.
std::unique_ptr<nPlatformVideoSource> Source(const std::vector<unsigned char>& bytes)
{
    return std::make_unique<nPlatformMemoryVideoSource>(bytes.data(), bytes.size());
}

/// the 75% colour bars of the top two thirds, left to right
const unsigned char Bars[7][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                  {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};

/// the RGB of a BGRA pixel
void Pixel(const nPlatformVideoFrame& f, int x, int y, int rgb[3])
{
    // Rows are width pixels of 4 bytes each, so the offset is (y × width + x) × 4, e.g. x 2, y 1
    // at width 320 gives 1288; in BGRA order red sits at byte 2 and blue at byte 0.
    const unsigned char* p = &f.bgra[((size_t)y * (size_t)f.width + (size_t)x) * 4];
    rgb[0] = p[2];
    rgb[1] = p[1];
    rgb[2] = p[0];
}

/// plays a whole source; the last status and the number of pictures
nPlatformVideo::Status DecodeAll(nPlatformVideo& v, int& pictures, std::string& error, int limit = 1000)
{
    nPlatformVideoFrame f;
    // Starting from Frame means a limit of 0 returns Frame, which callers take as a failure to
    // end.
    nPlatformVideo::Status s = nPlatformVideo::Status::Frame;
    pictures = 0;
    while (pictures < limit && (s = v.NextFrame(f, error)) == nPlatformVideo::Status::Frame) pictures++;
    return s;
}

/// each cut of the file opens not, with a reason, or ends (cleanly or with a reason) after at most so many pictures
void ExpectCutsEndCleanly(const std::vector<unsigned char>& whole, const std::vector<size_t>& cuts, int maxPictures)
{
    for (size_t cut : cuts)
    {
        // Keeps the first cut bytes, so each cut must be at most the file's size.
        const std::vector<unsigned char> part(whole.begin(), whole.begin() + (ptrdiff_t)cut);
        nPlatformVideo v;
        std::string error;
        if (!v.Open(Source(part), error))
        {
            // Refusing to open a cut is allowed, but only with a reason.
            EXPECT_FALSE(error.empty()) << cut;
            continue;
        }
        int pictures = 0;
        const nPlatformVideo::Status s = DecodeAll(v, pictures, error);
        EXPECT_NE(s, nPlatformVideo::Status::Frame) << cut;
        EXPECT_LE(pictures, maxPictures) << cut;
        // An error text is required only for Error; End may leave it empty.
        if (s == nPlatformVideo::Status::Error) EXPECT_FALSE(error.empty()) << cut;
    }
}

}  // namespace

TEST(PlatformVideo, TheFixtureDecodesToASecondOfColourBarsWithItsTone)
{
    nPlatformVideo v;
    std::string error;
    // The fixture is 320×240 at 25 pictures a second (0.04 s each) with a mono 44.1 kHz tone.
    ASSERT_TRUE(v.Open(Source(ReadFixture("bars320.mpg")), error)) << error;
    EXPECT_EQ(v.GetWidth(), 320);
    EXPECT_EQ(v.GetHeight(), 240);
    EXPECT_DOUBLE_EQ(v.GetFrameDuration(), 0.04);
    ASSERT_TRUE(v.HasAudio());
    EXPECT_EQ(v.GetAudioRate(), 44100);
    EXPECT_EQ(v.GetAudioChannels(), 1);

    nPlatformVideoFrame f;
    ASSERT_EQ(v.NextFrame(f, error), nPlatformVideo::Status::Frame);
    EXPECT_EQ(f.time, 0.0);
    ASSERT_EQ(f.bgra.size(), 320u * 240u * 4u);
    for (int i = 0; i < 7; i++)
    {
        int rgb[3];
        // Samples the middle of each seventh of the width: bar 0 at 0.5 × 320 / 7 ≈ 22, bar 6 at
        // 6.5 × 320 / 7 ≈ 297. Row 80 lies in the top two thirds (rows 0 to 159), and 24 allows
        // for the codec's loss.
        Pixel(f, (int)((i + 0.5) * 320 / 7), 80, rgb);
        for (int c = 0; c < 3; c++) EXPECT_NEAR(rgb[c], Bars[i][c], 24) << "bar " << i << " channel " << c;
    }
    int pictures = 1;
    double last = f.time;
    nPlatformVideo::Status s;
    while ((s = v.NextFrame(f, error)) == nPlatformVideo::Status::Frame)
    {
        EXPECT_NEAR(f.time - last, 0.04, 1e-6);
        last = f.time;
        pictures++;
    }
    EXPECT_EQ(s, nPlatformVideo::Status::End);
    // 25 pictures at 0.04 s each make the whole second.
    EXPECT_EQ(pictures, 25);
    std::vector<int16_t> sound;
    v.TakeAudio(sound);
    // a second at 44.1 kHz, give or take the encoder's last frame
    EXPECT_GT(sound.size(), 40000u);
    EXPECT_LT(sound.size(), 48000u);
    // A second take must not yield the whole track again on top of the first.
    v.TakeAudio(sound);
    EXPECT_LT(sound.size(), 48000u);
}

// An elementary stream has no container timestamps, so picture i must come out at i × 0.04 s.
TEST(PlatformVideo, AStreamWithoutTimestampsIsTimedByItsFrameRate)
{
    nPlatformVideo v;
    std::string error;
    ASSERT_TRUE(v.Open(Source(ReadFixture("bars64.m1v")), error)) << error;
    EXPECT_FALSE(v.HasAudio());
    nPlatformVideoFrame f;
    for (int i = 0; i < 5; i++)
    {
        ASSERT_EQ(v.NextFrame(f, error), nPlatformVideo::Status::Frame);
        EXPECT_NEAR(f.time, i * 0.04, 1e-6);
    }
    EXPECT_EQ(v.NextFrame(f, error), nPlatformVideo::Status::End);
}

struct OpenFailure
{
    // Labels the case in failure output.
    const char* name;
    std::vector<unsigned char> bytes;
    // A part the error text must contain, not the whole text.
    const char* message;
};

TEST(PlatformVideo, WhatIsNoPlayableVideoIsRefusedWithItsReason)
{
    const std::vector<OpenFailure> cases = {
        {"empty", {}, "not a video file"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a video file"},
        {"sound only", ReadFixture("tone.mpg"), "no decodable video stream"},
        {"sound container", ReadFixture("tone.wav"), "not a video file"},
    };
    for (const OpenFailure& c : cases)
    {
        nPlatformVideo v;
        std::string error;
        EXPECT_FALSE(v.Open(Source(c.bytes), error)) << c.name;
        EXPECT_FALSE(v.IsOpen());
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        nPlatformVideoFrame f;
        // After a refused Open, asking for a picture gives Error, not Frame or End.
        EXPECT_EQ(v.NextFrame(f, error), nPlatformVideo::Status::Error);
    }
}

TEST(PlatformVideo, TruncatedFilesOpenNotOrEndCleanly)
{
    const std::vector<unsigned char> whole = ReadFixture("bars320.mpg");
    // Cuts run from one byte to one byte short of the whole; none may yield more than the full
    // file's 25 pictures.
    ExpectCutsEndCleanly(whole,
                         {(size_t)1, (size_t)16, (size_t)200, (size_t)2048, whole.size() / 3, whole.size() / 2,
                          whole.size() - 100, whole.size() - 1},
                         25);
}

TEST(PlatformVideo, CorruptFilesOpenNotOrEndCleanly)
{
    const std::vector<unsigned char> whole = ReadFixture("bars320.mpg");
    // damage at a stride through the file: sparse bit flips up to runs of noise
    for (size_t stride : {(size_t)7, (size_t)97, (size_t)1000, (size_t)4096})
    {
        for (unsigned char pattern : {0xFF, 0x55, 0x00})
        {
            std::vector<unsigned char> bytes = whole;
            // A pattern of 0 XORs a byte with itself, setting it to zero; 0xFF inverts every bit
            // and 0x55 every other bit. Damage starts at half a stride, e.g. a stride of 7 touches
            // bytes 3, 10, 17 and so on.
            for (size_t i = stride / 2; i < bytes.size(); i += stride) bytes[i] ^= pattern ? pattern : bytes[i];
            nPlatformVideo v;
            std::string error;
            if (!v.Open(Source(bytes), error))
            {
                EXPECT_FALSE(error.empty()) << stride;
                continue;
            }
            int pictures = 0;
            const nPlatformVideo::Status s = DecodeAll(v, pictures, error);
            EXPECT_NE(s, nPlatformVideo::Status::Frame) << stride;
            if (s == nPlatformVideo::Status::Error) EXPECT_FALSE(error.empty()) << stride;
            std::vector<int16_t> sound;
            // Taking the sound after damage has no expectation, so only a crash or a sanitizer
            // report fails it.
            v.TakeAudio(sound);
        }
    }
}

TEST(PlatformVideo, SoundThatChangesItsLayoutMidStreamIsDecodedWithoutHarm)
{
    // a damaged file whose sound frames stop matching the converter made for the first
    nPlatformVideo v;
    std::string error;
    // The file may be refused; the test asks only that, if it opens, decoding comes to an end.
    if (v.Open(Source(ReadFixture("soundlayoutchange.mpg")), error))
    {
        int pictures = 0;
        EXPECT_NE(DecodeAll(v, pictures, error), nPlatformVideo::Status::Frame);
        std::vector<int16_t> sound;
        v.TakeAudio(sound);
    }
}

/// a source that fails to read past a point, as a disk or archive that breaks off
class BreakingSource : public nPlatformMemoryVideoSource
{
public:
    // breakAt is a byte offset from the start of the file.
    BreakingSource(const std::vector<unsigned char>& b, int64_t breakAt) :
        nPlatformMemoryVideoSource(b.data(), b.size()), breakAt(breakAt)
    {
    }
    int Read(unsigned char* buffer, int size) override
    {
        // At or past the break, every read fails with -1.
        if (this->Tell() >= this->breakAt) return -1;
        // Before the break, a read is capped so no byte past it is delivered: at Tell 1000 with
        // breakAt 1024, a request for 4096 bytes reads 24.
        return nPlatformMemoryVideoSource::Read(buffer, (int)std::min<int64_t>(size, this->breakAt - this->Tell()));
    }

private:
    int64_t breakAt;
};

TEST(PlatformVideo, AFileThatCannotBeReadToItsEndStopsWithAMessageAfterWhatItHeld)
{
    const std::vector<unsigned char> whole = ReadFixture("bars320.mpg");
    nPlatformVideo v;
    std::string error;
    // Breaking at half the file lets some pictures decode (more than 0) but not all 25, and the
    // failure must read as damage.
    ASSERT_TRUE(v.Open(std::make_unique<BreakingSource>(whole, (int64_t)whole.size() / 2), error)) << error;
    int pictures = 0;
    EXPECT_EQ(DecodeAll(v, pictures, error), nPlatformVideo::Status::Error);
    EXPECT_GT(pictures, 0);
    EXPECT_LT(pictures, 25);
    EXPECT_NE(error.find("the file is damaged"), std::string::npos) << error;
}

TEST(PlatformVideo, ReopeningReleasesTheFormerFile)
{
    nPlatformVideo v;
    std::string error;
    ASSERT_TRUE(v.Open(Source(ReadFixture("bars320.mpg")), error));
    // Opening again without Close must replace the first file, so the width becomes the second
    // file's 64.
    ASSERT_TRUE(v.Open(Source(ReadFixture("bars64.mpg")), error));
    EXPECT_EQ(v.GetWidth(), 64);
    v.Close();
    EXPECT_FALSE(v.IsOpen());
    // A closed video reports a width of 0.
    EXPECT_EQ(v.GetWidth(), 0);
}

TEST(PlatformVideo, PicturesOfOddAndTinySizesConvertWholeInTheirColour)
{
    // the converter's vector code writes whole blocks of pixels: at these sizes a last line of
    // exactly width x 4 bytes is shorter than one block
    const struct
    {
        const char* file;
        int width;
        int height;
    } cases[] = {
        {"odd-mpeg1-1x1.mpg", 1, 1},   {"odd-mpeg1-2x2.mpg", 2, 2},     {"odd-mpeg1-3x3.mpg", 3, 3},
        {"odd-mpeg1-7x5.mpg", 7, 5},   {"odd-mpeg1-8x6.mpg", 8, 6},     {"odd-mpeg1-17x9.mpg", 17, 9},
        {"odd-mpeg1-33x17.mpg", 33, 17}, {"odd-mpeg2-2x2.mpg", 2, 2},   {"odd-mpeg2-7x5.mpg", 7, 5},
        {"odd-mpeg2-33x17.mpg", 33, 17}, {"odd-mpeg4-1x1.m4v", 1, 1},   {"odd-mpeg4-2x2.m4v", 2, 2},
        {"odd-mpeg4-3x3.m4v", 3, 3},   {"odd-mpeg4-7x5.m4v", 7, 5},     {"odd-mpeg4-8x6.m4v", 8, 6},
        {"odd-mpeg4-17x9.m4v", 17, 9}, {"odd-mpeg4-33x17.m4v", 33, 17},
    };
    for (const auto& c : cases)
    {
        const std::vector<unsigned char> bytes = ReadFixture(c.file);
        // An empty read means the fixture is missing, so the test stops before blaming Open.
        ASSERT_FALSE(bytes.empty()) << c.file;
        nPlatformVideo v;
        std::string error;
        ASSERT_TRUE(v.Open(Source(bytes), error)) << c.file << ": " << error;
        EXPECT_EQ(v.GetWidth(), c.width) << c.file;
        EXPECT_EQ(v.GetHeight(), c.height) << c.file;
        nPlatformVideoFrame f;
        int pictures = 0;
        nPlatformVideo::Status s;
        while ((s = v.NextFrame(f, error)) == nPlatformVideo::Status::Frame)
        {
            pictures++;
            // ASSERT leaves the whole test at the first picture of the wrong size, before the
            // pixel loop reads past the buffer.
            ASSERT_EQ(f.bgra.size(), (size_t)c.width * (size_t)c.height * 4) << c.file;
            // 0x3366cc through the codec: blue well above red, and opaque, to the last pixel
            for (int y = 0; y < c.height; y++)
            {
                for (int x = 0; x < c.width; x++)
                {
                    int rgb[3];
                    Pixel(f, x, y, rgb);
                    // 0x3366cc has red 51 and blue 204, a gap of 153; the check asks only for more
                    // than 50, to allow for codec shift.
                    EXPECT_GT(rgb[2], rgb[0] + 50) << c.file << " at " << x << "," << y;
                    // Byte 3 of each pixel is alpha, which must be fully opaque.
                    EXPECT_EQ(f.bgra[((size_t)y * (size_t)c.width + (size_t)x) * 4 + 3], 255) << c.file;
                }
            }
        }
        EXPECT_EQ(s, nPlatformVideo::Status::End) << c.file << ": " << error;
        // Each of these fixtures holds two pictures.
        EXPECT_EQ(pictures, 2) << c.file;
    }
}

TEST(PlatformVideo, ATinyVideoCutShortInItsFirstPictureEndsCleanly)
{
    const std::vector<unsigned char> bytes = ReadFixture("odd-cut-2x2.mpg");
    ASSERT_FALSE(bytes.empty());
    std::vector<size_t> everyCut;
    // Every prefix length from one byte up to the whole file, the last being the uncut file.
    for (size_t cut = 1; cut <= bytes.size(); cut++) everyCut.push_back(cut);
    // No prefix may yield more than the two pictures the whole file holds.
    ExpectCutsEndCleanly(bytes, everyCut, 2);
}
