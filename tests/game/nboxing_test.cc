//------------------------------------------------------------------------------
//  nboxing_test.cc: the match of the game's own logic "l01": the player, the
//  AI opponent, their HUD, bonuses, progression and the cameras.
//------------------------------------------------------------------------------
#include "matchfixture.h"

#include "application/standins.h"
#include "game/nai.h"
#include "game/nbar.h"
#include "game/nbonusicon.h"
#include "game/ngamecamera.h"
#include "game/ngameplay2.h"
#include "game/nguiclientwindow2.h"
#include "game/nguifloattextlabel.h"
#include "game/nplayer.h"
#include "game/nplayerfile.h"
#include "game/nfx.h"
#include "game/nparticleshapenode.h"
#include "mathlib/nmath.h"
#include "game/ntimerserver.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "input/ninputserver.h"
#include "input/ninputstate.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "util/assertdeath.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

namespace
{

/// the AI tuning keys with the values an opponent of the tests starts with
const std::pair<const char*, float> Tuning[] = {
    {"reaction-time", 0.2f},
    {"follow-timer-base", 0.3f},
    {"follow-timer-scat", 1.0f},
    {"keeppos-timer-base", 0.2f},
    {"keeppos-timer-scat", 0.5f},
    {"dodge-amplitude", 2.0f},
    {"hook-probability", 0.5f},
    {"hook-range", 0.75f},
    {"attack-timer-base", 0.75f},
    {"attack-timer-scat", 1.25f},
    {"attack-stirke-timer-base", 0.0f},
    {"attack-stirke-timer-scat", 0.75f},
    {"defense-timer-base", 1.5f},
    {"defense-timer-scat", 2.0f},
    {"defense-stirke-timer-base", 0.0f},
    {"defense-stirke-timer-scat", 0.75f},
    {"defense-stirke-probability", 0.25f},
};

/// the script procedures the match ran, in order
std::vector<std::string> Scripts()
{
    // Collects, in trace order, the text that follows the prefix in each Trace() entry beginning
    // with "script.RunFunction ". Entries without that prefix are skipped, so the result lists
    // only procedure names and their arguments.
    std::vector<std::string> out;
    const std::string prefix = "script.RunFunction ";
    for (const std::string& t : Trace())
    {
        // rfind with start position 0 can only match at index 0, so this is a starts-with test
        // that never scans the rest of a long entry.
        if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size()));
    }
    return out;
}

// Counts the entries equal to s by content: the literal is turned into a std::string so the
// comparison is not between pointers.
int Count(const std::vector<std::string>& v, const char* s)
{
    return (int)std::count(v.begin(), v.end(), std::string(s));
}

}  // namespace

// Fixture for the match of level l01. It builds on MatchTest, which supplies the kernel (ks), the
// game, the log and the frame helpers. It adds a player prototype, two AI opponents and helpers
// for input and for counting punches.
class BoxingTest : public MatchTest
{
protected:
    // The order matters: the base setup runs first. Then the level node is replaced by a fresh
    // ngameplay2, and the prototypes are built before the game is told which player prototype to
    // use.
    void SetUp() override
    {
        MatchTest::SetUp();
        this->Write("sound/bonus-notification.n2", SoundDesc("sound:data.wav"));
        // The node already at this path is released before a ngameplay2 is created there, so that
        // Logic2(), which casts without checking, finds an object of that class.
        this->ks->Lookup("/usr/lib/levels/l01")->Release();
        this->ks->New("ngameplay2", "/usr/lib/levels/l01");
        this->Proto("ring");
        this->me = this->BoxerProto("/usr/players/me");
        this->Var(this->me, "score")->SetI(0);
        this->Var(this->me, "next-enemy")->SetI(0);
        this->Var(this->me, "name")->SetS("Me");
        // Builds exactly two opponents, _ai0 and _ai1. The tests that go past the last index
        // expect _ai1 as the highest one.
        for (int i = 0; i < 2; i++) this->AIProto(i);
        this->game->SetPlayerProto(nString("/usr/players/me"));
        // A fixed seed makes every n_rand sequence, and with it the AI's choices, repeat from run
        // to run.
        n_srand(1);
    }

    /// a boxer prototype at the path, with the fixture's statistics and parts
    nRoot* BoxerProto(const char* path)
    {
        // Splits the path at its last '/'. For "/usr/players/me", the directory is "/usr/players"
        // and the clone is named "me". The directory is created as a plain nroot if it is missing.
        const std::string p(path);
        const std::string dirPath = p.substr(0, p.rfind('/'));
        nRoot* dirNode = this->ks->Lookup(dirPath.c_str());
        if (!dirNode) dirNode = static_cast<nRoot*>(this->ks->New("nroot", dirPath.c_str()));
        // Clone names its copy relative to the kernel's current object, so the directory is pushed
        // as cwd and popped right after.
        this->ks->PushCwd(dirNode);
        nRoot* proto = static_cast<nRoot*>(this->boxerProto->Clone(p.substr(p.rfind('/') + 1).c_str()));
        this->ks->PopCwd();
        return proto;
    }

    /// the opponent "_ai<i>" with the tuning above
    nRoot* AIProto(int i)
    {
        // For i = 1 the path is "/usr/lib/objects/_ai1" and the shown name is "AI 1". Each Tuning
        // pair is then written as a float variable of the clone.
        const std::string path = "/usr/lib/objects/_ai" + std::to_string(i);
        nRoot* proto = this->BoxerProto(path.c_str());
        this->Var(proto, "name")->SetS(("AI " + std::to_string(i)).c_str());
        for (const auto& t : Tuning) this->Var(proto, t.first)->SetF(t.second);
        return proto;
    }

    // Overwrites a tuning variable that must already exist. A failed ASSERT here returns only from
    // this helper, and gtest records it as a fatal failure.
    void SetTuning(const char* proto, const char* key, float value)
    {
        nEnv* e = static_cast<nEnv*>(this->ks->Lookup((std::string(proto) + "/" + key).c_str()));
        ASSERT_NE(e, nullptr) << key;
        e->SetF(value);
    }

    // The static_cast has no check; it relies on SetUp having put an ngameplay2 at this path.
    nGameplay2* Logic2() { return static_cast<nGameplay2*>(this->ks->Lookup("/usr/lib/levels/l01")); }
    nPlayer* ThePlayer() { return nPlayer::Instance(); }
    nAI* TheAI() { return nAI::Instance(); }

    /// the input state's button for the coming frames
    void Button(const char* name, bool on)
    {
        // Finds or creates the named input state. The button value stays set for all following
        // frames until it is set again, which is why tests switch it off explicitly.
        nInputServer* input = nInputServer::Instance();
        nInputState* s = input->FindInputState(name);
        if (!s) s = input->CreateInputState(name);
        ASSERT_NE(s, nullptr);
        s->SetButton(on);
    }

    /// whether a fist of the boxer is on its way out
    static bool Punching(nBoxer* b)
    {
        // A fist counts as punching in any state other than Idle or Return. A null fist is skipped
        // rather than read.
        for (nFist2* f : {b->GetLeftFist(), b->GetRightFist()})
        {
            if (f && f->GetState() != nFist2::Idle && f->GetState() != nFist2::Return) return true;
        }
        return false;
    }

    /// frames of 1/60 s; the number of frames in which the AI started a punch
    int AIPunches(int frames)
    {
        // Counts rising edges of Punching, one per frame step. `was` is taken before the first
        // frame, so a punch already under way when counting starts is not counted.
        int n = 0;
        bool was = Punching(this->TheAI());
        for (int i = 0; i < frames; i++)
        {
            this->Frame(1.0f / 60.0f);
            // Checked before TheAI() is read again, so a match that ends during the loop stops the
            // count instead of touching an opponent that is gone.
            if (!nAI::HasInstance()) break;
            const bool is = Punching(this->TheAI());
            if (is && !was) n++;
            was = is;
        }
        return n;
    }

    // The player prototype from SetUp. Tests change its variables before Enter() so that the match
    // reads the changed values.
    nRoot* me = nullptr;
};

//--- the match logic ------------------------------------------------------------

