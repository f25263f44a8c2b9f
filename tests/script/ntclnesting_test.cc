//------------------------------------------------------------------------------
//  The nesting of script text as Tcl's parser sees it: what counts as a
//  level, what does not, where a text first goes too deep, and the game's
//  own scripts and data files far within the bound, whole, cut short or
//  with bytes changed.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "usertempdir.h"

#include "script/ntclnesting.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

// Passes the bytes with their count rather than a C string, so a text that holds zero bytes, as
// the changed texts further down can, is measured to its end.
int DepthOf(const std::string& text)
{
    return nTclNesting::Depth(text.data(), text.size());
}

/// the game's scripts and data files a Tcl server runs
std::vector<std::string> GameScripts()
{
    std::vector<std::string> files;
    // Walks every directory below the game's data folder and keeps each regular file ending in
    // .tcl or .n2; the order is whatever the directory iterator gives.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_SOURCE_DIR "/data"))
    {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".tcl" || ext == ".n2")) files.push_back(entry.path().string());
    }
    return files;
}

}  // namespace

TEST(TclNestingTest, LevelsAreCountedAsTclReadsThem)
{
    // Each depth counts the deepest open bracket, brace or quote at once. For "quotes in brackets
    // in quotes" the outer quote is level 1, the bracket level 2 and the inner quote level 3. In
    // "brackets in braces, a later script's levels" the brace is 1 and its three brackets make 4,
    // because braced text may later run as a script. "braces never closed" is the first brace plus
    // 99 more, giving 100.
    const struct
    {
        const char* what;
        std::string text;
        int depth;
    } cases[] = {
        {"nothing", "", 0},
        {"plain words", "set a b\nputs $a", 0},
        {"brackets in brackets", "set a [b [c]]", 2},
        {"braces in braces", "set a {x {y}}", 2},
        {"quotes in brackets in quotes", "set a \"x [y \"z\"]\"", 3},
        {"brackets closed in turn", "set a [b] [c] [d [e]]", 2},
        {"a bracket within a word", "set a x[y]", 1},
        {"brackets in braces, a later script's levels", "set a {[[[}", 4},
        {"an extra close bracket in braces", "set a {[]]]}", 2},
        {"brackets in braces end with the braces", "set a {[[}\nset b [c]", 3},
        {"escaped brackets", "set a \\[\\[\\[", 0},
        {"escaped braces in braces", "set a {\\{\\{}", 1},
        {"a comment", "# [[[[ {{{{\nset a 1", 0},
        {"a comment continued on the next line", "# one \\\n [[[[\nset a 1", 0},
        {"a hash within a command", "set a #[b]", 1},
        {"braces inside a word", "set a x{y{z", 0},
        {"a quote inside a word", "set a x\"[y]\"", 1},
        {"a close bracket at the top", "set a ]]] [b]", 1},
        {"a braced variable name", "set a ${x[[[}", 0},
        {"a close bracket in braces in brackets", "[x {]}]", 2},
        {"a close bracket in quotes in brackets", "set a [b \"]\"]; [c]", 2},
        {"braces in quotes", "set a \"{[x]}\"", 2},
        {"the expansion prefix before brackets", "{*}[list [a]]", 2},
        {"the expansion prefix before quotes", "{*}\"[[a]]\"", 3},
        {"a procedure body", "proc p {} {\n  if {$a} {\n    set b [c [d]]\n  }\n}", 4},
        {"brackets never closed", "puts a\n" + std::string(100, '['), 100},
        {"braces never closed", "puts {" + std::string(99, '{'), 100},
        {"a backslash at the end", "set a [b \\", 1},
    };
    for (const auto& c : cases)
    {
        // The case's name is printed with any mismatch, so a failing row can be found without
        // counting rows.
        EXPECT_EQ(DepthOf(c.text), c.depth) << c.what;
    }
}

TEST(TclNestingTest, CheckStopsAtTheLineThatFirstGoesTooDeep)
{
    const struct
    {
        const char* what;
        std::string text;
        int limit;
        bool within;
        int line;
    } cases[] = {
        {"exactly at the limit", "set a [b [c]]", 2, true, 0},
        {"one deeper", "set a 1\n\nset b [c [d [e]]]", 2, false, 3},
        {"lines of a continued comment count", "# a \\\n b\n[[[", 2, false, 3},
        {"lines in braces count", "set a {\n\n[[\n}", 2, false, 3},
        {"lines of an escaped line end count", "set a \\\n\\\n[[[", 2, false, 3},
        {"a run of brackets after the file", "puts a\n" + std::string(100000, '['), nTclNesting::MaxDepth, false, 2},
        {"many levels after each other", std::string(100000, ' ') + "[a [b]]\n", 2, true, 0},
    };
    for (const auto& c : cases)
    {
        // Check returns an Excess whose within and line are compared separately, so a correct
        // verdict on the wrong line still fails.
        const nTclNesting::Excess excess = nTclNesting::Check(c.text.data(), c.text.size(), c.limit);
        EXPECT_EQ(excess.within, c.within) << c.what;
        EXPECT_EQ(excess.line, c.line) << c.what;
    }
}

TEST(TclNestingTest, TheGamesScriptsStayFarWithinTheBound)
{
    const std::vector<std::string> files = GameScripts();
    // Without this assertion a wrong data path would find no files and the loop would pass without
    // testing anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        // The game's files must use no more than a sixteenth of the bound, which leaves room for
        // deeper files before any is refused.
        EXPECT_LE(DepthOf(ReadWholeFile(file)), nTclNesting::MaxDepth / 16) << file;
    }
}

TEST(TclNestingTest, CutShortOrChangedTheGamesScriptsMeasureAsCheckSays)
{
    // A fixed seed makes every run change the same bytes, so a failure can be repeated.
    std::mt19937 random(72);
    for (const std::string& file : GameScripts())
    {
        const std::string whole = ReadWholeFile(file);
        const int depth = DepthOf(whole);
        // a text cut short never measures deeper than the whole
        for (size_t cut = 0; cut < whole.size(); cut += 1 + whole.size() / 64)
        {
            EXPECT_LE(DepthOf(whole.substr(0, cut)), depth) << file << " cut at " << cut;
        }
        // with bytes changed, Check agrees with Depth on both sides of the measure
        for (int round = 0; round < 16; round++)
        {
            std::string changed = whole;
            // Up to eight positions get a random byte from 0 to 255, possibly the same position
            // twice. The empty check keeps the modulo off a zero size.
            for (int i = 0; i < 8 && !changed.empty(); i++)
            {
                changed[random() % changed.size()] = char(random() % 256);
            }
            const int changedDepth = DepthOf(changed);
            // Check with the measured depth as limit must pass, and with one less it must fail. So
            // Check and Depth agree on exactly where the bound lies.
            EXPECT_TRUE(nTclNesting::Check(changed.data(), changed.size(), changedDepth).within) << file;
            if (changedDepth > 0)
            {
                EXPECT_FALSE(nTclNesting::Check(changed.data(), changed.size(), changedDepth - 1).within) << file;
            }
        }
    }
}
