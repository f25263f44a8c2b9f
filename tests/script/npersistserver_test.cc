//------------------------------------------------------------------------------
//  Saving, loading and cloning objects with their subtrees, as persistence
//  scripts and in the binary format.
//------------------------------------------------------------------------------
#include "usertempdir.h"
#include "scriptfixture.h"

#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/npersistserver.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "platform/nplatformabruptend.h"
#include "platform/nplatformpaths.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using ::testing::HasSubstr;

namespace
{

/// every character a script would substitute or end a word at
const char* const TrickyText = "say \"hi\" $x [y] \\ {z}\nnext line";


}  // namespace

// Fixture giving each test its own temporary directory, reachable in engine paths as "tst:", and
// the kernel's persist server in ps; tests write through "tst:" names and read the results back
// through Path().
class PersistTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The directory is made before the base SetUp, but the "tst" assign can only be set after
        // it, because ks comes from the base fixture.
        this->dir = MakeTempDir("persisttest");
        ScriptTest::SetUp();
        ks->GetFileServer()->SetAssign("tst", this->dir.c_str());
        this->ps = ks->GetPersistServer();
        // A fatal failure here skips the test body, so every test may use ps without checking it.
        ASSERT_NE(this->ps, nullptr);
    }

    void TearDown() override
    {
        // The kernel is torn down first and the directory removed afterwards, with every file a
        // test left in it, so no test sees another's files.
        ScriptTest::TearDown();
        std::filesystem::remove_all(this->dir);
    }

    // The tree builders rely on New making missing parents: BuildTree never creates /t/sub itself,
    // yet later tests look it up.
    nEnv* Env(const char* path) { return static_cast<nEnv*>(ks->New("nenv", path)); }

    /// the tree every format test saves: values of each type, two levels
    nRoot* BuildTree(const char* root)
    {
        const std::string r = root;
        nRoot* top = static_cast<nRoot*>(ks->New("nroot", root));
        Env((r + "/count").c_str())->SetI(5);
        Env((r + "/label").c_str())->SetS(TrickyText);
        Env((r + "/sub/ratio").c_str())->SetF(1.5f);
        Env((r + "/sub/flag").c_str())->SetB(true);
        // The link points into the same tree. ExpectTree is given "/t/count" as the target even
        // for a copy, so a loaded or cloned link must still name the original object by its
        // absolute path rather than the copy's count.
        Env((r + "/sub/link").c_str())->SetO(ks->Lookup((r + "/count").c_str()));
        // An nenv that is never given a value; ExpectTree expects its type to be Void after a
        // round trip.
        Env((r + "/sub/none").c_str());
        return top;
    }

    /// the values of a tree built by BuildTree
    void ExpectTree(const char* root, const char* linkTarget)
    {
        const std::string r = root;
        nEnv* count = static_cast<nEnv*>(ks->Lookup((r + "/count").c_str()));
        // Only this lookup is asserted; the later lines dereference their lookups directly, so a
        // missing value crashes instead of failing.
        ASSERT_NE(count, nullptr) << root;
        EXPECT_EQ(count->GetI(), 5);
        EXPECT_STREQ(static_cast<nEnv*>(ks->Lookup((r + "/label").c_str()))->GetS(), TrickyText);
        EXPECT_FLOAT_EQ(static_cast<nEnv*>(ks->Lookup((r + "/sub/ratio").c_str()))->GetF(), 1.5f);
        EXPECT_TRUE(static_cast<nEnv*>(ks->Lookup((r + "/sub/flag").c_str()))->GetB());
        EXPECT_EQ(static_cast<nEnv*>(ks->Lookup((r + "/sub/link").c_str()))->GetO(), ks->Lookup(linkTarget));
        EXPECT_EQ(static_cast<nEnv*>(ks->Lookup((r + "/sub/none").c_str()))->GetType(), nArg::Void);
    }

    // A real file-system path into the test directory, for reading and writing bytes directly, as
    // opposed to the "tst:" name the engine uses.
    std::string Path(const char* name) const { return this->dir + "/" + name; }
    /// the files whose names begin with the name and a dot: what a save may leave beside its file
    int NamesBeside(const char* name) const
    {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(this->dir))
        {
            // rfind with position 0 is a starts-with test. For "tree.n2" it counts "tree.n2.tmp"
            // but not "tree.n2" itself, whose name lacks the trailing dot.
            if (entry.path().filename().string().rfind(std::string(name) + ".", 0) == 0) found++;
        }
        return found;
    }
    /// the golden file's bytes; with ENGINE_UPDATE_GOLDEN set, the produced
    /// file becomes the new golden file first (check the diff before committing)
    std::string Golden(const char* name) const
    {
        const std::string golden = std::string(ENGINE_GOLDEN_DIR) + "/" + name;
        // Any value of the variable, even an empty one, makes getenv non-null. The produced file
        // then overwrites the golden file before it is read, so the comparison passes trivially.
        if (getenv("ENGINE_UPDATE_GOLDEN")) WriteWholeFile(golden, ReadWholeFile(this->Path(name)));
        return ReadWholeFile(golden);
    }

    std::string dir;
    nPersistServer* ps = nullptr;
};

