//------------------------------------------------------------------------------
//  Windows: focus and the top-most window, modality, escape, closing with
//  its fade; client windows with their decorations, moving and resizing;
//  the text window over a text view.
//------------------------------------------------------------------------------
#include "guifixture.h"
#include "gui/nguiclientwindow.h"
#include "gui/nguiskin.h"
#include "gui/nguitextwindow.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"
#include "kernel/nmodule.h"

#include <fstream>

namespace
{

class WindowTest : public GuiTest
{
protected:
    // Each test gets a skin "win" with the brushes the client window, its buttons and lists look
    // up by name; the border is left 0.01, top 0.02, right 0.03, bottom 0.04, as the layout test
    // below shows.
    void SetUp() override
    {
        GuiTest::SetUp();
        this->skin = this->gui->NewSkin("win");
        this->skin->BeginBrushes();
        const char* names[] = {"window", "titlebar", "close_n", "close_p", "close_h", "size_n", "size_p", "size_h",
                               "button_n", "button_p", "button_h", "list_background"};
        const vector2 sizes[] = {{64, 64}, {200, 30}, {20, 20}, {20, 20}, {20, 20}, {16, 16}, {16, 16}, {16, 16},
                                 {80, 24}, {80, 24}, {80, 24}, {32, 32}};
        // The count of 12 matches both arrays; adding a brush means extending names, sizes and
        // this bound together.
        for (int i = 0; i < 12; i++)
        {
            this->skin->AddBrush(names[i], "win", vector2(0, 0), sizes[i], vector4(1, 1, 1, 1));
        }
        this->skin->EndBrushes();
        this->skin->SetWindowBorder(vector4(0.01f, 0.02f, 0.03f, 0.04f));
        this->gui->SetSkin(this->skin);
    }

    nGuiClientWindow* NewClient()
    {
        // Passing true shows the window at once, so its decorations are laid out on return; the
        // flags test passes false and shows it itself.
        return static_cast<nGuiClientWindow*>(this->gui->NewWindow("nguiclientwindow", true));
    }

    void Click(const vector2& p)
    {
        // A full click needs the pointer moved first so the press lands on the widget, then one
        // frame to process the events.
        this->MouseMove(p.x, p.y);
        this->ButtonDown(p.x, p.y);
        this->ButtonUp(p.x, p.y);
        this->Frame();
    }

