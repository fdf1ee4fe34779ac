// The layer's GL state cache and its program variants: whatever order states come in, the pixels are those
// of a cold start; states that differ only in what the code does not read share a program.

#include "gpu_fixture.h"

#include <epoxy/gl.h>

#include <functional>

namespace gpu_test {
namespace {

namespace internal = platform::gpu::internal;

// The fixture's starting state, as SetUp leaves it.
gpu::sRenderState BaseState()
{
    // The rest of the block keeps its default values. Lighting is off so that vertex colours reach
    // the stages directly, and stage 0 takes its alpha as texture times diffuse, which the
    // blending and alpha test pieces rely on.
    gpu::sRenderState s;
    s.lighting = false;
    s.stages[0].colorArg2 = gpu::eStageArg::Diffuse;
    s.stages[0].alphaOp = gpu::eStageOp::Modulate;
    s.stages[0].alphaArg2 = gpu::eStageArg::Diffuse;
    s.projection = PixelProjection(64, 64); // the fixture's back buffer
    return s;
}

// Draws one fixed scene in varying orders so that frames can be compared pixel by pixel. Scene
// lists the pieces, DrawScene puts back the base state before each, and Stir may run in between to
// leave unrelated states in the cache. Since the pieces occupy separate cells, their order must
// not affect the finished frame.
class GpuCacheTest : public GpuTest
{
protected:
    struct sPiece
    {
        const char* name;
        // Receives the block returned by EditState, already reset to the base state, and changes
        // just what this piece needs before it draws.
        std::function<void(GpuCacheTest&, gpu::sRenderState&)> draw;
    };

