//------------------------------------------------------------------------------
//  Labels, text labels, buttons, text buttons, colour labels and the
//  tooltip.
//------------------------------------------------------------------------------
#include "guifixture.h"
#include "gui/nguibutton.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitooltip.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::FloatNear;

namespace
{

TEST_F(GuiTest, AScriptMadeTextLabelDrawsCentredClippedWhiteText)
{
    // The script path is used on purpose, so the label's defaults come from the script-side
    // construction rather than from New<>.
    this->Ok("new nguitextlabel /gui/window0/t");
    EXPECT_EQ(this->Ok("/gui/window0/t.getfont"), "GuiDefault");
    EXPECT_EQ(this->Ok("/gui/window0/t.getalignment"), "center");
    EXPECT_EQ(this->Ok("/gui/window0/t.getclipping"), "true");
    EXPECT_EQ(this->Ok("/gui/window0/t.getcolor"), "1.0 1.0 1.0 1.0");
    // The default border is 0.005 across and 0 down, which is why the drawn text is inset only
    // horizontally below.
    EXPECT_THAT(Floats(this->Ok("/gui/window0/t.getborder")), ElementsAre(FloatNear(0.005f, 1e-6f), FloatNear(0.0f, 1e-6f)));
    // The setrect arguments are x0 x1 y0 y1, as the expected text rectangle shows.
    this->Ok("/gui/window0/t.settext hello; /gui/window0/t.setrect 0.1 0.5 0.2 0.3");
    this->Render();
    ASSERT_EQ(this->gfx->texts.size(), 1u);
    const GuiText& t = this->gfx->texts[0];
    EXPECT_EQ(t.text, "hello");
    EXPECT_EQ(t.flags, 0x4u | 0x20u);
    // The border is traced here: the rect runs x 0.1..0.5 and the 0.005 border moves the text to
    // 0.105..0.495, while y keeps 0.2..0.3 because the vertical border is 0.
    EXPECT_FLOAT_EQ(t.rect.v0.x, 0.105f);
    EXPECT_FLOAT_EQ(t.rect.v1.x, 0.495f);
    EXPECT_FLOAT_EQ(t.rect.v0.y, 0.2f);
    EXPECT_FLOAT_EQ(t.rect.v1.y, 0.3f);
    EXPECT_FLOAT_EQ(t.color.w, 1.0f);
    // The label switches the graphics server to its own font before drawing, and the recorded call
    // log shows that switch.
    EXPECT_TRUE(this->gfx->Has("SetFont GuiDefault"));
}

// A label of the size of the boxer's name label (17 characters by 5 lines
// here) given a megabyte draws, in the frame it gets it, the lines its box
// holds and "..."; the text is measured about once, and not again while it
// stays.
TEST_F(GuiTest, ALabelGivenAMegabyteDrawsTheLinesItsBoxHoldsEndingInDots)
{
    // The label is right-aligned and its rect is x 0.01..0.2 by y 0.0..0.1, the box that holds the
    // expected lines.
    this->Ok("new nguitextlabel /gui/window0/name");
    this->Ok("/gui/window0/name.setalignment right; /gui/window0/name.setrect 0.01 0.2 0.0 0.1");
    const struct
    {
        const char* script;
        // This is the exact drawn string: full lines joined by newlines, with the last line cut so
        // that it plus "..." fills the width (14 x's + "..." = 17, and "Boxer Boxer Bo..." = 17).
        std::string shown;
    } cases[] = {
        {"string repeat x 1048576", "xxxxxxxxxxxxxxxxx\nxxxxxxxxxxxxxxxxx\nxxxxxxxxxxxxxxxxx\nxxxxxxxxxxxxxxxxx\n"
                                    "xxxxxxxxxxxxxx..."},
        {"string repeat {Boxer } 200000", "Boxer Boxer Boxer\nBoxer Boxer Boxer\nBoxer Boxer Boxer\n"
                                          "Boxer Boxer Boxer\nBoxer Boxer Bo..."},
    };
    for (const auto& c : cases)
    {
        this->Ok(std::string("/gui/window0/name.settext [") + c.script + "]");
        // The length is read back through the script, so the check covers what the label actually
        // stores: 1048576 bytes for the first case and 6 * 200000 = 1200000 for the second.
        const size_t size = std::stoul(this->Ok("string length [/gui/window0/name.gettext]"));
        ASSERT_GE(size, 1000000u) << c.script;
        // The fake graphics server counts every byte it is asked to measure, so it is zeroed just
        // before the render being judged.
        this->gfx->measuredBytes = 0;
        this->Render();
        ASSERT_EQ(this->gfx->texts.size(), 1u) << c.script;
        EXPECT_EQ(this->gfx->texts[0].text, c.shown) << c.script;
        // The first render may measure the text about once, plus a small margin of 1000 bytes, and
        // no more than that.
        EXPECT_LT(this->gfx->measuredBytes, size + 1000) << c.script;
        this->gfx->measuredBytes = 0;
        this->Render();
        ASSERT_EQ(this->gfx->texts.size(), 1u) << c.script;
        EXPECT_EQ(this->gfx->texts[0].text, c.shown) << c.script;
        // The text did not change between renders, so the second render must reuse the earlier
        // layout and measure nothing.
        EXPECT_EQ(this->gfx->measuredBytes, 0u) << c.script;
    }
}

TEST_F(GuiTest, TextFlagsFollowAlignmentClippingAndCentring)
{
    // The label is made through New<> directly, and all the following settings are applied by
    // script to that same label.
    auto* t = New<nGuiTextLabel>("nguitextlabel", "t");
    t->SetText("x");
    struct Case
    {
        const char* script;
        uint flags;
    };
    // The cases run in order on the one label, so each expected value also carries the settings of
    // the cases before it, not just its own change.
    const Case cases[] = {
        {"setalignment left", 0x8 | 0x20},
        {"setalignment right", 0x10 | 0x20},
        {"setclipping false", 0x10 | 0x20 | 0x40},
        {"setvcenter false", 0x10 | 0x40},
    };
    for (const Case& c : cases)
    {
        this->Ok(std::string("/gui/window0/t.") + c.script);
        this->Render();
        ASSERT_EQ(this->gfx->texts.size(), 1u);
        EXPECT_EQ(this->gfx->texts[0].flags, c.flags) << c.script;
    }
    // An unknown alignment name is rejected, and the last valid setting (right, from the second
    // case) stays in force.
    this->Fails("/gui/window0/t.setalignment middle");
    EXPECT_EQ(this->Ok("/gui/window0/t.getalignment"), "right");
}

TEST_F(GuiTest, AnOutlinedTextIsDrawnOverItsRimOfEightNeighboursThatFadesWithIt)
{
    auto* t = New<nGuiTextLabel>("nguitextlabel", "t");
    t->SetText("rim");
    t->SetRect(Rect(0.1f, 0.2f, 0.5f, 0.3f));
    // The outline colour starts fully transparent, and the next render then draws the text only
    // once, with no rim.
    EXPECT_EQ(this->Ok("/gui/window0/t.getoutlinecolor"), "0.0 0.0 0.0 0.0");
    this->Render();
    ASSERT_EQ(this->gfx->texts.size(), 1u);

    // The rim colour is multiplied by the text's alpha: outline alpha 0.8 times text alpha 0.5
    // gives the 0.4 expected on each rim copy.
    this->Ok("/gui/window0/t.setoutlinecolor 0.1 0 0 0.8; /gui/window0/t.setcolor 1 1 1 0.5");
    // A colour with only three components fails and leaves the earlier four-component value
    // unchanged, as the read-back shows.
    this->Fails("/gui/window0/t.setoutlinecolor 0 0 0");
    EXPECT_THAT(Floats(this->Ok("/gui/window0/t.getoutlinecolor")),
                ElementsAre(FloatNear(0.1f, 1e-6f), FloatNear(0.0f, 1e-6f), FloatNear(0.0f, 1e-6f), FloatNear(0.8f, 1e-6f)));
    // the rim is a pixel wide at 480 lines and grows with the display as the fonts do
    struct Case
    {
        int width;
        int height;
        float pixels;
    };
    // At 640x480 the rim is 1 pixel, so one step is 1/640 across and 1/480 down; at 1920x1080 the
    // test expects 2 pixels per step.
    for (const Case& c : {Case{640, 480, 1.0f}, Case{1920, 1080, 2.0f}})
    {
        this->gfx->SetDisplayMode(nDisplayMode2("t", nDisplayMode2::Windowed, 0, 0, c.width, c.height, false));
        this->Render();
        // Each render draws the eight rim copies first and the text itself last, which is why
        // back() is taken as the text.
        ASSERT_EQ(this->gfx->texts.size(), 9u) << c.height;
        const GuiText& text = this->gfx->texts.back();
        EXPECT_EQ(text.text, "rim");
        EXPECT_FLOAT_EQ(text.color.x, 1.0f);
        const vector2 step(c.pixels / float(c.width), c.pixels / float(c.height));
        std::vector<std::pair<int, int>> offsets;
        for (size_t i = 0; i + 1 < this->gfx->texts.size(); i++)
        {
            const GuiText& rim = this->gfx->texts[i];
            EXPECT_EQ(rim.text, "rim");
            EXPECT_EQ(rim.flags, text.flags);
            EXPECT_FLOAT_EQ(rim.color.x, 0.1f);
            EXPECT_FLOAT_EQ(rim.color.w, 0.4f);
            const vector2 d = rim.rect.v0 - text.rect.v0;
            // Both corners of each rim rect move by the same offset, so a rim copy has exactly the
            // text's size and is only shifted.
            EXPECT_NEAR((rim.rect.v1 - text.rect.v1 - d).len(), 0.0f, 1e-6f);
            // Each offset is turned into whole steps; for example, d.x = 1/640 at 640 wide rounds
            // to 1.
            offsets.emplace_back(int(std::lround(d.x / step.x)), int(std::lround(d.y / step.y)));
        }
        // The drawing order of the rim is not fixed by the test, so the offsets are sorted before
        // being compared with the eight neighbours.
        std::sort(offsets.begin(), offsets.end());
        const std::vector<std::pair<int, int>> neighbours = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                                             {0, 1},   {1, -1}, {1, 0},  {1, 1}};
        EXPECT_EQ(offsets, neighbours) << c.height;
    }
}

