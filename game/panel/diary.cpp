/*
 * Fills the wait for the next location with a book of unlocked pages, then hands over to that
 * location. Show filters the pages by the current profile, and the page buttons step through that
 * filtered list by way of SetPage. Update polls the logic services and plays the clip for the play
 * button when the location is built. Park must come after Show, which clears the parked window;
 * Play attaches and shows it.
 */
#include "game/panel/diary.h"

#include "engine/foundation/core/log.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/panel/logic_services.h"
#include "game/panel/window_clips.h"
#include "game/profile/game_profile.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"

#include <algorithm>

namespace {

cDiary* g_diary = nullptr;

constexpr int kSortKey = 170;
// The play button counts as up once it is drawn at all.
constexpr float kVisibleAlpha = 0.0001F;

} // namespace

void CreateDiary()
{
    if (g_diary == nullptr) {
        new cDiary(nullptr);
    }
}

cDiary::cDiary(cGameObject* parent) : cModalWindow("diary", nullptr, false)
{
    g_diary = this;
    if (SceneExists("page_rotate") && BuildFromScene(*this, "page_rotate")) {
        SetSortKey(kSortKey);
    }
    // The target comes out of the "page_rotate" scene, so that scene has to be built first.
    // Without a target the book's root hangs directly under the diary.
    cGameObject* target = hierarchy->FindByPath("rt/target");
    auto* root = new cGameObject("root", target != nullptr ? target : this);
    if (SceneExists("diary") && BuildFromScene(*root, "diary")) {
        root->hierarchy->CollectNumbered(m_pages, "page", 1);
    } else {
        LOG_ERROR("The diary has no scene \"diary\": its book stays empty\n");
    }
    m_next = root->hierarchy->FindChild("next");
    m_prev = root->hierarchy->FindChild("prev");
    m_play = root->hierarchy->FindChild("play");
    root->SetSortKey(kSortKey);
    const auto bind = [](cGameObject* button, void (cDiary::*handler)(cGameObject*), cDiary* diary) {
        if (button != nullptr) {
            button->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(diary, handler)));
        }
    };
    bind(m_next, &cDiary::OnNext, this);
    bind(m_prev, &cDiary::OnPrev, this);
    bind(m_play, &cDiary::OnPlay, this);
    if (m_play == nullptr) {
        LOG_ERROR("The diary has no \"play\" button: a location shows as soon as it is built\n");
    }
    cObjectManager& objects = cObjectManager::Instance();
    {
        cLockGuard guard(objects.GetLock());
        objects.PostAttach(this, parent != nullptr ? parent : static_cast<cGameObject*>(objects.camera),
                           cObjectDelegateRef());
    }
    SetMusic("main_theme");
}

cDiary::~cDiary()
{
    if (g_diary == this) {
        g_diary = nullptr;
    }
}

cDiary* cDiary::Get()
{
    return g_diary;
}

cGameObject* cDiary::Button(const char* buttonName) const
{
    const std::string wanted = buttonName;
    return wanted == "next" ? m_next : (wanted == "prev" ? m_prev : (wanted == "play" ? m_play : nullptr));
}

void cDiary::Show()
{
    cModalWindow::Show();
    PlayClip(this, "no_loading");
    m_loaded = false;
    m_visible.clear();
    const cGameProfile* profile = GetCurrentGameProfile();
    cGameObject* current = nullptr;
    // Walks the book in its own order, so m_visible follows m_pages and not the order of
    // unlocking. With page1 to page3 in the book and page3, page1 unlocked it becomes page1,
    // page3, and a current page of page3 opens at index 1. A current page that is not unlocked, or
    // no profile, gives -1.
    for (cGameObject* page : m_pages) {
        if (profile != nullptr) {
            if (page->name == profile->currentDiaryPage) {
                current = page;
            }
            const std::vector<std::string>& unlocked = profile->diaryPages;
            if (std::find(unlocked.begin(), unlocked.end(), page->name) != unlocked.end()) {
                m_visible.push_back(page);
            }
        }
        page->SetVisible(false);
    }
    const auto found = std::find(m_visible.begin(), m_visible.end(), current);
    SetPage(current != nullptr && found != m_visible.end() ? static_cast<int>(found - m_visible.begin()) : -1);
    m_parked = nullptr;
    m_parkedParent = nullptr;
    m_shown = true;
}

void cDiary::Hide()
{
    cModalWindow::Hide();
    m_shown = false;
}

// The index is taken unchecked; the button states set here keep OnPrev and OnNext in range. With
// three visible pages, index 2 turns "next" off (2 < 2 fails) and "prev" on.
void cDiary::SetPage(int index)
{
    m_index = index;
    for (std::size_t i = 0; i < m_visible.size(); ++i) {
        m_visible[i]->SetVisible(static_cast<int>(i) == index);
    }
    // The size is cast to int so that index -1 stays below it: with one page, -1 < 0 leaves "next"
    // on and leads to page 0. Compared as unsigned, -1 would be the largest number.
    if (m_next != nullptr) {
        m_next->bag.SetEnabled(index < static_cast<int>(m_visible.size()) - 1);
    }
    if (m_prev != nullptr) {
        m_prev->bag.SetEnabled(index > 0);
    }
}

void cDiary::OnPrev(cGameObject* /*button*/)
{
    SetPage(m_index - 1);
}

void cDiary::OnNext(cGameObject* /*button*/)
{
    SetPage(m_index + 1);
}

void cDiary::Update(float dt)
{
    // The starter asks for the loading cursor from its thread; with the diary up no loading window passes it on.
    LogicServices().ApplyRequestedCursor();
    cModalWindow::Update(dt);
    if (!m_shown) {
        return;
    }
    // m_loaded holds the last answer, so the cursor and the clip are set off once when the
    // location becomes built, not each frame.
    if (m_loaded) {
        m_loaded = LogicServices().IsLocationBuilt();
    } else if (LogicServices().IsLocationBuilt()) {
        cCursorManager::Instance().SetCursor("cursor");
        PlayClip(this, "complete_loading");
        // The play button's clip ends; the diary stays open until it is pressed.
        phaseStarted = false;
        m_loaded = true;
    }
    // Without a play button nothing could ever show the parked location.
    if (m_play == nullptr && m_parked != nullptr) {
        Play();
    }
}

void cDiary::Park(cWindow* location, cGameObject* parent)
{
    m_parked = location;
    m_parkedParent = parent;
}

void cDiary::OnPlay(cGameObject* /*button*/)
{
    // A click that arrives while the button is still fully transparent is dropped.
    if (m_play == nullptr || m_play->transform.worldColor.a <= kVisibleAlpha) {
        return;
    }
    Play();
}

void cDiary::Play()
{
    Hide();
    // The parked window outlives Hide. It is forgotten before it is shown, so a second call has
    // nothing to attach again.
    if (m_parked != nullptr && m_parkedParent != nullptr) {
        cWindow* location = m_parked;
        cGameObject* parent = m_parkedParent;
        m_parked = nullptr;
        m_parkedParent = nullptr;
        cObjectManager::Instance().PostAttach(location, parent, {});
        HideMessageBoxes();
        location->Show();
    }
}
