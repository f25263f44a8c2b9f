//------------------------------------------------------------------------------
//  The match state: set-up and clean-up, scaled time, pause, slow motion,
//  the bonus clocks, restart, the sounds, the script commands and the
//  players' file.
//------------------------------------------------------------------------------
#include "matchfixture.h"

#include "audio3/nsound3.h"
#include "game/nhomelock.h"
#include "game/nplayerfile.h"
#include "game/nscriptprefserver.h"
#include "game/ntimer.h"
#include "game/ntimerserver.h"
#include "game/ngamecamera.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nfileserver2.h"
#include "kernel/nob0bytes.h"
#include "util/assertdeath.h"
#include "usertempdir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Looks the graphics server up through the current kernel instance on every call, so it always
// sees the kernel the fixture holds at that moment, including one made anew within a test.
nGfxServer2* Gfx()
{
    return static_cast<nGfxServer2*>(nKernelServer::Instance()->Lookup("/sys/servers/gfx"));
}

/// the number of sounds the audio stand-in holds
int NumSounds()
{
    int n = 0;
    // Each sound is a child of the audio server. The count walks the children from the head along
    // their successors, so it is 0 when the server has no children.
    nRoot* audio = nKernelServer::Instance()->Lookup("/sys/servers/audio");
    for (nRoot* c = audio->GetHead(); c; c = c->GetSucc()) n++;
    return n;
}

/// runs a command of the match state; false when it ended as a script error
bool RunCmd(nGame* game, const char* name, const std::function<void(nCmd*)>& fill = nullptr, nString* out = nullptr)
{
    // The command is found by its script name in the state's class, the same way a script call
    // would reach it, so these tests go through the command layer and not the C++ setters.
    nCmdProto* proto = game->GetClass()->FindCmdByName(name);
    EXPECT_NE(proto, nullptr) << name;
    // A fresh command from the prototype. The fill callback sets its input arguments before
    // Dispatch, and with no callback the command is sent with no arguments set.
    nCmd* cmd = proto->NewCmd();
    if (fill) fill(cmd);
    game->Dispatch(cmd);
    // The error flag and the output are both read before RelCmd hands the command back to its
    // prototype. Output is copied only on success, so on a script error the caller's string keeps
    // its old value.
    const bool ok = !cmd->HasError();
    if (ok && out) *out = cmd->Out()->GetS();
    proto->RelCmd(cmd);
    return ok;
}

}  // namespace

TEST_F(MatchTest, SetupBuildsTheMatch)
{
    // Enters the state with no frame run after it, so the checks below see the match exactly as
    // set-up left it: still in its start phase, at the default multiplier of 0.75.
    this->game->OnStateEnter(nString("main_menu"));
    EXPECT_NE(this->ks->Lookup("/usr/scene"), nullptr);
    EXPECT_NE(this->ks->Lookup("/usr/fx_scene"), nullptr);
    EXPECT_EQ(this->Logic()->starts, 1);
    ASSERT_TRUE(this->Logic()->player.isvalid());
    EXPECT_TRUE(this->game->IsStarting());
    EXPECT_FLOAT_EQ(this->game->GetTimeMultiplier(), 0.75f);
    EXPECT_EQ(Gfx()->GetCursorVisibility(), nGfxServer2::None);
    EXPECT_FALSE(Gfx()->GetDisplayMode().GetDialogBoxMode());
    // The recorded calls from the MapGameInput script call onward. OnGameStateEnter has to be
    // among them, which ties the state-enter script call to the set-up path.
    const auto calls = TraceBetween("script.RunFunction MapGameInput", "");
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "script.RunFunction OnGameStateEnter"), calls.end());
    // eight match sounds and a swish per glove, the ambient loop playing
    EXPECT_EQ(NumSounds(), 8 + 4);
    // The head of the audio server's children is the sound checked for playing here. Only that one
    // sound is checked.
    EXPECT_TRUE(static_cast<nSound3*>(this->ks->Lookup("/sys/servers/audio")->GetHead())->IsPlaying());
    EXPECT_EQ(GuiCalls().front(), "togglesystemgui");
}

TEST_F(MatchTest, TheStartPhaseLastsOneAndAHalfScaledSeconds)
{
    this->Enter();
    // 99 × 0.02 × 0.75 = 1.485 scaled seconds, just under the 1.5 the phase lasts, so it must
    // still be running.
    this->Frames(99, 0.02f);  // 1.485 scaled seconds
    EXPECT_TRUE(this->game->IsStarting());
    // One frame adds 0.015, bringing the total to 1.5, and a second brings it to 1.515. After
    // both, the start phase has to be over.
    this->Frame(0.02f);
    this->Frame(0.02f);
    EXPECT_FALSE(this->game->IsStarting());
}

TEST_F(MatchTest, FirstFrameAfterSetupMovesNothing)
{
    // The three lengths include a 30 second frame. Each of them, however large, must be dropped as
    // the first frame after set-up.
    for (float dt : {0.02f, 0.5f, 30.0f})
    {
        // Each round sets up a whole new match and leaves it again at the end. Without that leave,
        // the next set-up would stop on the scene that is still there (see
        // AMatchNotCleanedUpStopsTheNextSetup).
        this->game->OnStateEnter(nString("main_menu"));
        nBoxer* boxer = this->Player();
        // A move set before the first frame would show as a changed translation if that frame
        // moved anything.
        this->Player()->SetMoveDirection(vector3(2.0f, 0.0f, 0.0f));
        const vector3 before = boxer->GetTransform().gettranslation();
        this->Frame(dt);
        EXPECT_EQ(this->Logic()->counter->triggers, 0) << dt;
        EXPECT_EQ(boxer->GetTransform().gettranslation(), before) << dt;
        EXPECT_EQ(this->game->GetFrameDt(), 0.0f) << dt;
        EXPECT_TRUE(this->game->IsStarting()) << dt;
        // The second frame is the first that runs: its 0.02 gives exactly one trigger of the
        // counting object.
        this->Frame(0.02f);
        EXPECT_EQ(this->Logic()->counter->triggers, 1) << dt;
        this->game->OnStateLeave(nString("main_menu"));
    }
}

