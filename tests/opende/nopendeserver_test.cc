//------------------------------------------------------------------------------
//  The physics server: its modules, shared triangle meshes, the surface
//  table, and ODE's start and shut-down across servers.
//------------------------------------------------------------------------------
#include "physfixture.h"

#include "kernel/nclass.h"
#include "opende/nopendelayer.h"
#include "opende/nopendetrimesh.h"

#include <cfloat>
#include <cmath>

namespace
{

/// a file whose only vertex component is not the coordinates' alone
TestMesh WithNormals()
{
    TestMesh m = TwoSquares();
    m.components = 3;
    m.vertexWidth = 6;
    // Each vertex is rebuilt from its three coordinates followed by 0 1 0, so each vertex is six
    // floats wide, matching vertexWidth.
    std::vector<float> v;
    for (size_t i = 0; i < m.vertices.size(); i += 3)
    {
        v.insert(v.end(), {m.vertices[i], m.vertices[i + 1], m.vertices[i + 2], 0, 1, 0});
    }
    m.vertices = v;
    return m;
}

}  // namespace

TEST_F(PhysTest, PackageRegistersEveryPhysicsClassAndTheServer)
{
    const char* modules[] = {"nopendegeom",        "nopendeserver",     "nopendeworld",        "nopendeboxgeom",
                             "nopendecapsulegeom", "nopendeplanegeom",  "nopenderaygeom",      "nopendespace",
                             "nopendespheregeom",  "nopendetransformgeom", "nopendetrimeshgeom", "nopendehashspace",
                             "nopendequadtreespace", "nopendesimplespace"};
    // Each listed class must be registered by the package.
    for (const char* m : modules) EXPECT_NE(ks->FindClass(m), nullptr) << m;
    // A space class counts as a geom class, which lets a space be added to another space.
    EXPECT_TRUE(ks->FindClass("nopendehashspace")->IsA("nopendegeom"));
    EXPECT_TRUE(ks->FindClass("nopendespheregeom")->IsA("nopendegeom"));
    // The static server pointer and the kernel path must both lead to the server the fixture
    // created.
    EXPECT_EQ(nOpendeServer::opendeServer, phys);
    EXPECT_EQ(ks->Lookup("/sys/servers/phys"), phys);
}

TEST_F(PhysTest, MeshOfAGroupHoldsOnlyThatGroupWithIndicesRemapped)
{
    const TestMesh m = TwoSquares();
    // The same two groups are written in both mesh formats; each must load the same way.
    for (const std::string& path : {dir.Write("sq.n3d2", m.N3d2()), dir.Write("sq.nvx2", m.Nvx2())})
    {
        SCOPED_TRACE(path);
        // The file path doubles as the mesh id here; the last argument picks the group.
        nOpendeTriMesh* mesh = phys->NewTriMesh(path.c_str(), path.c_str(), 1);
        ASSERT_NE(mesh, nullptr) << log.text;
        // Group 1 holds 5 vertices, so its vertex data is 15 floats and its face data is 9 ints.
        ASSERT_EQ(mesh->GetNumVertices(), 5);
        ASSERT_EQ(mesh->GetNumFaces(), 3);
        // group 1's vertices, and its file indices 4..8 made 0..4
        EXPECT_EQ(std::vector<float>(mesh->GetVertexData(), mesh->GetVertexData() + 15),
                  std::vector<float>(m.vertices.begin() + 12, m.vertices.end()));
        // The face 0 2 1 reads 4 6 5 in the file: each index has the group's first vertex, 4,
        // taken off.
        EXPECT_EQ(std::vector<int>(mesh->GetFaceData(), mesh->GetFaceData() + 9),
                  (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 1}));
        // A new id loads group 0 of the same file: 4 vertices and 2 faces.
        nOpendeTriMesh* first = phys->NewTriMesh((path + "0").c_str(), path.c_str(), 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetNumVertices(), 4);
        EXPECT_EQ(first->GetNumFaces(), 2);
    }
}

TEST_F(PhysTest, SameIdTwiceKeepsTheFirstFile)
{
    const std::string a = dir.Write("a.n3d2", TwoSquares().N3d2());
    // The second file is not a mesh, so the repeated id below succeeds only if that file is never
    // read.
    const std::string b = dir.Write("b.n3d2", "not a mesh");
    Ok("/sys/servers/phys.NewTriMesh ring " + a + " 0");
    nOpendeTriMesh* mesh = phys->FindTriMesh("ring");
    Ok("/sys/servers/phys.NewTriMesh ring " + b + " 1");
    EXPECT_EQ(phys->FindTriMesh("ring"), mesh);
    // Four vertices means group 0 of the first file is still in place, not group 1.
    EXPECT_EQ(mesh->GetNumVertices(), 4);
    // The repeated NewTriMesh left the mesh without any reference.
    EXPECT_EQ(mesh->GetRef(), 0);
}

