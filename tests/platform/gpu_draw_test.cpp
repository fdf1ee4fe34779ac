// Pixel tests of the GPU layer on the headless driver.

#include "gpu_fixture.h"

#include <algorithm>
#include <cmath>

namespace gpu_test {
namespace {

// The tests here draw small quads and triangles through the gpu layer and compare the pixels read
// back with colours worked out by hand. Most of them edit the shared render state, clear, draw
// with the fixture's DrawQuad and then check a few pixels. EditState hands back a reference to one
// lasting state, so a test keeps that reference but calls EditState again before writing after a
// draw, to mark the groups it changes. Two switches, for shader variants and compressed upload,
// lie outside that state, and the tests that turn them off turn them on again. Texel, Pack and
// Saturate only build expected colours.
std::uint32_t Texel(int x, int y)
{
    // Coordinates from 0 to 15 keep each channel within its byte: the largest values are 240, 240
    // and 210. Red gives the column and green the row, so each texel is unique; Texel(3, 2) is
    // 0xFF302023.
    return 0xFF000000U | static_cast<std::uint32_t>(x * 16) << 16 | static_cast<std::uint32_t>(y * 16) << 8 |
           static_cast<std::uint32_t>((x + y) * 7);
}

TEST_F(GpuTest, PointFilteredTextureComesOutTexelExactWithTopRowFirst)
{
    constexpr int kSide = 16;
    auto texture = gpu::cGpuTexture::Create(kSide, kSide, gpu::eFormat::A8R8G8B8);
    ASSERT_TRUE(texture);
    std::uint8_t* bytes = texture->Lock();
    ASSERT_NE(bytes, nullptr);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint32_t argb = Texel(x, y);
            // Rows are stepped by Pitch(), not by 16 * 4, because a locked row may be longer than
            // its texels.
            std::memcpy(bytes + y * texture->Pitch() + x * 4, &argb, 4);
        }
    }
    texture->Unlock();

    // No texel has this colour, so a quad that is shifted or too small cannot pass by chance. The
    // nearest is Texel(1, 2), 0xFF102015, which differs in blue.
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF102030);
    gpu::SetTexture(0, texture);
    DrawQuad(8, 8, 8 + kSide, 8 + kSide); // default culling keeps the clockwise quad
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels = Read(width, height);
    // The width is the row stride of the lookups below, so a wrong one has to stop the test here.
    ASSERT_EQ(width, kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= 8 && x < 8 + kSide && y >= 8 && y < 8 + kSide;
            std::uint32_t expected = inside ? Texel(x - 8, y - 8) : 0xFF102030;
            // An upside-down image fails at the quad's first pixel: (8, 8) must be Texel(0, 0),
            // 0xFF000000, while the bottom row would put Texel(0, 15), 0xFF00F069, there. ASSERT
            // stops at the first mismatch instead of reporting thousands.
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * width + x)], expected) << "at " << x << "," << y;
        }
    }
}

TEST_F(GpuTest, CullingRemovesCounterClockwiseQuadsByDefault)
{
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    // Giving the right edge first swaps left and right, which reverses the winding while covering
    // the same pixels.
    DrawQuad(24, 0, 0, 24, 0xFFFFFFFF); // mirrored: counter-clockwise on screen
    EXPECT_EQ(Pixel(10, 10), 0xFF000000U);
    gpu::EditState(gpu::kStateAll).cull = gpu::eCull::None;
    DrawQuad(24, 0, 0, 24, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFU);
}

// One row of the stage test. The alpha operation has no arguments of its own here: it takes the
// same two sources as the colour operation.
struct sStageCase
{
    const char* name;
    gpu::eStageOp colorOp;
    gpu::eStageArg colorArg1;
    gpu::eStageArg colorArg2;
    gpu::eStageOp alphaOp;
    std::uint32_t texture;
    std::uint32_t diffuse;
    std::uint32_t factor;
    std::uint32_t expected; // drawn over opaque black without blending
};

