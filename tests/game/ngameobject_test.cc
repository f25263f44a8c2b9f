//------------------------------------------------------------------------------
//  Game objects: built from a prototype with model, render context and
//  collision geom; following a parent; scaled time in the render context.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "capturelog.h"
#include "rpgfxserver.h"
#include "opende/meshfiles.h"
#include "util/assertdeath.h"

#include "application/napplicationpackage.h"
#include "gui/nguipackage.h"
#include "game/ngamepackage.h"
#include "game/ngameobject.h"
#include "gfx2/ngfx2package.h"
#include "kernel/nenv.h"
#include "kernel/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "misc/nmiscpackage.h"
#include "opende/nopendeboxgeom.h"
#include "opende/nopendehashspace.h"
#include "opende/nopendepackage.h"
#include "opende/nopendeserver.h"
#include "opende/nopendespheregeom.h"
#include "opende/nopendetrimesh.h"
#include "resource/nresourcepackage.h"
#include "scene/nscenepackage.h"
#include "scene/nsceneserver.h"
#include "scene/nscenenode.h"
#include "script/nscriptpackage.h"
#include "signals/nsignalspackage.h"
#include "variable/nvariablepackage.h"
#include "variable/nvariableserver.h"

#include <memory>

// Each test gets a fresh kernel with the packages listed below. It also gets a variable server, an
// ODE world whose hash space takes the geoms the game objects build, a scene server, and the
// transform node "/usr/lib/models/ring", which every prototype from Proto uses as its model.
class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every package is registered before the first New, so that objects can be created by
        // class name. The list includes the recording graphics packages, which OpenScene relies on
        // for "nrpgfxserver".
        this->ks = std::make_unique<nKernelServer>(std::initializer_list<nPackageFunc>{
            nsignals_package, nscript_package, nmisc_package, nvariable_package, nresource_package, ngfx2_package,
            nscene_package, recordinggfx_package, rpgfx_package, nopende_package, napplication_package, ngui_package, ngame_package});
        // The handler is set before any object exists, so messages logged while building objects,
        // such as the mesh that fails to load in MeshThatDoesNotLoadLeavesNoGeom, land in
        // log.text.
        this->ks->SetLogHandler(&this->log);
        this->ks->New("nvariableserver", "/sys/servers/variable");
        this->ks->New("nopendeserver", "/sys/servers/phys");
        this->ks->New("nopendeworld", "/sys/servers/phys/world");
        // The space is created as soon as it exists, because the geoms that Init builds go into
        // it.
        static_cast<nOpendeHashSpace*>(this->ks->New("nopendehashspace", "/sys/servers/phys/world/space"))
            ->Create("none");
        this->scene = static_cast<nSceneServer*>(this->ks->New("nsceneserver", "/sys/servers/scene"));
        this->model = static_cast<nRoot*>(this->ks->New("ntransformnode", "/usr/lib/models/ring"));
        // Write returns the path of the file it wrote, and cutting its last five characters
        // (".keep") leaves the directory with its trailing separator, e.g. "/tmp/d/.keep" becomes
        // "/tmp/d/". A geom name such as "ring.n3d2" is then looked up under "meshes:".
        nFileServer2::Instance()->SetAssign("meshes", (this->meshDir.Write(".keep", "").substr(0, this->meshDir.Write(".keep", "").size() - 5)).c_str());
    }
    void TearDown() override
    {
        // Only OpenScene opens the scene, so most tests reach this with it closed.
        if (this->scene->IsOpen()) this->scene->Close();
        // The kernel and its object tree go here, while log, its log handler, still exists.
        this->ks.reset();
    }

    /// opens the scene server over a recording graphics server and a one-pass render path
    void OpenScene()
    {
        // The resource server is created here rather than in SetUp, so only a test that renders
        // gets one.
        this->ks->New("nresourceserver", "/sys/servers/resource");
        nGfxServer2* gfx = static_cast<nGfxServer2*>(this->ks->New("nrpgfxserver", "/sys/servers/gfx"));
        nDisplayMode2 mode;
        mode.SetWidth(640);
        mode.SetHeight(480);
        gfx->SetDisplayMode(mode);
        // A render path with one pass, whose shader path also points at the mesh directory.
        const std::string path = this->meshDir.Write("path.xml", R"(<RenderPath name="t" shaderpath="meshes:"><Pass name="p"/></RenderPath>)");
        this->scene->SetRenderPathFilename(path.c_str());
        // On failure the captured log shows why the scene did not open.
        ASSERT_TRUE(this->scene->Open()) << this->log.text;
    }

    /// a prototype "/usr/lib/objects/<name>" with the model and an optional geom
    nRoot* Proto(const char* name, const char* geom = nullptr)
    {
        nString path("/usr/lib/objects/");
        path.Append(name);
        nRoot* proto = static_cast<nRoot*>(this->ks->New("nroot", path.Get()));
        // With the prototype as current working object, the relative names "model" and "geom" are
        // created below it; PopCwd restores the previous one for the objects that follow.
        this->ks->PushCwd(proto);
        static_cast<nEnv*>(this->ks->New("nenv", "model"))->SetO(this->model);
        // The geom string chooses the shape: "sphere" or "box", or otherwise a mesh file name
        // under the meshes assign.
        if (geom) static_cast<nEnv*>(this->ks->New("nenv", "geom"))->SetS(geom);
        this->ks->PopCwd();
        return proto;
    }
    /// an nenv below the prototype
    nEnv* Var(nRoot* proto, const char* name)
    {
        this->ks->PushCwd(proto);
        nEnv* var = static_cast<nEnv*>(this->ks->New("nenv", name));
        this->ks->PopCwd();
        return var;
    }
    /// a game object below "/usr/scene" built from the prototype
    nGameObject* Object(const char* name, const char* proto)
    {
        nString path("/usr/scene/");
        path.Append(name);
        nGameObject* obj = static_cast<nGameObject*>(this->ks->New("ngameobject", path.Get()));
        // Init takes the prototype's path and builds the model reference, render context and geom
        // from the nenvs below it.
        obj->Init(proto);
        return obj;
    }
    // This overload reads a variable from the object's render context rather than from the
    // prototype. It returns -1 when the context has no such variable, so a missing "time" cannot
    // pass for 0.
    float Var(nGameObject* obj, const char* name)
    {
        const int h = nVariableServer::Instance()->FindVariableHandleByName(name);
        nVariable* v = obj->GetRenderContext().GetVariable(h);
        return v ? v->GetFloat() : -1.0f;
    }
    void WriteMesh(const char* name)
    {
        // The two-square mesh is written in n3d2 form, reachable as "meshes:<name>".
        this->meshDir.Write(name, TwoSquares().N3d2());
    }

    CaptureLog log;
    TempDir meshDir;
    std::unique_ptr<nKernelServer> ks;
    nSceneServer* scene = nullptr;
    nRoot* model = nullptr;
};

