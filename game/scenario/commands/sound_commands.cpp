/*
 * Connects scenario items to the location's music, its single and looping sounds, and its random
 * ambient sounds. The music and sound commands take their resources while loading and use them in
 * Start, whereas the sound effects command does its whole work while loading and has an empty
 * Start. Looping sounds are also listed in the profile, which has to match what is started and
 * stopped here.
 */
#include "game/scenario/commands/sound_commands.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/sound/sound_player.h"
#include "game/profile/game_profile.h"
#include "game/scenario/ambient_sound.h"
#include "game/scenario/commands/command_services.h"
#include "game/scenario/commands/variable_commands.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/location_form.h"

#include <algorithm>

namespace {

// A number attribute, or the default when the attribute is missing.
float NumberOr(const cXmlNode& item, const char* name, float fallback)
{
    const cXmlNode* attribute = item.FindAttribute(name);
    return attribute != nullptr ? StringToFloat(attribute->GetValue()) : fallback;
}

} // namespace

void cMusicCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = AttributeText(item, "name");
    music.Assign(name);
    if (music) {
        KeepSoundLoaded(name);
    }
}

void cMusicCmd::Start()
{
    // Without a music resource an empty name goes to SetMusic.
    const std::string name = music ? music->GetName() : std::string();
    if (owner != nullptr && owner->ambient) {
        owner->ambient->SetMusic(name);
    }
}

void cSoundCmd::LoadItem(const cXmlNode& item)
{
    const std::string mode = AttributeText(item, "name");
    sEntry entry;
    // Any mode other than "play" or "loop" stops the sound.
    entry.mode = mode == "play" ? MODE_PLAY : mode == "loop" ? MODE_LOOP : MODE_STOP;
    entry.sound.Assign(AttributeText(item, "arg"));
    entries.push_back(std::move(entry));
}

void cSoundCmd::Start()
{
    cGameProfile* profile = GetCurrentGameProfile();
    for (const sEntry& entry : entries) {
        if (!entry.sound) {
            continue;
        }
        const std::string& name = entry.sound->GetName();
        if (entry.mode == MODE_PLAY) {
            cSoundPlayer::Instance().Play(entry.sound, false, false);
            if (owner != nullptr && owner->fades) {
                // Cleared for each played sound, so the wait passes to the last one played.
                owner->fades->ClearWait();
                owner->fades->WaitForSound(entry.sound);
            }
        } else if (entry.mode == MODE_LOOP) {
            cSoundPlayer::Instance().Play(entry.sound, true, false);
            // A loop started twice is listed once.
            if (profile != nullptr && std::find(profile->loopingSounds.begin(), profile->loopingSounds.end(), name) ==
                                          profile->loopingSounds.end()) {
                profile->loopingSounds.push_back(name);
            }
        } else {
            cSoundPlayer::Instance().StopSound(entry.sound);
            if (profile != nullptr) {
                std::erase(profile->loopingSounds, name);
            }
        }
    }
}

void cSoundEffectsCmd::LoadItem(const cXmlNode& item)
{
    cAmbientSound* ambient = owner != nullptr ? owner->ambient.get() : nullptr;
    if (!firstItemRead) {
        // Set before the ambient test, so the first item is used up as the period even when there
        // is no ambient sound. Items named "60" and then "crow" with arg "3" give period 60 and a
        // sound "crow" of weight 3; a missing number falls back to 180 or 1.
        firstItemRead = true;
        if (ambient != nullptr) {
            ambient->period = NumberOr(item, "name", 180.0F);
        }
        return;
    }
    if (ambient != nullptr) {
        ambient->AddSound(AttributeText(item, "name"), NumberOr(item, "arg", 1.0F));
    }
}