TEST_F(PersistTest, ScriptSaveMatchesTheGoldenFileAndLoadsBack)
{
    nRoot* t = BuildTree("/t");
    ASSERT_TRUE(t->SaveAs("tst:tree.n2"));
    EXPECT_EQ(ReadWholeFile(Path("tree.n2")), Golden("tree.n2"));
    // A successful save leaves only the named file, with nothing beside it.
    EXPECT_EQ(NamesBeside("tree.n2"), 0);

    nObject* loaded = ks->LoadAs("tst:tree.n2", "/copy");
    ASSERT_NE(loaded, nullptr);
    // LoadAs returns the object it made, placed under the name it was given rather than the name
    // it was saved under.
    EXPECT_EQ(loaded, ks->Lookup("/copy"));
    ExpectTree("/copy", "/t/count");
    // Loading must restore the current object it changed while running the file's commands.
    EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
}

TEST_F(PersistTest, BinarySaveMatchesTheGoldenFileAndLoadsBack)
{
    nRoot* t = BuildTree("/t");
    // Changing the saver class switches every later save in this test to the binary format; the
    // loader for it then lives under /sys/servers/persist.
    ASSERT_TRUE(ps->SetSaverClass(nString("nbinscriptserver")));
    EXPECT_STREQ(ps->GetSaverClass().Get(), "nbinscriptserver");
    ASSERT_TRUE(t->SaveAs("tst:tree.nob"));
    EXPECT_EQ(ReadWholeFile(Path("tree.nob")), Golden("tree.nob"));

    nObject* loaded = ks->LoadAs("tst:tree.nob", "/copy");
    ASSERT_NE(loaded, nullptr);
    ExpectTree("/copy", "/t/count");
    EXPECT_NE(ks->Lookup("/sys/servers/persist/nbinscriptserver"), nullptr);
}

TEST_F(PersistTest, LoadWithoutNameTakesTheFileNameAndRefusesToOverwrite)
{
    BuildTree("/t")->SaveAs("tst:box.n2");
    // Without a name the object takes the file's base name: "tst:box.n2" becomes "/box".
    nObject* box = ks->Load("tst:box.n2");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, ks->Lookup("/box"));
    // TakeLog empties the log, so the next TakeLog holds only what the second load wrote.
    TakeLog();
    EXPECT_EQ(ks->Load("tst:box.n2"), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("nPersistServer: trying to overwrite existing object '/box'!"));
    // The refused load leaves the first object in place and untouched.
    EXPECT_EQ(ks->Lookup("/box"), box);
}

TEST_F(PersistTest, CloneCopiesTheSubtreeAndKeepsTheCwd)
{
    nRoot* t = BuildTree("/t");
    nRoot* cwd = static_cast<nRoot*>(ks->New("nroot", "/work"));
    ks->SetCwd(cwd);
    // A relative clone name resolves against the current object: "twin" with /work current gives
    // /work/twin.
    nObject* clone = t->Clone("twin");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone, ks->Lookup("/work/twin"));
    EXPECT_EQ(ks->GetCwd(), cwd);
    ExpectTree("/work/twin", "/t/count");
    // Cloning switches the server's save mode internally; it must be back to fold afterwards, or
    // the next SaveAs would clone instead of writing a file.
    EXPECT_EQ(ps->GetSaveMode(), nPersistServer::SAVEMODE_FOLD);
}

