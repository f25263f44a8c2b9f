//------------------------------------------------------------------------------
//  The preference server over the registry-style store: persistence
//  across kernels, the store's place, KeyExists, and bad stores.
//------------------------------------------------------------------------------
#include "preffixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

TEST_F(PrefTest, ValuesSurviveANewKernel)
{
    // The company and application names decide where the store lives, as the file check below
    // shows.
    nPrefServer* prefs = this->NewPrefs("nwin32prefserver", "ZORVEK Games", "Boxing");
    EXPECT_STREQ(prefs->GetClass()->GetProperName(), "nWin32PrefServer");
    ASSERT_TRUE(prefs->Open());
    EXPECT_TRUE(prefs->WriteString("window-type", "fullscreen"));
    EXPECT_TRUE(prefs->WriteInt("window-width", 1024));
    EXPECT_TRUE(prefs->WriteVector3("pos", vector3(1, 2, 3)));
    prefs->Close();
    // The store is a file named after the application, with a ".conf" suffix, in a directory named
    // after the company under the user's config directory, and it remains there after Close.
    EXPECT_TRUE(std::filesystem::exists(user.ConfigPath() + "/ZORVEK Games/Boxing.conf"));

    // RestartKernel releases every server and builds a new kernel, so the values read below can
    // come only from the file.
    this->RestartKernel();
    prefs = this->NewPrefs("nwin32prefserver", "ZORVEK Games", "Boxing");
    ASSERT_TRUE(prefs->Open());
    EXPECT_STREQ(prefs->ReadString("window-type").Get(), "fullscreen");
    EXPECT_EQ(prefs->ReadInt("window-width"), 1024);
    EXPECT_EQ(prefs->ReadVector3("pos").z, 3.0f);
}

TEST_F(PrefTest, NamesAndValuesWithTheStoresOwnCharactersReadBackAfterANewKernel)
{
    // each name also holds itself as its value
    const char* const names[] = {"a b", "a;b", "a[b]", "a=b", "=", "a\\b", "a\nb", "a\rb", "{a} $b \"c\"", " "};
    nPrefServer* prefs = this->NewPrefs();
    ASSERT_TRUE(prefs->Open());
    // This plain key is written first, so that the odd entries after it are shown not to damage a
    // neighbouring one.
    ASSERT_TRUE(prefs->WriteString("window-type", "windowed"));
    for (const char* name : names) EXPECT_TRUE(prefs->WriteString(name, name)) << name;
    prefs->Close();

    this->RestartKernel();
    prefs = this->NewPrefs();
    ASSERT_TRUE(prefs->Open());
    EXPECT_STREQ(prefs->ReadString("window-type").Get(), "windowed");
    for (const char* name : names) EXPECT_STREQ(prefs->ReadString(name).Get(), name) << name;
}

TEST_F(PrefTest, ReleasingAnOpenServerClosesIt)
{
    nPrefServer* prefs = this->NewPrefs();
    ASSERT_TRUE(prefs->Open());
    EXPECT_TRUE(prefs->WriteBool("sound", true));
    // Releasing the server while it is open must save the value; the Lookup shows that the object
    // is gone, and the new server reads the value back.
    prefs->Release();
    EXPECT_EQ(ks->Lookup("/sys/servers/pref"), nullptr);

    prefs = this->NewPrefs();
    ASSERT_TRUE(prefs->Open());
    EXPECT_TRUE(prefs->ReadBool("sound"));
    // the kernel's teardown releases the still open server without complaint
}

TEST_F(PrefTest, ApplicationsAndCompaniesHaveSeparateStores)
{
    nPrefServer* prefs = this->NewPrefs("nwin32prefserver", "A", "B");
    ASSERT_TRUE(prefs->Open());
    prefs->WriteString("k", "A/B");
    prefs->Close();
    // Changing the application name between Close and Open selects another file, so the key is
    // absent there and present again under "B".
    prefs->SetApplicationName("C");
    ASSERT_TRUE(prefs->Open());
    EXPECT_TRUE(prefs->ReadString("k").IsEmpty());
    prefs->Close();
    prefs->SetApplicationName("B");
    ASSERT_TRUE(prefs->Open());
    EXPECT_STREQ(prefs->ReadString("k").Get(), "A/B");
}

