// The window every mini-game runs in, on the wires' sample scene without the wires' own rules: the outside click,
// the skip bar, the close button, the sound table, the cheat key, a dialog's pause and the victory's timing.

#include "engine/foundation/app/input_manager.h"
#include "engine/platform/window.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/text_controller.h"
#include "engine/scene/text_object.h"
#include "engine/sound/direct_sound.h"
#include "engine/sound/sound_manager.h"
#include "game/profile/profile.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using minigame_test::MiniGameTest;

// Runs the shared mini-game window on a real scene and checks when it closes, what result it
// leaves and when it takes input. Begin builds a plain cMiniGame, lets the test alter it, places
// it and calls Show; the test then steps time frame by frame, injects mouse or key events and
// reads the game's public fields. The panel, the dialog manager and the singletons outlive a
// single game, so changes such as a moved button or cheat mode are undone. Game time is counted
// from Show, so an extra timed frame in a helper shifts the moments under test.
constexpr int kScanF3 = 0x3D;

// An animation clip of a set length, current once played: a skip bar drawn by a model's animation.
class cClipController : public cObjectController
{
public:
    cClipController(cGameObject* object, std::string clipName, float clipLength)
        : cObjectController(object), m_clip(std::move(clipName)), m_length(clipLength)
    {}
    void Play(const std::string& animation) override { m_current = animation; }
    bool IsCurrent(const std::string& animation) override { return animation == m_current; }
    const std::string& GetCurrentName() override { return m_current; }
    // The length is 0 until Play has been called with the clip's own name, so code that measures
    // the clip has to start it first. For "fill" and 30 it gives 0, then 30 after Play("fill"),
    // then 0 again once another name is played.
    float GetLength() override { return m_current == m_clip ? m_length : 0.0F; }

private:
    std::string m_clip;
    float m_length;
    std::string m_current;
};

// A point in world units with y up, as MoveTo and Click take it; the raw input calls need 768 - y
// instead.
struct sPoint
{
    int x;
    int y;
};

class MiniGameWindowTest : public MiniGameTest
{
protected:
    // The base window on the wires' scene, built, prepared by `before`, placed as the `game` command places it and
    // started; no frame has run yet.
    cMiniGame* Begin(const std::function<void(cMiniGame&)>& before = {})
    {
        // A game runs over a location, whose show brings the panel with it.
        if (!panel->bag.visible) {
            panel->Show();
        }
        CreateMiniGameEffect();
        // Made directly and not through the factory, so the rules of a particular game take no
        // part; the keyword picks the scene.
        auto* game = new cMiniGame("l05_mg_wires", manager.camera);
        game->EnsureBuilt();
        if (before) {
            // Runs once the hierarchy exists but ahead of the start, so a clip added or deleted
            // here counts when the length of the skip bar is taken.
            before(*game);
        }
        cMatrix placed;
        placed.MakeTranslation(0.0F, 0.0F, -500.0F);
        game->transform.SetWorldMatrix(placed);
        Frame(0.0F);
        game->Show();
        return game;
    }
    // The middle of an object's world box, in the points the fixture clicks.
    static sPoint Middle(cGameObject& object)
    {
        const cAxisAlignedBox box = object.transform.GetWorldBounds();
        // The casts drop the fraction, so the point can lie up to one unit below the true middle
        // on either axis: a box from 330 to 375 gives 352, not 352.5.
        return {static_cast<int>((box.min.x + box.max.x) / 2.0F), static_cast<int>((box.min.y + box.max.y) / 2.0F)};
    }
    // A press at the point in the frame that ends `seconds` after the start.
    void PressAt(sPoint at, float seconds)
    {
        // The motion gets a frame of no length, so moving the mouse uses up no time. For 0.39 the
        // next frame takes 0.37 s and the pressed one 0.02 s, which puts the press exactly at the
        // time asked for. `seconds` must be at least 0.02, or the middle frame would be negative.
        platform::input::InjectMouseMotion(at.x, 768 - at.y, 1, 1);
        GameFrame(0.0F);
        GameFrame(seconds - 0.02F);
        platform::input::InjectMouseButton(0, true);
        GameFrame(0.02F);
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.0F);
    }
    // A button fires on the release, which the input sees a frame after the fixture's click.
    void ClickButton(int x, int y)
    {
        // Click runs three frames of 0.02 s, so with the extra one a button click costs 0.08 s of
        // game time.
        Click(x, y);
        GameFrame(0.02F);
    }
    // The dialog manager was asked for the harbour's "hello", started or kept for its window's show.
    bool DialogAsked() const
    {
        // Only the latest started dialog is looked at, and the list is tested for being empty
        // first because back() on an empty container is undefined.
        return dialogs->pendingDialog == "hello" ||
               (!dialogs->started.empty() && dialogs->started.back().second == "hello");
    }
    // A real dialog of the sample's strings, running on the shown manager, and its end by the skip.
    void HoldDialog()
    {
        dialogs->Show();
        dialogs->StartDialog("special", "wrong1");
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(dialogs->IsActive());
    }
    void EndDialog()
    {
        // The skip does not have to end the dialog at once, so the manager is stepped up to 100
        // times, 10 s at most. Only the manager is updated, so the game sees no frame here and a
        // test can watch its first frame after the dialog.
        dialogs->OnSkip(nullptr);
        for (int i = 0; i < 100 && dialogs->IsActive(); ++i) {
            dialogs->Update(0.1F);
        }
        ASSERT_FALSE(dialogs->IsActive());
    }
    void Press(int scanCode)
    {
        // The key is down for one whole frame and up for the next, so a press can be followed by
        // another of the same key.
        platform::input::InjectKey(scanCode, true);
        GameFrame(0.02F);
        platform::input::InjectKey(scanCode, false);
        GameFrame(0.02F);
    }
};

