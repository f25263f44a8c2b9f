//------------------------------------------------------------------------------
//  The game started on an installed copy of its data in which one file is
//  damaged, each start in a child process of its own with the program's
//  log file, as the player starts it. Whatever the damage, the game either
//  reaches its main menu or ends with exit code 1 and a message that names
//  the damaged file itself, not the script or effect that read it. An intro
//  video of odd size plays, a broken one is skipped with a message.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "usertempdir.h"

#include "game/napp.h"
#include "kernel/nkernelserver.h"
#include "kernel/nscriptserver.h"
#include "kernel/ntimeserver.h"
#include "kernel/nwin32loghandler.h"
#include "launcher/nboxingkernel.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

/// the child's exit code when the game reached its main menu
constexpr int ReachedMenu = 0;
/// the child's exit codes that are no ending of the game's own
constexpr int CannotOpen = 73;
constexpr int NoMenu = 74;
constexpr int IntroNotPlayed = 75;

/// how the child plays the game's start
enum class Intro
{
    /// skipped as a key would, if it plays
    Skip,
    /// it must play, and end by itself
    MustPlay,
    /// left alone: it ends by itself or never starts
    Wait,
};

/// one damaged file: its path below data/ and its new bytes, or a directory in its place
struct Damage
{
    const char* path;
    std::string bytes;
    bool unreadable = false;
};

/// the first half of a data file
std::string FirstHalf(const char* path)
{
    const std::string whole = ReadWholeFile(std::string(GAME_SOURCE_DIR "/data/") + path);
    return whole.substr(0, whole.size() / 2);
}

/// a data file with a line added at its end
std::string WithLine(const char* path, const char* line)
{
    return ReadWholeFile(std::string(GAME_SOURCE_DIR "/data/") + path) + "\n" + line + "\n";
}

/// a video fixture's bytes (from the video tests' data)
std::string VideoFixture(const char* name)
{
    return ReadWholeFile(std::string(GAME_SOURCE_DIR "/tests/video/data/") + name);
}

/// the game's home: its data a tree of links to the source tree's files, but for the damaged one
std::string InstallWith(const Damage& damage)
{
    const std::string home = MakeTempDir("damageddata");
    const fs::path source(GAME_SOURCE_DIR "/data");
    for (const auto& entry : fs::recursive_directory_iterator(source))
    {
        const fs::path target = fs::path(home) / "data" / fs::relative(entry.path(), source);
        if (entry.is_directory())
        {
            fs::create_directories(target);
        }
        else if (fs::relative(entry.path(), source) == fs::path(damage.path) && damage.unreadable)
        {
            fs::create_directory(target);
        }
        else if (fs::relative(entry.path(), source) == fs::path(damage.path))
        {
            WriteWholeFile(target.string(), damage.bytes);
        }
        else
        {
            fs::create_symlink(entry.path(), target);
        }
    }
    return home;
}

/// how a start ended: the child's status, its standard error and its log file
struct Start
{
    int status = -1;
    std::string err;
    std::string log;
};

/*
 * PlayToMenu --
 *     The child's part: the program's kernel, log file and application on
 *     the home, opened and run to the main menu, the intro as 'intro' says.
 *     Results: does not return: the child exits with ReachedMenu, or
 *     with the game's own fatal ending before, and nothing of its kernel
 *     is torn down (no destructors, no leak check of a process cut short).
 */
[[noreturn]] void PlayToMenu(const std::string& home, Intro intro)
{
    std::unique_ptr<nWin32LogHandler> fileLog;
    std::unique_ptr<nKernelServer> ks = nNewBoxingKernel(home + "/");
    fileLog = std::make_unique<nWin32LogHandler>("Boxing", "ZORVEK Games");
    ks->SetLogHandler(fileLog.get());
    nTimeServer::Instance()->StopTime();
    double now = 1.0;
    nTimeServer::Instance()->SetTime(now);
    nApp* app = static_cast<nApp*>(ks->New("napp", "/theApp"));
    app->SetStartupScript(nString("home:/data/scripts/startup.tcl"));
    if (!app->Open()) _exit(CannotOpen);
    nScriptServer* script = static_cast<nScriptServer*>(ks->Lookup("/sys/servers/script"));
    nString result;
    bool played = false;
    // the menu state is entered first, and gives way to the intro once; the menu is up when its window is
    const auto inMenu = [&] {
        nString shown;
        script->Run("expr {[info exists ::mainMenuWindow] && $::mainMenuWindow ne {}}", shown);
        return app->GetCurrentState() == nString("main_menu") && shown == nString("1");
    };
    for (int i = 0; i < 40 && !inMenu(); i++)
    {
        if (app->GetCurrentState() == nString("intro"))
        {
            script->Run("/sys/servers/video.isplaying", result);
            played = played || result == nString("true");
            if (Intro::Skip == intro) script->Run("SkipIntro", result);
        }
        script->Run("exit", result);
        app->SetQuitRequested(false);
        app->Run();
        now += 1.0 / 30.0;
        nTimeServer::Instance()->SetTime(now);
    }
    // the log file is written out; nothing else of the kernel is torn down
    fileLog->Close();
    if (!inMenu()) _exit(NoMenu);
    _exit((Intro::MustPlay == intro && !played) ? IntroNotPlayed : ReachedMenu);
}