TEST_F(BoxingTest, StartPlacesRingPlayerAndTheOpponentOfTheNextEnemyIndex)
{
    // Index 1 is expected to pick the prototype named "_ai1": "_ai" followed by the index.
    static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->SetI(1);
    this->Enter();
    ASSERT_TRUE(nPlayer::HasInstance());
    ASSERT_TRUE(nAI::HasInstance());
    EXPECT_EQ(this->Logic2()->GetPlayer(), this->ThePlayer());
    EXPECT_STREQ(this->TheAI()->GetProto()->GetName(), "_ai1");
    // The test expects the two boxers on the z axis at +3.5 and -3.5, with the opponent turned by
    // pi about y.
    EXPECT_FLOAT_EQ(this->ThePlayer()->GetPlacement().gettranslation().z, 3.5f);
    EXPECT_FLOAT_EQ(this->TheAI()->GetPlacement().gettranslation().z, -3.5f);
    EXPECT_NEAR(this->TheAI()->GetPlacement().geteuler().y, N_PI, 1e-5);
    EXPECT_STREQ(this->TheAI()->GetGuiName()->GetText(), "AI 1");
    // The opponent's name label carries its text from the prototype's "name" but is expected to
    // stay hidden.
    EXPECT_FALSE(this->TheAI()->GetGuiName()->IsShown());
    EXPECT_STREQ(this->ThePlayer()->GetGuiName()->GetText(), "Me");
    const vector3 camPos = this->app->GetCamera()->GetPosition();
    // The overview camera, mode 0, is expected at height 24 and z 12 right after entering.
    EXPECT_FLOAT_EQ(camPos.y, 24.0f);
    EXPECT_FLOAT_EQ(camPos.z, 12.0f);
    EXPECT_EQ(this->Logic2()->GetCameraMode(), 0);
}

TEST_F(BoxingTest, PastTheLastOpponentTheHighestExistingOneBoxesAndTheIndexStays)
{
    // Only _ai0 and _ai1 exist, so index 5 is expected to fall back to _ai1, to be named in the
    // log, and to stay 5 on the player.
    static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->SetI(5);
    this->Enter();
    ASSERT_TRUE(nAI::HasInstance());
    EXPECT_STREQ(this->TheAI()->GetProto()->GetName(), "_ai1");
    EXPECT_NE(this->log.text.find("_ai5"), std::string::npos);
    EXPECT_EQ(this->ThePlayer()->GetNextEnemy(), 5);
}

TEST_F(BoxingTest, NextCameraThreeTimesReturnsToTheOverview)
{
    this->Enter();
    std::vector<int> modes;
    for (int i = 0; i < 3; i++)
    {
        // Each press is one frame down and one frame up. Three presses are expected to run through
        // modes 1, 2 and back to 0.
        this->Button("next-camera", true);
        this->Frame(1.0f / 60.0f);
        this->Button("next-camera", false);
        this->Frame(1.0f / 60.0f);
        modes.push_back(this->Logic2()->GetCameraMode());
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0}));
    EXPECT_FLOAT_EQ(this->app->GetCamera()->GetPosition().y, 24.0f);
}

TEST_F(BoxingTest, EyeViewSitsOneUnitInFrontOfThePlayerAndTurnsWithIt)
{
    this->Enter();
    // The button is held down for two frames without release in between, and the test expects mode
    // 2 afterwards.
    for (int i = 0; i < 2; i++)
    {
        this->Button("next-camera", true);
        this->Frame(1.0f / 60.0f);
    }
    this->Button("next-camera", false);
    this->Frames(10, 1.0f / 60.0f);
    ASSERT_EQ(this->Logic2()->GetCameraMode(), 2);
    // the camera follows the player as it stands when the logic runs
    this->Logic2()->Trigger(nullptr);
    const vector3 p = this->ThePlayer()->GetTransform().gettranslation();
    const vector3 c = this->app->GetCamera()->GetPosition();
    EXPECT_FLOAT_EQ(c.x, p.x);
    EXPECT_FLOAT_EQ(c.y, p.y);
    // The test expects the eye camera at the player's x and y, one unit less in z, with the same
    // yaw.
    EXPECT_FLOAT_EQ(c.z, p.z - 1.0f);
    const vector3 e = this->ThePlayer()->GetTransform().geteuler();
    EXPECT_FLOAT_EQ(this->app->GetCamera()->GetEuler().y, e.y);
}

TEST_F(BoxingTest, TheOverviewSwaysWithinItsBoundsAndNotInTheFinalSlowMotion)
{
    this->Enter();
    // With the player's yaw set to 1.0, 200 logic steps are expected to keep the overview yaw
    // between 0.3*0.6 = 0.18 and 0.3*1.4 = 0.42, and to vary it.
    this->ThePlayer()->GetTransform().seteuler(vector3(0.0f, 1.0f, 0.0f));
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 200; i++)
    {
        this->Logic2()->Trigger(nullptr);
        const float y = this->app->GetCamera()->GetEuler().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_GE(lo, 0.3f * 0.6f - 1e-5f);
    EXPECT_LE(hi, 0.3f * 1.4f + 1e-5f);
    EXPECT_LT(lo, hi);
    // Once the final slow motion has started, the yaw is expected to stay exactly 0.3 on every
    // step.
    this->game->StartFinalSlowMotion();
    for (int i = 0; i < 20; i++)
    {
        this->Logic2()->Trigger(nullptr);
        EXPECT_FLOAT_EQ(this->app->GetCamera()->GetEuler().y, 0.3f);
    }
}

//--- the player -----------------------------------------------------------------

TEST_F(BoxingTest, HudBarsRunOverThePartsOfTheirLength)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    nBar* health = this->ThePlayer()->GetHealthBar();
    ASSERT_TRUE(health->HasWidgets());
    // The full bar spans x 0.81 to 0.81+0.168 = 0.978. At value 0.5 its right edge is
    // 0.81+0.168*0.5 = 0.894, while the trail keeps the full length.
    EXPECT_FLOAT_EQ(health->GetBar()->GetRect().v0.x, 0.81f);
    EXPECT_FLOAT_EQ(health->GetBar()->GetRect().v1.x, 0.81f + 0.168f);
    health->SetValue(0.5f);
    EXPECT_FLOAT_EQ(health->GetBar()->GetRect().v1.x, 0.894f);
    EXPECT_FLOAT_EQ(health->GetTrail()->GetRect().v0.x, 0.81f);
    EXPECT_FLOAT_EQ(health->GetTrail()->GetRect().v1.x, 0.978f);
    // the labels' rectangles: each as high as its bar's row, clear of the other's
    struct Label
    {
        nBar* bar;
        const char* text;
        rectangle rect;
    };
    // Both labels are expected to span x 0.747 to 0.827, one over rows 0.924 to 0.944 and the
    // other over 0.954 to 0.974. The energy bar's top is expected at 0.959, inside the second row.
    const Label labels[] = {
        {health, "Health", rectangle(vector2(0.747f, 0.924f), vector2(0.827f, 0.944f))},
        {this->ThePlayer()->GetEnergyBar(), "Energy", rectangle(vector2(0.747f, 0.954f), vector2(0.827f, 0.974f))},
    };
    for (const Label& l : labels)
    {
        const nGuiTextLabel* text = l.bar->GetTextLabel();
        EXPECT_STREQ(text->GetText(), l.text);
        EXPECT_STREQ(text->GetFont(), "game-bar");
        EXPECT_EQ(text->GetAlignment(), (int)nGuiTextLabel::Left);
        EXPECT_FLOAT_EQ(text->GetRect().v0.x, l.rect.v0.x) << l.text;
        EXPECT_FLOAT_EQ(text->GetRect().v0.y, l.rect.v0.y) << l.text;
        EXPECT_FLOAT_EQ(text->GetRect().v1.x, l.rect.v1.x) << l.text;
        EXPECT_FLOAT_EQ(text->GetRect().v1.y, l.rect.v1.y) << l.text;
    }
    EXPECT_FLOAT_EQ(this->ThePlayer()->GetEnergyBar()->GetBar()->GetRect().v0.y, 0.959f);
    // the bar follows the health every frame
    this->ThePlayer()->SetHealth(250.0f);
    this->Frame(1.0f / 60.0f);
    EXPECT_NEAR(health->GetBar()->GetRect().v1.x, 0.81f + 0.168f * 0.25f, 1e-5);
    // a negative value hides the bar for good
    health->SetValue(-0.1f);
    EXPECT_FALSE(health->GetBar()->IsShown());
    health->SetValue(0.7f);
    EXPECT_FALSE(health->GetBar()->IsShown());
    // its widgets live in the GUI root window and go with the bar
    nRef<nRoot> bar;
    bar = health->GetBar();
    EXPECT_EQ(bar->GetParent(), nGuiServer::Instance()->GetRootWindowPointer());
    // drawn in child order: the trail behind the fill, the label over both
    EXPECT_EQ(health->GetFrame()->GetSucc(), health->GetTrail());
    EXPECT_EQ(health->GetTrail()->GetSucc(), health->GetBar());
    EXPECT_EQ(health->GetBar()->GetSucc(), health->GetTextLabel());
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_FALSE(bar.isvalid());
}

