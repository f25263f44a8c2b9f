//------------------------------------------------------------------------------
//  playerfile_fuzz.cc
//
//  The game's meaning of a players' file: arbitrary bytes as
//  "home:players.n2" (text or binary persistence), loaded as the game
//  loads it and mended from the library's player. Afterwards a file that
//  did not load is kept aside; every saved player holds each value of the
//  library's player in its type and range, its opponent is one that
//  exists, and the mended players save (the one the game plays first,
//  whole or with the game's values) and load again. The file is read as data: it makes nothing outside the
//  players (not even a server for the parser its header names) and runs
//  no program; a loaded file keeps to the rules' counts.
//------------------------------------------------------------------------------
#include "game/ngameobject.h"
#include "game/ngameplay2.h"
#include "game/nhomefile.h"
#include "game/nplayerfile.h"
#include "kernel/ndatarules.h"
#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "kernel/npersistserver.h"
#include "kernel/nroot.h"
#include "file/nfilepackage.h"
#include "scene/nscenepackage.h"
#include "script/nscriptpackage.h"
#include "signals/nsignalspackage.h"
#include "util/nstring.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

/// drops every line but fatal errors: the fuzzer would drown in them
class QuietLog : public nLogHandler
{
public:
    void Print(const char*, va_list) override {}
    void Message(const char*, va_list) override {}
    void Error(const char* msg, va_list args) override { vfprintf(stderr, msg, args); }
};

void Fail(const char* why, const char* player, const char* key)
{
    fprintf(stderr, "%s: player '%s', value '%s'\n", why, player, key);
    abort();
}

nEnv* Env(nRoot* proto, const char* name)
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(proto);
    nEnv* env = static_cast<nEnv*>(ks->New("nenv", name));
    ks->PopCwd();
    return env;
}

/// a kernel with the library's player, its model and three opponents, and a scratch home
class Kernel
{
public:
    Kernel()
    {
        this->ks = new nKernelServer({nfile_package, nsignals_package, nscript_package, nscene_package});
        this->ks->SetLogHandler(&this->log);
        this->ks->New("ntclserver", "/sys/servers/script");
        this->ks->GetPersistServer()->GetLoader("nbinscriptserver");
        char dir[] = "/tmp/playerfilefuzzXXXXXX";
        if (!mkdtemp(dir)) abort();
        this->home = std::string(dir) + "/";
        nFileServer2::Instance()->SetAssign("home", this->home.c_str());
    }

    /// the library afresh: the last input's players were mended from it
    void BuildLibrary()
    {
        if (nRoot* lib = this->ks->Lookup("/usr/lib")) lib->Release();
        nObject* model = this->ks->New("ntransformnode", "/usr/lib/models/red_boxer");
        this->ks->New("ntransformnode", "/usr/lib/models/blue_boxer");
        this->library = static_cast<nRoot*>(this->ks->New("nroot", nPlayerFile::LibraryPlayer));
        Env(this->library, "model")->SetO(model);
        Env(this->library, "geom")->SetS("sphere");
        Env(this->library, "radius")->SetF(1.0f);
        Env(this->library, "name")->SetS("Rookie");
        const std::pair<const char*, float> stats[] = {
            {"health", 1000.0f}, {"energy", 1000.0f}, {"energy-rec-rate", 50.0f}, {"strike-length", 6.0f},
            {"strength", 100.0f}, {"fist-mass", 1.0f}, {"move-speed", 20.0f}, {"lightness", 5.0f}, {"accuracy", 0.75f},
        };
        for (const auto& s : stats) Env(this->library, s.first)->SetF(s.second);
        for (const char* part : {"left_fist", "right_fist", "left_boot", "right_boot", "pants", "shirt"})
        {
            Env(this->library, part)->SetS("/usr/lib/objects/dummy");
        }
        Env(this->library, "score")->SetI(0);
        Env(this->library, "next-enemy")->SetI(0);
        for (int i = 0; i < 3; i++) this->ks->New("nroot", ("/usr/lib/objects/_ai" + std::to_string(i)).c_str());
    }

    void Write(const char* name, const uint8_t* data, size_t size) const
    {
        FILE* f = fopen((this->home + name).c_str(), "wb");
        if (!f) abort();
        if (size > 0 && fwrite(data, 1, size, f) != size) abort();
        fclose(f);
    }

    bool Exists(const char* name) const { return access((this->home + name).c_str(), F_OK) == 0; }