/// starts the game on the home in a child process and waits for its end
Start StartGame(const std::string& home, Intro intro = Intro::Skip)
{
    Start start;
    // what the parent has buffered is not the child's to write
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        const int err = open((home + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        close(err);
        PlayToMenu(home, intro);
    }
    if (child > 0) waitpid(child, &start.status, 0);
    start.err = ReadWholeFile(home + "/stderr.txt");
    start.log = ReadWholeFile(home + "/bin.log");
    return start;
}

}  // namespace

TEST(DamagedDataTest, AGameEndedByADamagedFileNamesThatFile)
{
    const char* const brokenTcl = "proc Broken {} {\n    set x [";
    const char* const brokenFx = "float4 Broken = {1.0, 2.0\n";
    const std::vector<Damage> damages = {
        {"scripts/startup.tcl", brokenTcl},
        {"scripts/gui.tcl", brokenTcl},
        {"scripts/menus.tcl", brokenTcl},
        {"scripts/match.tcl", brokenTcl},
        {"scripts/gui.tcl", FirstHalf("scripts/gui.tcl")},
        {"scripts/menus.tcl", WithLine("scripts/menus.tcl", "no-such-command")},
        {"scripts/match.tcl", "", true},
        {"shaders/lighting.fx", brokenFx},
        {"shaders/lighting.fx", FirstHalf("shaders/lighting.fx")},
        {"shaders/lighting.fx", "", true},
        {"shaders/static.fx", brokenFx},
        {"shaders/alpha.fx", brokenFx},
        {"shaders/textured.fx", brokenFx},
        {"shaders/shared.fx", brokenFx},
        {"shaders/shape.fx", brokenFx},
        {"shaders/gui.fx", brokenFx},
        {"shaders/text.fx", brokenFx},
        {"shaders/particle.fx", brokenFx},
        {"shaders/passes.fx", brokenFx},
        {"shaders/phases.fx", brokenFx},
        {"shaders/compose.fx", brokenFx},
        {"shaders/renderpath.xml", FirstHalf("shaders/renderpath.xml")},
        {"gui/backdrop.png", "not a picture"},
        {"gui/button_n.png", "not a picture"},
        {"levels/l01.n2", brokenTcl},
        {"objects/player.n2", brokenTcl},
        {"objects/ring.n2", brokenTcl},
        {"objects/_ai0.n2", brokenTcl},
        {"gfxlib/ring.n2", brokenTcl},
        {"gfxlib/red_boxer.n2", brokenTcl},
        {"gfxlib/hit_fx.n2", brokenTcl},
        {"video/intro.mpg", "not a video"},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.path);
        const std::string home = InstallWith(damage);
        const Start start = StartGame(home);
        EXPECT_TRUE(WIFEXITED(start.status)) << start.status << "\n" << start.err << start.log;
        const int code = WIFEXITED(start.status) ? WEXITSTATUS(start.status) : -1;
        if (code != ReachedMenu)
        {
            EXPECT_EQ(code, 1) << start.err << start.log;
            // the head of the message the player is shown names the file at fault: its first
            // line, or, for an effect that failed in one of its includes, the reason below it
            const std::string name = fs::path(damage.path).filename().string();
            const std::string told = start.err.substr(0, start.err.find('\n'));
            size_t headEnd = 0;
            for (int line = 0; line < 3 && headEnd != std::string::npos; line++)
            {
                headEnd = start.err.find('\n', headEnd + 1);
            }
            EXPECT_NE(start.err.substr(0, headEnd).find(name), std::string::npos) << start.err;
            EXPECT_NE(start.log.find(told.substr(told.find(": ") + 2)), std::string::npos) << start.log;
        }
        fs::remove_all(home);
    }
}

