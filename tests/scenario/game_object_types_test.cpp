// The game's own object types: hover lights, the dial, characters and their sets.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/math/random.h"
#include "engine/graphics/material_controller.h"
#include "engine/graphics/model.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/profile/game_profile.h"
#include "game/scenario/character_object.h"
#include "game/scenario/disc_mover_object.h"
#include "game/scenario/light_object.h"
#include "game/shell/game_object_types.h"
#include "location_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A controller that answers hits as told and records the "light" animation's play and loop calls.
class cProbeController : public cObjectController
{
public:
    explicit cProbeController(cGameObject* object) : cObjectController(object) {}
    bool HitTest(const sRay& /*ray*/) override { return hit; }
    // Nothing here sets playing back to false, so after one Play the probe counts as playing for
    // the rest of the test unless the test changes it.
    void Play(const std::string& animation) override
    {
        plays.push_back(animation);
        playing = true;
    }
    void SetLoop(const std::string& animation, bool on) override
    {
        // Calls for other animations are dropped, so the flag speaks for "light" alone.
        if (animation == "light") {
            loop = on;
        }
    }
    bool IsPlaying() override { return playing; }
    bool hit = true;
    bool playing = false;
    bool loop = false;
    std::vector<std::string> plays;
};

// Returns the new controller so that a test can steer its answers and read its records through the
// object's life.
cProbeController* Probe(cGameObject* object)
{
    auto* probe = new cProbeController(object);
    object->SetController(probe);
    return probe;
}

// The current light is global state, not part of the scene, so it is switched off on both sides of
// each test in addition to clearing the scene.
class LightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene_test::ClearScene();
        SwitchLight(nullptr);
    }
    void TearDown() override
    {
        // Goes first, while the lit objects still exist.
        SwitchLight(nullptr);
        scene_test::ClearScene();
    }
    // A parent under the mouse at depth z carrying a light, which carries a glow whose calls are recorded.
    cLightObject* MakeLight(const std::string& name, float z, cProbeController** glow = nullptr)
    {
        auto* parent = new cGameObject(name + "_parent", &cObjectManager::Instance().root);
        // Kept in the order of the MakeLight calls, so parents[1] belongs to the second light
        // made, whatever order a pass uses.
        parents.push_back(Probe(parent));
        cMatrix at;
        // The fourth row holds the translation, so this places the parent at depth z.
        at._43 = z;
        parent->transform.SetLocalMatrix(at);
        auto* light = new cLightObject(name, parent);
        cProbeController* probe = Probe(new cGameObject(name + "_glow", light));
        if (glow != nullptr) {
            *glow = probe;
        }
        // Comes last, so that the refresh starting at the parent also reaches the light and its
        // glow.
        parent->RefreshTransforms(true, true);
        return light;
    }
    // One input pass over the lights in order, after the location window switched the light off.
    static void Pass(const std::vector<cLightObject*>& order)
    {
        // Lights compete with the one that is current, so without this a winner of the previous
        // pass would still be in the contest.
        SwitchLight(nullptr);
        for (cLightObject* light : order) {
            // A light does not use up the input, which is why each later light in the walk gets
            // its turn too.
            EXPECT_FALSE(light->HandleInput());
        }
    }
    std::vector<cProbeController*> parents;
};

TEST_F(LightTest, TheNearerOfTwoHoveredLightsGlowsAndTiesGoToTheFirst)
{
    cLightObject* far = MakeLight("far", 5.0F);
    cLightObject* near = MakeLight("near", 2.0F);
    // Both orders are tried: depth 2 beats depth 5 whether the nearer light is reached last or
    // first.
    Pass({far, near});
    EXPECT_EQ(GetCurrentLight(), near);
    Pass({near, far});
    EXPECT_EQ(GetCurrentLight(), near);

    cLightObject* twin = MakeLight("twin", 2.0F);
    // Equal depths of 2 leave the decision to the walk, and the light reached first keeps its
    // place.
    Pass({twin, near});
    EXPECT_EQ(GetCurrentLight(), twin);

    parents[1]->hit = false; // the mouse leaves the near light's parent
    Pass({far, near});
    EXPECT_EQ(GetCurrentLight(), far);
}

