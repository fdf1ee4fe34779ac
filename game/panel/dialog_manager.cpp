/*
 * Plays dialogs read from the "strings" resource, with one cloud window per speaker. StartDialog
 * queues the phrases and moves the clouds in, and Update waits for that entrance, shows a phrase
 * for each advance and runs EndStep once the queue is empty. Clicks and the skip button only set
 * m_advance or clear the queue; the visible change happens in Update. A dialog asked for while the
 * manager is hidden is kept until Show. m_lastClip remembers what each cloud was last told to
 * play, and the ending is steered by it.
 */
#include "game/panel/dialog_manager.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/text_controller.h"
#include "game/panel/game_panel.h"
#include "game/panel/window_clips.h"
#include "game/profile/options_menu.h"

#include <algorithm>

namespace {

cDialogManager* g_dialogManager = nullptr;

// A shown phrase can be dismissed only after this long.
constexpr float kPhraseGate = 0.2F;

bool DialogBlocksTooltips()
{
    return g_dialogManager != nullptr && g_dialogManager->IsActive();
}

std::string Trimmed(std::string text)
{
    TrimString(text);
    return text;
}

} // namespace

void ReadDialogStrings(const cXmlNode& top, cDialogTable& table, std::vector<std::string>& speakers)
{
    const cXmlNode* dialogs = top.GetFirstChild();
    // Only direct children of the top node are searched, and the first group named "dialogs" is
    // used.
    while (dialogs != nullptr &&
           !(dialogs->GetName() == "group" && GetXmlAttribute(dialogs, "name", "") == "dialogs")) {
        dialogs = dialogs->GetNext();
    }
    if (dialogs == nullptr) {
        return;
    }
    // Three fixed levels below "dialogs": groups, dialogs and phrases, whatever their tags.
    for (const cXmlNode* group = dialogs->GetFirstChild(); group != nullptr; group = group->GetNext()) {
        // Groups or dialogs that repeat a name share one entry, and their phrases are added in
        // document order.
        auto& groupTable = table[GetXmlAttribute(group, "name", "")];
        for (const cXmlNode* dialog = group->GetFirstChild(); dialog != nullptr; dialog = dialog->GetNext()) {
            std::vector<sDialogPhrase>& phrases = groupTable[GetXmlAttribute(dialog, "name", "")];
            for (const cXmlNode* phrase = dialog->GetFirstChild(); phrase != nullptr; phrase = phrase->GetNext()) {
                // Trimmed so that a name with stray spaces still leads to the same speaker and the
                // same window.
                sDialogPhrase entry{Trimmed(GetXmlAttribute(phrase, "name", "")),
                                    GetXmlAttributeW(phrase, "text", u"")};
                if (std::find(speakers.begin(), speakers.end(), entry.speaker) == speakers.end()) {
                    speakers.push_back(entry.speaker);
                }
                phrases.push_back(std::move(entry));
            }
        }
    }
}

cWindow* CreateSpeakerWindow(const std::string& speaker, cGameObject* manager)
{
    auto* window = new cWindow(speaker, manager, false);
    window->SetAppearSound("take_plastic2");
    const std::string scene = "dialog_window_" + speaker;
    // A speaker without a scene still gets a window, so callers need no null check; it just has no
    // cloud to show.
    if (SceneExists(scene)) {
        BuildFromScene(*window, scene);
    }
    // The dialog moves the cloud out; a clip of its scene must not end it behind the dialog's back.
    window->holdWorking = true;
    window->SetVisible(false);
    window->LoadPending();
    return window;
}

cDialogManager::cDialogManager(cGameObject* parent) : cWindow("dialog_manager", parent, true)
{
    g_dialogManager = this;
    SetTooltipBlockQuery(&DialogBlocksTooltips);
    holdWorking = true;
    m_skip = new cGameObject("skip", this);
    if (SceneExists("skip_button")) {
        BuildFromScene(*m_skip, "skip_button");
    }
    m_skipButton = hierarchy->FindByPath("skip/skip");
    if (m_skipButton != nullptr) {
        m_skipButton->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cDialogManager::OnSkip)));
    }
    cResourcePtr<cXmlResource> strings("strings");
    if (strings) {
        std::vector<std::string> speakers;
        ReadDialogStrings(strings->GetDocument().GetRoot(), m_dialogs, speakers);
        for (const std::string& speaker : speakers) {
            m_speakers[speaker] = CreateSpeakerWindow(speaker, this);
        }
    }
}

