//------------------------------------------------------------------------------
//  The effect-file parser on its own: declarations, includes and the errors
//  bad text ends in.
//------------------------------------------------------------------------------
#include "gfx2/nfxparser.h"
#include "platform/ngfxrenderstate.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

/// includes from a table of names
struct Files
{
    // Maps each include name to the full text that include should yield; a name missing from the
    // map makes the include fail.
    std::map<std::string, std::string> files;
    // The returned function captures this, so the Files object must outlive every parser built
    // from it; each test keeps both in the same scope.
    nFxParser::IncludeFunc Func()
    {
        // Sets resolved to the requested name unchanged and text to the stored contents; returning
        // false is what the parser reports as "could not open include file".
        return [this](const std::string& name, std::string& resolved, std::string& text) {
            auto it = this->files.find(name);
            if (it == this->files.end())
            {
                return false;
            }
            resolved = name;
            text = it->second;
            return true;
        };
    }
};

const char* const example = R"(shared float4x4 ModelViewProjection;
float4 MatDiffuse = {1,1,1,1};  float AlphaRef = 0.5;  int CullMode = 2;
float4x4 Model < bool Instance = true; string UIName = "model"; >;
float4x4 JointPalette[72];
texture DiffMap0;
sampler2D DiffSampler = sampler_state { Texture = <DiffMap0>; AddressU = Wrap; AddressV = Clamp; MinFilter = Linear; };
vertex vs { out vec2 uv; void main() { gl_Position = ModelViewProjection * nPosition; uv = nUv0; } }
fragment ps { in vec2 uv; void main() { nFragColor = texture(DiffSampler, uv) * MatDiffuse; } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = <CullMode>;
    ZWriteEnable = true; AlphaTestEnable = true; AlphaFunc = GreaterEqual; AlphaRef = <AlphaRef>;
    DepthBias = -0.5; CCW_StencilPass = Incr; } }
)";

}  // namespace

