//------------------------------------------------------------------------------
//  nplatformabruptend.cc
//------------------------------------------------------------------------------
#include "platform/nplatformabruptend.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace
{

/// the program's hook; read where the process fails, which may be any thread
std::atomic<nPlatformAbruptEnd::Hook> installedHook{nullptr};

/// held while the program takes apart what the hook uses; never destroyed,
/// so that an End racing the program's own exit still finds it
pthread_mutex_t hookGuard = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

/// some thread is in End
std::atomic<bool> ending{false};
/// this thread is the one in End (a failure inside the hook comes back here)
thread_local bool thisThreadEnds = false;

/*
 * TakeGuard --
 *     Results: true when this thread holds the guard now; false when
 *     another held it for longer than the wait (it is then stuck while
 *     taking the hook's world apart, and the hook must not run).
 */
bool TakeGuard()
{
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += nPlatformAbruptEnd::WaitSeconds;
    return pthread_mutex_timedlock(&hookGuard, &until) == 0;
}

/*
 * EndIfHookHangs --
 *     The body of a thread that ends the process when the hook has not
 *     finished in its time (it waits on a lock a stuck thread holds, or
 *     on a disk that does not answer).
 */
void* EndIfHookHangs(void*)
{
    struct timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += nPlatformAbruptEnd::WaitSeconds;
    // a signal handled on this thread cuts a sleep short; the time does not change
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0)
    {
    }
    static const char said[] = "the program's last work did not finish; it ends without it\n";
    if (write(STDERR_FILENO, said, sizeof(said) - 1) < 0) _exit(1);
    _exit(1);
}

/*
 * StartHookTimer --
 *     Side effects: a detached thread that ends the process after the
 *     hook's time; nothing when no thread can be made.
 */
void StartHookTimer()
{
    pthread_t timer;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // without the thread the hook runs unguarded: still better than not saving
    (void)pthread_create(&timer, &attr, EndIfHookHangs, nullptr);
    pthread_attr_destroy(&attr);
}

/*
 * Finish --
 *     Results: does not return. Side effects: the streams flushed, _exit(1).
 */
[[noreturn]] void Finish()
{
    fflush(stdout);
    fflush(stderr);
    _exit(1);
}

}  // namespace

void nPlatformAbruptEnd::SetHook(Hook hook)
{
    installedHook = hook;
}

nPlatformAbruptEnd::Hook nPlatformAbruptEnd::GetHook()
{
    return installedHook;
}

/*
 * End --
 *     Results: does not return.
 *     Side effects: the hook runs with the reason, on this thread, once
 *     the guard is free (not when a thread held it beyond the wait); the
 *     hook gets WaitSeconds before the process ends without it. Without
 *     a hook, or when the hook itself fails the same way while it runs
 *     (a second panic, the display lost again), the reason goes to
 *     standard error alone. Another thread that ends while one is ending
 *     waits for that one. The standard streams are flushed and the
 *     process ends with exit code 1.
 */
void nPlatformAbruptEnd::End(const char* reason)
{
    const char* const text = reason ? reason : "";
    if (ending.exchange(true))
    {
        if (!thisThreadEnds)
        {
            // the thread already ending ends the process, after its hook
            for (;;) pause();
        }
        fprintf(stderr, "%s\n", text);
        Finish();
    }
    thisThreadEnds = true;
    const Hook hook = TakeGuard() ? installedHook.load() : nullptr;
    if (hook)
    {
        StartHookTimer();
        hook(text);
    }
    else
    {
        fprintf(stderr, "%s\n", text);
    }
    Finish();
}

nPlatformAbruptEnd::Guard::Guard()
{
    pthread_mutex_lock(&hookGuard);
}

nPlatformAbruptEnd::Guard::~Guard()
{
    pthread_mutex_unlock(&hookGuard);
}
