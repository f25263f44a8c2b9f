//------------------------------------------------------------------------------
//  Device textures on the OpenGL device, checked by sampling: a shader
//  reads a few texels of each loaded texture (every format, image files,
//  mip levels, cube faces), of a render target drawn into, and of a
//  dynamic texture after Lock and Unlock.
//------------------------------------------------------------------------------
#include "texturefixture.h"
#include "platform/ngfxdeviceprobe.h"

#include <stb_dxt.h>

#include <cstring>

using teximg::EncodePattern;
using teximg::MakeDDS;
using TF = nGfxTexFormat;

namespace
{

class GLTextureTest : public TextureTest
{
protected:
    // Open is given no device here, while the null-device tests hand in their own; so these tests
    // run on whatever device Open makes when given none.
    void SetUp() override { this->Open(nullptr); }

    /// expects the texture to read as the colour at u, v on the face and level
    void ExpectSample(nD3D9Texture* t, float u, float v, const float want[4], float tolerance, int face = 0,
                      float level = 0.0f)
    {
        // Each channel starts at -9, far from every expected colour, so a probe that reports
        // success but writes nothing fails every channel check.
        float got[4] = {-9, -9, -9, -9};
        nGfxDeviceProbe* probe = nGfxDeviceProbe::Of(this->gfx->GetDevice());
        // An ASSERT in a helper leaves only this helper, so the calling test goes on to its next
        // check.
        ASSERT_TRUE(probe->SampleTexture(t->GetBaseTexture(), face, u, v, level, got));
        for (int i = 0; i < 4; i++)
        {
            // Channels are checked one by one, so a failure names the channel, the point, the face
            // and the level it came from.
            EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i << " at " << u << "," << v << " face "
                                                    << face << " level " << level;
        }
    }
};

// Only 0.25, 0.5, 1 and 2 are mapped, and any other value gives two zero bytes; the low byte comes
// first in the string.
std::string Half(float f)
{
    // the few values used here, as IEEE half floats
    uint16_t h = 0;
    if (0.25f == f) h = 0x3400;
    if (0.5f == f) h = 0x3800;
    if (1.0f == f) h = 0x3C00;
    if (2.0f == f) h = 0x4000;
    return std::string{char(h & 0xff), char(h >> 8)};
}

std::string Float(float f)
{
    // The float's four bytes are copied in host byte order, with no conversion.
    std::string s(4, '\0');
    memcpy(&s[0], &f, 4);
    return s;
}

/// one 4x4 block of a solid colour in a DXT format
std::string SolidBlock(TF f, const unsigned char rgba[4])
{
    // The 16 pixels of one 4x4 block, each holding the same RGBA colour.
    unsigned char px[64];
    for (int i = 0; i < 16; i++) memcpy(px + 4 * i, rgba, 4);
    unsigned char out[16];
    if (TF::DXT1 == f)
    {
        // With no alpha, stb writes an 8-byte colour block, and only those 8 bytes are kept.
        stb_compress_dxt_block(out, px, 0, STB_DXT_NORMAL);
        return std::string(reinterpret_cast<char*>(out), 8);
    }
    if (TF::DXT5 == f)
    {
        // With alpha, stb writes 16 bytes: an alpha block and then the colour block.
        stb_compress_dxt_block(out, px, 1, STB_DXT_NORMAL);
        return std::string(reinterpret_cast<char*>(out), 16);
    }
    // DXT3: explicit 4-bit alpha, then the colour block
    stb_compress_dxt_block(out, px, 0, STB_DXT_NORMAL);
    // The top nibble of the alpha is repeated into both halves of a byte, so every texel's 4-bit
    // alpha is that nibble. For example, 136 >> 4 = 8 and 8 * 0x11 = 0x88 = 136, so half-red alpha
    // survives DXT3 exactly.
    const char a = char((rgba[3] >> 4) * 0x11);
    return std::string(8, a) + std::string(reinterpret_cast<char*>(out), 8);
}

/// a level made of one texel (or block) repeated
teximg::LevelFunc Repeat(TF f, const std::string& texel)
{
    // Face and level are ignored, and the texel is appended until the string reaches the level
    // size. A texel that does not divide that size leaves the string longer than the level.
    return [f, texel](int, int, int w, int h) {
        std::string s;
        while (s.size() < nGfxTexLevelSize(f, w, h)) s += texel;
        return s;
    };
}

// One format to check: the bytes of one texel (or one block for DXT), the colour a sample must
// return, and how far it may be off.
struct FormatCase
{
    TF format;
    std::string texel;
    float want[4];
    float tolerance;
};

}  // namespace

