//------------------------------------------------------------------------------
//  The effect shader on the null device: loading through the file server,
//  the parameter table, the effect pool, value caching and the pass
//  protocol, and the fatal message bad effects end in.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9package.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9shader.h"
#include "gfx2/ngfx2package.h"
#include "kernel/nfileserver2.h"
#include "platform/nnulldevice.h"
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include "capturelog.h"
#include "usertempdir.h"
#include "util/assertdeath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

const char* const basic = R"(shared float4x4 ModelViewProjection;
float4 MatDiffuse = {1,1,1,1};
float AlphaRef = 0.5;
int CullMode = 2;
float Unknown = 3;
texture DiffMap0;
sampler2D DiffSampler = sampler_state { Texture = <DiffMap0>; };
vertex vs { void main() { gl_Position = ModelViewProjection * nPosition; } }
fragment ps { void main() { nFragColor = texture(DiffSampler, vec2(0.0)) * MatDiffuse; } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = <CullMode>;
    ZWriteEnable = false; AlphaTestEnable = true; AlphaFunc = GreaterEqual; AlphaRef = <AlphaRef>; } }
)";

/// a texture that is never loaded and names a made-up device texture
class FakeTexture : public nTexture2
{
public:
    // The fixed handle 77 shows up in the null device's call log, so a bind of this texture can be
    // counted as "BindTexture 0 77".
    nGfxTextureHandle GetDeviceTexture() const override { return nGfxTextureHandle(77); }
};

// Each test gets a fresh kernel server with the resource and gfx2 packages and a d3d9 server that
// draws on a null device. The device records its calls, uniforms and render states for the tests
// to inspect. Each test also gets its own temporary directory for effect files.
class ShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = std::make_unique<nKernelServer>(
            std::initializer_list<nPackageFunc>{nresource_package, ngfx2_package});
        // Log output is captured in `log.text`, so the tests can search it for load failures and
        // reports.
        this->ks->SetLogHandler(&this->log);
        nd3d9_package();
        this->ks->New("nresourceserver", "/sys/servers/resource");
        // The server takes ownership of the device. `dev` is kept only as a raw pointer for
        // inspection, and it is valid while the server lives.
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        auto d = std::make_unique<nNullDevice>();
        this->dev = d.get();
        this->gfx->SetDevice(std::move(d));
        this->dir = MakeTempDir("fxtest");
    }
    void TearDown() override
    {
        // The kernel server and everything made under it are torn down before the effect files are
        // removed.
        this->ks.reset();
        std::filesystem::remove_all(this->dir);
    }

    /// write an effect file into the test directory; its full path
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = this->dir + "/" + name;
        WriteWholeFile(path, text);
        return path;
    }

    /// a loaded shader of the file
    nD3D9Shader* Load(const std::string& name, const std::string& text)
    {
        // A shader is returned even when `Load` fails. The EXPECT records the failure without
        // ending the test, so callers can still release or inspect it.
        auto* s = static_cast<nD3D9Shader*>(this->gfx->NewShader(name.c_str()));
        s->SetFilename(this->Write(name, text).c_str());
        EXPECT_TRUE(s->Load());
        return s;
    }

    /// how many device calls start with the text
    int Count(const std::string& prefix) const
    {
        // `rfind(prefix, 0) == 0` is a starts-with test. For example, "CreateProgram" matches
        // every call logged with that word first, whatever arguments follow.
        return int(std::count_if(this->dev->calls.begin(), this->dev->calls.end(),
                                 [&](const std::string& c) { return 0 == c.rfind(prefix, 0); }));
    }

    CaptureLog log;
    std::unique_ptr<nKernelServer> ks;
    nD3D9Server* gfx = nullptr;
    nNullDevice* dev = nullptr;
    std::string dir;
};

}  // namespace