TEST_F(PersistTest, SaveLevelAndSaveFlagsShapeTheFile)
{
    nRoot* t = BuildTree("/t");
    // At level 1 children are written with their new and sel lines but without their own commands,
    // as the next checks show. The level is reset before the next save in this test.
    ps->SetSaveLevel(1);
    ASSERT_TRUE(t->SaveAs("tst:level.n2"));
    ps->SetSaveLevel(0);
    const std::string level = ReadWholeFile(Path("level.n2"));
    EXPECT_THAT(level, HasSubstr("new nenv count\n\tsel count\nsel ..\n"));
    EXPECT_EQ(level.find(".seti"), std::string::npos);

    nRoot* sub = ks->Lookup("/t/sub");
    // With both flags the file holds only the header and footer lines: neither children nor
    // commands of /t/sub appear.
    sub->SetSaveFlags(nRoot::N_FLAG_SAVEUPSIDEDOWN | nRoot::N_FLAG_SAVESHALLOW);
    ASSERT_TRUE(sub->SaveAs("tst:shallow.n2"));
    EXPECT_EQ(ReadWholeFile(Path("shallow.n2")), "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n# ---\n# Eof\n");
}

TEST_F(PersistTest, AFailedSaveKeepsThePreviousFile)
{
    // A file already sits under the target name, so the test can see whether a failed save touched
    // it.
    WriteWholeFile(Path("keep.nob"), "previous contents");
    ps->SetSaverClass(nString("nbinscriptserver"));
    nRoot* t = static_cast<nRoot*>(ks->New("nroot", "/t"));
    Env("/t/fits")->SetS(std::string(32765, 'a').c_str());   // 32767 bytes with its length
    ASSERT_TRUE(t->SaveAs("tst:fits.nob"));
    // One byte more than the fitting string, so this value no longer fits the binary format's
    // length field.
    Env("/t/toolong")->SetS(std::string(32766, 'b').c_str());
    TakeLog();
    EXPECT_FALSE(t->SaveAs("tst:keep.nob"));
    EXPECT_THAT(TakeLog(), HasSubstr("does not fit the format"));
    // The failed save leaves the earlier file byte for byte, and no partial file beside it.
    EXPECT_EQ(ReadWholeFile(Path("keep.nob")), "previous contents");
    EXPECT_EQ(NamesBeside("keep.nob"), 0);
    // so does a name longer than the format's strings
    ks->Lookup("/t/toolong")->Release();
    // 70000 exceeds what a 16-bit length, as Str writes it in BinaryLoadTest, can hold.
    ks->Lookup("/t/fits")->SetName(std::string(70000, 'n').c_str());
    EXPECT_FALSE(t->SaveAs("tst:keep.nob"));
    EXPECT_EQ(ReadWholeFile(Path("keep.nob")), "previous contents");
}

// the process's one save at a time runs from the outermost object to its end, whatever the end
TEST_F(PersistTest, EverySaveAndCloneIsOneOfTheProcesssSavesFromBeginToEnd)
{
    nRoot* t = BuildTree("/t");
    // Saving() reports whether a save is running; each check below shows it cleared again after a
    // save or clone, whether it succeeded or failed.
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    ASSERT_TRUE(t->SaveAs("tst:tree.n2"));
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    ASSERT_NE(t->Clone("/copy"), nullptr);
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    // a file that cannot be made, and one that cannot be put in place
    EXPECT_FALSE(t->SaveAs("tst:nosuchdir/tree.n2"));
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    std::filesystem::create_directories(Path("adir") + "/x");
    // The target name is an existing directory, so a written file cannot replace it; nothing may
    // be left beside it either.
    EXPECT_FALSE(t->SaveAs("tst:adir"));
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
    EXPECT_EQ(NamesBeside("adir"), 0);
    // a save inside one of the program's own saves nests in it
    {
        // The guard marks the program's own save as running. The inner SaveAs nests in it, so the
        // flag stays set until the guard goes out of scope.
        nPlatformAbruptEnd::SaveGuard outer;
        ASSERT_TRUE(t->SaveAs("tst:tree.n2"));
        EXPECT_TRUE(nPlatformAbruptEnd::Saving());
    }
    EXPECT_FALSE(nPlatformAbruptEnd::Saving());
}

