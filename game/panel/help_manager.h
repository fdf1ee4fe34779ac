#pragma once
// The help manager: tutorial help during play. A help shows an arrow with a text bubble at a scene object, makes
// the object's children glow, and may name a target the player must click to close it while it pulses. Each help
// key shows once per player. While a help is up the location's input and logic stand still.

#include "engine/scene/window.h"

#include <map>
#include <string>

class cHelpManager : public cWindow
{
public:
    // Attached (deferred) under the parent's "rt/target", or under the camera object.
    explicit cHelpManager(cGameObject* parent);
    ~cHelpManager() override;

    // The one help manager while it exists, else null.
    static cHelpManager* Get();

    // With key "" or a key this player has not closed yet: the help of that key at the object (arrow "d", "lt" or
    // "rt"), closed by a click on the target when one is given, anywhere otherwise.
    void ShowHelp(const std::string& arrow, const std::string& key, cGameObject* object, cGameObject* target);

    bool HandleInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;

    cModalWindow* HelpWindow() const { return m_help; }
    cGameObject* Arrow(const std::string& direction) const;
    cGameObject* Target() const { return m_target; }

    // A help is up: from ShowHelp until the player closes it.
    bool helpActive = false;
    // The player closed a help; the location's update clears it after its logic has read it.
    bool helpClosed = false;

private:
    void ForgetTarget();

    cModalWindow* m_help = nullptr;
    std::map<std::string, cGameObject*> m_arrows;
    cGameObject* m_target = nullptr;
    std::string m_key;
    float m_closeTimer = 0.0F;
    bool m_pulseUp = false;
};
