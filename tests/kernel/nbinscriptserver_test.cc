//------------------------------------------------------------------------------
//  Loading binary persistence files in which one command is unknown to the
//  reading program or refused by its object: the rest of the file loads,
//  a refusal is named in the log; a file whose blocks do not fit still
//  fails and leaves nothing behind.
//------------------------------------------------------------------------------
#include "kernelfixture.h"
#include "nob0bytes.h"
#include "capturelog.h"
#include "usertempdir.h"

#include "kernel/nenv.h"
#include "kernel/npersistserver.h"

#include <filesystem>
#include <string>

namespace
{

// Command ids for blocks that the reading program knows but the object refuses; the log lines
// expected below name them as 'sets' and 'unbindobject'.
const nFourCC kSetS = N_FOURCC('S', 'E', 'T', 'S');
const nFourCC kUnbindObject = N_FOURCC('U', 'N', 'O', 'B');

/// the names of a whole subtree, to see that a failed load changed nothing
std::string TreeShape(nRoot* r)
{
    // Recursive: each node's name, then its children's shapes in parentheses, each followed by a
    // space. A root with childless children a and b gives "root(a() b() )".
    std::string s = std::string(r->GetName()) + "(";
    for (nRoot* c = r->GetHead(); c; c = c->GetSucc()) s += TreeShape(c) + " ";
    return s + ")";
}

}  // namespace

class BinScriptTest : public KernelTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so that ks exists before the log handler is attached to it.
        KernelTest::SetUp();
        this->ks->SetLogHandler(&this->log);
        this->dir = MakeTempDir("binscripttest");
        this->ps = this->ks->GetPersistServer();
        // Saving must go through the binary script server, so that SavedTree writes the binary
        // format whose bytes the tests search and splice.
        ASSERT_TRUE(this->ps->SetSaverClass(nString("nbinscriptserver")));
    }
    void TearDown() override
    {
        KernelTest::TearDown();
        std::filesystem::remove_all(this->dir);
    }

    std::string Path(const char* name) const { return this->dir + "/" + name; }
    // No null check: callers use the result at once.
    nEnv* Env(const char* path) { return static_cast<nEnv*>(this->ks->New("nenv", path)); }
    // A name relative to "/loaded": "sub/ratio" looks up "/loaded/sub/ratio". Null when absent,
    // which the tests assert before using the result.
    nEnv* Loaded(const char* name) { return static_cast<nEnv*>(this->ks->Lookup((std::string("/loaded/") + name).c_str())); }

    /// a tree of values of each type, saved as a real file; its bytes
    std::string SavedTree()
    {
        // One value of each type: int, string, float and bool. Two of them sit in /t/sub, so the
        // file also holds a nested object.
        Env("/t/count")->SetI(5);
        Env("/t/label")->SetS("hello");
        Env("/t/sub/ratio")->SetF(1.5f);
        Env("/t/sub/flag")->SetB(true);
        nRoot* t = this->ks->Lookup("/t");
        // EXPECT rather than ASSERT, because this helper returns a value.
        EXPECT_TRUE(t->SaveAs(Path("tree.nob").c_str()));
        t->Release();
        return ReadWholeFile(Path("tree.nob"));
    }

    /// loads the bytes as "/loaded"; the log is taken fresh
    nObject* LoadBytes(const std::string& bytes)
    {
        WriteWholeFile(Path("f.nob"), bytes);
        // The log is cleared just before the load, so searches of log.text see only what this load
        // wrote.
        this->log.text.clear();
        return this->ks->LoadAs(Path("f.nob").c_str(), "/loaded");
    }

    CaptureLog log;
    std::string dir;
    nPersistServer* ps = nullptr;
};

