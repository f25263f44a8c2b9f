//------------------------------------------------------------------------------
//  nprefserver_cmds.cc
//
//  Script commands of nPrefServer. keyexists takes the key it tests as
//  its one argument. Keys must not be empty; a read or write before open
//  is a script error, as are open without the company and application
//  names, open twice and close unopened.
//------------------------------------------------------------------------------
#include "misc/nprefserver.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdargs.h"

namespace
{

/*
 * Ready --
 *     Results: true when the store is open; else false, a script error:
 *     the script opens the store itself, so that its own open stays
 *     the one that opens it.
 */
bool Ready(nCmd* cmd, const nPrefServer* self)
{
    // Short-circuiting means nCmdFail runs only when the store is closed, so an open store raises
    // no error.
    return self->IsOpen() || nCmdFail(cmd, "the preferences are not open");
}

/*
 * GetKey --
 *     Results: true with the key, which is no null or empty text, when
 *     the store is ready; else false, a script error.
 */
bool GetKey(nCmd* cmd, nPrefServer* self, nString& key)
{
    const char* text;
    // The key argument is taken before openness is checked, so a missing or empty key is reported
    // even on a closed store. On either failure the caller returns without setting any output.
    if (!nCmdGetNonEmptyS(cmd, text, "key") || !Ready(cmd, self)) return false;
    key = text;
    return true;
}

void n_setcompanyname(void* slf, nCmd* cmd)
{
    const char* name;
    // Unlike keys, the setters take empty text, so an empty name is stored here and only refused
    // later by open.
    if (!nCmdGetS(cmd, name, "company name")) return;
    nCmdSelf<nPrefServer>(slf)->SetCompanyName(name);
}

void n_getcompanyname(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(nCmdSelf<nPrefServer>(slf)->GetCompanyName().Get());
}

void n_setapplicationname(void* slf, nCmd* cmd)
{
    const char* name;
    if (!nCmdGetS(cmd, name, "application name")) return;
    nCmdSelf<nPrefServer>(slf)->SetApplicationName(name);
}

void n_getapplicationname(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(nCmdSelf<nPrefServer>(slf)->GetApplicationName().Get());
}

void n_open(void* slf, nCmd* cmd)
{
    nPrefServer* self = nCmdSelf<nPrefServer>(slf);
    // Both names are checked at open rather than when they are set. For example, setting only the
    // company name lets the first check pass, but the second one fails and Open is never reached.
    n_cmd_check(cmd, !self->IsOpen(), "the preferences are open already");
    n_cmd_check(cmd, !self->GetCompanyName().IsEmpty() && !self->GetApplicationName().IsEmpty(),
                "set the company and application names first");
    // A refused open is a script error, while a store that fails to open answers false. A script
    // can therefore tell the two apart.
    cmd->Out()->SetB(self->Open());
}

void n_close(void* slf, nCmd* cmd)
{
    // Close tests openness directly rather than through Ready, because it takes no key.
    n_cmd_check(cmd, nCmdSelf<nPrefServer>(slf)->IsOpen(), "the preferences are not open");
    nCmdSelf<nPrefServer>(slf)->Close();
}

void n_isopen(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->IsOpen());
}

void n_keyexists(void* slf, nCmd* cmd)
{
    nString key;
    // When GetKey fails, it has already reported the error, so the command simply ends with no
    // result.
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->KeyExists(key));
}

void n_writestring(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    const char* value;
    // The value is read only after the key and the open store have been checked. It may be empty
    // text, since only keys must be non-empty.
    if (!nCmdGetS(cmd, value, "value")) return;
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->WriteString(key, nString(value)));
}

void n_writeint(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    // The int comes straight from the arguments without a named check; the "si" signature
    // registered below fixes its type.
    const int value = cmd->In()->GetI();
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->WriteInt(key, value));
}

void n_writefloat(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    float value;
    if (!nCmdGetF(cmd, value, "value")) return;
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->WriteFloat(key, value));
}

void n_writebool(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    // Likewise, the bool is read directly; the "sb" signature gives it its type.
    const bool value = cmd->In()->GetB();
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->WriteBool(key, value));
}

void n_writevector4(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    vector4 v;
    // On a bad vector argument, the command ends with no result, the same as a bad key.
    if (!nCmdGetVector4(cmd, v, nCmdXYZW))
    {
        return;
    }
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->WriteVector4(key, v));
}

void n_writevector3(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    vector3 v;
    if (!nCmdGetVector3(cmd, v, nCmdXYZW)) return;
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->WriteVector3(key, v));
}

