//------------------------------------------------------------------------------
//  Script files read through the file server (assigns and npk archives),
//  their errors, and the persistence-script writers.
//------------------------------------------------------------------------------
#include "usertempdir.h"
#include "scriptfixture.h"

#include "kernel/nfileserver2.h"
#include "kernel/npersistserver.h"
#include "kernel/nfile.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "file/nnpkfileserver.h"
#include "file/npkwriter.h"
#include "platform/nplatformpaths.h"
#include "script/ntclnesting.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

using ::testing::HasSubstr;

// Each test gets its own temporary directory, reached through the "tst" assign, so a path such as
// "tst:bad.tcl" names a file written by the test. The directory and all that was written into it
// are removed again after the base teardown.
class ScriptFileTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        this->dir = MakeTempDir("scripttest");
        ScriptTest::SetUp();
        ks->GetFileServer()->SetAssign("tst", this->dir.c_str());
    }

    void TearDown() override
    {
        ScriptTest::TearDown();
        std::filesystem::remove_all(this->dir);
    }

    void WriteFile(const std::string& name, const std::string& text)
    {
        // Writes the text byte for byte, so a test's string is exactly the file's content.
        NpkWriter::WriteBytes(this->dir + "/" + name, text);
    }

    std::string ReadFile(const std::string& name) { return ReadWholeFile(this->dir + "/" + name); }

    /// RunScript with failOnError cleared; its success in 'ok'
    std::string RunFile(const char* name, bool& ok)
    {
        script->SetFailOnError(false);
        nString result;
        ok = script->RunScript(name, result);
        script->SetFailOnError(true);
        return result.Get();
    }

    /// a command of the object with one input set by 'fill'
    template <class FILL> nCmd* Cmd(nObject* obj, const char* name, FILL fill)
    {
        // Looks the command up by name in the object's class and makes a fresh command from its
        // prototype. The caller owns the command and must hand it to Release.
        nCmd* cmd = obj->GetClass()->FindCmdByName(name)->NewCmd();
        fill(cmd->In());
        return cmd;
    }

    void Release(nCmd* cmd) { cmd->GetProto()->RelCmd(cmd); }

    /// writes one command of the object with one input set by 'fill'
    template <class FILL> void WriteCmd(nFile* file, nObject* obj, const char* name, FILL fill)
    {
        // Builds the command, writes it to the open file and releases it, expecting the write to
        // succeed.
        nCmd* cmd = Cmd(obj, name, fill);
        EXPECT_TRUE(script->WriteCmd(file, cmd));
        Release(cmd);
    }

    std::string dir;
};

