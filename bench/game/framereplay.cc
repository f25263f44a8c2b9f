//------------------------------------------------------------------------------
//  framereplay.cc
//------------------------------------------------------------------------------
#include "framereplay.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace
{

// Maps the recorder's 1-based compare values to GL compare functions by table position, so 4 gives
// map[3], GL_LEQUAL; 0 and anything above 8 fall back to GL_ALWAYS.
GLenum GLCmp(unsigned int v)
{
    static const GLenum map[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return (v >= 1 && v <= 8) ? map[v - 1] : GL_ALWAYS;
}

// Same 1-based lookup over eleven blend factors, so 6 gives GL_ONE_MINUS_SRC_ALPHA; a value
// outside 1..11 becomes GL_ONE.
GLenum BlendFactor(unsigned int v)
{
    static const GLenum map[] = {GL_ZERO,          GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
                                 GL_SRC_ALPHA,     GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                 GL_DST_COLOR,     GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
    return (v >= 1 && v <= 11) ? map[v - 1] : GL_ONE;
}

// 1-based over five equations; anything else becomes GL_FUNC_ADD.
GLenum GLBlendEq(unsigned int v)
{
    static const GLenum map[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return (v >= 1 && v <= 5) ? map[v - 1] : GL_FUNC_ADD;
}

// 1-based over eight stencil operations; anything else becomes GL_KEEP.
GLenum GLStencilOp(unsigned int v)
{
    static const GLenum map[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return (v >= 1 && v <= 8) ? map[v - 1] : GL_KEEP;
}

// Both mirror modes map to GL_MIRRORED_REPEAT, and any unlisted mode wraps with GL_REPEAT.
GLenum Address(int v)
{
    switch (v)
    {
        case nGfxRS::AddressMirror: return GL_MIRRORED_REPEAT;
        case nGfxRS::AddressClamp: return GL_CLAMP_TO_EDGE;
        case nGfxRS::AddressBorder: return GL_CLAMP_TO_BORDER;
        case nGfxRS::AddressMirrorOnce: return GL_MIRRORED_REPEAT;
        default: return GL_REPEAT;
    }
}

// Combines the minifying filter with the mip filter into one GL filter; any min value at or above
// FilterLinear counts as linear. For example, linear min with point mip gives
// GL_LINEAR_MIPMAP_NEAREST, and no mip filter drops mipmapping altogether.
GLenum MinFilter(int min, int mip)
{
    const bool linear = min >= nGfxRS::FilterLinear;
    if (mip == nGfxRS::FilterNone) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == nGfxRS::FilterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Unlike the tables above, the primitive value is 0-based; a value outside 0..5 draws triangles.
GLenum Mode(int prim)
{
    static const GLenum map[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    return (prim >= 0 && prim <= 5) ? map[prim] : GL_TRIANGLES;
}

// A compile failure only sets 'error'; the shader name is returned either way, so the caller
// attaches and deletes it the same way.
GLuint Stage(GLenum type, const std::string& src, std::string& error)
{
    const GLuint sh = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(sh, 1, &text, nullptr);
    glCompileShader(sh);
    GLint ok = GL_FALSE;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (GL_TRUE != ok) error = "a recorded shader does not compile";
    return sh;
}

}  // namespace

// Compile issues GL state on the current context, so it runs only when Load left 'error' empty.
// The GL context must already be current when constructing.
FrameReplay::FrameReplay(const FrameRecorder& rec, int w, int h) : width(w), height(h)
{
    this->Load(rec);
    if (this->error.empty()) this->Compile(rec);
}

// Deletes every GL object Load and TargetFramebuffer made, so the same context must be current
// here.
FrameReplay::~FrameReplay()
{
    for (auto& [k, p] : this->programs) glDeleteProgram(p);
    for (auto& [k, s] : this->samplers) glDeleteSamplers(1, &s);
    for (auto& [k, b] : this->buffers) glDeleteBuffers(1, &b);
    for (auto& [k, v] : this->vaos) glDeleteVertexArrays(1, &v);
    for (auto& [k, f] : this->framebuffers) glDeleteFramebuffers(1, &f);
    glDeleteFramebuffers(1, &this->backFramebuffer);
    glDeleteRenderbuffers(1, &this->backColor);
    glDeleteRenderbuffers(1, &this->backDepth);
}

// Appends a command with up to four integer operands; commands that carry floats, a location or a
// data pointer are built and pushed directly instead.
void FrameReplay::Add(Cmd cmd, unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    Command x{cmd};
    x.a = a;
    x.b = b;
    x.c = c;
    x.d = d;
    this->commands.push_back(x);
}

/*
 * Load --
 *     Side effects: the recording's programs (with the uniform values they
 *     last had), samplers, buffers (with the contents they had when the
 *     frame began), vertex arrays and a back buffer of the size are made.
 */
void FrameReplay::Load(const FrameRecorder& rec)
{
    // Colour and depth-stencil storage sized to the replay. Present blits from this back buffer,
    // ReadFrame reads it, and render-to-texture targets may borrow its depth.
    glGenRenderbuffers(1, &this->backColor);
    glBindRenderbuffer(GL_RENDERBUFFER, this->backColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, this->width, this->height);
    glGenRenderbuffers(1, &this->backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, this->backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, this->width, this->height);
    glGenFramebuffers(1, &this->backFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, this->backFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, this->backColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, this->backDepth);
    // Only records the failure; loading goes on so every recorded object still gets a name.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) this->error = "no back buffer";
    // The key {0, 0} (no colour and no depth target) stands for the back buffer, so
    // TargetFramebuffer returns it instead of building a new framebuffer.
    this->framebuffers[{0u, 0u}] = this->backFramebuffer;

    for (const auto& [handle, p] : rec.programs)
    {
        const GLuint vs = Stage(GL_VERTEX_SHADER, p.vertex, this->error);
        const GLuint fs = Stage(GL_FRAGMENT_SHADER, p.fragment, this->error);
        const GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        // The shaders stay alive while attached to the linked program, so deleting them here only
        // releases the names.
        glDeleteShader(vs);
        glDeleteShader(fs);
        this->programs[handle] = prog;
        // glUniform* writes to the program in use, so the program is made current before its saved
        // values are set.
        glUseProgram(prog);
        // Values are keyed by the location recorded from the device; each is sent again by name,
        // since this program's locations can differ.
        for (const auto& [loc, v] : p.values)
        {
            auto name = p.uniformNames.find(loc);
            // A value whose name was never recorded cannot be located, so it is skipped.
            if (name == p.uniformNames.end()) continue;
            const GLint l = glGetUniformLocation(prog, name->second.c_str());
            // The stored bytes are read as floats or ints by the uniform type, with v.count
            // elements of that type.
            const float* f = reinterpret_cast<const float*>(v.bytes.data());
            const int* i = reinterpret_cast<const int*>(v.bytes.data());
            // A type not listed here sets nothing.
            switch (v.type)
            {
                case nGfxUniform::Bool:
                case nGfxUniform::Int: glUniform1iv(l, v.count, i); break;
                case nGfxUniform::Float: glUniform1fv(l, v.count, f); break;
                case nGfxUniform::Vec2: glUniform2fv(l, v.count, f); break;
                case nGfxUniform::Vec3: glUniform3fv(l, v.count, f); break;
                case nGfxUniform::Vec4: glUniform4fv(l, v.count, f); break;
                case nGfxUniform::Mat4: glUniformMatrix4fv(l, v.count, GL_FALSE, f); break;
            }
        }
    }
    for (const auto& [handle, d] : rec.samplers)
    {
        GLuint s = 0;
        glGenSamplers(1, &s);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, (GLint)Address(d.addressU));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, (GLint)Address(d.addressV));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_R, (GLint)Address(d.addressW));
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, (GLint)MinFilter(d.minFilter, d.mipFilter));
        // Magnification has no mip level, so it is only linear or nearest.
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, d.magFilter >= nGfxRS::FilterLinear ? GL_LINEAR : GL_NEAREST);
        this->samplers[handle] = s;
    }
    // Each buffer starts with the contents it had when the frame began; a buffer with
    // nGfxUsageDynamic is given stream usage, since Run writes into it again every frame.
    for (const auto& [handle, b] : rec.buffers)
    {
        GLuint name = 0;
        glGenBuffers(1, &name);
        // GL_COPY_WRITE_BUFFER is not part of vertex array state, so filling through it leaves any
        // bound VAO's element buffer untouched.
        glBindBuffer(GL_COPY_WRITE_BUFFER, name);
        glBufferData(GL_COPY_WRITE_BUFFER, (GLsizeiptr)b.start.size(), b.start.data(),
                     (b.usage & nGfxUsageDynamic) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        this->buffers[handle] = name;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // Each recorded layout becomes a VAO holding its attribute pointers and index buffer.
    for (const auto& [handle, l] : rec.layouts)
    {
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        for (size_t i = 0; i < l.elements.size(); i++)
        {
            // An element's stream index picks both the vertex buffer and the stride. A stream
            // without a recorded buffer leaves that attribute disabled.
            const size_t s = (size_t)l.streams[i];
            auto vb = this->buffers.find(s < l.vertexBuffers.size() ? l.vertexBuffers[s].GetRaw() : 0);
            if (vb == this->buffers.end()) continue;
            glBindBuffer(GL_ARRAY_BUFFER, vb->second);
            const nGfxVertexElement& e = l.elements[i];
            glEnableVertexAttribArray((GLuint)e.location);
            // All attributes are read as unnormalised floats; with a buffer bound, the pointer
            // argument is the byte offset into it.
            glVertexAttribPointer((GLuint)e.location, e.numFloats, GL_FLOAT, GL_FALSE, l.strides[s],
                                  reinterpret_cast<const void*>((size_t)e.byteOffset));
        }
        auto ib = this->buffers.find(l.indexBuffer.GetRaw());
        // The element array binding belongs to the VAO, so it is set while the VAO is bound; 0
        // when the layout's index buffer was not recorded.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib == this->buffers.end() ? 0 : ib->second);
        // Unbinding before the next layout keeps its bindings from landing in this VAO.
        glBindVertexArray(0);
        this->vaos[handle] = vao;
    }
    // GL_ARRAY_BUFFER is not VAO state, so it is cleared separately.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Framebuffers are cached per (colour, depth) pair and built on first use. The recorded colour
// texture and depth renderbuffer handles are used directly as GL names.
unsigned int FrameReplay::TargetFramebuffer(const FrameRecorder& rec, unsigned int color, unsigned int depth)
{
    auto it = this->framebuffers.find({color, depth});
    if (it != this->framebuffers.end()) return it->second;
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    auto tex = rec.textures.find(color);
    // A colour target without its own depth, no larger than the back buffer, borrows the back
    // buffer's depth-stencil. For example, with a 640x480 replay, a 256x256 texture shares it,
    // while a 1024x1024 one gets no depth at all.
    const bool sharesDepth = color && !depth && tex != rec.textures.end() && tex->second.width <= this->width &&
                             tex->second.height <= this->height;
    if (sharesDepth)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, this->backDepth);
    }
    else
    {
        // A depth of 0 attaches nothing here.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // A depth-only target draws to no colour buffer, so the missing colour attachment does not
    // leave it incomplete.
    const GLenum buffer = color ? GL_COLOR_ATTACHMENT0 : GL_NONE;
    glDrawBuffers(1, &buffer);
    // An incomplete target is still cached and returned; only 'error' tells.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) this->error = "a target is incomplete";
    this->framebuffers[{color, depth}] = fb;
    return fb;
}

/*
 * ApplyState --
 *     Side effects: the GL commands that carry out a state change, as the
 *     GL device does them, appended; the state table follows.
 */
void FrameReplay::ApplyState(int state, unsigned int v)
{
    using namespace nGfxRS;
    // The table is written first because several cases below build their command from more than
    // one entry. 'stateChanges' counts only states that emit commands; the default case takes the
    // count back.
    this->rs[state] = v;
    this->stateChanges++;
    switch (state)
    {
        case ZEnable: this->Add(v ? Cmd::Enable : Cmd::Disable, GL_DEPTH_TEST); break;
        case ZWriteEnable: this->Add(Cmd::DepthMask, v ? 1 : 0); break;
        case ZFunc: this->Add(Cmd::DepthFunc, GLCmp(v)); break;
        case FillMode: this->Add(Cmd::PolygonMode, v == FillPoint ? GL_POINT : (v == FillWireframe ? GL_LINE : GL_FILL)); break;
        // Culling is switched on or off and the face chosen together; CullCW selects GL_FRONT, any
        // other mode GL_BACK.
        case CullMode:
            this->Add(v == CullNone ? Cmd::Disable : Cmd::Enable, GL_CULL_FACE);
            this->Add(Cmd::CullFace, v == CullCW ? GL_FRONT : GL_BACK);
            break;
        case AlphaBlendEnable: this->Add(v ? Cmd::Enable : Cmd::Disable, GL_BLEND); break;
        // Both factors are reissued from the table, so a change to either keeps the other as it
        // stands.
        case SrcBlend:
        case DestBlend: this->Add(Cmd::BlendFunc, BlendFactor(this->rs[SrcBlend]), BlendFactor(this->rs[DestBlend])); break;
        case BlendOp: this->Add(Cmd::BlendEquation, GLBlendEq(v)); break;
        // The low four bits are red, green, blue and alpha, as Run unpacks them.
        case ColorWriteEnable: this->Add(Cmd::ColorMask, v); break;
        case ScissorTestEnable: this->Add(v ? Cmd::Enable : Cmd::Disable, GL_SCISSOR_TEST); break;
        case StencilEnable: this->Add(v ? Cmd::Enable : Cmd::Disable, GL_STENCIL_TEST); break;
        case StencilWriteMask: this->Add(Cmd::StencilMask, v); break;
        // Any stencil change reissues all four front and back commands from the table. Without
        // two-sided mode the back face takes the front values. The back operations read o, o+1 and
        // o+2, so Fail, ZFail and Pass must stay consecutive in nGfxRS for both faces.
        case StencilFail: case StencilZFail: case StencilPass: case StencilFunc: case StencilRef: case StencilMask:
        case TwoSidedStencilMode: case CcwStencilFail: case CcwStencilZFail: case CcwStencilPass: case CcwStencilFunc:
        {
            const bool two = this->rs[TwoSidedStencilMode] != 0;
            this->Add(Cmd::StencilFuncSeparate, GL_FRONT, GLCmp(this->rs[StencilFunc]), this->rs[StencilRef], this->rs[StencilMask]);
            this->Add(Cmd::StencilOpSeparate, GL_FRONT, GLStencilOp(this->rs[StencilFail]), GLStencilOp(this->rs[StencilZFail]),
                      GLStencilOp(this->rs[StencilPass]));
            const int f = two ? CcwStencilFunc : StencilFunc;
            const int o = two ? CcwStencilFail : StencilFail;
            this->Add(Cmd::StencilFuncSeparate, GL_BACK, GLCmp(this->rs[f]), this->rs[StencilRef], this->rs[StencilMask]);
            this->Add(Cmd::StencilOpSeparate, GL_BACK, GLStencilOp(this->rs[o]), GLStencilOp(this->rs[o + 1]), GLStencilOp(this->rs[o + 2]));
            break;
        }
        // The two bias states hold float bits in the unsigned table, so they are copied out rather
        // than converted. Polygon offset is on only while either is non-zero.
        case DepthBias:
        case SlopeScaleDepthBias:
        {
            float bias = 0.0f, slope = 0.0f;
            memcpy(&bias, &this->rs[DepthBias], sizeof(bias));
            memcpy(&slope, &this->rs[SlopeScaleDepthBias], sizeof(slope));
            this->Add(bias != 0.0f || slope != 0.0f ? Cmd::Enable : Cmd::Disable, GL_POLYGON_OFFSET_FILL);
            Command c{Cmd::PolygonOffset};
            c.f[0] = slope;
            // GL offset units are the smallest resolvable depth step, 2^-24 for a 24-bit depth
            // buffer, so a bias of 0.0001 becomes about 1677.7 units.
            c.f[1] = bias * 16777216.0f;
            this->commands.push_back(c);
            break;
        }
        default: this->stateChanges--; break;
    }
}

/*
 * Compile --
 *     Side effects: the starting state is set on the context now; the
 *     frame's calls become 'commands' with the replay's names, uniform
 *     locations and buffers, and without masks that already hold. A
 *     dynamic buffer's uploads are placed while running (behind each
 *     other, fresh storage when full, as the GL device does).
 */
void FrameReplay::Compile(const FrameRecorder& rec)
{
    // The start state is applied to the context once. The frame's calls become commands that Run
    // replays, followed by commands that bring the state back to the start.
    const FrameRecorder::Start& s = rec.start;
    // the starting state, issued once outside the frame
    this->rs.assign(nGfxRS::NumStates, 0);
    // Every known state is applied from a zeroed table, so each one has its commands issued and
    // 'rs' ends up holding the start values.
    glFrontFace(GL_CCW);
    for (int st = 0; st < nGfxRS::NumStates; st++)
    {
        if (nGfxRS::IsKnown(st)) this->ApplyState(st, s.states[st]);
    }
    unsigned int current = this->TargetFramebuffer(rec, s.colorTarget.GetRaw(), s.depthTarget.GetRaw());
    glBindFramebuffer(GL_FRAMEBUFFER, current);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glDepthRange(s.depthRange[0], s.depthRange[1]);
    for (const auto& [unit, b] : s.units)
    {
        // Texture handles are bound as GL names directly. Samplers are translated, and operator[]
        // stores 0 for an unrecorded handle, so no sampler is bound for it.
        glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
        glBindTexture(b.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, b.texture.GetRaw());
        glBindSampler((GLuint)unit, b.sampler ? this->samplers[b.sampler.GetRaw()] : 0);
    }
    unsigned int program = s.program.GetRaw();
    glUseProgram(program ? this->programs[program] : 0);
    // The start-state commands run at once, then are dropped, and the counter is reset so that
    // only the frame's work is counted.
    this->Run();
    this->commands.clear();
    this->stateChanges = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, current);

    // One slot per recorded buffer, in map order, each sized to its start contents. 'slotOf' turns
    // a recording handle into the slot index that Write, SubData and the draws share.
    std::map<int, unsigned int> slotOf;
    this->slots.clear();
    for (const auto& [handle, b] : rec.buffers)
    {
        slotOf[handle] = (unsigned int)this->slots.size();
        this->slots.push_back(Slot{0, b.start.size(), b.start.size()});
    }
    std::vector<const FrameRecorder::Call*> pending;
    // ~0u matches no unit, so the first texture bind always selects its unit.
    unsigned int activeUnit = ~0u;
    for (const FrameRecorder::Call& c : rec.frame)
    {
        using Op = FrameRecorder::Op;
        switch (c.op)
        {
            // GL clears respect the write masks, so a mask that would block the clear is opened
            // just for it and restored afterwards. For example, a colour mask of 0x7 becomes 0xF,
            // then the clear, then 0x7 again. 'rs' is never changed, so the state table still
            // holds.
            case Op::Clear:
            {
                const unsigned int cw = this->rs[nGfxRS::ColorWriteEnable];
                const unsigned int zw = this->rs[nGfxRS::ZWriteEnable];
                const unsigned int sw = this->rs[nGfxRS::StencilWriteMask];
                GLbitfield mask = 0;
                if (c.a & nGfxDevice::ClearColor)
                {
                    if (cw != 0xF) this->Add(Cmd::ColorMask, 0xF);
                    Command x{Cmd::ClearColor};
                    std::copy(c.v, c.v + 4, x.f);
                    this->commands.push_back(x);
                    mask |= GL_COLOR_BUFFER_BIT;
                }
                if (c.a & nGfxDevice::ClearDepth)
                {
                    if (!zw) this->Add(Cmd::DepthMask, 1);
                    Command x{Cmd::ClearDepth};
                    // Colour comes from v[0..3], depth from v[4] and stencil from b.
                    x.f[0] = c.v[4];
                    this->commands.push_back(x);
                    mask |= GL_DEPTH_BUFFER_BIT;
                }
                if (c.a & nGfxDevice::ClearStencil)
                {
                    if (sw != 0xFF) this->Add(Cmd::StencilMask, 0xFF);
                    this->Add(Cmd::ClearStencil, (unsigned int)c.b);
                    mask |= GL_STENCIL_BUFFER_BIT;
                }
                this->Add(Cmd::Clear, mask);
                if ((c.a & nGfxDevice::ClearColor) && cw != 0xF) this->Add(Cmd::ColorMask, cw);
                if ((c.a & nGfxDevice::ClearDepth) && !zw) this->Add(Cmd::DepthMask, 0);
                if ((c.a & nGfxDevice::ClearStencil) && sw != 0xFF) this->Add(Cmd::StencilMask, sw);
                break;
            }
            case Op::Viewport:
            {
                // Negative widths and heights are clamped to 0 and the depth range to [0, 1]
                // before reaching GL.
                this->Add(Cmd::Viewport, (unsigned int)c.a, (unsigned int)c.b, (unsigned int)std::max(c.c, 0),
                          (unsigned int)std::max(c.d, 0));
                Command x{Cmd::DepthRange};
                x.f[0] = std::clamp(c.v[0], 0.0f, 1.0f);
                x.f[1] = std::clamp(c.v[1], 0.0f, 1.0f);
                this->commands.push_back(x);
                break;
            }
            // Switching targets also resets the viewport to the target's full c by d size.
            case Op::Target:
                current = this->TargetFramebuffer(rec, (unsigned int)c.a, (unsigned int)c.b);
                this->Add(Cmd::Framebuffer, current);
                this->Add(Cmd::Viewport, 0, 0, (unsigned int)c.c, (unsigned int)c.d);
                break;
            case Op::Program:
                program = (unsigned int)c.a;
                // An unrecorded program handle is stored as 0 by operator[], so no program is
                // used.
                this->Add(Cmd::UseProgram, program ? this->programs[program] : 0);
                break;
            // The program used is the one tracked here at compile time. The command keeps a
            // pointer into the recording's bytes, so the recorder must outlive every Run.
            case Op::Uniform:
            {
                auto p = rec.programs.find(program);
                if (p == rec.programs.end()) break;
                auto name = p->second.uniformNames.find(c.a);
                if (name == p->second.uniformNames.end()) break;
                Command x{Cmd::Uniform};
                x.i = glGetUniformLocation(this->programs[program], name->second.c_str());
                x.a = (unsigned int)c.b;
                x.type = c.type;
                x.data = c.bytes.data();
                this->commands.push_back(x);
                this->uniformSets++;
                break;
            }
            case Op::Texture:
                // The active unit is tracked at compile time, so it is only switched when the unit
                // changes.
                if (activeUnit != (unsigned int)c.a) this->Add(Cmd::ActiveTexture, GL_TEXTURE0 + (unsigned int)c.a);
                activeUnit = (unsigned int)c.a;
                this->Add(Cmd::BindTexture, c.c ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, (unsigned int)c.b);
                this->Add(Cmd::BindSampler, (unsigned int)c.a, c.d ? this->samplers[(unsigned int)c.d] : 0);
                break;
            case Op::State: this->ApplyState(c.a, (unsigned int)c.b); break;
            // Uploads wait for the next draw, whose layout decides how each one is aligned.
            case Op::Upload: pending.push_back(&c); break;
            case Op::DrawIndexed:
            case Op::Draw:
            {
                auto l = rec.layouts.find(c.a);
                if (l == rec.layouts.end()) break;
                const bool oneStream = l->second.vertexBuffers.size() == 1;
                for (const FrameRecorder::Call* u : pending)
                {
                    const bool isIndex = u->a == l->second.indexBuffer.GetRaw();
                    // Only single-stream layouts align: index data to 2 bytes and vertex data to
                    // the stride, so a base vertex can be derived. Otherwise the alignment is 0,
                    // and a Write always starts at offset 0 on fresh storage.
                    const size_t align = !oneStream ? 0 : (isIndex ? 2 : (size_t)std::max(l->second.strides[0], 0));
                    // at() throws std::out_of_range for an upload to a buffer that was not
                    // recorded.
                    const bool dynamic = (rec.buffers.at(u->a).usage & nGfxUsageDynamic) != 0;
                    // a is the GL buffer, b the slot, c the byte count and d the alignment, as
                    // Run's Write and SubData read them.
                    Command x{dynamic ? Cmd::Write : Cmd::SubData, this->buffers[u->a], slotOf[u->a],
                              (unsigned int)u->bytes.size(), (unsigned int)align};
                    x.data = u->bytes.data();
                    this->commands.push_back(x);
                    this->uploads++;
                }
                pending.clear();
                const auto& vbs = l->second.vertexBuffers;
                const unsigned int stride = oneStream ? (unsigned int)std::max(l->second.strides[0], 0) : 0;
                this->Add(Cmd::Vao, this->vaos[c.a]);
                // Operands are mode, count (the recorded d), first (the recorded c) and the stride
                // that Run divides the slot offset by.
                Command x{c.op == Op::DrawIndexed ? Cmd::DrawElements : Cmd::DrawArrays, Mode(c.b), (unsigned int)c.d,
                          (unsigned int)c.c, stride};
                // The vertex slot is given only when a stride is known; -1 makes the base vertex
                // 0.
                x.i = (stride > 0 && !vbs.empty() && slotOf.count(vbs[0].GetRaw())) ? (int)slotOf[vbs[0].GetRaw()] : -1;
                const int ib = l->second.indexBuffer.GetRaw();
                // The index slot's offset is added to the first index in Run; -1 means the indices
                // start at 0.
                x.e = slotOf.count(ib) ? (int)slotOf[ib] : -1;
                this->commands.push_back(x);
                this->draws++;
                break;
            }
            // Compiling goes on; only 'error' reports the frame as unplayable.
            case Op::Lines: this->error = "the frame draws lines, which the replay does not carry"; break;
            case Op::Present:
                // The command carries the scissor state so Run can restore it after the blit.
                // Present leaves the window bound, so the back buffer is bound again for the rest
                // of the frame.
                this->Add(Cmd::Present, current, this->rs[nGfxRS::ScissorTestEnable]);
                current = this->backFramebuffer;
                this->Add(Cmd::Framebuffer, current);
                break;
        }
    }
    // a frame that ends with other states than it began gets them back, so every run is the same
    for (int st = 0; st < nGfxRS::NumStates; st++)
    {
        // These commands come last, so each Run ends in the start state and the next one begins
        // the same.
        if (nGfxRS::IsKnown(st) && this->rs[st] != s.states[st]) this->ApplyState(st, s.states[st]);
    }
    // The start target is left bound for the first Run.
    glBindFramebuffer(GL_FRAMEBUFFER, this->TargetFramebuffer(rec, s.colorTarget.GetRaw(), s.depthTarget.GetRaw()));
}

std::vector<unsigned char> FrameReplay::ReadFrame() const
{
    // Four bytes per pixel for width times height; glReadPixels fills the rows bottom-up.
    std::vector<unsigned char> rgba((size_t)this->width * (size_t)this->height * 4);
    GLint fb = 0;
    // GL_FRAMEBUFFER_BINDING is the draw binding, and rebinding it to GL_FRAMEBUFFER afterwards
    // resets both the read and draw bindings.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, this->backFramebuffer);
    // Tight packing is left set after the read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, this->width, this->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)fb);
    return rgba;
}

/*
 * Run --
 *     Side effects: the frame's GL commands, ending with the blit of the
 *     back buffer into the window and the swap.
 */
void FrameReplay::Run() const
{
    // Executes the commands in order. 'slots' carries each buffer's last upload from one command
    // to the next and from one Run to the next.
    for (const Command& c : this->commands)
    {
        switch (c.cmd)
        {
            case Cmd::Enable: glEnable(c.a); break;
            case Cmd::Disable: glDisable(c.a); break;
            case Cmd::DepthMask: glDepthMask(c.a ? GL_TRUE : GL_FALSE); break;
            case Cmd::DepthFunc: glDepthFunc(c.a); break;
            case Cmd::PolygonMode: glPolygonMode(GL_FRONT_AND_BACK, c.a); break;
            case Cmd::CullFace: glCullFace(c.a); break;
            case Cmd::BlendFunc: glBlendFunc(c.a, c.b); break;
            case Cmd::BlendEquation: glBlendEquation(c.a); break;
            case Cmd::ColorMask: glColorMask((c.a & 1) != 0, (c.a & 2) != 0, (c.a & 4) != 0, (c.a & 8) != 0); break;
            case Cmd::StencilMask: glStencilMask(c.a); break;
            case Cmd::StencilFuncSeparate: glStencilFuncSeparate(c.a, c.b, (GLint)c.c, c.d); break;
            case Cmd::StencilOpSeparate: glStencilOpSeparate(c.a, c.b, c.c, c.d); break;
            case Cmd::PolygonOffset: glPolygonOffset(c.f[0], c.f[1]); break;
            case Cmd::ClearColor: glClearColor(c.f[0], c.f[1], c.f[2], c.f[3]); break;
            case Cmd::ClearDepth: glClearDepth(c.f[0]); break;
            case Cmd::ClearStencil: glClearStencil((GLint)c.a); break;
            case Cmd::Clear: glClear(c.a); break;
            case Cmd::Viewport: glViewport((GLint)c.a, (GLint)c.b, (GLsizei)c.c, (GLsizei)c.d); break;
            case Cmd::DepthRange: glDepthRange(c.f[0], c.f[1]); break;
            case Cmd::Framebuffer: glBindFramebuffer(GL_FRAMEBUFFER, c.a); break;
            case Cmd::UseProgram: glUseProgram(c.a); break;
            case Cmd::Uniform:
            {
                const float* f = static_cast<const float*>(c.data);
                const int* i = static_cast<const int*>(c.data);
                const GLsizei n = (GLsizei)c.a;
                switch (c.type)
                {
                    case nGfxUniform::Bool:
                    case nGfxUniform::Int: glUniform1iv(c.i, n, i); break;
                    case nGfxUniform::Float: glUniform1fv(c.i, n, f); break;
                    case nGfxUniform::Vec2: glUniform2fv(c.i, n, f); break;
                    case nGfxUniform::Vec3: glUniform3fv(c.i, n, f); break;
                    case nGfxUniform::Vec4: glUniform4fv(c.i, n, f); break;
                    case nGfxUniform::Mat4: glUniformMatrix4fv(c.i, n, GL_FALSE, f); break;
                }
                break;
            }
            case Cmd::ActiveTexture: glActiveTexture(c.a); break;
            case Cmd::BindTexture: glBindTexture(c.a, c.b); break;
            case Cmd::BindSampler: glBindSampler(c.a, c.b); break;
            case Cmd::Write:
            {
                // streamed behind the last upload; fresh storage only when it does not fit
                Slot& sl = this->slots[c.b];
                size_t offset = 0;
                if (c.d > 0)
                {
                    // Rounds the end of the last upload up to the alignment. For example, with
                    // size 4096, a last upload of 200 bytes at 3840, align 32 and 100 new bytes:
                    // (3840+200+31)/32*32 = 4064, and since 100 exceeds 4096-4064 = 32, it falls
                    // back to offset 0.
                    offset = (sl.offset + sl.uploaded + c.d - 1) / c.d * c.d;
                    if (offset > sl.size || c.c > sl.size - offset) offset = 0;
                }
                glBindBuffer(GL_COPY_WRITE_BUFFER, c.a);
                // At offset 0 the storage is reallocated at the slot's start size, so the
                // unsynchronised mapping never writes over data an earlier draw may still read. An
                // upload larger than that size fails to map, and nothing is copied.
                if (0 == offset) glBufferData(GL_COPY_WRITE_BUFFER, (GLsizeiptr)sl.size, nullptr, GL_STREAM_DRAW);
                void* dst = glMapBufferRange(GL_COPY_WRITE_BUFFER, (GLintptr)offset, (GLsizeiptr)c.c,
                                             GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
                if (dst)
                {
                    memcpy(dst, c.data, c.c);
                    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
                }
                // Draws that follow take their base vertex or first-index offset from this slot.
                sl.offset = offset;
                sl.uploaded = c.c;
                break;
            }
            // Static uploads always replace the buffer's start, and the slot offset returns to 0
            // to match.
            case Cmd::SubData:
                glBindBuffer(GL_COPY_WRITE_BUFFER, c.a);
                glBufferSubData(GL_COPY_WRITE_BUFFER, 0, (GLsizeiptr)c.c, c.data);
                this->slots[c.b].offset = 0;
                this->slots[c.b].uploaded = c.c;
                break;
            case Cmd::Vao: glBindVertexArray(c.a); break;
            case Cmd::DrawElements:
            {
                // The base vertex is the vertex slot's offset over the stride, and the index
                // offset is the index slot's offset plus first*2 for 16-bit indices. For example,
                // offset 128, stride 32 and first 6 give base 4 and 12 bytes past the index slot's
                // offset.
                const GLint base = c.i >= 0 ? (GLint)(this->slots[(size_t)c.i].offset / c.d) : 0;
                const size_t first = (c.e >= 0 ? this->slots[(size_t)c.e].offset : 0) + (size_t)c.c * 2;
                glDrawElementsBaseVertex(c.a, (GLsizei)c.b, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(first), base);
                break;
            }
            case Cmd::DrawArrays:
            {
                const GLint base = c.i >= 0 ? (GLint)(this->slots[(size_t)c.i].offset / c.d) : 0;
                // With no index buffer, the base vertex is simply added to the first vertex.
                glDrawArrays(c.a, (GLint)c.c + base, (GLsizei)c.b);
                break;
            }
            case Cmd::Present:
                // The blit swaps destination y0 and y1, so the image is flipped vertically into
                // window 0. Scissoring would clip the blit, so it is turned off and turned back on
                // only if the frame had it on.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, this->backFramebuffer);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                glDisable(GL_SCISSOR_TEST);
                glBlitFramebuffer(0, 0, this->width, this->height, 0, this->height, this->width, 0, GL_COLOR_BUFFER_BIT,
                                  GL_LINEAR);
                if (c.b) glEnable(GL_SCISSOR_TEST);
                SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
                break;
        }
    }
}
