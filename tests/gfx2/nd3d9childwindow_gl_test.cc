//------------------------------------------------------------------------------
//  The render window inside a window of another program: under Xvfb the
//  test makes an X11 window, names it in "/sys/env/parent_hwnd" and finds
//  the render window inside it, sized to its client area, carrying the
//  icon the display mode names, and taking the keyboard focus from the
//  parent when clicked. On other drivers the tests are skipped.
//------------------------------------------------------------------------------
#include "windowfixture.h"

#include "gfx2/nd3d9package.h"
#include "gfx2/nd3d9server.h"
#include "kernel/nenv.h"
#include "resource/nresourceserver.h"
#include "usertempdir.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{

class ChildWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || 0 != std::strcmp(driver, "x11"))
        {
            GTEST_SKIP() << "a parent window needs X11";
        }
        WindowTest::SetUp();
        nd3d9_package();
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        this->dpy = XOpenDisplay(nullptr);
        ASSERT_NE(this->dpy, nullptr);
        this->parent = XCreateSimpleWindow(this->dpy, DefaultRootWindow(this->dpy), 0, 0, 200, 150, 0, 0, 0);
        XMapWindow(this->dpy, this->parent);
        XSync(this->dpy, False);
        this->dir = MakeTempDir("childwindowtest");
    }

    void TearDown() override
    {
        if (this->gfx)
        {
            if (this->gfx->IsDisplayOpen()) this->gfx->CloseDisplay();
            this->gfx->Release();
            WindowTest::TearDown();
        }
        if (this->dpy)
        {
            XDestroyWindow(this->dpy, this->parent);
            XCloseDisplay(this->dpy);
        }
        if (!this->dir.empty()) std::filesystem::remove_all(this->dir);
    }

    void SetParent(int id)
    {
        static_cast<nEnv*>(this->ks->New("nenv", "/sys/env/parent_hwnd"))->SetI(id);
    }

    /// the X11 window of the render window
    Window RenderWindow() const
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* w = SDL_GetWindowFromID((Uint32)this->gfx->GetWindowHandler().GetHwnd());
        return (w && SDL_GetWindowWMInfo(w, &info)) ? info.info.x11.window : 0;
    }

    /// the window with the keyboard focus
    Window Focus() const
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(this->dpy, &focus, &revert);
        return focus;
    }

    /// an X event of a key or button as the server would make it for 'w',
    /// at x, y in it
    XEvent InputEvent(int type, Window w, int x, int y) const
    {
        XEvent e;
        std::memset(&e, 0, sizeof(e));
        e.xkey.type = type;
        e.xkey.display = this->dpy;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(this->dpy);
        e.xkey.x = x;
        e.xkey.y = y;
        e.xkey.same_screen = True;
        return e;
    }

    /// pump the render window until the input server holds an event like
    /// 'wanted' (true) or a generous while has gone by (false)
    bool PumpUntil(const SeenEvent& wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            EXPECT_TRUE(this->gfx->Trigger());
            const std::vector<SeenEvent> seen = this->TakeEvents();
            if (std::find(seen.begin(), seen.end(), wanted) != seen.end()) return true;
            SDL_Delay(5);
        }
        return false;
    }

    Window ParentOf(Window w) const
    {
        Window root = 0, par = 0, *children = nullptr;
        unsigned int n = 0;
        XQueryTree(this->dpy, w, &root, &par, &children, &n);
        if (children) XFree(children);
        return par;
    }

    nD3D9Server* gfx = nullptr;
    Display* dpy = nullptr;
    Window parent = 0;
    std::string dir;
};

}  // namespace

TEST_F(ChildWindowTest, TheRenderWindowLivesInTheParentCutToItsClientAreaWithTheIconOfTheMode)
{
    // a 4 x 3 image as the icon, in a format the image reader knows
    std::string ppm = "P6\n4 3\n255\n";
    ppm.append(4 * 3 * 3, '\x80');
    const std::string icon = this->dir + "/icon.ppm";
    WriteWholeFile(icon, ppm);
    this->SetParent((int)this->parent);
    nDisplayMode2 mode("child", nDisplayMode2::Windowed, 10, 20, 640, 480, false);
    mode.SetIcon(icon.c_str());
    this->gfx->SetDisplayMode(mode);
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_STREQ(nPlatformWindow::GetVideoDriver(), "x11");

    EXPECT_EQ(this->gfx->GetParentHwnd(), (int)this->parent);
    const nDisplayMode2& now = this->gfx->GetDisplayMode();
    EXPECT_EQ(now.GetType(), nDisplayMode2::ChildWindow);
    EXPECT_EQ(now.GetWidth(), 190);
    EXPECT_EQ(now.GetHeight(), 130);
    const Window w = this->RenderWindow();
    ASSERT_NE(w, 0u);
    XSync(this->dpy, False);
    EXPECT_EQ(this->ParentOf(w), this->parent);
    XWindowAttributes attrs;
    ASSERT_TRUE(XGetWindowAttributes(this->dpy, w, &attrs));
    EXPECT_EQ(attrs.x, 10);
    EXPECT_EQ(attrs.y, 20);
    EXPECT_EQ(attrs.width, 190);
    EXPECT_EQ(attrs.height, 130);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(this->dpy, w, XInternAtom(this->dpy, "_NET_WM_ICON", False), 0, 2, False,
                                 XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(reinterpret_cast<long*>(data)[0], 4);
    EXPECT_EQ(reinterpret_cast<long*>(data)[1], 3);
    XFree(data);

    // closing is the parent program's business
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, (Uint32)this->gfx->GetWindowHandler().GetHwnd());
    EXPECT_TRUE(this->gfx->Trigger());
}

