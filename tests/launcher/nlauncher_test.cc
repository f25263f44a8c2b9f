//------------------------------------------------------------------------------
//  The launcher dialog driven like a player: resolution list, Fullscreen,
//  PLAY with a stand-in game, CREDITS and QUIT.
//------------------------------------------------------------------------------
#include "launcherfixture.h"

#include "misc/nprefserver.h"
#include "platform/nplatformendsignals.h"
#include "platform/nplatformwindow.h"
#include "usertempdir.h"
#include "xresources.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace
{

// Maps are compared whole, so a key the launcher wrote or passed on without the test expecting it
// fails the comparison as surely as a missing one.
typedef std::map<std::string, std::string> Prefs;

}  // namespace

// A stored width selects a row only when it equals a listed width exactly as text. "1280" gives
// row 3, while "1281", "1280x1024", a leading space, "0" and "-640" all leave the list with no
// selection (-1). Each time, the list still has its five rows.
TEST_F(LauncherTest, StoredWidthSelectsItsRow)
{
    struct Case
    {
        const char* width;
        int row;
    };
    // The rows run 640, 800, 1024, 1280, 1600, so row n is the nth standard width; for example
    // "1600" is row 4.
    const Case cases[] = {{"640", 0}, {"800", 1}, {"1280", 3}, {"1600", 4}, {"1281", -1}, {"1280x1024", -1},
                          {" 1280", -1}, {"0", -1}, {"-640", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        this->StorePrefs({{"window-width", c.width}});
        // Each case builds its own launcher on the home and resets it at the end, so the next case
        // reads only the preferences it has just stored.
        this->launcher = std::make_unique<nLauncher>(*this->host);
        this->launcher->SetHome(this->home);
        this->Start();
        EXPECT_EQ(this->launcher->GetDialog()->ListGetCurSel(nLauncher::IdResolution), c.row);
        EXPECT_EQ(this->launcher->GetDialog()->ListGetCount(nLauncher::IdResolution), 5);
        this->launcher.reset();
    }
}

// The list has three rules. Standard sizes keep their order, and a standard size larger than every
// mode is dropped. Other modes are added after the standard sizes in rising width, with duplicates
// once. For the wide screen, 1600x1200 goes because 1200 exceeds 1080, 1920x1080 shows once, and
// 720x400 is not added. With no modes the whole standard list stays, and with a display below
// every size only 640x480 remains.
TEST(LauncherSizes, TheListKeepsTheStandardOrderDropsWhatDoesNotFitAndAddsTheDisplaysModes)
{
    using Sizes = std::vector<nLauncher::Size>;
    const Sizes standard = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    struct Case
    {
        const char* name;
        Sizes modes;
        Sizes rows;
    } cases[] = {
        {"no modes reported", {}, standard},
        {"a display of one standard size", {{1600, 1200}}, standard},
        {"a large display", {{2560, 1600}},
         {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}, {2560, 1600}}},
        {"a 1280x1024 desktop", {{1280, 1024}, {1024, 768}, {800, 600}},
         {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}},
        {"a wide screen", {{1920, 1080}, {1680, 1050}, {1280, 720}, {1280, 1024}, {1920, 1080}, {720, 400}},
         {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1280, 720}, {1680, 1050}, {1920, 1080}}},
        {"a display smaller than every size", {{320, 240}}, {{640, 480}}},
    };
    for (const Case& c : cases)
    {
        // The case name goes into the failure message, so a failing row list shows which display
        // caused it.
        EXPECT_EQ(nLauncher::ListedSizes(c.modes), c.rows) << c.name;
    }
}