TEST_F(GuiTest, IntegersAreWrittenAndReadAsDecimalText)
{
    New<nGuiTextLabel>("nguitextlabel", "t");
    // setint stores its value as the label's text, so gettext returns the decimal string.
    this->Ok("/gui/window0/t.setint 42");
    EXPECT_EQ(this->Ok("/gui/window0/t.gettext"), "42");
    struct Case
    {
        const char* text;
        const char* value;
    };
    // getint skips leading spaces, takes an optional sign, and stops at the first non-digit; text
    // with no digits gives 0, and values past the 32-bit range clamp to 2147483647 or -2147483648.
    for (const Case& c : {Case{"abc", "0"}, Case{"  -17xyz", "-17"}, Case{"+5", "5"},
                          Case{"99999999999999", "2147483647"}, Case{"-99999999999999", "-2147483648"}})
    {
        this->Ok(std::string("/gui/window0/t.settext {") + c.text + "}");
        EXPECT_EQ(this->Ok("/gui/window0/t.getint"), c.value) << c.text;
    }
}

TEST_F(GuiTest, TheTextExtentIsMeasuredInTheLabelsFont)
{
    auto* t = New<nGuiTextLabel>("nguitextlabel", "t");
    t->SetText("hello");
    // The graphics server's font is cleared first, so the check at 183 shows whether measuring
    // leaves a font behind.
    this->gfx->SetFont(nullptr);
    // The fixture measures 0.01 per character and 0.02 per line, so "hello" gives 5 * 0.01 = 0.05
    // by 0.02.
    EXPECT_THAT(Floats(this->Ok("/gui/window0/t.gettextextent")), ElementsAre(FloatNear(0.05f, 1e-6f), FloatNear(0.02f, 1e-6f)));
    EXPECT_EQ(this->gfx->GetFont(), nullptr);
    New<nGuiTextLabel>("nguitextlabel", "u");
    this->Ok("/gui/window0/u.setfont NoSuchFont");
    // If the label's font name is not known, the extent command fails instead of returning a size.
    this->Fails("/gui/window0/u.gettextextent");
}

