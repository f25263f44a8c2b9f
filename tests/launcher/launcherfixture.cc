//------------------------------------------------------------------------------
//  launcherfixture.cc: see launcherfixture.h.
//------------------------------------------------------------------------------
#include "launcherfixture.h"

#include "launcher/nboxingkernel.h"
#include "kernel/nkernelserver.h"
#include "misc/nprefserver.h"
#include "usertempdir.h"

#include <filesystem>

namespace
{

// The only preference keys ReadPrefs reports. Others in the store are ignored.
const char* const Keys[] = {"window-width", "window-height", "window-type"};

/// a kernel of the program with its preference server, for a test's own reading and writing
struct PrefKernel
{
    // A kernel of the program's own on the test's home. The Tcl script server is created before
    // the script-based preference server, and the company and application names select the store
    // it uses.
    explicit PrefKernel(const std::string& home) : ks(nNewBoxingKernel(home))
    {
        this->ks->New("ntclserver", "/sys/servers/script");
        this->prefs = static_cast<nPrefServer*>(this->ks->New("nscriptprefserver", "/sys/servers/pref"));
        this->prefs->SetCompanyName(nString("ZORVEK Games"));
        this->prefs->SetApplicationName(nString("Boxing"));
    }
    // The preference server is released in the destructor body, before the kernel member is
    // destroyed.
    ~PrefKernel()
    {
        this->prefs->Release();
    }
    std::unique_ptr<nKernelServer> ks;
    nPrefServer* prefs;
};

}  // namespace

void LauncherTest::SetUp()
{
    // The trailing slash is kept because the launcher and the game stub compare against this
    // string.
    this->home = MakeTempDir("launcher") + "/";
    this->NewHost();
    this->NewLauncher();
}

void LauncherTest::NewHost()
{
    // The launcher is dropped first because it holds a reference to the old host.
    this->launcher.reset();
    this->host = std::make_unique<nPlatformDialogHost>();
    // If the host could not open, the test stops and shows the host's error.
    ASSERT_TRUE(this->host->IsOpen()) << this->host->GetError();
    // an error in a script a test scheduled would open Tk's error box and
    // wait for a click for ever: it is noted, and fails the test in
    // TearDown, and the dialog that holds the input is closed so that the
    // test goes on
    ASSERT_TRUE(this->host->Eval("set ::backgroundErrors {}\n"
                                 "proc bgerror {message} {\n"
                                 "    lappend ::backgroundErrors $::errorInfo\n"
                                 "    set w [grab current]\n"
                                 "    if {$w ne {}} {catch {eval [wm protocol $w WM_DELETE_WINDOW]}}\n"
                                 "}"));
}

void LauncherTest::NewLauncher()
{
    // The launcher keeps a reference to the host, so the host must outlive it.
    this->launcher = std::make_unique<nLauncher>(*this->host);
    this->launcher->SetHome(this->home);
    // Stands in for a game run. It checks the state while the game runs, records the preferences
    // at that moment, and hands back the failure text and result the test set.
    this->launcher->SetGameRun([this](const std::string& dir, std::string& failure) {
        EXPECT_EQ(dir, this->home);
        // exactly one kernel: the launcher's is gone while a game runs
        EXPECT_EQ(nKernelServer::Instance(), nullptr);
        EXPECT_TRUE(this->launcher->IsGameRunning());
        EXPECT_FALSE(this->launcher->GetDialog()->IsVisible());
        // ReadPrefs builds its own kernel, which the check above shows is the only one at this
        // point.
        this->games.push_back(this->ReadPrefs());
        failure = this->gameFailure;
        return this->gameOpens;
    });
}

void LauncherTest::TearDown()
{
    std::string errors;
    // Only checked while the host exists and can still answer.
    if (this->host && this->host->Eval("set ::backgroundErrors", &errors))
    {
        EXPECT_EQ(errors, "") << "errors in scheduled scripts";
    }
    // Launcher first, then host, for the same ownership reason as in NewHost.
    this->launcher.reset();
    this->host.reset();
    std::filesystem::remove_all(this->home);
}

