//------------------------------------------------------------------------------
//  The script preference server: values as nenvs below "prefs", kept in
//  "home:prefs.n2" between servers and kernels.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "usertempdir.h"
#include "gui/nguipackage.h"
#include "gfx2/ngfx2package.h"
#include "resource/nresourcepackage.h"
#include "scene/nscenepackage.h"
#include "variable/nvariablepackage.h"
#include "game/nscriptprefserver.h"
#include "game/ngamepackage.h"
#include "application/napplicationpackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "capturelog.h"
#include "kernel/nscriptserver.h"
#include "file/nfilepackage.h"
#include "misc/nmiscpackage.h"
#include "platform/nplatformpaths.h"
#include "script/nscriptpackage.h"
#include "signals/nsignalspackage.h"

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{


}  // namespace

// Fixture giving each test a temporary home and a kernel whose "home" assign points there, so a
// preference file saved by one kernel is what the next kernel loads.
class ScriptPrefTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh directory per test, so no test sees another's prefs.n2 or anything left at the
        // aside or temporary names.
        this->home = MakeTempDir("preftest");
        this->StartKernel();
    }

    void TearDown() override
    {
        // The kernel goes first: tearing it down saves the preferences (see
        // TearingDownTheKernelSavesThePreferences), and that save needs the directory still to
        // exist.
        this->ks.reset();
        std::filesystem::remove_all(this->home);
    }

    /// a kernel as the launcher makes it, with its home in the test directory
    void StartKernel()
    {
        this->ks = std::make_unique<nKernelServer>(std::initializer_list<nPackageFunc>{
            nfile_package, nsignals_package, nscript_package, nmisc_package, nvariable_package, nresource_package, ngfx2_package, nscene_package, napplication_package, ngui_package, ngame_package});
        // Set before anything else is created, so every later message, the preference server's
        // notices included, lands in log.text for the tests to search.
        this->ks->SetLogHandler(&this->log);
        // The trailing slash is needed because home itself has none: "home:prefs.n2" then names
        // the same file as File("prefs.n2").
        this->ks->GetFileServer()->SetAssign("home", (this->home + "/").c_str());
        // The script server exists before any preference server is made; the preference file is a
        // script whose header names ntclserver.
        this->ks->New("ntclserver", "/sys/servers/script");
    }

    /// the kernel torn down, as before the game starts, and a new one
    void RestartKernel()
    {
        // Destroys the old kernel and every object under it, so any nScriptPrefServer pointer
        // taken earlier is dangling afterwards and a new one must come from NewServer.
        this->ks.reset();
        this->StartKernel();
    }

    nScriptPrefServer* NewServer()
    {
        // Its values live as nenv children of /sys/servers/pref/prefs, which the tests look up
        // directly to count nodes.
        auto* pref = static_cast<nScriptPrefServer*>(this->ks->New("nscriptprefserver", "/sys/servers/pref"));
        pref->SetCompanyName("ZORVEK Games");
        pref->SetApplicationName("Boxing");
        return pref;
    }

    // Joined with '/', since home is kept without a trailing slash.
    std::string File(const char* name) const { return this->home + "/" + name; }

    std::string home;
    CaptureLog log;
    // Held by unique_ptr so reset() tears the kernel down at a point the test chooses.
    std::unique_ptr<nKernelServer> ks;
};

TEST_F(ScriptPrefTest, WritingTwiceKeepsOneValue)
{
    nScriptPrefServer* pref = NewServer();
    pref->WriteString("window-type", "windowed");
    pref->WriteString("window-type", "fullscreen");
    nRoot* prefs = ks->Lookup("/sys/servers/pref/prefs");
    ASSERT_NE(prefs, nullptr);
    // Head equal to tail means a single child: the second write replaced the value instead of
    // adding a second nenv.
    EXPECT_EQ(prefs->GetHead(), prefs->GetTail());
    EXPECT_STREQ(static_cast<nEnv*>(prefs->GetHead())->GetS(), "fullscreen");
    EXPECT_STREQ(pref->ReadString("window-type").Get(), "fullscreen");
}

