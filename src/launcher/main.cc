//------------------------------------------------------------------------------
//  The program: the launcher dialog, from which the player starts the
//  game as often as wanted.
//------------------------------------------------------------------------------
#include "launcher/nlauncher.h"
#include "kernel/nmemory.h"
#include "platform/nplatformdialog.h"
#include "platform/nplatformendsignals.h"
#include "platform/nplatformstackguard.h"
#include "platform/nplatformstandardinput.h"

#include <cstdio>

int main()
{
    // before anything else, so that no library puts its own handler there first
    if (!nPlatformEndSignals::Install())
    {
        fprintf(stderr, "boxing: the signals that end the game cannot be watched\n");
    }
    if (!nPlatformStackGuard::Install())
    {
        fprintf(stderr, "boxing: an overflow of the game's stack cannot be caught\n");
    }
    // the game reads nothing from it: a script's read ends at once
    nPlatformStandardInput::Detach();
    nMemoryEndWhenExhausted();
    nPlatformDialogHost host;
    if (!host.IsOpen())
    {
        fprintf(stderr, "boxing: the launcher needs a display: %s\n", host.GetError().c_str());
        return 1;
    }
    nLauncher launcher(host);
    return launcher.Run();
}
