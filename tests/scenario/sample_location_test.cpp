// The sample game's first location from its real data: its objects classified, and a click on a clickable object
// showing that object's description as the tooltip.

#include "engine/scene/object_manager.h"
#include "game/scenario/game_logic.h"
#include "sample_fixture.h"

#include <gtest/gtest.h>

namespace {

using SampleLocation = location_test::SampleTest;

TEST_F(SampleLocation, AClickOnTheRopeShowsItsDescription)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    ASSERT_NE(quay->logic, nullptr);
    std::vector<std::string> clickable;
    for (cGameObject* object : quay->logic->ClickableObjects()) {
        clickable.push_back(object->name);
    }
    // The logic's sparkle emitter is a child of the window as well; it is clickable and hidden.
    EXPECT_EQ(clickable, (std::vector<std::string>{"crate", "rope", "boat_hook", "water", "carving_1", "carving_2",
                                                   "to_lighthouse", "to_arcade", "to_net_stall", "emitter"}));
    for (int i = 0; i < 3; ++i) {
        GameFrame(0.02F);
    }
    ASSERT_EQ(quay->state, cWindow::kWorking);
    PassQuayOpening(quay);
    ASSERT_EQ(quay->logic->GetStateName(), "main");
    // The rope's picture covers x 320..416 and y 140..236 of the world, which counts y up from the bottom.
    platform::input::InjectMouseMotion(368, 768 - 188, 1, 1);
    GameFrame(0.02F);
    platform::input::InjectMouseButton(MOUSE_LEFT, true);
    GameFrame(0.02F);
    EXPECT_EQ(panel->tooltip.text.text, u"A coil of tarred rope");
    EXPECT_EQ(quay->logic->lastClickedName, "rope");
    platform::input::InjectMouseButton(MOUSE_LEFT, false);
    GameFrame(0.02F);
    EXPECT_EQ(Profile().location, "l01_quay");
}

// The sparkle shown over a hovered object stands at the world point under the mouse, the point the disc mover
// drags by, not at the mouse's screen pixels.
TEST_F(SampleLocation, TheSparkleStandsAtTheWorldPointUnderTheMouse)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    cGameObject* sparkle = quay->logic->GetSparkle();
    ASSERT_NE(sparkle, nullptr);
    for (int i = 0; i < 3; ++i) {
        GameFrame(0.02F);
    }
    PassQuayOpening(quay);
    sparkle->SetVisible(true);
    platform::input::InjectMouseMotion(368, 768 - 188, 1, 1);
    GameFrame(0.02F);
    const cVector3d at = sparkle->transform.worldMatrix.GetTranslation();
    const cVector3d world = MouseWorldPoint();
    EXPECT_FLOAT_EQ(at.x, world.x);
    EXPECT_FLOAT_EQ(at.y, world.y);
    EXPECT_FLOAT_EQ(at.z, world.z);
    // The camera counts y up from the bottom of the screen, the mouse down from its top.
    EXPECT_NEAR(at.x, 368.0F, 1.0F);
    EXPECT_NEAR(at.y, 188.0F, 1.0F);
}

} // namespace