    // Quads in cells of their own, each with a different mix of states; every piece starts from the base state,
    // so what it draws does not depend on what came before, only the layer's cache does.
    std::vector<sPiece> Scene()
    {
        // The position in this list is the index used by the order lists in the tests, so a piece
        // added or moved here changes what those lists mean.
        return {
            {"textured, blended",
             [](GpuCacheTest& t, gpu::sRenderState& s) {
                 // The texture is opaque, so the diffuse alpha of 0x80 sets the weight: about half
                 // red over the clear colour.
                 s.blend = true;
                 s.srcBlend = gpu::eBlend::SrcAlpha;
                 s.destBlend = gpu::eBlend::InvSrcAlpha;
                 gpu::SetTexture(0, t.m_red);
                 t.DrawQuad(0, 0, 16, 16, 0x80FFFFFF);
             }},
            {"lit, untextured",
             [](GpuCacheTest& t, gpu::sRenderState& s) {
                 // The second light slot is used, not the first. With the diffuse source set to
                 // the material, the green comes from there and not from the vertex colour.
                 s.lighting = true;
                 s.ambient = 0xFF404040;
                 s.material.ambient = {1, 1, 1, 1};
                 s.material.diffuse = {0, 1, 0, 1};
                 s.diffuseSource = gpu::eMaterialSource::Material;
                 s.lights[1].direction = {0, 0, 1};
                 s.lightOn[1] = true;
                 gpu::SetTexture(0, nullptr);
                 t.DrawQuad(16, 0, 32, 16);
             }},
            {"alpha tested",
             [](GpuCacheTest& t, gpu::sRenderState& s) {
                 // The texture's alpha is 0xFF, so the tested alpha is that of the vertices: 0x40
                 // fails against 0x80 and 0xC0 passes.
                 s.alphaTest = true;
                 s.alphaFunc = gpu::eCompare::Greater;
                 s.alphaRef = 0x80;
                 gpu::SetTexture(0, t.m_red);
                 t.DrawQuad(32, 0, 48, 16, 0x40FFFFFF); // rejected
                 t.DrawQuad(48, 0, 64, 16, 0xC0FFFFFF);
                 // Changes the buffer while layout and states stay the same, so a cache that
                 // tracked the layout alone would draw the old vertices again.
                 gpu::SetVertexBuffer(t.m_twin); // another buffer of the same layout
                 gpu::DrawTriangles(0, 2);
             }},
            {"clipped, second stage",
             [](GpuCacheTest& t, gpu::sRenderState& s) {
                 // The plane value is 7.75 - x, which turns negative in the right half of this
                 // 16-pixel cell; the cold start test looks at column 12 to see that it is gone.
                 s.clipPlanes[0] = {-1, 0, 0, 7.75F}; // keeps x <= 8
                 s.clipPlaneMask = 1;
                 // The second stage adds the blue texture to the result of the first, so this
                 // piece needs a program with two stages and a clip plane.
                 s.stages[1].colorOp = gpu::eStageOp::Add;
                 s.stages[1].colorArg1 = gpu::eStageArg::Texture;
                 s.stages[1].colorArg2 = gpu::eStageArg::Current;
                 gpu::SetTexture(0, t.m_red);
                 gpu::SetTexture(1, t.m_blue);
                 t.DrawQuad(0, 16, 16, 32);
                 gpu::SetTexture(1, nullptr);
             }},
            {"indexed, position only, depth tested",
             [](GpuCacheTest& t, gpu::sRenderState& s) {
                 s.depthFunc = gpu::eCompare::Greater; // the cleared depth of 1 keeps it out
                 gpu::SetVertexBuffer(t.m_bare);
                 gpu::SetIndexBuffer(t.m_indices);
                 gpu::DrawIndexedTriangles(0, 0, 2);
                 // The draw above used up the earlier marks, so both groups written below are
                 // marked again; s still refers to the same block.
                 gpu::EditState(gpu::kStateRaster | gpu::kStateStages); // written again after a draw
                 s.depthFunc = gpu::eCompare::LessEqual;
                 // Stage 0 now passes on the yellow factor alone. This buffer has neither colours
                 // nor texture coordinates, so the result depends on neither.
                 s.textureFactor = 0xFFFFFF00;
                 s.stages[0].colorOp = gpu::eStageOp::SelectArg1;
                 s.stages[0].colorArg1 = gpu::eStageArg::Factor;
                 gpu::DrawIndexedTriangles(0, 0, 2);
             }},
            {"filtered and wrapped by the texture matrix",
             [](GpuCacheTest& t, gpu::sRenderState& s) {
                 s.samplers[0].minFilter = gpu::eFilter::Linear;
                 s.samplers[0].magFilter = gpu::eFilter::Linear;
                 s.stages[0].texTransformCount = 2;
                 // Doubles the first texture coordinate and leaves the second, so the checker
                 // repeats across the quad but not down it.
                 s.stages[0].texMatrix.At(0, 0) = 2.0F;
                 gpu::SetTexture(0, t.m_checker);
                 t.DrawQuad(32, 32, 64, 64);
             }},
        };
    }