TEST_F(GpuTest, StageOperationsCombineTextureDiffuseAndFactor)
{
    using gpu::eStageArg;
    using gpu::eStageOp;
    // Stage 0 has no earlier stage, so Current means the diffuse colour there. In the first row
    // red is 0x80 * 0xFF / 255 = 0x80, green is 0x80 * 0x80 / 255 = 0x40, and alpha is the
    // texture's 0xFF. In the saturating row red is 0xC0 + 0x80 = 0x140, which is cut to 0xFF.
    const sStageCase cases[] = {
        {"default modulate", eStageOp::Modulate, eStageArg::Texture, eStageArg::Current, eStageOp::SelectArg1,
         0xFF808080, 0xFFFF8000, 0xFFFFFFFF, 0xFF804000},
        {"select texture", eStageOp::SelectArg1, eStageArg::Texture, eStageArg::Diffuse, eStageOp::SelectArg1,
         0x80204060, 0xFFFFFFFF, 0xFFFFFFFF, 0x80204060},
        {"select diffuse", eStageOp::SelectArg2, eStageArg::Texture, eStageArg::Diffuse, eStageOp::SelectArg1,
         0xFF204060, 0xFF00FF00, 0xFFFFFFFF, 0xFF00FF00},
        {"texture times factor", eStageOp::Modulate, eStageArg::Texture, eStageArg::Factor, eStageOp::Modulate,
         0xFFFFFFFF, 0xFFFFFFFF, 0x80FF0080, 0x80FF0080},
        {"add saturates", eStageOp::Add, eStageArg::Texture, eStageArg::Diffuse, eStageOp::SelectArg1, 0xFFC08000,
         0xFF808080, 0xFFFFFFFF, 0xFFFFFF80},
        {"disabled stage 0 gives diffuse", eStageOp::Disable, eStageArg::Texture, eStageArg::Current, eStageOp::Disable,
         0xFF000000, 0xFF336699, 0xFFFFFFFF, 0xFF336699},
    };
    // Every case runs with shader variants allowed and then without them, so both ways of shading
    // must give the same colours.
    for (bool variants : {true, false}) {
        gpu::AllowShaderVariants(variants);
        for (const sStageCase& c : cases) {
            // Every field that differs between cases is written on each pass, because the state
            // outlives the draw and a value left out would leak into the next case.
            gpu::sStage& stage = gpu::EditState(gpu::kStateAll).stages[0];
            stage.colorOp = c.colorOp;
            stage.colorArg1 = c.colorArg1;
            stage.colorArg2 = c.colorArg2;
            stage.alphaOp = c.alphaOp;
            stage.alphaArg1 = c.colorArg1;
            stage.alphaArg2 = c.colorArg2;
            gpu::EditState(gpu::kStateAll).textureFactor = c.factor;
            gpu::SetTexture(0, SolidTexture(c.texture));
            gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
            DrawQuad(0, 0, 32, 32, c.diffuse);
            EXPECT_TRUE(NearColor(Pixel(5, 5), c.expected)) << c.name << (variants ? "" : " (general shader)");
        }
    }
    // The loop uses only EXPECT, which does not return early, so this line is reached even when a
    // case fails.
    gpu::AllowShaderVariants(true);
}

TEST_F(GpuTest, SecondStageMasksAlphaAndUntexturedStagesReadWhite)
{
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    // Stage 1 keeps the colour and multiplies in its texture's alpha, the way masks are drawn.
    s.stages[1].colorOp = gpu::eStageOp::SelectArg1;
    s.stages[1].colorArg1 = gpu::eStageArg::Current;
    s.stages[1].alphaOp = gpu::eStageOp::Modulate;
    s.stages[1].alphaArg1 = gpu::eStageArg::Texture;
    s.stages[1].alphaArg2 = gpu::eStageArg::Current;
    gpu::SetTexture(1, SolidTexture(0x40FFFFFF));
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 32, 32, 0xFF00FF00); // no texture on stage 0: texture reads as white
    // Stage 0 gives white times green, and stage 1 passes that colour on. Alpha becomes 0x40 *
    // 0xFF / 255 = 0x40 and is stored as it is, since nothing is blended.
    EXPECT_TRUE(NearColor(Pixel(3, 3), 0x4000FF00));
}

