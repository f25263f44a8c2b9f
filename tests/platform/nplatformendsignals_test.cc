//------------------------------------------------------------------------------
//  The program's handler of the signals that end it: an end signal asks
//  the main loop to end, and ends a main thread that does not through the
//  abrupt end; a second one ends it at once; the signals that mean nothing
//  to the program are ignored; an end signal ignored from the start stays
//  so. The handler lives for the rest of a process, so each case runs in
//  a child of its own.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "platform/nplatformabruptend.h"
#include "platform/nplatformendsignals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

/// the grace the children give their main thread, short so that the cases run quickly
const double ShortGrace = 0.5;

void SaysSavedOnEnd(const char* reason)
{
    fprintf(stderr, "saved after: %s\n", reason);
}

/// a main loop: runs until the program's end request, then ends the process with code 0
[[noreturn]] void LoopUntilRequested()
{
    while (!nPlatformEndSignals::Requested()) usleep(1000);
    // straight to the kernel: the thread sanitizer's _exit finalises for longer
    // than the short grace, and the watcher would end the process first
    syscall(SYS_exit_group, 0);
    for (;;) pause();
}

/// a main thread that never looks at the request again
[[noreturn]] void Stuck()
{
    for (;;) pause();
}

std::atomic<int> wakes{0};

void CountWake(void*)
{
    wakes++;
}

}  // namespace

TEST(PlatformEndSignals, EachEndSignalAsksTheMainLoopToEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
    {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                if (!nPlatformEndSignals::Install(ShortGrace)) _exit(2);
                raise(sig);
                LoopUntilRequested();
            },
            ::testing::ExitedWithCode(0), std::string(nPlatformEndSignals::Name(sig)) + ": ending\n");
    }
}

TEST(PlatformEndSignals, AMainThreadThatDoesNotEndIsEndedThroughTheAbruptEndsHook)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SaysSavedOnEnd);
            if (!nPlatformEndSignals::Install(ShortGrace)) _exit(2);
            raise(SIGTERM);
            Stuck();
        },
        ::testing::ExitedWithCode(1), "SIGTERM: ending\nsaved after: the program did not end within 0.5 seconds of SIGTERM\n$");
}

TEST(PlatformEndSignals, ASecondEndSignalWhileEndingEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SaysSavedOnEnd);
            // a grace far longer than the test may take: only the second signal can end it
            if (!nPlatformEndSignals::Install(100000.0)) _exit(2);
            raise(SIGHUP);
            while (!nPlatformEndSignals::Requested()) usleep(1000);
            raise(SIGTERM);
            Stuck();
        },
        ::testing::ExitedWithCode(1), "saved after: SIGTERM came while the program was ending on SIGHUP\n$");
}

TEST(PlatformEndSignals, TheAbruptEndWaitsForTheProgramsGuardBeforeItsHook)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SaysSavedOnEnd);
            if (!nPlatformEndSignals::Install(ShortGrace)) _exit(2);
            {
                // the program takes apart what its hook uses, then has nothing left to save
                nPlatformAbruptEnd::Guard closing;
                raise(SIGTERM);
                while (!nPlatformEndSignals::Requested()) usleep(1000);
                usleep(1000000);
                nPlatformAbruptEnd::SetHook(nullptr);
            }
            Stuck();
        },
        ::testing::ExitedWithCode(1), "SIGTERM: ending\nthe program did not end within 0.5 seconds of SIGTERM\n$");
}

TEST(PlatformEndSignals, SignalsThatMeanNothingToTheProgramAreIgnored)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!nPlatformEndSignals::Install(ShortGrace)) _exit(2);
            for (const int sig : {SIGUSR1, SIGUSR2, SIGALRM}) raise(sig);
            raise(SIGTERM);
            LoopUntilRequested();
        },
        ::testing::ExitedWithCode(0), "SIGUSR1 ignored\n.*SIGUSR2 ignored\n.*SIGALRM ignored\n.*SIGTERM: ending\n$");
}

TEST(PlatformEndSignals, AnEndSignalIgnoredFromTheStartStaysIgnored)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // as nohup starts a program
            signal(SIGHUP, SIG_IGN);
            if (!nPlatformEndSignals::Install(ShortGrace)) _exit(2);
            raise(SIGHUP);
            raise(SIGTERM);
            LoopUntilRequested();
        },
        ::testing::ExitedWithCode(0), "^[^\n]*: SIGTERM: ending\n$");
}

TEST(PlatformEndSignals, TheWakeHooksRunOnTheRequestAndNotAfterTheirRemoval)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!nPlatformEndSignals::Install(100000.0)) _exit(2);
            int kept = 0;
            int removed = 0;
            nPlatformEndSignals::AddWakeHook(CountWake, &kept);
            nPlatformEndSignals::AddWakeHook(CountWake, &removed);
            nPlatformEndSignals::RemoveWakeHook(CountWake, &removed);
            raise(SIGINT);
            while (wakes == 0) usleep(1000);
            // a hook added after the request runs at once
            nPlatformEndSignals::AddWakeHook(CountWake, &removed);
            _exit(nPlatformEndSignals::Requested() && wakes == 2 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
