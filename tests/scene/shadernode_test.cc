//------------------------------------------------------------------------------
//  Shader, material, shape, light and attachment nodes drawn on the
//  recording graphics server: what reaches the server, what is loaded
//  when, and what the nodes save.
//------------------------------------------------------------------------------
#include "scenefixture.h"

#include "scene/nshapenode.h"
#include "scene/nlightnode.h"
#include "scene/nscenecmdutil.h"

#include <cmath>
#include <cstring>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

/// the recorded calls that begin with one of the prefixes, in order
std::vector<std::string> Calls(const RecordingGfxServer* gfx, std::initializer_list<const char*> prefixes)
{
    // Keeps the recorder's order and tests each call against every prefix; there is no break, so a
    // call that matches two prefixes is pushed once for each match.
    std::vector<std::string> out;
    for (const std::string& c : gfx->calls)
    {
        for (const char* p : prefixes)
        {
            // compare(0, strlen(p), p) looks only at the first strlen(p) characters of c, so
            // "SetParams" matches "SetParams x MatDiffuse=..." and a call shorter than the prefix
            // never matches.
            if (0 == c.compare(0, strlen(p), p)) out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// Adds one helper to SceneTest, so that every shape-based test starts from the same shader,
// texture, parameters and mesh group.
class ShaderNodeTest : public SceneTest
{
protected:
    /// a shape with one material pass, a texture, parameters and mesh group 1
    nShapeNode* MakeShape(const char* path)
    {
        nShapeNode* shape = New<nShapeNode>("nshapenode", path);
        const std::string p = path;
        // Each Ok runs a script command on the node at path. The texture is set before the two
        // values, yet the draw test expects the values first in SetParams and DiffMap0 last.
        Ok(p + ".setshader colr shaders:default.fx");
        Ok(p + ".settexture DiffMap0 textures:skin.dds");
        Ok(p + ".setfloat MatSpecularPower 32");
        Ok(p + ".setvector MatDiffuse 1 0.5 0.25 1");
        Ok(p + ".setmesh meshes:arm.n3d2");
        // Group 1 is the group whose counts and box the first test expects: 10 and 30 in the draw
        // call, and x from 0 to 2.
        Ok(p + ".setgroupindex 1");
        return shape;
    }
};

TEST_F(ShaderNodeTest, AModelsRenderRecordsShowShaderTexturesParametersAndMeshRanges)
{
    nShapeNode* shape = MakeShape("/model");
    nRenderContext ctx;
    // The shape is the context's root node and the time is 0. DrawFrame is what loads the shader
    // and mesh, so their names are only read after it.
    SetupContext(ctx, shape, 0.0f);
    // The override is set on the context, not on the node. The expected calls show it as a second
    // SetParams holding only MatDiffuse, sent after the node's own parameters, which keep their
    // own MatDiffuse.
    ctx.GetShaderOverrides().SetArg(nShaderState::MatDiffuse, nShaderArg(vector4(0.0f, 1.0f, 0.0f, 1.0f)));
    DrawFrame(ctx);
    const std::string shader = shape->GetShaderObject(ColrPass)->GetName();
    const std::string mesh = shape->GetMeshObject()->GetName();
    // Filtering to four prefixes keeps transform and light calls out of ElementsAre. The texture's
    // name is taken from the head of the texture pool, because only one texture has been loaded.
    EXPECT_THAT(Calls(gfx, {"SetShader", "SetParams", "SetMesh", "DrawIndexedNS"}),
                ElementsAre("SetShader " + shader,
                            "SetParams " + shader +
                                " MatSpecularPower=32 MatDiffuse=(1,0.5,0.25,1) DiffMap0=" +
                                ks->Lookup("/sys/share/rsrc/tex")->GetHead()->GetName(),
                            "SetParams " + shader + " MatDiffuse=(0,1,0,1)", "SetMesh " + mesh,
                            "DrawIndexedNS 3 vertices 10 10 indices 30 30"));
    // the group's box became the node's local box
    EXPECT_FLOAT_EQ(shape->GetLocalBox().vmin.x, 0.0f);
    // With group 1 spanning x from 0 to 2, the node's local box matches it exactly.
    EXPECT_FLOAT_EQ(shape->GetLocalBox().vmax.x, 2.0f);
}

TEST_F(ShaderNodeTest, TheUvTransformsOfStagesZeroAndOneReachTheTextureTransformsAndNoOthers)
{
    nShapeNode* shape = MakeShape("/model");
    // The stage-0 translation (0.5, 0.25) is read back from row 2 of the Texture0 matrix, m[2][0]
    // and m[2][1].
    Ok("/model.setuvpos 0 0.5 0.25");
    // The stage-1 scale (2, 3) shows up on the diagonal of the Texture1 matrix, as m[0][0] and
    // m[1][1].
    Ok("/model.setuvscale 1 2 3");
    Ok("/model.setuveuler 2 0 1.5707964");
    // Stage 3 gets a position and stage 2 gets a rotation. The checks below show that neither
    // reaches the server.
    Ok("/model.setuvpos 3 7 8");
    nRenderContext ctx;
    SetupContext(ctx, shape, 0.0f);
    DrawFrame(ctx);
    // One frame sends exactly one SetTransform for each of two slots and none for the two slots
    // after them.
    EXPECT_EQ(gfx->Count("SetTransform 9"), 1);
    EXPECT_EQ(gfx->Count("SetTransform 10"), 1);
    EXPECT_EQ(gfx->Count("SetTransform 11"), 0);
    EXPECT_EQ(gfx->Count("SetTransform 12"), 0);
    const matrix44& t0 = gfx->GetTransform(nGfxServer2::Texture0);
    EXPECT_FLOAT_EQ(t0.m[2][0], 0.5f);
    EXPECT_FLOAT_EQ(t0.m[2][1], 0.25f);
    const matrix44& t1 = gfx->GetTransform(nGfxServer2::Texture1);
    EXPECT_FLOAT_EQ(t1.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(t1.m[1][1], 3.0f);
    // stages 2 and 3 keep their settings on the node only
    EXPECT_TRUE(gfx->GetTransform(nGfxServer2::Texture2) == matrix44());
    EXPECT_TRUE(gfx->GetTransform(nGfxServer2::Texture3) == matrix44());
    // The node itself still returns the stage-3 position it was given.
    EXPECT_FLOAT_EQ(shape->GetUvPos(3).x, 7.0f);
}

TEST_F(ShaderNodeTest, TheLightsColoursGoIntoAnNLight)
{
    nLightNode* light = New<nLightNode>("nlightnode", "/light");
    Ok("/light.setvector LightDiffuse 1 0 0 1");
    Ok("/light.setvector LightSpecular 0 1 0 1");
    Ok("/light.setvector LightAmbient 0 0 1 1");
    Ok("/light.setvector LightDiffuse1 0.5 0.5 0 1");
    Ok("/light.setvector LightSpecular1 0 0.5 0.5 1");
    Ok("/light.setposition 1 2 3");
    nRenderContext ctx;
    // The light node is the root of the context, so one DrawFrame visits only that node.
    SetupContext(ctx, light, 0.0f);
    DrawFrame(ctx);
    // One frame adds exactly one nLight to the server's array.
    ASSERT_EQ(gfx->GetLightArray().Size(), 1);
    const nLight& l = gfx->GetLightArray()[0];
    EXPECT_EQ(l.type, 1);
    EXPECT_EQ(l.diffuse, vector4(1, 0, 0, 1));
    EXPECT_EQ(l.specular, vector4(0, 1, 0, 1));
    EXPECT_EQ(l.ambient, vector4(0, 0, 1, 1));
    EXPECT_EQ(l.secondaryDiffuse, vector4(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(l.secondarySpecular, vector4(0, 0.5f, 0.5f, 1));
    // setposition 1 2 3 puts z = 3 into the position row of the light's transform.
    EXPECT_FLOAT_EQ(l.transform.pos_component().z, 3.0f);
}

TEST_F(ShaderNodeTest, ALightWithoutAColourWarnsOnceAndKeepsTheDefault)
{
    nLightNode* light = New<nLightNode>("nlightnode", "/light");
    Ok("/light.setvector LightDiffuse 1 0 0 1");
    nRenderContext ctx;
    // Only LightDiffuse is set, so the light lacks LightSpecular and the other colours.
    SetupContext(ctx, light, 0.0f);
    DrawFrame(ctx);
    DrawFrame(ctx);
    const std::string text = TakeLog();
    EXPECT_THAT(text, HasSubstr("light node '/light' has no vector 'LightSpecular'"));
    // find equal to rfind means the warning occurs exactly once, even though two frames were
    // drawn.
    EXPECT_EQ(text.find("has no vector"), text.rfind("has no vector"));
    // The array is not emptied between frames, so two frames leave two lights; index 1 is the
    // second frame's light.
    ASSERT_EQ(gfx->GetLightArray().Size(), 2);
    EXPECT_EQ(gfx->GetLightArray()[1].diffuse, vector4(1, 0, 0, 1));
    // A colour that was never set equals the default-constructed nLight's value.
    EXPECT_EQ(gfx->GetLightArray()[1].secondarySpecular, nLight().secondarySpecular);
}

TEST_F(ShaderNodeTest, SettingATextureTwiceKeepsOneEntryAndReloads)
{
    nShapeNode* shape = MakeShape("/model");
    // LoadResources loads the shader, texture and mesh directly, without drawing a frame.
    ASSERT_TRUE(shape->LoadResources());
    nRoot* texPool = ks->Lookup("/sys/share/rsrc/tex");
    ASSERT_NE(texPool->GetHead(), nullptr);
    // Setting DiffMap0 again invalidates the node's resources and frees the old texture, which
    // empties the pool. The entry count stays the same.
    Ok("/model.settexture DiffMap0 textures:other.dds");
    EXPECT_FALSE(shape->AreResourcesValid());
    EXPECT_EQ(texPool->GetHead(), nullptr) << "the old texture was released";
    EXPECT_EQ(Ok("/model.gettexture DiffMap0"), "textures:other.dds");
    // The type letter for DiffMap0 is 'v' while the texture is unloaded and becomes 't' after
    // LoadResources. The parameter order does not change.
    EXPECT_EQ(Ok("/model.getparams"), "{MatSpecularPower f} {MatDiffuse f4} {DiffMap0 v}");
    ASSERT_TRUE(shape->LoadResources());
    EXPECT_EQ(Ok("/model.getparams"), "{MatSpecularPower f} {MatDiffuse f4} {DiffMap0 t}");
    ASSERT_TRUE(shape->SaveAs("tst:tex.n2"));
    const std::string text = ReadFile("tst:tex.n2");
    // Comparing the first and last '.settexture' proves the saved file holds only one, so the
    // replaced texture is not written again.
    EXPECT_EQ(text.find(".settexture"), text.rfind(".settexture"));
}

TEST_F(ShaderNodeTest, PassFourccsArePackedFirstCharacterLowest)
{
    nMaterialNode* mat = New<nMaterialNode>("nmaterialnode", "/mat");
    Ok("/mat.setshader colr shaders:a.fx");
    // A code of three characters is accepted.
    Ok("/mat.setshader dep shaders:d.fx");
    EXPECT_EQ(Ok("/mat.getshaderat 0"), "colr shaders:a.fx");
    EXPECT_EQ(Ok("/mat.getnumshaders"), "2");
    // The first character goes in bits 0-7, the second in 8-15 and the third in 16-23. The top
    // byte of the three-character "dep" stays zero.
    EXPECT_EQ(mat->GetShaderAt(1).fourcc, nFourCC('d') | (nFourCC('e') << 8) | (nFourCC('p') << 16));
    EXPECT_EQ(Ok("/mat.getshader dep"), "shaders:d.fx");
    // Setting an existing pass replaces its shader in place, so the count stays at 2.
    Ok("/mat.setshader colr shaders:b.fx");
    EXPECT_EQ(Ok("/mat.getnumshaders"), "2");
    // A name longer than four characters fails and so does an empty one. Index 2 fails because
    // only indices 0 and 1 exist.
    Fails("/mat.setshader toolong shaders:x.fx");
    Fails("/mat.setshader \"\" shaders:x.fx");
    Fails("/mat.getshaderat 2");
}

TEST_F(ShaderNodeTest, MeshesAreNamedAfterFileAndUsage)
{
    nShapeNode* a = MakeShape("/a");
    nShapeNode* b = MakeShape("/b");
    // The usage is set before any load, so /b's mesh is loaded under writeonly from the start.
    Ok("/b.setmeshusage writeonly");
    ASSERT_TRUE(a->LoadResources());
    ASSERT_TRUE(b->LoadResources());
    ASSERT_NE(a->GetMeshObject(), nullptr);
    ASSERT_NE(b->GetMeshObject(), nullptr);
    // Same file but different usage yields different mesh objects.
    EXPECT_NE(a->GetMeshObject(), b->GetMeshObject());
    // The getter writes each flag's name followed by '|', so even a single flag ends in '|'.
    EXPECT_EQ(Ok("/b.getmeshusage"), "WriteOnly|");
    nShapeNode* c = MakeShape("/c");
    ASSERT_TRUE(c->LoadResources());
    // A third shape with the same file and the default usage gets the very mesh object /a holds.
    EXPECT_EQ(a->GetMeshObject(), c->GetMeshObject()) << "same file and usage: one mesh";
    Ok("/c.setmeshusage \"WriteOnce|NPatch\"");
    // The two quoted flags combine into one value, 9.
    EXPECT_EQ(c->GetMeshUsage(), 9);
    // An unknown flag name fails the command and leaves the value already set unchanged.
    Fails("/c.setmeshusage sometimes");
    EXPECT_EQ(c->GetMeshUsage(), 9);
}

TEST_F(ShaderNodeTest, AShapeWithoutMeshIsSkippedAndDoesNotSaveSetMesh)
{
    nShapeNode* shape = New<nShapeNode>("nshapenode", "/s");
    Ok("/s.setshader colr shaders:default.fx");
    nRenderContext ctx;
    SetupContext(ctx, shape, 0.0f);
    DrawFrame(ctx);
    // A shape without a mesh still counts its resources as valid and draws nothing.
    EXPECT_TRUE(shape->AreResourcesValid());
    EXPECT_EQ(gfx->Count("DrawIndexedNS"), 0);
    ASSERT_TRUE(shape->SaveAs("tst:nomesh.n2"));
    // The saved file leaves out .setmesh when no mesh is set, but still writes .setgroupindex with
    // its value 0.
    EXPECT_THAT(ReadFile("tst:nomesh.n2"), Not(HasSubstr(".setmesh ")));
    EXPECT_THAT(ReadFile("tst:nomesh.n2"), HasSubstr(".setgroupindex 0"));

    Ok("/s.setmesh meshes:arm.n3d2");
    // Setting a mesh marks the resources invalid, and the next DrawFrame loads the mesh and draws
    // it once.
    EXPECT_FALSE(shape->AreResourcesValid()) << "a new mesh loads with the next frame";
    DrawFrame(ctx);
    EXPECT_EQ(gfx->Count("DrawIndexedNS"), 1);
}

TEST_F(ShaderNodeTest, AShapeWhoseMeshFailsIsLoadedAndDrawsNothing)
{
    // The recording server is told to fail loads of these two files.
    gfx->FailLoadsOf("meshes:broken.n3d2");
    gfx->FailLoadsOf("textures:broken.dds");
    nShapeNode* shape = MakeShape("/s");
    Ok("/s.setmesh meshes:broken.n3d2");
    Ok("/s.settexture BumpMap0 textures:broken.dds");
    nRenderContext ctx;
    SetupContext(ctx, shape, 0.0f);
    DrawFrame(ctx);
    // After the failed loads the node still reports valid resources and holds a null mesh. It
    // issues no draw, and the log names both failing files.
    EXPECT_TRUE(shape->AreResourcesValid());
    EXPECT_EQ(shape->GetMeshObject(), nullptr);
    EXPECT_EQ(gfx->Count("DrawIndexedNS"), 0);
    const std::string text = TakeLog();
    EXPECT_THAT(text, HasSubstr("nMeshNode: Error loading mesh 'meshes:broken.n3d2'"));
    EXPECT_THAT(text, HasSubstr("nAbstractShaderNode: Error loading texture 'textures:broken.dds'"));
}

TEST_F(ShaderNodeTest, AMaterialWithoutThePassWarnsAndAppliesNothing)
{
    nMaterialNode* mat = New<nMaterialNode>("nmaterialnode", "/mat");
    Ok("/mat.setshader dept shaders:depth.fx");
    EXPECT_TRUE(mat->HasShader(nSceneStringToFourCC("dept")));
    // The material only has a "dept" shader, so applying ColrPass returns false, logs the missing
    // pass's code as a number and sends no SetShader.
    EXPECT_FALSE(mat->ApplyShader(ColrPass, scene));
    EXPECT_THAT(TakeLog(), HasSubstr("Shader '1919709027' not found!"));
    EXPECT_EQ(gfx->Count("SetShader"), 0);
}

TEST_F(ShaderNodeTest, ParameterCommandsWarnOnUnknownNamesAndFailOnUnsetOnes)
{
    New<nMaterialNode>("nmaterialnode", "/mat");
    // An unknown name is accepted by the command but logged as a warning, and it is not stored:
    // getparams below stays empty.
    Ok("/mat.setfloat NoSuchParam 1");
    EXPECT_THAT(TakeLog(), HasSubstr("WARNING: invalid shader parameter in object 'mat'"));
    Ok("/mat.setfloat NoSuchParam 2");  // an animator asks every frame: one warning is enough
    EXPECT_THAT(TakeLog(), Not(HasSubstr("invalid shader parameter")));
    EXPECT_EQ(Ok("/mat.getparams"), "");
    Ok("/mat.setint CullMode 2");
    Ok("/mat.setbool AlphaSrcBlend true");
    // Values of int and bool type read back in the form they were set.
    EXPECT_EQ(Ok("/mat.getint CullMode"), "2");
    EXPECT_EQ(Ok("/mat.getbool AlphaSrcBlend"), "true");
    // Reading a value as a type it does not have fails, and so does reading a name that was never
    // set or is unknown.
    Fails("/mat.getfloat CullMode");
    Fails("/mat.getvector MatDiffuse");
    Fails("/mat.getint NoSuchParam");
    // An infinite component makes the whole setvector fail.
    Fails("/mat.setvector MatDiffuse 1 inf 0 0");
}

TEST_F(ShaderNodeTest, UvEulerIsSavedUnchanged)
{
    nShapeNode* shape = New<nShapeNode>("nshapenode", "/s");
    Ok("/s.setuveuler 1 0.5 0.25");
    ASSERT_TRUE(shape->SaveAs("tst:uv.n2"));
    // The saver writes each angle with six decimal places, while the getter returns the stored
    // values as they were given.
    EXPECT_THAT(ReadFile("tst:uv.n2"), HasSubstr(".setuveuler 1 0.500000 0.250000"));
    EXPECT_EQ(Ok("/s.getuveuler 1"), "0.5 0.25");
}

TEST_F(ShaderNodeTest, AnAttachmentNodeOutsideASkinnedShapeIsATransformNode)
{
    New<nTransformNode>("ntransformnode", "/root");
    nTransformNode* hand = New<nTransformNode>("nattachmentnode", "/root/hand");
    // Outside an nSkinShapeNode both joint commands log the parenting error.
    Ok("/root/hand.setjointbyindex 3");
    Ok("/root/hand.setjointbyname wrist");
    const std::string text = TakeLog();
    EXPECT_THAT(text, HasSubstr("Error: nAttachmentNode can only function if it is parented by an nSkinShapeNode"));
    ASSERT_TRUE(hand->SaveAs("tst:hand.n2"));
    // The joint index is not saved.
    EXPECT_THAT(ReadFile("tst:hand.n2"), Not(HasSubstr("setjointbyindex")));
    Ok("/root/hand.setposition 0 0 4");
    nRenderContext ctx;
    SetupContext(ctx, static_cast<nSceneNode*>(ks->Lookup("/root")), 0.0f);
    DrawFrame(ctx);
    // The node still works as a transform node: its position reaches its group transform when
    // /root is drawn.
    EXPECT_FLOAT_EQ(GroupTransformOf(hand).pos_component().z, 4.0f);
    // A negative joint index fails.
    Fails("/root/hand.setjointbyindex -1");
}

TEST_F(ShaderNodeTest, ResourcesThatDieUnderANodeAreDroppedNotTouched)
{
    nShapeNode* shape = MakeShape("/model");
    nRenderContext ctx;
    SetupContext(ctx, shape, 0.0f);
    // The first frame loads the mesh, the texture and the shader into their pools.
    DrawFrame(ctx);
    nRoot* mesh = ks->Lookup("/sys/share/rsrc/mesh")->GetHead();
    ASSERT_NE(mesh, nullptr);
    // Release is called until it returns true, which also drops the node's own reference, so the
    // object dies while the node still refers to it.
    while (!mesh->Release())
    {
    }
    // The recorder is cleared so that each count that follows covers a single frame.
    gfx->calls.clear();
    DrawFrame(ctx);
    // The frame right after the mesh dies draws nothing, and the frame after that loads the mesh
    // again and draws.
    EXPECT_EQ(gfx->Count("DrawIndexedNS"), 0) << "the mesh is gone";
    gfx->calls.clear();
    DrawFrame(ctx);
    EXPECT_EQ(gfx->Count("DrawIndexedNS"), 1) << "and loaded again";

    nRoot* tex = ks->Lookup("/sys/share/rsrc/tex")->GetHead();
    ASSERT_NE(tex, nullptr);
    while (!tex->Release())
    {
    }
    gfx->calls.clear();
    DrawFrame(ctx);
    // While the texture is gone, DiffMap0 is sent with the same 'v' marker that an unloaded
    // texture shows in getparams.
    EXPECT_THAT(Calls(gfx, {"SetParams"}).front(), HasSubstr("DiffMap0=v"));
    gfx->calls.clear();
    DrawFrame(ctx);
    EXPECT_THAT(Calls(gfx, {"SetParams"}).front(), HasSubstr("DiffMap0=textures_skin_dds")) << "loaded again";
    EXPECT_EQ(gfx->Count("DrawIndexedNS"), 1);

    nRoot* shader = ks->Lookup("/sys/share/rsrc/shd")->GetHead();
    ASSERT_NE(shader, nullptr);
    while (!shader->Release())
    {
    }
    gfx->calls.clear();
    DrawFrame(ctx);
    // The shader follows the same pattern: no SetShader in the first frame after it dies, and one
    // in the next.
    EXPECT_EQ(gfx->Count("SetShader"), 0);
    DrawFrame(ctx);
    EXPECT_EQ(gfx->Count("SetShader"), 1);
    // Frees the shape made by MakeShape.
    shape->Release();
}
