//------------------------------------------------------------------------------
//  The watchdog of work with a time limit: past the limit it kills the
//  programs the thread waits on that earlier work started, never one no
//  work started; work that cannot be cut ends the process through the
//  abrupt end.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "platform/nplatformabruptend.h"
#include "platform/nplatformwatchdog.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

/// a child running the shell command, its standard output on the descriptor (none for -1)
pid_t StartProgram(const char* command, int output = -1)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (output >= 0) dup2(output, STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", command, (char*)nullptr);
        _exit(127);
    }
    return pid;
}

/// the child's wait status, waiting as Tcl does: resumed when interrupted
int WaitResumed(pid_t pid)
{
    int status = -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    return status;
}

/// what earlier work started: a program, noted at Disarm
pid_t StartedByEarlierWork(nPlatformWatchdog& dog, const char* command, int output = -1)
{
    dog.Arm(60000);
    const pid_t pid = StartProgram(command, output);
    dog.Disarm();
    return pid;
}

void SaysSavedWhenOverdue(const char* reason)
{
    fprintf(stderr, "saved after: %s\n", reason);
}

}  // namespace

TEST(PlatformWatchdog, AWaitForAProgramEarlierWorkStartedEndsAtTheLimitWithTheProgramKilled)
{
    nPlatformWatchdog dog;
    const pid_t program = StartedByEarlierWork(dog, "exec sleep 100000");
    ASSERT_GT(program, 0);
    dog.Arm(200);
    const int status = WaitResumed(program);
    dog.Disarm();
    EXPECT_TRUE(dog.Fired());
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(PlatformWatchdog, AReadFromAPipeOfAProgramEarlierWorkStartedEndsAtTheLimitWithTheProgramKilled)
{
    nPlatformWatchdog dog;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // the program's shell waits for a program below it that holds the pipe as well
    const pid_t program = StartedByEarlierWork(dog, "sleep 100000; echo", pipeEnds[1]);
    close(pipeEnds[1]);
    ASSERT_GT(program, 0);
    dog.Arm(200);
    char c = 0;
    ssize_t n = -1;
    while ((n = read(pipeEnds[0], &c, 1)) < 0 && errno == EINTR)
    {
    }
    dog.Disarm();
    close(pipeEnds[0]);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(dog.Fired());
    const int status = WaitResumed(program);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(PlatformWatchdog, AProgramNoWorkStartedIsNeverSignalledWhileTheThreadWaitsForIt)
{
    nPlatformWatchdog dog;
    const pid_t program = StartProgram("sleep 1; exit 7");
    ASSERT_GT(program, 0);
    dog.Arm(100);
    const int status = WaitResumed(program);
    dog.Disarm();
    EXPECT_TRUE(dog.Fired());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(PlatformWatchdog, WorkRunningOverdueSecondsPastItsLimitEndsTheProcessThroughTheAbruptEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SaysSavedWhenOverdue);
            nPlatformWatchdog dog;
            dog.Arm(100);
            // no signal cuts a loop in C
            volatile unsigned long turns = 0;
            for (;;) turns = turns + 1;
        },
        ::testing::ExitedWithCode(1),
        "saved after: a script ran 5 seconds past its time limit of 100 ms and could not be stopped");
}
