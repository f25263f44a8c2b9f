//------------------------------------------------------------------------------
//  The GUI server: windows, input dispatch, listeners, commands, tooltip,
//  the system GUI, and the brush batches it draws.
//------------------------------------------------------------------------------
#include "guifixture.h"
#include "util/assertdeath.h"
#include "gui/nguibutton.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguiresource.h"
#include "gui/nguiskin.h"
#include "gui/nguitooltip.h"
#include "gfx2/ncamera2.h"
#include "input/ninputevent.h"
#include "mathlib/matrix44.h"

namespace
{

// Windows are named windowN with a counter shared by C++ and script; each new window is parented
// to the root window, and the newest one takes focus and goes to the top.
TEST_F(GuiTest, NewWindowsAreNumberedAndTheNewestTakesTheFocus)
{
    nGuiWindow* w1 = this->gui->NewWindow("nguiwindow", true);
    nGuiWindow* w2 = this->gui->NewWindow("nguiwindow", true);
    EXPECT_STREQ(w1->GetName(), "window1");
    EXPECT_STREQ(w2->GetName(), "window2");
    EXPECT_EQ(w1->GetParent(), this->root);
    EXPECT_FALSE(w1->HasFocus());
    EXPECT_TRUE(w2->HasFocus());
    EXPECT_EQ(this->root->GetTopMostWindow(), w2);
    // Passing false makes the window hidden, and the command returns the window's full path.
    EXPECT_EQ(this->Ok("/sys/servers/gui.newwindow nguiwindow false"), "/gui/window0/window3");
    EXPECT_FALSE(static_cast<nGuiWindow*>(this->ks->Lookup("/gui/window0/window3"))->IsShown());
    // a class that is no window makes no object under the root
    this->Fails("/sys/servers/gui.newwindow nguibutton true");
    this->Fails("/sys/servers/gui.newwindow nosuchclass true");
    EXPECT_EQ(this->ks->Lookup("/gui/window0/window4"), nullptr);
    // a script's own child of the next name is left alone
    nRoot* own = static_cast<nRoot*>(this->ks->New("nroot", "/gui/window0/window4"));
    nGuiWindow* w5 = this->gui->NewWindow("nguiwindow", true);
    ASSERT_NE(w5, nullptr);
    EXPECT_STREQ(w5->GetName(), "window5");
    EXPECT_EQ(this->ks->Lookup("/gui/window0/window4"), own);
    EXPECT_EQ(this->root->GetTopMostWindow(), w5);
}

TEST_F(GuiTest, OpenBuildsTheHiddenSystemRootWindowAndCloseRemovesItWithTheSkins)
{
    // the fixture's gui was opened already: the system window exists, hidden
    nRoot* sys = this->ks->Lookup("/gui/SystemRootWindow");
    ASSERT_NE(sys, nullptr);
    EXPECT_FALSE(static_cast<nGuiWindow*>(sys)->IsShown());
    EXPECT_NE(this->ks->Lookup("/sys/share/rsrc/skins"), nullptr);
    EXPECT_EQ(this->Ok("/sys/servers/gui.getrootwindow"), "window0");
    // Close deletes both the system window and the skins node, and unsets the shader on the
    // graphics server.
    this->gui->Close();
    EXPECT_EQ(this->ks->Lookup("/gui/SystemRootWindow"), nullptr);
    EXPECT_EQ(this->ks->Lookup("/sys/share/rsrc/skins"), nullptr);
    EXPECT_EQ(this->gfx->GetShader(), nullptr);
}

TEST_F(GuiTest, AFailingOpenHookIsFatal)
{
    this->gui->Close();
    // The open hook is defined as a script proc that raises an error.
    this->Ok("proc OnGuiServerOpen {} { error boom }");
    // With the script's fail-on-error turned off, the hook's error is expected to end the process
    // in Open, with the hook's message.
    this->script->SetFailOnError(false);
    EXPECT_FATAL(this->gui->Open(), "OnGuiServerOpenFailed: boom");
}

TEST_F(GuiTest, AnEmptyRootWindowNameClearsTheRootAndStopsFramesAndDrawing)
{
    MakeSkin();
    this->root->SetDefaultBrush("b1");
    // An empty name clears the root window; after that, render issues no graphics calls and frames
    // no longer update the mouse position.
    this->Ok("/sys/servers/gui.setrootwindow {}");
    EXPECT_EQ(this->gui->GetRootWindowPointer(), nullptr);
    this->Render();
    EXPECT_TRUE(this->gfx->calls.empty());
    this->MouseMove(0.3f, 0.4f);
    this->Frame();
    EXPECT_FLOAT_EQ(this->gui->GetMousePos().x, 0.0f);
    // Names that do not resolve to a window child fail, including "..", and then the real root is
    // set back.
    this->Fails("/sys/servers/gui.setrootwindow nosuchwindow");
    this->Fails("/sys/servers/gui.setrootwindow ..");
    this->Ok("/sys/servers/gui.setrootwindow window0");
    EXPECT_EQ(this->gui->GetRootWindowPointer(), this->root);
}

TEST_F(GuiTest, OnlyEventsOfTheFirstMouseMoveTheMouse)
{
    this->MouseMove(0.25f, 0.75f);
    // Key events do not move the mouse; only the mouse-move of the default device does.
    this->Key(N_INPUT_KEY_DOWN, 20);
    this->Key(N_INPUT_KEY_CHAR, 'a');
    this->Frame();
    EXPECT_FLOAT_EQ(this->gui->GetMousePos().x, 0.25f);
    EXPECT_FLOAT_EQ(this->gui->GetMousePos().y, 0.75f);
    // The last argument gives the event a different device id, so this move is ignored and x stays
    // at 0.25.
    this->MouseMove(0.9f, 0.9f, 0x20001);
    this->Frame();
    EXPECT_FLOAT_EQ(this->gui->GetMousePos().x, 0.25f);
}

TEST_F(GuiTest, EventsOfOtherDevicesDoNotReachTheWidgets)
{
    auto* l = New<GuiListener>("nguitestlistener", "l");
    this->gui->RegisterEventListener(l);
    // Events are tagged with other device ids, so neither the listener nor the root window hears
    // them.
    this->ButtonDown(0.5f, 0.5f, 0, 0x20001);
    this->Key(N_INPUT_KEY_DOWN, 20, 0x10001);
    this->Frame();
    EXPECT_TRUE(l->heard.empty());
    this->ButtonDown(0.5f, 0.5f);
    this->Key(N_INPUT_KEY_DOWN, 20);
    this->Frame();
    // The delivery order differs by event: listeners hear a button-down before the root window,
    // but a key-down reaches the root window first.
    EXPECT_EQ(l->heard, (std::vector<std::string>{"ButtonDown l", "ButtonDown window0", "KeyDown window0", "KeyDown l"}));
}

TEST_F(GuiTest, ListenersAreKeptOnceAndDeadOnesDisappear)
{
    auto* a = New<GuiListener>("nguitestlistener", "a");
    auto* b = New<GuiListener>("nguitestlistener", "b");
    this->gui->RegisterEventListener(a);
    // Registering the same listener twice still delivers each event to it only once.
    this->gui->RegisterEventListener(a);
    this->gui->RegisterEventListener(b);
    this->Ok("/sys/servers/gui.putevent /gui/window0/b Action");
    EXPECT_EQ(a->heard, (std::vector<std::string>{"Action b"}));
    b->Release();
    // The released listener has to be dropped by the server, so the later putevent does not reach
    // it.
    this->Frame();
    this->Ok("/sys/servers/gui.putevent /gui/window0/a NoSuchEvent");
    // An unknown event name is still delivered, with an empty type before the sender's name.
    EXPECT_EQ(a->heard.back(), " a");
    this->gui->UnregisterEventListener(a);
    this->Ok("/sys/servers/gui.putevent /gui/window0/a Show");
    // After unregistering, the Show event does not reach a, so a's log keeps its two entries.
    EXPECT_EQ(a->heard.size(), 2u);
}

TEST_F(GuiTest, ServerCommandsRejectMissingAndForeignObjects)
{
    // This node is not a GUI widget, so every server command that takes a widget must reject it.
    this->ks->New("nroot", "/foreign");
    this->Fails("/sys/servers/gui.putevent :null: Action");
    this->Fails("/sys/servers/gui.putevent /foreign Action");
    this->Fails("/sys/servers/gui.runcommand /foreign {set x 1}");
    this->Fails("/sys/servers/gui.setskin /foreign");
    this->Fails("/sys/servers/gui.setdragbox /foreign");
    // The rejected setdragbox leaves the drag box unset.
    EXPECT_EQ(this->gui->GetDragBox(), nullptr);
}

TEST_F(GuiTest, ListenersRegisteredDuringDeliveryMissThatEvent)
{
    auto* a = New<GuiListener>("nguitestlistener", "a");
    auto* late = New<GuiListener>("nguitestlistener", "late");
    this->gui->RegisterEventListener(a);
    // Registering a listener while an event is being delivered takes effect only from the next
    // event.
    a->hook = [this, late](const nGuiEvent&) { this->gui->RegisterEventListener(late); };
    this->gui->PutEvent(nGuiEvent(a, nGuiEvent::Action));
    EXPECT_TRUE(late->heard.empty());
    a->hook = nullptr;
    this->gui->PutEvent(nGuiEvent(a, nGuiEvent::Show));
    EXPECT_EQ(late->heard, (std::vector<std::string>{"Show a"}));
}

TEST_F(GuiTest, AListenerMayDeleteItselfOtherListenersAndTheEmitter)
{
    auto* a = New<GuiListener>("nguitestlistener", "a");
    auto* b = New<GuiListener>("nguitestlistener", "b");
    auto* c = New<GuiListener>("nguitestlistener", "c");
    auto* button = New<nGuiWidget>("nguiwidget", "w");
    for (GuiListener* l : {a, b, c}) this->gui->RegisterEventListener(l);
    // During the Action, a deletes listener b, the emitting widget w, and itself.
    a->onEvent = "delete /gui/window0/b; delete /gui/window0/w; delete /gui/window0/a";
    button->SetCommand("set x 1");
    nRef<nGuiWidget> refButton(button);
    button->OnAction();
    EXPECT_FALSE(refButton.isvalid());
    // Listener c is still reached, but the sender is already gone by then, so it hears "null" as
    // the sender.
    EXPECT_EQ(c->heard, (std::vector<std::string>{"Action null"}));
    // This frame runs after the deletions, so it exercises the server's cleanup of dead listeners.
    this->Frame();
}

TEST_F(GuiTest, RunCommandMakesTheWidgetTheCurrentObjectAndRestoresIt)
{
    auto* w = New<nGuiWidget>("nguiwidget", "w");
    // The current object is set away from the widget first, so the restore afterwards is visible.
    this->ks->SetCwd(this->ks->GetRoot());
    // While the command runs, psel returns the widget's path, and RunCommand returns true when it
    // succeeds.
    EXPECT_TRUE(this->gui->RunCommand(w, "set ::seen [psel]"));
    EXPECT_EQ(this->Ok("set ::seen"), "/gui/window0/w");
    EXPECT_EQ(this->ks->GetCwd(), this->ks->GetRoot());
    // An empty command counts as not run, and this is the same both in C++ and through the script
    // command.
    EXPECT_FALSE(this->gui->RunCommand(w, ""));
    EXPECT_EQ(this->Ok("/sys/servers/gui.runcommand /gui/window0/w {}"), "false");
}

TEST_F(GuiTest, TheTooltipShowsFromTheSecondRequestAndGoesWhenNobodyAsks)
{
    MakeSkin();
    auto* tip = New<nGuiToolTip>("nguitooltip", "/gui/Tooltip");
    tip->SetDefaultBrush("b1");
    // The first request only primes the tooltip; it is not shown yet.
    this->gui->ShowToolTip("hello", vector4(0, 0, 0, 1));
    EXPECT_FALSE(tip->IsShown());
    this->Render();
    // The second request shows it right away.
    this->gui->ShowToolTip("hello", vector4(0, 0, 0, 1));
    EXPECT_TRUE(tip->IsShown());
    EXPECT_STREQ(tip->GetText(), "hello");
    this->Render();
    EXPECT_TRUE(tip->IsShown());
    // No request came since the previous render, so this render hides the tooltip.
    this->Render();
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(GuiTest, AMissingOrForeignTooltipIsNoTooltip)
{
    this->gui->ShowToolTip("x", vector4(0, 0, 0, 1));
    this->gui->ShowToolTip("x", vector4(0, 0, 0, 1));
    EXPECT_FALSE(this->gui->IsToolTipShown());
    // A node at the tooltip path that is not a tooltip is treated as no tooltip, and render still
    // runs.
    this->ks->New("nroot", "/gui/Tooltip");
    this->gui->ShowToolTip("x", vector4(0, 0, 0, 1));
    this->gui->ShowToolTip("x", vector4(0, 0, 0, 1));
    EXPECT_FALSE(this->gui->IsToolTipShown());
    this->Render();
}

TEST_F(GuiTest, TheSystemGuiTogglesBackToAnEmptyUserSkin)
{
    nGuiSkin* sys = this->gui->NewSkin("sys");
    this->gui->SetSystemSkin(sys);
    // The fixture sets no user skin, so the current skin starts as null.
    EXPECT_EQ(this->gui->GetSkin(), nullptr);
    this->Ok("/sys/servers/gui.togglesystemgui");
    // Toggling once switches to the system skin and the system root window; toggling again
    // restores the null user skin and the original root.
    EXPECT_EQ(this->gui->GetSkin(), sys);
    EXPECT_STREQ(this->gui->GetRootWindow(), "SystemRootWindow");
    this->Ok("/sys/servers/gui.togglesystemgui");
    EXPECT_EQ(this->gui->GetSkin(), nullptr);
    EXPECT_EQ(this->gui->GetRootWindowPointer(), this->root);
}

TEST_F(GuiTest, SkinNamesAreUniqueAndNeedAnOpenServer)
{
    // A new skin is created under /sys/share/rsrc/skins and the command returns its path.
    EXPECT_EQ(this->Ok("/sys/servers/gui.newskin s1"), "/sys/share/rsrc/skins/s1");
    // A duplicate name or an empty name fails.
    this->Fails("/sys/servers/gui.newskin s1");
    this->Fails("/sys/servers/gui.newskin {}");
    this->Ok("/sys/servers/gui.setskin /sys/share/rsrc/skins/s1");
    EXPECT_EQ(this->Ok("/sys/servers/gui.getskin"), "/sys/share/rsrc/skins/s1");
    // After Close, neither skins nor windows can be made.
    this->gui->Close();
    this->Fails("/sys/servers/gui.newskin s2");
    this->Fails("/sys/servers/gui.newwindow nguiwindow true");
}

TEST_F(GuiTest, ANewSkinAfterAScriptDeletedOrReplacedTheSkinsNodeLivesInTheNodeAtItsPath)
{
    // A skin created after the skins node was deleted makes the node again at the same path.
    this->Ok("delete /sys/share/rsrc/skins");
    EXPECT_EQ(this->Ok("/sys/servers/gui.newskin s1"), "/sys/share/rsrc/skins/s1");
    this->Ok("delete /sys/share/rsrc/skins");
    // If a script replaced the node, new skins go into the node now found at that path, and that
    // node is not replaced.
    this->Ok("new nroot /sys/share/rsrc/skins");
    nRoot* fresh = this->ks->Lookup("/sys/share/rsrc/skins");
    EXPECT_EQ(this->Ok("/sys/servers/gui.newskin s2"), "/sys/share/rsrc/skins/s2");
    this->Fails("/sys/servers/gui.newskin s2");
    EXPECT_EQ(this->ks->Lookup("/sys/share/rsrc/skins"), fresh);
}

TEST_F(GuiTest, TheGuiTransformPutsTheUnitQuadJustBeforeTheNearPlane)
{
    nCamera2 camera;
    // The transform is built from the default camera's projection and near plane.
    const matrix44 m = nGuiServer::ComputeGuiTransform(camera.GetProjection(), camera.GetNearPlane());
    EXPECT_NEAR(m.m[0][0], 0.1694f, 1e-4f);
    EXPECT_NEAR(m.m[1][1], 0.1270f, 1e-4f);
    // A zero z scale flattens the quad, and the z translation of -0.11 places it in front of the
    // camera.
    EXPECT_NEAR(m.m[2][2], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[3][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[3][1], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[3][2], -0.11f, 1e-5f);
    // For the quad's top-left corner (-0.5, 0.5): -0.5 * 0.1694 = -0.0847 and 0.5 * 0.1270 =
    // 0.0635.
    const vector3 topLeft = m.transform_coord(vector3(-0.5f, 0.5f, 0.0f));
    EXPECT_NEAR(topLeft.x, -0.0847f, 1e-4f);
    EXPECT_NEAR(topLeft.y, 0.0635f, 1e-4f);
    EXPECT_NEAR(topLeft.z, -0.11f, 1e-5f);
}

TEST_F(GuiTest, RenderDrawsThroughTheGuiEffectWithTheGuiTransformAndRestoresIt)
{
    MakeSkin();
    this->root->SetDefaultBrush("b1");
    // The model transform is saved, so it can be checked after render to see that it was put back.
    const matrix44 model = this->gfx->GetTransform(nGfxServer2::Model);
    this->Render();
    // The root's single brush draws in one begin of the GUI effect, with one draw call.
    EXPECT_EQ(this->gfx->Count("Shader shaders:gui.fx Begin 0"), 1);
    EXPECT_EQ(this->gfx->Count("DrawNS 3"), 1);
    EXPECT_TRUE(this->gfx->GetTransform(nGfxServer2::Model).isequal(model, 1e-6f));
    // The mesh is unset after drawing.
    EXPECT_EQ(this->gfx->GetMesh(), nullptr);
}

TEST_F(GuiTest, ARunOfBrushesOfOneTextureIsOneDrawCall)
{
    MakeSkin();
    // a run on texture "a", then one on "b", then "a" again
    const char* const brushes[] = {"b1", "b2", "b1", "b2", "b1", "b3", "b3", "b1"};
    int i = 0;
    for (const char* b : brushes)
    {
        auto* l = New<nGuiWidget>("nguilabel", "l" + std::to_string(i++));
        l->SetDefaultBrush(b);
        l->SetRect(rectangle(vector2(0.1f, 0.1f), vector2(0.2f, 0.2f)));
    }
    this->Render();
    ASSERT_EQ(this->gfx->batches.size(), 3u);
    // Each quad is 6 vertices of 8 floats, so five quads make 5 * 6 * 8 = 240 floats.
    EXPECT_EQ(this->gfx->batches[0].vertices.size(), 5u * 6 * 8);
    EXPECT_EQ(this->gfx->batches[1].vertices.size(), 2u * 6 * 8);
    EXPECT_EQ(this->gfx->batches[2].vertices.size(), 1u * 6 * 8);
    EXPECT_EQ(this->gfx->batches[0].texture, this->gfx->batches[2].texture);
    EXPECT_NE(this->gfx->batches[0].texture, this->gfx->batches[1].texture);
    EXPECT_EQ(this->gfx->Count("DrawNS 3"), 3);
}

TEST_F(GuiTest, ColoursWithinTheToleranceShareABatch)
{
    MakeSkin();
    struct Case
    {
        float delta;
        size_t batches;
    };
    // A green difference of 0.0005 still shares one batch, but 0.002 starts a new one.
    for (const Case& c : {Case{0.0005f, 1u}, Case{0.002f, 2u}})
    {
        auto* a = New<nGuiColorLabel>("nguicolorlabel", "a");
        auto* b = New<nGuiColorLabel>("nguicolorlabel", "b");
        a->SetColor(vector4(0.5f, 0.5f, 0.5f, 1.0f));
        b->SetColor(vector4(0.5f, 0.5f + c.delta, 0.5f, 1.0f));
        this->Render();
        EXPECT_EQ(this->gfx->batches.size(), c.batches) << c.delta;
        // A shared batch keeps the first label's colour.
        EXPECT_NEAR(this->gfx->batches[0].color.y, 0.5f, 1e-6f);
        // Both labels are released so the next case starts with two fresh labels under the same
        // names.
        a->Release();
        b->Release();
    }
}

TEST_F(GuiTest, ABrushOf16PixelsHasTheUvsOfItsTexels)
{
    MakeSkin();
    auto* l = New<nGuiWidget>("nguilabel", "l");
    l->SetDefaultBrush("b1");
    l->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.5f, 0.25f)));
    nGuiResource* res = this->gui->GetSkin()->FindBrush("b1");
    const rectangle& uv = res->GetUvRect();
    // The uv rect of this 16-pixel brush on a 256-texel texture is inset half a texel at its
    // origin, and v is flipped: y runs from 1 - 16/256 to 1 - 0.5/256.
    EXPECT_FLOAT_EQ(uv.v0.x, 0.5f / 256);
    EXPECT_FLOAT_EQ(uv.v0.y, 1.0f - 16.0f / 256);
    EXPECT_FLOAT_EQ(uv.v1.x, 16.0f / 256);
    EXPECT_FLOAT_EQ(uv.v1.y, 1.0f - 0.5f / 256);
    this->Render();
    ASSERT_EQ(this->gfx->batches.size(), 1u);
    const std::vector<float>& v = this->gfx->batches[0].vertices;
    ASSERT_EQ(v.size(), 48u);
    // vertex 0: top-left; vertex 2: bottom-right (x, y, z, normal, u, v)
    const float topLeft[] = {-0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f / 256, 0.5f / 256};
    const float bottomRight[] = {0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 1.0f, 16.0f / 256, 16.0f / 256};
    for (int k = 0; k < 8; k++)
    {
        EXPECT_FLOAT_EQ(v[k], topLeft[k]) << k;
        EXPECT_FLOAT_EQ(v[16 + k], bottomRight[k]) << k;
    }
    // Vertex 5 is the bottom-left corner, at (-0.5, 0.25).
    EXPECT_FLOAT_EQ(v[40], -0.5f);
    EXPECT_FLOAT_EQ(v[41], 0.25f);
}

