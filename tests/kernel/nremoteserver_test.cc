//------------------------------------------------------------------------------
//  The remote server end to end on the loopback: a client's commands run
//  through the script server in order, each client with its own current
//  object, with fail-on-error off. The script server here is a small fake
//  that understands just enough commands to show what the server does.
//------------------------------------------------------------------------------
#include "kernelfixture.h"
#include "remotefixture.h"

#include "kernel/nipcframer.h"
#include "kernel/nmodule.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

/// answers "sel PATH", "dir", "close", "delete PATH", "long"; echoes the rest
class nFakeScriptServer : public nScriptServer
{
public:
    // The fake script server's only command runner. It dispatches on the whole command or on a
    // prefix and returns true for every command, so no case here is a script error. The close and
    // delete branches never assign result.
    bool Run(const char* str, nString& result) override
    {
        const std::string cmd(str);
        // One entry per call, in call order. Tests use it to see that fail-on-error was off for
        // every remote command, and to count how many commands ran at all.
        this->failOnErrorSeen.push_back(this->GetFailOnError());
        nKernelServer* ks = nKernelServer::Instance();
        // rfind with a start of 0 only matches at position 0, so this is a prefix test: "sel /one"
        // matches, "xsel" does not.
        if (cmd.rfind("sel ", 0) == 0)
        {
            // The path is everything after the four characters "sel ". If no object has that path,
            // the current object stays as it was and the reply is empty.
            nRoot* obj = ks->Lookup(cmd.substr(4).c_str());
            // This moves the kernel's one current object. The per-client tests expect each client
            // to see its own selection and the program's to stay at the root, so the remote server
            // has to set and restore it around each command.
            if (obj) ks->SetCwd(obj);
            result = obj ? obj->GetFullName().Get() : "";
        }
        else if (cmd == "dir")
        {
            std::string names;
            // Walks the current object's children from the head through successors. Names are
            // joined with single spaces and no trailing space: children a and b give "a b".
            for (nRoot* c = ks->GetCwd()->GetHead(); c; c = c->GetSucc())
            {
                names += names.empty() ? "" : " ";
                names += c->GetName();
            }
            result = names.c_str();
        }
        else if (cmd == "close")
        {
            // Closes the remote server from inside a command it is running. The close test uses
            // this to check that the rest of that trigger's commands are dropped.
            nRemoteServer::Instance()->Close();
        }
        else if (cmd.rfind("delete ", 0) == 0)
        {
            nRoot* obj = ks->Lookup(cmd.substr(7).c_str());
            // The released object may be the current object of a connected client, which the
            // dead-context test relies on.
            if (obj) obj->Release();
        }
        else if (cmd == "long")
        {
            // 5000 characters is more than one framed reply holds, so the test can check how a
            // long result is cut.
            result = std::string(5000, 'x').c_str();
        }
        else
        {
            result = ("echo:" + cmd).c_str();
        }
        return true;
    }

    std::vector<bool> failOnErrorSeen;
};

// Registers the fake as a class deriving from nscriptserver, under the name Start is given.
N_IMPLEMENT_MODULE(nfakescriptserver, nFakeScriptServer, "nscriptserver", nullptr)

void fake_package()
{
    // Adds the module to the running kernel so that the fixture can create the fake by class name.
    N_ADD_MODULE(nKernelServer::Instance(), nfakescriptserver);
}

class RemoteServerTest : public RemoteFixture
{
protected:
    void SetUp() override
    {
        // The fixture makes the script server of the named class and stores it in scriptServer.
        this->Start({fake_package}, "nfakescriptserver");
        // The downcast holds because Start was given the fake's class name.
        this->script = static_cast<nFakeScriptServer*>(this->scriptServer);
    }
    void NewRoot(const char* path) { this->ks->New("nroot", path); }

    nFakeScriptServer* script = nullptr;
};

}  // namespace