TEST_F(ScriptFileTest, RunScriptEvaluatesTheWholeFile)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* result;
    } cases[] = {
        {"set a 1\nset b [expr {$a + 1}]", true, "2"},
        {"set a 1\nreturn 5\nset a 2\n", true, "5"},
        {"", true, ""},
        {"return -code error oops", false, "oops"},
        {"proc f {} { return inner }\nf\n", true, "inner"},
    };
    for (const Case& c : cases)
    {
        WriteFile("case.tcl", c.text);
        bool ok = false;
        EXPECT_EQ(RunFile("tst:case.tcl", ok), c.result) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST_F(ScriptFileTest, ErrorsNameTheFileAndLine)
{
    WriteFile("bad.tcl", "set a 1\n\nerror boom\n");
    bool ok = true;
    EXPECT_EQ(RunFile("tst:bad.tcl", ok), "boom");
    EXPECT_FALSE(ok);
    EXPECT_EQ(TakeLog(), "*** Tcl error 'boom' in file tst:bad.tcl line 3.\n");
    EXPECT_THAT(Ok("set errorInfo"), HasSubstr("(file \"tst:bad.tcl\" line 3)"));

    nString result;
    // With failOnError back on, the same error goes through the fatal path with the same message.
    EXPECT_FATAL(script->RunScript("tst:bad.tcl", result), "\\*\\*\\* Tcl error 'boom' in file tst:bad.tcl line 3\\.");
}

TEST_F(ScriptFileTest, AnErrorInASourcedFileNamesThatFileAndItsLine)
{
    WriteFile("inner.tcl", "set b 2\nerror deep\n");
    WriteFile("middle.tcl", "\nsource tst:inner.tcl\n");
    WriteFile("caught.tcl", "catch {source tst:inner.tcl}\nset c 3\n\nerror own\n");
    WriteFile("unreadable.tcl", "\n\nsource tst:\n");
    const struct
    {
        const char* file;
        const char* log;
    } cases[] = {
        // through one and two files that source it
        {"tst:middle.tcl", "*** Tcl error 'deep' in file tst:inner.tcl line 2.\n"},
        {"tst:outer.tcl", "*** Tcl error 'deep' in file tst:inner.tcl line 2.\n"},
        // an error of the sourced file that was caught is not the one that ends the run
        {"tst:caught.tcl", "*** Tcl error 'own' in file tst:caught.tcl line 4.\n"},
        // a sourced file that cannot be read is the one named
        {"tst:unreadable.tcl", "*** Tcl error 'could not open tcl script 'tst:'' in file tst: line 0.\n"},
        // and, after all those, an error of the file itself
        {"tst:bad.tcl", "*** Tcl error 'boom' in file tst:bad.tcl line 3.\n"},
    };
    // outer.tcl sources middle.tcl, which sources inner.tcl, so the second case goes through two
    // files to reach the error.
    WriteFile("outer.tcl", "source tst:middle.tcl\n");
    WriteFile("bad.tcl", "set a 1\n\nerror boom\n");
    for (const auto& c : cases)
    {
        bool ok = true;
        RunFile(c.file, ok);
        EXPECT_FALSE(ok) << c.file;
        EXPECT_EQ(TakeLog(), c.log) << c.file;
    }
    // the error information still shows the way through the files
    bool ok = true;
    RunFile("tst:outer.tcl", ok);
    TakeLog();
    const std::string info = Ok("set errorInfo");
    EXPECT_THAT(info, HasSubstr("(file \"tst:inner.tcl\" line 2)"));
    EXPECT_THAT(info, HasSubstr("(file \"tst:middle.tcl\" line 2)"));
    EXPECT_THAT(info, HasSubstr("(file \"tst:outer.tcl\" line 1)"));

    nString result;
    EXPECT_FATAL(script->RunScript("tst:outer.tcl", result), "\\*\\*\\* Tcl error 'deep' in file tst:inner.tcl line 2\\.");
}

TEST_F(ScriptFileTest, AFileNestedDeeperThanTheBoundIsRefusedBeforeTclReadsIt)
{
    const std::string header = "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n";
    const int bound = nTclNesting::MaxDepth;
    // at the bound Tcl reads and runs it; a file that went one level deeper
    // would have run its first line before Tcl found the end of the second
    std::string atBound = "set a ";
    // Each of the bound levels is "[format %s …]", which returns its argument, so the innermost 1
    // comes through as the file's result.
    for (int i = 0; i < bound; i++) atBound += "[format %s ";
    WriteFile("atbound.tcl", atBound + "1" + std::string(size_t(bound), ']'));
    WriteFile("deeper.tcl", "set ran 1\nset a " + std::string(size_t(bound + 1), '[') + "list 1" +
                                std::string(size_t(bound + 1), ']'));
    WriteFile("appended.tcl", "set ran 1\n\n" + std::string(100000, '['));
    WriteFile("braces.tcl", "set ran 1\nset a " + std::string(100000, '{'));
    WriteFile("sources.tcl", "source tst:appended.tcl\n");
    WriteFile("obj.n2", header + "new nroot a\n" + std::string(100000, '['));
    WriteFile("gets.tcl", "get tst:obj.n2\n");
    bool ok = false;
    EXPECT_EQ(RunFile("tst:atbound.tcl", ok), "1");
    EXPECT_TRUE(ok);
    const std::string refused = "brackets, braces or quotes nested deeper than " + std::to_string(bound) + " levels";
    const struct
    {
        const char* file;
        const char* named;
        int line;
    } cases[] = {
        {"tst:deeper.tcl", "tst:deeper.tcl", 2},
        {"tst:appended.tcl", "tst:appended.tcl", 3},
        {"tst:braces.tcl", "tst:braces.tcl", 2},
        {"tst:sources.tcl", "tst:appended.tcl", 3},
        {"tst:gets.tcl", "tst:obj.n2", 5},
    };
    for (const auto& c : cases)
    {
        // ran is reset before each file, so finding it still 0 afterwards shows the file's first
        // line never ran and the whole file was refused before any of it ran.
        Ok("set ran 0");
        RunFile(c.file, ok);
        EXPECT_FALSE(ok) << c.file;
        EXPECT_THAT(TakeLog(), HasSubstr("*** Tcl error '" + refused + "' in file " + c.named + " line " +
                                         std::to_string(c.line) + ".\n"))
            << c.file;
        EXPECT_EQ(Ok("set ran"), "0") << c.file;
    }
    // Nothing at /obj was made, which shows the "new nroot a" of the refused object file never ran
    // either.
    EXPECT_EQ(ks->Lookup("/obj"), nullptr);
    nString result;
    EXPECT_FATAL(script->RunScript("tst:appended.tcl", result), "in file tst:appended.tcl line 3");
}

TEST_F(ScriptFileTest, ALoadedFileMakesNoObjectDeeperThanTheLoadCanBeSaved)
{
    const std::string header = "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n";
    // the loaded object is the first level
    const auto chain = [&](int levels) {
        std::string text = header;
        for (int i = 1; i < levels; i++) text += "new nroot a\nsel a\n";
        return text;
    };
    const int bound = nPersistServer::MaxNesting;
    WriteFile("atbound.n2", chain(bound));
    WriteFile("deeper.n2", chain(bound + 1));
    Ok("get tst:atbound.n2");
    EXPECT_NE(ks->Lookup("/atbound"), nullptr);
    EXPECT_EQ(Fails("get tst:deeper.n2"), "Could not load object 'tst:deeper.n2'");
    // the object that went too deep is made by the file's last "new", two lines a level after the header
    const std::string line = std::to_string(4 + 2 * (bound - 1));
    EXPECT_THAT(TakeLog(), HasSubstr("*** Tcl error 'Object 'a' nests deeper than " + std::to_string(bound) +
                                     " objects in the file being loaded' in file tst:deeper.n2 line " + line + ".\n"));
    EXPECT_EQ(ks->Lookup("/deeper"), nullptr);
    // outside a load the tree goes as deep as a script makes it
    Ok("sel /atbound; for {set i 0} {$i < 300} {incr i} { new nroot a; sel a }; sel /");
}

TEST_F(ScriptFileTest, TheGamesDataFileCutShortOrChangedLoadsOrFailsNamingItAndKeepsTheCurrentObject)
{
    const std::string whole = ReadWholeFile(GAME_SOURCE_DIR "/data/objects/player.n2");
    std::vector<std::string> texts;
    // About 24 prefixes of the file, with a step of 1 plus a twenty-fourth of its size, starting
    // from the empty one.
    for (size_t cut = 0; cut < whole.size(); cut += 1 + whole.size() / 24) texts.push_back(whole.substr(0, cut));
    std::mt19937 random(72);
    for (int round = 0; round < 24; round++)
    {
        std::string changed = whole;
        // The eleven characters are those that change how Tcl reads a script, plus a space and a
        // plain letter. Four positions per copy are replaced, with the seed fixed as above.
        for (int i = 0; i < 4; i++) changed[random() % changed.size()] = "[]{}\"\\$;\n x"[random() % 11];
        texts.push_back(changed);
    }
    script->SetFailOnError(false);
    for (const std::string& text : texts)
    {
        WriteFile("player.n2", text);
        nString result;
        const bool loaded = script->Run("get tst:player.n2", result);
        const std::string log = TakeLog();
        // each script error of a failed load names the file
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("*** Tcl error", 0) == 0) EXPECT_THAT(line, HasSubstr("tst:player.n2")) << text;
        }
        // A load that succeeded leaves /player behind, and it is deleted so the next text loads
        // into a fresh tree. psel must be "/" after every text, whether it loaded or failed.
        if (loaded) Ok("delete /player");
        EXPECT_EQ(Ok("psel"), "/");
    }
    script->SetFailOnError(true);
}

