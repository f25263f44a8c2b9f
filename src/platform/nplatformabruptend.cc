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

/// one save at a time in the process; never destroyed, as hookGuard
pthread_mutex_t saveLock = PTHREAD_MUTEX_INITIALIZER;
/// this thread's saves begun and not yet ended (saveLock is held while above 0)
thread_local int saveDepth = 0;

/// some thread is in End
std::atomic<bool> ending{false};
/// the thread in End holds the program's guard: its hook will save, and no
/// other thread may change what it saves
std::atomic<bool> hookComing{false};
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
 * TakeSaveLock --
 *     Results: true when this thread holds the save lock now (a save
 *     another thread had begun is complete); false when that save took
 *     longer than the wait (its disk does not answer).
 */
bool TakeSaveLock()
{
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += nPlatformAbruptEnd::WaitSeconds;
    return pthread_mutex_timedlock(&saveLock, &until) == 0;
}

/*
 * WaitForTheEnd --
 *     Does not return: the calling thread waits, changing nothing, for
 *     the thread in End to end the process.
 */
[[noreturn]] void WaitForTheEnd()
{
    for (;;) pause();
}

/*
 * HookComesElsewhere --
 *     Results: true when another thread is in End and will run the hook.
 */
bool HookComesElsewhere()
{
    return hookComing.load() && !thisThreadEnds;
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
 *     the guard is free and a save another thread has begun is complete
 *     (not when either took longer than the wait, nor when this thread
 *     fails inside a save of its own); the hook gets WaitSeconds before
 *     the process ends without it. Without a hook, or when the hook
 *     itself fails the same way while it runs (a second panic, the
 *     display lost again), the reason goes to standard error alone.
 *     Another thread that ends while one is ending waits for that one.
 *     The process never ends in the middle of another thread's save that
 *     finishes within the wait. The standard streams are flushed and
 *     the process ends with exit code 1.
 */
void nPlatformAbruptEnd::End(const char* reason)
{
    const char* const text = reason ? reason : "";
    if (ending.exchange(true))
    {
        if (!thisThreadEnds)
        {
            // the thread already ending ends the process, after its hook
            WaitForTheEnd();
        }
        fprintf(stderr, "%s\n", text);
        Finish();
    }
    thisThreadEnds = true;
    // failing inside a save of its own, this thread has the saver half-way: the hook cannot save
    const bool ownSave = saveDepth > 0;
    const bool guarded = !ownSave && TakeGuard();
    hookComing = guarded;
    // a save another thread has begun is completed first, never raced or cut
    const bool saveFree = ownSave || TakeSaveLock();
    if (!ownSave && saveFree) saveDepth = 1;
    const Hook hook = (guarded && saveFree) ? installedHook.load() : nullptr;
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

/*
 * EnterSave --
 *     Side effects: the outermost save of this thread takes the save
 *     lock, waiting while another thread saves. While End on another
 *     thread is about to run the hook no save begins: this thread waits
 *     for the end instead (the hook saves).
 */
void nPlatformAbruptEnd::EnterSave()
{
    if (saveDepth > 0)
    {
        saveDepth++;
        return;
    }
    if (HookComesElsewhere()) WaitForTheEnd();
    pthread_mutex_lock(&saveLock);
    saveDepth = 1;
}

/*
 * LeaveSave --
 *     Side effects: the outermost save of this thread lets the next one
 *     run; when End on another thread will run the hook, this thread
 *     then waits for the end, so that it changes nothing the hook saves.
 *     Unbalanced calls do nothing.
 */
void nPlatformAbruptEnd::LeaveSave()
{
    if (saveDepth <= 0) return;
    if (--saveDepth > 0) return;
    pthread_mutex_unlock(&saveLock);
    if (HookComesElsewhere()) WaitForTheEnd();
}

bool nPlatformAbruptEnd::Saving()
{
    return saveDepth > 0;
}

nPlatformAbruptEnd::Guard::Guard()
{
    pthread_mutex_lock(&hookGuard);
}

nPlatformAbruptEnd::Guard::~Guard()
{
    pthread_mutex_unlock(&hookGuard);
}