TEST_F(RemoteServerTest, TheKernelMakesTheRemoteServerWhichRunsNothingWhileClosed)
{
    // Closed first, so every check below is about a closed server.
    remote->Close();
    EXPECT_FALSE(remote->IsOpen());
    EXPECT_STREQ(remote->GetClass()->GetName(), "nremoteserver");
    EXPECT_EQ(ks->GetRemoteServerObject(), remote);
    // A trigger on a closed server must not reach Run, which the empty record below proves.
    remote->Trigger();  // closed: nothing to do
    EXPECT_TRUE(script->failOnErrorSeen.empty());
}

TEST_F(RemoteServerTest, CommandsRunInOrderAndEachGetsOneReply)
{
    IpcTestClient client;
    ASSERT_TRUE(Admit(client));
    // Three commands in one send still get three replies, in the order they were sent.
    ASSERT_TRUE(client.SendStrings({"first", "second", "long"}));
    EXPECT_EQ(Reply(client), "echo:first");
    EXPECT_EQ(Reply(client), "echo:second");
    // The 5000-character result is cut so that the reply carries BufferSize - 1 of them.
    EXPECT_EQ(Reply(client), std::string(nIpcFramer::BufferSize - 1, 'x'));
    // script errors do not stop the program while remote commands run
    EXPECT_EQ(script->failOnErrorSeen, (std::vector<bool>{false, false, false}));
    // After the trigger the script server's own setting is back on.
    EXPECT_TRUE(script->GetFailOnError());
}

TEST_F(RemoteServerTest, EachClientKeepsItsOwnCurrentObject)
{
    NewRoot("/one/a");
    NewRoot("/one/b");
    NewRoot("/two/c");
    IpcTestClient one, two;
    ASSERT_TRUE(Admit(one));
    ASSERT_TRUE(Admit(two));
    ASSERT_TRUE(one.SendStrings({"sel /one"}));
    EXPECT_EQ(Reply(one), "/one");
    ASSERT_TRUE(two.SendStrings({"sel /two"}));
    EXPECT_EQ(Reply(two), "/two");
    ASSERT_TRUE(one.SendStrings({"dir"}));
    EXPECT_EQ(Reply(one), "a b");
    ASSERT_TRUE(two.SendStrings({"dir"}));
    EXPECT_EQ(Reply(two), "c");
    // the program's own current object is left alone
    EXPECT_EQ(ks->GetCwd(), ks->GetRoot());
}

TEST_F(RemoteServerTest, AClientWhoseCurrentObjectDiedContinuesAtTheRoot)
{
    NewRoot("/tmp/gone/child");
    IpcTestClient client;
    ASSERT_TRUE(Admit(client));
    ASSERT_TRUE(client.SendStrings({"sel /tmp/gone"}));
    EXPECT_EQ(Reply(client), "/tmp/gone");
    // Deleting the selected object leaves the client without a live current object. The delete
    // itself replies with an empty string.
    ASSERT_TRUE(client.SendStrings({"delete /tmp/gone", "dir"}));
    EXPECT_EQ(Reply(client), "");
    // The dir runs at the root, whose children are sys and tmp. /tmp outlives its deleted child
    // gone.
    EXPECT_EQ(Reply(client), "sys tmp");
}

TEST_F(RemoteServerTest, AClientsContextGoesWithItsConnection)
{
    NewRoot("/one/a");
    IpcTestClient stays, leaves, resets;
    // All three clients select /one, so each one has a context of its own.
    for (IpcTestClient* c : {&stays, &leaves, &resets})
    {
        ASSERT_TRUE(Admit(*c));
        EXPECT_EQ(Send(*c, "sel /one"), "/one");
    }
    // One context per connected client.
    EXPECT_EQ(remote->GetNumClientContexts(), 3);
    // An orderly close on one client, then an abortive close (a reset) on another. Both kinds of
    // disconnect must free the client's context.
    leaves.Socket().Close();
    ASSERT_TRUE(resets.Socket().SetAbortiveClose());
    resets.Socket().Close();
    // The server only notices a disconnect while it triggers, so triggering repeats until both
    // dropped contexts are gone.
    EXPECT_TRUE(PollUntil([&] {
        remote->Trigger();
        return remote->GetNumClientContexts() == 1;
    }));
    // The client that stayed still has /one selected, whose only child is a.
    EXPECT_EQ(Send(stays, "dir"), "a");
}

