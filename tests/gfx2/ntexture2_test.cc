//------------------------------------------------------------------------------
//  The abstract texture: bytes per pixel, byte sizes, the format names,
//  the compound file reference and the base class's slot operations.
//------------------------------------------------------------------------------
#include "gfxfixture.h"
#include "kernel/nfileserver2.h"
#include "kernel/nfile.h"
#include "util/assertdeath.h"

namespace
{

// NewTexture makes an "ntexture2" resource of type Texture under the given name and casts it to
// nTexture2; each test releases what it makes.
class Texture2Test : public GfxTest
{
protected:
    nTexture2* NewTexture(const char* name = "t")
    {
        return static_cast<nTexture2*>(this->rs->NewResource("ntexture2", name, nResource::Texture));
    }
};

/// reads the byte size of any texture, valid or not
struct SizePeek : nTexture2
{
    // &SizePeek::ComputeByteSize may be formed inside the derived class even though the method is
    // protected. Its type is a pointer to a member of nTexture2, so it can be applied to any
    // nTexture2, not only a SizePeek.
    static int Of(const nTexture2* t) { return (t->*(&SizePeek::ComputeByteSize))(); }
};

}  // namespace

TEST_F(Texture2Test, BytesPerPixelFollowTheFormat)
{
    const struct
    {
        nTexture2::Format f;
        int bytes;
    } cases[] = {
        {nTexture2::X8R8G8B8, 4}, {nTexture2::A8R8G8B8, 4}, {nTexture2::G16R16F, 4}, {nTexture2::R32F, 4},
        {nTexture2::R5G6B5, 2},   {nTexture2::A1R5G5B5, 2}, {nTexture2::A4R4G4B4, 2}, {nTexture2::R16F, 2},
        {nTexture2::P8, 1},       {nTexture2::A8, 1},       {nTexture2::A16B16G16R16F, 8},
        {nTexture2::G32R32F, 8},  {nTexture2::A32B32G32R32F, 16},
    };
    // One texture serves all cases; only the format changes between them.
    nTexture2* t = this->NewTexture();
    for (const auto& c : cases)
    {
        t->SetFormat(c.f);
        EXPECT_EQ(t->GetBytesPerPixel(), c.bytes) << nTexture2::FormatToString(c.f);
    }
    t->Release();
}

TEST_F(Texture2Test, BytesPerPixelOfCompressedOrInvalidFormatsIsFatal)
{
    nTexture2* t = this->NewTexture();
    t->SetFormat(nTexture2::DXT5);
    // The expected messages are matched as patterns, hence the escaped parentheses.
    EXPECT_FATAL(t->GetBytesPerPixel(), "nTexture2::GetBytesPerPixel\\(\\): compressed pixel format!");
    t->SetFormat(nTexture2::NOFORMAT);
    EXPECT_FATAL(t->GetBytesPerPixel(), "nTexture2::GetBytesPerPixel\\(\\): invalid pixel format!");
    t->Release();
}

