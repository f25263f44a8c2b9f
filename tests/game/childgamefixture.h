#ifndef TESTS_GAME_CHILDGAMEFIXTURE_H
#define TESTS_GAME_CHILDGAMEFIXTURE_H
//------------------------------------------------------------------------------
//  A headless game in a child process of its own, on a fresh home, as the
//  tests that end or stall the game see it from outside: the child is
//  killed and the home removed after each test.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>

class ChildGameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the child's wait status once it has ended within boundMs; -1 (the
    /// child killed) when it has not. Either way the child is gone after.
    int Ended(int boundMs);
    /// the game's log file in the home
    std::string Log() const;
    /// in the child: its standard error into the home's "stderr.txt"
    void StderrIntoHome() const;

    std::string home;
    pid_t child = 0;
};
#endif
