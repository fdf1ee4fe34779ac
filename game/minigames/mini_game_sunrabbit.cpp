/*
 * Runs a swapping puzzle whose pieces show one live scene. Build pairs each piece with the point
 * of the same index and gives the pieces' materials a texture, into which Draw renders the scene
 * that Update advances. Start deals the pieces out through ShuffledArrangement and PlacePiece.
 * From then on arrangement decides who stands where: HandleInput compares it with pieces for the
 * win and calls SwapPieces, which changes it at once, while Update only moves the pieces to match.
 * Input waits until both slides are over.
 */
#include "game/minigames/mini_game_sunrabbit.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/core/log.h"
#include "engine/foundation/math/random.h"
#include "engine/foundation/text/text.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material_controller.h"
#include "engine/graphics/model_instance.h"
#include "engine/graphics/stencil_buffer.h"
#include "engine/graphics/texture.h"
#include "engine/scene/object_controller.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/window.h"
#include "game/profile/options_menu.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000U;
constexpr sColor kSelectedColor{0.5F, 0.5F, 0.5F, 1.0F};
constexpr float kSlideLift = 10.0F;

// A draw of 15 bits at a time, until its range covers the count.
std::size_t RandomBelow(std::size_t count)
{
    std::uint64_t value = static_cast<std::uint64_t>(Random());
    // One draw covers counts up to 32768. For a count of 40000 the loop runs once: value gets a
    // second draw as its low 15 bits and range grows to 1073741824.
    for (std::uint64_t range = 32768; range < count; range *= 32768) {
        value = value * 32768 + static_cast<std::uint64_t>(Random());
    }
    return static_cast<std::size_t>(value % count);
}

std::size_t IndexOf(const std::vector<cGameObject*>& list, const cGameObject* object)
{
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), object) - list.begin());
}

} // namespace

std::vector<std::size_t> ShuffledArrangement(const std::vector<bool>& enabled)
{
    const std::size_t n = enabled.size();
    std::vector<std::size_t> perm(n);
    std::iota(perm.begin(), perm.end(), 0U);
    for (std::size_t k = 1; k < n; ++k) {
        std::swap(perm[k], perm[RandomBelow(k + 1)]);
    }
    // Finds the entry that holds i and trades it with entry i. With {2, 0, 1} and piece 1
    // disabled, entry 2 holds 1, so the result is {2, 1, 0}. Disabled pieces already settled are
    // not disturbed, since neither traded entry is at home.
    for (std::size_t i = 0; i < n; ++i) {
        if (!enabled[i] && perm[i] != i) {
            std::swap(*std::find(perm.begin(), perm.end(), i), perm[i]);
        }
    }
    // The last enabled piece gives way, not simply the last entry: a disabled piece there would be moved off its
    // own point, and as it takes no clicks the puzzle could never be solved.
    const auto last = std::find(enabled.rbegin(), enabled.rend(), true);
    if (last == enabled.rend()) {
        return perm;
    }
    const std::size_t lastEnabled = n - 1 - static_cast<std::size_t>(last - enabled.rbegin());
    // Trading a piece at home with the last enabled one leaves both away: {0, 1, 2} becomes {2, 1,
    // 0} at i = 0 and {2, 0, 1} at i = 1. At lastEnabled itself the swap changes nothing, so that
    // piece may stay home, as a single enabled piece does.
    for (std::size_t i = 0; i < n; ++i) {
        if (enabled[i] && perm[i] == i) {
            std::swap(perm[i], perm[lastEnabled]);
        }
    }
    return perm;
}

cMiniGameSunRabbit::cMiniGameSunRabbit(cGameObject* parent) : cMiniGame("l08_mg_sunrabbit", parent) {}

// Defined here because the header only declares the window, texture and stencil classes, and
// deleting them through unique_ptr needs their full types.
cMiniGameSunRabbit::~cMiniGameSunRabbit() = default;

void cMiniGameSunRabbit::Build()
{
    for (int group = 1;; ++group) {
        const std::string number = IntToString(group);
        std::vector<cGameObject*> groupPieces;
        hierarchy->CollectNumbered(groupPieces, "picture" + number + "_", 1);
        if (groupPieces.empty()) {
            break;
        }
        std::vector<cGameObject*> groupPoints;
        hierarchy->CollectNumbered(groupPoints, "point" + number + "_", 1);
        // A point for each piece, or the pieces would stand on points that are not there.
        const std::string what = "points point" + number + "_ (one for each piece)";
        if (!RequireCount(what.c_str(), groupPoints.size(), groupPieces.size())) {
            return;
        }
        pieces.insert(pieces.end(), groupPieces.begin(), groupPieces.end());
        // Points beyond the number of pieces are dropped. With 3 pieces and 4 points in group 1,
        // group 2 starts at index 3 in both lists, so equal indices still mean a piece and its own
        // point.
        points.insert(points.end(), groupPoints.begin(),
                      groupPoints.begin() + static_cast<std::ptrdiff_t>(groupPieces.size()));
    }
    arrangement.assign(pieces.size(), nullptr);

    picture = std::make_unique<cWindow>("animation", nullptr, false);
    if (!BuildFromScene(*picture, "l08_mg_sunrabbit_animation")) {
        LOG_WARNING("The sun rabbit has no moving picture; its pieces show nothing\n");
    }
    picture->Show();
    picture->motion->Play("move");
    picture->animation->Play("move");

    selfDrawing = true;
    // Made here, at the first start on the main thread: its size is that of the current render target.
    texture = CreateBackBufferTexture();
    m_stencil = std::make_unique<cStencilBuffer>();
    for (cGameObject* piece : pieces) {
        piece->LoadPending();
        cModelInstance* model = piece->controller != nullptr ? piece->controller->GetModelInstance() : nullptr;
        if (model == nullptr) {
            continue;
        }
        for (cMaterialController& material : model->GetMaterials()) {
            material.SetStageTexture(0, texture.get());
        }
    }
}