TEST_F(GpuTest, AlphaBlendingAndAlphaTest)
{
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    // Opaque blue is the destination for all the blends below. Each quad has a 16 pixel cell of
    // its own, so the checks can wait until everything is drawn.
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF0000FF);
    s.blend = true;
    s.srcBlend = gpu::eBlend::SrcAlpha;
    s.destBlend = gpu::eBlend::InvSrcAlpha;
    DrawQuad(0, 0, 16, 16, 0x80FF0000);
    // Separate alpha: colour blends, destination alpha is kept. Each write after a draw marks its group again.
    gpu::EditState(gpu::kStateRaster);
    s.separateAlpha = true;
    // Alpha becomes 0 * 0x80 + 1 * 0xFF, so the destination stays opaque while the colour still
    // mixes by the source alpha.
    s.srcBlendAlpha = gpu::eBlend::Zero;
    s.destBlendAlpha = gpu::eBlend::One;
    DrawQuad(16, 0, 32, 16, 0x80FF0000);
    gpu::EditState(gpu::kStateRaster);
    s.separateAlpha = false;
    // Additive.
    s.srcBlend = gpu::eBlend::One;
    s.destBlend = gpu::eBlend::One;
    // Both factors are one, so green 0x40 is simply added to the blue, and the zero source alpha
    // leaves the stored 0xFF alone.
    DrawQuad(32, 0, 48, 16, 0x00004000);
    // Alpha test rejects alpha below the reference.
    gpu::EditState(gpu::kStateRaster | gpu::kStateAlpha);
    s.blend = false;
    s.alphaTest = true;
    s.alphaFunc = gpu::eCompare::GreaterEqual;
    s.alphaRef = 0x80;
    // 0x7F is one below the reference and is rejected, so the blue stays. The next quad's 0x80
    // equals it and passes, and with blending off its alpha is stored unchanged.
    DrawQuad(0, 16, 16, 32, 0x7FFFFFFF);
    DrawQuad(16, 16, 32, 32, 0x80FFFFFF);
    // With a source alpha of 128/255, red is 128 and blue is 127. Alpha goes through the same
    // factors: 128 * 128 / 255 + 127 is about 191, next to the expected 0xC0.
    EXPECT_TRUE(NearColor(Pixel(4, 4), 0xC080007F));
    EXPECT_TRUE(NearColor(Pixel(20, 4), 0xFF80007F));
    EXPECT_TRUE(NearColor(Pixel(36, 4), 0xFF0040FF));
    EXPECT_EQ(Pixel(4, 20), 0xFF0000FFU);
    EXPECT_EQ(Pixel(20, 20), 0x80FFFFFFU);
}

TEST_F(GpuTest, DepthTestKeepsTheNearerQuad)
{
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    // The nearer quad goes first, so the later one would cover it if depth were not tested.
    DrawQuad(0, 0, 32, 32, 0xFFFF0000, 0.25F);
    DrawQuad(0, 0, 32, 32, 0xFF00FF00, 0.75F);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000U);
    gpu::EditState(gpu::kStateAll).depthFunc = gpu::eCompare::Always;
    DrawQuad(0, 0, 32, 32, 0xFF00FF00, 0.75F);
    EXPECT_EQ(Pixel(8, 8), 0xFF00FF00U);
}

TEST_F(GpuTest, ClearCoversOnlyTheViewport)
{
    gpu::Clear(gpu::kClearColor, 0xFF000000);
    // The rectangle covers columns 16 to 47 and rows 8 to 23. The checks sit on both sides of its
    // edges, so an error of one pixel shows.
    gpu::SetViewport({16, 8, 32, 16, 0, 1});
    gpu::Clear(gpu::kClearColor, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(15, 8), 0xFF000000U);
    EXPECT_EQ(Pixel(16, 8), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(47, 23), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(48, 23), 0xFF000000U);
    EXPECT_EQ(Pixel(16, 24), 0xFF000000U);
}

