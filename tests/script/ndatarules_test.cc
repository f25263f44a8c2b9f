//------------------------------------------------------------------------------
//  Persistence files from outside the program read as data under rules:
//  what the game writes loads; anything else (a program, a wait, a loop, a
//  class, command or parser the rules do not name, a step out of the
//  loaded object, more objects, deeper nesting or longer names than they
//  allow) makes the file unreadable, runs nothing and leaves nothing
//  behind. A value that cannot be set costs only that value, in both
//  forms. A tree the rules admit is saved as a file that loads again.
//------------------------------------------------------------------------------
#include "usertempdir.h"
#include "scriptfixture.h"
#include "kernel/nob0bytes.h"

#include "kernel/ndatarules.h"
#include "kernel/ndataskiplog.h"
#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/npersistserver.h"
#include "script/ntcldatareader.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

const char* const Header = "# ---\n# $parser:ntclserver$ $class:nroot$\n# ---\n";

/// small limits, so that their edges are cheap to reach
const int Objects = 300;  // more than the deepest chain
// The longest name and string these rules allow. Tests step to Chars + 1 to cross it, which is
// what gives "33 bytes ... the 32" in the logs.
const int Chars = 32;
// In order, the arguments are the allowed parsers, classes and commands, then the limits: bytes
// per file (1 << 20), objects, and characters per name or string.
const nDataRules Values({"ntclserver", "nbinscriptserver"}, {"nroot", "nenv"},
                        {"seti", "setf", "setb", "sets", "seto", "setf4"}, {1 << 20, Objects, Chars});

/// the text lines of a chain of nroot children 'depth' deep below the loaded object
std::string TextChain(int depth)
{
    std::string s;
    // Each level makes a child named n and selects it without going back, so every new child lands
    // below the one before.
    for (int i = 0; i < depth; i++) s += "new nroot n\nsel n\n";
    return s;
}

/// the blocks of the same chain
std::string BinaryChain(int depth)
{
    std::string s;
    // The binary values put Sel("..") after each New, which shows New leaves the new object
    // selected; New alone therefore nests.
    for (int i = 0; i < depth; i++) s += nob0::New("nroot", "n");
    return s;
}

/// the text lines of 'count' nenv children side by side
std::string TextValues(int count)
{
    std::string s;
    // Each child is made, selected and left again, so v0 to v(count-1) become siblings directly
    // under the loaded object.
    for (int i = 0; i < count; i++) s += "new nenv v" + std::to_string(i) + "\nsel v" + std::to_string(i) + "\nsel ..\n";
    return s;
}

std::string BinaryValues(int count)
{
    std::string s;
    for (int i = 0; i < count; i++) s += nob0::New("nenv", ("v" + std::to_string(i)).c_str()) + nob0::Sel("..");
    return s;
}

}  // namespace

class DataRulesTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The temporary directory exists before the base SetUp, and the "tst:" assign points at
        // it, so every file in these tests lives there.
        this->dir = MakeTempDir("datarulestest");
        ScriptTest::SetUp();
        ks->GetFileServer()->SetAssign("tst", this->dir.c_str());
        ks->GetPersistServer()->GetLoader("nbinscriptserver");
    }

    void TearDown() override
    {
        // The base fixture is torn down before the directory goes, so nothing still refers to its
        // files.
        ScriptTest::TearDown();
        std::filesystem::remove_all(this->dir);
    }

    nRoot* LoadFile(const char* path, const nDataRules& rules = Values)
    {
        // Every file is loaded into /loaded under the given rules. Null means the file was
        // refused.
        return ks->GetPersistServer()->LoadOutsideObject(path, "/loaded", rules);
    }

    nRoot* Load(const std::string& bytes, const nDataRules& rules = Values)
    {
        // Each call overwrites f.n2, so a case never sees the bytes of the case before it.
        WriteWholeFile(this->dir + "/f.n2", bytes);
        return LoadFile("tst:f.n2", rules);
    }

    /// saved with the saver into "tst:again.n2", released and loaded under the rules again
    nRoot* SaveAndLoad(nRoot* tree, const char* saver)
    {
        EXPECT_TRUE(ks->GetPersistServer()->SetSaverClass(nString(saver)));
        const bool saved = tree->SaveAs("tst:again.n2");
        // The saver is set back to ntclserver before the result is checked, so a failed save
        // cannot leave the binary saver active for later cases.
        EXPECT_TRUE(ks->GetPersistServer()->SetSaverClass(nString("ntclserver")));
        EXPECT_TRUE(saved) << TakeLog();
        // Releasing the tree frees /loaded, so the reload can use that name again.
        tree->Release();
        return LoadFile("tst:again.n2");
    }

    bool Exists(const char* name) const { return std::filesystem::exists(this->dir + "/" + name); }

    nEnv* Env(const char* path) { return static_cast<nEnv*>(ks->Lookup(path)); }

    /// the names of the whole tree, to see that a refused file changed nothing
    std::string TreeShape(nRoot* r)
    {
        // A leaf gives "a()" and its parent "root(a() )". Two trees compare equal only if every
        // name and every nesting matches.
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
        // The string holds quotes, '$', brackets, a backslash and braces; it must come back
        // exactly, so the text saver must quote all of them.
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/name"))->SetS("say \"hi\" $x [y] \\ {z}");
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/health"))->SetF(0.5f);
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/score"))->SetI(-3);
        // An object reference must load back as the same /sys object.
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/model"))->SetO(ks->Lookup("/sys"));
        ASSERT_TRUE(ks->GetPersistServer()->SetSaverClass(nString(saver)));
        ASSERT_TRUE(tree->SaveAs("tst:f.n2"));
        tree->Release();
        nRoot* loaded = LoadFile("tst:f.n2");
        ASSERT_NE(loaded, nullptr) << TakeLog();
        EXPECT_STREQ(Env("/loaded/p/name")->GetS(), "say \"hi\" $x [y] \\ {z}");
        EXPECT_EQ(Env("/loaded/p/health")->GetF(), 0.5f);
        EXPECT_EQ(Env("/loaded/p/score")->GetI(), -3);
        EXPECT_EQ(Env("/loaded/p/model")->GetO(), ks->Lookup("/sys"));
        // After the load the current object is the root again.
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
        loaded->Release();
        // The saver is set back at the end of each pass, so the next test starts with the text
        // saver.
        ASSERT_TRUE(ks->GetPersistServer()->SetSaverClass(nString("ntclserver")));
    }
}

TEST_F(DataRulesTest, TextFilesThatAreMoreThanDataAreRefusedAndRunNothing)
{
    // If any command in a refused file runs, it creates ran-here in the test directory.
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
        {"/sys/servers/script.run {" + run + "}\n", "no command a data file may hold"},
    };
    // A snapshot of the whole tree, compared after every refused case.
    const std::string before = TreeShape(ks->GetRoot());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        // Emptying the log first means the check below sees only this case's messages.
        TakeLog();
        EXPECT_EQ(Load(Header + c.body), nullptr);
        EXPECT_THAT(TakeLog(), HasSubstr(c.why));
        EXPECT_EQ(TreeShape(ks->GetRoot()), before);
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
    }
    // Tcl's update runs pending events, so a script queued by an accepted "after 0" would have run
    // by this point.
    Ok("update");
    EXPECT_FALSE(Exists("ran-here"));
    EXPECT_FALSE(Exists("victim"));
}

TEST_F(DataRulesTest, BinaryFilesKeepToTheSameRules)
{
    // A file the rules allow is loaded first: one nenv set to 7, followed by a step back up.
    const std::string good = nob0::New("nenv", "v") + nob0::SetI(7) + nob0::Sel("..");
    ASSERT_NE(Load(nob0::Header("nroot") + good), nullptr);
    EXPECT_EQ(Env("/loaded/v")->GetI(), 7);
    // Released so that each refused case below finds /loaded free.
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
        // A refused binary file also leaves the tree exactly as it was before.
        EXPECT_EQ(TreeShape(ks->GetRoot()), before);
    }
    EXPECT_FALSE(Exists("victim"));
}

