//------------------------------------------------------------------------------
//  guifixture.cc
//------------------------------------------------------------------------------
#include "guifixture.h"
#include "tclrun.h"
#include "gui/nguipackage.h"
#include "gui/nguiskin.h"
#include "kernel/nmodule.h"
#include "kernel/ntimeserver.h"
#include "audio3/naudio3package.h"
#include "file/nfilepackage.h"
#include "gfx2/ngfx2package.h"
#include "input/ninputevent.h"
#include "input/ninputpackage.h"
#include "resource/nresourcepackage.h"
#include "script/nscriptpackage.h"
#include "signals/nsignalspackage.h"
#include "variable/nvariablepackage.h"
#include "kernel/nfileserver2.h"
#include "usertempdir.h"

#include <filesystem>
#include <sstream>

// Takes the four edges rather than a position and a size, so Rect(0.1f, 0.1f, 0.2f, 0.2f) is a
// square 0.1 wide whose top-left corner is at (0.1, 0.1).
rectangle Rect(float l, float t, float r, float b)
{
    return rectangle(vector2(l, t), vector2(r, b));
}

// Each edge is checked on its own within 1e-5, which absorbs float rounding in sums like 0.5 -
// 0.01, and a failure names both the case and the edge that is off.
void ExpectRect(const rectangle& got, const rectangle& want, const std::string& what)
{
    EXPECT_NEAR(got.v0.x, want.v0.x, 1e-5f) << what << " left";
    EXPECT_NEAR(got.v0.y, want.v0.y, 1e-5f) << what << " top";
    EXPECT_NEAR(got.v1.x, want.v1.x, 1e-5f) << what << " right";
    EXPECT_NEAR(got.v1.y, want.v1.y, 1e-5f) << what << " bottom";
}

namespace
{

/// a shader that uses every parameter and tells the server its texture and colour
class GuiShader : public RpRecordingShader
{
public:
    // Answering true for any parameter means this shader never reports a parameter as unused.
    bool IsParameterUsed(nShaderState::Param /*p*/) override { return true; }
    void SetTexture(nShaderState::Param p, nTexture2* tex) override
    {
        // Only the first diffuse map is recorded, and a null texture is recorded as "null". The
        // value stays until the next call, so DrawNS copies whatever was set last into each batch.
        if (nShaderState::DiffMap0 == p) GuiGfx::Instance()->curTexture = tex ? tex->GetName() : "null";
    }
    void SetVector4(nShaderState::Param p, const vector4& v) override
    {
        // Only the diffuse material colour is kept; like curTexture, it persists across draws
        // until it is set again.
        if (nShaderState::MatDiffuse == p) GuiGfx::Instance()->curColor = v;
    }
};

/// a texture of 256 x 256 pixels once loaded
class GuiTexture : public nRecordingTexture
{
protected:
    // The size is set only after the base load succeeds; a failed load returns false and leaves
    // the size as it was.
    bool LoadResource() override
    {
        if (!nRecordingTexture::LoadResource()) return false;
        this->SetWidth(256);
        this->SetHeight(256);
        return true;
    }
};

}  // namespace

// Binds the class names used in the fixture ("nguitestgfx" and the others) to these classes and
// their named superclasses, so the kernel and resource server can build them by name.
N_IMPLEMENT_MODULE(nguitestgfx, GuiGfx, "nrpgfxserver", nullptr)
N_IMPLEMENT_MODULE(nguitestshader, GuiShader, "nshader2", nullptr)
N_IMPLEMENT_MODULE(nguitesttexture, GuiTexture, "ntexture2", nullptr)
N_IMPLEMENT_MODULE(nguitestlistener, GuiListener, "nguiwidget", nullptr)

namespace
{

void guitest_package()
{
    nKernelServer* ks = nKernelServer::Instance();
    N_ADD_MODULE(ks, nguitestgfx);
    N_ADD_MODULE(ks, nguitestshader);
    N_ADD_MODULE(ks, nguitesttexture);
}

/// registered after the GUI package, whose widget class it extends
void guilistener_package()
{
    // The superclass "nguiwidget" comes from the GUI package, so SetUp lists this package after
    // ngui_package.
    N_ADD_MODULE(nKernelServer::Instance(), nguitestlistener);
}

}  // namespace

