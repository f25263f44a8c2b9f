//------------------------------------------------------------------------------
//  nguitextlabel_cmds.cc
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdargs.h"

#include <climits>
#include <cstring>

namespace
{

void n_setfont(void* slf, nCmd* cmd)
{
    const char* s;
    // A rejected argument returns before SetFont, so the stored name stays as it was; an accepted
    // one also re-arms the one-time report of an unknown font.
    if (!nCmdGetNonEmptyS(cmd, s, "font name")) return;
    nCmdSelf<nGuiTextLabel>(slf)->SetFont(s);
}

void n_getfont(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(nCmdSelf<nGuiTextLabel>(slf)->GetFont());
}

void n_setalignment(void* slf, nCmd* cmd)
{
    const char* s;
    if (!nCmdGetS(cmd, s, "alignment")) return;
    // Each name's index is the matching Alignment value (left 0, center 1, right 2), so "right"
    // stores 2; matching is exact and case-sensitive.
    const char* const names[] = {"left", "center", "right"};
    for (int i = 0; i < 3; i++)
    {
        if (0 == strcmp(s, names[i]))
        {
            nCmdSelf<nGuiTextLabel>(slf)->SetAlignment(i);
            return;
        }
    }
    // Any other string fails the command and leaves the alignment unchanged; the echoed string is
    // cut to 64 characters.
    nCmdFail(cmd, "nguitextlabel.setalign: Invalid align string '%.64s'", s);
}

void n_getalignment(void* slf, nCmd* cmd)
{
    const int a = nCmdSelf<nGuiTextLabel>(slf)->GetAlignment();
    // Every value other than 0 or 1 reads back as "right", because SetAlignment stores any int it
    // is given.
    cmd->Out()->SetS(0 == a ? "left" : (1 == a ? "center" : "right"));
}

void n_setcolor(void* slf, nCmd* cmd)
{
    vector4 c;
    // When the colour arguments are not read, the label's colour is left unchanged.
    if (!nCmdGetColor(cmd, c)) return;
    nCmdSelf<nGuiTextLabel>(slf)->SetColor(c);
}

void n_getcolor(void* slf, nCmd* cmd)
{
    const vector4& c = nCmdSelf<nGuiTextLabel>(slf)->GetColor();
    nCmdPutVector4(cmd, c);
}

void n_setoutlinecolor(void* slf, nCmd* cmd)
{
    vector4 c;
    if (!nCmdGetColor(cmd, c)) return;
    // An alpha of 0 draws no outline; otherwise the rim's alpha is this alpha times the text's
    // alpha, so a half-transparent text gets a fainter rim.
    nCmdSelf<nGuiTextLabel>(slf)->SetOutlineColor(c);
}

void n_getoutlinecolor(void* slf, nCmd* cmd)
{
    nCmdPutVector4(cmd, nCmdSelf<nGuiTextLabel>(slf)->GetOutlineColor());
}

void n_settext(void* slf, nCmd* cmd)
{
    const char* s;
    // An empty string is stored, and RenderText then draws nothing.
    if (!nCmdGetS(cmd, s, "text")) return;
    nCmdSelf<nGuiTextLabel>(slf)->SetText(s);
}

void n_gettext(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(nCmdSelf<nGuiTextLabel>(slf)->GetText());
}

void n_gettextextent(void* slf, nCmd* cmd)
{
    // The font is resolved first, so an unknown font fails the command with its name; otherwise
    // GetTextExtent would quietly give (0, 0).
    n_cmd_check(cmd, nCmdSelf<nGuiTextLabel>(slf)->FindFont(), "unknown font '%.64s'", nCmdSelf<nGuiTextLabel>(slf)->GetFont());
    const vector2 extent = nCmdSelf<nGuiTextLabel>(slf)->GetTextExtent();
    nCmdPutVector2(cmd, extent);
}

void n_setint(void* slf, nCmd* cmd)
{
    int i;
    // The whole int range is accepted, and the number is stored as decimal text.
    if (!nCmdGetI(cmd, i, INT_MIN, INT_MAX, "number")) return;
    nCmdSelf<nGuiTextLabel>(slf)->SetInt(i);
}

void n_getint(void* slf, nCmd* cmd)
{
    // The text is parsed again, so "  -12abc" gives -12, "abc" gives 0, and out-of-range values
    // are clamped.
    cmd->Out()->SetI(nCmdSelf<nGuiTextLabel>(slf)->GetInt());
}

void n_setborder(void* slf, nCmd* cmd)
{
    vector2 b;
    // The second float is read only after the first succeeds, and SetBorder runs only when both
    // were read, so a short argument list leaves the border unchanged.
    if (!nCmdGetF(cmd, b.x, "x border") || !nCmdGetF(cmd, b.y, "y border")) return;
    nCmdSelf<nGuiTextLabel>(slf)->SetBorder(b);
}

void n_getborder(void* slf, nCmd* cmd)
{
    // x is put out before y, matching the two floats in the "ff_getborder_v" signature.
    cmd->Out()->SetF(nCmdSelf<nGuiTextLabel>(slf)->GetBorder().x);
    cmd->Out()->SetF(nCmdSelf<nGuiTextLabel>(slf)->GetBorder().y);
}

void n_setclipping(void* slf, nCmd* cmd)
{
    nCmdSelf<nGuiTextLabel>(slf)->SetClipping(cmd->In()->GetB());
}

void n_getclipping(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(nCmdSelf<nGuiTextLabel>(slf)->GetClipping());
}

void n_setvcenter(void* slf, nCmd* cmd)
{
    nCmdSelf<nGuiTextLabel>(slf)->SetVCenter(cmd->In()->GetB());
}

}  // namespace

