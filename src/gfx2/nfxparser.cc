//------------------------------------------------------------------------------
//  nfxparser.cc
//------------------------------------------------------------------------------
#include "gfx2/nfxparser.h"

#include "gfx2/nfxlexer.h"
#include "platform/ngfxrenderstate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{

/// how a render state's value is written
enum ValueKind
{
    VBool,
    VInt,
    VFloat,
    VCmp,
    VBlend,
    VBlendOp,
    VStencilOp,
    VCull,
    VFill,
};

// Maps each assignment name allowed in a pass to its render state id and to the way its value is
// written. ParsePass matches the names case-insensitively, and ParseStateValue searches the rows
// by state id. Neither loop breaks, so the last matching row wins; each state appears once here,
// so the two searches agree.
const struct
{
    // Matched with strcasecmp, so "zenable" in an effect selects the ZEnable row.
    const char* name;
    int state;
    // Decides in ParseStateValue whether a bare identifier is looked up in a name table, taken as
    // true/false, or rejected.
    ValueKind kind;
} stateTable[] = {
    {"ZEnable", nGfxRS::ZEnable, VBool},
    {"FillMode", nGfxRS::FillMode, VFill},
    {"ZWriteEnable", nGfxRS::ZWriteEnable, VBool},
    {"AlphaTestEnable", nGfxRS::AlphaTestEnable, VBool},
    {"SrcBlend", nGfxRS::SrcBlend, VBlend},
    {"DestBlend", nGfxRS::DestBlend, VBlend},
    {"CullMode", nGfxRS::CullMode, VCull},
    {"ZFunc", nGfxRS::ZFunc, VCmp},
    {"AlphaRef", nGfxRS::AlphaRef, VInt},
    {"AlphaFunc", nGfxRS::AlphaFunc, VCmp},
    {"AlphaBlendEnable", nGfxRS::AlphaBlendEnable, VBool},
    {"StencilEnable", nGfxRS::StencilEnable, VBool},
    {"StencilFail", nGfxRS::StencilFail, VStencilOp},
    {"StencilZFail", nGfxRS::StencilZFail, VStencilOp},
    {"StencilPass", nGfxRS::StencilPass, VStencilOp},
    {"StencilFunc", nGfxRS::StencilFunc, VCmp},
    {"StencilRef", nGfxRS::StencilRef, VInt},
    {"StencilMask", nGfxRS::StencilMask, VInt},
    {"StencilWriteMask", nGfxRS::StencilWriteMask, VInt},
    {"ColorWriteEnable", nGfxRS::ColorWriteEnable, VInt},
    {"BlendOp", nGfxRS::BlendOp, VBlendOp},
    {"ScissorTestEnable", nGfxRS::ScissorTestEnable, VBool},
    {"SlopeScaleDepthBias", nGfxRS::SlopeScaleDepthBias, VFloat},
    {"TwoSidedStencilMode", nGfxRS::TwoSidedStencilMode, VBool},
    {"CCW_StencilFail", nGfxRS::CcwStencilFail, VStencilOp},
    {"CCW_StencilZFail", nGfxRS::CcwStencilZFail, VStencilOp},
    {"CCW_StencilPass", nGfxRS::CcwStencilPass, VStencilOp},
    {"CCW_StencilFunc", nGfxRS::CcwStencilFunc, VCmp},
    {"DepthBias", nGfxRS::DepthBias, VFloat},
};

/// the value names of each kind, in the Direct3D 9 numbering from 1
const char* const cmpNames[] = {"Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always", nullptr};
// Each name is stored as its position plus one, so "Zero" becomes 1 and "SrcAlpha" becomes 5.
const char* const blendNames[] = {"Zero", "One", "SrcColor", "InvSrcColor", "SrcAlpha", "InvSrcAlpha", "DestAlpha",
                                  "InvDestAlpha", "DestColor", "InvDestColor", "SrcAlphaSat", nullptr};
const char* const blendOpNames[] = {"Add", "Subtract", "RevSubtract", "Min", "Max", nullptr};
const char* const stencilOpNames[] = {"Keep", "Zero", "Replace", "IncrSat", "DecrSat", "Invert", "Incr", "Decr", nullptr};
const char* const cullNames[] = {"None", "CW", "CCW", nullptr};
const char* const fillNames[] = {"Point", "Wireframe", "Solid", nullptr};
// Used by the AddressU/V/W sampler states with base 1, so "Wrap" becomes 1 and "Clamp" becomes 3.
const char* const addressNames[] = {"Wrap", "Mirror", "Clamp", "Border", "MirrorOnce", nullptr};
/// filters number from 0
const char* const filterNames[] = {"None", "Point", "Linear", "Anisotropic", nullptr};