TEST_F(ScriptFileTest, AMissingFileIsAScriptError)
{
    bool ok = true;
    WriteFile("bad.tcl", "\n\n\nerror boom\n");
    RunFile("tst:bad.tcl", ok);
    TakeLog();
    // no line of the missing file ran: the earlier error's line 4 is not reported
    EXPECT_EQ(RunFile("tst:missing.tcl", ok), "could not open tcl script 'tst:missing.tcl'");
    EXPECT_FALSE(ok);
    EXPECT_EQ(TakeLog(), "*** Tcl error 'could not open tcl script 'tst:missing.tcl'' in file tst:missing.tcl line 0.\n");
    // a directory is no script either
    EXPECT_EQ(RunFile("tst:", ok), "could not open tcl script 'tst:'");

    nString result;
    EXPECT_FATAL(script->RunScript("tst:missing.tcl", result), "could not open tcl script 'tst:missing.tcl'");
}

TEST_F(ScriptFileTest, ScriptsComeFromArchivesToo)
{
    NpkWriter w;
    w.Dir("<noname>")
        .File("main.tcl", "source tst:pack/lib/helper.tcl\nhelper 4")
        .Dir("lib")
        .File("helper.tcl", "proc helper {n} { return [expr {$n * 10}] }\n")
        .File("broken.tcl", "\nerror inside\n")
        .End()
        .End();
    w.Save(this->dir + "/pack.npk");
    // The archive is expected to appear under its name without the extension, as tst:pack.
    ASSERT_TRUE(nNpkFileServer::Instance()->AddNpkFile("tst:pack.npk"));
    // No loose copy of main.tcl exists on disk, so the script below can only be read from the
    // archive.
    ASSERT_FALSE(std::filesystem::exists(this->dir + "/pack/main.tcl"));

    bool ok = false;
    // main.tcl sources helper.tcl from the same archive, and helper 4 returns 4 × 10.
    EXPECT_EQ(RunFile("tst:pack/main.tcl", ok), "40");
    EXPECT_TRUE(ok);
    Fails("source tst:pack/lib/broken.tcl");
    EXPECT_THAT(Ok("set errorInfo"), HasSubstr("(file \"tst:pack/lib/broken.tcl\" line 2)"));
}

