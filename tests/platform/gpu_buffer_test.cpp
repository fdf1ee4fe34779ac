// Buffers rewritten in part between draws, as skinning, text and particles do every frame.

#include "gpu_fixture.h"

namespace gpu_test {
namespace {

// Writes a clockwise screen quad of one colour over pixels x0..x1-1, y0..y1-1 as six vertices.
void WriteQuad(std::uint8_t* at, float x0, float y0, float x1, float y1, std::uint32_t diffuse)
{
    float l = x0 - 0.5F;
    float t = y0 - 0.5F;
    float r = x1 - 0.5F;
    float b = y1 - 0.5F;
    const sVertex quad[6] = {
        {l, t, 0.5F, 0, 0, -1, diffuse, 0, 0}, {r, t, 0.5F, 0, 0, -1, diffuse, 1, 0},
        {r, b, 0.5F, 0, 0, -1, diffuse, 1, 1}, {l, t, 0.5F, 0, 0, -1, diffuse, 0, 0},
        {r, b, 0.5F, 0, 0, -1, diffuse, 1, 1}, {l, b, 0.5F, 0, 0, -1, diffuse, 0, 1},
    };
    std::memcpy(at, quad, sizeof(quad));
}

void LockAndWriteQuad(gpu::cGpuVertexBuffer& buffer, std::uint32_t quad, float x0, std::uint32_t diffuse)
{
    std::uint8_t* at = buffer.Lock(quad * 6, 6);
    ASSERT_NE(at, nullptr);
    WriteQuad(at, x0, 0, x0 + 8, 8, diffuse);
    buffer.Unlock();
}

TEST_F(GpuTest, PartialRewritesOfAVertexBufferAllShow)
{
    m_vertices->Resize(18);
    LockAndWriteQuad(*m_vertices, 0, 0, 0xFFFFFFFF);
    LockAndWriteQuad(*m_vertices, 1, 8, 0xFFFFFFFF);
    LockAndWriteQuad(*m_vertices, 2, 16, 0xFFFFFFFF);
    gpu::SetVertexBuffer(m_vertices);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawTriangles(0, 6);
    EXPECT_EQ(Pixel(20, 4), 0xFFFFFFFFU);

    // Two separate spans changed before the next draw: both go up, the span between them stays.
    LockAndWriteQuad(*m_vertices, 0, 0, 0xFFFF0000);
    LockAndWriteQuad(*m_vertices, 2, 16, 0xFF0000FF);
    gpu::State().depthFunc = gpu::eCompare::Always;
    gpu::DrawTriangles(0, 6);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000U);
    EXPECT_EQ(Pixel(12, 4), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(20, 4), 0xFF0000FFU);

    // A span changed after a draw in the same frame shows at the next draw.
    LockAndWriteQuad(*m_vertices, 1, 8, 0xFF00FF00);
    gpu::DrawTriangles(0, 6);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000U);
    EXPECT_EQ(Pixel(12, 4), 0xFF00FF00U);

    // Growing keeps the old contents and gives room for a fourth quad written in place.
    m_vertices->Resize(24);
    LockAndWriteQuad(*m_vertices, 3, 24, 0xFFFFFF00);
    gpu::DrawTriangles(0, 8);
    EXPECT_EQ(Pixel(12, 4), 0xFF00FF00U);
    EXPECT_EQ(Pixel(28, 4), 0xFFFFFF00U);

    // Shrinking, then a partial rewrite of what is left.
    m_vertices->Resize(6);
    LockAndWriteQuad(*m_vertices, 0, 0, 0xFF00FFFF);
    gpu::Clear(gpu::kClearColor, 0xFF000000);
    gpu::DrawTriangles(0, 2);
    EXPECT_EQ(Pixel(4, 4), 0xFF00FFFFU);
    EXPECT_EQ(Pixel(12, 4), 0xFF000000U);
}

// The device does not own what is bound: a buffer that goes while bound unbinds itself, and the next draw draws
// nothing rather than reading freed memory; a buffer destroyed while another is bound leaves that one bound.
TEST_F(GpuTest, AVertexBufferDestroyedWhileBoundLeavesNothingBound)
{
    auto other = std::make_shared<gpu::cGpuVertexBuffer>(*gpu::sVertexLayout::FromFlags(VertexFlags()));
    other->Resize(6);
    LockAndWriteQuad(*other, 0, 0, 0xFFFF0000);
    m_vertices->Resize(6);
    LockAndWriteQuad(*m_vertices, 0, 8, 0xFF0000FF);
    gpu::SetVertexBuffer(m_vertices);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawTriangles(0, 2);
    EXPECT_EQ(Pixel(12, 4), 0xFF0000FFU);

    other.reset(); // not the bound one
    gpu::DrawTriangles(0, 2);
    EXPECT_EQ(Pixel(12, 4), 0xFF0000FFU);

    m_vertices.reset();
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawTriangles(0, 2);
    EXPECT_EQ(Pixel(12, 4), 0xFF000000U);
}

TEST_F(GpuTest, PartialRewriteOfAnIndexBufferShows)
{
    m_vertices->Resize(12);
    LockAndWriteQuad(*m_vertices, 0, 0, 0xFFFF0000);
    LockAndWriteQuad(*m_vertices, 1, 8, 0xFF0000FF);
    auto indices = std::make_shared<gpu::cGpuIndexBuffer>();
    const std::uint16_t first[6] = {0, 1, 2, 3, 4, 5};
    indices->SetData(first, 6);
    gpu::SetVertexBuffer(m_vertices);
    gpu::SetIndexBuffer(indices);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawIndexedTriangles(0, 0, 2);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000U);

    // Only the second triangle's indices move to the blue quad.
    std::uint16_t* at = indices->Lock(3, 3);
    ASSERT_NE(at, nullptr);
    at[0] = 9;
    at[1] = 10;
    at[2] = 11;
    indices->Unlock();
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawIndexedTriangles(0, 0, 2);
    EXPECT_EQ(Pixel(1, 6), 0xFF000000U);  // the red quad's second half is gone
    EXPECT_EQ(Pixel(6, 1), 0xFFFF0000U);  // its first half stays
    EXPECT_EQ(Pixel(9, 6), 0xFF0000FFU);  // the blue quad's second half
    EXPECT_EQ(Pixel(14, 1), 0xFF000000U); // but not its first

    // A rewrite that reaches past the vertices is caught at the next draw of the same range: nothing is drawn.
    at = indices->Lock(0, 1);
    ASSERT_NE(at, nullptr);
    at[0] = 12;
    indices->Unlock();
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawIndexedTriangles(0, 0, 2);
    EXPECT_EQ(Pixel(9, 6), 0xFF000000U);
}

} // namespace
} // namespace gpu_test