TEST_F(Texture2Test, ByteSizeCountsFacesMipsAndFormat)
{
    // Bytes are summed over every mip level and face. 256 x 256 x 4 is 262144, and the nine levels
    // down to 1 x 1 add up to 349524. A cube counts six faces. DXT1 at 64 x 64 is 256 blocks of 8
    // bytes, 2048, and DXT5 uses blocks of 16, 4096. NOFORMAT gives 0 here, where GetBytesPerPixel
    // is fatal.
    const struct
    {
        nTexture2::Type type;
        nTexture2::Format f;
        int w, h, d, mips;
        int bytes;
    } cases[] = {
        {nTexture2::TEXTURE_2D, nTexture2::X8R8G8B8, 256, 256, 1, 9, 349524},
        {nTexture2::TEXTURE_2D, nTexture2::X8R8G8B8, 256, 256, 1, 1, 262144},
        {nTexture2::TEXTURE_CUBE, nTexture2::A8R8G8B8, 16, 16, 1, 1, 6 * 256 * 4},
        {nTexture2::TEXTURE_3D, nTexture2::R16F, 8, 8, 7, 2, (448 + 64) * 2},
        {nTexture2::TEXTURE_2D, nTexture2::DXT1, 64, 64, 1, 1, 2048},
        {nTexture2::TEXTURE_2D, nTexture2::DXT5, 64, 64, 1, 1, 4096},
        {nTexture2::TEXTURE_2D, nTexture2::A32B32G32R32F, 4, 4, 1, 1, 256},
        {nTexture2::TEXTURE_2D, nTexture2::NOFORMAT, 4, 4, 1, 1, 0},
    };
    for (const auto& c : cases)
    {
        nTexture2* t = this->NewTexture("s");
        t->SetType(c.type);
        t->SetFormat(c.f);
        t->SetWidth(c.w);
        t->SetHeight(c.h);
        t->SetDepth(c.d);
        t->SetNumMipLevels(c.mips);
        // ComputeByteSize is protected, hence SizePeek.
        EXPECT_EQ(SizePeek::Of(t), c.bytes) << nTexture2::FormatToString(c.f);
        t->Release();
    }
}

TEST_F(Texture2Test, FormatNamesGoBothWays)
{
    // The loop relies on every enum value from X8R8G8B8 to A8 having a name that maps back to it.
    for (int f = nTexture2::X8R8G8B8; f <= nTexture2::A8; f++)
    {
        EXPECT_EQ(nTexture2::StringToFormat(nTexture2::FormatToString(nTexture2::Format(f))), f);
    }
    // Unknown names and a null pointer give NOFORMAT; an out-of-range value gives the name
    // "NOFORMAT".
    EXPECT_EQ(nTexture2::StringToFormat("RGB"), nTexture2::NOFORMAT);
    EXPECT_EQ(nTexture2::StringToFormat(nullptr), nTexture2::NOFORMAT);
    EXPECT_STREQ(nTexture2::FormatToString(nTexture2::Format(99)), "NOFORMAT");
}

TEST_F(Texture2Test, MembersStartEmptyAndTheBaseCannotLock)
{
    nTexture2* t = this->NewTexture();
    EXPECT_EQ(t->GetType(), nTexture2::TEXTURE_NOTYPE);
    EXPECT_EQ(t->GetFormat(), nTexture2::NOFORMAT);
    EXPECT_EQ(t->GetUsage(), 0);
    EXPECT_EQ(t->GetWidth() + t->GetHeight() + t->GetDepth() + t->GetNumMipLevels(), 0);
    EXPECT_FALSE(t->IsRenderTarget());
    // RenderTargetStencil counts as a render target; Dynamic with CreateEmpty does not.
    t->SetUsage(nTexture2::RenderTargetStencil);
    EXPECT_TRUE(t->IsRenderTarget());
    t->SetUsage(nTexture2::Dynamic | nTexture2::CreateEmpty);
    EXPECT_FALSE(t->IsRenderTarget());
    nTexture2::LockInfo info;
    // The base class cannot lock: both calls return false and leave info with no surface pointer.
    EXPECT_FALSE(t->Lock(nTexture2::WriteOnly, 0, info));
    EXPECT_FALSE(t->LockCubeFace(nTexture2::ReadOnly, 0, 0, info));
    EXPECT_EQ(info.surfPointer, nullptr);
    t->Release();
}

TEST_F(Texture2Test, TheCompoundFileIsHeldUntilTheTextureDies)
{
    nFile* file = nFileServer2::Instance()->NewFileObject();
    nTexture2* t = this->NewTexture();
    t->SetCompoundFile(file);
    t->SetCompoundFileData(12, 34);
    // The count reads 1 while the texture holds the file and 0 after the texture's release; the
    // test's own Release then ends the file.
    EXPECT_EQ(file->GetRefCount(), 1);
    EXPECT_EQ(t->GetCompoundFileDataOffset(), 12);
    EXPECT_EQ(t->GetCompoundFileDataSize(), 34);
    t->Release();
    EXPECT_EQ(file->GetRefCount(), 0);
    file->Release();
}