// Left of the frame, above the panel's strip.
constexpr sPoint kOutside{30, 450};

TEST_F(MiniGameWindowTest, AClickOutsideClosesOnlyAfterTheGuardOffThePanelAndTheHintButtonsBeforeAWinWithTheFlag)
{
    const struct
    {
        const char* what;
        float after;
        std::function<sPoint(cMiniGame&)> where;
        // Applied after the start, unlike the parameter of the same name in Begin, which comes
        // before it. An empty function means no change.
        std::function<void(cMiniGame&)> before;
        bool closes;
    } rows[] = {
        {"within the guard", 0.39F, [](cMiniGame&) { return kOutside; }, {}, false},
        {"after the guard", 0.41F, [](cMiniGame&) { return kOutside; }, {}, true},
        {"inside the game", 1.0F, [](cMiniGame& game) { return Middle(*game.border); }, {}, false},
        {"on the panel",
         1.0F,
         [](cMiniGame&) {
             return sPoint{600, 40};
         },
         {},
         false},
        {"on a hint button", 1.0F,
         [](cMiniGame&) { return Middle(*cGamePanel::Get()->hierarchy->FindByPath("panel1/hint_button")); },
         [](cMiniGame&) {
             // Above the strip and locked, as the running game keeps it: the panel's own hit test skips it.
             cGameObject* button = cGamePanel::Get()->hierarchy->FindByPath("panel1/hint_button");
             // The matrix is copied and only its translation row replaced, so the button keeps its
             // scale and turn.
             cMatrix moved = button->transform.localMatrix;
             moved.SetRow(3, cVector3d(20.0F, 690.0F, -1.0F));
             button->transform.SetLocalMatrix(moved);
             button->bag.SetEnabled(false);
         },
         false},
        {"after a win", 1.0F, [](cMiniGame&) { return kOutside; },
         [](cMiniGame& game) {
             game.won = true;
             // Long enough that the win itself cannot close the game within the row's one second,
             // so a close could come only from the click.
             game.victoryTimer = 100.0F;
         },
         false},
        {"with the flag off", 1.0F, [](cMiniGame&) { return kOutside; },
         [](cMiniGame& game) { game.closeOnOutsideClick = false; }, false},
        {"while a dialog runs", 1.0F, [](cMiniGame&) { return kOutside; }, [this](cMiniGame&) { HoldDialog(); }, false},
        {"after the guard, once more", 1.0F, [](cMiniGame&) { return kOutside; }, {}, true},
    };
    cGameObject* hintButton = panel->hierarchy->FindByPath("panel1/hint_button");
    ASSERT_NE(hintButton, nullptr);
    // The button belongs to the panel, which all rows share, so its place is kept here and put
    // back after every row together with its enabled state.
    const cMatrix hintHome = hintButton->transform.localMatrix;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cMiniGame* game = Begin();
        ASSERT_FALSE(game->closed);
        if (row.before) {
            row.before(*game);
        }
        // Lets the row's change reach the game without moving the clock.
        GameFrame(0.0F);
        // The point is worked out after `before` has run, so the hint button row aims at the
        // button's new place.
        PressAt(row.where(*game), row.after);
        EXPECT_EQ(game->closed, row.closes);
        EXPECT_EQ(game->result, "");
        if (dialogs->IsActive()) {
            // The dialog belongs to the fixture and would otherwise still be running when the next
            // row starts its game.
            EndDialog();
        }
        hintButton->transform.SetLocalMatrix(hintHome);
        hintButton->bag.SetEnabled(true);
        game->Close();
        delete game;
        GameFrame(0.0F);
    }
}