/// the position of name in a null-ended table (case-insensitive), -1 when absent
int Lookup(const char* const* table, const std::string& name)
{
    // The scan stops at the null entry, so every table passed here must end with nullptr.
    for (int i = 0; table[i]; i++)
    {
        // Case-insensitive: "lessequal" matches "LessEqual" and returns 3.
        if (0 == strcasecmp(table[i], name.c_str()))
        {
            return i;
        }
    }
    return -1;
}

/// the name table of a value kind, null for numbers and bools
const char* const* NamesOf(ValueKind k)
{
    // VBool, VInt and VFloat reach the default case, so ParseStateValue rejects names for them,
    // apart from true/false for VBool.
    switch (k)
    {
        case VCmp: return cmpNames;
        case VBlend: return blendNames;
        case VBlendOp: return blendOpNames;
        case VStencilOp: return stencilOpNames;
        case VCull: return cullNames;
        case VFill: return fillNames;
        default: return nullptr;
    }
}

/// the parameter kinds by their type names
const struct
{
    // Compared with == in ParseStatement and ParseParam, so type names are case-sensitive.
    const char* name;
    // "matrix" and "float4x4" give the same kind, and the four texture spellings all give
    // KTexture, so a parameter keeps no texture dimension.
    nFxEffect::Kind kind;
} paramTypes[] = {
    {"bool", nFxEffect::KBool},         {"int", nFxEffect::KInt},           {"float", nFxEffect::KFloat},
    {"float2", nFxEffect::KFloat2},     {"float3", nFxEffect::KFloat3},     {"float4", nFxEffect::KFloat4},
    {"float4x4", nFxEffect::KFloat4x4}, {"matrix", nFxEffect::KFloat4x4},   {"texture", nFxEffect::KTexture},
    {"texture2D", nFxEffect::KTexture}, {"textureCUBE", nFxEffect::KTexture}, {"texture3D", nFxEffect::KTexture},
};

/// the GLSL sampler types by their effect type names
const struct
{
    const char* name;
    // Becomes the sampler's glslType; a plain "sampler" is typed as a 2D sampler.
    const char* glsl;
} samplerTypes[] = {
    {"sampler", "sampler2D"},
    {"sampler2D", "sampler2D"},
    {"samplerCUBE", "samplerCube"},
    {"sampler3D", "sampler3D"},
};

/// whether s is a whole number or decimal within a sane range, with its value
bool ToNumber(const std::string& s, double& out)
{
    // Rejected before back() is called, because back() on an empty string is undefined.
    if (s.empty())
    {
        return false;
    }
    // Copied so that a trailing suffix can be dropped without touching the token text.
    std::string t = s;
    // Drops a float suffix: "1.5f" becomes "1.5".
    if ('f' == t.back() || 'F' == t.back())
    {
        t.pop_back();
    }
    char* end = nullptr;
    // end is left just past the last character the conversion used, which the return line checks.
    out = (t.size() > 2 && '0' == t[0] && ('x' == t[1] || 'X' == t[1])) ? double(strtoul(t.c_str(), &end, 16))
                                                                          : strtod(t.c_str(), &end);
    // The whole string must be consumed, so "1.5x" fails. The empty check matters for a lone "f":
    // it is cut to "", where end would already sit on the terminating null and the text would
    // otherwise pass as 0. out == out rejects NaN, and the bounds reject infinities and huge
    // values.
    return !t.empty() && end && '\0' == *end && out == out && out < 1e30 && out > -1e30;
}

}  // namespace

/*
 * Fail --
 *     Results: false.
 *     Side effects: records "file(line): msg", followed by a line
 *     "included from file(line)" for each #include that led to the file,
 *     innermost first, as the error, and the file as the one at fault,
 *     unless an error was recorded already (the first one is the cause).
 */