    void SetUp() override
    {
        // The fixture's own setup goes first, since the textures and buffers below are created on
        // its device.
        GpuTest::SetUp();
        m_red = SolidTexture(0xFFFF0000);
        m_blue = SolidTexture(0x800000FF);
        m_checker = gpu::cGpuTexture::Create(2, 2, gpu::eFormat::A8R8G8B8);
        std::uint8_t* bytes = m_checker->Lock();
        // White and black on the diagonals, so filtering, wrapping and scaling all show in the
        // pixels. Two texels make a row of 8 bytes, and the four are copied in one go.
        const std::uint32_t texels[4] = {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF};
        std::memcpy(bytes, texels, sizeof(texels));
        m_checker->Unlock();
        m_bare = std::make_shared<gpu::cGpuVertexBuffer>(*gpu::sVertexLayout::FromFlags(gpu::kVertexPosition));
        // Four corners of x, y, z cover pixels 16 to 31 both ways; the edges lie half a pixel
        // lower, as in the other quads, so that they fall between pixel centres.
        const float corners[12] = {15.5F, 15.5F, 0.5F, 31.5F, 15.5F, 0.5F, 31.5F, 31.5F, 0.5F, 15.5F, 31.5F, 0.5F};
        m_bare->SetData(corners, 4);
        m_twin = std::make_shared<gpu::cGpuVertexBuffer>(*gpu::sVertexLayout::FromFlags(VertexFlags()));
        // Two triangles over pixels 48 to 63 across and 16 to 31 down. Their yellow diffuse times
        // the red texture gives pure red, which the cold start test looks for.
        const sVertex twin[6] = {
            {47.5F, 15.5F, 0.5F, 0, 0, -1, 0xFFFFFF00, 0, 0}, {63.5F, 15.5F, 0.5F, 0, 0, -1, 0xFFFFFF00, 1, 0},
            {63.5F, 31.5F, 0.5F, 0, 0, -1, 0xFFFFFF00, 1, 1}, {47.5F, 15.5F, 0.5F, 0, 0, -1, 0xFFFFFF00, 0, 0},
            {63.5F, 31.5F, 0.5F, 0, 0, -1, 0xFFFFFF00, 1, 1}, {47.5F, 31.5F, 0.5F, 0, 0, -1, 0xFFFFFF00, 0, 1},
        };
        m_twin->SetData(twin, 6);
        m_indices = std::make_shared<gpu::cGpuIndexBuffer>();
        // The two triangles share corners 0 and 2, so four vertices are enough for the quad.
        const std::uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
        m_indices->SetData(quad, 6);
    }

    void TearDown() override
    {
        // The test's objects are released before the fixture's teardown runs.
        m_red.reset();
        m_blue.reset();
        m_checker.reset();
        m_bare.reset();
        m_twin.reset();
        m_indices.reset();
        GpuTest::TearDown();
    }

    // Draws the pieces in the given order; between pieces, the state left behind is whatever the last one set.
    std::vector<std::uint32_t> DrawScene(const std::vector<int>& order, bool stirBetween)
    {
        std::vector<sPiece> scene = Scene();
        // The dark grey differs from what the pieces draw and from plain black, so cells where
        // nothing may appear can be recognised by it.
        gpu::Clear(gpu::kClearColor | gpu::kClearDepth | gpu::kClearStencil, 0xFF202020);
        for (int index : order) {
            if (stirBetween) {
                // Runs before the reset below, so the states it leaves in the block are
                // overwritten; what it leaves behind is the cache's record of its draw.
                Stir();
            }
            gpu::EditState(gpu::kStateAll) = BaseState();
            // Textures are bound apart from the state block, so assigning the base state does not
            // remove those of the previous piece or of Stir.
            for (int stage = 0; stage < gpu::kStageCount; ++stage) {
                gpu::SetTexture(stage, nullptr);
            }
            // Some pieces and Stir bind buffers of their own, so the fixture's buffer is bound
            // again for each piece.
            gpu::SetVertexBuffer(m_vertices);
            // Marks every group once more and hands the piece the live block, so its writes count
            // for its first draw.
            scene[static_cast<std::size_t>(index)].draw(*this, gpu::EditState(gpu::kStateAll));
        }
        int width = 0;
        int height = 0;
        return Read(width, height);
    }

