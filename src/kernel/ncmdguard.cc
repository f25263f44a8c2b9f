//------------------------------------------------------------------------------
//  ncmdguard.cc
//------------------------------------------------------------------------------
#include "kernel/ncmdguard.h"
#include "kernel/ncmdproto.h"
#include "kernel/nkernelserver.h"
#include "kernel/nobject.h"
#include "kernel/nclass.h"
#include "kernel/nroot.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

/*
 * nCmdFail --
 *     Results: false, so that a reader can return it.
 *     Side effects: logs "<prototype>: <message>" (unless the command is
 *     quiet) and marks the command failed with the same text.
 */
bool nCmdFail(nCmd* cmd, const char* fmt, ...)
{
    n_assert(cmd && fmt);
    char body[512];
    va_list args;
    va_start(args, fmt);
    // The message is cut to 511 bytes, and the prefixed text below to 639.
    vsnprintf(body, sizeof(body), fmt, args);
    va_end(args);

    char msg[640];
    snprintf(msg, sizeof(msg), "%s: %s", cmd->GetProto()->GetProtoDef(), body);
    // Quiet only stops the logging; the error is still set, so the dispatcher can report it.
    if (!cmd->IsQuiet()) n_printf("%s\n", msg);
    cmd->SetError(msg);
    return false;
}

bool nCmdGetS(nCmd* cmd, const char*& out, const char* what)
{
    // Every getter takes one input through In(), so the getters must run in the prototype's input
    // order; a failing getter has still moved the cursor.
    out = cmd->In()->GetS();
    if (!out) return nCmdFail(cmd, "null %s argument", what);
    return true;
}

bool nCmdGetNonEmptyS(nCmd* cmd, const char*& out, const char* what)
{
    if (!nCmdGetS(cmd, out, what)) return false;
    // A null string fails in nCmdGetS as "null", and only a present but empty one fails here.
    if (!out[0]) return nCmdFail(cmd, "empty %s argument", what);
    return true;
}

bool nCmdGetI(nCmd* cmd, int& out, int lo, int hi, const char* what)
{
    out = cmd->In()->GetI();
    // Both bounds are allowed: with lo 0 and hi 10, the value 10 passes, and 11 fails with "<what>
    // 11 is outside 0..10".
    if (out < lo || out > hi) return nCmdFail(cmd, "%s %d is outside %d..%d", what, out, lo, hi);
    return true;
}

bool nCmdGetF(nCmd* cmd, float& out, const char* what)
{
    out = cmd->In()->GetF();
    if (!std::isfinite(out)) return nCmdFail(cmd, "%s is not a finite number", what);
    return true;
}

bool nCmdGetF(nCmd* cmd, float& out, float lo, float hi, const char* what)
{
    // The finite check runs first because NaN fails both comparisons below and would otherwise
    // pass the range check.
    if (!nCmdGetF(cmd, out, what)) return false;
    if (out < lo || out > hi) return nCmdFail(cmd, "%s %g is outside %g..%g", what, out, lo, hi);
    return true;
}

bool nCmdGetO(nCmd* cmd, nObject*& out, const char* className, const char* what)
{
    out = static_cast<nObject*>(cmd->In()->GetO());
    if (!out) return nCmdFail(cmd, "null %s argument", what);
    if (!out->GetClass()->IsA(className))
    {
        // out is cleared so that a caller never keeps an object of the wrong class; bad keeps it
        // only for the message.
        nObject* bad = out;
        out = nullptr;
        return nCmdFail(cmd, "%s is a '%s', not a '%s'", what, bad->GetClass()->GetName(), className);
    }
    return true;
}

bool nCmdGetPath(nCmd* cmd, nRoot*& out, const char* what)
{
    const char* path = nullptr;
    // Cleared before the read, so out is null on every failure path.
    out = nullptr;
    if (!nCmdGetS(cmd, path, what)) return false;
    out = nKernelServer::Instance()->Lookup(path);
    if (!out) return nCmdFail(cmd, "%s '%s' not found", what, path);
    return true;
}