// With these modes the list has six rows. The four standard sizes that fit come first, then
// 1280x720 as row 4 and 1920x1080 as row 5. A stored height picks between the two 1280 rows. A
// width with an empty height picks the standard row 3, and 1600x1200 is not listed, so nothing is
// selected.
TEST_F(LauncherTest, AWideScreensModesAreOfferedAndTheStoredSizeSelected)
{
    this->displayModes = {{1920, 1080}, {1280, 720}, {1280, 1024}};
    const struct
    {
        const char* width;
        const char* height;
        int row;
    } cases[] = {{"1280", "720", 4}, {"1280", "1024", 3}, {"1280", "", 3}, {"1920", "1080", 5}, {"1600", "1200", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        this->StorePrefs({{"window-width", c.width}, {"window-height", c.height}});
        this->launcher = std::make_unique<nLauncher>(*this->host);
        this->launcher->SetHome(this->home);
        this->Start();
        EXPECT_EQ(this->launcher->GetDialog()->ListGetCount(nLauncher::IdResolution), 6);
        EXPECT_EQ(this->launcher->GetDialog()->ListGetCurSel(nLauncher::IdResolution), c.row);
        this->launcher.reset();
    }
    // A last launcher starts from the last case's unlisted 1600x1200. Clicking row 5 then replaces
    // both keys with 1920 and 1080.
    this->launcher = std::make_unique<nLauncher>(*this->host);
    this->launcher->SetHome(this->home);
    this->Start();
    this->ClickRow(5);
    nPrefServer* prefs = this->launcher->GetPrefServer();
    EXPECT_STREQ(prefs->ReadString(nString("window-width")).Get(), "1920");
    EXPECT_STREQ(prefs->ReadString(nString("window-height")).Get(), "1080");
}

// With no stored preferences, nothing is selected and the box is clear. Quitting without a change
// must leave nothing to read, not even empty keys.
TEST_F(LauncherTest, FirstRunSelectsNothingAndWritesNothing)
{
    this->Start();
    nPlatformDialog* d = this->launcher->GetDialog();
    EXPECT_EQ(d->ListGetCurSel(nLauncher::IdResolution), -1);
    EXPECT_FALSE(d->IsChecked(nLauncher::IdFullscreen));
    this->Click(nLauncher::IdQuit);
    ASSERT_TRUE(this->launcher->IsEnded());
    // The launcher, and with it its kernel, goes before ReadPrefs, which needs no other kernel to
    // exist.
    this->launcher.reset();
    EXPECT_EQ(this->ReadPrefs(), Prefs());
}

// 1366x768 matches no row, so nothing is selected, yet PLAY hands the stored pair to the game
// unchanged. Only picking row 2 replaces it, and then with 1024x768.
TEST_F(LauncherTest, WidthNotInTheListIsKeptUntilARowIsPicked)
{
    this->StorePrefs({{"window-width", "1366"}, {"window-height", "768"}});
    this->Start();
    EXPECT_EQ(this->launcher->GetDialog()->ListGetCurSel(nLauncher::IdResolution), -1);
    this->Click(nLauncher::IdPlay);
    ASSERT_EQ(this->games.size(), 1u);
    EXPECT_EQ(this->games[0], (Prefs{{"window-width", "1366"}, {"window-height", "768"}}));

    this->ClickRow(2);
    EXPECT_EQ(this->launcher->GetDialog()->ListGetCurSel(nLauncher::IdResolution), 2);
    this->Click(nLauncher::IdPlay);
    ASSERT_EQ(this->games.size(), 2u);
    EXPECT_EQ(this->games[1], (Prefs{{"window-width", "1024"}, {"window-height", "768"}}));
}

// The pref server holds the row's width and height at once, before any PLAY. window-type stays
// absent because only the check box writes it.
TEST_F(LauncherTest, PickingARowStoresWidthAndHeightAtOnce)
{
    this->Start();
    this->ClickRow(1);
    nPrefServer* prefs = this->launcher->GetPrefServer();
    ASSERT_NE(prefs, nullptr);
    EXPECT_STREQ(prefs->ReadString(nString("window-width")).Get(), "800");
    EXPECT_STREQ(prefs->ReadString(nString("window-height")).Get(), "600");
    EXPECT_FALSE(prefs->KeyExists(nString("window-type")));
    this->ClickRow(4);
    EXPECT_STREQ(prefs->ReadString(nString("window-width")).Get(), "1600");
    EXPECT_STREQ(prefs->ReadString(nString("window-height")).Get(), "1200");
    // what the launcher kernel saves when it goes is what the game reads
    this->Click(nLauncher::IdQuit);
    // Resetting ends the launcher kernel, so its saved file can be read as the game reads it. The
    // values read are those of the last row picked, 1600x1200.
    this->launcher.reset();
    EXPECT_EQ(this->ReadPrefs(), (Prefs{{"window-width", "1600"}, {"window-height", "1200"}}));
}

// Clearing the box writes "windowed" rather than removing the key, so the game sees window-type
// alone, because no row was picked. Checking it again writes "fullscreen".
TEST_F(LauncherTest, FullscreenCheckBoxStoresTheWindowType)
{
    this->StorePrefs({{"window-type", "fullscreen"}});
    this->Start();
    nPlatformDialog* d = this->launcher->GetDialog();
    EXPECT_TRUE(d->IsChecked(nLauncher::IdFullscreen));
    this->Click(nLauncher::IdFullscreen);
    EXPECT_FALSE(d->IsChecked(nLauncher::IdFullscreen));
    EXPECT_STREQ(this->launcher->GetPrefServer()->ReadString(nString("window-type")).Get(), "windowed");
    this->Click(nLauncher::IdPlay);
    ASSERT_EQ(this->games.size(), 1u);
    EXPECT_EQ(this->games[0], (Prefs{{"window-type", "windowed"}}));
    this->Click(nLauncher::IdFullscreen);
    EXPECT_STREQ(this->launcher->GetPrefServer()->ReadString(nString("window-type")).Get(), "fullscreen");
}

// The stored type is matched case-sensitively: "FULLSCREEN" is not "fullscreen", so the box stays
// clear.
TEST_F(LauncherTest, OtherStoredTypeLeavesFullscreenClear)
{
    this->StorePrefs({{"window-type", "FULLSCREEN"}});
    this->Start();
    EXPECT_FALSE(this->launcher->GetDialog()->IsChecked(nLauncher::IdFullscreen));
}

// PLAY is the default button only until a game returns. After that the dialog shows again with its
// pref server, and focus and the default move to QUIT, so Return ends the launcher without a
// second game.
TEST_F(LauncherTest, AfterAGameQuitIsFocusedAndDefaultAndEnterQuits)
{
    this->Start();
    nPlatformDialog* d = this->launcher->GetDialog();
    EXPECT_EQ(d->GetDefaultButton(), nLauncher::IdPlay);
    this->Click(nLauncher::IdPlay);
    ASSERT_EQ(this->games.size(), 1u);
    EXPECT_FALSE(this->launcher->IsGameRunning());
    EXPECT_TRUE(d->IsVisible());
    EXPECT_NE(this->launcher->GetPrefServer(), nullptr);
    EXPECT_EQ(d->GetFocus(), nLauncher::IdQuit);
    EXPECT_EQ(d->GetDefaultButton(), nLauncher::IdQuit);
    this->PressKey("Return");
    EXPECT_TRUE(this->launcher->IsEnded());
    EXPECT_EQ(this->games.size(), 1u);
}

// On a fresh launcher PLAY is the default, so Return runs exactly one game and the launcher stays
// open.
TEST_F(LauncherTest, EnterOnTheFreshLauncherPlays)
{
    this->Start();
    this->PressKey("Return");
    EXPECT_EQ(this->games.size(), 1u);
    EXPECT_FALSE(this->launcher->IsEnded());
}

// The second game gets the window-type that the Fullscreen click wrote after the first game. Row 3
// gives the width and height of 1280x1024.
TEST_F(LauncherTest, PlayTwiceInOneProcess)
{
    this->Start();
    this->ClickRow(0);
    this->Click(nLauncher::IdPlay);
    this->ClickRow(3);
    this->Click(nLauncher::IdFullscreen);
    this->Click(nLauncher::IdPlay);
    ASSERT_EQ(this->games.size(), 2u);
    EXPECT_EQ(this->games[0], (Prefs{{"window-width", "640"}, {"window-height", "480"}}));
    EXPECT_EQ(this->games[1], (Prefs{{"window-width", "1280"}, {"window-height", "1024"}, {"window-type", "fullscreen"}}));
    // the launcher came back whole: its list and check box still show the choices
    EXPECT_EQ(this->launcher->GetDialog()->ListGetCurSel(nLauncher::IdResolution), 3);
    EXPECT_TRUE(this->launcher->GetDialog()->IsChecked(nLauncher::IdFullscreen));
    this->Click(nLauncher::IdQuit);
    EXPECT_TRUE(this->launcher->IsEnded());
}

TEST_F(LauncherTest, WhatThePlayerDidDuringTheGameIsDropped)
{
    this->launcher->SetGameRun([this](const std::string&, std::string&) {
        this->launcher->GetDialog()->Notify(nLauncher::IdQuit, nPlatformDialog::Clicked);
        return true;
    });
    this->Start();
    this->Click(nLauncher::IdPlay);
    EXPECT_FALSE(this->launcher->IsEnded());
    EXPECT_TRUE(this->launcher->GetDialog()->IsVisible());
}

TEST_F(LauncherTest, AnEndSignalDuringTheGameEndsTheProgramAfterTheGame)
{
    // the program's handler lives for the rest of the process: each signal comes in a child of its own
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
    {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                if (!nPlatformEndSignals::Install()) _exit(2);
                // the stand-in game has a window, as the game does, and its loop sees the signal
                bool quitSeen = false;
                this->launcher->SetGameRun([&](const std::string&, std::string&) {
                    // The window opens before the signal is sent, so the signal arrives while a
                    // game window exists, as it would in the game.
                    nPlatformWindow window;
                    std::string error;
                    if (!window.Open("game", false, error)) return false;
                    // The signal goes to this process. The loop then drains up to 16 events at a
                    // time, sleeping 1 ms after each poll without a Quit. It ends only when a Quit
                    // event appears, so the signal must come out as one.
                    kill(getpid(), sig);
                    nPlatformWindowEvent events[16];
                    while (!quitSeen)
                    {
                        const int n = nPlatformWindow::DrainEvents(events, 16);
                        for (int i = 0; i < n; i++) quitSeen = quitSeen || events[i].kind == nPlatformWindowEvent::Quit;
                        if (!quitSeen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    return true;
                });
                this->Start();
                this->Click(nLauncher::IdPlay);
                const bool ended = quitSeen && this->launcher->IsEnded() && !this->launcher->GetDialog()->IsVisible();
                _exit(ended ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), std::string(nPlatformEndSignals::Name(sig)) + ": ending");
    }
}

TEST_F(LauncherTest, AnEndSignalWhileTheLauncherWaitsEndsItWithThePlayersChoiceSaved)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Row 1, the player's pick in the script below, stands for 800x600.
    const Prefs chosen{{"window-width", "800"}, {"window-height", "600"}};
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
    {
        SCOPED_TRACE(sig);
        // Here the launcher runs through Run itself rather than the fixture's Start. The modes are
        // set on it directly, and Run must return 0. The script finds the listbox among the
        // grandchildren of .launcher by its ".list" plus IdResolution ending. It presses and
        // releases 2 pixels in from row 1's bbox, at half its height. "after idle" sends the
        // signal once those events are handled. The +3 skips three characters of the signal's
        // name, so a name like SIGTERM reaches kill as -TERM.
        EXPECT_EXIT(
            {
                if (!nPlatformEndSignals::Install()) _exit(2);
                this->launcher->SetDisplayModes([this] { return this->displayModes; });
                // once the launcher shows, the player picks 800x600, then the session sends the
                // signal from outside while the launcher waits for the player
                const std::string list = "[lsearch -inline -glob [concat {*}[lmap f [winfo children .launcher] "
                                         "{winfo children $f}]] *.list" +
                                         std::to_string(nLauncher::IdResolution) + "]";
                this->WhenShown(".launcher", 0,
                                "set l " + list + "; lassign [$l bbox 1] x y w h; "
                                "event generate $l <ButtonPress-1> -x [expr {$x + 2}] -y [expr {$y + $h / 2}]; "
                                "event generate $l <ButtonRelease-1> -x [expr {$x + 2}] -y [expr {$y + $h / 2}]; "
                                "after idle {exec kill -" + std::string(nPlatformEndSignals::Name(sig) + 3) +
                                    " [pid]}");
                const int result = this->launcher->Run();
                // the launcher kernel is gone: the preferences are read as the game reads them
                _exit(result == 0 && this->ReadPrefs() == chosen ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), std::string(nPlatformEndSignals::Name(sig)) + ": ending");
    }
}

// The launcher's interpreter has no send command, and a separate wish process on the display may
// neither list the launcher's app name nor reach any app.
TEST_F(LauncherTest, NoOtherClientOfTheDisplayCanSendCommandsToTheLauncher)
{
    this->Start();
    std::string name;
    ASSERT_TRUE(this->host->Eval("tk appname", &name));
    std::string commands;
    ASSERT_TRUE(this->host->Eval("info commands send", &commands));
    EXPECT_EQ(commands, "");
    // another program on the display: it lists the programs it could send to, and tries each
    const std::string script = MakeTempDir("launcher-send") + "/sender.tcl";
    {
        std::ofstream out(script);
        out << "set reached {}\n"
               "foreach app [winfo interps] {\n"
               "    if {$app eq [tk appname]} continue\n"
               "    if {![catch {send -async $app {set ::sentFromOutside 1}}]} {lappend reached $app}\n"
               "}\n"
               "puts \"interps: [winfo interps]\"\n"
               "puts \"reached: $reached\"\n"
               "exit 0\n";
    }
    std::string output;
    {
        // stderr is merged into the pipe so a failing wish shows its message in the assertion
        // output.
        FILE* sender = popen(("wish8.6 " + script + " 2>&1").c_str(), "r");
        ASSERT_NE(sender, nullptr);
        char buffer[512];
        while (fgets(buffer, sizeof(buffer), sender)) output += buffer;
        ASSERT_EQ(pclose(sender), 0) << output;
    }
    std::filesystem::remove_all(std::filesystem::path(script).parent_path());
    EXPECT_NE(output.find("interps: "), std::string::npos) << output;
    EXPECT_NE(output.find("reached: \n"), std::string::npos) << output;
    EXPECT_EQ(output.find("interps: " + name + " "), std::string::npos) << output;
    EXPECT_EQ(output.find(" " + name + "\n"), std::string::npos) << output;
    // Pump runs anything waiting, so an asynchronous send that had got through would have set
    // ::sentFromOutside before it is checked.
    this->Pump();
    std::string sent;
    ASSERT_TRUE(this->host->Eval("info exists ::sentFromOutside", &sent));
    EXPECT_EQ(sent, "0");
}

TEST_F(LauncherTest, ScriptsInTheDisplaysResourceDatabaseOrXdefaultsNeverRunInTheLauncher)
{
    // any client of the display may set the resource database (xrdb -merge
    // does), and the user's ~/.Xdefaults stands in for it when it is unset;
    // each option below holds a script Tk would run (with arguments it adds)
    const std::string planted = "*Listbox.xScrollCommand: lappend ::ranFromResources\n"
                                "*Listbox.yScrollCommand: lappend ::ranFromResources\n"
                                "*Button.command: lappend ::ranFromResources\n"
                                "*Checkbutton.command: lappend ::ranFromResources\n"
                                "*Scrollbar.command: lappend ::ranFromResources\n"
                                "*takeFocus: lappend ::ranFromResources\n"
                                "*Toplevel.takeFocus: lappend ::ranFromResources\n"
                                "*plantedMark: read\n";
    // HOME is saved here so the file case can point it at a temporary folder and restore it
    // afterwards.
    const char* const oldHome = getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    for (const bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile ? "~/.Xdefaults" : "RESOURCE_MANAGER");
        const std::string userHome = MakeTempDir("launcher-xdefaults");
        if (fromFile)
        {
            std::ofstream(userHome + "/.Xdefaults") << planted;
            setenv("HOME", userHome.c_str(), 1);
        }
        else ASSERT_TRUE(SetDisplayResources(planted));
        // Tk reads the database when its first window asks for an option
        this->NewHost();
        this->NewLauncher();
        std::string seen;
        // plantedMark must come back as "read". Otherwise the test could pass just because the
        // database was never loaded.
        ASSERT_TRUE(this->host->Eval("option get . plantedMark PlantedMark", &seen));
        EXPECT_EQ(seen, "read") << "the database was not read";
        this->Start();
        const std::string l = this->launcher->GetDialog()->ControlPath(nLauncher::IdResolution);
        std::string error;
        // Scrolling both views, then clicking, checking and tabbing, gives every planted scroll,
        // command and takeFocus script the chance to run.
        ASSERT_TRUE(this->host->Eval(l + " xview moveto 0.5; " + l + " yview moveto 0.5; update", &error)) << error;
        this->ClickRow(2);
        this->Click(nLauncher::IdFullscreen);
        for (int i = 0; i < 8; i++) this->PressKey("Tab");
        // No child of the dialog may carry a planted script in these options, and
        // ::ranFromResources must never have been created.
        for (const char* option : {"-command", "-xscrollcommand", "-takefocus"})
        {
            ASSERT_TRUE(this->host->Eval("set found {}; foreach w [winfo children " +
                                             this->launcher->GetDialog()->GetPath() +
                                             "] {if {![catch {$w cget " + option +
                                             "} v] && [string match *ranFromResources* $v]} {lappend found $w}}; "
                                             "set found",
                                         &seen));
            EXPECT_EQ(seen, "") << option;
        }
        ASSERT_TRUE(this->host->Eval("info exists ::ranFromResources", &seen));
        EXPECT_EQ(seen, "0");
        // HOME or the display's resources are restored so the next case, and other tests, see the
        // environment as before.
        if (fromFile) setenv("HOME", savedHome.c_str(), 1);
        else SetDisplayResources("");
        std::filesystem::remove_all(userHome);
    }
}

// A game that fails to open prints its reason to stderr and leaves the launcher showing and
// running. PLAY stays the default, unlike after a game that ran.
TEST_F(LauncherTest, GameThatCannotStartShowsTheLauncherWithAMessage)
{
    this->gameOpens = false;
    this->gameFailure = "The game cannot start: this build lacks its classes 'nguiserver'.";
    this->Start();
    testing::internal::CaptureStderr();
    this->Click(nLauncher::IdPlay);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(this->gameFailure), std::string::npos) << err;
    nPlatformDialog* d = this->launcher->GetDialog();
    EXPECT_TRUE(d->IsVisible());
    EXPECT_FALSE(this->launcher->IsEnded());
    EXPECT_EQ(d->GetDefaultButton(), nLauncher::IdPlay);
    // and PLAY works again
    this->gameOpens = true;
    this->Click(nLauncher::IdPlay);
    EXPECT_EQ(this->games.size(), 2u);
}

