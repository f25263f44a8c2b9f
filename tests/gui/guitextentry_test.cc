//------------------------------------------------------------------------------
//  The edit line, tab completion, the text entry, the text view with its
//  slider, and the command entry.
//------------------------------------------------------------------------------
#include "guifixture.h"
#include "gui/neditline.h"
#include "gui/nguicmdentry.h"
#include "gui/nguiskin.h"
#include "gui/nguislider2.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextview.h"
#include "gui/ntabcomplete.h"
#include "input/ninputevent.h"
#include "input/ninputstate.h"
#include "kernel/nlinebuffer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace
{

// Passed as the first argument of the fixture's Key helper in every call below.
const int KeyDown = 1;

//--- edit line ----------------------------------------------------------------

/// Applies edit operations written as one character each: '<' left,
/// '>' right, '{' word left, '}' word right, '^' home, '$' end,
/// '#' delete, '~' backspace, '!' toggle overstrike; any other character
/// is typed.
void Apply(nEditLine& line, const std::string& ops)
{
    // Each character is one step, applied in order to the same line, so a case's ops string reads
    // as a sequence of key presses.
    for (char c : ops)
    {
        switch (c)
        {
            case '<': line.CursorLeft(); break;
            case '>': line.CursorRight(); break;
            case '{': line.WordLeft(); break;
            case '}': line.WordRight(); break;
            case '^': line.CursorHome(); break;
            case '$': line.CursorEnd(); break;
            case '#': line.Delete(); break;
            case '~': line.Backspace(); break;
            case '!': line.ToggleOverstrike(); break;
            default: line.InsertChar(uchar(c)); break;  // a code up to 255, as typed
        }
    }
}

TEST(EditLine, EditingCases)
{
    // One edit-line scenario: a buffer of the given size is filled with the start text, the ops
    // are applied through Apply, and the resulting content and cursor byte offset are compared.
    struct Case
    {
        const char* name;
        // Buffer size in bytes including the terminator, so a size of 48 holds at most 47 bytes of
        // text, as the length check after each case asserts.
        int size;
        const char* start;
        // When set, the line refuses a leading space and characters such as '*', '?', ':', quotes
        // and slashes, per the file-mode cases.
        bool fileMode;
        std::string ops;
        std::string text;
        // Expected cursor as a byte offset, not a character count: in the case that types code
        // 0xFC into "M...ller", the cursor ends at 7 because that character takes two bytes.
        int cursor;
    };
    // Exactly the capacity of a size-48 buffer, so cases built on it start full.
    const std::string a47(47, 'a');
    const Case cases[] = {
        {"typing", 48, "", false, "abc", "abc", 3},
        {"a full buffer keeps 47 characters", 48, "", false, std::string(60, 'a'), a47, 47},
        {"insert into a full buffer drops the last", 48, a47.c_str(), false, "^b", "b" + std::string(46, 'a'), 1},
        {"insert in the middle", 48, "ac", false, ">b", "abc", 2},
        {"overstrike in the middle", 48, "abc", false, "!>x", "axc", 2},
        {"overstrike at the end appends", 48, "abc", false, "!$x", "abcx", 4},
        {"overstrike in a full buffer at the end drops", 4, "abc", false, "!$x", "abc", 3},
        {"word left from the end", 48, "abc  def", false, "${", "abc  def", 5},
        {"word left twice", 48, "abc  def", false, "${{", "abc  def", 0},
        {"word left at the start stays", 48, "abc", false, "{", "abc", 0},
        {"word right from the start", 48, "abc def", false, "}", "abc def", 4},
        {"word right over leading spaces", 48, "  abc def", false, "}", "  abc def", 6},
        {"word right at the end stays", 48, "abc", false, "$}", "abc", 3},
        {"home and end", 48, "abc", false, "$<<^>$", "abc", 3},
        {"right stops at the end", 48, "ab", false, ">>>>", "ab", 2},
        {"left stops at the start", 48, "ab", false, "<<", "ab", 0},
        {"delete at the cursor", 48, "abc", false, ">#", "ac", 1},
        {"delete at the end does nothing", 48, "abc", false, "$#", "abc", 3},
        {"backspace", 48, "abc", false, "$~", "ab", 2},
        {"backspace at the start does nothing", 48, "abc", false, "~", "abc", 0},
        {"control characters are refused", 48, "", false, "a\x01\x1f\tb", "ab", 2},
        {"characters above 127 are stored as UTF-8", 48, "", false, "M\xfcller", "M\xc3\xbcller", 7},
        {"left and right step over a whole character", 48, "\xc3\xa4\xc3\xb6", false, "><x", "x\xc3\xa4\xc3\xb6", 1},
        {"backspace removes a whole character", 48, "a\xc3\xa4", false, "$~", "a", 1},
        {"delete removes a whole character", 48, "\xc3\xa4" "b", false, "#", "b", 0},
        {"overstrike replaces a whole character", 48, "\xc3\xa4" "b", false, "!x", "xb", 1},
        {"overstrike of ASCII by a wider character", 48, "ab", false, "!\xe9", "\xc3\xa9" "b", 2},
        {"a full line drops whole characters at its end", 5, "ab\xc3\xa4", false, "^x", "xab", 1},
        {"a character that does not fit is refused", 4, "ab", false, "$\xe9", "ab", 2},
        {"C1 control codes are refused", 48, "", false, "a\x85\x9f\x7f" "b", "ab", 2},
        {"a long start is cut between characters", 4, "a\xc3\xa4\xc3\xb6", false, "", "a\xc3\xa4", 0},
        {"file mode refuses a leading space", 48, "", true, " a b", "a b", 3},
        {"file mode refuses file-name characters", 48, "", true, "a*.?|:\"\\/b", "ab", 2},
        {"size 1 holds nothing", 1, "", false, "abc", "", 0},
        {"a long start is cut", 4, "abcdef", false, "", "abc", 0},
    };
    // Every case gets a fresh line; SetContent must leave the cursor at 0, which is checked before
    // the ops run.
    for (const Case& c : cases)
    {
        nEditLine line(c.size);
        line.SetFileMode(c.fileMode);
        line.SetContent(c.start);
        EXPECT_EQ(line.GetCursorPos(), 0) << c.name;
        Apply(line, c.ops);
        EXPECT_EQ(std::string(line.GetContent()), c.text) << c.name;
        EXPECT_EQ(line.GetCursorPos(), c.cursor) << c.name;
        // Holds for every case, including the overflow ones, so no edit may write past the
        // terminator slot.
        EXPECT_LE(line.GetLength(), c.size - 1) << c.name;
    }
}

// From the end of "sel /sys/ser" the call removes "ser" back to the last '/'; a second call with
// the cursor right after that '/' removes nothing, so one separator stops the deletion instead of
// being eaten.
TEST(EditLine, DeletesLeftToTheNearestSeparator)
{
    nEditLine line(64);
    line.SetContent("sel /sys/ser");
    line.CursorEnd();
    line.DeleteLeftToSeparators(" /");
    EXPECT_STREQ(line.GetContent(), "sel /sys/");
    line.DeleteLeftToSeparators(" /");
    EXPECT_STREQ(line.GetContent(), "sel /sys/");
    line.Clear();
    EXPECT_STREQ(line.GetContent(), "");
    EXPECT_EQ(line.GetCursorPos(), 0);
}

// A valid two-byte sequence and a valid three-byte sequence are kept as they are, while the stray
// byte 0xFC becomes its own two-byte character: 2 + 3 + 2 gives the cursor at 7. Each backspace
// then removes one whole character, leaving the first two bytes.
TEST(EditLine, InsertedTextKeepsItsUtf8AndTakesStrayBytesAsCharacters)
{
    nEditLine line(16);
    line.InsertString("\xc3\xa4\xe2\x82\xac\xfc");
    EXPECT_STREQ(line.GetContent(), "\xc3\xa4\xe2\x82\xac\xc3\xbc");
    EXPECT_EQ(line.GetCursorPos(), 7);
    line.Backspace();
    line.Backspace();
    EXPECT_STREQ(line.GetContent(), "\xc3\xa4");
    EXPECT_EQ(line.GetCursorPos(), 2);
}

// Feeds all 256 byte values into a size-8 line in both insert and overstrike mode, mixing in
// cursor and word moves, and checks after each step that the length stays at most 7 and the cursor
// within the text.
TEST(EditLine, EveryByteTypedAnywhereKeepsTheLineTerminated)
{
    for (bool over : {false, true})
    {
        nEditLine line(8);
        line.SetOverstrike(over);
        for (int i = 0; i < 256; i++)
        {
            line.InsertChar(uchar(i));
            if (0 == i % 5) line.CursorLeft();
            if (0 == i % 7) line.WordLeft();
            if (0 == i % 11) line.WordRight();
            ASSERT_LE(line.GetLength(), 7);
            ASSERT_LE(line.GetCursorPos(), line.GetLength());
        }
    }
}

//--- tab completion -------------------------------------------------------------

TEST(TabComplete, CyclesThroughTheMatchesAndWraps)
{
    // Candidates are kept in the order added; matching is case-sensitive, so "Se" never matches
    // the prefix "se".
    nTabComplete tc;
    for (const char* s : {"script", "x", "servers", "sel", "Se"}) tc.AddCandidate(nString(s));
    tc.SetPrefix(nString("se"));
    // Only "servers" and "sel" match "se", so the third call wraps back to the first match.
    EXPECT_STREQ(tc.GetNext().Get(), "servers");
    EXPECT_STREQ(tc.GetNext().Get(), "sel");
    EXPECT_STREQ(tc.GetNext().Get(), "servers");
    // An empty prefix matches every candidate, starting again from the first one added.
    tc.SetPrefix(nString(""));
    EXPECT_STREQ(tc.GetNext().Get(), "script");
    EXPECT_STREQ(tc.GetNext().Get(), "x");
    tc.SetPrefix(nString("zz"));
    // With no match, GetNext returns the prefix itself, and the same holds after Clear removes all
    // candidates.
    EXPECT_STREQ(tc.GetNext().Get(), "zz");
    tc.Clear();
    tc.SetPrefix(nString("s"));
    EXPECT_STREQ(tc.GetNext().Get(), "s");
}

//--- text entry -----------------------------------------------------------------

class TextEntryTest : public GuiTest
{
protected:
    // The entry covers x 0.1 to 0.5 and y 0.2 to 0.3, which the click positions and
    // cursor-rectangle numbers below rely on.
    nGuiTextEntry* NewEntry()
    {
        auto* e = New<nGuiTextEntry>("nguitextentry", "e");
        e->SetRect(rectangle(vector2(0.1f, 0.2f), vector2(0.5f, 0.3f)));
        return e;
    }
    // Queues one character event per byte on the input server; they reach the entry only when the
    // next Frame runs.
    void Type(const std::string& s)
    {
        for (char c : s)
        {
            nInputEvent* e = this->input->NewEvent();
            e->SetType(N_INPUT_KEY_CHAR);
            e->SetDeviceId(0x10000);
            e->SetChar(uchar(c));
            this->input->LinkEvent(e);
        }
    }
};

// The click activates the entry, but key 6 in that same frame must not commit it; only a later key
// 6, after the typed "hi", fires the command once and leaves the text in place.
TEST_F(TextEntryTest, AClickActivatesAndReturnInTheSameFrameDoesNotCommit)
{
    nGuiTextEntry* e = this->NewEntry();
    this->Ok("set ::fired 0; /gui/window0/e.setcommand {incr ::fired}");
    this->MouseMove(0.2f, 0.25f);
    this->ButtonDown(0.2f, 0.25f);
    this->Key(KeyDown, 6);
    this->Frame();
    EXPECT_TRUE(e->GetActive());
    EXPECT_EQ(this->Ok("set ::fired"), "0");
    this->Render();
    this->Type("hi");
    this->Key(KeyDown, 6);
    this->Frame();
    EXPECT_FALSE(e->GetActive());
    EXPECT_EQ(this->Ok("set ::fired"), "1");
    EXPECT_EQ(this->Ok("/gui/window0/e.gettext"), "hi");
}

// The entry is activated and committed with nothing typed, so the empty text "0" becomes its text
// and the command runs exactly once.
TEST_F(TextEntryTest, CommittingAnEmptyEntryPutsTheEmptyTextAndFiresOnce)
{
    nGuiTextEntry* e = this->NewEntry();
    this->Ok("set ::fired 0; /gui/window0/e.setcommand {incr ::fired}; /gui/window0/e.setemptytext 0");
    this->Ok("/gui/window0/e.setactive true");
    this->Render();
    this->Key(KeyDown, 12);  // escape commits as return does
    this->Frame();
    EXPECT_STREQ(e->GetText(), "0");
    EXPECT_EQ(this->Ok("set ::fired"), "1");
    EXPECT_EQ(this->Ok("/gui/window0/e.getactive"), "false");
}

// The click at (0.9, 0.9) lies outside the entry's rectangle, which commits and deactivates it;
// hiding an active entry commits too, so the command has fired twice in total.
TEST_F(TextEntryTest, AClickOutsideOrHidingCommits)
{
    nGuiTextEntry* e = this->NewEntry();
    this->Ok("set ::fired 0; /gui/window0/e.setcommand {incr ::fired}");
    e->SetActive(true);
    this->MouseMove(0.9f, 0.9f);
    this->ButtonDown(0.9f, 0.9f);
    this->Frame();
    EXPECT_FALSE(e->GetActive());
    e->SetActive(true);
    e->Hide();
    EXPECT_FALSE(e->GetActive());
    EXPECT_EQ(this->Ok("set ::fired"), "2");
}

// Key presses are not consumed while the entry is inactive. With the default maximum of 48, sixty
// typed characters leave 47 and the cursor at 47; key 17 moves it to 0, and an unused key code
// such as 99 returns false.
TEST_F(TextEntryTest, AnInactiveEntryTakesNoKeysAndTheDefaultHolds47Characters)
{
    nGuiTextEntry* e = this->NewEntry();
    EXPECT_FALSE(e->OnKeyDown(4));
    EXPECT_EQ(this->Ok("/gui/window0/e.getmaxlength"), "48");
    e->SetActive(true);
    for (int i = 0; i < 60; i++) e->OnChar('z');
    EXPECT_EQ(std::string(e->GetText()), std::string(47, 'z'));
    EXPECT_EQ(e->GetEditLine().GetCursorPos(), 47);
    EXPECT_TRUE(e->OnKeyDown(17));
    EXPECT_EQ(e->GetEditLine().GetCursorPos(), 0);
    EXPECT_FALSE(e->OnKeyDown(99));
}

// Zero, negative and the largest int values are refused by both the script command and
// SetMaxLength, and the refusal leaves the text and the old maximum untouched.
TEST_F(TextEntryTest, MaximumLengthsOutsideTheRangeAreRefused)
{
    nGuiTextEntry* e = this->NewEntry();
    e->SetText("keep");
    for (const char* n : {"0", "-1", "2147483647"})
    {
        this->Fails(std::string("/gui/window0/e.setmaxlength ") + n);
    }
    EXPECT_FALSE(e->SetMaxLength(0));
    EXPECT_STREQ(e->GetText(), "keep");
    EXPECT_EQ(e->GetMaxLength(), 48);
    // A valid new maximum clears the text but keeps the overstrike setting made just before it.
    this->Ok("/gui/window0/e.setoverstrike true; /gui/window0/e.setmaxlength 4");
    EXPECT_EQ(e->GetMaxLength(), 4);
    EXPECT_STREQ(e->GetText(), "");
    EXPECT_TRUE(e->GetEditLine().GetOverstrike());
    // Only "left" and "right" are accepted, so a failed call leaves the initial cursor position
    // unchanged.
    this->Fails("/gui/window0/e.setinitialcursorpos middle");
    EXPECT_EQ(e->GetInitialCursorPos(), 2);
}

// Activation places the cursor per the setting: "left" gives 0, "right" gives 3, the end of "abc".
// The entry is deactivated in between so the second activation applies the new setting.
TEST_F(TextEntryTest, TheInitialCursorPositionIsTheStartOrTheEnd)
{
    nGuiTextEntry* e = this->NewEntry();
    e->SetText("abc");
    this->Ok("/gui/window0/e.setinitialcursorpos left; /gui/window0/e.setactive true");
    EXPECT_EQ(e->GetEditLine().GetCursorPos(), 0);
    e->SetActive(false);
    this->Ok("/gui/window0/e.setinitialcursorpos right; /gui/window0/e.setactive true");
    EXPECT_EQ(e->GetEditLine().GetCursorPos(), 3);
}

TEST_F(TextEntryTest, TheCursorRectangleFollowsTheAlignment)
{
    nGuiTextEntry* e = this->NewEntry();
    e->SetText("abcd");
    e->SetActive(true);
    e->OnKeyDown(18);
    e->OnKeyDown(18);  // cursor at 2: characters are 0.01 wide and 0.02 high
    struct Case
    {
        int alignment;
        float x;
    };
    // Expected x for alignments 0, 1 and 2. Left: inner edge 0.105 plus two characters, 0.02.
    // Centred: the 0.04-wide text sits in the 0.39 inner width, so 0.105 + 0.175 + 0.02. Right:
    // inner right edge 0.495 minus the two characters after the cursor.
    for (const Case& c : {Case{0, 0.105f + 0.02f}, Case{1, 0.105f + (0.39f - 0.04f) / 2 + 0.02f}, Case{2, 0.495f - 0.02f}})
    {
        e->SetAlignment(c.alignment);
        const rectangle r = e->CursorRect();
        EXPECT_NEAR(r.v0.x, c.x, 1e-5f) << c.alignment;
        EXPECT_NEAR(r.v1.x, c.x + 0.01f, 1e-5f) << c.alignment;
        // The 0.02-high cursor is centred on the entry's middle, 0.25, in every alignment.
        EXPECT_NEAR(r.v0.y, 0.24f, 1e-5f);
        EXPECT_NEAR(r.v1.y, 0.26f, 1e-5f);
    }
    // With a zero character width the cursor still gets a width of 0.005 instead of collapsing to
    // nothing.
    this->gfx->charWidth = 0.0f;
    EXPECT_NEAR(e->CursorRect().width(), 0.005f, 1e-6f);
}

TEST_F(TextEntryTest, AnActiveEntryDrawsItsCursorAndText)
{
    this->MakeSkin();
    nGuiTextEntry* e = this->NewEntry();
    this->Ok("/gui/window0/e.setcursorbrush b3; /gui/window0/e.setpressedbrush b1");
    EXPECT_EQ(this->Ok("/gui/window0/e.getcursorbrush"), "b3");
    e->SetText("abc");
    // While inactive the entry draws no brushes, so the batch list stays empty.
    this->Render();
    EXPECT_EQ(this->gfx->batches.size(), 0u);
    e->SetActive(true);
    this->Render();
    ASSERT_EQ(this->gfx->texts.size(), 1u);
    EXPECT_EQ(this->gfx->texts[0].text, "abc");
    // The active entry draws its text once, and the second of the two batches uses the texture of
    // brush b3, which is "b".
    EXPECT_EQ(this->gfx->texts[0].flags, 0x4u | 0x20u);
    ASSERT_EQ(this->gfx->batches.size(), 2u);
    EXPECT_EQ(this->gfx->batches[1].texture, "b");
}

// Pushes every byte value into an active entry while moving the cursor and sending key 27 now and
// then, computing the cursor rectangle after each step; the text must stay within the 47-byte
// default.
TEST_F(TextEntryTest, AnyTypedBytesAreSafe)
{
    nGuiTextEntry* e = this->NewEntry();
    e->SetActive(true);
    this->Render();
    for (int i = 0; i < 256; i++)
    {
        e->OnChar(uchar(i));
        if (0 == i % 3) e->OnKeyDown(18);
        if (0 == i % 13) e->OnKeyDown(27);
        e->CursorRect();
    }
    EXPECT_LE(int(strlen(e->GetText())), 47);
    for (int key = 0; key < 120; key++)
    {
        // Keys 6 and 12 are skipped because they commit and deactivate the entry, which would end
        // the test of the other keys on an active entry.
        if (key != 6 && key != 12) e->OnKeyDown(key);
    }
}

//--- text view ------------------------------------------------------------------

class TextViewTest : public GuiTest
{
protected:
    /// a shown, focused view 0.09 high (4 lines of 0.02) with n lines
    nGuiTextView* NewView(int n, bool foreignSlider = false)
    {
        // Laid out while hidden and only shown at the end, so the view's slider is created by Show
        // with the full line count already known.
        auto* v = New<nGuiTextView>("nguitextview", "v");
        // Occupies the path the view uses for its slider with a plain widget, so the view ends up
        // with no slider.
        if (foreignSlider) this->ks->New("nguiwidget", "/gui/window0/v/Slider");
        v->Hide();
        v->SetRect(rectangle(vector2(0.1f, 0.1f), vector2(0.5f, 0.19f)));
        v->BeginAppend();
        for (int i = 0; i < n; i++) v->AppendLine(("line" + std::to_string(i)).c_str());
        v->EndAppend();
        v->Show();
        v->OnObtainFocus();
        return v;
    }
    // Holds the named input state for one frame with the mouse over the view, then releases it, so
    // each call is a single scroll step.
    void Scroll(const char* state)
    {
        nInputState* s = this->input->FindInputState(state);
        if (!s) s = this->input->CreateInputState(state);
        s->SetButton(true);
        this->MouseMove(0.2f, 0.15f);
        this->Frame();
        s->SetButton(false);
    }
};

// The 0.09-high view fits 4 lines of 0.02, so the first line can go up to 10 - 4 = 6. Each scroll
// moves 3 lines: three "ScrollUp" steps stop at 6 and one "ScrollDown" returns to 3. The slider
// mirrors this as value 3 of 10 with 4 visible.
TEST_F(TextViewTest, ScrollingTenLinesWithFourVisible)
{
    nGuiTextView* v = this->NewView(10);
    EXPECT_EQ(this->Ok("/gui/window0/v.getnumvisiblelines"), "4");
    for (int i = 0; i < 3; i++) this->Scroll("ScrollUp");
    EXPECT_EQ(v->GetFirstLine(), 6);
    this->Scroll("ScrollDown");
    EXPECT_EQ(v->GetFirstLine(), 3);
    ASSERT_NE(v->GetSlider(), nullptr);
    EXPECT_FLOAT_EQ(v->GetSlider()->GetCurrentValue(), 3.0f);
    EXPECT_FLOAT_EQ(v->GetSlider()->GetRangeSize(), 10.0f);
    EXPECT_FLOAT_EQ(v->GetSlider()->GetVisibleRangeSize(), 4.0f);
    EXPECT_TRUE(v->GetSlider()->IsShown());
    this->Render();
    ASSERT_EQ(this->gfx->texts.size(), 4u);
    EXPECT_EQ(this->gfx->texts[0].text, "line3");
    EXPECT_EQ(this->gfx->texts[3].text, "line6");
    EXPECT_EQ(this->gfx->texts[0].flags, 0x8u | 0x80u);
    // The second drawn line starts one line height below the top, 0.1 + 0.02, and at x 0.105,
    // inside the border.
    EXPECT_NEAR(this->gfx->texts[1].rect.v0.y, 0.12f, 1e-5f);
    EXPECT_NEAR(this->gfx->texts[1].rect.v0.x, 0.105f, 1e-5f);
}

// Two frames with an unknown font draw nothing, and the log message appears once rather than once
// per frame.
TEST_F(TextViewTest, AnUnknownFontIsReportedOnceAndItsLinesAreNotDrawn)
{
    nGuiTextView* v = this->NewView(3);
    v->SetFont("nosuchfont");
    this->Render();
    this->Render();
    EXPECT_TRUE(this->gfx->texts.empty());
    const std::string msg = "Unknown font 'nosuchfont'!";
    const size_t first = this->log.text.find(msg);
    EXPECT_NE(first, std::string::npos) << this->log.text;
    EXPECT_EQ(this->log.text.find(msg, first + 1), std::string::npos) << this->log.text;
}

// After the 400,000 lines are appended the last one can still be read back, and a new BeginAppend
// discards them all rather than adding to them.
TEST_F(TextViewTest, AHugeLogIsAppendedWholeAndANewAppendReplacesIt)
{
    // growing the line array by a fixed step made this hang
    const int n = 400000;
    nGuiTextView* v = this->NewView(n);
    EXPECT_EQ(v->GetNumLines(), n);
    EXPECT_STREQ(v->GetLine(n - 1), ("line" + std::to_string(n - 1)).c_str());
    v->BeginAppend();
    v->AppendLine("again");
    v->EndAppend();
    EXPECT_EQ(v->GetNumLines(), 1);
    EXPECT_STREQ(v->GetLine(0), "again");
}

// With 3 lines and 4 fitting, the slider stays hidden. Its rectangle, relative to the view, is a
// 0.02-wide strip along the right edge over the full 0.09 height. It follows a resize of the view,
// and hiding the view destroys it and removes its name.
TEST_F(TextViewTest, TheSliderSitsAtTheRightEdgeAndShowsOnlyWhenNeeded)
{
    nGuiTextView* v = this->NewView(3);
    nGuiSlider2* s = v->GetSlider();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsShown());
    EXPECT_NEAR(s->GetRect().v1.x, 0.4f, 1e-6f);
    EXPECT_NEAR(s->GetRect().v0.x, 0.38f, 1e-6f);
    EXPECT_NEAR(s->GetRect().v0.y, 0.0f, 1e-6f);
    EXPECT_NEAR(s->GetRect().v1.y, 0.09f, 1e-6f);
    v->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.6f, 0.5f)));
    EXPECT_NEAR(s->GetRect().v1.x, 0.6f, 1e-6f);
    v->Hide();
    EXPECT_EQ(v->GetSlider(), nullptr);
    EXPECT_EQ(this->ks->Lookup("/gui/window0/v/Slider"), nullptr);
}

