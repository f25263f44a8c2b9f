//------------------------------------------------------------------------------
//  The program's abrupt end: the hook runs once with the reason, and the
//  process ends with exit code 1 whatever the hook does.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "platform/nplatformabruptend.h"

#include <cstdio>

namespace
{

void SaysSaved(const char* reason)
{
    fprintf(stderr, "saved after: %s\n", reason);
}

/// a hook that fails the same way again while it runs
void EndsAgain(const char* reason)
{
    fprintf(stderr, "saving after: %s\n", reason);
    nPlatformAbruptEnd::End("a second panic");
}

}  // namespace

TEST(PlatformAbruptEnd, TheHookRunsOnceWithTheReasonAndTheProcessEndsWithExitCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        nPlatformAbruptEnd::Hook hook;
        const char* said;
    } cases[] = {
        {nullptr, "^out of memory\n$"},
        {SaysSaved, "^saved after: out of memory\n$"},
        {EndsAgain, "^saving after: out of memory\na second panic\n$"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.said);
        EXPECT_EXIT(
            {
                nPlatformAbruptEnd::SetHook(c.hook);
                nPlatformAbruptEnd::End("out of memory");
            },
            ::testing::ExitedWithCode(1), c.said);
    }
    EXPECT_EQ(nPlatformAbruptEnd::GetHook(), nullptr);
}
