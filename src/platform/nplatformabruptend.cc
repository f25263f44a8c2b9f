//------------------------------------------------------------------------------
//  nplatformabruptend.cc
//------------------------------------------------------------------------------
#include "platform/nplatformabruptend.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace
{

/// the program's hook; read where the process fails, which may be any thread
std::atomic<nPlatformAbruptEnd::Hook> installedHook{nullptr};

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
 *     Side effects: the hook runs with the reason; without one, or when
 *     the hook itself fails the same way while it runs (a second panic,
 *     the display lost again), the reason goes to standard error alone.
 *     The standard streams are flushed and the process ends with exit
 *     code 1.
 */
void nPlatformAbruptEnd::End(const char* reason)
{
    static std::atomic<bool> ending{false};
    const Hook hook = ending.exchange(true) ? nullptr : installedHook.load();
    if (hook)
    {
        hook(reason ? reason : "");
    }
    else
    {
        fprintf(stderr, "%s\n", reason ? reason : "");
    }
    fflush(stdout);
    fflush(stderr);
    _exit(1);
}