// The unlock time is the longer of the bar's 20 s motion and the added clip, so 30 s wins over 20
// but 12 does not. Each row looks 0.1 s before and 0.1 s after that time.
TEST_F(MiniGameWindowTest, TheSkipButtonUnlocksOnceTheLongerFillClipHasRunWithItsSoundAndItsClickWins)
{
    const struct
    {
        const char* what;
        float barLength; // an extra animation clip "fill" of this length; 0 for none
        float unlocksAt;
    } rows[] = {
        {"the bar's own 20 s motion", 0.0F, 20.0F},
        {"a 30 s animation", 30.0F, 30.0F},
        {"a 12 s animation: the motion's 20 s", 12.0F, 20.0F},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cMiniGame* game = Begin([&](cMiniGame& built) {
            if (row.barLength > 0.0F) {
                auto* bar = new cGameObject("slow_bar", &built);
                bar->SetController(new cClipController(bar, "fill", row.barLength));
            }
        });
        cGameObject* skip = game->hierarchy->FindByPath("border/skip");
        ASSERT_NE(skip, nullptr);
        EXPECT_FLOAT_EQ(game->skipLength, row.unlocksAt);
        // Emptied so that the sound found after the unlock must have been started during this row.
        cSoundPlayer::Instance().Clear();
        float t = 0.0F;
        // Steps of 0.5 s stop short of the mark and one smaller frame lands on it. For 20 s the
        // loop ends at t = 19.5 and the next frame takes 0.4 s, reaching 19.9; the 0.2 s frame
        // further down then crosses to 20.1.
        for (; t + 0.5F < row.unlocksAt - 0.1F; t += 0.5F) {
            GameFrame(0.5F);
        }
        GameFrame(row.unlocksAt - 0.1F - t);
        EXPECT_FALSE(game->skipComplete);
        EXPECT_FALSE(skip->bag.enabled);
        EXPECT_FALSE(cSoundPlayer::Instance().HasSound(game->sounds["skip_complete"]));
        GameFrame(0.2F);
        EXPECT_TRUE(game->skipComplete);
        EXPECT_TRUE(skip->bag.enabled);
        EXPECT_TRUE(cSoundPlayer::Instance().HasSound(game->sounds["skip_complete"]));
        const sPoint at = Middle(*skip);
        ClickButton(at.x, at.y);
        EXPECT_TRUE(game->closed);
        EXPECT_EQ(game->result, "win");
        delete game;
        GameFrame(0.0F);
    }
}

TEST_F(MiniGameWindowTest, WithoutAFillClipTheSkipButtonUnlocksOnTheFirstUpdate)
{
    // The bar has to go before the start, because the length is taken there; with no clip it stays
    // 0 and the first frame already reaches it.
    cMiniGame* game = Begin([](cMiniGame& built) { delete built.hierarchy->FindByPath("border/skip_bar"); });
    EXPECT_EQ(game->skipLength, 0.0F);
    GameFrame(0.02F);
    EXPECT_TRUE(game->skipComplete);
    EXPECT_TRUE(game->hierarchy->FindByPath("border/skip")->bag.enabled);
}