// The skin supplies brushes named "slider_track" and "slider_thumb", which the slider takes as its
// default and highlight brushes. The loop checks this on the first show and again after a
// Hide/Show, which destroys the slider and builds a new one.
TEST_F(TextViewTest, TheSliderDrawsWithTheSkinsScrollBarBrushesAfterEveryShow)
{
    nGuiSkin* skin = this->gui->NewSkin("scroll");
    skin->BeginBrushes();
    skin->AddBrush("slider_track", "track", vector2(0, 0), vector2(4, 4), vector4(0.2f, 0.2f, 0.2f, 1));
    skin->AddBrush("slider_thumb", "thumb", vector2(0, 0), vector2(4, 4), vector4(1, 1, 1, 1));
    skin->EndBrushes();
    this->gui->SetSkin(skin);
    nGuiTextView* v = this->NewView(10);
    for (int show = 0; show < 2; show++)
    {
        nGuiSlider2* s = v->GetSlider();
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->GetDefaultBrush(), "slider_track");
        EXPECT_STREQ(s->GetHighlightBrush(), "slider_thumb");
        this->Render();
        bool track = false;
        bool thumb = false;
        for (const GuiBatch& b : this->gfx->batches)
        {
            track = track || b.texture.find("track") != std::string::npos;
            thumb = thumb || b.texture.find("thumb") != std::string::npos;
        }
        EXPECT_TRUE(track && thumb) << "show " << show;
        v->Hide();
        v->Show();
    }
}

