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

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
