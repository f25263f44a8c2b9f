#ifndef N_PLATFORMENDSIGNALS_H
#define N_PLATFORMENDSIGNALS_H
//------------------------------------------------------------------------------
/**
    @class nPlatformEndSignals
    @ingroup Platform

    The program's one handler of the signals that ask a process to end or
    would kill it unasked, installed at the start of the program and kept
    to its end.

    SIGTERM (the session ends), SIGINT, SIGHUP (the terminal or session
    hangs up), SIGQUIT, SIGXCPU (a CPU time limit reached), SIGPWR (the
    power fails) and SIGSYS (a system call refused) ask the program to
    end: Requested becomes true, which the window's event pump hands to
    the main loop as a quit event and the launcher reads, so that an
    ordinary frame saves and quits; the wake hooks run, so that a loop
    waiting for events sees the request. A main thread that has not ended
    GraceSeconds later (it is stuck in a frame or a console line) is ended
    through nPlatformAbruptEnd, which saves what the program's hook saves;
    so is one that gets a second of these signals while it ends. Signals
    that come while the abrupt end saves change nothing: a save is never
    cut. An end signal that was ignored when the program started (nohup,
    a background job) stays ignored.

    SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ (a write past a file size limit,
    which then fails on its own), SIGIO, SIGPROF, SIGVTALRM, SIGSTKFLT,
    SIGTRAP (a stray trap without a debugger; a debugger sees its traps
    first) and the real-time signals but the line watchdog's
    (nPlatformWatchdog::Signal) mean nothing to this program and would
    kill it without saving: they are ignored, with a line on standard
    error. They are caught rather than set to SIG_IGN so that a program
    started from here gets them back at their defaults; one that already
    has a handler (the watchdog's, a profiler's) keeps it.

    The handler itself only notes the signal and wakes a watcher thread
    of its own, which does the rest. SDL, which would put its own handler
    on SIGINT and SIGTERM where it finds none, is asked not to.
*/

class nPlatformEndSignals
{
public:
    /// the seconds the main thread has to end on its own after the first end signal
    static constexpr double GraceSeconds = 4.0;
    /// run on the watcher thread when an end signal comes; it must be safe from any thread
    using WakeHook = void (*)(void* data);

    /**
        Install the handlers and start the watcher thread, giving the main
        thread graceSeconds to end. Results: false when the watcher cannot
        start (the signals then keep their dispositions). Later calls do
        nothing and return true.
    */
    static bool Install(double graceSeconds = GraceSeconds);
    /// true when the handlers are installed
    static bool IsInstalled();
    /// true once an end signal came: the program is ending
    static bool Requested();
    /// a hook run (with its data) when an end signal comes; at most a few at once
    static bool AddWakeHook(WakeHook hook, void* data);
    /// remove a hook; when it returns the hook no longer runs
    static void RemoveWakeHook(WakeHook hook, void* data);
    /// the name of a signal ("SIGTERM", "SIGRTMIN+1"), "a signal" for others
    static const char* Name(int signal);
};
#endif
