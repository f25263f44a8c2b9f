//------------------------------------------------------------------------------
//  The game application, headless, against what a hostile person can hand
//  a player or type at the console: home files written as scripts that
//  would run a program, wait or loop for ever, and console lines that plant
//  loops in the script functions the game calls, escape the console's time
//  limit or take the engine's own commands away. The game reaches its menu
//  or goes on, answers its console, and no program named in a file runs.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "headlessgame.h"

#include "game/ngame.h"
#include "game/nplayer.h"
#include "kernel/nkernelserver.h"
#include "kernel/nscriptserver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

const char* const Header = "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n";

bool InMatch()
{
    return nGame::HasInstance() && nGame::Instance()->IsMatchRunning() && nPlayer::HasInstance();
}

class HostileUserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->home = HeadlessGame::MakeHome();
        ASSERT_FALSE(this->home.empty());
    }
    void TearDown() override { std::filesystem::remove_all(this->home); }

    bool Exists(const std::string& name) const { return std::filesystem::exists(this->home + name); }

    /// a game on the home, open
    std::unique_ptr<HeadlessGame> OpenGame()
    {
        auto game = std::make_unique<HeadlessGame>(this->home);
        EXPECT_TRUE(game->Open()) << game->log.text;
        HeadlessGame::PinLoadedLibraries();
        return game;
    }

    /// what the console shows for a line: its result or its error, as the log keeps it
    static std::string Console(HeadlessGame& game, const std::string& line)
    {
        game.log.text.clear();
        HeadlessGame::ConsoleLine(line);
        return game.log.text;
    }

    std::string home;
};

}  // namespace

TEST_F(HostileUserTest, HomeFilesThatWouldRunAProgramOrWaitAreSetAsideAndTheGameReachesItsMenu)
{
    const std::string ran = "ran-here";
    const std::string run = "exec touch " + this->home + ran;
    // each as the whole body of the file, after the header the game writes
    const std::string bodies[] = {
        run + "\nwhile 1 {}\n",
        "vwait ::x\n",
        "after 0 {" + run + "}\nafter 0 {while 1 {}}\n",
        "interp recursionlimit {} 100000\nproc r {} {r}\nr\n",
        "new nenv v\nsel v\n.sets [" + run + "]\nsel ..\n",
        "new nenv v\nsel v\n.sets $::env(HOME)\nsel ..\n",
        "sel /sys/servers/script\n",
        "new nenv v\nsel v\n.saveas " + this->home + "victim\nsel ..\n",
        "new ntransformnode v\n",
        "/sys/servers/script.run {" + run + "}\n",
    };
    for (const char* file : {"players.n2", "prefs.n2"})
    {
        for (const std::string& body : bodies)
        {
            SCOPED_TRACE(std::string(file) + ": " + body);
            std::filesystem::remove(this->home + file + ".broken");
            std::ofstream(this->home + file, std::ios::trunc) << Header << body;
            {
                HeadlessGame game(this->home);
                ASSERT_TRUE(game.Open()) << game.log.text;
                HeadlessGame::PinLoadedLibraries();
                game.Run(2);
                EXPECT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
                // the menu names the file kept aside
                const std::string notice = game.Script("/theApp/appstates/game.getsavenotice");
                EXPECT_NE(notice.find(this->home + file + ".broken"), std::string::npos) << notice;
                // the console answers
                Console(game, "set ::answer [expr {6 * 7}]");
                EXPECT_EQ(game.Script("set ::answer"), "42");
                game.Close();
            }
            EXPECT_TRUE(Exists(std::string(file) + ".broken"));
            EXPECT_FALSE(Exists(ran));
            EXPECT_FALSE(Exists("victim"));
            std::filesystem::remove(this->home + file);
        }
    }
}

TEST_F(HostileUserTest, AHomeFileOfValuesTheGameWroteStillLoads)
{
    std::ofstream(this->home + "prefs.n2", std::ios::trunc)
        << Header << "new nenv window-type\n\tsel window-type\n\t.sets \"fullscreen\"\nsel ..\n";
    auto opened = this->OpenGame();
    HeadlessGame& game = *opened;
    EXPECT_EQ(game.Script("/sys/servers/pref/prefs/window-type.gets"), "fullscreen");
    EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "");
    EXPECT_FALSE(Exists("prefs.n2.broken"));
}

TEST_F(HostileUserTest, AChildInterpreterWithALimitOfItsOwnCannotFreezeTheGame)
{
    auto opened = this->OpenGame();
    HeadlessGame& game = *opened;
    game.Run(2);
    const std::string log =
        Console(game, "interp create c; c limit time -seconds [expr {[clock seconds]+100000}]; c eval {while 1 {}}");
    EXPECT_NE(log.find("*** Tcl error 'unknown command 'interp''"), std::string::npos) << log;
    const int before = game.App()->GetFrame();
    game.Run(3);
    EXPECT_EQ(game.App()->GetFrame(), before + 3);
    Console(game, "set ::answer ok");
    EXPECT_EQ(game.Script("set ::answer"), "ok");
}

