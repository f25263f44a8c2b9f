//------------------------------------------------------------------------------
//  The command helpers for vectors, colours, quaternions and matrices: the
//  order of the components and the name a bad one is reported by.
//------------------------------------------------------------------------------
#include "kernelfixture.h"

#include "kernel/ncmdargs.h"
#include "kernel/ncmdprotonative.h"

#include <cmath>
#include <string>

namespace
{

// The handler does nothing. These tests only fill and read argument cursors; they never dispatch.
void n_nothingwithargs(void*, nCmd*)
{
}

/// a command of the prototype with its inputs 1, 2, 3, ... and a NaN at bad (-1: none)
struct FilledCmd
{
    FilledCmd(const char* protoDef, int bad) : proto(protoDef, 1, n_nothingwithargs), cmd(proto.NewCmd())
    {
        for (int i = 0; i < this->cmd->GetNumInArgs(); i++)
        {
            // Inputs are numbered from 1: "v_x_ff" gets 1 and 2. The input at index bad gets NaN
            // instead.
            this->cmd->In()->SetF(i == bad ? std::nanf("") : float(i + 1));
        }
        // Rewinding puts the input cursor back at the first input, where the reader under test
        // starts.
        this->cmd->Rewind();
    }
    ~FilledCmd() { this->proto.RelCmd(this->cmd); }

    // Declared before cmd: members are initialized in declaration order, so proto exists when
    // cmd(proto.NewCmd()) runs.
    nCmdProtoNative proto;
    nCmd* cmd;
};

}  // namespace

TEST(CmdArgs, ReadersTakeTheComponentsInOrder)
{
    {
        FilledCmd c("v_x_ff", -1);
        vector2 v;
        // "uv" is only the name an error would report.
        ASSERT_TRUE(nCmdGetVector2(c.cmd, v, "uv"));
        EXPECT_EQ(v.x, 1.0f);
        EXPECT_EQ(v.y, 2.0f);
    }
    {
        FilledCmd c("v_x_fffff", -1);
        vector3 v;
        vector2 rest;
        // nCmdXYZW as the name makes an error report the component letter, as the "w" case below
        // shows.
        ASSERT_TRUE(nCmdGetVector3(c.cmd, v, nCmdXYZW));
        EXPECT_EQ(v.x, 1.0f);
        EXPECT_EQ(v.z, 3.0f);
        // the reader consumed exactly three inputs
        ASSERT_TRUE(nCmdGetVector2(c.cmd, rest, "rest"));
        EXPECT_EQ(rest.x, 4.0f);
    }
    {
        FilledCmd c("v_x_ffffffff", -1);
        vector4 color;
        quaternion q;
        // The colour takes inputs 1 to 4, and the quaternion carries on from the same cursor with
        // 5 to 8.
        ASSERT_TRUE(nCmdGetColor(c.cmd, color));
        ASSERT_TRUE(nCmdGetQuaternion(c.cmd, q, "rotation"));
        EXPECT_EQ(color.x, 1.0f);
        EXPECT_EQ(color.w, 4.0f);
        EXPECT_EQ(q.x, 5.0f);
        EXPECT_EQ(q.w, 8.0f);
    }
    {
        FilledCmd c("v_x_fffffffff", -1);
        matrix33 m;
        ASSERT_TRUE(nCmdGetMatrix33(c.cmd, m, "rotation"));
        // Inputs fill the matrix row by row: m[0][1] is the 2nd input, m[1][0] the 4th and m[2][2]
        // the 9th.
        EXPECT_EQ(m.m[0][1], 2.0f);
        EXPECT_EQ(m.m[1][0], 4.0f);
        EXPECT_EQ(m.m[2][2], 9.0f);
    }
}

TEST(CmdArgs, ABadComponentIsReportedByItsName)
{
    struct Case
    {
        const char* proto;
        int bad;
        bool (*read)(nCmd*);
        const char* message;
    };
    // The message is the prototype, then the component's name. The colour's index 2 is "blue",
    // nCmdXYZW's index 3 is "w", and a plain name is reported whole, whatever the index.
    const Case cases[] = {
        {"v_c_ffff", 2, [](nCmd* c) { vector4 v; return nCmdGetColor(c, v); }, "v_c_ffff: blue is not a finite number"},
        {"v_p_ffff", 3, [](nCmd* c) { vector4 v; return nCmdGetVector4(c, v, nCmdXYZW); }, "v_p_ffff: w is not a finite number"},
        {"v_v_fff", 0, [](nCmd* c) { vector3 v; return nCmdGetVector3(c, v, "key value"); }, "v_v_fff: key value is not a finite number"},
        {"v_m_fffffffff", 8, [](nCmd* c) { matrix33 m; return nCmdGetMatrix33(c, m, "rotation"); }, "v_m_fffffffff: rotation is not a finite number"},
    };
    for (const Case& k : cases)
    {
        FilledCmd c(k.proto, k.bad);
        EXPECT_FALSE(k.read(c.cmd)) << k.proto;
        // The error is also stored on the command, besides the false return value.
        EXPECT_TRUE(c.cmd->HasError()) << k.proto;
        EXPECT_EQ(std::string(c.cmd->GetError()), k.message);
    }
}

TEST(CmdArgs, WritersFillOutputsAndSavedInputsInOrder)
{
    nCmdProtoNative proto("ffff_get_ffff", 1, n_nothingwithargs);
    nCmd* cmd = proto.NewCmd();
    // Put writes the outputs and Set writes the inputs. The Rewind below lets both be read back
    // from their first argument.
    nCmdPutQuaternion(cmd, quaternion(1.0f, 2.0f, 3.0f, 4.0f));
    nCmdSetVector4(cmd, vector4(5.0f, 6.0f, 7.0f, 8.0f));
    cmd->Rewind();
    EXPECT_EQ(cmd->Out()->GetF(), 1.0f);
    EXPECT_EQ(cmd->Out()->GetF(), 2.0f);
    EXPECT_EQ(cmd->Out()->GetF(), 3.0f);
    EXPECT_EQ(cmd->Out()->GetF(), 4.0f);
    EXPECT_EQ(cmd->In()->GetF(), 5.0f);
    EXPECT_EQ(cmd->In()->GetF(), 6.0f);
    EXPECT_EQ(cmd->In()->GetF(), 7.0f);
    EXPECT_EQ(cmd->In()->GetF(), 8.0f);
    proto.RelCmd(cmd);
}

TEST(CmdArgs, DegreesOfAScriptBecomeRadiansAndBack)
{
    // Degrees to radians: 180 becomes π, 90 becomes π/2 and -45 becomes -π/4. nCmdRadToDeg maps
    // them back.
    const vector3 r = nCmdDegToRad(vector3(180.0f, 90.0f, -45.0f));
    EXPECT_FLOAT_EQ(r.x, N_PI);
    EXPECT_FLOAT_EQ(r.y, N_PI / 2.0f);
    EXPECT_FLOAT_EQ(r.z, -N_PI / 4.0f);
    const vector3 d = nCmdRadToDeg(r);
    EXPECT_FLOAT_EQ(d.x, 180.0f);
    EXPECT_FLOAT_EQ(d.z, -45.0f);
}

TEST_F(KernelTest, SelfIsTheObjectTheDispatcherPasses)
{
    nRoot* a = NewRoot("/a");
    // Converted through nObject* first, as the dispatcher passes it. nCmdSelf<nRoot> must give
    // back a itself.
    void* slf = static_cast<nObject*>(a);
    EXPECT_EQ(nCmdSelf<nRoot>(slf), a);
    a->Release();
}
