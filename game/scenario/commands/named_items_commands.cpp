/*
 * Runs commands whose items pair a keyword with values by position. Loading turns each element
 * into a name and a list of values; Start then goes through the items in order and compares the
 * name with the keywords the command knows, passing over an unknown one without a message. The
 * search command drives the game panel, the journal command the panel's aims and the profile, and
 * the debug command only reads and logs. Searches also prepare their window and hint flag at load
 * time.
 */
#include "game/scenario/commands/named_items_commands.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/scene/game_object.h"
#include "game/panel/game_panel.h"
#include "game/panel/ispy_control.h"
#include "game/profile/game_profile.h"
#include "game/scenario/commands/object_commands.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"

#include <algorithm>

const std::string& cNamedItemsCmd::sNamedItem::Value(std::size_t index) const
{
    // Static, so the returned reference stays valid after the call when the index is past the end.
    static const std::string empty;
    return index < attributes.size() ? attributes[index].second : empty;
}

void cNamedItemsCmd::sNamedItem::Read(const cXmlNode& item)
{
    name.clear();
    attributes.clear();
    for (const cXmlNode* attribute = item.GetFirstAttribute(); attribute != nullptr; attribute = attribute->GetNext()) {
        // The name takes no position: in an element with name="enable", a="x" and b="y", Value(0)
        // is "x" and Value(1) is "y", wherever the name stands.
        if (attribute->GetName() == "name") {
            name = attribute->GetValue();
        } else {
            attributes.emplace_back(attribute->GetName(), attribute->GetValue());
        }
    }
}

void cNamedItemsCmd::LoadItem(const cXmlNode& item)
{
    items.emplace_back().Read(item);
}

void cIspyCmd::LoadItem(const cXmlNode& item)
{
    // The base call comes first, because items.back() must be the item just read.
    cNamedItemsCmd::LoadItem(item);
    if (items.back().name != "enable") {
        return;
    }
    offersHint = true;
    // The search's window is built with the location, not in the frame the search opens.
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->ispy.EnsureDialog(items.back().Value(1));
    }
}

void cIspyCmd::Start()
{
    // Reset on every start, so a "go on" left by an earlier run does not stay.
    status = RUN_DONE;
    cGamePanel* panel = cGamePanel::Get();
    if (panel == nullptr) {
        return;
    }
    cIspyPanel& ispy = panel->ispy;
    // Order matters: "add_item" fills whichever control is current after the items before it.
    for (const sNamedItem& item : items) {
        if (item.name == "enable") {
            ispy.EnableControl(item.Value(0), item.Value(1));
            ispy.BindLocation(owner);
        } else if (item.name == "add_item") {
            AddItems(item);
            ispy.BindLocation(owner);
        } else if (item.name == "select") {
            ispy.SelectControl(item.Value(0));
        } else if (item.name == "restore") {
            ispy.RestoreControls();
        } else if (item.name == "random") {
            ispy.AddRandomItems(StringToInt(item.Value(0)));
        } else if (item.name == "disable") {
            ispy.DisableControl(item.Value(0));
            if (GetLogic() != nullptr) {
                GetLogic()->clickedObject = nullptr;
            }
        } else if (item.name == "pick_up") {
            const cGameProfile* profile = GetCurrentGameProfile();
            if (profile == nullptr || profile->ispyRecords.empty()) {
                // With no search recorded the command reports "go on" instead of done, and no
                // later item of this run sets it back. An object that is not found leaves the
                // status as it is.
                status = RUN_GO_ON;
            } else if (cGameObject* object = FindCommandObject(*this, item.Value(0))) {
                ispy.PickUp(object);
            }
        }
    }
}

void cIspyCmd::AddItems(const sNamedItem& item)
{
    // Start has already checked the panel, which is used here without a test.
    cIspyControl* control = cGamePanel::Get()->ispy.CurrentControl();
    if (control == nullptr) {
        return;
    }
    for (const auto& [attribute, name] : item.attributes) {
        if (cGameObject* object = FindCommandObject(*this, name)) {
            control->AddObject(object);
            continue;
        }
        // An object of another place is kept by name, to be found when the search is bound there.
        sIspyRecord* record = control->FindRecord();
        // A name is stored once, and items and found grow together, so that an index means the
        // same item in both.
        if (record != nullptr && std::find(record->items.begin(), record->items.end(), name) == record->items.end()) {
            record->items.push_back(name);
            record->found.push_back(false);
        }
    }
}

void cIspyCmd::PlanHints(cHintWalk& walk)
{
    if (offersHint) {
        walk.List().push_back(MakeHintCandidate(HINT_SEARCH));
    }
    walk.Children(*this);
}

void cJourneyCmd::Start()
{
    cGamePanel* panel = cGamePanel::Get();
    cGameProfile* profile = GetCurrentGameProfile();
    for (const sNamedItem& item : items) {
        if (item.name == "add_aim") {
            AddLocalizedAim(item.Value(0));
        } else if (item.name == "complete_aim") {
            if (panel != nullptr) {
                panel->aims.CompleteAim(item.Value(0));
            }
        } else if (item.name == "diary") {
            if (profile != nullptr) {
                // A page is added once, but unlocking it again still makes it the current page.
                if (std::find(profile->diaryPages.begin(), profile->diaryPages.end(), item.Value(0)) ==
                    profile->diaryPages.end()) {
                    profile->diaryPages.push_back(item.Value(0));
                }
                // The diary opens at the page unlocked last.
                profile->currentDiaryPage = item.Value(0);
            }
        } else if (item.name == "diary_enable") {
            LocationGlobals().diaryNext = true;
        }
    }
}

void cDebugCmd::Start()
{
    for (const sNamedItem& item : items) {
        const std::string& value = item.Value(0);
        if (item.name == "object") {
            if (cGameObject* object = FindCommandObject(*this, value)) {
                LOG_INFO("Object '%s'\n", value.c_str());
                LOG_INFO("Visible: %s\n", object->bag.visible ? "true" : "false");
                LOG_INFO("Enable: %s\n", object->bag.enabled ? "true" : "false");
            } else {
                LOG_INFO("Object '%s' not found", value.c_str());
            }
        } else if (item.name == "var") {
            cGameProfile* profile = GetCurrentGameProfile();
            // Without a profile the variable is logged as empty.
            const std::string text = profile != nullptr ? profile->GetVariable(value) : std::string();
            LOG_INFO("Variable '%s' = '%s'\n", value.c_str(), text.c_str());
        }
    }
}
