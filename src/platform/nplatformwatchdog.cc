//------------------------------------------------------------------------------
//  nplatformwatchdog.cc
//------------------------------------------------------------------------------
#include "platform/nplatformwatchdog.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/*
 * WatchdogInterrupt --
 *     Does nothing: the signal exists only to make the watched thread's
 *     blocking system call return with EINTR.
 */
void WatchdogInterrupt(int)
{
}

/*
 * InstallWatchdogSignal --
 *     Side effects: on the first call, the handler of the watchdog's
 *     signal, without SA_RESTART, for the whole process; on every call the
 *     calling thread lets the signal through.
 */
void InstallWatchdogSignal()
{
    static const bool installed = [] {
        struct sigaction action = {};
        action.sa_handler = WatchdogInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the interrupted call fails with EINTR
        return sigaction(nPlatformWatchdog::Signal(), &action, nullptr) == 0;
    }();
    (void)installed;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, nPlatformWatchdog::Signal());
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

/*
 * BootTicksNow --
 *     Results: the time since boot in clock ticks, the unit and clock of
 *     a process's start time in /proc.
 */
long long BootTicksNow()
{
    timespec now = {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long long hz = sysconf(_SC_CLK_TCK);
    return (long long)now.tv_sec * hz + (long long)now.tv_nsec * hz / 1000000000LL;
}

/// what /proc tells of one process
struct ProcessEntry
{
    pid_t parent;
    long long startTicks;
};

/*
 * ReadProcessEntry --
 *     Results: false when the process is gone or its stat line unreadable;
 *     else its parent and start time.
 */
bool ReadProcessEntry(pid_t pid, ProcessEntry& entry)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return false;
    char line[1024];
    const bool read = fgets(line, sizeof(line), f) != nullptr;
    fclose(f);
    if (!read) return false;
    // the name in parentheses may hold anything; the fields follow its last ')'
    const char* end = strrchr(line, ')');
    if (!end) return false;
    char state = 0;
    int parent = 0;
    unsigned long long start = 0;
    // state, ppid, then 17 fields up to the start time
    if (sscanf(end + 1, " %c %d %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu", &state,
               &parent, &start) != 3)
    {
        return false;
    }
    entry.parent = parent;
    entry.startTicks = (long long)start;
    return true;
}

/*
 * EndProgramsStartedSince --
 *     Side effects: every child process of this process that started at
 *     or after the time (clock ticks since boot), and every process below
 *     such a child, is killed (SIGKILL: a program that waits for ever may
 *     ignore anything else). Its parent reaps it as usual.
 */
void EndProgramsStartedSince(long long startTicks)
{
    std::map<pid_t, ProcessEntry> processes;
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (const dirent* d = readdir(proc))
    {
        char* rest = nullptr;
        const long pid = strtol(d->d_name, &rest, 10);
        ProcessEntry entry = {};
        if (pid > 0 && rest && !*rest && ReadProcessEntry((pid_t)pid, entry)) processes[(pid_t)pid] = entry;
    }
    closedir(proc);

    const pid_t self = getpid();
    std::set<pid_t> doomed;
    for (const auto& [pid, entry] : processes)
    {
        if (entry.parent == self && entry.startTicks >= startTicks) doomed.insert(pid);
    }
    // the processes below them, however deep
    for (bool grew = true; grew;)
    {
        grew = false;
        for (const auto& [pid, entry] : processes)
        {
            if (doomed.count(entry.parent) && doomed.insert(pid).second) grew = true;
        }
    }
    for (const pid_t pid : doomed) kill(pid, SIGKILL);
}

}  // namespace

int nPlatformWatchdog::Signal()
{
    return SIGRTMIN + 3;
}

/*
 * nPlatformWatchdog --
 *     Side effects: the signal's handler (once per process); the calling
 *     thread, watched until another arms, lets the signal through; the
 *     watchdog's thread starts.
 */
nPlatformWatchdog::nPlatformWatchdog() :
    watched(pthread_self())
{
    InstallWatchdogSignal();
    this->thread = std::thread([this] { this->Watch(); });
}

/*
 * ~nPlatformWatchdog --
 *     Side effects: the watchdog's thread ends and is joined.
 */
nPlatformWatchdog::~nPlatformWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(this->mutex);
        this->stopping = true;
    }
    this->changed.notify_all();
    this->thread.join();
}

/*
 * Arm --
 *     Side effects: the calling thread's work begins (it is the watched
 *     thread from now on, and lets the signal through); the deadline is so
 *     many milliseconds from now.
 */
void nPlatformWatchdog::Arm(int milliseconds)
{
    InstallWatchdogSignal();
    {
        const std::lock_guard<std::mutex> lock(this->mutex);
        this->watched = pthread_self();
        this->armed = true;
        this->fired = false;
        this->work++;
        this->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        this->startTicks = BootTicksNow();
    }
    this->changed.notify_all();
}

/*
 * Disarm --
 *     Side effects: the work is over; the watchdog interrupts no more.
 */
void nPlatformWatchdog::Disarm()
{
    {
        const std::lock_guard<std::mutex> lock(this->mutex);
        this->armed = false;
    }
    this->changed.notify_all();
}

bool nPlatformWatchdog::Fired() const
{
    const std::lock_guard<std::mutex> lock(this->mutex);
    return this->fired;
}

/*
 * Watch --
 *     The watchdog's thread: sleeps until work is armed, then until its
 *     deadline; work still running then has its programs ended and the
 *     watched thread interrupted, again every RepeatMs until it is over.
 *     Ends when the watchdog is destroyed.
 */
void nPlatformWatchdog::Watch()
{
    // the signal is the watched thread's alone
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, Signal());
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    std::unique_lock<std::mutex> lock(this->mutex);
    while (!this->stopping)
    {
        if (!this->armed)
        {
            this->changed.wait(lock);
            continue;
        }
        const uint64_t current = this->work;
        const bool over = this->changed.wait_until(lock, this->deadline, [&] {
            return this->stopping || !this->armed || this->work != current;
        });
        if (over) continue;
        this->fired = true;
        this->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RepeatMs);
        const long long since = this->startTicks;
        lock.unlock();
        EndProgramsStartedSince(since);
        lock.lock();
        // interrupted only while the same work still runs
        if (this->armed && this->work == current) pthread_kill(this->watched, Signal());
    }
}
