//------------------------------------------------------------------------------
//  The program's log handler: the log file in home:, message and error
//  boxes (recorded here, never shown), window minimising before an error
//  box, unattended runs, and errors raised while an error is reported.
//------------------------------------------------------------------------------
#include "kernelfixture.h"
#include "usertempdir.h"

#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/nlinebuffer.h"
#include "kernel/nwin32loghandler.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace
{

/// records its boxes and window calls instead of showing them
class RecordingLogHandler : public nWin32LogHandler
{
public:
    // The second argument becomes the handler's subdirectory, as the naming test shows.
    RecordingLogHandler() : nWin32LogHandler("Boxing", "ZORVEK Games") {}

    std::vector<std::string> events;
    /// an error to raise from inside an error box
    const char* nestedError = nullptr;

protected:
    // Records each box as "box KIND TEXT" instead of showing it. When nestedError is set, an error
    // box raises a fatal error from inside itself.
    void ShowBox(int kind, const char* text) override
    {
        this->events.push_back("box " + std::to_string(kind) + " " + text);
        if (kind == ErrorBox && this->nestedError)
        {
            // This line is what the nested-error death test expects on standard error before the
            // inner message. It shows the box was entered exactly once.
            fprintf(stderr, "box %d\n", kind);
            n_error("%s", this->nestedError);
        }
    }
    // Records the window id instead of touching a window.
    void MinimizeGameWindow(int windowId) override { this->events.push_back("minimise " + std::to_string(windowId)); }
};

}  // namespace

class LogHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test has a fresh kernel, and the handler is installed on it later.
        this->ks = std::make_unique<nKernelServer>();
        this->home = user.Path() + "/game";
        std::filesystem::create_directories(this->home);
        // The trailing slash makes home:/bin.log resolve to bin.log inside the folder.
        this->ks->GetFileServer()->SetAssign("home", (this->home + "/").c_str());
    }
    // The kernel goes first, so it never holds a handler that has already been destroyed.
    void TearDown() override { this->ks.reset(); }

    /// install a handler on the kernel (opening it)
    template <class T> T* Install(std::unique_ptr<T> h)
    {
        T* raw = h.get();
        this->handler = std::move(h);
        // The fixture keeps ownership, and the kernel gets the raw pointer and opens the handler.
        this->ks->SetLogHandler(raw);
        return raw;
    }
    std::string Log() const { return ReadWholeFile(this->home + "/bin.log"); }

    UserTempDir user;
    // Set for every test. The unattended test removes it, together with the display variables, to
    // get boxes on standard error.
    ScopedEnv ci{"CI", "true"};
    std::string home;
    std::unique_ptr<nLogHandler> handler;  // outlives the kernel
    std::unique_ptr<nKernelServer> ks;
};

TEST_F(LogHandlerTest, EveryLineGoesToTheLogFileAndTheLineBufferOnly)
{
    this->Install(std::make_unique<RecordingLogHandler>());
    // Nothing printed may reach standard output.
    testing::internal::CaptureStdout();
    n_printf("first %d\n", 1);
    n_printf("second ");
    // "second " has no newline, so it joins "third" into one log line and one buffer line.
    ks->Print("%s\n", "third");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(this->Log(), "first 1\nsecond third\n");
    nLineBuffer* lb = this->handler->GetLineBuffer();
    const int tail = lb->GetTailLine();
    // The tail is the slot after the newest line, so (tail + N - 1) % N is the newest and wraps at
    // the ring's start: a tail of 0 gives N - 1.
    EXPECT_STREQ(lb->GetLine((tail + N_NUM_LINES - 1) % N_NUM_LINES), "second third");
    EXPECT_STREQ(lb->GetLine((tail + N_NUM_LINES - 2) % N_NUM_LINES), "first 1");
}

TEST_F(LogHandlerTest, EachRunReplacesTheLog)
{
    this->Install(std::make_unique<RecordingLogHandler>());
    n_printf("old run\n");
    // Removing the handler closes it, so the file is complete before it is read.
    ks->SetLogHandler(nullptr);
    EXPECT_EQ(this->Log(), "old run\n");
    // A new handler starts the log over instead of appending to it.
    this->Install(std::make_unique<RecordingLogHandler>());
    n_printf("new run\n");
    EXPECT_EQ(this->Log(), "new run\n");
}