bool nFxParser::Fail(const Lexer& lex, const std::string& msg)
{
    // Only the first error is kept. Callers that fail again while unwinding, such as
    // ParseTechnique after ParsePass, do not overwrite the cause.
    if (this->error.empty())
    {
        // lex.File() is an index into effect->files, set when the lexer was made in ParseFile.
        this->errorFile = this->effect->files[lex.File()];
        this->error = this->errorFile + "(" + std::to_string(lex.Line()) + "): " + msg;
        // includedFrom is pushed outermost first, so walking it in reverse lists the innermost
        // include first. Example: an error at b.fx(7), included at a.fx(5), which was included at
        // main.fx(3), gives "b.fx(7): msg", then "included from a.fx(5)", then "included from
        // main.fx(3)".
        for (auto at = this->includedFrom.rbegin(); at != this->includedFrom.rend(); ++at)
        {
            this->error += "\n    included from " + *at;
        }
    }
    return false;
}

/*
 * Parse --
 *     Results: true when the whole text (and its includes) was read; false
 *     with the first error, "file(line): message", in error.
 *     Side effects: fills effect (which starts empty).
 */
bool nFxParser::Parse(const std::string& fileName, const std::string& text, nFxEffect& out, std::string& err)
{
    // All per-parse state is reset here, so one parser can read several effects in turn; the
    // include limits count per effect, not per parser.
    out = nFxEffect();
    this->effect = &out;
    this->error.clear();
    this->errorFile.clear();
    this->stack.clear();
    this->includedFrom.clear();
    this->numIncludes = 0;
    this->includedBytes = 0;
    // The top file takes index 0, which ParseFile's lexer receives as files.size() - 1.
    out.files.push_back(fileName);
    // The top file is on the stack too, so a file that includes itself is caught as a cycle.
    this->stack.push_back(fileName);
    bool ok = this->ParseFile(fileName, text, 0);
    // A text holding only parameters, samplers and programs parses without error but is still
    // rejected here.
    if (ok && out.techniques.empty())
    {
        this->error = fileName + ": the effect has no technique";
        this->errorFile = fileName;
        ok = false;
    }
    err = this->error;
    return ok;
}

/*
 * ParseFile --
 *     Results: false on the first error.
 *     Side effects: adds the file's declarations to the effect; the file
 *     must be the last of 'files'.
 */
bool nFxParser::ParseFile(const std::string& /*fileName*/, const std::string& text, int depth)
{
    // The lexer is tagged with the last entry of files, so the caller must push the file's name
    // before calling; otherwise Fail would name the wrong file.
    Lexer lex(text, int(this->effect->files.size()) - 1);
    // Statements are read until the lexer reports the end of this file's text. Included text is
    // parsed by a nested call with its own lexer.
    while (Token::End != lex.Peek().kind)
    {
        if (!this->ParseStatement(lex, depth))
        {
            return false;
        }
    }
    return true;
}

/*
 * ParseStatement --
 *     Results: false on an error.
 *     Side effects: reads one top-level declaration.
 */
bool nFxParser::ParseStatement(Lexer& lex, int depth)
{
    // '#' starts a directive, and ParseInclude accepts only include.
    if (lex.Accept("#"))
    {
        return this->ParseInclude(lex, depth);
    }
    if (Token::Ident != lex.Peek().kind)
    {
        return this->Fail(lex, "unexpected '" + lex.Peek().text + "'");
    }
    // "shared" is an ordinary identifier and means a prefix only when a parameter type follows it.
    const bool shared = lex.IsIdent("shared");
    if (shared)
    {
        lex.Next();
    }
    // The keyword is consumed here, so each Parse* helper below starts at the name.
    const std::string word = lex.Next().text;
    for (const auto& t : paramTypes)
    {
        if (word == t.name)
        {
            return this->ParseParam(lex, shared, word);
        }
    }
    // Past this point, shared can only be followed by a sampler, program, technique or unknown
    // word, so it is an error.
    if (shared)
    {
        return this->Fail(lex, "'shared' before '" + word + "', which is no parameter type");
    }
    for (const auto& t : samplerTypes)
    {
        if (word == t.name)
        {
            return this->ParseSampler(lex, word);
        }
    }
    // Both program kinds use one parser, which is told the kind by a flag.
    if ("vertex" == word || "fragment" == word)
    {
        return this->ParseProgram(lex, "vertex" == word);
    }
    if ("technique" == word)
    {
        return this->ParseTechnique(lex);
    }
    return this->Fail(lex, "unknown declaration '" + word + "'");
}

/*
 * ParseInclude --
 *     Results: false when the include cannot be read, closes a cycle, is
 *     nested too deep, exceeds the effect's total of includes or included
 *     bytes, or fails to parse.
 *     Side effects: reads the included file's declarations into the effect.
 */