TEST_F(LightTest, DisabledLightsOrParentsNeverGlowAndACurrentOneGoesOut)
{
    cLightObject* light = MakeLight("l", 1.0F);
    // The light itself stays enabled here; the disabled parent is enough to keep it dark.
    light->Parent()->bag.enabled = false;
    Pass({light});
    EXPECT_EQ(GetCurrentLight(), nullptr);

    light->Parent()->bag.enabled = true;
    Pass({light});
    ASSERT_EQ(GetCurrentLight(), light);
    // The light is current at this point, so HandleInput has to do more than ignore it: it has to
    // put it out.
    light->bag.enabled = false;
    light->HandleInput(); // no pass switched it off first
    EXPECT_EQ(GetCurrentLight(), nullptr);
}

TEST_F(LightTest, SwitchingLoopsTheNewGlowAndEndsTheOld)
{
    cProbeController* first = nullptr;
    cProbeController* second = nullptr;
    cLightObject* a = MakeLight("a", 1.0F, &first);
    cLightObject* b = MakeLight("b", 1.0F, &second);
    // Calls SwitchLight directly, so depth and hits play no part and only the glow's loop and play
    // calls are examined.
    SwitchLight(a);
    EXPECT_TRUE(first->loop);
    EXPECT_EQ(first->plays, std::vector<std::string>{"light"});
    SwitchLight(a); // something plays already: no new start
    EXPECT_EQ(first->plays.size(), 1U);
    SwitchLight(b);
    EXPECT_FALSE(first->loop);
    EXPECT_TRUE(second->loop);
}

TEST_F(LightTest, ADestroyedCurrentLightLeavesNoCurrentLight)
{
    cLightObject* light = MakeLight("gone", 1.0F);
    Pass({light});
    ASSERT_EQ(GetCurrentLight(), light);
    // Deleting the parent takes the light and its glow along. The light has to withdraw itself
    // from the global on the way, or the pointer would outlive it.
    delete light->Parent();
    EXPECT_EQ(GetCurrentLight(), nullptr);
    SwitchLight(nullptr); // must not touch the deleted light
}

// A motion resource whose "move" clip lasts two seconds, and a saved game for the variable.
class DiscMoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cObjectManager::Instance();
        RegisterMotionResource();
        // The disc finds the motion by its resource name, so the fixture keeps this resource alive
        // for the whole test.
        motion = std::make_unique<scene_test::cTempResource>("motion", "dial_motion", MotionBytes());
        profile.SetName(u"disc mover test");
        // The disc writes its variable to the active profile; activating this one lets Variable
        // read the result from the fixture.
        profile.Activate();
        profile.location = "dial_room";
    }
    std::unique_ptr<cDiscMoverObject> MakeDisc(const std::string& target1)
    {
        auto disc = std::make_unique<cDiscMoverObject>("dial", nullptr);
        // A target is a pair of clip times, start and end. "0.5 1.0" covers the second quarter of
        // the two-second clip.
        disc->bag.SetProperty("target1", target1);
        disc->bag.SetProperty("var", "dial_ok");
        disc->motion->SetMotion("dial_motion");
        sSceneClip clip;
        clip.name = "move";
        clip.last = 2.0F;
        clip.length = 2.0F;
        disc->motion->GetPlayer()->AddClips({clip});
        // Playing makes "move" the current clip and stopping holds it still. SetTimeIfCurrent and
        // GetTimeIfCurrent work on the current clip, so without this the tests could not place the
        // disc.
        disc->motion->Play("move");
        disc->motion->Stop();
        return disc;
    }
    static std::vector<std::uint8_t> MotionBytes()
    {
        sMotionData data;
        data.times = {0.0F, 2.0F};
        // Both keys have the same position, because only the time within the clip matters to these
        // tests.
        data.positions = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        cMemoryStream stream;
        // EXPECT is used because a gtest ASSERT can stand only in a function that returns void.
        EXPECT_TRUE(WriteMotionData(stream, data));
        return scene_test::StreamBytes(stream);
    }
    std::string Variable() { return profile.GetVariable("dial_ok"); }

    std::unique_ptr<scene_test::cTempResource> motion;
    cGameProfile profile;
};

