// Filter: the drops' sub-steps and bounces, their birth places, the drag, and the sample's vessel won by a small
// controller that opens the filter under the drops that should cross and nowhere else.

#include "engine/foundation/math/random.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/text_controller.h"
#include "engine/scene/text_object.h"
#include "game/minigames/mini_game_filter.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

TEST(FilterSubSteps, AFrameIsPlayedInStepsOfAFiftiethAndTheRest)
{
    const struct
    {
        float dt;
        std::vector<float> steps;
    } rows[] = {{0.05F, {0.02F, 0.02F, 0.01F}}, {0.02F, {0.02F}}, {0.01F, {0.01F}}, {0.0F, {}}};
    for (const auto& row : rows) {
        const std::vector<float> steps = FilterSubSteps(row.dt);
        ASSERT_EQ(steps.size(), row.steps.size()) << row.dt;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_NEAR(steps[i], row.steps[i], 1e-6F) << row.dt;
        }
    }
}

// Presses the left button over the filter's gate; the window point it pressed at.
std::pair<int, int> PressOnTheFilter(cMiniGameFilter& game)
{
    const cVector3d gate = game.filter->transform.worldMatrix.GetTranslation();
    const std::pair<int, int> at{static_cast<int>(gate.x), 768 - static_cast<int>(gate.y)};
    platform::input::InjectMouseMotion(at.first, at.second, 0, 0);
    platform::input::InjectMouseButton(0, true);
    return at;
}

class FilterTest : public minigame_test::MiniGameTest
{
protected:
    void SetUp() override
    {
        SeedRandomWith(34);
        filter = StartGame<cMiniGameFilter>("l05_mg_filter");
        ASSERT_NE(filter, nullptr);
        ASSERT_FALSE(filter->broken);
        ASSERT_EQ(filter->drops.size(), 10U);
        ASSERT_EQ(filter->walls.objects.size(), 8U) << "the vessel's four and the filter's four";
    }
    // Drop 0 just touching the vessel's floor (its top edge at y 140), moving along v.
    void OnTheFloor(const cVector3d& v, const cVector3d& lastNormal = cVector3d())
    {
        cMatrix at;
        at.MakeTranslation(512.0F, 148.0F, -2.0F);
        filter->drops[0]->transform.SetLocalMatrix(at);
        filter->velocities[0] = v;
        filter->lastNormals[0] = lastNormal;
    }
    cVector3d Position(std::size_t drop) const { return filter->drops[drop]->transform.localMatrix.GetTranslation(); }
    float FilterFraction() const { return filter->filter->motion->GetTimeIfCurrent("run"); }

    cMiniGameFilter* filter = nullptr;
};

TEST_F(FilterTest, EvenDropsStartInTheUpperChamberAndOddOnesInTheLowerGoingMostlyUpOrDown)
{
    filter->Show();
    for (std::size_t i = 0; i < 10; ++i) {
        const cGameObject* birth = i % 2 == 0 ? filter->birthTop : filter->birthBottom;
        EXPECT_EQ(filter->drops[i]->name, i < 5 ? "water" : "poison");
        const cVector3d v = filter->velocities[i];
        EXPECT_NEAR(v.Length(), 1.0F, 1e-5F);
        EXPECT_GE(std::fabs(v.y), std::cos(0.6283186F) - 1e-5F) << "within 36 degrees of the vertical";
        EXPECT_EQ(filter->drops[i]->transform.localMatrix, birth->transform.localMatrix) << i;
    }
    EXPECT_FLOAT_EQ(FilterFraction(), 0.0F);
}

