//------------------------------------------------------------------------------
//  Scene nodes, transform nodes and render contexts: their commands, what
//  they save, how a tree attaches, and what they do with objects in the
//  tree that are no scene nodes.
//------------------------------------------------------------------------------
#include "scenefixture.h"

#include "scene/ntransformnode.h"
#include "scene/nmaterialnode.h"
#include "kernel/nenv.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(SceneTest, LocalBoxCommandsTakeAndGiveCentreAndExtents)
{
    nSceneNode* node = New<nSceneNode>("nscenenode", "/n");
    // The arguments are centre then extents: centre 0,0,0 with extents 1,2,3 gives vmin -1,-2,-3
    // and vmax z 3, and getlocalbox gives back centre and extents, not the corners.
    Ok("/n.setlocalbox 0 0 0 1 2 3");
    EXPECT_FLOAT_EQ(node->GetLocalBox().vmin.x, -1.0f);
    EXPECT_FLOAT_EQ(node->GetLocalBox().vmin.y, -2.0f);
    EXPECT_FLOAT_EQ(node->GetLocalBox().vmin.z, -3.0f);
    EXPECT_FLOAT_EQ(node->GetLocalBox().vmax.z, 3.0f);
    EXPECT_EQ(Ok("/n.getlocalbox"), "0.0 0.0 0.0 1.0 2.0 3.0");
}

TEST_F(SceneTest, EulerCommandsAreDegreesAndTheNodeKeepsRadians)
{
    nTransformNode* node = New<nTransformNode>("ntransformnode", "/t");
    Ok("/t.seteuler 90 0 0");
    // 90 degrees is stored as radians, pi/2 as a float is 1.5707964f, compared exactly; geteuler
    // turns it back into degrees.
    EXPECT_EQ(node->GetEuler().x, 1.5707964f);
    EXPECT_EQ(Ok("/t.geteuler"), "90.0 0.0 0.0");
    // seteulerz replaces only z, so the 90 set on x stays.
    Ok("/t.seteulerz 45");
    EXPECT_EQ(Ok("/t.geteuler"), "90.0 0.0 45.0");
}

TEST_F(SceneTest, SetPosXReplacesOnlyX)
{
    New<nTransformNode>("ntransformnode", "/t");
    Ok("/t.setposition 1 2 3");
    Ok("/t.setposx 5");
    // setposx 5 on 1 2 3 leaves y and z, giving 5 2 3.
    EXPECT_EQ(Ok("/t.getposition"), "5.0 2.0 3.0");
}

TEST_F(SceneTest, AFreshTransformNodeSavesNoTransformCommand)
{
    nTransformNode* node = New<nTransformNode>("ntransformnode", "/t");
    ASSERT_TRUE(node->SaveAs("tst:fresh.n2"));
    const std::string text = ReadFile("tst:fresh.n2");
    EXPECT_THAT(text, HasSubstr("$class:ntransformnode$"));
    // A node with the default transform writes only its class header and no set command.
    EXPECT_THAT(text, Not(HasSubstr(".set")));
}

TEST_F(SceneTest, TheRotationIsSavedInTheModeItWasLastSetIn)
{
    New<nTransformNode>("ntransformnode", "/q");
    Ok("/q.seteuler 10 0 0");
    // Setting the quaternion after the euler angles switches the saved form to setquat, and the
    // euler command is not written.
    Ok("/q.setquat 0 0 0.7071068 0.7071068");
    ASSERT_TRUE(ks->Lookup("/q")->SaveAs("tst:q.n2"));
    EXPECT_THAT(ReadFile("tst:q.n2"), HasSubstr(".setquat"));
    EXPECT_THAT(ReadFile("tst:q.n2"), Not(HasSubstr(".seteuler")));

    New<nTransformNode>("ntransformnode", "/e");
    Ok("/e.setquat 0 0 0.7071068 0.7071068");
    // Here the euler set comes last, so seteuler is saved with six decimals and setquat is left
    // out.
    Ok("/e.seteuler 10 0 0");
    ASSERT_TRUE(ks->Lookup("/e")->SaveAs("tst:e.n2"));
    EXPECT_THAT(ReadFile("tst:e.n2"), HasSubstr(".seteuler 10.000000 0.000000 0.000000"));
    EXPECT_THAT(ReadFile("tst:e.n2"), Not(HasSubstr(".setquat")));
}

