//------------------------------------------------------------------------------
//  The limits on the lines a player gives the running game, met where the
//  player meets them: the game, headless, runs in a child process in the
//  middle of a match the player has won; the test gives it lines at its
//  remote-control port (through the loopback, as a tool does) and at its
//  console (typed in the child), and waits a bounded time for the game to
//  answer again. Lines that would freeze it for good are planted
//  through what the limits once missed: the code that puts the engine's
//  commands back, calls that wait in the system, loops that share one
//  frame. A script error the game cannot go on after ends it with the
//  player's progress saved, as do a line that overflows the game's stack,
//  one that cannot be cut, and one that leaves the engine without memory.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "childgamefixture.h"
#include "headlessgame.h"
#include "kernel/ipctestclient.h"
#include "usertempdir.h"

#include "game/nai.h"
#include "game/ngame.h"
#include "game/nplayer.h"
#include "kernel/nipcaddress.h"
#include "kernel/nmemory.h"
#include "kernel/nremoteserver.h"
#include "kernel/nscriptserver.h"
#include "kernel/nwin32loghandler.h"
#include "platform/nplatformstackguard.h"
#include "platform/nplatformstandardinput.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

/// how long the game may take to answer again after a line
constexpr int AnswerBoundMs = 15000;

/// the child's exit codes that are no ending of the game's own
enum ChildFailure
{
    NoMatch = 70,
    NoPort = 71,
    CannotOpen = 73,
    NoGuard = 74,
};

bool InMatch()
{
    return nGame::HasInstance() && nGame::Instance()->IsMatchRunning() && nPlayer::HasInstance() &&
           nAI::HasInstance();
}

/// a line of text from the descriptor within the bound, "<timeout>" or "<closed>"
std::string ReadLine(int fd, int boundMs)
{
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "<timeout>";
        pollfd p = {fd, POLLIN, 0};
        const int ready = poll(&p, 1, (int)left.count());
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) return "<closed>";
        if (c == '\n') return line;
        line += c;
    }
}

/// the number of processes whose parent is the process
int ProcessesBelow(pid_t parent)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string stat = ReadWholeFile(entry.path().string() + "/stat");
        const size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (sscanf(stat.c_str() + end + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) count++;
    }
    return count;
}

class LineLimitsTest : public ChildGameTest
{
protected:
    /**
        The game in a child process, its standard error in the home's
        "stderr.txt" and its log in "bin.log": opened, into a match, the
        match marked won (the gains are written when the match ends or the
        progress is saved), its remote port open on a name of its own.
        Then it runs frames until the loop ends, typing at its console each
        line the test sends (ConsoleLine) and telling when it has.
        Returns when the match runs and the port is open.
    */
    void StartGame()
    {
        int toChild[2], fromChild[2];
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(fromChild), 0);
        this->child = fork();
        ASSERT_GE(this->child, 0);
        if (this->child == 0)
        {
            close(toChild[1]);
            close(fromChild[0]);
            _exit(this->PlayInChild(toChild[0], fromChild[1]));
        }
        close(toChild[0]);
        close(fromChild[1]);
        this->toGame = toChild[1];
        this->fromGame = fromChild[0];
        this->portName = ReadLine(this->fromGame, 120000);
        ASSERT_EQ(this->portName.rfind("linelimits-", 0), 0u)
            << this->portName << "\n" << ReadWholeFile(this->home + "stderr.txt");
        this->client = std::make_unique<IpcTestClient>();
        ASSERT_TRUE(this->Admit(*this->client));
    }

    /// a client of the game's remote port, handshake sent
    bool Admit(IpcTestClient& c) const
    {
        return c.Connect(nIpcAddress::PortFromName(this->portName.c_str())) &&
               c.SendStrings({"~handshake " + this->portName});
    }

    /// the reply to a remote line, within the bound
    std::string Remote(const std::string& line)
    {
        if (!this->client->SendStrings({line})) return "<send failed>";
        return this->client->ReadString(AnswerBoundMs);
    }

    /// the line typed at the game's console; whether the game took it within the bound
    bool Console(const std::string& line)
    {
        const std::string sent = line + "\n";
        if (write(this->toGame, sent.data(), sent.size()) != (ssize_t)sent.size()) return false;
        return ReadLine(this->fromGame, AnswerBoundMs) == "typed";
    }

    /// whether the game answers its remote port within the bound
    bool Answers() { return this->Remote("expr {6 * 7}") == "42"; }

    int Ended(int boundMs = AnswerBoundMs) { return ChildGameTest::Ended(boundMs); }

    /// the game, given the line at its remote port, ends within the bound with exit code 1, the
    /// reason on standard error and in its log, and the match's progress saved
    void ExpectEndsSavedOn(const std::string& line, const std::string& reason)
    {
        this->client->SendStrings({line});
        const int status = this->Ended();
        const std::string err = ReadWholeFile(this->home + "stderr.txt");
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(status), 1) << err;
        EXPECT_NE(err.find("the game ended: " + reason), std::string::npos) << err;
        EXPECT_NE(this->Log().find("the game ended: " + reason), std::string::npos);
        EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << this->Log();
    }

    /// a fresh home for the next game of a test
    void FreshHome()
    {
        std::filesystem::remove_all(this->home);
        this->home = HeadlessGame::MakeHome();
        ASSERT_FALSE(this->home.empty());
    }

    std::string portName;
    std::unique_ptr<IpcTestClient> client;
    int toGame = -1;
    int fromGame = -1;