TEST_F(GuiTest, ClippedQuadsCutTheirUvsAndEmptyOnesAreSkipped)
{
    MakeSkin();
    auto* l = New<nGuiWidget>("nguilabel", "l");
    l->SetDefaultBrush("b1");
    l->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.5f, 0.5f)));
    // The clip rect cuts the quad's x range 0..0.5 down to 0.25..0.5, so the left edge moves to
    // 0.25 - 0.5 = -0.25.
    this->gui->PushClipRect(rectangle(vector2(0.25f, 0.0f), vector2(1.0f, 1.0f)));
    rectangle clip;
    ASSERT_TRUE(this->gui->GetClipRect(clip));
    this->Render();
    ASSERT_EQ(this->gfx->batches.size(), 1u);
    const std::vector<float>& v = this->gfx->batches[0].vertices;
    EXPECT_FLOAT_EQ(v[0], -0.25f);
    // Half the quad's width is cut off, so u starts halfway along its texel span: 0.5/256 +
    // 15.5/256 / 2.
    EXPECT_NEAR(v[6], 0.5f / 256 + (16.0f - 0.5f) / 256 / 2, 1e-6f);
    // The new rect ends at x 0.2, entirely left of the clip, so the quad is dropped and no batch
    // is made.
    l->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(0.2f, 0.2f)));
    this->Render();
    EXPECT_TRUE(this->gfx->batches.empty());
}

