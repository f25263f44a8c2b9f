//------------------------------------------------------------------------------
//  The game application, headless, ended from outside in the middle of a
//  match the player has won: a console line that makes Tcl give up for
//  want of memory, the signals that end a program (also while its main
//  thread is stuck in a frame or a console line, or saves, and when they
//  keep coming while the game ends), the signals that would kill it
//  unasked, its X server gone, and a script error on a player's object
//  (which names the players' file). Each game runs in a child
//  process of its own, as the program would, with the program's signal
//  handler and log file; the test looks at how the process ended, what it
//  said and what the players' file holds afterwards.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "headlessgame.h"
#include "usertempdir.h"

#include "game/nai.h"
#include "game/ngame.h"
#include "game/nplayer.h"
#include "game/nplayerfile.h"
#include "kernel/nkernelserver.h"
#include "kernel/nwin32loghandler.h"
#include "platform/nplatformendsignals.h"
#include "platform/nplatformwindow.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

/// the child's exit codes that are no ending of the game's own
enum ChildFailure
{
    NoMatch = 70,
    WrongVideoDriver = 71,
    LoopEndedWithoutRequest = 72,
    CannotOpen = 73,
    NoSignalHandler = 74,
};

/// the longest a game may take to end after a signal asked it to
const int EndSeconds = 15;

/// the signals that ask the game to end
const int EndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGXCPU, SIGPWR, SIGSYS};

bool InMatch()
{
    return nGame::HasInstance() && nGame::Instance()->IsMatchRunning() && nPlayer::HasInstance() &&
           nAI::HasInstance();
}

/// an X server of the test's own, which the test can end under a game
class PrivateXServer
{
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // closed before the write end moves to 3, which may be its number
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset",
                              "-screen", "0", "640x480x24", nullptr};
        if (posix_spawnp(&this->pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        {
            this->pid = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // the server writes its display number when it takes connections
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') this->display += c;
        close(fds[0]);
    }
    ~PrivateXServer() { this->End(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    /// ":<n>", empty when the server did not start
    std::string Display() const { return this->display.empty() ? std::string() : ":" + this->display; }
    /// the server ends, as when the session's X server goes
    void End()
    {
        if (this->pid <= 0) return;
        kill(this->pid, SIGTERM);
        waitpid(this->pid, nullptr, 0);
        this->pid = 0;
    }

private:
    pid_t pid = 0;
    std::string display;
};

/// the game's message for an ending, in its log and on standard error
void ExpectTold(const std::string& text, const std::string& reason)
{
    EXPECT_NE(text.find("the game ended: "), std::string::npos) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
}

class GameEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->home = HeadlessGame::MakeHome();
        ASSERT_FALSE(this->home.empty());
        ASSERT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 0);
    }
    void TearDown() override { std::filesystem::remove_all(this->home); }
    /// the next game of a test plays on a home of its own
    void FreshHome()
    {
        this->TearDown();
        this->SetUp();
    }

    /**
        The game in a child process, its standard error in the home's
        "stderr.txt" and its log in "bin.log": opened, into a match, the
        match marked won (the opponent is not down yet, so the gains are
        written when the match ends), then 'inMatch' runs and frames run
        until the game's loop ends. The child exits 0 when the loop ended
        on the program's end request, with a ChildFailure otherwise.
        Returns when the match runs, before 'inMatch'.
    */
    void StartGame(const std::function<void(HeadlessGame&)>& inMatch)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        this->child = fork();
        ASSERT_GE(this->child, 0);
        if (this->child == 0)
        {
            close(fds[0]);
            _exit(this->PlayInChild(fds[1], inMatch));
        }
        close(fds[1]);
        char c = 0;
        const bool running = read(fds[0], &c, 1) == 1;
        close(fds[0]);
        ASSERT_TRUE(running) << "the game ended before its match:\n" << this->Ended().err;
    }

    /// how the child ended, what it wrote on standard error and in its log
    struct Ending
    {
        int status;
        std::string err;
        std::string log;
    };
    Ending Ended()
    {
        int status = -1;
        if (this->child > 0) waitpid(this->child, &status, 0);
        this->child = 0;
        return Ending{status, ReadWholeFile(this->home + "stderr.txt"), ReadWholeFile(this->home + "bin.log")};
    }
    /**
        As Ended, for a child asked to end now: one that is still there
        after EndSeconds is killed and failed. With 'meanwhile', that runs
        every millisecond until the child has ended.
    */
    Ending EndedInTime(const std::function<void()>& meanwhile = {})
    {
        int status = -1;
        const int step = meanwhile ? 1000 : 100000;
        for (int waited = 0; waited < EndSeconds * 1000000 && this->child > 0; waited += step)
        {
            if (waitpid(this->child, &status, WNOHANG) == this->child) this->child = 0;
            else
            {
                if (meanwhile) meanwhile();
                usleep(step);
            }
        }
        if (this->child > 0)
        {
            ADD_FAILURE() << "the game did not end within " << EndSeconds << " seconds";
            kill(this->child, SIGKILL);
        }
        Ending ending = this->Ended();
        if (this->child == 0 && ending.status == -1) ending.status = status;
        return ending;
    }

    /**
        The game ended through the abrupt end (exit code 1), told why in
        its log and on standard error, with the match's progress saved
        whole: the next start reads it, and the save left nothing beside.
    */
    void ExpectEndedAbruptlyWithTheProgressSaved(const Ending& ending, const std::string& reason) const
    {
        ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status << "\n" << ending.err;
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << ending.err;
        ExpectTold(ending.err, reason);
        ExpectTold(ending.log, reason);
        EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << ending.log;
        EXPECT_EQ(this->NamesBesideThePlayersFile(), std::vector<std::string>{}) << ending.log;
    }

    /// the names beside the players' file in the home: what a save may have left
    std::vector<std::string> NamesBesideThePlayersFile() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(this->home))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind(std::string(nPlayerFile::FileName) + ".", 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::string home;
    pid_t child = 0;

private:
    int PlayInChild(int running, const std::function<void(HeadlessGame&)>& inMatch)
    {
        const int err = open((this->home + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        close(err);
        // as the program's entry does, before anything else
        if (!nPlatformEndSignals::Install()) return NoSignalHandler;
        std::unique_ptr<nWin32LogHandler> fileLog;
        HeadlessGame game(this->home);
        fileLog = std::make_unique<nWin32LogHandler>("Boxing", "ZORVEK Games");
        game.Kernel()->SetLogHandler(fileLog.get());
        if (!game.Open()) return CannotOpen;
        const char* driver = getenv("SDL_VIDEODRIVER");
        if (driver && std::string(driver) != nPlatformWindow::GetVideoDriver()) return WrongVideoDriver;
        game.Script("StartMatch");
        for (int i = 0; i < 100 && !InMatch(); i++) game.Run(1);
        if (!InMatch()) return NoMatch;
        game.Run(5);
        nPlayer::Instance()->SetWon();
        const char c = 1;
        if (write(running, &c, 1) != 1) return NoMatch;
        close(running);
        inMatch(game);
        // far more frames than any ending needs; the loop ends on the end request
        game.Run(100000);
        const bool requested = nPlatformEndSignals::Requested();
        game.Close();
        return requested ? 0 : LoopEndedWithoutRequest;
    }
};

}  // namespace

TEST_F(GameEndTest, AConsoleLineThatLeavesTclWithoutMemorySavesTheProgressAndEndsWithExitCodeOne)
{
    this->StartGame([](HeadlessGame&) {
        // memory is short: the address space has room for a little more than the game has now
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (statm && fscanf(statm, "%ld", &pages) != 1) pages = 0;
        if (statm) fclose(statm);
        const rlim_t room = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE) + ((rlim_t)256 << 20);
        const struct rlimit limit = {room, room};
        setrlimit(RLIMIT_AS, &limit);
        // a list of 100 million elements wants 800 MB at once
        HeadlessGame::ConsoleLine("lrepeat 100000000 x");
    });
    this->ExpectEndedAbruptlyWithTheProgressSaved(this->Ended(), "unable to alloc 800000016 bytes");
}