TEST_F(ShaderTest, ParametersAreMatchedByNameAndValuesReachTheProgramAtCommit)
{
    nD3D9Shader* s = this->Load("basic.fx", basic);
    EXPECT_TRUE(s->IsValid());
    EXPECT_STREQ(s->GetTechnique(), "t0");
    EXPECT_TRUE(s->IsParameterUsed(nShaderState::ModelViewProjection));
    EXPECT_TRUE(s->IsParameterUsed(nShaderState::DiffMap0));
    EXPECT_FALSE(s->IsParameterUsed(nShaderState::Time));

    matrix44 m;
    // Element [3][0] of the matrix is expected at index 12 of the uniform, which is row 3 times 4
    // plus column 0.
    m.m[3][0] = 7.0f;
    s->SetMatrix(nShaderState::ModelViewProjection, m);
    // The shared matrix is set before `Begin`. Its value must already be on the program when the
    // first pass starts.
    ASSERT_EQ(s->Begin(true), 1);
    s->BeginPass(0);
    EXPECT_EQ(this->dev->GetUniform("ModelViewProjection")[12], 7.0f);
    EXPECT_EQ(this->dev->GetUniform("MatDiffuse"), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(this->dev->GetUniform("nAlphaFunc"), std::vector<float>{float(nGfxRS::CmpGreaterEqual)});
    // The effect's `AlphaRef` of 0.5 reaches the program as 128, on a 0..255 scale, while
    // `CullMode` 2 is expected as `CullCW`.
    EXPECT_EQ(this->dev->GetUniform("nAlphaRef"), std::vector<float>{128.0f});
    EXPECT_EQ(this->dev->GetRenderState(nGfxRS::CullMode), unsigned(nGfxRS::CullCW));
    EXPECT_EQ(this->dev->GetRenderState(nGfxRS::ZWriteEnable), 0u);

    // Changes made inside a pass reach the device only through `CommitChanges`. Until then the
    // values from `BeginPass` stay in effect.
    s->SetInt(nShaderState::CullMode, nGfxRS::CullNone);
    s->SetVector4(nShaderState::MatDiffuse, vector4(0.5f, 0.25f, 0, 1));
    s->CommitChanges();
    EXPECT_EQ(this->dev->GetRenderState(nGfxRS::CullMode), unsigned(nGfxRS::CullNone));
    EXPECT_EQ(this->dev->GetUniform("MatDiffuse"), (std::vector<float>{0.5f, 0.25f, 0, 1}));
    s->EndPass();
    s->End();
    // Begin(true) saved what the pass assigns: End put it back
    EXPECT_EQ(this->dev->GetRenderState(nGfxRS::CullMode), unsigned(nGfxRS::CullCCW));
    // These are the values the device held before `Begin`, not the effect's defaults.
    EXPECT_EQ(this->dev->GetRenderState(nGfxRS::ZWriteEnable), 1u);
    EXPECT_EQ(this->dev->GetRenderState(nGfxRS::AlphaTestEnable), 0u);
}

TEST_F(ShaderTest, SameTextureAndSameParamsAreNotSentAgainUntilTheDeviceIsLost)
{
    nD3D9Shader* s = this->Load("basic.fx", basic);
    auto* tex = new FakeTexture();
    tex->AddRef();
    // Each `nFxValue` carries a version counter. An unchanged version proves that a repeated set
    // was dropped as a duplicate.
    const nFxValue* v = s->GetValue("DiffMap0");
    ASSERT_NE(v, nullptr);
    s->SetTexture(nShaderState::DiffMap0, tex);
    const unsigned int version = v->version;
    s->SetTexture(nShaderState::DiffMap0, tex);
    EXPECT_EQ(v->version, version);
    s->Begin(false);
    s->BeginPass(0);
    // The texture was set twice but is bound once.
    EXPECT_EQ(this->Count("BindTexture 0 77"), 1);

    nShaderParams block;
    block.SetArg(nShaderState::MatDiffuse, nShaderArg(nFloat4{1, 0, 0, 1}));
    // `Time` is in the block, but `basic` declares no `Time`. The block therefore mixes a used and
    // an unused parameter.
    block.SetArg(nShaderState::Time, nShaderArg(1.0f));
    s->SetParams(block);
    const unsigned int diffuse = s->GetValue("MatDiffuse")->version;
    s->SetParams(block);
    EXPECT_EQ(s->GetValue("MatDiffuse")->version, diffuse);

    // Losing and restoring the device forgets the cached values. The same block then counts as
    // new, and the version rises by exactly one.
    s->OnLost();
    s->OnRestored();
    s->SetParams(block);
    EXPECT_EQ(s->GetValue("MatDiffuse")->version, diffuse + 1);
    s->EndPass();
    s->End();
    tex->Release();
}

TEST_F(ShaderTest, SharedValuesLiveInThePoolAndATypeConflictFailsTheLoad)
{
    nD3D9Shader* a = this->Load("a.fx", basic);
    // Only `b` declares the shared `Extra`. Its pool entry should therefore live exactly as long
    // as `b` does.
    const std::string other = std::string("shared float4 Extra = {2,2,2,2};\n") + basic;
    nD3D9Shader* b = this->Load("b.fx", other);
    // Shared values are one pool object, so both effects hand out the same pointer. Non-shared
    // values stay per effect.
    EXPECT_EQ(a->GetValue("ModelViewProjection"), b->GetValue("ModelViewProjection"));
    EXPECT_NE(a->GetValue("MatDiffuse"), b->GetValue("MatDiffuse"));
    ASSERT_NE(this->gfx->GetEffectPool().Find("Extra"), nullptr);
    EXPECT_EQ(this->gfx->GetEffectPool().Find("Extra")->floats[0], 2.0f);
    b->Release();
    EXPECT_EQ(this->gfx->GetEffectPool().Find("Extra"), nullptr);

    const std::string path = this->Write("conflict.fx", "\nshared float4 ModelViewProjection;\n" + std::string(basic).substr(36));
    EXPECT_FATAL(
        {
            nShader2* s = this->gfx->NewShader("conflict");
            s->SetFilename(path.c_str());
            s->Load();
        },
        "failed to load fx file '.*conflict.fx' with:\n\n.*conflict.fx\\(2\\): shared parameter 'ModelViewProjection' "
        "has another type");
}

TEST_F(ShaderTest, TheFirstTechniqueWhoseProgramsCompileIsChosen)
{
    const std::string text = std::string(basic) +
                             "fragment broken { void main() { BROKEN; } }\n"
                             "technique t1 { pass p0 { VertexShader = vs; PixelShader = broken; } }\n";
    // put the broken technique first
    const std::string reordered = text.substr(0, text.find("technique t0")) + text.substr(text.find("fragment broken")) +
                                  text.substr(text.find("technique t0"), text.find("fragment broken") - text.find("technique t0"));
    // The null device refuses any program whose source contains "BROKEN", so t1 cannot compile.
    this->dev->refuseProgramsWith = "BROKEN";
    nD3D9Shader* s = this->Load("two.fx", reordered);
    EXPECT_STREQ(s->GetTechnique(), "t0");
    // `SetTechnique` fails both for a technique that does not compile and for a name that does not
    // exist. Either way it leaves the current one in place.
    EXPECT_FALSE(s->SetTechnique("t1"));
    EXPECT_FALSE(s->SetTechnique("none"));
    EXPECT_STREQ(s->GetTechnique(), "t0");
}

TEST_F(ShaderTest, TechniquesSwitchedBackAndForthAreCompiledOnce)
{
    const std::string text = std::string(basic) + "technique t1 { pass p0 { VertexShader = vs; PixelShader = ps; } }\n";
    nD3D9Shader* s = this->Load("switch.fx", text);
    for (const char* t : {"t1", "t0", "t1", "t0"})
    {
        ASSERT_TRUE(s->SetTechnique(t));
        EXPECT_STREQ(s->GetTechnique(), t);
    }
    // There is one program per technique, made on first use and reused on each switch back. The
    // programs are deleted only by `Unload`.
    EXPECT_EQ(this->Count("CreateProgram"), 2);
    EXPECT_EQ(this->Count("DeleteProgram"), 0);
    s->Unload();
    EXPECT_EQ(this->Count("DeleteProgram"), 2);
}

TEST_F(ShaderTest, EffectsThatDoNotParseEndInTheLoadsFatalMessageWithFileAndLine)
{
    const struct
    {
        const char* name;
        std::string text;
        const char* regex;
    } cases[] = {
        {"syntax.fx", "float x = {1,;\n", "failed to load fx file '.*syntax.fx' with:\n\n.*syntax.fx\\(1\\): bad default"},
        // the effect that failed is named, and the reason names the include at fault: one that
        // cannot be read, or one that is damaged
        {"include.fx", "\n#include \"nowhere.fx\"\n", "failed to load fx file '.*/include.fx' with:\n\n.*include.fx\\(2\\): could not open include file 'nowhere.fx'"},
        {"includer.fx", "\n\n#include \"damaged.fx\"\n", "failed to load fx file '.*/includer.fx' with:\n\n.*damaged.fx\\(2\\): .*\n    included from .*includer.fx\\(3\\)"},
    };
    this->Write("damaged.fx", "shared float Time;\nfloat4 Broken = {1.0, 2.0\n");
    for (const auto& c : cases)
    {
        const std::string path = this->Write(c.name, c.text);
        EXPECT_FATAL(
            {
                nShader2* s = this->gfx->NewShader(c.name);
                s->SetFilename(path.c_str());
                s->Load();
            },
            c.regex);
    }
}

TEST_F(ShaderTest, AMissingFileOrAnEffectWithoutACompilingTechniqueIsReportedOnceAndDrawsNothing)
{
    // a file that is not there fails the load, naming the file as given
    nFileServer2::Instance()->SetAssign("fxtest", (this->dir + "/").c_str());
    nShader2* missing = this->gfx->NewShader("missing");
    missing->SetFilename("fxtest:none.fx");
    // Clearing the log first means the search finds only what this load printed.
    this->log.text.clear();
    EXPECT_FALSE(missing->Load());
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_NE(this->log.text.find("could not load shader file 'fxtest:none.fx'!"), std::string::npos) << this->log.text;
    missing->Release();

    // an effect whose only technique does not compile loads, reported
    // once, and begins with no pass however often it is drawn
    this->dev->refuseProgramsWith = "BROKEN";
    // This replaces the 10 characters "MatDiffuse" in the fragment with "BROKEN". As a result, t0,
    // the only technique, cannot compile.
    const std::string text = std::string(basic).replace(std::string(basic).find("MatDiffuse; }"), 10, "BROKEN");
    this->log.text.clear();
    nD3D9Shader* s = this->Load("glsl.fx", text);
    const std::string report = "no technique of fx file '" + this->dir + "/glsl.fx' compiles, it draws nothing:\n\n"
                               "technique 't0':\n";
    EXPECT_NE(this->log.text.find(report), std::string::npos) << this->log.text;
    // The log is cleared after the load's report. Three `Begin`/`End` rounds must then add
    // nothing, so the failure is reported once.
    this->log.text.clear();
    for (int frame = 0; frame < 3; frame++)
    {
        EXPECT_EQ(s->Begin(true), 0);
        s->End();
    }
    EXPECT_EQ(this->log.text, "");
    EXPECT_EQ(s->GetTechnique(), nullptr);
    EXPECT_FALSE(s->IsParameterUsed(nShaderState::MatDiffuse));
    // This sets a value on an effect with no technique. It is only exercised here, with no check.
    s->SetVector4(nShaderState::MatDiffuse, vector4(1, 0, 0, 1));
    s->Release();
}

TEST_F(ShaderTest, IncludesAreFoundBesideTheEffect)
{
    // The include is found by its bare name because it is written next to inc.fx. Its default of 4
    // becomes the pool value of `Time`.
    this->Write("common.fx", "shared float Time = 4;\n");
    nD3D9Shader* s = this->Load("inc.fx", "#include \"common.fx\"\n" + std::string(basic));
    EXPECT_TRUE(s->IsParameterUsed(nShaderState::Time));
    EXPECT_EQ(s->GetValue("Time")->floats[0], 4.0f);
}

TEST_F(ShaderTest, UnloadDropsTheValuesAndStopsBeingCurrent)
{
    nD3D9Shader* s = this->Load("basic.fx", basic);
    // Making the shader current first shows that `Unload` also clears the server's current shader.
    this->gfx->SetShader(s);
    s->Unload();
    EXPECT_EQ(this->gfx->GetShader(), nullptr);
    EXPECT_FALSE(s->IsParameterUsed(nShaderState::MatDiffuse));
    // The pool entry goes away here because this was the only loaded effect sharing
    // `ModelViewProjection`.
    EXPECT_EQ(this->gfx->GetEffectPool().Find("ModelViewProjection"), nullptr);
    EXPECT_TRUE(s->Load());
    EXPECT_TRUE(s->IsParameterUsed(nShaderState::MatDiffuse));
}

TEST_F(ShaderTest, InstanceParametersOfATypeNoStreamCarriesAreReportedAndLeftOut)
{
    nD3D9Shader* s = this->Load("inst.fx", R"(float MatTransparency <bool Instance = true;> = 1;
float3 Wind <bool Instance = true;>;
int CullMode <bool Instance = true;> = 2;
float4 Scale[2] <bool Instance = true;>;
float4 Unknown <bool Instance = true;>;
float4 MatDiffuse <bool Instance = false;>;
vertex vs { void main() { gl_Position = nPosition * MatTransparency + vec4(Wind, 0) + Scale[1] + Unknown; } }
fragment ps { void main() { nFragColor = MatDiffuse * float(CullMode); } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; } }
)");
    nInstanceStream::Declaration decl;
    // Only `MatTransparency` (a float) and `Wind` (a float3, declared as `Float4`) go into the
    // declaration. `MatDiffuse` is excluded because its `Instance` is false.
    EXPECT_EQ(s->CreateInstanceDeclaration(decl), 2);
    ASSERT_EQ(decl.Size(), 2);
    EXPECT_EQ(decl[0].param, nShaderState::MatTransparency);
    EXPECT_EQ(decl[0].type, nShaderState::Float);
    EXPECT_EQ(decl[1].param, nShaderState::Wind);
    EXPECT_EQ(decl[1].type, nShaderState::Float4);
    // The int `CullMode`, the array `Scale` and `Unknown` are each expected to be logged with the
    // same message and left out.
    for (const char* name : {"CullMode", "Scale", "Unknown"})
    {
        EXPECT_NE(this->log.text.find(std::string("Invalid data type for instance parameter '") + name + "'"),
                  std::string::npos)
            << name;
    }
}
