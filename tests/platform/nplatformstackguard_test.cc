//------------------------------------------------------------------------------
//  The main thread's stack guard: an overflow ends the process through the
//  abrupt end with its reason; any other fault is left to what handled it
//  before.
//------------------------------------------------------------------------------
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/nplatformabruptend.h"
#include "platform/nplatformstackguard.h"

#include <cstdio>
#include <sys/mman.h>
#include <sys/wait.h>

namespace
{

/// deep enough for any stack; read at run time, so that no compiler sees a recursion without end
volatile int deepest = 1 << 30;

/*
 * Descend --
 *     Results: a sum over a recursion that uses a frame of its own per
 *     level, down to the given depth.
 */
int Descend(int depth)
{
    volatile char frame[512];
    frame[0] = (char)depth;
    if (depth >= deepest) return frame[0];
    return Descend(depth + 1) + frame[0];
}

void SaysSavedOnOverflow(const char* reason)
{
    fprintf(stderr, "saved after: %s\n", reason);
}

}  // namespace

TEST(PlatformStackGuard, AnOverflowOfTheMainThreadsStackEndsTheProcessThroughTheAbruptEndWithItsReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SaysSavedOnOverflow);
            if (!nPlatformStackGuard::Install()) _exit(2);
            fprintf(stderr, "%d\n", Descend(0));
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(std::string("saved after: ") + nPlatformStackGuard::Reason()));
}

TEST(PlatformStackGuard, AFaultThatIsNoOverflowIsLeftToWhatHandledItBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SaysSavedOnOverflow);
            if (!nPlatformStackGuard::Install()) _exit(2);
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
            _exit(3);
        },
        // the default action kills the process; a sanitizer's handler reports and ends it
        [](int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 3); },
        ::testing::Not(::testing::HasSubstr("saved after")));
}