private:
    int PlayInChild(int lines, int reports)
    {
        this->StderrIntoHome();
        // a standard input that would wait for ever, as a supervisor's pipe nobody writes
        int unwritten[2];
        if (pipe(unwritten) == 0) dup2(unwritten[0], STDIN_FILENO);
        // as the program's entry does, before anything else
        if (!nPlatformStackGuard::Install()) return NoGuard;
        nPlatformStandardInput::Detach();
        nMemoryEndWhenExhausted();
        // declared first: the kernel hands its log back to it as it goes
        std::unique_ptr<nWin32LogHandler> fileLog;
        HeadlessGame game(this->home);
        fileLog = std::make_unique<nWin32LogHandler>("Boxing", "ZORVEK Games");
        game.Kernel()->SetLogHandler(fileLog.get());
        if (!game.Open()) return CannotOpen;
        game.Script("StartMatch");
        for (int i = 0; i < 100 && !InMatch(); i++) game.Run(1);
        if (!InMatch()) return NoMatch;
        game.Run(5);
        nPlayer::Instance()->SetWon();

        nRemoteServer* remote = static_cast<nRemoteServer*>(game.Kernel()->Lookup("/sys/servers/remote"));
        if (!remote) return NoPort;
        if (remote->IsOpen()) remote->Close();
        std::string name;
        for (int i = 0; i < 100 && !remote->IsOpen(); i++)
        {
            name = "linelimits-" + std::to_string(getpid()) + "-" + std::to_string(i);
            remote->Open(name.c_str());
        }
        if (!remote->IsOpen()) return NoPort;
        const std::string announced = name + "\n";
        if (write(reports, announced.data(), announced.size()) != (ssize_t)announced.size()) return NoPort;

        fcntl(lines, F_SETFL, O_NONBLOCK);
        std::string pending;
        game.App()->beforeFrame = [&](int) {
            char buf[4096];
            const ssize_t n = read(lines, buf, sizeof(buf));
            if (n > 0) pending.append(buf, (size_t)n);
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
            {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                HeadlessGame::ConsoleLine(line);
                if (write(reports, "typed\n", 6) != 6) return;
            }
        };
        // far more frames than any test needs; the loop ends on the remote "exit"
        game.Run(100000000);
        game.App()->beforeFrame = nullptr;
        game.Close();
        return 0;
    }
};

const std::string UserLimit = "time limit of " + std::to_string(nScriptServer::UserTimeLimitMs) + " ms exceeded";

}  // namespace

