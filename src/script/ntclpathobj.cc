//------------------------------------------------------------------------------
//  ntclpathobj.cc
//------------------------------------------------------------------------------
#include "script/ntclpathobj.h"
#include "kernel/nkernelserver.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"

#include <tcl.h>

#include <cstring>

namespace
{

/// what a path value holds until its text is made
struct PathRep
{
    /// the object; cleared if it dies (its text was made before)
    nRef<nRoot> target;
    /// the interpreter's path values, or 0 once they are gone
    nTclPathObj* owner = nullptr;
};

const char* const PathObjKey = "nTclPathObj";

PathRep* RepOf(Tcl_Obj* obj)
{
    return static_cast<PathRep*>(obj->internalRep.twoPtrValue.ptr1);
}

}  // namespace

const Tcl_ObjType nTclPathObj::pathType = {
    "enginepath", nTclPathObj::FreeRep, nTclPathObj::DupRep, nTclPathObj::UpdateString, nullptr,
};

/*
 * nTclPathObj --
 *     Side effects: the kernel tells it of path changes from now on.
 */
nTclPathObj::nTclPathObj()
{
    nKernelServer::Instance()->AddPathWatcher(this);
}

/*
 * ~nTclPathObj --
 *     Values may outlive it (the interpreter frees its result last): their
 *     texts are made now, and they no longer know it.
 * Side effects: the kernel no longer tells it of path changes.
 */
nTclPathObj::~nTclPathObj()
{
    this->PathsChanging();
    for (Tcl_Obj* value : this->live)
    {
        RepOf(value)->owner = nullptr;
    }
    if (nKernelServer::Instance()) nKernelServer::Instance()->RemPathWatcher(this);
}

/*
 * Of --
 *     Results: the interpreter's path values, made on first use and
 *     deleted with the interpreter.
 */
nTclPathObj* nTclPathObj::Of(Tcl_Interp* interp)
{
    void* data = Tcl_GetAssocData(interp, PathObjKey, nullptr);
    if (!data)
    {
        data = new nTclPathObj;
        Tcl_SetAssocData(interp, PathObjKey, DeleteOfInterp, data);
    }
    return static_cast<nTclPathObj*>(data);
}

/*
 * DeleteOfInterp --
 *     Side effects: the interpreter's path values are deleted with it.
 */
void nTclPathObj::DeleteOfInterp(void* clientData, Tcl_Interp*)
{
    delete static_cast<nTclPathObj*>(clientData);
}

/*
 * New --
 *     Results: a new value of reference count 0 holding the object; its
 *     text is made when first read, or at the next change of paths.
 */
Tcl_Obj* nTclPathObj::New(nRoot* obj)
{
    n_assert(obj);
    Tcl_Obj* value = Tcl_NewObj();
    Tcl_InvalidateStringRep(value);
    PathRep* rep = new PathRep;
    rep->target.set(obj);
    rep->owner = this;
    value->internalRep.twoPtrValue.ptr1 = rep;
    value->internalRep.twoPtrValue.ptr2 = nullptr;
    value->typePtr = &pathType;
    this->Remember(value);
    return value;
}

/*
 * Remember, Forget --
 *     Side effects: a new value is kept as waiting for its text; a freed
 *     one is no longer kept.
 */
void nTclPathObj::Remember(Tcl_Obj* obj)
{
    this->live.insert(obj);
    this->unread.insert(obj);
}

void nTclPathObj::Forget(Tcl_Obj* obj)
{
    this->live.erase(obj);
    this->unread.erase(obj);
}

/*
 * PathsChanging --
 *     Side effects: every value whose text is still unmade gets it now.
 */
void nTclPathObj::PathsChanging()
{
    if (this->unread.empty()) return;
    // a made text takes its value out of the set: the set is emptied first
    std::unordered_set<Tcl_Obj*> values;
    values.swap(this->unread);
    for (Tcl_Obj* value : values)
    {
        Tcl_GetString(value);
    }
}

/*
 * FreeRep --
 *     Side effects: the value's hold on the object goes.
 */
void nTclPathObj::FreeRep(Tcl_Obj* obj)
{
    PathRep* rep = RepOf(obj);
    if (rep->owner) rep->owner->Forget(obj);
    delete rep;
    obj->typePtr = nullptr;
}

/*
 * DupRep --
 *     Side effects: the copy holds the same object and, without a text of
 *     its own yet, waits for one as the original does.
 */
void nTclPathObj::DupRep(Tcl_Obj* src, Tcl_Obj* dup)
{
    const PathRep* from = RepOf(src);
    PathRep* rep = new PathRep;
    rep->target.set(from->target.get_unsafe());
    rep->owner = from->owner;
    dup->internalRep.twoPtrValue.ptr1 = rep;
    dup->internalRep.twoPtrValue.ptr2 = nullptr;
    dup->typePtr = src->typePtr;
    if (rep->owner) rep->owner->Remember(dup);
    if (rep->owner && dup->bytes) rep->owner->unread.erase(dup);
}

/*
 * UpdateString --
 *     Side effects: the value's text becomes the object's full path (empty
 *     for an object gone, which the watcher does not let happen); the
 *     value waits no more.
 */
void nTclPathObj::UpdateString(Tcl_Obj* obj)
{
    PathRep* rep = RepOf(obj);
    const nString path = rep->target.isvalid() ? rep->target.get()->GetFullName() : nString("");
    const size_t length = size_t(path.Length());
    obj->bytes = Tcl_Alloc(unsigned(length + 1));
    memcpy(obj->bytes, path.Get(), length + 1);
    obj->length = int(length);
    if (rep->owner)
    {
        rep->owner->pathsBuilt++;
        rep->owner->unread.erase(obj);
    }
}
