/*
 * Plays a location's music and looping sounds as the game profile names them, then mixes in
 * weighted random sounds at random intervals. Entries are added first; Start arms the timer, and
 * Update does nothing before that. SetMusic writes the name to the profile, where a later Start
 * finds it again.
 */
#include "game/scenario/ambient_sound.h"

#include "engine/foundation/math/random.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_player.h"
#include "game/profile/game_profile.h"

#include <algorithm>

namespace {

// Released when the program ends.
std::vector<cResourcePtr<cSoundResource>>& KeptSounds()
{
    static std::vector<cResourcePtr<cSoundResource>> kept;
    return kept;
}

} // namespace

void KeepSoundLoaded(const std::string& name)
{
    cResourcePtr<cSoundResource> sound(name);
    std::vector<cResourcePtr<cSoundResource>>& kept = KeptSounds();
    // Resources are compared by pointer, so asking again for one that is already kept adds no
    // second entry.
    if (sound && std::none_of(kept.begin(), kept.end(),
                              [&](const cResourcePtr<cSoundResource>& k) { return k.Get() == sound.Get(); })) {
        kept.push_back(std::move(sound));
    }
}

void cAmbientSound::AddSound(const std::string& name, float weight)
{
    weightTotal += weight;
    sounds.push_back({cResourcePtr<cSoundResource>(name), weight});
}

void cAmbientSound::ResetTimer()
{
    // With the default period of 180, the wait is drawn between 144 and 216.
    timer = RandomRange(0.8F * period, 1.2F * period);
}

void cAmbientSound::Start()
{
    // This comes before the looping sounds are started below, so the clearing cannot affect them.
    if (m_isCurrent != nullptr && m_isCurrent(m_owner)) {
        cSoundPlayer::Instance().Clear();
    }
    active = true;
    ResetTimer();
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile == nullptr) {
        return;
    }
    music = cResourcePtr<cSoundResource>();
    if (!profile->music.empty()) {
        music.Assign(profile->music);
    }
    cSoundManager::Instance().PlayMusic(music);
    for (const std::string& name : profile->loopingSounds) {
        cResourcePtr<cSoundResource> sound(name);
        if (sound && !cSoundPlayer::Instance().HasSound(sound)) {
            cSoundPlayer::Instance().Play(sound, true, true);
        }
    }
}

std::size_t cAmbientSound::Draw(const std::vector<float>& weights, float threshold, int pick)
{
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > threshold) {
            candidates.push_back(i);
        }
    }
    const auto draw = static_cast<std::size_t>(std::max(pick, 0));
    if (candidates.empty()) {
        // The weights must not be empty, or this divides by zero; Update returns early when there
        // are no sounds.
        return draw % weights.size();
    }
    return candidates[draw % candidates.size()];
}

void cAmbientSound::Update(float dt)
{
    if (!active) {
        return;
    }
    timer -= dt;
    if (timer >= 0.0F || sounds.empty()) {
        return;
    }
    ResetTimer();
    // The random value scales the average weight. With weights 1 and 3 the average is 2, so a
    // value of 16384 gives a threshold just above 1 and only the second sound is a candidate.
    const float threshold = static_cast<float>(Random()) / 32767.0F * weightTotal / static_cast<float>(sounds.size());
    std::vector<float> weights;
    weights.reserve(sounds.size());
    for (const sEntry& entry : sounds) {
        weights.push_back(entry.weight);
    }
    const sEntry& chosen = sounds[Draw(weights, threshold, Random())];
    if (chosen.sound) {
        cSoundPlayer::Instance().Play(chosen.sound, false, false);
    }
}

void cAmbientSound::SetMusic(const std::string& name)
{
    music = cResourcePtr<cSoundResource>();
    if (!name.empty()) {
        music.Assign(name);
    }
    if (cGameProfile* profile = GetCurrentGameProfile(); profile != nullptr) {
        profile->music = name;
    }
    if (!music) {
        cSoundManager::Instance().FadeOutMusic();
    } else {
        cSoundManager::Instance().PlayMusic(music);
    }
}
