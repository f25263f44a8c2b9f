//------------------------------------------------------------------------------
//  The program's abrupt end: the hook runs once with the reason, and the
//  process ends with exit code 1 whatever the hook does. Saves run one at
//  a time: the abrupt end lets a save another thread has begun finish
//  before its hook saves, and no save runs beside the hook's. The end
//  lives for the rest of a process, so each case runs in a child.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "platform/nplatformabruptend.h"

#include <atomic>
#include <cstdio>
#include <pthread.h>
#include <unistd.h>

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

/// the hook saves: its save must run alone, and says so when it is done
void SavesAlone(const char* reason)
{
    nPlatformAbruptEnd::SaveGuard saving;
    fprintf(stderr, "the hook saves after: %s\n", reason);
}

void* EndsWithReason(void* reason)
{
    nPlatformAbruptEnd::End(static_cast<const char*>(reason));
}

/// End on a thread of its own, as the signal watcher runs it
void EndOnAnotherThread(const char* reason)
{
    pthread_t t;
    pthread_create(&t, nullptr, EndsWithReason, const_cast<char*>(reason));
    pthread_detach(t);
}

std::atomic<bool> hookRuns{false};

/// a hook that takes its time, so that another thread can try to save meanwhile
void SavesSlowly(const char*)
{
    nPlatformAbruptEnd::SaveGuard saving;
    hookRuns = true;
    usleep(300000);
    fprintf(stderr, "the hook saved\n");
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

TEST(PlatformAbruptEnd, ASaveAnotherThreadHasBegunIsFinishedBeforeTheHookSaves)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SavesAlone);
            nPlatformAbruptEnd::EnterSave();
            EndOnAnotherThread("SIGINT");
            // the save takes its time; the hook must not run beside it
            usleep(300000);
            fprintf(stderr, "the main thread's save is whole\n");
            nPlatformAbruptEnd::LeaveSave();
            // the main thread waits for the end here: nothing after this runs
            fprintf(stderr, "the main thread went on\n");
            _exit(3);
        },
        ::testing::ExitedWithCode(1), "^the main thread's save is whole\nthe hook saves after: SIGINT\n$");
}

TEST(PlatformAbruptEnd, NoSaveBeginsWhileTheHookSaves)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SavesSlowly);
            EndOnAnotherThread("SIGTERM");
            while (!hookRuns) usleep(1000);
            nPlatformAbruptEnd::SaveGuard saving;
            fprintf(stderr, "the main thread saved beside the hook\n");
            _exit(3);
        },
        ::testing::ExitedWithCode(1), "^the hook saved\n$");
}

TEST(PlatformAbruptEnd, AFailureInsideAThreadsOwnSaveEndsWithoutTheHook)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SavesAlone);
            nPlatformAbruptEnd::EnterSave();
            nPlatformAbruptEnd::EnterSave();
            nPlatformAbruptEnd::LeaveSave();
            if (!nPlatformAbruptEnd::Saving()) _exit(3);
            nPlatformAbruptEnd::End("out of memory");
        },
        ::testing::ExitedWithCode(1), "^out of memory\n$");
}

TEST(PlatformAbruptEnd, ASaveThatNeverFinishesHoldsTheEndOnlyForTheWait)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            nPlatformAbruptEnd::SetHook(SavesAlone);
            nPlatformAbruptEnd::EnterSave();
            EndOnAnotherThread("SIGTERM");
            // a disk that does not answer
            for (;;) pause();
        },
        ::testing::ExitedWithCode(1), "^SIGTERM\n$");
}

TEST(PlatformAbruptEnd, SavesNestOnOneThreadAndTheOutermostEndsTheSave)
{
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    {
        nPlatformAbruptEnd::SaveGuard outer;
        {
            nPlatformAbruptEnd::SaveGuard inner;
            EXPECT_TRUE(nPlatformAbruptEnd::Saving());
        }
        EXPECT_TRUE(nPlatformAbruptEnd::Saving());
    }
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    // an unbalanced end does nothing
    nPlatformAbruptEnd::LeaveSave();
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    // another thread may save now
    pthread_t t;
    bool saved = false;
    pthread_create(
        &t, nullptr,
        [](void* flag) -> void* {
            nPlatformAbruptEnd::SaveGuard saving;
            *static_cast<bool*>(flag) = true;
            return nullptr;
        },
        &saved);
    pthread_join(t, nullptr);
    EXPECT_TRUE(saved);
}