void cMiniGameSunRabbit::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    selected = nullptr;
    arrangement.assign(pieces.size(), nullptr);
    std::vector<bool> enabled;
    for (cGameObject* piece : pieces) {
        enabled.push_back(piece->bag.enabled);
    }
    const std::vector<std::size_t> perm = ShuffledArrangement(enabled);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        PlacePiece(j, perm[j]);
    }
    for (sSlide& slide : slides) {
        slide.timeLeft = -1.0F;
    }
}

void cMiniGameSunRabbit::PlacePiece(std::size_t piece, std::size_t point)
{
    // Frees the piece's former slot first, so that it does not stand in arrangement twice. Another
    // piece on the target point is overwritten there, so the caller must place that one too.
    const auto held = std::find(arrangement.begin(), arrangement.end(), pieces[piece]);
    if (held != arrangement.end()) {
        *held = nullptr;
    }
    arrangement[point] = pieces[piece];
    pieces[piece]->transform.SetLocalMatrix(points[point]->transform.localMatrix);
}

bool cMiniGameSunRabbit::Sliding() const
{
    return std::any_of(slides.begin(), slides.end(), [](const sSlide& slide) { return slide.timeLeft > 0.0F; });
}

bool cMiniGameSunRabbit::HandleInput()
{
    if (won || broken || Sliding()) {
        return false;
    }
    // Checked on each call before the click is read. As Sliding has just returned false, the swap
    // that solved the puzzle has also finished on screen.
    bool solved = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        solved = solved && arrangement[i] == pieces[i];
    }
    if (solved) {
        won = true;
        victoryTimer = PlaySound("victory", false, true);
        return false;
    }
    if (!cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        return false;
    }
    cGameObject* clicked = nullptr;
    for (cGameObject* piece : pieces) {
        if (piece->bag.enabled && piece->ControllerHitTest(piece->GetPickRay())) {
            clicked = piece;
            break;
        }
    }
    if (selected != nullptr) {
        selected->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 1.0F});
        if (clicked != nullptr && clicked != selected) {
            SwapPieces(IndexOf(pieces, selected), IndexOf(arrangement, clicked), IndexOf(pieces, clicked),
                       IndexOf(arrangement, selected));
        }
        selected = nullptr;
    } else if (clicked != nullptr) {
        selected = clicked;
        selected->transform.SetLocalColor(kSelectedColor);
    }
    return false;
}

// Selected piece 0 on point 2 and clicked piece 3 on point 1 come as (0, 1, 3, 2): piece 0 slides
// from point 2 to 1 and piece 3 from 1 to 2. There is one pair of slides, so a call during a slide
// would overwrite it; HandleInput prevents that.
void cMiniGameSunRabbit::SwapPieces(std::size_t selectedPiece, std::size_t clickedPoint, std::size_t clickedPiece,
                                    std::size_t selectedPoint)
{
    std::swap(arrangement[clickedPoint], arrangement[selectedPoint]);
    slides[0] = {pieces[selectedPiece], points[selectedPoint]->transform.localMatrix.GetTranslation(),
                 points[clickedPoint]->transform.localMatrix.GetTranslation(), kSlideTime};
    slides[1] = {pieces[clickedPiece], points[clickedPoint]->transform.localMatrix.GetTranslation(),
                 points[selectedPoint]->transform.localMatrix.GetTranslation(), kSlideTime};
}

void cMiniGameSunRabbit::Update(float dt)
{
    cMiniGame::Update(dt);
    if (picture) {
        picture->Update(dt);
        cObjectManager::Instance().RefreshObject(picture.get());
    }
    if (won) {
        return;
    }
    for (sSlide& slide : slides) {
        if (slide.timeLeft <= 0.0F) {
            continue;
        }
        slide.timeLeft -= dt;
        // The factor 2 is 1 / kSlideTime, so the two must change together: 0.5 left gives f = 0,
        // 0.25 gives 0.5, and 0 or less gives 1.
        const float f = 1.0F - std::clamp(slide.timeLeft * 2.0F, 0.0F, 1.0F);
        cMatrix local;
        // The lift along z lasts only while the piece moves; the final step lands exactly on the
        // end point, however large dt was.
        if (f < 1.0F) {
            const cVector3d at = slide.from + (slide.to - slide.from) * f;
            local.MakeTranslation(at.x, at.y, at.z - kSlideLift);
        } else {
            local.MakeTranslation(slide.to);
        }
        slide.piece->transform.SetLocalMatrix(local);
    }
}

void cMiniGameSunRabbit::Draw()
{
    cMiniGame::Draw();
    if (!texture || !picture) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    graphics.SetRenderTarget(texture.get());
    m_stencil->Bind();
    graphics.ClearScreen(kOpaqueBlack);
    picture->DrawTree();
    graphics.SetRenderTarget(nullptr);
    cStencilBuffer::RestoreDeviceSurface();
    graphics.RestoreScreenViewport();
}