TEST_F(ScriptFileTest, WritersProduceAPersistenceScriptThatReadsBack)
{
    nTestObj* w = NewTestObj("/w");
    nTestObj* c = NewTestObj("/w/c");
    nTestObj* g = NewTestObj("/w/c/g");

    // Each object opened with WriteBeginNewObject must be closed with WriteEndObject in reverse
    // order before WriteEnd. The written text indents one tab per open level and closes each with
    // "sel ..".
    nFile* file = script->WriteBegin("tst:w.n2", w);
    ASSERT_NE(file, nullptr);
    WriteCmd(file, w, "seti", [](nArg* a) { a->SetI(-5); });
    EXPECT_TRUE(script->WriteBeginNewObject(file, c, w));
    WriteCmd(file, c, "sets", [](nArg* a) { a->SetS("two words"); });
    EXPECT_TRUE(script->WriteBeginNewObject(file, g, c));
    WriteCmd(file, g, "setf", [](nArg* a) { a->SetF(1.5f); });
    WriteCmd(file, g, "setb", [](nArg* a) { a->SetB(true); });
    WriteCmd(file, g, "seto", [w](nArg* a) { a->SetO(static_cast<nObject*>(w)); });
    EXPECT_TRUE(script->WriteEndObject(file, g, c));
    EXPECT_TRUE(script->WriteEndObject(file, c, w));
    EXPECT_TRUE(script->WriteEnd(file));

    EXPECT_EQ(ReadFile("w.n2"),
              "# ---\n"
              "# $parser:ntclserver$ $class:ntestobj$\n"
              "# ---\n"
              ".seti -5\n"
              "new ntestobj c\n"
              "\tsel c\n"
              "\t.sets \"two words\"\n"
              "\tnew ntestobj g\n"
              "\t\tsel g\n"
              "\t\t.setf 1.500000\n"
              "\t\t.setb true\n"
              "\t\t.seto /w\n"
              "\tsel ..\n"
              "sel ..\n"
              "# ---\n"
              "# Eof\n");

    // running it with a fresh object as the current one rebuilds the tree
    nTestObj* copy = NewTestObj("/copy");
    // The file selects and creates relative to the current object, so making /copy current
    // rebuilds c and g below it. The object reference stays the absolute path /w.
    ks->PushCwd(copy);
    bool ok = false;
    RunFile("tst:w.n2", ok);
    ks->PopCwd();
    EXPECT_TRUE(ok);
    EXPECT_EQ(copy->i, -5);
    EXPECT_EQ(Ok("/copy/c.gets"), "two words");
    EXPECT_EQ(Ok("/copy/c/g.getf"), "1.5");
    EXPECT_EQ(Ok("/copy/c/g.getb"), "true");
    EXPECT_EQ(Ok("/copy/c/g.geto"), "/w");
}