TEST_F(GpuTest, ViewportPlacesTheDrawingFromTheTopLeft)
{
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::SetViewport({32, 0, 32, 32, 0, 1});
    // The projection has to match the viewport's size, not the back buffer's, for one unit to stay
    // one pixel. Quad pixels 0 to 3 then land on columns 32 to 35.
    gpu::EditState(gpu::kStateAll).projection = PixelProjection(32, 32);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(32, 0), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(35, 3), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(36, 3), 0xFF000000U);
    EXPECT_EQ(Pixel(31, 0), 0xFF000000U);
}

TEST_F(GpuTest, RenderTargetContentShowsOnAQuad)
{
    auto target = gpu::cGpuTexture::Create(32, 32, gpu::eFormat::A8R8G8B8, true);
    ASSERT_TRUE(target);
    target->Fill(0x00303030);
    gpu::SetRenderTarget(target);
    // Binding a target also sets the viewport to the target's size, and unbinding it below brings
    // back the back buffer's.
    EXPECT_EQ(gpu::Viewport().width, 32);
    EXPECT_EQ(Pixel(31, 31), 0x00303030U);
    gpu::EditState(gpu::kStateAll).projection = PixelProjection(32, 32);
    // The 0 is the colour argument, which has no effect without the colour flag; depth is the
    // third parameter. Leaving colour out keeps the fill for the lower half.
    gpu::Clear(gpu::kClearDepth, 0);
    DrawQuad(0, 0, 32, 16, 0xFFFF0000); // top half red
    // The target must be unbound before it is used as a texture below: OpenGL leaves sampling the
    // texture being drawn to undefined.
    gpu::SetRenderTarget(nullptr);
    EXPECT_EQ(gpu::Viewport().width, kWidth);

    // SetRenderTarget changes the viewport but not the projection, so the projection is set by
    // hand after each switch.
    gpu::EditState(gpu::kStateAll).projection = PixelProjection(kWidth, kHeight);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::SetTexture(0, target);
    gpu::EditState(gpu::kStateAll).stages[0].colorOp = gpu::eStageOp::SelectArg1;
    DrawQuad(0, 0, 32, 32);
    // The red half was drawn at the top of the target and must be at the top again when sampled,
    // so a vertical flip between drawing and sampling would fail here.
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000U);
    EXPECT_EQ(Pixel(31, 15), 0xFFFF0000U);
    EXPECT_EQ(Pixel(0, 16), 0x00303030U & 0x00FFFFFF); // alpha passes straight through: 0
    EXPECT_EQ(Pixel(31, 31), 0x00303030U);
}

TEST_F(GpuTest, ExtraDepthStencilServesARenderTarget)
{
    auto target = gpu::cGpuTexture::Create(128, 128, gpu::eFormat::A8R8G8B8, true);
    // The target is larger than the back buffer, so the back buffer's depth surface could not
    // cover all of it.
    auto depth = gpu::cGpuDepthStencil::Create(128, 128);
    gpu::SetRenderTarget(target);
    gpu::SetDepthStencil(depth);
    gpu::EditState(gpu::kStateAll).projection = PixelProjection(128, 128);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 128, 128, 0xFFFF0000, 0.25F);
    DrawQuad(0, 0, 128, 128, 0xFF00FF00, 0.75F);
    // Beyond the back buffer's 64 pixels the extra surface still tests depth.
    EXPECT_EQ(Pixel(100, 100), 0xFFFF0000U);
    gpu::SetDepthStencil(nullptr);
    gpu::SetRenderTarget(nullptr);
}