TEST_F(MatchTest, PauseStopsTimersObjectsAndEffectsButTheSceneRenders)
{
    this->Enter();
    nFX* fx = this->game->SpawnFX(nString("/usr/lib/models/hitfx"), vector3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(fx, nullptr);
    // the effects' own class is not built here: swap in a counting one
    fx->Release();
    // The counting effect is made under /usr/fx_scene by pushing that folder as the kernel's
    // working object. The pop restores the working object for the lookups that follow.
    this->ks->PushCwd(this->ks->Lookup("/usr/fx_scene"));
    CountingFX* counting = static_cast<CountingFX*>(this->ks->New("countingfx", "fxcount"));
    this->ks->PopCwd();
    CountingObject* counter = this->Logic()->counter.get();
    // One running frame before the baselines, so the counts and the timer are taken in the middle
    // of a match.
    this->Frame(0.02f);
    const int triggers = counter->triggers;
    const int fxTriggers = counting->triggers;
    // Timer 0 is read through a pointer to this local. GetTimer takes a non-const int pointer,
    // hence the const_cast.
    const int startTimer = 0;
    const float elapsed = nTimerServer::Instance()->GetTimer(const_cast<int*>(&startTimer))->GetElapsed();

    // Pausing brings back the system cursor and stops the first audio child from playing.
    this->game->SetPause(true);
    EXPECT_EQ(Gfx()->GetCursorVisibility(), nGfxServer2::System);
    EXPECT_FALSE(static_cast<nSound3*>(this->ks->Lookup("/sys/servers/audio")->GetHead())->IsPlaying());
    // Ten paused frames must change neither trigger count nor the timer's elapsed time.
    this->Frames(10, 0.02f);
    EXPECT_EQ(counter->triggers, triggers);
    EXPECT_EQ(counting->triggers, fxTriggers);
    EXPECT_EQ(nTimerServer::Instance()->GetTimer(const_cast<int*>(&startTimer))->GetElapsed(), elapsed);
    const int renders = counter->renders;
    // A render while paused still reaches both: the counter gets one more render, and the effect
    // made above gets its first.
    this->game->OnRender3D();
    EXPECT_EQ(counter->renders, renders + 1);
    EXPECT_EQ(counting->renders, 1);

    // Resuming hides the cursor again. The next frame triggers the counter and the effect once
    // each.
    this->game->SetPause(false);
    EXPECT_EQ(Gfx()->GetCursorVisibility(), nGfxServer2::None);
    this->Frame(0.02f);
    EXPECT_EQ(counter->triggers, triggers + 1);
    EXPECT_EQ(counting->triggers, fxTriggers + 1);
}

TEST_F(MatchTest, ScaledFrameTime)
{
    struct Case
    {
        float multiplier;
        int bonus;
        float expected;
    };
    // 0.02 × 0.75 = 0.015. Bonus mode 1 halves that to 0.0075. A multiplier of 1 passes the 0.02
    // through unchanged, and a multiplier of 0 freezes time.
    const Case cases[] = {
        {0.75f, 0, 0.015f},
        {0.75f, 1, 0.0075f},
        {1.0f, 0, 0.02f},
        {0.0f, 0, 0.0f},
    };
    this->Enter();
    for (const Case& c : cases)
    {
        this->game->SetTimeMultiplier(c.multiplier);
        // Every case sets its own bonus mode, with mode 0 for the others. The 100 second duration
        // keeps mode 1 alive through its single frame.
        this->game->SetBonusTime(c.bonus, 100.0f);
        this->Frame(0.02f);
        EXPECT_NEAR(this->game->GetFrameDt(), c.expected, 1e-7) << c.multiplier << " " << c.bonus;
    }
}

TEST_F(MatchTest, FinalSlowMotionStopsTimeAfterTwoThirdsOfASecond)
{
    this->Enter();
    this->game->StartFinalSlowMotion();
    EXPECT_TRUE(this->game->IsSlowMotion());
    // 39 frames of 1/60 s make 0.65 s, short of two thirds, so the multiplier is still above 0.
    this->Frames(39, 1.0f / 60.0f);
    EXPECT_GT(this->game->GetTimeMultiplier(), 0.0f);
    // The 40th frame reaches 40/60 ≈ 0.667 s. The multiplier must then be 0 within float error.
    this->Frame(1.0f / 60.0f);
    EXPECT_NEAR(this->game->GetTimeMultiplier(), 0.0f, 1e-6);
    // Sixty more frames keep it at exactly 0, and the scaled frame time is 0 as well.
    this->Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(this->game->GetTimeMultiplier(), 0.0f);
    EXPECT_EQ(this->game->GetFrameDt(), 0.0f);
}

TEST_F(MatchTest, SlowTimeBonusEndsAfterItsScaledDuration)
{
    this->Enter();
    // A multiplier of 1 keeps the scaled time equal to the frame time, apart from the bonus's
    // halving.
    this->game->SetTimeMultiplier(1.0f);
    this->game->SetBonusTime(1, 2.5f);
    // 250 × 0.02 = 5 s of frames, halved to 2.5 scaled seconds. That is the bonus's full length,
    // yet the mode is still 1 and its progress is about 1.
    this->Frames(250, 0.02f);  // 2.5 scaled seconds, halved
    EXPECT_EQ(this->game->GetBonusTimeMode(), 1);
    EXPECT_NEAR(this->game->GetSlowProgress(), 1.0f, 1e-3);
    // Two further frames pass the end, and the mode drops back to 0.
    this->Frames(2, 0.02f);
    EXPECT_EQ(this->game->GetBonusTimeMode(), 0);
}

TEST_F(MatchTest, FatalPunchBonusEndsAfterItsDuration)
{
    this->Enter();
    this->game->SetTimeMultiplier(1.0f);
    // A 0.1 s fatal punch at a multiplier of 1. Five frames of 0.02 s reach exactly 0.1 s and it
    // holds, and the sixth ends it.
    this->game->SetFatalPunch(0.1f);
    this->Frames(5, 0.02f);
    EXPECT_TRUE(this->game->IsFatalPunch());
    this->Frame(0.02f);
    EXPECT_FALSE(this->game->IsFatalPunch());
}

TEST_F(MatchTest, RestartTwiceRebuildsEverythingAndTheStartPhaseRunsAgain)
{
    this->Enter();
    this->PastStart();
    for (int round = 0; round < 2; round++)
    {
        // Weak references to the old player, scene and first sound. Each must be invalid after
        // Restart, which proves those objects were destroyed rather than reused.
        nRef<nBoxer> oldPlayer;
        oldPlayer = this->Player();
        nRef<nRoot> oldScene;
        oldScene = this->ks->Lookup("/usr/scene");
        nRef<nRoot> oldSound;
        oldSound = this->ks->Lookup("/sys/servers/audio")->GetHead();
        // A doubled multiplier, slow motion and a pause are put in place on purpose, so that
        // Restart has to undo each of them.
        this->game->SetTimeMultiplier(2.0f);
        this->game->StartFinalSlowMotion();
        this->game->SetPause(true);
        this->game->Restart();
        EXPECT_FALSE(oldPlayer.isvalid()) << round;
        EXPECT_FALSE(oldScene.isvalid()) << round;
        EXPECT_FALSE(oldSound.isvalid()) << round;
        EXPECT_EQ(NumSounds(), 12) << round;
        EXPECT_TRUE(this->Logic()->player.isvalid()) << round;
        // Enter counts one start, and each Restart adds a stop and a start. So round 0 gives 2
        // starts and 1 stop, and round 1 gives 3 and 2.
        EXPECT_EQ(this->Logic()->starts, 2 + round) << round;
        EXPECT_EQ(this->Logic()->stops, 1 + round) << round;
        EXPECT_TRUE(this->game->IsStarting()) << round;
        EXPECT_FALSE(this->game->IsPaused()) << round;
        EXPECT_FALSE(this->game->IsSlowMotion()) << round;
        EXPECT_FLOAT_EQ(this->game->GetTimeMultiplier(), 0.75f) << round;
        // the first frame of the new match is skipped again
        this->Frame(0.02f);
        EXPECT_EQ(this->Logic()->counter->triggers, 0) << round;
        this->PastStart();
        EXPECT_FALSE(this->game->IsStarting()) << round;
    }
    // back to back, with no frame between them
    this->game->Restart();
    this->game->Restart();
    // Three starts after the loop plus two back-to-back restarts make 5, and four restarts in all
    // give 4 stops. The sound count stays at 12, so no sounds were doubled.
    EXPECT_EQ(this->Logic()->starts, 5);
    EXPECT_EQ(this->Logic()->stops, 4);
    EXPECT_EQ(NumSounds(), 12);
    EXPECT_EQ(nTimerServer::Instance()->GetNumTimers(), 1 + 2);  // the start phase and the two hit timers
    EXPECT_TRUE(this->game->IsStarting());
    this->PastStart();
    // After the start phase a punch lands, so the twice-rebuilt match is fully playable.
    EXPECT_TRUE(this->Player()->Punch(this->Opponent(), 0));
}

TEST_F(MatchTest, OutsideAMatchRestartAndPauseAreIgnoredAndCleanupIsIdempotent)
{
    // Neither call makes a scene, a pause or a logic start while no match exists.
    this->game->Restart();
    this->game->SetPause(true);
    EXPECT_EQ(this->ks->Lookup("/usr/scene"), nullptr);
    EXPECT_FALSE(this->game->IsPaused());
    EXPECT_EQ(this->Logic()->starts, 0);
    this->Enter();
    // Leaving, cleaning up and leaving again must stop the match only once. Afterwards the scene
    // and the sounds are gone and the system cursor is back.
    this->game->OnStateLeave(nString("main_menu"));
    this->game->CleanupMatch();
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_EQ(this->Logic()->stops, 1);
    EXPECT_EQ(this->ks->Lookup("/usr/scene"), nullptr);
    EXPECT_EQ(NumSounds(), 0);
    EXPECT_EQ(Gfx()->GetCursorVisibility(), nGfxServer2::System);
    this->Frame(0.02f);  // no match: nothing to run
}

TEST_F(MatchTest, AMatchNotCleanedUpStopsTheNextSetup)
{
    this->Enter();
    // Set-up while a match's scene still exists stops on the assertion that names that scene
    // reference.
    EXPECT_ASSERT_DEATH(this->game->SetupMatch(), "m_refScene.isvalid() == false");
}

TEST_F(MatchTest, SoundsThatCannotBeMadeStaySilent)
{
    // With the sound folder gone, no sound objects can be made at all.
    std::filesystem::remove_all(this->dir / "sound");
    this->Enter();
    this->PastStart();
    const matrix44 m;
    // Every play call, and a pause and resume, must cope with no sounds being present. The log
    // names the sound file that could not be read.
    this->game->PlayHitSound(m);
    this->game->PlayHitFaceSound(m);
    this->game->PlayPlayerHitSound(m);
    this->game->PlayAIHitSound(m);
    this->game->PlayGong();
    this->game->PlayWon();
    this->game->PlayExcite();
    this->game->SetPause(true);
    this->game->SetPause(false);
    EXPECT_EQ(NumSounds(), 0);
    EXPECT_TRUE((this->log.text.find("sound:env.n2") != std::string::npos));
}

TEST_F(MatchTest, SoundsWhoseFilesDidNotLoadStaySilent)
{
    std::filesystem::remove(this->dir / "sound" / "data.wav");
    this->Enter();
    this->PastStart();
    // With only data.wav gone, all 12 sound objects are still made, but each of them is empty.
    EXPECT_EQ(NumSounds(), 12);  // made, but without data
    const matrix44 m;
    this->game->PlayHitSound(m);
    this->game->PlayHitFaceSound(m);
    this->game->PlayPlayerHitSound(m);
    this->game->PlayAIHitSound(m);
    this->game->PlayGong();
    this->game->PlayWon();
    this->game->PlayExcite();
    this->game->SetPause(true);
    this->game->SetPause(false);
    // A punch that lands plays its sounds too. Even so, none of the empty sounds may record a
    // start.
    ASSERT_TRUE(this->Player()->Punch(this->Opponent(), 1));
    for (nRoot* s = this->ks->Lookup("/sys/servers/audio")->GetHead(); s; s = s->GetSucc())
    {
        EXPECT_EQ(static_cast<PlayingSound*>(s)->starts, 0) << s->GetName();
    }
}

TEST_F(MatchTest, SoundPlayersPlaceAndRestartTheirSounds)
{
    this->Enter();
    matrix44 m;
    m.translate(vector3(1.0f, 2.0f, 3.0f));
    this->game->PlayHitFaceSound(m);
    // The hit-face sound is the second audio child. It takes its position from the matrix's
    // translation.
    PlayingSound* face = static_cast<PlayingSound*>(this->ks->Lookup("/sys/servers/audio")->GetHead()->GetSucc());
    EXPECT_EQ(face->GetTransform().pos_component(), vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(face->IsPlaying());
    // Playing it again while it plays restarts it, which counts a second start.
    this->game->PlayHitFaceSound(m);
    EXPECT_EQ(face->starts, 2);
    this->game->PlayGong();
    this->game->PlayExcite();
    this->game->PlayExcite();
    // The excite sound is the seventh child, counting from the head. Played twice, it counts two
    // starts, the gong between them making no difference.
    PlayingSound* excite = static_cast<PlayingSound*>(this->ks->Lookup("/sys/servers/audio")->GetHead());
    for (int i = 0; i < 6; i++) excite = static_cast<PlayingSound*>(excite->GetSucc());
    EXPECT_EQ(excite->starts, 2);
}

TEST_F(MatchTest, NewObjectAndSpawnFXNumberTheirNames)
{
    this->Enter();
    // Objects are made under /usr/scene with numbered names, so two objects of the same class
    // never share a name. A class that does not exist gives null.
    nRoot* a = this->game->NewObject(nString("ngameobject"));
    nRoot* b = this->game->NewObject(nString("ngameobject"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetParent(), this->ks->Lookup("/usr/scene"));
    EXPECT_NE(nString(a->GetName()), nString(b->GetName()));
    EXPECT_EQ(this->game->NewObject(nString("nosuchclass")), nullptr);
    nFX* fx = this->game->SpawnFX(nString("/usr/lib/models/hitfx"), vector3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(fx, nullptr);
    // The first effect of a match is named fx1 and placed at the given point.
    EXPECT_STREQ(fx->GetName(), "fx1");
    EXPECT_EQ(fx->GetTransform().gettranslation(), vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(MatchTest, TheHitEffectSpawnsOnlyWhenTheDataHasOneWithParticles)
{
    this->Enter();
    nRoot* folder = this->ks->Lookup("/usr/fx_scene");
    ASSERT_NE(folder, nullptr);
    // No /usr/lib/models/hit_fx yet, so no effect is spawned.
    this->game->SpawnHitFX(vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(folder->GetHead(), nullptr);
    this->ks->New("ntransformnode", "/usr/lib/models/hit_fx");
    this->game->SpawnHitFX(vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(folder->GetHead(), nullptr) << "a node without particles is no effect";
    // Only once hit_fx has a particle shape child does a spawn put an effect into /usr/fx_scene,
    // at the point given.
    this->ks->New("nparticleshapenode", "/usr/lib/models/hit_fx/particle");
    this->game->SpawnHitFX(vector3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(folder->GetHead(), nullptr);
    EXPECT_EQ(static_cast<nFX*>(folder->GetHead())->GetTransform().gettranslation(), vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(MatchTest, TheListenerFollowsTheCamera)
{
    this->Enter();
    this->app->GetCamera()->SetPosition(vector3(4.0f, 5.0f, 6.0f));
    // One frame is enough for the listener to take the camera's position.
    this->Frame(0.02f);
    EXPECT_EQ(this->app->GetListener().GetTransform().pos_component(), vector3(4.0f, 5.0f, 6.0f));
}

TEST_F(MatchTest, ContactRecordsBounceWithInfiniteFriction)
{
    // Read without entering a match, so the contact records are already set up by the time the
    // state is made. They bounce fully, with no rebound speed threshold and infinite friction (the
    // physics library's dInfinity).
    const dContact* c = this->game->GetContacts();
    for (int i = 0; i < nGame::NumContacts; i++)
    {
        EXPECT_EQ(c[i].surface.mode, dContactBounce);
        EXPECT_EQ(c[i].surface.mu, dInfinity);
        EXPECT_EQ(c[i].surface.bounce, 1.0);
        EXPECT_EQ(c[i].surface.bounce_vel, 0.0);
    }
}

TEST_F(MatchTest, ScriptCommandsGuardTheirArguments)
{
    struct Case
    {
        float value;
        bool ok;
        float multiplier;
    };
    // 0.5 is taken as given, and -1 is accepted but stored as 0. NaN and infinity are refused as
    // script errors and leave the previous value, which is the 0 left by the -1 case.
    const Case cases[] = {
        {0.5f, true, 0.5f}, {-1.0f, true, 0.0f}, {NAN, false, 0.0f}, {INFINITY, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunCmd(this->game, "settimemultiplier", [&](nCmd* cmd) { cmd->In()->SetF(c.value); }), c.ok) << c.value;
        EXPECT_EQ(this->game->GetTimeMultiplier(), c.multiplier) << c.value;
    }
    nString out;
    // With no player prototype set, getplayer ends as a script error, and an empty path is refused
    // as a prototype.
    EXPECT_FALSE(RunCmd(this->game, "getplayer", nullptr, &out));
    EXPECT_FALSE(RunCmd(this->game, "setplayerproto", [](nCmd* cmd) { cmd->In()->SetS(""); }));
    EXPECT_TRUE(RunCmd(this->game, "setplayerproto", [](nCmd* cmd) { cmd->In()->SetS("/usr/players/me"); }));
    EXPECT_TRUE(RunCmd(this->game, "getplayer", nullptr, &out));
    EXPECT_EQ(out, nString("/usr/players/me"));
    EXPECT_TRUE(RunCmd(this->game, "toggleeyeview"));
    EXPECT_TRUE(this->game->IsEyeView());
    // Outside a match, restart and setpause both run without error, but nothing is paused.
    EXPECT_TRUE(RunCmd(this->game, "restart"));
    EXPECT_TRUE(RunCmd(this->game, "setpause", [](nCmd* cmd) { cmd->In()->SetB(true); }));
    EXPECT_FALSE(this->game->IsPaused());  // no match
}

TEST_F(MatchTest, NameLabelsGoIntoTheGuiRootWindow)
{
    this->game->OnStateEnter(nString("main_menu"));
    ASSERT_TRUE(this->Player()->HasGuiName());
    const std::string name = std::string(this->Player()->GetName()) + "_guiname";
    // The label is made as a child of the window named matchroot and named after the player with
    // _guiname appended. The next lines check its text, its rectangle from x 0.2 to 0.4 and y 0 to
    // 0.1, its centering, its alignment and its font.
    EXPECT_EQ(this->Player()->GetGuiName()->GetParent()->GetName(), nString("matchroot"));
    nGuiTextLabel* label0 = this->Player()->GetGuiName();
    EXPECT_STREQ(label0->GetName(), name.c_str());
    EXPECT_STREQ(label0->GetText(), "Dummy");
    EXPECT_FLOAT_EQ(label0->GetRect().v0.x, 0.2f);
    EXPECT_FLOAT_EQ(label0->GetRect().v1.x, 0.4f);
    EXPECT_FLOAT_EQ(label0->GetRect().v0.y, 0.0f);
    EXPECT_FLOAT_EQ(label0->GetRect().v1.y, 0.1f);
    EXPECT_TRUE(label0->GetVCenter());
    EXPECT_EQ(label0->GetAlignment(), (int)nGuiTextLabel::Left);
    EXPECT_STREQ(label0->GetFont(), "name");
    nRef<nRoot> label;
    label = this->Player()->GetGuiName();
    this->game->OnStateLeave(nString("main_menu"));
    // Leaving the state destroys the label along with the match.
    EXPECT_FALSE(label.isvalid());
}

//--- the players' file ----------------------------------------------------------

class PlayersFileTest : public MatchTest
{
protected:
    /// "/usr/players" with one player of the score
    void MakePlayers(int score)
    {
        // Makes /usr/players/me with an integer score variable under it. The working object is
        // pushed so that the new variable lands under me.
        nRoot* me = static_cast<nRoot*>(this->ks->New("nroot", "/usr/players/me"));
        this->ks->PushCwd(me);
        static_cast<nEnv*>(this->ks->New("nenv", "score"))->SetI(score);
        this->ks->PopCwd();
    }
    /// the score the players' file holds, -1 when it does not load or lacks it
    int SavedScore()
    {
        // The players in memory are released first, so the lookup after the load sees only what
        // the file produced.
        if (nRoot* players = this->ks->Lookup("/usr/players")) players->Release();
        this->ks->PushCwd(this->ks->Lookup("/usr"));
        nObject* loaded = this->ks->LoadAs("home:players.n2", "players");
        this->ks->PopCwd();
        nEnv* score = static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"));
        // -1 stands for three cases: no load at all, no score, or a score that is not an integer.
        // The loaded tree is released again afterward, so memory holds no players once this
        // returns.
        const int value = (loaded && score && score->GetType() == nArg::Int) ? score->GetI() : -1;
        if (loaded) static_cast<nRoot*>(loaded)->Release();
        return value;
    }
    /// a new match state in place of the present one, which goes (and saves) first
    void NewState()
    {
        // Releasing the state saves the players, and the new state loads the file again. That
        // makes each call one save followed by one load.
        this->game->Release();
        this->game = static_cast<nGame*>(this->ks->New("ngame", "/usr/teststate"));
    }
    std::filesystem::path File() { return this->dir / "players.n2"; }
    /// the names in the home that begin with the players' file's name and a dot, but its ".broken"
    std::vector<std::string> NamesBesideTheFile()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(this->dir))
        {
            const std::string name = entry.path().filename().string();
            // An rfind at position 0 is a prefix test: the names that start with "players.n2.".
            if (name.rfind("players.n2.", 0) == 0 && name != "players.n2.broken") names.push_back(name);
        }
        return names;
    }
};

TEST_F(PlayersFileTest, SavedInBinaryWhenTheStateGoesAndReloadedInANewProcess)
{
    this->MakePlayers(42);
    this->Enter();
    // Closing the application writes the file.
    this->app->Close();
    ASSERT_TRUE(std::filesystem::exists(this->File()));
    std::ifstream in(this->File(), std::ios::binary);
    std::string head(2, '\0');
    // The first two bytes must not be "# ", which rules out the text format.
    in.read(head.data(), 2);
    EXPECT_NE(head, std::string("# "));  // not the text format
    EXPECT_EQ(this->SavedScore(), 42);
    const std::string home = this->dir.string() + "/";
    EXPECT_EXIT(
        {
            // a new process: a new kernel and application read the file at start
            RouteStdoutToStderr();
            this->ks.reset();
            ResetStandIns();
            std::unique_ptr<nKernelServer> fresh = NewGameKernel(nmatchtest_package);
            nFileServer2::Instance()->SetAssign("home", home.c_str());
            static_cast<nApp*>(fresh->New("matchgameapp", "/theApp"))->Open();
            nEnv* score = static_cast<nEnv*>(fresh->Lookup("/usr/players/me/score"));
            _exit((score && score->GetType() == nArg::Int && score->GetI() == 42) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayersFileTest, WrittenAfterTheMatchIsCleanedUp)
{
    this->MakePlayers(1);
    this->Enter();
    // The progress object is made inside the match. The 99 found in the file after Close, instead
    // of the 1 set before, shows that the save came after the match's clean-up.
    ASSERT_NE(this->game->NewObject(nString("progressobject")), nullptr);
    this->app->Close();
    EXPECT_EQ(this->SavedScore(), 99);
}

TEST_F(PlayersFileTest, NoPlayersNoFile)
{
    // Closing with no players in memory writes no file at all.
    this->app->Close();
    EXPECT_FALSE(std::filesystem::exists(this->File()));
}

TEST_F(PlayersFileTest, BadFilesGiveNoScoreOfTheWrongTypeAndTheGoodFileStillLoads)
{
    this->MakePlayers(5);
    this->NewState();
    std::string good;
    {
        std::ifstream in(this->File(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 8u);
    // The cases are an empty file, text garbage, the good file cut in half, its first 5 bytes, and
    // 64 bytes of 0xff.
    const std::string cases[] = {"", "garbage that is no script\n", good.substr(0, good.size() / 2),
                                 good.substr(0, 5), std::string(64, '\xff')};
    for (const std::string& bytes : cases)
    {
        if (nRoot* players = this->ks->Lookup("/usr/players")) players->Release();
        {
            std::ofstream out(this->File(), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        this->NewState();
        nRoot* players = this->ks->Lookup("/usr/players");
        nEnv* score = static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"));
        // A broken file may leave no players or no score, but never a score of the wrong type.
        EXPECT_TRUE(players == nullptr || score == nullptr || score->GetType() == nArg::Int) << bytes.size();
    }
    // the good file still loads
    if (nRoot* players = this->ks->Lookup("/usr/players")) players->Release();
    // The temporary stream is flushed and closed at the end of this statement, before NewState
    // reads the file.
    std::ofstream(this->File(), std::ios::binary | std::ios::trunc) << good;
    this->NewState();
    EXPECT_NE(this->ks->Lookup("/usr/players/me/score"), nullptr);
    this->game->Release();
}

TEST_F(PlayersFileTest, ProgressIsWrittenWhenAMatchEndsAndLeavesNoTemporaryFile)
{
    this->MakePlayers(1);
    this->Enter();
    ASSERT_NE(this->game->NewObject(nString("progressobject")), nullptr);
    // a kill after the match must not lose it: no Close, no state released
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_EQ(this->SavedScore(), 99);
    // The save leaves no temporary file of its own beside the players' file.
    EXPECT_EQ(this->NamesBesideTheFile(), std::vector<std::string>{});
}

TEST_F(PlayersFileTest, AnUnreadableFileIsKeptAsideAndThePlayerIsTold)
{
    // The last case is a script that names a class which does not exist.
    const std::string cases[] = {"", "garbage that is no script\n", std::string(64, '\xff'), "new nfloat2int x\n"};
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        std::filesystem::remove(this->dir / "players.n2.broken");
        if (nRoot* players = this->ks->Lookup("/usr/players")) players->Release();
        std::ofstream(this->File(), std::ios::binary | std::ios::trunc) << bytes;
        this->NewState();
        // Each unreadable file leaves no players in memory. Its exact bytes are moved to
        // players.n2.broken, and the save notice names that copy.
        EXPECT_EQ(this->ks->Lookup("/usr/players"), nullptr);
        std::ifstream kept(this->dir / "players.n2.broken", std::ios::binary);
        ASSERT_TRUE(kept.good());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
        EXPECT_NE(std::string(this->game->GetSaveNotice().Get()).find("players.n2.broken"), std::string::npos);
        // the next save replaces the file, the copy stays
        this->MakePlayers(3);
        this->NewState();
        EXPECT_TRUE(std::filesystem::exists(this->dir / "players.n2.broken"));
        // The next save writes a fresh file holding score 3 and clears the notice, while the copy
        // aside is kept.
        EXPECT_EQ(this->SavedScore(), 3);
        EXPECT_STREQ(this->game->GetSaveNotice().Get(), "");
    }
}

/// the whole content of a file, empty when it cannot be read
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// the inode of what is at the path (not following a link), 0 when nothing is
ino_t InodeOf(const std::filesystem::path& path)
{
    // lstat does not follow a link, so for a link this is the link's own inode. A missing path
    // gives 0.
    struct stat st;
    return (lstat(path.c_str(), &st) == 0) ? st.st_ino : 0;
}

TEST_F(PlayersFileTest, AValueTheGameRefusesCostsOnlyItselfNotTheProgress)
{
    this->MakePlayers(7);
    this->NewState();
    std::string bytes = FileBytes(this->File());
    // a later version's text where this one keeps a number, right after the score
    const std::string setScore = nob0::SetI(7);
    // The bytes that set the score to 7 are searched for, and a command setting a string is
    // inserted right after them.
    const size_t at = bytes.find(setScore);
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at + setScore.size(), nob0::Cmd(N_FOURCC('S', 'E', 'T', 'S'), nob0::Str("seven")));
    if (nRoot* players = this->ks->Lookup("/usr/players")) players->Release();
    std::ofstream(this->File(), std::ios::binary | std::ios::trunc) << bytes;
    this->NewState();
    nEnv* score = static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"));
    ASSERT_NE(score, nullptr);
    // Only the refused command is lost. The score stays 7, the file is not set aside, no notice is
    // given, and the log names the command.
    EXPECT_EQ(score->GetI(), 7);
    EXPECT_FALSE(std::filesystem::exists(this->dir / "players.n2.broken"));
    EXPECT_STREQ(this->game->GetSaveNotice().Get(), "");
    EXPECT_NE(this->log.text.find("obj '/usr/players/me/score' of class 'nenv' doesn't accept cmd 'sets'"),
              std::string::npos);
}

TEST_F(PlayersFileTest, AnUnreadableFileIsRenamedAsideWhateverStandsAtEitherName)
{
    this->MakePlayers(8);
    this->NewState();
    const std::string good = FileBytes(this->File());
    ASSERT_FALSE(good.empty());
    const std::filesystem::path broken = this->dir / "players.n2.broken";
    const std::filesystem::path victim = this->dir / "victim";
    struct Case
    {
        const char* what;
        std::function<void()> make;  // the players' file and what is at the aside name
    };
    const Case cases[] = {
        {"garbage, the aside name a link to another file",
         [&] {
             std::ofstream(this->File(), std::ios::binary) << "garbage";
             std::filesystem::create_symlink(victim, broken);
         }},
        {"garbage, a FIFO at the aside name",
         [&] {
             std::ofstream(this->File(), std::ios::binary) << "garbage";
             ASSERT_EQ(mkfifo(broken.c_str(), 0600), 0);
         }},
        {"3 MB of garbage: larger than any file the game writes",
         [&] { std::ofstream(this->File(), std::ios::binary) << std::string(3 << 20, 'x'); }},
        {"a good file with a sparse 1 GB tail",
         [&] {
             std::ofstream(this->File(), std::ios::binary) << good;
             // 1ull << 30 is 1 GiB. The file is extended to that size after the good bytes, which
             // makes it sparse.
             std::filesystem::resize_file(this->File(), 1ull << 30);
         }},
        {"a FIFO as the players' file", [&] { ASSERT_EQ(mkfifo(this->File().c_str(), 0600), 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts with neither name present and with the victim file restored.
        std::filesystem::remove(broken);
        std::filesystem::remove(this->File());
        std::ofstream(victim, std::ios::binary) << "the user's own file";
        if (nRoot* players = this->ks->Lookup("/usr/players")) players->Release();
        c.make();
        // The inode is taken before the load. It has to reappear at the aside name, which proves
        // the file was renamed and not copied.
        const ino_t original = InodeOf(this->File());
        this->NewState();
        EXPECT_EQ(this->ks->Lookup("/usr/players"), nullptr);
        // the very file, renamed: no copy, no space needed, nothing followed
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(this->File())));
        EXPECT_EQ(InodeOf(broken), original);
        // The link planted at the aside name must not have been followed, so the victim's content
        // is untouched.
        EXPECT_EQ(FileBytes(victim), "the user's own file");
        EXPECT_NE(std::string(this->game->GetSaveNotice().Get()).find(broken.string()), std::string::npos)
            << this->game->GetSaveNotice().Get();
        // the next save makes a new file; the one aside stays
        this->MakePlayers(3);
        this->NewState();
        EXPECT_EQ(this->SavedScore(), 3);
        // The save after that makes a new file, and the file set aside keeps its inode.
        EXPECT_EQ(InodeOf(broken), original);
    }
}

TEST_F(PlayersFileTest, AnUnreadableFileThatCannotBeSetAsideIsNeverSavedOver)
{
    // a directory that is not empty takes no file's name
    std::filesystem::create_directories(this->dir / "players.n2.broken" / "full");
    std::ofstream(this->File(), std::ios::binary) << "garbage";
    this->NewState();
    const std::string notice = this->game->GetSaveNotice().Get();
    // The rename onto a non-empty directory fails. The notice then says that the file was not kept
    // aside and that progress will not be saved.
    EXPECT_NE(notice.find("not kept as " + (this->dir / "players.n2.broken").string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("Progress is not saved."), std::string::npos) << notice;
    this->MakePlayers(5);
    this->NewState();
    // The save that follows leaves the unreadable file exactly as it was.
    EXPECT_EQ(FileBytes(this->File()), "garbage");
    EXPECT_NE(this->log.text.find("the players are not saved"), std::string::npos);
}

/*
 * LoadAsUserWhoCannotWrite --
 *     Runs in a child process, on a read-only home: for root, whom
 *     permissions do not stop, as another user. Makes a new match state
 *     and writes its notice to standard error.
 *     Results: 0, or 2 when no user could be taken.
 */
int LoadAsUserWhoCannotWrite(const std::function<void()>& newState)
{
    RouteStdoutToStderr();
    // Root ignores permission bits, so it switches to user id 65534. If that switch fails, the
    // function returns 2 and the test's expected code of 0 fails.
    if (geteuid() == 0 && setuid(65534) != 0) return 2;
    newState();
    // The notice goes to standard error, where EXPECT_EXIT matches it against the expected text.
    fprintf(stderr, "notice: %s\n", nGame::Instance()->GetSaveNotice().Get());
    return 0;
}

TEST_F(PlayersFileTest, WhenProgressCannotBeSavedTheMenuSaysWhy)
{
    this->MakePlayers(4);
    this->NewState();
    // a read-only home
    const std::string readOnly = "notice: Progress cannot be saved: " + this->File().string() + ": Permission denied";
    // A home that cannot be written makes the save at NewState fail with "Permission denied".
    chmod(this->dir.c_str(), 0555);
    EXPECT_EXIT(exit(LoadAsUserWhoCannotWrite([this] { this->NewState(); })), ::testing::ExitedWithCode(0), readOnly);
    // Write access is restored before the next steps and the fixture's clean-up.
    chmod(this->dir.c_str(), 0700);
    // the players' file a directory
    std::filesystem::remove(this->File());
    // A directory with a child stands at the file's name, so the notice reports "Is a directory".
    std::filesystem::create_directories(this->File() / "x");
    this->NewState();
    EXPECT_STREQ(this->game->GetSaveNotice().Get(),
                 ("Progress cannot be saved: " + this->File().string() + ": Is a directory").c_str());
    // a save that fails at the end of a match says so when the menu comes back
    std::filesystem::remove_all(this->File());
    this->NewState();
    this->MakePlayers(6);
    this->Enter();
    EXPECT_STREQ(this->game->GetSaveNotice().Get(), "");
    std::filesystem::remove(this->File());
    // The directory is put in place only after the match has started. The save when the state is
    // left then fails, and the notice reports it.
    std::filesystem::create_directories(this->File() / "x");
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_NE(std::string(this->game->GetSaveNotice().Get()).find("Progress cannot be saved: " + this->File().string()),
              std::string::npos)
        << this->game->GetSaveNotice().Get();
}

TEST_F(PlayersFileTest, ADirectoryFifoOrLinkAtATemporaryNameNeitherStopsNorMisdirectsTheSave)
{
    const std::filesystem::path victim = this->dir / "victim";
    std::ofstream(victim, std::ios::binary) << "the user's own file";
    // the names a save once used, and names like those it uses now
    const std::string endings[] = {".saving", ".tmp", ".XXXXXX", ".aaaaaa"};
    int score = 10;
    for (const std::string& ending : endings)
    {
        // For each of the 4 endings there is a directory with a child, a FIFO and a link to the
        // victim, which makes 12 planted names.
        const std::filesystem::path dirAt = this->dir / ("players.n2" + ending);
        const std::filesystem::path fifoAt = this->dir / ("players.n2" + ending + "f");
        const std::filesystem::path linkAt = this->dir / ("players.n2" + ending + "l");
        std::filesystem::create_directories(dirAt / "x");
        ASSERT_EQ(mkfifo(fifoAt.c_str(), 0600), 0);
        std::filesystem::create_symlink(victim, linkAt);
    }
    // Two rounds, with scores 10 and 11, so that a second save also runs with the planted names in
    // place.
    for (int round = 0; round < 2; round++, score++)
    {
        SCOPED_TRACE(score);
        this->MakePlayers(score);
        this->NewState();  // saves at once, with no reader on the FIFOs
        EXPECT_STREQ(this->game->GetSaveNotice().Get(), "");
        EXPECT_EQ(this->SavedScore(), score);
        EXPECT_EQ(FileBytes(victim), "the user's own file");
        // what was planted is left as it was, and the save leaves nothing of its own beside
        EXPECT_EQ(this->NamesBesideTheFile().size(), 3 * std::size(endings));
    }
}

TEST_F(PlayersFileTest, ASavedPlayerWithUnusableValuesIsMendedFromTheLibraryPlayer)
{
    // The library player holds the defaults, and its values also set the types and ranges that the
    // checks go by.
    nRoot* library = this->Proto("player");
    this->Var(library, "score")->SetI(0);
    this->Var(library, "next-enemy")->SetI(0);
    this->Var(library, "name")->SetS("Rookie");
    this->Var(library, "health")->SetF(1000.0f);
    this->Var(library, "accuracy")->SetF(0.75f);
    this->MakePlayers(5);  // a score, no name, no statistics, no model
    nRoot* me = this->ks->Lookup("/usr/players/me");
    // next-enemy set as a float is the wrong type and becomes the library's integer 0. A health of
    // -4 is out of range and becomes 1000. The accuracy of 0.5 is kept, and the missing name
    // becomes "Rookie".
    this->Var(me, "next-enemy")->SetF(2.0f);  // wrong type
    this->Var(me, "health")->SetF(-4.0f);     // out of range
    this->Var(me, "accuracy")->SetF(0.5f);    // good, stays
    this->NewState();                          // saves, then loads and mends
    auto env = [this](const char* key) { return static_cast<nEnv*>(this->ks->Lookup((std::string("/usr/players/me/") + key).c_str())); };
    ASSERT_NE(env("score"), nullptr);
    EXPECT_EQ(env("score")->GetI(), 5);
    ASSERT_EQ(env("next-enemy")->GetType(), nArg::Int);
    EXPECT_EQ(env("next-enemy")->GetI(), 0);
    EXPECT_STREQ(env("name")->GetS(), "Rookie");
    EXPECT_FLOAT_EQ(env("health")->GetF(), 1000.0f);
    EXPECT_FLOAT_EQ(env("accuracy")->GetF(), 0.5f);
    // The missing model is filled in with the object at /usr/lib/models/body.
    EXPECT_EQ(env("model")->GetO(), this->ks->Lookup("/usr/lib/models/body"));
    EXPECT_NE(this->log.text.find("'next-enemy' holds another type in 1 saved player;"), std::string::npos)
        << this->log.text;
    EXPECT_NE(this->log.text.find("'health' is out of its range in 1 saved player;"), std::string::npos);
}

TEST_F(PlayersFileTest, ManyPlayersMendedCostOneLineForEachKindOfMend)
{
    nRoot* library = this->Proto("player");
    this->Var(library, "score")->SetI(0);
    this->Var(library, "health")->SetF(1000.0f);
    this->Var(library, "geom")->SetS("sphere");
    for (int i = 0; i < 12; i++)
    {
        nRoot* p = static_cast<nRoot*>(this->ks->New("nroot", ("/usr/players/p" + std::to_string(i)).c_str()));
        this->ks->PushCwd(p);
        // The odd players get a geom: i%4==1 gives 1, 5, 9 and i%4==3 gives 3, 7, 11. By the log
        // below, all 6 count as outside the game's meshes, and the 6 even players lack it.
        if (i % 2) static_cast<nEnv*>(this->ks->New("nenv", "geom"))->SetS(i % 4 == 1 ? "../../x.n3d2" : "home:x.n3d2");
        this->ks->PopCwd();
    }
    this->log.text.clear();
    // 12 players × 4 mends (score, health, geom missing or outside, model) = 48.
    EXPECT_EQ(nPlayerFile::MendAll(), 12 * 4);
    const std::string& log = this->log.text;
    EXPECT_NE(log.find("'score' is missing in 12 saved players;"), std::string::npos) << log;
    EXPECT_NE(log.find("'health' is missing in 12 saved players;"), std::string::npos) << log;
    EXPECT_NE(log.find("'geom' is missing in 6 saved players;"), std::string::npos) << log;
    EXPECT_NE(log.find("'geom' names a file outside the game's meshes in 6 saved players;"), std::string::npos) << log;
    EXPECT_NE(log.find("'model' is missing in 12 saved players;"), std::string::npos) << log;
    // Five lines for the five kinds of mend, not one line per player.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << log;
    EXPECT_STREQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/p1/geom"))->GetS(), "sphere");
}

TEST_F(PlayersFileTest, PlayersBeyondWhatTheNextStartReadsAreLeftOutTheCurrentOneFirst)
{
    // a player of a few hundred values, so that only a few fit a file
    auto makePlayer = [this](const std::string& name, int score) {
        nRoot* p = static_cast<nRoot*>(this->ks->New("nroot", ("/usr/players/" + name).c_str()));
        this->ks->PushCwd(p);
        static_cast<nEnv*>(this->ks->New("nenv", "score"))->SetI(score);
        // 301 values per player, so the file's limit holds only some of the 6 players.
        for (int i = 0; i < 300; i++) static_cast<nEnv*>(this->ks->New("nenv", ("v" + std::to_string(i)).c_str()))->SetI(i);
        this->ks->PopCwd();
    };
    for (int i = 0; i < 5; i++) makePlayer("a" + std::to_string(i), i);
    makePlayer("me", 42);
    this->game->SetPlayerProto(nString("/usr/players/me"));
    this->log.text.clear();
    // The save still succeeds, and the log says that not all of the players fit.
    ASSERT_TRUE(nPlayerFile::Save());
    EXPECT_NE(this->log.text.find("all 6 players do not fit a file the next start reads"), std::string::npos)
        << this->log.text;
    // every player stays in memory, in the file only what the next start reads: the current one first
    int inMemory = 0;
    for (nRoot* p = this->ks->Lookup("/usr/players")->GetHead(); p; p = p->GetSucc()) inMemory++;
    EXPECT_EQ(inMemory, 6);
    this->ks->Lookup("/usr/players")->Release();
    this->ks->PushCwd(this->ks->Lookup("/usr"));
    nRoot* saved = static_cast<nRoot*>(this->ks->LoadAs("home:players.n2", "players"));
    this->ks->PopCwd();
    ASSERT_NE(saved, nullptr);
    int inFile = 0;
    for (nRoot* p = saved->GetHead(); p; p = p->GetSucc()) inFile++;
    // Three fit. The current player comes first, followed by the others in memory order, starting
    // with a0.
    EXPECT_EQ(inFile, 3);
    EXPECT_STREQ(saved->GetHead()->GetName(), "me");
    EXPECT_STREQ(saved->GetHead()->GetSucc()->GetName(), "a0");
}

// a symbolic link at the lock's name (planted, or copied with the folder) would have the lock
// fail, and with it the check for a second copy: the game puts a lock file of its own there
TEST_F(PlayersFileTest, ALinkAtTheLockFilesNameIsReplacedAndASecondCopyIsStillNoticed)
{
    this->MakePlayers(42);
    this->NewState();
    this->app->Close();
    this->app->Release();
    this->ks.reset();
    ResetStandIns();
    const std::filesystem::path lockFile = this->dir / "boxing.lock";
    const std::filesystem::path victim = this->dir / "victim";
    std::ofstream(victim) << "the player's own file";
    std::filesystem::remove(lockFile);
    // A link to the victim is planted at the lock's name before the new application opens.
    std::filesystem::create_symlink(victim, lockFile);
    this->ks = NewGameKernel(nmatchtest_package);
    this->ks->SetLogHandler(&this->log);
    nFileServer2::Instance()->SetAssign("home", (this->dir.string() + "/").c_str());
    this->app = static_cast<TestGameApp*>(this->ks->New("matchgameapp", "/theApp"));
    ASSERT_TRUE(this->app->Open());
    EXPECT_TRUE(this->app->MaySaveHome()) << this->log.text;
    EXPECT_EQ(this->log.text.find("cannot be made"), std::string::npos) << this->log.text;
    // The link has been replaced by a regular lock file, and the victim's content is untouched.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lockFile)));
    EXPECT_EQ(ReadWholeFile(victim.string()), "the player's own file");
    // a second copy on the same home finds the lock held
    nHomeLock second;
    // A second lock on the same home fails and reports that the lock is held elsewhere.
    EXPECT_FALSE(second.Acquire(nHomeLock::FileName));
    EXPECT_TRUE(second.HeldElsewhere());
}

TEST_F(PlayersFileTest, ASecondCopyOfTheGameSaysSoAndSavesNothing)
{
    this->MakePlayers(42);
    this->NewState();  // the first copy's file
    this->app->Close();
    this->app->Release();
    this->ks.reset();
    ResetStandIns();
    this->ks = NewGameKernel(nmatchtest_package);
    this->ks->SetLogHandler(&this->log);
    nFileServer2::Instance()->SetAssign("home", (this->dir.string() + "/").c_str());
    // the first copy, still running on the same home
    nHomeLock first;
    // The test holds the lock, standing in for a first copy of the game that is still running.
    ASSERT_TRUE(first.Acquire(nHomeLock::FileName));
    this->app = static_cast<TestGameApp*>(this->ks->New("matchgameapp", "/theApp"));
    ASSERT_TRUE(this->app->Open());
    EXPECT_FALSE(this->app->MaySaveHome());
    EXPECT_NE(std::string(nGame::Instance()->GetSaveNotice().Get()).find("Another copy"), std::string::npos);
    // A changed score and a pref write must neither reach the disk.
    static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"))->SetI(7);
    this->ks->Lookup("/sys/servers/pref")->Release();
    nPrefServer* pref = this->app->GamePrefServer();
    pref->WriteString("window-type", "windowed");
    pref->Release();
    this->app->Close();
    EXPECT_FALSE(std::filesystem::exists(this->dir / "prefs.n2"));
    EXPECT_NE(this->log.text.find("not saved"), std::string::npos);
    // The file still holds the first copy's 42.
    EXPECT_EQ(this->SavedScore(), 42);
    // once the first copy is gone, the next one saves again
    first.Release();
    // With the lock released, the same application reopened may save again.
    ASSERT_TRUE(this->app->Open());
    EXPECT_TRUE(this->app->MaySaveHome());
}
