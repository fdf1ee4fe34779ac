// The object types that change how the tree is drawn, drawn by the render pass under a 1024 x 768 screen
// camera on the headless driver and read back as pixels (one pixel is 16 x 12 logical units; world y is up).

#include "engine/graphics/light.h"
#include "engine/graphics/shader_resource.h"
#include "engine/scene/clear_z_object.h"
#include "engine/scene/clip_rect_object.h"
#include "engine/scene/game_vb_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/post_effect_object.h"
#include "engine/scene/render_target_object.h"
#include "engine/scene/scene_light_object.h"
#include "graphics/graphics_fixture.h"
#include "graphics/model_fixture.h"
#include "scene/draw_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace graphics_test;
using scene_test::Picture;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new cReleaseDevice);

// Logical screen size. With 64 pixels each way, pixel column 10 covers x 160 to 176, and row 60
// covers y 48 down to 36, near the bottom.
constexpr float kWidth = 1024.0F;
constexpr float kHeight = 768.0F;

std::uint32_t Rgb(std::uint32_t argb)
{
    return argb & 0x00FFFFFFU;
}

// One 8-bit channel of an ARGB value: shift 16 is red, 8 green, 0 blue. Channel(0xFF204080, 8)
// gives 0x40.
int Channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFFU);
}

// Calls its action in every update: it hides or fades objects after earlier siblings have updated.
class cUpdateHook : public cGameObject
{
public:
    cUpdateHook(cGameObject* parent, std::function<void()> action) : cGameObject("hook", parent), m_action(action) {}
    void Update(float dt) override
    {
        cGameObject::Update(dt);
        m_action();
    }

private:
    // Kept for the hook's lifetime, so whatever the action captures by reference must stay alive
    // until the hook's last update.
    std::function<void()> m_action;
};

class SceneEffectsTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        RegisterTextureResource();
        scene_test::ClearScene();
        scene_test::AddPictures(m_files, kWidth, kHeight);
    }
    void TearDown() override
    {
        // Objects are deleted first, while the shaders they may refer to are still held.
        scene_test::ClearScene();
        Graphics().EnableLighting(false);
        Graphics().SetAmbientColor({1, 1, 1, 1});
        // True after UseShaders has run. The held effects are released before shader support is
        // switched off and the fake shader resource is registered again.
        if (g_shaderSupported) {
            m_shaders.clear();
            g_shaderSupported = false;
            RegisterFakeShaderResource();
        }
        GraphicsTest::TearDown();
    }

    // The manager's default camera, which ClearScene keeps. Objects made under Root() are its
    // children, and ClearScene deletes those, so the tests create them with new and do not delete
    // them.
    static cCamera& Screen() { return cObjectManager::Instance().camera->GetCamera(); }
    static cGameObject* Root() { return cObjectManager::Instance().camera; }

    // Real effects, with the sample's blur, whose texel step is set for this back buffer.
    void UseShaders()
    {
        Graphics().InitShaders(0x200, 0x200);
        ASSERT_TRUE(g_shaderSupported);
        // The file is added before the resource pointer that names it is made. g_vTexel gets the
        // step of one texel in texture coordinates, 1/64 for 64 pixels.
        m_files.AddFile("pe_blur", "fx", qd7test::ReadBytes(std::string(QD7_SOURCE_DIR) + "/sample/data/pe_blur.fx"));
        m_shaders.emplace_back("pe_blur");
        ASSERT_TRUE(m_shaders.back() && m_shaders.back()->GetEffect() != nullptr);
        m_shaders.back()->GetEffect()->GetParameter("g_vTexel").SetVector({1.0F / kSize, 1.0F / kSize, 0, 0});
    }

    static cPostEffectObject* Blur(const char* name, cGameObject* parent)
    {
        auto* effect = new cPostEffectObject(name, parent);
        effect->bag.SetProperty("effect", "pe_blur");
        return effect;
    }

    // One frame: update, then the render pass; the depth is read before the frame ends, which drops the stack.
    int Frame()
    {
        cObjectManager& manager = cObjectManager::Instance();
        manager.Update(0.016F);
        return RenderOnly();
    }
    // The pass without an update, so that a test can look at state between the two. The top index
    // is -1 for an empty stack, so the result is the number of targets still pushed. The frame
    // stays open for Pixel; the caller ends it.
    int RenderOnly()
    {
        cGraphics& graphics = Graphics();
        graphics.BeginFrame();
        graphics.ClearScreen(0xFF000000);
        cObjectManager::Instance().Render();
        return graphics.RenderTargetTop() + 1;
    }

    cModelFiles m_files;
    std::vector<cResourcePtr<cShaderResource>> m_shaders;
};