TEST_F(GuiTest, RectanglesAreMovedOntoTheScreenKeepingTheirSize)
{
    struct Case
    {
        rectangle in, out;
    };
    // Each case is shifted by exactly how far it overhangs: the first moves right by 0.1, the
    // second moves by -0.1 and -0.05, the third moves down by 0.5, and the last is already on
    // screen and stays put.
    const Case cases[] = {
        {{{-0.1f, 0.2f}, {0.1f, 0.3f}}, {{0.0f, 0.2f}, {0.2f, 0.3f}}},
        {{{0.9f, 0.95f}, {1.1f, 1.05f}}, {{0.8f, 0.9f}, {1.0f, 1.0f}}},
        {{{0.2f, -0.5f}, {0.3f, -0.4f}}, {{0.2f, 0.0f}, {0.3f, 0.1f}}},
        {{{0.2f, 0.2f}, {0.3f, 0.3f}}, {{0.2f, 0.2f}, {0.3f, 0.3f}}},
    };
    for (const Case& c : cases)
    {
        rectangle r = c.in;
        nGuiServer::MoveRectToVisibleArea(r);
        EXPECT_NEAR(r.v0.x, c.out.v0.x, 1e-6f);
        EXPECT_NEAR(r.v0.y, c.out.v0.y, 1e-6f);
        EXPECT_NEAR(r.v1.x, c.out.v1.x, 1e-6f);
        EXPECT_NEAR(r.v1.y, c.out.v1.y, 1e-6f);
    }
}

TEST_F(GuiTest, ScreenSpaceBrushSizeIsTheTexelSizeOverTheDisplay)
{
    MakeSkin();
    const std::string out = this->Ok("/sys/servers/gui.computescreenspacebrushsize b1");
    float w = 0, h = 0;
    ASSERT_EQ(sscanf(out.c_str(), "%f %f", &w, &h), 2);
    // The brush spans 15.5 texels, and it is divided by the 800x600 display size.
    EXPECT_NEAR(w, 15.5f / 800, 1e-5f);
    EXPECT_NEAR(h, 15.5f / 600, 1e-5f);
    // An unknown brush fails, and so does a zero display width.
    this->Fails("/sys/servers/gui.computescreenspacebrushsize nosuchbrush");
    this->Fails("/sys/servers/gui.setdisplaysize 0 600");
}

}  // namespace