TEST_F(LineLimitsTest, CodeALinePlantsOnTheEnginesCommandsRunsWithinItsLimitAndNeverAtTheEnd)
{
    this->StartGame();
    const char* const lines[] = {
        // a delete trace: making the command anew deletes the old one
        "trace add command new delete {apply {args {while 1 {}}}}",
        // the same trace making a child interpreter without a limit
        "trace add command new delete {apply {args {interp create c9}}}",
        "c9 eval {while 1 {}}",
        // an object named like the command, whose destructor loops
        "oo::class create Looper {destructor {while 1 {}}}; rename new {}; Looper create ::new",
        // a trace that would plant another while the command is made anew
        "trace add command new delete {apply {args {trace add command ::puts delete {apply {args {while 1 {}}}}}}}",
        "trace add command ::puts delete {apply {args {while 1 {}}}}",
        // one on a word the engine keeps as a command, deleted only at the end
        "/sys/servers/gui.getrootpath; trace add command ::/sys/servers/gui.getrootpath delete {apply {args {while 1 {}}}}",
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(this->Console(line));
        EXPECT_TRUE(this->Answers());
    }
    EXPECT_EQ(this->Remote("new nroot /usr/probe"), "/usr/probe");
    EXPECT_NE(this->Log().find("unknown command 'c9'"), std::string::npos);
    // a request to end still ends it
    this->client->SendStrings({"exit"});
    const int status = this->Ended();
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << ReadWholeFile(this->home + "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LineLimitsTest, ALineWaitingInTheSystemStopsAtItsLimitAndItsProgramsEnd)
{
    this->StartGame();
    const std::string fifo = this->home + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string lines[] = {
        // a socket nobody writes
        "set l [socket -server {apply {args {}}} -myaddr 127.0.0.1 0]; "
        "set c [socket 127.0.0.1 [lindex [fconfigure $l -sockname] 2]]; gets $c",
        // a FIFO nobody opens for writing
        "open " + fifo + " r",
        // a program that never ends, and one below it
        "exec sleep 100000",
        "exec sh -c {sleep 100000; echo}",
    };
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(this->Remote(line), UserLimit);
        EXPECT_TRUE(this->Answers());
    }
    // at the console as well
    EXPECT_TRUE(this->Console("exec sleep 100000"));
    EXPECT_NE(this->Log().find("*** Tcl error '" + UserLimit + "'"), std::string::npos);
    EXPECT_TRUE(this->Answers());
    // the programs were ended, not left waiting
    EXPECT_EQ(ProcessesBelow(this->child), 0);
    this->client->SendStrings({"exit"});
    const int status = this->Ended();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LineLimitsTest, LoopsFromManyClientsAndAFrameCommandHoldNoFrameLongerThanOneLimit)
{
    this->StartGame();
    ASSERT_NE(this->Remote("set root [/sys/servers/gui.getrootpath]/[/sys/servers/gui.getrootwindow]"), "");
    // a frame command that loops, and one that fails: each is dropped
    EXPECT_TRUE(this->Console("$root.setframecommand {while 1 {}}"));
    EXPECT_TRUE(this->Console("set ::answer typed"));
    EXPECT_TRUE(this->Answers());
    EXPECT_EQ(this->Remote("$root.getframecommand"), "");
    EXPECT_TRUE(this->Console("$root.setframecommand {error planted}"));
    EXPECT_TRUE(this->Console("set ::answer typed"));
    EXPECT_TRUE(this->Answers());
    EXPECT_EQ(this->Remote("$root.getframecommand"), "");
    const std::string log = this->Log();
    EXPECT_NE(log.find("*** Tcl error 'planted'"), std::string::npos);
    EXPECT_NE(log.find("failed and is dropped"), std::string::npos);
    EXPECT_EQ(this->Remote("/theApp.getcurrentstate"), "game");

    // 8 clients, each sending 4 loops at once: they wait for frames of
    // their own, and the console answers meanwhile
    std::vector<std::unique_ptr<IpcTestClient>> clients;
    for (int i = 0; i < 8; i++)
    {
        clients.push_back(std::make_unique<IpcTestClient>());
        ASSERT_TRUE(this->Admit(*clients.back()));
        ASSERT_TRUE(clients.back()->SendStrings({"while 1 {}", "while 1 {}", "while 1 {}", "while 1 {}"}));
    }
    for (int i = 0; i < 3; i++) EXPECT_TRUE(this->Console("set ::answer typed"));
    // the last to connect has the first turn
    EXPECT_EQ(clients.back()->ReadString(AnswerBoundMs), UserLimit);
    // and a request to end at the console ends it, the loops still waiting
    EXPECT_TRUE(this->Console("exit"));
    const int status = this->Ended();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LineLimitsTest, AScriptErrorTheGameCannotGoOnAfterEndsItWithTheProgressSaved)
{
    const char* const lines[] = {
        "rename if ::rt_if",
        "rename set ::rt_set",
        "namespace delete ::",
        "unset ::app",
        "proc /sys/servers/gui.getrootpath args {error x}",
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        std::filesystem::remove_all(this->home);
        this->home = HeadlessGame::MakeHome();
        ASSERT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 0);
        // the menu's script does what the game's own do at a change of screen
        std::ofstream(this->home + "startup.tcl", std::ios::app)
            << "set ::app /theApp\n"
               "proc OnMenuStateEnter {} {\n"
               "    if {[/sys/servers/gui.getrootpath] ne {}} {set state [$::app.getcurrentstate]}\n"
               "    Record OnMenuStateEnter\n"
               "}\n";
        this->StartGame();
        this->Remote(line);
        // the player leaves the match for the menu
        this->client->SendStrings({"/theApp.setstate main_menu"});
        const int status = this->Ended();
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << ReadWholeFile(this->home + "stderr.txt");
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = ReadWholeFile(this->home + "stderr.txt");
        EXPECT_NE(err.find("the game ended: Tcl error"), std::string::npos) << err;
        EXPECT_NE(this->Log().find("the game ended: Tcl error"), std::string::npos);
        EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1);
    }
}

