//------------------------------------------------------------------------------
//  nplatformstandardinput.cc
//------------------------------------------------------------------------------
#include "platform/nplatformstandardinput.h"

#include <fcntl.h>
#include <unistd.h>

/*
 * Detach --
 *     Results: false when /dev/null cannot be opened.
 *     Side effects: descriptor 0 reads /dev/null from now on; when that
 *     cannot be opened it is closed, so that a read of it fails at once.
 */
bool nPlatformStandardInput::Detach()
{
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0)
    {
        close(STDIN_FILENO);
        return false;
    }
    if (null != STDIN_FILENO)
    {
        // dup2 leaves the copy inheritable, as a standard stream is
        dup2(null, STDIN_FILENO);
        close(null);
    }
    else
    {
        fcntl(STDIN_FILENO, F_SETFD, 0);
    }
    return true;
}
