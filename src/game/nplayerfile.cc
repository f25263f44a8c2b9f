//------------------------------------------------------------------------------
//  nplayerfile.cc
//------------------------------------------------------------------------------
#include "game/nplayerfile.h"
#include "game/napp.h"
#include "game/ngame.h"
#include "game/ngameobject.h"
#include "game/nhomefile.h"
#include "kernel/ndatarules.h"
#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "platform/nplatformabruptend.h"
#include "util/nstring.h"

#include <cmath>
#include <cstdio>
#include <cstring>

const char* const nPlayerFile::FileName = "home:players.n2";
const char* const nPlayerFile::BrokenFileName = "home:players.n2.broken";
const char* const nPlayerFile::LibraryPlayer = "/usr/lib/objects/player";
const char* const nPlayerFile::PlayersPath = "/usr/players";

namespace
{
nEnv* AsEnv(nRoot* obj)
{
    return (obj && obj->IsA("nenv")) ? static_cast<nEnv*>(obj) : nullptr;
}

/*
 * ValueFault --
 *     Results: 0 when the saved value can stand for the library's: the
 *     same type and, for numbers, finite and not negative (not zero
 *     where the library's is above zero: a statistic of zero divides by
 *     zero), for an object one of the library's kind, for a "geom" no
 *     file outside the game's meshes. Otherwise what is wrong with it.
 */
const char* ValueFault(nRoot* have, nEnv* library)
{
    if (!have) return "is missing";
    nEnv* saved = AsEnv(have);
    if (!saved || saved->GetType() != library->GetType()) return "holds another type";
    bool usable = true;
    switch (library->GetType())
    {
        case nArg::Int: usable = saved->GetI() >= 0; break;
        case nArg::Float:
        {
            const float v = saved->GetF();
            usable = std::isfinite(v) && (library->GetF() > 0.0f ? v > 0.0f : v >= 0.0f);
            break;
        }
        case nArg::String:
            if (!saved->GetS()) return "holds no text";
            if (strcmp(library->GetName(), "geom") == 0 && nGameObject::GeomFault(saved->GetS()))
            {
                return "names a file outside the game's meshes";
            }
            break;
        case nArg::Object:
        {
            // a model must be a scene node when the library's is one
            nObject* want = library->GetO();
            nObject* obj = saved->GetO();
            usable = !want || (obj && (!want->IsA("nscenenode") || obj->IsA("nscenenode")));
            break;
        }
        case nArg::Float4:
        {
            const nFloat4& f = saved->GetF4();
            usable = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z) && std::isfinite(f.w);
            break;
        }
        default: break;
    }
    return usable ? nullptr : "is out of its range";
}

/// Results: the number of players below the node
int CountPlayers(const nRoot* players)
{
    int count = 0;
    for (const nRoot* p = players->GetHead(); p; p = p->GetSucc()) count++;
    return count;
}

/// a new nenv of the name below the player holding the library's value
void CopyValue(nRoot* player, nEnv* library)
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(player);
    nEnv* env = static_cast<nEnv*>(ks->New("nenv", library->GetName()));
    ks->PopCwd();
    if (!env) return;
    switch (library->GetType())
    {
        case nArg::Int: env->SetI(library->GetI()); break;
        case nArg::Float: env->SetF(library->GetF()); break;
        case nArg::Bool: env->SetB(library->GetB()); break;
        case nArg::String: env->SetS(library->GetS()); break;
        case nArg::Object: env->SetO(library->GetO()); break;
        case nArg::Float4: env->SetF4(library->GetF4()); break;
        default: break;
    }
}

/// the persistence server's saver is the class while the object lives
class SaverClass
{
public:
    SaverClass(nPersistServer* ps, const char* cl) : ps(ps), before(ps->GetSaverClass())
    {
        this->ok = ps->SetSaverClass(nString(cl));
    }
    // without a saver before (the script server gone at teardown) there is none to put back
    ~SaverClass()
    {
        if (!this->before.IsEmpty()) this->ps->SetSaverClass(this->before);
    }
    bool ok;

private:
    nPersistServer* ps;
    nString before;
};

}  // namespace