TEST_F(PersistTest, ParseFileHeaderReadsTextAndBinaryHeaders)
{
    char buf[128];
    BuildTree("/t")->SaveAs("tst:tree.n2");
    EXPECT_STREQ(ps->ParseFileHeader("tst:tree.n2", "class", buf, sizeof(buf)), "nroot");
    EXPECT_STREQ(ps->ParseFileHeader("tst:tree.n2", "parser", buf, sizeof(buf)), "ntclserver");
    // A key that is not in the header gives null, not an empty string.
    EXPECT_EQ(ps->ParseFileHeader("tst:tree.n2", "other", buf, sizeof(buf)), nullptr);

    ps->SetSaverClass(nString("nbinscriptserver"));
    static_cast<nRoot*>(ks->Lookup("/t/sub"))->SaveAs("tst:sub.nob");
    EXPECT_STREQ(ps->ParseFileHeader("tst:sub.nob", "parser", buf, sizeof(buf)), "nbinscriptserver");
    char small[4];
    // The value is cut to fit the buffer with its terminator: a size of 4 turns "nroot" into
    // "nro".
    EXPECT_STREQ(ps->ParseFileHeader("tst:sub.nob", "class", small, sizeof(small)), "nro");

    struct Case
    {
        std::string text;
        const char* log;
    } cases[] = {
        {std::string(300, ' ') + "$class:nroot$", nullptr},
        // each a line of the log of its own
        {"# $class:nroot", "outside first 256 bytes!\n"},
        {"# $classnroot$", "broken!\n"},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        WriteWholeFile(Path("h.n2"), c.text);
        TakeLog();
        EXPECT_EQ(ps->ParseFileHeader("tst:h.n2", "class", buf, sizeof(buf)), nullptr) << c.text;
        if (c.log)
        {
            EXPECT_THAT(TakeLog(), HasSubstr(c.log));
        }
    }
    // A file that does not exist gives null as well.
    EXPECT_EQ(ps->ParseFileHeader("tst:missing.n2", "class", buf, sizeof(buf)), nullptr);
}

/// binary files built by hand
class BinaryLoadTest : public PersistTest
{
protected:
    void SetUp() override
    {
        PersistTest::SetUp();
        // made on first use otherwise, which would change the tree's shape
        ps->GetLoader("nbinscriptserver");
    }

    // Little-endian, low byte first: 0x1234 becomes the bytes 0x34, 0x12. U32 below uses the same
    // order over four bytes.
    static std::string U16(uint16_t v) { return std::string{(char)(v & 0xff), (char)(v >> 8)}; }
    static std::string U32(uint32_t v)
    {
        std::string s;
        for (int i = 0; i < 4; i++) s += (char)((v >> (8 * i)) & 0xff);
        return s;
    }
    // A 2-byte length followed by the bytes, with no terminator.
    static std::string Str(const std::string& s) { return U16((uint16_t)s.size()) + s; }
    static std::string Header(const char* cls)
    {
        return U32(N_FOURCC('N', 'O', 'B', '0')) + Str(std::string("$parser:nbinscriptserver$ $class:") + cls + "$");
    }
    // The name is relative, and the commands that follow apply to the new object until a Sel moves
    // elsewhere; tests go back up with Sel("..").
    static std::string New(const char* cls, const char* name) { return U32(N_FOURCC('_', 'n', 'e', 'w')) + Str(cls) + Str(name); }
    static std::string Sel(const char* path) { return U32(N_FOURCC('_', 's', 'e', 'l')) + Str(path); }
    // A command block is a fourcc, a 2-byte argument length and then the arguments; here that is 4
    // bytes for one int.
    static std::string SetI(int v) { return U32(N_FOURCC('S', 'E', 'T', 'I')) + U16(4) + U32((uint32_t)v); }

    nObject* LoadBytes(const std::string& bytes)
    {
        WriteWholeFile(Path("f.nob"), bytes);
        // Every call uses the same file and the name /loaded; a failed load returns null.
        return ks->LoadAs("tst:f.nob", "/loaded");
    }

    /// the names of the whole tree, to see that a failed load changed nothing
    std::string TreeShape(nRoot* r)
    {
        // Recursive and in child order: an object "p" with children "a" and "b" gives "p(a() b()
        // )".
        std::string s = r->GetName();
        s += "(";
        for (nRoot* c = r->GetHead(); c; c = c->GetSucc()) s += TreeShape(c) + " ";
        return s + ")";
    }
};