TEST_F(LauncherTest, APreferenceFileThatIsAProgramOrNestsTooDeeplyIsSetAsideTheLauncherSaysSoAndPlays)
{
    // The marker file can appear only if a stored command actually ran, so its absence shows none
    // of these bodies ran.
    const std::string ran = this->home + "ran-here";
    const std::string bodies[] = {
        "exec touch " + ran + "\nwhile 1 {}\n",
        "vwait ::x\n",
        "after 0 {exec touch " + ran + "}\nafter 0 {while 1 {}}\n",
        "interp recursionlimit {} 100000\nproc r {} {r}\nr\n",
        // past the reader's counts: brackets that would nest Tcl's parser, objects nested too deep
        ".sets " + std::string(25000, '[') + "\n",
        [] {
            std::string s;
            // Each pass creates an nroot and selects into it, so 5000 passes nest objects 5000
            // deep.
            for (int i = 0; i < 5000; i++) s += "new nroot n\nsel n\n";
            return s;
        }(),
    };
    for (const std::string& body : bodies)
    {
        SCOPED_TRACE(body.substr(0, 60));
        // The previous case's set-aside file is removed, so the check below proves this case made
        // its own.
        std::filesystem::remove(this->home + "prefs.n2.broken");
        // The header lines give the file the form of a Tcl preference file, so only its body
        // differs between cases.
        WriteWholeFile(this->home + "prefs.n2", "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n" + body);
        this->NewLauncher();
        this->games.clear();
        testing::internal::CaptureStderr();
        this->Start();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("The settings could not be read; they are kept as " + this->home + "prefs.n2.broken"),
                  std::string::npos)
            << err;
        this->Click(nLauncher::IdPlay);
        EXPECT_EQ(this->games.size(), 1u);
        this->launcher.reset();
        EXPECT_FALSE(std::filesystem::exists(ran));
        EXPECT_TRUE(std::filesystem::exists(this->home + "prefs.n2.broken"));
    }
}

