//------------------------------------------------------------------------------
//  The game application, headless, against what a hostile person can hand
//  a player or type at the console: home files written as scripts that
//  would run a program, wait or loop for ever, and console lines that plant
//  loops in the script functions the game calls, escape the console's time
//  limit or take the engine's own commands away; home files past the
//  counts the game's reader allows (nesting, objects, names, the parser).
//  The game reaches its menu or goes on, answers its console, and no
//  program named in a file runs. A value the game cannot set costs only
//  that value (and megabytes of them a log line for each kind), and a file
//  at the edges of the counts loads, and loads again after the game saved
//  it; a player grown past what a save holds is saved with the values the
//  game uses.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "headlessgame.h"
#include "kernel/nob0bytes.h"

#include "game/nhomefile.h"
#include "game/ngame.h"
#include "game/nplayer.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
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

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * (size_t)n);
    for (int i = 0; i < n; i++) out += s;
    return out;
}

/// a chain of nroot objects 'depth' deep below the current object
std::string Chain(int depth)
{
    return Repeat("new nroot n\nsel n\n", depth);
}

/// the binary file of 'count' players of no values: what a 1 MB file held
std::string TinyPlayers(int count)
{
    std::string s = nob0::Header("nroot");
    for (int i = 0; i < count; i++) s += nob0::New("nroot", ("p" + std::to_string(i)).c_str()) + nob0::Sel("..");
    return s;
}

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

    std::string Read(const std::string& name) const
    {
        std::ifstream in(this->home + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(this->home + name, std::ios::binary | std::ios::trunc) << bytes;
    }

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

TEST_F(HostileUserTest, HomeFilesPastTheReadersCountsAreSetAsideAndTheGameReachesItsMenu)
{
    // the players of the test's data, with a chain of objects below one of them
    const std::string players = this->Read("players.n2");
    const std::string atTheEdge = "new nroot deep\nsel deep\n" + Chain(nPersistServer::MaxNesting - 2);
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"25,000 nested brackets", Header + (".sets " + std::string(25000, '[') + "\n")},
        {"objects nested 5,000 deep", Header + Chain(5000)},
        {"objects nested one deeper than a save nests them", players + atTheEdge + "new nroot n\n"},
        {"20,000 players of no values", TinyPlayers(20000)},
        {"a name longer than the game shows", Header + ("new nenv " + std::string(nHomeFile::MaxString + 1, 'n') + "\n")},
        {"a header naming a parser the game does not write with", "# $parser:nscriptserver$ $class:nroot$\nnew nenv v\n"},
        {"a header naming a class the game does not write", "# $parser:ntclserver$ $class:ntransformnode$\n"},
    };
    for (const char* file : {"players.n2", "prefs.n2"})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            std::filesystem::remove(this->home + file + ".broken");
            this->Write(file, c.bytes);
            {
                HeadlessGame game(this->home);
                ASSERT_TRUE(game.Open()) << game.log.text.substr(0, 3000);
                HeadlessGame::PinLoadedLibraries();
                game.Run(2);
                EXPECT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
                const std::string notice = game.Script("/theApp/appstates/game.getsavenotice");
                EXPECT_NE(notice.find(this->home + file + ".broken"), std::string::npos) << notice;
                // the header made nothing, not even a server for its parser
                EXPECT_EQ(game.Kernel()->Lookup("/sys/servers/persist/nscriptserver"), nullptr);
                game.Close();
            }
            EXPECT_EQ(this->Read(std::string(file) + ".broken"), c.bytes);
            std::filesystem::remove(this->home + file);
        }
        this->Write("players.n2", players);
    }
}

