//------------------------------------------------------------------------------
//  Animations and the animation server.
//------------------------------------------------------------------------------
#include "anim2/nanimation.h"
#include "anim2/nanimationserver.h"
#include "anim2/nanim2package.h"
#include "resource/nresourceserver.h"
#include "resource/nresourcepackage.h"
#include "kernel/nmodule.h"
#include "capturelog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

/// an in-memory animation of two groups, as a package could register it
class nTestMemoryAnimation : public nAnimation
{
protected:
    // Fills two groups by hand instead of reading a file: group 0 has 10 keys 0.5 apart and group
    // 1 has 4 keys 0.25 apart with 3 curves, so DurationAndUnload can expect durations of 10 × 0.5
    // = 5 and 4 × 0.25 = 1.
    bool LoadResource() override
    {
        this->SetNumGroups(2);
        this->GetGroupAt(0).numKeys = 10;
        this->GetGroupAt(0).keyTime = 0.5f;
        this->GetGroupAt(1).numKeys = 4;
        this->GetGroupAt(1).keyTime = 0.25f;
        this->GetGroupAt(1).SetNumCurves(3);
        // Marks the resource as loaded before reporting success; DurationAndUnload later checks
        // that Unload turns it back to unloaded and empties the groups.
        this->SetState(Valid);
        return true;
    }
};

}  // namespace

// Registers the test class under the name "nmemoryanimation" with "nanimation" as its parent
// class, which is the class name the animation server looks for in NewMemoryAnimation, as the
// first test's log check shows.
N_IMPLEMENT_MODULE(nmemoryanimation, nTestMemoryAnimation, "nanimation", nullptr)

namespace
{

// Passed to Start alongside the engine packages; tests that leave it out get null from
// NewMemoryAnimation.
void testanim_package()
{
    N_ADD_MODULE(nKernelServer::Instance(), nmemoryanimation);
}

class AnimTest : public ::testing::Test
{
protected:
    // Builds a fresh kernel server from the given packages and sends its log to the capture so
    // tests can search it. It then creates the resource server and the animation server at fixed
    // paths that the tests look up again.
    void Start(std::initializer_list<nPackageFunc> packages)
    {
        this->ks = std::make_unique<nKernelServer>(packages);
        this->ks->SetLogHandler(&this->log);
        this->rs = static_cast<nResourceServer*>(this->ks->New("nresourceserver", "/sys/servers/resource"));
        this->as = static_cast<nAnimationServer*>(this->ks->New("nanimationserver", "/sys/servers/anim"));
    }
    // Dropping the kernel server ends everything created under it, so each test starts from an
    // empty tree.
    void TearDown() override { this->ks.reset(); }

    CaptureLog log;
    std::unique_ptr<nKernelServer> ks;
    nResourceServer* rs = nullptr;
    nAnimationServer* as = nullptr;
};

TEST_F(AnimTest, FactoriesOfUnregisteredClassesGiveNull)
{
    this->Start({nresource_package, nanim2_package});
    EXPECT_EQ(this->ks->Lookup("/sys/servers/anim"), this->as);
    // Without testanim_package neither class is registered, so both factories return null, each
    // logs the class it missed, and no animation resource is left behind.
    EXPECT_EQ(this->as->NewMemoryAnimation("walk.nax2"), nullptr);
    EXPECT_EQ(this->as->NewStreamingAnimation(), nullptr);
    EXPECT_NE(this->log.text.find("no animation class 'nmemoryanimation' is registered"), std::string::npos);
    EXPECT_NE(this->log.text.find("no animation class 'nstreaminganimation' is registered"), std::string::npos);
    EXPECT_EQ(this->rs->GetNumResources(nResource::Animation), 0);
}

TEST_F(AnimTest, MemoryAnimationsAreSharedByName)
{
    this->Start({nresource_package, nanim2_package, testanim_package});
    nAnimation* a = this->as->NewMemoryAnimation("anims:walk.nax2");
    nAnimation* b = this->as->NewMemoryAnimation("anims:walk.nax2");
    ASSERT_NE(a, nullptr);
    // Asking twice for the same name returns the same object with its count raised to two, which
    // is why both pointers are released.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(this->rs->FindResource("anims:walk.nax2", nResource::Animation), a);
    EXPECT_EQ(a->GetParent(), this->ks->Lookup("/sys/share/rsrc/anim"));
    b->Release();
    a->Release();
}

TEST_F(AnimTest, DurationAndUnload)
{
    this->Start({nresource_package, nanim2_package, testanim_package});
    nAnimation* anim = this->as->NewMemoryAnimation("run");
    // A new animation has no groups until Load runs LoadResource.
    EXPECT_EQ(anim->GetNumGroups(), 0);
    ASSERT_TRUE(anim->Load());
    ASSERT_EQ(anim->GetNumGroups(), 2);
    EXPECT_FLOAT_EQ(anim->GetDuration(0), 5.0f);
    EXPECT_FLOAT_EQ(anim->GetDuration(1), 1.0f);
    EXPECT_EQ(anim->GetGroupAt(1).curves.Size(), 3);
    EXPECT_EQ(anim->GetGroupAt(0).loopType, 1);
    vector4 keys[3];
    // Samples three curves of group 1 at time 0.5, starting at curve 0, into keys; only that the
    // call returns is checked.
    anim->SampleCurves(0.5f, 1, 0, 3, keys);
    anim->Unload();
    EXPECT_TRUE(anim->IsUnloaded());
    EXPECT_EQ(anim->GetNumGroups(), 0);
    // Loading again after Unload refills the groups, so the Release below destroys a loaded
    // animation.
    ASSERT_TRUE(anim->Load());
    // a loaded animation unloads when it dies
    anim->Release();
}

TEST_F(AnimTest, AGroupsNewCurvesHaveBlendKindZeroValueZeroAndNoFirstKey)
{
    this->Start({nresource_package, nanim2_package, testanim_package});
    nAnimation* anim = this->as->NewMemoryAnimation("run");
    ASSERT_TRUE(anim->Load());
    ASSERT_EQ(anim->GetGroupAt(1).curves.Size(), 3);
    for (int i = 0; i < 3; i++)
    {
        const nAnimation::Curve& c = anim->GetGroupAt(1).curves[i];
        EXPECT_EQ(c.ipolType, 0);
        EXPECT_TRUE(c.constValue == vector4(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(c.firstKeyIndex, -1);
    }
    anim->Release();
}

TEST_F(AnimTest, DestroyingTheServerUnloadsAnimations)
{
    this->Start({nresource_package, nanim2_package, testanim_package});
    nAnimation* anim = this->as->NewMemoryAnimation("jump");
    ASSERT_TRUE(anim->Load());
    // Releasing the server unloads the animation, while the test's own reference keeps the object
    // alive until its Release.
    this->as->Release();
    EXPECT_TRUE(anim->IsUnloaded());
    anim->Release();
}

}  // namespace