TEST_F(HostileUserTest, LoopsPlantedInTheGamesScriptFunctionsStopAtTheirLimitAndTheGameGoesOn)
{
    auto opened = this->OpenGame();
    HeadlessGame& game = *opened;
    game.Run(2);
    const std::string limit =
        "*** Tcl error 'time limit of " + std::to_string(nScriptServer::RunningTimeLimitMs) + " ms exceeded'";

    // a trace on the function the match calls when it starts
    Console(game, "trace add execution MapGameInput enter {apply {args {while 1 {}}}}");
    game.log.text.clear();
    game.Script("StartMatch");
    game.Run(5);
    EXPECT_NE(game.log.text.find(limit), std::string::npos) << game.log.text;
    EXPECT_TRUE(InMatch());

    // a loop in place of the menu's function, then back to the menu
    Console(game, "proc ShowPreStartWindow args {while 1 {}}");
    game.log.text.clear();
    game.Script("/theApp.setstate main_menu");
    game.Run(5);
    EXPECT_NE(game.log.text.find(limit), std::string::npos) << game.log.text;
    EXPECT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
    Console(game, "set ::answer ok");
    EXPECT_EQ(game.Script("set ::answer"), "ok");
}

TEST_F(HostileUserTest, TheEnginesOwnCommandsCannotBeTakenAwayAndTheMatchStillStarts)
{
    auto opened = this->OpenGame();
    HeadlessGame& game = *opened;
    game.Run(2);
    const struct
    {
        const char* line;
        const char* named;  // what the refusal names; 0 when the line is put right without one
    } cases[] = {
        {"rename new {}", "new"},
        {"rename unknown {}", "unknown"},
        {"proc unknown args {return}", "unknown"},
        {"rename sel ::mysel", "sel"},
        {"proc delete args {}; rename exists {}", "delete exists"},
        {"trace add execution new enter {error refused}", nullptr},
        {"namespace unknown {error refused}", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const std::string log = Console(game, c.line);
        if (c.named)
        {
            EXPECT_NE(log.find(std::string("can't be renamed, deleted or replaced; restored: ") + c.named),
                      std::string::npos)
                << log;
        }
        // the engine's words work as before
        EXPECT_EQ(game.Script("new nroot /usr/probe"), "/usr/probe");
        EXPECT_EQ(game.Script("/usr/probe.getname"), "probe");
        EXPECT_EQ(game.Script("delete /usr/probe"), "");
    }
    // the match's data scripts go through them all
    game.Script("StartMatch");
    game.Run(10);
    EXPECT_TRUE(InMatch()) << game.log.text.substr(0, 3000);
}

namespace
{

/// the headless player "me" as the lines of its values, without the header and "new nroot me"
std::string MeValues()
{
    std::ifstream in(std::string(HEADLESS_DATA_DIR) + "/players.n2");
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (line == "sel me") inside = true;
        else if (line == "sel ..") inside = false;
        else if (inside) out += line.substr(1) + "\n";
    }
    return out;
}

/// a players' file of the given players' bodies (each after "new nroot <name>" / "sel <name>")
std::string PlayersFile(const std::vector<std::pair<std::string, std::string>>& players)
{
    std::string text = Header;
    for (const auto& [name, body] : players) text += "new nroot " + name + "\nsel " + name + "\n" + body + "sel ..\n";
    return text;
}

class HomeFileTest : public HostileUserTest
{
protected:
    void SetUp() override
    {
        HostileUserTest::SetUp();
        // the game's own player prototype, which a new player is cloned from and saved ones are mended from
        std::ofstream(this->home + "objects/player.n2") << Header << MeValues();
    }

    /// the game on the home reaches its menu; a player "me" exists (cloned from the library when the
    /// file brought none), plays a match in which its score becomes 'score', and the game ends
    void PlayAMatch(HeadlessGame& game, int score)
    {
        game.Run(2);
        ASSERT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
        game.Script("if {![exists /usr/players]} {new nroot /usr/players}");
        game.Script("if {![exists /usr/players/me]} {sel /usr/players; /usr/lib/objects/player.clone me; sel /}");
        game.Script("StartMatch");
        game.Run(30);
        ASSERT_TRUE(InMatch()) << game.log.text.substr(0, 3000);
        game.Script("/usr/players/me/score.seti " + std::to_string(score));
        game.Script("/theApp.setstate main_menu");
        game.Run(2);
        game.Close();
    }

    /// the next start loads the progress: no notice, and the score the match left
    void ExpectProgressLoads(int score)
    {
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        EXPECT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
        EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "") << game.log.text.substr(0, 3000);
        EXPECT_EQ(game.Script("/usr/players/me/score.geti"), std::to_string(score));
    }
};

}  // namespace

