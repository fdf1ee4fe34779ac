/*
 * Runs one interface action of the scenario, picked by comparing the name of the stored item with
 * a chain of fixed words. LoadItem works while the scenario is read: it keeps the item, sets the
 * hint flags and asks for comics or movies early. Start carries the action out, and Update then
 * reports whether the command waits, stops or is done. The link between those two is shownWindow,
 * which points to the showing flag of the window Start opened. PlanHints works apart from them,
 * mainly from the flags LoadItem left behind.
 */
#include "game/scenario/commands/command_cmd.h"

#include "engine/foundation/text/text.h"
#include "engine/scene/window.h"
#include "game/panel/game_panel.h"
#include "game/panel/help_manager.h"
#include "game/panel/movie_window.h"
#include "game/panel/part_screen.h"
#include "game/profile/game_profile.h"
#include "game/scenario/ambient_sound.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_shared.h"

namespace {

// Null when there is no current location or it has no shared part, so callers must test the
// result.
cLocationShared* CurrentShared()
{
    cLocationForm* current = GetCurrentLocation();
    return current != nullptr ? current->shared.get() : nullptr;
}

std::int32_t HintKindFor(const std::string& text)
{
    if (text == "use") {
        return HINT_USE_ITEM;
    }
    if (text == "low") {
        return HINT_LOW;
    }
    if (text == "location") {
        return HINT_EXIT;
    }
    if (text == "kp") {
        return HINT_SUB_OTHER;
    }
    if (text == "ispy") {
        return HINT_SEARCH;
    }
    if (text == "fake") {
        return HINT_FAKE;
    }
    // Unknown or empty text ends up as HINT_POINT, which is also the starting value of hintKind.
    return HINT_POINT;
}

} // namespace

// The hint flags are set here but not cleared, so they outlast the item that set them: after a
// "hint" item followed by "stop_hint", item holds the second one while offersHint, hintKind and
// stopHint are all in force.
void cCommandCmd::LoadItem(const cXmlNode& element)
{
    item.Read(element);
    if (item.name == "hint") {
        offersHint = 1;
        hintKind = HintKindFor(item.Value(0));
    } else if (item.name == "stop_hint") {
        stopHint = 1;
    } else if (item.name == "comics" || item.name == "movie") {
        if (cLocationShared* shared = CurrentShared()) {
            if (item.name == "comics") {
                shared->GetComics(item.Value(0));
            } else {
                shared->GetMovie(item.Value(0));
            }
        }
    }
}

void cCommandCmd::Start()
{
    // Cleared first, so that a command run again does not wait on the window of its previous run.
    shownWindow = nullptr;
    const std::string& action = item.name;
    cGamePanel* panel = cGamePanel::Get();
    if (action == "show_panel") {
        if (owner != nullptr) {
            owner->ShowGamePanel(true);
        }
    } else if (action == "back_mmenu") {
        if (cGameProfile* profile = GetCurrentGameProfile()) {
            profile->newGame = true;
        }
        ReturnToMainMenu(true);
    } else if (action == "event") {
        RaiseEvent();
    } else if (action == "fly_start") {
        if (logic != nullptr) {
            logic->clickedObject =
                !item.attributes.empty() && owner != nullptr ? owner->FindObject(item.Value(0)) : nullptr;
        }
    } else if (action == "hide_panel") {
        HidePanel();
    } else if (action == "fill_hint") {
        if (cGameProfile* profile = GetCurrentGameProfile()) {
            profile->hintCharge = 1.0F;
        }
    } else if (action == "comics" || action == "movie") {
        ShowSharedWindow(action == "movie");
    } else if (action == "add_to_cursor") {
        if (owner != nullptr) {
            owner->AddToCursor(item.Value(0));
        }
    } else if (action == "remove_cursor") {
        if (owner != nullptr) {
            owner->RemoveFromCursor(item.Value(0));
        }
    } else if (action == "clear_inventory_cursor") {
        if (panel != nullptr) {
            panel->inventory.ReleaseCursorItem();
        }
    } else if (action == "combine") {
        if (panel != nullptr) {
            panel->inventory.Combine(item.attributes);
        }
    } else if (action == "help") {
        // Without a help manager (a location started on its own) the help is passed over.
        if (cHelpManager* help = cHelpManager::Get()) {
            cGameObject* target = item.attributes.size() >= 4 ? ResolveObject(item.Value(3)) : nullptr;
            help->ShowHelp(item.Value(0), item.Value(1), ResolveObject(item.Value(2)), target);
        }
    } else if (action == "exit_to_root") {
        if (owner != nullptr) {
            owner->closeChain = item.Value(0) == "1" || item.Value(0) == "true";
        }
    }
}