void LauncherTest::StorePrefs(const std::map<std::string, std::string>& values)
{
    // The kernel exists only for this call. Each key is written as a string.
    PrefKernel k(this->home);
    for (const auto& [key, value] : values) k.prefs->WriteString(nString(key.c_str()), nString(value.c_str()));
}

std::map<std::string, std::string> LauncherTest::ReadPrefs()
{
    PrefKernel k(this->home);
    std::map<std::string, std::string> values;
    for (const char* key : Keys)
    {
        // Keys that do not exist are left out of the map rather than stored as empty strings.
        if (k.prefs->KeyExists(nString(key))) values[key] = k.prefs->ReadString(nString(key)).Get();
    }
    return values;
}

void LauncherTest::Start()
{
    // The modes are read from the fixture each time they are asked for, so a test can change them
    // after Start.
    this->launcher->SetDisplayModes([this] { return this->displayModes; });
    this->launcher->Start();
    this->Pump();
}

void LauncherTest::Pump()
{
    // Processes pending Tk events first, then lets the launcher pump.
    this->host->Eval("update");
    this->launcher->Pump(false);
}

void LauncherTest::Click(int id)
{
    const std::string w = this->launcher->GetDialog()->ControlPath(id);
    // An empty path means the dialog has no control with this id.
    ASSERT_FALSE(w.empty()) << id;
    std::string error;
    // Enter comes first so the widget treats the pointer as over it. The press and release at (3,
    // 3), inside the widget, then act as a real click.
    ASSERT_TRUE(this->host->Eval("update; event generate " + w + " <Enter>; event generate " + w +
                                     " <ButtonPress-1> -x 3 -y 3; event generate " + w +
                                     " <ButtonRelease-1> -x 3 -y 3",
                                 &error))
        << error;
    this->Pump();
}

void LauncherTest::ClickRow(int row)
{
    const std::string l = this->launcher->GetDialog()->ControlPath(nLauncher::IdResolution);
    const std::string r = std::to_string(row);
    std::string error;
    // see scrolls the row into view, and update lays it out so bbox has coordinates. The click
    // lands 2 pixels from the row's left edge, at half its height.
    ASSERT_TRUE(this->host->Eval("update; " + l + " see " + r + "; update; lassign [" + l + " bbox " + r +
                                     "] x y w h; event generate " + l +
                                     " <ButtonPress-1> -x [expr {$x + 2}] -y [expr {$y + $h / 2}]; event generate " +
                                     l + " <ButtonRelease-1> -x [expr {$x + 2}] -y [expr {$y + $h / 2}]",
                                 &error))
        << error;
    this->Pump();
}

void LauncherTest::PressKey(const char* key)
{
    std::string error;
    // The key goes to whichever widget has the focus.
    ASSERT_TRUE(this->host->Eval(std::string("update; event generate [focus] <Key-") + key + ">", &error)) << error;
    this->Pump();
}

void LauncherTest::WhenShown(const std::string& window, int ms, const std::string& script)
{
    // timed from the window being there, not from now: a loaded machine can
    // let a fixed delay run out before the click made the window
    ASSERT_TRUE(this->host->Eval("proc whenShown {w ms script} {\n"
                                 "    if {[winfo exists $w] && [winfo ismapped $w]} {\n"
                                 "        after $ms $script\n"
                                 "    } else {\n"
                                 "        after 10 [list whenShown $w $ms $script]\n"
                                 "    }\n"
                                 "}"));
    // Started from idle, so it begins after pending events. The script is wrapped in braces as one
    // word, so its braces must be balanced.
    ASSERT_TRUE(this->host->Eval("after idle [list whenShown " + window + " " + std::to_string(ms) + " {" + script +
                                 "}]"));
}