TEST_F(BoxingTest, ScoreTurnsIntoBonusesTakenOneAtATime)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    nPlayer* p = this->ThePlayer();
    ASSERT_EQ(p->GetBonusValue(), 200);  // a fifth of the opponent's 1000 health
    Trace().clear();
    // 150+50 = 200 is not more than the bonus value 200, so nothing is pending. One more point,
    // 201, makes one bonus. A further 201, 402 in total, makes a second, and each earned bonus
    // runs ShowBonusNotification once.
    p->AddScore(150);
    p->AddScore(50);  // 200 is not more than 200
    EXPECT_EQ(p->GetPendingBonuses(), 0);
    p->AddScore(1);
    EXPECT_EQ(p->GetPendingBonuses(), 1);
    p->AddScore(201);
    EXPECT_EQ(p->GetPendingBonuses(), 2);
    EXPECT_EQ(Count(Scripts(), "ShowBonusNotification"), 2);
    // Taking the first of two bonuses is expected to leave the notification up. Taking the last
    // one is expected to run HideBonusNotification first.
    p->TakeBonus();
    EXPECT_EQ(p->GetPendingBonuses(), 1);
    EXPECT_EQ(Count(Scripts(), "HideBonusNotification"), 0);
    Trace().clear();
    // Reseeding fixes which bonus the random draw picks, so the following trace repeats from run
    // to run.
    n_srand(3);
    p->TakeBonus();
    EXPECT_EQ(p->GetPendingBonuses(), 0);
    const auto s = Scripts();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), "HideBonusNotification");
    p->TakeBonus();  // none pending: nothing
    EXPECT_EQ(p->GetPendingBonuses(), 0);
}

TEST_F(BoxingTest, EachBonusDoesWhatItsRangeSays)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    std::vector<bool> seen(5, false);
    // Tries seeds until each of the five ranges of the first n_rand value has been seen. Seeds
    // already covering a seen range are skipped, and the loop stops at seed 399.
    for (unsigned seed = 1; seed < 400 && std::count(seen.begin(), seen.end(), false) > 0; seed++)
    {
        n_srand(seed);
        const float r = n_rand();
        // Each range is a fifth of the random value. For r = 0.45, 0.45/0.2 gives 2. The cap of 4
        // folds r = 1.0, which would give 5, into the last range.
        const int range = std::min(4, (int)(r / 0.2f));
        if (seen[range]) continue;
        seen[range] = true;
        SCOPED_TRACE(range);
        // A restart for every range keeps the effects of an earlier bonus from carrying over into
        // the next check.
        this->game->Restart();
        this->Frames(2, 1.0f / 60.0f);
        nPlayer* p = this->ThePlayer();
        nAI* ai = this->TheAI();
        // Energy 100 and health 900 give the expected results a known base. Score 1000 is well
        // over the bonus value, so a bonus is pending to take.
        p->SetEnergy(100.0f);
        p->SetHealth(900.0f);
        p->AddScore(1000);
        Trace().clear();
        // The same seed is set again right before TakeBonus, so the expectation for this range
        // rests on TakeBonus drawing that same first value r.
        n_srand(seed);
        p->TakeBonus();
        const auto s = Scripts();
        switch (range)
        {
            // The test expects range 0 to add 250 energy and range 1 to raise health to exactly
            // 1000 from 900. Ranges 2 to 4 are expected to start slow time mode 1, a vulnerable
            // opponent and the fatal punch, each with its icon procedure.
            case 0: EXPECT_FLOAT_EQ(p->GetEnergy(), 100.0f + 250.0f); break;
            case 1: EXPECT_FLOAT_EQ(p->GetHealth(), 1000.0f); break;  // capped
            case 2:
                EXPECT_EQ(this->game->GetBonusTimeMode(), 1);
                EXPECT_EQ(Count(s, "ShowSlowModeIcon"), 1);
                break;
            case 3:
                EXPECT_TRUE(ai->IsVulnerable());
                EXPECT_EQ(Count(s, "ShowVulnerableAIIcon"), 1);
                break;
            default:
                EXPECT_TRUE(this->game->IsFatalPunch());
                EXPECT_EQ(Count(s, "ShowFatalPunchIcon"), 1);
                break;
        }
    }
    // If 399 seeds did not cover all five ranges, this check fails rather than the loop running
    // on.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 5);
}

TEST_F(BoxingTest, AWeakOpponentStillMakesABonusValueOfOne)
{
    this->Enter();
    // With opponent health 4 a fifth would truncate to 0, so the test expects a floor of 1. A
    // score of 2 is more than 1, which gives one pending bonus.
    this->TheAI()->SetHealth(4.0f);
    this->Frame(1.0f / 60.0f);
    EXPECT_EQ(this->ThePlayer()->GetBonusValue(), 1);
    this->ThePlayer()->AddScore(2);
    EXPECT_EQ(this->ThePlayer()->GetPendingBonuses(), 1);
}

TEST_F(BoxingTest, ALostMatchWritesZeroGainsAndLeavesTheProgressionAlone)
{
    // The prototype's saved score 7 is expected to survive a lost match untouched.
    static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"))->SetI(7);
    this->Enter();
    this->Frame(1.0f / 60.0f);
    // Without SetWon the match counts as lost. Leaving is expected to write zeros into the buffer
    // at nPlayer::BufferPath, keep next-enemy at 0 and remove both boxer instances.
    this->ThePlayer()->AddScore(30);
    this->game->OnStateLeave(nString("main_menu"));
    nRoot* buf = this->ks->Lookup(nPlayer::BufferPath);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(static_cast<nEnv*>(buf->Find("score"))->GetI(), 0);
    for (const char* k : {"health", "energy", "strength", "accuracy"})
    {
        EXPECT_FLOAT_EQ(static_cast<nEnv*>(buf->Find(k))->GetF(), 0.0f) << k;
    }
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"))->GetI(), 7);
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->GetI(), 0);
    EXPECT_FALSE(nPlayer::HasInstance());
    EXPECT_FALSE(nAI::HasInstance());
}

TEST_F(BoxingTest, AWonMatchAddsTheAverageScoreTheNextEnemyAndFiveStatSteps)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    // The scores 30, 50 and 70 average to 50. On a win this is expected to become the prototype's
    // score, starting from 0, and next-enemy is expected to rise from 0 to 1.
    for (int s : {30, 50, 70}) this->ThePlayer()->AddScore(s);
    this->ThePlayer()->SetWon();
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"))->GetI(), 50);
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->GetI(), 1);
    nRoot* buf = this->ks->Lookup(nPlayer::BufferPath);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(static_cast<nEnv*>(buf->Find("score"))->GetI(), 50);
    float steps = 0.0f;
    for (const char* k : {"health", "energy", "energy-rec-rate", "strike-length", "strength", "fist-mass",
                          "move-speed", "lightness", "accuracy"})
    {
        const float v = static_cast<nEnv*>(buf->Find(k))->GetF();
        // Each stat gain is expected to be a whole number of steps, and all nine together are
        // expected to add up to 5.
        EXPECT_NEAR(v, std::round(v), 1e-3) << k;
        steps += v;
    }
    EXPECT_NEAR(steps, 5.0f, 1e-3);
}

