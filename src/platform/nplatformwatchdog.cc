//------------------------------------------------------------------------------
//  nplatformwatchdog.cc
//------------------------------------------------------------------------------
#include "platform/nplatformwatchdog.h"
#include "platform/nplatformabruptend.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <atomic>
#include <dirent.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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
/// the processes of the system by number
using ProcessTable = std::map<pid_t, ProcessEntry>;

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
 * ReadProcessTable --
 *     Results: every process /proc shows now, with its parent and start
 *     time; a process may be gone, or its number taken by another, by the
 *     time the caller looks.
 */
ProcessTable ReadProcessTable()
{
    ProcessTable processes;
    DIR* proc = opendir("/proc");
    if (!proc) return processes;
    while (const dirent* d = readdir(proc))
    {
        char* rest = nullptr;
        const long pid = strtol(d->d_name, &rest, 10);
        ProcessEntry entry = {};
        if (pid > 0 && rest && !*rest && ReadProcessEntry((pid_t)pid, entry)) processes[(pid_t)pid] = entry;
    }
    closedir(proc);
    return processes;
}

/// the process's forks so far: Tcl starts its programs with fork(), which runs the handler
std::atomic<uint64_t> forks{0};
/// the boot clock, in clock ticks, after the last fork: a child started then has that start time or an earlier one
std::atomic<long long> lastForkTicks{-1};

/*
 * CountForks --
 *     Side effects: once per process, every fork is counted and its time
 *     noted (in the parent).
 */
void CountForks()
{
    static const bool counting = pthread_atfork(nullptr,
                                                [] {
                                                    lastForkTicks = BootTicksNow();
                                                    forks.fetch_add(1, std::memory_order_relaxed);
                                                },
                                                nullptr) == 0;
    (void)counting;
}

/*
 * ChildrenStartedSince --
 *     Results: the children of this process in the table that started at
 *     or after the time (clock ticks since boot).
 */
std::vector<nPlatformWatchdog::Program> ChildrenStartedSince(const ProcessTable& table, long long startTicks)
{
    std::vector<nPlatformWatchdog::Program> children;
    const pid_t self = getpid();
    for (const auto& [pid, entry] : table)
    {
        if (entry.parent == self && entry.startTicks >= startTicks) children.push_back({pid, entry.startTicks});
    }
    return children;
}

/*
 * Without --
 *     Results: the programs but those of the list (the same number and
 *     start time).
 */
std::vector<nPlatformWatchdog::Program> Without(const std::vector<nPlatformWatchdog::Program>& programs,
                                                const std::vector<nPlatformWatchdog::Program>& list)
{
    std::vector<nPlatformWatchdog::Program> rest;
    for (const auto& p : programs)
    {
        bool listed = false;
        for (const auto& l : list) listed = listed || (l.pid == p.pid && l.startTicks == p.startTicks);
        if (!listed) rest.push_back(p);
    }
    return rest;
}

/*
 * IsStillOurs --
 *     Results: whether the program still runs as this process's child
 *     with the start time noted (its number not taken by another since).
 */
bool IsStillOurs(const ProcessTable& table, const nPlatformWatchdog::Program& program)
{
    const auto found = table.find(program.pid);
    return found != table.end() && found->second.parent == getpid() && found->second.startTicks == program.startTicks;
}

/// what the watched thread waits for in the system
struct BlockedCall
{
    /// the child a wait names; 0 for none
    pid_t child = 0;
    /// the descriptor a read or write names; -1 for none
    int fd = -1;
};

/*
 * ReadBlockedCall --
 *     Results: the child or the descriptor the thread's system call waits
 *     on, as /proc shows its call and first arguments; neither when it
 *     runs, or waits in another call.
 */
BlockedCall ReadBlockedCall(pid_t thread)
{
    BlockedCall call;
    char path[64];
    snprintf(path, sizeof(path), "/proc/self/task/%d/syscall", (int)thread);
    FILE* f = fopen(path, "r");
    if (!f) return call;
    long number = -1;
    unsigned long long arg0 = 0;
    unsigned long long arg1 = 0;
    const int read = fscanf(f, "%ld %llx %llx", &number, &arg0, &arg1);
    fclose(f);
    if (read != 3) return call;
    switch (number)
    {
        case SYS_wait4:
            if ((long long)arg0 > 0) call.child = (pid_t)arg0;
            break;
        case SYS_waitid:
            if (arg0 == P_PID) call.child = (pid_t)arg1;
            break;
        case SYS_read:
        case SYS_write:
        case SYS_readv:
        case SYS_writev:
        case SYS_pread64:
        case SYS_pwrite64: call.fd = (int)arg0; break;
        default: break;
    }
    return call;
}