TEST_F(BinaryLoadTest, HeaderOnlyLoadsAnEmptyObject)
{
    nObject* o = LoadBytes(Header("nroot"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(static_cast<nRoot*>(o)->GetHead(), nullptr);
    // The header string "$parser:nbinscriptserver$ $class:ntransformnode$" has 48 characters,
    // after a 4-byte fourcc and a 2-byte length.
    EXPECT_EQ(Header("ntransformnode").size(), 4u + 2u + 48u);
}

TEST_F(BinaryLoadTest, UnknownCommandsAreSkippedByTheirLength)
{
    // The unknown XXXX block claims 3 bytes, so exactly "abc" is skipped and the following SETI
    // still lands on v.
    const std::string bytes = Header("nroot") + New("nenv", "v") + U32(N_FOURCC('X', 'X', 'X', 'X')) + U16(3) + "abc" +
                              SetI(42) + Sel("..");
    ASSERT_NE(LoadBytes(bytes), nullptr);
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/v"))->GetI(), 42);
}

TEST_F(BinaryLoadTest, KnownCommandsAreResynchronisedByTheirLength)
{
    // a newer writer stored a longer argument block than this reader uses
    const std::string bytes = Header("nroot") + New("nenv", "v") + U32(N_FOURCC('S', 'E', 'T', 'I')) + U16(6) +
                              U32(7) + "zz" + Sel("..") + New("nenv", "w") + SetI(8) + Sel("..");
    ASSERT_NE(LoadBytes(bytes), nullptr);
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/v"))->GetI(), 7);
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/w"))->GetI(), 8);
}

TEST_F(BinaryLoadTest, BrokenFilesFailAndLeaveNothingBehind)
{
    // An object outside the loaded tree, part of each shape snapshot, so any change made outside
    // /loaded would show.
    Env("/outside");
    const std::string good = Header("nroot") + New("nenv", "v") + SetI(1) + Sel("..");
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown class", Header("nroot") + New("nnosuchclass", "x")},
        {"failing _sel", Header("nroot") + New("nenv", "v") + Sel("nothing/here")},
        {"argument longer than its length", Header("nroot") + New("nenv", "v") + U32(N_FOURCC('S', 'E', 'T', 'I')) + U16(2) + U32(1)},
        {"length past the end", Header("nroot") + New("nenv", "v") + U32(N_FOURCC('X', 'X', 'X', 'X')) + U16(100) + "ab"},
        {"objects made outside the loaded object", Header("nroot") + Sel("/") + New("nroot", "stray") + Sel("/nothing")},
        {"objects made below a non-tree object", Header("ntestplain") + New("nroot", "stray")},
        {"string longer than the file", Header("nroot") + U32(N_FOURCC('_', 'n', 'e', 'w')) + U16(50) + "nenv"},
        {"truncated block id", good + "xy"},
        {"not a NOB0 file", "0BOX" + good.substr(4)},
    };
    for (const Case& c : cases)
    {
        // Every case must return null, change no part of the tree, log something and leave the
        // current object at the root.
        const std::string before = TreeShape(ks->GetRoot());
        TakeLog();
        EXPECT_EQ(LoadBytes(c.bytes), nullptr) << c.what;
        EXPECT_EQ(TreeShape(ks->GetRoot()), before) << c.what;
        EXPECT_NE(TakeLog(), "") << c.what;
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot()) << c.what;
    }
}

TEST_F(BinaryLoadTest, EveryTruncationOfAValidFileLoadsOrFailsCleanly)
{
    BuildTree("/t");
    ps->SetSaverClass(nString("nbinscriptserver"));
    ASSERT_TRUE(static_cast<nRoot*>(ks->Lookup("/t"))->SaveAs("tst:full.nob"));
    const std::string full = ReadWholeFile(Path("full.nob"));
    const std::string before = TreeShape(ks->GetRoot());
    // Each prefix from 0 bytes up to one byte short of the whole file. A prefix ending on a
    // command boundary may load; the test only requires that a loaded object, once released,
    // leaves the tree as it was.
    for (size_t len = 0; len < full.size(); len++)
    {
        nObject* o = LoadBytes(full.substr(0, len));
        if (o) static_cast<nRoot*>(o)->Release();
        EXPECT_EQ(TreeShape(ks->GetRoot()), before) << len;
    }
}

TEST_F(BinaryLoadTest, ObjectArgumentsThatNoLongerExistReadAsNone)
{
    // The argument length 2 + 9 is Str("/vanished"): a 2-byte length plus nine characters. The
    // empty string in the SETS block needs only its 2-byte length.
    const std::string bytes = Header("nroot") + New("nenv", "v") + U32(N_FOURCC('S', 'E', 'T', 'O')) +
                              U16(2 + 9) + Str("/vanished") + Sel("..") + New("nenv", "e") +
                              U32(N_FOURCC('S', 'E', 'T', 'S')) + U16(2) + Str("") + Sel("..");
    ASSERT_NE(LoadBytes(bytes), nullptr);
    // The path names no object when loaded, and the argument is read as none instead of failing
    // the load.
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/v"))->GetO(), nullptr);
    EXPECT_STREQ(static_cast<nEnv*>(ks->Lookup("/loaded/e"))->GetS(), "");
}

