//------------------------------------------------------------------------------
//  The application's Open, Close and frame orders, state switching, the
//  clock, and a half-opened application.
//------------------------------------------------------------------------------
#include "appfixture.h"
#include "kernel/scriptcall.h"
#include "util/assertdeath.h"

#include "application/nappcamera.h"
#include "application/nexitappstate.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nfileserver2.h"
#include "kernel/nremoteserver.h"
#include "locale/nlocaleserver.h"
#include "misc/nprefserver.h"

#include <algorithm>

using Steps = std::vector<std::string>;

namespace
{

/// the frame of a state "s" with nothing failing
const Steps FullFrame = {
    "gui.SetTime",        "script.Trigger",   "gfx.Trigger",      "input.Trigger",    "gui.Trigger",
    "video.Trigger",      "s.OnFrame",        "audio.BeginScene", "audio.UpdateListener",
    "s.OnPreRender",      "scene.BeginScene", "s.OnRender3D",     "scene.RenderScene", "scene.EndScene",
    "s.OnPostRender",     "s.OnRender2D",     "scene.PresentScene", "audio.EndScene", "input.FlushEvents",
};

// Counts trace entries equal to the whole string; a step that only contains the text is not
// counted.
long Count(const std::string& entry)
{
    return std::count(Trace().begin(), Trace().end(), entry);
}

}  // namespace

// Open creates every server before running the startup script and sets the display mode and camera
// before OnGraphicsStartup. It creates input after scene and video open and before OnMapInput, and
// creates the application camera last; the expected list pins that order.
TEST_F(AppTest, OpenRunsItsStepsInOrder)
{
    this->app->SetCompanyName(nString("Acme"));
    this->app->SetAppName(nString("ordertest"));
    ASSERT_TRUE(this->app->Open());
    const Steps expected = {
        "create script", "create gfx", "create console", "create resource", "create scene", "create variable",
        "create anim", "create video", "create gui", "create audio", "create pref", "create locale",
        "script.RunScript proj:data/scripts/startup.tcl", "script.RunFunction OnStartup",
        "gfx.SetDisplayMode 640x480", "gfx.SetCamera", "script.RunFunction OnGraphicsStartup",
        "scene.Open", "video.Open", "create input", "script.RunFunction OnMapInput", "audio.Open",
        "gui.SetRootPath /gui", "gui.SetDisplaySize 640x480", "gui.Open", "gui.SetRootWindowPointer null",
        "gui.NewWindow nguiwindow visible", "gui.SetRootWindowPointer /gui/window0", "create camera",
    };
    EXPECT_EQ(Trace(), expected);
    EXPECT_TRUE(this->app->IsOpen());
    EXPECT_NE(this->app->GetAppCamera(), nullptr);
    // The company and application names set before Open reach the preference server.
    EXPECT_EQ(nPrefServer::Instance()->GetCompanyName(), nString("Acme"));
    EXPECT_EQ(nPrefServer::Instance()->GetApplicationName(), nString("ordertest"));
    EXPECT_NE(this->ks->Lookup("/theApp/appstates"), nullptr);
}

// Close deletes the camera and releases the state first, closes gui, scene, audio and video, then
// releases the servers in the order listed, ending with the script server.
TEST_F(AppTest, CloseRunsItsStepsInOrder)
{
    ASSERT_TRUE(this->app->Open());
    this->app->CreateState(nString("teststate"), nString("s"));
    // Clears what Open and CreateState traced, so only Close's steps are compared.
    Trace().clear();
    this->app->Close();
    const Steps expected = {
        "camera.delete", "release state s", "gui.Close", "scene.Close", "audio.Close", "video.Close",
        "release locale", "release pref", "release audio", "release gui", "release video", "release anim",
        "release variable", "release scene", "release console", "release input", "release gfx",
        "release resource", "release script",
    };
    EXPECT_EQ(Trace(), expected);
    EXPECT_FALSE(this->app->IsOpen());
    // After Close, the state container and the server objects are gone from the tree.
    EXPECT_EQ(this->ks->Lookup("/theApp/appstates"), nullptr);
    EXPECT_EQ(this->ks->Lookup("/sys/servers/scene"), nullptr);
}

