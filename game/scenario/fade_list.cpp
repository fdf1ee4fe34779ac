/*
 * Runs the alpha fades of objects and answers whether the scenario still has something to wait
 * for. StartFade adds or reverses an entry, Update moves the entries on and removes those that
 * have ended, and Finish gives an object its final visibility and alpha. IsBusy combines the fades
 * marked busy with the panel, the waited clips, the window and the sound.
 */
#include "game/scenario/fade_list.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/window.h"
#include "engine/sound/sound_player.h"
#include "game/panel/game_panel.h"

#include <algorithm>

namespace {

constexpr float kDefaultFadeTime = 0.5F;

float FadeTime(float time)
{
    return time < 0.0F ? kDefaultFadeTime : time;
}

// Writes the whole local colour, so a tint set on the object elsewhere is replaced by white.
void SetAlpha(cGameObject* object, float alpha)
{
    object->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, alpha});
}

// The end of a fade: the object visible with alpha 1, or hidden with alpha 0.
void Finish(const sFadeElement& fade)
{
    fade.object->SetVisible(fade.show);
    SetAlpha(fade.object, fade.show ? 1.0F : 0.0F);
}

// The fraction of the fade still to run; a fade without length has none left, so it never divides by zero.
float Remaining(const sFadeElement& fade)
{
    if (!(fade.duration > 0.0F)) {
        return 0.0F;
    }
    return Clamp(fade.remaining / fade.duration, 0.0F, 1.0F);
}

} // namespace

// The pointer leads into the vector and is valid only until an entry is added or erased.
sFadeElement* cFadeList::Find(const cGameObject* object)
{
    auto fade =
        std::find_if(fades.begin(), fades.end(), [object](const sFadeElement& e) { return e.object == object; });
    return fade == fades.end() ? nullptr : &*fade;
}

bool cFadeList::IsFading(const cGameObject* object) const
{
    return std::any_of(fades.begin(), fades.end(), [object](const sFadeElement& e) { return e.object == object; });
}

void cFadeList::StartFade(cGameObject* object, bool show, bool reverseOnly, float time)
{
    // Happens before the checks, so a call with no object also ends the wait for a sound.
    waitedSound.Reset();
    if (object == nullptr) {
        return;
    }
    time = FadeTime(time);
    if (sFadeElement* fade = Find(object); fade != nullptr) {
        // A fade already going this way keeps its own pace; the new time is ignored.
        if (fade->show == show) {
            return;
        }
        fade->show = show;
        // Marked again, because ClearWait may have taken the mark from a fade that is still
        // running.
        fade->busy = true;
        fade->remaining = Remaining(*fade) * time;
        fade->duration = time;
        if (!(time > 0.0F)) {
            Finish(*fade);
            // After this the fade pointer no longer refers to this entry, so nothing may use it.
            std::erase_if(fades, [object](const sFadeElement& e) { return e.object == object; });
        }
        return;
    }
    if (reverseOnly) {
        return;
    }
    const sFadeElement fade{object, show, time, time, true};
    if (!(time > 0.0F)) {
        Finish(fade);
        return;
    }
    // Needed for hiding too: the object has to stay visible while its alpha falls, and Finish
    // hides it at the end.
    object->SetVisible(true);
    SetAlpha(object, show ? 0.0F : 1.0F);
    fades.push_back(fade);
}

void cFadeList::Update(float dt)
{
    std::vector<sFadeElement> finished;
    for (sFadeElement& fade : fades) {
        fade.remaining -= dt;
        // The clamp turns an overshoot below zero into 0. With 0.5 left of 2 the fraction is 0.25,
        // so a showing object gets alpha 0.75 and a hiding one 0.25.
        const float f = Remaining(fade);
        SetAlpha(fade.object, fade.show ? 1.0F - f : f);
        if (f <= 0.0F) {
            finished.push_back(fade);
        }
    }
    if (finished.empty()) {
        return;
    }
    // Uses the same test as the loop above, so the entries removed are the ones copied to
    // finished. They leave the list before Finish touches their objects.
    std::erase_if(fades, [](const sFadeElement& fade) { return Remaining(fade) <= 0.0F; });
    for (const sFadeElement& fade : finished) {
        Finish(fade);
    }
}

void cFadeList::Clear()
{
    std::vector<sFadeElement> all = std::move(fades);
    // A vector that was moved from has no guaranteed content, so it is emptied explicitly.
    fades.clear();
    for (const sFadeElement& fade : all) {
        Finish(fade);
    }
    ClearWait();
}

void cFadeList::ClearWait()
{
    for (sFadeElement& fade : fades) {
        fade.busy = false;
    }
    waitedNames.clear();
    waitedSound.Reset();
    waitedWindow = nullptr;
}

bool cFadeList::IsBusy()
{
    if (cGamePanel* panel = cGamePanel::Get(); panel != nullptr) {
        if (panel->mover.IsBusy() || panel->inventory.IsFlying()) {
            return true;
        }
    }
    if (std::any_of(fades.begin(), fades.end(), [](const sFadeElement& fade) { return fade.busy; })) {
        return true;
    }
    // The names stay listed after their clips end, until ClearWait, so a listed clip that plays
    // again counts as busy again.
    for (const std::string& name : waitedNames) {
        if (m_owner->motion->IsPlaying(name) || m_owner->animation->IsPlaying(name)) {
            return true;
        }
    }
    if (waitedWindow != nullptr) {
        if (waitedWindow->state == cWindow::kAppear) {
            return true;
        }
        // Once the window has left kAppear it is forgotten, so its later states are not waited for
        // and the pointer is not read again.
        waitedWindow = nullptr;
    }
    return waitedSound && cSoundPlayer::Instance().HasSound(waitedSound);
}
