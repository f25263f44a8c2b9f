//------------------------------------------------------------------------------
//  ntclnesting.cc
//------------------------------------------------------------------------------
#include "script/ntclnesting.h"

#include <vector>

namespace
{

/// one open level of a script being measured
struct NestLevel
{
    /// '[' a command substitution, '{' a braced word, '"' a quoted word
    char kind;
    /// where the level's text begins (just after its opening character)
    size_t start;
    /// brackets opened and not yet closed inside a braced word: when the
    /// word is run as a script later, each of them nests one level deeper
    int loose;
};

/// walks a script text once, keeping Tcl's reading of it: which level is open,
/// and whether the next character begins a word or a command
class NestScanner
{
public:
    NestScanner(const char* text, size_t size) : text(text), size(size) {}

    /*
     * Run --
     *     Scans the text; with 'stopAbove' set, only until it nests deeper
     *     than 'limit'.
     * Results: the result holds whether the text stayed within the limit
     *     and where it left it; 'deepest' the deepest nesting seen.
     * Side effects: none outside the scanner.
     */
    nTclNesting::Excess Run(int limit, bool stopAbove, int& deepest)
    {
        this->limit = limit;
        while (this->pos < this->size && !(stopAbove && !this->excess.within))
        {
            this->Step();
        }
        deepest = this->deepest;
        return this->excess;
    }

private:
    /// the innermost open level's kind, 0 at the top of the script
    char Top() const { return this->levels.empty() ? 0 : this->levels.back().kind; }
    /// the current character is read as part of a word, not its beginning
    void InWord() { this->wordStart = this->commandStart = false; }

    /*
     * Measure --
     *     Side effects: the deepest nesting and the first excess are kept.
     */
    void Measure()
    {
        const int depth = int(this->levels.size()) + this->loose;
        if (depth > this->deepest) this->deepest = depth;
        if (depth > this->limit && this->excess.within)
        {
            this->excess.within = false;
            this->excess.line = this->line;
        }
    }

    /*
     * Open --
     *     Side effects: a level of the kind opens at the current character.
     */
    void Open(char kind)
    {
        this->levels.push_back({kind, this->pos + 1, 0});
        this->wordStart = this->commandStart = ('[' == kind);
        this->Measure();
    }

    /*
     * Close --
     *     Side effects: the innermost level closes; what follows it is
     *     part of a word, except after the expansion prefix "{*}".
     */
    void Close()
    {
        const NestLevel closed = this->levels.back();
        this->loose -= closed.loose;
        this->levels.pop_back();
        const bool expansion = '{' == closed.kind && this->pos == closed.start + 1 && this->text[closed.start] == '*';
        this->InWord();
        this->wordStart = expansion;
    }

    /*
     * SkipEscape --
     *     A backslash and the character it quotes; a backslash and a line
     *     end part words as a space does.
     * Side effects: the position and line move on.
     */
    void SkipEscape()
    {
        const bool lineEnd = this->pos + 1 < this->size && this->text[this->pos + 1] == '\n';
        this->pos += 2;
        if (lineEnd) ++this->line;
        if (lineEnd) this->wordStart = true;
        else this->InWord();
    }

    /*
     * SkipComment --
     *     Side effects: the position moves to the line end that ends the
     *     comment (a line end after a backslash does not).
     */
    void SkipComment()
    {
        while (this->pos < this->size && this->text[this->pos] != '\n')
        {
            if (this->text[this->pos] == '\\' && this->pos + 1 < this->size)
            {
                if (this->text[this->pos + 1] == '\n') ++this->line;
                ++this->pos;
            }
            ++this->pos;
        }
    }

    /*
     * SkipBracedName --
     *     "${name}": the name ends at the first close brace, and nothing
     *     in it is special.
     * Side effects: the position moves past the close brace.
     */
    void SkipBracedName()
    {
        this->pos += 2;
        while (this->pos < this->size && this->text[this->pos] != '}')
        {
            if (this->text[this->pos] == '\n') ++this->line;
            ++this->pos;
        }
        ++this->pos;
        this->InWord();
    }

    /// whether the current character is "$" before "{"
    bool AtBracedName() const
    {
        return this->text[this->pos] == '$' && this->pos + 1 < this->size && this->text[this->pos + 1] == '{';
    }

    /*
     * StepInScript --
     *     One character of a script: at the top or in brackets.
     */
    void StepInScript(char c)
    {
        switch (c)
        {
            case ' ': case '\t': case '\r': case '\v': case '\f': this->wordStart = true; break;
            case '\n': case ';': this->wordStart = this->commandStart = true; break;
            case '#':
                if (this->commandStart && this->wordStart)
                {
                    this->SkipComment();
                    return;
                }
                this->InWord();
                break;
            case ']':
                if ('[' == this->Top()) this->Close();
                else this->InWord();
                break;
            case '[': this->Open('['); break;
            case '{':
            case '"':
                if (this->wordStart) this->Open(c);
                else this->InWord();
                break;
            default: this->InWord(); break;
        }
        ++this->pos;
    }

    /*
     * StepInBraces --
     *     One character of a braced word: only braces are special to Tcl
     *     here, but a bracket counts as the level it becomes if the word
     *     is run as a script.
     */
    void StepInBraces(char c)
    {
        NestLevel& level = this->levels.back();
        if ('{' == c) this->Open('{');
        else if ('}' == c) this->Close();
        else if ('[' == c)
        {
            ++level.loose;
            ++this->loose;
            this->Measure();
        }
        else if (']' == c && level.loose > 0)
        {
            --level.loose;
            --this->loose;
        }
        ++this->pos;
    }

    /*
     * StepInQuotes --
     *     One character of a quoted word.
     */
    void StepInQuotes(char c)
    {
        if ('"' == c) this->Close();
        else if ('[' == c) this->Open('[');
        ++this->pos;
    }

    /*
     * Step --
     *     Reads the next character (an escape or a name with it) in the
     *     innermost level.
     */
    void Step()
    {
        const char c = this->text[this->pos];
        if ('\\' == c)
        {
            this->SkipEscape();
            return;
        }
        if ('\n' == c) ++this->line;
        const char top = this->Top();
        if ('{' == top)
        {
            this->StepInBraces(c);
        }
        else if (this->AtBracedName())
        {
            this->SkipBracedName();
        }
        else if ('"' == top)
        {
            this->StepInQuotes(c);
        }
        else
        {
            this->StepInScript(c);
        }
    }

    const char* const text;
    const size_t size;
    size_t pos = 0;
    int line = 1;
    int limit = 0;
    std::vector<NestLevel> levels;
    /// the brackets open in braced words, all levels together
    int loose = 0;
    int deepest = 0;
    bool wordStart = true;
    bool commandStart = true;
    nTclNesting::Excess excess;
};

}  // namespace

/*
 * Check --
 *     Results: whether the text nests no deeper than 'limit' levels, and
 *     the line where it first went deeper.
 * Side effects: none. Stops reading at the first excess.
 */
nTclNesting::Excess nTclNesting::Check(const char* text, size_t size, int limit)
{
    int deepest = 0;
    return NestScanner(text, size).Run(limit, true, deepest);
}

/*
 * Depth --
 *     Results: the deepest nesting of the whole text.
 * Side effects: none.
 */
int nTclNesting::Depth(const char* text, size_t size)
{
    int deepest = 0;
    NestScanner(text, size).Run(0, false, deepest);
    return deepest;
}