TEST_F(GameEndTest, EachEndSignalSavesTheProgressAndEndsTheGameThroughItsLoop)
{
    for (const int sig : EndSignals)
    {
        SCOPED_TRACE(nPlatformEndSignals::Name(sig));
        this->StartGame([](HeadlessGame&) {});
        ASSERT_EQ(kill(this->child, sig), 0);
        const Ending ending = this->EndedInTime();
        ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status << "\n" << ending.err;
        EXPECT_EQ(WEXITSTATUS(ending.status), 0) << ending.err;
        EXPECT_NE(ending.err.find(std::string(nPlatformEndSignals::Name(sig)) + ": ending"), std::string::npos)
            << ending.err;
        EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << ending.log;
        this->FreshHome();
    }
}

TEST_F(GameEndTest, SignalsThatMeanNothingToTheGameAreIgnoredAndItPlaysOn)
{
    this->StartGame([](HeadlessGame&) {});
    // each would end the process unsaved by default; the game must still be there for SIGTERM
    const int ignored[] = {SIGUSR1, SIGUSR2,  SIGALRM,   SIGXFSZ,   SIGIO,        SIGPROF,  SIGVTALRM,
                           SIGSTKFLT, SIGTRAP, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
    for (const int sig : ignored) ASSERT_EQ(kill(this->child, sig), 0);
    ASSERT_EQ(kill(this->child, SIGTERM), 0);
    const Ending ending = this->EndedInTime();
    ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status << "\n" << ending.err;
    EXPECT_EQ(WEXITSTATUS(ending.status), 0) << ending.err;
    for (const int sig : ignored)
    {
        EXPECT_NE(ending.err.find(std::string(nPlatformEndSignals::Name(sig)) + " ignored"), std::string::npos)
            << ending.err;
    }
    EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << ending.log;
}

TEST_F(GameEndTest, SigtermEndsAGameStuckInAFrameOrAConsoleLineWithTheProgressSaved)
{
    const struct
    {
        const char* where;
        std::function<void(HeadlessGame&)> stuck;
        /// whether a limit of the console line may end the line first, so that the loop ends the game
        bool lineMayEnd;
    } cases[] = {
        // a frame that waits for ever (a driver or a disk that never answers)
        {"frame", [](HeadlessGame& game) { game.App()->afterFrame = [](int) { for (;;) pause(); }; }, false},
        // a console line that opens a pipe no one writes to: the open waits for a writer
        {"console line",
         [this](HeadlessGame&) {
             const std::string fifo = this->home + "nobody-writes";
             if (mkfifo(fifo.c_str(), 0600) == 0) HeadlessGame::ConsoleLine("open " + fifo + " r");
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        this->StartGame(c.stuck);
        ASSERT_EQ(kill(this->child, SIGTERM), 0);
        const Ending ending = this->EndedInTime();
        ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status << "\n" << ending.err;
        EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << ending.log;
        this->FreshHome();
        if (c.lineMayEnd && WEXITSTATUS(ending.status) == 0) continue;
        // the main thread cannot answer: the signal's watcher ends the game through the abrupt end
        EXPECT_EQ(WEXITSTATUS(ending.status), 1) << ending.err;
        ExpectTold(ending.err, "the program did not end within 4 seconds of SIGTERM");
        ExpectTold(ending.log, "the program did not end within 4 seconds of SIGTERM");
    }
}

TEST_F(GameEndTest, ASecondEndSignalWhileTheGameEndsEndsItAtOnceWithTheProgressSaved)
{
    this->StartGame([](HeadlessGame& game) { game.App()->afterFrame = [](int) { for (;;) pause(); }; });
    ASSERT_EQ(kill(this->child, SIGTERM), 0);
    ASSERT_EQ(kill(this->child, SIGINT), 0);
    const Ending ending = this->EndedInTime();
    this->ExpectEndedAbruptlyWithTheProgressSaved(ending, "came while the program was ending on SIG");
    EXPECT_EQ(ending.err.find("did not end within"), std::string::npos) << ending.err;
}

TEST_F(GameEndTest, TwoEndSignalsWhileTheMainThreadSavesEndTheGameWithOneWholeSave)
{
    const std::string saving = this->home + "saving";
    this->StartGame([saving](HeadlessGame& game) {
        game.App()->afterFrame = [saving](int) {
            // the main thread saves the players again and again: every signal finds it in a save
            std::ofstream(saving) << "";
            for (;;) nPlayerFile::Save();
        };
    });
    for (int waited = 0; waited < EndSeconds * 1000 && !std::filesystem::exists(saving); waited++) usleep(1000);
    ASSERT_TRUE(std::filesystem::exists(saving));
    ASSERT_EQ(kill(this->child, SIGTERM), 0);
    ASSERT_EQ(kill(this->child, SIGINT), 0);
    // the two may reach the watcher together, which takes them in the order of their numbers
    this->ExpectEndedAbruptlyWithTheProgressSaved(this->EndedInTime(), "came while the program was ending on SIG");
}

TEST_F(GameEndTest, EndSignalsThatKeepComingWhileTheGameEndsNeverCutItsSave)
{
    this->StartGame([](HeadlessGame& game) { game.App()->afterFrame = [](int) { for (;;) pause(); }; });
    ASSERT_EQ(kill(this->child, SIGTERM), 0);
    ASSERT_EQ(kill(this->child, SIGINT), 0);
    // a supervisor that keeps asking, from the first moment of the abrupt end's save to its end
    const Ending ending = this->EndedInTime([this] {
        for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) kill(this->child, sig);
    });
    this->ExpectEndedAbruptlyWithTheProgressSaved(ending, "came while the program was ending on SIG");
}

TEST_F(GameEndTest, TheXServerGoneSavesTheProgressAndEndsWithExitCodeOne)
{
    PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    ScopedEnv display("DISPLAY", server.Display().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    this->StartGame([](HeadlessGame&) {});
    server.End();
    const Ending ending = this->Ended();
    ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status << "\n" << ending.err;
    EXPECT_EQ(WEXITSTATUS(ending.status), 1) << ending.err;
    const std::string reason = "the connection to the display " + server.Display() + " was lost";
    ExpectTold(ending.err, reason);
    ExpectTold(ending.log, reason);
    EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << ending.log;
}

TEST_F(GameEndTest, AScriptErrorThatEndsTheGameOnAPlayersObjectNamesThePlayersFile)
{
    this->StartGame([](HeadlessGame& game) {
        // a procedure the program runs as the menu comes back, reaching a player by a path that splits
        game.Script("proc OnMenuStateEnter {} { return [/usr/players/J.R/name.gets] }");
        game.Script("/theApp.setstate main_menu");
    });
    const Ending ending = this->EndedInTime();
    ASSERT_TRUE(WIFEXITED(ending.status)) << ending.status << "\n" << ending.err;
    EXPECT_EQ(WEXITSTATUS(ending.status), 1) << ending.err;
    const std::string file = "(the players come from " + this->home + "players.n2)";
    ExpectTold(ending.err, "Object '/usr/players/J' does not exist.");
    ExpectTold(ending.err, file);
    ExpectTold(ending.log, file);
    EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << ending.log;
}