cDialogManager::~cDialogManager()
{
    // A manager built later may have taken the global place; only the current holder clears it and
    // the tooltip query.
    if (g_dialogManager == this) {
        g_dialogManager = nullptr;
        SetTooltipBlockQuery(nullptr);
    }
}

cDialogManager* cDialogManager::Get()
{
    return g_dialogManager;
}

cWindow* cDialogManager::SpeakerWindow(const std::string& speaker) const
{
    const auto found = m_speakers.find(speaker);
    return found != m_speakers.end() ? found->second : nullptr;
}

std::string cDialogManager::LastClip(const cWindow* window) const
{
    const auto found = m_lastClip.find(window);
    return found != m_lastClip.end() ? found->second : std::string();
}

cWindow* cDialogManager::WindowFor(const std::string& speaker)
{
    // The substitute is looked up once and not followed further: with A mapped to B and B to C, A
    // is shown as B.
    const auto substitute = speakerMap.find(speaker);
    const std::string& shownAs = substitute != speakerMap.end() ? substitute->second : speaker;
    // A reference into the map, so a window created below is stored at once and found next time.
    // This covers substitutes that the strings never name.
    cWindow*& window = m_speakers[shownAs];
    if (window == nullptr) {
        window = CreateSpeakerWindow(shownAs, this);
    }
    return window;
}

// The ending reads back what was asked of each window, not the window's current motion: a cloud without the clip,
// or without any motion, would otherwise be asked for "dialogue_stop" for ever and the dialog never end.
void cDialogManager::PlayClip(cWindow* window, const char* clip)
{
    ::PlayClip(window, clip);
    m_lastClip[window] = clip;
}

bool cDialogManager::IsActive() const
{
    // Counts as active while phrases wait or a shown cloud is visible, so tooltips stay blocked
    // while the last phrase is being read.
    return !m_phrases.empty() ||
           std::any_of(m_shown.begin(), m_shown.end(), [](const cWindow* window) { return window->bag.visible; });
}

void cDialogManager::ShowSkip(bool on)
{
    if (m_skip != nullptr) {
        m_skip->SetVisible(on);
    }
}

void cDialogManager::StartDialog(const std::string& group, const std::string& dialog)
{
    // Only one request is kept while hidden; a later one replaces it. It enters the started list
    // only when Show passes it back here.
    if (!bag.visible) {
        pendingGroup = group;
        pendingDialog = dialog;
        return;
    }
    started.emplace_back(group, dialog);
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->inventory.ReleaseCursorItem();
    }
    cCursorManager::Instance().SetCursor("dialog");
    m_phrases.clear();
    const auto groupFound = m_dialogs.find(group);
    if (groupFound != m_dialogs.end()) {
        const auto dialogFound = groupFound->second.find(dialog);
        if (dialogFound != groupFound->second.end()) {
            // The phrases are copied, so using up the queue leaves the table whole and the dialog
            // can be played again.
            m_phrases.assign(dialogFound->second.begin(), dialogFound->second.end());
        }
    }
    if (m_phrases.empty()) {
        LOG_WARNING("The dialog '%s' of '%s' has no phrases\n", dialog.c_str(), group.c_str());
    }
    // The clouds of all speakers come in at the start, each once however many phrases it has.
    for (const sDialogPhrase& phrase : m_phrases) {
        cWindow* window = WindowFor(phrase.speaker);
        if (std::find(m_shown.begin(), m_shown.end(), window) == m_shown.end()) {
            m_shown.push_back(window);
            window->Show();
            // This also replaces a "move_out" remembered from an earlier dialog, which EndStep
            // would take to mean that the cloud has already left.
            PlayClip(window, "move_in");
        }
    }
    m_entrance = true;
    // Lets the first phrase appear without a click once the entrance is over.
    m_advance = true;
    SetSortKey(10);
    ShowSkip(m_phrases.size() >= 2);
}

bool cDialogManager::HandleInput()
{
    // The timer starts at 0.2 and counts down, and clicks pass once it is below zero. With updates
    // of 0.06 it reads 0.14, 0.08, 0.02 and then -0.04, so the fourth update opens the gate.
    const bool gated = m_phraseTimer >= 0.0F && m_phraseTimer <= kPhraseGate;
    if (!gated && cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        m_advance = true;
    }
    return false;
}

