/*
 * Plays sounds in step with a motion. Loading turns the numbered text properties into timed
 * entries; each update then compares the key time read last with the current one and plays the
 * entries that lie between.
 */
#include "engine/scene/sound_control_object.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/text/text.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"

#include <limits>

sSoundControlEntry ParseSoundControlEntry(const std::string& text)
{
    sSoundControlEntry entry;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return entry;
    }
    entry.time = StringToFloat(text.substr(0, comma));
    std::string rest = text.substr(comma + 1);
    TrimString(rest);
    // "1.5, boom, loop" gives time 1.5, name "boom" and loop true; a flag other than "loop" leaves
    // it false.
    if (const std::size_t second = rest.find(','); second != std::string::npos) {
        std::string flag = rest.substr(second + 1);
        TrimString(flag);
        entry.loop = flag == "loop";
        rest.resize(second);
    }
    entry.name = rest;
    return entry;
}

void cSoundControlObject::OnLoaded()
{
    // Numbers must run on without a gap: with sound1 and sound3 set, the empty sound2 ends the
    // loading.
    for (int i = 1;; ++i) {
        const std::string text = bag.GetProperty("sound" + IntToString(i));
        if (text.empty()) {
            break;
        }
        sSoundControlEntry entry = ParseSoundControlEntry(text);
        if (!entry.name.empty()) {
            entry.sound.Assign(entry.name);
        }
        m_entries.push_back(std::move(entry));
    }
}

void cSoundControlObject::Update(float dt)
{
    const float previous = m_lastKeyTime;
    cGameObject::Update(dt);
    if (!m_firstUpdate && motion->IsAnyPlaying()) {
        m_lastKeyTime = motion->GetCurrentKeyTime();
        // A motion that starts or restarts passes its first key as well, so a sound keyed at 0 plays.
        const bool fromStart = !m_keyRead || m_lastKeyTime < previous;
        const float from = fromStart ? std::numeric_limits<float>::lowest() : previous;
        m_keyRead = true;
        for (const sSoundControlEntry& entry : m_entries) {
            // Open below and closed above, so an entry at 1.0 plays on the step from 0.9 to 1.0
            // and not again from 1.0 to 1.1.
            if (from < entry.time && entry.time <= m_lastKeyTime && entry.sound) {
                cSoundPlayer::Instance().Play(entry.sound, entry.loop, false);
            }
        }
    }
    m_firstUpdate = false;
}