TEST(FxParserTest, ReadsTypesArraysDefaultsAnnotationsSamplersProgramsAndPasses)
{
    // No include function is given because the example has no #include.
    nFxParser parser(nullptr);
    nFxEffect fx;
    std::string error;
    ASSERT_TRUE(parser.Parse("a.fx", example, fx, error)) << error;
    // Seven parameters in declaration order: ModelViewProjection, MatDiffuse, AlphaRef, CullMode,
    // Model, JointPalette, DiffMap0. The sampler goes to samplers instead, so index 3 is CullMode,
    // 4 is Model with its annotations and 6 is the texture.
    ASSERT_EQ(fx.params.size(), 7u);
    EXPECT_TRUE(fx.params[0].shared);
    EXPECT_EQ(fx.params[0].kind, nFxEffect::KFloat4x4);
    EXPECT_EQ(fx.params[1].defaults, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(fx.params[3].kind, nFxEffect::KInt);
    ASSERT_EQ(fx.params[4].annotations.size(), 2u);
    EXPECT_EQ(fx.params[4].annotations[0].name, "Instance");
    EXPECT_EQ(fx.params[4].annotations[0].value, "true");
    // The string annotation's value is stored without its quotes.
    EXPECT_EQ(fx.params[4].annotations[1].value, "model");
    EXPECT_EQ(fx.params[5].arraySize, 72);
    EXPECT_EQ(fx.params[6].kind, nFxEffect::KTexture);
    // Lines count from 1, so the fifth line of the example gives 5.
    EXPECT_EQ(fx.params[6].line, 5);
    ASSERT_EQ(fx.samplers.size(), 1u);
    EXPECT_EQ(fx.samplers[0].texture, "DiffMap0");
    EXPECT_EQ(fx.samplers[0].addressV, nGfxRS::AddressClamp);
    EXPECT_EQ(fx.samplers[0].minFilter, nGfxRS::FilterLinear);
    ASSERT_EQ(fx.programs.size(), 2u);
    EXPECT_EQ(fx.programs[0].line, 7);
    EXPECT_NE(fx.programs[1].source.find("texture(DiffSampler, uv)"), std::string::npos);
    ASSERT_EQ(fx.techniques.size(), 1u);
    const nFxEffect::Pass& pass = fx.techniques[0].passes[0];
    EXPECT_EQ(pass.vertexProgram, 0);
    EXPECT_EQ(pass.fragmentProgram, 1);
    // Seven states, in order: CullMode, ZWriteEnable, AlphaTestEnable, AlphaFunc, AlphaRef,
    // DepthBias, CCW_StencilPass. VertexShader and PixelShader pick programs and are not states,
    // so index 3 is AlphaFunc and 5 is DepthBias.
    ASSERT_EQ(pass.states.size(), 7u);
    EXPECT_EQ(pass.states[0].state, nGfxRS::CullMode);
    // A value written as <CullMode> binds the state to parameter index 3 instead of a constant.
    EXPECT_EQ(pass.states[0].paramIndex, 3);
    EXPECT_EQ(pass.states[3].value, unsigned(nGfxRS::CmpGreaterEqual));
    float bias = 0;
    // A float state keeps its raw bits in the unsigned value field, so memcpy reads -0.5 back
    // exactly.
    memcpy(&bias, &pass.states[5].value, sizeof(bias));
    EXPECT_EQ(bias, -0.5f);
    EXPECT_EQ(pass.states[6].state, nGfxRS::CcwStencilPass);
    EXPECT_EQ(pass.states[6].value, unsigned(nGfxRS::OpIncr));

    const std::string vs = fx.ProgramSource(fx.programs[0]);
    EXPECT_NE(vs.find("layout(location = 0) in vec4 nPosition;"), std::string::npos);
    EXPECT_NE(vs.find("uniform mat4 JointPalette[72];"), std::string::npos);
    EXPECT_NE(vs.find("uniform sampler2D DiffSampler;"), std::string::npos);
    EXPECT_NE(vs.find("#line 7 0\n"), std::string::npos);
    // DiffMap0 must not appear as a uniform with nothing between the keyword and its name.
    EXPECT_EQ(vs.find("uniform  DiffMap0"), std::string::npos);
}

TEST(FxParserTest, IncludesAreReadAndCyclesAndDeepChainsFailWithFileAndLine)
{
    Files f;
    f.files["common.fx"] = "\nshared float Time;\n";
    // loop.fx and loop2.fx include each other; the cycle is found at the second line of loop2.fx.
    f.files["loop.fx"] = "#include \"loop2.fx\"\n";
    f.files["loop2.fx"] = "float x;\n#include \"loop.fx\"\n";
    // deep0.fx to deep19.fx each include the next, a chain longer than the nesting limit of 16
    // named in the expected message.
    for (int i = 0; i < 20; i++)
    {
        f.files["deep" + std::to_string(i) + ".fx"] = "#include \"deep" + std::to_string(i + 1) + ".fx\"\n";
    }
    const std::string tail = "vertex v { void main() {} } fragment p { void main() {} } "
                             "technique t { pass p0 { VertexShader = v; PixelShader = p; } }";
    nFxParser parser(f.Func());
    nFxEffect fx;
    std::string error;
    ASSERT_TRUE(parser.Parse("main.fx", "#include \"common.fx\"\n" + tail, fx, error)) << error;
    ASSERT_EQ(fx.params.size(), 1u);
    // A parameter records the index of its file in fx.files, not the name.
    EXPECT_EQ(fx.files[size_t(fx.params[0].file)], "common.fx");
    EXPECT_EQ(fx.params[0].line, 2);

    EXPECT_FALSE(parser.Parse("main.fx", "#include \"loop.fx\"\n" + tail, fx, error));
    // The innermost location comes first, then every open includer with the line of its #include,
    // outward to the effect file.
    EXPECT_EQ(error, "loop2.fx(2): include cycle through 'loop.fx'\n"
                     "    included from loop.fx(1)\n"
                     "    included from main.fx(1)");
    // The error file is the one whose line the message starts with.
    EXPECT_EQ(parser.GetErrorFile(), "loop2.fx");
    EXPECT_FALSE(parser.Parse("main.fx", "#include \"deep0.fx\"\n" + tail, fx, error));
    EXPECT_NE(error.find("includes nested deeper than 16"), std::string::npos) << error;
    EXPECT_FALSE(parser.Parse("main.fx", "\n#include \"missing.fx\"\n" + tail, fx, error));
    EXPECT_EQ(error, "main.fx(2): could not open include file 'missing.fx'");
    // the file at fault is the one that could not be read
    EXPECT_EQ(parser.GetErrorFile(), "missing.fx");
}

TEST(FxParserTest, AnErrorInAnIncludeNamesTheIncludeAndTheWayToIt)
{
    Files f;
    f.files["lib.fx"] = "shared float Time;\nfloat4 Broken = {1.0, 2.0\n";
    f.files["mid.fx"] = "\n\n#include \"lib.fx\"\n";
    f.files["fine.fx"] = "float Fine;\n";
    const std::string tail = "vertex v { void main() {} } fragment p { void main() {} } "
                             "technique t { pass p0 { VertexShader = v; PixelShader = p; } }";
    nFxParser parser(f.Func());
    nFxEffect fx;
    std::string error;
    // fine.fx is read and closed before mid.fx opens, so the chain in the message lists only
    // mid.fx and main.fx, the includes still open.
    EXPECT_FALSE(parser.Parse("main.fx", "#include \"fine.fx\"\n#include \"mid.fx\"\n" + tail, fx, error));
    // Only the location before the first colon is compared, not the wording of the parse error.
    EXPECT_EQ(error.substr(0, error.find(':')), "lib.fx(2)") << error;
    EXPECT_NE(error.find("\n    included from mid.fx(3)\n    included from main.fx(2)"), std::string::npos) << error;
    EXPECT_EQ(parser.GetErrorFile(), "lib.fx");
    // an error of the effect file itself, after the includes it read, names the effect file
    EXPECT_FALSE(parser.Parse("main.fx", "#include \"fine.fx\"\nfloat = ;\n" + tail, fx, error));
    EXPECT_EQ(error.substr(0, error.find(':')), "main.fx(2)") << error;
    EXPECT_EQ(error.find("included from"), std::string::npos) << error;
    EXPECT_EQ(parser.GetErrorFile(), "main.fx");
}

TEST(FxParserTest, IncludesThatFanOutAreBoundedInCountAndBytes)
{
    // each level includes the next eight times: 8^14 reads without a cycle
    Files f;
    // fan0.fx to fan13.fx each include the next eight times and fan14.fx is the leaf, so the count
    // limit is reached long before the fan-out ends.
    for (int level = 0; level < 14; level++)
    {
        std::string text;
        for (int i = 0; i < 8; i++) text += "#include \"fan" + std::to_string(level + 1) + ".fx\"\n";
        f.files["fan" + std::to_string(level) + ".fx"] = text;
    }
    f.files["fan14.fx"] = "float x;\n";
    // One big.fx holds 3u << 20 = 3145728 characters plus four, under the 4194304-byte total; two
    // of them exceed it.
    f.files["big.fx"] = "// " + std::string(3u << 20, 'x') + "\n";
    const std::string tail = "vertex v { void main() {} } fragment p { void main() {} } "
                             "technique t { pass p0 { VertexShader = v; PixelShader = p; } }";
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"#include \"fan0.fx\"\n", "more than 256 includes at 'fan"},
        {"#include \"big.fx\"\n#include \"big.fx\"\n", "includes bring more than 4194304 bytes at 'big.fx'"},
    };
    // One parser serves every case and the final parse, so the include totals must reset on each
    // Parse call.
    nFxParser parser(f.Func());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        nFxEffect fx;
        std::string error;
        EXPECT_FALSE(parser.Parse("main.fx", c.text + tail, fx, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // the totals start again with each effect
    nFxEffect fx;
    std::string error;
    // A single big.fx passes after the case with two of them failed.
    EXPECT_TRUE(parser.Parse("main.fx", "#include \"big.fx\"\n" + tail, fx, error)) << error;
}

TEST(FxParserTest, BadTextFailsWithFileAndLine)
{
    const std::string tail = "\nvertex v { void main() {} } fragment p { void main() {} }\n";
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"float4 x = {1,2,3,4,5};", "bad.fx(1): too many default values for 'x'"},
        {"float big[5000];", "bad.fx(1): array 'big' is larger than 1024 elements or of textures"},
        {"float none[0];", "bad.fx(1): bad array size of 'none'"},
        {"float x;\nint x;", "bad.fx(2): parameter 'x' declared again with another type"},
        {"half x;", "bad.fx(1): unknown declaration 'half'"},
        {"float x = ;", "bad.fx(1): bad default value ';'"},
        {"sampler2D s = sampler_state { Texture = <nothing>; };", "bad.fx(1): 'nothing' is no texture parameter"},
        {"sampler2D s = sampler_state { Blur = Linear; };", "bad.fx(1): unknown sampler state 'Blur'"},
        {"vertex v { void main() {", "bad.fx(1): program 'v' does not end"},
        {"technique t { pass p0 { VertexShader = v; PixelShader = p; Fog = true; } }",
         "bad.fx(3): unknown render state 'Fog'"},
        {"technique t { pass p0 { VertexShader = v; PixelShader = p; AlphaRef = <Missing>; } }",
         "bad.fx(3): 'Missing' is no parameter"},
        {"technique t { pass p0 { VertexShader = p; PixelShader = p; } }", "bad.fx(3): 'p' is no vertex program"},
        {"technique t { pass p0 { VertexShader = v; PixelShader = p; ZFunc = Sometimes; } }",
         "bad.fx(3): bad value 'Sometimes' for a render state"},
        {"technique t { pass p0 { VertexShader = v; } }", "bad.fx(3): pass 'p0' needs a VertexShader and a PixelShader"},
        {"float x;", "bad.fx: the effect has no technique"},
        {"#pragma once", "bad.fx(1): unknown directive '#pragma'"},
    };
    nFxParser parser(nullptr);
    for (const auto& c : cases)
    {
        nFxEffect fx;
        std::string error;
        const std::string text = std::string(c.text).find("technique") == 0 ? tail + c.text : c.text + tail;
        EXPECT_FALSE(parser.Parse("bad.fx", text, fx, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(FxParserTest, EveryTruncationOfAGoodEffectParsesOrFailsCleanly)
{
    nFxParser parser(nullptr);
    const std::string text = example;
    // Every prefix of the example is tried, from the empty text up to one character short of the
    // whole.
    for (size_t n = 0; n < text.size(); n++)
    {
        nFxEffect fx;
        std::string error;
        // A prefix may still parse; a cut just before the final newline holds a complete effect.
        if (!parser.Parse("cut.fx", text.substr(0, n), fx, error))
        {
            // rfind with position 0 tests that the error begins with the effect's file name, with
            // or without a line number after it.
            EXPECT_EQ(error.rfind("cut.fx", 0), 0u) << n << ": " << error;
        }
    }
}