// One game object is started twice, since a result or layout carried over can be seen only on the
// same object. The first run ends with a win, so the empty result of the second shows a reset.
TEST_F(MiniGameWindowTest, TheCloseButtonGivesNoResultAWinDoesNotLeakIntoTheNextRunAndTheLayoutIsTakenOnce)
{
    cMiniGame* game = Begin();
    // Just past the 20 s after which the skip button unlocks.
    Run(20.1F);
    const sPoint skip = Middle(*game->hierarchy->FindByPath("border/skip"));
    ClickButton(skip.x, skip.y);
    ASSERT_EQ(game->result, "win");
    const cAxisAlignedBox firstRect = game->gameRect;
    const cMatrix firstBorder = game->border->transform.localMatrix;
    EXPECT_EQ(firstBorder.m[3][2], -1100.0F) << "the border lies in front of the game";

    // Moved between the runs: a second start keeps what the first one laid out.
    cMatrix moved = firstBorder;
    // A shift of 100 makes a second layout visible: had Show placed the border again, it would no
    // longer equal `moved`.
    moved.m[3][0] += 100.0F;
    game->border->transform.SetLocalMatrix(moved);
    Run(0.5F);
    game->Show();
    GameFrame(0.02F);
    EXPECT_FALSE(game->closed);
    EXPECT_EQ(game->result, "") << "the last run's win";
    EXPECT_EQ(game->gameRect.min, firstRect.min);
    EXPECT_EQ(game->gameRect.max, firstRect.max);
    EXPECT_EQ(game->border->transform.localMatrix, moved);
    EXPECT_FALSE(game->hierarchy->FindByPath("border/skip")->bag.enabled) << "locked again";
    game->border->transform.SetLocalMatrix(firstBorder);
    Run(0.5F);
    const sPoint close = Middle(*game->closeObject);
    ClickButton(close.x, close.y);
    EXPECT_TRUE(game->closed);
    EXPECT_EQ(game->result, "");
}

// The rows are all eight combinations of the three flags. A sound starts if it is not playing, or
// if it is forced and not looped.
TEST_F(MiniGameWindowTest, PlaySoundRestartsAPlayingSoundOnlyWhenForcedWithoutLoop)
{
    const struct
    {
        bool playing;
        bool loop;
        bool force;
        bool starts;
    } rows[] = {
        {false, false, false, true}, {false, true, false, true}, {false, false, true, true}, {false, true, true, true},
        {true, false, false, false}, {true, true, false, false}, {true, false, true, true},  {true, true, true, false},
    };
    // Sounds that play, on the null output.
    cDirectSound::UseNullOutput(true);
    cSoundManager::Instance();
    platform::window::sEvent focus;
    focus.type = platform::window::eEventType::FocusGained;
    cWin32Application::Instance().HandleMessage(focus);
    cMiniGame* game = Begin();
    game->AddSound("tick", "hint_full");
    ASSERT_TRUE(game->sounds["tick"]);
    cSoundPlayer& player = cSoundPlayer::Instance();
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "playing " << row.playing << ", loop " << row.loop << ", force "
                                        << row.force);
        // Stops what the previous row left playing, so `playing` alone decides the starting state.
        player.Clear();
        if (row.playing) {
            ASSERT_GT(game->PlaySound("tick", false, false), 0.0F);
            ASSERT_TRUE(player.IsPlaying(game->sounds["tick"]));
        }
        const float length = game->PlaySound("tick", row.loop, row.force);
        // The return value tells whether a sound was started: its length if so, 0 if not.
        EXPECT_EQ(length > 0.0F, row.starts);
    }
    // An unknown name gives 0 and no failure, even when forced.
    EXPECT_EQ(game->PlaySound("no_such_row", false, true), 0.0F);
    EXPECT_EQ(game->result, "");
    player.Clear();
    // Takes back the focus given above, because the application object is shared with the tests
    // that follow.
    focus.type = platform::window::eEventType::FocusLost;
    cWin32Application::Instance().HandleMessage(focus);
}

TEST_F(MiniGameWindowTest, F3WinsOnlyInCheatMode)
{
    cMiniGame* game = Begin();
    Run(0.5F);
    cProfileManager::Instance().cheatMode = false;
    Press(kScanF3);
    Run(1.0F);
    EXPECT_FALSE(game->won);
    EXPECT_FALSE(game->closed);
    cProfileManager::Instance().cheatMode = true;
    Press(kScanF3);
    // Switched off before the checks, so a failing ASSERT cannot leave the shared profile manager
    // in cheat mode.
    cProfileManager::Instance().cheatMode = false;
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 5.0F));
    EXPECT_EQ(game->result, "win");
}

