/*
 * Runs the life of a mini-game window, from building its scene once to closing it with a result.
 * Start resets the state of a round, and Update then drives the skip bar, outside clicks and the
 * delayed close after a win. Ways to end a round lead to Close, which gives the room and hint back
 * to the panel. Callers set the result before closing, since Close logs it but does not choose it.
 * Missing scene parts mark the game broken, and Start then ends it as won.
 */
#include "game/minigames/mini_game.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/clear_z_object.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "engine/sound/sound_stream.h"
#include "game/minigames/mini_game_effect.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/panel/logic_services.h"
#include "game/panel/window_clips.h"
#include "game/profile/options_menu.h"
#include "game/profile/profile.h"

#include <algorithm>

namespace {

// An outside click cannot close the game until this time has run out. With updates of 0.25 the
// timer goes from 0.4 to 0.15 to -0.1, so the second update is the first that accepts one.
constexpr float kGuardTime = 0.4F;
constexpr float kSkipBarTime = 20.0F;
constexpr int kScanF3 = 0x3D;

bool DialogActive()
{
    const cDialogManager* dialogs = cDialogManager::Get();
    return dialogs != nullptr && dialogs->IsActive();
}

} // namespace

cMiniGame::cMiniGame(const std::string& gameKeyword, cGameObject* parent)
    : cModalWindow(gameKeyword, parent, false), keyword(gameKeyword)
{
    // A game ends by its own close, never because its clips ran out.
    holdWorking = true;
    SetController(new cClearZController(this));
    cameraObject = new cCameraObject("camera", this);
    cCamera& camera = cameraObject->GetCamera();
    camera.SetOrtho(0.0F, 0.0F, 1024.0F, 768.0F, 1.0F, 2000.0F);
    cMatrix placement;
    placement.MakeTranslation(0.0F, 0.0F, -1800.0F);
    placement.LookAt(cVector3d(0.0F, 0.0F, 0.0F));
    camera.SetWorldMatrix(placement);
}

cMiniGame::~cMiniGame() = default;

cMiniGame* AsMiniGame(cGameObject* object)
{
    return dynamic_cast<cMiniGame*>(object);
}

void cMiniGame::EnsureBuilt()
{
    if (m_built) {
        return;
    }
    // Set before building, so a nested call cannot build the scene twice. The scene comes first
    // because Build may look up its objects.
    m_built = true;
    BuildScene();
    Build();
}

void cMiniGame::BuildScene()
{
    if (!BuildFromScene(*this, keyword)) {
        LOG_WARNING("The mini-game '%s' has no scene of that name; it is played without one\n", keyword.c_str());
    }
    SetChildEvent("border/close", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGame::OnClose)));
    SetChildEvent("border/skip", "on_click", cObjectDelegateRef(MakeMemberDelegate(this, &cMiniGame::OnSkip)));
    if (cGamePanel* panel = cGamePanel::Get()) {
        SetChildEvent("border/menu_button", "on_click",
                      cObjectDelegateRef(MakeMemberDelegate(panel, &cGamePanel::OnMenuButton)));
    }
    border = hierarchy->FindChild("border");
    // LoadPending looks the button up later, once pending content is in.
    closeObject = nullptr;
    AddSound("victory", "victory01");
    if (cGameObject* description = hierarchy->FindByPath("border/description")) {
        description->bag.SetProperty("text_id", "minigame\\" + keyword);
    }
    // Without a border there is no edge to click outside of, so such clicks never close the game.
    closeOnOutsideClick = border != nullptr;
    AddSound("skip_complete", "hint_full");
    laidOut = false;
}

cGameObject* cMiniGame::Require(const std::string& path, cGameObject* from)
{
    // The search starts at the given object, or at the game itself when none is given. A miss is
    // recorded and building goes on, so the caller must cope with null.
    cGameObject* found = (from != nullptr ? from : this)->hierarchy->FindByPath(path);
    if (found == nullptr) {
        LOG_ERROR("The mini-game '%s' needs the object '%s', which its scene lacks; it counts as won\n",
                  keyword.c_str(), path.c_str());
        broken = true;
    }
    return found;
}

bool cMiniGame::RequireCount(const char* what, std::size_t count, std::size_t least)
{
    if (count >= least) {
        return true;
    }
    LOG_ERROR("The mini-game '%s' needs at least %zu %s and has %zu; it counts as won\n", keyword.c_str(), least, what,
              count);
    broken = true;
    return false;
}

void cMiniGame::AddSound(const std::string& event, const std::string& resource)
{
    // Indexing creates the row if needed, and naming an event again reuses its row. PlaySound and
    // StopSound skip a row whose resource is empty.
    LoadResource(resource, sounds[event]);
}