/*
 * MendCounted --
 *     Results: the number of values of the player mended from the
 *     library's. Side effects: each kind of mend counted in counts.
 */
int nPlayerFile::MendCounted(nRoot* player, nRoot* library, MendCounts& counts)
{
    if (!player || !library || player == library) return 0;
    int mended = 0;
    for (nRoot* child = library->GetHead(); child; child = child->GetSucc())
    {
        nEnv* want = AsEnv(child);
        if (!want) continue;
        nRoot* have = player->Find(want->GetName());
        const char* fault = ValueFault(have, want);
        if (!fault) continue;
        counts[std::string("'") + want->GetName() + "' " + fault]++;
        if (have) have->Release();
        CopyValue(player, want);
        mended++;
    }
    return mended;
}

/*
 * LogMends --
 *     Side effects: one line for each kind of mend, with the number of
 *     players it mended: a file of many players costs a few lines.
 */
void nPlayerFile::LogMends(const MendCounts& counts, nRoot* library)
{
    for (const auto& [kind, count] : counts)
    {
        n_printf("nPlayerFile: %s in %d saved player%s; the value of '%s' is taken\n", kind.c_str(), count,
                 count == 1 ? "" : "s", library->GetFullName().Get());
    }
}

int nPlayerFile::Mend(nRoot* player, nRoot* library)
{
    MendCounts counts;
    const int mended = MendCounted(player, library, counts);
    if (mended > 0) LogMends(counts, library);
    return mended;
}

int nPlayerFile::MendAll()
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* players = ks->Lookup(PlayersPath);
    nRoot* library = ks->Lookup(LibraryPlayer);
    if (!players || !library) return 0;
    MendCounts counts;
    int mended = 0;
    for (nRoot* p = players->GetHead(); p; p = p->GetSucc()) mended += MendCounted(p, library, counts);
    LogMends(counts, library);
    return mended;
}

/*
 * KeepUnreadable --
 *     Results: whether the players' file may be replaced by a save: only
 *     when the unreadable file is safe under its aside name.
 *     Side effects: the file is renamed aside; notice says what happened.
 */
bool nPlayerFile::KeepUnreadable(nString& notice)
{
    const nString aside = nHomeFile::RealPath(BrokenFileName);
    nString why;
    const bool kept = nHomeFile::SetAside(FileName, BrokenFileName, why);
    if (kept)
    {
        notice = "The saved progress could not be read; it is kept as ";
        notice.Append(aside);
        notice.Append(" and a new player starts.");
    }
    else
    {
        notice = "The saved progress could not be read, and was not kept as ";
        notice.Append(aside);
        notice.Append(": ");
        notice.Append(why);
        notice.Append(". Progress is not saved.");
    }
    n_printf("The saved progress %s could not be read. %s\n", nHomeFile::RealPath(FileName).Get(), notice.Get());
    return kept;
}

/*
 * LoadFile --
 *     Results: the players from a file that may be read, or 0 when it
 *     makes none: it is read as data (nHomeFile::Load), so a file that
 *     holds anything but players is unreadable too.
 */
nRoot* nPlayerFile::LoadFile()
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* usr = ks->Lookup("/usr");
    if (!usr) usr = static_cast<nRoot*>(ks->New("nroot", "/usr"));
    ks->PushCwd(usr);
    nRoot* loaded = nHomeFile::Load(FileName, "players", &nHomeFile::AddressedRules());
    ks->PopCwd();
    return loaded;
}

/*
 * KeepFirstPlayers --
 *     A file of more players than the game keeps (the game makes one) is
 *     not what the game wrote: its first MaxPlayers players are kept, so
 *     that the player's own progress goes on, and the whole file is put
 *     aside, so that none of the others is lost by the next save.
 *     Results: whether a save may replace the players' file.
 *     Side effects: the players beyond MaxPlayers are released; notice
 *     and the log say what happened.
 */