TEST_F(GpuTest, ClipPlanesCutAQuadAtTheBoxEdges)
{
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    // Keep 16 <= x <= 40 and 8 <= y <= 20 in world units (here, pixels).
    s.clipPlanes[0] = {1, 0, 0, -15.75F};
    s.clipPlanes[1] = {-1, 0, 0, 40.25F};
    s.clipPlanes[2] = {0, 1, 0, -7.75F};
    s.clipPlanes[3] = {0, -1, 0, 20.25F};
    // One bit for each plane: 15 turns on planes 0 to 3.
    s.clipPlaneMask = 15;
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(15, 10), 0xFF000000U);
    EXPECT_EQ(Pixel(16, 10), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(40, 10), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(41, 10), 0xFF000000U);
    EXPECT_EQ(Pixel(20, 7), 0xFF000000U);
    EXPECT_EQ(Pixel(20, 8), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFFFU);
    EXPECT_EQ(Pixel(20, 21), 0xFF000000U);
    // Two groups are marked because the mask and the depth function are both about to change.
    gpu::EditState(gpu::kStateClip | gpu::kStateRaster);
    s.clipPlaneMask = 0;
    // The first quad has left its depth behind; Always takes that out of the result, so only the
    // cleared mask decides what is drawn.
    s.depthFunc = gpu::eCompare::Always;
    DrawQuad(0, 0, 64, 64, 0xFF00FF00);
    EXPECT_EQ(Pixel(20, 10), 0xFF00FF00U);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00U);
}

float Saturate(float v)
{
    return std::clamp(v, 0.0F, 1.0F);
}

// Takes the channels as r, g, b, a and packs them as ARGB. The clamp keeps each within 0 to 255,
// so a sum above 1 cannot spill into the next channel. Halves round up: 0.5 * 255 = 127.5 becomes
// 128.
std::uint32_t Pack(float r, float g, float b, float a)
{
    auto c = [](float v) { return static_cast<std::uint32_t>(std::lround(Saturate(v) * 255.0F)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

TEST_F(GpuTest, LitQuadMatchesTheFixedFunctionFormula)
{
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    s.lighting = true;
    s.ambient = 0x00202020;
    s.material.diffuse = {0.5F, 0.75F, 1.0F, 0.5F};
    s.material.ambient = {1, 1, 1, 1};
    s.material.emissive = {0.05F, 0, 0, 0};
    // Diffuse comes from the material, so the colour DrawQuad puts in the vertices plays no part,
    // and the material's alpha of 0.5 becomes the pixel's alpha.
    s.diffuseSource = gpu::eMaterialSource::Material;
    gpu::sLight& light = s.lights[0];
    light.type = gpu::eLightType::Directional;
    light.diffuse = {1.0F, 0.5F, 0.25F, 1};
    light.ambient = {0.1F, 0.1F, 0.1F, 0};
    // The vector has unit length (0.36 + 0.64 = 1). Against the normal (0, 0, -1) its reverse
    // gives 0.8, the lambert factor below.
    light.direction = {0, 0.6F, 0.8F};
    s.lightOn[0] = true;
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 16, 16); // normal (0, 0, -1) faces the viewer

    // emissive + material ambient * (global + light ambient) + material diffuse * light diffuse * (N . -dir)
    float lambert = 0.8F;
    float global = 32.0F / 255.0F;
    auto channel = [&](float emissive, float diffuse, float lightDiffuse) {
        // The material's ambient is 1 in each channel, so it drops out of the sum. Red is 0.05 +
        // 0.1255 + 0.1 + 0.5 * 1 * 0.8 = 0.6755, or 172 of 255.
        return emissive + (global + 0.1F) + diffuse * lightDiffuse * lambert;
    };
    std::uint32_t expected = Pack(channel(0.05F, 0.5F, 1.0F), channel(0, 0.75F, 0.5F), channel(0, 1.0F, 0.25F), 0.5F);
    EXPECT_TRUE(NearColor(Pixel(8, 8), expected, 2));

    // A point light out of range contributes nothing; in range it is attenuated by 1 / (a0 + a1 d + a2 d^2).
    gpu::EditState(gpu::kStateLights | gpu::kStateMaterial);
    // This also removes the directional light's own ambient of 0.1, so only the global ambient is
    // left in the expected colours below.
    s.lightOn[0] = false;
    gpu::sLight& point = s.lights[1];
    point.type = gpu::eLightType::Point;
    point.diffuse = {1, 1, 1, 1};
    point.position = {7.5F, 7.5F, -9.5F}; // 10 units in front of the quad's centre, as far from each corner
    // The corners are about 15.1 units from the light, well beyond this range.
    point.range = 5;
    point.attenuation0 = 1;
    point.attenuation1 = 0.1F;
    s.lightOn[1] = true;
    s.material.emissive = {};
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 16, 16);
    float ambientOnly = global;
    EXPECT_TRUE(NearColor(Pixel(8, 8), Pack(ambientOnly, ambientOnly, ambientOnly, 0.5F), 2));
    gpu::EditState(gpu::kStateLights);
    point.range = 100;
    // There is no clear in between: the quad lies at the depth already stored, and an equal depth
    // passes the test.
    DrawQuad(0, 0, 16, 16);
    // Lighting is per vertex; every corner sees the light at the same distance and angle.
    float distance = std::sqrt(8.0F * 8.0F * 2.0F + 10.0F * 10.0F);
    // The first factor is the cosine at a corner, 10 / 15.1 = 0.662. The second is the
    // attenuation, 1 / (1 + 1.51) = 0.398. Together they give about 0.264.
    float attenuated = (10.0F / distance) / (1.0F + 0.1F * distance);
    EXPECT_TRUE(NearColor(Pixel(8, 8),
                          Pack(global + 0.5F * attenuated, global + 0.75F * attenuated, global + attenuated, 0.5F), 3));

    gpu::EditState(gpu::kStateLights);
    // A spot light lights fully inside its inner cone and not at all outside its outer one.
    point.type = gpu::eLightType::Spot;
    point.direction = {0, 0, 1};
    point.theta = 2.1F; // half angle 60 degrees: the corners, at 48.5 degrees, are inside
    // Theta and phi are full angles in radians, and the outer phi is kept at or above the inner
    // theta. The corners fall either inside both cones or outside both, so the falloff between
    // them never affects the result.
    point.phi = 2.2F;
    point.falloff = 1;
    DrawQuad(0, 0, 16, 16);
    EXPECT_TRUE(NearColor(Pixel(8, 8),
                          Pack(global + 0.5F * attenuated, global + 0.75F * attenuated, global + attenuated, 0.5F), 3));
    gpu::EditState(gpu::kStateLights);
    point.theta = 0.5F;
    point.phi = 1.0F; // half angle 30 degrees: the corners are outside
    DrawQuad(0, 0, 16, 16);
    EXPECT_TRUE(NearColor(Pixel(8, 8), Pack(ambientOnly, ambientOnly, ambientOnly, 0.5F), 2));
}

TEST_F(GpuTest, VertexColourFeedsTheDiffuseMaterialWhenAsked)
{
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    s.lighting = true;
    s.ambient = 0xFFFFFFFF;
    // Black material ambient makes the test tell the sources apart: if the vertex colour were
    // ignored, the quad would come out black.
    s.material.ambient = {0, 0, 0, 1};
    s.ambientSource = gpu::eMaterialSource::Diffuse; // the vertex colour lights as ambient
    // No light is turned on here, so diffuse adds no colour; it still supplies the alpha.
    s.diffuseSource = gpu::eMaterialSource::Diffuse;
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 16, 16, 0xFF336699);
    EXPECT_TRUE(NearColor(Pixel(8, 8), 0xFF336699));
}