/*
 * HoldsFile --
 *     Results: whether one of the process's descriptors is the file (a
 *     pipe's device and inode).
 */
bool HoldsFile(pid_t pid, const struct stat& file)
{
    char dirPath[64];
    snprintf(dirPath, sizeof(dirPath), "/proc/%d/fd", (int)pid);
    DIR* dir = opendir(dirPath);
    if (!dir) return false;
    bool holds = false;
    while (const dirent* d = readdir(dir))
    {
        if (d->d_name[0] == '.') continue;
        const std::string path = std::string(dirPath) + "/" + d->d_name;
        struct stat st = {};
        if (stat(path.c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
        {
            holds = true;
            break;
        }
    }
    closedir(dir);
    return holds;
}

/*
 * Below --
 *     Results: the roots and every process below them in the table,
 *     however deep.
 */
std::set<pid_t> Below(const ProcessTable& table, const std::vector<nPlatformWatchdog::Program>& roots)
{
    std::set<pid_t> all;
    for (const auto& r : roots) all.insert(r.pid);
    for (bool grew = true; grew;)
    {
        grew = false;
        for (const auto& [pid, entry] : table)
        {
            if (all.count(entry.parent) && all.insert(pid).second) grew = true;
        }
    }
    return all;
}

/*
 * WaitedOn --
 *     Results: the earlier programs (still this process's children) that
 *     the blocked call waits on: the child a wait names, or those that
 *     hold (they or a process below them) the pipe a read or write names.
 */
std::vector<nPlatformWatchdog::Program> WaitedOn(const ProcessTable& table, const BlockedCall& call,
                                                 const std::vector<nPlatformWatchdog::Program>& earlier)
{
    std::vector<nPlatformWatchdog::Program> waited;
    struct stat pipe = {};
    bool isPipe = false;
    if (call.fd >= 0)
    {
        char path[64];
        snprintf(path, sizeof(path), "/proc/self/fd/%d", call.fd);
        isPipe = stat(path, &pipe) == 0 && S_ISFIFO(pipe.st_mode);
    }
    for (const auto& program : earlier)
    {
        if (!IsStillOurs(table, program)) continue;
        bool waits = call.child == program.pid;
        if (!waits && isPipe)
        {
            for (const pid_t pid : Below(table, {program}))
            {
                if (HoldsFile(pid, pipe))
                {
                    waits = true;
                    break;
                }
            }
        }
        if (waits) waited.push_back(program);
    }
    return waited;
}

/*
 * OpenPidfd --
 *     Results: a descriptor that names the process for as long as it is
 *     open, or -1 when it is gone. (The C library's own wrapper lacks C
 *     linkage in its header here, so the call is made directly.)
 */
int OpenPidfd(pid_t pid)
{
    return (int)syscall(SYS_pidfd_open, pid, 0);
}

/*
 * KillThroughPidfd --
 *     Side effects: SIGKILL to the process the descriptor names, when it
 *     still runs.
 */
void KillThroughPidfd(int pidfd)
{
    syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
}

/*
 * KillAll --
 *     Side effects: each process of the set, as the table shows it, is
 *     killed (SIGKILL: a program that waits for ever may ignore anything
 *     else) through a pidfd, and only when, with the pidfd open, it still
 *     has the parent and start time the table shows: a process that ended
 *     and whose number another took is left alone. All are checked before
 *     the first is killed, since a killed parent's children get another.
 *     Their parents reap them as usual.
 */
void KillAll(const ProcessTable& table, const std::set<pid_t>& doomed)
{
    std::vector<int> pidfds;
    for (const pid_t pid : doomed)
    {
        const auto known = table.find(pid);
        if (known == table.end()) continue;
        const int fd = OpenPidfd(pid);
        if (fd < 0) continue;
        ProcessEntry now = {};
        if (ReadProcessEntry(pid, now) && now.parent == known->second.parent &&
            now.startTicks == known->second.startTicks)
        {
            pidfds.push_back(fd);
        }
        else
        {
            close(fd);
        }
    }
    for (const int fd : pidfds)
    {
        KillThroughPidfd(fd);
        close(fd);
    }
}

/// the earlier programs kept at most: the oldest are forgotten first
constexpr size_t MaxEarlierPrograms = 256;

}  // namespace

int nPlatformWatchdog::Signal()
{
    return SIGRTMIN + 3;
}

/*
 * nPlatformWatchdog --
 *     Side effects: the signal's handler (once per process); the calling
 *     thread, watched until another arms, lets the signal through; forks
 *     are counted from now on; the watchdog's thread starts.
 */
nPlatformWatchdog::nPlatformWatchdog() :
    watched(pthread_self())
{
    InstallWatchdogSignal();
    CountForks();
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
    // a start time counts whole clock ticks: children forked in the tick
    // the work begins in, but before it, are not the work's
    const long long now = BootTicksNow();
    std::vector<Program> before;
    if (lastForkTicks >= now) before = ChildrenStartedSince(ReadProcessTable(), now);
    {
        const std::lock_guard<std::mutex> lock(this->mutex);
        this->watched = pthread_self();
        this->watchedThread = gettid();
        this->armed = true;
        this->fired = false;
        this->work++;
        this->limitMs = milliseconds;
        this->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        this->limitEnd = this->deadline;
        this->startTicks = now;
        this->startedBeforeArm = std::move(before);
        this->forksAtArm = forks.load(std::memory_order_relaxed);
    }
    this->changed.notify_all();
}

/*
 * Disarm --
 *     Side effects: the work is over; the watchdog interrupts no more.
 *     When the process forked during the work, the children it started
 *     that still run are noted among the earlier programs (those gone
 *     are forgotten).
 */
void nPlatformWatchdog::Disarm()
{
    long long since = 0;
    bool forked = false;
    std::vector<Program> before;
    {
        const std::lock_guard<std::mutex> lock(this->mutex);
        this->armed = false;
        since = this->startTicks;
        before = this->startedBeforeArm;
        forked = forks.load(std::memory_order_relaxed) != this->forksAtArm;
    }
    this->changed.notify_all();
    if (!forked) return;
    const ProcessTable table = ReadProcessTable();
    const std::vector<Program> started = Without(ChildrenStartedSince(table, since), before);
    const std::lock_guard<std::mutex> lock(this->mutex);
    std::vector<Program> kept;
    for (const Program& p : this->earlierPrograms)
    {
        if (IsStillOurs(table, p)) kept.push_back(p);
    }
    for (const Program& p : started)
    {
        if (kept.size() == MaxEarlierPrograms) kept.erase(kept.begin());
        kept.push_back(p);
    }
    this->earlierPrograms = std::move(kept);
}

bool nPlatformWatchdog::Fired() const
{
    const std::lock_guard<std::mutex> lock(this->mutex);
    return this->fired;
}

/*
 * EndPrograms --
 *     Side effects: the programs started since the time (clock ticks
 *     since boot), the earlier programs the thread waits on in the
 *     system, and every process below them are killed (KillAll).
 */
void nPlatformWatchdog::EndPrograms(long long since, pid_t waiting)
{
    std::vector<Program> earlier;
    std::vector<Program> before;
    {
        const std::lock_guard<std::mutex> lock(this->mutex);
        earlier = this->earlierPrograms;
        before = this->startedBeforeArm;
    }
    const ProcessTable table = ReadProcessTable();
    std::vector<Program> roots = Without(ChildrenStartedSince(table, since), before);
    for (const Program& p : WaitedOn(table, ReadBlockedCall(waiting), earlier)) roots.push_back(p);
    KillAll(table, Below(table, roots));
}

/*
 * OverdueReason --
 *     Results: the reason the process ends with when work could not be
 *     cut; the caller holds the mutex.
 */
std::string nPlatformWatchdog::OverdueReason() const
{
    return "a script ran " + std::to_string(OverdueSeconds) + " seconds past its time limit of " +
           std::to_string(this->limitMs) + " ms and could not be stopped";
}

/*
 * Watch --
 *     The watchdog's thread: sleeps until work is armed, then until its
 *     deadline; work still running then has its programs ended and the
 *     watched thread interrupted, again every RepeatMs until it is over.
 *     Work still running OverdueSeconds past its limit ends the process
 *     (nPlatformAbruptEnd::End). Ends when the watchdog is destroyed.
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
        const auto now = std::chrono::steady_clock::now();
        if (now >= this->limitEnd + std::chrono::seconds(OverdueSeconds))
        {
            const std::string reason = this->OverdueReason();
            lock.unlock();
            nPlatformAbruptEnd::End(reason.c_str());
        }
        this->fired = true;
        this->deadline = now + std::chrono::milliseconds(RepeatMs);
        const long long since = this->startTicks;
        const pid_t waiting = this->watchedThread;
        lock.unlock();
        this->EndPrograms(since, waiting);
        lock.lock();
        // interrupted only while the same work still runs
        if (this->armed && this->work == current) pthread_kill(this->watched, Signal());
    }
}