TEST_F(PersistTest, AScriptThatLoadsAnotherFileKeepsItsCurrentObject)
{
    static_cast<nRoot*>(ks->New("nroot", "/inner"))->SaveAs("tst:empty.n2");
    Env("/inner/count")->SetI(3);
    ks->Lookup("/inner")->SaveAs("tst:inner.n2");
    // The nested get must not change where the outer file's later commands go: "after" has to land
    // in /outer, not in the loaded inner object.
    WriteWholeFile(Path("outer.n2"),
         "# $parser:ntclserver$ $class:nroot$\n"
         "new nenv before\n"
         "get tst:inner.n2\n"
         "new nenv after\n");
    // /inner is released first, so the nested get has to make it anew, under /outer.
    ks->Lookup("/inner")->Release();
    nObject* outer = ks->LoadAs("tst:outer.n2", "/outer");
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(ks->Lookup("/outer/before"), nullptr);
    EXPECT_NE(ks->Lookup("/outer/inner/count"), nullptr);
    EXPECT_NE(ks->Lookup("/outer/after"), nullptr);
    EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
}

TEST_F(PersistTest, ABrokenScriptFileLeavesNoObject)
{
    WriteWholeFile(Path("broken.n2"), "# $parser:ntclserver$ $class:nroot$\nnew nenv ok\nthis is no command\n");
    // Error stopping is switched off around the load and turned back on afterwards.
    script->SetFailOnError(false);
    EXPECT_EQ(ks->LoadAs("tst:broken.n2", "/broken"), nullptr);
    script->SetFailOnError(true);
    EXPECT_EQ(ks->Lookup("/broken"), nullptr);
}


TEST_F(PersistTest, CloneNeverFillsAnObjectThatAlreadyExists)
{
    BuildTree("/t");
    nRoot* other = static_cast<nRoot*>(ks->New("nroot", "/b"));
    TakeLog();
    // the commands of an nenv would reach an object of another class
    EXPECT_EQ(ks->Lookup("/t/count")->Clone("/b"), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("nPersistServer: can't clone into existing object '/b'!"));
    EXPECT_EQ(ks->Lookup("/b"), other);
    EXPECT_EQ(other->GetHead(), nullptr);
    // an object is no copy of itself
    EXPECT_EQ(ks->Lookup("/t")->Clone("/t"), nullptr);
    // The refused clones must restore the save mode and the current object just as a successful
    // one does.
    EXPECT_EQ(ps->GetSaveMode(), nPersistServer::SAVEMODE_FOLD);
    EXPECT_EQ(ks->GetCwd(), ks->GetRoot());

    nObject* clone = ks->Lookup("/t")->Clone("/u");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone, ks->Lookup("/u"));
    ExpectTree("/u", "/t/count");
}

// The child is made on load by a command of its parent: BeginObjectWithCmd records an EVAL on p
// whose script makes c, followed by c's own SETI. The test checks the file load, a save that
// cannot hold the command, and a clone.
TEST_F(PersistTest, ConstructorCommandsReachTheChildAndGoBackToTheirPrototype)
{
    nTestObj* p = NewTestObj("/p");
    nTestObj* c = NewTestObj("/p/c");
    nCmdProto* eval = p->GetClass()->FindCmdById(N_FOURCC('E', 'V', 'A', 'L'));
    nCmd* ctor = nullptr;
    // the child is saved with a command of its parent that makes it
    auto save = [&](const char* name, const std::string& ctorText = "new ntestobj c") {
        // The name is a file path in fold mode and the clone's target in clone mode.
        if (!ps->BeginObject(p, name, true)) return false;
        ctor = eval->NewCmd();
        ctor->In()->SetS(ctorText.c_str());
        EXPECT_TRUE(ps->BeginObjectWithCmd(c, ctor, "c"));
        nCmd* set = ps->GetCmd(c, N_FOURCC('S', 'E', 'T', 'I'));
        set->In()->SetI(5);
        ps->PutCmd(set);
        EXPECT_TRUE(ps->EndObject(true));
        return ps->EndObject(true);
    };

    ASSERT_TRUE(ps->SetSaverClass(nString("nbinscriptserver")));
    ASSERT_TRUE(save("tst:ctor.nob"));
    nObject* copy = ks->LoadAs("tst:ctor.nob", "/copy");
    ASSERT_NE(copy, nullptr);
    // Nothing of p's own state is saved, so the copy keeps the class's starting value of 7.
    EXPECT_EQ(static_cast<nTestObj*>(copy)->i, 7);
    ASSERT_NE(ks->Lookup("/copy/c"), nullptr);
    EXPECT_EQ(static_cast<nTestObj*>(ks->Lookup("/copy/c"))->i, 5);
    // one the format cannot hold fails the save
    EXPECT_FALSE(save("tst:ctor.nob", std::string(40000, ' ')));
    EXPECT_NE(ks->LoadAs("tst:ctor.nob", "/copy2"), nullptr);

    // a clone makes the child itself; the command still goes back
    ps->SetSaveMode(nPersistServer::SAVEMODE_CLONE);
    ASSERT_TRUE(save("/twin"));
    ps->SetSaveMode(nPersistServer::SAVEMODE_FOLD);
    EXPECT_EQ(static_cast<nTestObj*>(ks->Lookup("/twin/c"))->i, 5);
    nCmd* again = eval->NewCmd();
    // The prototype hands back the very command given out last, so the persist server returned
    // ctor to it after the clone.
    EXPECT_EQ(again, ctor);
    eval->RelCmd(again);
}