bool nFxParser::ParseInclude(Lexer& lex, int depth)
{
    // The word after '#' is only peeked, so the message can quote it.
    if (!lex.IsIdent("include"))
    {
        return this->Fail(lex, "unknown directive '#" + lex.Peek().text + "'");
    }
    lex.Next();
    // An empty quoted name is rejected before any limit is counted.
    if (Token::String != lex.Peek().kind || lex.Peek().text.empty())
    {
        return this->Fail(lex, "#include needs a quoted file name");
    }
    const std::string name = lex.Peek().text;
    // The top file is at depth 0, so a chain of MaxIncludeDepth nested includes is allowed and one
    // more fails.
    if (depth + 1 > MaxIncludeDepth)
    {
        return this->Fail(lex, "includes nested deeper than " + std::to_string(MaxIncludeDepth) + " at '" + name + "'");
    }
    // The counter is raised before the file is read and covers the whole effect, including sibling
    // includes and ones that then fail.
    if (++this->numIncludes > MaxIncludes)
    {
        return this->Fail(lex, "more than " + std::to_string(MaxIncludes) + " includes at '" + name + "'");
    }
    std::string resolved;
    std::string text;
    // The include callback resolves the name and returns the text; having no callback at all
    // counts as a failure to open.
    if (!this->include || !this->include(name, resolved, text))
    {
        // Captured before Fail, because Fail fills error and the fault file below may only be
        // replaced for the first error.
        const bool first = this->error.empty();
        this->Fail(lex, "could not open include file '" + name + "'");
        // the file at fault is the one that could not be read, where it was looked for last
        if (first) this->errorFile = resolved.empty() ? name : resolved;
        return false;
    }
    // Bytes are totalled over every include of the effect and checked before the cycle test, so
    // even a cyclic include adds to the total.
    this->includedBytes += text.size();
    if (this->includedBytes > MaxIncludedBytes)
    {
        return this->Fail(lex, "includes bring more than " + std::to_string(MaxIncludedBytes) + " bytes at '" + name + "'");
    }
    // Only files still open (the current include chain) count as a cycle. The same file included
    // twice side by side passes this check and is parsed twice.
    for (const std::string& open : this->stack)
    {
        if (open == resolved)
        {
            return this->Fail(lex, "include cycle through '" + resolved + "'");
        }
    }
    // Taken before Next consumes the file name token, so the line is that of the include.
    const std::string at = this->effect->files[lex.File()] + "(" + std::to_string(lex.Peek().line) + ")";
    lex.Next();
    // Pushed before ParseFile, because the nested lexer takes the last index of files as its own.
    this->effect->files.push_back(resolved);
    this->stack.push_back(resolved);
    this->includedFrom.push_back(at);
    const bool ok = this->ParseFile(resolved, text, depth + 1);
    // Popped whether or not the nested parse succeeded; on failure, the error text already holds
    // the chain.
    this->includedFrom.pop_back();
    this->stack.pop_back();
    return ok;
}

/*
 * ParseParam --
 *     Results: false on an error: a bad name, array size, annotation or
 *     default, or a second declaration of the name that differs.
 *     Side effects: adds the parameter (type already read).
 */