bool nPlayerFile::KeepFirstPlayers(nRoot* players, nString& notice)
{
    const int count = CountPlayers(players);
    if (count <= MaxPlayers) return true;
    for (int i = count; i > MaxPlayers; i--) players->GetTail()->Release();
    const nString aside = nHomeFile::RealPath(BrokenFileName);
    nString why;
    const bool kept = nHomeFile::SetAside(FileName, BrokenFileName, why);
    char text[160];
    snprintf(text, sizeof(text), "The saved progress holds %d players, more than the %d the game keeps: the first %d go on",
             count, MaxPlayers, MaxPlayers);
    notice = text;
    if (kept)
    {
        notice.Append(", and the whole file is kept as ");
        notice.Append(aside);
        notice.Append(".");
    }
    else
    {
        notice.Append(", but the whole file could not be kept as ");
        notice.Append(aside);
        notice.Append(": ");
        notice.Append(why);
        notice.Append(". Progress is not saved.");
    }
    n_printf("nPlayerFile: %s\n", notice.Get());
    return kept;
}

/*
 * FirstFitsOnceMended --
 *     The first player is the one the game plays: mending adds the
 *     library's values it lacks, and a file that held it within the
 *     counts could then be too large for any save. It is mended now, so
 *     that what is counted is what the game will write.
 *     Results: whether the first player, mended, fits a file the next
 *     start reads. Side effects: the first player is mended (logged).
 */
bool nPlayerFile::FirstFitsOnceMended(nRoot* players)
{
    nRoot* first = players->GetHead();
    if (!first) return true;
    Mend(first, nKernelServer::Instance()->Lookup(LibraryPlayer));
    std::vector<nRoot*> others;
    for (nRoot* p = first->GetSucc(); p; p = p->GetSucc()) others.push_back(p);
    for (nRoot* p : others) p->Remove();
    nString why;
    const bool fits = nHomeFile::AddressedRules().Admits(players, why);
    for (nRoot* p : others) players->AddTail(p);
    if (!fits)
    {
        n_printf("nPlayerFile: the player '%s', completed with the game's values, would not fit a file the game "
                 "can save (%s)\n",
                 first->GetName(), why.Get());
    }
    return fits;
}

nRoot* nPlayerFile::Load(nString& notice, bool& maySave)
{
    nKernelServer* ks = nKernelServer::Instance();
    if (nRoot* old = ks->Lookup(PlayersPath)) old->Release();
    maySave = true;
    nRoot* loaded = nullptr;
    const nHomeFile::Kind kind = nHomeFile::Examine(FileName);
    if (kind == nHomeFile::Loadable) loaded = LoadFile();
    if (loaded && !FirstFitsOnceMended(loaded))
    {
        loaded->Release();
        loaded = nullptr;
    }
    if (loaded) maySave = KeepFirstPlayers(loaded, notice);
    else if (kind == nHomeFile::Loadable || kind == nHomeFile::Unloadable) maySave = KeepUnreadable(notice);
    if (maySave) maySave = CheckSavable(notice);
    return loaded;
}

/*
 * CheckSavable --
 *     Results: true when a save can replace the players' file.
 *     Side effects: otherwise notice says why, after what it held.
 */
bool nPlayerFile::CheckSavable(nString& notice)
{
    const nString why = nHomeFile::WhyNotSavable(FileName);
    if (why.IsEmpty()) return true;
    if (!notice.IsEmpty()) notice.Append(" ");
    notice.Append("Progress cannot be saved: ");
    notice.Append(nHomeFile::RealPath(FileName));
    notice.Append(": ");
    notice.Append(why);
    n_printf("nPlayerFile: %s\n", notice.Get());
    return false;
}

nString nPlayerFile::FaultNote(const char* error)
{
    nString note;
    if (!error || !strstr(error, PlayersPath)) return note;
    note = " (the players come from ";
    note.Append(nHomeFile::RealPath(FileName));
    note.Append(")");
    return note;
}

nRoot* nPlayerFile::CurrentPlayer(nRoot* players)
{
    if (nGame::HasInstance() && nGame::Instance()->HasPlayerProto())
    {
        nRoot* p = nKernelServer::Instance()->Lookup(nGame::Instance()->GetPlayerProto().Get());
        if (p && p->GetParent() == players) return p;
    }
    return players->GetHead();
}

/*
 * KeepGameValues --
 *     Takes out of the player every child that is not one of the library
 *     player's values, and every child below those values: what is left
 *     is what the game uses of it.
 *     Results: what was taken out, each with its parent.
 */