// Whoever may write the game's folder could plant a link there: the player's
// program must neither truncate nor create the file it points at.
TEST_F(LogHandlerTest, ALinkAtTheLogsNameIsReplacedNeverFollowed)
{
    const std::string victim = user.Path() + "/victim";
    const std::string link = this->home + "/bin.log";
    struct Case
    {
        const char* what;
        bool victimExists;
    };
    const Case cases[] = {
        {"a link to a file of the player's", true},
        {"a link to a name where no file is", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts with neither the link nor the victim present.
        std::filesystem::remove(link);
        std::filesystem::remove(victim);
        if (c.victimExists) std::ofstream(victim) << "the player's own file";
        std::filesystem::create_symlink(victim, link);
        this->Install(std::make_unique<RecordingLogHandler>());
        n_printf("this run\n");
        ks->SetLogHandler(nullptr);
        // symlink_status does not follow links, so a regular file here means the link itself was
        // replaced.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
        EXPECT_EQ(this->Log(), "this run\n");
        // The victim is neither created nor removed, and when it exists its contents are
        // unchanged.
        EXPECT_EQ(std::filesystem::exists(victim), c.victimExists);
        if (c.victimExists) EXPECT_EQ(ReadWholeFile(victim), "the player's own file");
    }
}

// A second copy of the program run on the same home must not wipe the log
// of the first: it keeps its own lines in its line buffer and says so there.
TEST_F(LogHandlerTest, ASecondCopyLeavesTheFirstsLogWholeAndSaysSo)
{
    this->Install(std::make_unique<RecordingLogHandler>());
    n_printf("first copy\n");
    // Opened directly, not installed, while the first handler still holds the log.
    RecordingLogHandler second;
    ASSERT_TRUE(second.Open());
    // The second copy's Open must not truncate the first copy's file.
    EXPECT_EQ(this->Log(), "first copy\n");
    nLineBuffer* lb = second.GetLineBuffer();
    const int tail = lb->GetTailLine();
    // The note is the newest line in the second copy's buffer.
    EXPECT_STREQ(lb->GetLine((tail + N_NUM_LINES - 1) % N_NUM_LINES),
                 "Another copy of the program writes home:/bin.log: this one does not.");
    // Closing the second copy must not stop the first one from writing.
    second.Close();
    n_printf("still the first\n");
    EXPECT_EQ(this->Log(), "first copy\nstill the first\n");
    // once the first is gone, the next run has the log again
    ks->SetLogHandler(nullptr);
    this->Install(std::make_unique<RecordingLogHandler>());
    n_printf("next run\n");
    EXPECT_EQ(this->Log(), "next run\n");
}

TEST_F(LogHandlerTest, LongTextIsCutInTheLog)
{
    this->Install(std::make_unique<RecordingLogHandler>());
    // 2000 characters, of which 1023 reach the log.
    const std::string text(2000, 'x');
    n_printf("%s", text.c_str());
    EXPECT_EQ(this->Log(), std::string(1023, 'x'));
    // a format too long to be one is logged as it stands, not interpreted
    const std::string format = std::string(1500, 'y') + "%s%n";
    // The literal %s%n must not be acted on. The next 1023 characters of the log are the first
    // 1023 characters of the format, written as it stands.
    n_printf(format.c_str(), "unused");
    EXPECT_EQ(this->Log().substr(1023), format.substr(0, 1023));
}

TEST_F(LogHandlerTest, MessagesShowAnInformationBox)
{
    RecordingLogHandler* h = this->Install(std::make_unique<RecordingLogHandler>());
    // A message is box kind 0 with its text, newline included, and is logged as well.
    n_message("hello %s\n", "player");
    EXPECT_EQ(h->events, std::vector<std::string>({"box 0 hello player\n"}));
    EXPECT_EQ(this->Log(), "hello player\n");
}

TEST_F(LogHandlerTest, ErrorMinimisesThePublishedWindowBeforeTheBox)
{
    RecordingLogHandler* h = this->Install(std::make_unique<RecordingLogHandler>());
    // The window id is read from this environment variable. The test sets it to the number 42.
    static_cast<nEnv*>(ks->New("nenv", "/sys/env/hwnd"))->SetI(42);
    ks->Error("broken %s\n", "thing");
    // The window is minimised before the error box, and the error is logged too.
    EXPECT_EQ(h->events, std::vector<std::string>({"minimise 42", "box 1 broken thing\n"}));
    EXPECT_EQ(this->Log(), "broken thing\n");
    // the handler shut itself down: nothing more reaches the file
    EXPECT_FALSE(h->IsOpen());
    n_printf("after\n");
    EXPECT_EQ(this->Log(), "broken thing\n");
}

TEST_F(LogHandlerTest, ErrorWithoutAWindowIdOnlyShowsTheBox)
{
    RecordingLogHandler* h = this->Install(std::make_unique<RecordingLogHandler>());
    // With no window id set, no minimise is attempted.
    ks->Error("no window\n");
    EXPECT_EQ(h->events, std::vector<std::string>({"box 1 no window\n"}));

    h->events.clear();
    // The error closed the handler, so it is installed again, which reopens it.
    ks->SetLogHandler(h);
    // A value that is not a number is reported on standard error by the variable's path. The box
    // is still shown, without minimising.
    static_cast<nEnv*>(ks->New("nenv", "/sys/env/hwnd"))->SetS("not a number");
    testing::internal::CaptureStderr();
    ks->Error("bad window\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/sys/env/hwnd"), std::string::npos);
    EXPECT_EQ(h->events, std::vector<std::string>({"box 1 bad window\n"}));
}

