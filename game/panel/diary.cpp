#include "game/panel/diary.h"

#include "engine/scene/object_manager.h"
#include "game/shell/message_box.h"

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
