// GPU objects and layouts without drawing.

#include "engine/platform/gpu/objects.h"

#include <gtest/gtest.h>

namespace {

namespace gpu = platform::gpu;

TEST(GpuLayoutTest, FlagsGiveTheClassicOrderAndOffsets)
{
    // Position and normal take 12 bytes each, diffuse 4 and each of the two texture coordinate
    // sets 8, so the stride is 12 + 12 + 4 + 16 = 44 and every offset is the sum of the sizes
    // before it.
    auto layout = gpu::sVertexLayout::FromFlags(gpu::kVertexPosition | gpu::kVertexNormal | gpu::kVertexDiffuse |
                                                gpu::VertexTexCoords(2));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->stride, 44U);
    EXPECT_EQ(layout->Find(gpu::eElementUsage::Normal, 0)->offset, 12);
    EXPECT_EQ(layout->Find(gpu::eElementUsage::Color, 0)->offset, 24);
    EXPECT_EQ(layout->Find(gpu::eElementUsage::TexCoord, 0)->offset, 28);
    EXPECT_EQ(layout->Find(gpu::eElementUsage::TexCoord, 1)->offset, 36);
    // Sets are numbered from 0, so two sets end at index 1. Find answers null for an absent
    // element, which is why the lines above may dereference its result only for elements the flags
    // asked for.
    EXPECT_EQ(layout->Find(gpu::eElementUsage::TexCoord, 2), nullptr);
    EXPECT_FALSE(gpu::sVertexLayout::FromFlags(gpu::VertexTexCoords(9)));
}

TEST(GpuLayoutTest, ElementListsAreCheckedBeforeUse)
{
    using E = gpu::sVertexElement;
    const E model[] = {{0, gpu::eElementType::Float3, gpu::eElementUsage::Position, 0},
                       {12, gpu::eElementType::Float3, gpu::eElementUsage::Normal, 0},
                       {24, gpu::eElementType::Float2, gpu::eElementUsage::TexCoord, 0}};
    auto layout = gpu::sVertexLayout::FromElements(model);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->stride, 32U);
    EXPECT_FALSE(gpu::sVertexLayout::FromElements({}));
    // Each of the 65 entries is valid by itself, so the refusal concerns the list as a whole.
    std::vector<E> tooMany(65, model[0]);
    EXPECT_FALSE(gpu::sVertexLayout::FromElements(tooMany));
    // The offset 250 still fits a byte, but the 8-byte element would end at 258.
    const E pastTheEnd[] = {{250, gpu::eElementType::Float2, gpu::eElementUsage::TexCoord, 0}};
    EXPECT_FALSE(gpu::sVertexLayout::FromElements(pastTheEnd));
}

TEST(GpuFormatTest, LevelSizes)
{
    // Plain formats are width * height * bytes per pixel with no row padding: 3 * 2 * 3 = 18 for
    // R8G8B8. Block formats round each side up to whole 4 x 4 blocks, so 5 x 5 is 2 * 2 blocks of
    // 8 bytes.
    EXPECT_EQ(gpu::LevelBytes(gpu::eFormat::A8R8G8B8, 3, 2), 24U);
    EXPECT_EQ(gpu::LevelBytes(gpu::eFormat::R8G8B8, 3, 2), 18U);
    EXPECT_EQ(gpu::LevelBytes(gpu::eFormat::DXT1, 5, 5), 32U);
    EXPECT_EQ(gpu::LevelBytes(gpu::eFormat::DXT3, 4, 4), 16U);
    // Zero is the refusal value, given for an empty side and for a side of 16385.
    EXPECT_EQ(gpu::LevelBytes(gpu::eFormat::A8, 0, 4), 0U);
    EXPECT_EQ(gpu::LevelBytes(gpu::eFormat::A8, 4, 16385), 0U);
    EXPECT_EQ(gpu::cGpuTexture::Create(0, 4, gpu::eFormat::A8R8G8B8), nullptr);
    EXPECT_EQ(gpu::cGpuTexture::Create(4, 4, gpu::eFormat::Unknown), nullptr);
    EXPECT_EQ(gpu::cGpuTexture::Create(4, 4, gpu::eFormat::DXT1, true), nullptr);
}

TEST(GpuBufferTest, LocksStayInsideTheBuffer)
{
    gpu::cGpuVertexBuffer vertices(*gpu::sVertexLayout::FromFlags(gpu::kVertexPosition));
    vertices.Resize(8);
    EXPECT_EQ(vertices.Capacity(), 8U);
    // Lock takes a first vertex and a count. Starting at the capacity fails, and so does 6 + 3 = 9
    // past 8; the last pair has a sum that does not fit 32 bits.
    EXPECT_EQ(vertices.Lock(8, 1), nullptr);
    EXPECT_EQ(vertices.Lock(6, 3), nullptr);
    EXPECT_EQ(vertices.Lock(0xFFFFFFFF, 0xFFFFFFFF), nullptr);
    // Vertices 6 and 7 are the last two, so this range ends exactly at the capacity and must be
    // accepted.
    std::uint8_t* at = vertices.Lock(6, 2);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(vertices.Lock(0, 1), nullptr); // already locked
    at[0] = 1;
    vertices.Unlock();
    vertices.Resize(10); // growing keeps what was written
    std::uint8_t* again = vertices.Lock(6, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[0], 1);
    vertices.Unlock();

    gpu::cGpuIndexBuffer indices;
    const std::uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    indices.SetData(quad, 6);
    EXPECT_EQ(indices.Capacity(), 6U);
    // 4 + 3 = 7 passes the six indices that SetData made room for.
    EXPECT_EQ(indices.Lock(4, 3), nullptr);
    std::uint16_t* last = indices.Lock(5, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, 0);
    indices.Unlock();
}

TEST(GpuTextureTest, FillWritesEachFormatsTexels)
{
    auto texture = gpu::cGpuTexture::Create(2, 1, gpu::eFormat::R5G6B5);
    texture->Fill(0xFFFF0000);
    // Full red is 0xF800 in 5-6-5, stored low byte first, once for each of the two texels.
    EXPECT_EQ(texture->Contents(), (std::vector<std::uint8_t>{0x00, 0xF8, 0x00, 0xF8}));
    texture = gpu::cGpuTexture::Create(1, 1, gpu::eFormat::A8R8G8B8);
    texture->Fill(0x11223344);
    EXPECT_EQ(texture->Contents(), (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
    texture = gpu::cGpuTexture::Create(8, 4, gpu::eFormat::DXT3);
    texture->Fill(0x80FFFFFF);
    // 8 x 4 is two blocks of 16 bytes.
    EXPECT_EQ(texture->Contents().size(), 32U);
    auto target = gpu::cGpuTexture::Create(4, 4, gpu::eFormat::A8R8G8B8, true);
    EXPECT_EQ(target->Lock(), nullptr); // render targets live on the GPU
    EXPECT_TRUE(target->Contents().empty());
}

} // namespace