TEST_F(SceneEffectsTest, AForcedRenderTargetWithoutModelShowsItsTextureOnTheScreenQuadTinted)
{
    auto* target = new cRenderTargetObject("target", Root());
    Picture("inside", target, "left", 0, {1, 1, 1, 1});
    EXPECT_EQ(target->sortKey, 5);

    // Inactive: the child draws as usual and the object adds nothing.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Rgb(Pixel(10, 32)), 0xFFFFFFU);
    EXPECT_EQ(Rgb(Pixel(50, 32)), 0U);
    Graphics().EndFrame();

    // Forced: the subtree goes into a texture filled with an opaque fill colour, shown tinted once.
    target->bag.SetProperty("force", "1");
    target->bag.SetProperty("fill_color", "ff204080");
    // Halving green alone shows the tint in one channel: white 0xFF becomes 0x7F and the fill's
    // green 0x40 becomes 0x20, while red 0x20 and blue 0x80 stay.
    target->transform.SetLocalColor({1, 0.5F, 1, 1});
    EXPECT_EQ(Frame(), 0);
    const std::uint32_t inside = Pixel(10, 32);
    const std::uint32_t fill = Pixel(50, 32);
    EXPECT_NEAR(Channel(inside, 16), 0xFF, 2);
    EXPECT_NEAR(Channel(inside, 8), 0x7F, 2) << "the texture is tinted by the colour found in the update";
    EXPECT_NEAR(Channel(fill, 16), 0x20, 2);
    EXPECT_NEAR(Channel(fill, 8), 0x20, 2);
    EXPECT_NEAR(Channel(fill, 0), 0x80, 2);
    EXPECT_NEAR(Channel(Pixel(50, 2), 0), 0x80, 2) << "the quad covers the whole screen";
    // The object's own colour is back to white after the frame; otherwise the tint would reach the
    // subtree and then the quad as well, leaving a quarter of the green inside.
    EXPECT_EQ(target->transform.localColor, (sColor{1, 1, 1, 1})) << "the subtree is drawn untinted";
    // The target keeps the larger alpha of what is drawn into it; the blend goes back to adding after it.
    target->GetController()->BeginTarget(0);
    EXPECT_TRUE(gpu::State().separateAlpha);
    EXPECT_EQ(gpu::State().blendOpAlpha, gpu::eBlendOp::Max);
    target->GetController()->EndTarget();
    EXPECT_FALSE(gpu::State().separateAlpha);
    EXPECT_EQ(gpu::State().blendOpAlpha, gpu::eBlendOp::Add);
    EXPECT_EQ(Graphics().RenderTargetTop(), -1);
    Graphics().EndFrame();
}

TEST_F(SceneEffectsTest, AClipRectangleCutsItsChildrenAtItsBoxAndLaterObjectsDrawUnclipped)
{
    auto* clip = new cClipRectObject("clip", Root());
    // The model gives the clip area: "left" ends at x 512, which is column 32, so column 30 of the
    // full picture survives and column 34 is cut.
    clip->SetModel("left");
    Picture("clipped", clip, "full", 0, {1, 1, 1, 1});
    // At z -10 it is nearer than the clip rectangle and is drawn after it; a clip left switched on
    // would cut pixel (60, 60).
    Picture("after", Root(), "corner", -10, {0, 0, 1, 1});
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Rgb(Pixel(10, 32)), 0xFFFFFFU);
    EXPECT_EQ(Rgb(Pixel(30, 32)), 0xFFFFFFU);
    EXPECT_EQ(Rgb(Pixel(34, 32)), 0U) << "cut at the box's right side";
    EXPECT_EQ(Rgb(Pixel(60, 60)), 0x0000FFU) << "drawn after the clip rectangle, not clipped";
    Graphics().EndFrame();
}

