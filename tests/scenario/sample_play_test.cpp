// The sample game's quay played through by mouse clicks alone: the boat hook and the rope taken into the strip (the
// rope frees the crate), three carved gulls collected (one in the crate), the hook used on the water with the rope at
// hand (they become the grapple), the grapple used on the water (it pulls up the key), the way to the lighthouse
// shown, and the move there.

#include "engine/scene/text_object.h"
#include "game/panel/inventory_item.h"
#include "game/panel/inventory_panel.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "sample_fixture.h"
#include "sample_quay_clicks.h"

#include <gtest/gtest.h>

namespace {
namespace in = platform::input;
using namespace sample_quay;

class SamplePlay : public location_test::SampleTest
{
protected:
    ~SamplePlay() override
    {
        // A location still being built on the starter's thread must not outlive the panel it reaches.
        PlayUntil([] { return !IsLocationLoading(); });
    }
    void GameFrame() { SampleTest::GameFrame(0.05F); }
    // Frames until the condition holds; the location starter's thread works in real time.
    bool PlayUntil(const std::function<bool()>& condition)
    {
        return qd7test::WaitUntil([&] {
            if (condition()) {
                return true;
            }
            GameFrame();
            return false;
        });
    }
    // A click at a point of the world (y counts up from the bottom of the screen).
    void Click(int x, int y)
    {
        in::InjectMouseMotion(x, 768 - y, 1, 1);
        GameFrame();
        in::InjectMouseButton(MOUSE_LEFT, true);
        ASSERT_TRUE(qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); }));
        GameFrame();
        in::InjectMouseButton(MOUSE_LEFT, false);
        ASSERT_TRUE(qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); }));
        GameFrame();
    }
    static std::string Saved() { return SavedInventory(*GetCurrentGameProfile()); }
    void Click(sPoint at) { Click(at.x, at.y); }
    // Clicks the strip's item of that name where it is drawn, once it has landed and stopped sliding.
    void TakeFromStrip(const std::string& item)
    {
        sPoint at;
        ASSERT_TRUE(PlayUntil([&] { return SettledStripItem(panel->inventory, item, at); })) << item;
        Click(at);
        ASSERT_EQ(panel->inventory.cursorName, item);
    }
    bool StoredVisible(const std::string& key)
    {
        bool visible = false;
        EXPECT_TRUE(Profile().GetObjectVisible(key, visible)) << key;
        return visible;
    }
    bool StoredEnabled(const std::string& key)
    {
        bool enabled = false;
        EXPECT_TRUE(Profile().GetObjectEnabled(key, enabled)) << key;
        return enabled;
    }
    // A variable of a location's record, "" when it was never set; looking does not create it.
    std::string Variable(const std::string& where, const std::string& name)
    {
        const auto location = Profile().locations.find(where);
        if (location == Profile().locations.end()) {
            return {};
        }
        const auto variable = location->second.variables.find(name);
        return variable != location->second.variables.end() ? variable->second : std::string();
    }
};