TEST_F(GpuTest, TextureMatrixScalesAndMovesCoordinates)
{
    // A 2x1 texture: left texel red, right texel green. Row 2 of the matrix carries the translation.
    auto texture = gpu::cGpuTexture::Create(2, 1, gpu::eFormat::X8R8G8B8);
    std::uint8_t* bytes = texture->Lock();
    // The bytes of a texel lie in the order blue, green, red, unused, so 0, 0, 255, 0 is red.
    const std::uint8_t texels[8] = {0, 0, 255, 0, 0, 255, 0, 0}; // alpha bytes 0: X8 reads as opaque
    std::memcpy(bytes, texels, 8);
    texture->Unlock();
    gpu::SetTexture(0, texture);
    gpu::sStage& stage = gpu::EditState(gpu::kStateAll).stages[0];
    stage.texTransformCount = 2;
    // Pixel 14 has u = 14.5 / 16 = 0.906, which would hit the green texel. Halved to 0.453 it
    // stays on the red one.
    stage.texMatrix.At(0, 0) = 0.5F; // only the left half of the texture
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(0, 0, 16, 16);
    EXPECT_EQ(Pixel(14, 8), 0xFFFF0000U);
    gpu::EditState(gpu::kStateStages);
    // Now u becomes 0.5 * u + 0.5. Pixel 1 goes from 0.094 to 0.547, just inside the green texel.
    stage.texMatrix.At(2, 0) = 0.5F; // moved to the right half
    DrawQuad(0, 0, 16, 16);
    EXPECT_EQ(Pixel(1, 8), 0xFF00FF00U);
}