// With no project directory set, proj: resolves to the same place as home:, both bare and with a
// path after it.
TEST_F(AppTest, OpenAssignsProjToHomeWithoutProjectDirectory)
{
    ASSERT_TRUE(this->app->Open());
    nFileServer2* fs = this->ks->GetFileServer();
    EXPECT_EQ(fs->ManglePath("proj:"), fs->ManglePath("home:"));
    EXPECT_EQ(fs->ManglePath("proj:data/x.tcl"), fs->ManglePath("home:data/x.tcl"));
}

TEST_F(AppTest, OpenAssignsProjToTheProjectDirectory)
{
    // The trailing slash is kept, so "proj:a.tcl" maps to "/tmp/someproject/a.tcl" with no
    // separator added.
    this->app->SetProjDir("/tmp/someproject/");
    ASSERT_TRUE(this->app->Open());
    EXPECT_EQ(this->ks->GetFileServer()->ManglePath("proj:a.tcl"), nString("/tmp/someproject/a.tcl"));
}

TEST_F(AppTest, OpenOpensTheLocaleTableAndCloseClosesIt)
{
    // The table comes from the XML test data; its "menu_play" entry is expected to read "PLAY".
    const std::string table = std::string(XML_TEST_DATA) + "/sample.xml";
    this->app->SetLocaleTable(nString(table.c_str()));
    ASSERT_TRUE(this->app->Open());
    nLocaleServer* locale = nLocaleServer::Instance();
    EXPECT_TRUE(locale->IsOpen());
    EXPECT_STREQ(locale->GetLocaleText("menu_play"), "PLAY");
    this->app->Close();
    // Close releases the locale server exactly once.
    EXPECT_EQ(Count("release locale"), 1);
}

TEST_F(AppTest, WithoutALocaleTableTheLocaleServerStaysClosed)
{
    ASSERT_TRUE(this->app->Open());
    EXPECT_FALSE(nLocaleServer::Instance()->IsOpen());
}

//------------------------------------------------------------------------------
//  One frame, and both ways rendering is skipped.
//------------------------------------------------------------------------------
struct FrameCase
{
    // Used as the suffix of the generated test name.
    const char* name;
    // When true, the gfx server is put into dialog box mode before the frame.
    bool dialogBox;
    // What scene.BeginScene reports for the frame, set through the fixture's knobs.
    bool beginScene;
    Steps expected;
};

class AppFrameTest : public AppTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(AppFrameTest, DoFrameRunsTheStepsInOrder)
{
    // OpenWithStates selects "s"; UpdateTimes and DoStateTransition make it the running state, so
    // DoFrame calls its hooks and the cleared trace holds only the frame.
    const FrameCase& c = GetParam();
    this->OpenWithStates({"s"});
    this->app->UpdateTimes();
    this->app->DoStateTransition();
    if (c.dialogBox) this->app->Gfx()->EnterDialogBoxMode();
    Knobs().beginScene = c.beginScene;
    Trace().clear();
    this->app->DoFrame();
    EXPECT_EQ(Trace(), c.expected);
    // Leaves dialog box mode again, so the gfx server is back in its usual mode when the test
    // ends.
    if (c.dialogBox) this->app->Gfx()->LeaveDialogBoxMode();
}

