// What the panel and the mini-games ask of the location logic, answered through the installed services.

#include "engine/scene/window.h"
#include "game/panel/logic_services.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_node.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ScenarioServices = location_test::LocationTest;

// Opens a hall with a closet inside it and calls the logic services with windows from both, and
// with one that belongs to neither. Each call should reach only the location it is given, so the
// tests compare hall and closet after every step.
const char* const kScenes = R"(
<resource name="hall" type="scene_resource"><object name="lamp"/><object name="door"/></resource>
<resource name="closet" type="scene_resource"><object name="shelf"/></resource>
)";

TEST_F(ScenarioServices, TheServicesFindTheInnermostLocationAndActOnItsLogic)
{
    AddScenes(kScenes);
    cLogicServices& services = LogicServices();
    // Before a location is opened both lookups answer null.
    EXPECT_EQ(services.CurrentLocation(), nullptr);
    EXPECT_EQ(services.FindLocationForm(nullptr), nullptr);

    cLocationForm* hall = OpenLocation("hall");
    cLocationForm* closet = hall->node->GetOrCreateSublocation("closet");
    closet->Show();
    cGameObject* lamp = hall->hierarchy->FindChild("lamp");
    cGameObject* shelf = closet->hierarchy->FindChild("shelf");
    // Has no parent, so a search upwards from it meets no location.
    cWindow outside("outside", nullptr, false);
    EXPECT_EQ(services.CurrentLocation(), hall);
    EXPECT_EQ(services.FindLocationForm(lamp), hall);
    EXPECT_EQ(services.FindLocationForm(shelf), closet);
    EXPECT_EQ(services.FindLocationForm(&outside), nullptr);

    // Both logics get a clicked object, so that clearing the closet's can be seen to leave the
    // hall's alone.
    closet->logic->clickedObject = shelf;
    hall->logic->clickedObject = lamp;
    services.ClearClickedObject(closet);
    EXPECT_EQ(closet->logic->clickedObject, nullptr);
    EXPECT_EQ(hall->logic->clickedObject, lamp);

    std::string eventName = "on_back";
    std::uint8_t fired = 0;
    // The logic is handed the addresses of both locals and sets the flag through one of them, so
    // they must stay alive while events are raised.
    hall->logic->AddEventCommand(nullptr, &eventName, &fired);
    // The closet has no such event registered, and raising it there does not pass on to the hall.
    services.RaiseEvent(closet, "on_back");
    EXPECT_EQ(fired, 0);
    services.RaiseEvent(hall, "on_back");
    EXPECT_EQ(fired, 1);

    services.StartFade(hall, lamp, false, -1.0F);
    EXPECT_TRUE(hall->IsFading(lamp));
    EXPECT_FALSE(closet->IsFading(shelf));

    // Anything that is not a location window is no location: nothing happens.
    services.ClearClickedObject(&outside);
    services.RaiseEvent(&outside, "on_back");
    services.StartFade(&outside, lamp, false, 0.5F);
    EXPECT_FALSE(services.IsLocationInputAllowed(&outside));
    EXPECT_EQ(hall->logic->clickedObject, lamp);
}

} // namespace
