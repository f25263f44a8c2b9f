#ifndef N_PLATFORMWATCHDOG_H
#define N_PLATFORMWATCHDOG_H
//------------------------------------------------------------------------------
/**
    @class nPlatformWatchdog
    @ingroup Platform

    Watches a thread while it does work with a time limit (Arm ...
    Disarm). A script interpreter checks its limit only
    between commands; a command that waits in the system (a read from a
    socket nobody writes, the open of a FIFO, a program that never ends)
    would never get there. Once the work runs past its limit, the watchdog
    ends the programs started since Arm (with every process below them)
    and interrupts the thread's system call with Signal(), whose handler
    does nothing and is installed without SA_RESTART, so that the call
    fails with EINTR; it does so again every RepeatMs until Disarm, since
    the first signal may come just before the call.

    A call Tcl resumes after EINTR may wait on a program an earlier piece
    of work started (the close of a pipe, which waits for its program, or
    a read from it): the programs started while work ran are noted at
    Disarm (only when the process forked meanwhile), and those the thread
    is found waiting on (the child a wait names, the ones holding the pipe
    a read or write names) are killed as well. Every process is signalled
    through a pidfd opened before its parent and start time are checked
    again, so that a number reused meanwhile is never signalled.

    Work still running OverdueSeconds past its limit cannot be cut (a
    command of the interpreter that runs long in C, a read Tcl resumes on
    a terminal): the process then ends through nPlatformAbruptEnd, which
    saves what the program's hook saves, with the reason.
*/
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class nPlatformWatchdog
{
public:
    /// starts the watchdog's thread
    nPlatformWatchdog();
    /// stops the watchdog's thread
    ~nPlatformWatchdog();
    nPlatformWatchdog(const nPlatformWatchdog&) = delete;
    nPlatformWatchdog& operator=(const nPlatformWatchdog&) = delete;

    /// the calling thread's work from now on must be over within so many milliseconds
    void Arm(int milliseconds);
    /// the work is over
    void Disarm();
    /// whether the work since the last Arm ran past its limit
    bool Fired() const;

    /// the signal that interrupts the watched thread: SIGRTMIN + 3
    static int Signal();
    /// how often the watchdog interrupts again, in milliseconds, until Disarm
    static constexpr int RepeatMs = 100;
    /// the seconds work may run past its limit before the process ends
    static constexpr int OverdueSeconds = 5;

    /// a process work started: its number and its start time (clock ticks since boot)
    struct Program
    {
        pid_t pid;
        long long startTicks;
    };

private:
    /// the watchdog's thread
    void Watch();
    /// kill the work's programs, those it waits on among earlier work's, and all below them
    void EndPrograms(long long since, pid_t thread);
    /// the reason the process ends when work ran past its limit and OverdueSeconds
    std::string OverdueReason() const;

    mutable std::mutex mutex;
    std::condition_variable changed;
    pthread_t watched;
    bool armed = false;
    bool fired = false;
    bool stopping = false;
    uint64_t work = 0;
    std::chrono::steady_clock::time_point deadline;
    /// when the work's limit ran out; the process ends OverdueSeconds later
    std::chrono::steady_clock::time_point limitEnd;
    int limitMs = 0;
    /// the watched thread's number
    pid_t watchedThread = 0;
    /// the process's forks when the work began
    uint64_t forksAtArm = 0;
    /// children started in the clock tick the work began in, before it
    std::vector<Program> startedBeforeArm;
    /// programs earlier work started that may still run (guarded by mutex)
    std::vector<Program> earlierPrograms;
    /// the boot clock, in clock ticks, when the work began
    long long startTicks = 0;
    std::thread thread;
};
#endif
