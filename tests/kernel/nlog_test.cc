//------------------------------------------------------------------------------
//  Assertions, output functions, the line buffer and the string helpers.
//------------------------------------------------------------------------------
#include "kernelfixture.h"

#include "kernel/nlinebuffer.h"
#include "kernel/nloghandler.h"
#include "kernel/nmemory.h"

#include <cmath>
#include <functional>
#include <csignal>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include <sys/time.h>

namespace
{

/// the completed lines and the tail line of a buffer, oldest first
std::vector<std::string> Lines(const nLineBuffer& lb)
{
    // Starts at the head and steps forward modulo N_NUM_LINES so the walk wraps past the last
    // slot. It stops only after pushing the tail line, so the unfinished tail is always the last
    // entry, and a buffer whose head equals its tail yields that one line.
    std::vector<std::string> lines;
    for (int i = lb.GetHeadLine();; i = (i + 1) % N_NUM_LINES)
    {
        lines.push_back(lb.GetLine(i));
        if (i == lb.GetTailLine()) break;
    }
    return lines;
}

}  // namespace

// The expected vectors trace the splitting rules. 79 'x' fill a line, so the newline ends an empty
// line after it. 200 'y' split as 79 + 79 + 42. A carriage return restarts the line, so
// "abc\rde\n" keeps only "de".
TEST(LineBuffer, SplitsTextIntoLines)
{
    struct Case
    {
        std::vector<std::string> puts;
        std::vector<std::string> lines;  // completed lines then the tail line
    } cases[] = {
        {{"abc"}, {"abc"}},
        {{"abc", "def\n"}, {"abcdef", ""}},
        {{std::string(79, 'x') + "\n"}, {std::string(79, 'x'), "", ""}},
        {{std::string(200, 'y')}, {std::string(79, 'y'), std::string(79, 'y'), std::string(42, 'y')}},
        {{"abc\rde\n"}, {"de", ""}},
        {{"one\ntwo\n"}, {"one", "two", ""}},
    };
    for (const Case& c : cases)
    {
        nLineBuffer lb;
        for (const std::string& p : c.puts) lb.Put(p.c_str());
        // The first piece of text labels a failing case.
        EXPECT_EQ(Lines(lb), c.lines) << c.puts[0];
    }
}

// 300 completed lines plus the empty tail make 301 entries. Of these, only N_NUM_LINES survive, so
// with 256 slots the oldest kept line is 301 - 256 = 45.
TEST(LineBuffer, RingKeepsAtMost256Lines)
{
    nLineBuffer lb;
    for (int i = 0; i < 300; i++)
    {
        lb.Put((std::to_string(i) + "\n").c_str());
    }
    // A full ring leaves no gap, so the slot after the tail wraps round to the head.
    EXPECT_EQ((lb.GetTailLine() + 1) % N_NUM_LINES, lb.GetHeadLine());
    EXPECT_STREQ(lb.GetLine(lb.GetHeadLine()), "45");
    // N_NUM_LINES is one past the last valid index, so GetLine stops on its range assertion.
    EXPECT_FATAL(lb.GetLine(N_NUM_LINES), ASSERTION_TEXT("l < N_NUM_LINES"));
}

// n_printf and n_message both go to stdout and into the handler's line buffer.
TEST_F(KernelTest, DefaultHandlerPrintsAndKeepsLines)
{
    testing::internal::CaptureStdout();
    n_printf("%s-%d\n", "value", 42);
    n_message("%s\n", "message");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "value-42\nmessage\n");
    nLineBuffer* lb = ks->GetLogHandler()->GetLineBuffer();
    ASSERT_NE(lb, nullptr);
    const int tail = lb->GetTailLine();
    // The tail is the empty line that follows "message\n", so "message" sits one slot back and
    // "value-42" two back. Adding N_NUM_LINES keeps the index non-negative when the tail is slot
    // 0.
    EXPECT_STREQ(lb->GetLine((tail + N_NUM_LINES - 1) % N_NUM_LINES), "message");
    EXPECT_STREQ(lb->GetLine((tail + N_NUM_LINES - 2) % N_NUM_LINES), "value-42");
}

