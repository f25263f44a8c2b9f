//------------------------------------------------------------------------------
//  nplatformendsignals.cc
//------------------------------------------------------------------------------
#include "platform/nplatformendsignals.h"
#include "platform/nplatformabruptend.h"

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

/// the signals that ask the program to end
const int EndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
/// the signals that would kill the program and mean nothing to it
const int IgnoredSignals[] = {SIGUSR1, SIGUSR2, SIGALRM};
/// the watcher runs the program's last work (the abrupt end's hook): room for it
const size_t WatcherStackSize = 4 * 1024 * 1024;
/// wake hooks at once: the launcher's dialog and one more
const int MaxWakeHooks = 4;

/// the signals caught and not yet looked at by the watcher, one bit per number
std::atomic<unsigned long> pendingSignals{0};
/// posted by the handler (async-signal-safe), waited on by the watcher; never destroyed
sem_t watcherWakes;
std::atomic<bool> installed{false};
std::atomic<bool> requested{false};
/// the watcher is ending the process through the abrupt end: a further signal ends it at once
std::atomic<bool> endingAbruptly{false};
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
 *     wakes it, nothing else (only async-signal-safe calls). While the
 *     process is being ended abruptly a further signal ends it at once.
 */
void OnSignal(int signal)
{
    const int savedErrno = errno;
    if (endingAbruptly.load()) _exit(1);
    pendingSignals.fetch_or(1ul << signal);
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

bool IsIgnored(int signal)
{
    for (const int s : IgnoredSignals)
    {
        if (s == signal) return true;
    }
    return false;
}

/*
 * EndNow --
 *     Results: does not return. Side effects: the abrupt end with the
 *     reason (its hook saves what the program saves).
 */
[[noreturn]] void EndNow(const char* reason)
{
    endingAbruptly = true;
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
        const unsigned long bits = pendingSignals.exchange(0);
        for (int signal = 1; signal < 64; signal++)
        {
            if (bits & (1ul << signal)) TakeSignal(signal, ending);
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

/*
 * Catch --
 *     Side effects: the handler on the signal, calls it interrupts
 *     restarted; an end signal found ignored is left ignored.
 */
void Catch(int signal, bool keepIgnored)
{
    struct sigaction old = {};
    if (keepIgnored && sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

/*
 * Install --
 *     Results: true when the handlers hold (now or from before).
 *     Side effects: the watcher thread runs for the rest of the process;
 *     the handlers are on the end signals (those not ignored) and on the
 *     ignored ones.
 */
bool nPlatformEndSignals::Install(double grace)
{
    if (installed) return true;
    graceSeconds = grace;
    if (!StartWatcher()) return false;
    for (const int s : EndSignals) Catch(s, true);
    for (const int s : IgnoredSignals) Catch(s, false);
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
        default: return "a signal";
    }
}