/// a data file with a run of brackets after its end
std::string WithBrackets(const char* path)
{
    return ReadWholeFile(std::string(GAME_SOURCE_DIR "/data/") + path) + std::string(100000, '[');
}

/// a data file with a chain of objects 100,000 levels deep added at its end
std::string WithDeepObjects(const char* path)
{
    std::string text = ReadWholeFile(std::string(GAME_SOURCE_DIR "/data/") + path) + "\n";
    for (int i = 0; i < 100000; i++) text += "new nroot a\nsel a\n";
    return text;
}

TEST(DamagedDataTest, AFileNestedTooDeepIsRefusedWithAMessageNamingIt)
{
    // Tcl's parser ran out of stack on the brackets, and the tree code took
    // minutes for the objects. A start script ends the game; a data file is
    // reported and its load alone fails (the game reaches its menu, which
    // can start no match without it)
    const char* const tooDeep = "nested deeper than 512 levels";
    const char* const tooManyObjects = "nests deeper than 256 objects";
    const struct
    {
        Damage damage;
        const char* reason;
        int code;
    } cases[] = {
        {{"scripts/menus.tcl", WithBrackets("scripts/menus.tcl")}, tooDeep, 1},
        {{"objects/player.n2", WithBrackets("objects/player.n2")}, tooDeep, ReachedMenu},
        {{"gfxlib/red_boxer.n2", WithBrackets("gfxlib/red_boxer.n2")}, tooDeep, ReachedMenu},
        {{"levels/l01.n2", WithBrackets("levels/l01.n2")}, tooDeep, ReachedMenu},
        {{"objects/player.n2", WithDeepObjects("objects/player.n2")}, tooManyObjects, ReachedMenu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.damage.path);
        const std::string home = InstallWith(c.damage);
        const Start start = StartGame(home);
        ASSERT_TRUE(WIFEXITED(start.status)) << start.status << "\n" << start.err << start.log;
        EXPECT_EQ(WEXITSTATUS(start.status), c.code) << start.err << start.log;
        // the first line the player is shown names the file, and the log why
        const std::string name = fs::path(c.damage.path).filename().string();
        const std::string told = start.err.substr(0, start.err.find('\n'));
        EXPECT_NE(told.find(name), std::string::npos) << start.err;
        const size_t why = start.log.find(c.reason);
        ASSERT_NE(why, std::string::npos) << start.log;
        const std::string line = start.log.substr(why, start.log.find('\n', why) - why);
        EXPECT_NE(line.find("' in file "), std::string::npos) << line;
        EXPECT_NE(line.find(name + " line "), std::string::npos) << line;
        fs::remove_all(home);
    }
}

TEST(DamagedDataTest, AnIntroOfOddSizePlaysToItsEndAndABrokenOneIsSkippedWithAMessage)
{
    // pictures of these sizes made the video converter write past a buffer of width x height x 4
    // bytes, and the optimised game ended at every start
    const std::string cut = VideoFixture("odd-cut-2x2.mpg");
    const struct
    {
        const char* what;
        std::string bytes;
        bool plays;
    } cases[] = {
        {"mpeg-1 2x2", VideoFixture("odd-mpeg1-2x2.mpg"), true},
        {"mpeg-1 33x17", VideoFixture("odd-mpeg1-33x17.mpg"), true},
        {"mpeg-2 7x5", VideoFixture("odd-mpeg2-7x5.mpg"), true},
        {"mpeg-4 8x6", VideoFixture("odd-mpeg4-8x6.m4v"), true},
        {"2x2 cut inside its first picture", cut, true},
        {"2x2 cut before its first picture", cut.substr(0, 60), false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string home = InstallWith({"video/intro.mpg", c.bytes});
        // no key: the intro ends by itself, or is never started
        const Start start = StartGame(home, c.plays ? Intro::MustPlay : Intro::Wait);
        ASSERT_TRUE(WIFEXITED(start.status)) << start.status << "\n" << start.err << start.log;
        EXPECT_EQ(WEXITSTATUS(start.status), ReachedMenu) << start.err << start.log;
        if (!c.plays)
        {
            EXPECT_NE(start.log.find("could not render file"), std::string::npos) << start.log;
            EXPECT_NE(start.log.find("intro.mpg"), std::string::npos) << start.log;
        }
        fs::remove_all(home);
    }
}