TEST_F(GameObjectTest, SphereFromPrototype)
{
    nRoot* proto = this->Proto("ball", "sphere");
    this->Var(proto, "radius")->SetF(0.25f);
    nGameObject* obj = this->Object("ball", "/usr/lib/objects/ball");

    // Init gives the render context the variables time 0 and one 1, and wind (1, 0, 0, 0.5). It
    // places the geom below the object as "physgeom", with the radius read from the prototype's
    // "radius".
    EXPECT_EQ(obj->GetProto(), proto);
    EXPECT_EQ(static_cast<nRoot*>(obj->GetRenderContext().GetRootNode()), this->model);
    EXPECT_EQ(this->Var(obj, "time"), 0.0f);
    EXPECT_EQ(this->Var(obj, "one"), 1.0f);
    const int wind = nVariableServer::Instance()->FindVariableHandleByName("wind");
    const nFloat4& w = obj->GetRenderContext().GetVariable(wind)->GetFloat4();
    EXPECT_EQ(w.x, 1.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_EQ(w.w, 0.5f);

    ASSERT_TRUE(obj->HasGeom());
    EXPECT_EQ(static_cast<nRoot*>(obj->GetGeom()), obj->Find("physgeom"));
    EXPECT_FLOAT_EQ(static_cast<nOpendeSphereGeom*>(obj->GetGeom())->GetRadius(), 0.25f);
    EXPECT_EQ(obj->GetGeomID(), nString("sphere"));
}

TEST_F(GameObjectTest, BoxFromPrototypeTakesThreeLengths)
{
    nRoot* proto = this->Proto("post", "box");
    // Only the first three components become the box lengths; the 9 is dropped.
    this->Var(proto, "box_lengths")->SetF4(nFloat4{1.0f, 2.0f, 3.0f, 9.0f});
    nGameObject* obj = this->Object("post", "/usr/lib/objects/post");
    ASSERT_TRUE(obj->HasGeom());
    ASSERT_TRUE(obj->GetGeom()->IsA("nopendeboxgeom"));
    const vector3 l = static_cast<nOpendeBoxGeom*>(obj->GetGeom())->GetLengths();
    EXPECT_FLOAT_EQ(l.x, 1.0f);
    EXPECT_FLOAT_EQ(l.y, 2.0f);
    EXPECT_FLOAT_EQ(l.z, 3.0f);
}

TEST_F(GameObjectTest, TwoObjectsShareOneTriangleMesh)
{
    this->WriteMesh("ring.n3d2");
    this->Proto("ringA", "ring.n3d2");
    this->Proto("ringB", "ring.n3d2");
    nGameObject* a = this->Object("a", "/usr/lib/objects/ringA");
    nGameObject* b = this->Object("b", "/usr/lib/objects/ringB");
    ASSERT_TRUE(a->HasGeom());
    ASSERT_TRUE(b->HasGeom());
    EXPECT_TRUE(a->GetGeom()->IsA("nopendetrimeshgeom"));
    // The triangle mesh is shared by file name: two objects hold two references, and releasing one
    // leaves one.
    nOpendeTriMesh* mesh = nOpendeServer::opendeServer->FindTriMesh("ring.n3d2");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetRef(), 2);
    a->Release();
    EXPECT_EQ(mesh->GetRef(), 1);
}