TEST_F(DiscMoverTest, TheVariableTellsWhetherTheMoveClipStoppedInsideATarget)
{
    auto disc = MakeDisc("0.5 1.0");
    struct sCase
    {
        float time;
        const char* text;
    };
    // 0.7 lies inside 0.5 to 1.0, 1.2 above it and 0.4 below; 0.5 shows that the start of the
    // range belongs to it.
    for (const sCase& c : {sCase{0.7F, "1"}, sCase{1.2F, "0"}, sCase{0.5F, "1"}, sCase{0.4F, "0"}}) {
        disc->motion->SetTimeIfCurrent("move", c.time);
        disc->UpdateVariable();
        EXPECT_EQ(Variable(), c.text) << c.time;
    }
    // The time 1.2 gave "0" a moment ago. With a second range from 1.1 to 1.3 it gives "1", so one
    // matching range is enough.
    disc->bag.SetProperty("target2", "1.1 1.3");
    disc->motion->SetTimeIfCurrent("move", 1.2F);
    disc->UpdateVariable();
    EXPECT_EQ(Variable(), "1");

    auto untouched = MakeDisc("-1 -1"); // the default: no range ever matches
    untouched->motion->SetTimeIfCurrent("move", 0.0F);
    untouched->UpdateVariable();
    EXPECT_EQ(Variable(), "0");
}

TEST_F(DiscMoverTest, AHiddenDiscRewritesItsVariableEveryFrame)
{
    auto disc = MakeDisc("0.5 1.0");
    disc->motion->SetTimeIfCurrent("move", 0.7F);
    disc->bag.effectiveVisible = false;
    // GetVariable returns a reference, so a text can be planted through it. It is neither "0" nor
    // "1", which makes it plain whether the disc wrote over it.
    profile.GetVariable("dial_ok") = "scenario";
    disc->Update(0.0F);
    EXPECT_EQ(Variable(), "1");
    disc->bag.effectiveVisible = true;
    profile.GetVariable("dial_ok") = "scenario";
    disc->Update(0.0F);
    EXPECT_EQ(Variable(), "scenario");
}

TEST_F(DiscMoverTest, AQuarterTurnAddsPiBeforeWrappingAndMovesTheClip)
{
    auto disc = MakeDisc("0.5 1.0");
    // A box centred on the origin puts the drag points, 10 along x and 10 along y, a quarter turn
    // apart.
    disc->transform.SetLocalBox(cAxisAlignedBox::FromPoints(cVector3d(-1, -1, 0), cVector3d(1, 1, 0)));
    // Writes straight into the shared mouse state. Down in both the current and the previous half
    // means a button that is held, not one just pressed.
    auto& mouse = const_cast<sInputState&>(cInputManager::Instance().Mouse());
    mouse.current[MOUSE_LEFT] = 1;
    mouse.previous[MOUSE_LEFT] = 1;
    cObjectManager& manager = cObjectManager::Instance();
    struct sCase
    {
        cVector3d from, to;
        float fraction;
    };
    const float pi = 3.14159265F;
    // The expected fractions are -pi and pi wrapped into 0 to 1: about 0.858 one way and 0.142 the
    // other. On the two-second clip that is about 1.717 s and 0.283 s.
    for (const sCase& c :
         {sCase{{10, 0, 0}, {0, 10, 0}, 1.0F - (pi - 3.0F)}, sCase{{0, 10, 0}, {10, 0, 0}, pi - 3.0F}}) {
        // Each case starts again from zero in the middle of a drag, so the result of the first
        // turn does not add to the second.
        disc->turnFraction = 0.0F;
        disc->dragging = true;
        disc->lastDragPoint = c.from;
        manager.mouseRay.origin = c.to;
        EXPECT_FALSE(disc->HandleInput());
        EXPECT_NEAR(disc->turnFraction, c.fraction, 1e-4);
        EXPECT_NEAR(disc->motion->GetTimeIfCurrent("move"), 2.0F * c.fraction, 1e-3);
        // The end point becomes the start of the next step, so each frame turns the disc only by
        // the newest movement.
        EXPECT_EQ(disc->lastDragPoint, c.to);
    }
    mouse.current[MOUSE_LEFT] = 0; // letting go writes the variable
    disc->HandleInput();
    EXPECT_FALSE(disc->dragging);
    // The last case left the clip at about 0.283 s, outside the target of 0.5 to 1.0.
    EXPECT_EQ(Variable(), "0");
    // The mouse state outlives the test, so it is put back to its default here.
    mouse = sInputState();
}

class CharacterSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene_test::ClearScene();
        window = new cGameObject("location", &cObjectManager::Instance().root);
        // The set is created under this window, so it has to be filled in before the first Join.
        table.window = window;
    }
    void TearDown() override { scene_test::ClearScene(); }
    // The first call creates the set "crowd" in the table and later calls find it there, so
    // members join in the order of the calls.
    cCharacterObject* Join(const std::string& name, int prob)
    {
        auto* character = new cCharacterObject(name, window);
        character->bag.SetProperty("prob", std::to_string(prob));
        GetOrCreateCharacterSet("crowd", table, character);
        return character;
    }
    // Which member is shown, by index, or -1.
    int Shown(const cCharacterSetObject& set) const
    {
        // Reports the lowest index if more than one member is visible.
        for (std::size_t i = 0; i < set.Members().size(); ++i) {
            if (set.Members()[i]->bag.visible) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    cGameObject* window = nullptr;
    sCharacterSetTable table;
};

TEST_F(CharacterSetTest, MembersJoinOneSetUnderTheWindowHiddenAndInOrder)
{
    cCharacterObject* a = Join("a", 1);
    cCharacterObject* b = Join("b", 3);
    ASSERT_EQ(table.sets.size(), 1U);
    cCharacterSetObject* set = table.sets["crowd"];
    EXPECT_EQ(set->Parent(), window);
    EXPECT_EQ(set->Members(), (std::vector<cCharacterObject*>{a, b}));
    // Joining moves the character from the window to the set, which becomes its parent.
    EXPECT_EQ(a->Parent(), set);
    EXPECT_FALSE(a->bag.visible);
    EXPECT_FALSE(b->bag.visible);

    // Outside any location window the property changes nothing.
    auto* loner = new cCharacterObject("loner", window);
    // Setting the property by itself, with no location window around, must neither move nor hide
    // the character.
    loner->bag.SetProperty("set", "crowd");
    EXPECT_EQ(loner->Parent(), window);
    EXPECT_TRUE(loner->bag.visible);
}

// The test replays the set's random draws: the same seed is used twice, first by the set and then
// by a loop that follows the expected rule, and both must give the same 40 choices.
TEST_F(CharacterSetTest, EachChoiceDrawsPerMemberUntilOneWeighsAtLeastTheDraw)
{
    Join("light_one", 1);
    Join("heavy_one", 3);
    cCharacterSetObject& set = *table.sets["crowd"];
    constexpr std::uint32_t kSeed = 1234;
    // Nothing plays on these members, so every update chooses again.
    std::vector<int> shown;
    SeedRandomWith(kSeed);
    for (int i = 0; i < 40; ++i) {
        set.Update(0.0F);
        shown.push_back(Shown(set));
    }
    SeedRandomWith(kSeed);
    std::vector<int> expected;
    // Weights 1 and 3 add up to 4, hence the draw modulo 4. The first member passes on 0 or 1,
    // about half the time, and not the quarter that its weight alone might suggest.
    for (int i = 0; i < 40; ++i) {
        // The first is taken on a draw (0..3) of at most 1; the second's own draw never passes 3.
        if (Random() % 4 <= 1) {
            expected.push_back(0);
        } else {
            // The value is thrown away but the draw has to be made, or the two random sequences
            // would drift apart from here on.
            Random();
            expected.push_back(1);
        }
    }
    EXPECT_EQ(shown, expected);
    // Both members have to turn up, otherwise the seed would leave one branch of the rule
    // untested.
    EXPECT_NE(std::count(shown.begin(), shown.end(), 0), 0);
    EXPECT_NE(std::count(shown.begin(), shown.end(), 1), 0);
}

} // namespace