// StartDialog is called twice with the same arguments: it is dropped while "wrong1" runs and
// accepted once that has ended. The accepted call disables the game at once, with no frame in
// between.
TEST_F(MiniGameWindowTest, ADialogKeepsTheGameDisabledUntilItEnds)
{
    cMiniGame* game = Begin();
    Run(0.5F);
    HoldDialog();
    game->StartDialog("harbour", "hello");
    EXPECT_FALSE(DialogAsked()) << "a dialog runs already";
    Run(1.0F);
    EXPECT_FALSE(game->bag.enabled);
    EndDialog();
    // The game is enabled again by its own next frame, not by the dialog's end.
    GameFrame(0.02F);
    EXPECT_TRUE(game->bag.enabled);
    EXPECT_EQ(manager.GetTopModal(), game);

    game->StartDialog("harbour", "hello");
    EXPECT_TRUE(DialogAsked());
    EXPECT_FALSE(game->bag.enabled);
    EXPECT_NE(manager.GetTopModal(), game);
}

// The window waits for the later of the victory timer and the overlay's clips. With a timer of 0
// the overlay alone decides; with 3 s the timer does.
TEST_F(MiniGameWindowTest, AWinClosesOnceTheVictorySoundAndTheOverlaysClipsHaveEnded)
{
    const struct
    {
        const char* what;
        float timer; // the victory timer the game sets; < 0: the victory sound's length
    } rows[] = {{"the sound", -1.0F}, {"no time", 0.0F}, {"longer than the overlay", 3.0F}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cMiniGame* game = Begin();
        Run(0.5F);
        // This call already sets the result and shows the overlay; `won` and the timer are set by
        // hand below, as a game with rules would do it.
        const float sound = game->PlaySound("victory", false, true);
        ASSERT_GT(sound, 0.0F);
        EXPECT_EQ(game->result, "win") << "set with the sound";
        cMiniGameEffect* overlay = cMiniGameEffect::Get();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->bag.visible);
        game->won = true;
        game->victoryTimer = row.timer < 0.0F ? sound : row.timer;
        float overlayEnds = -1.0F;
        float closes = -1.0F;
        // The overlay is updated before the game: in the frame its clips end the game may close.
        for (float t = 0.02F; t < 10.0F && closes < 0.0F; t += 0.02F) {
            GameFrame(0.02F);
            // Both the animation and the motion must be quiet, and only the first such frame is
            // recorded.
            if (overlayEnds < 0.0F && !overlay->animation->IsAnyPlaying() && !overlay->motion->IsAnyPlaying()) {
                overlayEnds = t;
            }
            if (game->closed) {
                closes = t;
            }
        }
        ASSERT_GT(closes, 0.0F);
        ASSERT_GT(overlayEnds, 0.0F) << "the overlay has no looping clip";
        // The 0.001 absorbs the rounding from adding up 0.02 steps, and the 0.05 further down
        // allows about two frames of delay. A 3 s timer that outlasts the overlay must close
        // between 2.999 and 3.05.
        EXPECT_GE(closes + 0.001F, overlayEnds);
        EXPECT_GE(closes + 0.001F, row.timer < 0.0F ? sound : row.timer);
        EXPECT_LE(closes, std::max(overlayEnds, row.timer < 0.0F ? sound : row.timer) + 0.05F);
        EXPECT_EQ(game->result, "win");
        EXPECT_FALSE(overlay->bag.visible) << "the close hides the overlay";
        delete game;
        Run(1.0F);
    }
}

TEST_F(MiniGameTest, EachSampleGameShowsItsOwnDescription)
{
    const struct
    {
        const char* keyword;
        const char16_t* text;
    } rows[] = {
        {"l05_mg_wires", u"Put each fuse in the socket of its colour"},
        {"l08_2_mg_coins", u"Put each coin on the place of its number"},
        {"l03_1_mg_bomb", u"Open the toy and cut every wire"},
        {"l05_mg_basement", u"Hold the button to lead the way out"},
        {"l08_1_mg_keys", u"Hang every key back on its hook, and clear away what does not belong"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword);
        // The default template argument accepts any class the factory makes, so one loop serves
        // all five games.
        cMiniGame* game = StartGame(row.keyword);
        ASSERT_NE(game, nullptr);
        auto* description = dynamic_cast<cTextObject*>(game->hierarchy->FindByPath("border/description"));
        // Null both when the path finds nothing and when the object is not a text, so one check
        // covers the two cases.
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->text->text, row.text);
        game->Close();
        delete game;
        GameFrame(0.0F);
    }
}

} // namespace