TEST_F(ChildWindowTest, AParentThatIsNoWindowIsReportedAndTheWindowStaysTopLevel)
{
    this->SetParent(0x7ffffff0);
    this->gfx->SetDisplayMode(nDisplayMode2("alone", nDisplayMode2::Windowed, 0, 0, 64, 48, false));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_STREQ(nPlatformWindow::GetVideoDriver(), "x11");
    EXPECT_EQ(this->gfx->GetParentHwnd(), 0);
    EXPECT_EQ(this->gfx->GetDisplayMode().GetType(), nDisplayMode2::Windowed);
    EXPECT_EQ(this->gfx->GetDisplayMode().GetWidth(), 64);
    EXPECT_NE(this->log.text.find("cannot open the window inside parent"), std::string::npos);
    EXPECT_NE(this->ParentOf(this->RenderWindow()), this->parent);
}

TEST_F(ChildWindowTest, AClickInTheRenderWindowTakesTheKeyboardFocusFromTheParent)
{
    this->SetParent((int)this->parent);
    this->gfx->SetDisplayMode(nDisplayMode2("child", nDisplayMode2::Windowed, 10, 20, 100, 80, false));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_STREQ(nPlatformWindow::GetVideoDriver(), "x11");
    const Window w = this->RenderWindow();
    ASSERT_NE(w, 0u);
    // keys go to the focus window, or to the window under the pointer when
    // that lies inside it: the pointer stays away from both windows
    XWarpPointer(this->dpy, None, DefaultRootWindow(this->dpy), 0, 0, 0, 0, 1000, 900);
    XSetInputFocus(this->dpy, this->parent, RevertToParent, CurrentTime);
    XSync(this->dpy, False);
    EXPECT_TRUE(this->gfx->Trigger());
    this->TakeEvents();

    // a left click in the render window
    XEvent click = this->InputEvent(ButtonPress, w, 30, 40);
    click.xbutton.button = Button1;
    ASSERT_TRUE(XSendEvent(this->dpy, w, False, ButtonPressMask, &click));
    XFlush(this->dpy);
    ASSERT_TRUE(this->PumpUntil({N_INPUT_BUTTON_DOWN, N_INPUT_MOUSE0, 0}));
    XSync(this->dpy, False);
    EXPECT_EQ(this->Focus(), w);

    // a key typed now: the server sends it wherever the focus is
    XEvent key = this->InputEvent(KeyPress, w, 0, 0);
    key.xkey.keycode = XKeysymToKeycode(this->dpy, XK_a);
    ASSERT_NE(key.xkey.keycode, 0u);
    ASSERT_TRUE(XSendEvent(this->dpy, InputFocus, False, KeyPressMask, &key));
    XFlush(this->dpy);
    EXPECT_TRUE(this->PumpUntil({N_INPUT_KEY_DOWN, N_INPUT_KEYBOARD0, 39})) << "the key did not reach the render window";
}

// A drag that leaves the render window keeps reaching it: a button pressed
// there holds the pointer for the render window until it is released. The
// press is a real one (xdotool through XTEST), as a sent event holds nothing.
TEST_F(ChildWindowTest, AButtonPressedInTheRenderWindowHoldsThePointerUntilItIsReleased)
{
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    this->SetParent((int)this->parent);
    this->gfx->SetDisplayMode(nDisplayMode2("child", nDisplayMode2::Windowed, 10, 20, 100, 80, false));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    const Window w = this->RenderWindow();
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(this->gfx->Trigger());
    this->TakeEvents();
    // the test's own connection asks for the pointer: refused while another holds it
    auto pointerHeld = [this] {
        const int answer = XGrabPointer(this->dpy, DefaultRootWindow(this->dpy), False, ButtonPressMask,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (answer == GrabSuccess) XUngrabPointer(this->dpy, CurrentTime);
        XSync(this->dpy, False);
        return answer == AlreadyGrabbed;
    };
    ASSERT_FALSE(pointerHeld());
    int x = 0;
    int y = 0;
    Window child = 0;
    ASSERT_TRUE(XTranslateCoordinates(this->dpy, w, DefaultRootWindow(this->dpy), 30, 40, &x, &y, &child));
    XWarpPointer(this->dpy, None, DefaultRootWindow(this->dpy), 0, 0, 0, 0, x, y);
    XSync(this->dpy, False);

    ASSERT_EQ(std::system("xdotool mousedown 1"), 0);
    ASSERT_TRUE(this->PumpUntil({N_INPUT_BUTTON_DOWN, N_INPUT_MOUSE0, 0}));
    EXPECT_TRUE(pointerHeld());
    ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
    ASSERT_TRUE(this->PumpUntil({N_INPUT_BUTTON_UP, N_INPUT_MOUSE0, 0}));
    EXPECT_FALSE(pointerHeld());
}
