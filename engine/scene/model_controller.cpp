/*
 * Connects a scene object to a model instance whose loading may be put off. SetModel either binds
 * the model at once or leaves an sPendingModel record. While that record exists, Play, Stop,
 * SetLoop, SetSpeed and SetTimeFraction write to it, and the animation queries answer as if there
 * were no animator. FlushPending, reached from the load walk or from Draw, binds the model and
 * replays the record. Otherwise these calls go straight to the animator, and a model without one
 * ignores them.
 */
#include "engine/scene/model_controller.h"

#include "engine/graphics/graphics.h"
#include "engine/scene/object_manager.h"

// Binds into the object's property bag, so the cGameObject part of the object must be constructed
// before its controller.
cModelController::cModelController(cGameObject* object, bool loadImmediately)
    : cObjectController(object), m_loadImmediately(loadImmediately)
{
    cPropertyMap& properties = object->bag.properties;
    properties.BindPropertyAccessors(
        "shader", PropertyValueDelegate::Getter(),
        PropertyValueDelegate::Setter(
            MakeMemberDelegate<cModelController, const std::string&>(this, &cModelController::OnShader)));
    properties.BindPropertyAccessors(
        "filter", PropertyValueDelegate::Getter(),
        PropertyValueDelegate::Setter(
            MakeMemberDelegate<cModelController, const std::string&>(this, &cModelController::OnFilter)));
}

cModelController::~cModelController() = default;

void cModelController::OnShader(const std::string& text)
{
    m_shader = text;
    m_instance.SetShader(text);
}

// Text other than the three known names resets the filter to 0.
void cModelController::OnFilter(const std::string& text)
{
    m_filter = 0;
    if (text == "true" || text == "linear") {
        m_filter = 2;
    } else if (text == "anisotropic") {
        m_filter = 3;
    }
}

// The stored texture offset is applied again with each model, so it may be set before or after the
// model.
void cModelController::Bind(const std::string& model)
{
    cModelRef reference(model);
    m_instance.SetModel(reference);
    if (m_hasOffset) {
        m_instance.SetTextureOffset(m_offsetU, m_offsetV);
    }
}

void cModelController::SetTextureOffset(float u, float v)
{
    m_hasOffset = true;
    m_offsetU = u;
    m_offsetV = v;
    m_instance.SetTextureOffset(u, v);
}

void cModelController::SetModel(const std::string& model)
{
    cObjectManager* manager = cObjectManager::Alive();
    if (m_loadImmediately || manager == nullptr || manager->loadImmediately) {
        Bind(model);
        UpdateBounds();
        return;
    }
    // A new record replaces one still waiting, along with the calls queued in it, so the last
    // model asked for is the one loaded.
    auto* pending = new sPendingModel();
    pending->model = model;
    m_pending = cSharedPtr<sPendingModel>(pending);
}

void cModelController::FlushPending()
{
    if (!m_pending) {
        return;
    }
    Bind(m_pending->model);
    // Taken out of m_pending before the replay; otherwise the calls below would append to the very
    // lists being walked instead of reaching the animator.
    const cSharedPtr<sPendingModel> record = std::move(m_pending);
    m_pending = cSharedPtr<sPendingModel>();
    if (m_instance.GetAnimator() != nullptr) {
        for (const auto& [animation, speed] : record->speeds) {
            SetSpeed(animation, speed);
        }
        for (const auto& [animation, loop] : record->loops) {
            SetLoop(animation, loop);
        }
        // The latest play that names a clip of the model wins; older ones are not replayed.
        for (auto play = record->plays.rbegin(); play != record->plays.rend(); ++play) {
            Play(*play);
            // With plays walk, run and a name the model lacks, that last name does not become
            // current, run then matches, and walk is not tried.
            if (GetCurrentName() == *play) {
                break;
            }
        }
        if (!record->playing) {
            Stop();
        }
        // Comes after the play because the fraction is taken of the current clip's length. A
        // negative fraction is not applied.
        if (record->timeFraction >= 0.0F) {
            SetTimeFraction(record->timeFraction);
        }
    }
    UpdateBounds();
}

// Gives 0 while a model is pending, even if the previous model's animator still exists.
float cModelController::GetLength()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && !m_pending ? animator->m_length : 0.0F;
}

float cModelController::GetTime()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && !m_pending ? animator->m_time : 0.0F;
}

