#ifndef N_TEXTBENCHDISPLAY_H
#define N_TEXTBENCHDISPLAY_H
//------------------------------------------------------------------------------
//  The graphics server of the text benchmarks: its display open at 640x480
//  with its default font current, in a kernel of the packages it needs. A
//  benchmark without a display or a font measures nothing, so it ends.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9package.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/ngfx2package.h"
#include "input/ninputpackage.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourcepackage.h"

#include <cstdio>
#include <cstdlib>

struct TextBenchDisplay
{
    nKernelServer ks{nresource_package, ngfx2_package, ninput_package, nd3d9_package};
    nD3D9Server* gfx = nullptr;

    TextBenchDisplay()
    {
        nFileServer2::Instance()->SetAssign("shaders", ENGINE_SHADERS_DIR);
        this->ks.New("nresourceserver", "/sys/servers/resource");
        this->gfx = static_cast<nD3D9Server*>(this->ks.New("nd3d9server", "/sys/servers/gfx"));
        this->gfx->SetDisplayMode(nDisplayMode2("bench", nDisplayMode2::Windowed, 0, 0, 640, 480, false));
        if (!this->gfx->OpenDisplay() || !this->gfx->GetDefaultFont())
        {
            fprintf(stderr, "no display or no default font\n");
            exit(1);
        }
        this->gfx->SetFont(this->gfx->GetDefaultFont());
    }
    ~TextBenchDisplay()
    {
        this->gfx->CloseDisplay();
    }
    TextBenchDisplay(const TextBenchDisplay&) = delete;
    TextBenchDisplay& operator=(const TextBenchDisplay&) = delete;
};
#endif
