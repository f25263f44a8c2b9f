//------------------------------------------------------------------------------
//  nplatformendsignals.cc
//------------------------------------------------------------------------------
#include "platform/nplatformendsignals.h"
#include "platform/nplatformabruptend.h"
#include "platform/nplatformwatchdog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace
{

/// the signals that ask the program to end: a session or terminal that
/// ends, a CPU time limit reached (the hard limit's SIGKILL follows), the
/// power failing, a system call the process is not allowed
const int EndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGXCPU, SIGPWR, SIGSYS};
/// the signals that would kill the program and mean nothing to it: the
/// write past a file size limit fails with EFBIG and the save says so;
/// a stray trap with no debugger attached (a debugger sees its traps
/// before any handler does); the timers and I/O signals it never asks for
const int IgnoredSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGIO, SIGPROF, SIGVTALRM, SIGSTKFLT, SIGTRAP};
/// the watcher runs the program's last work (the abrupt end's hook): room for it
const size_t WatcherStackSize = 4 * 1024 * 1024;
/// wake hooks at once: the launcher's dialog and one more
const int MaxWakeHooks = 4;

/// the signals caught and not yet looked at by the watcher, by number
std::atomic<bool> pendingSignals[NSIG];
/// posted by the handler (async-signal-safe), waited on by the watcher; never destroyed
sem_t watcherWakes;
std::atomic<bool> installed{false};
std::atomic<bool> requested{false};
double graceSeconds = nPlatformEndSignals::GraceSeconds;

struct WakeHookEntry
{
    nPlatformEndSignals::WakeHook hook;
    void* data;
};
/// the wake hooks; the watcher runs them under hookMutex, so removal waits for a run
std::mutex hookMutex;
WakeHookEntry wakeHooks[MaxWakeHooks] = {};

/*
 * OnSignal --
 *     The handler of every signal here: notes it for the watcher and
 *     wakes it, nothing else (only async-signal-safe calls). It never
 *     ends the process: a save the abrupt end runs is not cut short.
 */
void OnSignal(int signal)
{
    const int savedErrno = errno;
    if (signal > 0 && signal < NSIG) pendingSignals[signal] = true;
    sem_post(&watcherWakes);
    errno = savedErrno;
}

/*
 * Say --
 *     Side effects: one line on standard error, written at once (the
 *     standard error stream's lock may be held by a stuck thread).
 */
void Say(const char* format, const char* name)
{
    char line[256];
    const int n = snprintf(line, sizeof(line), format, program_invocation_short_name, name);
    if (n > 0 && write(STDERR_FILENO, line, (size_t)n) < 0) return;
}

/*
 * IsRealTime --
 *     Results: true for a real-time signal other than the line
 *     watchdog's: none of them means anything to the program.
 */
bool IsRealTime(int signal)
{
    return signal >= SIGRTMIN && signal <= SIGRTMAX && signal != nPlatformWatchdog::Signal();
}

bool IsIgnored(int signal)
{
    for (const int s : IgnoredSignals)
    {
        if (s == signal) return true;
    }
    return IsRealTime(signal);
}

/*
 * EndNow --
 *     Results: does not return. Side effects: the abrupt end with the
 *     reason (its hook saves what the program saves); signals that come
 *     meanwhile wait for the watcher, which never takes them.
 */
[[noreturn]] void EndNow(const char* reason)
{
    nPlatformAbruptEnd::End(reason);
}

void RunWakeHooks()
{
    std::lock_guard<std::mutex> lock(hookMutex);
    for (const WakeHookEntry& e : wakeHooks)
    {
        if (e.hook) e.hook(e.data);
    }
}

/*
 * WaitForSignal --
 *     Results: true when a signal woke the watcher; false when the
 *     deadline (on the monotonic clock; none when null) passed first.
 */
bool WaitForSignal(const struct timespec* deadline)
{
    for (;;)
    {
        const int r = deadline ? sem_clockwait(&watcherWakes, CLOCK_MONOTONIC, deadline) : sem_wait(&watcherWakes);
        if (r == 0) return true;
        if (errno == ETIMEDOUT) return false;
    }
}

/// what the watcher knows of the ending
struct Ending
{
    int firstSignal = 0;
    struct timespec deadline = {};
};

/*
 * TakeSignal --
 *     Side effects: an ignored signal is said on standard error; the
 *     first end signal sets the request, wakes the waiting loops and
 *     starts the grace time; a second one ends the process at once.
 */
void TakeSignal(int signal, Ending& ending)
{
    if (IsIgnored(signal))
    {
        Say("%s: %s ignored\n", nPlatformEndSignals::Name(signal));
        return;
    }
    if (ending.firstSignal)
    {
        char reason[160];
        snprintf(reason, sizeof(reason), "%s came while the program was ending on %s",
                 nPlatformEndSignals::Name(signal), nPlatformEndSignals::Name(ending.firstSignal));
        EndNow(reason);
    }
    ending.firstSignal = signal;
    Say("%s: %s: ending\n", nPlatformEndSignals::Name(signal));
    clock_gettime(CLOCK_MONOTONIC, &ending.deadline);
    const long long nanos = (long long)(graceSeconds * 1e9);
    ending.deadline.tv_sec += (time_t)(nanos / 1000000000LL);
    ending.deadline.tv_nsec += (long)(nanos % 1000000000LL);
    if (ending.deadline.tv_nsec >= 1000000000L)
    {
        ending.deadline.tv_sec++;
        ending.deadline.tv_nsec -= 1000000000L;
    }
    requested = true;
    RunWakeHooks();
}