TEST_F(FilterTest, AHeadOnDropReversesAGrazingOneKeepsItsWayAndTheSameWallReflectsOnce)
{
    const cVector3d up(0.0F, 1.0F, 0.0F);
    OnTheFloor(cVector3d(0.0F, -1.0F, 0.0F));
    filter->StepDrop(0, 0.02F);
    EXPECT_EQ(filter->velocities[0], up) << "straight back";
    EXPECT_EQ(filter->lastNormals[0], up);
    EXPECT_FLOAT_EQ(Position(0).y, 148.0F) << "the step into the wall is taken back";

    const cVector3d away = cVector3d(0.6F, 0.8F, 0.0F);
    OnTheFloor(away);
    filter->StepDrop(0, 0.02F);
    EXPECT_EQ(filter->velocities[0], away) << "moving off the wall already";
    EXPECT_NEAR(Position(0).y, 149.6F, 1e-4F);

    // Still on the wall it bounced off in the last step, and moving into it: no second bounce.
    OnTheFloor(cVector3d(0.0F, -1.0F, 0.0F), up);
    filter->StepDrop(0, 0.02F);
    EXPECT_EQ(filter->velocities[0], cVector3d(0.0F, -1.0F, 0.0F));
    EXPECT_NEAR(Position(0).y, 146.0F, 1e-4F);

    // A slanted drop reflects off the floor as off a mirror.
    OnTheFloor(cVector3d(0.6F, -0.8F, 0.0F));
    filter->StepDrop(0, 0.02F);
    EXPECT_NEAR(filter->velocities[0].x, 0.6F, 1e-5F);
    EXPECT_NEAR(filter->velocities[0].y, 0.8F, 1e-5F);
}

TEST_F(FilterTest, AFrameOfAFifthOfATenthBouncesInItsFirstStepAndMovesBackInTheOtherTwo)
{
    // Every drop but the first far from the walls would move too; only drop 0 is looked at.
    OnTheFloor(cVector3d(0.0F, -1.0F, 0.0F));
    GameFrame(0.05F);
    EXPECT_EQ(filter->velocities[0], cVector3d(0.0F, 1.0F, 0.0F));
    EXPECT_NEAR(Position(0).y, 151.0F, 1e-3F) << "0.02 s taken back, then 0.03 s upwards";
}

TEST_F(FilterTest, TheFilterFollowsTheMouseWhileHeldAndStopsAtTheRelease)
{
    const auto [x, y] = PressOnTheFilter(*filter);
    GameFrame(0.02F);
    EXPECT_TRUE(filter->dragging);
    platform::input::InjectMouseMotion(x, y, 150, 0);
    GameFrame(0.02F);
    EXPECT_NEAR(FilterFraction(), 0.5F, 1e-5F) << "150 of 300 units";
    platform::input::InjectMouseMotion(x, y, 600, 0);
    GameFrame(0.02F);
    EXPECT_FLOAT_EQ(FilterFraction(), 1.0F);
    platform::input::InjectMouseButton(0, false);
    // The button held in the last frame stays latched for one more.
    Run(0.04F);
    EXPECT_FALSE(filter->dragging);
    platform::input::InjectMouseMotion(x, y, -150, 0);
    GameFrame(0.02F);
    EXPECT_FLOAT_EQ(FilterFraction(), 1.0F) << "released over the filter";
}

// The lower plates' face is at y 372, the upper plates' at 396: a drop crosses when it reaches the divider.
constexpr float kDivider = 384.0F;
constexpr float kClosedGap = 250.0F;
constexpr float kSlide = 444.0F;

std::u16string Text(cGameObject& counter)
{
    auto* text = dynamic_cast<cTextObject*>(&counter);
    return text != nullptr ? text->text->text : u"?";
}

struct sCrossing
{
    std::size_t drop;
    float x;
    float time;
};

// Where and when the drop meets the divider, folded off the vessel's sides; none when it moves away from it.
bool Crossing(const cMiniGameFilter& game, std::size_t i, sCrossing& out)
{
    const cVector3d p = game.drops[i]->transform.localMatrix.GetTranslation();
    const cVector3d v = game.velocities[i];
    const bool below = p.y < kDivider;
    if ((below && v.y <= 0.0F) || (!below && v.y >= 0.0F)) {
        return false;
    }
    const float time = (kDivider - p.y) / (100.0F * v.y);
    float x = p.x + v.x * 100.0F * time;
    for (int fold = 0; fold < 4; ++fold) {
        x = x < 310.0F ? 620.0F - x : x > 714.0F ? 1428.0F - x : x;
    }
    out = {i, x, time};
    return true;
}

