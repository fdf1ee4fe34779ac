#pragma once
// A model that blinks into view for a moment at random intervals, or only on request. The colour's alpha
// (0 or 1) does the hiding, so the object keeps updating.

#include "engine/scene/game_object.h"

class cModelController;

class cFlashObject : public cGameObject
{
public:
    cFlashObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "flash"; }
    void Update(float dt) override;
    // Any value starts a flash now.
    void ShowModel(bool value);

    bool IsShown() const { return m_shown; }
    float GetTimer() const { return m_timer; }

private:
    void SetShownColor();

    cModelController* m_controller;
    float m_timer = 0.0F;
    float m_visibleTime = 0.3F;
    float m_randomMin = 5.0F;
    float m_randomMax = 10.0F;
    bool m_shown = true;
    bool m_manual = false;
};
