//------------------------------------------------------------------------------
//  Commands a player gives the running game after an unusual line before
//  them: an object the game relies on deleted, a state made with "new"
//  instead of by the game. The game, headless, runs in a child process in
//  the middle of a match the player has won; the test gives it lines at its
//  remote-control port and at its console (typed in the child) and waits a
//  bounded time for it to answer again, or to end as the line asked, with
//  the player's progress saved.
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
#include "kernel/nwin32loghandler.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

/// how long the game may take to answer again, or to end, after a line
constexpr int BoundMs = 15000;
/// far more frames than any test needs: the loop ends on the game's own quit
constexpr int Frames = 100000000;

/// the child's exit codes that are no ending of the game's own
enum ChildFailure
{
    NoMatch = 70,
    NoPort = 71,
    CannotOpen = 73,
    LoopRanOut = 74,
};

bool InMatch()
{
    return nGame::HasInstance() && nGame::Instance()->IsMatchRunning() && nPlayer::HasInstance() &&
           nAI::HasInstance();
}

class UnusualStateTest : public ChildGameTest
{
protected:
    void SetUp() override
    {
        ChildGameTest::SetUp();
        ASSERT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 0);
    }
    void TearDown() override
    {
        ChildGameTest::TearDown();
        if (this->toGame >= 0) close(this->toGame);
    }

    /**
        The game in a child process, its standard error in the home's
        "stderr.txt" and its log in "bin.log": opened, into a match, the
        match marked won, its remote port open on a name it reports. Then
        frames run until the game's loop ends of itself, each line the
        test writes (Console) typed at its console. The child exits 0
        when the loop ended on the game's quit and it closed.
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
        std::string port;
        char c = 0;
        while (read(fromChild[0], &c, 1) == 1 && c != '\n') port += c;
        close(fromChild[0]);
        ASSERT_FALSE(port.empty()) << ReadWholeFile(this->home + "stderr.txt");
        ASSERT_TRUE(this->client.Connect(nIpcAddress::PortFromName(port.c_str())) &&
                    this->client.SendStrings({"~handshake " + port}));
    }

    /// the reply to a remote line within the bound, "" when none came
    std::string Remote(const std::string& line)
    {
        if (!this->client.SendStrings({line})) return "<send failed>";
        return this->client.ReadString(BoundMs);
    }
    /// the line typed at the game's console at its next frame
    void Console(const std::string& line)
    {
        const std::string sent = line + "\n";
        ASSERT_EQ(write(this->toGame, sent.data(), sent.size()), (ssize_t)sent.size());
    }
    /// whether the game answers its remote port within the bound
    bool Answers() { return this->Remote("expr {6 * 7}") == "42"; }

    int Ended() { return ChildGameTest::Ended(BoundMs); }

    IpcTestClient client;
    int toGame = -1;

private:
    int PlayInChild(int lines, int reports)
    {
        this->StderrIntoHome();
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

        const std::string port = game.OpenOwnPort("unusualstate") + "\n";
        if (port.size() < 2 || write(reports, port.data(), port.size()) != (ssize_t)port.size()) return NoPort;
        close(reports);
        game.App()->beforeFrame = HeadlessGame::ConsoleLinesFrom(lines);
        const int start = game.App()->GetFrame();
        game.Run(Frames);
        const bool ranOut = game.App()->GetFrame() >= start + Frames;
        game.App()->beforeFrame = nullptr;
        game.Close();
        return ranOut ? LoopRanOut : 0;
    }
};

}  // namespace

TEST_F(UnusualStateTest, TheAssignsCannotBeDeletedAndSettingAnAssignAfterwardsWorks)
{
    this->StartGame();
    EXPECT_EQ(this->Remote("delete /sys/share/assigns"),
              "Can't delete '/sys/share/assigns': '/sys/share/assigns' is in use by the running application.");
    EXPECT_EQ(this->Remote("/sys/servers/file2.setassign x here/"), "");
    EXPECT_EQ(this->Remote("/sys/servers/file2.getassign x"), "here/");
    EXPECT_TRUE(this->Answers());
    EXPECT_EQ(this->Remote("/theApp.getcurrentstate"), "game");
}

TEST_F(UnusualStateTest, ACutSceneStateMadeByAScriptIsRefusedAsAScriptError)
{
    this->StartGame();
    // made anew, and in place of the menu the game itself goes back to
    const char* const made[] = {"new ncutsceneappstate /theApp/appstates/cut",
                                "delete /theApp/appstates/main_menu; new ncutsceneappstate /theApp/appstates/main_menu"};
    for (const char* line : made) EXPECT_NE(this->Remote(line), "");
    for (const char* name : {"cut", "main_menu"})
    {
        SCOPED_TRACE(name);
        const std::string reply = this->Remote(std::string("/theApp.setstate ") + name);
        EXPECT_NE(reply.find("the state '" + std::string(name) + "' cannot run: it has no video to play"),
                  std::string::npos)
            << reply;
        EXPECT_TRUE(this->Answers());
        EXPECT_EQ(this->Remote("/theApp.getcurrentstate"), "game");
    }
    // the console's line fails the same way, and the game goes on
    this->Console("/theApp.setstate cut");
    EXPECT_TRUE(PollUntil([this] { return this->Log().find("/theApp.setstate cut") != std::string::npos; }, BoundMs));
    EXPECT_TRUE(this->Answers());
    EXPECT_EQ(this->Remote("/theApp.getcurrentstate"), "game");
}

TEST_F(UnusualStateTest, AnExitStateMadeAtTheConsoleEndsTheGameThroughItsLoopWithTheProgressSaved)
{
    this->StartGame();
    this->Console("new nexitappstate /theApp/appstates/bye");
    this->Console("/theApp.setstate bye");
    const int status = this->Ended();
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << ReadWholeFile(this->home + "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(this->home + "stderr.txt");
    EXPECT_EQ(HeadlessGame::SavedPlayerInt(this->home, "me/next-enemy"), 1) << this->Log();
}

TEST_F(UnusualStateTest, StatesOfTheGamesClassesAScriptMakesRunWhenSelected)
{
    const struct
    {
        const char* className;
        const char* runs;
    } cases[] = {
        {"nappstate", "made-nappstate"},
        {"nmainmenu", "made-nmainmenu"},
        // without a video to play it leaves for the menu at once, as the game's own intro does
        {"nintro", "main_menu"},
    };
    this->StartGame();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.className);
        const std::string name = std::string("made-") + c.className;
        EXPECT_EQ(this->Remote(std::string("new ") + c.className + " /theApp/appstates/" + name), "/theApp/appstates/" + name);
        EXPECT_EQ(this->Remote("/theApp.setstate " + name), "");
        EXPECT_TRUE(PollUntil([&] { return this->Remote("/theApp.getcurrentstate") == c.runs; }, BoundMs));
    }
    EXPECT_TRUE(this->Answers());
}