TEST_F(FilterTest, TheSampleVesselIsWonByOpeningTheFilterOnlyForTheDropsThatShouldCross)
{
    const auto [x, y] = PressOnTheFilter(*filter);
    GameFrame(0.02F);
    ASSERT_TRUE(filter->dragging);
    int frames = 0;
    for (; frames < 6000 && !filter->won; ++frames) {
        std::vector<sCrossing> wanted;
        std::vector<sCrossing> unwanted;
        for (std::size_t i = 0; i < 10; ++i) {
            sCrossing c{};
            if (!Crossing(*filter, i, c)) {
                continue;
            }
            const bool water = i < 5;
            const bool below = Position(i).y < kDivider;
            (water == below ? wanted : unwanted).push_back(c);
        }
        float target = kClosedGap;
        float soonest = 1e9F;
        for (const sCrossing& w : wanted) {
            const bool clash = std::any_of(unwanted.begin(), unwanted.end(), [&](const sCrossing& u) {
                return std::fabs(u.x - w.x) < 70.0F && u.time < w.time + 0.8F;
            });
            if (!clash && w.time < soonest && w.time < 1.5F) {
                soonest = w.time;
                target = w.x;
            }
        }
        // A drop in the gap now would be caught in a plate if the filter jumped away under it.
        const float gap = kClosedGap + kSlide * FilterFraction();
        for (std::size_t i = 0; i < 10; ++i) {
            const cVector3d p = Position(i);
            if (std::fabs(p.y - kDivider) < 36.0F && std::fabs(p.x - gap) < 60.0F) {
                target = gap;
            }
        }
        const float want = std::clamp((target - kClosedGap) / kSlide, 0.0F, 1.0F);
        const int dx = static_cast<int>(std::lround((want - FilterFraction()) * 300.0F));
        platform::input::InjectMouseMotion(x, y, dx, 0);
        GameFrame(0.02F);
    }
    platform::input::InjectMouseButton(0, false);
    ASSERT_TRUE(filter->won) << "after " << frames << " frames: water " << filter->waterCount << ", poison "
                             << filter->poisonCount;
    EXPECT_EQ(Text(*filter->waterTop), u"5");
    EXPECT_EQ(Text(*filter->waterBottom), u"0");
    EXPECT_EQ(Text(*filter->poisonTop), u"0");
    EXPECT_EQ(Text(*filter->poisonBottom), u"5");
    ASSERT_TRUE(RunUntilClosed(*filter, 10.0F));
    EXPECT_EQ(filter->result, "win");
}

// The sample's scene with the filter's slide cut to no length.
class cFilterWithoutItsSlide : public cMiniGameFilter
{
public:
    using cMiniGameFilter::cMiniGameFilter;

protected:
    void Build() override
    {
        cMiniGameFilter::Build();
        filter->motion->SetLength("run", 0.0F);
    }
};

using FilterSceneTest = minigame_test::MiniGameTest;

TEST_F(FilterSceneTest, WithoutItsSlideTheFilterStaysWhereItIsWhenDragged)
{
    CreateMiniGameEffect();
    auto* game = new cFilterWithoutItsSlide(manager.camera);
    Frame(0.0F);
    game->Show();
    GameFrame(0.02F);
    const cMatrix before = game->filter->transform.localMatrix;
    const auto [x, y] = PressOnTheFilter(*game);
    GameFrame(0.02F);
    ASSERT_TRUE(game->dragging);
    platform::input::InjectMouseMotion(x, y, 90, 0);
    GameFrame(0.02F);
    GameFrame(0.02F);
    EXPECT_EQ(game->filter->transform.localMatrix, before);
    const cVector3d at = game->filter->transform.localMatrix.GetTranslation();
    EXPECT_FALSE(std::isnan(at.x));
}

} // namespace
