//------------------------------------------------------------------------------
//  nhomefile.cc
//------------------------------------------------------------------------------
#include "game/nhomefile.h"
#include "kernel/ndatarules.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "platform/nplatformfile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

nString nHomeFile::RealPath(const char* path)
{
    return nFileServer2::Instance()->ManglePath(path);
}

nHomeFile::Kind nHomeFile::Examine(const char* path)
{
    const nString real = RealPath(path);
    struct stat st;
    // When stat fails but lstat succeeds, something is at the name that stat cannot follow, such
    // as a link to nothing; it counts as Unloadable, and only a name with nothing at all is
    // Missing.
    if (::stat(real.Get(), &st) != 0) return (::lstat(real.Get(), &st) == 0) ? Unloadable : Missing;
    if (S_ISDIR(st.st_mode)) return Directory;
    const int64_t size = nPlatformFile::RegularSize(real.Get());
    // A negative size from RegularSize makes the file Unloadable, just as one over MaxSize does.
    return (size >= 0 && size <= MaxSize) ? Loadable : Unloadable;
}

bool nHomeFile::SetAside(const char* path, const char* aside, nString& why)
{
    if (nPlatformFile::MoveAside(RealPath(path).Get(), RealPath(aside).Get())) return true;
    // errno is read right after the failed move, before any other call can change it.
    why = strerror(errno);
    return false;
}

nString nHomeFile::WhyNotSavable(const char* path)
{
    return nString(nPlatformFile::WhyNotSavable(RealPath(path).Get()).c_str());
}

namespace
{
/// the rules of every home file, with the only characters its names may hold (any when empty)
nDataRules HomeRules(const char* nameChars)
{
    // The parsers, classes and commands a home file may use, then its byte, object and string
    // limits taken from the class constants.
    return nDataRules({"ntclserver", "nbinscriptserver"}, {"nroot", "nenv"},
                      {"seti", "setf", "setb", "sets", "seto", "setf4"},
                      {nHomeFile::MaxSize, nHomeFile::MaxObjects, nHomeFile::MaxString}, nameChars);
}
}  // namespace

const nDataRules& nHomeFile::Rules()
{
    // Built once on first use; the empty character set lets names hold any character.
    static const nDataRules rules = HomeRules("");
    return rules;
}

const nDataRules& nHomeFile::AddressedRules()
{
    // The same rules, but names may hold only letters, digits, '-' and '_'.
    static const nDataRules rules = HomeRules("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
    return rules;
}

nRoot* nHomeFile::Load(const char* path, const char* name, const nDataRules* rules)
{
    nPersistServer* ps = nKernelServer::Instance()->GetPersistServer();
    // Without a persist server nothing loads and 0 is returned; null rules mean Rules().
    return ps ? ps->LoadOutsideObject(path, name, rules ? *rules : Rules()) : nullptr;
}