TEST_F(LogHandlerTest, FatalErrorLeavesACompleteLog)
{
    // The plain handler, so the death test finds its box on standard error as "Boxing: fatal 3".
    this->Install(std::make_unique<nWin32LogHandler>("Boxing", "ZORVEK Games"));
    // The death runs in a child process. The parent then reads the file, which shows that both
    // lines reached it before the process died.
    EXPECT_DEATH(
        {
            n_printf("before\n");
            n_error("fatal %d\n", 3);
        },
        "Boxing: fatal 3");
    EXPECT_EQ(this->Log(), "before\nfatal 3\n");
}

TEST_F(LogHandlerTest, LinesSurviveACrash)
{
    this->Install(std::make_unique<RecordingLogHandler>());
    // abort runs no exit-time flushing, so "kept" must already be in the file when it is called.
    EXPECT_DEATH(
        {
            n_printf("kept\n");
            abort();
        },
        "");
    EXPECT_EQ(this->Log(), "kept\n");
}

TEST_F(LogHandlerTest, ErrorWhileReportingAnErrorStopsWithoutRecursing)
{
    RecordingLogHandler* h = this->Install(std::make_unique<RecordingLogHandler>());
    // The error box now raises a fatal error while reporting this one.
    h->nestedError = "inner failure\n";
    // The anchored pattern allows exactly one box line and one inner message. A second box, or a
    // loop of them, would add more output.
    EXPECT_DEATH(ks->Error("outer\n"), "^box 1\ninner failure\n$");
    // The outer error was logged before the box raised the inner one.
    EXPECT_EQ(this->Log(), "outer\n");
    // A fatal error reported the same way behaves the same.
    EXPECT_DEATH(n_error("outer fatal\n"), "^box 1\ninner failure\n$");
}

