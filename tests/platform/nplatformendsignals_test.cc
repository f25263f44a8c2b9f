//------------------------------------------------------------------------------
//  The program's handler of the signals that end it: an end signal asks
//  the main loop to end, and ends a main thread that does not through the
//  abrupt end; a second one ends it at once, and further ones never cut
//  the abrupt end's save; the signals that mean nothing to the program are
//  ignored, and a signal another part of the process handles (the line
//  watchdog's, a profiler's) keeps its handler; an end signal ignored from
//  the start stays so. The handler lives for the rest of a process, so each case runs in
//  a child of its own.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "platform/nplatformabruptend.h"
#include "platform/nplatformendsignals.h"
#include "platform/nplatformwatchdog.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <vector>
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

std::atomic<bool> hookSaves{false};

/// the abrupt end's save, taking its time: signals come while it runs
void SavesWhole(const char* reason)
{
    nPlatformAbruptEnd::SaveGuard saving;
    hookSaves = true;
    usleep(300000);
    fprintf(stderr, "saved whole after: %s\n", reason);
}

void OnProfilersSignal(int) {}

/// the signals that mean nothing to the program, in the order of their numbers (the order the
/// watcher takes those that came together)
std::vector<int> IgnoredSignals()
{
    return {SIGTRAP, SIGUSR1, SIGUSR2,  SIGALRM,      SIGSTKFLT, SIGXFSZ, SIGVTALRM,
            SIGPROF, SIGIO,   SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
}

/*
 * RaiseAndWaitForTheLines --
 *     Raises the signals in turn and waits until standard error holds a
 *     line ending in 'ending' for each, then hands the lines on to the
 *     real standard error: what a later signal says comes after them.
 */
void RaiseAndWaitForTheLines(const std::vector<int>& signals, const char* ending)
{
    const size_t count = signals.size();
    const int saved = dup(STDERR_FILENO);
    const int lines = memfd_create("stderr", 0);
    dup2(lines, STDERR_FILENO);
    for (size_t i = 0; i < count; i++) raise(signals[i]);
    std::string text;
    for (;;)
    {
        char buf[4096];
        text.clear();
        for (off_t at = 0;;)
        {
            const ssize_t n = pread(lines, buf, sizeof(buf), at);
            if (n <= 0) break;
            text.append(buf, (size_t)n);
            at += n;
        }
        size_t found = 0;
        for (size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, at + 1)) found++;
        if (found >= count) break;
        usleep(1000);
    }
    dup2(saved, STDERR_FILENO);
    if (write(STDERR_FILENO, text.data(), text.size()) < 0) _exit(5);
}

void CountWake(void*)
{
    wakes++;
}

}  // namespace

TEST(PlatformEndSignals, EachEndSignalAsksTheMainLoopToEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGXCPU, SIGPWR, SIGSYS})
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
            RaiseAndWaitForTheLines(IgnoredSignals(), " ignored\n");
            // still there: an end signal ends it through its loop
            raise(SIGTERM);
            LoopUntilRequested();
        },
        ::testing::ExitedWithCode(0),
        std::string("SIGTRAP ignored\n.*SIGUSR1 ignored\n.*SIGUSR2 ignored\n.*SIGALRM ignored\n.*SIGSTKFLT ignored\n.*") +
            "SIGXFSZ ignored\n.*SIGVTALRM ignored\n.*SIGPROF ignored\n.*SIGIO ignored\n.*"
            "SIGRTMIN ignored\n.*SIGRTMIN\\+1 ignored\n.*SIGRTMIN\\+" +
            std::to_string(SIGRTMAX - SIGRTMIN) + " ignored\n.*SIGTERM: ending\n$");
}

TEST(PlatformEndSignals, ASignalAnotherPartOfTheProcessHandlesKeepsItsHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // a profiler's, set before the program's handler
            signal(SIGPROF, OnProfilersSignal);
            if (!nPlatformEndSignals::Install(ShortGrace)) _exit(2);
            struct sigaction now = {};
            sigaction(SIGPROF, nullptr, &now);
            if (now.sa_handler != OnProfilersSignal) _exit(3);
            // the line watchdog's signal is left to the watchdog, which sets its handler when it starts
            sigaction(nPlatformWatchdog::Signal(), nullptr, &now);
            if (now.sa_handler != SIG_DFL) _exit(4);
            nPlatformWatchdog watchdog;
            watchdog.Arm(100000);
            watchdog.Disarm();
            sigaction(nPlatformWatchdog::Signal(), nullptr, &now);
            _exit(now.sa_handler == SIG_DFL ? 5 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PlatformEndSignals, FurtherSignalsWhileTheAbruptEndSavesNeverCutTheSave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SavesWhole);
            if (!nPlatformEndSignals::Install(100000.0)) _exit(2);
            raise(SIGTERM);
            while (!nPlatformEndSignals::Requested()) usleep(1000);
            raise(SIGINT);
            while (!hookSaves) usleep(100);
            // a supervisor that keeps asking
            for (;;)
            {
                for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGXCPU, SIGUSR1}) raise(sig);
                usleep(1000);
            }
        },
        ::testing::ExitedWithCode(1), "saved whole after: SIGINT came while the program was ending on SIGTERM\n$");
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
