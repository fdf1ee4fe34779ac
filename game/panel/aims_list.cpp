#include "game/panel/aims_list.h"

#include "game/profile/game_profile.h"

#include <algorithm>

namespace {

sAimRecord* FindAim(cGameProfile& profile, const std::string& name)
{
    auto aim = std::find_if(profile.aims.begin(), profile.aims.end(),
                            [&](const sAimRecord& record) { return record.name == name; });
    return aim == profile.aims.end() ? nullptr : &*aim;
}

} // namespace

void cAimsList::AddAim(const std::string& name, const std::u16string& text)
{
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    sAimRecord* aim = FindAim(*profile, name);
    if (aim == nullptr) {
        profile->aims.push_back({0, name, text});
        aim = &profile->aims.back();
    }
    if (aim->state != 0) {
        return;
    }
    aim->state = 1;
    aim->text = text;
    rows.push_back(text);
}

void cAimsList::CompleteAim(const std::string& name)
{
    cGameProfile* profile = GetCurrentGameProfile();
    sAimRecord* aim = profile != nullptr ? FindAim(*profile, name) : nullptr;
    if (aim != nullptr && aim->state != 2 && aim->state != 3) {
        aim->state = 2;
    }
}