TEST_F(ScriptPrefTest, ValuesSurviveTheServerAndTheKernel)
{
    nScriptPrefServer* pref = NewServer();
    pref->WriteString("window-type", "fullscreen");
    pref->WriteInt("window-width", 1024);
    pref->WriteFloat("volume", 0.5f);
    pref->WriteBool("music", true);
    pref->WriteVector3("camera", vector3(1.0f, 2.0f, 3.0f));
    pref->WriteVector4("tint", vector4(0.25f, 0.5f, 0.75f, 1.0f));
    // Release is what saves here; the file check on the next line depends on it.
    pref->Release();
    EXPECT_NE(ReadWholeFile(File("prefs.n2")).find("new nenv window-width"), std::string::npos);

    // Only a new kernel proves the values came back from prefs.n2 and not from nodes still in
    // memory.
    RestartKernel();
    pref = NewServer();
    EXPECT_STREQ(pref->ReadString("window-type").Get(), "fullscreen");
    EXPECT_EQ(pref->ReadInt("window-width"), 1024);
    EXPECT_FLOAT_EQ(pref->ReadFloat("volume"), 0.5f);
    EXPECT_TRUE(pref->ReadBool("music"));
    EXPECT_TRUE(pref->ReadVector3("camera").isequal(vector3(1.0f, 2.0f, 3.0f), 0.0001f));
    EXPECT_TRUE(pref->ReadVector4("tint").isequal(vector4(0.25f, 0.5f, 0.75f, 1.0f), 0.0001f));
}

TEST_F(ScriptPrefTest, MissingKeysReadEmptyAndCreateNothing)
{
    nScriptPrefServer* pref = NewServer();
    EXPECT_FALSE(pref->KeyExists("window-width"));
    // A missing key reads as an empty string; the checks around it show that reading adds no nenv.
    EXPECT_STREQ(pref->ReadGeneric("window-width").Get(), "");
    EXPECT_FALSE(pref->KeyExists("window-width"));
    EXPECT_EQ(ks->Lookup("/sys/servers/pref/prefs")->GetHead(), nullptr);
}

TEST_F(ScriptPrefTest, ABrokenFileIsKeptAsideAndPreferencesStartEmpty)
{
    // The last line opens a bracket it never closes, so the script as a whole fails to load.
    const std::string broken = "# $parser:ntclserver$ $class:nroot$\nnew nenv window-type\nsel window-type\n.sets [unbalanced\n";
    std::ofstream(File("prefs.n2"), std::ios::binary) << broken;
    nScriptPrefServer* pref = NewServer();
    EXPECT_STREQ(pref->ReadString("window-type").Get(), "");
    EXPECT_NE(std::string(pref->GetNotice().Get()).find("kept as " + File("prefs.n2.broken")), std::string::npos);
    EXPECT_NE(log.text.find(pref->GetNotice().Get()), std::string::npos) << log.text;
    // The aside copy holds the exact bytes written, so the user's file is kept whole.
    EXPECT_EQ(ReadWholeFile(File("prefs.n2.broken")), broken);
    // After the failed load, the script server's fail-on-error setting is found on.
    EXPECT_TRUE(static_cast<nScriptServer*>(ks->Lookup("/sys/servers/script"))->GetFailOnError());
    pref->WriteString("window-type", "windowed");
    pref->Release();

    RestartKernel();
    // The new value wins after a restart, so the broken file no longer stands at prefs.n2.
    EXPECT_STREQ(NewServer()->ReadString("window-type").Get(), "windowed");
}

/// the inode of what is at the path (not following a link), 0 when nothing is
ino_t InodeOf(const std::string& path)
{
    struct stat st;
    // lstat reports a symlink's own inode, not its target's; 0 is returned when lstat fails.
    return (lstat(path.c_str(), &st) == 0) ? st.st_ino : 0;
}

