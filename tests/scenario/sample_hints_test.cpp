// The sample game's quay played the way its hints lead, by clicks: the hint button is pressed whenever it is full,
// each hint points at the next step, a spent hint fills again in 30 s, the crate's and the exit's hints leave the
// charge full, and the saved game ends with both aims complete.

#include "engine/sound/sound_player.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "sample_fixture.h"
#include "sample_quay_hints.h"

#include <gtest/gtest.h>

namespace {
namespace in = platform::input;
using namespace sample_quay;

class SampleHints : public location_test::SampleTest
{
protected:
    static constexpr float kStep = 0.05F;

    ~SampleHints() override
    {
        PlayUntil([] { return !IsLocationLoading(); });
    }
    // Without a running sound device a sound never ends by itself, and a fade waiting for one would wait for
    // ever: each frame's sounds are cut at its end.
    void GameFrame()
    {
        SampleTest::GameFrame(kStep);
        cSoundPlayer::Instance().Clear();
        clock += kStep;
    }
    // Frames until the condition holds, at most the given seconds of the fake clock; whether it came to hold.
    bool PlayUntil(const std::function<bool()>& condition, double seconds = 120.0)
    {
        const double start = clock;
        while (!condition()) {
            if (clock - start >= seconds) {
                return false;
            }
            GameFrame();
        }
        return true;
    }
    // Moved there, pressed in one frame and let go in the next. A button held through one frame's read is still
    // latched in the next; the frame after sees it let go, and a button's click comes with that.
    void Click(sPoint at)
    {
        in::InjectMouseMotion(at.x, 768 - at.y, 1, 1);
        GameFrame();
        for (const bool down : {true, false}) {
            in::InjectMouseButton(MOUSE_LEFT, down);
            ASSERT_TRUE(qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); }));
            GameFrame();
        }
        GameFrame();
    }
    // The location, or its open sub-location, at rest.
    cLocationForm* Ready(cLocationForm* quay)
    {
        cLocationForm* open = quay->node->open;
        cLocationForm* form = open != nullptr ? open : quay;
        const bool rest = form->state == cWindow::kWorking && !form->fades->IsBusy() && !panel->mover.IsBusy() &&
                          !panel->inventory.IsFlying();
        return rest ? form : nullptr;
    }
    // The fake clock: the seconds of all frames so far.
    double clock = 0.0;
};

TEST_F(SampleHints, TheQuayIsPlayedTheWayItsHintsLead)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    PassQuayOpening(quay);
    ASSERT_TRUE(PlayUntil([&] { return quay->state == cWindow::kWorking && panel->bag.visible; }));
    EXPECT_FLOAT_EQ(Profile().hintCharge, 1.0F) << "a new game starts charged";
    EXPECT_EQ(panel->aims.VisibleRows(), 5) << "the journal's text rows inside its note";
    EXPECT_EQ(panel->aims.Rows().size(), 2u) << "both aims of the quay show";
    double spentAt = -1.0;
    for (const sHintedStep& hinted : kHintedQuay) {
        const sStep& step = hinted.step;
        SCOPED_TRACE(hinted.target != nullptr ? hinted.target : step.object);
        cLocationForm* form = nullptr;
        ASSERT_TRUE(PlayUntil([&] { return (form = Ready(quay)) != nullptr; }));
        if (hinted.target != nullptr) {
            PlayUntil([&] { return Profile().hintCharge >= 1.0F; }, 60.0);
            if (spentAt >= 0.0) {
                // The charge moves in the update of the frame that spends it.
                EXPECT_NEAR(clock - spentAt, 30.0 - kStep, 1.5 * kStep) << "a spent hint fills again in 30 s";
            }
            for (int i = 0; i < 5; ++i) {
                GameFrame(); // the full buttons are enabled in the next update
            }
            cGameObject* target = form->FindObject(hinted.target);
            ASSERT_NE(target, nullptr);
            const cVector3d at = target->transform.worldMatrix.GetTranslation();
            Click(HintButtonPoint(*panel));
            EXPECT_TRUE(ShowsHint(*panel, at, hinted.exit, hinted.item));
            EXPECT_EQ(Profile().hintCharge < 1.0F, hinted.spends);
            spentAt = hinted.spends ? clock : -1.0;
        }
        if (step.take != nullptr) {
            sPoint at;
            ASSERT_TRUE(PlayUntil([&] { return SettledStripItem(panel->inventory, step.take, at); }));
            Click(at);
            ASSERT_EQ(panel->inventory.cursorName, step.take);
        } else if (*step.object != '\0') {
            Click(step.at);
        }
        ASSERT_TRUE(PlayUntil([&] {
            cLocationForm* open = quay->node->open;
            const bool openRight = *step.sublocation == '\0' ? open == nullptr || !open->bag.visible
                                                             : open != nullptr && open->name == step.sublocation;
            return openRight && SavedInventory(Profile()) == step.saved;
        })) << SavedInventory(Profile());
    }
    EXPECT_TRUE(panel->aims.Rows().empty()) << "completed aims leave the journal";
    ASSERT_EQ(Profile().aims.size(), 2u);
    EXPECT_EQ(Profile().aims[0].name, "find_key");
    EXPECT_EQ(Profile().aims[0].state, 2u);
    EXPECT_EQ(Profile().aims[1].name, "find_gulls");
    EXPECT_EQ(Profile().aims[1].state, 2u);
}

} // namespace