TEST_F(GpuTest, IndexedDrawingUsesTheBaseVertex)
{
    sVertex vertices[8] = {};
    for (int q = 0; q < 2; ++q) {
        // The quads start at -0.5 and 31.5, half a unit before a pixel centre, so they cover
        // columns 0 to 31 and 32 to 63 exactly.
        float x = static_cast<float>(q * 32) - 0.5F;
        std::uint32_t colour = q == 0 ? 0xFFFF0000 : 0xFF0000FF;
        vertices[q * 4 + 0] = {x, -0.5F, 0.5F, 0, 0, -1, colour, 0, 0};
        vertices[q * 4 + 1] = {x + 32, -0.5F, 0.5F, 0, 0, -1, colour, 1, 0};
        vertices[q * 4 + 2] = {x + 32, 31.5F, 0.5F, 0, 0, -1, colour, 1, 1};
        vertices[q * 4 + 3] = {x, 31.5F, 0.5F, 0, 0, -1, colour, 0, 1};
    }
    m_vertices->SetData(vertices, 8);
    auto indices = std::make_shared<gpu::cGpuIndexBuffer>();
    const std::uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    indices->SetData(quad, 6);
    gpu::SetVertexBuffer(m_vertices);
    gpu::SetIndexBuffer(indices);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    // The base vertex 4 is added to each index, so 0 to 3 pick vertices 4 to 7, the blue quad on
    // the right. The left side must stay black.
    gpu::DrawIndexedTriangles(4, 0, 2);
    EXPECT_EQ(Pixel(8, 8), 0xFF000000U);
    EXPECT_EQ(Pixel(40, 8), 0xFF0000FFU);
    gpu::DrawIndexedTriangles(0, 0, 2);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000U);
    // Asking past the index buffer's end draws nothing rather than reading beyond it.
    gpu::Clear(gpu::kClearColor, 0xFF000000);
    // Two triangles from index 3 need indices 3 to 8, but the buffer holds only 0 to 5.
    gpu::DrawIndexedTriangles(0, 3, 2);
    EXPECT_EQ(Pixel(8, 8), 0xFF000000U);
    // So does a base vertex that takes the indices past the vertex buffer's end.
    gpu::DrawIndexedTriangles(5, 0, 2);
    EXPECT_EQ(Pixel(8, 8), 0xFF000000U);
    EXPECT_EQ(Pixel(40, 8), 0xFF000000U);
}

TEST_F(GpuTest, MissingDiffuseIsWhite)
{
    struct sBare
    {
        float x, y, z;
    };
    // The layout has a position and nothing else, so sBare must be exactly three packed floats.
    // With neither a colour nor a texture given, both read as white.
    auto bare = std::make_shared<gpu::cGpuVertexBuffer>(*gpu::sVertexLayout::FromFlags(gpu::kVertexPosition));
    const sBare tri[3] = {{-0.5F, -0.5F, 0.5F}, {31.5F, -0.5F, 0.5F}, {-0.5F, 31.5F, 0.5F}};
    bare->SetData(tri, 3);
    gpu::SetVertexBuffer(bare);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    gpu::DrawTriangles(0, 1);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFU);
}

