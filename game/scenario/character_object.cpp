/*
 * Gathers weighted characters into sets that show one member at a time, and replaces a texture the
 * device cannot hold. Setting a character's set property finds the table of its location window,
 * makes the set on first use and moves the hidden character under it. From then on the set's
 * Update picks a member whenever no animation plays. The texture choice is separate and runs when
 * a character is loaded.
 */
#include "game/scenario/character_object.h"

#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material_controller.h"
#include "engine/graphics/model_instance.h"
#include "engine/graphics/texture.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_motion.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"

#include <cstdint>

namespace {

void HideMember(cGameObject* member)
{
    member->bag.visible = false;
    member->bag.justShown = false;
}

} // namespace

sCharacterSetTable* FindCharacterSetTable(cGameObject* object)
{
    cLocationForm* current = GetCurrentLocation();
    if (current == nullptr || current->node == nullptr) {
        return nullptr;
    }
    cLocationForm* window = current->node->FindLocationForm(object);
    return window != nullptr ? &window->characterSets : nullptr;
}

cCharacterObject::cCharacterObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent)
{
    SetController(new cModelController(this, false));
    bag.properties.BindProperty("prob", &prob);
    bag.properties.BindPropertyAccessors(
        "set", PropertyValueDelegate::Getter(),
        PropertyValueDelegate::Setter(
            MakeMemberDelegate<cCharacterObject, const std::string&>(this, &cCharacterObject::OnSetSet)));
}

void cCharacterObject::OnSetSet(const std::string& setName)
{
    // With no current location there is no table; the character then joins no set and keeps its
    // parent.
    if (sCharacterSetTable* table = FindCharacterSetTable(this)) {
        GetOrCreateCharacterSet(setName, *table, this);
    }
}

void cCharacterObject::ChooseTexture()
{
    // The base load runs first, so the materials checked below are looked up after it.
    cGameObject::LoadPending();
    cModelInstance* instance = controller != nullptr ? controller->GetModelInstance() : nullptr;
    if (instance == nullptr) {
        return;
    }
    const int maxSize = cGraphics::Existing() != nullptr ? cGraphics::Existing()->MaxTextureSize() : 0;
    UseLowTextureIfNeeded(instance->GetMaterials(), maxSize, lowTexture);
}

bool TextureFits(const cTexture* texture, int maxTextureSize)
{
    if (maxTextureSize <= 0) {
        return true;
    }
    // A missing or empty texture counts as not fitting, so the "_low" one is tried for it too.
    if (texture == nullptr || texture->IsEmpty()) {
        return false;
    }
    return texture->GetDesc().width <= maxTextureSize && texture->GetDesc().height <= maxTextureSize;
}

void UseLowTextureIfNeeded(std::vector<cMaterialController>& materials, int maxTextureSize,
                           cResourcePtr<cTextureResource>& low)
{
    if (materials.empty()) {
        return;
    }
    cMaterialController& first = materials.front();
    const std::string name = first.GetTextureName(0);
    if (name.empty() || TextureFits(first.GetStageTexture(0), maxTextureSize)) {
        return;
    }
    // The caller's reference holds the low texture while the material draws from it. When no such
    // resource exists, the material keeps the texture it has.
    if (low.Assign(name + "_low")) {
        first.SetStageTexture(0, low->GetTexture());
    }
}

void cCharacterSetObject::AddMember(cCharacterObject* character)
{
    m_members.push_back(character);
    HideMember(character);
    character->hierarchy->SetParent(this, false);
}

void cCharacterSetObject::ChooseMember()
{
    if (m_members.empty()) {
        return;
    }
    // Weights are summed and compared as unsigned numbers, so a negative weight counts as a very large one.
    std::uint32_t total = 0;
    // Every member is hidden before the draw, so the one shown last does not stay visible beside
    // the new one.
    for (cCharacterObject* member : m_members) {
        total += static_cast<std::uint32_t>(member->prob);
        HideMember(member);
    }
    cCharacterObject* chosen = m_members.front();
    // Each member gets a fresh draw, in joining order. With weights 1 and 3 the draws run from 0
    // to 3: the first member is taken on 0 or 1, otherwise the second, as no draw exceeds its 3.
    // If no member passes, the first one stays chosen; a total of 0 also gives the first.
    for (cCharacterObject* member : m_members) {
        const std::uint32_t draw = total != 0 ? static_cast<std::uint32_t>(Random()) % total : 0;
        if (static_cast<std::uint32_t>(member->prob) >= draw) {
            chosen = member;
            break;
        }
    }
    // This must be worked out before visible is set. The loop above has hidden the member, so
    // effectiveVisible decides the result.
    chosen->bag.justShown = !chosen->bag.visible && !chosen->bag.effectiveVisible;
    chosen->bag.visible = true;
    chosen->animation->Play("idle");
}

void cCharacterSetObject::Update(float dt)
{
    // Choosing before the base update lets that update see the new member already shown.
    if (!animation->IsAnyPlaying()) {
        ChooseMember();
    }
    cGameObject::Update(dt);
}

cCharacterSetObject* GetOrCreateCharacterSet(const std::string& setName, sCharacterSetTable& table,
                                             cCharacterObject* character)
{
    // This is a reference to the table's own slot, which is null for a new name, so assigning to
    // it also registers the set.
    cCharacterSetObject*& set = table.sets[setName];
    if (set == nullptr) {
        set = new cCharacterSetObject(setName, table.window);
        // The location's logic would take the set for a clickable object and hide it at the start.
        set->bag.SetProperty("ignore", "true");
    }
    set->AddMember(character);
    return set;
}

cGameObject* CreateCharacterObject(const std::string& name, cGameObject* parent)
{
    return new cCharacterObject(name, parent);
}