TEST_F(LogHandlerTest, UnopenableLogFileIsHarmlessAndSaysWhy)
{
    struct Case
    {
        const char* what;
        std::function<std::string()> make;  // the home whose log cannot be opened
        // The system's reason text expected in the report.
        const char* why;
    };
    const Case cases[] = {
        {"a file where home should be",
         [&] {
             // A plain file stands where home should be, so the log cannot be opened inside it.
             std::ofstream(user.Path() + "/blocker") << "a file where home should be";
             return user.Path() + "/blocker";
         },
         "Not a directory"},
        {"a directory as the log",
         [&] {
             // A directory at the log's name.
             std::filesystem::create_directories(this->home + "/bin.log");
             return this->home;
         },
         "Is a directory"},
        {"a FIFO as the log: never waited on",
         [&] {
             // Clears the directory left by the previous case. The cases depend on running in this
             // order.
             std::filesystem::remove_all(this->home + "/bin.log");
             // Opening a FIFO must not block waiting for the other end. It is refused with the
             // reason given below.
             EXPECT_EQ(mkfifo((this->home + "/bin.log").c_str(), 0600), 0);
             return this->home;
         },
         "Invalid argument"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string home = c.make();
        // Points home at this case's folder before the handler opens.
        ks->GetFileServer()->SetAssign("home", (home + "/").c_str());
        // Captures around Install, because Open reports the failure on standard error.
        testing::internal::CaptureStderr();
        RecordingLogHandler* h = this->Install(std::make_unique<RecordingLogHandler>());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("/bin.log cannot be written (" + std::string(c.why) + ")"), std::string::npos) << err;
        EXPECT_NE(err.find(home), std::string::npos) << err;
        // The handler stays open without a file: lines go to the buffer only, and boxes still
        // show.
        EXPECT_TRUE(h->IsOpen());
        n_printf("to the ring\n");
        n_message("still shown\n");
        EXPECT_EQ(h->events, std::vector<std::string>({"box 0 still shown\n"}));
        const int tail = h->GetLineBuffer()->GetTailLine();
        // Second newest, because the message line came after it.
        EXPECT_STREQ(h->GetLineBuffer()->GetLine((tail + N_NUM_LINES - 2) % N_NUM_LINES), "to the ring");
        // the reason, cut into lines of the buffer, comes before them
        std::string before;
        // Joins the three slots before those two lines, oldest first, since the reason is split
        // across several buffer lines.
        for (int i = 5; i >= 3; i--) before += h->GetLineBuffer()->GetLine((tail + N_NUM_LINES - i) % N_NUM_LINES);
        EXPECT_NE(before.find("bin.log cannot be written (" + std::string(c.why) + ")."), std::string::npos) << before;
        // Uninstalling closes the handler so the next case opens a new one.
        ks->SetLogHandler(nullptr);
        EXPECT_FALSE(h->IsOpen());
    }
}

TEST_F(LogHandlerTest, UnattendedBoxesGoToStandardError)
{
    // With no display variables and no CI variable, boxes go to standard error.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv noCi("CI", nullptr);
    this->Install(std::make_unique<nWin32LogHandler>("Boxing"));
    testing::internal::CaptureStderr();
    n_message("welcome\n");
    ks->Error("oops\n");
    // Each box is printed as the application name, a colon, a space and the text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Boxing: welcome\nBoxing: oops\n");
}

TEST_F(LogHandlerTest, DebugOutputIsLoggedAndPassedOn)
{
    this->Install(std::make_unique<RecordingLogHandler>());
    testing::internal::CaptureStderr();
    // Debug output is written to standard error and also to the log.
    n_dbgout("debug %d\n", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "debug 7\n");
    EXPECT_EQ(this->Log(), "debug 7\n");
}

TEST_F(LogHandlerTest, NamesAndDocumentsFolder)
{
    // With only an application name, the subdirectory takes the default the test expects.
    const nWin32LogHandler named("Boxing");
    EXPECT_STREQ(named.GetAppName().Get(), "Boxing");
    EXPECT_STREQ(named.GetSubDir().Get(), "TavikLabs/Quelor2");
    EXPECT_STREQ(nWin32LogHandler("Boxing", "ZORVEK Games").GetSubDir().Get(), "ZORVEK Games");

    const nShell32Wrapper shell;
    nString path;
    // The personal folder with the create flag resolves to Documents under the test's user folder
    // and creates that folder.
    ASSERT_TRUE(shell.SHGetFolderPath(nShell32Wrapper::CSIDL_PERSONAL | nShell32Wrapper::CSIDL_FLAG_CREATE, path));
    EXPECT_STREQ(path.Get(), (user.Path() + "/Documents").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(path.Get()));
    // Any other folder id is refused.
    EXPECT_FALSE(shell.SHGetFolderPath(0x001a, path));
}
