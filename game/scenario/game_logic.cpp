/*
 * Drives one location's scenario: it loads the named state trees, prepares the window's objects,
 * and keeps the current state and the command to resume. Start resets objects and trees and then
 * runs the "startup" state; what that run returns is continued by OnShow. Commands listen for
 * events through records that point to their own name and flag, which RaiseEvent and ResetEvent
 * write. The host supplies sub-locations, dialogs and the panel, and the code that uses it allows
 * for there being none.
 */
#include "game/scenario/game_logic.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/scenario/logic_host.h"

namespace {

// Only the exact text "true" counts; "1" or "True" does not.
bool PropertyIsTrue(cGameObject* object, const char* property)
{
    return object->bag.GetProperty(property) == "true";
}

} // namespace

// An item to use anywhere in the list rules out the lens; otherwise one sub-location hint is
// enough for it. In the remaining cases the first candidate decides. HINT_TAKE followed by
// HINT_SUB_OTHER gives "lens", a lone HINT_USE_ITEM gives "light", and HINT_SUB_TAKE followed by
// HINT_USE_ITEM falls to the default "cursor".
std::string ChooseHintCursor(const std::vector<sHintCandidate>& candidates, bool& lens)
{
    lens = false;
    std::string name = "cursor";
    for (const sHintCandidate& candidate : candidates) {
        if (candidate.kind == HINT_USE_ITEM) {
            lens = false;
            name = "cursor";
            break;
        }
        // Relies on the sub-location kinds being consecutive in the enum, from HINT_SUB_TAKE to
        // HINT_SUB_OTHER.
        if (candidate.kind >= HINT_SUB_TAKE && candidate.kind <= HINT_SUB_OTHER) {
            lens = true;
            name = "lens";
        }
    }
    if (!candidates.empty() && !lens) {
        switch (candidates.front().kind) {
        case HINT_TAKE:
            name = "hand";
            break;
        case HINT_POINT:
        case HINT_USE_ITEM:
        case HINT_SEARCH:
        case HINT_MINI_GAME:
        case HINT_FAKE:
            name = "light";
            break;
        case HINT_EXIT:
            name = "exit";
            break;
        default:
            name = "cursor";
            break;
        }
    }
    lens = name == "lens";
    return name;
}

cGameLogic::cGameLogic(cLocationForm* owner, cLogicHost* host, cGameObject* window)
    : m_owner(owner), m_host(host), m_window(window)
{
    if (window != nullptr) {
        const int emitterType = GetTypeIndex("emitter");
        // A negative index means the type is not registered. The location then works without a
        // sparkle, which is why its uses test for null.
        if (emitterType >= 0) {
            m_sparkle = cObjectManager::Instance().factory.Create(emitterType, "emitter", window);
        }
    }
    if (m_sparkle != nullptr) {
        m_sparkle->bag.SetProperty("emitter", "stars_clock");
        m_sparkle->animation->SetLoop("erase", true);
    }
}

// The map owns the root of each state tree; m_stateRoot and m_resume only point into these trees.
cGameLogic::~cGameLogic()
{
    for (auto& [name, root] : m_states) {
        delete root;
    }
}

// The scenario is looked up under the window's name, so a window is required here. Without such a
// resource the location simply has no states.
void cGameLogic::LoadStates()
{
    cResourcePtr<cXmlResource> scenario(m_window->name);
    if (scenario.Get() == nullptr) {
        return;
    }
    LoadStatesFrom(scenario.Get()->GetDocument().GetRoot());
}

void cGameLogic::LoadStatesFrom(const cXmlNode& root)
{
    for (const cXmlNode* element = root.GetFirstChild(); element != nullptr; element = element->GetNext()) {
        const cXmlNode* nameAttribute = element->FindAttribute("name");
        const std::string name = nameAttribute != nullptr ? nameAttribute->GetValue() : std::string();
        cStateDeclaration* state = cStateDeclaration::Create(*element, m_owner, this);
        // A reference to the map's entry, created as null for a new name. Elements without a name
        // share the entry "".
        cStateDeclaration*& slot = m_states[name];
        // A repeated name replaces the earlier tree. The current state is moved to the new tree
        // before the old one is deleted, so m_stateRoot does not point to freed memory.
        if (slot != nullptr) {
            if (m_stateRoot == slot) {
                m_stateRoot = state;
            }
            delete slot;
        }
        slot = state;
    }
}

// Takes direct children only and appends to both lists without clearing them, so a second call for
// the same object would list its children twice.
void cGameLogic::CollectObjects(cGameObject* object)
{
    for (cGameObject* child : object->Children()) {
        m_all.push_back(child);
        // These objects are recorded in m_all but keep their state: they are neither hidden here
        // nor reset by Start.
        if (PropertyIsTrue(child, "ispy") || PropertyIsTrue(child, "ignore")) {
            continue;
        }
        m_clickable.push_back(child);
        // Objects without a tooltip begin hidden and disabled; it is up to the scenario to bring
        // them in.
        if (!PropertyIsTrue(child, "tooltip")) {
            child->bag.SetEnabled(false);
            child->SetVisible(false);
        }
    }
}