// Needs a phrase in the queue, which Update checks.
void cDialogManager::ShowNextPhrase()
{
    m_phraseTimer = kPhraseGate;
    // Cleared so that the next phrase, or the ending after the last one, waits for a new click.
    m_advance = false;
    // Copied, because pop_front destroys the queue's own entry.
    const sDialogPhrase phrase = m_phrases.front();
    m_phrases.pop_front();
    cWindow* window = WindowFor(phrase.speaker);
    // Windows are compared, not names: two speakers shown as the same substitute go on in one
    // cloud without stopping and starting it.
    if (window != m_current) {
        if (m_current != nullptr) {
            PlayClip(m_current, "dialogue_stop");
        }
        PlayClip(window, "dialogue_start");
    }
    m_current = window;
    cGameObject* text = window->hierarchy->FindByPath("cloud/text");
    if (text == nullptr) {
        text = window->hierarchy->FindChild("text");
    }
    if (text != nullptr) {
        text->bag.SetProperty("text", ToUtf8(phrase.text));
    }
}

// One step of the ending per frame: every cloud plays "dialogue_stop", then "move_out"; the dialog is over once
// all are idle, and the last speaker's cloud goes at once while the others move out.
void cDialogManager::EndStep()
{
    ShowSkip(false);
    bool over = true;
    for (cWindow* window : m_shown) {
        // A cloud still moving holds the ending back and gets no new clip.
        if (AnyClipPlaying(*window)) {
            over = false;
            continue;
        }
        const std::string last = LastClip(window);
        // Here over stays true: asking for "move_out" does not delay the end. If the other clouds
        // are idle as well, the dialog closes in this same step.
        if (last == "dialogue_stop") {
            PlayClip(window, "move_out");
        } else if (last != "move_out") {
            PlayClip(window, "dialogue_stop");
            over = false;
        }
    }
    if (over) {
        m_shown.clear();
        // m_current is not null here, as Update calls this only with a current window.
        m_current->Hide();
        m_current->SetState(kIdle);
        m_current = nullptr;
    }
}

void cDialogManager::Update(float dt)
{
    m_phraseTimer -= dt;
    cWindow::Update(dt);
    if (m_entrance) {
        // Cleared first and set again if a cloud is still moving, so the phrases start in the
        // first update that finds all of them still. A click made meanwhile stays in m_advance.
        m_entrance = false;
        for (const cWindow* window : m_shown) {
            if (AnyClipPlaying(*window)) {
                m_entrance = true;
                return;
            }
        }
    }
    if (!m_phrases.empty() && (m_advance || m_current == nullptr)) {
        ShowNextPhrase();
    }
    // After a phrase has been shown in this update m_advance is false, so the last phrase cannot
    // start the ending in the same frame.
    if (m_phrases.empty() && m_advance && m_current != nullptr && m_current->bag.visible) {
        EndStep();
    }
}

void cDialogManager::OnSkip(cGameObject* /*sender*/)
{
    // Only the phrases not yet shown are dropped. With a current phrase on screen, Update then
    // goes to the ending instead of cutting the clouds off.
    m_phrases.clear();
    m_advance = true;
    ShowSkip(false);
}

void cDialogManager::Show()
{
    cWindow::Show();
    cMatrix place;
    place.MakeTranslation(0.0F, 0.0F, -1500.0F);
    transform.SetWorldMatrix(place);
    // These resets must come before the pending dialog starts, because StartDialog sets m_entrance
    // and m_advance itself.
    m_phraseTimer = 0.0F;
    m_advance = false;
    m_entrance = false;
    m_current = nullptr;
    if (!pendingGroup.empty() && !pendingDialog.empty()) {
        // Moved to locals and cleared before the call, so a request is started once and not again
        // at the next Show.
        const std::string group = std::move(pendingGroup);
        const std::string dialog = std::move(pendingDialog);
        pendingGroup.clear();
        pendingDialog.clear();
        StartDialog(group, dialog);
    }
    ShowSkip(false);
}

void cDialogManager::HideSpeakers()
{
    for (cWindow* window : m_shown) {
        window->Hide();
        window->SetState(kIdle);
    }
    // Only the list of shown clouds is emptied; the windows stay in m_speakers for the next
    // dialog.
    m_shown.clear();
}

void cDialogManager::Hide()
{
    cWindow::Hide();
    // Emptying the shown clouds and the queue makes IsActive false at once, without the ending's
    // clips. m_current is left as it is, and the next Show resets it.
    HideSpeakers();
    m_phrases.clear();
}