void n_readstring(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    // The read string is handed out as plain text through Get.
    cmd->Out()->SetS(nCmdSelf<nPrefServer>(slf)->ReadString(key).Get());
}

void n_readint(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    cmd->Out()->SetI(nCmdSelf<nPrefServer>(slf)->ReadInt(key));
}

void n_readfloat(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    cmd->Out()->SetF(nCmdSelf<nPrefServer>(slf)->ReadFloat(key));
}

void n_readbool(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    cmd->Out()->SetB(nCmdSelf<nPrefServer>(slf)->ReadBool(key));
}

void n_readvector4(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    const vector4 v = nCmdSelf<nPrefServer>(slf)->ReadVector4(key);
    // nCmdPutVector4 writes the four components as the outputs, which matches the "ffff" return
    // part of the registration.
    nCmdPutVector4(cmd, v);
}

void n_readvector3(void* slf, nCmd* cmd)
{
    nString key;
    if (!GetKey(cmd, nCmdSelf<nPrefServer>(slf), key)) return;
    const vector3 v = nCmdSelf<nPrefServer>(slf)->ReadVector3(key);
    // As with vector4, the components go out as three floats, matching "fff".
    nCmdPutVector3(cmd, v);
}

}  // namespace

/*
 * nprefserver_initcmds --
 *     Side effects: registers the preference commands on the class.
 */
void nprefserver_initcmds(nClass* cl)
{
    // Each registration name gives the output types, the command name and the input types,
    // separated by underscores. For example, "b_writeint_si" returns a bool and takes a string and
    // an int. Every command also gets its own four-character code, and all of them are added
    // between BeginCmds and EndCmds.
    cl->BeginCmds();
    cl->AddCmd("v_setcompanyname_s", N_FOURCC('S', 'C', 'P', 'N'), n_setcompanyname);
    cl->AddCmd("s_getcompanyname_v", N_FOURCC('G', 'C', 'P', 'N'), n_getcompanyname);
    cl->AddCmd("v_setapplicationname_s", N_FOURCC('S', 'A', 'P', 'N'), n_setapplicationname);
    cl->AddCmd("s_getapplicationname_v", N_FOURCC('G', 'A', 'P', 'N'), n_getapplicationname);
    // Open returns a bool and takes nothing, so the names must be set by the earlier set commands.
    cl->AddCmd("b_open_v", N_FOURCC('O', 'P', 'E', 'N'), n_open);
    cl->AddCmd("v_close_v", N_FOURCC('C', 'L', 'O', 'S'), n_close);
    cl->AddCmd("b_isopen_v", N_FOURCC('I', 'S', 'O', 'P'), n_isopen);
    // Keyexists has the same open-store and non-empty-key rules as the reads, through GetKey.
    cl->AddCmd("b_keyexists_s", N_FOURCC('K', 'E', 'X', 'T'), n_keyexists);
    cl->AddCmd("b_writestring_ss", N_FOURCC('W', 'S', 'T', 'R'), n_writestring);
    cl->AddCmd("b_writeint_si", N_FOURCC('W', 'I', 'N', 'T'), n_writeint);
    cl->AddCmd("b_writefloat_sf", N_FOURCC('W', 'F', 'L', 'T'), n_writefloat);
    cl->AddCmd("b_writebool_sb", N_FOURCC('W', 'B', 'O', 'L'), n_writebool);
    cl->AddCmd("b_writevector4_sffff", N_FOURCC('W', 'V', 'C', '4'), n_writevector4);
    cl->AddCmd("b_writevector3_sfff", N_FOURCC('W', 'V', 'C', '3'), n_writevector3);
    cl->AddCmd("s_readstring_s", N_FOURCC('R', 'S', 'T', 'R'), n_readstring);
    cl->AddCmd("i_readint_s", N_FOURCC('R', 'I', 'N', 'T'), n_readint);
    cl->AddCmd("f_readfloat_s", N_FOURCC('R', 'F', 'L', 'T'), n_readfloat);
    cl->AddCmd("b_readbool_s", N_FOURCC('R', 'B', 'O', 'L'), n_readbool);
    cl->AddCmd("ffff_readvector4_s", N_FOURCC('R', 'V', 'C', '4'), n_readvector4);
    cl->AddCmd("fff_readvector3_s", N_FOURCC('R', 'V', 'C', '3'), n_readvector3);
    cl->EndCmds();
}