// 3000 characters go out once through "%s" and once as the format itself, which has no
// conversions, so the extra 0 is unused. Both must print in full: 2 × 3000 = 6000 characters.
TEST_F(KernelTest, LongFormatsDoNotStopTheProgram)
{
    std::string big(3000, 'z');
    testing::internal::CaptureStdout();
    n_printf("%s", big.c_str());
    n_printf(big.c_str(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), 6000u);
}

// Every line is "threadT lineNNN": 7 + 1 + 4 + 3 = 15 characters. Text interleaved from two
// threads would give a stored line of another length.
TEST_F(KernelTest, LinesFromSeveralThreadsStayWhole)
{
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; i++) n_printf("thread%d line%03d\n", t, i);
        });
    }
    for (std::thread& th : threads) th.join();
    // The output is only discarded here, which ends the capture. The check reads the line buffer
    // instead.
    testing::internal::GetCapturedStdout();
    nLineBuffer* lb = ks->GetLogHandler()->GetLineBuffer();
    // 4 × 200 = 800 lines are more than the 256 slots of the ring test, so every slot except the
    // partial tail holds a line written by some thread.
    for (int i = 0; i < N_NUM_LINES; i++)
    {
        if (i == lb->GetTailLine()) continue;
        EXPECT_EQ(std::string(lb->GetLine(i)).size(), 15u) << lb->GetLine(i);
    }
}

TEST(Assertions, PrintTheExpressionAndStop)
{
    // The expected text is matched as a pattern, so the asterisks of the banner are escaped, while
    // file and line accept any value.
    EXPECT_FATAL(n_assert(1 == 2), "\\*\\*\\* QUELOR ASSERTION \\*\\*\\*\nexpression: 1 == 2\nfile: .*\nline: [0-9]+");
    EXPECT_FATAL(n_assert2(false, "be careful"), "programmer says: be careful\nexpression: false");
    EXPECT_FATAL(n_error("broken %d", 7), "broken 7");
}

// The cases pin down n_strmatch. A reversed range such as [d-a] still covers c. An unclosed set
// [ab still matches its letters, but a dangling "[a-" matches nothing. A backslash makes the next
// character literal, and a trailing one fails. Matching is case-sensitive. An empty pattern
// matches only empty text.
TEST(StringFunctions, Match)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"hello", "h*", true},
        {"hello", "h?l*", true},
        {"hal", "h?l", true},
        {"c", "[d-a]", true},
        {"e", "[d-a]", false},
        {"", "*", true},
        {"x", "[abc]", false},
        {"b", "[abc]", true},
        {"b", "[ab", true},
        {"x", "[ab", false},
        {"a", "[a-", false},
        {"*", "\\*", true},
        {"a", "a\\", false},
        {"abc", "a*c", true},
        {"abd", "a*c", false},
        {"Hello", "hello", false},
        {"", "", true},
        {"a", "", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(n_strmatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
    }
}

TEST(StringFunctions, CopyAndConcatenate)
{
    char buf[8];
    // The copy is cut to sizeof(buf) - 1 = 7 characters and terminated.
    n_strncpyz(buf, "abcdefghij", sizeof(buf));
    EXPECT_STREQ(buf, "abcdefg");
    char dest[16] = "0123456789";
    // "0123456789" plus "abcde" would be 15 characters in the 16-byte buffer and is refused by the
    // assertion. The 14 characters of the next call are accepted.
    EXPECT_FATAL(n_strcat(dest, "abcde", sizeof(dest)), ASSERTION_TEXT("l < dest_size"));
    n_strcat(dest, "abcd", sizeof(dest));
    EXPECT_STREQ(dest, "0123456789abcd");
    char* dup = n_strdup("copy");
    EXPECT_STREQ(dup, "copy");
    // The duplicate comes from the module's allocator, so it is released with n_free.
    n_free(dup);
}

