#ifndef N_TCLPATHOBJ_H
#define N_TCLPATHOBJ_H
//------------------------------------------------------------------------------
/**
    @class nTclPathObj
    @ingroup Script

    The full path of a tree object as a Tcl value whose text is made only
    when a script reads it. "sel" and "new" answer with the path, and a
    persistence script that walks down a deep tree calls them at every
    level without ever reading the answer: made at once, each answer would
    cost as much as the path is deep, and the walk as much as the square
    of the depth.

    A value still unread when a path may change (an object renamed,
    leaving the tree or dying, see nPathWatcher) has its text made then,
    so it always reads as the path was when it was taken. One per
    interpreter, deleted with it.
*/
#include "kernel/npathwatcher.h"

#include <unordered_set>

class nRoot;
struct Tcl_Interp;
struct Tcl_Obj;
struct Tcl_ObjType;

class nTclPathObj : public nPathWatcher
{
public:
    /// the interpreter's path values (made on first use)
    static nTclPathObj* Of(Tcl_Interp* interp);
    /// a new value (reference count 0) whose text is the object's full path
    Tcl_Obj* New(nRoot* obj);
    /// texts still unmade are made now
    void PathsChanging() override;
    /// how many paths have been made into text so far
    long long GetPathsBuilt() const { return this->pathsBuilt; }

    nTclPathObj(const nTclPathObj&) = delete;
    nTclPathObj& operator=(const nTclPathObj&) = delete;

private:
    nTclPathObj();
    ~nTclPathObj() override;

    /// a new value holding an object: it waits for its text
    void Remember(Tcl_Obj* obj);
    /// the value is freed
    void Forget(Tcl_Obj* obj);

    static void FreeRep(Tcl_Obj* obj);
    static void DupRep(Tcl_Obj* src, Tcl_Obj* dup);
    static void UpdateString(Tcl_Obj* obj);
    static void DeleteOfInterp(void* clientData, Tcl_Interp* interp);

    /// the Tcl type of path values; made from objects only, never from text
    static const Tcl_ObjType pathType;
    /// the values that hold an object
    std::unordered_set<Tcl_Obj*> live;
    /// those of them whose text is not made yet
    std::unordered_set<Tcl_Obj*> unread;
    long long pathsBuilt = 0;
};
#endif
