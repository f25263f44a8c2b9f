//------------------------------------------------------------------------------
//  Boxers and fists in a match: walking, footwork, guard, the three
//  punches with their reach, the refusals, the hit test through the
//  contact records, damage, combos and the final blow; the fist's states.
//------------------------------------------------------------------------------
#include "matchfixture.h"

#include "game/nai.h"
#include "game/ngamemath.h"
#include "game/nplayer.h"
#include "game/ntimerserver.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{

// True only when none of the three components is NaN or infinite; the stress tests below use it on
// positions, angles and velocities.
bool Finite(const vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

class BoxerTest : public MatchTest
{
protected:
    // Every test starts inside a running match past its start phase. The time multiplier is reset
    // to 1 because the expected speeds, damages and timings below are worked out for frames that
    // are not scaled.
    void SetUp() override
    {
        MatchTest::SetUp();
        this->Enter();
        this->PastStart();
        this->game->SetTimeMultiplier(1.0f);
    }
    /// the fist's state after frames of 10 ms until it leaves the state, at most n frames
    int RunUntilNot(nFist2* fist, int state, int n = 1000)
    {
        // The loop stops at whichever comes first, a change of state or n frames (1000 frames are
        // 10 s). If the fist is still in the state after n frames, that same state is returned and
        // the caller's expectation fails.
        for (int i = 0; i < n && fist->GetState() == state; i++) this->Frame(0.01f);
        return fist->GetState();
    }
};

TEST_F(BoxerTest, StatisticsAndPartsFromThePrototype)
{
    // The expected values come from the boxer prototype the fixture builds: 1000 health, a hand
    // length of 6, and side 0 for the left fist and 1 for the right.
    nBoxer* b = this->Player();
    EXPECT_EQ(b->GetHealth(), 1000.0f);
    EXPECT_EQ(b->GetHandLength(), 6.0f);
    ASSERT_NE(b->GetLeftFist(), nullptr);
    ASSERT_NE(b->GetRightFist(), nullptr);
    EXPECT_EQ(b->GetLeftFist()->GetSide(), 0);
    EXPECT_EQ(b->GetRightFist()->GetSide(), 1);
    // Each part name is streamed into the failure message, so a part that does not exist is named
    // in the output.
    for (const char* part : {"root", "leftguard", "rightguard", "leftdefenceguard", "rightdefenceguard", "leftboot",
                             "rightboot", "pants", "shirt"})
    {
        EXPECT_NE(b->GetPart(part), nullptr) << part;
    }
    EXPECT_TRUE(b->HasGeom());
    EXPECT_TRUE(b->GetLeftFist()->HasGeom());
    // the fist rests at its guard point in front of the boxer
    const vector3 guard = b->GetPart("leftguard")->GetTransform().gettranslation();
    EXPECT_TRUE(b->GetLeftFist()->GetTransform().gettranslation().isequal(guard, 1e-3f));
    // The player's home is at z 3.5, so the left guard lies 0.8 to the left and 1.2 towards the
    // ring's centre, at z 2.3.
    EXPECT_NEAR(guard.x, -0.8f, 1e-4);
    EXPECT_NEAR(guard.z, 3.5f - 1.2f, 1e-4);
    // the opponent faces the other way: its guard lies towards the player
    EXPECT_NEAR(this->Opponent()->GetPart("leftguard")->GetTransform().gettranslation().z, -3.5f + 1.2f, 1e-4);
}

TEST_F(BoxerTest, BadPrototypeValuesAreReportedAndDefaultsKept)
{
    // Each entry is released from the prototype before the fixture's Var sets a value of the wrong
    // kind or an unusable one. The entries for strike-length and left_boot are released and not
    // replaced.
    this->ks->Lookup("/usr/lib/objects/boxer/health")->Release();
    this->Var(this->boxerProto, "health")->SetS("lots");
    this->ks->Lookup("/usr/lib/objects/boxer/fist-mass")->Release();
    this->Var(this->boxerProto, "fist-mass")->SetF(0.0f);
    this->ks->Lookup("/usr/lib/objects/boxer/strike-length")->Release();
    this->ks->Lookup("/usr/lib/objects/boxer/left_boot")->Release();
    this->ks->Lookup("/usr/lib/objects/boxer/pants")->Release();
    this->Var(this->boxerProto, "pants")->SetS("/usr/lib/objects/nosuchthing");
    this->game->Restart();
    nBoxer* b = this->Player();
    // A health given as text and a fist mass of 0 are both rejected, and the defaults of 1000 and
    // 1 stay. Without strike-length the hand length is still 6.
    EXPECT_EQ(b->GetHealth(), 1000.0f);
    EXPECT_EQ(b->GetFistMass(), 1.0f);
    EXPECT_EQ(b->GetHandLength(), 6.0f);
    // Both bad values must be named in the log: the key 'health' and the path of the pants that do
    // not exist.
    EXPECT_TRUE((this->log.text.find("'health'") != std::string::npos));
    EXPECT_TRUE((this->log.text.find("nosuchthing") != std::string::npos));
    // The leftboot part exists even without its prototype, but it has no geometry.
    ASSERT_NE(b->GetPart("leftboot"), nullptr);
    EXPECT_FALSE(b->GetPart("leftboot")->HasGeom());
    this->PastStart();
    // The boxer built from these defaults must still walk and punch through 100 frames of 20 ms (2
    // s) without its position turning NaN or infinite.
    b->SetMoveDirection(vector3(2.0f, 0.0f, 2.0f));
    EXPECT_TRUE(b->Punch(this->Opponent(), 1));
    this->Frames(100, 0.02f);
    EXPECT_TRUE(Finite(b->GetTransform().gettranslation()));
}

TEST_F(BoxerTest, ABoxerWhosePrototypeCannotBeBuiltStandsWithoutBody)
{
    // With the model entry gone, the whole boxer prototype is reported as not usable and the boxer
    // has no fists.
    this->ks->Lookup("/usr/lib/objects/boxer/model")->Release();
    this->game->Restart();
    this->PastStart();
    nBoxer* b = this->Player();
    EXPECT_TRUE(this->log.text.find("'/usr/lib/objects/boxer' is not usable") != std::string::npos);
    EXPECT_EQ(b->GetLeftFist(), nullptr);
    // Every call that would touch the body or the fists must be tolerated, and Punch refuses.
    EXPECT_FALSE(b->Punch(this->Opponent(), 0));
    b->SetMoveDirection(vector3(1.0f, 0.0f, 1.0f));
    b->CheckHits(this->Opponent());
    this->Opponent()->CheckHits(b);
    b->OnHit(vector3(0.0f, 0.0f, 10.0f));
    b->SetDefence(true);
    this->Frames(50, 0.02f);
    // Damage does not depend on the body: the earlier OnHit still lowers health below 1000.
    EXPECT_LT(b->GetHealth(), 1000.0f);
}

TEST_F(BoxerTest, AFistWithoutAPrototypeHasNoGeomAndCannotHit)
{
    this->ks->Lookup("/usr/lib/objects/boxer/left_fist")->Release();
    this->game->Restart();
    this->PastStart();
    nFist2* fist = this->Player()->GetLeftFist();
    ASSERT_NE(fist, nullptr);
    // The fist object exists, but with no geometry there is nothing for the contact test to find.
    EXPECT_FALSE(fist->HasGeom());
    this->Player()->SetFistTargets(this->Opponent()->GetTransform().gettranslation());
    // The punch itself is accepted. Yet 200 frames of hit checks (2 s) leave the opponent at its
    // full 1000.
    EXPECT_TRUE(this->Player()->Punch(this->Opponent(), 1));
    for (int i = 0; i < 200; i++)
    {
        this->Frame(0.01f);
        this->Player()->CheckHits(this->Opponent());
    }
    EXPECT_EQ(this->Opponent()->GetHealth(), 1000.0f);
}

TEST_F(BoxerTest, PunchIsRefusedInTheStartPhase)
{
    this->game->Restart();
    // One frame after the restart the match is still in its start phase. A punch then is refused
    // and the fist stays Idle.
    this->Frame(0.02f);
    EXPECT_TRUE(this->game->IsStarting());
    EXPECT_FALSE(this->Player()->Punch(this->Opponent(), 0));
    EXPECT_EQ(this->Player()->GetLeftFist()->GetState(), nFist2::Idle);
    this->PastStart();
    EXPECT_TRUE(this->Player()->Punch(this->Opponent(), 0));
}

TEST_F(BoxerTest, PunchCostsEnergyAndIsRefusedWithoutIt)
{
    struct Case
    {
        float energy;
        bool started;
    };
    // strength 100, fist mass 1: a punch costs 10
    const Case cases[] = {{0.0f, false}, {9.99f, false}, {10.0f, true}, {1000.0f, true}};
    for (const Case& c : cases)
    {
        this->game->Restart();
        this->PastStart();
        nBoxer* b = this->Player();
        b->SetEnergy(c.energy);
        EXPECT_EQ(b->Punch(this->Opponent(), 0), c.started) << c.energy;
        // A refused punch leaves the energy untouched. An accepted one takes exactly 10, for
        // example 1000 becomes 990.
        EXPECT_FLOAT_EQ(b->GetEnergy(), c.started ? c.energy - 10.0f : c.energy) << c.energy;
    }
}

TEST_F(BoxerTest, ForceIsCappedAtTheStrengthAndFallsWithEnergy)
{
    nBoxer* b = this->Player();
    // Aiming at the opponent gives the punch a direction.
    b->SetFistTargets(this->Opponent()->GetTransform().gettranslation());
    ASSERT_TRUE(b->Punch(this->Opponent(), 1));
    this->Frame(0.01f);
    // force 100 / mass 1: the straight accelerates by 100 per second
    EXPECT_NEAR(b->GetLeftFist()->GetVelocity().len(), 1.0f, 1e-4);
    b->SetEnergy(100.0f);  // (0.1 + 0.85) x 100 = 95
    b->GetLeftFist()->Retract();  // the right fist punches while the left one is idle or returning
    ASSERT_TRUE(b->Punch(this->Opponent(), 2));
    this->Frame(0.01f);
    // With the force reduced to 95, one frame of 10 ms gives 95 × 0.01 = 0.95.
    EXPECT_NEAR(b->GetRightFist()->GetVelocity().len(), 0.95f, 1e-3);
}

TEST_F(BoxerTest, SidesChooseTheFist)
{
    struct Case
    {
        int side;
        int leftState;
        int rightState;
    };
    const Case cases[] = {
        {0, nFist2::Straight, nFist2::Idle},
        {1, nFist2::Straight, nFist2::Idle},
        {2, nFist2::Idle, nFist2::Straight},
    };
    for (const Case& c : cases)
    {
        this->game->Restart();
        this->PastStart();
        nBoxer* b = this->Player();
        EXPECT_TRUE(b->Punch(this->Opponent(), c.side));
        EXPECT_EQ(b->GetLeftFist()->GetState(), c.leftState) << c.side;
        EXPECT_EQ(b->GetRightFist()->GetState(), c.rightState) << c.side;
    }
    // the right fist waits while the left one is on its way out
    this->game->Restart();
    this->PastStart();
    nBoxer* b = this->Player();
    EXPECT_TRUE(b->Punch(this->Opponent(), 1));
    const float energy = b->GetEnergy();
    // While the left fist is going out, both other sides are refused, and a refused punch costs no
    // energy.
    EXPECT_FALSE(b->Punch(this->Opponent(), 0));
    EXPECT_FALSE(b->Punch(this->Opponent(), 2));
    EXPECT_EQ(b->GetEnergy(), energy);
    // side 0 with the left fist returning falls back to the right
    b->GetLeftFist()->Retract();
    EXPECT_TRUE(b->Punch(this->Opponent(), 0));
    EXPECT_EQ(b->GetRightFist()->GetState(), nFist2::Straight);

}

TEST_F(BoxerTest, HeldKeysChooseHookAndUppercut)
{
    nBoxer* b = this->Player();
    // Holding the hook key turns the left punch into a hook.
    b->SetHookHeld(true);
    EXPECT_TRUE(b->Punch(this->Opponent(), 1));
    EXPECT_EQ(b->GetLeftFist()->GetState(), nFist2::Hook);
    // The hook key is let go first, so only the uppercut key is held. The left fist is retracted
    // so that the right fist may start.
    b->SetHookHeld(false);
    b->SetUppercutHeld(true);
    b->GetLeftFist()->Retract();
    EXPECT_TRUE(b->Punch(this->Opponent(), 2));
    EXPECT_EQ(b->GetRightFist()->GetState(), nFist2::Uppercut);
}

TEST_F(BoxerTest, ReachOfThePunches)
{
    struct Case
    {
        const char* what;
        float distance;
        bool hook;
        bool uppercut;
        float reach;
    };
    const Case cases[] = {
        {"straight far", 10.0f, false, false, 6.0f},
        {"straight near", 3.0f, false, false, 3.0f},
        {"hook", 10.0f, true, false, 7.0686f},
        {"uppercut", 10.0f, false, true, 1.25f * N_PI * 0.5f * 0.5f * 6.0f},
    };
    for (const Case& c : cases)
    {
        this->game->Restart();
        this->PastStart();
        nBoxer* b = this->Player();
        nFist2* fist = b->GetLeftFist();
        const vector3 pos = fist->GetTransform().gettranslation();
        // The target is placed along -z from the fist, the direction from the player's home at z
        // 3.5 towards the opponent.
        b->SetFistTargets(pos + vector3(0.0f, 0.0f, -c.distance));
        b->SetHookHeld(c.hook);
        b->SetUppercutHeld(c.uppercut);
        ASSERT_TRUE(b->Punch(this->Opponent(), 1)) << c.what;
        EXPECT_NEAR(fist->GetReach(), c.reach, 1e-3) << c.what;
    }
}

TEST_F(BoxerTest, StraightPunchReturnsPastItsReachSlowedByHowFarItWent)
{
    struct Case
    {
        float distance;
        float cut;
    };
    // A punch that used its whole reach of 6 keeps 5% of its last speed when it turns back. A
    // short one, to 3, keeps 30%.
    const Case cases[] = {{10.0f, 0.05f}, {3.0f, 0.3f}};
    for (const Case& c : cases)
    {
        this->game->Restart();
        this->PastStart();
        nBoxer* b = this->Player();
        nFist2* fist = b->GetLeftFist();
        const vector3 target = fist->GetTransform().gettranslation() + vector3(0.0f, 0.0f, -c.distance);
        b->SetFistTargets(target);
        ASSERT_TRUE(b->Punch(this->Opponent(), 1));
        float speed = 0.0f;
        float travelled = 0.0f;
        // Speed and distance are read before each 2 ms frame. When the loop ends they therefore
        // hold the values from the last frame spent in Straight. The target is set again after
        // each frame so the aim does not drift.
        while (fist->GetState() == nFist2::Straight)
        {
            speed = fist->GetVelocity().len();
            travelled = fist->GetTravelled();
            this->Frame(0.002f);
            b->SetFistTargets(target);
        }
        EXPECT_EQ(fist->GetState(), nFist2::Return) << c.distance;
        // The fist turns back no later than its reach, which is the distance capped at the hand
        // length of 6.
        EXPECT_LE(travelled, std::min(c.distance, 6.0f)) << c.distance;
        // the last step's speed grew by 100 x dt before the cut
        EXPECT_NEAR(fist->GetVelocity().len() / (speed + 100.0f * 0.002f), c.cut, 0.02f) << c.distance;
    }
}

// A glove on its own, on a still target straight ahead, in frames of
// 1/16 s at a speed of 256: each frame covers a whole number of units
// (1, then 2, then 3), so the path meets a reach of 3 or 6 exactly. At
// exactly its reach, as just below and just above it, the punch ends,
// the glove comes home and takes the next punch.
TEST_F(BoxerTest, AStraightPunchEndsAtExactlyItsReachAndJustBelowAndAbove)
{
    struct Case
    {
        const char* what;
        float distance;
        int frames;  // the frame in which the punch ends
        float cut;   // what is left of the last speed
    };
    // The boundary cases below are built from this value with nextafter, which gives the float
    // just below or just above 3.
    const float three = 3.0f;
    const Case cases[] = {
        {"exactly the reach", three, 2, 0.3f},
        {"just below", std::nextafter(three, 0.0f), 2, 0.3f},
        // one more frame: its path then runs to 6, the whole strike length
        {"just above", std::nextafter(three, 10.0f), 3, 0.05f},
        {"exactly the strike length", 6.0f, 3, 0.05f},
        {"beyond the strike length", 10.0f, 3, 0.05f},
    };
    // Force 256 over 1/16 s adds 16 to the speed each frame, so the frames move 1, 2 and 3 units
    // and the path reaches 1, 3 and then 6.
    float dt = 1.0f / 16.0f;
    for (const Case& c : cases)
    {
        // The fist is made outside the match, with no owner, a bare object as its guard node and
        // side 0. The test drives it with Trigger instead of Frame.
        nGameObject* guard = static_cast<nGameObject*>(this->ks->New("ngameobject", "/loose/guard"));
        nFist2* fist = static_cast<nFist2*>(this->ks->New("nfist2", "/loose/fist"));
        fist->SetOwner(nullptr, guard, 0);
        fist->SetTarget(vector3(0.0f, 0.0f, -c.distance));
        ASSERT_TRUE(fist->StartStraight(256.0f)) << c.what;
        // The reach is compared exactly, so a target of 3 gives a reach of exactly 3.
        EXPECT_EQ(fist->GetReach(), std::min(c.distance, 6.0f)) << c.what;
        int frames = 0;
        float speed = 0.0f;
        while (fist->GetState() == nFist2::Straight && frames < 100)
        {
            speed = fist->GetVelocity().len();
            fist->Trigger(&dt);
            frames++;
        }
        EXPECT_EQ(fist->GetState(), nFist2::Return) << c.what;
        EXPECT_EQ(frames, c.frames) << c.what;
        // Example for "exactly the reach": the speed is 16 before frame 2, grows to 16 + 16 = 32
        // within it, and 30% of that leaves 9.6.
        EXPECT_NEAR(fist->GetVelocity().len(), (speed + 256.0f * dt) * c.cut, 1e-3f) << c.what;
        // At most 100 frames are allowed to bring the fist home to Idle. After that, a new
        // straight must be accepted.
        for (int i = 0; i < 100 && fist->GetState() != nFist2::Idle; i++) fist->Trigger(&dt);
        EXPECT_EQ(fist->GetState(), nFist2::Idle) << c.what;
        EXPECT_TRUE(fist->StartStraight(256.0f)) << c.what << ": the next punch";
        // Both objects are released so the next case can make new ones under the same /loose
        // names.
        fist->Release();
        guard->Release();
    }
}

TEST_F(BoxerTest, FistsGoThroughTheirFiveStates)
{
    struct Case
    {
        bool hook;
        bool uppercut;
        int moving;
    };
    const Case cases[] = {{false, false, nFist2::Straight}, {true, false, nFist2::Hook}, {false, true, nFist2::Uppercut}};
    // The cases run without a restart between them. Each one relies on the previous case leaving
    // the right fist idle at its guard point.
    for (const Case& c : cases)
    {
        nBoxer* b = this->Player();
        nFist2* fist = b->GetRightFist();
        ASSERT_EQ(fist->GetState(), nFist2::Idle);
        b->SetFistTargets(this->Opponent()->GetTransform().gettranslation());
        b->SetHookHeld(c.hook);
        b->SetUppercutHeld(c.uppercut);
        ASSERT_TRUE(b->Punch(this->Opponent(), 2));
        EXPECT_EQ(fist->GetState(), c.moving);
        // Any state other than Idle refuses a new straight.
        EXPECT_FALSE(fist->StartStraight(100.0f));  // not idle: refused
        EXPECT_EQ(this->RunUntilNot(fist, c.moving), nFist2::Return) << c.moving;
        EXPECT_EQ(this->RunUntilNot(fist, nFist2::Return), nFist2::Idle) << c.moving;
        // After 20 more frames (0.2 s) the idle fist must lie within 0.01 of the right guard
        // point.
        this->Frames(20, 0.01f);
        const vector3 guard = b->GetPart("rightguard")->GetTransform().gettranslation();
        EXPECT_TRUE(fist->GetTransform().gettranslation().isequal(guard, 0.01f)) << c.moving;
    }
}

TEST_F(BoxerTest, HitImpulseTwiceGivesAFifth)
{
    nBoxer* b = this->Player();
    b->SetFistTargets(this->Opponent()->GetTransform().gettranslation());
    ASSERT_TRUE(b->Punch(this->Opponent(), 1));
    this->Frames(3, 0.01f);
    nFist2* fist = b->GetLeftFist();
    // Reading the hit impulse changes it: the second read gives 0.2 times the first.
    const vector3 first = fist->GetHitImpulse();
    const vector3 second = fist->GetHitImpulse();
    EXPECT_GT(first.len(), 0.0f);
    EXPECT_TRUE((first * 0.2f).isequal(second, 1e-5f));
}

TEST_F(BoxerTest, AReturningFistEasesHomeFromFarAway)
{
    nFist2* fist = this->Player()->GetLeftFist();
    ASSERT_TRUE(this->Player()->Punch(this->Opponent(), 1));
    // The fist is moved far from its guard point before it is sent home.
    PutFist(fist, vector3(40.0f, 30.0f, -50.0f));
    fist->Retract();
    const vector3 guard = this->Player()->GetPart("leftguard")->GetTransform().gettranslation();
    float lastDistance = (fist->GetTransform().gettranslation() - guard).len();
    int frames = 0;
    // The loop is capped at 2000 frames (20 s). From one frame to the next the distance to the
    // guard may not grow by more than 1e-3.
    while (fist->GetState() == nFist2::Return && frames++ < 2000)
    {
        this->Frame(0.01f);
        const float d = (fist->GetTransform().gettranslation() - guard).len();
        EXPECT_LE(d, lastDistance + 1e-3f);
        lastDistance = d;
    }
    EXPECT_EQ(fist->GetState(), nFist2::Idle);
    EXPECT_LT(lastDistance, 2.0f);
}

TEST_F(BoxerTest, HitOnTheBodyDamagesSnapsTheHeadAndReturnsTheFist)
{
    nBoxer* b = this->Player();
    nBoxer* o = this->Opponent();
    b->SetFistTargets(o->GetTransform().gettranslation());
    ASSERT_TRUE(b->Punch(o, 1));
    this->Frames(5, 0.01f);
    nFist2* fist = b->GetLeftFist();
    // The impulse is taken from the fist's motion before PutFist moves it onto the body. SyncGeoms
    // then brings the opponent's geometry to its transform, so the hit test sees the body where it
    // stands.
    const vector3 impulse = fist->GetVelocity() * fist->GetMass();
    const vector3 eulerBefore = o->GetTransform().geteuler();
    PutFist(fist, o->GetTransform().gettranslation());
    SyncGeoms(o);
    b->CheckHits(o);
    // A hit sends the fist straight back.
    EXPECT_EQ(fist->GetState(), nFist2::Return);
    // the opponent stood still at its movement target: damage = |impulse| / 2
    EXPECT_NEAR(o->GetHealth(), 1000.0f - std::max(impulse.len() * 0.5f, 1.0f), 1e-3);
    // The hit turns the opponent's head, which shows as a change in its Euler angles.
    EXPECT_NE(o->GetTransform().geteuler(), eulerBefore);
    // the contact records hold where it happened
    const vector3 contact = nOpendeLayer::ContactPos(this->game->GetContacts()[0].geom);
    // The recorded contact must lie within 2.7 of the opponent's centre.
    EXPECT_LT((contact - o->GetTransform().gettranslation()).len(), 2.7f);
}

TEST_F(BoxerTest, NoHitWhenTheFistIsElsewhereOrAtRest)
{
    nBoxer* b = this->Player();
    nBoxer* o = this->Opponent();
    SyncGeoms(o);
    // at rest on the opponent's body: an idle fist never hits
    PutFist(b->GetLeftFist(), o->GetTransform().gettranslation());
    // A fist resting on the body counts for nothing: only a moving fist deals damage.
    b->CheckHits(o);
    EXPECT_EQ(o->GetHealth(), 1000.0f);
    ASSERT_TRUE(b->Punch(o, 2));
    PutFist(b->GetRightFist(), vector3(50.0f, 0.0f, 50.0f));
    b->CheckHits(o);
    EXPECT_EQ(o->GetHealth(), 1000.0f);
    // A punch that misses keeps going: the fist stays in Straight rather than turning back.
    EXPECT_EQ(b->GetRightFist()->GetState(), nFist2::Straight);
}

TEST_F(BoxerTest, ADefendingOpponentTakesATenthAndBlocksWithItsGloves)
{
    nBoxer* b = this->Player();
    nBoxer* o = this->Opponent();
    o->SetDefence(true);
    this->Frames(20, 0.01f);
    // After 20 frames the guard is up, and each fist then follows its defence guard point.
    ASSERT_TRUE(o->IsDefending());
    EXPECT_EQ(o->GetLeftFist()->GetGuardNode(), o->GetPart("leftdefenceguard"));

    // a glove in the way: the opponent's right glove is knocked aside, no damage
    ASSERT_TRUE(b->Punch(o, 1));
    this->Frames(3, 0.01f);
    nFist2* fist = b->GetLeftFist();
    const vector3 impulse = fist->GetVelocity() * fist->GetMass();
    nFist2* glove = o->GetRightFist();
    const vector3 glovePos(30.0f, 0.0f, 30.0f);
    // The other glove is sent to the opposite corner and the body geometry 50 units down. That
    // leaves only this glove where the punch lands.
    PutFist(glove, glovePos);
    PutFist(o->GetLeftFist(), vector3(-30.0f, 0.0f, -30.0f));
    o->GetGeom()->SetPosition(vector3(0.0f, -50.0f, 0.0f));
    PutFist(fist, glovePos);
    b->CheckHits(o);
    EXPECT_EQ(o->GetHealth(), 1000.0f);
    EXPECT_EQ(fist->GetState(), nFist2::Return);
    // The struck glove is pushed by 0.01 times the punch's impulse, the body takes no damage, and
    // the punching fist returns.
    EXPECT_TRUE(glove->GetTransform().gettranslation().isequal(glovePos + impulse * 0.01f, 1e-4f));

    // through the guard onto the body: a tenth of the impulse
    this->Frames(200, 0.01f);
    ASSERT_TRUE(o->IsDefending());
    ASSERT_TRUE(b->Punch(o, 2));
    this->Frames(5, 0.01f);
    nFist2* right = b->GetRightFist();
    const vector3 full = right->GetVelocity() * right->GetMass();
    SyncGeoms(o);
    PutFist(right, o->GetTransform().gettranslation());
    const float health = o->GetHealth();
    b->CheckHits(o);
    // Through a raised guard the damage is a tenth of the usual half of the impulse, and still at
    // least 1. For example, an impulse of 10 would give 10 × 0.1 × 0.5 = 0.5, which is raised to
    // 1.
    EXPECT_NEAR(health - o->GetHealth(), std::max(full.len() * 0.1f * 0.5f, 1.0f), 1e-3);
}

TEST_F(BoxerTest, TheGuardCannotBeRaisedWhileVulnerable)
{
    nBoxer* o = this->Opponent();
    o->SetDefence(true);
    // For 0.5 s the guard cannot go up. A defence request already made is dropped, and a repeated
    // one is refused as well.
    o->SetVulnerable(0.5f);
    EXPECT_FALSE(o->IsDefending());
    o->SetDefence(true);
    EXPECT_FALSE(o->IsDefending());
    this->Frames(30, 0.01f);
    EXPECT_TRUE(o->IsVulnerable());
    // 30 frames of 10 ms are 0.3 s of the 0.5 s, a progress of 0.6.
    EXPECT_NEAR(o->GetVulnerableProgress(), 0.6f, 1e-3);
    this->Frames(30, 0.01f);
    EXPECT_FALSE(o->IsVulnerable());
    // Once the vulnerable time has passed, the guard rises again after 20 frames.
    o->SetDefence(true);
    this->Frames(20, 0.01f);
    EXPECT_TRUE(o->IsDefending());
}

TEST_F(BoxerTest, DamageCombosAndTheLeastDamage)
{
    nBoxer* o = this->Opponent();
    struct Case
    {
        float pause;
        float multiplier;
    };
    // each hit within a second of the last adds 0.5; a longer pause starts over
    const Case cases[] = {{0.0f, 1.0f}, {0.5f, 1.5f}, {0.5f, 2.0f}, {1.2f, 1.0f}, {0.1f, 1.5f}};
    for (const Case& c : cases)
    {
        // The pause is turned into whole 10 ms frames, for example 0.5 s becomes 50 frames.
        this->Frames((int)std::lround(c.pause / 0.01f), 0.01f);
        const float health = o->GetHealth();
        o->OnHit(vector3(0.0f, 0.0f, 100.0f));
        EXPECT_FLOAT_EQ(o->GetComboMultiplier(), c.multiplier) << c.pause;
        // The damage is half the impulse times the multiplier: at 2.0, 100 × 2 × 0.5 = 100.
        EXPECT_NEAR(health - o->GetHealth(), 100.0f * c.multiplier * 0.5f, 0.2f) << c.pause;
    }
    // A pause of 1.5 s resets the combo before each tiny hit, so the multiplier is 1 for each of
    // them.
    this->Frames(150, 0.01f);
    for (const vector3& tiny : {vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.001f, 0.0f)})
    {
        const float health = o->GetHealth();
        o->OnHit(tiny);
        // A zero impulse and one of 0.001 both still cost the least damage of 1.
        EXPECT_NEAR(health - o->GetHealth(), 1.0f, 0.2f);
        this->Frames(150, 0.01f);
    }
}

