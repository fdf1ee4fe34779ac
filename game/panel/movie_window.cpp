/*
 * Plays a scene as a modal movie that closes itself. Show raises keepOpen and starts the input
 * guard; HandleInput or a closing state lowers the flag, and Update turns a lowered flag into Hide
 * once the window is working. OnInputPre clears m_inputSeen and HandleInput sets it, which tells
 * Update whether input reached this window.
 */
#include "game/panel/movie_window.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/platform/input.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "game/panel/window_clips.h"
#include "game/profile/message_box.h"
#include "game/profile/options_menu.h"

namespace {

// Esc and clicks are ignored this long after the movie shows.
constexpr float kInputGuard = 2.0F;
constexpr float kDepth = -1200.0F;

} // namespace

cMovieWindow::cMovieWindow(const std::string& movieName, cGameObject* parent) : cModalWindow(movieName, parent, true)
{
    if (!SceneExists(movieName) || !BuildFromScene(*this, movieName)) {
        LOG_ERROR("The movie '%s' has no scene; it ends at once\n", movieName.c_str());
    }
}

void cMovieWindow::Show()
{
    cCursorManager::Instance().SetCursor("cursor");
    HideMessageBoxes();
    cModalWindow::Show();
    showing = true;
    keepOpen = true;
    // Copied after the base Show, so only the z translation differs from the matrix it left.
    cMatrix world = transform.worldMatrix;
    world.m[3][2] = kDepth;
    transform.SetWorldMatrix(world);
    m_inputTimer = kInputGuard;
    bag.justShown = false;
}

void cMovieWindow::Hide()
{
    cModalWindow::Hide();
    keepOpen = false;
}

bool cMovieWindow::HandleInput()
{
    m_inputSeen = true;
    // The guard must drop below zero: from 2.0, four steps of 0.5 s reach 0.0 and the fifth lets a
    // click through.
    if (m_inputTimer < 0.0F && state == kWorking) {
        const cInputManager& input = cInputManager::Instance();
        if (input.Keyboard().WasPressed(platform::input::SC_ESCAPE) || input.Mouse().WasPressed(MOUSE_LEFT)) {
            keepOpen = false;
        }
    }
    return cModalWindow::HandleInput();
}

void cMovieWindow::Update(float dt)
{
    // Another modal window above takes the input: the movie waits behind it.
    if (state != kDisappear && state != kClosed && !m_inputSeen) {
        // A zero step also holds the input guard, so time spent waiting does not use it up. A
        // closing window keeps its real step.
        dt = 0.0F;
    }
    cModalWindow::Update(dt);
    m_inputTimer -= dt;
    // A request made before the working state stays pending until that state is reached.
    if (!keepOpen && state == kWorking) {
        Hide();
    }
}

void cMovieWindow::SetState(int value)
{
    cModalWindow::SetState(value);
    if (value == kDisappear || value == kClosed) {
        keepOpen = false;
        SetModal(false);
    } else if (value == kWorking) {
        PlayClip(this, "main");
    }
}

bool cMovieWindow::IsWorkingDone(float /*dt*/)
{
    if (state != kWorking) {
        return state == kDisappear;
    }
    // Both must have stopped: with a 3 s animation and a 5 s motion this turns true after 5 s.
    return !animation->IsPlaying("main") && !motion->IsPlaying("main");
}