TEST_F(GLTextureTest, EveryFormatSamplesAsItsTexels)
{
    const unsigned char red[4] = {255, 0, 0, 255};
    const unsigned char halfRed[4] = {255, 0, 0, 136};
    // One and a half steps of an 8-bit channel, so rounding on either side of a texel value still
    // passes.
    const float t8 = 1.5f / 255.0f;
    // The want values are in the order R, G, B, A as sampled, while the texel bytes are in memory
    // order. X8R8G8B8 must read alpha 1 whatever its fourth byte holds. Channels a format lacks
    // read as 1, and A8 reads 0 colour. Half floats get 1e-3, full floats 1e-5, and block
    // compression 0.05. G32R32F's -1.5 shows that negative values are not clamped.
    const FormatCase cases[] = {
        {TF::A8R8G8B8, "\x20\x40\x80\x40", {128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 64 / 255.0f}, t8},
        {TF::X8R8G8B8, std::string("\x20\x40\x80\x00", 4), {128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 1}, t8},
        {TF::R5G6B5, std::string("\x00\xF8", 2), {1, 0, 0, 1}, t8},
        {TF::A1R5G5B5, "\xE0\x83", {0, 1, 0, 1}, t8},
        {TF::A4R4G4B4, "\xF0\x80", {0, 1, 0, 8 / 15.0f}, t8},
        {TF::A8, "\x80", {0, 0, 0, 128 / 255.0f}, t8},
        {TF::P8, "\x80", {128 / 255.0f, 1, 1, 1}, t8},
        {TF::R16F, Half(0.5f), {0.5f, 1, 1, 1}, 1e-3f},
        {TF::G16R16F, Half(0.5f) + Half(0.25f), {0.5f, 0.25f, 1, 1}, 1e-3f},
        {TF::A16B16G16R16F, Half(0.5f) + Half(0.25f) + Half(2.0f) + Half(1.0f), {0.5f, 0.25f, 2, 1}, 1e-3f},
        {TF::R32F, Float(0.75f), {0.75f, 1, 1, 1}, 1e-5f},
        {TF::G32R32F, Float(0.75f) + Float(-1.5f), {0.75f, -1.5f, 1, 1}, 1e-5f},
        {TF::A32B32G32R32F, Float(1) + Float(2) + Float(3) + Float(4), {1, 2, 3, 4}, 1e-5f},
        {TF::DXT1, SolidBlock(TF::DXT1, red), {1, 0, 0, 1}, 0.05f},
        {TF::DXT3, SolidBlock(TF::DXT3, halfRed), {1, 0, 0, 136 / 255.0f}, 0.05f},
        {TF::DXT5, SolidBlock(TF::DXT5, halfRed), {1, 0, 0, 136 / 255.0f}, 0.05f},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(nGfxTexFormatName(c.format));
        // Each format is written to a file of its own name, 8x8, with a mip count of 0 and not a
        // cube; MakeDDS gets Repeat to fill the pixels.
        const std::string path =
            this->Write(std::string(nGfxTexFormatName(c.format)) + ".dds",
                        MakeDDS(c.format, 8, 8, 0, false, Repeat(c.format, c.texel)));
        nD3D9Texture* t = this->LoadTexture(path);
        ASSERT_TRUE(t->IsValid());
        // Both formats are compared as ints, so the loaded texture must report the very enum value
        // the DDS was written with.
        EXPECT_EQ(int(t->GetFormat()), int(c.format));
        // Every texel is the same, so any point tells the format apart; 0.3, 0.7 is simply not on
        // an edge.
        this->ExpectSample(t, 0.3f, 0.7f, c.want, c.tolerance);
        t->Release();
    }
}