    // Draws elsewhere with other states, so the cache holds something else when the next piece comes.
    void Stir()
    {
        // Drawing goes to a separate 16 x 16 target, so the frame under test keeps its pixels
        // while the cached states change.
        auto target = gpu::cGpuTexture::Create(16, 16, gpu::eFormat::A8R8G8B8, true);
        gpu::SetRenderTarget(target);
        gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
        s = BaseState();
        // The values below differ from the base state on purpose, in culling, depth, blending,
        // alpha test, lights, clip planes and addressing. A state that a piece leaves at its base
        // value must then be set again for that piece.
        s.cull = gpu::eCull::None;
        s.depthTest = false;
        s.depthWrite = false;
        s.blend = true;
        s.srcBlend = gpu::eBlend::One;
        s.destBlend = gpu::eBlend::One;
        s.separateAlpha = true;
        s.alphaTest = true;
        s.alphaFunc = gpu::eCompare::Less;
        s.lighting = true;
        s.lightOn = {true, true, true, true};
        // The mask 15 turns on planes 0 to 3.
        s.clipPlaneMask = 15;
        s.samplers[0].addressU = gpu::eAddress::Clamp;
        s.projection = PixelProjection(16, 16);
        gpu::SetTexture(0, m_checker);
        // Stage 3 is one the scene itself never binds, so a texture left there would come from
        // here.
        gpu::SetTexture(3, m_blue);
        gpu::SetVertexBuffer(m_bare);
        // The draw itself makes the layer apply the states; what it shows does not matter.
        gpu::DrawTriangles(0, 1);
        // Returns to the back buffer before the local target is released at the end of the
        // function.
        gpu::SetRenderTarget(nullptr);
    }

