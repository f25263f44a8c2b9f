//------------------------------------------------------------------------------
//  nipcserver.cc
//------------------------------------------------------------------------------
#include "kernel/nipcserver.h"
#include "kernel/nipcminiserver.h"
#include "kernel/nipcbuffer.h"
#include "kernel/nthread.h"

#include <cstdio>
#include <cstring>

namespace
{

/// one line of the listener's log
class nIpcLogLine : public nNode
{
public:
    explicit nIpcLogLine(const char* str) : size((int)strlen(str) + 1)
    {
        this->data = (char*)n_malloc(this->size);
        n_assert(this->data);
        memcpy(this->data, str, (size_t)this->size);
    }
    ~nIpcLogLine() { n_free(this->data); }
    nIpcLogLine(const nIpcLogLine&) = delete;
    nIpcLogLine& operator=(const nIpcLogLine&) = delete;

    int size;
    char* data;
};

/// holds a thread-safe list's lock for a scope
class nListLock
{
public:
    explicit nListLock(nThreadSafeList& l) : list(l) { this->list.Lock(); }
    ~nListLock() { this->list.Unlock(); }
    nListLock(const nListLock&) = delete;
    nListLock& operator=(const nListLock&) = delete;

private:
    nThreadSafeList& list;
};

/// how long the listener rests after a failed accept, so that a lasting
/// failure (no descriptors left) does not spin
const int AcceptRetryMs = 100;

}  // namespace

/*
 * nIpcServer --
 *     Side effects: binds a socket to the address (with SO_REUSEADDR),
 *     listens and starts the listener thread. When any step fails the
 *     reason is printed and IsListening() is false.
 */
nIpcServer::nIpcServer(const nIpcAddress& addr) :
    selfAddr(addr),
    portNum(0),
    listening(false),
    thread(nullptr),
    nextClientId(0),
    numLogLines(0),
    numDroppedLogLines(0)
{
    nPlatformInetAddr sa;
    if (!this->selfAddr.GetInetAddr(sa))
    {
        n_printf("nIpcServer: cannot resolve host '%s'!\n", this->selfAddr.GetHostName());
        return;
    }
    this->portNum = this->selfAddr.GetPortNum();
    this->sock = nPlatformSocket::NewTcp();
    if (!this->sock.IsValid() || !this->wakeup.IsValid() || !this->sock.SetReuseAddress() ||
        !this->sock.Bind(sa) || !this->sock.Listen(Backlog))
    {
        n_printf("nIpcServer: cannot listen on port %d: %s!\n", this->portNum, nPlatformSocket::LastError());
        this->sock.Close();
        return;
    }
    this->listening = true;
    this->thread = n_new(nThread(ListenerThread, nThread::Normal, 0, WakeupListener, nullptr, this));
}

/*
 * ~nIpcServer --
 *     Side effects: stops the listener (its wake-up ends the wait at
 *     once, whatever the clients do), closes every client, with the
 *     commands that wait in its backlog, and the listening socket.
 */
nIpcServer::~nIpcServer()
{
    if (this->thread)
    {
        n_delete(this->thread);
        this->thread = nullptr;
    }
    this->FlushLog();
    {
        nListLock lock(this->miniServerList);
        nNode* node;
        while ((node = this->miniServerList.RemHead()) != nullptr)
        {
            n_delete(static_cast<nIpcMiniServer*>(node));
        }
    }
    this->sock.ShutdownRead();
    this->sock.Close();
}

/*
 * Log --
 *     Side effects: keeps a line of the listener thread for FlushLog. The
 *     listener never prints itself: the log handler belongs to the main
 *     thread, which may replace it at any time. At most MaxLogLines wait:
 *     a program that never polls must not grow with every connection
 *     attempt, so further lines are only counted.
 */