TEST_F(SceneTest, SavedModelLoadsBackToTheSameTreeAndTheSameFile)
{
    const std::string golden = std::string(ENGINE_SCENE_DATA_DIR) + "/model.n2";
    nSceneNode* first = LoadModel(golden, "/usr/first");
    ASSERT_NE(first, nullptr) << TakeLog();
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/tex")->GetHead(), nullptr) << "resources load with the first frame";
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/mesh")->GetHead(), nullptr);
    ASSERT_TRUE(first->SaveAs("tst:first.n2"));
    // The saved text must match the golden file byte for byte, and the second load and save must
    // match the first, so a round trip changes nothing.
    EXPECT_EQ(ReadFile("tst:first.n2"), ReadFile(golden));

    nSceneNode* second = LoadModel("tst:first.n2", "/usr/second");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->SaveAs("tst:second.n2"));
    EXPECT_EQ(ReadFile("tst:second.n2"), ReadFile("tst:first.n2"));

    nTransformNode* arm = static_cast<nTransformNode*>(ks->Lookup("/usr/second/arm"));
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->GetEuler().x, 1.5707964f);
    EXPECT_EQ(Ok("/usr/second/arm/shape.getshaderat 0"), "colr shaders:default.fx");
    EXPECT_EQ(Ok("/usr/second/arm/shape.getgroupindex"), "1");
    EXPECT_EQ(Ok("/usr/second.getrenderpri"), "3");

    nRenderContext ctx;
    // Time 1.0 is passed to the context, and by then the spin animator has turned arm's y to pi.
    SetupContext(ctx, second, 1.0f);
    DrawFrame(ctx);
    EXPECT_NEAR(arm->GetEuler().y, 3.1415927f, 1e-5f) << "the spin animator turned the arm half way";
    // Exactly one indexed draw of 10 vertices and 30 indices was issued for the model.
    EXPECT_EQ(gfx->Count("DrawIndexedNS 3 vertices 10 10 indices 30 30"), 1);
    EXPECT_THAT(gfx->calls, ::testing::Contains(HasSubstr("Intensity0=0.999")));
}

TEST_F(SceneTest, ReleasingTheNodeLetsGoOfItsShader)
{
    nMaterialNode* node = New<nMaterialNode>("nmaterialnode", "/m");
    Ok("/m.setshader colr shaders:default.fx");
    Ok("/m.settexture DiffMap0 tex.dds");
    ASSERT_TRUE(node->LoadResources());
    nShader2* shader = node->GetShaderObject(ColrPass);
    ASSERT_NE(shader, nullptr);
    // The test takes its own reference so the shader outlives the node; the count then drops by
    // exactly one when the node is released, and the final Release drops the test's own reference.
    shader->AddRef();
    const int before = shader->GetRefCount();
    node->Release();
    EXPECT_EQ(shader->GetRefCount(), before - 1);
    shader->Release();
}

TEST_F(SceneTest, RemoveAnimatorSkipsPathsThatNoLongerResolve)
{
    nSceneNode* node = New<nSceneNode>("nscenenode", "/n");
    New<nSceneNode>("nanimator", "/n/gone");
    New<nSceneNode>("nanimator", "/n/kept");
    Ok("/n.addanimator gone");
    Ok("/n.addanimator kept");
    // The animator object named gone is destroyed, but its name stays in the node's list.
    ks->Lookup("/n/gone")->Release();

    // An unknown name removes nothing, and removing kept leaves gone in the list: the dangling
    // entry is passed over, not removed and not a failure.
    Ok("/n.removeanimator nosuchname");
    EXPECT_EQ(node->GetNumAnimators(), 2);
    Ok("/n.removeanimator kept");
    ASSERT_EQ(node->GetNumAnimators(), 1);
    EXPECT_STREQ(node->GetAnimatorAt(0), "gone");
}