// The skin from MakeSkin lacks the scroll-bar brushes, so the slider is left with no default
// brush.
TEST_F(TextViewTest, WithoutTheSkinsBrushesTheSliderHasNone)
{
    this->MakeSkin();
    nGuiTextView* v = this->NewView(10);
    ASSERT_NE(v->GetSlider(), nullptr);
    EXPECT_EQ(v->GetSlider()->GetDefaultBrush(), nullptr);
}

TEST_F(TextViewTest, MovingTheSliderSetsTheFirstLine)
{
    nGuiTextView* v = this->NewView(10);
    this->Frame();
    nGuiSlider2* s = v->GetSlider();
    ASSERT_TRUE(s->IsShown());
    // the slider covers the view's height; a click at its bottom asks for the last lines
    const rectangle r = s->GetScreenSpaceRect();
    this->ButtonDown(r.v0.x + 0.001f, r.v1.y - 0.001f);
    this->Frame();
    EXPECT_EQ(v->GetFirstLine(), 6);
    this->MouseMove(r.v0.x + 0.001f, r.v0.y + 0.0275f);
    this->Frame();
    EXPECT_EQ(v->GetFirstLine(), 3);
    // Releasing the button ends the drag so the slider does not stay captured after the test.
    this->ButtonUp(r.v0.x + 0.001f, r.v0.y);
    this->Frame();
}