    nKernelServer* ks;
    nRoot* library;
    std::string home;

private:
    QuietLog log;
};

/// every value of the library's player is in the saved one, in its type and range
void CheckPlayer(nRoot* player, nRoot* library)
{
    const char* name = player->GetName();
    for (nRoot* c = library->GetHead(); c; c = c->GetSucc())
    {
        nEnv* want = static_cast<nEnv*>(c);
        nRoot* obj = player->Find(want->GetName());
        if (!obj || !obj->IsA("nenv")) Fail("missing after mending", name, want->GetName());
        nEnv* have = static_cast<nEnv*>(obj);
        if (have->GetType() != want->GetType()) Fail("mistyped after mending", name, want->GetName());
        if (have->GetType() == nArg::Int && have->GetI() < 0) Fail("negative after mending", name, want->GetName());
        if (have->GetType() == nArg::Float && !(std::isfinite(have->GetF()) && have->GetF() > 0.0f))
        {
            Fail("out of range after mending", name, want->GetName());
        }
        if (have->GetType() == nArg::Object && !(have->GetO() && have->GetO()->IsA("nscenenode")))
        {
            Fail("model no scene node after mending", name, want->GetName());
        }
    }
    // what the match does with it: build it or leave it unbuilt, and find its opponent
    nGameObject::IsUsableProto(player->GetFullName().Get());
    const int next = static_cast<nEnv*>(player->Find("next-enemy"))->GetI();
    if (!nKernelServer::Instance()->Lookup(nGameplay2::OpponentProto(next).Get())) Fail("no opponent", name, "next-enemy");
}

int CountPlayers()
{
    nRoot* players = nKernelServer::Instance()->Lookup("/usr/players");
    int n = 0;
    for (nRoot* p = players ? players->GetHead() : nullptr; p; p = p->GetSucc()) n++;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kernel k;
    k.BuildLibrary();
    unlink((k.home + "players.n2.broken").c_str());
    k.Write("players.n2", data, size);
    nString notice;
    bool maySave = false;
    const int treeBefore = k.ks->GetRoot()->GetTreeSize();
    nRoot* players = nPlayerFile::Load(notice, maySave);
    const int playersSize = players ? players->GetTreeSize() : 0;
    if (k.ks->GetRoot()->GetTreeSize() - playersSize != treeBefore) Fail("the file made objects outside the players", "", "");
    if (k.Exists("ran-here")) Fail("the file ran a program", "", "");
    if (k.ks->Lookup("/sys/servers/persist/nscriptserver")) Fail("the header made a server", "", "");
    if (!players)
    {
        if (!k.Exists("players.n2.broken")) Fail("an unreadable file was not kept", "", "");
        if (k.Exists("players.n2")) Fail("an unreadable file was left to be saved over", "", "");
        if (notice.IsEmpty() || !maySave) Fail("an unreadable file was not told or not set aside", "", "");
        return 0;
    }
    nString why;
    if (!nHomeFile::AddressedRules().Admits(players, why)) Fail("a loaded file broke the rules:", why.Get(), "");
    nPlayerFile::MendAll();
    for (nRoot* p = players->GetHead(); p; p = p->GetSucc()) CheckPlayer(p, k.library);
    const int count = CountPlayers();
    const std::string first = players->GetHead() ? players->GetHead()->GetName() : "";
    const int score = first.empty() ? 0 : static_cast<nEnv*>(players->GetHead()->Find("score"))->GetI();
    // mending added values to each player: the save leaves out what no
    // longer fits, never the player the game plays
    if (!maySave) return 0;
    if (!nPlayerFile::Save()) Fail("the mended players were not saved", "", "");
    // a file of more players than the game keeps was set aside when read
    unlink((k.home + "players.n2.broken").c_str());
    nString again;
    players = nPlayerFile::Load(again, maySave);
    if (!players || !again.IsEmpty() || k.Exists("players.n2.broken"))
    {
        Fail("the saved players did not load again", again.Get(), "");
    }
    if (CountPlayers() > count || (count > 0) != (CountPlayers() > 0)) Fail("the saved players are others", "", "");
    if (!first.empty())
    {
        nRoot* p = players->GetHead();
        nRoot* s = p->Find("score");
        if (first != p->GetName() || !s || !s->IsA("nenv") || static_cast<nEnv*>(s)->GetI() != score)
        {
            Fail("the player the game plays did not load again as saved", first.c_str(), "score");
        }
    }
    players->Release();
    return 0;
}