TEST_F(GLTextureTest, ImageFilesSampleTheirQuadrantsRowZeroOnTop)
{
    // PNG and TGA carry alpha (4 components), BMP and JPEG only colour. JPEG gets 0.08 because its
    // compression is lossy.
    const struct
    {
        const char* kind;
        int comp;
        float tolerance;
    } cases[] = {{"png", 4, 0.01f}, {"tga", 4, 0.01f}, {"bmp", 3, 0.01f}, {"jpg", 3, 0.08f}};
    // The u, v centres of the four quadrants, in the order top-left, top-right, bottom-left,
    // bottom-right.
    const float quadrants[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (const auto& c : cases)
    {
        // Each image is loaded once as a plain file and once from the npk archive.
        for (bool inArchive : {false, true})
        {
            SCOPED_TRACE(std::string(c.kind) + (inArchive ? " in npk" : ""));
            const std::string name = std::string("pattern.") + c.kind;
            const std::string bytes = EncodePattern(c.kind, 32, 16, c.comp);
            // The archive path is the default; for a plain file it is replaced by the path Write
            // returns.
            std::string path = "tst:pack/" + name;
            if (inArchive)
            {
                this->Pack({{name, bytes}});
            }
            else
            {
                path = this->Write(name, bytes);
            }
            nD3D9Texture* t = this->LoadTexture(path);
            // A 32x16 image gets the widths 32, 16, 8, 4, 2, 1, which is six levels.
            EXPECT_EQ(t->GetNumMipLevels(), 6);
            for (const auto& q : quadrants)
            {
                unsigned char rgba[4];
                // The u, v centre is turned into pixels. For example, 0.25, 0.25 gives 8, 4, which
                // lies in the top rows, so row zero must be sampled at small v.
                teximg::QuadrantColor(int(q[0] * 32), int(q[1] * 16), 32, 16, rgba);
                const float want[4] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f,
                                       (4 == c.comp) ? rgba[3] / 255.0f : 1.0f};
                this->ExpectSample(t, q[0], q[1], want, c.tolerance);
            }
            // the generated 1x1 level is the mean of the four quadrants
            const float mean[4] = {0.5f, 0.5f, 0.5f, 1.0f};
            float got[4];
            nGfxDeviceProbe* probe = nGfxDeviceProbe::Of(this->gfx->GetDevice());
            // Level 5 is the 1x1 level of a 32-wide chain. Only red and blue are compared, each
            // within 0.1.
            ASSERT_TRUE(probe->SampleTexture(t->GetBaseTexture(), 0, 0.5f, 0.5f, 5.0f, got));
            EXPECT_NEAR(got[0], mean[0], 0.1f);
            EXPECT_NEAR(got[2], mean[2], 0.1f);
            t->Release();
        }
    }
}

TEST_F(GLTextureTest, DDSMipLevelsAndCubeFacesSampleTheirOwnData)
{
    // level l of face f: B, G, R, A = f * 40, l * 100, 200, 255; row 0 of
    // level 0 red on every face
    auto fill = [](int face, int level, int w, int h) {
        std::string s;
        for (int y = 0; y < h; y++)
        {
            for (int x = 0; x < w; x++)
            {
                if (0 == level && 0 == y)
                {
                    // In memory order B, G, R, A this is opaque red; it sets row 0 of level 0
                    // apart from the rest of the level.
                    s += std::string("\x00\x00\xff\xff", 4);
                }
                else
                {
                    s += char(face * 40);
                    // Green grows with the level, reaching 200 at level 2, which still fits in a
                    // byte.
                    s += char(level * 100);
                    s += char(200);
                    s += char(255);
                }
            }
        }
        return s;
    };
    for (bool cube : {false, true})
    {
        SCOPED_TRACE(cube ? "cube" : "2D");
        // An 8x8 DDS with 3 levels, that is 8x8, 4x4 and 2x2, for every face.
        const std::string path = this->Write("levels.dds", MakeDDS(TF::A8R8G8B8, 8, 8, 3, cube, fill));
        nD3D9Texture* t = this->LoadTexture(path);
        ASSERT_EQ(t->GetType(), cube ? nTexture2::TEXTURE_CUBE : nTexture2::TEXTURE_2D);
        for (int face = 0; face < (cube ? 6 : 1); face++)
        {
            const float top[4] = {1, 0, 0, 1};
            // On level 0's 8 rows, row 0 spans v from 0 to 1/8, so v = 1/16 is its centre and must
            // read red on every face.
            this->ExpectSample(t, 0.5f, 1.0f / 16, top, 0.01f, face, 0.0f);
            for (int level = 0; level < 3; level++)
            {
                // The sampled order is R, G, B. For example, face 3 at level 2 expects (200, 200,
                // 120) / 255.
                const float want[4] = {200 / 255.0f, level * 100 / 255.0f, face * 40 / 255.0f, 1};
                // v = 0.75 is row 6 of level 0, row 3 of level 1 and row 1 of level 2, so it never
                // reads the red row.
                this->ExpectSample(t, 0.5f, 0.75f, want, 0.01f, face, float(level));
            }
        }
        t->Release();
    }
}

