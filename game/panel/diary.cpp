#include "game/panel/diary.h"

#include "engine/graphics/cursor_manager.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/panel/logic_services.h"
#include "game/profile/message_box.h"

namespace {

cDiary* g_diary = nullptr;

} // namespace

cDiary::cDiary(cGameObject* parent) : cModalWindow("diary", parent, true)
{
    g_diary = this;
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

void cDiary::Show()
{
    cModalWindow::Show();
    m_parked = nullptr;
    m_parkedParent = nullptr;
    m_shown = true;
    m_loadingShown = false;
}

void cDiary::Update(float dt)
{
    // The starter asks for the loading cursor from its thread; with the diary up no loading window passes it on.
    LogicServices().ApplyRequestedCursor();
    cModalWindow::Update(dt);
    if (m_shown && !m_loadingShown && LogicServices().IsLocationBuilt()) {
        m_loadingShown = true;
        cCursorManager::Instance().SetCursor("cursor");
        animation->Play("complete_loading");
        motion->Play("complete_loading");
    }
}

void cDiary::Hide()
{
    m_shown = false;
    cModalWindow::Hide();
}

void cDiary::Park(cWindow* location, cGameObject* parent)
{
    m_parked = location;
    m_parkedParent = parent;
}

void cDiary::OnPlay()
{
    Hide();
    if (m_parked != nullptr && m_parkedParent != nullptr) {
        cWindow* location = m_parked;
        m_parked = nullptr;
        cObjectManager::Instance().PostAttach(location, m_parkedParent, {});
        m_parkedParent = nullptr;
        HideMessageBoxes();
        location->Show();
    }
}