TEST_F(LineLimitsTest, ALineNestedTooDeeplyForTheStackEndsTheGameWithTheProgressSaved)
{
    // Tcl's parser and its regular expressions recurse once per level, with no bound of their own
    const char* const lines[] = {
        "eval \"[string repeat {[} 200000]set x 1[string repeat {]} 200000]\"",
        "subst \"[string repeat {[} 200000]set x 1[string repeat {]} 200000]\"",
        "regexp \"[string repeat ( 200000]a[string repeat ) 200000]\" a",
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        this->FreshHome();
        this->StartGame();
        this->ExpectEndsSavedOn(line, nPlatformStackGuard::Reason());
    }
}

TEST_F(LineLimitsTest, ALineNoLimitCanCutEndsTheGameWithTheProgressSavedSecondsPastItsLimit)
{
    // one command in C that runs for hours, and a regular expression compiled for most of a minute
    const char* const lines[] = {
        "string length [string map [lrepeat 1000000 b c] [string repeat a 10000000]]",
        "regexp \"[string repeat ( 2000]a[string repeat ) 2000]\" a",
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        this->FreshHome();
        this->StartGame();
        // the remote lines of a frame share the limit: the line may have had a little less
        this->ExpectEndsSavedOn(line, "a script ran 5 seconds past its time limit of ");
    }
}

TEST_F(LineLimitsTest, ALineWaitingOnAProgramAnEarlierLineStartedStopsAtItsLimitAndTheProgramEnds)
{
    this->StartGame();
    // a read of the pipe, which meets its end once the program is killed, and the close of
    // one, which waits for its program
    ASSERT_EQ(this->Remote("set ::f [open {|sleep 100000} r]").rfind("file", 0), 0u);
    EXPECT_EQ(this->Remote("list [gets $::f] [eof $::f]"), "{} 1");
    EXPECT_TRUE(this->Answers());
    ASSERT_EQ(this->Remote("set ::g [open {|sleep 100000} w]").rfind("file", 0), 0u);
    EXPECT_EQ(this->Remote("close $::g"), UserLimit);
    EXPECT_TRUE(this->Answers());
    // the first pipe's program is gone: its close ends at once
    EXPECT_EQ(this->Remote("catch {close $::f}"), "1");
    EXPECT_EQ(ProcessesBelow(this->child), 0);
    // the game reads nothing from its standard input: a read of it ends at once
    EXPECT_EQ(this->Remote("list [gets stdin line] [eof stdin]"), "-1 1");
    EXPECT_TRUE(this->Console("gets stdin"));
    EXPECT_TRUE(this->Answers());
    this->client->SendStrings({"exit"});
    const int status = this->Ended();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LineLimitsTest, ALineThatLeavesTheEngineWithoutMemoryEndsTheGameWithTheProgressSaved)
{
    this->StartGame();
    ASSERT_EQ(this->Remote("set ::big [string repeat x 100000000]; string length $::big"), "100000000")
        << ReadWholeFile(this->home + "stderr.txt");
    // memory is short now: the address space has room for a little more than the game has
    const std::string statm = ReadWholeFile("/proc/" + std::to_string(this->child) + "/statm");
    const rlim_t pages = (rlim_t)strtoull(statm.c_str(), nullptr, 10);
    ASSERT_GT(pages, 0u);
    const rlim_t room = pages * (rlim_t)sysconf(_SC_PAGESIZE) + ((rlim_t)32 << 20);
    const struct rlimit limit = {room, room};
    ASSERT_EQ(prlimit(this->child, RLIMIT_AS, &limit, nullptr), 0);
    // the engine has no room for its copy of the text as a command's argument
    this->ExpectEndsSavedOn("/theApp.setstate $::big", "the program ran out of memory");
}
