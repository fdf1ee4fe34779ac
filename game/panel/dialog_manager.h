#pragma once
// The dialog manager window: plays the characters' conversations from the "strings" resource. Every speaker has a
// speech-cloud window of its own that moves in when a dialog starts, shows the current phrase and moves out at the
// end; the player advances with the left button, or skips the rest with the skip button. While a dialog runs,
// the game's other input handlers ask IsActive and stand still.

#include "engine/scene/window.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class cXmlNode;

struct sDialogPhrase
{
    std::string speaker;
    std::u16string text;
};

// Group name -> dialog name -> phrases, in document order.
using cDialogTable = std::map<std::string, std::map<std::string, std::vector<sDialogPhrase>>>;

// Reads the dialogs of a "strings" document: the first "group" child named "dialogs" of the top element holds the
// groups; the three levels below it are read by position. Speakers are trimmed. Speakers are appended to the list
// in order of first appearance.
void ReadDialogStrings(const cXmlNode& top, cDialogTable& table, std::vector<std::string>& speakers);

class cDialogManager : public cWindow
{
public:
    explicit cDialogManager(cGameObject* parent);
    ~cDialogManager() override;

    // The one manager while it exists, else null.
    static cDialogManager* Get();

    bool HandleInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;

    // True while phrases are left or a speaker window that moved in is still visible.
    bool IsActive() const;
    // While the window is hidden the request is kept and started when it shows.
    void StartDialog(const std::string& group, const std::string& dialog);
    // Hides every speaker window that moved in and forgets them; the phrases left stay.
    void HideSpeakers();
    // The skip button's handler: drops the phrases left; the update then ends the dialog.
    void OnSkip(cGameObject* sender);

    // The window of a speaker, null when it has none yet.
    cWindow* SpeakerWindow(const std::string& speaker) const;
    cWindow* CurrentSpeaker() const { return m_current; }
    // The last of "move_in", "dialogue_start", "dialogue_stop" and "move_out" the manager played on a window.
    std::string LastClip(const cWindow* window) const;
    cGameObject* SkipButton() const { return m_skipButton; }
    std::size_t PhrasesLeft() const { return m_phrases.size(); }

    // Speaker name -> the speaker whose window shows that speaker's phrases (the changedialog command).
    std::map<std::string, std::string> speakerMap;
    std::string pendingGroup;
    std::string pendingDialog;
    // The dialogs started, (group, dialog), in order.
    std::vector<std::pair<std::string, std::string>> started;

private:
    cWindow* WindowFor(const std::string& speaker);
    void PlayClip(cWindow* window, const char* clip);
    void ShowNextPhrase();
    void EndStep();
    void ShowSkip(bool on);

    cDialogTable m_dialogs;
    std::map<std::string, cWindow*> m_speakers;
    std::map<const cWindow*, std::string> m_lastClip;
    std::deque<sDialogPhrase> m_phrases;
    std::vector<cWindow*> m_shown;
    cWindow* m_current = nullptr;
    cGameObject* m_skip = nullptr;
    cGameObject* m_skipButton = nullptr;
    bool m_advance = false;
    bool m_entrance = false;
    float m_phraseTimer = 0.0F;
};

// A speaker's cloud window under the manager, built from "dialog_window_" + speaker when that scene exists.
cWindow* CreateSpeakerWindow(const std::string& speaker, cGameObject* manager);