    std::shared_ptr<gpu::cGpuTexture> m_red;
    std::shared_ptr<gpu::cGpuTexture> m_blue;
    std::shared_ptr<gpu::cGpuTexture> m_checker;
    std::shared_ptr<gpu::cGpuVertexBuffer> m_bare;
    std::shared_ptr<gpu::cGpuVertexBuffer> m_twin;
    std::shared_ptr<gpu::cGpuIndexBuffer> m_indices;
};

TEST_F(GpuCacheTest, StateOrderDoesNotChangeThePixelsOfAColdStart)
{
    const std::vector<int> forward = {0, 1, 2, 3, 4, 5};
    const std::vector<int> mixed = {5, 3, 1, 4, 0, 2};
    // Three frames on the running device: in list order, in mixed order with other states drawn in
    // between, and in list order with them. They are compared with the cold frame at the end.
    std::vector<std::uint32_t> warm = DrawScene(forward, false);
    std::vector<std::uint32_t> again = DrawScene(mixed, true);
    std::vector<std::uint32_t> twice = DrawScene(forward, true);

    // A cold start: a new device, no program made yet, nothing known of GL.
    gpu::Destroy();
    // The textures and buffers made in SetUp are kept across the new device, so DrawScene below
    // also needs them to work there.
    std::string error;
    ASSERT_TRUE(gpu::Create(kWidth, kHeight, error)) << error;
    gpu::SetFramePacing(false);
    EXPECT_EQ(internal::FixedProgramCount(), 1U); // the general program alone
    std::vector<std::uint32_t> cold = DrawScene(forward, false);

    // What the scene draws, so that a blank frame cannot pass.
    EXPECT_NE(cold[4 * kWidth + 4], 0xFF202020U);   // blended over the clear colour
    EXPECT_EQ(cold[4 * kWidth + 36], 0xFF202020U);  // rejected by the alpha test
    // Blending is off in this piece, so the tested alpha of 0xC0 is written to the frame as it is.
    EXPECT_EQ(cold[4 * kWidth + 52], 0xC0FF0000U);  // passed it
    EXPECT_EQ(cold[24 * kWidth + 56], 0xFFFF0000U); // the second buffer: red texture, yellow diffuse
    // The first draw of this piece fails its depth test, so yellow shows that the states changed
    // between its two draws took effect.
    EXPECT_EQ(cold[20 * kWidth + 20], 0xFFFFFF00U); // the indexed quad, second draw
    EXPECT_EQ(cold[20 * kWidth + 12], 0xFF202020U); // clipped away
    // Rows and columns are read with kWidth above, and the vectors are compared whole below, so
    // the sizes are checked first.
    ASSERT_EQ(cold.size(), warm.size());
    EXPECT_TRUE(cold == warm);
    EXPECT_TRUE(cold == again);
    EXPECT_TRUE(cold == twice);
}

TEST_F(GpuCacheTest, ResetDropsWhatTheCacheKnewAndTheNextFrameIsRight)
{
    const std::vector<int> forward = {0, 1, 2, 3, 4, 5};
    // The reference is drawn on the same device before anything is disturbed, so the later frames
    // need no fixed colours.
    std::vector<std::uint32_t> before = DrawScene(forward, false);

    // A mode change: the layer must not trust what it last set, here changed behind its back.
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    // A scissor of one pixel would limit both the clear and the draws to a corner if Reset left it
    // on.
    glScissor(0, 0, 1, 1);
    // With depth writes off, glClear would leave the old depth values in place, so the mask has to
    // be restored before the next clear.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(gpu::Reset(kWidth, kHeight));
    EXPECT_TRUE(DrawScene(forward, false) == before);

    // A new device under the same objects: programs and GL names are made again.
    gpu::Destroy();
    std::string error;
    ASSERT_TRUE(gpu::Create(kWidth, kHeight, error)) << error;
    gpu::SetFramePacing(false);
    EXPECT_TRUE(DrawScene(forward, false) == before);
}

// One state tweak on top of the fixture's state, as a row of the variant table.
struct sKeyCase
{
    const char* name;
    std::function<void(gpu::sRenderState&)> tweak;
    // The stages before the first disabled one: 0 when stage 0 is off, 2 when stage 1 is given an
    // operation.
    int stageCount;
    // Whether the fragment source must contain a discard.
    bool discards;
    // The key's value, not a count: the plane mask in the low bits, with 16 added when the planes
    // are in clip space. Planes 0 and 2 give 5; plane 0 in clip space gives 17.
    int clipPlanes;
    bool lit;
};

internal::sVariantKey KeyOf(const gpu::sRenderState& state, bool textured0 = true, bool diffuse = true)
{
    // Stands for a vertex layout with a two-dimensional coordinate set 0 and, if asked for, a
    // vertex colour, so keys are computed without a buffer or a device.
    internal::sVertexInputs inputs;
    inputs.hasDiffuse = diffuse;
    inputs.texDims[0] = 2;
    // The braces set every stage to untextured; stage 0 then follows the argument.
    std::array<bool, gpu::kStageCount> textured{};
    textured[0] = textured0;
    return internal::VariantKeyOf(state, inputs, textured);
}

// A draw compares only the state groups written since the last one; these are the ways such a scheme can
// miss a change. Each step writes, draws a quad of its own, and checks the quad's colour.
TEST_F(GpuTest, EveryMarkedStateChangeReachesTheNextDraw)
{
    using gpu::eStageArg;
    using gpu::eStageOp;
    // Kept beyond the draws on purpose: the last step writes through it after marking the group
    // again.
    gpu::sRenderState& s = gpu::EditState(gpu::kStateAll);
    // Colour and alpha both come straight from the texture factor, so a quad's pixel shows which
    // factor its draw used.
    s.stages[0].colorOp = eStageOp::SelectArg1;
    s.stages[0].colorArg1 = eStageArg::Factor;
    s.stages[0].alphaOp = eStageOp::SelectArg1;
    s.stages[0].alphaArg1 = eStageArg::Factor;
    s.textureFactor = 0xFFFF0000;
    // A copy, not a reference, so it keeps the red factor and the blending of this moment for the
    // step that puts the whole block back.
    const gpu::sRenderState base = gpu::State();
    struct sStep
    {
        const char* name;
        std::function<void()> write;
        std::uint32_t expected;
    };
    // The steps build on one another and must stay in this order: a step writes just its own
    // change and takes the rest from the steps before it.
    const std::vector<sStep> steps = {
        {"first", [] {}, 0xFFFF0000},
        {"changed", [] { gpu::EditState(gpu::kStateStages).textureFactor = 0xFF00FF00; }, 0xFF00FF00},
        {"written back to the value of two draws ago",
         [] { gpu::EditState(gpu::kStateStages).textureFactor = 0xFFFF0000; }, 0xFFFF0000},
        {"changed and back before one draw",
         [] {
             // After both writes the value equals that of the last draw, so the group is marked
             // although nothing in it differs.
             gpu::EditState(gpu::kStateStages).textureFactor = 0xFF0000FF;
             gpu::EditState(gpu::kStateStages).textureFactor = 0xFFFF0000;
         },
         0xFFFF0000},
        {"one group on one path, another on a second",
         [] {
             // White at alpha 0x80 over opaque black gives 255 x 0.5 = 0x80 in the colours. The
             // alpha is 128 x 0.5 + 255 x 0.5, about 191 = 0xBF.
             gpu::EditState(gpu::kStateStages).textureFactor = 0x80FFFFFF;
             gpu::sRenderState& raster = gpu::EditState(gpu::kStateRaster);
             raster.blend = true;
             raster.srcBlend = gpu::eBlend::SrcAlpha;
             raster.destBlend = gpu::eBlend::InvSrcAlpha;
         },
         0xBF808080},
        {"the whole block put back, as an effect's end does", [&] { gpu::EditState(gpu::kStateAll) = base; },
         0xFFFF0000},
        {"a kept reference, marked again",
         [&] {
             // The returned reference is not needed; the call is made for its mark, which lets the
             // write through s count.
             gpu::EditState(gpu::kStateStages);
             s.textureFactor = 0xFF00FFFF;
         },
         0xFF00FFFF},
    };
    gpu::Clear(gpu::kClearColor | gpu::kClearDepth, 0xFF000000);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].write();
        // Seven steps of 8 pixels reach column 56, inside the frame. A fresh cell per step means
        // an earlier quad cannot stand in for a missing one.
        auto x = static_cast<float>(i * 8);
        DrawQuad(x, 0, x + 8, 8);
        // The tolerance of 2 per channel allows for rounding in the blended step.
        EXPECT_TRUE(NearColor(Pixel(static_cast<int>(x) + 4, 4), steps[i].expected, 2)) << steps[i].name;
    }
}