void cModelController::Play(const std::string& animation)
{
    if (m_pending) {
        m_pending->plays.push_back(animation);
        m_pending->playing = true;
    } else if (cAnimator* animator = m_instance.GetAnimator()) {
        sAnimationRequest request;
        request.weight = 1.0F;
        request.clip = animation;
        request.fadeIn = 0.3F;
        request.fadeOut = 0.3F;
        request.flag = false;
        animator->Play(0, request);
    }
}

// Not recorded while a model is pending: the call is dropped, as it is in SetTime.
void cModelController::Resume()
{
    if (cAnimator* animator = m_instance.GetAnimator(); animator != nullptr && !m_pending) {
        animator->Resume();
    }
}

void cModelController::SetLoop(const std::string& animation, bool loop)
{
    if (m_pending) {
        m_pending->loops.emplace_back(animation, loop);
    } else if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->SetClipLoop(animation, loop);
    }
}

void cModelController::SetSpeed(const std::string& animation, float speed)
{
    if (m_pending) {
        m_pending->speeds.emplace_back(animation, speed);
    } else if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->SetClipValue(animation, speed);
    }
}

void cModelController::SetTime(float seconds)
{
    if (cAnimator* animator = m_instance.GetAnimator(); animator != nullptr && !m_pending) {
        animator->SetTime(seconds);
    }
}

// Recorded as a fraction while pending, since the length is not known until the model is bound. A
// fraction of 0.25 on a length of 4 sets the time to 1.
void cModelController::SetTimeFraction(float fraction)
{
    if (m_pending) {
        m_pending->timeFraction = fraction;
    } else if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->SetTime(animator->m_length * fraction);
    }
}

// While pending, the later of Play and Stop decides: Play then Stop still replays the clip at the
// flush, and then stops it.
void cModelController::Stop()
{
    if (m_pending) {
        m_pending->playing = false;
    } else if (cAnimator* animator = m_instance.GetAnimator()) {
        animator->Stop(nullptr);
    }
}

bool cModelController::IsPlaying()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && !m_pending && animator->m_playing;
}

bool cModelController::IsPlayingNamed(const std::string& animation)
{
    return IsPlaying() && m_instance.GetAnimator()->m_clip == animation;
}

bool cModelController::IsCurrent(const std::string& animation)
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && !m_pending && animator->m_clip == animation;
}

// The reference can point into the animator, so copy the text before changing the model.
const std::string& cModelController::GetCurrentName()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && !m_pending ? animator->m_clip : name;
}

bool cModelController::IsLooping()
{
    cAnimator* animator = m_instance.GetAnimator();
    return animator != nullptr && !m_pending && animator->IsLooping();
}

bool cModelController::Intersect(const sRay& ray, cVector3d& point)
{
    return m_instance.PickPoint(ray, point);
}

// The ray must be in the object's own space, as cGameObject::GetPickRay returns it.
bool cModelController::HitTest(const sRay& ray)
{
    return m_instance.GetModel() != nullptr && m_instance.IntersectsRay(ray);
}

void cModelController::Draw()
{
    // Binds a model that the load walk has not reached, so that it is drawn in this same call.
    FlushPending();
    if (m_instance.GetModel() == nullptr) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    // A non-zero filter already set on the graphics object wins over this controller's own.
    if (graphics.GetTextureFilter() == 0) {
        graphics.SetTextureFilter(m_filter);
    }
    graphics.SetWorldMatrix(owner->transform.worldMatrix);
    m_instance.Draw(owner->transform.worldColor);
}

// A pending model is not checked for, so the previous model's animator keeps running until the
// flush.
void cModelController::Update(float dt)
{
    cAnimator* animator = m_instance.GetAnimator();
    if (animator != nullptr && animator->m_playing) {
        animator->Update(dt);
    }
}

// Without a model the object gets a default box, so the old model's bounds do not linger.
void cModelController::UpdateBounds()
{
    const cModel* model = m_instance.GetModel();
    owner->transform.SetLocalBox(model != nullptr ? model->m_box : cAxisAlignedBox());
}

// modelController and the base's controller are the same object, which the base destructor
// deletes.
cGeometryObject::cGeometryObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), modelController(new cModelController(this, false))
{
    SetController(modelController);
}

void cGeometryObject::Accept(cObjectVisitor& visitor)
{
    if (visitor.kind == 1) {
        visitor.Visit(this);
    }
}

cGameObject* CreateGeometryObject(const std::string& name, cGameObject* parent)
{
    return new cGeometryObject(name, parent);
}