TEST_F(ScriptPrefTest, AnUnreadableFileIsRenamedAsideWhateverStandsAtEitherName)
{
    const std::string good = "# $parser:ntclserver$ $class:nroot$\nnew nenv window-type\nsel window-type\n.sets windowed\nsel ..\n";
    const std::string broken = File("prefs.n2.broken");
    const std::string victim = File("victim");
    struct Case
    {
        const char* what;
        // An ASSERT inside make returns only from the lambda, not from the test.
        std::function<void()> make;  // the preference file and what is at the aside name
    };
    const Case cases[] = {
        {"garbage, the aside name a link to another file",
         [&] {
             std::ofstream(File("prefs.n2"), std::ios::binary) << "[garbage";
             std::filesystem::create_symlink(victim, broken);
         }},
        {"garbage, a FIFO at the aside name",
         [&] {
             std::ofstream(File("prefs.n2"), std::ios::binary) << "[garbage";
             ASSERT_EQ(mkfifo(broken.c_str(), 0600), 0);
         }},
        {"a good file with a sparse 1 GB tail",
         [&] {
             std::ofstream(File("prefs.n2"), std::ios::binary) << good;
             // 1ull << 30 is 1073741824 bytes; the extension reads as zero bytes, so the valid
             // head is followed by NULs and the file does not load.
             std::filesystem::resize_file(File("prefs.n2"), 1ull << 30);
         }},
        {"a FIFO as the preference file", [&] { ASSERT_EQ(mkfifo(File("prefs.n2").c_str(), 0600), 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RestartKernel();
        // Each case starts with nothing at either name; remove is a no-op when nothing is there.
        std::filesystem::remove(broken);
        std::filesystem::remove(File("prefs.n2"));
        std::ofstream(victim, std::ios::binary) << "the user's own file";
        c.make();
        // Taken before the server runs: the aside name must later hold this same inode, so the
        // file was renamed rather than copied, and the link or FIFO planted there was replaced.
        const ino_t original = InodeOf(File("prefs.n2"));
        nScriptPrefServer* pref = NewServer();
        EXPECT_STREQ(pref->ReadString("window-type").Get(), "");
        EXPECT_EQ(InodeOf(broken), original);
        // The link's target is unchanged, so nothing was written through the link.
        EXPECT_EQ(ReadWholeFile(victim), "the user's own file");
        EXPECT_NE(std::string(pref->GetNotice().Get()).find("kept as " + broken), std::string::npos) << log.text;
        pref->WriteString("window-type", "fullscreen");
        pref->Release();
        EXPECT_NE(ReadWholeFile(File("prefs.n2")).find("fullscreen"), std::string::npos);
        // Saving writes a new prefs.n2 and leaves the aside file where it was.
        EXPECT_EQ(InodeOf(broken), original);
    }
}

TEST_F(ScriptPrefTest, AnUnreadableFileThatCannotBeSetAsideIsNotSavedOver)
{
    // A non-empty directory at the aside name, so the broken file cannot be renamed onto it.
    std::filesystem::create_directories(File("prefs.n2.broken") + "/full");
    std::ofstream(File("prefs.n2"), std::ios::binary) << "[garbage";
    nScriptPrefServer* pref = NewServer();
    pref->WriteString("window-type", "fullscreen");
    pref->Release();
    // Since it could not be set aside, the save leaves the original bytes as they were.
    EXPECT_EQ(ReadWholeFile(File("prefs.n2")), "[garbage");
    EXPECT_NE(log.text.find("is not saved over"), std::string::npos) << log.text;
}

TEST_F(ScriptPrefTest, ADirectoryFifoOrLinkAtAFixedTemporaryNameNeitherStopsNorMisdirectsTheSave)
{
    // The name the save writes through before the file takes its place.
    const std::string temp = File("prefs.n2.saving");
    const std::string victim = File("victim");
    std::ofstream(victim, std::ios::binary) << "the user's own file";
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_directories(temp + "/x"); },
        [&] { ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink(victim, temp); },
    };
    int width = 640;
    for (const auto& make : makers)
    {
        SCOPED_TRACE(width);
        std::filesystem::remove_all(temp);
        make();
        // The planted type is compared after the save, so the object at the temporary name is
        // neither removed nor followed.
        const auto planted = std::filesystem::symlink_status(temp).type();
        nScriptPrefServer* pref = NewServer();
        pref->WriteInt("window-width", width);
        pref->Release();  // saves, with no reader on the FIFO
        EXPECT_EQ(std::filesystem::symlink_status(temp).type(), planted);
        EXPECT_EQ(ReadWholeFile(victim), "the user's own file");
        RestartKernel();
        EXPECT_EQ(NewServer()->ReadInt("window-width"), width);
        // Widths 640, 800 and 960, one per case, so a readback cannot pass on a value left by the
        // previous case.
        width += 160;
    }
}

TEST_F(ScriptPrefTest, AValueOfAnotherTypeIsReplaced)
{
    std::ofstream(File("prefs.n2"), std::ios::binary)
        << "# $parser:ntclserver$ $class:nroot$\nnew nenv window-width\n\tsel window-width\n\t.seti 800\nsel ..\n";
    nScriptPrefServer* pref = NewServer();
    EXPECT_TRUE(pref->KeyExists("window-width"));
    EXPECT_STREQ(pref->ReadString("window-width").Get(), "");
    EXPECT_NE(log.text.find("holds no text"), std::string::npos);
    pref->WriteInt("window-width", 640);
    EXPECT_EQ(pref->ReadInt("window-width"), 640);
}

TEST_F(ScriptPrefTest, AFailedSaveIsReportedNotFatal)
{
    nScriptPrefServer* pref = NewServer();
    pref->WriteString("window-type", "windowed");
    // Home now names directories that do not exist, so the save at Release fails; the test only
    // needs a log line and the process to go on.
    ks->GetFileServer()->SetAssign("home", (this->home + "/missing/dir/").c_str());
    pref->Release();
    EXPECT_NE(log.text.find("could not save 'home:prefs.n2'"), std::string::npos) << log.text;
}

TEST_F(ScriptPrefTest, TearingDownTheKernelSavesThePreferences)
{
    // the launcher leaves its server to the kernel's teardown
    NewServer()->WriteString("window-height", "768");
    // The server was never released; resetting the kernel is what saves the value.
    RestartKernel();
    EXPECT_STREQ(NewServer()->ReadString("window-height").Get(), "768");
}

TEST_F(ScriptPrefTest, KeysThatAreNoPlainNamesAreRefused)
{
    // ".." and "." would name the server and the node, a '/' a path, and
    // the others would be saved so that the whole file no longer loads
    nScriptPrefServer* pref = NewServer();
    ASSERT_TRUE(pref->WriteString("window-type", "windowed"));
    // Each key must be refused on write and leave nothing that reads back.
    for (const char* key : {"..", ".", "", "window-type/x", "my key", "x;y", "[z]", "$q", "{b", "a\\b"})
    {
        EXPECT_FALSE(pref->WriteString(key, "v")) << key;
        EXPECT_FALSE(pref->KeyExists(key)) << key;
        EXPECT_STREQ(pref->ReadString(key).Get(), "") << key;
    }
    EXPECT_NE(log.text.find("'my key' is no preference name"), std::string::npos) << log.text;
    nRoot* prefs = ks->Lookup("/sys/servers/pref/prefs");
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetHead(), prefs->GetTail());
    // The only node is window-type and it has no children, so "window-type/x" made no child.
    EXPECT_EQ(prefs->GetHead()->GetHead(), nullptr);
    pref->Release();

    RestartKernel();
    // The refused keys left the saved file loadable.
    EXPECT_STREQ(NewServer()->ReadString("window-type").Get(), "windowed");
}
