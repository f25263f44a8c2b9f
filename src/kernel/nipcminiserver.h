#ifndef N_IPCMINISERVER_H
#define N_IPCMINISERVER_H
//------------------------------------------------------------------------------
/**
    @class nIpcMiniServer
    @ingroup Kernel

    One accepted remote-control connection. Its socket is non-blocking and
    read only on the main thread, from nIpcServer::Poll; complete commands
    wait in the connection's own backlog until the server gives the client
    its turn, and die with the connection. Every use holds the server's
    mini-server list lock.
*/
#include "util/nnode.h"
#include "kernel/nipcframer.h"
#include "platform/nplatformsocket.h"

#include <cstdint>
#include <deque>

class nIpcServer;
class nIpcBuffer;

class nIpcMiniServer : public nNode
{
public:
    /// most receives one poll makes, so that one client cannot starve the rest
    static constexpr int MaxReadsPerPoll = 16;
    /// most commands a client has waiting: while that many wait nothing
    /// more is read from it, so what it sends beyond them waits in the
    /// system and its sends block once the system's buffers are full
    static constexpr int MaxBacklog = 16;

    /// a connection of the server on an accepted, non-blocking socket
    nIpcMiniServer(nIpcServer* server, int clientId, nPlatformSocket&& socket);
    ~nIpcMiniServer();
    nIpcMiniServer(const nIpcMiniServer&) = delete;
    nIpcMiniServer& operator=(const nIpcMiniServer&) = delete;

    /// the next connection of the listening socket, waiting for it; an
    /// invalid socket when the accept failed
    static nPlatformSocket Listen(nPlatformSocket& listening);
    /// read what arrived into the backlog; false: drop the connection
    bool Poll();
    /// the oldest waiting command into cmd; false when none waits
    bool TakeCommand(nString& cmd);
    /// the number of commands waiting
    int GetBacklog() const { return (int)this->backlog.size(); }
    /// the server's count of turns when this client last had one, 0 before its first
    uint64_t GetLastTurn() const { return this->lastTurn; }
    void SetLastTurn(uint64_t turn) { this->lastTurn = turn; }
    /// send a reply to an admitted client
    bool Send(const nIpcBuffer& buffer);
    int GetClientId() const { return this->clientId; }
    /// true once the client gave the right handshake
    bool IsAdmitted() const { return this->framer.GetHandshake(); }
    /// true when the handshake has not come within the given seconds
    bool IsHandshakeOverdue(double seconds) const;
    /// when the connection was accepted, in seconds of the monotonic clock
    double GetAcceptTime() const { return this->acceptTime; }
    /// when the client last sent anything, in seconds of the monotonic clock
    double GetLastActive() const { return this->lastActive; }
    /// true once a command of the client was queued
    bool HasQueuedCommands() const { return this->queuedCommands; }
    /// the monotonic clock in seconds
    static double Now();

private:
    int clientId;
    nPlatformSocket sock;
    nIpcFramer framer;
    char* recvBuffer;
    /// the received bytes the framer has not taken yet: recvBuffer[recvPos, recvSize)
    int recvPos;
    int recvSize;
    /// what the framer made of one receive, before it joins the backlog
    nArray<nString> commands;
    std::deque<nString> backlog;
    uint64_t lastTurn = 0;
    bool broken;
    bool queuedCommands;
    double acceptTime;
    double lastActive;
};
#endif