/*
 * Watch --
 *     The watcher thread: takes the signals in the order of their
 *     numbers, and ends a program that is still there when the grace
 *     time after the first end signal is over.
 */
void* Watch(void*)
{
    Ending ending;
    for (;;)
    {
        if (!WaitForSignal(ending.firstSignal ? &ending.deadline : nullptr))
        {
            char reason[160];
            snprintf(reason, sizeof(reason), "the program did not end within %g seconds of %s", graceSeconds,
                     nPlatformEndSignals::Name(ending.firstSignal));
            EndNow(reason);
        }
        for (int signal = 1; signal < NSIG; signal++)
        {
            if (pendingSignals[signal].exchange(false)) TakeSignal(signal, ending);
        }
    }
    return nullptr;
}

/*
 * StartWatcher --
 *     Results: true when the watcher runs. It blocks every signal, so
 *     that the handler runs on the program's own threads.
 */
bool StartWatcher()
{
    if (sem_init(&watcherWakes, 0, 0) != 0) return false;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_attr_t attr;
    bool started = false;
    if (pthread_attr_init(&attr) == 0)
    {
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        pthread_attr_setstacksize(&attr, WatcherStackSize);
        pthread_t watcher;
        started = pthread_create(&watcher, &attr, Watch, nullptr) == 0;
        pthread_attr_destroy(&attr);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

/// what Catch leaves as it finds it
enum class Keep
{
    Ignored,    ///< an end signal ignored from the start (nohup)
    Handled,    ///< a signal another part of the process handles (the watchdog's, a profiler's)
};

/*
 * Catch --
 *     Side effects: the handler on the signal, calls it interrupts
 *     restarted; a signal found as 'keep' says is left so.
 */
void Catch(int signal, Keep keep)
{
    struct sigaction old = {};
    if (sigaction(signal, nullptr, &old) != 0) return;
    const bool handled = (old.sa_flags & SA_SIGINFO) || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN);
    if (keep == Keep::Ignored && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;
    if (keep == Keep::Handled && handled && old.sa_handler != OnSignal) return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

/*
 * RealTimeName --
 *     Results: "SIGRTMIN+<n>" for a real-time signal (made once, kept
 *     for the process), "a signal" for others.
 */
const char* RealTimeName(int signal)
{
    static const struct Names
    {
        char text[NSIG][16] = {};
        Names()
        {
            for (int s = SIGRTMIN; s <= SIGRTMAX && s < NSIG; s++)
            {
                if (s == SIGRTMIN) snprintf(text[s], sizeof(text[s]), "SIGRTMIN");
                else snprintf(text[s], sizeof(text[s]), "SIGRTMIN+%d", s - SIGRTMIN);
            }
        }
    } names;
    if (signal < SIGRTMIN || signal > SIGRTMAX || signal >= NSIG) return "a signal";
    return names.text[signal];
}

}  // namespace

/*
 * Install --
 *     Results: true when the handlers hold (now or from before).
 *     Side effects: the watcher thread runs for the rest of the process;
 *     the handlers are on the end signals (those not ignored) and on the
 *     ignored ones (those no other handler has: the line watchdog's
 *     signal, a profiler's).
 */
bool nPlatformEndSignals::Install(double grace)
{
    if (installed) return true;
    graceSeconds = grace;
    if (!StartWatcher()) return false;
    for (const int s : EndSignals) Catch(s, Keep::Ignored);
    for (const int s : IgnoredSignals) Catch(s, Keep::Handled);
    for (int s = SIGRTMIN; s <= SIGRTMAX; s++)
    {
        if (IsRealTime(s)) Catch(s, Keep::Handled);
    }
    installed = true;
    return true;
}

bool nPlatformEndSignals::IsInstalled()
{
    return installed;
}

bool nPlatformEndSignals::Requested()
{
    return requested;
}

/*
 * AddWakeHook --
 *     Results: false when every place is taken. Side effects: the hook
 *     runs on each later end request; at once when one came already.
 */
bool nPlatformEndSignals::AddWakeHook(WakeHook hook, void* data)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    for (WakeHookEntry& e : wakeHooks)
    {
        if (e.hook) continue;
        e.hook = hook;
        e.data = data;
        if (requested) hook(data);
        return true;
    }
    return false;
}

void nPlatformEndSignals::RemoveWakeHook(WakeHook hook, void* data)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    for (WakeHookEntry& e : wakeHooks)
    {
        if (e.hook == hook && e.data == data) e = WakeHookEntry{};
    }
}

const char* nPlatformEndSignals::Name(int signal)
{
    switch (signal)
    {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        case SIGQUIT: return "SIGQUIT";
        case SIGUSR1: return "SIGUSR1";
        case SIGUSR2: return "SIGUSR2";
        case SIGALRM: return "SIGALRM";
        case SIGXCPU: return "SIGXCPU";
        case SIGPWR: return "SIGPWR";
        case SIGSYS: return "SIGSYS";
        case SIGXFSZ: return "SIGXFSZ";
        case SIGIO: return "SIGIO";
        case SIGPROF: return "SIGPROF";
        case SIGVTALRM: return "SIGVTALRM";
        case SIGSTKFLT: return "SIGSTKFLT";
        case SIGTRAP: return "SIGTRAP";
        default: return RealTimeName(signal);
    }
}