void cMiniGame::Start()
{
    EnsureBuilt();
    cCursorManager::Instance().SetCursor("cursor");
    // Layout happens on the first start after a build; later rounds reuse the measured rectangle
    // and the moved border.
    if (!laidOut) {
        LoadPending();
        laidOut = true;
    }
    SetSortKey(150);
    sortKey = 149;
    closed = false;
    transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 1.0F});
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->hint.enabled = false;
    }
    guardTimer = kGuardTime;
    motion->Play("start");
    if (cMotionPlayer* player = motion->GetPlayer(); player != nullptr && player->playing) {
        player->Update(0.0F);
    }
    animation->Play("start");
    motion->Play("main");
    animation->Play("main");
    // A replay must not inherit the last round's win, result or unlocked skip button.
    result.clear();
    victoryTimer = 0.0F;
    skipComplete = false;
    won = false;
    SetModal(true);
    StartSkipBar();
    if (cGameObject* skip = hierarchy->FindByPath("border/skip")) {
        skip->bag.SetEnabled(false);
    }
    cModalWindow::Show();
    if (cGamePanel* panel = cGamePanel::Get()) {
        panel->SetRoomAllowed(false);
    }
    // StartSkipBar has stopped both players since the first request, so the main clips are asked
    // for again.
    motion->Play("main");
    animation->Play("main");
    if (broken) {
        // As for a keyword that names no game: the scenario goes on as if it was won.
        result = "win";
        // Closing after the full start also undoes the modal state, the room lock and the disabled
        // hint set above.
        Close();
    }
}

void cMiniGame::StartSkipBar()
{
    animation->SetSpeed("fill", kSkipBarTime);
    motion->SetLength("fill", kSkipBarTime);
    motion->Play("fill");
    animation->Play("fill");
    // The clips are started and then halted because UpdateSkipBar sets their time itself.
    animation->Stop();
    motion->Stop();
    skipTime = 0.0F;
    // The longer of the two clips decides when skipping unlocks.
    skipLength = std::max(motion->GetLength("fill"), animation->GetLength("fill"));
    animation->SetTimeFractionIfCurrent("fill", 0.0F);
    motion->SetTimeIfCurrent("fill", 0.0F);
}

void cMiniGame::UpdateSkipBar(float dt)
{
    if (skipComplete) {
        return;
    }
    skipTime += dt;
    // Without a "fill" clip there is no bar to move, and the skip button unlocks at once.
    if (skipLength > 0.0F) {
        // The animation takes a fraction and the motion takes a time: 5 out of a length of 20
        // gives 0.25 and 5.
        animation->SetTimeFractionIfCurrent("fill", std::min(skipTime / skipLength, 1.0F));
        motion->SetTimeIfCurrent("fill", skipTime);
    }
    if (skipLength <= skipTime) {
        // The early return above relies on this flag, so the completion clips and sound start once
        // per round.
        skipComplete = true;
        motion->Play("complete");
        animation->Play("complete");
        if (cGameObject* skip = hierarchy->FindByPath("border/skip")) {
            PlaySound("skip_complete", false, true);
            skip->bag.SetEnabled(true);
        }
    }
}

bool cMiniGame::OutsideClickCloses()
{
    if (guardTimer >= 0.0F || !cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT) || !closeOnOutsideClick) {
        return false;
    }
    cGamePanel* panel = cGamePanel::Get();
    // Clicks on the panel or hint buttons belong to them. With no panel, an outside click does not
    // close the game at all.
    if (panel == nullptr || panel->HitTest() || panel->hint.IsCursorOverHintButtons()) {
        return false;
    }
    if (won || DialogActive()) {
        return false;
    }
    const sRay& ray = cObjectManager::Instance().mouseRay;
    if (gameRect.IntersectsSegment(sSegment{ray.origin, ray.direction})) {
        return false;
    }
    // The close button may reach beyond the border, and a click on it is left to its own handler.
    return closeObject == nullptr || !closeObject->ControllerHitTest(closeObject->GetPickRay());
}

void cMiniGame::Update(float dt)
{
    // A disabled game with no active dialog is taken as paused and is resumed here, so disabling
    // it for another reason would not last past the next update.
    if (!bag.enabled && !DialogActive()) {
        // The pause that StartDialog began is over.
        ClearTooltipText();
        bag.SetEnabled(true);
        // A window in some other state, such as one being hidden, must not become modal again.
        if (state == kAppear || state == kWorking) {
            SetModal(true);
        }
    }
    cModalWindow::Update(dt);
    // The guard is counted down before the outside click is tested, so this step already counts
    // towards it.
    guardTimer -= dt;
    UpdateSkipBar(dt);
    if (cProfileManager::Instance().cheatMode && cInputManager::Instance().Keyboard().WasPressed(kScanF3)) {
        won = true;
        victoryTimer = 0.0F;
    }
    if (OutsideClickCloses()) {
        Close();
    }
    if (won) {
        victoryTimer -= dt;
        const cMiniGameEffect* overlay = cMiniGameEffect::Get();
        const bool busy = overlay != nullptr && overlay->bag.visible && AnyClipPlaying(*overlay);
        // The win waits for the overlay's clips and for the timer to drop below zero. The closed
        // flag prevents a second close when another path has already ended the round.
        if (!closed && !busy && victoryTimer < 0.0F) {
            result = "win";
            Close();
        }
    }
}