TEST_F(LauncherTest, EscapeAndTheCloseButtonQuit)
{
    this->Start();
    this->PressKey("Escape");
    EXPECT_TRUE(this->launcher->IsEnded());

    this->launcher = std::make_unique<nLauncher>(*this->host);
    this->launcher->SetHome(this->home);
    this->Start();
    // The WM_DELETE_WINDOW handler is run as the window manager would run it, and the Pump then
    // lets the launcher handle the resulting quit.
    ASSERT_TRUE(this->host->Eval("eval [wm protocol .launcher WM_DELETE_WINDOW]"));
    this->Pump();
    EXPECT_TRUE(this->launcher->IsEnded());
}

TEST_F(LauncherTest, ClosingTheCreditsReturnsToTheLauncher)
{
    struct Case
    {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"OK", "event generate .credits.button1 <Enter>; event generate .credits.button1 <ButtonPress-1> -x 3 -y 3; "
               "event generate .credits.button1 <ButtonRelease-1> -x 3 -y 3"},
        {"Escape", "focus -force .credits.button1; event generate .credits.button1 <Key-Escape>"},
        {"Return", "focus -force .credits.button1; event generate .credits.button1 <Key-Return>"},
        {"close", "eval [wm protocol .credits WM_DELETE_WINDOW]"},
        // the keys go where the focus is; closed by hand if Escape missed the dialog (and
        // the rescue called off once the dialog is gone, so that it cannot close the next)
        {"Escape where the focus is",
         "event generate [focus] <Key-Escape>; "
         "set ::rescue [after 200 {if {[winfo exists .credits]} {eval [wm protocol .credits WM_DELETE_WINDOW]}}]"},
        {"Escape on the launcher meanwhile", "event generate .launcher <Key-Escape>; "
                                             "eval [wm protocol .credits WM_DELETE_WINDOW]"},
    };
    this->Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 100 ms after the credits show, the dialog's state and focus are recorded, then the
        // case's script closes it. Click returns only after the credits are gone.
        this->WhenShown(".credits", 100, std::string("set creditsShown [wm state .credits]; set creditsFocus [focus]; ") + c.script);
        this->Click(nLauncher::IdCredits);
        // catch keeps the cancel harmless in the cases where ::rescue was never set.
        this->host->Eval("catch {after cancel $::rescue}");
        std::string shown;
        this->host->Eval("set creditsFocus", &shown);
        EXPECT_EQ(shown, ".credits.button1");
        this->host->Eval("set creditsShown", &shown);
        EXPECT_EQ(shown, "normal");
        // winfo exists reads 0, so the credits window was destroyed, not just hidden.
        EXPECT_EQ(this->host->Eval("winfo exists .credits", &shown), true);
        EXPECT_EQ(shown, "0");
        EXPECT_FALSE(this->launcher->IsEnded());
        EXPECT_TRUE(this->launcher->GetDialog()->IsVisible());
    }
    this->Click(nLauncher::IdQuit);
    EXPECT_TRUE(this->launcher->IsEnded());
}

