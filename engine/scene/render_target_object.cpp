/*
 * Redirects the drawing of a subtree into a texture and then draws that texture as a single item
 * of the scene. While the object is active, CollectRenderables lists only the object itself; its
 * Draw then opens a target through the controller, collects and draws the children into it, and
 * closes it again. Update runs earlier in the frame and records how many targets were pushed
 * meanwhile, so that Draw can push the same number again. The controller owns the model instance
 * whose animator decides, together with the force flag, whether any of this happens.
 */
#include "engine/scene/render_target_object.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "engine/scene/object_manager.h"

namespace {

// The field order must match the format set in BuildScreenQuad: three floats of position, then one
// pair of texture coordinates.
struct sQuadVertex
{
    float x, y, z;
    float u, v;
};

// Two triangles over the logical screen with the half-pixel offset of screen quads.
constexpr sQuadVertex kScreenQuad[6] = {
    {-0.5F, 0.5F, 0.0F, 0.0F, 1.0F},     {-0.5F, 768.5F, 0.0F, 0.0F, 0.0F}, {1023.5F, 768.5F, 0.0F, 1.0F, 0.0F},
    {1023.5F, 768.5F, 0.0F, 1.0F, 0.0F}, {1023.5F, 0.5F, 0.0F, 1.0F, 1.0F}, {-0.5F, 0.5F, 0.0F, 0.0F, 1.0F},
};

} // namespace

void BuildScreenQuad(cVertexBuffer& buffer)
{
    buffer.SetFormat(kFvfPosition | FvfTexCoords(1), nullptr, 0);
    buffer.SetData(kScreenQuad, 6);
}

namespace {

// Used only for differences between two moments, so the constant added here cancels out.
int RenderTargetDepth()
{
    return cGraphics::Instance().RenderTargetTop() + 1;
}

} // namespace

cRenderTargetController::cRenderTargetController(cGameObject* object) : cObjectController(object)
{
    // Built at once, so that a render target given no model at all also shows its texture.
    BuildScreenQuad(m_fallbackQuad);
}

float cRenderTargetController::GetLength()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr ? animator->m_length : 0.0F;
}

float cRenderTargetController::GetTime()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr ? animator->m_time : 0.0F;
}

void cRenderTargetController::Play(const std::string& animation)
{
    if (cAnimator* animator = m_instance.GetAnimator()) {
        sAnimationRequest request;
        request.weight = 1.0F;
        request.clip = animation;
        animator->Play(0, request);
    }
}

void cRenderTargetController::SetLoop(const std::string& animation, bool loop)
{
    if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->SetClipLoop(animation, loop);
    }
}

void cRenderTargetController::SetTime(float seconds)
{
    if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->SetTime(seconds);
    }
}

void cRenderTargetController::Stop()
{
    if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->Stop(nullptr);
    }
}

void cRenderTargetController::SetSpeed(const std::string& animation, float speed)
{
    if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->SetClipValue(animation, speed);
    }
}

bool cRenderTargetController::IsPlaying()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && animator->m_playing;
}

bool cRenderTargetController::IsPlayingNamed(const std::string& animation)
{
    // IsPlaying comes first because it is false without an animator; the dereference after it then
    // never meets null.
    return IsPlaying() && m_instance.GetAnimator()->m_clip == animation;
}

bool cRenderTargetController::IsLooping()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && animator->IsLooping();
}

void cRenderTargetController::Update(float dt)
{
    cAnimator* animator = m_instance.GetAnimator();
    if (animator != nullptr && animator->m_playing) {
        animator->Update(dt);
    }
}

void cRenderTargetController::UpdateBounds()
{
    const cModel* model = m_instance.GetModel();
    owner->transform.SetLocalBox(model != nullptr ? model->m_box : cAxisAlignedBox());
}

void cRenderTargetController::SetModel(const std::string& model)
{
    m_instance.SetModel(cModelRef(model));
    // The box comes from the instance's model, so it has to be taken again after each change of
    // model.
    UpdateBounds();
}

void cRenderTargetController::BeginTarget(std::uint32_t fill)
{
    cGraphics& graphics = cGraphics::Instance();
    graphics.SetSeparateAlphaBlend(true, platform::gpu::BlendOpFromNumber(5));
    graphics.PushRenderTarget();
    // Without a texture only the fill is skipped. The push still stands, and EndTarget pops it.
    if (cTexture* target = graphics.TopRenderTarget()) {
        target->Fill(fill);
    }
    graphics.ClearDepth();
}

