#pragma once
// The sample game's data with its game panel, a mini-game made by the factory and started as the `game` command
// starts it, the victory overlay, and a mouse the test moves and clicks in world points (y up from the bottom).

#include "engine/platform/input.h"
#include "engine/sound/sound_player.h"
#include "game/minigames/mini_game.h"
#include "game/minigames/mini_game_effect.h"
#include "game/minigames/mini_game_factory.h"
#include "scenario/sample_fixture.h"

#include <string>

namespace minigame_test {

class MiniGameTest : public location_test::SampleTest
{
protected:
    ~MiniGameTest() override { cSoundPlayer::Instance().Clear(); }

    template <class tGame = cMiniGame>
    tGame* StartGame(const std::string& keyword)
    {
        CreateMiniGameEffect();
        auto* game = dynamic_cast<tGame*>(cMiniGameFactory::Instance().Create(keyword, manager.camera));
        if (game == nullptr) {
            ADD_FAILURE() << keyword << " is not a game of that class";
            return nullptr;
        }
        cMatrix placed;
        placed.MakeTranslation(0.0F, 0.0F, -500.0F);
        game->transform.SetWorldMatrix(placed);
        Frame(0.0F);
        game->Show();
        GameFrame(0.02F);
        return game;
    }
    void MoveTo(int x, int y)
    {
        platform::input::InjectMouseMotion(x, 768 - y, 1, 1);
        GameFrame(0.02F);
    }
    void Click(int x, int y, int button = 0)
    {
        MoveTo(x, y);
        platform::input::InjectMouseButton(button, true);
        GameFrame(0.02F);
        platform::input::InjectMouseButton(button, false);
        GameFrame(0.02F);
    }
    // Frames of 0.02 s until the time has passed.
    void Run(float seconds)
    {
        for (float t = 0.0F; t < seconds; t += 0.02F) {
            GameFrame(0.02F);
        }
    }
    // Frames until the game has closed, at most the time given.
    bool RunUntilClosed(cMiniGame& game, float seconds)
    {
        for (float t = 0.0F; t < seconds && !game.closed; t += 0.02F) {
            GameFrame(0.02F);
        }
        return game.closed;
    }
};

} // namespace minigame_test