TEST_F(PhysTest, MeshFilesThatCannotMakeACollisionMeshFailWithAMessage)
{
    TestMesh outside = TwoSquares();
    // Group 0 has 2 faces and so 6 indices; index 6 is group 1's first, and 0 points it into group
    // 0.
    outside.indices[6] = 0;  // group 1 reaching into group 0's vertices
    struct Case
    {
        std::string file;
        int group;
        const char* message;
    } cases[] = {
        {dir.Write("m.obj", "x"), 0, "Unknown file format"},
        {dir.Write("n.n3d2", WithNormals().N3d2()), 0, "Only the Coord vertex component must be present!"},
        {dir.Write("g.nvx2", TwoSquares().Nvx2()), 2, "group 2 does not exist"},
        {dir.Write("o.nvx2", outside.Nvx2()), 1, "names a vertex outside the group"},
        {dir.Write("s.nvx2", TwoSquares().Nvx2().substr(0, 100)), 0, "promises"},
        {"/nonexistent/m.n3d2", 0, "could not open file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Each case must fail with its message and leave no mesh under "bad", so the id is free
        // again for the next case.
        const std::string out = Fails("/sys/servers/phys.NewTriMesh bad " + c.file + " " + std::to_string(c.group));
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(phys->FindTriMesh("bad"), nullptr);
    }
    // From C++, a missing file gives a null mesh instead of a script error; this call uses the
    // default group.
    EXPECT_EQ(phys->NewTriMesh("bad", "/nonexistent/m.nvx2"), nullptr);
}

TEST_F(PhysTest, DeleteTriMeshRefusesAMeshInUseAndIgnoresUnknownIds)
{
    const std::string file = dir.Write("sq.nvx2", TwoSquares().Nvx2());
    Ok("/sys/servers/phys.NewTriMesh sq " + file + " 0");
    // SetMesh makes the geom a user of the mesh sq.
    Ok("new nopendetrimeshgeom /g; /g.Create none; /g.SetMesh sq");
    // DeleteTriMesh refuses while a geom uses the mesh.
    EXPECT_NE(Fails("/sys/servers/phys.DeleteTriMesh sq").find("still in use"), std::string::npos);
    // An unknown id is not an error.
    Ok("/sys/servers/phys.DeleteTriMesh nosuchmesh");
    Ok("delete /g");
    // Once the geom that used it has been deleted, the id no longer finds a mesh.
    EXPECT_EQ(phys->FindTriMesh("sq"), nullptr);
}

TEST_F(PhysTest, SurfaceTableIsSetByName)
{
    // The table has 3 slots, indices 0 to 2; names and parameters are set per slot.
    Ok("/sys/servers/phys.BeginSurfaces 3");
    Ok("/sys/servers/phys.AddSurface 0 rubber; /sys/servers/phys.AddSurface 1 ice; /sys/servers/phys.AddSurface 2 ice");
    // A negative mu is stored as FLT_MAX, and it sets no mode bit.
    Ok("/sys/servers/phys.SetSurfParam 0 mu -1");
    // mu2 sets the dContactMu2 bit, and a negative value is likewise stored as FLT_MAX.
    Ok("/sys/servers/phys.SetSurfParam 1 mu2 -1");
    Ok("/sys/servers/phys.SetSurfParam 2 bounce 0.5; /sys/servers/phys.SetSurfParam 2 bvel 0.1");
    // approxfboth turns on both dContactApprox1_1 and dContactApprox1_2, beside the bounce bit
    // that bounce set.
    Ok("/sys/servers/phys.EnableSurfParam 2 approxfboth");
    Ok("/sys/servers/phys.EndSurfaces");
    EXPECT_EQ(phys->GetSurface(0)->mu, FLT_MAX);
    EXPECT_EQ(phys->GetSurface(0)->mode, 0);
    EXPECT_EQ(phys->GetSurface(1)->mu2, FLT_MAX);
    EXPECT_EQ(phys->GetSurface(1)->mode, dContactMu2);
    EXPECT_EQ(phys->GetSurface(2)->mode, dContactBounce | dContactApprox1_1 | dContactApprox1_2);
    EXPECT_NEAR(phys->GetSurface(2)->bounce_vel, 0.1, 1e-6);
    // "ice" names slots 1 and 2, and the lookup returns the first; names are case-sensitive, so
    // "Ice" gives -1.
    EXPECT_EQ(Ok("/sys/servers/phys.GetSurfaceIndex ice"), "1");
    EXPECT_EQ(Ok("/sys/servers/phys.GetSurfaceIndex Ice"), "-1");
    // still readable and writable after EndSurfaces
    Ok("/sys/servers/phys.AddSurface 0 cork; /sys/servers/phys.SetSurfParam 0 slip2 0.2");
    EXPECT_EQ(Ok("/sys/servers/phys.GetSurfaceIndex cork"), "0");
    EXPECT_EQ(phys->GetSurface(0)->mode, dContactSlip2);
    // Negative zero is not turned into FLT_MAX: its sign bit is kept.
    phys->SetSurfaceParam(0, "mu", -0.0f);
    EXPECT_TRUE(std::signbit(phys->GetSurface(0)->mu));
}

TEST_F(PhysTest, SurfaceCommandsRefuseWhatWouldStopTheProgram)
{
    // Before BeginSurfaces there is no table, so adding to it or looking up in it is refused.
    EXPECT_NE(Fails("/sys/servers/phys.AddSurface 0 a").find("call BeginSurfaces first"), std::string::npos);
    EXPECT_NE(Fails("/sys/servers/phys.GetSurfaceIndex a").find("call BeginSurfaces first"), std::string::npos);
    // A table of size 0, a second BeginSurfaces, and the slots 2 and -1 of a two-slot table are
    // each refused.
    Fails("/sys/servers/phys.BeginSurfaces 0");
    Ok("/sys/servers/phys.BeginSurfaces 2");
    Fails("/sys/servers/phys.BeginSurfaces 2");
    Fails("/sys/servers/phys.AddSurface 2 a");
    Fails("/sys/servers/phys.AddSurface -1 a");
    EXPECT_NE(Fails("/sys/servers/phys.SetSurfParam 0 friction 1").find("unrecognized param friction"),
              std::string::npos);
    EXPECT_NE(Fails("/sys/servers/phys.EnableSurfParam 0 fdir2").find("unrecognized param fdir2"), std::string::npos);
    // A NaN value is refused, and slot 0's mode stays 0.
    Fails("/sys/servers/phys.SetSurfParam 0 mu nan");
    EXPECT_EQ(phys->GetSurface(0)->mode, 0);
}

TEST_F(PhysTest, ServerDeletesEveryMeshAndReleasesItsChildrenFirst)
{
    const std::string file = dir.Write("sq.n3d2", TwoSquares().N3d2());
    Ok("/sys/servers/phys.NewTriMesh unused " + file + " 0");
    Ok("/sys/servers/phys.NewTriMesh used " + file + " 1");
    Ok("new nopendeworld /sys/servers/phys/world");
    Ok("new nopendehashspace /sys/servers/phys/world/space; /sys/servers/phys/world/space.Create none");
    Ok("new nopendetrimeshgeom /sys/servers/phys/world/space/g");
    Ok("/sys/servers/phys/world/space/g.Create /sys/servers/phys/world/space");
    Ok("/sys/servers/phys/world/space/g.SetMesh used");
    // The world, the space and the geom make ODE users.
    EXPECT_GT(nOpendeLayer::GetOdeUsers(), 0);
    // Releasing the server ends its children, the mesh geom among them, before its meshes;
    // afterwards the static pointer is cleared and ODE has no users left.
    phys->Release();
    EXPECT_EQ(nOpendeServer::opendeServer, nullptr);
    EXPECT_EQ(nOpendeLayer::GetOdeUsers(), 0);
}

/// the game makes a server per match: ODE must start again each time
TEST(PhysServerLifetime, ASecondServerInTheSameProcessWorks)
{
    TempDir dir;
    const std::string file = dir.Write("sq.nvx2", TwoSquares().Nvx2());
    for (int round = 0; round < 3; round++)
    {
        CaptureLog log;
        // Each round builds a fresh kernel with only the physics package, so ODE's start and stop
        // run every round.
        nKernelServer ks({nopende_package});
        ks.SetLogHandler(&log);
        nOpendeServer* phys = static_cast<nOpendeServer*>(ks.New("nopendeserver", "/sys/servers/phys"));
        ASSERT_NE(phys->NewTriMesh("sq", file.c_str(), 0), nullptr);
        dGeomID sphere = dCreateSphere(0, 0.5);
        // A raw ODE trimesh built on the server's mesh data: the collision below works only if the
        // data and ODE are both usable in this round.
        dGeomID mesh = dCreateTriMesh(0, phys->FindTriMesh("sq")->GetData(), 0, 0, 0);
        dGeomSetPosition(sphere, 0.5, 0.25, 0.5);
        dContactGeom contacts[4];
        EXPECT_GT(nOpendeLayer::Collide(sphere, mesh, 4, contacts, sizeof(dContactGeom)), 0) << round;
        // The raw geoms belong to no object, so they are destroyed here before the server is
        // released.
        dGeomDestroy(sphere);
        dGeomDestroy(mesh);
        phys->Release();
        EXPECT_EQ(nOpendeLayer::GetOdeUsers(), 0);
    }
}