TEST_F(SceneTest, ADanglingAnimatorPathWarnsOnceAndIsSkipped)
{
    nTransformNode* node = New<nTransformNode>("ntransformnode", "/t");
    Ok("/t.addanimator nowhere");
    // ../t from /t resolves to /t itself, which exists but is no animator.
    Ok("/t.addanimator ../t");  // a transform node, no animator
    nRenderContext ctx;
    SetupContext(ctx, node, 0.0f);
    // Clears the log so only what the two frames write is checked.
    TakeLog();
    DrawFrame(ctx);
    DrawFrame(ctx);
    const std::string text = TakeLog();
    EXPECT_THAT(text, HasSubstr("animator 'nowhere' not found"));
    EXPECT_THAT(text, HasSubstr("animator '../t' is no animator"));
    // Two frames are drawn, yet the first and last find of nowhere are the same position, so the
    // warning was written once.
    EXPECT_EQ(text.find("nowhere"), text.rfind("nowhere")) << text;
}

TEST_F(SceneTest, AnInactiveTransformNodeAttachesNothingOfItsSubtree)
{
    nTransformNode* root = New<nTransformNode>("ntransformnode", "/root");
    nTransformNode* off = New<nTransformNode>("ntransformnode", "/root/off");
    New<nTransformNode>("ntransformnode", "/root/off/child");
    New<nTransformNode>("ntransformnode", "/root/on");
    Ok("/root/off.setactive false");
    nRenderContext ctx;
    SetupContext(ctx, root, 0.0f);
    DrawFrame(ctx);
    // Only root (group 0) and /root/on (group 1, parent 0) attach; off and its child add no group.
    ASSERT_EQ(scene->GetNumGroups(), 2);
    EXPECT_EQ(scene->GetGroupAt(1).sceneNode, ks->Lookup("/root/on"));
    EXPECT_EQ(scene->GetGroupAt(1).parentIndex, 0);
    EXPECT_FALSE(off->GetActive());
}

TEST_F(SceneTest, ChildrenAreGroupedUnderTheirParentsTransform)
{
    nTransformNode* root = New<nTransformNode>("ntransformnode", "/root");
    nTransformNode* child = New<nTransformNode>("ntransformnode", "/root/child");
    Ok("/root.setposition 1 0 0");
    Ok("/root.setscale 2 2 2");
    Ok("/root/child.setposition 0 3 0");
    nRenderContext ctx;
    SetupContext(ctx, root, 0.0f);
    matrix44 world;
    world.translate(vector3(0.0f, 0.0f, 10.0f));
    ctx.SetTransform(world);
    DrawFrame(ctx);
    // Child 0,3,0 scaled by root's 2 gives 0,6,0, plus root's 1,0,0 gives 1,6,0, plus the world's
    // z 10 gives 1,6,10.
    const vector3 pos = GroupTransformOf(child).pos_component();
    EXPECT_FLOAT_EQ(pos.x, 1.0f);
    EXPECT_FLOAT_EQ(pos.y, 6.0f);
    EXPECT_FLOAT_EQ(pos.z, 10.0f);
}

TEST_F(SceneTest, ALockedNodeStaysCentredOnTheViewer)
{
    nTransformNode* node = New<nTransformNode>("ntransformnode", "/sky");
    Ok("/sky.setposition 100 100 100");
    Ok("/sky.setlockviewer true");
    matrix44 viewer;
    viewer.translate(vector3(5.0f, 6.0f, 7.0f));
    nRenderContext ctx;
    SetupContext(ctx, node, 0.0f);
    DrawFrame(ctx, viewer);
    // With lockviewer the node's own 100,100,100 is not used; the group sits at the viewer's
    // 5,6,7.
    const vector3 pos = GroupTransformOf(node).pos_component();
    EXPECT_FLOAT_EQ(pos.x, 5.0f);
    EXPECT_FLOAT_EQ(pos.y, 6.0f);
    EXPECT_FLOAT_EQ(pos.z, 7.0f);
}

TEST_F(SceneTest, ObjectsThatAreNoSceneNodesArePassedOver)
{
    nTransformNode* root = New<nTransformNode>("ntransformnode", "/root");
    // An nenv child holding a string sits in the tree beside a material node; only root and mat
    // make groups.
    static_cast<nEnv*>(ks->New("nenv", "/root/note"))->SetS("not a node");
    New<nMaterialNode>("nmaterialnode", "/root/mat");
    nRenderContext ctx;
    SetupContext(ctx, root, 0.0f);
    DrawFrame(ctx);
    EXPECT_EQ(scene->GetNumGroups(), 2);
    // Preloading still reaches the material past the nenv, and the stream and context calls below
    // must run over the tree with that child in it.
    root->PreloadResources();
    EXPECT_TRUE(static_cast<nSceneNode*>(ks->Lookup("/root/mat"))->AreResourcesValid());
    nInstanceStream::Declaration decl;
    root->UpdateInstanceStreamDecl(decl);
    root->RenderContextDestroyed(&ctx);
}