TEST_F(LauncherTest, CreditsAddressButtonOpensTheWebPage)
{
    // a stand-in for the desktop's opener that notes the address it was given
    const std::string bin = this->home + "bin";
    std::filesystem::create_directories(bin);
    const std::string noted = this->home + "opened.txt";
    WriteWholeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + ".part' && mv '" + noted +
                                          ".part' '" + noted + "'\n");
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = bin + ":" + getenv("PATH");
    ScopedEnv env("PATH", path.c_str());

    this->Start();
    // button1016 is clicked to open the address. 100 ms later, Escape on button1 closes the
    // credits so Click can return.
    this->WhenShown(".credits", 100, "event generate .credits.button1016 <Enter>; "
                     "event generate .credits.button1016 <ButtonPress-1> -x 3 -y 3; "
                     "event generate .credits.button1016 <ButtonRelease-1> -x 3 -y 3; "
                     "after 100 {focus -force .credits.button1; event generate .credits.button1 <Key-Escape>}");
    this->Click(nLauncher::IdCredits);
    // the browser stand-in is a process of its own: a loaded machine may
    // take seconds to start it
    for (int i = 0; i < 600 && !std::filesystem::exists(noted); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ReadWholeFile(noted), nLauncher::WebAddress);
    EXPECT_FALSE(this->launcher->IsEnded());
}

