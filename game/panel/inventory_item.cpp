/*
 * Holds one entry of the inventory strip: its item, count and model, and the copies that fly to it
 * when the item is gained. AddCount raises the count at once but, for a flying gain, leaves the
 * entry undrawn; cInventoryFly moves the copy and, when it is done, sets shown and refreshes the
 * count label. SetItem starts an entry afresh with a count of 0, so a count has to be set after
 * it.
 */
#include "game/panel/inventory_item.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/text/text.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/model_instance.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/model_controller.h"
#include "game/panel/game_panel.h"

#include <algorithm>
#include <cmath>

namespace {

// The target a copy flies to when its item lies outside the strip's window.
cGameObject* DiaryButton()
{
    cGamePanel* panel = cGamePanel::Get();
    return panel != nullptr ? panel->inventory.DiaryButton() : nullptr;
}

// Moves the matrix's x and y toward the goal by at most step; returns the distance before the move.
float MoveToward(cMatrix& m, const cVector3d& goal, float step)
{
    const float dx = goal.x - m._41;
    const float dy = goal.y - m._42;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.0F) {
        // Capping the step at the distance prevents overshoot: with 10 left, a step of 4 covers
        // 0.4 of the way and a step of 25 lands exactly on the goal.
        const float advance = std::min(step, d) / d;
        m._41 += dx * advance;
        m._42 += dy * advance;
    }
    return d;
}

float DistanceXY(const cMatrix& m, const cVector3d& goal)
{
    return std::hypot(goal.x - m._41, goal.y - m._42);
}

} // namespace

std::pair<std::string, int> SplitItemCount(const std::string& text)
{
    const std::size_t mark = text.find('#');
    if (mark == std::string::npos) {
        return {text, 1};
    }
    // "coin#5" gives coin and 5, while "coin#0" is raised to 1, so a named item always stands for
    // at least one.
    return {text.substr(0, mark), std::max(1, StringToInt(text.substr(mark + 1)))};
}

cInventoryFly::cInventoryFly(cInventoryItem* item) : cGameObject("fly", item), m_item(item)
{
    selfDrawing = true;
    cMatrix placement;
    placement.MakeTranslation(0.0F, 0.0F, -300.0F);
    transform.SetLocalMatrix(placement);
}

cInventoryFly::~cInventoryFly() = default;

void cInventoryFly::AddFly(const cModelInstance* model, const cMatrix& start)
{
    sFlyRecord record;
    record.model = std::make_unique<cModelInstance>(model);
    record.matrix = start;
    // Only x and y come from the start matrix; the depth is that of the fly object, so the copies
    // all move in one plane.
    record.matrix._43 = transform.worldMatrix._43;
    records.push_back(std::move(record));
}

void cInventoryFly::Update(float dt)
{
    cGameObject::Update(dt);
    // The target is worked out afresh each frame, so copies follow an entry that moves and change
    // course if it enters or leaves the strip's window.
    cGameObject* targetObject = m_item->inside ? m_item : DiaryButton();
    const cVector3d target = targetObject != nullptr ? targetObject->transform.worldMatrix.GetTranslation()
                                                     : m_item->transform.worldMatrix.GetTranslation();
    const float z = transform.worldMatrix._43;
    for (sFlyRecord& record : records) {
        record.time -= dt;
        switch (record.phase) {
        case sFlyRecord::kFadeIn: {
            // The time runs down, so the alpha rises: with a quarter of kFadeTime left it is 0.75.
            const float alpha = 1.0F - std::clamp(record.time / kFadeTime, 0.0F, 1.0F);
            record.color = sColor{1.0F, 1.0F, 1.0F, alpha};
            if (alpha >= 1.0F) {
                record.phase = sFlyRecord::kFly;
            }
            break;
        }
        case sFlyRecord::kFly:
            if (DistanceXY(record.matrix, target) < kSettleDistance) {
                record.phase = sFlyRecord::kSettle;
            } else {
                MoveToward(record.matrix, target, kSpeed * dt);
                record.matrix._43 = z;
            }
            break;
        case sFlyRecord::kSettle:
            if (DistanceXY(record.matrix, target) <= 0.0001F) {
                // A copy that lands on a visible entry is replaced by the entry itself and ends at
                // once; one that went to the diary button has nothing to replace it and fades out.
                record.phase = m_item->inside ? sFlyRecord::kDone : sFlyRecord::kFadeOut;
            } else {
                MoveToward(record.matrix, target, kSpeed * dt);
                record.matrix._43 = z;
                // The time has been falling during the whole flight, so it is refilled here to let
                // a fade-out start from full alpha.
                record.time = kFadeTime;
            }
            break;
        case sFlyRecord::kFadeOut: {
            const float alpha = std::clamp(record.time / kFadeTime, 0.0F, 1.0F);
            record.color = sColor{1.0F, 1.0F, 1.0F, alpha};
            if (alpha <= 0.0F) {
                record.phase = sFlyRecord::kDone;
            }
            break;
        }
        default:
            break;
        }
    }
    const auto done = std::remove_if(records.begin(), records.end(),
                                     [](const sFlyRecord& record) { return record.phase == sFlyRecord::kDone; });
    if (done != records.end()) {
        records.erase(done, records.end());
        // The first finished copy reveals the entry; further copies may still be in the air, and
        // the label already shows the full count.
        m_item->shown = true;
        m_item->UpdateCountDisplay();
    }
    if (records.empty()) {
        SetVisible(false);
    }
}