/*
 * nguitextlabel_initcmds --
 *     Side effects: registers the commands of nguitextlabel on its class.
 */
void nguitextlabel_initcmds(nClass* cl)
{
    cl->BeginCmds();
    // Each signature is output_name_input (v none, s string, f float, i int, b bool), and each
    // command also gets its own four-character code.
    cl->AddCmd("v_setfont_s", N_FOURCC('S', 'F', 'N', 'T'), n_setfont);
    cl->AddCmd("s_getfont_v", N_FOURCC('G', 'F', 'N', 'T'), n_getfont);
    cl->AddCmd("v_setalignment_s", N_FOURCC('S', 'A', 'G', 'N'), n_setalignment);
    cl->AddCmd("s_getalignment_v", N_FOURCC('G', 'A', 'G', 'N'), n_getalignment);
    cl->AddCmd("v_setcolor_ffff", N_FOURCC('S', 'C', 'L', 'R'), n_setcolor);
    cl->AddCmd("ffff_getcolor_v", N_FOURCC('G', 'C', 'L', 'R'), n_getcolor);
    cl->AddCmd("v_setoutlinecolor_ffff", N_FOURCC('S', 'O', 'C', 'L'), n_setoutlinecolor);
    cl->AddCmd("ffff_getoutlinecolor_v", N_FOURCC('G', 'O', 'C', 'L'), n_getoutlinecolor);
    cl->AddCmd("v_settext_s", N_FOURCC('S', 'T', 'X', 'T'), n_settext);
    cl->AddCmd("s_gettext_v", N_FOURCC('G', 'T', 'X', 'T'), n_gettext);
    cl->AddCmd("ff_gettextextent_v", N_FOURCC('G', 'E', 'X', 'T'), n_gettextextent);
    cl->AddCmd("v_setint_i", N_FOURCC('S', 'I', 'N', 'T'), n_setint);
    cl->AddCmd("i_getint_v", N_FOURCC('G', 'I', 'N', 'T'), n_getint);
    cl->AddCmd("v_setborder_ff", N_FOURCC('S', 'B', 'R', 'D'), n_setborder);
    cl->AddCmd("ff_getborder_v", N_FOURCC('G', 'B', 'R', 'D'), n_getborder);
    cl->AddCmd("v_setclipping_b", N_FOURCC('S', 'C', 'L', 'P'), n_setclipping);
    cl->AddCmd("b_getclipping_v", N_FOURCC('G', 'C', 'L', 'P'), n_getclipping);
    cl->AddCmd("v_setvcenter_b", N_FOURCC('S', 'V', 'C', 'R'), n_setvcenter);
    cl->EndCmds();
}
