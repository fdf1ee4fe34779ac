#pragma once
// The panel of the panel fixture with its hint and aims sounds, and location logic that offers the candidates the
// test gives: each "location" is a plain object with its own hint finder, and may have an open sub-location.

#include "engine/sound/sound_player.h"
#include "game/panel/hint_finder.h"
#include "game/panel/logic_services.h"
#include "panel_fixture.h"
#include "sound/sound_test_support.h"

#include <map>
#include <memory>

namespace panel_test {

class cFakeHintServices final : public cLogicServices
{
public:
    cFakeHintServices() : m_previous(&LogicServices()) { SetLogicServices(this); }
    ~cFakeHintServices() override { SetLogicServices(m_previous); }
    cFakeHintServices(const cFakeHintServices&) = delete;
    cFakeHintServices& operator=(const cFakeHintServices&) = delete;

    cGameObject* CurrentLocation() override { return current; }
    cGameObject* FindLocationForm(cGameObject* /*object*/) override { return nullptr; }
    void CollectHints(cGameObject* location, std::vector<sHintCandidate>& list, bool /*cursorMode*/) override
    {
        const auto offered = candidates.find(location);
        if (offered != candidates.end()) {
            list.insert(list.end(), offered->second.begin(), offered->second.end());
        }
    }
    bool IsLocationInputAllowed(cGameObject* /*location*/) override { return true; }
    void ClearClickedObject(cGameObject* /*location*/) override {}
    void RaiseEvent(cGameObject* /*location*/, const std::string& /*name*/) override {}
    void StartFade(cGameObject* /*location*/, cGameObject* /*object*/, bool /*show*/, float /*time*/) override {}
    bool IsLocationBuilt() override { return true; }
    void ApplyRequestedCursor() override {}
    void ReturnToMainMenu(bool /*keepDisappear*/) override {}
    cHintFinder* HintFinder(cGameObject* location) override
    {
        const auto found = m_finders.find(location);
        return found != m_finders.end() ? found->second.get() : nullptr;
    }
    cGameObject* OpenSublocation(cGameObject* location) override
    {
        const auto found = open.find(location);
        return found != open.end() ? found->second : nullptr;
    }

    // A location with its hint finder, kept until the services go.
    cGameObject* AddLocation(const std::string& name)
    {
        m_locations.push_back(std::make_unique<cGameObject>(name, nullptr));
        cGameObject* location = m_locations.back().get();
        m_finders[location] = std::make_unique<cHintFinder>(location);
        return location;
    }

    cGameObject* current = nullptr;
    std::map<cGameObject*, std::vector<sHintCandidate>> candidates;
    std::map<cGameObject*, cGameObject*> open;

private:
    cLogicServices* m_previous;
    std::vector<std::unique_ptr<cGameObject>> m_locations;
    std::map<cGameObject*, std::unique_ptr<cHintFinder>> m_finders;
};

inline sHintCandidate Candidate(int kind, float x, float y, const std::string& item = "")
{
    sHintCandidate candidate;
    candidate.kind = kind;
    candidate.object = "object";
    candidate.item = item;
    candidate.x = x;
    candidate.y = y;
    return candidate;
}

class HintTest : public PanelTest
{
protected:
    HintTest()
    {
        const std::vector<std::uint8_t> wav =
            soundtest::MakeWav(soundtest::sWavHeader(), std::vector<std::uint8_t>(400));
        for (const char* sound : {"hint", "hint_full", "aim_appear", "aim_finish"}) {
            content.files.AddFile(sound, "wav", wav);
        }
        panel = ShowPanel();
        quay = logic.AddLocation("quay");
        logic.current = quay;
    }
    ~HintTest() override { cSoundPlayer::Instance().Clear(); }

    // Some handle of the sound was made since the last clearing of the player.
    static bool Played(const char* sound)
    {
        return cSoundPlayer::Instance().HasSound(cResourcePtr<cSoundResource>(sound));
    }
    // A button's click: pressed in one frame, let go in the next (the fixture's own click only presses).
    void ClickButton(float x, float y)
    {
        MoveMouse(x, y);
        Frame(0.0F);
        Frame(0.0F, true);
        ReadInput(0.0F);
        SetButton(MOUSE_LEFT, true);
        SetButton(MOUSE_LEFT, false);
        manager.DispatchInput();
        manager.Update(0.0F);
    }
    cGameObject* Child(const std::string& path) const { return panel->hierarchy->FindByPath(path); }
    static cVector3d At(const cGameObject* object) { return object->transform.worldMatrix.GetTranslation(); }

    cFakeHintServices logic;
    cGamePanel* panel = nullptr;
    cGameObject* quay = nullptr;
};

} // namespace panel_test
