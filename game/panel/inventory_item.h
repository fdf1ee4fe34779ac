#pragma once
// The items of the inventory strip: scene objects of the type "inventory" that show the model named like the
// item, grow a little under the mouse, report hover, click and drop through their events "select", "click" and
// "drop", and show a count for the one item that carries one. Each has a child "fly" that draws copies of the
// item flying into the strip, or to the diary button when the item lies scrolled out of the strip.

#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/scene/game_object.h"

#include <memory>
#include <string>
#include <vector>

class cInventoryItem;
class cModelController;
class cModelInstance;
class cParticleSystem;

struct sFlyRecord
{
    enum ePhase
    {
        kFadeIn = 1,
        kFly = 2,
        kSettle = 3,
        kFadeOut = 4,
        kDone = 6,
    };

    std::unique_ptr<cModelInstance> model;
    cMatrix matrix;
    sColor color{1.0F, 1.0F, 1.0F, 0.0F};
    int phase = kFadeIn;
    float time = 0.6F;
};

class cInventoryFly : public cGameObject
{
public:
    static constexpr float kFadeTime = 0.6F;
    static constexpr float kSpeed = 800.0F;
    static constexpr float kSettleDistance = 60.0F;

    cInventoryFly(cInventoryItem* item);
    ~cInventoryFly() override;

    void AddFly(const cModelInstance* model, const cMatrix& start);
    void Draw() override;
    void Update(float dt) override;

    std::vector<sFlyRecord> records;

private:
    cInventoryItem* m_item;
};

class cInventoryItem : public cGameObject
{
public:
    static constexpr float kMaxHoverScale = 1.12F;
    // The one item whose child "count" shows how many are held.
    static constexpr const char* kCountedItem = "(7)statue";

    cInventoryItem(const std::string& objectName, cGameObject* parent);
    ~cInventoryItem() override;

    void OnLoaded() override { LoadPending(); }
    bool HandleInput() override;
    const char* GetTypeName() const override { return "inventory"; }
    void Draw() override;
    void Update(float dt) override;

    // An empty name frees the object: no model, count 0.
    void SetItem(const std::string& item);
    // Adds n; with fly (and n > 0) a copy flies in from the start and the effect runs as the panel's running
    // effect, otherwise the effect is dropped and the item shows at once.
    void AddCount(int n, std::unique_ptr<cParticleSystem> effect, const cMatrix& start, bool fly);
    // "name" or "name#n" (n read as at least 1).
    void ConvertTo(const std::string& result);
    void ClearFlies();
    void DeleteModel();
    void UpdateCountDisplay();

    const std::string& Item() const { return m_item; }
    cModelInstance* Model() const { return m_model.get(); }

    cGameObject* cutFrame = nullptr;
    cInventoryFly* fly = nullptr;
    bool shown = false;
    bool inside = false;
    bool hovered = false;
    int count = 0;
    float hoverScale = 1.0F;

private:
    cModelController* m_controller = nullptr;
    std::string m_item;
    std::unique_ptr<cModelInstance> m_model;
};

// Splits "name#n" at the first "#": the count is the number after it, at least 1; without "#" it is 1.
std::pair<std::string, int> SplitItemCount(const std::string& text);

cGameObject* CreateInventoryItem(const std::string& name, cGameObject* parent);