TEST_F(BinScriptTest, OneUnknownOrRefusedCommandInARealFileCostsOnlyItself)
{
    const std::string saved = SavedTree();
    // the command that set "count": the blocks go right after it
    const std::string setCount = nob0::SetI(5);
    const size_t at = saved.find(setCount);
    ASSERT_NE(at, std::string::npos);
    struct Case
    {
        const char* what;
        std::string block;
        const char* logged;  ///< the line naming the refusal; 0: no such line
    } cases[] = {
        {"a command id this program does not know", nob0::Cmd(N_FOURCC('X', 'Y', 'Z', 'W'), "abc"), nullptr},
        {"a string for an integer value", nob0::Cmd(kSetS, nob0::Str("five")),
         "nBinScriptServer::ReadBlock(): obj '/loaded/count' of class 'nenv' doesn't accept cmd 'sets'\n"},
        {"no object where one is needed", nob0::Cmd(kUnbindObject, nob0::Str("null")),
         "nBinScriptServer::ReadBlock(): obj '/loaded/count' of class 'nenv' doesn't accept cmd 'unbindobject'\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so each case starts from the unmodified saved bytes.
        std::string bytes = saved;
        bytes.insert(at + setCount.size(), c.block);
        nObject* loaded = LoadBytes(bytes);
        ASSERT_NE(loaded, nullptr) << this->log.text;
        ASSERT_NE(Loaded("count"), nullptr);
        // Still Int and still 5: the refused SetS did not change the value.
        EXPECT_EQ(Loaded("count")->GetType(), nArg::Int);
        EXPECT_EQ(Loaded("count")->GetI(), 5);
        ASSERT_NE(Loaded("label"), nullptr);
        EXPECT_STREQ(Loaded("label")->GetS(), "hello");
        ASSERT_NE(Loaded("sub/ratio"), nullptr);
        EXPECT_FLOAT_EQ(Loaded("sub/ratio")->GetF(), 1.5f);
        ASSERT_NE(Loaded("sub/flag"), nullptr);
        EXPECT_TRUE(Loaded("sub/flag")->GetB());
        // An unknown id is skipped without any "doesn't accept" line. A refused one must be named.
        if (c.logged)
        {
            EXPECT_NE(this->log.text.find(c.logged), std::string::npos) << this->log.text;
        }
        else
        {
            EXPECT_EQ(this->log.text.find("doesn't accept"), std::string::npos) << this->log.text;
        }
        // After a load with skipped blocks, the current working object is the root again.
        EXPECT_EQ(this->ks->GetCwd(), this->ks->GetRoot());
        // Released after each case, so the next case's "/loaded" is a new tree.
        loaded->Release();
    }
}

TEST_F(BinScriptTest, ARefusalOnAnObjectOutsideTheTreeNamesItsClass)
{
    // A header of class nobject, a refused unbindobject, then a further command with no argument
    // bytes.
    const std::string bytes = nob0::Header("nobject") + nob0::Cmd(kUnbindObject, nob0::Str("null")) +
                              nob0::Cmd(N_FOURCC('U', 'N', 'A', 'L'), "");
    WriteWholeFile(Path("plain.nob"), bytes);
    nObject* loaded = this->ps->LoadObject(Path("plain.nob").c_str(), nullptr);
    ASSERT_NE(loaded, nullptr) << this->log.text;
    EXPECT_FALSE(loaded->IsA("nroot"));
    // Without a path in the tree, the refusal message names only the class.
    EXPECT_NE(this->log.text.find("nBinScriptServer::ReadBlock(): obj of class 'nobject' doesn't accept cmd "
                                  "'unbindobject'\n"),
              std::string::npos)
        << this->log.text;
    loaded->Release();
}

TEST_F(BinScriptTest, ABlockThatDoesNotFitFailsTheLoadEvenAfterARefusal)
{
    // If the loader were made during the first load, its node would change the tree between the
    // two TreeShape calls.
    this->ps->GetLoader("nbinscriptserver");  // made on first use otherwise
    // A valid header, a new nenv "v", a set and a refused SetS. Each case fails only after a
    // refusal has already happened.
    const std::string good = nob0::Header("nroot") + nob0::New("nenv", "v") + nob0::SetI(1) +
                             nob0::Cmd(kSetS, nob0::Str("refused"));
    // Arguments "long" in a block declared as 2 bytes; a block declared as 40 bytes with only 2
    // left; and 2 of an id's 4 bytes.
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"arguments longer than their block", good + nob0::U32(kSetS) + nob0::U16(2) + nob0::Str("long")},
        {"a block longer than the file", good + nob0::U32(N_FOURCC('X', 'Y', 'Z', 'W')) + nob0::U16(40) + "ab"},
        {"a truncated block id", good + "xy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The shape before the load must equal the shape after it, so a partly loaded "loaded(v()
        // )" would fail the check.
        const std::string before = TreeShape(this->ks->GetRoot());
        EXPECT_EQ(LoadBytes(c.bytes), nullptr);
        EXPECT_EQ(TreeShape(this->ks->GetRoot()), before);
        // The failure is logged with the file's path in quotes, followed by "!".
        EXPECT_NE(this->log.text.find("in '" + Path("f.nob") + "'!"), std::string::npos) << this->log.text;
        EXPECT_EQ(this->ks->GetCwd(), this->ks->GetRoot());
    }
}
