//------------------------------------------------------------------------------
//  The Direct3D 9 server's services and per-frame state on the null
//  device and recording window services: gamma ramps (also for gamma 0, negative and NaN), the cursor
//  set by script, the display-mode tree, frame statistics, screenshots,
//  the shared shader values transforms and lights set, instance streams
//  replayed per instance, mesh arrays, and the sizes of the shapes.
//------------------------------------------------------------------------------
#include "windowfixture.h"
#include "opende/meshfiles.h"
#include "usertempdir.h"
#include "util/assertdeath.h"

#include "gfx2/nd3d9mesharray.h"
#include "gfx2/nd3d9package.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9shader.h"
#include "gfx2/nd3d9texture.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nsurface.h"
#include "gfx2/ndynamicmesh.h"
#include "kernel/nenv.h"
#include "kernel/ntimeserver.h"
#include "platform/nnulldevice.h"
#include "recordingwindowservices.h"
#include "resource/nresourceserver.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace
{

// Sets up a Direct3D 9 server at /sys/servers/gfx on a null device and recording window services,
// opens a 64x48 windowed display, and gives each test empty call logs and its own temporary
// folder. Tests drive the server through its methods or Tcl script commands. They check three
// kinds of result: the device and window calls recorded as text and pulled out by prefix with
// Calls and WindowCalls, the floats of the shared shader's values, and env variables the server
// publishes under /sys/var and /sys/share/display. Resources passed through Keep are released in
// TearDown while the display is still open.
class ServicesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, because ks and log, which this fixture and the tests use,
        // come from it.
        WindowTest::SetUp();
        // Called before ks->New creates the server by its class name; the resource server made
        // next is the one ShapeExtents and other tests later reach through
        // nResourceServer::Instance().
        nd3d9_package();
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        // The raw pointers are taken before the unique_ptrs move into the server, so the fixture
        // can read the device's and window's logs and settings while the server owns them.
        auto dev = std::make_unique<nNullDevice>();
        this->dev = dev.get();
        auto window = std::make_unique<RecordingWindowServices>();
        this->window = window.get();
        this->gfx->SetDevice(std::move(dev), std::move(window));
        // The 64-pixel width reappears in the screenshot test as the width byte of the TGA header.
        this->gfx->SetDisplayMode(nDisplayMode2("test", nDisplayMode2::Windowed, 0, 0, 64, 48, false));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // Opening the display records calls of its own; clearing both logs here leaves each test
        // only the calls it caused itself.
        this->dev->calls.clear();
        this->window->calls.clear();
        // Each test gets its own folder for the effect, mesh, cursor and screenshot files it
        // writes.
        this->dir = MakeTempDir("gfxservices");
    }

    void TearDown() override
    {
        // Each Keep added one entry, so each kept resource gets exactly one Release, and it
        // happens before CloseDisplay.
        for (nResource* r : this->resources) r->Release();
        // Guarded because a test may close the display itself.
        if (this->gfx->IsDisplayOpen()) this->gfx->CloseDisplay();
        WindowTest::TearDown();
        std::filesystem::remove_all(this->dir);
    }

    /// the device calls that start with one of the prefixes, then all forgotten
    std::vector<std::string> Calls(std::initializer_list<const char*> prefixes)
    {
        // The log is drained, so a second query with the same prefixes returns only the calls made
        // in between.
        return Take(this->dev->calls, prefixes);
    }

    /// the same of the window services' calls
    std::vector<std::string> WindowCalls(std::initializer_list<const char*> prefixes)
    {
        return Take(this->window->calls, prefixes);
    }

    // Matches keep their recorded order and compare only at position 0: "Show" matches "ShowCursor
    // 1" and "ShowImageCursor 0" but not "CursorImage 2x2 hot 1 0". A call that matches several
    // prefixes is pushed once per match.
    static std::vector<std::string> Take(std::vector<std::string>& calls, std::initializer_list<const char*> prefixes)
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
        {
            for (const char* p : prefixes)
            {
                if (c.rfind(p, 0) == 0) out.push_back(c);
            }
        }
        // Every call is dropped, matched or not, so unmatched calls never show up in the next
        // query.
        calls.clear();
        return out;
    }

    void Frame()
    {
        // ASSERT inside this helper returns only from Frame, so a failed BeginScene marks the test
        // failed while the test's remaining lines still run.
        ASSERT_TRUE(this->gfx->BeginScene());
        this->gfx->EndScene();
        // Tests that read /sys/var statistics read them after a present like this one.
        this->gfx->PresentScene();
    }

    /// the floats of a shared value, empty when the shared effect lacks it
    std::vector<float> Shared(const char* name)
    {
        auto* shared = static_cast<nD3D9Shader*>(this->gfx->GetSharedShader());
        const nFxValue* v = shared ? shared->GetValue(name) : nullptr;
        // The floats are returned by value as a copy, so a snapshot taken before a change keeps
        // its old contents for comparison afterwards.
        return v ? v->floats : std::vector<float>();
    }

    // Templated so the caller gets its own pointer type back; a resource must go through Keep only
    // once, or TearDown releases it twice.
    template <class T> T* Keep(T* r)
    {
        this->resources.push_back(r);
        return r;
    }

    /// a loaded empty 1x1 texture of the name (its one count the caller's)
    nTexture2* NewSmallTexture(const char* name)
    {
        // CreateEmpty with a 1x1 A8R8G8B8 format needs no file; a failed Load is only an EXPECT,
        // so the texture is returned either way.
        nTexture2* t = this->gfx->NewTexture(name);
        t->SetUsage(nTexture2::CreateEmpty);
        t->SetType(nTexture2::TEXTURE_2D);
        t->SetFormat(nTexture2::A8R8G8B8);
        t->SetWidth(1);
        t->SetHeight(1);
        EXPECT_TRUE(t->Load());
        return t;
    }

    /// a loaded effect whose one sampler reads DiffMap0, kept until the test ends
    nShader2* NewSampledEffect(const char* name)
    {
        // The file is named after the effect, so effects with different names never share a file
        // in the test's folder.
        const std::string path = this->dir + "/" + name + ".fx";
        WriteWholeFile(path, R"(texture DiffMap0;
sampler2D S = sampler_state { Texture = <DiffMap0>; };
vertex vs { void main() { gl_Position = nPosition; } }
fragment ps { void main() { nFragColor = texture(S, vec2(0.0)); } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; } }
)");
        // Unlike NewSmallTexture, this kept reference is the fixture's, and TearDown releases it.
        nShader2* fx = Keep(this->gfx->NewShader(name));
        fx->SetFilename(path.c_str());
        EXPECT_TRUE(fx->Load());
        return fx;
    }

    // Made by ks->New at /sys/servers/gfx in SetUp.
    nD3D9Server* gfx = nullptr;
    // Owned by the server after SetDevice; the fixture only reads its call log and sets its caps
    // and refused formats.
    nNullDevice* dev = nullptr;
    // Owned by the server once handed over; the window services test sets it to null after
    // replacing the device.
    RecordingWindowServices* window = nullptr;
    std::string dir;
    // Released once each in TearDown.
    std::vector<nResource*> resources;
};

