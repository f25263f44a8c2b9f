//------------------------------------------------------------------------------
//  Fitting a text to a box: where lines break, where "..." goes, and that
//  the work grows with the text and no faster.
//------------------------------------------------------------------------------
#include "gfx2/ntextfitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{

/// a font of charWidth a byte, as the recording server measures, that
/// counts the bytes it was asked to measure
struct ByteFont
{
    float charWidth = 0.01f;
    size_t measuredBytes = 0;
    size_t measures = 0;

    nTextFitter::Measure Measure()
    {
        return [this](const std::string& s) {
            this->measures++;
            this->measuredBytes += s.size();
            return float(s.size()) * this->charWidth;
        };
    }
};

/// the lines of a text
size_t CountLines(const std::string& s)
{
    size_t n = 1;
    for (char c : s) n += ('\n' == c);
    return n;
}

TEST(TextFitter, BreaksAtSpacesInsideTooWideWordsAndShortensWithDots)
{
    const struct
    {
        const char* in;
        float charWidth;
        float width;
        size_t lines;
        const char* out;
        bool whole;
    } cases[] = {
        {"", 0.01f, 0.095f, 2, "", true},
        {"hello world", 0.01f, 0.095f, 2, "hello\nworld", true},
        // the spaces of a run stay where they fit; a leading one that does not is dropped
        {"a  b", 0.01f, 0.025f, 5, "a \nb", true},
        {" lead", 0.01f, 0.045f, 5, "lead", true},
        {"a\n\nb", 0.01f, 0.095f, 5, "a\n\nb", true},
        // a word wider than the box is broken inside, the words after it fill as usual
        {"waytoolongword", 0.01f, 0.095f, 2, "waytoolon\ngword", true},
        {"ab waytoolongword cd", 0.01f, 0.095f, 5, "ab\nwaytoolon\ngword cd", true},
        // the last line the box holds takes what it can of the next and "..."
        {"one two three four", 0.01f, 0.095f, 2, "one two\nthree...", false},
        {"a\nb\nc", 0.01f, 0.095f, 2, "a\nb c...", false},
        {"a b c d e f g h", 0.01f, 0.035f, 2, "a b\nc...", false},
        // blanks at the cut go
        {"x\nabcde fghij\nk", 0.01f, 0.095f, 2, "x\nabcde...", false},
        // a box narrower than "..." shows only it
        {"abcdefgh ijklmnop qrs", 0.01f, 0.025f, 1, "...", false},
        // a UTF-8 character is never cut, in a line or before "..."
        {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 0.01f, 0.095f, 2,
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\n\xE2\x82\xAC", true},
        {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9", 0.01f, 0.085f, 1,
         "\xC3\xA9\xC3\xA9...", false},
        // a box narrower than one character still gets one a line
        {"ab cd", 0.01f, 0.0f, 10, "a\nb\nc\nd", true},
        {"ab cd", 0.01f, 0.0f, 1, "...", false},
        // a line exactly as wide as the box fits, though its characters' widths
        // added up come out a hair wider than the box (0.7f against 7 x 0.1f)
        {"aaaaaaa b", 0.1f, 0.7f, 5, "aaaaaaa\nb", true},
        {"aaaaa b", 0.1f, 0.5f, 5, "aaaaa\nb", true},
    };
    for (const auto& c : cases)
    {
        ByteFont font;
        font.charWidth = c.charWidth;
        nTextFitter fitter(font.Measure(), c.width, c.lines);
        std::string out = "stale";
        EXPECT_EQ(fitter.Fit(c.in, out), c.whole) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(TextFitter, TheLinesOfAHeightCountWholeLinesAndAtLeastOne)
{
    EXPECT_EQ(nTextFitter::LinesInHeight(0.045f, 0.02f), 2u);
    EXPECT_EQ(nTextFitter::LinesInHeight(0.04f, 0.02f), 2u);
    EXPECT_EQ(nTextFitter::LinesInHeight(0.0f, 0.02f), 1u);
    EXPECT_EQ(nTextFitter::LinesInHeight(-1.0f, 0.02f), 1u);
    // lines of no height, a box of no real height or one of room for every line hold all
    EXPECT_EQ(nTextFitter::LinesInHeight(0.1f, 0.0f), SIZE_MAX);
    EXPECT_EQ(nTextFitter::LinesInHeight(std::nanf(""), 0.02f), SIZE_MAX);
    EXPECT_EQ(nTextFitter::LinesInHeight(3.0e38f, 0.02f), SIZE_MAX);
}

// A megabyte in a box of two lines is looked at only as far as the two lines
// and the word after them; in a box without a limit every byte is measured
// about once, however the text is made.
TEST(TextFitter, AMegabyteCostsNoMoreThanItsLinesWhateverItIsMadeOf)
{
    const size_t size = 1 << 20;
    std::string word(size, 'x');
    std::string words;
    while (words.size() < size) words += "lorem ipsum dolor sit amet ";
    std::string euros;
    while (euros.size() < size) euros += "\xE2\x82\xAC";
    for (const std::string* text : {&word, &words, &euros})
    {
        ByteFont font;
        nTextFitter boxed(font.Measure(), 0.095f, 2);
        std::string out;
        EXPECT_FALSE(boxed.Fit(*text, out));
        EXPECT_EQ(CountLines(out), 2u);
        EXPECT_EQ(out.substr(out.size() - 3), "...");
        EXPECT_LE(out.size(), 2 * 9 + 1u);
        EXPECT_LT(font.measuredBytes, 200u);

        // every line, the text kept whole; lines exactly as wide as the box
        // are measured whole once more, the rest by their characters
        font.measuredBytes = 0;
        nTextFitter all(font.Measure(), 0.09f, SIZE_MAX);
        EXPECT_TRUE(all.Fit(*text, out));
        EXPECT_GT(CountLines(out), text->size() / 10);
        // lines break at spaces (which they take) or inside the words
        const char joint = (text == &words) ? ' ' : '\0';
        std::string joined;
        for (char c : out)
        {
            if ('\n' != c) joined += c;
            else if (joint) joined += joint;
        }
        EXPECT_TRUE(joined == *text);
        EXPECT_LE(font.measuredBytes, 2 * text->size());
    }
}

// Characters of no width at the box's edge measure the line whole only
// until the measure settles it.
TEST(TextFitter, ARunOfCharactersOfNoWidthAtTheEdgeIsMeasuredWholeOnce)
{
    size_t measuredBytes = 0;
    const auto measure = [&measuredBytes](const std::string& s) {
        measuredBytes += s.size();
        float w = 0.0f;
        for (char c : s) w += (c == '\t') ? 0.0f : 0.01f;
        return w;
    };
    const std::string text = "abcdefghi" + std::string(100000, '\t') + "jk";
    nTextFitter fitter(measure, 0.09f, 10);
    std::string out;
    EXPECT_TRUE(fitter.Fit(text, out));
    EXPECT_TRUE(out == "abcdefghi" + std::string(100000, '\t') + "\njk");
    EXPECT_LE(measuredBytes, 3 * text.size());
}

}  // namespace