// A single attribute raises the event in this command's own logic. With two, such as "opened" and
// "door", the object "door" is looked up in the owner's window, the current location's node finds
// the form for that object, and "opened" is raised in that form's logic. If a link in this chain
// is null, the event is dropped.
void cCommandCmd::RaiseEvent()
{
    if (item.attributes.size() <= 1) {
        if (logic != nullptr) {
            logic->RaiseEvent(item.Value(0));
        }
        return;
    }
    cLocationForm* current = GetCurrentLocation();
    cGameObject* object = owner != nullptr ? owner->FindObject(item.Value(1)) : nullptr;
    if (current == nullptr || current->node == nullptr || object == nullptr) {
        return;
    }
    cLocationForm* window = current->node->FindLocationForm(object);
    if (window != nullptr && window->logic) {
        window->logic->RaiseEvent(item.Value(0));
    }
}

void cCommandCmd::HidePanel()
{
    cGamePanel* panel = cGamePanel::Get();
    // A panel in another state is left alone, and so is the saved panelShown flag.
    if (panel == nullptr || panel->state != cWindow::kWorking) {
        return;
    }
    panel->Hide();
    cGameProfile* profile = GetCurrentGameProfile();
    cLocationForm* current = GetCurrentLocation();
    if (profile != nullptr && current != nullptr) {
        // The saved record is changed under the profile's lock, which is held to the end of this
        // block.
        std::lock_guard lock(profile->RecordLock());
        profile->locations[current->name].panelShown = false;
    }
}

void cCommandCmd::PauseAmbient(bool paused)
{
    if (owner != nullptr && owner->ambient) {
        owner->ambient->active = !paused;
    }
}

void cCommandCmd::ShowSharedWindow(bool movie)
{
    PauseAmbient(true);
    cLocationShared* shared = CurrentShared();
    if (shared == nullptr) {
        return;
    }
    if (movie) {
        if (cMovieWindow* window = shared->ShowMovie(item.Value(0))) {
            // The address of the window's flag is kept, not its value, so Update can see it
            // change. The window has to live at least as long as the wait.
            shownWindow = &window->showing;
        }
    } else if (cPartScreen* window = shared->ShowComics(item.Value(0))) {
        shownWindow = &window->showing;
    }
}

// A shown window is tested first. While its flag is true the answer is RUN_WAIT; the first call
// that finds it false drops the pointer, makes the ambient sound active again and gives RUN_DONE.
int cCommandCmd::Update()
{
    if (shownWindow != nullptr) {
        if (*shownWindow) {
            return RUN_WAIT;
        }
        shownWindow = nullptr;
        PauseAmbient(false);
        return RUN_DONE;
    }
    if (item.name == "help") {
        const cHelpManager* help = cHelpManager::Get();
        return help != nullptr && help->helpActive ? RUN_WAIT : RUN_DONE;
    }
    if (item.name == "back_mmenu") {
        return RUN_STOP;
    }
    return RUN_DONE;
}

cGameObject* cCommandCmd::ResolveObject(const std::string& reference) const
{
    // Only the first colon splits the reference: "gpanel:a\b" gives the prefix "gpanel" and the
    // path "a\b", which becomes "a/b" below. Text without a colon is all path.
    const std::size_t colon = reference.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : reference.substr(0, colon);
    std::string path = colon == std::string::npos ? reference : reference.substr(colon + 1);
    if (prefix.empty() || prefix == "loc") {
        return owner != nullptr ? owner->FindObject(path) : nullptr;
    }
    if (prefix == "gpanel") {
        ReplaceAll(path, "\\", "/");
        cGamePanel* panel = cGamePanel::Get();
        return panel != nullptr ? panel->hierarchy->FindByPath(path) : nullptr;
    }
    // The strip's item objects are not built yet, so an inventory reference finds none.
    return nullptr;
}

void cCommandCmd::PlanHints(cHintWalk& walk)
{
    if (offersHint != 0) {
        sHintCandidate candidate = MakeHintCandidate(hintKind);
        if (item.attributes.size() >= 2) {
            candidate.object = item.Value(1);
        } else {
            candidate.object.clear();
            candidate.item.clear();
        }
        if (stopHint != 0) {
            // The candidate now points into this command, so it must not be used after the command
            // is gone.
            candidate.flag = &offersHint;
        }
        walk.List().push_back(candidate);
    }
    // With stopHint set the child commands are not walked from here, so they add no candidates
    // through this command.
    if (stopHint == 0) {
        walk.Children(*this);
    }
}