void cInventoryFly::Draw()
{
    cGraphics& graphics = cGraphics::Instance();
    // Copies travel outside the strip's window, where its clipping would cut them off, so clipping
    // is off while they are drawn and then put back.
    const bool clip = graphics.IsClipEnabled();
    graphics.EnableClipPlanes(false, false);
    for (const sFlyRecord& record : records) {
        graphics.SetWorldMatrix(record.matrix);
        record.model->Draw(record.color);
    }
    graphics.EnableClipPlanes(clip, false);
}

cInventoryItem::cInventoryItem(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent)
{
    fly = new cInventoryFly(this);
    fly->SetVisible(false);
    m_controller = new cModelController(this, true);
    SetController(m_controller);
}

cInventoryItem::~cInventoryItem() = default;

void cInventoryItem::SetItem(const std::string& item)
{
    transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 1.0F});
    m_item = item;
    count = 0;
    shown = false;
    if (cGameObject* label = hierarchy->FindChild("count")) {
        label->SetVisible(false);
    }
    if (item.empty()) {
        DeleteModel();
        return;
    }
    // Only the depth is replaced; the place the strip gave the entry stays.
    cMatrix m = transform.localMatrix;
    m._43 = -40.0F;
    transform.SetLocalMatrix(m);
    m_model = std::make_unique<cModelInstance>(cModelRef(item));
    m_controller->SetModel(item);
}

void cInventoryItem::DeleteModel()
{
    m_model.reset();
}

void cInventoryItem::AddCount(int n, std::unique_ptr<cParticleSystem> effect, const cMatrix& start, bool flyIn)
{
    const int old = count;
    count += n;
    // A negative n also goes to the other branch, as nothing flies in when items are used up.
    if (n > 0 && flyIn && m_model) {
        fly->AddFly(m_model.get(), start);
        fly->SetVisible(true);
        if (cGamePanel* panel = cGamePanel::Get(); panel != nullptr && effect) {
            panel->effects.SetRunning(std::move(effect));
        }
    } else {
        // An item without a model has nothing to fly: it shows at once.
        effect.reset();
        shown = true;
    }
    // Fires only when the count goes from positive to none, so an entry already empty is not
    // dropped twice. Taking 3 from 2 gives -1, which is stored as 0.
    if (old > 0 && count < 1) {
        count = 0;
        DeleteModel();
        // The count and model are cleared first, so a handler finds the entry already empty;
        // m_item still names what was dropped.
        FireEvent("drop");
    }
    UpdateCountDisplay();
}

void cInventoryItem::ConvertTo(const std::string& result)
{
    const auto [item, n] = SplitItemCount(result);
    // SetItem resets count and shown, so it must come before both are assigned.
    SetItem(item);
    count = n;
    shown = true;
    UpdateCountDisplay();
}

void cInventoryItem::ClearFlies()
{
    // The entry's own model goes too, so it draws nothing until SetItem loads one again.
    DeleteModel();
    fly->records.clear();
    fly->SetVisible(false);
}

void cInventoryItem::UpdateCountDisplay()
{
    if (m_item != kCountedItem) {
        return;
    }
    cGameObject* label = hierarchy->FindChild("count");
    if (label == nullptr) {
        return;
    }
    label->SetVisible(false);
    // The label waits with its item until the first copy has landed.
    if (count > 0 && shown) {
        label->SetVisible(true);
        // A single item has its label visible but blank; numbers start at 2.
        label->bag.SetProperty("text", count == 1 ? std::string() : IntToString(count));
    }
}

bool cInventoryItem::HandleInput()
{
    // An item made outside the strip has no window to be hovered through.
    if (count <= 0 || cutFrame == nullptr) {
        return false;
    }
    // The window is tested first, so a part of an entry that has scrolled out of the strip cannot
    // be hovered or clicked.
    if (!cutFrame->ControllerHitTest(cutFrame->GetPickRay())) {
        hovered = false;
        return false;
    }
    hovered = ControllerHitTest(GetPickRay());
    if (!hovered) {
        return false;
    }
    // Sent on each input pass while the entry is hovered, and ahead of "click", so the entry is
    // selected before its click is handled.
    FireEvent("select");
    if (cInputManager::Instance().Mouse().WasPressed(MOUSE_LEFT)) {
        FireEvent("click");
    }
    return false;
}

void cInventoryItem::Update(float dt)
{
    cGameObject::Update(dt);
    // The scale grows and shrinks by one unit per second of hovering and never falls below its
    // normal size of 1.
    hoverScale = std::clamp(hoverScale + (hovered ? dt : -dt), 1.0F, kMaxHoverScale);
}

void cInventoryItem::Draw()
{
    if (!m_model || !shown || m_model->GetModel() == nullptr) {
        return;
    }
    cGraphics& graphics = cGraphics::Instance();
    graphics.EnableClipPlanes(graphics.IsClipEnabled(), false);
    const int filter = graphics.GetTextureFilter();
    graphics.SetTextureFilter(filter != 0 ? filter : 2);
    cMatrix placed = transform.worldMatrix;
    // Models need not be built around their origin, so the placement is shifted back by the box
    // centre: a centre of (32, 20) moves it by (-32, -20).
    const cVector3d centre = m_model->GetModel()->m_box.GetCenter();
    placed._41 -= centre.x;
    placed._42 -= centre.y;
    cMatrix scale;
    scale.MakeScaleTranslation(cVector3d(), cVector3d(hoverScale, hoverScale, hoverScale));
    graphics.SetWorldMatrix(scale * placed);
    m_model->Draw(transform.worldColor);
    graphics.EnableClipPlanes(graphics.IsClipEnabled(), true);
}

cGameObject* CreateInventoryItem(const std::string& name, cGameObject* parent)
{
    return new cInventoryItem(name, parent);
}