void cGameLogic::Start()
{
    for (cGameObject* object : m_clickable) {
        const bool shown = PropertyIsTrue(object, "tooltip");
        object->bag.SetEnabled(shown);
        object->SetVisible(shown);
        object->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 1.0F});
    }
    if (m_host != nullptr) {
        // Sub-locations are restarted before this location's own startup state runs.
        for (cGameLogic* sub : m_host->SubLocationLogics()) {
            sub->Start();
        }
        if (m_host->IsCurrentLocation()) {
            m_window->animation->Play("start");
            m_window->motion->Play("start");
            m_host->HideGamePanel();
        }
        m_host->ClearFades();
    }
    // The trees keep progress from an earlier run, so they are reset before "startup" is run.
    for (auto& [name, root] : m_states) {
        ResetCommandTree(root);
    }
    auto startup = m_states.find("startup");
    if (startup != m_states.end()) {
        // The returned command becomes both the current state and the place where OnShow goes on.
        // Without a "startup" state both pointers keep their former values.
        cCommand* next = RunCommandTree(startup->second);
        m_stateRoot = next;
        m_resume = next;
    }
}

// An empty name means the current state, which may be null. An unknown name is logged and also
// gives null, so callers have to check the result.
cCommand* cGameLogic::GetState(const std::string& name)
{
    if (name.empty()) {
        return m_stateRoot;
    }
    auto found = m_states.find(name);
    if (found != m_states.end()) {
        return found->second;
    }
    LOG_ERROR("Location '%s' error. State '%s' not found.\n", m_window != nullptr ? m_window->name.c_str() : "",
              name.c_str());
    return nullptr;
}

// Only selects; nothing is run here. Unlike GetState, an unknown name is not logged but leaves the
// location without a current state.
void cGameLogic::SelectState(const std::string& name)
{
    auto found = m_states.find(name);
    if (found != m_states.end()) {
        m_stateName = name;
        m_stateRoot = found->second;
    } else {
        m_stateName.clear();
        m_stateRoot = nullptr;
    }
}

void cGameLogic::OnShow()
{
    cursorDelay = 0.5F;
    lens = false;
    clickedName.clear();
    newClick = false;
    // Raised before the tree is resumed, so commands that listen for "on_show" already find their
    // flag set.
    RaiseEvent("on_show");
    if (m_resume != nullptr) {
        // The result replaces the old position, and a null result means later shows have nothing
        // to resume.
        m_resume = RunCommandTree(m_resume);
    }
    if (m_sparkle != nullptr) {
        m_sparkle->SetVisible(false);
    }
}

// Sets the flag of every record with this name. The name is read through the pointer at this
// moment, so both the name and the flag must outlive the record.
void cGameLogic::RaiseEvent(const std::string& name)
{
    for (const sEventRecord& record : eventCommands) {
        if (*record.name == name) {
            *record.fired = 1;
        }
    }
}

void cGameLogic::ResetEvent(const std::string& name)
{
    for (const sEventRecord& record : eventCommands) {
        if (*record.name == name) {
            *record.fired = 0;
        }
    }
}

void cGameLogic::AddEventCommand(cCommand* command, const std::string* name, std::uint8_t* fired)
{
    if (command != nullptr) {
        // A command is registered once; a second call keeps the first name and flag. Records
        // without a command skip this test and can be added repeatedly.
        if (m_eventSlots.count(command) != 0) {
            return;
        }
        m_eventSlots[command] = eventCommands.size();
    }
    eventCommands.push_back(sEventRecord{command, name, fired});
}

// Null removes all records without a command; otherwise just the command's own record goes, found
// through m_eventSlots without a search of the list.
void cGameLogic::RemoveEventCommand(cCommand* command)
{
    if (command == nullptr) {
        std::erase_if(eventCommands, [](const sEventRecord& record) { return record.command == nullptr; });
        // Erasing has shifted the remaining records, so their slots are written anew. None of them
        // has a null command now.
        for (std::size_t slot = 0; slot < eventCommands.size(); ++slot) {
            m_eventSlots[eventCommands[slot].command] = slot;
        }
        return;
    }
    auto found = m_eventSlots.find(command);
    if (found == m_eventSlots.end()) {
        return;
    }
    // The last record takes the place of the one that leaves.
    const std::size_t slot = found->second;
    m_eventSlots.erase(found);
    // With records A, B and C, removing A puts C in slot 0 and leaves C, B, so the order is not
    // kept. When the last record itself leaves, nothing has to move.
    if (slot + 1 != eventCommands.size()) {
        eventCommands[slot] = eventCommands.back();
        if (eventCommands[slot].command != nullptr) {
            m_eventSlots[eventCommands[slot].command] = slot;
        }
    }
    eventCommands.pop_back();
}

void cGameLogic::AddRandomAnimation(const std::string& name, float weight)
{
    idleList.push_back(sIdleEntry{name, weight});
    // The total has to stay the sum of the listed weights, so a change to the list must change it
    // too.
    idleWeightTotal += weight;
}

void cGameLogic::WrongClick()
{
    // Picks one of the numbered dialogs: a random value of 31 gives 31 % 15 = 1 and so "wrong2".
    const std::string name = "wrong" + std::to_string(1 + Random() % 15);
    // A dialog already running is not interrupted, and the tooltip then stays as well.
    if (m_host != nullptr && !m_host->IsDialogActive()) {
        m_host->ClearTooltipText();
        m_host->StartDialog("special", name);
    }
}

bool cGameLogic::IsCursorOverPanelArea()
{
    return m_host != nullptr && m_host->IsMouseOverPanelArea();
}