TEST_F(SceneEffectsTest, ClearZLetsALaterFartherObjectDrawOverANearerOne)
{
    // Without the depth test the far picture, drawn last, would cover the near one in both rounds.
    Screen().EnableDepth(true);
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        scene_test::ClearScene();
        Picture("near", Root(), "full", -100, {1, 0, 0, 1});
        if (clear) {
            (new cClearZObject("clear", Root()))->sortKey = 1;
        }
        // Sort keys 0, 1 and 2 fix the order near, clear, far. With equal keys the far picture
        // would be drawn first and the depth clear would make no difference.
        Picture("far", Root(), "full", 100, {0, 1, 0, 1})->sortKey = 2;
        EXPECT_EQ(Frame(), 0);
        EXPECT_EQ(Rgb(Pixel(32, 32)), clear ? 0x00FF00U : 0xFF0000U);
        Graphics().EndFrame();
    }
}

TEST_F(SceneEffectsTest, APostEffectBlursWhatIsDrawnBeforeItAndNothingAfter)
{
    UseShaders();
    // Exactly one pixel wide: x 512 and width 1024 / 64 = 16 fill column 32, so light found in
    // column 31 has to come from the blur.
    m_files.Add("column", model_writer::FlatPicture(kWidth / 2, 0, kWidth / kSize, kHeight, "white.png"));
    cPostEffectObject* effect = Blur("blur", Root());
    Picture("below", effect, "column", 10, {1, 1, 1, 1});
    Picture("above", Root(), "corner", 0, {0, 0, 1, 1})->sortKey = 1;
    EXPECT_EQ(Frame(), 0);
    EXPECT_LT(Channel(Pixel(32, 32), 16), 0xFF) << "its subtree is drawn into its target, then spread";
    EXPECT_GT(Channel(Pixel(31, 32), 16), 0);
    EXPECT_EQ(Rgb(Pixel(10, 32)), 0U);
    EXPECT_EQ(Rgb(Pixel(60, 60)), 0x0000FFU) << "drawn after the effect, sharp";
    EXPECT_EQ(Rgb(Pixel(47, 60)), 0U);
    Graphics().EndFrame();

    // At world alpha 0.05 it neither begins nor renders.
    effect->transform.SetLocalColor({1, 1, 1, 0.05F});
    cObjectManager::Instance().RefreshObject(effect);
    EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(effect->effectController->IsBegun());
    EXPECT_EQ(Rgb(Pixel(31, 32)), 0U) << "nothing is spread";
    Graphics().EndFrame();
}