void nIpcServer::Log(const char* fmt, ...)
{
    char line[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    nListLock lock(this->logList);
    if (this->numLogLines >= MaxLogLines)
    {
        this->numDroppedLogLines++;
        return;
    }
    this->logList.AddTail(n_new(nIpcLogLine(line)));
    this->numLogLines++;
}

/*
 * FlushLog --
 *     Side effects: prints the listener's lines kept so far, in order, and
 *     how many were not kept (main thread only).
 */
void nIpcServer::FlushLog()
{
    for (;;)
    {
        nIpcLogLine* msg;
        int dropped = 0;
        {
            nListLock lock(this->logList);
            msg = static_cast<nIpcLogLine*>(this->logList.RemHead());
            if (msg)
            {
                this->numLogLines--;
            }
            else
            {
                dropped = this->numDroppedLogLines;
                this->numDroppedLogLines = 0;
            }
        }
        if (!msg)
        {
            if (dropped > 0) n_printf("nIpcServer: %d more lines of the listener dropped.\n", dropped);
            return;
        }
        n_printf("%s", msg->data);
        n_delete(msg);
    }
}

/*
 * WakeupListener --
 *     Side effects: the listener's wait ends at once.
 */
void nIpcServer::WakeupListener(nThread* thread)
{
    nIpcServer* self = static_cast<nIpcServer*>(thread->LockUserData());
    self->wakeup.Signal();
    thread->UnlockUserData();
}

/*
 * ListenerThread --
 *     Results: 0.
 *     Side effects: until stopped, accepts clients as they connect. A
 *     failed accept is printed and retried after a pause.
 */
int nIpcServer::ListenerThread(nThread* thread)
{
    nIpcServer* self = static_cast<nIpcServer*>(thread->LockUserData());
    thread->UnlockUserData();
    thread->ThreadStarted();
    self->Log("nIpcServer: listening on port %d...\n", self->portNum);
    while (!thread->ThreadStopRequested())
    {
        const nPlatformSocket::WaitStatus status = self->sock.WaitReadable(-1, &self->wakeup);
        if (thread->ThreadStopRequested()) break;
        if ((nPlatformSocket::Readable == status) && self->AcceptClient()) continue;
        if (nPlatformSocket::Woken == status) self->wakeup.Clear();
        else self->wakeup.Wait(AcceptRetryMs);
    }
    self->Log("nIpcServer: shutting down listener thread.\n");
    thread->ThreadExit();
    return 0;
}

/*
 * RemoveClient --
 *     Side effects: the connection is closed and deleted, and with it the
 *     commands that wait in its backlog (nobody would read their replies;
 *     how many is logged); when it had sent commands its id waits for
 *     GetGoneClient, so that what the program keeps for the client can go
 *     too. The mini-server list's lock must be held.
 */
void nIpcServer::RemoveClient(nIpcMiniServer* mini)
{
    if (mini->GetBacklog() > 0)
    {
        this->Log("client %d: gone, its %d waiting commands dropped.\n", mini->GetClientId(), mini->GetBacklog());
    }
    if (mini->HasQueuedCommands()) this->goneClients.Append(mini->GetClientId());
    mini->Remove();
    n_delete(mini);
}

/*
 * MakeRoom --
 *     Side effects: when MaxClients connections are there, the oldest one
 *     that has not shaken hands is closed and deleted, or when every one
 *     has, the client that has sent nothing for the longest time: idle
 *     connections must not keep the user out for ever.
 */
void nIpcServer::MakeRoom()
{
    nListLock lock(this->miniServerList);
    nIpcMiniServer* unadmitted = nullptr;
    nIpcMiniServer* idlest = nullptr;
    int numClients = 0;
    for (nNode* node = this->miniServerList.GetHead(); node; node = node->GetSucc())
    {
        numClients++;
        nIpcMiniServer* mini = static_cast<nIpcMiniServer*>(node);
        if (!mini->IsAdmitted())
        {
            if (!unadmitted || mini->GetAcceptTime() < unadmitted->GetAcceptTime()) unadmitted = mini;
        }
        else if (!idlest || mini->GetLastActive() < idlest->GetLastActive())
        {
            idlest = mini;
        }
    }
    if (numClients < MaxClients) return;
    if (unadmitted)
    {
        this->Log("client %d: no handshake, dropped for a new connection.\n", unadmitted->GetClientId());
        this->RemoveClient(unadmitted);
    }
    else if (idlest)
    {
        this->Log("client %d: idle longest, dropped for a new connection.\n", idlest->GetClientId());
        this->RemoveClient(idlest);
    }
}

/*
 * CountRefusal --
 *     Another user can connect as fast as the system lets them: each of
 *     their refused connections must not cost the owner a line of log.
 * Results: true when this refusal is to be logged: the first one, and
 *     one a RefusalReportSeconds after the last logged one.
 * Side effects: the refusals not logged are counted, and the count is
 *     logged with the next refusal that is (listener thread only).
 */
bool nIpcServer::CountRefusal()
{
    const double now = nIpcMiniServer::Now();
    if (this->numRefusals > 0 && now - this->lastRefusalLogged < RefusalReportSeconds)
    {
        this->numRefusalsUnlogged++;
        this->numRefusals++;
        return false;
    }
    if (this->numRefusalsUnlogged > 0)
    {
        this->Log("nIpcServer: %d more connections refused since the last one logged.\n", this->numRefusalsUnlogged);
    }
    this->numRefusalsUnlogged = 0;
    this->numRefusals++;
    this->lastRefusalLogged = now;
    return true;
}

/*
 * AcceptClient --
 *     Results: false when the accept failed.
 *     Side effects: the accepted connection becomes a mini server with the
 *     next client id, making room when the server is full, or is closed
 *     again when its socket belongs to another user or is not known.
 */
bool nIpcServer::AcceptClient()
{
    nPlatformSocket client = nIpcMiniServer::Listen(this->sock);
    if (!client.IsValid())
    {
        this->Log("nIpcMiniServer::Listen(): accept() failed!\n");
        return false;
    }
    // another user must neither run commands nor push the user's clients out
    uint32_t uid = 0;
    if (!client.GetPeerUid(uid))
    {
        if (this->CountRefusal()) this->Log("nIpcServer: owner of the connecting socket unknown, connection refused!\n");
        return true;
    }
    if (uid != nPlatformSocket::OwnUid())
    {
        if (this->CountRefusal())
        {
            this->Log("nIpcServer: connection of user %u refused, only user %u may connect!\n", (unsigned)uid,
                      (unsigned)nPlatformSocket::OwnUid());
        }
        return true;
    }
    // replies are small and each one is awaited: send them at once
    client.SetNoDelay();
    if (!client.SetNonBlocking())
    {
        this->Log("nIpcServer: cannot make socket %d non-blocking, connection refused!\n", client.GetFd());
        return true;
    }
    const int id = this->nextClientId++;
    // the lines come before anything the client's polls may print, and
    // before the connection it replaces is closed
    this->Log("client %d: connection accepted, socket %d.\n", id, client.GetFd());
    this->Log("nIpcServer: a client has connected.\n");
    this->MakeRoom();
    nIpcMiniServer* mini = n_new(nIpcMiniServer(this, id, std::move(client)));
    nListLock lock(this->miniServerList);
    this->miniServerList.AddTail(mini);
    return true;
}

/*
 * Poll --
 *     Results: true when a command waits.
 *     Side effects: every client reads what has arrived; clients that are
 *     gone, refused or without a handshake for HandshakeTimeout seconds
 *     are deleted, with the commands they had waiting. The listener's
 *     lines are printed before the clients' and the removals' after.
 */
bool nIpcServer::Poll()
{
    this->FlushLog();
    bool waits = false;
    {
        nListLock lock(this->miniServerList);
        nNode* node = this->miniServerList.GetHead();
        while (node)
        {
            nNode* next = node->GetSucc();
            nIpcMiniServer* mini = static_cast<nIpcMiniServer*>(node);
            // the clock is read once: read again, it could pass the limit
            // between the notice and the removal, closing without a word
            const bool keep = mini->Poll();
            const bool overdue = keep && mini->IsHandshakeOverdue(HandshakeTimeout);
            if (overdue)
            {
                n_printf("client %d: no handshake within %g seconds, connection closed.\n", mini->GetClientId(),
                         HandshakeTimeout);
            }
            if (!keep || overdue) this->RemoveClient(mini);
            node = next;
        }
        waits = nullptr != this->NextInTurn();
    }
    this->FlushLog();
    return waits;
}

/*
 * GetGoneClient --
 *     Results: false when no client went since the last call; else true
 *     with the id of one that went after sending commands, each id once.
 */
bool nIpcServer::GetGoneClient(int& clientId)
{
    nListLock lock(this->miniServerList);
    if (0 == this->goneClients.Size()) return false;
    clientId = this->goneClients.Back();
    this->goneClients.Erase(this->goneClients.Size() - 1);
    return true;
}

/*
 * NextInTurn --
 *     Clients take turns, one command a turn: the next is the client whose
 *     last turn lies furthest back. One that has had none goes before
 *     every one that has, and of those the last to connect goes first: a
 *     new client is heard after the command that runs now, whatever the
 *     others have waiting, and each of them still has its turn before any
 *     has a second. The mini-server list's lock must be held.
 * Results: the client, or 0 when no command waits.
 */
nIpcMiniServer* nIpcServer::NextInTurn() const
{
    nIpcMiniServer* next = nullptr;
    // the list is in the order of connection
    for (nNode* node = this->miniServerList.GetHead(); node; node = node->GetSucc())
    {
        nIpcMiniServer* mini = static_cast<nIpcMiniServer*>(node);
        if (mini->GetBacklog() == 0) continue;
        const uint64_t turn = mini->GetLastTurn();
        if (!next || turn < next->GetLastTurn() || (0 == turn && 0 == next->GetLastTurn())) next = mini;
    }
    return next;
}

/*
 * GetMsg --
 *     Results: false when no client has a command waiting; else true with
 *     the oldest command of the client whose turn it is (NextInTurn) in
 *     the buffer, and its id.
 *     Side effects: the command leaves the client's backlog, and the turn
 *     is the client's last.
 */
bool nIpcServer::GetMsg(nIpcBuffer& buffer, int& clientId)
{
    nListLock lock(this->miniServerList);
    nIpcMiniServer* mini = this->NextInTurn();
    if (!mini) return false;
    nString cmd;
    mini->TakeCommand(cmd);
    mini->SetLastTurn(++this->numTurns);
    buffer.Set(cmd.Get(), cmd.Length() + 1);
    clientId = mini->GetClientId();
    return true;
}

/*
 * FindClient --
 *     Results: the connection of the client id, or 0 when it is gone. The
 *     mini-server list's lock must be held.
 */
nIpcMiniServer* nIpcServer::FindClient(int clientId) const
{
    for (nNode* node = this->miniServerList.GetHead(); node; node = node->GetSucc())
    {
        nIpcMiniServer* mini = static_cast<nIpcMiniServer*>(node);
        if (mini->GetClientId() == clientId) return mini;
    }
    return nullptr;
}

int nIpcServer::GetBacklog(int clientId)
{
    nListLock lock(this->miniServerList);
    const nIpcMiniServer* mini = this->FindClient(clientId);
    return mini ? mini->GetBacklog() : 0;
}

bool nIpcServer::Send(int clientId, const nIpcBuffer& buffer)
{
    nListLock lock(this->miniServerList);
    nIpcMiniServer* mini = this->FindClient(clientId);
    return mini ? mini->Send(buffer) : false;
}