TEST_F(BoxingTest, BothMouseButtonsThrowRightPunchesOnly)
{
    this->Enter();
    // PastStart comes first because punches are not thrown in the start phase. Both buttons are
    // then expected to move only the right fist and to make the opponent react.
    this->PastStart();
    this->Button("btn0_down", true);
    this->Button("btn1_down", true);
    this->Frame(1.0f / 60.0f);
    EXPECT_NE(this->ThePlayer()->GetRightFist()->GetState(), nFist2::Idle);
    EXPECT_EQ(this->ThePlayer()->GetLeftFist()->GetState(), nFist2::Idle);
    EXPECT_TRUE(this->TheAI()->IsReacting());
}

//--- the AI ---------------------------------------------------------------------

TEST_F(BoxingTest, TheDamageLabelShowsTheTruncatedDifferenceAndThePlayerScoresIt)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    nAI* ai = this->TheAI();
    nGuiFloatTextLabel* label = ai->GetLabel();
    ASSERT_TRUE(label->HasLabel());
    EXPECT_FALSE(label->GetLabel()->IsShown());
    ai->SetHealth(1000.0f);
    // The hit's x of 73 is expected to set the label's drift to 73*0.025 = 1.825.
    ai->OnHit(vector3(73.0f, 0.0f, 0.0f));
    // The shown number is 1000 minus the truncated health. If health were 927.4, (int) gives 927
    // and the label reads "73". The player's bonus progress is expected to match that number.
    const int shown = 1000 - (int)ai->GetHealth();
    EXPECT_STREQ(label->GetLabel()->GetText(), std::to_string(shown).c_str());
    EXPECT_EQ(this->ThePlayer()->GetBonusProgress(), shown);
    EXPECT_TRUE(label->GetLabel()->IsShown());
    EXPECT_FLOAT_EQ(label->GetDrift(), 73.0f * 0.025f);
}

TEST_F(BoxingTest, TheFinalBlowWinsOnceForThePlayer)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    Trace().clear();
    // At health 0.5 the truncation is already 0. Three hits are made, and the test expects the win
    // to be announced once, with slow motion on.
    this->TheAI()->SetHealth(0.5f);
    // down to a health whose truncation is still 0, then further
    this->TheAI()->OnHit(vector3(2.0f, 0.0f, 0.0f));
    this->TheAI()->OnHit(vector3(100.0f, 0.0f, 0.0f));
    this->TheAI()->OnHit(vector3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(this->ThePlayer()->HasWon());
    EXPECT_EQ(Count(Scripts(), "ShowYouWon"), 1);
    EXPECT_TRUE(this->game->IsSlowMotion());
}

