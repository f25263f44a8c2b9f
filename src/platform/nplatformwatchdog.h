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
*/
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <thread>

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

private:
    /// the watchdog's thread
    void Watch();

    mutable std::mutex mutex;
    std::condition_variable changed;
    pthread_t watched;
    bool armed = false;
    bool fired = false;
    bool stopping = false;
    uint64_t work = 0;
    std::chrono::steady_clock::time_point deadline;
    /// the boot clock, in clock ticks, when the work began
    long long startTicks = 0;
    std::thread thread;
};
#endif