// In dialog box mode the frame runs up to audio.UpdateListener and then goes straight to
// audio.EndScene, skipping every rendering hook. When the scene does not begin, OnPreRender and
// scene.BeginScene still run, but nothing from OnRender3D to PresentScene does.
INSTANTIATE_TEST_SUITE_P(
    Frames, AppFrameTest,
    ::testing::Values(
        FrameCase{"Rendered", false, true, FullFrame},
        FrameCase{"DialogBoxMode", true, true,
                  {"gui.SetTime", "script.Trigger", "gfx.Trigger", "input.Trigger", "gui.Trigger", "video.Trigger",
                   "s.OnFrame", "audio.BeginScene", "audio.UpdateListener", "audio.EndScene", "input.FlushEvents"}},
        FrameCase{"SceneDoesNotBegin", false, false,
                  {"gui.SetTime", "script.Trigger", "gfx.Trigger", "input.Trigger", "gui.Trigger", "video.Trigger",
                   "s.OnFrame", "audio.BeginScene", "audio.UpdateListener", "s.OnPreRender", "scene.BeginScene",
                   "audio.EndScene", "input.FlushEvents"}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

//------------------------------------------------------------------------------
//  The main loop.
//------------------------------------------------------------------------------
struct QuitCase
{
    const char* name;
    // What the script server's Trigger returns during Run.
    bool scriptTrigger;
    // What the gfx server's Trigger returns; the case name calls it the window pump.
    bool gfxTrigger;
};

class AppQuitTest : public AppTest, public ::testing::WithParamInterface<QuitCase>
{
};

TEST_P(AppQuitTest, AFalseTriggerFinishesTheFrameAndEndsTheLoop)
{
    this->OpenWithStates({"s"});
    Knobs().scriptTrigger = GetParam().scriptTrigger;
    Knobs().gfxTrigger = GetParam().gfxTrigger;
    Trace().clear();
    // Any false trigger lets the current frame finish in full and then ends Run with a quit
    // request. The trace holds the state's entry, with no previous state, and exactly one frame.
    this->app->Run();
    Steps expected = {"s.OnStateEnter()"};
    expected.insert(expected.end(), FullFrame.begin(), FullFrame.end());
    EXPECT_EQ(Trace(), expected);
    EXPECT_TRUE(this->app->GetQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Quit, AppQuitTest,
                         ::testing::Values(QuitCase{"ScriptServer", false, true}, QuitCase{"WindowPump", true, false},
                                           QuitCase{"Both", false, false}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// After Run returns, the application, its state container, the running state and each server stay
// in use; Close then clears the application's own in-use mark.
TEST_F(AppTest, TheRunningApplicationsServersAndStateAreInUseUntilClose)
{
    this->OpenWithStates({"a", "b"});
    // a asks for b in its first frame and b quits in its first, so Run passes through both states.
    this->State("a")->onFrame = [this] { this->app->SetState(nString("b")); };
    this->State("b")->onFrame = [this] { this->app->SetQuitRequested(true); };
    this->app->Run();
    const char* const used[] = {"/theApp", "/theApp/appstates", "/theApp/appstates/b", "/sys/servers/gfx",
                                "/sys/servers/gui", "/sys/servers/input", "/sys/servers/audio", "/sys/servers/scene",
                                "/sys/servers/video", "/sys/servers/script", "/sys/servers/console"};
    for (const char* path : used)
    {
        nRoot* obj = this->ks->Lookup(path);
        ASSERT_NE(obj, nullptr) << path;
        EXPECT_EQ(this->ks->FindInUse(obj), obj) << path;
    }
    // the state that left runs no more frames
    EXPECT_EQ(this->ks->FindInUse(this->ks->Lookup("/theApp/appstates/a")), nullptr);
    this->app->Close();
    EXPECT_EQ(this->ks->FindInUse(this->app), nullptr);
}

// The frame that asks for the switch still completes, with exactly one a.OnRender2D. At the top of
// the next pass a leaves and b enters before anything of b's frame runs, and b renders once before
// quitting.
TEST_F(AppTest, ASwitchAskedForInAFrameHappensAtTheTopOfTheNextPass)
{
    this->OpenWithStates({"a", "b"});
    this->State("a")->onFrame = [this] { this->app->SetState(nString("b")); };
    this->State("b")->onFrame = [this] { this->app->SetQuitRequested(true); };
    Trace().clear();
    this->app->Run();
    const Steps firstPass = TraceBetween("a.OnStateEnter()", "a.OnStateLeave(b)");
    EXPECT_EQ(std::count(firstPass.begin(), firstPass.end(), "a.OnRender2D"), 1);
    EXPECT_EQ(TraceBetween("a.OnStateLeave(b)", FullFrame.front()),
              (Steps{"a.OnStateLeave(b)", "b.OnStateEnter(a)"}));
    EXPECT_EQ(Count("b.OnRender2D"), 1);
    EXPECT_EQ(this->app->GetCurrentState(), nString("b"));
}

TEST_F(AppTest, AStateSelectedWhileAStateEntersIsEnteredAtTheNextPass)
{
    this->OpenWithStates({"a", "b", "c"});
    // a selects b as it enters at program start; b selects c as it enters from a
    this->State("a")->onEnter = [this] { this->app->SetState(nString("b")); };
    this->State("b")->onEnter = [this] { this->app->SetState(nString("c")); };
    this->State("c")->onFrame = [this] { this->app->SetQuitRequested(true); };
    Trace().clear();
    this->app->Run();
    // A state that selects another while entering is still left only at the next pass, after its
    // own frame, so entries and leaves alternate one state at a time.
    const Steps switches = {"a.OnStateEnter()", "a.OnStateLeave(b)", "b.OnStateEnter(a)", "b.OnStateLeave(c)",
                            "c.OnStateEnter(b)"};
    Steps seen;
    for (const std::string& step : Trace())
    {
        if (step.find(".OnState") != std::string::npos) seen.push_back(step);
    }
    EXPECT_EQ(seen, switches);
    // each entered state ran its own frame before the switch
    EXPECT_EQ(Count("a.OnFrame"), 1);
    EXPECT_EQ(Count("b.OnFrame"), 1);
    EXPECT_EQ(this->app->GetCurrentState(), nString("c"));
}

// Selecting the running state again neither leaves nor re-enters it; frames go on and the second
// one quits.
TEST_F(AppTest, SetStateWithTheRunningStateSwitchesNothing)
{
    this->OpenWithStates({"a", "b"});
    int frames = 0;
    this->State("a")->onFrame = [&] {
        this->app->SetState(nString("a"));
        if (++frames == 2) this->app->SetQuitRequested(true);
    };
    Trace().clear();
    this->app->Run();
    EXPECT_EQ(Count("a.OnStateEnter()"), 1);
    EXPECT_EQ(Count("a.OnStateLeave(a)"), 0);
    EXPECT_EQ(Count("a.OnFrame"), 2);
}

// An unknown name is logged with the exact message below and the running state keeps its frames;
// the second frame quits.
TEST_F(AppTest, SetStateWithAnUnknownNameReportsAndKeepsTheState)
{
    this->OpenWithStates({"a"});
    int frames = 0;
    this->State("a")->onFrame = [&] {
        this->app->SetState(nString("nowhere"));
        if (++frames == 2) this->app->SetQuitRequested(true);
    };
    this->app->Run();
    EXPECT_NE(this->log.text.find("nApplication::SetState(): invalid app state 'nowhere'!\n"), std::string::npos);
    EXPECT_EQ(this->app->GetCurrentState(), nString("a"));
    EXPECT_EQ(Count("a.OnFrame"), 2);
}

// Only states directly under appstates count: "..", ".", a plain nroot named "plain" and path
// forms such as "a/.." and "../appstates" are all refused, and "a" keeps running.
TEST_F(AppTest, SetStateFindsOnlyStatesBelowAppStates)
{
    this->OpenWithStates({"a"});
    // An object that is not a state, placed where states live, to check that SetState refuses it.
    this->ks->New("nroot", "/theApp/appstates/plain");
    int frames = 0;
    this->State("a")->onFrame = [&] {
        for (const char* name : {"..", ".", "plain", "a/..", "../appstates"})
        {
            this->app->SetState(nString(name));
        }
        if (++frames == 2) this->app->SetQuitRequested(true);
    };
    this->app->Run();
    EXPECT_NE(this->log.text.find("invalid app state '..'!"), std::string::npos);
    EXPECT_NE(this->log.text.find("invalid app state 'plain'!"), std::string::npos);
    EXPECT_EQ(this->app->GetCurrentState(), nString("a"));
    EXPECT_EQ(Count("a.OnFrame"), 2);
}

// a's frame selects the exit state, and the next pass enters it and runs its whole frame. So
// script.Trigger is traced twice, and the trace ends with that frame's input.FlushEvents before
// Run returns.
TEST_F(AppTest, TheExitStateQuitsAfterItsFirstFrame)
{
    this->OpenWithStates({"a"});
    this->app->CreateState(nString("nexitappstate"), nString("exit"));
    this->State("a")->onFrame = [this] { this->app->SetState(nString("exit")); };
    Trace().clear();
    this->app->Run();
    EXPECT_EQ(Count("a.OnStateLeave(exit)"), 1);
    EXPECT_EQ(Count("script.Trigger"), 2);
    EXPECT_EQ(Trace().back(), "input.FlushEvents");
    EXPECT_EQ(this->app->GetCurrentState(), nString("exit"));
}

TEST_F(AppTest, AnExitStateAScriptMadeWithNewIsTiedToTheApplicationWhenSelectedAndQuits)
{
    this->OpenWithStates({"a"});
    // Made with New rather than CreateState, as a script would make it; selecting it is enough for
    // the application to quit.
    this->ks->New("nexitappstate", "/theApp/appstates/bye");
    this->State("a")->onFrame = [this] { this->app->SetState(nString("bye")); };
    this->app->Run();
    EXPECT_EQ(Count("a.OnStateLeave(bye)"), 1);
    EXPECT_EQ(this->app->GetCurrentState(), nString("bye"));
    EXPECT_TRUE(this->app->GetQuitRequested());
}

// A cut-scene state with no video to play cannot be selected. The script command fails at once,
// while the program's SetState is refused at the switch with the log line below, and a keeps
// running for both frames.
TEST_F(AppTest, ACutSceneStateWithoutItsVideoIsRefusedAndTheRunningStateStays)
{
    this->OpenWithStates({"a"});
    this->ks->New("ncutsceneappstate", "/theApp/appstates/cut");
    int frames = 0;
    this->State("a")->onFrame = [&] {
        // the script's command fails at once, the program's own selection at the switch
        ScriptCall set(this->app, "v_setstate_s");
        set.In()->SetS("cut");
        EXPECT_TRUE(set.Run().Failed());
        this->app->SetState(nString("cut"));
        if (++frames == 2) this->app->SetQuitRequested(true);
    };
    this->app->Run();
    EXPECT_NE(this->log.text.find("app state 'cut' cannot run: it has no video to play; 'a' goes on"), std::string::npos);
    EXPECT_EQ(this->app->GetCurrentState(), nString("a"));
    EXPECT_EQ(Count("a.OnFrame"), 2);
    EXPECT_EQ(Count("a.OnStateLeave(cut)"), 0);
}

// The current state stays empty through Open, until Run's first pass; FindState of an unknown name
// gives null.
TEST_F(AppTest, NoStateBeforeTheFirstPass)
{
    EXPECT_EQ(this->app->GetCurrentState(), nString());
    ASSERT_TRUE(this->app->Open());
    EXPECT_EQ(this->app->GetCurrentState(), nString());
    EXPECT_EQ(this->app->FindState(nString("x")), nullptr);
}

// The base state logs each entry and leave. The test makes both transitions by hand with
// DoStateTransition, so the log shows first entered with no previous state, first left for second,
// and second entered from first.
TEST_F(AppTest, BaseStateReportsEnteringAndLeaving)
{
    ASSERT_TRUE(this->app->Open());
    this->app->CreateState(nString("nappstate"), nString("first"));
    this->app->CreateState(nString("nappstate"), nString("second"));
    this->app->SetState(nString("first"));
    this->app->UpdateTimes();
    this->app->DoStateTransition();
    this->app->SetState(nString("second"));
    this->app->DoStateTransition();
    EXPECT_NE(this->log.text.find("nAppState::OnStateEnter() called on state first\n"
                                  "nAppState::OnStateLeave(second) called on state first\n"
                                  "nAppState::OnStateEnter(first) called on state second\n"),
              std::string::npos)
        << this->log.text;
}

//------------------------------------------------------------------------------
//  The clock.
//------------------------------------------------------------------------------
TEST_F(AppTest, AFrameWithoutTimeGetsTheSinglePrecisionFloor)
{
    // With the clock set to 5, the first UpdateTimes gives a frame time of 5. A second call with
    // the clock unchanged gives a small floor rather than zero, compared exactly because it is a
    // single-precision value widened to double.
    nTimeServer* clock = nTimeServer::Instance();
    clock->SetTime(5.0);
    this->app->UpdateTimes();
    EXPECT_DOUBLE_EQ(this->app->GetTime(), 5.0);
    EXPECT_DOUBLE_EQ(this->app->GetFrameTime(), 5.0);
    this->app->UpdateTimes();
    EXPECT_EQ(this->app->GetFrameTime(), 9.999999747378752e-05);
    EXPECT_DOUBLE_EQ(this->app->GetTime(), 5.0);
    clock->SetTime(4.0);  // a clock set back counts as no time either
    this->app->UpdateTimes();
    EXPECT_EQ(this->app->GetFrameTime(), 9.999999747378752e-05);
}

// The clock is at 10 when a is entered, so at 12.5 the state time is 2.5, and a second UpdateTimes
// with the clock unchanged keeps 2.5. Switching to b at 12.5 and moving the clock to 13 gives 0.5.
TEST_F(AppTest, StateTimeRunsFromTheLastSwitch)
{
    this->OpenWithStates({"a", "b"});
    nTimeServer* clock = nTimeServer::Instance();
    clock->SetTime(10.0);
    this->app->UpdateTimes();
    this->app->DoStateTransition();
    clock->SetTime(12.5);
    this->app->UpdateTimes();
    EXPECT_DOUBLE_EQ(this->app->GetStateTime(), 2.5);
    this->app->UpdateTimes();
    EXPECT_DOUBLE_EQ(this->app->GetStateTime(), 2.5);
    this->app->SetState(nString("b"));
    this->app->DoStateTransition();
    clock->SetTime(13.0);
    this->app->UpdateTimes();
    EXPECT_DOUBLE_EQ(this->app->GetStateTime(), 0.5);
}

//------------------------------------------------------------------------------
//  A half-opened application closes only what was opened.
//------------------------------------------------------------------------------
struct HalfOpenCase
{
    const char* name;
    // Each flag sets, through the fixture's knobs, whether that server's Open succeeds.
    bool sceneOpens;
    bool audioOpens;
    bool videoOpens;
    // The ".Close" steps expected in the trace, in order.
    Steps closes;
};

class AppHalfOpenTest : public AppTest, public ::testing::WithParamInterface<HalfOpenCase>
{
};

TEST_P(AppHalfOpenTest, CloseClosesOnlyTheServersThatOpened)
{
    const HalfOpenCase& c = GetParam();
    Knobs().sceneOpens = c.sceneOpens;
    Knobs().audioOpens = c.audioOpens;
    Knobs().videoOpens = c.videoOpens;
    // Open fails and reports the application as not open, but it undoes its own work. Only servers
    // whose Open succeeded get a Close, the script server is released once, the scene server and
    // state container are gone, and the remote server is closed.
    EXPECT_FALSE(this->app->Open());
    EXPECT_FALSE(this->app->IsOpen());
    Steps closes;
    for (const std::string& entry : Trace())
    {
        if (entry.find(".Close") != std::string::npos) closes.push_back(entry);
    }
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(Count("release script"), 1);
    EXPECT_EQ(this->ks->Lookup("/sys/servers/scene"), nullptr);
    EXPECT_EQ(this->ks->Lookup("/theApp/appstates"), nullptr);
    EXPECT_FALSE(nRemoteServer::Instance()->IsOpen());
    this->app->Close();  // a second Close is harmless
}

// Open tries scene, then video, then audio. A failing scene leaves nothing to close, a failing
// audio leaves scene and video to close, and with video failing too only the scene is closed.
INSTANTIATE_TEST_SUITE_P(
    HalfOpen, AppHalfOpenTest,
    ::testing::Values(HalfOpenCase{"SceneFails", false, true, true, {}},
                      HalfOpenCase{"AudioFails", true, false, true, {"scene.Close", "video.Close"}},
                      HalfOpenCase{"AudioAndVideoFail", true, false, false, {"scene.Close"}}),
    [](const ::testing::TestParamInfo<HalfOpenCase>& info) { return std::string(info.param.name); });

TEST_F(AppTest, AnApplicationCanOpenAgainAfterClose)
{
    // Close leaves the application able to Open again.
    ASSERT_TRUE(this->app->Open());
    this->app->Close();
    ASSERT_TRUE(this->app->Open());
    EXPECT_TRUE(this->app->IsOpen());
}

//------------------------------------------------------------------------------
//  The application camera.
//------------------------------------------------------------------------------
class MovedCamera : public nAppCamera
{
public:
    // Puts a translation into the camera's transform so that Reset has something to undo.
    MovedCamera() { this->transform.settranslation(vector3(1.0f, 2.0f, 3.0f)); }
};

TEST(AppCameraTest, ResetReturnsToTheIdentity)
{
    MovedCamera camera;
    // The translation is stored in the matrix's fourth row, so y is m[3][1].
    EXPECT_FLOAT_EQ(camera.GetTransform().m[3][1], 2.0f);
    camera.Reset();
    const matrix44 identity;
    // Compared byte for byte with a default-built matrix44, which the test name takes to be the
    // identity.
    EXPECT_EQ(0, memcmp(&camera.GetTransform(), &identity, sizeof(matrix44)));
}

//------------------------------------------------------------------------------
//  The state commands on an open application, as a script calls them.
//------------------------------------------------------------------------------
TEST_F(AppTest, ScriptCommandsSelectAndReportTheState)
{
    // Inside a's frame, the query command reports "a" and the set command selects b. b quits in
    // its first frame, after which the query reports "b".
    this->OpenWithStates({"a", "b"});
    int frames = 0;
    this->State("a")->onFrame = [&] {
        ScriptCall current(this->app, "s_getcurrentstate_v");
        EXPECT_STREQ(current.Run().Out()->GetS(), "a");
        ScriptCall set(this->app, "v_setstate_s");
        set.In()->SetS("b");
        set.Run();
    };
    this->State("b")->onFrame = [&] {
        if (++frames == 1) this->app->SetQuitRequested(true);
    };
    this->app->Run();
    ScriptCall current(this->app, "s_getcurrentstate_v");
    EXPECT_STREQ(current.Run().Out()->GetS(), "b");
}

//------------------------------------------------------------------------------
//  The programming errors the application stops on.
//------------------------------------------------------------------------------
TEST_F(AppTest, RunWithoutASelectedStateFailsTheNextStateAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the remote-control listener runs
    ASSERT_TRUE(this->app->Open());
    // Run with no state selected stops on the assertion that a next state is set.
    EXPECT_ASSERT_DEATH(this->app->Run(), "this->nextState.isvalid()");
}

TEST_F(AppTest, ASecondStateOfTheSameNameStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    this->OpenWithStates({"a"});
    // A second state under an existing name stops on the assertion that the name is not yet among
    // the states.
    EXPECT_ASSERT_DEATH(this->app->CreateState(nString("teststate"), nString("a")),
                        "!this->refAppStates->Find(stateName.Get())");
}