TEST_F(BoxerTest, SteppingIntoThePunchHurtsMore)
{
    nBoxer* o = this->Opponent();
    // the opponent walks towards the player (its own -z is the world's +z)
    o->SetMoveDirection(vector3(0.0f, 0.0f, -2.0f));
    const float health = o->GetHealth();
    o->OnHit(vector3(0.0f, 0.0f, -10.0f));
    // The expected damage is 0.5 × |−10 − 20| = 15, three times the 5 that a target standing still
    // would take.
    EXPECT_NEAR(health - o->GetHealth(), 0.5f * (vector3(0.0f, 0.0f, -10.0f) - vector3(0.0f, 0.0f, 20.0f)).len(), 0.5f);
}

TEST_F(BoxerTest, JustHitBoxersCannotPunch)
{
    nBoxer* b = this->Player();
    b->OnHit(vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(b->Punch(this->Opponent(), 0));
    // 19 frames (0.19 s) after being hit, a punch is still refused. After 21 frames (0.21 s) it is
    // accepted.
    this->Frames(19, 0.01f);
    EXPECT_FALSE(b->Punch(this->Opponent(), 0));
    this->Frames(2, 0.01f);
    EXPECT_TRUE(b->Punch(this->Opponent(), 0));
}

TEST_F(BoxerTest, DefendingBoxersCannotPunch)
{
    this->Player()->SetDefence(true);
    EXPECT_FALSE(this->Player()->Punch(this->Opponent(), 0));
    // Lowering the guard allows a punch at once, with no frame in between.
    this->Player()->SetDefence(false);
    EXPECT_TRUE(this->Player()->Punch(this->Opponent(), 0));
}

TEST_F(BoxerTest, TheFinalBlowStartsTheSlowMotionOnce)
{
    nBoxer* o = this->Opponent();
    o->SetHealth(5.0f);
    // A blow of 4 deals max(4 × 0.5, 1) = 2, leaving health 3. That is not a final blow, so slow
    // motion does not start.
    o->OnHit(vector3(0.0f, 0.0f, 4.0f));
    EXPECT_FALSE(this->game->IsSlowMotion());
    // A blow of 100 deals 50 and takes health below zero. The time multiplier drops to 0.5 and the
    // system cursor is shown.
    o->OnHit(vector3(0.0f, 0.0f, 100.0f));
    EXPECT_LT(o->GetHealth(), 0.0f);
    EXPECT_TRUE(this->game->IsSlowMotion());
    EXPECT_FLOAT_EQ(this->game->GetTimeMultiplier(), 0.5f);
    EXPECT_EQ(static_cast<nGfxServer2*>(this->ks->Lookup("/sys/servers/gfx"))->GetCursorVisibility(),
              nGfxServer2::System);
    // After 20 frames of 1/60 s the multiplier has moved on. A later blow leaves it where it is,
    // and 40 more frames (1 s in all) bring it to 0.
    this->Frames(20, 1.0f / 60.0f);
    const float m = this->game->GetTimeMultiplier();
    o->OnHit(vector3(0.0f, 0.0f, 100.0f));  // a later blow does not restart it
    EXPECT_EQ(this->game->GetTimeMultiplier(), m);
    this->Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(this->game->GetTimeMultiplier(), 0.0f);
}

TEST_F(BoxerTest, MoveDirectionIsClampedAndPlaced)
{
    struct Case
    {
        vector3 in;
        vector3 stored;
    };
    const Case cases[] = {
        {vector3(5.0f, 3.0f, -3.0f), vector3(2.0f, 0.0f, -2.0f)},
        {vector3(-1.0f, 0.0f, 1.5f), vector3(-1.0f, 0.0f, 1.5f)},
        {vector3(NAN, 0.0f, INFINITY), vector3(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        this->Player()->SetMoveDirection(c.in);
        EXPECT_EQ(this->Player()->GetMoveDirection(), c.stored);
        // The movement target is the stored direction added to the player's home at (0, 0, 3.5).
        EXPECT_TRUE(this->Player()->GetMoveTarget().isequal(c.stored + vector3(0.0f, 0.0f, 3.5f), 1e-5f));
    }
    // the opponent's frame is turned: its forward is the world's +z
    this->Opponent()->SetMoveDirection(vector3(1.0f, 0.0f, -2.0f));
    // In the opponent's turned frame x and z are negated, so (1, 0, −2) becomes (−1, 0, 2). Added
    // to its home at (0, 0, −3.5), that gives (−1, 0, −1.5).
    EXPECT_TRUE(this->Opponent()->GetMoveTarget().isequal(vector3(-1.0f, 0.0f, -1.5f), 1e-5f));
}

TEST_F(BoxerTest, WalkingTowardsTheTargetAtNoMoreThanTheMoveSpeed)
{
    nBoxer* b = this->Player();
    b->SetMoveDirection(vector3(2.0f, 0.0f, 0.0f));
    float maxSpeed = 0.0f;
    // Over 3 s of walking, the highest speed seen is kept and may not exceed the move speed of 20.
    for (int i = 0; i < 300; i++)
    {
        this->Frame(0.01f);
        maxSpeed = std::max(maxSpeed, b->GetVelocity().len());
    }
    EXPECT_LE(maxSpeed, 20.0f + 1e-3f);
    const vector3 root = b->GetRoot()->GetTransform().gettranslation();
    // The root comes to rest at the target, 2 to the side of the home position.
    EXPECT_NEAR(root.x, 2.0f, 0.05f);
    EXPECT_NEAR(root.z, 3.5f, 0.05f);
    // the boxer rides on its root, 7.5 above it
    EXPECT_NEAR(b->GetTransform().gettranslation().x, root.x, 0.2f);
    // Walking leaves the energy above 999.
    EXPECT_GT(b->GetEnergy(), 999.0f);
}

TEST_F(BoxerTest, FeetStayWithinTwoUnitsOfTheTargetAndOtherwiseStepTwo)
{
    nBoxer* b = this->Player();
    struct Case
    {
        vector3 direction;
        float anchorX;
    };
    // the anchor starts at the home position (0, 0, 3.5): the boots stand there from the first
    // frame on and never walk off towards the ring's centre
    EXPECT_TRUE(b->GetFootAnchor().isequal(vector3(0.0f, 0.0f, 3.5f), 1e-6f));
    this->Frames(300, 0.01f);
    EXPECT_TRUE(b->GetFootAnchor().isequal(vector3(0.0f, 0.0f, 3.5f), 1e-6f));
    EXPECT_TRUE(b->GetPart("leftboot")->GetTransform().gettranslation().isequal(vector3(-1.0f, 0.0f, 3.5f), 1e-3f));
    EXPECT_TRUE(b->GetPart("rightboot")->GetTransform().gettranslation().isequal(vector3(1.0f, 0.0f, 3.5f), 1e-3f));
    // within two units on both axes: no new anchor
    b->SetMoveDirection(vector3(1.5f, 0.0f, 0.0f));
    const vector3 before = b->GetFootAnchor();
    this->Frames(100, 0.01f);
    EXPECT_EQ(b->GetFootAnchor().x, before.x);
    EXPECT_EQ(b->GetFootAnchor().z, before.z);
    // two units or more: a step of two, then the boots stand beside the new anchor
    b->SetMoveDirection(vector3(2.0f, 0.0f, 0.0f));
    this->Frames(100, 0.01f);
    const vector3 anchor = b->GetFootAnchor();
    EXPECT_FLOAT_EQ(anchor.x, 2.0f);
    EXPECT_FLOAT_EQ(anchor.z, 3.5f);
    const vector3 left = b->GetPart("leftboot")->GetTransform().gettranslation();
    const vector3 right = b->GetPart("rightboot")->GetTransform().gettranslation();
    // The boots stand 2 apart, and their midpoint lies on the anchor in x and z.
    EXPECT_NEAR((right - left).len(), 2.0f, 1e-3);
    EXPECT_TRUE(((left + right) * 0.5f - vector3(anchor.x, left.y, anchor.z)).len() < 1e-3f);
}

TEST_F(BoxerTest, TorsoBetweenTheBoots)
{
    nBoxer* b = this->Player();
    this->Frames(50, 0.01f);
    const vector3 left = b->GetPart("leftboot")->GetTransform().gettranslation();
    const vector3 right = b->GetPart("rightboot")->GetTransform().gettranslation();
    vector3 p = b->GetTransform().gettranslation();
    // The pants sit halfway between the boots' midpoint and the boxer's position with its height
    // raised by 10%. The shirt sits 0.2 above the pants.
    p.y *= 1.1f;
    const vector3 pants = (p + (left + right) * 0.5f) * 0.5f;
    EXPECT_TRUE(b->GetPart("pants")->GetTransform().gettranslation().isequal(pants, 1e-4f));
    EXPECT_TRUE(b->GetPart("shirt")->GetTransform().gettranslation().isequal(pants + vector3(0.0f, 0.2f, 0.0f), 1e-4f));
}

TEST_F(BoxerTest, SlowFramesNeverMakeFistsOrBoxersDiverge)
{
    // Frames of 50, 100 and 200 ms are tried. In each, walking, punching and hit checks run both
    // ways for 50 frames.
    for (float dt : {0.05f, 0.1f, 0.2f})
    {
        this->game->Restart();
        this->PastStart();
        this->game->SetTimeMultiplier(1.0f);
        nBoxer* b = this->Player();
        b->SetMoveDirection(vector3(2.0f, 0.0f, -2.0f));
        b->SetFistTargets(this->Opponent()->GetTransform().gettranslation());
        ASSERT_TRUE(b->Punch(this->Opponent(), 1));
        for (int i = 0; i < 50; i++)
        {
            this->Frame(dt);
            b->CheckHits(this->Opponent());
            this->Opponent()->CheckHits(b);
        }
        for (nGameObject* obj : {(nGameObject*)b, (nGameObject*)b->GetLeftFist(), (nGameObject*)b->GetRightFist()})
        {
            EXPECT_TRUE(Finite(obj->GetTransform().gettranslation())) << dt;
            // The boxer and both fists must stay finite and within 100 units of the origin.
            EXPECT_LT(obj->GetTransform().gettranslation().len(), 100.0f) << dt;
        }
        // an idle fist sits on its guard point after one slow frame
        nFist2* right = b->GetRightFist();
        // The right fist never punched, so even after frames this long it must lie within 0.5 of
        // its guard point.
        EXPECT_TRUE(right->GetTransform().gettranslation().isequal(
            b->GetPart("rightguard")->GetTransform().gettranslation(), 0.5f)) << dt;
    }
}

TEST_F(BoxerTest, PunchesAtTheFistItselfStayFinite)
{
    // Kinds 0, 1 and 2 give a straight, a hook and an uppercut.
    for (int kind = 0; kind < 3; kind++)
    {
        this->game->Restart();
        this->PastStart();
        nBoxer* b = this->Player();
        nFist2* fist = b->GetLeftFist();
        // The target is set to the fist's own position, and set again after every frame, so the
        // direction to it has no length.
        b->SetFistTargets(fist->GetTransform().gettranslation());
        b->SetHookHeld(kind == 1);
        b->SetUppercutHeld(kind == 2);
        ASSERT_TRUE(b->Punch(this->Opponent(), 1));
        for (int i = 0; i < 100; i++)
        {
            this->Frame(0.01f);
            b->SetFistTargets(fist->GetTransform().gettranslation());
            b->CheckHits(this->Opponent());
        }
        EXPECT_TRUE(Finite(fist->GetTransform().gettranslation())) << kind;
        EXPECT_TRUE(Finite(fist->GetTransform().geteuler())) << kind;
        EXPECT_TRUE(Finite(fist->GetVelocity())) << kind;
    }
}

TEST_F(BoxerTest, AimFollowsTheTargetByAccuracyDuringAMove)
{
    nBoxer* b = this->Player();
    nFist2* fist = b->GetLeftFist();
    const vector3 aim(0.0f, 7.5f, -3.5f);
    b->SetFistTargets(aim);
    ASSERT_TRUE(b->Punch(this->Opponent(), 1));
    // At no energy the accuracy is 0.2.
    b->SetEnergy(0.0f);  // accuracy 0.2 of 1
    EXPECT_NEAR(b->GetAccuracy(), 0.2f, 1e-6);
    b->SetFistTargets(aim + vector3(10.0f, 0.0f, 0.0f));
    // While a punch is under way, moving the target 10 to the side moves the fist's target only
    // 0.2 × 10 = 2.
    EXPECT_TRUE(fist->GetTarget().isequal(aim + vector3(2.0f, 0.0f, 0.0f), 1e-5f));
}

/// what the match shows of a boxer: health, energy, where it and its fists are
std::string Shown(nBoxer* b)
{
    const vector3 at = b->GetTransform().gettranslation();
    char text[256];
    // Four decimals are kept, so small differences between two runs still show. The 256-byte
    // buffer cuts off anything longer.
    snprintf(text, sizeof(text), "health %.4f energy %.4f combo %.2f at %.4f %.4f %.4f", b->GetHealth(), b->GetEnergy(),
             b->GetComboMultiplier(), at.x, at.y, at.z);
    std::string shown = text;
    for (nFist2* fist : {b->GetLeftFist(), b->GetRightFist()})
    {
        const vector3 f = fist->GetTransform().gettranslation();
        snprintf(text, sizeof(text), "; fist %d at %.4f %.4f %.4f", fist->GetState(), f.x, f.y, f.z);
        shown += text;
    }
    return shown;
}

// Scripts and the command sweep make objects of every class. Boxers and
// fists made beside a running match (the player's and the AI's classes
// too), kept through its frames and released, leave it as it would have
// gone without them: no player or opponent of the match's, the same
// blows, the same objects.
TEST_F(BoxerTest, BoxersMadeOutsideAMatchAreHarmless)
{
    // The same fight runs twice, with and without loose objects of the four classes. Each run
    // restarts the match and seeds the random numbers with 7, so both runs draw the same sequence.
    const auto fight = [this](bool withLoose) {
        this->game->Restart();
        this->PastStart();
        n_srand(7);
        std::vector<nRoot*> loose;
        if (withLoose)
        {
            for (const char* cls : {"nboxer", "nfist2", "nplayer", "nai"})
            {
                loose.push_back(static_cast<nRoot*>(this->ks->New(cls, (std::string("/loose/") + cls).c_str())));
            }
        }
        // Making these classes beside the match does not make any of them the match's player or
        // AI.
        EXPECT_FALSE(nPlayer::HasInstance());
        EXPECT_FALSE(nAI::HasInstance());
        std::vector<std::string> shown;
        for (int frame = 0; frame < 300; frame++)
        {
            nBoxer* b = this->Player();
            nBoxer* o = this->Opponent();
            b->SetMoveDirection(o->GetTransform().gettranslation() - b->GetTransform().gettranslation());
            b->SetFistTargets(o->GetTransform().gettranslation());
            // The player walks at the opponent and punches every frame, cycling through sides 0, 1
            // and 2. Refused punches are simply ignored.
            b->Punch(o, frame % 3);
            this->Frame(0.01f);
            b->CheckHits(o);
            o->CheckHits(b);
            // The loose objects are released halfway through, while the fight goes on.
            if (frame == 150)
            {
                for (nRoot* obj : loose) obj->Release();
                loose.clear();
            }
            // A snapshot is taken every 50 frames, after frames 49, 99 and so on up to 299: six in
            // all.
            if (frame % 50 == 49) shown.push_back(Shown(b) + " | " + Shown(o));
        }
        // the match's objects by class (their names count every object ever made)
        for (nRoot* obj = this->ks->Lookup("/usr/scene")->GetHead(); obj; obj = obj->GetSucc())
        {
            shown.push_back(obj->GetClass()->GetName());
        }
        return shown;
    };
    const std::vector<std::string> without = fight(false);
    // the fight is one: the opponent was hit
    ASSERT_FALSE(without.empty());
    // The first snapshot must differ from the entry halfway through the list, so the fight changed
    // something.
    EXPECT_NE(without.front(), without[without.size() / 2]);
    // The run with loose objects must give exactly the same list as the run without them.
    EXPECT_EQ(fight(true), without);
    EXPECT_FALSE(nPlayer::HasInstance());
    EXPECT_FALSE(nAI::HasInstance());
}

//--- the limbs' joint matrix ----------------------------------------------------

TEST(LimbMatrixTest, TurnsAndStretchesTheRestSegmentOntoTheWantedOne)
{
    struct Case
    {
        const char* name;
        vector3 pivot;
        vector3 restEnd;
        vector3 end;
    };
    // The cases cover a segment that is turned and shortened, one stretched to four times its
    // length, one shortened along the same line, and one turned by 180 degrees to twice its
    // length.
    const Case cases[] = {
        {"a leg leaning sideways", {0.0f, 0.9f, 0.0f}, {0.0f, 3.4f, 0.0f}, {-1.5f, 3.1f, 0.5f}},
        {"an arm stretched to four times its length", {0.0f, 0.0f, 0.1f}, {0.0f, 0.8f, 1.3f}, {0.3f, 1.0f, 6.0f}},
        {"the same direction, shorter", {1.0f, 2.0f, 3.0f}, {1.0f, 4.0f, 3.0f}, {1.0f, 3.0f, 3.0f}},
        {"turned right round", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -2.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const matrix44 m = n_limbmatrix(c.pivot, c.restEnd, c.end);
        // The pivot must stay in place and the rest end must land on the wanted end.
        EXPECT_TRUE(m.transform_coord(c.pivot).isequal(c.pivot, 1e-4f)) << c.name;
        EXPECT_TRUE(m.transform_coord(c.restEnd).isequal(c.end, 1e-4f)) << c.name;
        // a point beside the rest segment stays as far beside the new one: the limb keeps its thickness
        const vector3 axis = n_safenorm(c.restEnd - c.pivot);
        // The cross product with an arbitrary vector gives a direction at right angles to the rest
        // segment. A point 0.3 that way from the segment's midpoint is then moved.
        vector3 across = n_safenorm(axis * vector3(0.3f, 0.5f, 0.8f));
        const vector3 beside = c.pivot + (c.restEnd - c.pivot) * 0.5f + across * 0.3f;
        const vector3 moved = m.transform_coord(beside);
        const vector3 mid = c.pivot + (c.end - c.pivot) * 0.5f;
        // The moved point must lie 0.3 from the new midpoint, and at right angles to the new
        // segment (the dot product is 0). The limb is therefore stretched along its length only.
        EXPECT_NEAR((moved - mid).len(), 0.3f, 1e-4f) << c.name;
        EXPECT_NEAR((moved - mid) % n_safenorm(c.end - c.pivot), 0.0f, 1e-4f) << c.name;
    }
}

TEST(LimbMatrixTest, ASegmentOfNoLengthOrNotFiniteGivesTheIdentity)
{
    const float inf = std::numeric_limits<float>::infinity();
    const vector3 p(1.0f, 2.0f, 3.0f);
    const struct
    {
        vector3 restEnd;
        vector3 end;
    } cases[] = {{p, {1.0f, 5.0f, 3.0f}}, {{1.0f, 5.0f, 3.0f}, p}, {{1.0f, 5.0f, 3.0f}, {inf, 0.0f, 0.0f}},
                 {{1.0f, 5.0f, 3.0f}, {std::nanf(""), 0.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        const matrix44 m = n_limbmatrix(p, c.restEnd, c.end);
        const vector3 q(0.5f, -0.25f, 2.0f);
        // Each case must give the identity, which leaves an arbitrary point where it is.
        EXPECT_TRUE(m.transform_coord(q).isequal(q, 1e-6f));
    }
}

TEST_F(BoxerTest, EachLegIsDrawnFromItsBootToItsHipEvenAfterItsPrototypeIsGone)
{
    nBoxer* b = this->Player();
    nGameObject* boots[] = {b->GetPart("leftboot"), b->GetPart("rightboot")};
    nGameObject* pants = b->GetPart("pants");
    // without limb values in the prototypes a part keeps its limb as modelled
    b->Render();
    for (nGameObject* boot : boots)
    {
        EXPECT_FALSE(boot->GetRenderContext().GetShaderOverrides().IsParameterValid(nShaderState::JointPalette));
    }
    const vector3 pivot(0.0f, 0.9f, 0.0f);
    const vector3 restEnd(0.0f, 3.4f, 0.0f);
    // The boot's leg runs from a pivot at height 0.9 to a rest end at 3.4. The pants put each hip
    // at x ±0.5, 0.6 below their origin.
    this->Var(this->ks->Lookup("/usr/lib/objects/boot"), "limb-pivot")->SetF4(nFloat4{pivot.x, pivot.y, pivot.z, 0.0f});
    this->Var(this->ks->Lookup("/usr/lib/objects/boot"), "limb-end")->SetF4(nFloat4{restEnd.x, restEnd.y, restEnd.z, 0.0f});
    this->Var(this->ks->Lookup("/usr/lib/objects/pants"), "limb-joint")->SetF4(nFloat4{0.5f, -0.6f, 0.0f, 0.0f});
    // halfway through a step to the side the boots stand apart from under the pants
    b->SetMoveDirection(vector3(2.0f, 0.0f, 2.0f));
    // Eight frames into a step to the side, the boots stand apart from under the pants.
    this->Frames(8, 0.01f);
    b->Render();
    const float hips[] = {-0.5f, 0.5f};
    for (int i = 0; i < 2; i++)
    {
        nRenderContext& rc = boots[i]->GetRenderContext();
        ASSERT_TRUE(rc.GetShaderOverrides().IsParameterValid(nShaderState::JointPalette)) << i;
        const matrix44 joint = rc.GetShaderOverrides().GetArg(nShaderState::JointPalette).GetMatrix44();
        const matrix44& place = boots[i]->GetTransform().getmatrix();
        const vector3 hip = pants->GetTransform().getmatrix().transform_coord(vector3(hips[i], -0.6f, 0.0f));
        // The hip lies more than 0.5 from the leg's resting top, so the joint really has to bend.
        EXPECT_GT((hip - place.transform_coord(restEnd)).len(), 0.5f) << i;
        // the ankle stays in the boot, the leg's top reaches the hip on the boot's own side
        EXPECT_TRUE(place.transform_coord(joint.transform_coord(pivot)).isequal(place.transform_coord(pivot), 1e-4f));
        EXPECT_TRUE(place.transform_coord(joint.transform_coord(restEnd)).isequal(hip, 1e-4f)) << i;
    }
    // a script deletes the boots' prototype: the legs keep their last joint and the frame goes on
    this->ks->Lookup("/usr/lib/objects/boot")->Release();
    this->Frame(0.01f);
    b->Render();
    EXPECT_TRUE(boots[0]->GetRenderContext().GetShaderOverrides().IsParameterValid(nShaderState::JointPalette));
}
