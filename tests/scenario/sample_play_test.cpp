// The sample game's quay played through by clicks: the rope untied and taken (which frees the crate), the crate opened,
// the key taken there (the crate closes by itself), the way to the lighthouse shown, and the move there.

#include "game/scenario/fade_list.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "sample_fixture.h"

#include <gtest/gtest.h>

namespace {
namespace in = platform::input;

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
    bool Held(const std::string& item) const
    {
        const auto& inventory = GetCurrentGameProfile()->inventory;
        return std::any_of(inventory.begin(), inventory.end(),
                           [&](const sInventoryEntry& e) { return e.name == item; });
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

TEST_F(SamplePlay, TheQuayIsPlayedFromTheRopeToTheMoveToTheLighthouse)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    ASSERT_TRUE(PlayUntil([&] { return quay->state == cWindow::kWorking; }));
    cGameObject* sign = quay->FindObject("to_lighthouse");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->bag.visible) << "the way on shows once the key is found";
    EXPECT_FALSE(quay->FindObject("crate")->bag.enabled) << "the rope lashes the crate shut";
    ASSERT_EQ(Profile().aims.size(), 1u);
    EXPECT_EQ(Profile().aims[0].text, u"Find the key to the lighthouse");
    // The quay saved itself when it showed.
    EXPECT_TRUE(StoredVisible("l01_quay.rope"));
    EXPECT_FALSE(StoredVisible("l01_quay.to_lighthouse"));
    EXPECT_FALSE(StoredEnabled("l01_quay.crate"));
    EXPECT_TRUE(GetCurrentGameProfile()->inventory.empty());
    EXPECT_EQ(Variable("l01_quay", "rope_untied"), "");

    Click(380, 154); // the crate, still lashed: nothing opens
    EXPECT_EQ(quay->node->open, nullptr);

    Click(668, 168); // the rope: the knots count as untied at once
    EXPECT_TRUE(Held("rope"));
    EXPECT_EQ(Variable("l01_quay", "rope_untied"), "1");
    ASSERT_TRUE(PlayUntil([&] { return !quay->FindObject("rope")->bag.visible; }));
    EXPECT_TRUE(quay->FindObject("crate")->bag.enabled);

    Click(380, 154); // the crate
    cLocationForm* crate = quay->node->GetOrCreateSublocation("l01_crate");
    EXPECT_EQ(quay->node->open, crate);
    ASSERT_TRUE(PlayUntil([&] { return crate->state == cWindow::kWorking; }));
    EXPECT_TRUE(crate->FindObject("inside")->bag.visible) << "the crate's inside is its background";
    // The quay's record is still the one it saved when it showed: the crate is covering it, not hiding it.
    EXPECT_TRUE(StoredVisible("l01_quay.crate"));
    EXPECT_FALSE(StoredEnabled("l01_quay.crate"));
    EXPECT_TRUE(StoredVisible("l01_quay.rope"));
    EXPECT_EQ(Variable("l01_quay", "key_taken"), "");

    Click(508, 354); // the key, inside the crate
    EXPECT_TRUE(Held("key"));
    EXPECT_TRUE(Held("rope"));
    // The key fades out, then the crate closes by itself and the quay shows the way on.
    ASSERT_TRUE(PlayUntil([&] { return !crate->bag.visible; }));
    ASSERT_TRUE(PlayUntil([&] { return sign->bag.visible && !quay->fades->IsFading(sign); }));
    EXPECT_FALSE(quay->FindObject("crate")->bag.enabled);
    EXPECT_EQ(Profile().aims[0].state, 2u);
    // A sub-location's variables belong to the location the player is in.
    EXPECT_EQ(Variable("l01_quay", "key_taken"), "1");

    Click(924, 284); // the sign
    EXPECT_EQ(Profile().location, "l02_lighthouse_base");
    // The lighthouse is built on the starter's thread and shown once attached.
    ASSERT_TRUE(PlayUntil([&] {
        return !IsLocationLoading() && GetCurrentLocation() != nullptr &&
               GetCurrentLocation()->name == "l02_lighthouse_base" && GetCurrentLocation()->bag.visible;
    }));
    // The quay saved what happened there when it hid.
    EXPECT_FALSE(StoredVisible("l01_quay.rope"));
    EXPECT_TRUE(StoredVisible("l01_quay.to_lighthouse"));
    EXPECT_FALSE(StoredEnabled("l01_quay.crate"));
    // The crate's objects are kept in the quay's record, under the crate's name.
    EXPECT_FALSE(StoredVisible("l01_quay.l01_crate.key"));
    EXPECT_EQ(Variable("l01_quay", "rope_untied"), "1");
    EXPECT_EQ(Variable("l01_quay", "key_taken"), "1");
    EXPECT_TRUE(Held("rope"));
    EXPECT_TRUE(Held("key"));
}

} // namespace