// A write through a reference kept past a draw, with no EditState after the draw, is a fault of the caller;
// debug builds stop at the next draw rather than draw with a stale state.
TEST_F(GpuTest, AChangeNoEditStateMarkedStopsADebugBuild)
{
#ifdef NDEBUG
    GTEST_SKIP() << "only debug builds compare what was not marked";
#else
    // In this style the test runs again in a new process up to the statement, instead of going on
    // in a bare fork of this one, which is unreliable once a process has several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first draw uses up the mark, so the second write to the factor has none and the second
    // draw must abort. The pattern is looked for in what the dying process writes to stderr.
    EXPECT_DEATH(
        {
            gpu::sRenderState& s = gpu::EditState(gpu::kStateStages);
            s.textureFactor = 0xFF00FF00;
            DrawQuad(0, 0, 8, 8);
            s.textureFactor = 0xFF0000FF;
            DrawQuad(0, 0, 8, 8);
        },
        "changed in groups 0x4 without EditState");
#endif
}

TEST(GpuVariantTest, StateBlocksGiveTheKeysOfWhatTheirCodeReads)
{
    using gpu::eCompare;
    using gpu::eStageOp;
    // The third row sets no function, so it relies on the default one letting everything pass: the
    // test is on, yet no discard is generated. With Never the discard must be there.
    const sKeyCase cases[] = {
        {"base", [](gpu::sRenderState&) {}, 1, false, 0, false},
        {"alpha test on", [](gpu::sRenderState& s) { s.alphaTest = true, s.alphaFunc = eCompare::Greater; }, 1, true, 0,
         false},
        {"alpha test that always passes", [](gpu::sRenderState& s) { s.alphaTest = true; }, 1, false, 0, false},
        {"alpha test that never passes",
         [](gpu::sRenderState& s) { s.alphaTest = true, s.alphaFunc = eCompare::Never; }, 1, true, 0, false},
        {"stage 0 disabled", [](gpu::sRenderState& s) { s.stages[0].colorOp = eStageOp::Disable; }, 0, false, 0, false},
        {"two stages", [](gpu::sRenderState& s) { s.stages[1].colorOp = eStageOp::Add; }, 2, false, 0, false},
        {"two clip planes", [](gpu::sRenderState& s) { s.clipPlaneMask = 5; }, 1, false, 5, false},
        {"clip planes in clip space", [](gpu::sRenderState& s) { s.clipPlaneMask = 1, s.clipPlanesInClipSpace = true; },
         1, false, 17, false},
        {"lit", [](gpu::sRenderState& s) { s.lighting = true; }, 1, false, 0, true},
    };
    for (const sKeyCase& c : cases) {
        // Every row starts from a fresh base state, so tweaks do not add up from row to row.
        gpu::sRenderState state = BaseState();
        c.tweak(state);
        internal::sVariantKey key = KeyOf(state);
        EXPECT_EQ(key.stageCount, c.stageCount) << c.name;
        EXPECT_EQ(key.clipPlanes, c.clipPlanes) << c.name;
        EXPECT_EQ(key.lighting != 0, c.lit) << c.name;
        // The key alone is turned into shader text, so this runs without a GL context and shows
        // that the key carries what the generator needs.
        std::string fragment = internal::FixedFragmentSource(key);
        EXPECT_EQ(fragment.find("discard") != std::string::npos, c.discards) << c.name;
        // Code for clipping and lighting may appear just when the key asks for it, so both its
        // presence and its absence are checked.
        std::string vertex = internal::FixedVertexSource(key);
        EXPECT_EQ(vertex.find("gl_ClipDistance") != std::string::npos, c.clipPlanes != 0) << c.name;
        EXPECT_EQ(vertex.find("uLightDiffuse") != std::string::npos, c.lit) << c.name;
    }
}

