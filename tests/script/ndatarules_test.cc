//------------------------------------------------------------------------------
//  Persistence files from outside the program read as data under rules:
//  what the game writes loads; anything else (a program, a wait, a loop, a
//  class or command the rules do not name, a step out of the loaded object)
//  makes the file unreadable, runs nothing and leaves nothing behind.
//------------------------------------------------------------------------------
#include "usertempdir.h"
#include "scriptfixture.h"
#include "kernel/nob0bytes.h"

#include "kernel/ndatarules.h"
#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/npersistserver.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

using ::testing::HasSubstr;

namespace
{

const char* const Header = "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n";

const nDataRules Values({"nroot", "nenv"}, {"seti", "setf", "setb", "sets", "seto", "setf4"}, 2000);

}  // namespace

class DataRulesTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        this->dir = MakeTempDir("datarulestest");
        ScriptTest::SetUp();
        ks->GetFileServer()->SetAssign("tst", this->dir.c_str());
        ks->GetPersistServer()->GetLoader("nbinscriptserver");
    }

    void TearDown() override
    {
        ScriptTest::TearDown();
        std::filesystem::remove_all(this->dir);
    }

    nRoot* Load(const std::string& bytes, const nDataRules& rules = Values)
    {
        WriteWholeFile(this->dir + "/f.n2", bytes);
        return ks->LoadOutsideAs("tst:f.n2", "/loaded", rules);
    }

    bool Exists(const char* name) const { return std::filesystem::exists(this->dir + "/" + name); }

    /// the names of the whole tree, to see that a refused file changed nothing
    std::string TreeShape(nRoot* r)
    {
        std::string s = r->GetName();
        s += "(";
        for (nRoot* c = r->GetHead(); c; c = c->GetSucc()) s += TreeShape(c) + " ";
        return s + ")";
    }

    std::string dir;
};

TEST_F(DataRulesTest, WhatTheGameWritesLoadsInBothFormats)
{
    for (const char* saver : {"ntclserver", "nbinscriptserver"})
    {
        SCOPED_TRACE(saver);
        nRoot* tree = static_cast<nRoot*>(ks->New("nroot", "/tree"));
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/name"))->SetS("say \"hi\" $x [y] \\ {z}");
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/health"))->SetF(0.5f);
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/score"))->SetI(-3);
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/model"))->SetO(ks->Lookup("/sys"));
        ASSERT_TRUE(ks->GetPersistServer()->SetSaverClass(nString(saver)));
        ASSERT_TRUE(tree->SaveAs("tst:f.n2"));
        tree->Release();
        nRoot* loaded = ks->LoadOutsideAs("tst:f.n2", "/loaded", Values);
        ASSERT_NE(loaded, nullptr) << TakeLog();
        EXPECT_STREQ(static_cast<nEnv*>(ks->Lookup("/loaded/p/name"))->GetS(), "say \"hi\" $x [y] \\ {z}");
        EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/p/health"))->GetF(), 0.5f);
        EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/p/score"))->GetI(), -3);
        EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/p/model"))->GetO(), ks->Lookup("/sys"));
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
        loaded->Release();
        ASSERT_TRUE(ks->GetPersistServer()->SetSaverClass(nString("ntclserver")));
    }
}

TEST_F(DataRulesTest, TextFilesThatAreMoreThanDataAreRefusedAndRunNothing)
{
    const std::string run = "exec touch " + this->dir + "/ran-here";
    const struct
    {
        std::string body;
        const char* why;
    } cases[] = {
        {run + "\n", "line 4: 'exec' is no command a data file may hold"},
        {"while 1 {}\n", "'while' is no command"},
        {"vwait ::x\n", "'vwait' is no command"},
        {"after 0 {" + run + "}\n", "'after' is no command"},
        {"interp recursionlimit {} 100000\n", "'interp' is no command"},
        {"new nenv v\nsel v\n.sets [" + run + "]\n", "line 6: a data file holds plain words only"},
        {"new nenv v\nsel v\n.sets $::env(HOME)\n", "plain words only"},
        {"new nenv v\nsel v\n.sets {*}$x\n", "plain words only"},
        {"new nenv v\nsel v\n.sets \"open\n", "not a whole command"},
        {"new ntestobj v\n", "may not make an object of class 'ntestobj'"},
        {"new nenv /sys/v\n", "'new nenv /sys/v' failed"},
        {"new nenv ..\n", "failed"},
        {"sel /sys/servers/script\n", "names no object inside the loaded object"},
        {"sel ..\n", "names no object inside"},
        {"new nenv v\nsel v\n.saveas tst:victim\n", "may not call 'saveas'"},
        {"new nenv v\nsel v\n.seti notanumber\n", "the arguments of 'seti' do not fit it"},
        {"/sys/servers/script.run {" + run + "}\n", "no command a data file may hold"},
        {"new nenv v\n.sets hi\n", "may not call 'sets'"},
    };
    const std::string before = TreeShape(ks->GetRoot());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        TakeLog();
        EXPECT_EQ(Load(Header + c.body), nullptr);
        EXPECT_THAT(TakeLog(), HasSubstr(c.why));
        EXPECT_EQ(TreeShape(ks->GetRoot()), before);
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
    }
    Ok("update");
    EXPECT_FALSE(Exists("ran-here"));
    EXPECT_FALSE(Exists("victim"));
}

TEST_F(DataRulesTest, BinaryFilesKeepToTheSameRules)
{
    const std::string good = nob0::New("nenv", "v") + nob0::SetI(7) + nob0::Sel("..");
    ASSERT_NE(Load(nob0::Header("nroot") + good), nullptr);
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/loaded/v"))->GetI(), 7);
    ks->Lookup("/loaded")->Release();

    const struct
    {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"a class the rules do not name", nob0::Header("nroot") + nob0::New("ntestobj", "t"), "may not make a 'ntestobj'"},
        {"a command the rules do not name",
         nob0::Header("nroot") + nob0::New("nenv", "v") + nob0::Cmd(N_FOURCC('S', 'V', 'A', 'S'), nob0::Str("tst:victim")),
         "may not call 'saveas'"},
        {"a header class the rules do not name", nob0::Header("ntestobj"), "which such a file may not make"},
    };
    const std::string before = TreeShape(ks->GetRoot());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TakeLog();
        EXPECT_EQ(Load(c.bytes), nullptr);
        EXPECT_THAT(TakeLog(), HasSubstr(c.why));
        EXPECT_EQ(TreeShape(ks->GetRoot()), before);
    }
    EXPECT_FALSE(Exists("victim"));
}

TEST_F(DataRulesTest, AFileWhoseTimeIsUpIsRefusedInBothFormats)
{
    // a time that is up before the file starts: the first command ends it
    const nDataRules spent({"nroot", "nenv"}, {"seti"}, -1);
    TakeLog();
    EXPECT_EQ(Load(std::string(Header) + "new nenv v\n", spent), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("the file's time ran out"));
    EXPECT_EQ(Load(nob0::Header("nroot") + nob0::New("nenv", "v"), spent), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("the file's time ran out"));
}

TEST_F(DataRulesTest, AScriptServerWithoutADataReaderRefusesTheFile)
{
    // the kernel's own persistence loader knows no data reader of a parser it cannot name
    WriteWholeFile(this->dir + "/f.n2", "# $parser:nscriptserver$ $class:nroot$\nnew nenv v\n");
    TakeLog();
    EXPECT_EQ(ks->LoadOutsideAs("tst:f.n2", "/loaded", Values), nullptr);
    EXPECT_EQ(ks->Lookup("/loaded"), nullptr);
}