bool nFxParser::ParseParam(Lexer& lex, bool shared, const std::string& type)
{
    nFxEffect::Param p;
    // ParseStatement only calls here for a type found in paramTypes, so a kind is always set.
    for (const auto& t : paramTypes)
    {
        if (type == t.name)
        {
            p.kind = t.kind;
        }
    }
    p.shared = shared;
    // File and line are those of the name token, taken before it is consumed.
    p.file = lex.File();
    p.line = lex.Peek().line;
    if (Token::Ident != lex.Peek().kind)
    {
        return this->Fail(lex, "a parameter name must follow '" + type + "'");
    }
    p.name = lex.Next().text;
    if (lex.Accept("["))
    {
        double n = 0;
        // The size must be a whole number from 1 to 1e9, so "0" and "4.5" fail. The upper bound
        // keeps int(n) from overflowing before the tighter limit below.
        if (Token::Number != lex.Peek().kind || !ToNumber(lex.Peek().text, n) || n < 1 || n > 1e9 || n != double(int(n)))
        {
            return this->Fail(lex, "bad array size of '" + p.name + "'");
        }
        if (n > MaxArraySize || nFxEffect::KTexture == p.kind)
        {
            return this->Fail(lex, "array '" + p.name + "' is larger than " + std::to_string(MaxArraySize) +
                                       " elements or of textures");
        }
        p.arraySize = int(n);
        lex.Next();
        if (!lex.Accept("]"))
        {
            return this->Fail(lex, "']' expected after the array size of '" + p.name + "'");
        }
    }
    // Annotations are optional. Accept only consumes '<' when it is there, and && skips parsing
    // when it is absent.
    if (lex.Accept("<") && !this->ParseAnnotations(lex, p.annotations))
    {
        return false;
    }
    if (lex.Accept("="))
    {
        if (nFxEffect::KTexture == p.kind)
        {
            return this->Fail(lex, "texture '" + p.name + "' cannot have a default");
        }
        if (!this->ParseDefaults(lex, p.defaults))
        {
            return false;
        }
        // Room is components times elements, with a non-array counting as one element: float3 x[4]
        // takes up to 12 values. Fewer defaults than room are accepted.
        const size_t room = size_t(nFxEffect::Components(p.kind)) * size_t(p.arraySize > 0 ? p.arraySize : 1);
        if (p.defaults.size() > room)
        {
            return this->Fail(lex, "too many default values for '" + p.name + "'");
        }
    }
    if (!lex.Accept(";"))
    {
        return this->Fail(lex, "';' expected after parameter '" + p.name + "'");
    }
    // A second declaration with the same kind, array size and shared flag is accepted and dropped,
    // keeping the first one's defaults and annotations.
    const int existing = this->effect->FindParam(p.name);
    if (existing >= 0)
    {
        const nFxEffect::Param& e = this->effect->params[existing];
        if (e.kind != p.kind || e.arraySize != p.arraySize || e.shared != p.shared)
        {
            return this->Fail(lex, "parameter '" + p.name + "' declared again with another type");
        }
        return true;
    }
    // Parameters and samplers share one name space, checked from both sides here and in
    // ParseSampler.
    for (const auto& s : this->effect->samplers)
    {
        if (s.name == p.name)
        {
            return this->Fail(lex, "'" + p.name + "' is already a sampler");
        }
    }
    this->effect->params.push_back(p);
    return true;
}

/*
 * ParseAnnotations --
 *     Results: false on an error.
 *     Side effects: reads "type name = value;" entries up to '>' (the '<'
 *     is read) into out.
 */
bool nFxParser::ParseAnnotations(Lexer& lex, std::vector<nFxEffect::Annotation>& out)
{
    // Entries are read until '>', so "<>" gives an empty list.
    while (!lex.Accept(">"))
    {
        nFxEffect::Annotation a;
        if (Token::Ident != lex.Peek().kind)
        {
            return this->Fail(lex, "annotation type expected");
        }
        a.type = lex.Next().text;
        if (Token::Ident != lex.Peek().kind)
        {
            return this->Fail(lex, "annotation name expected");
        }
        a.name = lex.Next().text;
        if (!lex.Accept("="))
        {
            return this->Fail(lex, "'=' expected in annotation '" + a.name + "'");
        }
        // A leading minus is kept as text, so "-3" is stored as the string "-3".
        if (lex.Accept("-"))
        {
            a.value = "-";
        }
        // The value may be an identifier, number or string; punctuation or the end of the text is
        // rejected.
        const Token v = lex.Next();
        if (Token::End == v.kind || Token::Punct == v.kind)
        {
            return this->Fail(lex, "value expected in annotation '" + a.name + "'");
        }
        a.value += v.text;
        if (!lex.Accept(";"))
        {
            return this->Fail(lex, "';' expected after annotation '" + a.name + "'");
        }
        out.push_back(a);
    }
    return true;
}

/*
 * ParseDefaults --
 *     Results: false on an error.
 *     Side effects: reads one value or a braced list of values (numbers,
 *     true, false) into out.
 */
bool nFxParser::ParseDefaults(Lexer& lex, std::vector<float>& out)
{
    // Without a brace, the loop condition below ends after one value.
    const bool list = lex.Accept("{");
    do
    {
        // Lets "{}" and a trailing comma, as in "{1, 2,}", close at the brace.
        if (list && Token::Punct == lex.Peek().kind && "}" == lex.Peek().text)
        {
            break;
        }
        // A minus is read separately, and the check below forbids it before true or false.
        const bool negative = lex.Accept("-");
        const Token t = lex.Next();
        double v = 0;
        if (Token::Ident == t.kind && ("true" == t.text || "false" == t.text) && !negative)
        {
            v = ("true" == t.text) ? 1.0 : 0.0;
        }
        else if (Token::Number != t.kind || !ToNumber(t.text, v))
        {
            return this->Fail(lex, "bad default value '" + t.text + "'");
        }
        out.push_back(float(negative ? -v : v));
        // A coarse cap of 16 floats per allowed element bounds memory before ParseParam checks the
        // exact room for the type.
        if (out.size() > size_t(16 * MaxArraySize))
        {
            return this->Fail(lex, "too many default values");
        }
    } while (list && lex.Accept(","));
    if (list && !lex.Accept("}"))
    {
        return this->Fail(lex, "'}' expected after the default values");
    }
    return true;
}

