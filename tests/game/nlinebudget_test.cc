//------------------------------------------------------------------------------
//  The time the running game gives what others put in its frames, met
//  where a player meets it: the game, headless, runs in a child process
//  with its remote-control port open; the test sets widgets' frame
//  commands and sends remote lines from many clients at once (through the
//  loopback, as tools do), and waits a bounded time for the game to answer
//  a client that comes last.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "childgamefixture.h"
#include "headlessgame.h"
#include "kernel/ipctestclient.h"
#include "usertempdir.h"

#include "gui/nguiserver.h"
#include "kernel/nipcaddress.h"
#include "kernel/nremoteserver.h"
#include "kernel/nscriptserver.h"
#include "kernel/nwin32loghandler.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

/// how long the game may take to answer a client
constexpr int AnswerBoundMs = 15000;

/// the number of a text's occurrences in another
int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

/// a client that sends short lines (a fifth of a second each, counted in
/// ::flooded) as fast as the game lets it and reads what comes back, on a thread of its own,
/// until it is stopped
class Flooder
{
public:
    Flooder(int port, const std::string& portName)
    {
        this->connected = this->client.Connect(port) && this->client.SendStrings({"~handshake " + portName}) &&
                          this->client.Socket().SetNonBlocking();
        if (this->connected) this->thread = std::thread([this] { this->Flood(); });
    }
    ~Flooder()
    {
        this->stop = true;
        if (this->thread.joinable()) this->thread.join();
    }
    bool IsConnected() const { return this->connected; }

private:
    void Flood()
    {
        std::string line = std::string("incr ::flooded; after 200") + '\0';
        std::string pending;
        while (!this->stop)
        {
            if (pending.empty())
            {
                for (int i = 0; i < 64; i++) pending += line;
            }
            const ssize_t n = send(this->client.Socket().GetFd(), pending.data(), pending.size(), MSG_NOSIGNAL);
            if (n > 0) pending.erase(0, (size_t)n);
            char buf[4096];
            while (recv(this->client.Socket().GetFd(), buf, sizeof(buf), 0) > 0)
            {
            }
            if (n <= 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
            if (n <= 0)
            {
                pollfd p = {this->client.Socket().GetFd(), POLLOUT, 0};
                poll(&p, 1, 10);
            }
        }
    }

    IpcTestClient client;
    bool connected = false;
    std::atomic<bool> stop{false};
    std::thread thread;
};

class LineBudgetTest : public ChildGameTest
{
protected:
    /**
        The game in a child process, its standard error in the home's
        "stderr.txt" and its log in "bin.log", its remote port open on a
        name of its own; it runs frames until a line ends it. Returns once
        the port is open, with the test's first client admitted.
    */
    void StartGame()
    {
        int fromChild[2];
        ASSERT_EQ(pipe(fromChild), 0);
        this->child = fork();
        ASSERT_GE(this->child, 0);
        if (this->child == 0)
        {
            close(fromChild[0]);
            _exit(this->PlayInChild(fromChild[1]));
        }
        close(fromChild[1]);
        // the child tells which of its port names it could open
        pollfd p = {fromChild[0], POLLIN, 0};
        unsigned char index = 0;
        const bool told = poll(&p, 1, 120000) == 1 && read(fromChild[0], &index, 1) == 1;
        close(fromChild[0]);
        ASSERT_TRUE(told) << ReadWholeFile(this->home + "stderr.txt");
        this->portName = PortName(this->child, index);
        this->client = std::make_unique<IpcTestClient>();
        ASSERT_TRUE(this->Admit(*this->client));
    }

    static std::string PortName(pid_t pid, int index)
    {
        return "linebudget-" + std::to_string(pid) + "-" + std::to_string(index);
    }
    int Port() const { return nIpcAddress::PortFromName(this->portName.c_str()); }

    /// a client of the game's remote port, handshake sent
    bool Admit(IpcTestClient& c) const { return c.Connect(this->Port()) && c.SendStrings({"~handshake " + this->portName}); }

    /// the reply to a line of the test's first client, within the bound
    std::string Remote(const std::string& line)
    {
        if (!this->client->SendStrings({line})) return "<send failed>";
        return this->client->ReadString(AnswerBoundMs);
    }

    /// whether a client that connects now is answered within the bound
    bool ANewClientIsAnswered()
    {
        IpcTestClient late;
        return this->Admit(late) && late.SendStrings({"expr {6 * 7}"}) && late.ReadString(AnswerBoundMs) == "42";
    }

    std::string portName;
    std::unique_ptr<IpcTestClient> client;

private:
    int PlayInChild(int reports)
    {
        this->StderrIntoHome();
        // declared first: the kernel hands its log back to it as it goes
        std::unique_ptr<nWin32LogHandler> fileLog;
        HeadlessGame game(this->home);
        fileLog = std::make_unique<nWin32LogHandler>("Boxing", "ZORVEK Games");
        game.Kernel()->SetLogHandler(fileLog.get());
        if (!game.Open()) return 73;
        nRemoteServer* remote = static_cast<nRemoteServer*>(game.Kernel()->Lookup("/sys/servers/remote"));
        if (!remote) return 71;
        if (remote->IsOpen()) remote->Close();
        unsigned char index = 0;
        for (; index < 100 && !remote->IsOpen(); index++) remote->Open(PortName(getpid(), index).c_str());
        if (!remote->IsOpen()) return 71;
        index--;
        if (write(reports, &index, 1) != 1) return 71;
        close(reports);
        // far more frames than any test needs; the test kills the child
        game.Run(100000000);
        game.Close();
        return 0;
    }
};

/// whether a reply is the error of a line its time limit stopped
bool IsLimitError(const std::string& reply)
{
    int ms = 0;
    char rest[32] = "";
    return sscanf(reply.c_str(), "time limit of %d ms %31s", &ms, rest) == 2 && ms > 0 &&
           ms <= nScriptServer::UserTimeLimitMs && std::string(rest) == "exceeded";
}

}  // namespace