// SetFirstLine clamps to 0..6 for 10 lines with 4 visible. Replacing the text with one line pulls
// a first line of 6 back to 0, so the single line is still drawn.
TEST_F(TextViewTest, TheFirstLineStaysWithinTheLines)
{
    nGuiTextView* v = this->NewView(10);
    v->SetFirstLine(100);
    EXPECT_EQ(v->GetFirstLine(), 6);
    v->SetFirstLine(-5);
    EXPECT_EQ(v->GetFirstLine(), 0);
    v->SetFirstLine(6);
    v->BeginAppend();
    v->AppendLine("only");
    v->EndAppend();
    this->Render();
    ASSERT_EQ(this->gfx->texts.size(), 1u);
    EXPECT_EQ(this->gfx->texts[0].text, "only");
    EXPECT_EQ(v->GetFirstLine(), 0);
}

TEST_F(TextViewTest, AClickSelectsALineAndADoubleClickIsPosted)
{
    nGuiTextView* v = this->NewView(10);
    auto* l = New<GuiListener>("nguitestlistener", "/gui/listener");
    this->gui->RegisterEventListener(l);
    this->Ok("/gui/window0/v.setselectionenabled true");
    EXPECT_EQ(this->Ok("/gui/window0/v.getselectionenabled"), "1");
    v->SetFirstLine(2);
    this->SetNow(1.0);
    this->ButtonDown(0.2f, 0.1f + 0.025f);
    this->Frame();
    EXPECT_EQ(this->Ok("/gui/window0/v.getselectionindex"), "3");
    EXPECT_THAT(l->heard, ::testing::Contains("SelectionChanged v"));
    this->SetNow(1.1);
    this->ButtonDown(0.2f, 0.1f + 0.025f);
    this->Frame();
    EXPECT_THAT(l->heard, ::testing::Contains("SelectionDblClicked v"));
    this->MakeSkin();
    this->Ok("/gui/window0/v.sethighlightbrush b3");
    this->Render();
    ASSERT_EQ(this->gfx->batches.size(), 1u);
    EXPECT_EQ(this->gfx->batches[0].texture, "b");
}