TEST_F(SamplePlay, TheQuayIsPlayedByClicksFromTheHookToTheMoveToTheLighthouse)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    ASSERT_TRUE(PlayUntil([&] { return quay->state == cWindow::kWorking; }));
    PassQuayOpening(quay);
    ASSERT_TRUE(PlayUntil([&] { return panel->bag.visible; }));
    cGameObject* sign = quay->FindObject("to_lighthouse");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->bag.visible) << "the way on shows once the key is found";
    EXPECT_FALSE(quay->FindObject("crate")->bag.enabled) << "the rope lashes the crate shut";
    ASSERT_EQ(Profile().aims.size(), 2u);
    EXPECT_EQ(Profile().aims[0].text, u"Find the lighthouse key");
    EXPECT_EQ(Profile().aims[1].text, u"Find three carved gulls");
    EXPECT_TRUE(StoredVisible("l01_quay.rope"));
    EXPECT_EQ(Saved(), "");

    Click(kCrate); // the crate, still lashed: nothing opens
    EXPECT_EQ(quay->node->open, nullptr);
    Click(kBoatHook); // the boat hook
    EXPECT_EQ(Saved(), "boat_hook 1");
    Click(kRope); // the rope: the knots count as untied at once
    EXPECT_EQ(Saved(), "boat_hook 1, rope 1");
    EXPECT_EQ(Variable("l01_quay", "rope_untied"), "1");
    ASSERT_TRUE(PlayUntil([&] { return !quay->FindObject("rope")->bag.visible; }));
    EXPECT_TRUE(quay->FindObject("crate")->bag.enabled);
    Click(kGullByCrate);  // a carved gull by the crate
    Click(kGullOnPlanks); // and one on the planks
    EXPECT_EQ(Saved(), "boat_hook 1, rope 1, (7)statue 2");
    EXPECT_EQ(Profile().aims[1].state, 1u) << "two gulls of three";

    Click(kCrate); // the crate
    cLocationForm* crate = quay->node->GetOrCreateSublocation("l01_crate");
    EXPECT_EQ(quay->node->open, crate);
    ASSERT_TRUE(PlayUntil([&] { return crate->state == cWindow::kWorking; }));
    Click(kGullInCrate); // the third gull, inside the crate; the crate closes by itself
    EXPECT_EQ(Saved(), "boat_hook 1, rope 1, (7)statue 3");
    ASSERT_TRUE(PlayUntil([&] { return !crate->bag.visible; }));
    EXPECT_EQ(Profile().aims[1].state, 2u) << "the third gull completes the aim";
    // The strip counts the gulls once their copies have landed.
    cInventoryItem* gulls = panel->inventory.FindStripItem("(7)statue");
    ASSERT_NE(gulls, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return gulls->fly->records.empty(); }));
    auto* label = dynamic_cast<cTextObject*>(gulls->hierarchy->FindChild("count"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->bag.visible);
    EXPECT_EQ(label->text->text, u"3");

    TakeFromStrip("rope");
    Click(kWater); // the rope alone does nothing to the water: the narrator says so
    EXPECT_TRUE(dialogs->IsActive());
    PassDialogs();
    EXPECT_EQ(Saved(), "boat_hook 1, rope 1, (7)statue 3");
    TakeFromStrip("boat_hook");
    Click(kWater); // the hook does not reach: tied to the rope it becomes the grapple
    EXPECT_EQ(Saved(), "(7)statue 3, grapple 1");
    ASSERT_TRUE(PlayUntil([&] {
        cInventoryItem* grapple = panel->inventory.FindStripItem("grapple");
        return grapple != nullptr && panel->inventory.FindStripItem("rope") == nullptr &&
               panel->inventory.FindStripItem("boat_hook") == nullptr;
    }));
    EXPECT_EQ(panel->inventory.cursorName, "");

    TakeFromStrip("grapple");
    Click(kWater); // the grapple pulls the key out of the water
    EXPECT_EQ(Saved(), "(7)statue 3, key 1");
    ASSERT_TRUE(PlayUntil([&] { return sign->bag.visible && !quay->fades->IsFading(sign); }));
    EXPECT_FALSE(quay->FindObject("water")->bag.visible);
    EXPECT_EQ(Profile().aims[0].state, 2u);

    Click(kSign); // the sign: the keeper's words, in the narrator's cloud, then the move
    ASSERT_TRUE(dialogs->IsActive());
    EXPECT_TRUE(dialogs->SpeakerWindow("narrator")->bag.visible);
    EXPECT_FALSE(dialogs->SpeakerWindow("keeper")->bag.visible);
    PassDialogs();
    ASSERT_TRUE(PlayUntil([&] { return Profile().location == "l02_lighthouse_base"; }));
    ASSERT_TRUE(PlayUntil([&] {
        return !IsLocationLoading() && GetCurrentLocation() != nullptr &&
               GetCurrentLocation()->name == "l02_lighthouse_base" && GetCurrentLocation()->bag.visible;
    }));
    // The quay saved what happened there when it hid, the crate's objects under the crate's name.
    EXPECT_FALSE(StoredVisible("l01_quay.rope"));
    EXPECT_FALSE(StoredVisible("l01_quay.boat_hook"));
    EXPECT_TRUE(StoredVisible("l01_quay.to_lighthouse"));
    EXPECT_FALSE(StoredVisible("l01_quay.l01_crate.carving"));
    EXPECT_EQ(Variable("l01_quay", "carving_taken"), "1");
    EXPECT_EQ(Saved(), "(7)statue 3, key 1");
}

} // namespace