TEST_F(PersistTest, ATreeLoadedFromANonTreeObjectsFileTakesItsOwnCommands)
{
    Env("/inner/count")->SetI(3);
    ASSERT_TRUE(ks->Lookup("/inner")->SaveAs("tst:inner.n2"));
    ks->Lookup("/inner")->Release();
    // The outer object is no tree object and cannot hold children, so the nested get places the
    // inner tree under its own saved name, /inner.
    WriteWholeFile(Path("outer.n2"), "# $parser:ntclserver$ $class:ntestplain$\nget tst:inner.n2\n");
    script->SetFailOnError(false);
    nObject* outer = ks->Load("tst:outer.n2");
    script->SetFailOnError(true);
    ASSERT_NE(outer, nullptr);
    EXPECT_FALSE(outer->IsA("nroot"));
    ASSERT_NE(ks->Lookup("/inner/count"), nullptr);
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/inner/count"))->GetI(), 3);
    // The loader's target must be cleared after the load, or later path-less commands would still
    // go to the released object.
    EXPECT_EQ(nPersistServer::GetCurrentTargetObject(), nullptr);
    outer->Release();
}

TEST_F(PersistTest, AnObjectArgumentThatIsNoTreeObjectIsSavedAsNone)
{
    nObject* plain = ks->NewUnnamed("ntestplain");
    Env("/t/link")->SetO(plain);
    ASSERT_TRUE(ks->Lookup("/t")->SaveAs("tst:plain.n2"));
    // An object that is no tree object has no path to write, so the argument is written as null.
    EXPECT_THAT(ReadWholeFile(Path("plain.n2")), HasSubstr("\t.seto null\n"));
    // a script error would be fatal here
    ASSERT_NE(ks->LoadAs("tst:plain.n2", "/copy"), nullptr);
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/copy/link"))->GetO(), nullptr);
    plain->Release();
}

TEST_F(PersistTest, ABinaryArgumentTypeWithoutEncodingIsFatal)
{
    nTestObj* o = NewTestObj("/o");
    nScriptServer* bin = ps->GetLoader("nbinscriptserver");
    nFile* file = bin->WriteBegin("tst:list.nob", o);
    ASSERT_NE(file, nullptr);
    nCmd* cmd = ps->GetCmd(o, N_FOURCC('S', 'L', 'S', 'T'));
    // The SLST argument type has no binary encoding; WriteCmd stops the program instead of writing
    // a partial block.
    EXPECT_FATAL(bin->WriteCmd(file, cmd), "nBinScriptServer::WriteCmd\\(\\): unsupported data type!");
    cmd->GetProto()->RelCmd(cmd);
    bin->WriteEnd(file);
}

TEST_F(BinaryLoadTest, NestingBeyondTheLimitIsRefusedAndLeavesNothing)
{
    std::string bytes = Header("nroot");
    // Each _new selects the object it makes, so 100000 of them with no Sel nest 100000 levels
    // deep.
    for (int i = 0; i < 100000; i++) bytes += New("nroot", "n");
    const std::string before = TreeShape(ks->GetRoot());
    TakeLog();
    EXPECT_EQ(LoadBytes(bytes), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("objects nested too deeply"));
    EXPECT_EQ(TreeShape(ks->GetRoot()), before);

    // the limit itself (the loaded object counted, as a save counts it)
    // still loads, and one more does not
    std::string deepest = Header("nroot");
    // The loop starts at 1 because the loaded object itself counts as the first level, so this
    // file reaches exactly MaxNesting.
    for (int i = 1; i < nPersistServer::MaxNesting; i++) deepest += New("nroot", "n");
    nObject* o = LoadBytes(deepest);
    ASSERT_NE(o, nullptr);
    static_cast<nRoot*>(o)->Release();
    EXPECT_EQ(LoadBytes(deepest + New("nroot", "n")), nullptr);
}

