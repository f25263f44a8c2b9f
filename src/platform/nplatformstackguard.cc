//------------------------------------------------------------------------------
//  nplatformstackguard.cc
//------------------------------------------------------------------------------
#include "platform/nplatformstackguard.h"
#include "platform/nplatformabruptend.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{

/// the alternate stack the handler runs on: room for a sanitizer's handler it may pass a fault to
const size_t FaultStackSize = 256 * 1024;
/// a fault this far above the stack's lowest address still counts (the limit is known to a page or so)
const uintptr_t AboveBottomBytes = 64 * 1024;

/// the guarded thread's number and the lowest address of its stack, set once by Install
pid_t guardedThread = 0;
uintptr_t stackBottom = 0;
/// posted by the handler (async-signal-safe), waited on by the ender; never destroyed
sem_t overflowed;
/// the first overflow is handed over; any later fault of it waits as well
std::atomic<bool> handedOver{false};
std::atomic<bool> guardInstalled{false};
/// what handled the faults before Install
struct sigaction previousSegv;
struct sigaction previousBus;

/*
 * IsOverflow --
 *     Results: whether a fault at the address, on the calling thread, is
 *     the guarded thread running past the bottom of its stack.
 */
bool IsOverflow(const void* address)
{
    if (gettid() != guardedThread) return false;
    const uintptr_t a = (uintptr_t)address;
    return a < stackBottom + AboveBottomBytes && a + nPlatformStackGuard::GuardBytes >= stackBottom;
}

/*
 * PassOn --
 *     Gives a fault that is no overflow to what handled it before: its
 *     handler, or the default action, which the faulting instruction
 *     meets again once this handler returns.
 */
void PassOn(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& previous = signal == SIGBUS ? previousBus : previousSegv;
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction)
    {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
    {
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
}

/*
 * OnFault --
 *     The handler of SIGSEGV and SIGBUS, on the alternate stack with every
 *     signal blocked: an overflow of the guarded stack wakes the ender and
 *     waits for the end of the process (only async-signal-safe calls);
 *     anything else is passed on.
 */
void OnFault(int signal, siginfo_t* info, void* context)
{
    if (IsOverflow(info->si_addr))
    {
        if (!handedOver.exchange(true)) sem_post(&overflowed);
        for (;;) pause();
    }
    const int savedErrno = errno;
    PassOn(signal, info, context);
    errno = savedErrno;
}

/*
 * EndOnOverflow --
 *     The ender thread: waits for an overflow, then ends the process
 *     through the abrupt end (the program's hook saves on this thread).
 */
void EndOnOverflow()
{
    while (sem_wait(&overflowed) != 0)
    {
    }
    nPlatformAbruptEnd::End(nPlatformStackGuard::Reason());
}

/*
 * StartEnder --
 *     Results: true when the ender thread runs. It starts with every
 *     signal blocked, so that none is handled on it.
 */
bool StartEnder()
{
    if (sem_init(&overflowed, 0, 0) != 0) return false;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = true;
    try
    {
        std::thread(EndOnOverflow).detach();
    }
    catch (const std::system_error&)
    {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

/*
 * FindStackBottom --
 *     Results: false when the calling thread's stack is unknown; else its
 *     lowest address (for the main thread, where the stack's size limit
 *     lets it grow to).
 */
bool FindStackBottom(uintptr_t& bottom)
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* address = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &address, &size) == 0;
    pthread_attr_destroy(&attr);
    bottom = (uintptr_t)address;
    return known && bottom > nPlatformStackGuard::GuardBytes;
}

/*
 * UseFaultStack --
 *     Results: false when no alternate stack can be had. Side effects: the
 *     calling thread's signals are handled on a stack of their own (kept
 *     for the rest of the process), where the overflowed stack has no room.
 */
bool UseFaultStack()
{
    void* memory = mmap(nullptr, FaultStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    stack_t stack = {};
    stack.ss_sp = memory;
    stack.ss_size = FaultStackSize;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) == 0) return true;
    munmap(memory, FaultStackSize);
    return false;
}

}  // namespace

/*
 * Install --
 *     Results: true when the guard holds (now or from before).
 *     Side effects: the calling thread's stack is guarded and its signals
 *     run on an alternate stack; the ender thread runs for the rest of the
 *     process; the handler is on SIGSEGV and SIGBUS.
 */
bool nPlatformStackGuard::Install()
{
    if (guardInstalled) return true;
    uintptr_t bottom = 0;
    if (!FindStackBottom(bottom) || !UseFaultStack() || !StartEnder()) return false;
    stackBottom = bottom;
    guardedThread = gettid();
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    if (sigaction(SIGSEGV, &action, &previousSegv) != 0) return false;
    if (sigaction(SIGBUS, &action, &previousBus) != 0)
    {
        sigaction(SIGSEGV, &previousSegv, nullptr);
        return false;
    }
    guardInstalled = true;
    return true;
}

const char* nPlatformStackGuard::Reason()
{
    return "its stack overflowed (a script or line nested too deeply)";
}
