/*
 * Implements the click trigger, the commands that show, hide, enable and disable objects, and the
 * conditions on those flags. A path is first looked up among the live objects; when nothing
 * matches, the flag is written to or read from the current profile, and a path unknown there is
 * logged. Hide and show choose per object between a fade and an immediate change. For hints, a
 * click narrows the shared hint query for each of its objects and puts it back afterwards, and a
 * condition follows the branch that holds at that moment.
 */
#include "game/scenario/commands/object_commands.h"

#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/scene/game_object.h"
#include "game/panel/inventory_panel.h"
#include "game/profile/game_profile.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"

namespace {

// An object without a parent counts as shown. Hide and show ask this before they start a fade with
// the command's own time.
bool ParentShown(const cGameObject* object)
{
    return object->Parent() == nullptr || object->Parent()->bag.effectiveVisible;
}

} // namespace

int cClickCmd::Update()
{
    if (logic == nullptr || !logic->newClick) {
        return RUN_GO_ON;
    }
    // Without an owner the cursor counts as empty, so only a click that needs no item passes. The
    // lens skips the comparison altogether.
    if (!logic->lens && (owner != nullptr ? owner->CursorItem() : std::string()) != neededItem) {
        return RUN_GO_ON;
    }
    outcome = logic->clickedName;
    return outcome.empty() ? RUN_GO_ON : RUN_DONE;
}

void cClickCmd::BeforeChild()
{
    // Update leaves this flag alone, so a matching click is not marked as taken by the match
    // itself.
    if (logic != nullptr) {
        logic->clickTaken = true;
    }
}

void cClickCmd::ReadElement(const cXmlNode& element)
{
    neededItem = ItemName(element);
    // "*key" gives the item "key" with noHint set; the star has to go, since the name is compared
    // with the cursor item.
    if (!neededItem.empty() && neededItem.front() == '*') {
        neededItem.erase(0, 1);
        noHint = true;
    }
}

void cClickCmd::PlanHints(cHintWalk& walk)
{
    sHintQuery& query = HintQuery();
    // A copy, because the query is shared and the steps below overwrite it.
    const sHintQuery saved = query;
    if (neededItem.empty() || HasInventoryItem(neededItem, 0)) {
        query.item = neededItem;
        for (cCommand* child : children) {
            // In cursor mode only the branch whose result equals the incoming filter is walked.
            if (walk.CursorMode() && child->result != saved.filter) {
                continue;
            }
            for (cGameObject* object : FindCommandObjects(*this, child->result)) {
                if (!object->bag.enabled || !object->bag.visible) {
                    continue;
                }
                const cVector3d position = object->transform.worldMatrix.GetTranslation();
                // The branch of each object sees the object and the item; what it changes of them is undone
                // before the next object's branch.
                const auto narrow = [this, child, position] {
                    sHintQuery& branch = HintQuery();
                    branch.object = child->result;
                    branch.item = neededItem;
                    branch.x = position.x;
                    branch.y = position.y;
                    branch.z = position.z;
                };
                walk.Then([this, narrow, &walk] {
                    narrow();
                    if (!neededItem.empty() && !noHint) {
                        walk.List().push_back(MakeHintCandidate(HINT_USE_ITEM));
                    }
                });
                walk.Visit(child);
                // Item and position are set again after the branch, while the object name stays as
                // the branch left it.
                walk.Then([narrow] {
                    const std::string left = HintQuery().object;
                    narrow();
                    HintQuery().object = left;
                });
            }
        }
    }
    // Added even when the needed item is not held; only object, item and position are put back.
    walk.Then([saved] {
        sHintQuery& restored = HintQuery();
        restored.object = saved.object;
        restored.item = saved.item;
        restored.x = saved.x;
        restored.y = saved.y;
        restored.z = saved.z;
    });
}

