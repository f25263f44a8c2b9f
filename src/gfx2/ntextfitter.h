#ifndef N_TEXTFITTER_H
#define N_TEXTFITTER_H
//------------------------------------------------------------------------------
/**
    @class nTextFitter
    @ingroup Gfx2

    Fits a text to a box: its lines broken at spaces (a word wider than the
    box inside itself, never inside a UTF-8 character), and when the lines
    are more than the box is high, the last line the box holds ending in
    "..." where the rest was cut.

    The time it takes grows with the length of the text and no faster,
    whatever the text: every character's width is measured once (and kept
    by its bytes), a line's width is the sum of its characters', a line is
    never measured or copied again once it is done, and the lines after the
    "..." are never looked at. Only where such a sum comes within a hair of
    the box's width is the line measured whole, so that rounding cannot
    decide differently from the measure of the whole line.
*/
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class nTextFitter
{
public:
    /// the width of a text of one line in the units of the box
    typedef std::function<float(const std::string& text)> Measure;

    /// a box of width by maxLines lines (SIZE_MAX: no limit) in a font measured by measure
    nTextFitter(const Measure& measure, float width, size_t maxLines);

    /// the lines a box of that height holds (at least one; SIZE_MAX without limit)
    static size_t LinesInHeight(float height, float lineHeight);
    /// fit the text into out; true when out holds all of it
    bool Fit(std::string_view text, std::string& out);

private:
    /// the bytes of the UTF-8 character that starts at i of s (a stray byte counts alone)
    static size_t CharLength(std::string_view s, size_t i);
    /// the width of one character, measured the first time it is met
    double CharWidth(std::string_view c);
    /// whether s[start, end) followed by suffix, whose widths add up to sum, fits across
    bool Fits(std::string_view s, size_t start, size_t end, const char* suffix, double sum);
    /// the end of the longest head of s[start, end) (whole characters, at least one) that
    /// fits with the suffix of width suffixWidth; end when all of it fits; its width in width
    size_t Head(std::string_view s, size_t start, size_t end, const char* suffix, double suffixWidth,
                double& width);
    /// the lines of a paragraph (a text without line breaks); false once they overflow
    bool FitParagraph(std::string_view paragraph);
    /// one more line; false when the box cannot hold it
    bool AddLine(std::string_view line);
    /// the last line the box holds, ending in "..."
    std::string ShortenedLine(std::string_view last, std::string_view next);

    Measure measure;
    double width;
    /// how close to the box's width a sum of characters is measured whole
    double margin;
    size_t maxLines;
    std::vector<std::string_view> lines;
    /// the widths of the ASCII characters (negative: not yet measured) and of the others
    double asciiWidths[128];
    std::unordered_map<std::string, double> otherWidths;
    /// how often the line being filled was measured whole, and what the last one gave
    int wholeMeasures = 0;
    const char* lastStart = nullptr;
    double lastSum = 0.0;
    bool lastFits = false;
};
#endif