// Zero, negative and NaN line heights must give no visible lines; the test for NaN relies on !(h >
// 0) being true. A tiny positive height only has to give a non-negative count, and clicking and
// rendering must still work in each case.
TEST_F(TextViewTest, AnUnusableLineHeightGivesNoVisibleLines)
{
    for (float h : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN(), 1e-30f})
    {
        this->gfx->lineHeight = h;
        auto* v = New<nGuiTextView>("nguitextview", "h");
        v->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.5f, 0.5f)));
        const int n = v->GetNumVisibleLines();
        EXPECT_GE(n, 0) << h;
        if (!(h > 0.0f)) EXPECT_EQ(n, 0) << h;
        v->SetSelectionEnabled(true);
        v->OnButtonDown(vector2(0.1f, 0.4f));
        this->Render();
        // Each iteration builds its own view under the same name, so the previous one is released
        // first.
        v->Release();
    }
}

// Without its slider the view still scrolls 3 lines per step and draws 4 lines. Hiding does not
// remove the foreign widget at the slider's path.
TEST_F(TextViewTest, AViewWithoutItsSliderStillWorks)
{
    nGuiTextView* v = this->NewView(10, true);
    EXPECT_EQ(v->GetSlider(), nullptr);
    this->Scroll("ScrollUp");
    EXPECT_EQ(v->GetFirstLine(), 3);
    this->Render();
    EXPECT_EQ(this->gfx->texts.size(), 4u);
    v->Hide();
    EXPECT_NE(this->ks->Lookup("/gui/window0/v/Slider"), nullptr);
}