//--- gamma ------------------------------------------------------------------------------------

TEST_F(ServicesTest, RestoreGammaSendsTheIdentityRamp)
{
    // The identity ramp maps entry i to i*256: entry 255 gives 65280 and entry 1 gives 256.
    this->gfx->RestoreGamma();
    EXPECT_EQ(this->window->gammaRamp[0][255], 65280);
    EXPECT_EQ(this->window->gammaRamp[2][1], 256);
}

TEST_F(ServicesTest, DefaultGammaIsNearlyTheIdentity)
{
    // The default settings keep every green entry within 1 of i*256, which allows a rounding step
    // in AdjustGamma's ramp.
    this->gfx->AdjustGamma();
    for (int i = 0; i < 256; i++)
    {
        EXPECT_NEAR(this->window->gammaRamp[1][i], i * 256, 1.0) << i;
    }
}

TEST_F(ServicesTest, GammaOfZeroNegativeOrNaNIsClampedBeforeConversion)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every value, including a tiny 1e-30 and both infinities, must still give a ramp that never
    // decreases from one entry to the next.
    for (float g : {0.0f, -1.0f, nan, -INFINITY, 1e-30f, INFINITY})
    {
        SCOPED_TRACE(g);
        this->gfx->SetGamma(g);
        unsigned short ramp[256];
        this->gfx->ComputeGammaRamp(ramp);
        for (int i = 1; i < 256; i++) EXPECT_GE(ramp[i], ramp[i - 1]) << i;
    }
    // a NaN brightness gives entries of 0, never a wrapped conversion
    this->gfx->SetGamma(1.0f);
    // Gamma is reset to 1 so that only the brightness is unusual in this check.
    this->gfx->SetBrightness(nan);
    unsigned short ramp[256];
    this->gfx->ComputeGammaRamp(ramp);
    EXPECT_EQ(ramp[128], 0);
}

TEST_F(ServicesTest, ARefusedRampIsOnlyReported)
{
    // The recording window services report failure for the next ramp; the only sign the test looks
    // for is the message in log.text.
    this->window->gammaResult = false;
    // Cleared so that an earlier message cannot satisfy the find below.
    this->log.text.clear();
    this->gfx->AdjustGamma();
    EXPECT_NE(this->log.text.find("gamma ramp could not be set"), std::string::npos);
}

//--- where the window services come from ------------------------------------------------------

TEST_F(ServicesTest, TheWindowsOwnServicesServeUnlessTheDeviceCameWithStandIns)
{
    // With the window services given to SetDevice alongside the device, the server serves the
    // recording ones.
    EXPECT_EQ(this->gfx->GetWindowServices(), this->window);
    this->gfx->AdjustGamma();
    // One AdjustGamma sends exactly one GammaRamp call.
    EXPECT_EQ(this->WindowCalls({"GammaRamp"}).size(), 1u);

    // a device given alone drops the stand-ins: the window's own services
    // on SDL's dummy driver, which refuses gamma and knows its one display
    this->gfx->CloseDisplay();
    // The recording services went to the server with the old device, so the fixture stops using
    // its pointer; TearDown never reads it.
    this->window = nullptr;
    auto dev = std::make_unique<nNullDevice>();
    this->dev = dev.get();
    this->gfx->SetDevice(std::move(dev));
    // Even before the display opens, the server already points at the window handler's own
    // services.
    EXPECT_EQ(this->gfx->GetWindowServices(), this->gfx->GetWindowHandler().GetWindowServices());
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_NE(this->gfx->GetWindowServices(), nullptr);
    this->log.text.clear();
    this->gfx->AdjustGamma();
    EXPECT_NE(this->log.text.find("gamma ramp could not be set"), std::string::npos);
    // The dummy driver's one display shows up as adapter0, and its description names the driver.
    this->gfx->CreateDisplayModeEnvVars();
    auto* description = static_cast<nEnv*>(this->ks->Lookup("/sys/share/display/adapter0/description"));
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description->GetS(), "OpenGL on dummy");
}

//--- cursor -----------------------------------------------------------------------------------

TEST_F(ServicesTest, TheScriptsCursorLoadsAndShowsByVisibility)
{
    const unsigned char px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    // Written as a 2x2 RGBA PNG with a row stride of 8 bytes (2 pixels of 4 channels), so the
    // loaded cursor pixels can be compared byte for byte with px.
    ASSERT_TRUE(stbi_write_png((this->dir + "/arrow.png").c_str(), 2, 2, 4, px, 8));
    // The script command takes the file and a hot spot, here x 1 and y 0, which comes back as "hot
    // 1 0".
    this->Tcl("/sys/servers/gfx.setmousecursor " + this->dir + "/arrow.png 1 0");
    this->Tcl("/sys/servers/gfx.setcursorvisibility custom");
    // The cursor image and the visibility reach the window services only when a frame runs.
    this->Frame();
    const std::vector<std::string> custom = this->WindowCalls({"CursorImage", "Show"});
    ASSERT_FALSE(custom.empty());
    EXPECT_EQ(custom[0], "CursorImage 2x2 hot 1 0");
    // All 16 bytes reach the window services unchanged from the file.
    EXPECT_EQ(std::vector<unsigned char>(px, px + 16), this->window->cursorPixels);
    // Order matters: the image cursor is switched on, and ShowCursor 1 comes last.
    EXPECT_EQ(custom.back(), "ShowCursor 1");
    EXPECT_NE(std::find(custom.begin(), custom.end(), "ShowImageCursor 1"), custom.end());

    this->Tcl("/sys/servers/gfx.setcursorvisibility system");
    this->Frame();
    const std::vector<std::string> system = this->WindowCalls({"Show"});
    // Switching to the system cursor turns the image cursor off and keeps the cursor shown.
    EXPECT_EQ(system, (std::vector<std::string>{"ShowImageCursor 0", "ShowCursor 1"}));

    this->Tcl("/sys/servers/gfx.setcursorvisibility none");
    this->Frame();
    EXPECT_EQ(this->WindowCalls({"Show"}), (std::vector<std::string>{"ShowImageCursor 0", "ShowCursor 0"}));
    // nothing changes without a change
    this->Frame();
    // A frame with no visibility or cursor change sends no Show or CursorImage call at all.
    EXPECT_TRUE(this->WindowCalls({"Show", "CursorImage"}).empty());
}