void cObjectPathsCmd::SetStoredFlag(const std::string& path, bool enabledFlag, bool on) const
{
    cGameProfile* profile = GetCurrentGameProfile();
    // The result is false both without a profile and when the profile does not accept the path.
    const bool stored =
        profile != nullptr && (enabledFlag ? profile->SetObjectEnabled(path, on) : profile->SetObjectVisible(path, on));
    if (!stored) {
        LogObjectNotFound(*this, path);
    }
}

void cObjectPathsCmd::SetEnabledFlags(bool on) const
{
    for (const std::string& path : paths) {
        const std::vector<cGameObject*> objects = FindCommandObjects(*this, path);
        for (cGameObject* object : objects) {
            object->bag.SetEnabled(on);
        }
        if (objects.empty()) {
            SetStoredFlag(path, true, on);
        }
    }
}

void cVisibilityCmd::LoadItem(const cXmlNode& item)
{
    const std::string name = ItemName(item);
    // Only the first item can be the fade: "fade" with arg "0.5" and then "door" gives a timed
    // fade of 0.5 for "door", but "door" and then "fade" gives two paths and no fade.
    if (fadeMode == FADE_UNSET && name == "fade") {
        const cXmlNode* arg = item.FindAttribute("arg");
        if (arg != nullptr && !arg->GetValue().empty()) {
            fadeMode = FADE_TIMED;
            fadeTime = StringToFloat(arg->GetValue());
        } else {
            fadeMode = FADE_DEFAULT;
        }
        return;
    }
    if (fadeMode == FADE_UNSET) {
        fadeMode = FADE_NONE;
    }
    paths.push_back(name);
}

void cHide::Start()
{
    cFadeList* fades = CommandFades(*this);
    for (const std::string& path : paths) {
        const std::vector<cGameObject*> objects = FindCommandObjects(*this, path);
        for (cGameObject* object : objects) {
            if (ParentShown(object) && Fades() && fades != nullptr) {
                // The third argument is true when the object is already hidden.
                fades->StartFade(object, false, !object->bag.effectiveVisible, FadeArgument());
            } else {
                // A fade of the object that is still running goes on.
                object->SetVisible(false);
            }
        }
        if (objects.empty()) {
            SetStoredFlag(path, false, false);
        }
    }
}

void cShow::Start()
{
    cFadeList* fades = CommandFades(*this);
    for (const std::string& path : paths) {
        const std::vector<cGameObject*> objects = FindCommandObjects(*this, path);
        for (cGameObject* object : objects) {
            const bool fade = Fades() && ParentShown(object) && fades != nullptr;
            if (fade) {
                fades->StartFade(object, true, object->bag.effectiveVisible, FadeArgument());
            } else if (fades != nullptr && fades->IsFading(object)) {
                // An object on its way out comes back the way it went, rather than jumping in.
                fades->StartFade(object, true, false, -1.0F);
            } else {
                object->SetVisible(true);
                sColor color = object->transform.worldColor;
                color.a = 1.0F;
                object->transform.SetLocalColor(color);
            }
        }
        if (objects.empty()) {
            SetStoredFlag(path, false, true);
        }
    }
}

void cConditionCmd::PlanHints(cHintWalk& walk)
{
    // Test runs here as well as in Start, so a Test that changed state would do so while hints are
    // planned.
    walk.Branch(*this, Test() ? "true" : "false");
}

bool cObjectFlagCondition::Test()
{
    bool running = true;
    for (const std::string& path : paths) {
        if (cGameObject* object = FindCommandObject(*this, path)) {
            if (!(m_testsEnabled ? object->bag.enabled : object->bag.visible)) {
                return false;
            }
            continue;
        }
        cGameProfile* profile = GetCurrentGameProfile();
        bool stored = running;
        const bool found = profile != nullptr && (m_testsEnabled ? profile->GetObjectEnabled(path, stored)
                                                                 : profile->GetObjectVisible(path, stored));
        if (!found) {
            // A path found nowhere is logged and skipped, so it does not make the condition false.
            LogObjectNotFound(*this, path);
            continue;
        }
        running = stored;
        if (!running) {
            return false;
        }
    }
    // No paths at all give true.
    return running;
}
