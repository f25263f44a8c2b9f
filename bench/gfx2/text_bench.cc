//------------------------------------------------------------------------------
//  Text: one scene of 1,000 lines of 40 characters drawn with the server's
//  DrawText (layout, glyph lookup, quads through the text batch), beside
//  the same number of quads (40,000) written straight into the dynamic
//  mesh with the same effect, in one GL context. The ratio is what text
//  costs over bare glyph quads. Runs headless on SDL's offscreen driver
//  unless SDL_VIDEODRIVER names another.
//------------------------------------------------------------------------------
#define GL_GLEXT_PROTOTYPES 1
#include <benchmark/benchmark.h>

#include "rasterrepetitions.h"
#include "textbenchdisplay.h"

#include "gfx2/nd3d9package.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/ndynamicmesh.h"
#include "gfx2/nfont2.h"
#include "gfx2/ngfx2package.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "input/ninputpackage.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourcepackage.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

// 1,000 lines of 40 characters give 40,000 glyphs or quads per frame, the figure both benchmarks
// report as items.
const int NumLines = 1000;
const int LineLength = 40;

/// the server's display open at 640x480 with its default font
struct Scene : TextBenchDisplay
{
    // Used only by DrawQuads; DrawText goes through the server's own text path.
    nShader2* shader = nullptr;
    nDynamicMesh mesh;
    nString line;

    Scene()
    {
        // The shaders: assign was set by the base constructor, which runs before this body.
        this->shader = this->gfx->NewShader("textbench");
        this->shader->SetFilename("shaders:text.fx");
        if (!this->shader->Load())
        {
            fprintf(stderr, "the text effect does not load\n");
            exit(1);
        }
        // These components fix the vertex width DrawQuads reads back from the mesh.
        const int components = nMesh2::Coord | nMesh2::Uv0 | nMesh2::Color;
        if (!this->mesh.Initialize(nGfxServer2::TriangleList, components, 0, true))
        {
            fprintf(stderr, "no dynamic mesh\n");
            exit(1);
        }
        // Its 40 characters match LineLength, so both sides draw the same number of quads.
        this->line = "The quick brown fox jumps over the dog 1";  // 40 characters
        // one frame of each first, so that neither side pays for compiling
        // its effect or filling the glyph atlas
        this->DrawText();
        this->DrawQuads();
    }
    ~Scene()
    {
        this->shader->Release();
    }

    void DrawText()
    {
        this->gfx->BeginScene();
        for (int i = 0; i < NumLines; i++)
        {
            const float y = float(i % 60) / 60.0f;
            this->gfx->DrawText(this->line, vector4(1, 1, 1, 1), rectangle(vector2(0.0f, y), vector2(1.0f, 1.0f)),
                                nFont2::Left | nFont2::Top | nFont2::NoClip);
        }
        this->gfx->EndScene();
        glFinish();
    }

    void DrawQuads()
    {
        this->gfx->BeginScene();
        this->gfx->SetShader(this->shader);
        const int width = this->mesh.GetMesh()->GetVertexWidth();
        // Begin returns the pass count, and every pass refills the mesh, so a multipass effect
        // writes all 40,000 quads once per pass.
        const int passes = this->shader->Begin(true);
        for (int p = 0; p < passes; p++)
        {
            this->shader->BeginPass(p);
            float* v = nullptr;
            ushort* ix = nullptr;
            int maxV = 0, maxI = 0;
            this->mesh.BeginIndexed(v, ix, maxV, maxI);
            // The quads that fit in one fill: four vertices and six indices each; e.g. 4,000
            // vertices and 9,000 indices would allow 1,000.
            const int maxQuads = std::min(maxV / 4, maxI / 6);
            int inMesh = 0;
            for (int q = 0; q < NumLines * LineLength; q++)
            {
                // When the buffer is full, SwapIndexed takes the filled part and hands back v and
                // ix, which the loop then fills again from index zero.
                if (inMesh == maxQuads)
                {
                    this->mesh.SwapIndexed(inMesh * 4, inMesh * 6, v, ix);
                    inMesh = 0;
                }
                // Column 39 gives x0 = 39 * 0.05 - 1 = 0.95; row 59 gives y0 = 59 * 0.03 - 1 =
                // 0.77.
                const float x0 = float(q % LineLength) * 0.05f - 1.0f;
                const float y0 = float((q / LineLength) % 60) * 0.03f - 1.0f;
                float* dst = v + size_t(inMesh) * 4 * size_t(width);
                const float corners[4][2] = {{0, 0}, {0.04f, 0}, {0.04f, 0.03f}, {0, 0.03f}};
                for (int c = 0; c < 4; c++)
                {
                    float* o = dst + c * width;
                    // Every component is zeroed first so texture coordinates and colour are
                    // defined; only x and y are set after.
                    for (int k = 0; k < width; k++) o[k] = 0.0f;
                    o[0] = x0 + corners[c][0];
                    o[1] = y0 + corners[c][1];
                }
                // Indices count from the start of the current fill, so they reset with inMesh and
                // stay within ushort.
                const ushort base = ushort(inMesh * 4);
                // Two triangles, 0-1-2 and 0-2-3, cover the quad.
                const ushort quad[6] = {base, ushort(base + 1), ushort(base + 2), base, ushort(base + 2), ushort(base + 3)};
                for (int k = 0; k < 6; k++) ix[inMesh * 6 + k] = quad[k];
                inMesh++;
            }
            // Hands over the quads left after the last swap.
            this->mesh.EndIndexed(inMesh * 4, inMesh * 6);
            this->shader->EndPass();
        }
        this->shader->End();
        // Clears the shader so that the text frames that follow start without it set.
        this->gfx->SetShader(nullptr);
        this->gfx->EndScene();
        glFinish();
    }
};

Scene* TheScene()
{
    // Built once on first call and never freed; its constructor draws one frame of each kind.
    static Scene* scene = new Scene;
    return scene;
}

void BM_DrawText(benchmark::State& state)
{
    Scene* s = TheScene();
    for (auto _ : state) s->DrawText();
    state.SetItemsProcessed(state.iterations() * NumLines * LineLength);
}
BENCHMARK(BM_DrawText)->Unit(benchmark::kMillisecond)->Apply(RasterRepetitions);

void BM_DynamicMeshQuads(benchmark::State& state)
{
    Scene* s = TheScene();
    for (auto _ : state) s->DrawQuads();
    state.SetItemsProcessed(state.iterations() * NumLines * LineLength);
}
BENCHMARK(BM_DynamicMeshQuads)->Unit(benchmark::kMillisecond)->Apply(RasterRepetitions);

}  // namespace

int main(int argc, char** argv)
{
    // An overwrite flag of 0 keeps any SDL_VIDEODRIVER the caller already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
