/*
 * Runs the special command, whose behaviour is picked by the name of its item. Reading an item
 * replaces the one before, so the last one counts, and FinishRead then prepares what that kind
 * needs, such as the watched object or the click timer. Update is polled: it resets the status to
 * "go on" and hands over to the code of the kind, which sets the status to done when it fires.
 * Typed keys and pending events are kept in scenario variables, while click counts and the hover
 * state live in the command itself.
 */
#include "game/scenario/commands/trigger_cmd.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_motion.h"
#include "game/panel/game_panel.h"
#include "game/scenario/commands/command_services.h"
#include "game/scenario/commands/variable_commands.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/logic_host.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Application time; 0 before the application exists (the scenario may be read before).
long double Now()
{
    const cWin32Application* application = cWin32Application::Existing();
    return application != nullptr ? application->GetTime() : 0.0L;
}

// The node of the current main location, which run forms live in.
cLocationNode* CurrentNode()
{
    cLocationForm* current = GetCurrentLocation();
    return current != nullptr ? current->node.get() : nullptr;
}

} // namespace

std::string cSpecialCmd::CursorItem() const
{
    return logic != nullptr && logic->GetHost() != nullptr ? logic->GetHost()->CursorItem() : std::string();
}

void cSpecialCmd::LoadItem(const cXmlNode& element)
{
    item.Read(element);
}

void cSpecialCmd::FinishRead()
{
    Prepare();
}

void cSpecialCmd::Prepare()
{
    if (item.name == "mouse_over") {
        // Looked up once and kept as a plain pointer, so the object must stay alive while this
        // command is polled.
        watched = FindCommandObject(*this, item.Value(0));
    } else if (item.name == "click") {
        // Value 0 is the object to click, value 1 the number of clicks and value 2 the longest gap
        // between them.
        clickWindow = StringToFloat(item.Value(2));
        clicksNeeded = StringToInt(item.Value(1));
        lastClickTime = Now();
        clickCount = 0;
    } else if (item.name == "run_form" || item.name == "stop_form") {
        // Both kinds add the form here, so starting or closing it later works on a form the node
        // has been given.
        if (cLocationNode* node = CurrentNode()) {
            node->AddSubForm(item.Value(0));
        }
    } else if (item.name == "add_parent" && owner != nullptr) {
        for (const auto& value : item.attributes) {
            owner->AddParentItem(value.second);
        }
    }
}

int cSpecialCmd::Update()
{
    status = RUN_GO_ON;
    const std::string& kind = item.name;
    if (kind == "add_parent") {
        return RUN_DONE; // prepared while loading; the status stays "go on", so hints never descend
    }
    if (kind == "output") {
        if (cGameObject* object = FindCommandObject(*this, item.Value(0))) {
            object->bag.SetProperty("text", ScenarioVariable(VariableName(item.Value(1))));
        }
        status = RUN_DONE;
    } else if (kind == "dont_drop") {
        if (cGamePanel* panel = cGamePanel::Get()) {
            panel->inventory.keepCursorItem = true;
        }
        status = RUN_DONE;
    } else if (kind == "inc" || kind == "dec") {
        AddToVariable(kind == "inc" ? 1 : -1);
        status = RUN_DONE;
    } else if (kind == "run_form" || kind == "stop_form") {
        if (cLocationNode* node = CurrentNode()) {
            if (kind == "run_form") {
                node->StartSubForm(item.Value(0));
            } else {
                node->CloseSubForm(item.Value(0));
            }
        }
        status = RUN_DONE;
    } else if (kind == "set_var") {
        // An object the window lacks changes nothing.
        if (cGameObject* object = FindCommandObject(*this, item.Value(0))) {
            object->bag.SetProperty(item.Value(1), item.Value(2));
        }
        status = RUN_DONE;
    } else if (kind == "string_event") {
        StringEvent();
    } else if (kind == "input") {
        Keypad();
    } else if (kind == "click") {
        MultiClick();
    } else if (kind == "on_ispy_complete") {
        cGamePanel* panel = cGamePanel::Get();
        outcome = panel != nullptr ? panel->ispy.GetCompletedControlName() : std::string();
        status = outcome.empty() ? RUN_GO_ON : RUN_DONE;
    } else if (kind == "mouse_check") {
        outcome = CursorItem() == item.Value(0) ? "true" : "false";
        status = RUN_DONE;
    } else if (kind == "mouse_over") {
        MouseOver();
    }
    return status;
}