TEST_F(GuiTest, ALabelKeepsTheFontItFirstDrewWith)
{
    // A second font is registered, so the change at 195 names a font that really exists.
    this->gui->AddSystemFont("Other", "Arial", 20, true, false, false);
    auto* t = New<nGuiTextLabel>("nguitextlabel", "t");
    t->SetText("x");
    this->Render();
    t->SetFont("Other");
    this->Render();
    // The font chosen on the first draw stays in use after SetFont at 195; the font call log never
    // shows "Other".
    EXPECT_TRUE(this->gfx->Has("SetFont GuiDefault"));
    EXPECT_FALSE(this->gfx->Has("SetFont Other"));
}

/// a focused window with one button "b" at (0.4,0.4)-(0.6,0.6) counting ::fired
class ButtonTest : public GuiTest
{
protected:
    // The setup builds the skin, then a focused full-screen window, then the button of class
    // buttonClass, which gets all four brushes and a command that increments ::fired.
    void SetUp() override
    {
        GuiTest::SetUp();
        MakeSkin();
        this->win = FocusedWindow();
        this->win->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        // The path is relative to the root window, so the button ends up at
        // /gui/window0/window1/b.
        this->button = New<nGuiWidget>(this->buttonClass, "window1/b");
        this->button->SetRect(rectangle(vector2(0.4f, 0.4f), vector2(0.6f, 0.6f)));
        this->button->SetCommand("incr ::fired");
        this->button->SetDefaultBrush("b1");
        this->button->SetPressedBrush("b2");
        this->button->SetHighlightBrush("b3");
        this->button->SetDisabledBrush("b4");
        this->Ok("set ::fired 0");
    }
    // This reads the counter back through the script, because the button's command runs there.
    int Fired() { return std::stoi(this->Ok("set ::fired")); }
    bool IsPressed() const
    {
        // The two button classes are cast separately, so the same fixture can serve both
        // ButtonTest and TextButtonTest.
        return this->button->IsA("nguibutton") ? static_cast<nGuiButton*>(this->button)->IsPressed()
                                                : static_cast<nGuiTextButton*>(this->button)->IsPressed();
    }
    /// the colour of the one brush drawn, as the texture and the red channel tell it
    std::string DrawnBrush()
    {
        // Only the first batch is inspected, so this works only when the button is the one thing
        // drawn.
        this->Render();
        if (this->gfx->batches.empty()) return "none";
        const GuiBatch& b = this->gfx->batches[0];
        // The disabled brush is told apart by its second colour channel being below 0.5; b3 is the
        // one brush on texture "b"; b1 and b2 share a texture and differ by where their u starts
        // (vertices[6] is vertex 0's u).
        if (b.color.y < 0.5f) return "b4";
        if (b.texture == "b") return "b3";
        const float u = b.vertices[6];
        return u < 16.0f / 256 ? "b1" : "b2";
    }

