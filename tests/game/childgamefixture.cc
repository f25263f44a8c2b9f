//------------------------------------------------------------------------------
//  childgamefixture.cc: see childgamefixture.h.
//------------------------------------------------------------------------------
#include "childgamefixture.h"

#include "headlessgame.h"
#include "usertempdir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// MakeHome gives each test a fresh home, and an empty path stops the test before anything is
// written or removed there.
void ChildGameTest::SetUp()
{
    this->home = HeadlessGame::MakeHome();
    ASSERT_FALSE(this->home.empty());
}

void ChildGameTest::TearDown()
{
    // The child is above zero only while a forked child has not been reaped by Ended; SIGKILL and
    // the blocking waitpid ensure no child outlives the test.
    if (this->child > 0)
    {
        kill(this->child, SIGKILL);
        waitpid(this->child, nullptr, 0);
    }
    std::filesystem::remove_all(this->home);
}

int ChildGameTest::Ended(int boundMs)
{
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // Polls every 20 ms, since WNOHANG makes waitpid return 0 while the child runs; once past the
    // bound, the child is killed and reaped, and -1 is returned.
    while (waitpid(this->child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > until)
        {
            kill(this->child, SIGKILL);
            waitpid(this->child, nullptr, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Zeroed in both cases, so TearDown never signals a pid that is already reaped.
    this->child = 0;
    return status;
}

std::string ChildGameTest::Log() const
{
    return ReadWholeFile(this->home + "bin.log");
}

void ChildGameTest::StderrIntoHome() const
{
    const int err = open((this->home + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error now writes to the file; closing the original descriptor leaves descriptor 2
    // as its only handle.
    dup2(err, STDERR_FILENO);
    close(err);
}