TEST_F(ServicesTest, TheMouseEnteringTheWindowKeepsTheCursorItsVisibilityAsksFor)
{
    const unsigned char px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    ASSERT_TRUE(stbi_write_png((this->dir + "/arrow.png").c_str(), 2, 2, 4, px, 8));
    this->Tcl("/sys/servers/gfx.setmousecursor " + this->dir + "/arrow.png 1 0");
    // Each visibility is paired with the single ShowCursor call expected after the pointer enters
    // the window.
    const struct
    {
        const char* visibility;
        const char* shown;
    } cases[] = {{"custom", "ShowCursor 1"}, {"system", "ShowCursor 1"}, {"none", "ShowCursor 0"}};
    for (const auto& c : cases)
    {
        this->Tcl(std::string("/sys/servers/gfx.setcursorvisibility ") + c.visibility);
        this->Frame();
        // The calls caused by the visibility change are cleared, so only the calls caused by the
        // enter event remain.
        this->window->calls.clear();
        SDL_Event enter = {};
        enter.type = SDL_WINDOWEVENT;
        enter.window.event = SDL_WINDOWEVENT_ENTER;
        // The event carries the handler's window handle as its window id, so it is taken as meant
        // for this window.
        enter.window.windowID = static_cast<Uint32>(this->gfx->GetWindowHandler().GetHwnd());
        ASSERT_EQ(SDL_PushEvent(&enter), 1) << SDL_GetError();
        // Trigger processes the pushed SDL event.
        this->gfx->Trigger();
        EXPECT_EQ(this->WindowCalls({"Show"}), (std::vector<std::string>{c.shown})) << c.visibility;
    }
}

TEST_F(ServicesTest, ACursorFileThatDoesNotLoadIsReported)
{
    // missing.png is never written, so the load fails at the next frame.
    this->Tcl("/sys/servers/gfx.setmousecursor " + this->dir + "/missing.png 0 0");
    this->log.text.clear();
    this->Frame();
    EXPECT_NE(this->log.text.find("could not load the mouse cursor"), std::string::npos);
    // Nothing is sent to the window services for a cursor that failed to load.
    EXPECT_TRUE(this->WindowCalls({"CursorImage"}).empty());
}

TEST_F(ServicesTest, ACursorFileThatIsNoImageIsReportedOnceAndThePreviousImageStays)
{
    const unsigned char px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    ASSERT_TRUE(stbi_write_png((this->dir + "/arrow.png").c_str(), 2, 2, 4, px, 8));
    {
        // A file with a PNG name but text content.
        std::ofstream text(this->dir + "/notes.png");
        text << "not a picture\n";
    }
    this->Tcl("/sys/servers/gfx.setmousecursor " + this->dir + "/arrow.png 0 0");
    this->Tcl("/sys/servers/gfx.setcursorvisibility custom");
    this->Frame();
    // The good image is loaded and sent exactly once.
    ASSERT_EQ(this->WindowCalls({"CursorImage"}).size(), 1u);

    this->log.text.clear();
    // Three frames follow the bad file: the one that tries it, one that changes the visibility,
    // and one with no change. Across all three the message must appear only once.
    this->Tcl("/sys/servers/gfx.setmousecursor " + this->dir + "/notes.png 0 0");
    this->Frame();
    this->Tcl("/sys/servers/gfx.setcursorvisibility none");
    this->Frame();
    this->Frame();
    // the image is not replaced, the visibility still follows the script
    EXPECT_EQ(this->WindowCalls({"CursorImage", "Show"}), (std::vector<std::string>{"ShowImageCursor 1", "ShowCursor 1",
                                                                               "ShowImageCursor 0", "ShowCursor 0"}));
    // The pixels sent earlier are still the last ones the window services received.
    EXPECT_EQ(this->window->cursorPixels, std::vector<unsigned char>(px, px + 16));
    const std::string line = "could not load the mouse cursor '" + this->dir + "/notes.png'";
    const size_t first = this->log.text.find(line);
    EXPECT_NE(first, std::string::npos) << this->log.text;
    EXPECT_EQ(this->log.text.find(line, first + 1), std::string::npos) << this->log.text;
    EXPECT_NE(this->log.text.find("notes.png': it is no image"), std::string::npos) << this->log.text;
    // The failed load leaves the server's cursor unloaded, even though the window services keep
    // the old image.
    EXPECT_FALSE(this->gfx->GetMouseCursor().IsLoaded());

    // a cursor set anew is tried anew
    this->Tcl("/sys/servers/gfx.setmousecursor " + this->dir + "/arrow.png 1 1");
    this->Frame();
    // The new hot spot 1 1 shows that the image was loaded again after the failure.
    EXPECT_EQ(this->WindowCalls({"CursorImage"}), (std::vector<std::string>{"CursorImage 2x2 hot 1 1"}));
}

//--- display modes, statistics, screenshots ------------------------------------------------------

TEST_F(ServicesTest, TheDisplayModeTreeIsMadeOnce)
{
    // Read by the checks below as high byte for the major version and low byte for the minor:
    // 0x0101 gives 1 and 1, and 0x0204 gives 2 and 4.
    this->dev->caps.vertexShaderVersion = 0x0101;
    this->dev->caps.pixelShaderVersion = 0x0204;
    this->gfx->CreateDisplayModeEnvVars();
    // mode2's width of 1024 comes from the recording services' mode list.
    auto* w = static_cast<nEnv*>(this->ks->Lookup("/sys/share/display/adapter0/modes/mode2/width"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetI(), 1024);
    auto* name = static_cast<nEnv*>(this->ks->Lookup("/sys/share/display/adapter0/deviceName"));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetS(), "null");
    // A missing node reads as -1, so a missing cap fails the comparison instead of crashing.
    const auto capI = [this](const char* name) {
        auto* e = static_cast<nEnv*>(this->ks->Lookup((std::string("/sys/share/display/adapter0/caps/") + name).c_str()));
        return e ? e->GetI() : -1;
    };
    EXPECT_EQ(capI("vertexShader/majorVerNum"), 1);
    EXPECT_EQ(capI("vertexShader/minorVerNum"), 1);
    EXPECT_EQ(capI("pixelShader/majorVerNum"), 2);
    EXPECT_EQ(capI("pixelShader/minorVerNum"), 4);
    // A mode added after the tree exists is not picked up: the second call leaves the tree as
    // first made, so no mode3 appears.
    this->window->modes.push_back({1920, 1080, 60});
    this->gfx->CreateDisplayModeEnvVars();
    EXPECT_EQ(this->ks->Lookup("/sys/share/display/adapter0/modes/mode3"), nullptr);
}

TEST_F(ServicesTest, TwoPresentsAtOneTimeReportAMillionFramesASecond)
{
    nTimeServer* time = nTimeServer::Instance();
    // With time stopped, both presents share one timestamp and the interval between them is zero;
    // the server must report 1000000 instead of dividing by zero.
    time->StopTime();
    this->Frame();
    this->Frame();
    auto* fps = static_cast<nEnv*>(this->ks->Lookup("/sys/var/gfxFPS"));
    ASSERT_NE(fps, nullptr);
    EXPECT_FLOAT_EQ(fps->GetF(), 1000000.0f);
    // These statistics must exist after a present, whatever their values.
    for (const char* name : {"gfxTexTrashing", "gfxTexTotalBytes", "gfxNumTextureChanges"})
    {
        EXPECT_NE(this->ks->Lookup((std::string("/sys/var/") + name).c_str()), nullptr) << name;
    }
}