void cSpecialCmd::AddToVariable(int delta)
{
    std::string& variable = ScenarioVariable(VariableName(item.Value(0)));
    // Kept inside the int range, so a variable at either end does not wrap around.
    const std::int64_t value = static_cast<std::int64_t>(StringToInt(variable)) + delta;
    // At 2147483647, adding 1 gives 2147483648 in 64 bits, and the clamp brings it back to
    // 2147483647.
    variable = IntToString(static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)));
}

void cSpecialCmd::StringEvent()
{
    std::string& variable = ScenarioVariable(VariableName(item.Value(0)));
    if (logic == nullptr) {
        return;
    }
    if (variable.empty()) {
        logic->RaiseEvent("on_end");
        return;
    }
    // With "ab" in the variable, one poll raises "a", the next "b", and the one after "on_end".
    // The status is not touched, so the command stays at "go on".
    const std::string event(1, variable[0]);
    // Shortened before the event is raised, so code reacting to it reads the remaining text.
    variable.erase(0, 1);
    logic->RaiseEvent(event);
}

void cSpecialCmd::Keypad()
{
    std::string& variable = ScenarioVariable(VariableName(item.Value(0)));
    bool pressed = false;
    if (logic != nullptr && owner != nullptr && !logic->clickedName.empty()) {
        std::vector<cGameObject*> objects;
        owner->FindObjects(logic->clickedName, objects);
        for (cGameObject* object : objects) {
            // Only shown, enabled objects with a "key" property count as keys; several objects of
            // one name each add theirs.
            if (!object->bag.effectiveVisible || !object->bag.enabled) {
                continue;
            }
            const std::string key = object->bag.GetProperty("key");
            if (key.empty()) {
                continue;
            }
            ScenarioVariable("last_key") = key;
            ScenarioVariable("last_object") = object->name;
            variable += key;
            object->motion->Play("push");
            object->animation->Play("push");
            pressed = true;
        }
    }
    // The length is counted in characters: with 4 needed, "12" and a key "7" give "127" and
    // "incomplete". A negative number becomes 0, as the cast would otherwise turn it into a huge
    // size.
    if (variable.size() < static_cast<std::size_t>(std::max(0, StringToInt(item.Value(1))))) {
        outcome = "incomplete";
        // Only on a press, or the event would be raised on every poll while the entry is short.
        if (pressed && logic != nullptr) {
            logic->RaiseEvent("on_incomplete");
        }
        return;
    }
    outcome = "complete";
    status = RUN_DONE;
}

void cSpecialCmd::MultiClick()
{
    const long double now = Now();
    // The gap is measured from the last click: with a window of 0.5 and 2 clicks needed, clicks at
    // 10.0 and 10.3 fire, but with 10.0 and 10.8 the second counts as a first click again.
    if (now - lastClickTime > static_cast<long double>(clickWindow)) {
        lastClickTime = now;
        clickCount = 0;
    }
    const std::string clicked = logic != nullptr ? logic->clickedName : std::string();
    if (!clicked.empty() && clicked == item.Value(0)) {
        lastClickTime = now;
        ++clickCount;
        if (clickCount >= clicksNeeded) {
            status = RUN_DONE;
        }
    } else if (!clicked.empty()) {
        lastClickTime = now;
        clickCount = 0;
    }
}

void cSpecialCmd::MouseOver()
{
    if (watched != nullptr && watched->bag.enabled && watched->ControllerHitTest(watched->GetPickRay())) {
        inside = true;
        // Hovering fires on every poll, leaving only once, since inside is then cleared. A watched
        // object that gets disabled under the pointer also counts as left.
        status = RUN_DONE;
    } else if (inside) {
        inside = false;
        outcome = "mouse_leave";
        status = RUN_DONE;
    }
}

void cSpecialCmd::PlanHints(cHintWalk& walk)
{
    if (item.name == "mouse_check") {
        // Tested afresh, because the cursor item may have changed since the last Update.
        walk.Branch(*this, CursorItem() == item.Value(0) ? "true" : "false");
        return;
    }
    if (status == RUN_DONE) {
        walk.Children(*this);
    }
}