TEST_F(GameObjectTest, MeshThatDoesNotLoadLeavesNoGeom)
{
    this->Proto("ghost", "missing.n3d2");
    nGameObject* obj = this->Object("ghost", "/usr/lib/objects/ghost");
    EXPECT_FALSE(obj->HasGeom());
    EXPECT_EQ(obj->Find("physgeom"), nullptr);
    EXPECT_NE(this->log.text.find("missing.n3d2"), std::string::npos);
    float dt = 0.1f;
    // Triggering an object that has no geom must still run.
    obj->Trigger(&dt);
}

TEST_F(GameObjectTest, WithoutGeomTriggerOnlyAdvancesTheRenderVariables)
{
    this->Proto("rope");
    nGameObject* obj = this->Object("rope", "/usr/lib/objects/rope");
    EXPECT_FALSE(obj->HasGeom());
    obj->GetTransform().settranslation(vector3(1.0f, 2.0f, 3.0f));
    float total = 0.0f;
    // A zero step still counts as a frame: time sums to 0.016 + 0.5 + 0 + 0.25 = 0.766, and the
    // frame id reaches 4. The transform is left where it was set.
    for (float dt : {0.016f, 0.5f, 0.0f, 0.25f})
    {
        obj->Trigger(&dt);
        total += dt;
    }
    EXPECT_FLOAT_EQ(this->Var(obj, "time"), total);
    EXPECT_EQ(obj->GetRenderContext().GetFrameId(), 4u);
    EXPECT_EQ(obj->GetTransform().gettranslation().x, 1.0f);
}