TEST_F(PersistTest, ATreeDeeperThanTheStackIsWalkedAndKilledWithoutRecursionButNotSaved)
{
    nRoot* top = static_cast<nRoot*>(ks->New("nroot", "/deep"));
    nRoot* cur = top;
    const int depth = 100000;
    for (int i = 0; i < depth; i++)
    {
        // Linked directly with AddTail rather than made through paths, which would need ever
        // longer path strings.
        nRoot* child = static_cast<nRoot*>(ks->NewUnnamed("nroot"));
        child->SetName("n");
        cur->AddTail(child);
        cur = child;
    }
    // Each of the depth + 1 nodes is an nroot of the same instance size, so the tree size is that
    // many times one node.
    EXPECT_EQ(top->GetTreeSize(), (depth + 1) * top->GetInstanceSize());
    TakeLog();
    EXPECT_FALSE(top->SaveAs("tst:deep.n2"));
    EXPECT_THAT(TakeLog(), HasSubstr("nested deeper than 256 objects"));
    // The refused save never creates the file.
    EXPECT_FALSE(std::filesystem::exists(Path("deep.n2")));
    top->Release();
    EXPECT_EQ(ks->Lookup("/deep"), nullptr);
}

TEST_F(PersistTest, AFailedLoadLeavesNoObjectBehind)
{
    script->SetFailOnError(false);
    // The script's listing of the root's children serves as the snapshot of what the loads must
    // leave unchanged.
    const std::string before = Ok("/.getchildren");
    const char* const files[] = {
        // a non-tree object's file that makes a tree object where the caller is
        "# $parser:ntclserver$ $class:nobject$\nnew nroot child\nsel child\n",
        // a tree object's file that fails half-way
        "# $parser:ntclserver$ $class:nroot$\nnew nenv v\nsel v\n.seti 1\nsel ..\nnosuchcommand\n",
    };
    for (const char* text : files)
    {
        WriteWholeFile(Path("bad.n2"), text);
        EXPECT_EQ(ks->Load("tst:bad.n2"), nullptr) << text;
        EXPECT_EQ(Ok("/.getchildren"), before) << text;
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
    }
}

TEST_F(PersistTest, FilesThatLoadThemselvesStopAtTheNestingLimit)
{
    script->SetFailOnError(false);
    // The file gets itself, so each load nests one level deeper until the limit stops the chain;
    // none of the partly loaded objects may remain.
    WriteWholeFile(Path("self.n2"), "# $parser:ntclserver$ $class:nroot$\nget tst:self.n2\n");
    const std::string before = Ok("/.getchildren");
    TakeLog();
    EXPECT_EQ(ks->Load("tst:self.n2"), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("is loaded from files nested deeper than 256, not loaded!"));
    EXPECT_EQ(Ok("/.getchildren"), before);
}

TEST_F(PersistTest, FloatsKeepSixDecimalsUnlessTheyWouldNotReadBack)
{
    const struct
    {
        float value;
        const char* written;
    } cases[] = {
        {1.5f, ".setf 1.500000\n"},          {0.0f, ".setf 0.000000\n"},
        {-9.8f, ".setf -9.800000\n"},        {1e-10f, ".setf 1.00000001e-10\n"},
        {1.0f / 3.0f, ".setf 0.333333343\n"}, {123456.789f, ".setf 123456.789062\n"},
        {-2e-7f, ".setf -2.00000002e-07\n"},
    };
    // At six decimals 1e-10 would be written as 0.000000 and 1/3 as a value that reads back as a
    // different float, so those cases get more digits. 123456.789062 already reads back exactly
    // and keeps the short form.
    for (const auto& c : cases)
    {
        Env("/f")->SetF(c.value);
        // A plain file-system path rather than a "tst:" name.
        ASSERT_TRUE(ks->Lookup("/f")->SaveAs(Path("f.n2").c_str()));
        EXPECT_THAT(ReadWholeFile(Path("f.n2")), HasSubstr(c.written)) << c.value;
        ks->Lookup("/f")->Release();
        nEnv* loaded = static_cast<nEnv*>(ks->LoadAs(Path("f.n2").c_str(), "/f"));
        ASSERT_NE(loaded, nullptr);
        // Exact equality, not EXPECT_FLOAT_EQ: the written text must read back as the very same
        // float.
        EXPECT_EQ(loaded->GetF(), c.value) << c.written;
        loaded->Release();
    }
}