TEST_F(GpuTest, CompressedTexturesDrawTheSameWithAndWithoutS3tc)
{
    for (bool allow : {true, false}) {
        gpu::AllowCompressedUpload(allow);
        for (gpu::eFormat format : {gpu::eFormat::DXT1, gpu::eFormat::DXT3}) {
            // The texture is created after the switch is set, so creation, fill and upload all
            // happen under the setting being tested.
            auto texture = gpu::cGpuTexture::Create(8, 8, format);
            texture->Fill(0xFFFF0000);
            gpu::SetTexture(0, texture);
            gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
            DrawQuad(0, 0, 16, 16);
            EXPECT_TRUE(NearColor(Pixel(5, 5), 0xFFFF0000, 4)) << allow << static_cast<int>(format);
        }
    }
    // The switch is not part of the render state, so it has to be put back by hand.
    gpu::AllowCompressedUpload(true);
}

TEST_F(GpuTest, SmallFormatsReadAsTheirChannels)
{
    struct sCase
    {
        gpu::eFormat format;
        std::uint32_t fill;
        std::uint32_t expected;
    };
    // The fills show what each format keeps. A1R5G5B5 holds one alpha bit, so 0x80 reads back as
    // 0xFF. A4R4G4B4 stores 0x88 as 8, which widens to 8 * 17 = 0x88. A8 has no colour and reads
    // as black, and the formats without alpha read as opaque.
    const sCase cases[] = {
        {gpu::eFormat::R5G6B5, 0xFFFF0000, 0xFFFF0000},   {gpu::eFormat::A1R5G5B5, 0x8000FF00, 0xFF00FF00},
        {gpu::eFormat::A4R4G4B4, 0x880000FF, 0x880000FF}, {gpu::eFormat::R8G8B8, 0x00112233, 0xFF112233},
        {gpu::eFormat::A8, 0x80FFFFFF, 0x80000000},       {gpu::eFormat::X8R8G8B8, 0x00445566, 0xFF445566},
    };
    gpu::EditState(gpu::kStateAll).stages[0].colorOp = gpu::eStageOp::SelectArg1;
    for (const sCase& c : cases) {
        gpu::SetTexture(0, SolidTexture(c.fill, c.format));
        gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
        DrawQuad(0, 0, 16, 16);
        EXPECT_TRUE(NearColor(Pixel(5, 5), c.expected, 1)) << static_cast<int>(c.format);
    }
}

TEST_F(GpuTest, ResetResizesTheBackBufferAndDrawingGoesOn)
{
    auto target = gpu::cGpuTexture::Create(16, 16, gpu::eFormat::A8R8G8B8, true);
    // The target is left bound on purpose: Reset has to let go of it and return to the back
    // buffer.
    gpu::SetRenderTarget(target);
    ASSERT_TRUE(gpu::Reset(100, 50));
    EXPECT_EQ(gpu::RenderTarget(), nullptr);
    EXPECT_EQ(gpu::Viewport().width, 100);
    // Reset has set the viewport to the new size, but the projection must still be rebuilt for it.
    gpu::EditState(gpu::kStateAll).projection = PixelProjection(100, 50);
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    DrawQuad(90, 40, 100, 50, 0xFF00FF00);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels = Read(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);
    // Row 49, column 99 is the last of the 5000 pixels, so it is right only if both new dimensions
    // took effect.
    EXPECT_EQ(pixels[49 * 100 + 99], 0xFF00FF00U);
    gpu::Present();
    // A zero width is refused with false.
    EXPECT_FALSE(gpu::Reset(0, 50));
}

TEST_F(GpuTest, CapsAndTextureMemory)
{
    gpu::sCaps caps = gpu::Caps();
    EXPECT_GE(caps.maxTextureSize, 2048);
    EXPECT_GE(caps.pixelShaderVersion, 0x200U);
    std::uint64_t before = gpu::AvailableTextureMemory();
    EXPECT_GT(before, 0U);
    {
        auto texture = gpu::cGpuTexture::Create(256, 256, gpu::eFormat::A8R8G8B8);
        // The whole 256 * 256 * 4 = 262144 bytes are counted as soon as the texture is created,
        // before anything is filled or drawn.
        EXPECT_EQ(before - gpu::AvailableTextureMemory(), 256U * 256U * 4U);
    }
    // The texture's only reference ended with the block, and its memory must be given back in full
    // at once.
    EXPECT_EQ(gpu::AvailableTextureMemory(), before);
}

} // namespace
} // namespace gpu_test