TEST_F(GLTextureTest, ARenderTargetDrawnIntoSamplesTheDrawnColour)
{
    // A 16x8 colour target with depth, and below it a 4x4 half-float target with colour only.
    nTexture2* rt = this->gfx->NewRenderTarget("rt", 16, 8, nTexture2::A8R8G8B8,
                                              nTexture2::RenderTargetColor | nTexture2::RenderTargetDepth);
    ASSERT_NE(rt, nullptr);
    nTexture2* frt = this->gfx->NewRenderTarget("frt", 4, 4, nTexture2::A16B16G16R16F, nTexture2::RenderTargetColor);
    ASSERT_NE(frt, nullptr);
    // The back buffer is cleared to opaque blue before any target is set; the checks at the end
    // use this to show that the target clears did not reach it.
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0);
    this->gfx->EndScene();
    this->gfx->SetRenderTarget(rt);
    ASSERT_TRUE(this->gfx->BeginScene());
    this->gfx->Clear(nGfxServer2::AllBuffers, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0);
    this->gfx->EndScene();
    this->gfx->SetRenderTarget(frt);
    ASSERT_TRUE(this->gfx->BeginScene());
    // Only the colour buffer is cleared, since frt has no depth. The values are out of range on
    // purpose: 3.0 and -1.0.
    this->gfx->Clear(nGfxServer2::ColorBuffer, 3.0f, -1.0f, 0.5f, 1.0f, 1.0f, 0);
    this->gfx->EndScene();
    // A null target returns drawing to the back buffer before the probes read anything back.
    this->gfx->SetRenderTarget(nullptr);

    const float drawn[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    this->ExpectSample(static_cast<nD3D9Texture*>(rt), 0.9f, 0.1f, drawn, 0.01f);
    // a float target is cleared to the packed colour as well: clamped, 8 bits a channel
    const float floats[4] = {1.0f, 0.0f, 127.0f / 255.0f, 1.0f};
    // 3.0 clamps to 1 and -1.0 clamps to 0, while 0.5 lands on 127/255.
    this->ExpectSample(static_cast<nD3D9Texture*>(frt), 0.5f, 0.5f, floats, 1e-3f);
    // the back buffer kept its own colour
    unsigned char rgba[4];
    // ReadPixel fills R, G, B, A, so index 2 is blue and index 0 is red.
    ASSERT_TRUE(nGfxDeviceProbe::Of(this->gfx->GetDevice())->ReadPixel(1, 1, rgba));
    EXPECT_EQ(rgba[2], 255);
    EXPECT_EQ(rgba[0], 0);
    rt->Release();
    frt->Release();
}

TEST_F(GLTextureTest, CompressedAndPalettedRenderTargetsStopWithTheFormatMessage)
{
    // Mesa's and SDL's threads are running: a forked child could inherit a
    // lock one of them held, so the child starts the program anew
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_DEATH runs each call in a child process, which must stop with the format message. All
    // three formats fail in the same way.
    for (nTexture2::Format f : {nTexture2::DXT1, nTexture2::DXT5, nTexture2::P8})
    {
        EXPECT_DEATH(this->gfx->NewRenderTarget("bad", 16, 16, f, nTexture2::RenderTargetColor),
                     "nD3D9Texture: invalid render target pixel format!");
    }
}

TEST_F(GLTextureTest, LockAndUnlockChangeWhatADynamicTextureSamples)
{
    nD3D9Texture* t = this->NewTexture("dyn");
    t->SetUsage(nTexture2::CreateEmpty | nTexture2::Dynamic);
    t->SetType(nTexture2::TEXTURE_2D);
    t->SetFormat(nTexture2::A8R8G8B8);
    t->SetWidth(4);
    t->SetHeight(4);
    ASSERT_TRUE(t->Load());
    // The colours are in memory order B, G, R, A: opaque green first, then blue with alpha 128.
    const unsigned char colours[2][4] = {{0, 255, 0, 255}, {255, 0, 0, 128}};
    for (const auto& bgra : colours)
    {
        nTexture2::LockInfo info;
        ASSERT_TRUE(t->Lock(nTexture2::WriteOnly, 0, info));
        // 4 texels of 4 bytes with no padding. The loop below writes all 16 texels one after
        // another, and it relies on this pitch.
        ASSERT_EQ(info.surfPitch, 16);
        for (int i = 0; i < 16; i++)
        {
            memcpy(static_cast<unsigned char*>(info.surfPointer) + 4 * i, bgra, 4);
        }
        t->Unlock(0);
        // The memory order B, G, R, A is reordered into the sampled order R, G, B, A.
        const float want[4] = {bgra[2] / 255.0f, bgra[1] / 255.0f, bgra[0] / 255.0f, bgra[3] / 255.0f};
        this->ExpectSample(t, 0.5f, 0.5f, want, 0.01f);
    }
    // a read-only lock sees the last write and changes nothing
    nTexture2::LockInfo info;
    ASSERT_TRUE(t->Lock(nTexture2::ReadOnly, 0, info));
    // Byte 0 is the blue of the last colour written, which is 255.
    EXPECT_EQ(static_cast<unsigned char*>(info.surfPointer)[0], 255);
    static_cast<unsigned char*>(info.surfPointer)[0] = 0;
    t->Unlock(0);
    const float still[4] = {0, 0, 1, 128 / 255.0f};
    this->ExpectSample(t, 0.5f, 0.5f, still, 0.01f);
    t->Release();
}
