/*
 * Runs a logo from its start to its end and hands the screen on. SetState drives the sequence:
 * beginning to disappear shows the next window, and closing sets that window's logo_end property
 * to true. Update runs down the guard that HandleInput checks before it lets a click reach Skip.
 * The shared counter follows the logo's visibility, which is how the loading thread learns that no
 * logo is left.
 */
#include "game/shell/logo_window.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/profile/message_box.h"

#include <algorithm>

cLogoWindow::cLogoWindow(const std::string& scene, cWindow* nextWindow, std::shared_ptr<std::atomic<int>> visibleCount)
    : cWindow(scene, nullptr, true), next(nextWindow), m_visibleCount(std::move(visibleCount))
{
    if (cResourcePtr<cSceneResource> description(scene); description) {
        BuildFromDescription(description->GetRoot());
    }
    if (next != nullptr) {
        next->bag.SetProperty("logo_end", "false");
    }
    cMatrix placement;
    placement.MakeTranslation(0.0F, 0.0F, -1000.0F);
    transform.SetLocalMatrix(placement);
}

cLogoWindow::~cLogoWindow()
{
    // A logo destroyed while still counted takes itself off; otherwise the counter would stay
    // above zero and the loading thread would keep waiting.
    if (m_counted && m_visibleCount) {
        m_visibleCount->fetch_sub(1);
    }
}

void cLogoWindow::Update(float step)
{
    cWindow::Update(step);
    guard -= step;
}

bool cLogoWindow::HandleInput()
{
    if (guard < 0.0F && cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT) && state != kDisappear &&
        state != kClosed) {
        Skip();
    }
    return false;
}

void cLogoWindow::Skip()
{
    // Read before Hide, because the lengths are taken again after it for the disappear clip.
    const float t = std::max(animation->GetPlayingTime(), motion->GetTime());
    const float length = std::max(animation->GetPlayingLength(), motion->GetCurrentLength());
    Hide();
    if (length <= 0.0F) {
        // Nothing has a length to mirror: the logo just goes.
        return;
    }
    // At time 0.5 of a clip of length 2 this gives 1 - 0.25 = 0.75, so disappearing starts three
    // quarters through; at the clip's end it gives 0 and disappearing plays whole.
    const float fraction = std::clamp(1.0F - t / length, 0.0F, 1.0F);
    animation->SetTimeFraction(fraction);
    const float disappearLength = std::max(animation->GetPlayingLength(), motion->GetCurrentLength());
    motion->SetTimeIfCurrent("disappear", fraction * disappearLength);
}

void cLogoWindow::SetState(int phase)
{
    cWindow::SetState(phase);
    CountVisible();
    switch (phase) {
    case kWorking:
        // An empty scene, or one whose working phase has nothing to play, would wait for a click for ever.
        if (Children().empty() || (animation->GetLength("working") <= 0.0F && motion->GetLength("working") <= 0.0F)) {
            Hide();
        }
        break;
    case kDisappear:
        if (next != nullptr) {
            next->Show();
        }
        break;
    case kClosed:
        if (next != nullptr) {
            next->bag.SetProperty("logo_end", "true");
        }
        HideMessageBoxes();
        break;
    default:
        break;
    }
}

void cLogoWindow::CountVisible()
{
    // m_counted holds what was last reported, so a phase change that leaves the visibility alone
    // adds nothing.
    if (!m_visibleCount || m_counted == bag.visible) {
        return;
    }
    m_counted = bag.visible;
    m_visibleCount->fetch_add(m_counted ? 1 : -1);
}
