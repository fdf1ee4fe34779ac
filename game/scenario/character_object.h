#pragma once
// The object types "character" and "character_set". A character is a model with a weight that joins the set
// its `set` property names; a set shows one member at a time, drawn by weight each time the shown one has
// finished its "idle". A character whose texture is too large for the device draws with its "_low" texture.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/scene/game_object.h"

#include <map>
#include <string>
#include <vector>

class cCharacterSetObject;
class cMaterialController;

// A location window's character sets by name; the sets are children of the window.
struct sCharacterSetTable
{
    cGameObject* window = nullptr;
    std::map<std::string, cCharacterSetObject*> sets;
};

class cCharacterObject : public cGameObject
{
public:
    cCharacterObject(const std::string& objectName, cGameObject* parent);

    void OnLoaded() override { ChooseTexture(); }
    void LoadPending() override { ChooseTexture(); }
    const char* GetTypeName() const override { return "character"; }

    void ChooseTexture();

    // The weight in its set.
    int prob = 1;
    cResourcePtr<cTextureResource> lowTexture;

private:
    void OnSetSet(const std::string& setName);
};

class cCharacterSetObject : public cGameObject
{
public:
    using cGameObject::cGameObject;

    const char* GetTypeName() const override { return "character_set"; }
    // Chooses the next member when nothing plays in the set any more, then the base update.
    void Update(float dt) override;

    void AddMember(cCharacterObject* character);
    const std::vector<cCharacterObject*>& Members() const { return m_members; }

private:
    void ChooseMember();

    // In joining order; they are the set's children.
    std::vector<cCharacterObject*> m_members;
};

// The set of that name in the table, made under the table's window when missing, with the character added.
cCharacterSetObject* GetOrCreateCharacterSet(const std::string& setName, sCharacterSetTable& table,
                                             cCharacterObject* character);

// The table of the location window that holds the object, when there is a current main location; else null.
sCharacterSetTable* FindCharacterSetTable(cGameObject* object);

// Whether the device can hold the texture: it has a picture and neither side passes the limit (a limit of 0,
// no device, holds everything).
bool TextureFits(const cTexture* texture, int maxTextureSize);
// When the first material's stage-0 texture does not fit, that texture's name followed by "_low" is looked up
// into low and, when it exists, drawn on stage 0 instead.
void UseLowTextureIfNeeded(std::vector<cMaterialController>& materials, int maxTextureSize,
                           cResourcePtr<cTextureResource>& low);

cGameObject* CreateCharacterObject(const std::string& name, cGameObject* parent);