namespace {

class InLocationTest : public location_test::LocationTest
{};

TEST_F(InLocationTest, CharactersOfALocationSceneJoinTheirSetUnderTheWindowAndOneShows)
{
    // The type is registered before the location opens, so that the <character> elements of the
    // scene can become objects.
    RegisterCharacterType(cObjectManager::Instance().factory);
    AddScenes(R"(<resource name="square" type="scene_resource">
      <character name="baker" set="crowd" prob="1"/><character name="smith" set="crowd" prob="3"/>
      <character name="loner"/></resource>)");
    AddScenario("square", "<scenario><state name=\"startup\"/></scenario>");
    cLocationForm* square = OpenLocation("square");
    // A frame gives the set its first update, in which it chooses a member to show.
    Frame();
    cGameObject* crowd = square->hierarchy->FindChild("crowd");
    ASSERT_NE(crowd, nullptr);
    EXPECT_STREQ(crowd->GetTypeName(), "character_set");
    ASSERT_EQ(square->characterSets.sets.size(), 1U);
    const auto& members = square->characterSets.sets["crowd"]->Members();
    ASSERT_EQ(members.size(), 2U);
    EXPECT_EQ(members[0]->name, "baker");
    EXPECT_TRUE(crowd->bag.visible); // the logic leaves the set alone
    // The draw is not seeded here, so the check is that exactly one is visible and not which one.
    EXPECT_EQ(static_cast<int>(members[0]->bag.visible) + static_cast<int>(members[1]->bag.visible), 1);
    // Without a set the character keeps the window as its parent.
    EXPECT_EQ(square->hierarchy->FindChild("loner")->Parent(), square);
}

} // namespace

namespace {

TEST_F(InLocationTest, TheLocationSwitchesTheLightOffEachPassSoALightNoLongerReachedGoesOut)
{
    RegisterLightType(cObjectManager::Instance().factory);
    AddScenes(R"(<resource name="cellar" type="scene_resource">
      <object name="lamp" tooltip="true"><light name="glow"/></object></resource>)");
    AddScenario("cellar", "<scenario><state name=\"startup\"/></scenario>");
    cLocationForm* cellar = OpenLocation("cellar");
    cGameObject* lamp = cellar->hierarchy->FindChild("lamp");
    // The probe reports a hit at any mouse position, so the lamp counts as hovered whenever the
    // input walk reaches it.
    Probe(lamp);
    // Opening takes some time before the location works; three steps of 0.1 s are the limit, and
    // the check below catches a location that is still not ready.
    for (int i = 0; i < 3 && !cellar->IsWorking(); ++i) {
        Frame(0.1F);
    }
    ASSERT_TRUE(cellar->IsWorking());
    Frame();
    EXPECT_EQ(GetCurrentLight(), lamp->hierarchy->FindChild("glow"));
    lamp->bag.enabled = false; // the input walk no longer reaches the light
    Frame();
    EXPECT_EQ(GetCurrentLight(), nullptr);
    lamp->bag.enabled = true;
    Frame();
    EXPECT_NE(GetCurrentLight(), nullptr);
    // Destroys the light while it is current, this time through the whole scene and not by
    // deleting its parent.
    scene_test::ClearScene();
    EXPECT_EQ(GetCurrentLight(), nullptr);
}

} // namespace
