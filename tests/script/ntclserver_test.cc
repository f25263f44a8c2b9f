//------------------------------------------------------------------------------
//  The Tcl server: running strings, functions and files, errors under both
//  values of the fail-on-error flag, the quit request and the prompt.
//------------------------------------------------------------------------------
#include "scriptfixture.h"

#include "script/nscriptpackage.h"
#include "signals/nsignalspackage.h"
#include "file/nfilepackage.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

// Each case runs through the fixture's Ok helper, and its returned text is compared. The empty
// script gives the empty string, and a Tcl list keeps its braces, so "list a {b c}" comes back as
// "a {b c}".
TEST_F(ScriptTest, RunYieldsTheResultText)
{
    struct Case
    {
        const char* script;
        const char* result;
    } cases[] = {
        {"", ""},
        {"return 5", "5"},
        {"set a 3; expr {$a * 2}", "6"},
        {"format %.2f 1.5", "1.50"},
        {"list a {b c}", "a {b c}"},
    };
    for (const Case& c : cases)
    {
        // Streaming the script names the case that failed.
        EXPECT_EQ(Ok(c.script), c.result) << c.script;
    }
}

TEST_F(ScriptTest, RunFunctionRunsANameWithArguments)
{
    // The proc defined here stays in the interpreter, so the RunFunction call below finds it.
    Ok("proc add {a b} { return [expr {$a + $b}] }");
    nString result;
    // Name and arguments go in as one string: "add 40 2" runs add with a=40 and b=2, giving "42".
    EXPECT_TRUE(script->RunFunction("add 40 2", result));
    EXPECT_STREQ(result.Get(), "42");
}

TEST_F(ScriptTest, ScriptErrorIsLoggedWhenNotFatal)
{
    // The error's message is the result text, and the log holds the same message as "*** Tcl error
    // 'boom'" with a newline.
    EXPECT_EQ(Fails("error boom"), "boom");
    // TakeLog gives only what was logged since its last call, as the loop in the time-limit test
    // relies on.
    EXPECT_EQ(TakeLog(), "*** Tcl error 'boom'\n");
    // the interpreter stays usable after an error
    EXPECT_EQ(Ok("return ok"), "ok");
}

TEST_F(ScriptTest, ScriptErrorIsFatalByDefault)
{
    // A new server starts with fail-on-error set, so any Tcl error ends the program. EXPECT_FATAL
    // takes a regular expression, hence the escaped asterisks.
    EXPECT_TRUE(script->GetFailOnError());
    nString result;
    EXPECT_FATAL(script->Run("error boom", result), "\\*\\*\\* Tcl error 'boom'");
    // An unknown function name is a Tcl error too, and its message quotes the name.
    EXPECT_FATAL(script->RunFunction("nosuchfunction", result), "\\*\\*\\* Tcl error 'unknown command 'nosuchfunction''");
}

TEST_F(ScriptTest, ARunWithATimeLimitStopsWaitsAndLoopsAsAScriptError)
{
    // Every run in the loop ends in a time-limit error, so errors must not be fatal here.
    script->SetFailOnError(false);
    // each would run for ever or for long: waits in Tcl's event loop, busy
    // loops, and a catch around them
    for (const char* line : {"vwait ::neverset", "after 100000", "while 1 {}", "catch {vwait ::neverset}; set ok 1",
                             "proc spin {} { spin2 }; proc spin2 {} { while 1 { incr n } }; spin"})
    {
        // Failures inside the loop are labelled with the script line that caused them.
        SCOPED_TRACE(line);
        nString result;
        // The run returns false and sets the result to a message built from the limit (50 gives
        // "time limit of 50 ms exceeded"). This holds even when a catch surrounds the wait.
        EXPECT_FALSE(script->RunWithTimeLimit(line, result, 50));
        EXPECT_STREQ(result.Get(), "time limit of 50 ms exceeded");
        EXPECT_EQ(TakeLog(), "*** Tcl error 'time limit of 50 ms exceeded'\n");
        // the interpreter has no limit afterwards
        EXPECT_EQ(Ok("after 60; return ok"), "ok");
    }
    nString result;
    // A script that ends within the limit returns true with its normal result.
    EXPECT_TRUE(script->RunWithTimeLimit("expr {6 * 7}", result, 50));
    EXPECT_STREQ(result.Get(), "42");
}

TEST_F(ScriptTest, TheRunningTimeLimitStopsEveryKindOfRunAndIsNeverFatal)
{
    // Unlike RunWithTimeLimit, this limit applies to every following run until it is set back to
    // 0.
    script->SetRunningTimeLimit(50);
    // Fail-on-error stays on, yet none of the failing runs below is fatal.
    ASSERT_TRUE(script->GetFailOnError());
    nString result;
    EXPECT_FALSE(script->Run("while 1 {}", result));
    EXPECT_STREQ(result.Get(), "time limit of 50 ms exceeded");
    // Defining the proc finishes well inside the 50 ms, so it succeeds.
    EXPECT_EQ(Ok("proc spin {} {while 1 {}}; return ok"), "ok");
    EXPECT_FALSE(script->RunFunction("spin", result));
    EXPECT_STREQ(result.Get(), "time limit of 50 ms exceeded");
    // a run inside a limited one keeps to the outer limit
    EXPECT_FALSE(script->RunWithTimeLimit("after 10; spin", result, 30));
    // The message names the 30 ms given to this call.
    EXPECT_STREQ(result.Get(), "time limit of 30 ms exceeded");
    // Drops the three time-limit errors logged above.
    TakeLog();
    // A limit of 0 removes it; the 60 ms wait that follows would exceed the 50 ms limit otherwise.
    script->SetRunningTimeLimit(0);
    EXPECT_EQ(Ok("after 60; return ok"), "ok");
}

