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

    Saves of the user's files run one at a time in the process: every
    save (and every use of what a save uses) is inside EnterSave and
    LeaveSave, or a SaveGuard. End waits a while for a save another thread
    has begun to finish before it runs the hook or ends the process, so
    a save in progress is completed, never raced or cut; the hook's own
    saves then run alone. A thread that finishes a save while End runs
    the hook on another thread, or that begins one then, waits there for
    the process to end, changing nothing the hook saves.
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

    /// begin a save; waits while another thread saves (the same thread may nest saves)
    static void EnterSave();
    /// end the save begun last; the outermost one lets the next save run
    static void LeaveSave();
    /// true while this thread is inside a save
    static bool Saving();

    /// a save for the length of a scope (EnterSave, LeaveSave)
    class SaveGuard
    {
    public:
        SaveGuard() { EnterSave(); }
        ~SaveGuard() { LeaveSave(); }
        SaveGuard(const SaveGuard&) = delete;
        SaveGuard& operator=(const SaveGuard&) = delete;
    };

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
