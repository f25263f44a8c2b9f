#ifndef N_PLATFORMABRUPTEND_H
#define N_PLATFORMABRUPTEND_H
//------------------------------------------------------------------------------
/**
    @class nPlatformAbruptEnd
    @ingroup Platform

    The way out of a process that cannot go on and cannot return to where
    it failed: a library that gives up (Tcl's panic), a lost display
    (Xlib's I/O error), or a program that did not end when a signal asked
    it to (nPlatformEndSignals). The program above installs a hook that
    does what must not be lost (save the user's work, log why); End runs
    it once and ends the process with exit code 1, running no destructors
    and no exit handlers of a program stopped in the middle of its work.

    End may run on another thread than the one that is stuck. The program
    holds a Guard while it takes apart what its hook uses; End waits a
    while for the guard before it runs the hook, and gives the hook a few
    seconds: a hook that hangs does not keep the process alive.
*/

class nPlatformAbruptEnd
{
public:
    /// what the program must still do before it ends; it gets the reason and may return
    using Hook = void (*)(const char* reason);
    /// the seconds End waits for a guard, and the seconds it gives the hook
    static constexpr int WaitSeconds = 3;

    /// the hook End runs; null for none
    static void SetHook(Hook hook);
    /// the hook installed now, null for none
    static Hook GetHook();
    /// run the hook with the reason (once: a failure inside it ends at once), then _exit(1)
    [[noreturn]] static void End(const char* reason);

    /// held while the program takes apart what the hook uses; the same thread may hold it again
    class Guard
    {
    public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };
};
#endif
