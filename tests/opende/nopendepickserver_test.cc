//------------------------------------------------------------------------------
//  The pick server: screen points to lines through the camera of a
//  recording graphics server, single-geom picks and the nearest hit in a
//  space and its sub-spaces.
//------------------------------------------------------------------------------
#include "physfixture.h"
#include "gfx2/recordinggfxserver.h"

#include "gfx2/ngfx2package.h"
#include "opende/nopendegeom.h"
#include "opende/nopendepickserver.h"
#include "resource/nresourcepackage.h"
#include "util/assertdeath.h"

namespace
{

class PickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test needs the script, resource, graphics and physics packages; the recording
        // graphics package supplies the camera and view transform that the pick server turns
        // screen positions into lines with.
        this->ks = std::make_unique<nKernelServer>(std::initializer_list<nPackageFunc>{
            nscript_package, nresource_package, ngfx2_package, recordinggfx_package, nopende_package});
        // The log handler is set before any server is created, so every message the servers write
        // lands in log, which Ok prints when a script fails.
        this->ks->SetLogHandler(&this->log);
        this->script = static_cast<nScriptServer*>(this->ks->New("ntclserver", "/sys/servers/script"));
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->gfx = static_cast<RecordingGfxServer*>(this->ks->New("nrecordinggfxserver", "/sys/servers/gfx"));
        this->pick = static_cast<nOpendePickServer*>(this->ks->New("nopendepickserver", "/sys/servers/pick"));
    }
    void TearDown() override { this->ks.reset(); }

    // Runs one Tcl script and fails the test if Run returns false, printing the script, its result
    // and everything logged so far.
    void Ok(const std::string& str)
    {
        nString result;
        EXPECT_TRUE(this->script->Run(str.c_str(), result)) << str << ": " << result.Get() << "\n" << this->log.text;
    }
    // The path must name an nOpendeGeom or a subclass; spaces pass here too, since the tests hand
    // space paths to Pick.
    dGeomID Geom(const char* path) const { return static_cast<nOpendeGeom*>(this->ks->Lookup(path))->id(); }
    // z gets the looser 1e-2 because the far end lies at -5000, where floats are spaced about 5e-4
    // apart, so 1e-5 could not hold.
    static void ExpectVector(const vector3& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-2f);
    }

    CaptureLog log;
    std::unique_ptr<nKernelServer> ks;
    nScriptServer* script = nullptr;
    RecordingGfxServer* gfx = nullptr;
    nOpendePickServer* pick = nullptr;
};

}  // namespace

TEST_F(PickTest, TheCentrePixelLooksDownTheViewAxis)
{
    line3 line;
    // The line runs from the near plane at z -0.1 to the far plane at z -5000, straight down -z.
    pick->PixelToLine(320, 240, line);
    ExpectVector(line.start(), 0, 0, -0.1f);
    ExpectVector(line.end(), 0, 0, -5000);

    // Relative position (0, 0) lands on the near plane's top left: y 0.0577 is 0.1·tan 30°, and x
    // is 4/3 of that with a negative sign.
    pick->RelPosToLine(0, 0, line);
    EXPECT_NEAR(line.start().x, -0.0769800f, 1e-6f);
    EXPECT_NEAR(line.start().y, 0.0577350f, 1e-6f);
    EXPECT_NEAR(line.start().z, -0.1f, 1e-6f);

    // the view moves the line into the world
    matrix44 view;
    // Moving the view by -10 in z moves the line's start from -0.1 to 9.9, so the line is taken
    // from camera space into the world by the view's inverse.
    view.translate(vector3(0, 0, -10));
    gfx->SetTransform(nGfxServer2::View, view);
    pick->RelPosToLine(0.5f, 0.5f, line);
    ExpectVector(line.start(), 0, 0, 9.9f);
}

TEST_F(PickTest, AnOrthogonalCameraLeavesTheLineAlone)
{
    nCamera2 camera;
    camera.SetOrthogonal(10, 10, 0.1f, 100);
    gfx->SetCamera(camera);
    // The line is seeded with known ends so that any write by PixelToLine would show.
    line3 line(vector3(1, 2, 3), vector3(4, 5, 6));
    pick->PixelToLine(320, 240, line);
    ExpectVector(line.start(), 1, 2, 3);
    ExpectVector(line.end(), 4, 5, 6);
}

TEST_F(PickTest, PickingAGeomReportsItsHit)
{
    // The sphere's radius is 1, so a ray from the origin along -z meets it at z -9: depth 9 is the
    // distance from the ray's start.
    Ok("new nopendespheregeom /s; /s.Create none; /s.SetPosition 0 0 -10");
    dContactGeom contacts[4];
    line3 line(vector3(0, 0, 0), vector3(0, 0, -100));
    ASSERT_EQ(pick->Pick(Geom("/s"), line, 4, contacts, sizeof(dContactGeom), nOpendePickServer::CollideGeom), 1);
    EXPECT_NEAR(contacts[0].depth, 9.0, 1e-5);
    EXPECT_NEAR(contacts[0].pos[2], -9.0, 1e-5);
    // a miss, and no flags at all
    line3 past(vector3(5, 0, 0), vector3(5, 0, -100));
    EXPECT_EQ(pick->Pick(Geom("/s"), past, 4, contacts, sizeof(dContactGeom), nOpendePickServer::CollideGeom), 0);
    // Seeding 42 shows that the call without flags leaves the contacts unwritten.
    contacts[0].depth = 42;
    EXPECT_EQ(pick->Pick(Geom("/s"), line, 4, contacts, sizeof(dContactGeom), 0), 0);
    EXPECT_EQ(contacts[0].depth, 42);
}