TEST_F(RemoteServerTest, ACommandThatClosesTheServerEndsTheTrigger)
{
    IpcTestClient client;
    ASSERT_TRUE(Admit(client));
    // The second command comes after close in the same send and must never run.
    ASSERT_TRUE(client.SendStrings({"close", "never run"}));
    EXPECT_TRUE(PollUntil([&] {
        remote->Trigger();
        return !remote->IsOpen();
    }));
    // Only the close command reached Run.
    EXPECT_EQ(script->failOnErrorSeen.size(), 1u);
    // Fail-on-error is restored even though the trigger ended early.
    EXPECT_TRUE(script->GetFailOnError());
    EXPECT_TRUE(client.WaitClosed());
    // A server closed by a command can be opened again on a free port.
    ASSERT_TRUE(OpenFreePort());  // and it can be opened again
}

TEST_F(RemoteServerTest, WithoutAScriptServerCommandsGetEmptyReplies)
{
    // Releasing the script server leaves the remote server running with nothing to run commands.
    // It still answers, with empty replies.
    script->Release();
    IpcTestClient client;
    ASSERT_TRUE(Admit(client));
    ASSERT_TRUE(client.SendStrings({"anything"}));
    EXPECT_EQ(Reply(client), "");
}

TEST_F(RemoteServerTest, APortInUseMakesOpenFail)
{
    // The port the server was listening on. Close frees it so the blocker below can take it.
    const std::string used = portName;
    remote->Close();
    nPlatformSocket blocker = nPlatformSocket::NewTcp();
    nPlatformInetAddr addr;
    addr.ip = 0x7f000001u;  // 127.0.0.1
    addr.port = nIpcAddress::PortFromName(used.c_str());
    // Address reuse keeps the bind from being refused because of the listener that has only just
    // closed.
    ASSERT_TRUE(blocker.SetReuseAddress());
    ASSERT_TRUE(blocker.Bind(addr)) << nPlatformSocket::LastError();
    ASSERT_TRUE(blocker.Listen(1));
    // The port is taken by the blocker, so Open must fail and leave the server closed.
    EXPECT_FALSE(remote->Open(used.c_str()));
    EXPECT_FALSE(remote->IsOpen());
    // Leaves the server open on another port for the rest of the test.
    ASSERT_TRUE(OpenFreePort());
}

TEST_F(RemoteServerTest, ItListensOnTheLoopbackAddressOnly)
{
    // the kernel's table of TCP sockets: local address and port in hex,
    // state 0A for listening
    std::ifstream tcp("/proc/net/tcp");
    ASSERT_TRUE(tcp.good());
    char port[8];
    // Writes the port as a colon and four uppercase hex digits, the same form the table uses after
    // the local address.
    snprintf(port, sizeof(port), ":%04X", Port());
    std::string line, local;
    while (std::getline(tcp, line))
    {
        std::istringstream fields(line);
        std::string slot, localAddr, remoteAddr, state;
        fields >> slot >> localAddr >> remoteAddr >> state;
        // Keeps listening rows whose local field ends in this port. If several match, the last one
        // wins; if none match, local stays empty and the check below fails.
        if ((state == "0A") && (localAddr.size() > 5) && (localAddr.substr(localAddr.size() - 5) == port))
        {
            local = localAddr;
        }
    }
    // The address part has to be the loopback address as the table writes it. A listener bound to
    // any other address would give a different field.
    EXPECT_EQ(local, std::string("0100007F") + port);
}

TEST_F(RemoteServerTest, DyingWithConnectedClientsClosesTheirConnections)
{
    IpcTestClient a, b;
    ASSERT_TRUE(Admit(a));
    ASSERT_TRUE(Admit(b));
    ASSERT_TRUE(a.SendStrings({"x"}));
    EXPECT_EQ(Reply(a), "echo:x");
    // Destroying the kernel must close both connections, including b's, which never sent a
    // command.
    ks.reset();  // the kernel releases the open server
    EXPECT_TRUE(a.WaitClosed());
    EXPECT_TRUE(b.WaitClosed());
}
