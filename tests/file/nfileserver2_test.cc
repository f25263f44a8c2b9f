//------------------------------------------------------------------------------
//  The file server: assigns, path mangling, whole-file operations, the
//  checksum, file nodes and the script commands.
//------------------------------------------------------------------------------
#include "filefixture.h"

#include "kernel/nenv.h"
#include "kernel/nfilenode.h"
#include "kernel/nroot.h"
#include "platform/nplatformfolders.h"

#include <sys/stat.h>

TEST_F(FileTest, StandardAssignsAreMadeAtStart)
{
    // /proc/self/exe names the running test program; "bin" must be that program's folder with a
    // trailing slash.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string exeDir = exe.substr(0, exe.rfind('/') + 1);
    EXPECT_STREQ(fs->GetAssign("bin"), exeDir.c_str());
    // Compared with the helper itself; the rules of the helper are checked in
    // HomeIsTwoLevelsAboveALinuxProgramDirectory.
    EXPECT_STREQ(fs->GetAssign("home"), nFileServer2::HomeFromProgramPath(exe.c_str()).Get());
    EXPECT_STREQ(fs->GetAssign("temp"), (nPlatformTempDir() + "/").c_str());
    const std::string user = fs->GetAssign("user");
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(user.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(user));
    const std::string appData = fs->GetAssign("appdata");
    const std::string dataHome = nPlatformFolders::DataHome();
    // "appdata" falls back to the temp folder when DataHome is empty.
    EXPECT_EQ(appData, (dataHome.empty() ? nPlatformTempDir() : dataHome) + "/");
    // assigns are plain tree objects, visible to scripts
    nRoot* node = ks->Lookup("/sys/share/assigns/bin");
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->IsA("nenv"));
    EXPECT_STREQ(static_cast<nEnv*>(node)->GetS(), exeDir.c_str());
}

TEST_F(FileTest, TheAssignsAreInUseOnceWhileAFileServerLives)
{
    nRoot* assigns = ks->Lookup("/sys/share/assigns");
    ASSERT_NE(assigns, nullptr);
    // FindInUse returns the node itself while it is registered.
    EXPECT_EQ(ks->FindInUse(assigns), assigns);
    // a server made anew finds them and takes them into use as the old one gives them up
    ks->ReplaceFileServer(fs->GetClass()->GetName());
    fs = ks->GetFileServer();
    EXPECT_EQ(ks->Lookup("/sys/share/assigns"), assigns);
    // One RemInUse empties the entry, so only one registration remains after the exchange.
    // AddInUse then restores the registration removed here.
    ks->RemInUse(assigns);
    EXPECT_EQ(ks->FindInUse(assigns), nullptr);
    ks->AddInUse(assigns);
}