TEST_F(HostileUserTest, AValueTheGameCannotSetCostsOnlyThatValue)
{
    const std::string tooLong(nHomeFile::MaxString + 1, 'x');
    this->Write("prefs.n2", Header + std::string("new nenv window-type\n\tsel window-type\n\t.sets \"fullscreen\"\nsel ..\n") +
                                "new nenv window-width\n\tsel window-width\n\t.seti notanumber\nsel ..\n" +
                                "new nenv motto\n\tsel motto\n\t.sets \"" + tooLong + "\"\nsel ..\n");
    // the player's name in the players' file, too long to show
    std::string players = this->Read("players.n2");
    const std::string saved = ".sets \"Me\"";
    ASSERT_NE(players.find(saved), std::string::npos);
    players.replace(players.find(saved), saved.size(), ".sets \"" + tooLong + "\"");
    const std::string score = "sel score\n\t\t.seti 0";
    ASSERT_NE(players.find(score), std::string::npos);
    players.replace(players.find(score), score.size(), "sel score\n\t\t.seti 37");
    this->Write("players.n2", players);

    auto opened = this->OpenGame();
    HeadlessGame& game = *opened;
    game.Run(2);
    EXPECT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
    EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "");
    EXPECT_EQ(game.Script("/sys/servers/pref/prefs/window-type.gets"), "fullscreen");
    EXPECT_EQ(game.Script("/sys/servers/pref.readstring motto"), "");
    // the player keeps the rest of the progress, without the name, and boxes
    EXPECT_EQ(game.Script("/usr/players/me/score.geti"), "37");
    const nEnv* name = static_cast<nEnv*>(game.Kernel()->Lookup("/usr/players/me/name"));
    ASSERT_NE(name, nullptr);
    EXPECT_NE(name->GetType(), nArg::String);
    game.Script("StartMatch");
    game.Run(5);
    EXPECT_TRUE(InMatch());
    const std::string refused = "not set: a string of " + std::to_string(nHomeFile::MaxString + 1) +
                                " bytes is longer than the " + std::to_string(nHomeFile::MaxString);
    EXPECT_NE(game.log.text.find(refused), std::string::npos) << game.log.text.substr(0, 3000);
    EXPECT_FALSE(Exists("prefs.n2.broken"));
    EXPECT_FALSE(Exists("players.n2.broken"));
}

TEST_F(HostileUserTest, HomeFilesAtTheReadersEdgesLoadAndWhatTheGameSavesAfterAMatchLoadsAtTheNextStart)
{
    // a player with objects nested as deep as a save nests them, a name as long as the game keeps
    const std::string longest(nHomeFile::MaxString, 'n');
    this->Write("players.n2", this->Read("players.n2") + "new nroot deep\nsel deep\n" +
                                  Chain(nPersistServer::MaxNesting - 2));
    this->Write("prefs.n2", Header + ("new nenv " + longest + "\n\tsel " + longest + "\n\t.sets \"" + longest +
                                      "\"\nsel ..\n"));
    // how far the chain below "deep" goes (a path that long names nothing)
    const auto chain = [](nKernelServer* ks) {
        int depth = 0;
        nRoot* o = ks->Lookup("/usr/players/deep");
        for (o = o ? o->Find("n") : nullptr; o; o = o->Find("n")) depth++;
        return depth;
    };
    for (int start = 0; start < 2; start++)
    {
        SCOPED_TRACE(start == 0 ? "the files as handed over" : "the files the game saved");
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "");
        EXPECT_EQ(chain(game.Kernel()), nPersistServer::MaxNesting - 2);
        EXPECT_EQ(game.Script("/sys/servers/pref.readstring " + longest), longest);
        // a match, then the game ends and saves
        game.Script("StartMatch");
        game.Run(30);
        EXPECT_TRUE(InMatch());
        game.Close();
        EXPECT_FALSE(Exists("players.n2.broken"));
        EXPECT_FALSE(Exists("prefs.n2.broken"));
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

TEST_F(HomeFileTest, MegabytesOfValuesTheGameCannotSetCostALogLineForEachKindAndTheMatchIsSaved)
{
    // three kinds of value the game cannot set, again and again: a text where a number is kept, a
    // word where a number is wanted, and a number on the player itself, which holds no value
    const int rounds = 120 * 1000;
    std::string text = Header;
    text += "new nroot me\nsel me\n" + MeValues() + "new nenv junk\nsel junk\n.seti 1\n";
    text += Repeat(".sets x\n.seti y\n", rounds) + "sel ..\n" + Repeat(".setf 1\n", rounds) + "sel ..\n";
    const auto sets = [](const char* text) { return nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str(text)); };
    std::string binary = nob0::Header("nroot") + nob0::New("nroot", "me");
    binary += nob0::New("nenv", "score") + nob0::SetI(0) + nob0::Sel("..");
    binary += nob0::New("nenv", "junk") + nob0::SetI(1) + Repeat(sets("x") + sets("yy"), rounds) + nob0::Sel("..");
    for (const std::string& file : {text, binary})
    {
        SCOPED_TRACE(file[0] == '#' ? "text" : "binary");
        ASSERT_LE(file.size(), (size_t)nHomeFile::MaxSize);
        ASSERT_GE(file.size(), 2u * 1024 * 1024);
        std::ofstream(this->home + "players.n2", std::ios::binary | std::ios::trunc) << file;
        {
            auto opened = this->OpenGame();
            HeadlessGame& game = *opened;
            game.Run(2);
            EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "");
            EXPECT_LT(game.log.text.size(), 64u * 1024) << game.log.text.substr(0, 3000);
            EXPECT_NE(game.log.text.find("more values like it)"), std::string::npos) << game.log.text.substr(0, 3000);
            this->PlayAMatch(game, 11);
        }
        this->ExpectProgressLoads(11);
        EXPECT_FALSE(Exists("players.n2.broken"));
    }
}