TEST_F(ScriptFileTest, WriterEdgeCases)
{
    nTestObj* w = NewTestObj("/w");
    nTestObj* c = NewTestObj("/w/c");

    // a string is written as it stands, quotes included; a null one is empty
    nFile* file = script->WriteBegin("tst:edge.n2", w);
    ASSERT_NE(file, nullptr);
    WriteCmd(file, w, "sets", [](nArg* a) { a->SetS("say \"hi\""); });
    // The quotes inside the string come out backslash-escaped.
    WriteCmd(file, w, "sets", [](nArg* a) { a->SetS(nullptr); });
    // a constructor command in place of the new line
    nCmd* cmd = Cmd(c, "seti", [](nArg* a) { a->SetI(1); });
    // The constructor command's own line ".seti 1" takes the place of the "new" line, and the
    // selection of c follows one level in.
    EXPECT_TRUE(script->WriteBeginNewObjectCmd(file, c, w, cmd));
    Release(cmd);
    // a selection that is never closed
    EXPECT_TRUE(script->WriteBeginSelObject(file, c, w));
    EXPECT_FALSE(script->WriteEnd(file));
    EXPECT_EQ(ReadFile("edge.n2"),
              "# ---\n"
              "# $parser:ntclserver$ $class:ntestobj$\n"
              "# ---\n"
              ".sets \"say \\\"hi\\\"\"\n"
              ".sets \"\"\n"
              ".seti 1\n"
              "\tsel c\n"
              "\t\tsel c\n"
              "\t\t# ---\n"
              "\t\t# Eof\n");

    // an existing file is replaced
    file = script->WriteBegin("tst:edge.n2", w);
    EXPECT_TRUE(script->WriteEnd(file));
    EXPECT_EQ(ReadFile("edge.n2"), "# ---\n# $parser:ntclserver$ $class:ntestobj$\n# ---\n# ---\n# Eof\n");

    TakeLog();
    // The directory nodir does not exist, so the file cannot be opened. WriteBegin returns null
    // and logs the path it was given.
    EXPECT_EQ(script->WriteBegin("tst:nodir/x.n2", w), nullptr);
    EXPECT_EQ(TakeLog(), "nTclServer::WriteBegin(): failed to open file 'tst:nodir/x.n2' for writing!\n");
}