/*
 * ParseSampler --
 *     Results: false on an error: an unknown sampler state or value, or a
 *     texture that is not a declared texture parameter.
 *     Side effects: adds the sampler (type already read).
 */
bool nFxParser::ParseSampler(Lexer& lex, const std::string& type)
{
    nFxEffect::Sampler s;
    // ParseStatement only calls here for a name in samplerTypes, so glslType is always set.
    for (const auto& t : samplerTypes)
    {
        if (type == t.name)
        {
            s.glslType = t.glsl;
        }
    }
    if (Token::Ident != lex.Peek().kind)
    {
        return this->Fail(lex, "a sampler name must follow '" + type + "'");
    }
    s.name = lex.Next().text;
    // Parameter names must be declared first to clash here; ParseParam catches the other order.
    if (this->effect->FindParam(s.name) >= 0)
    {
        return this->Fail(lex, "'" + s.name + "' is already a parameter");
    }
    for (const auto& other : this->effect->samplers)
    {
        if (other.name == s.name)
        {
            return this->Fail(lex, "sampler '" + s.name + "' declared twice");
        }
    }
    // A sampler without "= sampler_state { ... }" keeps the Sampler defaults and has no texture.
    if (lex.Accept("="))
    {
        if (!lex.IsIdent("sampler_state"))
        {
            return this->Fail(lex, "'sampler_state' expected for sampler '" + s.name + "'");
        }
        lex.Next();
        if (!lex.Accept("{"))
        {
            return this->Fail(lex, "'{' expected after 'sampler_state'");
        }
        while (!lex.Accept("}"))
        {
            if (Token::Ident != lex.Peek().kind)
            {
                return this->Fail(lex, "sampler state expected in '" + s.name + "'");
            }
            const std::string state = lex.Next().text;
            if (!lex.Accept("="))
            {
                return this->Fail(lex, "'=' expected after sampler state '" + state + "'");
            }
            // The angle brackets are optional: both "Texture = <diffMap>" and "Texture = diffMap"
            // are accepted.
            if (0 == strcasecmp(state.c_str(), "Texture"))
            {
                const bool ref = lex.Accept("<");
                const Token t = lex.Next();
                // If '<' opened the reference, '>' must follow the name.
                if ((ref && !lex.Accept(">")) || Token::Ident != t.kind)
                {
                    return this->Fail(lex, "'<texture>' expected for the texture of '" + s.name + "'");
                }
                // The texture must be declared earlier in the text, since only parameters parsed
                // so far are searched.
                const int p = this->effect->FindParam(t.text);
                if (p < 0 || nFxEffect::KTexture != this->effect->params[p].kind)
                {
                    return this->Fail(lex, "'" + t.text + "' is no texture parameter");
                }
                s.texture = t.text;
            }
            else
            {
                // Starts out set for the address states; the filter rows below switch to the
                // filter names and base 0.
                int* slot = nullptr;
                const char* const* names = addressNames;
                int base = 1;
                const char* const addrStates[] = {"AddressU", "AddressV", "AddressW"};
                int* const addrSlots[] = {&s.addressU, &s.addressV, &s.addressW};
                const char* const filtStates[] = {"MinFilter", "MagFilter", "MipFilter"};
                int* const filtSlots[] = {&s.minFilter, &s.magFilter, &s.mipFilter};
                // Both name lists are scanned for each state. Example: "MipFilter" picks
                // &s.mipFilter, filterNames and base 0.
                for (int i = 0; i < 3; i++)
                {
                    if (0 == strcasecmp(state.c_str(), addrStates[i]))
                    {
                        slot = addrSlots[i];
                    }
                    if (0 == strcasecmp(state.c_str(), filtStates[i]))
                    {
                        slot = filtSlots[i];
                        names = filterNames;
                        base = 0;
                    }
                }
                if (!slot)
                {
                    return this->Fail(lex, "unknown sampler state '" + state + "'");
                }
                const Token v = lex.Next();
                // "Clamp" sits at 2 in addressNames and is stored as 3; "Linear" sits at 2 in
                // filterNames and stays 2.
                const int i = Lookup(names, v.text);
                if (i < 0)
                {
                    return this->Fail(lex, "unknown value '" + v.text + "' of sampler state '" + state + "'");
                }
                *slot = i + base;
            }
            if (!lex.Accept(";"))
            {
                return this->Fail(lex, "';' expected after sampler state '" + state + "'");
            }
        }
    }
    if (!lex.Accept(";"))
    {
        return this->Fail(lex, "';' expected after sampler '" + s.name + "'");
    }
    this->effect->samplers.push_back(s);
    return true;
}