    // TextButtonTest changes this before calling SetUp, so the setup creates a text button instead
    // of a plain button.
    const char* buttonClass = "nguibutton";
    nGuiWindow* win = nullptr;
    nGuiWidget* button = nullptr;
};

TEST_F(ButtonTest, AButtonFiresOnceOnTheReleaseAfterAPress)
{
    this->MouseMove(0.5f, 0.5f);
    this->ButtonDown(0.5f, 0.5f);
    this->Frame();
    EXPECT_TRUE(this->IsPressed());
    EXPECT_EQ(Fired(), 0);
    this->ButtonUp(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(Fired(), 1);
    // A second release with no press before it must not fire the command again.
    this->ButtonUp(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(Fired(), 1);
}

TEST_F(ButtonTest, MovingOutCancelsThePressUnlessTheMouseIsSticky)
{
    // The same button is used for both rounds, so the counter is reset and the press state starts
    // over each time.
    for (bool sticky : {false, true})
    {
        this->Ok("set ::fired 0");
        this->button->SetStickyMouse(sticky);
        this->MouseMove(0.5f, 0.5f);
        this->ButtonDown(0.5f, 0.5f);
        this->Frame();
        // The mouse leaves the button's 0.4..0.6 square while the button is held; only a sticky
        // button still fires on the release outside.
        this->MouseMove(0.9f, 0.9f);
        this->Frame();
        this->ButtonUp(0.9f, 0.9f);
        this->Frame();
        EXPECT_EQ(Fired(), sticky ? 1 : 0) << sticky;
    }
}

TEST_F(ButtonTest, AButtonInAWindowWithoutFocusIgnoresClicks)
{
    // The newest window takes the focus, so this window takes it away from win.
    nGuiWindow* other = this->gui->NewWindow("nguiwindow", true);
    other->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.1f, 0.1f)));
    EXPECT_FALSE(this->win->HasFocus());
    // A button in an unfocused window rejects the press, OnButtonDown returns false, and the
    // button is not left pressed.
    EXPECT_FALSE(this->button->OnButtonDown(vector2(0.5f, 0.5f)));
    EXPECT_FALSE(this->IsPressed());
    // a button outside any window has no focus either
    auto* loose = New<nGuiButton>("nguibutton", "/loose");
    EXPECT_FALSE(loose->OnButtonDown(vector2(0.5f, 0.5f)));
    // a text button asks for no focus
    auto* tb = New<nGuiTextButton>("nguitextbutton", "window1/tb");
    tb->SetRect(rectangle(vector2(0.4f, 0.4f), vector2(0.6f, 0.6f)));
    // A text button accepts the press even though its window lacks focus.
    EXPECT_TRUE(tb->OnButtonDown(vector2(0.5f, 0.5f)));
    EXPECT_TRUE(tb->IsPressed());
}

