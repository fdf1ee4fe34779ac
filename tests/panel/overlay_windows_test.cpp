// The part screen's jumps from part to part and its closing click, and the movie window's 2 s guard and its
// standing still under another modal window.

#include "engine/platform/input.h"
#include "engine/scene/object_motion.h"
#include "game/panel/movie_window.h"
#include "game/panel/part_screen.h"
#include "panel_fixture.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

namespace {

class OverlayWindows : public panel_test::PanelTest
{
protected:
    OverlayWindows() { RegisterResourceKinds(); }
    ~OverlayWindows() override { scene_test::ClearScene(); }

    // Frames of 0.1 s until the time has passed, the button up in each.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10.0F + 0.5F); ++i) {
            Frame(0.1F);
        }
    }
    // A new press of the left button in a frame of its own.
    void Click()
    {
        Frame(0.0F);
        Frame(0.0F, true);
        Frame(0.0F);
    }
    // Esc goes down in one frame and up in the next.
    void PressEsc()
    {
        platform::input::InjectKey(platform::input::SC_ESCAPE, true);
        Frame(0.1F);
        platform::input::InjectKey(platform::input::SC_ESCAPE, false);
        Frame(0.1F);
    }

private:
    front_test::cDescription m_scenes{
        front_test::Scene("comic", "<object name=\"root\" parts=\"3\" motion=\"still\">" +
                                       front_test::Clip("show", 9.0F) + "</object>") +
        front_test::Scene("comic_no_parts", "<object name=\"root\" parts=\"0\" motion=\"still\">" +
                                                front_test::Clip("show", 9.0F) + "</object>") +
        front_test::Scene("comic_no_root",
                          "<object name=\"panel\" motion=\"still\">" + front_test::Clip("show", 1.0F) + "</object>") +
        front_test::Scene("film",
                          "<object name=\"reel\" motion=\"still\">" + front_test::Clip("main", 10.0F) + "</object>")};
    scene_test::cTempResource m_still{"motion", "still", front_test::StillMotion()};
};

TEST_F(OverlayWindows, APartScreenOfThreePartsJumpsToTheNextPartAtEachClickThenFadesInItsTextAndClosesOnTheNext)
{
    auto* screen = new cPartScreen("comic", nullptr);
    ASSERT_NE(screen->PressKey(), nullptr);
    EXPECT_FLOAT_EQ(screen->PartLength(), 3.0F);
    screen->Show();
    Frame(0.0F);
    ASSERT_TRUE(screen->motion->IsPlaying("show"));
    // The clicks at 1 s, 4 s and 7 s of the motion.
    for (const float expected : {3.0F, 6.0F, 9.0F}) {
        Run(1.0F);
        Click();
        EXPECT_NEAR(screen->motion->GetTimeIfCurrent("show"), expected, 1e-4F);
    }
    // The motion has ended: the text fades in over 0.8 s, and no part is left to jump to.
    Frame(0.0F);
    EXPECT_FALSE(screen->motion->IsAnyPlaying());
    Run(0.4F);
    EXPECT_NEAR(screen->PressKey()->transform.localColor.a, 0.5F, 0.01F);
    Run(0.4F);
    EXPECT_FLOAT_EQ(screen->PressKey()->transform.localColor.a, 1.0F);
    EXPECT_TRUE(screen->showing);
    Click();
    Run(0.2F);
    EXPECT_FALSE(screen->showing) << "the click in the press-key phase closes it";
    EXPECT_FALSE(screen->bag.visible);
    EXPECT_EQ(cObjectManager::Instance().GetTopModal(), nullptr);

    // Every show starts from the first part.
    screen->Show();
    Frame(0.0F);
    Run(0.5F);
    EXPECT_NEAR(screen->motion->GetTimeIfCurrent("show"), 0.5F, 1e-4F);
}

TEST_F(OverlayWindows, APartCountBelowOneIsOnePartAndAScreenWithoutRootStillClosesOnAClick)
{
    auto* whole = new cPartScreen("comic_no_parts", nullptr);
    EXPECT_FLOAT_EQ(whole->PartLength(), 9.0F);
    auto* bare = new cPartScreen("comic_no_root", nullptr);
    EXPECT_EQ(bare->PressKey(), nullptr) << "no root, no text";
    EXPECT_FLOAT_EQ(bare->PartLength(), 1.0F);
    auto* empty = new cPartScreen("no_such_comic", nullptr);
    EXPECT_FLOAT_EQ(empty->PartLength(), 0.0F);
    empty->SkipToNextPart(); // a length of 0 has no next part: nothing divides by it
    for (cPartScreen* screen : {bare, empty}) {
        screen->Show();
        Run(1.2F);
        Click();
        Run(0.2F);
        EXPECT_FALSE(screen->showing) << screen->name;
    }
}

TEST_F(OverlayWindows, AMovieIgnoresEscAndClicksInItsFirstTwoSecondsAndStandsStillUnderAnotherModalWindow)
{
    auto* movie = new cMovieWindow("film", nullptr);
    movie->Show();
    Frame(0.0F);
    ASSERT_TRUE(movie->motion->IsPlaying("main"));
    Run(1.0F);
    Click();
    PressEsc();
    EXPECT_TRUE(movie->keepOpen) << "within the first 2 s";
    const float before = movie->motion->GetTimeIfCurrent("main");

    // A window above takes the input: the movie's time stands still behind it.
    auto* box = new cModalWindow("box", nullptr, true);
    box->Show();
    Run(2.0F);
    EXPECT_FLOAT_EQ(movie->motion->GetTimeIfCurrent("main"), before);
    Click();
    EXPECT_TRUE(movie->keepOpen) << "the click went to the window above";
    box->Hide();
    box->SetState(cWindow::kIdle);

    Run(1.0F);
    EXPECT_GT(movie->motion->GetTimeIfCurrent("main"), before);
    PressEsc();
    EXPECT_FALSE(movie->keepOpen) << "Esc after 2 s of its own time ends it";
    Run(0.3F);
    EXPECT_FALSE(movie->showing);
    EXPECT_FALSE(movie->bag.visible);
}

TEST_F(OverlayWindows, AMovieWithoutItsSceneEndsAtOnce)
{
    auto* movie = new cMovieWindow("no_such_film", nullptr);
    movie->Show();
    Run(0.3F);
    EXPECT_FALSE(movie->showing);
    EXPECT_EQ(cObjectManager::Instance().GetTopModal(), nullptr);
}

} // namespace