/*
 * ParseProgram --
 *     Results: false on an error.
 *     Side effects: adds a named GLSL block, taken raw between its braces.
 */
bool nFxParser::ParseProgram(Lexer& lex, bool vertex)
{
    nFxEffect::Program prog;
    prog.vertex = vertex;
    prog.file = lex.File();
    if (Token::Ident != lex.Peek().kind)
    {
        return this->Fail(lex, "a program name must follow 'vertex' or 'fragment'");
    }
    prog.name = lex.Next().text;
    // Program names are unique across vertex and fragment programs together.
    if (this->effect->FindProgram(prog.name) >= 0)
    {
        return this->Fail(lex, "program '" + prog.name + "' declared twice");
    }
    // The brace is only peeked, so TakeBlock starts at it.
    if (!(Token::Punct == lex.Peek().kind && "{" == lex.Peek().text))
    {
        return this->Fail(lex, "'{' expected after program '" + prog.name + "'");
    }
    // TakeBlock returns the raw text between the braces and its starting line; false means the
    // block never closes in this file.
    if (!lex.TakeBlock(prog.source, prog.line))
    {
        return this->Fail(lex, "program '" + prog.name + "' does not end");
    }
    this->effect->programs.push_back(prog);
    return true;
}

/*
 * ParseTechnique --
 *     Results: false on an error.
 *     Side effects: adds a technique with its passes.
 */
bool nFxParser::ParseTechnique(Lexer& lex)
{
    nFxEffect::Technique tech;
    if (Token::Ident != lex.Peek().kind)
    {
        return this->Fail(lex, "a technique name must follow 'technique'");
    }
    tech.name = lex.Next().text;
    if (!lex.Accept("{"))
    {
        return this->Fail(lex, "'{' expected after technique '" + tech.name + "'");
    }
    // Passes are read until the technique's closing brace.
    while (!lex.Accept("}"))
    {
        if (!lex.IsIdent("pass"))
        {
            return this->Fail(lex, "'pass' expected in technique '" + tech.name + "'");
        }
        lex.Next();
        nFxEffect::Pass pass;
        if (Token::Ident != lex.Peek().kind)
        {
            return this->Fail(lex, "a pass name must follow 'pass'");
        }
        pass.name = lex.Next().text;
        // Fail keeps the first error, so when ParsePass fails its own message stands, and this one
        // shows only when '{' is missing.
        if (!lex.Accept("{") || !this->ParsePass(lex, pass))
        {
            return this->Fail(lex, "'{' expected after pass '" + pass.name + "'");
        }
        tech.passes.push_back(pass);
    }
    // An empty technique is an error, so every technique has at least one pass.
    if (tech.passes.empty())
    {
        return this->Fail(lex, "technique '" + tech.name + "' has no pass");
    }
    this->effect->techniques.push_back(tech);
    return true;
}

/*
 * ParsePass --
 *     Results: false on an error: an unknown state, a program that is not
 *     declared or of the wrong kind, a pass without both programs.
 *     Side effects: fills pass from its assignments up to '}'.
 */