TEST_F(FileTest, HomeIsTwoLevelsAboveALinuxProgramDirectory)
{
    // Home is the program's folder, or two levels above it for folders like "linux" and "LinuxD".
    // "linuxx" and "other" keep the program's folder. A drive-letter path has its backslashes
    // turned into slashes.
    struct Case
    {
        const char* program;
        const char* home;
    } cases[] = {
        {"/g/bin/linux/game", "/g/"},
        {"/g/bin/LinuxD/game", "/g/"},
        {"/g/bin/linuxx/game", "/g/bin/linuxx/"},
        {"/g/bin/other/game", "/g/bin/other/"},
        {"c:\\g\\bin\\linux\\game.exe", "c:/g/"},
        // a backslash in a Linux folder's name is a byte of that name
        {"/g/back\\slash/bin/linux/game", "/g/back\\slash/"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(nFileServer2::HomeFromProgramPath(c.program).Get(), c.home) << c.program;
    }
}

TEST_F(FileTest, SetAssignMakesThePathEndInASlashWithoutRemovingAny)
{
    // A missing trailing slash is added. A trailing backslash stays and gets a slash after it, and
    // doubled slashes are kept.
    struct Case
    {
        const char* path;
        const char* stored;
    } cases[] = {
        {"c:/dir/", "c:/dir/"},
        {"c:/dir", "c:/dir/"},
        {"c:\\dir\\", "c:\\dir/"},
        {"/x//", "/x//"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(fs->SetAssign("qq", c.path));
        EXPECT_STREQ(fs->GetAssign("qq"), c.stored) << c.path;
    }
    // The stored "/x//" is joined as it stands, without collapsing the slashes.
    EXPECT_STREQ(fs->ManglePath("qq:a").Get(), "/x//a");
    fs->SetAssign("qq", "c:\\dir\\");
    // On expansion the drive-letter assign's backslash becomes a slash, giving "c:/dir/file".
    EXPECT_STREQ(fs->ManglePath("qq:file").Get(), "c:/dir/file");
}

TEST_F(FileTest, SetAssignRefusesNamesThatAreNoAssigns)
{
    // names come from scripts: none may reach a node that is not an assign
    ks->New("nroot", "/sys/share/assigns/dir");
    // An nenv holding an integer, which must not be taken over as a path assign.
    static_cast<nEnv*>(ks->New("nenv", "/sys/share/assigns/num"))->SetI(3);
    // Each name is tried both through the script command and directly: empty, dot names, names
    // with a slash, a plain node and an integer nenv.
    for (const char* name : {"", ".", "..", "a/b", "/abs", "dir", "num"})
    {
        RunCmd(fs, "setassign", {name, "/x"}, [](nCmd*) {});
        EXPECT_FALSE(fs->SetAssign(name, "/x")) << name;
    }
    // "a/b" was refused before any node "a" was made.
    EXPECT_EQ(ks->Lookup("/sys/share/assigns/a"), nullptr);
    EXPECT_FALSE(ks->Lookup("/sys/share/assigns/dir")->IsA("nenv"));
    EXPECT_EQ(static_cast<nEnv*>(ks->Lookup("/sys/share/assigns/num"))->GetI(), 3);
    // Each refused name is logged, here the ".." case.
    EXPECT_NE(log.text.find("nFileServer2::SetAssign(): '..' is no assign name!\n"), std::string::npos) << log.text;
    EXPECT_TRUE(fs->SetAssign("fine", "/x"));
    EXPECT_STREQ(fs->GetAssign("fine"), "/x/");
}

TEST_F(FileTest, ManglePathExpandsAssignsFromTheLeft)
{
    fs->SetAssign("aa", "d:");
    fs->SetAssign("outer", "aa:sub");
    const std::string home = fs->GetAssign("home");
    // Single letters like "c:" and an empty name before ':' are left as they are. Only the first
    // colon before any slash marks an assign, so "aa:b:c" keeps ":c" and "/games/a:b/f" is
    // untouched. Assigns expand in turn: "outer" becomes "aa:sub", then "d:/sub". A trailing slash
    // is dropped, so "tst:" is dir itself.
    struct Case
    {
        const char* path;
        std::string mangled;
    } cases[] = {
        {"c:/x", "c:/x"},
        {"c:x", "c:x"},
        {":x", ":x"},
        {"aa:b:c", "d:/b:c"},
        {"outer:f", "d:/sub/f"},
        {"tst:", dir},
        {"tst:sub/", dir + "/sub"},
        {"tst:a\\b", dir + "/a/b"},
        {"home:data/x.n2", home + "data/x.n2"},
        {"home:/data/x.n2", home + "/data/x.n2"},
        {"/", "/"},
        {"plain/rel", "plain/rel"},
        {"/games/a:b/f", "/games/a:b/f"},
        {"tst:a:b/f", dir + "/a:b/f"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(fs->ManglePath(c.path).Get(), c.mangled) << c.path;
    }
}

// The text after an assign is the engine's, where "\\" separates; the folder an
// assign names keeps its bytes, as does a path mangled already.
TEST_F(FileTest, ABackslashSeparatesOnlyInTheEnginesText)
{
    // A real folder whose name contains a backslash byte.
    const std::string inst = dir + "/back\\slash/game";
    fs->SetAssign("inst", (inst + "/").c_str());
    fs->SetAssign("sub", "inst:data\\scripts\\");
    fs->SetAssign("rel", "rel\\dir\\");
    // Backslashes in the text after an assign become slashes, while those inside an absolute
    // assign folder stay. "inst:/data" doubles the slash because the assign already ends in one.
    // The relative assign "rel\\dir\\" and the plain relative path are converted.
    struct Case
    {
        const char* path;
        std::string mangled;
    } cases[] = {
        {"inst:", inst},
        {"inst:data\\x.n2", inst + "/data/x.n2"},
        {"inst:/data/x.n2", inst + "//data/x.n2"},
        {"sub:startup.tcl", inst + "/data/scripts/startup.tcl"},
        {"rel:f", "rel/dir/f"},
        {"plain\\rel", "plain/rel"},
        {"/abs/back\\slash/f", "/abs/back\\slash/f"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(fs->ManglePath(c.path).Get(), c.mangled) << c.path;
        // mangling a mangled path changes nothing
        EXPECT_EQ(fs->ManglePath(c.mangled.c_str()).Get(), c.mangled) << c.path;
    }
}

TEST_F(FileTest, FilesInAFolderWithABackslashInItsNameAreFound)
{
    const std::filesystem::path inst = std::filesystem::path(dir) / "back\\slash" / "game";
    fs->SetAssign("inst", (inst.string() + "/").c_str());
    // MakePath and the file calls below reach the folder through the backslash in its name.
    EXPECT_TRUE(fs->MakePath("inst:data\\scripts"));
    EXPECT_TRUE(std::filesystem::is_directory(inst / "data" / "scripts"));
    nFile* f = NewFile();
    ASSERT_TRUE(f->Open("inst:data\\scripts\\startup.tcl", "w"));
    f->PutS("puts hello");
    f->Close();
    f->Release();
    EXPECT_EQ(ReadWholeFile((inst / "data" / "scripts" / "startup.tcl").string()), "puts hello");
    EXPECT_TRUE(fs->FileExists("inst:data/scripts/startup.tcl"));
    EXPECT_TRUE(fs->DirectoryExists("inst:data"));
    EXPECT_TRUE(fs->CopyFile("inst:data/scripts/startup.tcl", "inst:data/scripts/copy.tcl"));
    EXPECT_EQ(ReadWholeFile((inst / "data" / "scripts" / "copy.tcl").string()), "puts hello");
    // nothing was made at the name with the backslash read as a separator
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / "back"));
}

TEST_F(FileTest, UndefinedAssignEmptiesThePath)
{
    // An undefined assign makes the whole path empty and logs the name.
    EXPECT_STREQ(fs->ManglePath("nosuch:x/y").Get(), "");
    EXPECT_EQ(log.text, "Assign 'nosuch' not defined!\n");
    EXPECT_EQ(fs->GetAssign("nosuch"), nullptr);
    nFile* f = NewFile();
    // The empty mangled path makes Open fail.
    EXPECT_FALSE(f->Open("nosuch:x", "rb"));
    f->Release();
}

TEST_F(FileTest, CyclicAssignsDoNotExpandForever)
{
    // "aa" refers to itself, and "bb" and "cc" refer to each other. Expansion stops with "nested
    // too deep" and an empty path.
    fs->SetAssign("aa", "aa:x");
    fs->SetAssign("bb", "cc:y");
    fs->SetAssign("cc", "bb:z");
    EXPECT_STREQ(fs->ManglePath("aa:foo").Get(), "");
    EXPECT_STREQ(fs->ManglePath("bb:foo").Get(), "");
    EXPECT_NE(log.text.find("nested too deep"), std::string::npos);
    EXPECT_FALSE(fs->FileExists("aa:foo"));
}

TEST_F(FileTest, AssignsOutliveTheServer)
{
    fs->SetAssign("home", "/elsewhere");
    // The assigns live in the object tree, so a server of another class still finds "home" and
    // "tst".
    ks->ReplaceFileServer("nnpkfileserver");
    fs = ks->GetFileServer();
    EXPECT_EQ(fs, nFileServer2::Instance());
    EXPECT_STREQ(fs->GetAssign("home"), "/elsewhere/");
    EXPECT_EQ(fs->ManglePath("tst:x").Get(), Path("x"));
}

TEST_F(FileTest, KernelFallsBackToThePlainServerWithoutTheFilePackage)
{
    // The fixture's kernel uses nnpkfileserver, registered at /sys/servers/file2.
    EXPECT_STREQ(fs->GetClass()->GetName(), "nnpkfileserver");
    EXPECT_EQ(ks->Lookup("/sys/servers/file2"), fs);
    // The kernel rebuilt with false gets the plain nfileserver2, which still reads files through
    // assigns.
    MakeKernel(false);
    EXPECT_STREQ(fs->GetClass()->GetName(), "nfileserver2");
    EXPECT_EQ(fs, nFileServer2::Instance());
    WriteFile("a.txt", "abc");
    EXPECT_EQ(ReadThrough("tst:a.txt"), "abc");
}

TEST_F(FileTest, MakePathCreatesEveryMissingLevel)
{
    EXPECT_TRUE(fs->MakePath("tst:a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(Path("a/b/c")));
    // Levels that already exist and a trailing slash do not make MakePath fail.
    EXPECT_TRUE(fs->MakePath("tst:a/b/c/"));
    EXPECT_TRUE(fs->MakePath("tst:a"));
    EXPECT_TRUE(fs->DirectoryExists("tst:a/b"));
    EXPECT_FALSE(fs->MakePath("nosuch:a"));
    WriteFile("file", "x");
    // A file in the way of a level makes MakePath fail.
    EXPECT_FALSE(fs->MakePath("tst:file/sub"));
}

TEST_F(FileTest, CopyFileOverwritesEvenReadOnlyTargets)
{
    WriteFile("src", "new contents");
    WriteFile("dst", "old");
    // The target is read-only, yet the copy must still replace it.
    fs->SetFileReadOnly("tst:dst", true);
    EXPECT_TRUE(fs->IsFileReadOnly("tst:dst"));
    EXPECT_TRUE(fs->CopyFile("tst:src", "tst:dst"));
    EXPECT_EQ(ReadFile("dst"), "new contents");
    EXPECT_TRUE(fs->CopyFile("tst:src", "tst:fresh"));
    EXPECT_EQ(ReadFile("fresh"), "new contents");
    // A missing source fails and creates no target.
    EXPECT_FALSE(fs->CopyFile("tst:missing", "tst:other"));
    EXPECT_FALSE(fs->FileExists("tst:other"));
}

TEST_F(FileTest, CopyingAFileOntoItselfIsRefusedAndKeepsIt)
{
    WriteFile("self", "precious");
    std::filesystem::create_directory(Path("d"));
    EXPECT_FALSE(fs->CopyFile("tst:self", "tst:self"));
    // The same file named by another path, here through "..", is also refused.
    EXPECT_FALSE(fs->CopyFile("tst:self", "tst:d/../self"));
    std::filesystem::create_hard_link(Path("self"), Path("link"));
    // A hard link is a second name for the same file, so this copy is refused too.
    EXPECT_FALSE(fs->CopyFile("tst:self", "tst:link"));
    EXPECT_EQ(ReadFile("self"), "precious");
    // a refused copy does not make a read-only target writable
    fs->SetFileReadOnly("tst:self", true);
    EXPECT_FALSE(fs->CopyFile("tst:self", "tst:self"));
    EXPECT_FALSE(fs->CopyFile("tst:missing", "tst:self"));
    EXPECT_TRUE(fs->IsFileReadOnly("tst:self"));
}

TEST_F(FileTest, DeleteFileAndDirectory)
{
    WriteFile("f", "x");
    std::filesystem::create_directories(Path("full/inner"));
    std::filesystem::create_directory(Path("empty"));
    EXPECT_TRUE(fs->DeleteFile("tst:f"));
    EXPECT_FALSE(fs->FileExists("tst:f"));
    EXPECT_FALSE(fs->DeleteFile("tst:f"));
    // DeleteFile refuses a directory, and DeleteDirectory refuses one that is not empty.
    EXPECT_FALSE(fs->DeleteFile("tst:empty"));
    EXPECT_TRUE(fs->DeleteDirectory("tst:empty"));
    EXPECT_FALSE(fs->DirectoryExists("tst:empty"));
    EXPECT_FALSE(fs->DeleteDirectory("tst:full"));
}

TEST_F(FileTest, ChecksumIsTheUnreflectedCrc32)
{
    WriteFile("abc", "abc");
    WriteFile("empty", "");
    // crc is set to 1 before each call to show that every call writes it. An empty file gives 0,
    // and a failure, for a missing file or a directory, also gives 0.
    uint crc = 1;
    EXPECT_TRUE(fs->Checksum("tst:abc", crc));
    EXPECT_EQ(crc, 0x2C17398Cu);
    crc = 1;
    EXPECT_TRUE(fs->Checksum("tst:empty", crc));
    EXPECT_EQ(crc, 0u);
    crc = 1;
    EXPECT_FALSE(fs->Checksum("tst:missing", crc));
    EXPECT_EQ(crc, 0u);
    crc = 1;
    std::filesystem::create_directory(Path("dir"));
    EXPECT_FALSE(fs->Checksum("tst:dir", crc));
    EXPECT_EQ(crc, 0u);
}

TEST_F(FileTest, ReadOnlyAttribute)
{
    WriteFile("f", "x");
    EXPECT_FALSE(fs->IsFileReadOnly("tst:f"));
    fs->SetFileReadOnly("tst:f", true);
    EXPECT_TRUE(fs->IsFileReadOnly("tst:f"));
    // Read-only means the owner's write bit is cleared.
    EXPECT_EQ(std::filesystem::status(Path("f")).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    fs->SetFileReadOnly("tst:f", false);
    EXPECT_FALSE(fs->IsFileReadOnly("tst:f"));
}

TEST_F(FileTest, FilesAndDirectoriesExistApart)
{
    WriteFile("f", "x");
    std::filesystem::create_directory(Path("d"));
    EXPECT_TRUE(fs->FileExists("tst:f"));
    EXPECT_FALSE(fs->FileExists("tst:d"));
    EXPECT_FALSE(fs->FileExists("tst:none"));
    EXPECT_TRUE(fs->DirectoryExists("tst:d"));
    EXPECT_TRUE(fs->DirectoryExists("tst:"));
    EXPECT_FALSE(fs->DirectoryExists("tst:f"));
    EXPECT_FALSE(fs->DirectoryExists("tst:none"));
}

TEST_F(FileTest, ScriptCommandsOfTheFileServer)
{
    // RunCmd calls the named script command with the given arguments; the lambda checks its
    // output.
    RunCmd(fs, "setassign", {"sb", Path("sub").c_str()}, [](nCmd*) {});
    RunCmd(fs, "getassign", {"sb"}, [&](nCmd* cmd) { EXPECT_EQ(cmd->Out()->GetS(), Path("sub") + "/"); });
    // an undefined assign is a null string, unlike one set to ""
    RunCmd(fs, "getassign", {"undefined"}, [](nCmd* cmd) { EXPECT_EQ(cmd->Out()->GetS(), nullptr); });
    // The trailing slash of "x/" is dropped from the result.
    RunCmd(fs, "manglepath", {"sb:x/"}, [&](nCmd* cmd) { EXPECT_EQ(cmd->Out()->GetS(), Path("sub/x")); });
    WriteFile("there", "1");
    RunCmd(fs, "fileexists", {"tst:there"}, [](nCmd* cmd) { EXPECT_TRUE(cmd->Out()->GetB()); });
    RunCmd(fs, "fileexists", {"tst:absent"}, [](nCmd* cmd) { EXPECT_FALSE(cmd->Out()->GetB()); });
    // The new node is made under /sys/share/files under the given name.
    RunCmd(fs, "createfilenode", {"log"}, [&](nCmd* cmd) {
        nObject* node = static_cast<nObject*>(cmd->Out()->GetO());
        EXPECT_EQ(node, ks->Lookup("/sys/share/files/log"));
        EXPECT_TRUE(node->IsA("nfilenode"));
    });
    // The parsedirectory command is looked up by name and must carry this four-character id.
    EXPECT_EQ(fs->GetClass()->FindCmdByName("parsedirectory")->GetId(), N_FOURCC('P', 'R', 'S', 'D'));
}

TEST_F(FileTest, FileNodesWriteTextFilesByScript)
{
    nFileNode* node = fs->CreateFileNode("out");
    ASSERT_NE(node, nullptr);
    RunCmd(node, "isopen", {}, [](nCmd* cmd) { EXPECT_FALSE(cmd->Out()->GetB()); });
    // Opening fails because the folder is missing; the node creates no folders and stays closed.
    RunCmd(node, "open", {"tst:missing/dir/f.txt", "w"}, [](nCmd* cmd) { EXPECT_FALSE(cmd->Out()->GetB()); });
    RunCmd(node, "isopen", {}, [](nCmd* cmd) { EXPECT_FALSE(cmd->Out()->GetB()); });
    RunCmd(node, "open", {"tst:f.txt", "w"}, [](nCmd* cmd) { EXPECT_TRUE(cmd->Out()->GetB()); });
    RunCmd(node, "isopen", {}, [](nCmd* cmd) { EXPECT_TRUE(cmd->Out()->GetB()); });
    // "puts" writes the text as given, so "two" ends the file without a line end.
    RunCmd(node, "puts", {"line one\n"}, [](nCmd* cmd) { EXPECT_TRUE(cmd->Out()->GetB()); });
    RunCmd(node, "puts", {"two"}, [](nCmd* cmd) { EXPECT_TRUE(cmd->Out()->GetB()); });
    RunCmd(node, "close", {}, [](nCmd*) {});
    EXPECT_EQ(ReadFile("f.txt"), "line one\ntwo");
    // open again and let the node die open: the file is closed and kept
    EXPECT_TRUE(node->Open("tst:g.txt", "w"));
    EXPECT_TRUE(node->PutS("kept"));
    // Releasing the node while it is open closes the file and keeps its contents.
    node->Release();
    EXPECT_EQ(ReadFile("g.txt"), "kept");
}

TEST_F(FileTest, MisuseIsFatal)
{
    EXPECT_FATAL(fs->SetAssign(nullptr, "x"), ASSERTION_TEXT("assignName"));
    EXPECT_FATAL(fs->CopyFile(nullptr, "x"), ASSERTION_TEXT("from && to"));
    fs->CreateFileNode("dup");
    // A second file node with the same name is fatal.
    EXPECT_FATAL(fs->CreateFileNode("dup"), "nFileServer2: file node 'dup' exists!");
    nFileNode* node = fs->CreateFileNode("closed");
    // Close on a node that was never opened is fatal.
    EXPECT_FATAL(node->Close(), ASSERTION_TEXT("this->file"));
}
