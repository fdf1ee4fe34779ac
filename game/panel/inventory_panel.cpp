#include "game/panel/inventory_panel.h"

#include "engine/foundation/text/text.h"
#include "engine/scene/object_manager.h"
#include "game/profile/game_profile.h"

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

void cInventoryPanel::Combine(const std::vector<std::pair<std::string, std::string>>& values)
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr || values.empty()) {
        return;
    }
    for (const auto& value : values) {
        std::erase_if(profile->inventory, [&](const sInventoryEntry& entry) { return entry.name == value.second; });
    }
    const std::string& result = values.front().second;
    const std::size_t mark = result.find('#');
    const int count = mark == std::string::npos ? 1 : StringToInt(result.substr(mark + 1));
    profile->ChangeItemCount(result.substr(0, mark), count);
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