TEST_F(GameObjectTest, FollowsItsParentKeepingOffsetAndOwnRotation)
{
    nRoot* proto = this->Proto("fist", "sphere");
    this->Var(proto, "radius")->SetF(0.1f);
    this->Proto("body");
    nGameObject* parent = this->Object("body", "/usr/lib/objects/body");
    nGameObject* child = this->Object("fist", "/usr/lib/objects/fist");
    parent->GetTransform().settranslation(vector3(1.0f, 1.0f, 1.0f));
    parent->GetTransform().seteuler(vector3(0.0f, 1.0f, 0.0f));
    child->GetTransform().settranslation(vector3(1.5f, 2.0f, 0.0f));
    child->GetTransform().seteuler(vector3(0.3f, 0.0f, 0.0f));
    // The first Trigger after SetParent takes the parent's pose as its reference and moves
    // nothing.
    child->SetParent(parent);

    // the first frame moves nothing
    float dt = 0.02f;
    child->Trigger(&dt);
    vector3 p = child->GetTransform().gettranslation();
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    vector3 g = child->GetGeom()->GetPosition();
    EXPECT_FLOAT_EQ(g.x, 1.5f);
    EXPECT_FLOAT_EQ(g.y, 2.0f);

    // The parent moves by (3, -1, -3) and turns from 1 to 2 about y. The child moves by the same
    // delta, (1.5, 2, 0) becoming (4.5, 1, -3), without its offset being rotated. Its own euler
    // (0.3, 0, 0) stays, and the geom follows the new position.
    parent->GetTransform().settranslation(vector3(4.0f, 0.0f, -2.0f));
    parent->GetTransform().seteuler(vector3(0.0f, 2.0f, 0.0f));
    child->Trigger(&dt);
    p = child->GetTransform().gettranslation();
    EXPECT_FLOAT_EQ(p.x, 4.5f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
    EXPECT_FLOAT_EQ(child->GetTransform().geteuler().x, 0.3f);
    EXPECT_FLOAT_EQ(child->GetTransform().geteuler().y, 0.0f);
    g = child->GetGeom()->GetPosition();
    EXPECT_FLOAT_EQ(g.x, 4.5f);
    EXPECT_FLOAT_EQ(g.z, -3.0f);
}

TEST_F(GameObjectTest, RenderAttachesTheContextAtTheTransform)
{
    this->OpenScene();
    this->Proto("rope");
    nGameObject* obj = this->Object("rope", "/usr/lib/objects/rope");
    obj->GetTransform().settranslation(vector3(0.0f, 3.0f, 0.0f));
    ASSERT_TRUE(this->scene->BeginScene(matrix44()));
    // Render adds one group to the open scene, carrying the object's own render context at the
    // object's transform.
    obj->Render();
    EXPECT_EQ(this->scene->GetNumGroups(), 1);
    EXPECT_EQ(this->scene->GetGroupAt(0).renderContext, &obj->GetRenderContext());
    EXPECT_EQ(obj->GetRenderContext().GetTransform().pos_component().y, 3.0f);
    this->scene->EndScene();
}

TEST_F(GameObjectTest, PrototypeVariablesReadByName)
{
    nRoot* proto = this->Proto("stats");
    this->Var(proto, "speed")->SetF(2.5f);
    this->Var(proto, "name")->SetS("blue");
    nGameObject* obj = this->Object("stats", "/usr/lib/objects/stats");
    float f = 0.0f;
    nString s;
    nObject* o = nullptr;
    nFloat4 f4{};
    EXPECT_TRUE(obj->ReadVarF("speed", f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(obj->ReadVarS("name", s));
    EXPECT_EQ(s, nString("blue"));
    EXPECT_TRUE(obj->ReadVarO("model", o));
    EXPECT_EQ(o, this->model);
    // Each ReadVar returns false for a name the prototype lacks, and FindVar returns null.
    EXPECT_FALSE(obj->ReadVarF("nothing", f));
    EXPECT_FALSE(obj->ReadVarF4("nothing", f4));
    EXPECT_FALSE(obj->ReadVarS("nothing", s));
    EXPECT_EQ(obj->FindVar("nothing"), nullptr);
}

TEST_F(GameObjectTest, BrokenPrototypesStopTheProgram)
{
    nGameObject* obj = static_cast<nGameObject*>(this->ks->New("ngameobject", "/usr/scene/x"));
    // Every broken prototype stops at an assertion whose text names the failed check. The order
    // follows Init's reads: an empty path, a path with no object, no model, a sphere without
    // radius, and a box without box_lengths. Last, GetGeom on an object without a geom.
    EXPECT_ASSERT_DEATH(obj->Init(""), "nString(proto).IsEmpty() == false");
    EXPECT_ASSERT_DEATH(obj->Init("/usr/lib/objects/none"), "m_refProto.isvalid()");
    this->ks->New("nroot", "/usr/lib/objects/nomodel");
    EXPECT_ASSERT_DEATH(obj->Init("/usr/lib/objects/nomodel"), "ReadVarO( \"model\", pModelVar)");
    this->Proto("noradius", "sphere");
    EXPECT_ASSERT_DEATH(obj->Init("/usr/lib/objects/noradius"), "ReadVarF( \"radius\", fRadius )");
    this->Proto("nolengths", "box");
    EXPECT_ASSERT_DEATH(obj->Init("/usr/lib/objects/nolengths"), "ReadVarF4( \"box_lengths\", f4Box )");
    EXPECT_ASSERT_DEATH(obj->GetGeom(), "m_refPhysGeom.isvalid()");
}

TEST(GameObjectGeom, AGeomMayNameOnlyAMeshInsideTheMeshes)
{
    // "a..b.n3d2" and "./ring.n3d2" pass, because ".." only counts as a whole path segment.
    for (const char* good : {"sphere", "box", "ring.n3d2", "sub/ring.nvx2", "a..b.n3d2", "./ring.n3d2"})
    {
        EXPECT_EQ(nGameObject::GeomFault(good), nullptr) << good;
    }
    // Rejected names: an empty name, any ".." segment whether split by "/" or "\", a leading "/"
    // or "\", and any colon, which would name an assign or a drive, even "meshes:" itself.
    for (const char* bad : {"", "../ring.n3d2", "sub/../../ring.n3d2", "..", "sub\\..\\..\\x.n3d2", "/etc/x.n3d2",
                            "\\x.n3d2", "home:x.n3d2", "meshes:x.n3d2", "sub/c:x.n3d2"})
    {
        EXPECT_NE(nGameObject::GeomFault(bad), nullptr) << bad;
    }
}
