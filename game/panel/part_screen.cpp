/*
 * Drives a title screen through its phases by a few flags that Show, Update and HandleInput share.
 * Show arms m_start, and Update plays the clip once the base window reaches its working state.
 * When neither player is busy any more, Update enters the prompt phase and fades the text in. A
 * click then clears keepOpen, and the next Update hides the window if it is working.
 */
#include "game/panel/part_screen.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/text_object.h"
#include "game/panel/window_clips.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kFadeIn = 0.8F;
constexpr float kDepth = -1100.0F;
constexpr int kSortKey = 40;

// The window's world matrix with another depth.
void SetWorldDepth(cGameObject& object, float z)
{
    cMatrix world = object.transform.worldMatrix;
    // Row 3 holds the translation, so x, y, rotation and scale stay as they are.
    world.m[3][2] = z;
    object.transform.SetWorldMatrix(world);
}

} // namespace

cPartScreen::cPartScreen(const std::string& screenName, cGameObject* parent) : cModalWindow(screenName, parent, true)
{
    // The window closes on the player's click, not when a clip of its scene ends.
    holdWorking = true;
    if (!SceneExists(screenName) || !BuildFromScene(*this, screenName)) {
        LOG_ERROR("The part screen '%s' has no scene; it shows nothing\n", screenName.c_str());
    }
    int parts = 1;
    if (cGameObject* root = hierarchy->FindChild("root")) {
        auto* text = new cTextObject("press_key", root);
        text->bag.SetProperty("alignment", "cb");
        text->bag.SetProperty("font_id", "22");
        text->bag.SetProperty("text_id", "press_any_key");
        cMatrix place;
        place.MakeTranslation(0.0F, 10.0F, -500.0F);
        text->transform.SetWorldMatrix(place);
        m_pressKey = text;
        // atoi gives 0 for text that does not begin with a number. Without a root the count stays
        // 1 and m_pressKey stays null.
        parts = std::atoi(root->bag.GetProperty("parts").c_str());
    }
    // A count below one counts as one part: the whole motion.
    if (parts < 1) {
        parts = 1;
    }
    // For example, a "show" of 12 seconds with four parts gives 3 seconds a part.
    m_partLength = motion->GetLength("show") / static_cast<float>(parts);
    SetSortKey(kSortKey);
}

void cPartScreen::Show()
{
    HideMessageBoxes();
    cModalWindow::Show();
    if (m_pressKey != nullptr) {
        m_pressKey->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 0.0F});
    }
    showing = true;
    keepOpen = true;
    m_start = true;
    m_pressKeyPhase = false;
    SetWorldDepth(*this, kDepth);
    bag.justShown = false;
}

void cPartScreen::Update(float dt)
{
    cModalWindow::Update(dt);
    if (!keepOpen && state == kWorking) {
        Hide();
    }
    // The idle test sits in a later branch, so it cannot run in the same frame that starts the
    // clip.
    if (m_start && state == kWorking) {
        m_start = false;
        PlayClip(this, "show");
    } else if (m_pressKeyPhase) {
        m_fadeTimer -= dt;
        if (m_pressKey != nullptr) {
            // Alpha rises as the timer falls: with 0.6 of the 0.8 seconds left it is 0.25. The
            // clamp holds it at 1 when the timer goes below zero.
            m_pressKey->transform.SetLocalColor(
                sColor{1.0F, 1.0F, 1.0F, 1.0F - Clamp(m_fadeTimer / kFadeIn, 0.0F, 1.0F)});
        }
    } else if (!animation->IsAnyPlaying() && !motion->IsAnyPlaying()) {
        m_pressKeyPhase = true;
        m_fadeTimer = kFadeIn;
    }
}

bool cPartScreen::HandleInput()
{
    if (cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        if (m_pressKeyPhase) {
            keepOpen = false;
        } else {
            SkipToNextPart();
        }
    }
    return false;
}

void cPartScreen::SkipToNextPart()
{
    // A part length that is not a positive number has no next part to go to.
    if (!(m_partLength > 0.0F) || !std::isfinite(m_partLength)) {
        return;
    }
    const float t = motion->GetTimeIfCurrent("show");
    // With parts of 3 seconds, t = 4 gives trunc(1.33) + 1 = 2, so the motion goes to 6. From
    // within the last part it goes to the motion's end.
    motion->SetTimeIfCurrent("show", (std::trunc(t / m_partLength) + 1.0F) * m_partLength);
}