TEST_F(ButtonTest, AClickOnAnotherWindowBringsItToTheTopAndPassesTheClick)
{
    nGuiWindow* other = this->gui->NewWindow("nguiwindow", true);
    other->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.1f, 0.1f)));
    // The click lands in win, outside the small window, which brings win to the top and gives it
    // focus; the same click then reaches the button.
    this->ButtonDown(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(this->root->GetTopMostWindow(), this->win);
    EXPECT_TRUE(this->win->HasFocus());
    EXPECT_TRUE(this->IsPressed());
    // a modal top-most window swallows clicks outside it
    this->ButtonUp(0.5f, 0.5f);
    // The press is released first so the button state does not carry over, and then the small
    // window is made modal and top-most.
    other->SetModal(true);
    this->root->SetTopMostWindow(other);
    this->ButtonDown(0.5f, 0.5f);
    this->Frame();
    // With a modal top-most window, a click outside it does not bring win forward, but the GUI
    // still counts the mouse as being over it.
    EXPECT_EQ(this->root->GetTopMostWindow(), other);
    EXPECT_TRUE(this->gui->IsMouseOverGui());
}

TEST_F(ButtonTest, TheBrushFollowsPressHoverAndEnable)
{
    // The brushes change in this order: the default brush, then the highlight brush on hover, then
    // the pressed brush while held, then the disabled brush after disable.
    EXPECT_EQ(DrawnBrush(), "b1");
    this->MouseMove(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(DrawnBrush(), "b3");
    this->ButtonDown(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(DrawnBrush(), "b2");
    this->ButtonUp(0.5f, 0.5f);
    this->Frame();
    // The button is released before disabling, so the disabled look is not hidden behind the
    // pressed one.
    this->Ok("/gui/window0/window1/b.disable");
    EXPECT_EQ(DrawnBrush(), "b4");
}

class TextButtonTest : public ButtonTest
{
protected:
    void SetUp() override
    {
        // This must be set before ButtonTest::SetUp, because SetUp reads it to choose the class it
        // creates.
        this->buttonClass = "nguitextbutton";
        ButtonTest::SetUp();
    }
};

TEST_F(TextButtonTest, ATextButtonFiresLikeAButtonAndHasNoDisabledLook)
{
    auto* tb = static_cast<nGuiTextButton*>(this->button);
    tb->SetText("go");
    this->ButtonDown(0.5f, 0.5f);
    this->Frame();
    this->Render();
    ASSERT_EQ(this->gfx->texts.size(), 1u);
    // While pressed, the text starts at the rect's 0.4 plus the 0.005 border plus a further
    // 0.0015.
    EXPECT_FLOAT_EQ(this->gfx->texts[0].rect.v0.x, 0.4f + 0.005f + 0.0015f);
    this->ButtonUp(0.5f, 0.5f);
    this->Frame();
    EXPECT_EQ(Fired(), 1);
    this->Ok("/gui/window0/window1/b.disable");
    this->MouseMove(0.9f, 0.9f);
    this->Frame();
    // After disabling, with the mouse moved off, a text button still draws its default brush b1
    // rather than b4.
    EXPECT_EQ(DrawnBrush(), "b1");
}

TEST_F(GuiTest, AColourLabelLoadsTheSkinsWhiteTextureWhenFirstDrawn)
{
    nGuiSkin* skin = MakeSkin();
    // The prefix and postfix are set so the white texture's name is built from them;
    // "gui_white_png" is how the fake graphics server records that name.
    skin->SetTexturePrefix("gui/");
    skin->SetTexturePostfix(".png");
    auto* c = New<nGuiColorLabel>("nguicolorlabel", "c");
    c->SetColor(vector4(0.2f, 0.4f, 0.6f, 0.8f));
    c->Show();
    this->Render();
    ASSERT_EQ(this->gfx->batches.size(), 1u);
    EXPECT_EQ(this->gfx->batches[0].texture, "gui_white_png");
    EXPECT_NEAR(this->gfx->batches[0].color.z, 0.6f, 1e-6f);
    // Hiding and showing again still gives one batch on the next render.
    c->Hide();
    c->Show();
    this->Render();
    EXPECT_EQ(this->gfx->batches.size(), 1u);
}

/// the tooltip "/gui/Tooltip" shown by two requests
class ToolTipTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        MakeSkin();
        this->tip = New<nGuiToolTip>("nguitooltip", "/gui/Tooltip");
        this->tip->SetDefaultBrush("b1");
    }
    // Two requests are needed, because the tooltip becomes visible only from the second request
    // on.
    void Request()
    {
        this->gui->ShowToolTip("help me", vector4(0, 0, 0, 1));
        this->gui->ShowToolTip("help me", vector4(0, 0, 0, 1));
    }
    nGuiToolTip* tip = nullptr;
};