TEST_F(DataRulesTest, AValueThatCannotBeSetCostsOnlyThatValueInBothFormats)
{
    const std::string fits(Chars, 'x');
    const std::string tooLong(Chars + 1, 'x');
    const std::string text = std::string(Header) + "new nenv a\nsel a\n.seti 1\nsel ..\n" +
                             "new nenv b\nsel b\n.seti notanumber\nsel ..\n" + "new nenv c\nsel c\n.sets " + tooLong +
                             "\nsel ..\n" + "new nroot d\nsel d\n.seti 5\nsel ..\n" + "new nenv e\nsel e\n.sets " + fits +
                             "\nsel ..\n";
    // The binary form holds only a, c and e: the one value that is too long sits between two
    // values that are set.
    const std::string binary = nob0::Header("nroot") + nob0::New("nenv", "a") + nob0::SetI(1) + nob0::Sel("..") +
                               nob0::New("nenv", "c") + nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str(tooLong)) +
                               nob0::Sel("..") + nob0::New("nenv", "e") +
                               nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str(fits)) + nob0::Sel("..");
    for (const std::string& file : {text, binary})
    {
        // The first four bytes tell the text form from the binary one in the trace.
        SCOPED_TRACE(file.substr(0, 4));
        TakeLog();
        nRoot* loaded = Load(file);
        ASSERT_NE(loaded, nullptr) << TakeLog();
        const std::string log = TakeLog();
        EXPECT_THAT(log, HasSubstr("not set: a string of 33 bytes is longer than the 32 such a file may set")) << log;
        EXPECT_EQ(Env("/loaded/a")->GetI(), 1);
        // The refused string leaves c without a string value, but c itself is still made.
        EXPECT_NE(Env("/loaded/c")->GetType(), nArg::String);
        // A string of exactly Chars bytes is set.
        EXPECT_EQ(Env("/loaded/e")->GetS(), fits);
        EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
        loaded->Release();
    }
    // the text's own refusals name their line
    nRoot* loaded = Load(text);
    ASSERT_NE(loaded, nullptr);
    loaded->Release();
    // The log was emptied inside the loop, so it now holds only this reload's messages.
    const std::string log = TakeLog();
    EXPECT_THAT(log, HasSubstr("line 10: '.seti' not set: the arguments do not fit it"));
    EXPECT_THAT(log, HasSubstr("line 18: '.seti' not set: an object of class 'nroot' has no such command"));
}

TEST_F(DataRulesTest, NestingObjectsAndNamesAreBoundAtTheirEdgesInBothFormats)
{
    const int deepest = nPersistServer::MaxNesting - 1;  // children below the loaded object
    const std::string name(Chars, 'n');
    const std::string longName(Chars + 1, 'n');
    const struct
    {
        const char* what;
        std::string text;    ///< body after the header
        std::string binary;  ///< blocks after the header
        // In the text and binary forms, the files and the log words that must appear when they are
        // refused.
        const char* why;     ///< 0: loads, and saves and loads again in both forms
    } cases[] = {
        {"the deepest nesting a save writes", TextChain(deepest), BinaryChain(deepest), nullptr},
        {"one deeper", TextChain(deepest + 1), BinaryChain(deepest + 1), "nested"},
        {"as many objects as allowed", TextValues(Objects - 1), BinaryValues(Objects - 1), nullptr},
        {"one more", TextValues(Objects), BinaryValues(Objects), "objects"},
        {"the longest name", "new nenv " + name + "\n", nob0::New("nenv", name.c_str()), nullptr},
        {"a longer name", "new nenv " + longName + "\n", nob0::New("nenv", longName.c_str()), "name longer than"},
    };
    const std::string before = TreeShape(ks->GetRoot());
    for (const auto& c : cases)
    {
        // Each case is tried in both forms, each with its own header.
        for (const std::string& file : {Header + c.text, nob0::Header("nroot") + c.binary})
        {
            // Only the text header begins with '#', which is how the two forms are told apart.
            SCOPED_TRACE(std::string(c.what) + (file[0] == '#' ? " (text)" : " (binary)"));
            TakeLog();
            nRoot* loaded = Load(file);
            // A refused file must also leave the whole tree unchanged.
            if (c.why)
            {
                EXPECT_EQ(loaded, nullptr);
                EXPECT_THAT(TakeLog(), HasSubstr(c.why));
                EXPECT_EQ(TreeShape(ks->GetRoot()), before);
                continue;
            }
            ASSERT_NE(loaded, nullptr) << TakeLog();
            nString why;
            // A tree that loaded must also pass the rules' check of a whole tree.
            EXPECT_TRUE(Values.Admits(loaded, why)) << why.Get();
            const std::string shape = TreeShape(loaded);
            for (const char* saver : {"ntclserver", "nbinscriptserver"})
            {
                // Each save releases the tree it is given and returns the reloaded one, which must
                // have the same shape after both savers.
                loaded = SaveAndLoad(loaded, saver);
                ASSERT_NE(loaded, nullptr) << saver << ": " << TakeLog();
                EXPECT_EQ(TreeShape(loaded), shape);
            }
            loaded->Release();
        }
    }
}