// An effect pushes its target in the update and the pass takes it off again, so a change between
// the two can break the pairing. Each case makes such a change and expects an empty stack once the
// pass is over.
TEST_F(SceneEffectsTest, TheRenderTargetStackIsBalancedAfterEveryFrameWhateverHappensToThePushers)
{
    UseShaders();
    struct sCase
    {
        const char* name;
        std::function<void(cPostEffectObject*, cRenderTargetObject*)> afterEffectUpdate;
        bool leftOver; // a target stays pushed at the end of the pass and is shown as it is
    };
    // The first two take the effect out of the drawn tree after its push. The third activates the
    // render target when its own update has already found it inactive.
    const sCase cases[] = {
        {"hidden after it pushed", [](cPostEffectObject* e, cRenderTargetObject*) { e->SetVisible(false); }, true},
        {"faded out after it pushed",
         [](cPostEffectObject* e, cRenderTargetObject*) {
             e->transform.SetLocalColor({1, 1, 1, 0});
         },
         true},
        {"render target activated after an inactive update",
         [](cPostEffectObject*, cRenderTargetObject* t) { t->bag.SetProperty("force", "1"); }, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene_test::ClearScene();
        cPostEffectObject* effect = Blur("darken", Root());
        Picture("below", effect, "left", 10, {1, 1, 1, 1});
        auto* target = new cRenderTargetObject("target", Root());
        Blur("inner", target);
        // Created after the effect and the target, so it acts once both have updated. The lambda
        // refers to locals of this iteration; ClearScene below deletes the hook before they go out
        // of scope.
        new cUpdateHook(Root(), [&] { c.afterEffectUpdate(effect, target); });
        Picture("beside", Root(), "corner", 0, {0, 0, 1, 1});
        // An earlier frame in which the render target was active, so that its subtree's push was counted.
        target->bag.SetProperty("force", "1");
        EXPECT_EQ(Frame(), 0);
        Graphics().EndFrame();
        // The hook acted in that first frame too, so its hiding, fading or forcing is undone
        // before the frame under test, in which it acts again.
        target->bag.SetProperty("force", "0");
        effect->SetVisible(true);
        effect->transform.SetLocalColor({1, 1, 1, 1});

        cObjectManager::Instance().Update(0.016F);
        EXPECT_EQ(target->GetPushedCount(), 0) << "an inactive render target holds no pushed targets";
        EXPECT_EQ(RenderOnly(), 0);
        if (c.leftOver) {
            EXPECT_EQ(Rgb(Pixel(60, 60)), 0x0000FFU) << "what was drawn into a left-over target reaches the screen";
        }
        Graphics().EndFrame();
        // And the frame after it: the picture reaches the screen again.
        effect->SetVisible(true);
        effect->transform.SetLocalColor({1, 1, 1, 1});
        target->bag.SetProperty("force", "0");
        // The lines above still use effect and target, so they must come before this call deletes
        // both.
        scene_test::ClearScene();
        Picture("plain", Root(), "left", 0, {1, 1, 1, 1});
        EXPECT_EQ(Frame(), 0);
        EXPECT_EQ(Rgb(Pixel(10, 32)), 0xFFFFFFU);
        Graphics().EndFrame();
    }
    EXPECT_TRUE(cObjectManager::Instance().HasRestoredRenderTargets());
}

TEST_F(SceneEffectsTest, ASceneLightColoursALitModelWhileItIsInTheDrawnTree)
{
    Graphics().SetAmbientColor({0, 0, 0, 1});
    Graphics().EnableLighting(true);
    cGeometryObject* model = Picture("lit", Root(), "full", 0, {1, 1, 1, 1});
    model->SetLightRec(true, false);
    auto* holder = new cGameObject("holder", Root());
    auto* light = new cSceneLightObject("light", holder);
    cMatrix placement;
    placement.MakeTranslation(512, 384, -600); // in front of the picture's centre
    light->transform.SetLocalMatrix(placement);
    light->bag.SetProperty("diffuse", "1 0 0");
    EXPECT_EQ(Frame(), 0);
    const std::uint32_t lit = Pixel(32, 32);
    EXPECT_GT(Channel(lit, 16), 0xA0);
    EXPECT_LT(Channel(lit, 8), 0x40) << "red light with a tenth of ambient";
    EXPECT_GE(light->GetLight().GetSlot(), 0);
    Graphics().EndFrame();

    // Hidden by its parent, the light goes off in the next pass: no light reaches the model.
    holder->SetVisible(false);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(light->GetLight().GetSlot(), -1);
    EXPECT_EQ(Rgb(Pixel(32, 32)), 0U);
    Graphics().EndFrame();
}

TEST_F(SceneEffectsTest, AGameVertexBufferOfFiveVerticesDrawsOneTriangle)
{
    struct sVertex
    {
        float x, y, z;
        std::uint32_t diffuse;
    };
    auto* strip = new cGameVbObject("strip", Root());
    EXPECT_EQ(Frame(), 0) << "an empty buffer draws nothing";
    Graphics().EndFrame();
    // The first three vertices are bottom left, top left and top right. Pixel (4, 32), about x 72
    // and y 378, lies above the diagonal they form; pixel (60, 60), about x 968 and y 42, lies
    // below it.
    const sVertex vertices[5] = {{0, 0, 0, 0xFFFFFFFF},
                                 {0, kHeight, 0, 0xFFFFFFFF},
                                 {kWidth, kHeight, 0, 0xFFFFFFFF},
                                 {kWidth, 0, 0, 0xFFFFFFFF},
                                 {0, 0, 0, 0xFFFFFFFF}};
    cVertexBuffer& buffer = strip->GetVertexBuffer();
    buffer.SetFormat(kFvfPosition | kFvfDiffuse, nullptr, 0);
    buffer.SetData(vertices, 5);
    // The counter is global, so earlier draws are cleared from it. A strip or fan of five vertices
    // would make three triangles; a count of 1 means the last two vertices are left over.
    g_triangleCount = 0;
    Frame();
    EXPECT_EQ(g_triangleCount, 1);
    EXPECT_EQ(Rgb(Pixel(4, 32)), 0xFFFFFFU) << "the upper-left half";
    EXPECT_EQ(Rgb(Pixel(60, 60)), 0U);
    Graphics().EndFrame();
}

} // namespace