TEST_F(LineBudgetTest, FrameCommandsJustUnderTheScriptLimitOnSixteenWidgetsAreDroppedAndTheGameAnswers)
{
    this->StartGame();
    ASSERT_NE(this->Remote("set root [/sys/servers/gui.getrootpath]/[/sys/servers/gui.getrootwindow]"), "");
    ASSERT_EQ(this->Remote("for {set i 0} {$i < 16} {incr i} {"
                           "new nguiwidget $root/slow$i; $root/slow$i.setframecommand {after 4900}}"),
              "");
    EXPECT_TRUE(this->ANewClientIsAnswered());
    EXPECT_EQ(this->Remote("set kept {}; for {set i 0} {$i < 16} {incr i} {"
                           "if {[$root/slow$i.getframecommand] ne {}} {lappend kept $i}}; set kept"),
              "");
    const std::string log = this->Log();
    EXPECT_EQ(Occurrences(log, "failed and is dropped"), 16) << log;
    EXPECT_NE(log.find("ms exceeded'"), std::string::npos);
}

TEST_F(LineBudgetTest, FrameCommandsOfOneFrameShareOneLimitThoseWithinItStayAndThoseRunningPastItAreDropped)
{
    this->StartGame();
    ASSERT_NE(this->Remote("set root [/sys/servers/gui.getrootpath]/[/sys/servers/gui.getrootwindow]"), "");
    // quick ones first in the frame, then thirty that together take longer than the frame's limit
    const int slow = 30;
    static_assert(slow * 100 > nGuiServer::FrameCommandsTimeLimitMs);
    ASSERT_EQ(this->Remote("for {set i 0} {$i < 4} {incr i} {"
                           "new nguiwidget $root/quick$i; $root/quick$i.setframecommand {incr ::quick}}"),
              "");
    ASSERT_EQ(this->Remote("for {set i 0} {$i < " + std::to_string(slow) +
                           "} {incr i} {new nguiwidget $root/slow$i; $root/slow$i.setframecommand {after 100}}"),
              "");
    EXPECT_TRUE(this->ANewClientIsAnswered());
    EXPECT_TRUE(this->ANewClientIsAnswered());
    const std::string kept = this->Remote("set kept 0; for {set i 0} {$i < " + std::to_string(slow) +
                                          "} {incr i} {if {[$root/slow$i.getframecommand] ne {}} {incr kept}}; set kept");
    EXPECT_GT(atoi(kept.c_str()), 0);
    EXPECT_LT(atoi(kept.c_str()), slow);
    EXPECT_EQ(this->Remote("set n 0; for {set i 0} {$i < 4} {incr i} {"
                           "if {[$root/quick$i.getframecommand] ne {}} {incr n}}; set n"),
              "4");
    EXPECT_GT(atoi(this->Remote("set ::quick").c_str()), 4);
}

TEST_F(LineBudgetTest, LoopsOfEightClientsWaitForTheirTurnsANewClientIsAnsweredAndAClosedClientsLinesAreDropped)
{
    this->StartGame();
    // eight clients, each four endless loops and then a line that marks it ran
    std::vector<std::unique_ptr<IpcTestClient>> clients;
    for (int i = 0; i < 8; i++)
    {
        clients.push_back(std::make_unique<IpcTestClient>());
        ASSERT_TRUE(this->Admit(*clients.back()));
        ASSERT_TRUE(clients.back()->SendStrings(
            {"while 1 {}", "while 1 {}", "while 1 {}", "while 1 {}", "incr ::afterLoops"}));
    }
    EXPECT_TRUE(this->ANewClientIsAnswered());
    // the loops run in turns, each cut at its limit (what the frame had left
    // of it): of those that have had none yet, the client that connected
    // last goes first
    EXPECT_TRUE(IsLimitError(clients.back()->ReadString(AnswerBoundMs)));
    // the eight leave with their lines waiting: those never run
    for (auto& c : clients) c->Socket().Close();
    EXPECT_EQ(this->Remote("info exists ::afterLoops"), "0");
    EXPECT_TRUE(this->ANewClientIsAnswered());
    EXPECT_EQ(this->Remote("info exists ::afterLoops"), "0");
    EXPECT_NE(this->Log().find("waiting commands dropped"), std::string::npos);
}

TEST_F(LineBudgetTest, EightFloodingClientsAreHeldInTheSystemANewClientIsAnsweredAndTheirLinesStopWithThem)
{
    this->StartGame();
    std::vector<std::unique_ptr<Flooder>> flooders;
    for (int i = 0; i < 8; i++)
    {
        flooders.push_back(std::make_unique<Flooder>(this->Port(), this->portName));
        ASSERT_TRUE(flooders.back()->IsConnected());
    }
    // long enough that lines taken faster than they run would pile up for minutes
    std::this_thread::sleep_for(std::chrono::seconds(10));
    EXPECT_TRUE(this->ANewClientIsAnswered());
    EXPECT_TRUE(this->ANewClientIsAnswered());
    // once they have gone, nothing they sent runs any more
    flooders.clear();
    EXPECT_TRUE(this->ANewClientIsAnswered());
    const std::string flooded = this->Remote("set ::flooded");
    EXPECT_GT(atoi(flooded.c_str()), 0);
    EXPECT_TRUE(this->ANewClientIsAnswered());
    EXPECT_EQ(this->Remote("set ::flooded"), flooded);
}
