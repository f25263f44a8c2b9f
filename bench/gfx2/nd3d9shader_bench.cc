//------------------------------------------------------------------------------
//  10,000 small draws, each after changing one float4 parameter: through
//  the effect shader (SetVector4, CommitChanges) beside the same GL
//  uniform-and-draw calls made by hand with a program of the same kind, in
//  one context. Runs headless on SDL's offscreen driver unless
//  SDL_VIDEODRIVER names another.
//------------------------------------------------------------------------------
#define GL_GLEXT_PROTOTYPES 1
#include <benchmark/benchmark.h>

#include "rasterrepetitions.h"
#include "benchscratch.h"

#include "gfx2/nd3d9package.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9shader.h"
#include "gfx2/ngfx2package.h"
#include "input/ninputpackage.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourcepackage.h"

#include <GL/glcorearb.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// Each timed iteration issues this many draws; no items counter is set, so the figures read as
// time per 10,000 draws.
const int NumDraws = 10000;

// The vertex stage passes the position through untransformed, as the raw program below does, so
// both sides draw the same triangle and differ only in how MatDiffuse reaches the GPU.
const char* const effectText = R"(float4 MatDiffuse = {1,1,1,1};
vertex vs { void main() { gl_Position = nPosition; } }
fragment ps { void main() { nFragColor = MatDiffuse; } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; } }
)";

const char* const rawVertex = "#version 330 core\nlayout(location = 0) in vec4 pos;\n"
                              "void main() { gl_Position = pos; }\n";
// The color uniform stands where MatDiffuse stands in the effect.
const char* const rawFragment = "#version 330 core\nuniform vec4 color;\nout vec4 fragColor;\n"
                                "void main() { fragColor = color; }\n";

/// the server's display open at 320x240, a tiny triangle bound, the effect loaded
struct Scene
{
    nKernelServer ks{nresource_package, ngfx2_package, ninput_package, nd3d9_package};
    nD3D9Server* gfx = nullptr;
    nD3D9Shader* shader = nullptr;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint rawProgram = 0;
    // Stays -1 if the linked program lacks the uniform; GL ignores uniform calls at location -1.
    GLint rawColor = -1;

    Scene()
    {
        nFileServer2::Instance()->SetAssign("shaders", ENGINE_SHADERS_DIR);
        this->ks.New("nresourceserver", "/sys/servers/resource");
        this->gfx = static_cast<nD3D9Server*>(this->ks.New("nd3d9server", "/sys/servers/gfx"));
        this->gfx->SetDisplayMode(nDisplayMode2("bench", nDisplayMode2::Windowed, 0, 0, 320, 240, false));
        if (!this->gfx->OpenDisplay())
        {
            fprintf(stderr, "no display\n");
            exit(1);
        }
        const std::string path = BenchScratchDir() + "/bench.fx";
        // The effect is written to a scratch file so that the shader loads it through SetFilename
        // and Load.
        std::ofstream(path) << effectText;
        this->shader = static_cast<nD3D9Shader*>(this->gfx->NewShader("bench"));
        this->shader->SetFilename(path.c_str());
        this->shader->Load();
        // A triangle with legs of 0.02 at the centre of clip space covers a few pixels, so
        // per-draw overhead rather than fill dominates.
        const float tri[] = {0.0f, 0.0f, 0.0f, 0.02f, 0.0f, 0.0f, 0.0f, 0.02f, 0.0f};
        // This vertex array is left bound: neither benchmark binds one, so every glDrawArrays
        // below draws this buffer.
        glGenVertexArrays(1, &this->vao);
        glBindVertexArray(this->vao);
        glGenBuffers(1, &this->vbo);
        glBindBuffer(GL_ARRAY_BUFFER, this->vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        std::string log;
        // The compile log is collected but not checked here.
        this->rawProgram = this->gfx->GetDevice()->CreateProgram(rawVertex, rawFragment, log).GetRaw();
        this->rawColor = glGetUniformLocation(this->rawProgram, "color");
    }
};

Scene& TheScene()
{
    // Built on first use, before the first timing loop starts, so setup stays out of the figures.
    static Scene scene;
    return scene;
}

void BM_ShaderDraws(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        // Begin and BeginPass happen once per frame; inside the loop each SetVector4 is followed
        // by CommitChanges so the new value is in place before the draw.
        s.shader->Begin(true);
        s.shader->BeginPass(0);
        for (int i = 0; i < NumDraws; i++)
        {
            // i & 255 cycles red through 256 steps, so each draw differs from the one before; e.g.
            // i = 300 gives 44/255, about 0.17.
            s.shader->SetVector4(nShaderState::MatDiffuse, vector4(float(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f));
            s.shader->CommitChanges();
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        s.shader->EndPass();
        s.shader->End();
        // glFinish waits for the GPU, so the time covers executing the draws, not only queuing
        // them.
        glFinish();
    }
}
BENCHMARK(BM_ShaderDraws)->Unit(benchmark::kMillisecond)->Apply(RasterRepetitions);

/// the baseline: the same uniform and draw calls by hand
void BM_RawGLDraws(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        // Program and cull state are set each iteration, matching the effect pass's CullMode =
        // None.
        glUseProgram(s.rawProgram);
        glDisable(GL_CULL_FACE);
        for (int i = 0; i < NumDraws; i++)
        {
            const float c[4] = {float(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f};
            glUniform4fv(s.rawColor, 1, c);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    }
}
BENCHMARK(BM_RawGLDraws)->Unit(benchmark::kMillisecond)->Apply(RasterRepetitions);

}  // namespace

int main(int argc, char** argv)
{
    // Only set when unset, so a driver named by the caller is kept.
    if (!getenv("SDL_VIDEODRIVER"))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
