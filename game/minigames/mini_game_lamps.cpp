/*
 * Slides chips along three lines, where a line's position is simply the time of its animation
 * clip. HandleInput runs the state machine from idle through pressed and dragging to gliding;
 * Update ends the glide and tests the lamps in each frame of an open game. When a line is chosen,
 * the chips on it are made children of its points, and from then on setting the clip time moves
 * them all. lineName says which clip the drag and the glide act on, so it has to stay set until
 * the line rests.
 */
#include "game/minigames/mini_game_lamps.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPointCount = 16;
constexpr float kGlideSpeed = 1.5F;
constexpr float kDragScale = 200.0F;
constexpr float kMaxDragStep = 0.5F;
// The lines by point number, in the order they are searched.
const std::array<std::vector<int>, 3> kLinePoints = {{
    {1, 2, 16, 4, 15},
    {3, 11, 6, 12, 13},
    {10, 9, 5, 8, 7, 14},
}};
const char* const kLineNames[3] = {"line1", "line2", "line3"};

// The identity matrix centres the chip on the point, and the parent link lets it follow wherever
// the line's clip takes that point.
void PutOn(cGameObject& chip, cGameObject& point)
{
    chip.hierarchy->SetParent(&point, false);
    chip.transform.SetLocalMatrix(cMatrix::Identity());
}

const cVector3d& Cursor()
{
    return cObjectManager::Instance().mouseRay.origin;
}

// Refreshes the object before its box is read, since a clip time or a parent may have been changed
// earlier in the same frame.
cAxisAlignedBox Bounds(cGameObject& object)
{
    cObjectManager::Instance().RefreshObject(&object);
    return object.transform.GetWorldBounds();
}

} // namespace

// The clamps make the glide stop exactly on a rest, which Update's equality tests rely on. With a
// dt of 0.02 the step is 0.03: 0.30 becomes 0.33, and 0.49 becomes 0.5 rather than 0.52. The
// borders belong to the upper band, so 0.25 runs up to 0.5 and 0.75 up to 1, while 0, 0.5 and 1
// stay where they are.
float GlideStep(float t, float dt)
{
    const float k = kGlideSpeed * dt;
    if (t < 0.25F) {
        return std::clamp(t - k, 0.0F, 0.25F);
    }
    if (t < 0.5F) {
        return std::clamp(t + k, 0.25F, 0.5F);
    }
    if (t < 0.75F) {
        return std::clamp(t - k, 0.5F, 0.75F);
    }
    return std::clamp(t + k, 0.75F, 1.0F);
}

cMiniGameLamps::cMiniGameLamps(cGameObject* parent) : cMiniGame("l08_1_mg_lamps", parent) {}

void cMiniGameLamps::Build()
{
    hierarchy->CollectNumbered(plainChips, "chip_simple", 1);
    // The last two fields are references, so the loop below fills the member lists themselves.
    const struct
    {
        const char* chip;
        const char* lamp;
        std::vector<cGameObject*>& chips;
        std::vector<cGameObject*>& lamps;
    } colours[] = {{"chip_red", "light_red", redChips, redLamps},
                   {"chip_blue", "light_blue", blueChips, blueLamps},
                   {"chip_green", "light_green", greenChips, greenLamps}};
    for (const auto& colour : colours) {
        cGameObject* chip = Require(colour.chip);
        cGameObject* lamp = Require(colour.lamp);
        // Chip and lamp are added only as a pair, because UpdateLights matches the two lists by
        // index.
        if (chip != nullptr && lamp != nullptr) {
            colour.chips.push_back(chip);
            colour.lamps.push_back(lamp);
        }
    }
    hierarchy->CollectNumbered(points, "point", 1);
    // The start places and the lines name all sixteen points and ten plain chips.
    if (!RequireCount("points", points.size(), kPointCount) || !RequireCount("plain chips", plainChips.size(), 10)) {
        return;
    }
    for (std::size_t line = 0; line < 3; ++line) {
        for (int number : kLinePoints[line]) {
            lines[line].push_back(points[static_cast<std::size_t>(number - 1)]);
        }
    }
}