TEST_F(LauncherTest, ControlsSitAtTheirDialogUnits)
{
    // The linked data folder supplies the launcher's picture, whose size is checked below.
    std::filesystem::create_directory_symlink(LAUNCHER_SOURCE_DIR "/data", this->home + "data");
    this->Start();
    nPlatformDialog* d = this->launcher->GetDialog();
    std::string value;
    struct Case
    {
        int id;
        int x, y, w, h;
    };
    // Each control's place and size are in dialog units. For example, PLAY at 214,103 and 82x20
    // must equal ToPixelsX(214), ToPixelsY(103), ToPixelsX(82) and ToPixelsY(20) in Tk's geometry.
    const Case cases[] = {{nLauncher::IdPlay, 214, 103, 82, 20}, {nLauncher::IdCredits, 214, 125, 82, 20},
                          {nLauncher::IdQuit, 214, 169, 82, 20}, {nLauncher::IdFullscreen, 219, 84, 52, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const std::string w = d->ControlPath(c.id);
        ASSERT_TRUE(this->host->Eval("list [winfo x " + w + "] [winfo y " + w + "] [winfo width " + w +
                                         "] [winfo height " + w + "]",
                                     &value));
        EXPECT_EQ(value, std::to_string(d->ToPixelsX(c.x)) + " " + std::to_string(d->ToPixelsY(c.y)) + " " +
                             std::to_string(d->ToPixelsX(c.w)) + " " + std::to_string(d->ToPixelsY(c.h)));
    }
    // an 8-point face is some pixels wide and high
    EXPECT_GT(d->ToPixelsX(4), 3);
    EXPECT_GT(d->ToPixelsY(8), 7);
    ASSERT_TRUE(this->host->Eval("wm title .launcher", &value));
    EXPECT_EQ(value, "VELKORAN");
    // the generic family resolves to a real face of the system
    ASSERT_TRUE(this->host->Eval("font actual nDialogFont_launcher -family", &value));
    EXPECT_FALSE(value.empty());
    EXPECT_NE(value, "sans-serif");
    // the picture is there in its real size
    ASSERT_TRUE(this->host->Eval("list [image width nDialogImage_launcher] [image height nDialogImage_launcher]",
                                 &value));
    EXPECT_EQ(value, "300 300");
}

TEST_F(LauncherTest, CreditTextsFitTheirControls)
{
    this->Start();
    std::string fits;
    // measured while the credits show: every text of the dialog fits its control
    this->WhenShown(".credits", 100, "set fits {}; foreach w [winfo children .credits] { "
                     "lappend fits [expr {[font measure [$w cget -font] [$w cget -text]] <= [winfo width $w]}] }; "
                     "focus -force .credits.button1; event generate .credits.button1 <Key-Escape>");
    this->Click(nLauncher::IdCredits);
    ASSERT_TRUE(this->host->Eval("set fits", &fits));
    // The credits have four children, and each measured text is no wider than its widget.
    EXPECT_EQ(fits, "1 1 1 1");
    // and so does every text of the launcher
    ASSERT_TRUE(this->host->Eval("set fits {}; foreach w [winfo children .launcher] { "
                                 "if {[catch {$w cget -text} t] || $t eq {}} continue; "
                                 "lappend fits [expr {[font measure [$w cget -font] $t] <= [winfo width $w]}] }; "
                                 "set fits",
                                 &fits));
    // Children without a -text option or with an empty text are skipped, which leaves six launcher
    // controls to measure.
    EXPECT_EQ(fits, "1 1 1 1 1 1");
}