    nGuiSkin* skin = nullptr;
};

TEST_F(WindowTest, AClientWindowsLayoutAttachedToItsOwnWindowEnds)
{
    nGuiClientWindow* w = this->NewClient();
    ASSERT_NE(w->GetFormLayout(), nullptr);
    // After a frame the window keeps the height set here, so attaching the layout to the window
    // does not change the window.
    w->GetFormLayout()->AttachForm(w, nGuiFormLayout::Left, 0.1f);
    w->SetRect(Rect(0, 0, 0.5f, 0.4f));
    this->Frame();
    EXPECT_NEAR(w->GetRect().v1.y, 0.4f, 1e-6f);
}

TEST_F(WindowTest, AClientWindowIsDecoratedAndLaidOutWhenShown)
{
    nGuiClientWindow* w = this->NewClient();
    ASSERT_NE(w->GetTitleBarWidget(), nullptr);
    ASSERT_NE(w->GetCloseButtonWidget(), nullptr);
    ASSERT_NE(w->GetSizeButtonWidget(), nullptr);
    ASSERT_NE(w->GetFormLayout(), nullptr);
    EXPECT_STREQ(w->GetDefaultBrush(), "window");
    const float tbh = 0.6f * this->gui->ComputeScreenSpaceBrushSize("titlebar").y;
    EXPECT_NEAR(w->GetTitleBarHeight(), tbh, 1e-6f);
    const vector2 cs = this->gui->ComputeScreenSpaceBrushSize("close_n");
    const vector2 ss = this->gui->ComputeScreenSpaceBrushSize("size_n");
    // laid out at show already, in the default rectangle 0.5 x 0.5
    ExpectRect(w->GetTitleBarWidget()->GetRect(), Rect(0, 0, 0.5f, tbh), "title bar at show");
    ExpectRect(w->GetSizeButtonWidget()->GetRect(), Rect(0.5f - ss.x, 0.5f - ss.y, 0.5f, 0.5f), "size at show");

    w->SetRect(Rect(0, 0, 0.5f, 0.4f));
    // The close button is centred vertically in the title bar and sits 0.005 in from the right
    // edge, hence 0.495.
    const float ct = (tbh - cs.y) * 0.5f;
    ExpectRect(w->GetCloseButtonWidget()->GetRect(), Rect(0.5f - cs.x - 0.005f, ct, 0.495f, ct + cs.y), "close");
    ExpectRect(w->GetSizeButtonWidget()->GetRect(), Rect(0.5f - ss.x, 0.4f - ss.y, 0.5f, 0.4f), "size");
    ExpectRect(w->GetTitleBarWidget()->GetRect(), Rect(0, 0, 0.5f, tbh), "title bar");
    // The layout fills the window inside the border: left 0.01, top title bar + 0.02, right 0.5 -
    // 0.03 = 0.47, bottom 0.4 minus the size button and 0.04.
    ExpectRect(w->GetFormLayout()->GetRect(), Rect(0.01f, tbh + 0.02f, 0.47f, 0.4f - ss.y - 0.04f), "layout");
}

TEST_F(WindowTest, ShowingAShownClientWindowAgainKeepsItsDecorations)
{
    nGuiClientWindow* w = this->NewClient();
    nGuiFormLayout* layout = w->GetFormLayout();
    // Showing through the script while already shown must not rebuild the decorations: the same
    // layout and exactly four children remain, and hiding removes all of them.
    this->Ok(std::string(w->GetFullName().Get()) + ".show");
    EXPECT_EQ(w->GetFormLayout(), layout);
    int children = 0;
    for (nRoot* c = w->GetHead(); c; c = c->GetSucc()) children++;
    EXPECT_EQ(children, 4);
    w->Hide();
    EXPECT_EQ(w->GetHead(), nullptr);
    w->Show();
    EXPECT_NE(w->GetFormLayout(), nullptr);
}

TEST_F(WindowTest, FlagsChooseTheDecorationsAndTheTitleFollowsScripts)
{
    nGuiClientWindow* w = static_cast<nGuiClientWindow*>(this->gui->NewWindow("nguiclientwindow", false));
    const std::string path = w->GetFullName().Get();
    // The flags are set before showing, so Show builds neither the size nor the close button,
    // while the title still follows later settitle calls.
    this->Ok(path + ".setresizable false; " + path + ".setclosebutton false; " + path + ".settitle Hello");
    EXPECT_EQ(this->Ok(path + ".isresizable"), "false");
    EXPECT_EQ(this->Ok(path + ".hasclosebutton"), "false");
    EXPECT_EQ(this->Ok(path + ".ismovable"), "true");
    w->Show();
    EXPECT_EQ(w->GetSizeButtonWidget(), nullptr);
    EXPECT_EQ(w->GetCloseButtonWidget(), nullptr);
    ASSERT_NE(w->GetTitleBarWidget(), nullptr);
    EXPECT_STREQ(w->GetTitleBarWidget()->GetText(), "Hello");
    this->Ok(path + ".settitle World");
    EXPECT_STREQ(w->GetTitleBarWidget()->GetText(), "World");
    EXPECT_EQ(this->Ok(path + ".gettitle"), "World");
    // without a size button the layout reaches the bottom border
    EXPECT_NEAR(w->GetFormLayout()->GetRect().v1.y, 0.5f - 0.04f, 1e-6f);
}

TEST_F(WindowTest, DraggingTheTitleBarStopsAtTheScreenEdgeWithoutShrinking)
{
    nGuiClientWindow* w = this->NewClient();
    w->SetRect(Rect(0.2f, 0.2f, 0.6f, 0.5f));
    // The press at y 0.21 lands inside the title bar just under the window's top at 0.2.
    this->MouseMove(0.3f, 0.21f);
    this->ButtonDown(0.3f, 0.21f);
    this->Frame();
    EXPECT_TRUE(w->IsDragging());
    this->MouseMove(0.4f, 0.31f);
    this->Frame();
    ExpectRect(w->GetRect(), Rect(0.3f, 0.3f, 0.7f, 0.6f), "moved");
    // The offset is taken from the grab point, not added up: x 0.95 would put the left at 0.85, so
    // the window is pushed back to right 1.0 keeping width 0.4, and y back at 0.21 returns the top
    // to 0.2.
    this->MouseMove(0.95f, 0.21f);
    this->Frame();
    ExpectRect(w->GetRect(), Rect(0.6f, 0.2f, 1.0f, 0.5f), "at the right edge");
    // Both offsets run past the top-left corner, so the window stops at 0,0 still 0.4 by 0.3.
    this->MouseMove(-0.5f, -0.5f);
    this->Frame();
    ExpectRect(w->GetRect(), Rect(0.0f, 0.0f, 0.4f, 0.3f), "at the top-left edge");
    this->ButtonUp(-0.5f, -0.5f);
    this->Frame();
    EXPECT_FALSE(w->IsDragging());
}

TEST_F(WindowTest, ResizingStopsAtTheMinimumSizeAndTheScreensRightEdge)
{
    nGuiClientWindow* w = this->NewClient();
    w->SetRect(Rect(0.2f, 0.2f, 0.6f, 0.5f));
    w->SetMinSize(vector2(0.2f, 0.15f));
    const rectangle sb = w->GetSizeButtonWidget()->GetScreenSpaceRect();
    const vector2 p = sb.midpoint();
    this->MouseMove(p.x, p.y);
    this->ButtonDown(p.x, p.y);
    this->Frame();
    EXPECT_TRUE(w->IsResizing());
    // The drag would shrink the window to 0.05 by 0.05, so it stops at the minimum 0.2 by 0.15,
    // giving right 0.4 and bottom 0.35.
    this->MouseMove(p.x - 0.35f, p.y - 0.25f);
    this->Frame();
    ExpectRect(w->GetRect(), Rect(0.2f, 0.2f, 0.4f, 0.35f), "minimum size");
    // The right edge would reach 1.2 and stops at 1.0, while the bottom moves freely to 0.6; the
    // window is then 0.8 by 0.4, which places the size button in its local corner.
    this->MouseMove(p.x + 0.6f, p.y + 0.1f);
    this->Frame();
    ExpectRect(w->GetRect(), Rect(0.2f, 0.2f, 1.0f, 0.6f), "right edge");
    // the size button followed the corner
    ExpectRect(w->GetSizeButtonWidget()->GetRect(), Rect(0.8f - sb.width(), 0.4f - sb.height(), 0.8f, 0.4f),
               "size button");
    // Releasing anywhere ends the resize.
    this->ButtonUp(0.9f, 0.9f);
    this->Frame();
    EXPECT_FALSE(w->IsResizing());
}

TEST_F(WindowTest, TheCloseButtonFadesTheWindowOutRunsTheCloseCommandOnceAndDeletesIt)
{
    nGuiClientWindow* w = this->NewClient();
    this->Ok("set closed 0");
    w->SetCloseCommand("incr ::closed");
    // The reference lets the test see the window deleted without touching the freed pointer.
    nRef<nGuiClientWindow> ref(w);
    this->Render();
    this->Click(w->GetCloseButtonWidget()->GetScreenSpaceRect().midpoint());
    EXPECT_TRUE(w->IsCloseRequested());
    // Half-way through the fade the alpha is 0.5; by 0.25 s the fade is over, the window is
    // dismissed and the command has run, while the reference is still valid until the next frame
    // deletes it.
    this->SetNow(0.1);
    this->Render();
    EXPECT_NEAR(w->GetWindowColor().w, 0.5f, 1e-3f);
    this->Frame();
    EXPECT_FALSE(w->IsDismissed());
    this->SetNow(0.25);
    this->Frame();
    EXPECT_TRUE(ref.isvalid());
    EXPECT_TRUE(w->IsDismissed());
    EXPECT_EQ(this->Ok("set closed"), "1");
    this->Frame();
    EXPECT_FALSE(ref.isvalid());
    // Further frames must not run the command a second time.
    EXPECT_EQ(this->Ok("set closed"), "1");
}

TEST_F(WindowTest, TheCloseCommandRunsOnceForAWindowTheServerDoesNotDelete)
{
    // a window inside another window is not deleted by the server
    nGuiWindow* outer = this->gui->NewWindow("nguiwindow", true);
    nGuiWindow* inner = this->New<nGuiWindow>("nguiwindow", std::string(outer->GetName()) + "/inner");
    inner->Show();
    this->Ok("set closed 0");
    inner->SetCloseCommand("incr ::closed");
    inner->Close();
    // Frames keep running for seconds after the close, yet the command runs once for a window that
    // stays alive.
    for (int i = 1; i <= 4; i++)
    {
        this->SetNow(i * 1.0);
        this->Frame();
    }
    EXPECT_TRUE(inner->IsDismissed());
    EXPECT_EQ(this->Ok("set closed"), "1");
}

TEST_F(WindowTest, AModalTopWindowSwallowsClicksOnOtherWindows)
{
    nGuiWindow* under = this->gui->NewWindow("nguiwindow", true);
    under->SetRect(Rect(0.0f, 0.0f, 0.5f, 0.5f));
    nGuiWindow* top = this->gui->NewWindow("nguiwindow", true);
    top->SetRect(Rect(0.6f, 0.6f, 0.9f, 0.9f));
    GuiListener* l = this->New<GuiListener>("nguitestlistener", "/gui/listener");
    this->gui->RegisterEventListener(l);
    // While top is modal, a click on under is swallowed: top stays top-most and focused and the
    // listener hears no ButtonDown from under.
    top->SetModal(true);
    this->Click(vector2(0.25f, 0.25f));
    EXPECT_EQ(this->root->GetTopMostWindow(), top);
    EXPECT_TRUE(top->HasFocus());
    for (const std::string& h : l->heard) EXPECT_NE(h, std::string("ButtonDown ") + under->GetName());
    top->SetModal(false);
    // Without modality the same click brings under to the front and moves focus to it.
    this->Click(vector2(0.25f, 0.25f));
    EXPECT_EQ(this->root->GetTopMostWindow(), under);
    EXPECT_TRUE(under->HasFocus());
    EXPECT_FALSE(top->HasFocus());
}

TEST_F(WindowTest, EscapeRunsTheEscapeCommandWhenNoChildHandlesIt)
{
    nGuiWindow* w = this->gui->NewWindow("nguiwindow", true);
    this->Ok("set esc 0");
    this->Ok(std::string(w->GetFullName().Get()) + ".setescapecommand {incr ::esc}");
    // The first key event runs the escape command; the second key code leaves the count at 1.
    this->Key(1, 12);
    this->Frame();
    EXPECT_EQ(this->Ok("set esc"), "1");
    this->Key(1, 13);
    this->Frame();
    EXPECT_EQ(this->Ok("set esc"), "1");
}

TEST_F(WindowTest, TheInactiveWindowIsDrawnInTheInactiveColour)
{
    this->skin->SetInactiveWindowColor(vector4(0.5f, 0.5f, 0.5f, 1.0f));
    nGuiWindow* a = this->gui->NewWindow("nguiwindow", true);
    nGuiWindow* b = this->gui->NewWindow("nguiwindow", true);
    // b, created last, holds the focus, so only a is drawn in the inactive red of 0.5.
    this->Render();
    EXPECT_TRUE(b->HasFocus());
    EXPECT_FLOAT_EQ(a->GetWindowColor().x, 0.5f);
    EXPECT_FLOAT_EQ(b->GetWindowColor().x, 1.0f);
}

class TextWindowTest : public WindowTest
{
protected:
    /// the texts drawn by a frame's render
    std::vector<std::string> Drawn()
    {
        // Renders one frame and returns the strings the fixture's graphics recorded for it.
        this->Render();
        std::vector<std::string> out;
        for (const GuiText& t : this->gfx->texts) out.push_back(t.text);
        return out;
    }
    bool Has(const std::vector<std::string>& texts, const std::string& t)
    {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    nGuiTextWindow* NewTextWindow(const std::string& file)
    {
        nGuiTextWindow* w = static_cast<nGuiTextWindow*>(this->gui->NewWindow("nguitextwindow", false));
        // An empty name skips settextfile; the file is set before Show so the view can load it
        // when shown.
        if (!file.empty()) this->Ok(std::string(w->GetFullName().Get()) + ".settextfile {" + file + "}");
        w->Show();
        return w;
    }
};

TEST_F(TextWindowTest, WithoutAFileNameItSaysSo)
{
    nGuiTextWindow* w = this->NewTextWindow("");
    // Without a file the window opens at its default 0.15 to 0.85 rectangle and draws "No
    // filename!" with a Close button.
    ExpectRect(w->GetRect(), Rect(0.15f, 0.15f, 0.85f, 0.85f), "window");
    ASSERT_NE(w->GetTextView(), nullptr);
    const auto texts = this->Drawn();
    EXPECT_TRUE(Has(texts, "No filename!"));
    EXPECT_TRUE(Has(texts, "Close"));
}

TEST_F(TextWindowTest, AMissingFileShowsItsErrorLine)
{
    this->NewTextWindow("tst:nothing.txt");
    EXPECT_TRUE(Has(this->Drawn(), "Could not open text file 'tst:nothing.txt'!"));
}

TEST_F(TextWindowTest, AFileShowsItsLinesAndTheCloseButtonClosesIt)
{
    std::ofstream(this->dir + "/notes.txt") << "first line\nsecond line\n";
    nGuiTextWindow* w = this->NewTextWindow("tst:notes.txt");
    const auto texts = this->Drawn();
    EXPECT_TRUE(Has(texts, "first line"));
    EXPECT_TRUE(Has(texts, "second line"));
    // the view sits above the Close button, inside the layout
    const rectangle view = w->GetTextView()->GetRect();
    nGuiWidget* btn = static_cast<nGuiWidget*>(w->GetFormLayout()->Find("CloseButton"));
    ASSERT_NE(btn, nullptr);
    // The view ends 0.005 above the button, and the button ends 0.005 inside the layout's right
    // edge, in layout coordinates.
    EXPECT_NEAR(view.v1.y, btn->GetRect().v0.y - 0.005f, 1e-5f);
    EXPECT_NEAR(btn->GetRect().v1.x, w->GetFormLayout()->GetRect().width() - 0.005f, 1e-5f);
    // Clicking Close only requests the close; the window is not checked for deletion here.
    this->Click(btn->GetScreenSpaceRect().midpoint());
    EXPECT_TRUE(w->IsCloseRequested());
}

}  // namespace