TEST_F(ScriptTest, ALimitedRunHasNoInterpCommandAndTheOthersKeepIt)
{
    // The refused command should only fail, not end the test.
    script->SetFailOnError(false);
    nString result;
    EXPECT_FALSE(script->RunWithTimeLimit("interp create c", result, 1000));
    // Inside a limited run the interp command is unknown, with the usual unknown-command message.
    EXPECT_STREQ(result.Get(), "unknown command 'interp'");
    // Renaming cannot bring it back, because the rename refers to an unknown command.
    EXPECT_FALSE(script->RunWithTimeLimit("rename interp ::i; ::i create c", result, 1000));
    // an unlimited run has it, under its own name
    EXPECT_EQ(Ok("info commands interp"), "interp");
    // An unlimited run can create and delete a child interpreter.
    EXPECT_EQ(Ok("interp create c; interp delete c; return ok"), "ok");
}

TEST_F(ScriptTest, TriggerIsFalseOnceAfterExit)
{
    // Trigger returns true while no quit has been requested.
    EXPECT_TRUE(script->Trigger());
    // exit gives an empty result and only sets the quit request.
    EXPECT_EQ(Ok("exit"), "");
    // One Trigger call consumes the request: the next call is true again.
    EXPECT_FALSE(script->Trigger());
    EXPECT_TRUE(script->Trigger());
    // the script goes on after exit: it only asks the main loop to stop
    EXPECT_EQ(Ok("exit; return after"), "after");
    EXPECT_FALSE(script->Trigger());
    // exit with any argument is refused with a syntax message and sets no request, so the
    // following Trigger is true.
    EXPECT_EQ(Fails("exit 0"), "Syntax is 'exit'");
    EXPECT_TRUE(script->Trigger());
}

TEST_F(ScriptTest, PromptIsTheCurrentObject)
{
    // The prompt is the current object's path followed by "> "; for the root that is "/> ".
    EXPECT_STREQ(script->Prompt().Get(), "/> ");
    // sel makes /sys/servers the current object.
    Ok("sel /sys/servers");
    EXPECT_STREQ(script->Prompt().Get(), "/sys/servers> ");
}

TEST_F(ScriptTest, TheBaseServerRunsAndWritesNothing)
{
    // The base class made directly implements none of the running: each run returns false and
    // leaves the result as it was, "kept".
    nScriptServer* base = static_cast<nScriptServer*>(ks->New("nscriptserver", "/base"));
    nString result("kept");
    EXPECT_FALSE(base->Run("return 1", result));
    EXPECT_FALSE(base->RunFunction("f", result));
    EXPECT_FALSE(base->RunScript("x.tcl", result));
    EXPECT_STREQ(result.Get(), "kept");
    // Every write call fails, returning nullptr or false.
    EXPECT_EQ(base->WriteBegin("x.n2", base), nullptr);
    EXPECT_FALSE(base->WriteBeginNewObject(nullptr, base, base));
    EXPECT_FALSE(base->WriteBeginNewObjectCmd(nullptr, base, base, nullptr));
    EXPECT_FALSE(base->WriteBeginSelObject(nullptr, base, base));
    EXPECT_FALSE(base->WriteCmd(nullptr, nullptr));
    EXPECT_FALSE(base->WriteEndObject(nullptr, base, base));
    EXPECT_FALSE(base->WriteEnd(nullptr));
    EXPECT_TRUE(base->Prompt().IsEmpty());
    // The base class shares the defaults: fail-on-error set and a select method of 0.
    EXPECT_TRUE(base->GetFailOnError());
    EXPECT_EQ(base->GetSelectMethod(), 0);
    EXPECT_TRUE(base->Trigger());
    // A quit request set directly is also consumed by a single Trigger.
    base->SetQuitRequested(true);
    EXPECT_FALSE(base->Trigger());
    EXPECT_TRUE(base->Trigger());
}

TEST_F(ScriptTest, ServersOfSeveralKernelsInTurn)
{
    Ok("set keep 1");
    // Destroying the kernel takes its script server with it, so the fixture's script pointer is
    // replaced below before Ok is used again.
    ks.reset();
    ks = std::make_unique<nKernelServer>(std::initializer_list<nPackageFunc>{nfile_package, nsignals_package, nscript_package, ntest_package});
    // The new kernel reports to the same log, so TakeLog keeps working.
    ks->SetLogHandler(&log);
    script = static_cast<nScriptServer*>(ks->New("ntclserver", "/sys/servers/script"));
    // a fresh interpreter: nothing of the old one is left
    EXPECT_EQ(Ok("info exists keep"), "0");
    // ntest_package is among the new kernel's packages, so ntestobj can be made; new returns the
    // object's path.
    EXPECT_EQ(Ok("new ntestobj /t"), "/t");
}
