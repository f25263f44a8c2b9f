//------------------------------------------------------------------------------
//  ntextfitter.cc
//------------------------------------------------------------------------------
#include "gfx2/ntextfitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

/// a line is measured whole at most this often while it is filled (beyond
/// that the sum of its characters decides), so that a run of characters
/// that take no room at the box's edge costs no more than a few lines
const int MaxWholeMeasuresPerLine = 16;

}  // namespace

/*
 * nTextFitter --
 *     Side effects: a fitter for a box of the width (in the units of the
 *     measure) that holds maxLines lines (at least one), with nothing
 *     measured yet.
 */
nTextFitter::nTextFitter(const Measure& measure, float width, size_t maxLines) :
    measure(measure),
    width(width),
    margin(std::isfinite(width) ? 1e-3 * std::fabs(double(width)) + 1e-6 : 0.0),
    maxLines(std::max<size_t>(1, maxLines))
{
    std::fill(std::begin(this->asciiWidths), std::end(this->asciiWidths), -1.0);
}

/*
 * LinesInHeight --
 *     Results: the number of lines of lineHeight a box of the height holds,
 *     at least one; SIZE_MAX (all of them) when the lines have no height
 *     or the box no real height, or holds more lines than can be counted.
 */
size_t nTextFitter::LinesInHeight(float height, float lineHeight)
{
    if (!(lineHeight > 0.0f)) return SIZE_MAX;
    const float capacity = height / lineHeight + 0.001f;
    if (std::isnan(capacity) || capacity >= 1e18f) return SIZE_MAX;
    return capacity < 1.0f ? 1 : size_t(std::floor(capacity));
}

size_t nTextFitter::CharLength(std::string_view s, size_t i)
{
    size_t n = 1;
    while (i + n < s.size() && 0x80 == (uint8_t(s[i + n]) & 0xC0)) n++;
    return n;
}

/*
 * CharWidth --
 *     Results: the width of the character (its bytes); one that measures
 *     less than nothing, or not at all, takes no room.
 *     Side effects: a character met for the first time is measured and kept.
 */
double nTextFitter::CharWidth(std::string_view c)
{
    const auto measured = [this](std::string_view s) {
        const double w = this->measure(std::string(s));
        return w > 0.0 ? w : 0.0;
    };
    if (1 == c.size() && uint8_t(c[0]) < 0x80)
    {
        double& w = this->asciiWidths[uint8_t(c[0])];
        if (w < 0.0) w = measured(c);
        return w;
    }
    std::string key(c);
    const auto it = this->otherWidths.find(key);
    if (it != this->otherWidths.end()) return it->second;
    const double w = measured(c);
    this->otherWidths.emplace(std::move(key), w);
    return w;
}

/*
 * Fits --
 *     Results: whether s[start, end) followed by the suffix fits the box's
 *     width, sum being the widths of its characters added up. Only a sum
 *     within the margin of the width is settled by measuring the text
 *     whole (rounding may decide there), and that only a few times a line.
 *     Side effects: the last whole measure is kept, so that characters of
 *     no width after it do not measure the same line again.
 */
bool nTextFitter::Fits(std::string_view s, size_t start, size_t end, const char* suffix, double sum)
{
    if (!(sum <= this->width + this->margin)) return false;
    if (sum < this->width - this->margin) return true;
    const char* const at = s.data() + start;
    if (at == this->lastStart && sum == this->lastSum) return this->lastFits;
    if (this->wholeMeasures >= MaxWholeMeasuresPerLine) return sum <= this->width;
    this->wholeMeasures++;
    std::string whole(s.substr(start, end - start));
    whole += suffix;
    this->lastStart = at;
    this->lastSum = sum;
    this->lastFits = double(whole.empty() ? 0.0f : this->measure(whole)) <= this->width;
    return this->lastFits;
}

/*
 * Head --
 *     Results: the end of the longest head of s[start, end) (start < end)
 *     that fits with the suffix, of at least one character; end when all
 *     of it does. width is the width of the head without the suffix.
 *     Only the characters up to the first that does not fit are looked at.
 */
size_t nTextFitter::Head(std::string_view s, size_t start, size_t end, const char* suffix, double suffixWidth,
                         double& width)
{
    size_t e = start + CharLength(s, start);
    double sum = this->CharWidth(s.substr(start, e - start));
    while (e < end)
    {
        const size_t n = CharLength(s, e);
        const double next = sum + this->CharWidth(s.substr(e, n));
        if (!this->Fits(s, start, e + n, suffix, next + suffixWidth)) break;
        sum = next;
        e += n;
    }
    width = sum;
    return std::min(e, end);
}

/*
 * FitParagraph --
 *     Results: false once the lines are more than the box holds (the rest
 *     of the text is then of no use).
 *     Side effects: the lines of the paragraph are added: words joined by
 *     their single spaces while the line fits, a word that does not fit
 *     starting the next line, and one wider than a line cut into the
 *     longest heads that fit (a character at least). The empty words
 *     between spaces in a row keep their spaces where they fit.
 */