void cMiniGameLamps::Start()
{
    cMiniGame::Start();
    if (broken) {
        return;
    }
    const auto point = [this](int number) -> cGameObject& { return *points[static_cast<std::size_t>(number - 1)]; };
    PutOn(*redChips[0], point(1));
    // Plain chips 1 to 8 go to points 2 to 9. With the chips placed below, points 14, 15 and 16
    // start empty, which is the room the player has to move in.
    for (int n = 1; n <= 8; ++n) {
        PutOn(*plainChips[static_cast<std::size_t>(n - 1)], point(n + 1));
    }
    PutOn(*blueChips[0], point(10));
    PutOn(*plainChips[8], point(11));
    PutOn(*plainChips[9], point(12));
    PutOn(*greenChips[0], point(13));
    state = STATE_IDLE;
    pressedChip = nullptr;
    lineName.clear();
    for (const char* clip : kLineNames) {
        motion->Play(clip);
        motion->StopIfCurrent(clip);
    }
}

cGameObject* cMiniGameLamps::FindPointUnder(cGameObject& chip, std::size_t line)
{
    const cAxisAlignedBox box = Bounds(chip);
    for (cGameObject* point : lines[line]) {
        // The inner box comes first. Here the point has to lie within the chip, while UpdateLights
        // asks for the chip within the lamp.
        if (BoxInsideXY(Bounds(*point), box)) {
            return point;
        }
    }
    return nullptr;
}

// A chip with no point of this line under it keeps its old parent and stays put. One at a crossing
// is taken over from the other line's point and snapped to this one's centre.
void cMiniGameLamps::AttachChips(const std::vector<cGameObject*>& chips, std::size_t line)
{
    for (cGameObject* chip : chips) {
        if (cGameObject* point = FindPointUnder(*chip, line)) {
            chip->hierarchy->SetParent(point, false);
            chip->transform.SetLocalMatrix(cMatrix::Identity());
        }
    }
}

void cMiniGameLamps::AttachChipsToLine(std::size_t line)
{
    AttachChips(redChips, line);
    AttachChips(greenChips, line);
    AttachChips(blueChips, line);
    AttachChips(plainChips, line);
}

// Runs in each input pass while the button is held and no chip has been hit, so a cursor dragged
// onto a chip picks it up too. The lists are searched in the order plain, red, blue, green, and
// the first hit is kept.
void cMiniGameLamps::Press()
{
    dragAnchor = Cursor();
    cGameObject* chip = nullptr;
    for (const std::vector<cGameObject*>* list : {&plainChips, &redChips, &blueChips, &greenChips}) {
        for (cGameObject* candidate : *list) {
            if (chip == nullptr && candidate->ControllerHitTest(candidate->GetPickRay())) {
                chip = candidate;
            }
        }
    }
    if (chip == nullptr) {
        return;
    }
    std::size_t count = 0;
    std::size_t only = 0;
    for (std::size_t line = 0; line < 3; ++line) {
        if (FindPointUnder(*chip, line) != nullptr) {
            ++count;
            only = line;
        }
    }
    // A chip on a single line can only go one way, so the drag starts at once. Otherwise
    // ChooseLine has to wait for the cursor to move.
    if (count == 1) {
        lineName = kLineNames[only];
        AttachChipsToLine(only);
        state = STATE_DRAGGING;
    } else {
        pressedChip = chip;
        state = STATE_PRESSED;
    }
}