nShader2* GuiGfx::NewShader(const char* rsrcName)
{
    // Without a resource server there is nothing to create the resource, so nullptr is returned.
    // Otherwise the class name makes the resource server build a GuiShader.
    if (!this->refResourceServer.isvalid()) return nullptr;
    return static_cast<nShader2*>(this->refResourceServer->NewResource("nguitestshader", rsrcName, nResource::Shader));
}

nTexture2* GuiGfx::NewTexture(const char* rsrcName)
{
    if (!this->refResourceServer.isvalid()) return nullptr;
    return static_cast<nTexture2*>(
        this->refResourceServer->NewResource("nguitesttexture", rsrcName, nResource::Texture));
}

// The base server draws first, and then one batch is recorded per call. It takes the last texture
// and colour the shader saw, plus the slice of the mesh's flat float array for the current vertex
// range. With width 5, first 4 and num 6, that slice is floats 20 through 49. A call with no mesh
// still logs a batch, with no vertices.
void GuiGfx::DrawNS(PrimitiveType primType)
{
    RpGfxServer::DrawNS(primType);
    GuiBatch batch;
    batch.texture = this->curTexture;
    batch.color = this->curColor;
    const RpRecordingMesh* mesh = static_cast<const RpRecordingMesh*>(this->GetMesh());
    if (mesh)
    {
        const int width = mesh->GetVertexWidth();
        const auto first = mesh->vertices.begin() + this->GetVertexRangeFirst() * width;
        batch.vertices.assign(first, first + this->GetVertexRangeNum() * width);
    }
    this->batches.push_back(batch);
}

// The event is logged before the script runs. The reference turns invalid if the script releases
// this listener, so the hook is then skipped rather than reached through a deleted object.
void GuiListener::OnEvent(const nGuiEvent& event)
{
    nGuiWidget* w = event.GetWidget();
    this->heard.push_back(std::string(nGuiEvent::TypeToString(event.GetType())) + " " + (w ? w->GetName() : "null"));
    nRef<nGuiWidget> self(this);
    if (!this->onEvent.empty()) nGuiServer::Instance()->RunCommand(this, this->onEvent.c_str());
    if (self.isvalid() && this->hook) this->hook(event);
}

void GuiGfx::DrawText(const nString& text, const vector4& color, const rectangle& rect, uint flags)
{
    // The base call runs first, so the log adds to what the recording server does and replaces
    // none of it.
    RpGfxServer::DrawText(text, color, rect, flags);
    this->texts.push_back({text.Get(), color, rect, flags});
}

// Package order matters: each package comes after those whose classes it extends. The log handler
// is set first so that messages from the rest of the setup are captured.
void GuiTest::SetUp()
{
    this->ks = std::make_unique<nKernelServer>(std::initializer_list<nPackageFunc>{
        nfile_package, nsignals_package, nscript_package, nvariable_package, nresource_package, ngfx2_package,
        recordinggfx_package, rpgfx_package, guitest_package, ninput_package, naudio3_package, ngui_package, guilistener_package});
    this->ks->SetLogHandler(&this->log);
    this->dir = MakeTempDir("guitest");
    // Paths starting with "tst:" resolve into the fresh temporary directory, which SaveText relies
    // on.
    this->ks->GetFileServer()->SetAssign("tst", (this->dir + "/").c_str());
    this->script = static_cast<nScriptServer*>(this->ks->New("ntclserver", "/sys/servers/script"));
    this->ks->New("nresourceserver", "/sys/servers/resource");
    this->gfx = static_cast<GuiGfx*>(this->ks->New("nguitestgfx", "/sys/servers/gfx"));
    nDisplayMode2 mode;
    mode.SetWidth(800);
    mode.SetHeight(600);
    this->gfx->SetDisplayMode(mode);
    this->input = static_cast<nInputServer*>(this->ks->New("ninputserver", "/sys/servers/input"));
    // With the clock stopped, time moves only through SetNow. At this point gui is still null, so
    // only the time server's clock is set.
    nTimeServer::Instance()->StopTime();
    this->SetNow(0.0);
    // These procedures are defined before the GUI server is created, since its Open and Close use
    // these script hooks.
    this->Ok("proc OnGuiServerOpen {} {}; proc OnGuiServerClose {} {}");
    this->gui = static_cast<nGuiServer*>(this->ks->New("nguiserver", "/sys/servers/gui"));
    this->gui->SetRootPath("/gui");
    this->gui->SetDisplaySize(vector2(800.0f, 600.0f));
    ASSERT_TRUE(this->gui->Open());
    // The root pointer is cleared before the new window is created, and only then set to that
    // window.
    this->gui->SetRootWindowPointer(nullptr);
    this->root = this->gui->NewWindow("nguiwindow", true);
    ASSERT_NE(this->root, nullptr);
    this->gui->SetRootWindowPointer(this->root);
}