bool nTextFitter::FitParagraph(std::string_view p)
{
    size_t lineStart = 0;
    size_t lineEnd = 0;
    double lineWidth = 0.0;
    bool first = true;
    size_t wordStart = 0;
    for (;;)
    {
        const size_t space = p.find(' ', wordStart);
        const size_t wordEnd = (std::string_view::npos == space) ? p.size() : space;
        // the line, a space and the word, measured up to where it is too wide
        const size_t joinedStart = first ? wordStart : lineStart;
        double joined = first ? 0.0 : lineWidth + this->CharWidth(" ");
        bool fits = true;
        for (size_t i = wordStart; i < wordEnd && fits;)
        {
            const size_t n = CharLength(p, i);
            joined += this->CharWidth(p.substr(i, n));
            i += n;
            fits = joined <= this->width + this->margin;
        }
        if (fits && this->Fits(p, joinedStart, wordEnd, "", joined))
        {
            lineStart = joinedStart;
            lineWidth = joined;
        }
        else
        {
            if (lineEnd > lineStart && !this->AddLine(p.substr(lineStart, lineEnd - lineStart))) return false;
            lineStart = wordStart;
            lineWidth = 0.0;
            while (lineStart < wordEnd)
            {
                const size_t firstEnd = lineStart + CharLength(p, lineStart);
                if (firstEnd >= wordEnd)
                {
                    // a single character has the line to itself, however wide
                    lineWidth = this->CharWidth(p.substr(lineStart, wordEnd - lineStart));
                    break;
                }
                const size_t e = this->Head(p, lineStart, wordEnd, "", 0.0, lineWidth);
                if (e == wordEnd) break;
                if (!this->AddLine(p.substr(lineStart, e - lineStart))) return false;
                lineStart = e;
            }
        }
        lineEnd = wordEnd;
        first = false;
        if (std::string_view::npos == space) break;
        wordStart = space + 1;
    }
    return this->AddLine(p.substr(lineStart, lineEnd - lineStart));
}

/*
 * AddLine --
 *     Results: whether the box still holds all the lines.
 *     Side effects: the line is added; the next line starts afresh.
 */
bool nTextFitter::AddLine(std::string_view line)
{
    this->lines.push_back(line);
    this->wholeMeasures = 0;
    this->lastStart = nullptr;
    return this->lines.size() <= this->maxLines;
}

/*
 * ShortenedLine --
 *     Results: the last line joined to the next by a space, cut after the
 *     longest head (whole characters, at least one) that fits with "..."
 *     after it, blanks at the cut dropped, and "..." appended; only "..."
 *     when not even that fits.
 */
std::string nTextFitter::ShortenedLine(std::string_view last, std::string_view next)
{
    const char* const dots = "...";
    std::string rest;
    rest.reserve(last.size() + 1 + next.size() + 3);
    rest.append(last).append(" ").append(next);
    this->wholeMeasures = 0;
    this->lastStart = nullptr;
    const double dotsWidth = 3.0 * this->CharWidth(".");
    size_t n = 0;
    if (this->Fits(rest, 0, 0, dots, dotsWidth))
    {
        double headWidth = 0.0;
        n = this->Head(rest, 0, rest.size(), dots, dotsWidth, headWidth);
    }
    while (n > 0 && ' ' == rest[n - 1]) n--;
    rest.resize(n);
    rest += dots;
    return rest;
}

/*
 * Fit --
 *     Results: true when out holds the whole text.
 *     Side effects: out becomes the text's lines as the box holds them,
 *     joined by line breaks: each line of the text (at its line breaks)
 *     broken at spaces, a word wider than the box inside itself; when
 *     those lines are more than the box holds, the last it holds ends in
 *     "..." where the rest was cut. A box too narrow for a single
 *     character still gets one per line.
 */
bool nTextFitter::Fit(std::string_view text, std::string& out)
{
    this->lines.clear();
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, (std::string_view::npos == at) ? std::string_view::npos : at - start);
        if (!this->FitParagraph(paragraph) || std::string_view::npos == at) break;
        start = at + 1;
    }
    const bool complete = this->lines.size() <= this->maxLines;
    std::string shortened;
    if (!complete)
    {
        shortened = this->ShortenedLine(this->lines[this->maxLines - 1], this->lines[this->maxLines]);
        this->lines.resize(this->maxLines - 1);
    }
    size_t length = shortened.size() + this->lines.size();
    for (const std::string_view& line : this->lines) length += line.size();
    out.clear();
    out.reserve(length);
    for (size_t i = 0; i < this->lines.size(); i++)
    {
        if (i > 0) out += '\n';
        out.append(this->lines[i]);
    }
    if (!complete)
    {
        if (!this->lines.empty()) out += '\n';
        out += shortened;
    }
    return complete;
}
