#ifndef N_PLATFORMSTACKGUARD_H
#define N_PLATFORMSTACKGUARD_H
//------------------------------------------------------------------------------
/**
    @class nPlatformStackGuard
    @ingroup Platform

    Catches an overflow of the main thread's stack, so that the process
    ends through nPlatformAbruptEnd (which saves what the program's hook
    saves) instead of dying on SIGSEGV. A library that recurses once per
    level of its input (Tcl's parser on nested brackets, its regular
    expression compiler on nested parentheses) has no bound of its own,
    and the input may be built at run time where no check sees it.

    The handler of SIGSEGV and SIGBUS runs on an alternate stack of its
    own. A fault of the main thread at the bottom of its stack is handed
    to a thread made for it at Install, which calls
    nPlatformAbruptEnd::End with Reason; the faulting thread waits, every
    signal blocked, until the process ends. Any other fault goes to what
    handled it before (a sanitizer's report), or to the default action
    (the process dies with a core), as if no guard were there.
*/

class nPlatformStackGuard
{
public:
    /// the bytes below the main thread's stack a fault may touch and still count as its overflow
    static constexpr unsigned long GuardBytes = 1024 * 1024;

    /**
        Guard the calling thread's stack (the program's main thread: call
        it before anything else). Results: false when the guard cannot be
        set up (the faults then keep their handlers). Later calls do
        nothing and return true.
    */
    static bool Install();
    /// the reason the abrupt end is given for an overflow
    static const char* Reason();
};
#endif