TEST_F(TextViewTest, ScriptCommandsSetTheLooks)
{
    New<nGuiTextView>("nguitextview", "v");
    this->Ok("/gui/window0/v.setborder 0.01; /gui/window0/v.settextcolor 1 0 0 1; /gui/window0/v.setfont GuiDefault");
    EXPECT_EQ(this->Ok("/gui/window0/v.getborder"), "0.01");
    EXPECT_EQ(this->Ok("/gui/window0/v.getfont"), "GuiDefault");
    EXPECT_EQ(this->Ok("/gui/window0/v.gettextcolor"), "1.0 0.0 0.0 1.0");
    // Each value must be refused as a border, including the empty string and "nan".
    for (const char* bad : {"abc", "", "nan", "1x"}) this->Fails(std::string("/gui/window0/v.setborder {") + bad + "}");
    // built on the form layout, but without its commands
    this->Fails("/gui/window0/v.attachform /gui/window0/v top 0");
    // An unknown font name is accepted when set, but counting visible lines then fails because it
    // needs a known font.
    this->Ok("/gui/window0/v.setfont NoSuchFont");
    this->Fails("/gui/window0/v.getnumvisiblelines");
}

//--- command entry --------------------------------------------------------------

using LineLog = LineCaptureLog;

class CmdEntryTest : public GuiTest
{
protected:
    // Routes log output into lineLog, makes three children under /tree, two of them starting
    // "sel", and lays out the entry while hidden, like the text view. Finally it sets the kernel's
    // current object to null.
    void SetUp() override
    {
        GuiTest::SetUp();
        this->ks->SetLogHandler(&this->lineLog);
        this->ks->New("nroot", "/tree/sela");
        this->ks->New("nroot", "/tree/other");
        this->ks->New("nroot", "/tree/selb");
        this->entry = New<nGuiCmdEntry>("nguicmdentry", "c");
        this->entry->Hide();
        this->entry->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 0.11f)));
        this->entry->Show();
        this->entry->OnObtainFocus();
        this->ks->SetCwd(nullptr);
    }
    // Types a string byte by byte into the entry without any frame.
    void Line(const std::string& s)
    {
        for (char c : s) this->entry->OnChar(uchar(c));
    }
    std::string Text() const { return this->entry->GetEditLine().GetContent(); }

    LineLog lineLog;
    nGuiCmdEntry* entry = nullptr;
};

