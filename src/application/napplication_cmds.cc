//------------------------------------------------------------------------------
//  napplication_cmds.cc
//
//  The script commands of napplication. Names come from scripts, so a null
//  or empty one is refused as a script error, never asserted.
//------------------------------------------------------------------------------
#include "application/napplication.h"
#include "application/nappstate.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdargs.h"

namespace
{

void n_setcompanyname(void* slf, nCmd* cmd)
{
    const char* name;
    // A refused name returns before the setter is called, so the company name set earlier stays.
    if (!nCmdGetNonEmptyS(cmd, name, "company name")) return;
    nCmdSelf<nApplication>(slf)->SetCompanyName(nString(name));
}

void n_getcompanyname(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(nCmdSelf<nApplication>(slf)->GetCompanyName().Get());
}

void n_setappname(void* slf, nCmd* cmd)
{
    const char* name;
    if (!nCmdGetNonEmptyS(cmd, name, "application name")) return;
    nCmdSelf<nApplication>(slf)->SetAppName(nString(name));
}

void n_getappname(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(nCmdSelf<nApplication>(slf)->GetAppName().Get());
}

void n_getcurrentstate(void* slf, nCmd* cmd)
{
    // The result is empty before the first state switch, because GetCurrentState returns an empty
    // string while no state runs.
    cmd->Out()->SetS(nCmdSelf<nApplication>(slf)->GetCurrentState().Get());
}

void n_setstate(void* slf, nCmd* cmd)
{
    const char* name;
    if (!nCmdGetNonEmptyS(cmd, name, "state name")) return;
    nApplication* app = nCmdSelf<nApplication>(slf);
    nString why;
    // FindState only finds a state directly below "appstates". An unknown name skips the check and
    // reaches SetState, which prints a message and keeps the current selection.
    const nAppState* state = app->FindState(nString(name));
    // A known state that cannot run is reported to the script here. DoStateTransition would
    // otherwise only drop it later, with a message, while another state runs.
    n_cmd_check(cmd, !state || state->CanRun(why), "the state '%s' cannot run: %s", name, why.Get());
    app->SetState(nString(name));
}

}  // namespace

/*
 * napplication_initcmds --
 *     Side effects: registers the commands of napplication on its class.
 */
void napplication_initcmds(nClass* cl)
{
    cl->BeginCmds();
    // Each prototype reads output_name_input by type letter; for example, "v_setcompanyname_s"
    // returns nothing and takes one string. The four-character code identifies the command.
    cl->AddCmd("v_setcompanyname_s", N_FOURCC('S', 'C', 'P', 'N'), n_setcompanyname);
    cl->AddCmd("s_getcompanyname_v", N_FOURCC('G', 'C', 'P', 'N'), n_getcompanyname);
    cl->AddCmd("v_setappname_s", N_FOURCC('S', 'A', 'P', 'N'), n_setappname);
    cl->AddCmd("s_getappname_v", N_FOURCC('G', 'A', 'P', 'N'), n_getappname);
    cl->AddCmd("s_getcurrentstate_v", N_FOURCC('G', 'C', 'R', 'S'), n_getcurrentstate);
    cl->AddCmd("v_setstate_s", N_FOURCC('S', 'E', 'T', 'S'), n_setstate);
    cl->EndCmds();
}