TEST_F(PickTest, PickingInASpaceReturnsTheNearerSphere)
{
    Ok("new nopendesimplespace /space; /space.Create none");
    Ok("new nopendespheregeom /space/far; /space/far.Create /space; /space/far.SetPosition 0 0 -20");
    // The nearer sphere is added after the farther one, so the result cannot come from the order
    // of insertion.
    Ok("new nopendespheregeom /space/near; /space/near.Create /space; /space/near.SetPosition 0 0 -10");
    dContactGeom contacts[1];
    line3 line;
    pick->PixelToLine(320, 240, line);
    ASSERT_EQ(pick->Pick(Geom("/space"), line, 1, contacts, sizeof(dContactGeom), nOpendePickServer::NearestInSpace), 1);
    // The contact may list the sphere as either geom of the pair, so either slot is accepted.
    EXPECT_TRUE(contacts[0].g1 == Geom("/space/near") || contacts[0].g2 == Geom("/space/near"));
    // The centre pixel's line starts at z -0.1, so the distance to the sphere's surface at -9 is
    // 8.9.
    EXPECT_NEAR(contacts[0].depth, 8.9, 1e-4);

    Ok("new nopendesimplespace /empty; /empty.Create none");
    EXPECT_EQ(pick->Pick(Geom("/empty"), line, 1, contacts, sizeof(dContactGeom), nOpendePickServer::NearestInSpace), 0);
}

TEST_F(PickTest, SubSpacesAreSearched)
{
    Ok("new nopendesimplespace /space; /space.Create none; new nopendehashspace /space/sub; /space/sub.Create /space");
    Ok("new nopendespheregeom /space/sub/ball; /space/sub/ball.Create /space/sub; /space/sub/ball.SetPosition 0 0 -10");
    Ok("new nopendespheregeom /space/other; /space/other.Create /space; /space/other.SetPosition 0 0 -30");
    dContactGeom contacts[1];
    line3 line(vector3(0, 0, 0), vector3(0, 0, -100));
    // The ball in the sub-space gives depth 9, and /space/other at -30 would give 29; a result of
    // 9 shows that the search went into /space/sub.
    ASSERT_EQ(pick->Pick(Geom("/space"), line, 1, contacts, sizeof(dContactGeom), nOpendePickServer::NearestInSpace), 1);
    EXPECT_NEAR(contacts[0].depth, 9.0, 1e-5);
}

TEST_F(PickTest, RayCollideHandsEveryPairToTheCaller)
{
    Ok("new nopendesimplespace /space; /space.Create none");
    Ok("new nopendespheregeom /space/a; /space/a.Create /space; /space/a.SetPosition 0 0 -10");
    Ok("new nopendespheregeom /space/b; /space/b.Create /space; /space/b.SetPosition 0 0 -20");
    int pairs = 0;
    line3 line(vector3(0, 0, 0), vector3(0, 0, -100));
    // The callback gets the data pointer and both geoms of each pair; both spheres lie on the
    // line, so it runs twice.
    pick->RayCollide(line, 0, Geom("/space"), &pairs, [](void* data, dGeomID, dGeomID) { ++*static_cast<int*>(data); });
    EXPECT_EQ(pairs, 2);
}

TEST_F(PickTest, UnusableLinesPickNothingAndNoRoomForContactsIsFatal)
{
    Ok("new nopendesimplespace /space; /space.Create none");
    Ok("new nopendespheregeom /space/a; /space/a.Create /space");
    dContactGeom contacts[1];
    const line3 point(vector3(0, 0, 0), vector3(0, 0, 0));
    // A zero-length line yields no contacts.
    EXPECT_EQ(pick->Pick(Geom("/space"), point, 1, contacts, sizeof(dContactGeom), nOpendePickServer::NearestInSpace), 0);
    const line3 line(vector3(0, 0, 5), vector3(0, 0, -5));
    // a space given to the single-geom pick: ODE would abort on it
    EXPECT_EQ(pick->Pick(Geom("/space"), line, 1, contacts, sizeof(dContactGeom), nOpendePickServer::CollideGeom), 0);
    // Either no room for contacts or a null array ends the process on the assertion quoted here.
    EXPECT_DEATH(pick->Pick(Geom("/space"), line, 0, contacts, sizeof(dContactGeom), 0x10),
                 AssertionMessage("(maxContacts > 0) && contacts"));
    EXPECT_DEATH(pick->Pick(Geom("/space"), line, 1, nullptr, sizeof(dContactGeom), 0x10),
                 AssertionMessage("(maxContacts > 0) && contacts"));
}