void cRenderTargetController::EndTarget()
{
    cGraphics& graphics = cGraphics::Instance();
    // Popped before anything is drawn, because a texture must not be sampled while it is still the
    // target being drawn into.
    cTexture* texture = graphics.PopRenderTarget();
    graphics.SetSeparateAlphaBlend(false, platform::gpu::BlendOpFromNumber(1));
    graphics.SetWorldMatrix(owner->transform.worldMatrix);
    if (m_instance.GetModel() != nullptr) {
        // Only the first material receives the texture; the others keep their own. A model without
        // materials is still drawn, but does not show the target.
        if (!m_instance.GetMaterials().empty()) {
            m_instance.GetMaterials().front().SetStageTexture(0, texture);
        }
        m_instance.Draw(m_color);
        graphics.RestoreScreenViewport();
        return;
    }
    if (texture != nullptr) {
        texture->Bind(0);
        graphics.GetQuadIndexBuffer().Bind();
        m_fallbackQuad.Bind();
        graphics.DrawColoredTriangles(0, 2, m_color);
    }
    graphics.RestoreScreenViewport();
}

cRenderTargetObject::cRenderTargetObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), m_controller(new cRenderTargetController(this))
{
    SetController(m_controller);
    m_renderList.reserve(30000);
    bag.BindBool("force", &m_force);
    bag.properties.BindProperty("fill_color", &m_fillColor);
    sortKey = 5;
}

void cRenderTargetObject::Update(float dt)
{
    const int before = RenderTargetDepth();
    cGameObject::Update(dt);
    if (!IsActive()) {
        // The subtree draws as usual in the render pass and pops its own targets there.
        m_pushedCount = 0;
        return;
    }
    cObjectManager& manager = cObjectManager::Instance();
    manager.RefreshObject(this);
    // Takes the colour worked out by the first refresh. It must be read before the local colour is
    // overwritten below, or the texture would be drawn in the replaced colour; the second refresh
    // is there because of that overwrite.
    m_controller->SetColor(transform.worldColor);
    const cGameObject* parent = Parent();
    transform.SetLocalColor(parent != nullptr ? parent->transform.worldColor : sColor{1.0F, 1.0F, 1.0F, 1.0F});
    manager.RefreshObject(this);
    // If the depth was 1 before the update and is 3 now, the count is 2. Both targets are popped
    // here, which brings the stack back to 1 until Draw pushes two again.
    m_pushedCount = RenderTargetDepth() - before;
    cGraphics& graphics = cGraphics::Instance();
    for (int i = 0; i < m_pushedCount; ++i) {
        graphics.PopRenderTarget();
    }
}

void cRenderTargetObject::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    if (!IsActive()) {
        cGameObject::CollectRenderables(list, camera);
        return;
    }
    if (!m_drawing) {
        AddRenderItem(list, camera);
        return;
    }
    // Reached only from the object's own Draw. Listing the children instead of the object keeps it
    // from drawing itself again without end.
    for (cGameObject* child : hierarchy->children) {
        if (child->bag.visible) {
            child->CollectRenderables(list, camera);
        }
    }
}

void cRenderTargetObject::Draw()
{
    if (!IsActive()) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    for (int i = 0; i < m_pushedCount; ++i) {
        graphics.PushRenderTarget();
        if (cTexture* target = graphics.TopRenderTarget()) {
            target->Fill(m_fillColor);
        }
    }
    graphics.SetClipRect(false, cAxisAlignedBox());
    m_controller->BeginTarget(m_fillColor);
    cCamera* start = graphics.GetCurrentCamera();
    m_renderList.clear();
    // The flag must enclose exactly this call: it switches CollectRenderables from listing the
    // object to listing its children.
    m_drawing = true;
    cObjectManager::Instance().DrawList(this, m_renderList, start);
    m_drawing = false;
    cGameObject::Draw();
    // A camera in the subtree may have replaced the current one; the texture has to be drawn with
    // the camera that was set before.
    if (start != nullptr && graphics.GetCurrentCamera() != start) {
        start->Apply();
    }
    // Depths left by the subtree must not hide the model or quad that shows the texture.
    graphics.EnableZBuffer(false);
    m_controller->EndTarget();
    graphics.EnableZBuffer(true);
}
