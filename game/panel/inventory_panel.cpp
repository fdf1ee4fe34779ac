#include "game/panel/inventory_panel.h"

#include "engine/scene/object_manager.h"
#include "game/shell/game_profile.h"

#include <algorithm>

void cInventoryPanel::AddItem(const cMatrix& /*start*/, const std::string& item, int count, bool /*fly*/)
{
    if (cGameProfile* profile = GetCurrentGameProfile(); profile != nullptr && count > 0) {
        profile->ChangeItemCount(item, count);
    }
}

void cInventoryPanel::DropItem(const std::string& item, int count)
{
    if (cGameProfile* profile = GetCurrentGameProfile(); profile != nullptr && count > 0) {
        profile->ChangeItemCount(item, -count);
    }
}

void cInventoryPanel::ReleaseCursorItem()
{
    if (!keepCursorItem) {
        cursorName.clear();
    }
}

void cInventoryPanel::Clear()
{
    cLockGuard lock(cObjectManager::Instance().GetLock());
    cursorName.clear();
    flying = false;
}

bool HasInventoryItem(const std::string& item, int count)
{
    const cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return false;
    }
    return std::any_of(profile->inventory.begin(), profile->inventory.end(), [&](const sInventoryEntry& entry) {
        return entry.name == item && static_cast<std::int64_t>(entry.count) >= count;
    });
}