TEST_F(DataRulesTest, BracketsThatWouldNestTheParserTooDeeplyAreRefusedBeforeParsing)
{
    const int most = nDataRules::MaxNesting;
    const struct
    {
        std::string body;
        bool parsed;  ///< the parser saw it (and refused the substitution)
    } cases[] = {
        {".sets " + std::string(most - 4, '[') + "\n", true},  // the header holds four '$'
        {".sets " + std::string(most - 3, '[') + "\n", false},
        {".sets " + std::string(30000, '[') + "\n", false},
        {".sets " + std::string(30000, '$') + "\n", false},
        {".sets \"" + std::string(30000, '[') + "\"\n", false},
        {".sets {" + std::string(30000, '[') + "}\n", false},
        {"new nenv v\nsel v\n.sets " + [] {
             std::string s;
             // Thirty thousand nested array references, each opening "$a(", with none of them
             // closed.
             for (int i = 0; i < 30000; i++) s += "$a(";
             return s;
         }() + "\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body.substr(0, 40));
        TakeLog();
        EXPECT_EQ(Load(Header + c.body), nullptr);
        const std::string log = TakeLog();
        // A parsed case is refused later, by the check on substitutions, not by the nesting bound.
        if (c.parsed) EXPECT_THAT(log, Not(HasSubstr("it is not parsed"))) << log;
        else EXPECT_THAT(log, HasSubstr("could nest deeper than a data file may; it is not parsed")) << log;
    }
    // escaped, they are text
    std::string escaped;
    // Each pair "\[\$" is four characters long, so substr(0, 4 * 8) takes eight pairs, and they
    // read back as "[$" eight times.
    for (int i = 0; i < 30000; i++) escaped += "\\[\\$";
    nRoot* loaded = Load(std::string(Header) + "new nenv v\nsel v\n.sets " + escaped.substr(0, 4 * 8) + "\nsel ..\n");
    ASSERT_NE(loaded, nullptr) << TakeLog();
    EXPECT_STREQ(Env("/loaded/v")->GetS(), "[$[$[$[$[$[$[$[$");
    loaded->Release();
    // Escaped brackets and '$' count nothing, even across all 30000 pairs.
    EXPECT_EQ(nTclDataReader::ParserNestingBound(escaped.data(), (int)escaped.size()), 0);
}

TEST_F(DataRulesTest, TheHeaderMayNameOnlyTheRulesParsersAndMakesNothingElse)
{
    const std::string before = TreeShape(ks->GetRoot());
    for (const char* parser : {"nscriptserver", "ntestobj", "nosuchclass"})
    {
        SCOPED_TRACE(parser);
        TakeLog();
        // The one-line header names a parser that the rules do not list, and the file is refused
        // for that alone.
        EXPECT_EQ(Load(std::string("# $parser:") + parser + "$ $class:nroot$\nnew nenv v\n"), nullptr);
        EXPECT_THAT(TakeLog(), HasSubstr(std::string("names the parser '") + parser + "', which such a file may not name"));
        EXPECT_EQ(TreeShape(ks->GetRoot()), before);
    }
    // a script server the rules allow but which has no data reader refuses the file
    const nDataRules base({"nscriptserver"}, {"nroot", "nenv"}, {"seti"}, {1 << 20, Objects, Chars});
    WriteWholeFile(this->dir + "/f.n2", "# $parser:nscriptserver$ $class:nroot$\nnew nenv v\n");
    EXPECT_EQ(LoadFile("tst:f.n2", base), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("this script server has no reader for data files"));
    EXPECT_EQ(ks->Lookup("/loaded"), nullptr);
}

TEST_F(DataRulesTest, ATreeIsAdmittedOnlyWhenItsFileWouldLoad)
{
    // Each case gets a fresh /tree with p/name, changes it and releases it.
    const auto tree = [this] {
        nRoot* t = static_cast<nRoot*>(ks->New("nroot", "/tree"));
        static_cast<nEnv*>(ks->New("nenv", "/tree/p/name"))->SetS("Rookie");
        return t;
    };
    const struct
    {
        const char* what;
        std::function<void()> change;
        const char* why;
    } cases[] = {
        {"as the game writes it", [] {}, nullptr},
        {"a long text", [this] { Env("/tree/p/name")->SetS(std::string(Chars + 1, 'x').c_str()); },
         "'/tree/p/name' holds a text longer than such a file may hold"},
        {"a long name", [this] { ks->New("nroot", ("/tree/" + std::string(Chars + 1, 'n')).c_str()); },
         "has a name longer than such a file may hold"},
        {"too many objects",
         [this] {
             // Objects children plus tree, p and name come to more than 300.
             for (int i = 0; i < Objects; i++) ks->New("nroot", ("/tree/" + std::to_string(i)).c_str());
         },
         "it holds more than 300 objects"},
        {"a class it may not hold", [this] { ks->New("ntestobj", "/tree/t"); }, "is of a class such a file may not hold"},
        {"nested too deeply",
         [this] {
             nRoot* cur = ks->Lookup("/tree");
             // The unnamed children are appended by hand, MaxNesting levels below /tree.
             for (int i = 0; i < nPersistServer::MaxNesting; i++)
             {
                 nRoot* child = static_cast<nRoot*>(ks->NewUnnamed("nroot"));
                 child->SetName("n");
                 cur->AddTail(child);
                 cur = child;
             }
         },
         "is nested deeper than such a file may nest"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        nRoot* t = tree();
        c.change();
        nString why;
        // Admits returns true only for the unchanged tree. In every other case it fills why.
        EXPECT_EQ(Values.Admits(t, why), c.why == nullptr);
        if (c.why) EXPECT_THAT(why.Get(), HasSubstr(c.why));
        t->Release();
    }
    // and the bytes: a tree of long texts that passes every count but not the size
    const nDataRules small({"ntclserver"}, {"nroot", "nenv"}, {"sets"}, {4096, Objects, 1000});
    nRoot* t = tree();
    for (int i = 0; i < 10; i++)
    {
        static_cast<nEnv*>(ks->New("nenv", ("/tree/" + std::to_string(i)).c_str()))->SetS(std::string(300, 'x').c_str());
    }
    nString why;
    EXPECT_FALSE(small.Admits(t, why));
    EXPECT_THAT(why.Get(), HasSubstr("bytes such a file may take"));
    t->Release();
}

TEST_F(DataRulesTest, NamesHoldingCharactersBeyondTheNameCharactersAreRefusedInBothFormatsAndNeverAdmitted)
{
    // The last argument lists the only characters a name may hold under these rules.
    const nDataRules plain({"ntclserver", "nbinscriptserver"}, {"nroot", "nenv"}, {"seti"}, {1 << 20, Objects, Chars},
                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
    const std::string before = TreeShape(ks->GetRoot());
    // each name as the text quotes it, and as it is
    const std::pair<const char*, const char*> names[] = {
        {"J.R", "J.R"}, {".x", ".x"}, {"a..b", "a..b"}, {"x.gets", "x.gets"}, {"\"a b\"", "a b"},
        {"x\\;y", "x;y"}, {"\\[x\\]", "[x]"}, {"\\$x", "$x"}, {"\\{x", "{x"}, {"\"\\u00e9\"", "\xc3\xa9"},
    };
    for (const auto& [quoted, name] : names)
    {
        // The bad name is nested in the text, with score made beneath it. The binary form nests
        // the same way through New.
        const std::string text = Header + std::string("new nroot ") + quoted + "\nsel " + quoted + "\nnew nenv score\n";
        const std::string binary = nob0::Header("nroot") + nob0::New("nroot", name) + nob0::New("nenv", "score");
        for (const std::string& file : {text, binary})
        {
            SCOPED_TRACE(std::string(name) + (file[0] == '#' ? " (text)" : " (binary)"));
            TakeLog();
            // Under plain the file is refused, with a message that names the name.
            EXPECT_EQ(Load(file, plain), nullptr);
            EXPECT_THAT(TakeLog(), HasSubstr(std::string("the name '") + name + "' holds '"));
            EXPECT_EQ(TreeShape(ks->GetRoot()), before);
            // rules without the ban read the same name
            nRoot* loaded = Load(file);
            ASSERT_NE(loaded, nullptr) << TakeLog();
            nString why;
            EXPECT_TRUE(Values.Admits(loaded, why)) << why.Get();
            EXPECT_FALSE(plain.Admits(loaded, why));
            EXPECT_THAT(why.Get(), HasSubstr("has a name such a file may not hold"));
            loaded->Release();
        }
    }
    // every name the rules' characters make loads; the name of the object a file loads into is the reader's own
    const std::string text = Header + std::string("new nroot next-enemy_2\nsel next-enemy_2\nnew nenv -\n");
    for (const std::string& file : {text, nob0::Header("nroot") + nob0::New("nroot", "next-enemy_2") + nob0::New("nenv", "-")})
    {
        nRoot* loaded = Load(file, plain);
        ASSERT_NE(loaded, nullptr) << TakeLog();
        loaded->Release();
    }
    // The root's own name is not judged, so its '.' passes.
    nRoot* tree = static_cast<nRoot*>(ks->New("nroot", "/a.b"));
    nString why;
    EXPECT_TRUE(plain.Admits(tree, why)) << why.Get();
    tree->Release();
}

TEST_F(DataRulesTest, ManyValuesThatCannotBeSetCostOneLogLineForEachKindInBothFormats)
{
    const int many = 200;
    // One value that can be set, to show the refusals cost nothing else.
    std::string text = Header + std::string("new nenv count\nsel count\n.seti 1\n");
    std::string binary = nob0::Header("nroot") + nob0::New("nenv", "count") + nob0::SetI(1);
    for (int i = 0; i < many; i++)
    {
        // a text where the value holds a number, and a text longer than the rules allow
        text += ".sets five\n.sets " + std::string(Chars + 1, 'x') + "\n";
        binary += nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str("five")) +
                  nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str(std::string(Chars + 1, 'x')));
    }
    // more kinds than get a line of their own: strings of other lengths
    for (int i = 0; i < nDataSkipLog::MaxKinds + 3; i++)
    {
        // Each length is a kind of its own, one value each, MaxKinds + 3 kinds in all.
        text += ".sets " + std::string(Chars + 2 + i, 'y') + "\n";
        binary += nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str(std::string(Chars + 2 + i, 'y')));
    }
    for (const std::string& file : {text, binary})
    {
        SCOPED_TRACE(file[0] == '#' ? "text" : "binary");
        TakeLog();
        nRoot* loaded = Load(file);
        ASSERT_NE(loaded, nullptr) << TakeLog();
        EXPECT_EQ(Env("/loaded/count")->GetI(), 1);
        const std::string log = TakeLog();
        // MaxKinds + 5 kinds of refused value in total: each of the first MaxKinds gets one line,
        // and a single summary line covers the rest.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), nDataSkipLog::MaxKinds + 1) << log;
        EXPECT_THAT(log, HasSubstr("(and " + std::to_string(many - 1) + " more values like it)"));
        EXPECT_THAT(log, HasSubstr("not set: a string of 33 bytes is longer than the 32 such a file may set (and " +
                                   std::to_string(many - 1) + " more values like it)"));
        // The MaxKinds + 5 kinds minus the MaxKinds with lines leave 5 kinds of one value each,
        // which makes 5 values.
        EXPECT_THAT(log, HasSubstr("5 more values of other kinds not set"));
        loaded->Release();
    }
}