TEST_F(ServicesTest, ATgaScreenshotIsWrittenAndUnknownExtensionsSaveABitmap)
{
    ASSERT_TRUE(this->gfx->BeginScene());
    // Cleared to red so that the presented frame has content.
    this->gfx->Clear(nGfxServer2::ColorBuffer, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    this->gfx->EndScene();
    this->gfx->PresentScene();
    EXPECT_TRUE(this->gfx->Screenshot((this->dir + "/s.tga").c_str()));
    const std::string tga = ReadWholeFile(this->dir + "/s.tga");
    ASSERT_GT(tga.size(), 18u);
    // Offset 12 of the 18-byte TGA header is the low byte of the width, which is 64 for the 64x48
    // display.
    EXPECT_EQ(tga[12], 64);  // width, little endian
    this->log.text.clear();
    // An unknown extension still succeeds: the file is written as a bitmap, whose files start with
    // "BM", and a log line says so.
    EXPECT_TRUE(this->gfx->Screenshot((this->dir + "/s.what").c_str()));
    EXPECT_EQ(ReadWholeFile(this->dir + "/s.what").substr(0, 2), "BM");
    EXPECT_NE(this->log.text.find("Unknown extension -- saving as bitmap."), std::string::npos);
    // A folder that does not exist makes the save fail, and the failure is logged.
    EXPECT_FALSE(this->gfx->Screenshot((this->dir + "/no/such/dir/s.png").c_str()));
    EXPECT_NE(this->log.text.find("Failed to save file"), std::string::npos);
}

// a screenshot's name that is another name of a file elsewhere (a hard link planted in a folder
// others may write): the screenshot takes the name, the other file keeps its content
TEST_F(ServicesTest, AScreenshotOverAHardLinkLeavesTheLinkedFileAlone)
{
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(nGfxServer2::ColorBuffer, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    this->gfx->EndScene();
    this->gfx->PresentScene();
    const std::string victim = this->dir + "/victim";
    // This content must survive the screenshot.
    std::ofstream(victim) << "the player's own file";
    // s.bmp becomes a second name for the same file.
    std::filesystem::create_hard_link(victim, this->dir + "/s.bmp");
    // The screenshot is taken under the linked name and must succeed.
    EXPECT_TRUE(this->gfx->Screenshot((this->dir + "/s.bmp").c_str())) << this->log.text;
    EXPECT_EQ(ReadWholeFile(victim), "the player's own file");
    EXPECT_EQ(ReadWholeFile(this->dir + "/s.bmp").substr(0, 2), "BM");
    // A link count of 1 shows that s.bmp no longer names the victim file.
    EXPECT_EQ(std::filesystem::hard_link_count(victim), 1u);
}

//--- viewport and clear -------------------------------------------------------------------------

TEST_F(ServicesTest, TheViewportReachesTheDeviceInWholePixels)
{
    // Fractions are cut toward zero: x 1.5 gives 1 and width 30.9 gives 30.
    this->gfx->SetViewport(nViewport(1.5f, 2.0f, 30.9f, 40.0f, 0.0f, 1.0f));
    EXPECT_EQ(this->Calls({"Viewport"}), (std::vector<std::string>{"Viewport 1 2 30 40"}));
    // NaN, infinity and a value too large for an int all reach the device as 0.
    this->gfx->SetViewport(nViewport(std::nanf(""), 0.0f, INFINITY, 1e30f, 0.0f, 1.0f));
    EXPECT_EQ(this->Calls({"Viewport"}), (std::vector<std::string>{"Viewport 0 0 0 0"}));
}

TEST_F(ServicesTest, AClearOfAllBuffersSparesTheStencilOfADepthFormatWithoutOne)
{
    // Refusing both stencil formats makes the next open fall back to D24X8, a depth format with no
    // stencil.
    this->gfx->CloseDisplay();
    this->dev->RefuseFormat(nGfxFormat::D24S8);
    this->dev->RefuseFormat(nGfxFormat::D24X4S4);
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_EQ(this->gfx->GetPresentParams().depthStencilFormat, nGfxFormat::D24X8);
    this->dev->calls.clear();
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    this->gfx->EndScene();
    // The Clear recorded for all buffers leaves out the stencil, because the format has none.
    EXPECT_EQ(this->Calls({"Clear"}), (std::vector<std::string>{"Clear 3"}));
}

//--- shared values ------------------------------------------------------------------------------

TEST_F(ServicesTest, TransformsAndTheFirstLightReachTheSharedValues)
{
    // Without a shared shader, Shared would return empty vectors and the comparisons below would
    // prove nothing.
    ASSERT_NE(this->gfx->GetSharedShader(), nullptr);
    matrix44 view;
    view.set_pos_component(vector3(1.0f, 2.0f, 3.0f));
    // Snapshots taken before any transform is set, so the test can show later that only the
    // related values change.
    const std::vector<float> lightPosBefore = this->Shared("LightPos");
    const std::vector<float> tex0Before = this->Shared("TextureTransform0");
    this->gfx->SetTransform(nGfxServer2::View, view);
    std::vector<float> eye = this->Shared("EyePos");
    ASSERT_GE(eye.size(), 3u);
    // the eye sits at the translation of the inverse view
    EXPECT_FLOAT_EQ(eye[0], -1.0f);
    EXPECT_FLOAT_EQ(eye[2], -3.0f);
    // Setting the view must not rewrite the light position.
    EXPECT_EQ(this->Shared("LightPos"), lightPosBefore);

    matrix44 t1;
    // A uniform scale of 2 shows up as 2 in the first float of TextureTransform1, while
    // TextureTransform0 stays as it was.
    t1.scale(vector3(2.0f, 2.0f, 2.0f));
    this->gfx->SetTransform(nGfxServer2::Texture1, t1);
    EXPECT_FLOAT_EQ(this->Shared("TextureTransform1")[0], 2.0f);
    EXPECT_EQ(this->Shared("TextureTransform0"), tex0Before);

    ASSERT_TRUE(this->gfx->BeginScene());
    nLight first, second;
    first.diffuse = vector4(0.25f, 0.5f, 0.75f, 1.0f);
    second.diffuse = vector4(1.0f, 0.0f, 0.0f, 1.0f);
    // AddLight returns the number of lights so far: 1, then 2.
    EXPECT_EQ(this->gfx->AddLight(first), 1);
    EXPECT_EQ(this->gfx->AddLight(second), 2);
    // LightDiffuse holds the first light's colour; the second light's red does not replace it.
    EXPECT_EQ(this->Shared("LightDiffuse"), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    this->gfx->EndScene();
}

//--- instance streams -------------------------------------------------------------------------

TEST_F(ServicesTest, AnInstanceDeclarationGivesStrideAndOffsets)
{
    nInstanceStream* s = Keep(this->gfx->NewInstanceStream("inst"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetNumInstances(), 0);  // not loaded: no division by a zero stride
    nInstanceStream::Declaration decl;
    // A Float4 and a Matrix44 take 4 + 16 = 20 floats, so the stride is 20 and the second
    // component starts at float 4.
    decl.Append(nInstanceStream::Component(nShaderState::Float4, nShaderState::MatDiffuse));
    decl.Append(nInstanceStream::Component(nShaderState::Matrix44, nShaderState::Model));
    s->SetDeclaration(decl);
    ASSERT_TRUE(s->Load());
    EXPECT_EQ(s->GetStride(), 20);
    EXPECT_EQ(s->GetDeclaration()[0].offset, 0);
    EXPECT_EQ(s->GetDeclaration()[1].offset, 4);
    s->Lock(nInstanceStream::Write);
    // 100 floats at a stride of 20 make 5 instances.
    for (int i = 0; i < 100; i++) s->WriteFloat((float)i);
    s->Unlock();
    EXPECT_EQ(s->GetNumInstances(), 5);
    // the allocated floats, each counted once in bytes
    EXPECT_GE(s->GetByteSize(), 400);
    // 100 floats of 4 bytes give at least 400 bytes; the upper bound leaves room for spare
    // allocation but not for counting each float four times.
    EXPECT_LT(s->GetByteSize(), 400 * 4);
    // Read combined with Append trips the assertion that Append is not among the flags.
    EXPECT_ASSERT_DEATH(s->Lock(nInstanceStream::Read | nInstanceStream::Append), "0 == (flags & Append)");
    s->Unload();
    // Unloading resets both the instance count and the byte size to 0.
    EXPECT_EQ(s->GetNumInstances(), 0);
    EXPECT_EQ(s->GetByteSize(), 0);
}

TEST_F(ServicesTest, AnInstancedDrawReplaysEveryInstanceAsOneDrawCall)
{
    const std::string path = this->dir + "/flat.fx";
    WriteWholeFile(path, R"(float4 MatDiffuse = {1,1,1,1};
vertex vs { void main() { gl_Position = nPosition; } }
fragment ps { void main() { nFragColor = MatDiffuse; } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; } }
)");
    nShader2* fx = Keep(this->gfx->NewShader("flat"));
    fx->SetFilename(path.c_str());
    ASSERT_TRUE(fx->Load());
    nInstanceStream* s = Keep(this->gfx->NewInstanceStream("inst"));
    nInstanceStream::Declaration decl;
    // Only MatDiffuse is per instance, so each instance is a single Float4.
    decl.Append(nInstanceStream::Component(nShaderState::Float4, nShaderState::MatDiffuse));
    s->SetDeclaration(decl);
    ASSERT_TRUE(s->Load());
    s->Lock(nInstanceStream::Write);
    // Three instances, whose first floats are 0, 1 and 2.
    for (int i = 0; i < 3; i++) s->WriteFloat4({(float)i, 0.0f, 0.0f, 1.0f});
    s->Unlock();

    nDynamicMesh dm;
    // An indexed dynamic mesh with positions only.
    ASSERT_TRUE(dm.Initialize(nGfxServer2::TriangleList, nMesh2::Coord, 0, true));
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->SetShader(fx);
    fx->Begin(false);
    fx->BeginPass(0);
    float* v;
    ushort* ix;
    int mv, mi;
    // BeginIndexed hands out the vertex and index buffers; only the three indices are written
    // here.
    dm.BeginIndexed(v, ix, mv, mi);
    for (int i = 0; i < 3; i++) ix[i] = (ushort)i;
    // The stream is set just around EndIndexed, so only that draw is replayed per instance;
    // clearing it afterwards keeps later draws plain.
    this->gfx->SetInstanceStream(s);
    dm.EndIndexed(3, 3);
    this->gfx->SetInstanceStream(nullptr);
    fx->EndPass();
    fx->End();
    this->gfx->EndScene();
    this->gfx->PresentScene();
    // One device draw per instance: 3 in all.
    EXPECT_EQ(this->Calls({"DrawIndexed"}).size(), 3u);
    // The statistics count the instanced draw as one call with 3 primitives, one triangle for each
    // of the 3 instances.
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/sys/var/gfxNumDrawCalls"))->GetI(), 1);
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/sys/var/gfxNumPrimitives"))->GetI(), 3);
    // After the replay the effect holds the last instance's value, whose first float is 2.
    EXPECT_FLOAT_EQ(static_cast<nD3D9Shader*>(fx)->GetValue("MatDiffuse")->floats[0], 2.0f);
}

//--- mesh arrays --------------------------------------------------------------------------------

TEST_F(ServicesTest, AMeshArrayDeclaresEveryStreamAndUnloadsOnANewFile)
{
    TestMesh m;
    m.components = nMesh2::Coord | nMesh2::Uv0;
    m.vertexWidth = 5;
    // A Coord|Uv0 vertex takes 3 + 2 = 5 floats, so these 15 floats are three vertices forming one
    // triangle.
    m.vertices = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.indices = {0, 1, 2};
    m.groups = {{0, 3, 0, 1, 0, 0}};
    const std::string a = this->dir + "/a.n3d2";
    const std::string b = this->dir + "/b.n3d2";
    WriteWholeFile(a, m.N3d2());
    WriteWholeFile(b, m.N3d2());
    // a.n3d2 becomes stream 0 and b.n3d2 stream 1.
    auto* arr = static_cast<nD3D9MeshArray*>(Keep(this->gfx->NewMeshArray("arr")));
    ASSERT_NE(arr, nullptr);
    arr->SetFilename(0, a.c_str());
    arr->SetFilename(1, b.c_str());
    ASSERT_TRUE(arr->Load());
    ASSERT_TRUE(arr->GetVertexDeclaration().IsValid());
    std::vector<std::string> positions;
    for (const nD3D9MeshArray::Element& e : arr->GetElements())
    {
        // Each element is written as stream:component:usageIndex@byteOffset; Uv0's offset of 12 is
        // the 3 floats of Coord times 4 bytes.
        positions.push_back(std::to_string(e.stream) + ":" + std::to_string(e.component) + ":" +
                            std::to_string(e.usageIndex) + "@" + std::to_string(e.offset));
    }
    // coord in both streams (usage 0 and 1), uv0 only in stream 0
    EXPECT_EQ(positions, (std::vector<std::string>{"0:1:0@0", "0:4:0@12", "1:1:1@0"}));

    ASSERT_TRUE(this->gfx->BeginScene());
    // The array is bound in place of a single mesh, and one indexed draw over the three vertices
    // must reach the device once.
    this->gfx->SetMeshArray(arr);
    EXPECT_EQ(this->gfx->GetMeshArray(), arr);
    this->gfx->SetIndexRange(0, 3);
    this->gfx->SetVertexRange(0, 3);
    this->gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    EXPECT_EQ(this->Calls({"DrawIndexed"}).size(), 1u);
    this->gfx->EndScene();

    // a new file name unloads at once (and unbinds), so the next load reads it
    arr->SetFilename(1, a.c_str());
    EXPECT_FALSE(arr->IsLoaded());
    EXPECT_EQ(this->gfx->GetMeshArray(), nullptr);
    ASSERT_TRUE(arr->Load());
    // Stream 1 now holds the new name, a.n3d2.
    EXPECT_STREQ(arr->GetMeshAt(1)->GetFilename().Get(), a.c_str());

    // a mesh of the bound array that unloads takes the array off the server
    this->gfx->SetMeshArray(arr);
    // Unloading one mesh of the bound array is enough to unbind the whole array.
    arr->GetMeshAt(1)->Unload();
    EXPECT_EQ(this->gfx->GetMeshArray(), nullptr);
}

TEST_F(ServicesTest, AMeshArrayWithAFailingMeshIsValidAndReportsFalse)
{
    auto* arr = static_cast<nD3D9MeshArray*>(Keep(this->gfx->NewMeshArray("bad")));
    arr->SetFilename(0, (this->dir + "/missing.n3d2").c_str());
    // Load reports the missing file as false, yet the array object itself stays valid.
    EXPECT_FALSE(arr->Load());
    EXPECT_TRUE(arr->IsValid());
}

}  // namespace

namespace
{

//--- shapes --------------------------------------------------------------------------------------

TEST_F(ServicesTest, ShapesDrawOneMeshEachOnlyBetweenBeginShapesAndEndShapes)
{
    ASSERT_TRUE(this->gfx->BeginScene());
    // A fresh server has no shape mesh before BeginShapes, so DrawShape trips the validity
    // assertion.
    EXPECT_ASSERT_DEATH(this->gfx->DrawShape(nGfxServer2::Box, matrix44(), vector4(1, 0, 0, 1)),
                        "this->shapeMeshes[type].isvalid()");
    this->gfx->BeginShapes();
    // Cleared so that only the shape draws are counted.
    this->dev->calls.clear();
    // Box through Teapot is five shapes, each drawn once, which gives five DrawIndexed calls.
    for (int t = nGfxServer2::Box; t <= nGfxServer2::Teapot; t++)
    {
        this->gfx->DrawShape(nGfxServer2::ShapeType(t), matrix44(), vector4(0.0f, 1.0f, 0.0f, 0.5f));
    }
    this->gfx->EndShapes();
    EXPECT_EQ(this->Calls({"DrawIndexed"}).size(), 5u);
    // After EndShapes the meshes exist, but the inBeginShapes assertion stops the draw.
    EXPECT_ASSERT_DEATH(this->gfx->DrawShape(nGfxServer2::Box, matrix44(), vector4(1, 0, 0, 1)),
                        "this->inBeginShapes");
    this->gfx->EndScene();
}

/// the smallest and largest x, y, z of a shape mesh's vertices
struct Extents
{
    float lo[3];
    float hi[3];
};

Extents ShapeExtents(const char* name)
{
    // Starting at plus and minus 1e9 lets the first vertex replace both bounds; a missing mesh
    // returns these values, which then fail every size check.
    Extents e = {{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    auto* mesh = static_cast<nMesh2*>(nResourceServer::Instance()->FindResource(name, nResource::Mesh));
    EXPECT_NE(mesh, nullptr) << name;
    if (!mesh) return e;
    const float* v = mesh->LockVertices();
    EXPECT_NE(v, nullptr) << name;
    // The loop stops at once when the lock returned no pointer.
    for (int i = 0; v && i < mesh->GetNumVertices(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            // Vertex i starts at i*vertexWidth floats, and its first three floats are x, y and z.
            e.lo[k] = std::min(e.lo[k], v[i * mesh->GetVertexWidth() + k]);
            e.hi[k] = std::max(e.hi[k], v[i * mesh->GetVertexWidth() + k]);
        }
    }
    mesh->UnlockVertices();
    return e;
}

TEST_F(ServicesTest, TheShapesHaveTheSizesAndAxesOfTheirKinds)
{
    // An empty BeginShapes/EndShapes pair inside a scene is enough to create the shape meshes.
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->BeginShapes();
    this->gfx->EndShapes();
    this->gfx->EndScene();
    // a unit box; a cylinder of radius 1 and length 1 along z; a sphere of
    // radius 1; a torus around z whose tube (radius 1) runs on a circle of
    // radius 0.5, so it reaches 1.5 from the axis and 1 along it. Facets
    // may fall short of the round size by their sag (1.5% for 18 sides)
    struct Case
    {
        const char* name;
        float half[3];
    };
    const Case cases[] = {
        {"shape_box", {0.5f, 0.5f, 0.5f}},
        {"shape_cylinder", {1.0f, 1.0f, 0.5f}},
        {"shape_sphere", {1.0f, 1.0f, 1.0f}},
        {"shape_torus", {1.5f, 1.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        const Extents e = ShapeExtents(c.name);
        for (int k = 0; k < 3; k++)
        {
            // The tolerance scales with the size: 2% of the torus's 1.5 is 0.03, which covers the
            // 1.5% sag the comment above allows.
            EXPECT_NEAR(e.lo[k], -c.half[k], 0.02f * c.half[k]) << c.name << " axis " << k;
            EXPECT_NEAR(e.hi[k], c.half[k], 0.02f * c.half[k]) << c.name << " axis " << k;
        }
    }
    // the teapot stands upright around the origin, within the sphere's
    // size, wider from handle (-x) to spout (+x) than deep
    const Extents pot = ShapeExtents("shape_teapot");
    // On each axis the teapot crosses the origin and stays within plus or minus 1.
    for (int k = 0; k < 3; k++)
    {
        EXPECT_LT(pot.lo[k], 0.0f) << "teapot axis " << k;
        EXPECT_GT(pot.hi[k], 0.0f) << "teapot axis " << k;
        EXPECT_GE(pot.lo[k], -1.0f) << "teapot axis " << k;
        EXPECT_LE(pot.hi[k], 1.0f) << "teapot axis " << k;
    }
    // The x span must be greater than the z span.
    EXPECT_GT(pot.hi[0] - pot.lo[0], pot.hi[2] - pot.lo[2]);
    // Centred along z to within 1e-4.
    EXPECT_NEAR(pot.hi[2], -pot.lo[2], 1e-4f);
}

TEST_F(ServicesTest, ShapesMadeWhileTheBoxIsMissingAreHeldOnce)
{
    // a mesh array of the box's name in the shared pool keeps the box from being made
    Keep(this->gfx->NewMeshArray("shape_box"));
    ASSERT_TRUE(this->gfx->BeginScene());
    // Three rounds: if each round took another reference to the cylinder, its count would rise
    // above 1.
    for (int pass = 0; pass < 3; pass++)
    {
        this->gfx->BeginShapes();
        this->gfx->EndShapes();
    }
    this->gfx->EndScene();
    nResource* cylinder = nResourceServer::Instance()->FindResource("shape_cylinder", nResource::Mesh);
    ASSERT_NE(cylinder, nullptr);
    // Only one reference to the cylinder is held after all rounds.
    EXPECT_EQ(cylinder->GetRefCount(), 1);
}

//--- surfaces ------------------------------------------------------------------------------------

TEST_F(ServicesTest, ASurfaceWritesItsTextureLevelFromMemory)
{
    nTexture2* t = Keep(this->gfx->NewTexture("surf"));
    t->SetUsage(nTexture2::CreateEmpty);
    t->SetType(nTexture2::TEXTURE_2D);
    t->SetFormat(nTexture2::A8R8G8B8);
    t->SetWidth(4);
    t->SetHeight(4);
    ASSERT_TRUE(t->Load());
    nSurface* s = nullptr;
    // Texture level 0 is returned as a surface object named at /usr/surf0.
    t->GetSurfaceLevel("/usr/surf0", 0, &s);
    ASSERT_NE(s, nullptr);
    // The surface is of class nd3d9surface.
    EXPECT_TRUE(s->IsA("nd3d9surface"));
    // two rows of two pixels with a pitch of 12 bytes (4 unused at each end)
    unsigned char src[24] = {};
    // The first 8 bytes of each row hold the values 1 to 8; the rest stay zero.
    for (int i = 0; i < 8; i++) src[i] = src[12 + i] = (unsigned char)(i + 1);
    // A 2x2 block is read with a source pitch of 12 bytes.
    s->LoadFromMemory(src, nTexture2::A8R8G8B8, 2, 2, 12);
    nTexture2::LockInfo info;
    ASSERT_TRUE(t->Lock(nTexture2::ReadOnly, 0, info));
    const auto* px = static_cast<const unsigned char*>(info.surfPointer);
    EXPECT_EQ(px[0], 1);
    EXPECT_EQ(px[7], 8);
    // Row 1 starts at surfPitch; the first byte of its second pixel is 5.
    EXPECT_EQ(px[info.surfPitch + 4], 5);
    EXPECT_EQ(px[8], 0);  // the third pixel of row 0 was not written
    t->Unlock(0);

    int pitch = 0;
    void* pixels = nullptr;
    s->Lock(pitch, pixels);
    // Four pixels of 4 bytes give a pitch of 16.
    EXPECT_EQ(pitch, 16);
    // Byte 15 is the last byte of row 0; it is written through the surface lock and read back
    // through the texture lock.
    static_cast<unsigned char*>(pixels)[15] = 99;
    s->Unlock();
    ASSERT_TRUE(t->Lock(nTexture2::ReadOnly, 0, info));
    EXPECT_EQ(static_cast<const unsigned char*>(info.surfPointer)[15], 99);
    t->Unlock(0);

    // A DXT1 source fails the conversion and trips SUCCEEDED(hr).
    EXPECT_ASSERT_DEATH(s->LoadFromMemory(src, nTexture2::DXT1, 2, 2, 12), "SUCCEEDED(hr)");
    s->Release();
}

TEST_F(ServicesTest, ASurfaceConvertsPixelsOfAnotherFormat)
{
    // one pixel of a colour in the source format, and the bytes the
    // destination holds afterwards (little-endian words)
    const float f4[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    const float f1 = 0.5f;
    const unsigned short r5g6b5 = 0xF81F;   // magenta
    const unsigned short a4 = 0x8F00;       // half alpha, red
    const unsigned int argb = 0x80FF0000u;  // half alpha, red
    const unsigned char a8 = 0x40;
    // A8R8G8B8 is read back little-endian as B, G, R, A. For example, A4R4G4B4 0x8F00 has alpha 8
    // and red F, and each 4-bit value is repeated to give 0x88 and 0xFF. Going the other way,
    // 0x80FF0000 becomes R5G6B5 0xF800 (bytes 00 F8), and becomes A1R5G5B5 0xFC00 because its
    // alpha of 0x80 sets the top bit.
    const struct
    {
        nTexture2::Format dst;
        nTexture2::Format src;
        const void* pixel;
        std::vector<unsigned char> expected;
    } cases[] = {
        {nTexture2::A8R8G8B8, nTexture2::R5G6B5, &r5g6b5, {0xFF, 0x00, 0xFF, 0xFF}},
        {nTexture2::A8R8G8B8, nTexture2::A4R4G4B4, &a4, {0x00, 0x00, 0xFF, 0x88}},
        {nTexture2::A8R8G8B8, nTexture2::A8, &a8, {0x00, 0x00, 0x00, 0x40}},
        {nTexture2::A8R8G8B8, nTexture2::A32B32G32R32F, f4, {0x00, 0x80, 0xFF, 0x40}},
        {nTexture2::X8R8G8B8, nTexture2::R32F, &f1, {0xFF, 0xFF, 0x80, 0xFF}},
        {nTexture2::R5G6B5, nTexture2::A8R8G8B8, &argb, {0x00, 0xF8}},
        {nTexture2::A1R5G5B5, nTexture2::A8R8G8B8, &argb, {0x00, 0xFC}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(n);
        // Each case gets its own texture name so that no two cases share a resource.
        nTexture2* t = Keep(this->gfx->NewTexture(("conv" + std::to_string(n++)).c_str()));
        t->SetUsage(nTexture2::CreateEmpty);
        t->SetType(nTexture2::TEXTURE_2D);
        t->SetFormat(c.dst);
        t->SetWidth(1);
        t->SetHeight(1);
        ASSERT_TRUE(t->Load());
        nSurface* s = nullptr;
        t->GetSurfaceLevel("/usr/conv", 0, &s);
        ASSERT_NE(s, nullptr);
        // A pitch of 16 is more than the single pixel read needs, and even the 16-byte float4
        // source fits.
        s->LoadFromMemory(c.pixel, c.src, 1, 1, 16);
        s->Release();
        nTexture2::LockInfo info;
        ASSERT_TRUE(t->Lock(nTexture2::ReadOnly, 0, info));
        const auto* px = static_cast<const unsigned char*>(info.surfPointer);
        EXPECT_EQ(std::vector<unsigned char>(px, px + c.expected.size()), c.expected);
        t->Unlock(0);
    }
}

TEST_F(ServicesTest, AStageGetsItsTextureBackAfterAnEffectBoundItsSamplerToTheUnit)
{
    nTexture2* mine = Keep(this->NewSmallTexture("mine"));
    nTexture2* effects = Keep(this->NewSmallTexture("effects"));
    nShader2* fx = this->NewSampledEffect("sampled");
    // The device handle is taken before anything else binds unit 0.
    const nGfxTextureHandle mineDev = static_cast<nD3D9Texture*>(mine)->GetDeviceTexture();
    this->gfx->SetTexture(0, mine);
    EXPECT_EQ(this->dev->GetBoundTexture(0), mineDev);
    // The effect's DiffMap0 gets a different texture than the one the server set.
    fx->SetTexture(nShaderState::DiffMap0, effects);
    fx->Begin(false);
    fx->BeginPass(0);
    fx->EndPass();
    fx->End();
    EXPECT_NE(this->dev->GetBoundTexture(0), mineDev);  // the effect's sampler 0 reads unit 0
    // Setting the same texture again must reach the device, because the effect changed unit 0
    // without the server's record changing.
    this->gfx->SetTexture(0, mine);
    EXPECT_EQ(this->dev->GetBoundTexture(0), mineDev);
    // The server's record still names mine.
    EXPECT_EQ(this->gfx->GetTexture(0), mine);
}

TEST_F(ServicesTest, AnEffectWhoseTexturePoolIsDeletedDrawsWithoutTheTexture)
{
    // held by the effect's value only, as a scene node's texture is while the node draws
    nTexture2* tex = this->NewSmallTexture("pooled");
    nShader2* fx = this->NewSampledEffect("pooled");
    fx->SetTexture(nShaderState::DiffMap0, tex);
    // what "delete /sys/share/rsrc/tex" does: the pool dies with every texture in it
    nRoot* pool = nKernelServer::Instance()->Lookup("/sys/share/rsrc/tex");
    ASSERT_NE(pool, nullptr);
    // Release returning true means the pool object is gone, while fx still holds the value that
    // named the texture.
    EXPECT_TRUE(pool->Release());
    fx->Begin(false);
    fx->BeginPass(0);
    // The effect binds an empty handle instead of the deleted texture.
    EXPECT_EQ(this->dev->GetBoundTexture(0), nGfxTextureHandle());
    fx->EndPass();
    fx->End();
    // a texture made again in the pool is bound as usual
    nTexture2* again = this->NewSmallTexture("pooled");
    // The new texture, made again under the same name, replaces the stale value.
    fx->SetTexture(nShaderState::DiffMap0, again);
    fx->Begin(false);
    fx->BeginPass(0);
    EXPECT_EQ(this->dev->GetBoundTexture(0), static_cast<nD3D9Texture*>(again)->GetDeviceTexture());
    fx->EndPass();
    fx->End();
    // again is not kept, so it is released here; tex needs no release of its own.
    again->Release();
}

}  // namespace

TEST_F(ServicesTest, RenderStateChangesCountTheShaderValuesSetNotTheDeviceStates)
{
    const std::string path = this->dir + "/counted.fx";
    WriteWholeFile(path, R"(float4 MatDiffuse = {1,1,1,1};
int CullMode = 2;
vertex vs { void main() { gl_Position = nPosition; } }
fragment ps { void main() { nFragColor = MatDiffuse; } }
technique t0 { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = <CullMode>; ZWriteEnable = false;
    AlphaBlendEnable = true; } }
)");
    nShader2* fx = Keep(this->gfx->NewShader("counted"));
    fx->SetFilename(path.c_str());
    ASSERT_TRUE(fx->Load());
    // a frame that sets 'values' shader values and begins the pass 'passes' times
    const auto frame = [&](int values, int passes) {
        EXPECT_TRUE(this->gfx->BeginScene());
        for (int i = 0; i < values; i++) fx->SetVector4(nShaderState::MatDiffuse, vector4(0, 0, 0, float(i)));
        for (int i = 0; i < passes; i++)
        {
            fx->Begin(true);
            fx->BeginPass(0);
            fx->EndPass();
            fx->End();
        }
        this->gfx->EndScene();
        this->gfx->PresentScene();
        // Returns the count published after this frame's present.
        return static_cast<nEnv*>(this->ks->Lookup("/sys/var/gfxNumRenderStateChanges"))->GetI();
    };
    // A frame that sets nothing gives the baseline for the other two.
    const int base = frame(0, 0);
    // Three SetVector4 calls add exactly 3.
    EXPECT_EQ(frame(3, 0), base + 3);
    EXPECT_EQ(frame(0, 4), base) << "the pass's device states are not shader values";
}

TEST_F(ServicesTest, EveryValueGivenCountsAStateChangeDeclaredOrNotAndEachNewTextureOneTextureChange)
{
    nShader2* fx = this->NewSampledEffect("countall");
    nTexture2* a = Keep(this->NewSmallTexture("count-a"));
    nTexture2* b = Keep(this->NewSmallTexture("count-b"));
    const auto stat = [this](const char* name) {
        return static_cast<nEnv*>(this->ks->Lookup((std::string("/sys/var/") + name).c_str()))->GetI();
    };
    // a frame that runs the given shader calls and publishes its statistics
    const auto frame = [&](const std::function<void()>& calls) {
        EXPECT_TRUE(this->gfx->BeginScene());
        calls();
        this->gfx->EndScene();
        this->gfx->PresentScene();
    };
    // An empty frame gives the baseline counts.
    frame([] {});
    const int states = stat("gfxNumRenderStateChanges");
    const int textures = stat("gfxNumTextureChanges");
    // MatDiffuse is not used by the sampled effect, yet setting it must still count.
    ASSERT_FALSE(fx->IsParameterUsed(nShaderState::MatDiffuse));
    frame([&] {
        fx->SetVector4(nShaderState::MatDiffuse, vector4(1, 0, 0, 1));
        fx->SetFloat(nShaderState::Time, 2.0f);
        const float f[3] = {1, 2, 3};
        // SetFloat and SetFloatArray on the same Time parameter count as two, which makes 3
        // together with MatDiffuse.
        fx->SetFloatArray(nShaderState::Time, f, 3);
    });
    EXPECT_EQ(stat("gfxNumRenderStateChanges"), states + 3);
    EXPECT_EQ(stat("gfxNumTextureChanges"), textures);
    // the same texture again sends nothing; another one counts, drawn or not
    frame([&] {
        // a, then a again, then b: the repeat of a sends nothing, so the count grows by 2.
        fx->SetTexture(nShaderState::DiffMap0, a);
        fx->SetTexture(nShaderState::DiffMap0, a);
        fx->SetTexture(nShaderState::DiffMap0, b);
        fx->Begin(false);
        fx->BeginPass(0);
        fx->EndPass();
        fx->End();
    });
    EXPECT_EQ(stat("gfxNumTextureChanges"), textures + 2);
    // Texture changes add nothing to the render state changes.
    EXPECT_EQ(stat("gfxNumRenderStateChanges"), states);
}