TEST_F(HomeFileTest, AMegabyteOfTinyPlayersIsSetAsideWithTheMenuSayingSoAndTheNextSaveLoads)
{
    std::string text = Header;
    for (int i = 0; text.size() < 1000 * 1000; i++) text += "new nroot p" + std::to_string(i) + "\n";
    std::ofstream(this->home + "players.n2", std::ios::trunc) << text;
    {
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        const std::string notice = game.Script("/theApp/appstates/game.getsavenotice");
        EXPECT_NE(notice.find(this->home + "players.n2.broken"), std::string::npos) << notice;
        // no line for each value mended: one for each kind
        size_t lines = 0;
        for (size_t at = game.log.text.find("nPlayerFile:"); at != std::string::npos; at = game.log.text.find("nPlayerFile:", at + 1)) lines++;
        EXPECT_LT(lines, 40u) << game.log.text.substr(0, 3000);
        this->PlayAMatch(game, 7);
    }
    EXPECT_LE(std::filesystem::file_size(this->home + "players.n2"), 1024u * 1024u);
    // the file as it was is kept whole
    std::ifstream kept(this->home + "players.n2.broken");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    this->ExpectProgressLoads(7);
}

TEST_F(HomeFileTest, PlayersBeyondWhatTheNextStartReadsAreNotSavedAndTheCurrentPlayerIsKept)
{
    // they load, but once mended from the library they are more than a file may hold
    std::string big;
    for (int i = 0; i < 230; i++) big += "new nenv v" + std::to_string(i) + "\nsel v" + std::to_string(i) + "\n.seti 1\nsel ..\n";
    std::ofstream(this->home + "players.n2", std::ios::trunc)
        << PlayersFile({{"x0", big}, {"x1", big}, {"me", MeValues()}, {"x2", big}, {"x3", big}});
    {
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "");
        EXPECT_EQ(game.Script("llength [/usr/players.getchildren]"), "5");
        this->PlayAMatch(game, 9);
        EXPECT_NE(game.log.text.find("do not fit a file the next start reads"), std::string::npos)
            << game.log.text.substr(0, 3000);
    }
    this->ExpectProgressLoads(9);
    auto opened = this->OpenGame();
    EXPECT_EQ(opened->Script("lindex [/usr/players.getchildren] 0"), "/usr/players/me");
    EXPECT_NE(opened->Script("llength [/usr/players.getchildren]"), "5");
}

TEST_F(HomeFileTest, PreferenceNamesThatWouldNotReadBackAreDroppedAndTheSettingsSurvive)
{
    std::string prefs = Header;
    for (const char* name : {"{a b}", "{a;b}", "{a[b]}", "window-type"})
    {
        prefs += std::string("new nenv ") + name + "\nsel " + name + "\n.sets \"fullscreen\"\nsel ..\n";
    }
    std::ofstream(this->home + "prefs.n2", std::ios::trunc) << prefs;
    {
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "");
        EXPECT_NE(game.log.text.find("'/sys/servers/pref/prefs/a b' is no preference name"), std::string::npos)
            << game.log.text.substr(0, 3000);
        // the console: a name that would not read back is refused, or dropped before the save
        game.log.text.clear();
        EXPECT_EQ(game.Script("/sys/servers/pref.writestring {c d} x"), "false");
        EXPECT_EQ(game.Script("/sys/servers/pref.writestring long " + std::string(600, 'x')), "false");
        EXPECT_NE(game.log.text.find("'c d' is no preference name"), std::string::npos) << game.log.text;
        EXPECT_NE(game.log.text.find("'long' is not written"), std::string::npos) << game.log.text;
        game.Script("sel /sys/servers/pref/prefs; new nenv {e;f}; sel /");
        this->PlayAMatch(game, 3);
    }
    EXPECT_FALSE(Exists("prefs.n2.broken"));
    this->ExpectProgressLoads(3);
    auto opened = this->OpenGame();
    EXPECT_EQ(opened->Script("/sys/servers/pref/prefs/window-type.gets"), "fullscreen");
    EXPECT_FALSE(Exists("prefs.n2.broken"));
}

TEST_F(HomeFileTest, AGeomThatNamesAFileOutsideTheMeshesIsRefusedAndTheMatchGoesOn)
{
    // a mesh file the geom would reach
    std::ofstream(this->home + "evil.n3d2") << "not a mesh";
    for (const std::string& geom : std::vector<std::string>{"../evil.n3d2", "../../" + this->home + "evil.n3d2", this->home + "evil.n3d2",
                                   "home:evil.n3d2", "a/../../evil.n3d2"})
    {
        SCOPED_TRACE(geom);
        std::string me = MeValues();
        const size_t at = me.find(".sets \"sphere\"");
        ASSERT_NE(at, std::string::npos);
        me.replace(at, 14, ".sets \"" + geom + "\"");
        std::ofstream(this->home + "players.n2", std::ios::trunc) << PlayersFile({{"me", me}});
        {
            auto opened = this->OpenGame();
            HeadlessGame& game = *opened;
            this->PlayAMatch(game, 5);
            EXPECT_NE(game.log.text.find("'geom' names a file outside the game's meshes in 1 saved player"),
                      std::string::npos)
                << game.log.text.substr(0, 3000);
        }
        this->ExpectProgressLoads(5);
        auto opened = this->OpenGame();
        EXPECT_EQ(opened->Script("/usr/players/me/geom.gets"), "sphere");
    }
}