float cMiniGame::PlaySound(const std::string& event, bool loop, bool force)
{
    // This event has effects even when no sound is loaded for it. The result is set at once, so
    // closing by hand while the overlay plays still leaves "win"; the won flag is not touched.
    if (event == "victory") {
        result = "win";
        if (cMiniGameEffect* overlay = cMiniGameEffect::Get()) {
            overlay->Show();
        }
    }
    auto row = sounds.find(event);
    if (row == sounds.end() || !row->second) {
        return 0.0F;
    }
    cSoundPlayer& player = cSoundPlayer::Instance();
    // Force restarts a one-shot sound that is still playing. A loop already playing is left alone
    // even when forced, and 0 is returned because nothing was started.
    if (!(force && !loop) && player.IsPlaying(row->second)) {
        return 0.0F;
    }
    player.Play(row->second, loop, false);
    const cSoundStream* stream = row->second->GetStream();
    return stream != nullptr ? stream->GetDuration() : 0.0F;
}

void cMiniGame::StopSound(const std::string& event)
{
    auto row = sounds.find(event);
    if (row != sounds.end() && row->second) {
        cSoundPlayer::Instance().StopSound(row->second);
    }
}

void cMiniGame::Close()
{
    cLogicServices& logic = LogicServices();
    if (logic.CurrentLocation() != nullptr) {
        if (cGameObject* form = logic.FindLocationForm(this)) {
            logic.ClearClickedObject(form);
        }
    }
    // Set before the window is hidden, so that Update does not close a won round again.
    closed = true;
    cGamePanel* panel = cGamePanel::Get();
    if (panel != nullptr) {
        panel->hint.enabled = true;
    }
    if (cMiniGameEffect* overlay = cMiniGameEffect::Get(); overlay != nullptr && overlay->bag.visible) {
        overlay->Hide();
    }
    cModalWindow::Hide();
    SetModal(false);
    // Looping sounds would otherwise go on after the window is gone.
    for (auto& [event, sound] : sounds) {
        if (sound) {
            cSoundPlayer::Instance().StopSound(sound);
        }
    }
    if (panel != nullptr) {
        panel->SetRoomAllowed(true);
    }
    LOG_INFO("The mini-game '%s' closes with the result '%s'\n", keyword.c_str(), result.c_str());
}

void cMiniGame::StartDialog(const std::string& group, const std::string& dialog)
{
    if (cDialogManager* dialogs = cDialogManager::Get(); dialogs != nullptr && !dialogs->IsActive()) {
        ClearTooltipText();
        dialogs->StartDialog(group, dialog);
    }
    // The pause begins even if no dialog could be started; Update then ends it at its next call,
    // as no dialog is active.
    bag.SetEnabled(false);
    SetModal(false);
}

void cMiniGame::OnClose(cGameObject* /*sender*/)
{
    // The result stays as it is: empty for an unfinished round, or "win" if the victory event has
    // already come.
    Close();
}

void cMiniGame::OnSkip(cGameObject* /*sender*/)
{
    result = "win";
    Close();
}

void cMiniGame::LoadPending()
{
    cGameObject::LoadPending();
    if (border == nullptr) {
        // Without a border the whole viewport counts as the game's area.
        gameRect = cGraphics::Instance().GetViewportBox();
        return;
    }
    border->SetSortKey(10);
    closeObject = border->hierarchy->FindChild("close");
    // World bounds are read after this refresh, or they could describe the border before its
    // content was loaded.
    cObjectManager::Instance().RefreshObject(this);
    gameRect = border->transform.GetWorldBounds();
    gameRect.min.z = 0.0F;
    gameRect.max.z = 1.0F;
    cMatrix local = border->transform.localMatrix;
    // The border is moved in depth after it is measured; its x and y stay, so the rectangle still
    // matches it on screen.
    local.m[3][2] = -1100.0F;
    border->transform.SetLocalMatrix(local);
}

void cMiniGame::CollectRenderables(cRenderList& list, cCamera*& camera)
{
    // The base pass may change the camera through the reference, so the one given by the caller is
    // kept and put back before the border is drawn.
    cCamera* entry = camera;
    const bool borderShown = border != nullptr && border->bag.visible;
    if (border != nullptr) {
        // Hidden for the base pass alone, so the border is not collected twice. Its real
        // visibility must be restored before it is collected by hand.
        border->bag.visible = false;
    }
    cGameObject::CollectRenderables(list, camera);
    camera = entry;
    if (border != nullptr) {
        border->bag.visible = borderShown;
    }
    // Last, with the camera the window is drawn with, so that it lies over the game.
    if (borderShown && transform.worldColor.a > 0.0F) {
        border->CollectRenderables(list, camera);
    }
}