nPlayerFile::TakenOut nPlayerFile::KeepGameValues(nRoot* player)
{
    nRoot* library = nKernelServer::Instance()->Lookup(LibraryPlayer);
    TakenOut out;
    for (nRoot* c = player->GetHead(); c; c = c->GetSucc())
    {
        nRoot* want = library ? library->Find(c->GetName()) : nullptr;
        if (!want || !want->IsA("nenv"))
        {
            out.emplace_back(player, c);
            continue;
        }
        for (nRoot* g = c->GetHead(); g; g = g->GetSucc()) out.emplace_back(c, g);
    }
    for (const auto& [parent, child] : out) child->Remove();
    return out;
}

/*
 * LeaveWhatFits --
 *     The rules' check of a tree is an upper bound of what its file
 *     takes, in either form: what it admits, the next start reads. The
 *     players are taken out and put back one by one, the current player
 *     first, so that the ones that fit keep their order. A current player
 *     that does not fit alone keeps only the values the game uses.
 */
nPlayerFile::TakenOut nPlayerFile::LeaveWhatFits(nRoot* players, bool& ok)
{
    const nDataRules& rules = nHomeFile::AddressedRules();
    TakenOut out;
    nString why;
    ok = true;
    const int count = CountPlayers(players);
    if (count <= MaxPlayers && rules.Admits(players, why)) return out;
    nString firstWhy = why.IsEmpty() ? nString("there are more than the players the game keeps") : why;

    nRoot* current = CurrentPlayer(players);
    std::vector<nRoot*> others;
    for (nRoot* p = players->GetHead(); p; p = p->GetSucc())
    {
        if (p != current) others.push_back(p);
    }
    for (nRoot* p : others) p->Remove();
    if (current && !rules.Admits(players, why))
    {
        out = KeepGameValues(current);
        const nString aloneWhy = why;
        if (!rules.Admits(players, why))
        {
            n_printf("nPlayerFile: the player '%s' alone does not fit a file the next start reads (%s); nothing is "
                     "saved\n",
                     current->GetName(), why.Get());
            ok = false;
            for (nRoot* p : others) out.emplace_back(players, p);
            return out;
        }
        n_printf("nPlayerFile: the player '%s' alone does not fit a file the next start reads (%s): only the game's "
                 "values of it are saved, %d more are not\n",
                 current->GetName(), aloneWhy.Get(), (int)out.size());
    }
    int kept = current ? 1 : 0;
    int left = 0;
    for (nRoot* p : others)
    {
        if (kept < MaxPlayers)
        {
            players->AddTail(p);
            if (rules.Admits(players, why))
            {
                kept++;
                continue;
            }
            p->Remove();
        }
        out.emplace_back(players, p);
        left++;
    }
    if (!others.empty())
    {
        n_printf("nPlayerFile: all %d players do not fit a file the next start reads (%s): '%s' and %d more are "
                 "saved, %d are not\n",
                 count, firstWhy.Get(), current ? current->GetName() : "", kept - 1, left);
    }
    return out;
}

bool nPlayerFile::Save()
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* players = ks->Lookup(PlayersPath);
    if (!players) return true;
    nRoot* psObj = ks->Lookup("/sys/servers/persist");
    if (!psObj || !psObj->IsA("npersistserver"))
    {
        n_printf("nPlayerFile: no persistence server; the players are not saved\n");
        return false;
    }
    // the players are taken apart for the save and put back after it: no other save sees them so
    nPlatformAbruptEnd::SaveGuard oneSaveAtATime;
    SaverClass binary(static_cast<nPersistServer*>(psObj), "nbinscriptserver");
    if (!binary.ok)
    {
        n_printf("nPlayerFile: no binary saver; the players are not saved\n");
        return false;
    }
    bool fits = true;
    const TakenOut left = LeaveWhatFits(players, fits);
    // the persistence server writes a temporary file and renames it over the old one
    const bool saved = fits && players->SaveAs(FileName);
    for (const auto& [parent, child] : left) parent->AddTail(child);
    if (!saved) n_printf("nPlayerFile: the players could not be saved; '%s' is left as it was\n", FileName);
    return saved;
}