TEST_F(BoxingTest, APlayerDownLosesAndTheAIIsNoLongerDamaged)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    Trace().clear();
    this->ThePlayer()->SetHealth(5.0f);
    // Health 5 against a hit of 100 is expected to lose the match. After that, a hit on the
    // opponent is expected to leave its health exactly as it was.
    this->ThePlayer()->OnHit(vector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(Count(Scripts(), "ShowYouLost"), 1);
    const float h = this->TheAI()->GetHealth();
    this->TheAI()->OnHit(vector3(100.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(this->TheAI()->GetHealth(), h);
}

// One row of the AI table. The name also becomes the gtest name. The tuning pairs overwrite _ai0's
// values. playerGuards holds space_down. expectPunches says whether at least one AI punch is
// expected.
struct TuningCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> tuning;
    bool playerGuards;
    bool expectPunches;
};

// Runs ChoicesFollowTheTuning once for each TuningCase given to INSTANTIATE_TEST_SUITE_P.
class AITuningTest : public BoxingTest, public ::testing::WithParamInterface<TuningCase>
{
};

TEST_P(AITuningTest, ChoicesFollowTheTuning)
{
    const TuningCase& c = GetParam();
    // The overrides are written into the prototype before Enter(), so the opponent made on entry
    // starts with them.
    for (const auto& t : c.tuning) this->SetTuning("/usr/lib/objects/_ai0", t.first, t.second);
    this->Enter();
    this->PastStart();
    if (c.playerGuards) this->Button("space_down", true);
    // the player stands still at the centre of the mouse
    const int punches = this->AIPunches(600);
    if (c.expectPunches) EXPECT_GT(punches, 0) << c.name;
    else EXPECT_EQ(punches, 0) << c.name;
}

// the phase timer starts finished and attacking false: a long first defence keeps the AI defending
const std::vector<std::pair<const char*, float>> Defending = {{"defense-timer-base", 1000.0f},
                                                              {"defense-timer-scat", 0.0f}};

// v is taken by value, so Defending itself is never changed by adding a case's extra key.
std::vector<std::pair<const char*, float>> With(std::vector<std::pair<const char*, float>> v,
                                                std::pair<const char*, float> more)
{
    v.push_back(more);
    return v;
}

// The test expects no punch when the strike length is 0.5 with no dodge, and none when a defending
// AI with counter probability 1 faces a guard. It also expects none with counter probability 0.
// Punches are expected with probability 1 and no guard, and with a long attack phase after an
// empty defence.
INSTANTIATE_TEST_SUITE_P(
    Table, AITuningTest,
    ::testing::Values(
        TuningCase{"out of reach", {{"strike-length", 0.5f}, {"dodge-amplitude", 0.0f}}, false, false},
        TuningCase{"defending against a guard", With(Defending, {"defense-stirke-probability", 1.0f}), true, false},
        TuningCase{"never counters", With(Defending, {"defense-stirke-probability", 0.0f}), false, false},
        TuningCase{"always counters", With(Defending, {"defense-stirke-probability", 1.0f}), false, true},
        TuningCase{"attacks", {{"attack-timer-base", 1000.0f}, {"defense-timer-base", 0.0f}, {"defense-timer-scat", 0.0f}},
                   false, true}),
    [](const ::testing::TestParamInfo<TuningCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so spaces become
        // underscores, e.g. "out_of_reach".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(BoxingTest, KeepingPositionTheAIDodgesWithinItsAmplitude)
{
    // With amplitude 1, no single frame is expected to change the dodge offset by more than 1
    // (plus 1e-4) in x or z. Some change is expected, and at least one frame is expected not to be
    // following.
    this->SetTuning("/usr/lib/objects/_ai0", "dodge-amplitude", 1.0f);
    this->Enter();
    this->PastStart();
    float maxDodge = 0.0f;
    bool kept = false;
    for (int i = 0; i < 300; i++)
    {
        const vector3 before = this->TheAI()->GetDodgeOffset();
        this->Frame(1.0f / 60.0f);
        if (!this->TheAI()->IsFollowing()) kept = true;
        const vector3 d = this->TheAI()->GetDodgeOffset() - before;
        maxDodge = std::max(maxDodge, std::max(std::fabs(d.x), std::fabs(d.z)));
    }
    EXPECT_TRUE(kept);
    EXPECT_GT(maxDodge, 0.0f);
    EXPECT_LE(maxDodge, 1.0f + 1e-4f);
}

TEST_F(BoxingTest, UnusableTuningValuesAreReportedAndTheDefaultsKept)
{
    // missing, an int where a float is read, out of range, not finite
    this->ks->Lookup("/usr/lib/objects/_ai0/hook-range")->Release();
    // Releasing the variable and creating it again changes its type, so dodge-amplitude becomes an
    // int 3 where a float is read.
    this->ks->Lookup("/usr/lib/objects/_ai0/dodge-amplitude")->Release();
    this->Var(this->ks->Lookup("/usr/lib/objects/_ai0"), "dodge-amplitude")->SetI(3);
    this->SetTuning("/usr/lib/objects/_ai0", "hook-probability", 5.0f);
    this->SetTuning("/usr/lib/objects/_ai0", "reaction-time", -1.0f);
    this->SetTuning("/usr/lib/objects/_ai0", "defense-timer-base", NAN);
    // "name" is made a float, so the text read is expected to fail, be logged as "no text
    // \"name\"", and leave the shown name empty.
    this->ks->Lookup("/usr/lib/objects/_ai0/name")->Release();
    this->Var(this->ks->Lookup("/usr/lib/objects/_ai0"), "name")->SetF(1.0f);
    this->Enter();
    ASSERT_TRUE(nAI::HasInstance());
    for (const char* key : {"hook-range", "dodge-amplitude", "hook-probability", "reaction-time", "defense-timer-base"})
    {
        // Each unusable key is expected to be named in the log as "float '<key>'". The 120 frames
        // after that are expected to keep the opponent's x finite.
        EXPECT_NE(this->log.text.find(std::string("float '") + key + "'"), std::string::npos) << key;
    }
    EXPECT_NE(this->log.text.find("no text \"name\""), std::string::npos);
    EXPECT_STREQ(this->TheAI()->GetGuiName()->GetText(), "");
    this->PastStart();
    this->Frames(120, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(this->TheAI()->GetTransform().gettranslation().x));
}

TEST_F(BoxingTest, UnusablePlayerValuesAreReportedAndTheMatchGoesOnAndEnds)
{
    nRoot* me = this->me;
    // Removes four variables, then brings back score as a float 12.5 and next-enemy as -3. name
    // and accuracy stay missing.
    for (const char* key : {"score", "next-enemy", "name", "accuracy"}) me->Find(key)->Release();
    this->Var(me, "score")->SetF(12.5f);  // a float score
    this->Var(me, "next-enemy")->SetI(-3);
    this->Enter();
    ASSERT_TRUE(nPlayer::HasInstance());
    // The negative index is expected to fall back to 0, so _ai0 boxes. Both bad counts are
    // expected to be logged as "count '<key>'".
    EXPECT_EQ(this->ThePlayer()->GetNextEnemy(), 0);
    EXPECT_STREQ(this->TheAI()->GetProto()->GetName(), "_ai0");
    EXPECT_NE(this->log.text.find("count 'score'"), std::string::npos);
    EXPECT_NE(this->log.text.find("count 'next-enemy'"), std::string::npos);
    this->Frame(1.0f / 60.0f);
    this->ThePlayer()->AddScore(30);
    this->ThePlayer()->SetWon();
    // leaving writes the progression into a prototype without "accuracy"
    this->game->OnStateLeave(nString("main_menu"));
    // Writing a win into a prototype without "accuracy" is expected to be logged, and the buffer
    // is still expected to exist.
    EXPECT_NE(this->log.text.find("no number 'accuracy'"), std::string::npos);
    ASSERT_NE(this->ks->Lookup(nPlayer::BufferPath), nullptr);
}

TEST_F(BoxingTest, APrototypeThatCannotBeUsedIsReportedAndTheMatchGoesOn)
{
    // Each case spoils one piece of data. The match is then expected to log "not usable" and still
    // enter, run 30 frames and leave.
    const struct
    {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no player prototype", [this] { this->game->SetPlayerProto(nString("/usr/players/nobody")); }},
        {"player model no scene node",
         [this] { static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/model"))->SetO(this->ks->Lookup("/usr")); }},
        {"opponent model missing", [this] { this->ks->Lookup("/usr/lib/objects/_ai0/model")->Release(); }},
        {"glove of negative radius",
         [this] { static_cast<nEnv*>(this->ks->Lookup("/usr/lib/objects/fist/radius"))->SetF(-1.0f); }},
        {"ring without model", [this] { this->ks->Lookup("/usr/lib/objects/ring/model")->Release(); }},
        {"no opponent at all",
         [this] {
             this->ks->Lookup("/usr/lib/objects/_ai0")->Release();
             this->ks->Lookup("/usr/lib/objects/_ai1")->Release();
         }},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!first)
        {
            // a fresh kernel, application and data for each case
            this->TearDown();
            this->SetUp();
        }
        first = false;
        c.spoil();
        this->Enter();
        EXPECT_NE(this->log.text.find("not usable"), std::string::npos);
        this->PastStart();
        this->Frames(30, 1.0f / 60.0f);
        this->game->OnStateLeave(nString("main_menu"));
    }
}

TEST_F(BoxingTest, NoPlayerPrototypeAtAllGivesAPlayerWithoutBody)
{
    // a script entering the match before it chose a player
    this->BoxerProto(nPlayerFile::LibraryPlayer);
    // The fixture's game is released and a fresh ngame is made at /usr/teststate. SetPlayerProto
    // is never called on it.
    this->game->Release();
    this->game = static_cast<nGame*>(this->ks->New("ngame", "/usr/teststate"));
    ASSERT_FALSE(this->game->HasPlayerProto());
    this->Enter();
    ASSERT_TRUE(nPlayer::HasInstance());
    // The player is expected to exist without a root. No "score" variable is expected to appear at
    // "/" or under the state node.
    EXPECT_EQ(this->ThePlayer()->GetRoot(), nullptr);
    // only saved players are mended from the library's: nothing else grows its values
    EXPECT_EQ(this->ks->Lookup("/score"), nullptr);
    EXPECT_EQ(this->ks->Lookup("/usr/teststate/score"), nullptr);
    this->PastStart();
    this->Frames(30, 1.0f / 60.0f);
    EXPECT_NE(this->log.text.find("no player prototype"), std::string::npos);
}

TEST_F(BoxingTest, AHugeNextEnemyFindsTheLastOpponentAtOnceAndAWinDoesNotWrapIt)
{
    static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->SetI(INT_MAX);
    static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"))->SetI(INT_MAX - 1);
    // "_ai" + to_string(7) gives "_ai7", so a node named "_ai07" is expected not to count as an
    // opponent, and the search at INT_MAX is expected to settle on _ai1.
    this->ks->New("nroot", "/usr/lib/objects/_ai07");  // not what index 7 names
    this->Enter();
    EXPECT_STREQ(this->TheAI()->GetProto()->GetName(), "_ai1");
    this->Frame(1.0f / 60.0f);
    this->ThePlayer()->AddScore(30);
    this->ThePlayer()->SetWon();
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->GetI(), INT_MAX);
    // INT_MAX - 1 plus the average 30 would overflow an int. The test expects the score to stop at
    // INT_MAX and next-enemy to stay at INT_MAX rather than wrap.
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/score"))->GetI(), INT_MAX);
}

TEST_F(BoxingTest, ObjectsAScriptPutsIntoTheMatchAreLeftAlone)
{
    this->Enter();
    this->PastStart();
    // a glove and an effect the match did not make, and a guard point gone from under its glove
    this->ks->New("nfist2", "/usr/scene/x");
    this->ks->New("nfx", "/usr/fx_scene/x");
    nFist2* glove = this->ThePlayer()->GetLeftFist();
    ASSERT_NE(glove, nullptr);
    this->ThePlayer()->GetPart("leftguard")->Release();
    for (int i = 0; i < 30; i++)
    {
        this->Frame(1.0f / 60.0f);
        this->game->OnRender3D();
    }
    EXPECT_NE(this->ks->Lookup("/usr/scene/x"), nullptr);
    EXPECT_NE(this->ks->Lookup("/usr/fx_scene/x"), nullptr);
    EXPECT_TRUE(std::isfinite(glove->GetTransform().gettranslation().x));
}

//--- HUD widgets ----------------------------------------------------------------

class HudTest : public BoxingTest
{
protected:
    // Creates a bonus icon named "icon" under the GUI root window. Each call uses that same name,
    // so a caller releases the previous icon before asking for another.
    nBonusIcon* Icon()
    {
        this->ks->PushCwd(nGuiServer::Instance()->GetRootWindowPointer());
        nBonusIcon* icon = static_cast<nBonusIcon*>(this->ks->New("nbonusicon", "icon"));
        this->ks->PopCwd();
        return icon;
    }
};

TEST_F(HudTest, ABonusIconSlidesUpFastThenAtLeastOneUnitPerSecond)
{
    this->Enter();
    nBonusIcon* icon = this->Icon();
    // From (0.4, 0.8) and (0.2, 0.1), UpdateRect is expected to give top-left (0.4, 1.0) and
    // bottom-right (0.6, 1.1), with a target top of 0.8.
    icon->SetRect(rectangle(vector2(0.4f, 0.8f), vector2(0.2f, 0.1f)));
    icon->UpdateRect();
    EXPECT_FLOAT_EQ(icon->GetRect().v0.x, 0.4f);
    EXPECT_FLOAT_EQ(icon->GetRect().v0.y, 1.0f);
    EXPECT_FLOAT_EQ(icon->GetRect().v1.x, 0.6f);
    EXPECT_FLOAT_EQ(icon->GetRect().v1.y, 1.1f);
    EXPECT_FLOAT_EQ(icon->GetTargetTop(), 0.8f);
    icon->Show();
    EXPECT_EQ(icon->GetAnimState(), nBonusIcon::SlidingIn);
    icon->Animate(0.01f);
    // The first step of 0.01 s is expected to move the top by 0.2*20*0.01 = 0.04, from 1.0 to
    // 0.96.
    EXPECT_NEAR(icon->GetRect().v0.y, 1.0f - 0.2f * 20.0f * 0.01f, 1e-5);  // fast at first
    int steps = 0;
    // The cap of 1000 steps ends the loop if the icon never leaves SlidingIn.
    while (icon->GetAnimState() == nBonusIcon::SlidingIn && steps < 1000)
    {
        const float before = icon->GetRect().v0.y;
        icon->Animate(0.01f);
        // While still sliding, every step of 0.01 s is expected to rise at least 0.01, one unit
        // per second.
        if (icon->GetAnimState() == nBonusIcon::SlidingIn) EXPECT_GE(before - icon->GetRect().v0.y, 0.01f - 1e-6f);
        steps++;
    }
    EXPECT_EQ(icon->GetAnimState(), nBonusIcon::Progress);
    EXPECT_FLOAT_EQ(icon->GetRect().v0.y, 0.8f);
}

TEST_F(HudTest, AnIconWhoseChildrenAScriptDeletedStillSlidesAndShows)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    for (const char* child : {"bar", "bar-trail", "text"})
    {
        SCOPED_TRACE(child);
        nBonusIcon* icon = this->Icon();
        // For each of the three children, an icon missing it is expected to slide in and reach
        // Progress within 20 steps of 0.1 s, with a 2 s slow bonus running.
        icon->Find(child)->Release();
        icon->SetRect(rectangle(vector2(0.4f, 0.8f), vector2(0.2f, 0.1f)));
        icon->UpdateRect();
        EXPECT_FLOAT_EQ(icon->GetRect().v0.y, 1.0f);
        icon->Show();
        icon->SetBonus("slow");
        this->game->SetBonusTime(1, 2.0f);
        for (int i = 0; i < 20; i++) icon->Animate(0.1f);
        EXPECT_EQ(icon->GetAnimState(), nBonusIcon::Progress);
        // Released here so that the next iteration's Icon() can create "icon" again.
        icon->Release();
    }
}

TEST_F(HudTest, SetBonusTakesTheThreeNamesOnly)
{
    this->Enter();
    nBonusIcon* icon = this->Icon();
    const std::pair<const char*, int> cases[] = {
        {"fatalpunch", 2}, {"double", 2}, {"openenemy", 1}, {"", 1}, {"slow", 0}, {"SLOW", 0},
    };
    for (const auto& c : cases)
    {
        // An unknown name keeps the previous type. "double" after "fatalpunch" stays 2, "" after
        // "openenemy" stays 1, and "SLOW" after "slow" stays 0, so the match is case-sensitive.
        icon->SetBonus(c.first);
        EXPECT_EQ(icon->GetBonusType(), c.second) << c.first;
    }
}

TEST_F(HudTest, TheIconBarShowsTheRestAndABonusOfNoLengthOrNoOpponentSlidesOut)
{
    this->Enter();
    this->Frame(1.0f / 60.0f);
    nBonusIcon* icon = this->Icon();
    // The trail and the fill both span x 0.1 to 0.5, a length of 0.4. Animate(10) is long enough
    // to finish the slide-in before the bonus is set.
    icon->GetBarTrail()->SetRect(rectangle(vector2(0.1f, 0.0f), vector2(0.5f, 0.1f)));
    icon->GetBar()->SetRect(rectangle(vector2(0.1f, 0.0f), vector2(0.5f, 0.1f)));
    icon->SetRect(rectangle(vector2(0.4f, 0.8f), vector2(0.6f, 0.9f)));
    icon->Show();
    icon->Animate(10.0f);
    ASSERT_EQ(icon->GetAnimState(), nBonusIcon::Progress);
    icon->SetBonus("slow");
    this->game->SetBonusTime(1, 2.0f);
    this->Frames(30, 1.0f / 30.0f);  // scaled: 1 s x 0.75 x 0.5
    icon->Animate(0.0f);
    const float p = this->game->GetSlowProgress();
    // The fill is expected to show what remains: 0.1 + 0.4*(1-p). If p were 0.25, the right edge
    // would be at 0.4.
    EXPECT_NEAR(icon->GetBar()->GetRect().v1.x, 0.1f + 0.4f * (1.0f - p), 1e-5);
    // a bonus of no length is over at once
    icon->SetBonus("fatalpunch");
    // A fatal punch of length 0 is expected to send the icon to SlidingOut on the next Animate.
    this->game->SetFatalPunch(0.0f);
    icon->Animate(0.0f);
    EXPECT_EQ(icon->GetAnimState(), nBonusIcon::SlidingOut);
    // and so is the vulnerable opponent once the opponent is gone
    icon->Show();
    icon->Animate(10.0f);
    icon->SetBonus("openenemy");
    this->game->OnStateLeave(nString("main_menu"));
    icon->Animate(0.0f);
    EXPECT_EQ(icon->GetAnimState(), nBonusIcon::SlidingOut);
    // Up to 300 steps of 0.1 s are allowed for the slide-out to hide the icon.
    for (int i = 0; i < 300 && icon->IsShown(); i++) icon->Animate(0.1f);
    EXPECT_FALSE(icon->IsShown());
}

TEST_F(HudTest, AFloatLabelFadesOutInHalfASecondWhileItRisesAndItsDriftDecays)
{
    this->Enter();
    this->ks->PushCwd(this->ks->Lookup("/usr"));
    nGuiFloatTextLabel* f = static_cast<nGuiFloatTextLabel*>(this->ks->New("nguifloattextlabel", "f"));
    this->ks->PopCwd();
    ASSERT_TRUE(f->HasLabel());
    nGuiTextLabel* l = f->GetLabel();
    // A fresh float label is expected to be centred, in font "score", with the text "Hello
    // world!\n", and hidden.
    EXPECT_EQ(l->GetAlignment(), (int)nGuiTextLabel::Center);
    EXPECT_STREQ(l->GetFont(), "score");
    EXPECT_STREQ(l->GetText(), "Hello world!\n");
    // a dark rim, which fades with the text, keeps the number readable over the white ropes
    const vector4 rim = l->GetOutlineColor();
    EXPECT_LT(std::max({rim.x, rim.y, rim.z}), 0.2f);
    EXPECT_GE(rim.w, 0.7f);
    EXPECT_FALSE(l->IsShown());
    l->SetColor(vector4(1, 1, 1, 1));
    l->Show();
    // A drift of 40 in x is expected to push the label right while it rises. After 0.48 s it is
    // expected to have decayed below 1 but to stay above 0.
    f->SetDrift(vector3(40.0f, 0.0f, 0.0f));
    const rectangle r0 = l->GetRect();
    for (int i = 0; i < 24; i++) f->Trigger(0.02f);  // 0.48 s
    EXPECT_TRUE(l->IsShown());
    EXPECT_LT(l->GetRect().v0.y, r0.v0.y);
    EXPECT_GT(l->GetRect().v0.x, r0.v0.x);
    EXPECT_GT(f->GetDrift(), 0.0f);
    EXPECT_LT(f->GetDrift(), 1.0f);
    // 0.48 + 0.02 + 0.001 = 0.501 s, just past half a second, so the label is expected to be
    // hidden.
    f->Trigger(0.02f);
    f->Trigger(0.001f);
    EXPECT_FALSE(l->IsShown());
    // The text label belongs to the float label: releasing f is expected to release it too, which
    // invalidates this reference.
    nRef<nRoot> label;
    label = l;
    f->Release();
    EXPECT_FALSE(label.isvalid());
}

TEST_F(HudTest, AFloatLabelRisesHalfAUnitPerSecondFromWhereverItStandsAndAPointIsCentredWhereverItProjects)
{
    this->Enter();
    this->ks->PushCwd(this->ks->Lookup("/usr"));
    nGuiFloatTextLabel* f = static_cast<nGuiFloatTextLabel*>(this->ks->New("nguifloattextlabel", "f"));
    this->ks->PopCwd();
    nGuiTextLabel* l = f->GetLabel();
    // placed at points of the screen high and low; each rises for its whole half second, past the top too
    for (const float top : {0.0f, 0.15f, 0.3f, 0.6f})
    {
        SCOPED_TRACE(top);
        // Each top gets the label shown again. Every step of 0.02 s is expected to raise it by
        // 0.01 (0.5 per second) with its height kept at 0.1, even past the top: from 0.0 it ends
        // at -0.24.
        l->SetRect(rectangle(vector2(0.4f, top), vector2(0.6f, top + 0.1f)));
        l->SetColor(vector4(1, 1, 1, 1));
        l->Show();
        for (int i = 1; i <= 24; i++)
        {
            f->Trigger(0.02f);
            EXPECT_NEAR(l->GetRect().v0.y, top - 0.01f * float(i), 1e-5f);
            EXPECT_NEAR(l->GetRect().v1.y - l->GetRect().v0.y, 0.1f, 1e-5f);
        }
    }
    // a point at the top of the view is centred there, half the label above the screen
    const nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    // Without a graphics server the identity matrix is used for the projection.
    const matrix44 viewProj = gfx ? gfx->GetTransform(nGfxServer2::ViewProjection) : matrix44();
    const vector3 onScreen = viewProj.transform_coord(vector3(0.0f, 0.0f, -10.0f));
    matrix44 inv = viewProj;
    // A singular matrix cannot be inverted, so the test stops here rather than use a bad point.
    ASSERT_TRUE(inv.invert());
    // Unprojecting the point's screen x and z at projected y 1.0 gives a world point on the top
    // edge. The label is expected to be centred there, spanning y -0.05 to 0.05.
    const vector3 atTop = inv.transform_coord(vector3(onScreen.x, 1.0f, onScreen.z));
    f->SetPosition(atTop);
    EXPECT_NEAR(l->GetRect().v0.y, -0.05f, 1e-4f);
    EXPECT_NEAR(l->GetRect().v1.y, 0.05f, 1e-4f);
    f->Release();
}

TEST_F(HudTest, AClientWindow2IsFixedAndTitledInItsFont)
{
    this->Enter();
    this->ks->PushCwd(nGuiServer::Instance()->GetRootWindowPointer());
    nGuiClientWindow2* w = static_cast<nGuiClientWindow2*>(this->ks->New("nguiclientwindow2", "w"));
    this->ks->PopCwd();
    // A new client window 2 is expected to be fixed in place, unresizable and without a close
    // button. Its title font is checked only if a title bar widget exists.
    EXPECT_FALSE(w->IsMovable());
    EXPECT_FALSE(w->IsResizable());
    EXPECT_FALSE(w->HasCloseButton());
    w->Show();
    if (w->GetTitleBarWidget()) EXPECT_STREQ(w->GetTitleBarWidget()->GetFont(), "wintitle");
}

//--- the whole match -----------------------------------------------------------

class HeadlessMatchTest : public BoxingTest
{
protected:
    /// a match of the seed: forward, a punch every 20 frames; the procedures the match ran
    std::vector<std::string> Play(unsigned seed, int frames)
    {
        // Seeding before Enter() makes the opponent and its choices repeat for the same seed. The
        // trace is cleared so only this match's procedures are returned.
        n_srand(seed);
        Trace().clear();
        this->Enter();
        nInputServer* input = nInputServer::Instance();
        (void)input;
        for (int i = 0; i < frames && nPlayer::HasInstance(); i++)
        {
            // The button is down on frames 0, 20, 40 and so on, and up on all others, so each
            // press lasts one frame. The loop ends early once the player instance is gone.
            this->Button("btn0_down", i % 20 == 0);
            this->Frame(1.0f / 60.0f);
        }
        return Scripts();
    }
};

TEST_F(HeadlessMatchTest, TheSameSeedGivesTheSameMatchAndAnotherSeedAnotherOne)
{
    // Plays 600 frames and appends both healths and the opponent's x, each to 4 decimals. It then
    // leaves the state, so the next call enters a fresh match.
    auto trace = [this](unsigned seed) {
        std::vector<std::string> out = this->Play(seed, 600);
        char text[160];
        snprintf(text, sizeof(text), "%.4f %.4f %.4f", this->ThePlayer()->GetHealth(), this->TheAI()->GetHealth(),
                 this->TheAI()->GetTransform().gettranslation().x);
        out.push_back(text);
        this->game->OnStateLeave(nString("main_menu"));
        return out;
    };
    const auto a = trace(11);
    const auto b = trace(11);
    const auto c = trace(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(HeadlessMatchTest, NoPunchInTheStartPhaseAndEachPunchCostsEnergy)
{
    this->Enter();
    // The expected cost of a punch is strength times fist mass times 0.1. With strength 10 and
    // mass 2, that is 2.
    const float cost = this->ThePlayer()->GetStrength() * this->ThePlayer()->GetFistMass() * 0.1f;
    float scaled = 0.0f;
    int punchesInStart = 0, costed = 0, started = 0;
    for (int i = 0; i < 400; i++)
    {
        this->Button("btn0_down", i % 20 == 0);
        const bool idle = this->ThePlayer()->GetLeftFist()->GetState() == nFist2::Idle;
        const float before = this->ThePlayer()->GetEnergy();
        this->Frame(1.0f / 60.0f);
        // scaled sums the game's frame time, not the raw 1/60. Punches are counted as in the start
        // phase while this sum is below 1.5.
        scaled += this->game->GetFrameDt();
        const bool now = this->ThePlayer()->GetLeftFist()->GetState() != nFist2::Idle;
        // A punch counts only on a press frame where the left fist was Idle before the frame and
        // no longer Idle after it.
        if (i % 20 == 0 && idle && now)
        {
            if (scaled < 1.5f) punchesInStart++;
            started++;
            // the recovery of the frame comes before the punch
            const float after = this->ThePlayer()->GetEnergy();
            // With before 50, max 100 and cost 2, the first test passes for after between 47 and
            // 49. The second passes for any after up to 49, which allows for recovery during the
            // frame.
            if (std::fabs(std::min(before + 0.0f, this->ThePlayer()->GetEnergyMax()) - cost - after) < 1.0f ||
                after <= before - cost + 1.0f)
                costed++;
        }
    }
    EXPECT_EQ(punchesInStart, 0);
    EXPECT_GT(started, 0);
    EXPECT_EQ(costed, started);
}

TEST_F(HeadlessMatchTest, AKnockoutWinsOnceStopsTimeAndWritesTheProgression)
{
    this->Enter();
    this->PastStart();
    Trace().clear();
    // Health 0.5 and a hit of 10 end the match for the player before the loop starts.
    this->TheAI()->SetHealth(0.5f);
    this->TheAI()->OnHit(vector3(10.0f, 0.0f, 0.0f));
    int frames = 0;
    // Waits for the time multiplier to reach 0, which is expected within 40 frames. The limit of
    // 100 ends the loop if time never stops.
    while (this->game->GetTimeMultiplier() > 0.0f && frames < 100)
    {
        this->Button("btn0_down", frames % 20 == 0);
        this->Frame(1.0f / 60.0f);
        frames++;
    }
    EXPECT_LE(frames, 40);
    // 60 more frames with time stopped are expected to add no second ShowYouWon.
    this->Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(Count(Scripts(), "ShowYouWon"), 1);
    this->game->OnStateLeave(nString("main_menu"));
    EXPECT_EQ(static_cast<nEnv*>(this->ks->Lookup("/usr/players/me/next-enemy"))->GetI(), 1);
    nRoot* buf = this->ks->Lookup(nPlayer::BufferPath);
    ASSERT_NE(buf, nullptr);
    float steps = 0.0f;
    for (const char* k : {"health", "energy", "energy-rec-rate", "strike-length", "strength", "fist-mass",
                          "move-speed", "lightness", "accuracy"})
    {
        // The nine stat gains of the knockout win are expected to add up to 5 steps.
        steps += static_cast<nEnv*>(buf->Find(k))->GetF();
    }
    EXPECT_NEAR(steps, 5.0f, 1e-3);
}

TEST_F(HeadlessMatchTest, ThirtyRestartsLeaveTheCountsWhereTheyWere)
{
    this->Enter();
    this->Frames(5, 1.0f / 60.0f);
    auto count = [this](const char* path) {
        int n = 0;
        nRoot* r = this->ks->Lookup(path);
        // Counts only the direct children of the node. A path that does not exist counts as 0.
        for (nRoot* c = r ? r->GetHead() : nullptr; c; c = c->GetSucc()) n++;
        return n;
    };
    const int sounds = count("/sys/servers/audio");
    const int widgets = count(nGuiServer::Instance()->GetRootWindowPointer()->GetFullName().Get());
    const int timers = nTimerServer::Instance()->GetNumTimers();
    for (int i = 0; i < 30; i++)
    {
        // 30 restarts of 3 frames each are expected to leave the same number of audio children,
        // root window widgets and timers as before.
        this->game->Restart();
        this->Frames(3, 1.0f / 60.0f);
    }
    EXPECT_EQ(count("/sys/servers/audio"), sounds);
    EXPECT_EQ(count(nGuiServer::Instance()->GetRootWindowPointer()->GetFullName().Get()), widgets);
    EXPECT_EQ(nTimerServer::Instance()->GetNumTimers(), timers);
}

//--- effects --------------------------------------------------------------------

TEST_F(BoxingTest, AnEffectLivesItsEmissionAndItsLongestParticleThenGoes)
{
    this->Enter();
    nRef<nFX> fx;
    fx = this->game->SpawnFX(nString("/usr/lib/models/hitfx"), vector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(fx.isvalid());
    // Lifetime 1.5 s: 14 steps of 0.1 s reach 1.4 s, and the effect is expected to be alive with
    // frame id 14.
    EXPECT_FLOAT_EQ(fx->GetLifetime(), 1.5f);
    float dt = 0.1f;
    for (int i = 0; i < 14; i++) fx->Trigger(&dt);
    ASSERT_TRUE(fx.isvalid());
    EXPECT_EQ(fx->GetRenderContext().GetFrameId(), 14u);
    // The render context's translation y, m[3][1], is expected to be the spawn height 1.0.
    EXPECT_FLOAT_EQ(fx->GetRenderContext().GetTransform().m[3][1], 1.0f);
    // 1.4 + 0.11 = 1.51 s, past the 1.5 s lifetime, so the effect is expected to release itself.
    dt = 0.11f;
    fx->Trigger(&dt);
    EXPECT_FALSE(fx.isvalid());
}

// A particle shows whole from eight of its sizes away from the eye and not
// at all within four: the distance is measured in its own sizes.
TEST(ParticleEyeFadeTest, AParticleFadesByItsDistanceToTheEyeInItsOwnSizes)
{
    struct Case
    {
        float size;
        float distance;
        float shown;
    };
    // Fade is expected to be linear in distance measured in sizes, from 4 to 8. For size 0.5 at
    // distance 3, 3/0.5 = 6 sizes gives 0.5. A size of 0 or less is expected to show the particle
    // fully, and a NaN distance to hide it.
    const Case cases[] = {
        {0.5f, 100.0f, 1.0f}, {0.5f, 4.0f, 1.0f},  {0.5f, 3.0f, 0.5f},      {0.5f, 2.0f, 0.0f},
        {0.5f, 0.0f, 0.0f},   {2.0f, 16.0f, 1.0f}, {2.0f, 12.0f, 0.5f},     {2.0f, 8.0f, 0.0f},
        {0.0f, 0.0f, 1.0f},   {-1.0f, 0.5f, 1.0f}, {0.5f, std::nanf(""), 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(nParticleShapeNode::EyeFade(c.size, c.distance), c.shown) << c.size << " at " << c.distance;
    }
}

TEST_F(BoxingTest, ASpawnedEffectHasParticlesForItsLifetimeAndThenReleasesItself)
{
    // 40 particles a second for the 1 s emission, each living 0.2 to 0.5 s,
    // growing and fading over its life
    auto* particle = static_cast<nParticleShapeNode*>(this->ks->Lookup("/usr/lib/models/hitfx/particle"));
    nParticleShapeNode::Curve rate, size, alpha;
    // Every key of the emission curve is 40, so the rate stays the same over the whole emission.
    for (float& k : rate.keys) k = 40.0f;
    size.keys[0] = 0.1f, size.keys[1] = 0.15f, size.keys[2] = 0.25f, size.keys[3] = 0.3f;
    alpha.keys[0] = 1.0f;
    particle->SetCurve(nParticleShapeNode::EmissionRate, rate);
    particle->SetCurve(nParticleShapeNode::ParticleSize, size);
    particle->SetCurve(nParticleShapeNode::ParticleAlpha, alpha);
    this->Enter();
    nRef<nFX> fx;
    fx = this->game->SpawnFX(nString("/usr/lib/models/hitfx"), vector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(fx.isvalid());
    const int timeVar = this->game->GetTimeVar();
    std::vector<nParticleShapeNode::Particle> alive;
    float dt = 0.1f;
    int frames = 0;
    while (fx.isvalid())
    {
        // Particles are computed at the effect's own time, read from the render context variable
        // that the game names through GetTimeVar().
        const float t = fx->GetRenderContext().GetVariable(timeVar)->GetFloat();
        particle->ComputeParticles(t, alive);
        if (t > 0.05f && t < 1.0f)
        {
            EXPECT_FALSE(alive.empty()) << t;
            // a few seconds' worth at most, each within its size and alpha curves
            EXPECT_LE(alive.size(), 40u) << t;
            for (const auto& p : alive)
            {
                EXPECT_GE(p.size, 0.1f - 1e-5f);
                EXPECT_LE(p.size, 0.3f + 1e-5f);
                EXPECT_LE(p.color.w, 1.0f);
            }
        }
        fx->Trigger(&dt);
        frames++;
        // Stops the test if the effect never releases itself, instead of looping forever.
        ASSERT_LT(frames, 100);
    }
    // 15 steps of 0.1 s reach 1.5 s, the effect's lifetime.
    EXPECT_EQ(frames, 15) << "1 s of emission and 0.5 s for its longest particle";
    particle->ComputeParticles(1.5f, alive);
    EXPECT_TRUE(alive.empty()) << "no particle outlives the effect";
}

TEST_F(BoxingTest, ALoopingEffectGoesOnItsFirstFrameAndTheLoopOverEffectsSurvivesIt)
{
    // Sets the particle node to loop before any effect is spawned.
    static_cast<nParticleShapeNode*>(this->ks->Lookup("/usr/lib/models/hitfx/particle"))->SetLoop(true);
    this->Enter();
    nRef<nFX> a, b;
    a = this->game->SpawnFX(nString("/usr/lib/models/hitfx"), vector3(0.0f, 0.0f, 0.0f));
    b = this->game->SpawnFX(nString("/usr/lib/models/hitfx"), vector3(0.0f, 0.0f, 0.0f));
    this->Frame(1.0f / 60.0f);
    // Both effects are expected to be gone after one frame, leaving /usr/fx_scene with no child.
    EXPECT_FALSE(a.isvalid());
    EXPECT_FALSE(b.isvalid());
    EXPECT_EQ(this->ks->Lookup("/usr/fx_scene")->GetHead(), nullptr);
}

TEST_F(BoxingTest, AnEffectWithoutParticleNodeIsAProgrammingError)
{
    this->Enter();
    // A model without a particle shape node is expected to stop at an assertion whose message
    // contains "m_refParticleShapeNode.isvalid()".
    EXPECT_ASSERT_DEATH(this->game->SpawnFX(nString("/usr/lib/models/body"), vector3(0.0f, 0.0f, 0.0f)),
                        "m_refParticleShapeNode.isvalid()");
}
