//------------------------------------------------------------------------------
//  nplatformfilelock.cc
//------------------------------------------------------------------------------
#include "platform/nplatformfilelock.h"
#include "platform/nplatformfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

/*
 * OpenLockFile --
 *     Results: a descriptor of the file at path, made when missing, or -1.
 *     A symbolic link at the name is replaced by a new file, never
 *     followed: a link (planted, or left by a copy of the home) would
 *     otherwise make the lock fail and the check for a second program
 *     with it, or lock a file elsewhere.
 */
int OpenLockFile(const char* path)
{
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int file = ::open(path, flags, 0644);
    if (file < 0 && errno == ELOOP && nPlatformFile::RemoveLink(path)) file = ::open(path, flags, 0644);
    return file;
}

}  // namespace

/*
 * Lock --
 *     Results: Locked, HeldElsewhere or Failed.
 *     Side effects: creates the file when it is missing, in place of a
 *     symbolic link at the name; holds its descriptor while locked.
 */
nPlatformFileLock::Result nPlatformFileLock::Lock(const char* path)
{
    this->Unlock();
    const int file = OpenLockFile(path);
    if (file < 0) return Result::Failed;
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
    {
        this->fd = file;
        return Result::Locked;
    }
    const bool elsewhere = (errno == EWOULDBLOCK);
    ::close(file);
    return elsewhere ? Result::HeldElsewhere : Result::Failed;
}

nPlatformFileLock::~nPlatformFileLock()
{
    this->Unlock();
}

void nPlatformFileLock::Unlock()
{
    if (this->fd >= 0) ::close(this->fd);
    this->fd = -1;
}