bool nFxParser::ParsePass(Lexer& lex, nFxEffect::Pass& pass)
{
    // Assignments are read until the pass's closing brace. A state set twice is kept twice, in
    // order.
    while (!lex.Accept("}"))
    {
        if (Token::Ident != lex.Peek().kind)
        {
            return this->Fail(lex, "render state expected in pass '" + pass.name + "'");
        }
        const std::string name = lex.Next().text;
        if (!lex.Accept("="))
        {
            return this->Fail(lex, "'=' expected after '" + name + "'");
        }
        // Program slots are matched case-insensitively, like the render states.
        const bool isVertex = 0 == strcasecmp(name.c_str(), "VertexShader");
        if (isVertex || 0 == strcasecmp(name.c_str(), "PixelShader"))
        {
            const Token t = lex.Next();
            // Only programs declared earlier in the text are found. "VertexShader =
            // someFragmentProgram" fails on the kind check.
            const int prog = this->effect->FindProgram(t.text);
            if (Token::Ident != t.kind || prog < 0 || this->effect->programs[prog].vertex != isVertex)
            {
                return this->Fail(lex, "'" + t.text + "' is no " + (isVertex ? "vertex" : "fragment") + " program");
            }
            (isVertex ? pass.vertexProgram : pass.fragmentProgram) = prog;
        }
        else
        {
            int state = -1;
            // The name is turned into a state id here, and ParseStateValue maps the id back to its
            // value kind.
            for (const auto& s : stateTable)
            {
                if (0 == strcasecmp(s.name, name.c_str()))
                {
                    state = s.state;
                }
            }
            if (state < 0)
            {
                return this->Fail(lex, "unknown render state '" + name + "'");
            }
            nFxEffect::StateAssign a;
            if (!this->ParseStateValue(lex, state, a))
            {
                return false;
            }
            pass.states.push_back(a);
        }
        if (!lex.Accept(";"))
        {
            return this->Fail(lex, "';' expected after '" + name + "'");
        }
    }
    // Both slots start below zero, so a pass that sets only one program is rejected.
    if (pass.vertexProgram < 0 || pass.fragmentProgram < 0)
    {
        return this->Fail(lex, "pass '" + pass.name + "' needs a VertexShader and a PixelShader");
    }
    return true;
}

/*
 * ParseStateValue --
 *     Results: false when the value is not one the state takes.
 *     Side effects: fills out with the state and either its constant
 *     value (floats as their bits) or the parameter it reads.
 */
bool nFxParser::ParseStateValue(Lexer& lex, int state, nFxEffect::StateAssign& out)
{
    out.state = state;
    // This default holds only when state is not in stateTable; ParsePass only passes ids taken
    // from the table.
    ValueKind kind = VInt;
    for (const auto& s : stateTable)
    {
        if (s.state == state)
        {
            kind = s.kind;
        }
    }
    // "<param>" ties the state to a parameter read later, so value is left untouched.
    if (lex.Accept("<"))
    {
        const Token t = lex.Next();
        out.paramIndex = this->effect->FindParam(t.text);
        if (out.paramIndex < 0 || !lex.Accept(">"))
        {
            return this->Fail(lex, "'" + t.text + "' is no parameter");
        }
        const nFxEffect::Param& p = this->effect->params[out.paramIndex];
        // Only a single bool, int or float can feed a state; "float4 c" or "float w[2]" is
        // refused.
        if (p.arraySize > 0 || nFxEffect::Components(p.kind) != 1)
        {
            return this->Fail(lex, "parameter '" + p.name + "' cannot give a render state");
        }
        return true;
    }
    const bool negative = lex.Accept("-");
    const Token t = lex.Next();
    double v = 0;
    // A plain number is accepted for any kind, so "ZFunc = 4" bypasses the name table. "DepthBias
    // = -0.5" stores the bits of -0.5f.
    if (Token::Number == t.kind && ToNumber(t.text, v))
    {
        v = negative ? -v : v;
        if (VFloat == kind)
        {
            const float f = float(v);
            memcpy(&out.value, &f, sizeof(f));
        }
        else
        {
            // out-of-range numbers wrap to 32 bits as written in hex
            out.value = (unsigned int)(long long)std::clamp(v, -4294967295.0, 4294967295.0);
        }
        return true;
    }
    // Names cannot be negated: "-Less" falls through to the error.
    if (Token::Ident == t.kind && !negative)
    {
        // Unlike ParseDefaults, true and false are case-insensitive here, and only for VBool
        // states.
        if (VBool == kind && (0 == strcasecmp(t.text.c_str(), "true") || 0 == strcasecmp(t.text.c_str(), "false")))
        {
            out.value = (0 == strcasecmp(t.text.c_str(), "true")) ? 1 : 0;
            return true;
        }
        const char* const* names = NamesOf(kind);
        const int i = names ? Lookup(names, t.text) : -1;
        if (i >= 0)
        {
            // Names count from 1: "LessEqual" at position 3 gives 4, and "CCW" at 2 gives 3.
            out.value = unsigned(i + 1);
            return true;
        }
    }
    return this->Fail(lex, "bad value '" + t.text + "' for a render state");
}