void cMiniGameLamps::ChooseLine()
{
    const cVector3d d = (dragAnchor - Cursor()).Normalized();
    // The cursor hasn't left the press point yet, so there is no direction; the state stays
    // STATE_PRESSED and the next pass tries again.
    if (d.Length() <= 0.0F) {
        return;
    }
    const auto measure = [&](std::size_t line, const cVector3d& axis) {
        return FindPointUnder(*pressedChip, line) != nullptr ? std::fabs(d.Dot(axis)) : -5.0F;
    };
    const float s1 = measure(0, cVector3d(1.0F, 0.0F, 0.0F));
    const float s2 = measure(1, cVector3d(-1.0F, 0.0F, 0.0F));
    const float s3 = measure(2, cVector3d(0.0F, -1.0F, 0.0F));
    const std::size_t line = s1 > s2 && s1 > s3 ? 0 : s2 > s3 ? 1 : 2;
    lineName = kLineNames[line];
    AttachChipsToLine(line);
    state = STATE_DRAGGING;
}

void cMiniGameLamps::Drag()
{
    const cVector3d at = Cursor();
    const cVector3d m = at - dragAnchor;
    dragAnchor = at;
    // 200 units of cursor travel make one clip unit: a move of 30 in x and 10 in y shifts the time
    // by 0.2. The cap of 0.5 limits what one sudden jump can do. The anchor follows the cursor, so
    // each pass adds only its own travel.
    const float c = std::clamp((m.x + m.y) / kDragScale, -kMaxDragStep, kMaxDragStep);
    const float t = motion->GetTimeIfCurrent(lineName);
    motion->SetTimeIfCurrent(lineName, lineName == "line3" ? t - c : t + c);
}

bool cMiniGameLamps::HandleInput()
{
    if (won || broken) {
        return false;
    }
    if (cInputManager::Instance().Mouse().IsDown(MOUSE_LEFT)) {
        switch (state) {
        case STATE_IDLE:
            Press();
            break;
        case STATE_PRESSED:
            ChooseLine();
            break;
        case STATE_DRAGGING:
            Drag();
            break;
        // A press during a glide ends up here and does nothing; a new chip can be taken only once
        // Update has brought the line to rest.
        default:
            break;
        }
        return false;
    }
    if (state == STATE_DRAGGING) {
        state = STATE_GLIDING;
    } else if (state != STATE_GLIDING) {
        // A release without a drag forgets the press. A gliding line is left out, since clearing
        // lineName would take its clip away from Update.
        state = STATE_IDLE;
        lineName.clear();
    }
    return false;
}

bool cMiniGameLamps::UpdateLights(const std::vector<cGameObject*>& lamps, const std::vector<cGameObject*>& chips)
{
    bool all = true;
    // Goes on after the first unlit lamp, so that each lamp's visibility is brought up to date.
    // Empty lists give true.
    for (std::size_t i = 0; i < lamps.size() && i < chips.size(); ++i) {
        const bool lit = BoxInsideXY(Bounds(*chips[i]), Bounds(*lamps[i]));
        lamps[i]->SetVisible(lit);
        all = all && lit;
    }
    return all;
}

void cMiniGameLamps::Update(float dt)
{
    if (!broken && !closed) {
        if (state == STATE_GLIDING) {
            const float t = GlideStep(motion->GetTimeIfCurrent(lineName), dt);
            motion->SetTimeIfCurrent(lineName, t);
            if (t == 0.0F || t == 0.5F || t == 1.0F) {
                lineName.clear();
                state = STATE_IDLE;
            }
        }
        // Called one by one and not inside the condition below, where && would skip the remaining
        // lamps after the first false.
        const bool red = UpdateLights(redLamps, redChips);
        const bool blue = UpdateLights(blueLamps, blueChips);
        const bool green = UpdateLights(greenLamps, greenChips);
        // The state isn't asked, so the game can be won in the middle of a drag or glide, as soon
        // as all three colours are lit together.
        if (!won && red && blue && green) {
            won = true;
            victoryTimer = PlaySound("victory", false, true);
        }
    }
    cMiniGame::Update(dt);
}