/// sleeps for ever; a timer ends the process after 20 ms
static void SleepEndlesslyUntilTheTimer()
{
    // it_interval stays zero, so the timer fires once. 20000 microseconds is the 20 ms of the
    // comment above.
    struct itimerval timer = {};
    timer.it_value.tv_usec = 20000;
    // SIGALRM's default action ends the process. EXPECT_EXIT checks for that signal and for no
    // output.
    setitimer(ITIMER_REAL, &timer, nullptr);
    // 1.0e30 seconds is far beyond any millisecond count the sleep could hold.
    n_sleep(1.0e30);
}

TEST(Sleep, ReturnsAtOnceWithoutAPositiveTimeAndSleepsThroughAHugeOne)
{
    // no positive number of seconds: back at once
    n_sleep(std::nan(""));
    // NaN and negative durations both count as no positive time.
    n_sleep(-1.0);
    // a wait beyond any clock (a script's wait step) sleeps, silently,
    // rather than overflowing the millisecond count
    EXPECT_EXIT(SleepEndlesslyUntilTheTimer(), ::testing::KilledBySignal(SIGALRM), "^$");
}

TEST(Memory, ThrowingNewThrowsAndStatisticsFollowBlocks)
{
    // totalSize may grow by more than the 1000 requested, so the check only asks for at least
    // 1000. The high-water mark can never be below the current total.
    const nMemoryStats before = nMemoryGetStats();
    void* p = n_malloc(1000);
    const nMemoryStats during = nMemoryGetStats();
    EXPECT_GE(during.totalSize - before.totalSize, 1000);
    EXPECT_GE(during.highWaterSize, during.totalSize);
    n_free(p);
    // 2^62 bytes, far more than any allocation can get.
    size_t huge = (size_t)1 << 62;
    // called as a function: an optimiser may drop a new-expression whose
    // block is never used, but not a call of the operator itself
    EXPECT_THROW(::operator delete[](::operator new[](huge)), std::bad_alloc);
}

namespace
{

/// the new handler's calls in the test below
int newHandlerCalls = 0;

/// gives up on the second call: the allocation then fails as it would without a handler
void GivesUpOnTheSecondCall()
{
    // First failure: one handler call, then a retry. Second failure: the handler removes itself,
    // the retry fails, and with no handler left the allocation gives up. That makes two calls.
    if (++newHandlerCalls == 2) std::set_new_handler(nullptr);
}

}  // namespace

TEST(Memory, AFailedAllocationRunsTheNewHandlerAndIsTriedAgainUntilItGivesUp)
{
    constexpr size_t huge = (size_t)1 << 62;
    struct
    {
        const char* call;
        std::function<bool()> fails;
    } cases[] = {
        {"n_malloc", [] { return n_malloc(huge) == nullptr; }},
        {"n_calloc", [] { return n_calloc(huge, 1) == nullptr; }},
        {"n_realloc",
         [] {
             // The 16-byte block is valid before the resize, and the test frees it itself after
             // the resize fails.
             void* block = n_malloc(16);
             const bool failed = n_realloc(block, huge) == nullptr;
             n_free(block);
             return failed;
         }},
        {"new",
         [] {
             try
             {
                 ::operator delete(::operator new(huge));
             }
             catch (const std::bad_alloc&)
             {
                 return true;
             }
             return false;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Each case starts from zero calls with the handler freshly installed, since the handler
        // removes itself on its second call.
        newHandlerCalls = 0;
        std::set_new_handler(GivesUpOnTheSecondCall);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(newHandlerCalls, 2);
        // The handler is removed in every case, so no later allocation in the run meets it.
        std::set_new_handler(nullptr);
    }
}