TEST_F(ToolTipTest, TheTooltipFadesInOverItsFadeTime)
{
    // Time is set before the requests, so the fade starts at 3.0.
    this->SetNow(3.0);
    Request();
    struct Step
    {
        double t;
        float alpha;
    };
    // The fade is linear over 0.15 s: alpha is 0 at 3.0, 0.075/0.15 = 0.5 at 3.075, 1 at 3.15, and
    // it stays at 1 after that.
    for (const Step& s : {Step{3.0, 0.0f}, Step{3.075, 0.5f}, Step{3.15, 1.0f}, Step{4.0, 1.0f}})
    {
        this->SetNow(s.t);
        // The request is repeated before every render, because a render with no request since the
        // last one hides the tooltip.
        this->gui->ShowToolTip("help me", vector4(0, 0, 0, 1));
        this->Render();
        ASSERT_FALSE(this->gfx->texts.empty()) << s.t;
        EXPECT_NEAR(this->gfx->texts.back().color.w, s.alpha, 1e-4f) << s.t;
        // The brush fades together with the text: the last batch carries the same alpha.
        EXPECT_NEAR(this->gfx->batches.back().color.w, s.alpha, 1e-4f) << s.t;
    }
}

TEST_F(ToolTipTest, TheTooltipSitsBelowTheMouseAndStaysOnScreen)
{
    this->MouseMove(0.5f, 0.5f);
    this->Frame();
    Request();
    const rectangle r = this->tip->GetRect();
    // The width is "help me" at 7 * 0.01 per character, plus a 0.005 border on each side, plus
    // 0.0025; the height is one line of 0.02.
    const float w = 7 * 0.01f + 2 * 0.005f + 0.0025f;
    const float h = 0.02f;
    EXPECT_FLOAT_EQ(r.v0.x, 0.5f);
    // The tooltip's left edge sits at the mouse x, and its top is 32 pixels below the mouse on a
    // 600-line display.
    EXPECT_FLOAT_EQ(r.v0.y, 0.5f + 32.0f / 600);
    EXPECT_FLOAT_EQ(r.width(), w);
    EXPECT_NEAR(r.height(), h, 1e-6f);
    // Near the corner the tooltip would run off screen, so it is pushed back until its far corner
    // is exactly (1, 1) and its size is kept.
    this->MouseMove(0.99f, 0.99f);
    this->Frame();
    const rectangle c = this->tip->GetRect();
    EXPECT_FLOAT_EQ(c.v1.x, 1.0f);
    EXPECT_FLOAT_EQ(c.v1.y, 1.0f);
    EXPECT_NEAR(c.width(), w, 1e-6f);
    EXPECT_NEAR(c.height(), h, 1e-6f);
}

}  // namespace