TEST_F(PrefTest, KeyExistsFindsWrittenValues)
{
    nPrefServer* prefs = this->NewPrefs();
    ASSERT_TRUE(prefs->Open());
    EXPECT_FALSE(prefs->KeyExists("window-type"));
    prefs->WriteString("window-type", "windowed");
    EXPECT_TRUE(prefs->KeyExists("window-type"));
    prefs->WriteString("empty", "");
    // A key holding an empty value still exists.
    EXPECT_TRUE(prefs->KeyExists("empty"));
}

TEST_F(PrefTest, LongValuesReadBackWhole)
{
    nPrefServer* prefs = this->NewPrefs();
    ASSERT_TRUE(prefs->Open());
    // A 2000-character value must come back whole rather than cut short.
    const std::string longText(2000, 'x');
    ASSERT_TRUE(prefs->WriteString("long", longText.c_str()));
    EXPECT_EQ(std::string(prefs->ReadString("long").Get()), longText);
}

TEST_F(PrefTest, StoreOperationsNeedAnOpenServerAndAKey)
{
    nPrefServer* prefs = this->NewPrefs();
    // Before Open there is no root key, so every store access asserts; the pattern ends in a
    // newline to pin the exact text of ReadString's assertion.
    EXPECT_FATAL(prefs->ReadString("k"), ASSERTION_TEXT("0 != rootKey\n"));
    EXPECT_FATAL(prefs->WriteInt("k", 1), ASSERTION_TEXT("0 != this->rootKey"));
    EXPECT_FATAL(prefs->KeyExists("k"), ASSERTION_TEXT("0 != this->rootKey"));
    EXPECT_FATAL(prefs->Close(), ASSERTION_TEXT("this->isOpen\n"));
    ASSERT_TRUE(prefs->Open());
    // Once the server is open, an empty key is refused by assertion, both when writing and when
    // reading.
    EXPECT_FATAL(prefs->WriteInt("", 1), ASSERTION_TEXT("!key.IsEmpty\\(\\)"));
    EXPECT_FATAL(prefs->ReadInt(""), ASSERTION_TEXT("!key.IsEmpty\\(\\)"));
}

TEST_F(PrefTest, UnusableStoreDoesNotOpen)
{
    // A company name of ".." gives a store that cannot be opened, so Open returns false after
    // printing a line containing "could not open" to standard output.
    nPrefServer* prefs = this->NewPrefs("nwin32prefserver", "..", "B");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(prefs->Open());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("could not open"), std::string::npos);
    EXPECT_FALSE(prefs->IsOpen());
    // closed again properly: the names can be fixed and the server opened
    prefs->SetCompanyName("A");
    EXPECT_TRUE(prefs->Open());
}

TEST_F(PrefTest, CorruptStoreIsReportedAndReadAsEmpty)
{
    const std::string file = user.ConfigPath() + "/A/B.conf";
    std::filesystem::create_directories(user.ConfigPath() + "/A");
    // One good line is followed by a line with no '=' separator; the whole file is then reported
    // as unreadable and the server opens with an empty store.
    std::ofstream(file) << "window-width=800\n\x01\x02 binary junk without separator\n";

    nPrefServer* prefs = this->NewPrefs();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(prefs->Open());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("unreadable"), std::string::npos) << out;
    EXPECT_NE(out.find("B.conf"), std::string::npos) << out;
    // Even the well-formed line is dropped, so the value reads as 0.
    EXPECT_EQ(prefs->ReadInt("window-width"), 0);
    EXPECT_TRUE(prefs->WriteInt("window-width", 640));
    // A write rewrites the file from the server's own contents, so only the new line remains and
    // the bad bytes are gone.
    EXPECT_EQ(ReadWholeFile(file), "window-width=640\n");
}