// Key 6 runs the line and clears it. A script error is logged with the echoed prompt and line, the
// '%' sequences come out literally, and fail-on-error stays on afterwards.
TEST_F(CmdEntryTest, ALineRunsAndAnErrorIsShownNotFatal)
{
    this->Line("set ::x 5");
    EXPECT_TRUE(this->entry->OnKeyDown(6));
    EXPECT_EQ(this->Ok("set ::x"), "5");
    EXPECT_EQ(this->Text(), "");
    EXPECT_TRUE(this->script->GetFailOnError());
    this->Line("nosuchcommand %s%n%x");
    this->entry->OnKeyDown(6);
    EXPECT_TRUE(this->script->GetFailOnError());
    EXPECT_NE(this->lineLog.text.find("/> nosuchcommand %s%n%x\n"), std::string::npos);
    EXPECT_NE(this->lineLog.text.find("unknown command 'nosuchcommand'"), std::string::npos);
    this->Frame();
    ASSERT_GE(this->entry->GetNumLines(), 2);
    // the newest log lines (one fewer than fit) and the prompt line below them
    EXPECT_EQ(this->entry->GetNumLines(), 5);
    EXPECT_STREQ(this->entry->GetLine(4), "/> |");
}

TEST_F(CmdEntryTest, ALineThatDeletesTheEntryEndsItsKey)
{
    // nothing of the entry may be read after its line (the sanitizer sees it)
    this->Line("delete " + std::string(this->entry->GetFullName().Get()));
    EXPECT_TRUE(this->entry->OnKeyDown(6));
    // The entry is gone once its own deletion runs, so the pointer is cleared before the next
    // frame.
    this->entry = nullptr;
    this->Frame();
}

// Key 19 steps back through the history and stops at the oldest entry; key 21 steps forward and
// stays on the newest. A recalled line puts the cursor at its end, 7.
TEST_F(CmdEntryTest, HistoryWalksBackAndForthWithinItsEnds)
{
    for (const char* l : {"set a 1", "set b 2"})
    {
        this->Line(l);
        this->entry->OnKeyDown(6);
    }
    this->entry->OnKeyDown(6);  // an empty line is not kept
    EXPECT_EQ(this->entry->GetHistorySize(), 2);
    this->entry->OnKeyDown(19);
    EXPECT_EQ(this->Text(), "set b 2");
    EXPECT_EQ(this->entry->GetEditLine().GetCursorPos(), 7);
    this->entry->OnKeyDown(19);
    EXPECT_EQ(this->Text(), "set a 1");
    this->entry->OnKeyDown(19);
    EXPECT_EQ(this->Text(), "set a 1");
    this->entry->OnKeyDown(21);
    EXPECT_EQ(this->Text(), "set b 2");
    this->entry->OnKeyDown(21);
    EXPECT_EQ(this->Text(), "set b 2");
}