TEST_F(SceneTest, OutOfRangeValuesInAModelFileAreLoggedAndMadeSane)
{
    const std::string file = WriteTemp("bad.n2",
                                       "# $parser:ntclserver$ $class:nshapenode$\n"
                                       ".setrenderpri 500\n"
                                       ".setuvpos 7 1 1\n"
                                       ".setuvscale -1 2 2\n"
                                       ".setgroupindex -3\n"
                                       ".setmesh cube.n3d2\n"
                                       ".setposition 1 2 3\n");
    // Out-of-range lines are logged and replaced or skipped, and later lines such as setposition
    // still apply.
    nSceneNode* node = LoadModel(file, "/bad");
    ASSERT_NE(node, nullptr) << TakeLog();
    // Render priority 500 is clamped to the top of -127..127.
    EXPECT_EQ(node->GetRenderPri(), 127);
    EXPECT_EQ(Ok("/bad.getgroupindex"), "0");
    EXPECT_EQ(Ok("/bad.getposition"), "1.0 2.0 3.0");
    const std::string text = TakeLog();
    EXPECT_THAT(text, HasSubstr("render priority 500 outside -127..127, 127 used"));
    EXPECT_THAT(text, HasSubstr("texture stage 7 outside 0..3, ignored"));
    EXPECT_THAT(text, HasSubstr("texture stage -1 outside 0..3, ignored"));
    EXPECT_THAT(text, HasSubstr("group index -3 is negative, 0 used"));

    // The command takes 9; only at draw time is the mesh found to lack group 9, so group 0 is
    // drawn while 9 stays stored.
    Ok("/bad.setgroupindex 9");
    nRenderContext ctx;
    SetupContext(ctx, node, 0.0f);
    DrawFrame(ctx);
    EXPECT_THAT(TakeLog(), HasSubstr("has no group 9, group 0 used"));
    // group 0 is drawn; the index as set is kept for a mesh that has the group
    EXPECT_EQ(Ok("/bad.getgroupindex"), "9");
}

TEST_F(SceneTest, BadScriptArgumentsAreScriptErrors)
{
    New<nTransformNode>("ntransformnode", "/t");
    // NaN coordinates, an empty animator name and an index outside the list (0 with none, then 1
    // and -1 with one) are all script errors.
    Fails("/t.setposition nan 0 0");
    Fails("/t.addanimator \"\"");
    Fails("/t.getanimatorat 0");
    Ok("/t.addanimator a");
    Fails("/t.getanimatorat 1");
    Fails("/t.getanimatorat -1");
    EXPECT_EQ(Ok("/t.getanimatorat 0"), "a");
}

TEST_F(SceneTest, TruncatedAndCorruptModelFilesLoadWhatTheyCanWithoutStopping)
{
    const std::string golden = ReadFile(std::string(ENGINE_SCENE_DATA_DIR) + "/model.n2");
    ASSERT_FALSE(golden.empty());
    // as a console or a tool would load them: a script error ends the file, not the program
    script->SetFailOnError(false);
    int loaded = 0;
    // Cuts run 40, 77, 114, 151… in steps of 37; odd cuts such as 77 also put a brace at text[38],
    // the middle of what is kept.
    for (size_t cut = 40; cut < golden.size(); cut += 37)
    {
        std::string text = golden.substr(0, cut);
        if (cut % 2) text[cut / 2] = '{';  // an unbalanced brace somewhere in the middle
        const std::string file = WriteTemp("cut.n2", text);
        // Each cut loads under its own path so the trees do not collide.
        const std::string path = "/cut" + std::to_string(cut);
        nSceneNode* node = LoadModel(file, path.c_str());
        // A cut that yields no node is skipped; any that loads is drawn for a frame to show a
        // partial tree still renders, and at least one must load.
        if (!node) continue;
        loaded++;
        nRenderContext ctx;
        SetupContext(ctx, node, 1.0f);
        DrawFrame(ctx);
    }
    EXPECT_GT(loaded, 0);
}
