#ifndef N_PATHWATCHER_H
#define N_PATHWATCHER_H
//------------------------------------------------------------------------------
/**
    @class nPathWatcher
    @ingroup Kernel

    Told before any object's full path changes: before an object in the
    tree is renamed or leaves it, and before any tree object dies. A holder
    of paths it has not written out yet (a script's results, see
    nTclPathObj) writes them then, so that each still reads as it was
    when it was taken. Registered with the kernel server; tree changes
    happen on the main thread.
*/
class nPathWatcher
{
public:
    virtual ~nPathWatcher() = default;
    /// some object's full path is about to change, or an object to die
    virtual void PathsChanging() = 0;
};
#endif