void GuiTest::TearDown()
{
    // The GUI server is closed only if it was opened, since a failed ASSERT in SetUp can stop
    // before Open. Resetting the kernel destroys its objects before their directory is removed.
    if (this->gui && this->gui->IsOpen()) this->gui->Close();
    this->ks.reset();
    std::filesystem::remove_all(this->dir);
}

// Reads numbers separated by whitespace and stops at the first token that is not a number: "1 2 x
// 3" gives {1, 2}.
std::vector<float> GuiTest::Floats(const std::string& text)
{
    std::vector<float> out;
    std::istringstream in(text);
    float f;
    while (in >> f) out.push_back(f);
    return out;
}

std::string GuiTest::SaveText(nRoot* obj)
{
    // Every call writes the same file, so each call overwrites the one before.
    EXPECT_TRUE(obj->SaveAs("tst:save.n2"));
    return ReadWholeFile(this->dir + "/save.n2");
}

nGuiWindow* GuiTest::FocusedWindow()
{
    nGuiWindow* w = this->gui->NewWindow("nguiwindow", true);
    EXPECT_TRUE(w->HasFocus());
    return w;
}

std::string GuiTest::Ok(const std::string& str)
{
    return TclOk(this->script, str);
}

std::string GuiTest::Fails(const std::string& str)
{
    return TclFails(this->script, str);
}

void GuiTest::SetNow(double t)
{
    // The GUI time is set only once the GUI server exists.
    nTimeServer::Instance()->SetTime(t);
    if (this->gui) this->gui->SetTime(t);
}

void GuiTest::MouseMove(float x, float y, int device)
{
    // The event is only queued here, with a relative position. The GUI sees it on the next Frame.
    nInputEvent* e = this->input->NewEvent();
    e->SetType(N_INPUT_MOUSE_MOVE);
    e->SetDeviceId(device);
    e->SetRelPos(x, y);
    this->input->LinkEvent(e);
}

void GuiTest::ButtonDown(float x, float y, int button, int device)
{
    nInputEvent* e = this->input->NewEvent();
    e->SetType(N_INPUT_BUTTON_DOWN);
    e->SetDeviceId(device);
    e->SetButton(button);
    e->SetRelPos(x, y);
    this->input->LinkEvent(e);
}

void GuiTest::ButtonUp(float x, float y, int button, int device)
{
    nInputEvent* e = this->input->NewEvent();
    e->SetType(N_INPUT_BUTTON_UP);
    e->SetDeviceId(device);
    e->SetButton(button);
    e->SetRelPos(x, y);
    this->input->LinkEvent(e);
}

void GuiTest::Key(int type, int code, int device)
{
    nInputEvent* e = this->input->NewEvent();
    // Taking a plain int lets tests queue any input type, including key types.
    e->SetType(nInputType(type));
    e->SetDeviceId(device);
    e->SetKey(code);
    this->input->LinkEvent(e);
}

void GuiTest::Frame()
{
    // Queued events are flushed after Trigger, so the next Frame does not see them again.
    this->gui->Trigger();
    this->input->FlushEvents();
}

void GuiTest::Render()
{
    // The three logs are emptied before rendering, so afterwards they hold this render only.
    this->gfx->calls.clear();
    this->gfx->batches.clear();
    this->gfx->texts.clear();
    this->gui->Render();
}

nGuiSkin* GuiTest::MakeSkin(const char* name)
{
    // Brushes must be added between BeginBrushes and EndBrushes. Each is given a name, a texture,
    // an origin and size in pixels, and a colour. Only b4 has a colour other than white.
    nGuiSkin* skin = this->gui->NewSkin(name);
    skin->BeginBrushes();
    skin->AddBrush("b1", "a", vector2(0, 0), vector2(16, 16), vector4(1, 1, 1, 1));
    skin->AddBrush("b2", "a", vector2(16, 0), vector2(16, 16), vector4(1, 1, 1, 1));
    skin->AddBrush("b3", "b", vector2(0, 0), vector2(16, 16), vector4(1, 1, 1, 1));
    skin->AddBrush("b4", "a", vector2(0, 16), vector2(16, 16), vector4(1, 0, 0, 1));
    skin->EndBrushes();
    this->gui->SetSkin(skin);
    return skin;
}
