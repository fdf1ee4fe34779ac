/*
 * Runs one tutorial help at a time in a single modal window that is reused for each help. ShowHelp
 * places that window over a scene object, starts the close delay and sets helpActive. From then on
 * Update counts the delay down and pulses the target's alpha, while HandleInput waits for the
 * closing click, records the key in the player's profile and passes the click on. Show resets the
 * state, so it has to run before the first ShowHelp on a location, not after it.
 */
#include "game/panel/help_manager.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/panel/game_panel.h"
#include "game/panel/logic_services.h"
#include "game/panel/window_clips.h"
#include "game/profile/game_profile.h"
#include "game/profile/options_menu.h"

#include <algorithm>

namespace {

cHelpManager* g_helpManager = nullptr;

// A click closes a help only once it has been up this long.
constexpr float kCloseDelay = 0.3F;
constexpr float kPulseLow = 0.4F;
// The alpha changes by one per second, so a swing between these two bounds takes 0.6 s each way.
constexpr float kPulseHigh = 1.0F;
constexpr float kHelpDepth = -1000.0F;
constexpr int kHelpSortKey = 100;

} // namespace

cHelpManager::cHelpManager(cGameObject* parent) : cWindow("help_manager", nullptr, false)
{
    // Both stay in their working phase until told otherwise, whatever clips their scene plays.
    holdWorking = true;
    m_help = new cModalWindow("help", this, false);
    m_help->holdWorking = true;
    if (SceneExists("arrow_help")) {
        BuildFromScene(*m_help, "arrow_help");
    }
    for (const char* direction : {"d", "lt", "rt"}) {
        cGameObject* arrow = m_help->hierarchy->FindByPath(std::string("arrow_") + direction);
        // A missing arrow is stored as null, not left out, so each loop over this map has to test
        // for null.
        m_arrows[direction] = arrow;
        if (arrow != nullptr) {
            arrow->SetVisible(false);
        }
    }
    cObjectManager& objects = cObjectManager::Instance();
    cGameObject* target = parent != nullptr ? parent->hierarchy->FindByPath("rt/target") : nullptr;
    {
        cLockGuard guard(objects.GetLock());
        objects.PostAttach(this, target != nullptr ? target : static_cast<cGameObject*>(objects.camera),
                           cObjectDelegateRef());
    }
    g_helpManager = this;
}

cHelpManager::~cHelpManager()
{
    // Another manager may have registered itself since this one was built; its registration must
    // survive this destructor.
    if (g_helpManager == this) {
        g_helpManager = nullptr;
    }
}

cHelpManager* cHelpManager::Get()
{
    return g_helpManager;
}

cGameObject* cHelpManager::Arrow(const std::string& direction) const
{
    const auto found = m_arrows.find(direction);
    return found != m_arrows.end() ? found->second : nullptr;
}

// The pulse leaves the target opaque white again.
void cHelpManager::ForgetTarget()
{
    if (m_target != nullptr) {
        m_target->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 1.0F});
        m_target = nullptr;
    }
}

void cHelpManager::ShowHelp(const std::string& arrow, const std::string& key, cGameObject* object, cGameObject* target)
{
    cGameProfile* profile = GetCurrentGameProfile();
    // An empty key skips this check, so such a help can show again even though closing it records
    // the empty key like any other.
    if (!key.empty() && profile != nullptr) {
        const auto seen = profile->helpShown.find(key);
        if (seen != profile->helpShown.end() && seen->second) {
            return;
        }
    }
    m_closeTimer = kCloseDelay;
    m_key = key;
    // A help that replaces one still up gives the old target its colour back.
    if (m_target != target) {
        // This must run before m_target is overwritten, because it works on the old pointer.
        ForgetTarget();
    }
    m_target = target;
    // The pulse starts by fading: an opaque target sinks to 0.4 before it brightens again.
    m_pulseUp = false;
    for (auto& [direction, shape] : m_arrows) {
        if (shape != nullptr) {
            shape->SetVisible(false);
        }
    }
    // Without an object no arrow is shown and the window keeps the place it had.
    if (object != nullptr) {
        for (cGameObject* child : object->Children()) {
            child->bag.SetProperty("light", "true");
        }
        if (cGameObject* shape = Arrow(arrow)) {
            shape->SetVisible(true);
            shape->SetSortKey(kHelpSortKey);
            if (cGameObject* text = shape->hierarchy->FindByPath("help_window/text_help")) {
                text->bag.SetProperty("text_id", "help\\" + key);
            }
        }
        const cVector3d at = object->transform.worldMatrix.GetTranslation();
        // The matrix holds only a translation, so the help takes the object's x and y but not its
        // rotation, scale or depth.
        cMatrix place;
        place.MakeTranslation(at.x, at.y, kHelpDepth);
        m_help->transform.SetWorldMatrix(place);
    }
    m_help->SetSortKey(kHelpSortKey);
    m_help->Show();
    PlayClip(m_help, "appear2");
    SetModal(true);
    helpActive = true;
    ClearTooltipText();
}

bool cHelpManager::HandleInput()
{
    // The timer must be strictly below zero, so the press that led to ShowHelp cannot close the
    // help in the same moment.
    if (!helpActive || m_closeTimer >= 0.0F || !cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        return false;
    }
    if (m_target != nullptr) {
        // A target drawn only by its children is hit through them, so the help can always be closed.
        const bool hit =
            m_target->controller != nullptr ? m_target->ControllerHitTest(m_target->GetPickRay()) : m_target->HitTest();
        if (!hit) {
            return false;
        }
    }
    // The flag and the modal state are cleared before the click is passed on below, so code
    // reached by that click finds the help already closed.
    helpActive = false;
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        profile->helpShown[m_key] = true;
    }
    SetModal(false);
    m_help->Hide();
    PlayClip(m_help, "disappear2");
    ForgetTarget();
    // The click that closed the help also counts for the panel and the location under it.
    for (cGameObject* under : {static_cast<cGameObject*>(cGamePanel::Get()), LogicServices().CurrentLocation()}) {
        if (under != nullptr && under->bag.visible && under->bag.enabled) {
            under->DispatchInput(false);
        }
    }
    // Raised only after the dispatch above, so handlers run by the same click do not see this
    // closing yet.
    helpClosed = true;
    return false;
}

void cHelpManager::Update(float dt)
{
    cWindow::Update(dt);
    m_closeTimer -= dt;
    if (m_target == nullptr) {
        return;
    }
    sColor color = m_target->transform.worldColor;
    const float step = m_pulseUp ? dt : -dt;
    // Clamping makes the turning points exact: at 0.41 and falling, a step of 0.02 gives 0.39,
    // which becomes 0.4 and turns the pulse upward.
    color.a = std::clamp(color.a + step, kPulseLow, kPulseHigh);
    if (color.a <= kPulseLow) {
        m_pulseUp = true;
    } else if (color.a >= kPulseHigh) {
        m_pulseUp = false;
    }
    m_target->transform.SetLocalColor(color);
}

void cHelpManager::Show()
{
    // A help still up is dropped here without being recorded in the profile, so its key can be
    // shown again.
    helpClosed = false;
    m_help->Hide();
    m_help->SetState(kIdle);
    for (auto& [direction, shape] : m_arrows) {
        if (shape != nullptr) {
            shape->SetVisible(false);
        }
    }
    // The target of a help on an earlier location may be gone.
    m_target = nullptr;
    cWindow::Show();
    SetState(kWorking);
    helpActive = false;
}

void cHelpManager::Hide()
{
    m_help->Hide();
    SetModal(false);
    m_target = nullptr;
    cWindow::Hide();
}