TEST_F(HomeFileTest, APlayerGrownPastWhatASaveHoldsIsSavedWithTheValuesTheGameUses)
{
    {
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        ASSERT_EQ(game.Script("/theApp.getcurrentstate"), "main_menu");
        // values of the player's own beyond any file the game reads, and one its scripts could not address
        game.Script("sel /usr/players/me; for {set i 0} {$i < 1100} {incr i} {new nenv extra$i}; new nenv x.gets; sel /");
        for (int frame = 0; frame < 30; frame++)
        {
            game.PlayerInput(frame);
            game.Run(1);
        }
        ASSERT_TRUE(InMatch()) << game.log.text.substr(0, 3000);
        game.Script("/usr/players/me/score.seti 4242");
        game.Script("/theApp.setstate main_menu");
        game.Run(2);
        game.Close();
        EXPECT_NE(game.log.text.find("only the game's values of it are saved"), std::string::npos)
            << game.log.text.substr(0, 3000);
        EXPECT_EQ(game.log.text.find("nothing is saved"), std::string::npos) << game.log.text.substr(0, 3000);
    }
    this->ExpectProgressLoads(4242);
    auto opened = this->OpenGame();
    EXPECT_EQ(opened->Script("exists /usr/players/me/extra0"), "0");
    EXPECT_FALSE(Exists("players.n2.broken"));
}

TEST_F(HomeFileTest, DirectoriesAtTheNamesASaveOnceWroteFirstStopNoSaveAndTheProgressLoads)
{
    // the names saves wrote their new files at, and one of the form they take now
    for (const char* name : {"players.n2.saving", "prefs.n2.saving", "players.n2.XXXXXX", "prefs.n2.XXXXXX"})
    {
        std::filesystem::create_directories(this->home + name + "/full");
    }
    {
        auto opened = this->OpenGame();
        HeadlessGame& game = *opened;
        game.Run(2);
        EXPECT_EQ(game.Script("/theApp/appstates/game.getsavenotice"), "") << game.log.text.substr(0, 3000);
        this->PlayAMatch(game, 11);
        EXPECT_EQ(game.log.text.find("could not"), std::string::npos) << game.log.text.substr(0, 3000);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(this->home + "prefs.n2"));
    this->ExpectProgressLoads(11);
}
