// The sample game's lighthouse door from its real scene and scenario: the brass lock typed on its keys and the
// knocks counted, with clicks handed to the location's logic as its hit test would.

#include "engine/foundation/app/win32_application.h"
#include "engine/platform/clock.h"
#include "game/scenario/game_logic.h"
#include "game/shell/game_object_types.h"
#include "sample_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SampleLighthouse : public location_test::SampleTest
{
protected:
    SampleLighthouse()
    {
        RegisterLightType(cObjectManager::Instance().factory);
        cWin32Application::Instance();
        platform::SetCounterOverride([this] { return ticks; });
        Profile().location = "l02_lighthouse_base";
        door = OpenLocation("l02_lighthouse_base");
        Frame(0.1F);
        // The state the startup leads to, also where the state command is not in this build.
        door->logic->SelectState("main");
        door->logic->SetResumeCommand(door->logic->GetState(""));
    }
    ~SampleLighthouse() override { platform::SetCounterOverride(nullptr); }

    // One frame in which the left button went down on the object.
    void Click(const std::string& object, double seconds)
    {
        ticks = static_cast<std::int64_t>(seconds * static_cast<double>(platform::CounterFrequency()));
        manager.DispatchInput();
        door->logic->newClick = true;
        door->logic->clickedName = object;
        manager.Update(0.05F);
    }
    std::string& Var(const std::string& name) { return Profile().GetVariable(name); }

    cLocationForm* door = nullptr;
    std::int64_t ticks = 0;
};

TEST_F(SampleLighthouse, TheLockOpensOnThreeOneTwoAndAWrongCodeStartsAgain)
{
    ASSERT_NE(door->logic->GetResumeCommand(), nullptr);
    double t = 1.0;
    for (const char* key : {"k1", "k2", "k2"}) {
        Click(key, t += 2.0);
    }
    EXPECT_EQ(Var("code"), "");
    EXPECT_EQ(Var("wrong_codes"), "1");
    EXPECT_NE(Var("lock_open"), "1");
    for (const char* key : {"k3", "k1"}) {
        Click(key, t += 2.0);
    }
    EXPECT_EQ(Var("code"), "31");
    Click("k2", t += 2.0);
    EXPECT_EQ(Var("lock_open"), "1");
    EXPECT_EQ(Var("code"), "");
    EXPECT_EQ(Var("last_key"), "2");
}

TEST_F(SampleLighthouse, ThreeQuickKnocksOnTheDoorAreCounted)
{
    Click("door", 1.0);
    Click("door", 3.0); // too slow: the count starts again
    Click("door", 3.5);
    EXPECT_EQ(Var("knocks"), "");
    Click("door", 4.0);
    EXPECT_EQ(Var("knocks"), "1");
}

} // namespace