// Two tweaks applied to separate copies of the base state, and whether the resulting keys must be
// equal. Equal keys mean one program serves both states; differing keys are required where the
// generated code differs.
struct sPairCase
{
    const char* name;
    std::function<void(gpu::sRenderState&)> a;
    std::function<void(gpu::sRenderState&)> b;
    bool shared;
};

TEST(GpuVariantTest, StatesThatDifferOnlyInWhatTheCodeDoesNotReadShareAVariant)
{
    using gpu::eCompare;
    using gpu::eStageOp;
    auto none = [](gpu::sRenderState&) {};
    // Switches on a light as well as lighting, so that the rows about light colours and types
    // concern a light that is in use.
    auto lit = [](gpu::sRenderState& s) {
        s.lighting = true;
        s.lightOn[0] = true;
    };
    // The base state has one active stage, so stage 2 lies behind a disabled stage 1 and its
    // operation must not count. The rows expecting true guard against needless programs, those
    // expecting false against two states sharing a program that fits one of them.
    const sPairCase cases[] = {
        {"alpha function while the test is off", [](gpu::sRenderState& s) { s.alphaFunc = eCompare::Less; },
         [](gpu::sRenderState& s) { s.alphaFunc = eCompare::Greater; }, true},
        {"alpha reference", [](gpu::sRenderState& s) { s.alphaTest = true, s.alphaFunc = eCompare::Less; },
         [](gpu::sRenderState& s) { s.alphaTest = true, s.alphaFunc = eCompare::Less, s.alphaRef = 9; }, true},
        {"stages after the first disabled one", [](gpu::sRenderState& s) { s.stages[2].colorOp = eStageOp::Add; },
         [](gpu::sRenderState& s) { s.stages[2].colorOp = eStageOp::Subtract; }, true},
        {"alpha arguments of a stage whose alpha is off",
         [](gpu::sRenderState& s) { s.stages[0].alphaOp = eStageOp::Disable; },
         [](gpu::sRenderState& s) {
             // Repeats the change made on the other side, so that the argument is the one
             // difference in the pair.
             s.stages[0].alphaOp = eStageOp::Disable;
             s.stages[0].alphaArg1 = gpu::eStageArg::Factor;
         },
         true},
        {"transforms, factor, blending, depth", none,
         [](gpu::sRenderState& s) {
             s.world.At(3, 0) = 5;
             s.textureFactor = 0x12345678;
             s.blend = true;
             s.depthTest = false;
         },
         true},
        {"light colours and material", lit,
         [&](gpu::sRenderState& s) {
             // Both sides must be lit the same way; without this call the pair would differ in
             // lighting itself and not in the colours.
             lit(s);
             s.lights[0].diffuse = {0.5F, 0, 0, 1};
             s.material.diffuse = {1, 0, 1, 1};
         },
         true},
        {"lights while lighting is off", none, [](gpu::sRenderState& s) { s.lightOn[2] = true; }, true},
        {"plane values and space while no plane is on", none,
         [](gpu::sRenderState& s) {
             // No bit of the plane mask is set, so neither the values nor the clip space flag may
             // enter the key.
             s.clipPlanes[0] = {1, 2, 3, 4};
             s.clipPlanesInClipSpace = true;
         },
         true},
        {"alpha test on or off", none,
         [](gpu::sRenderState& s) { s.alphaTest = true, s.alphaFunc = eCompare::GreaterEqual; }, false},
        {"a light's type", lit,
         [&](gpu::sRenderState& s) {
             // The type has to be part of the key, unlike the colours in the earlier row that
             // share one.
             lit(s);
             s.lights[0].type = gpu::eLightType::Spot;
         },
         false},
        {"a second light", lit,
         [&](gpu::sRenderState& s) {
             lit(s);
             s.lightOn[3] = true;
         },
         false},
        {"clip plane mask", [](gpu::sRenderState& s) { s.clipPlaneMask = 1; },
         [](gpu::sRenderState& s) { s.clipPlaneMask = 3; }, false},
        {"texture transform", none, [](gpu::sRenderState& s) { s.stages[0].texTransformCount = 2; }, false},
        {"stage operation", none, [](gpu::sRenderState& s) { s.stages[0].colorOp = eStageOp::Add; }, false},
    };
    for (const sPairCase& c : cases) {
        // Both sides start from the same state, so the tweaks are the sole source of a difference.
        gpu::sRenderState a = BaseState();
        gpu::sRenderState b = BaseState();
        c.a(a);
        c.b(b);
        EXPECT_EQ(KeyOf(a) == KeyOf(b), c.shared) << c.name;
        if (c.shared) {
            // Equal keys must have equal hashes, or a hash table would miss the existing program.
            // Different keys may collide, so the hashes of the other rows are not compared.
            EXPECT_EQ(internal::sVariantKeyHash{}(KeyOf(a)), internal::sVariantKeyHash{}(KeyOf(b))) << c.name;
        }
    }
    // What the vertex layout and the bound textures offer counts too: coordinates of an untextured stage do not.
    gpu::sRenderState s = BaseState();
    gpu::sRenderState moved = s;
    // Selects another coordinate set for stage 0, which matters when the stage samples a texture
    // and not otherwise; the two checks below differ in that alone.
    moved.stages[0].texCoordIndex = 3;
    EXPECT_TRUE(KeyOf(s, false) == KeyOf(moved, false));
    EXPECT_FALSE(KeyOf(s, true) == KeyOf(moved, true));
    EXPECT_FALSE(KeyOf(s, true, true) == KeyOf(s, true, false)); // unlit: the vertex colour is read
    gpu::sRenderState litMaterial = BaseState();
    litMaterial.lighting = true;
    // With the material as the source, the vertex colour is not read even if the layout has one,
    // so its presence must not split the key.
    litMaterial.diffuseSource = gpu::eMaterialSource::Material;
    EXPECT_TRUE(KeyOf(litMaterial, true, true) == KeyOf(litMaterial, true, false)); // lit from the material alone
}

} // namespace
} // namespace gpu_test