// Key 6 is never pressed here. Tab (5) completes the last path part against /tree's children,
// cycling "sela", "selb" and back while skipping "other". Key 4 removes the last character; after
// "x" is typed, "selx" has no match and is left as typed.
TEST_F(CmdEntryTest, TabCyclesOverTheMatchingChildren)
{
    this->Line("sel /tree/se");
    EXPECT_FALSE(this->entry->OnKeyDown(5));
    EXPECT_EQ(this->Text(), "sel /tree/sela");
    this->entry->OnKeyDown(5);
    EXPECT_EQ(this->Text(), "sel /tree/selb");
    this->entry->OnKeyDown(5);
    EXPECT_EQ(this->Text(), "sel /tree/sela");
    this->entry->OnKeyDown(4);
    this->Line("x");
    this->entry->OnKeyDown(5);
    EXPECT_EQ(this->Text(), "sel /tree/selx");
    // a directory that names nothing gives no candidates
    for (int i = 0; i < 14; i++) this->entry->OnKeyDown(4);
    this->Line("/nothing/here/s");
    this->entry->OnKeyDown(5);
    EXPECT_EQ(this->Text(), "/nothing/here/s");
}

// "sel" changes the entry's own current object while the kernel's stays as before, and tab
// completion then works relative to /tree. Two presses of 18 put the cursor between "oth" and
// "er"; key 16 then moves it to the end so five presses of 4 clear "other". A command run from the
// entry sees /tree as its current object.
TEST_F(CmdEntryTest, SelChangesTheEntrysObjectAndPrompt)
{
    nRoot* before = this->ks->GetCwd();
    this->Line("sel /tree");
    this->entry->OnKeyDown(6);
    EXPECT_EQ(this->ks->GetCwd(), before);
    EXPECT_EQ(this->entry->GetCwd(), this->ks->Lookup("/tree"));
    EXPECT_STREQ(this->entry->PromptLine().Get(), "/tree> |");
    this->Line("oth");
    this->entry->OnKeyDown(5);
    EXPECT_EQ(this->Text(), "other");
    this->entry->OnKeyDown(18);
    this->entry->OnKeyDown(18);
    EXPECT_STREQ(this->entry->PromptLine().Get(), "/tree> oth|er");
    this->entry->OnKeyDown(16);
    for (int i = 0; i < 5; i++) this->entry->OnKeyDown(4);
    this->Line("set ::where [psel]");
    this->entry->OnKeyDown(6);
    EXPECT_EQ(this->Ok("set ::where"), "/tree");
}

// Releasing the selected object sends the entry back to the root, where completion of "gu" finds
// "gui".
TEST_F(CmdEntryTest, ADeletedObjectFallsBackToTheRoot)
{
    this->Line("sel /tree");
    this->entry->OnKeyDown(6);
    this->ks->Lookup("/tree")->Release();
    EXPECT_EQ(this->entry->GetCwd(), this->ks->GetRoot());
    EXPECT_STREQ(this->entry->PromptLine().Get(), "/> |");
    this->Line("gu");
    this->entry->OnKeyDown(5);
    EXPECT_EQ(this->Text(), "gui");
    for (int i = 0; i < 3; i++) this->entry->OnKeyDown(4);
    this->Line("set ::where [psel]");
    this->entry->OnKeyDown(6);
    EXPECT_EQ(this->Ok("set ::where"), "/");
    // a line that deletes the entry's own object
    this->Line("sel /tree2");
    this->entry->OnKeyDown(6);
    this->ks->New("nroot", "/tree2");
    this->Line("sel /tree2; delete /tree2");
    this->entry->OnKeyDown(6);
    EXPECT_STREQ(this->entry->PromptLine().Get(), "/> |");
}

// While key 8 is held, 18 and 20 move by words: from the end of "abc  def" to 5, and from 0 to 5.
// After OnKeyUp(8), 18 moves one character, 5 to 4.
TEST_F(CmdEntryTest, CtrlMovesByWords)
{
    this->Line("abc  def");
    this->entry->OnKeyDown(8);
    this->entry->OnKeyDown(18);
    EXPECT_EQ(this->entry->GetEditLine().GetCursorPos(), 5);
    this->entry->OnKeyUp(8);
    this->entry->OnKeyDown(18);
    EXPECT_EQ(this->entry->GetEditLine().GetCursorPos(), 4);
    this->entry->OnKeyDown(17);
    this->entry->OnKeyDown(8);
    this->entry->OnKeyDown(20);
    EXPECT_EQ(this->entry->GetEditLine().GetCursorPos(), 5);
}

// Types every byte except 0 with tab presses mixed in, then runs a command with a
// 100,000-character result and completes a path of 2,000 slashes. Fail-on-error must still be on
// afterwards.
TEST_F(CmdEntryTest, AnyTypedBytesAndLongResultsLeaveTheScriptFailingOnError)
{
    for (int i = 1; i < 256; i++)
    {
        this->entry->OnChar(uchar(i));
        if (0 == i % 17) this->entry->OnKeyDown(5);
    }
    this->entry->OnKeyDown(6);
    this->Line("string repeat x 100000");
    this->entry->OnKeyDown(6);
    this->Line(std::string(2000, '/'));
    this->entry->OnKeyDown(5);
    this->entry->OnKeyDown(6);
    this->Frame();
    this->Render();
    EXPECT_TRUE(this->script->GetFailOnError());
}

// With 600 log lines and room for thousands of rows, the entry keeps at most 512 lines: 511 from
// the log and the prompt. The line just above the prompt is the newest log line.
TEST_F(CmdEntryTest, ATallEntryShowsAtMost511LogLines)
{
    for (int i = 0; i < 600; i++) n_printf("log %d\n", i);
    this->entry->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 100.0f)));
    this->Frame();
    EXPECT_LE(this->entry->GetNumLines(), 512);
    EXPECT_STREQ(this->entry->GetLine(this->entry->GetNumLines() - 2), "log 599");
}

}  // namespace
