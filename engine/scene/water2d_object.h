#pragma once
// A model whose shader's bump texture steps through the cells of a square animation atlas, one pass through
// all frames every speed seconds.

#include "engine/graphics/shader_effect.h"
#include "engine/scene/model_controller.h"

class cWater2dObject : public cGeometryObject
{
public:
    cWater2dObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "water2d"; }
    void Update(float dt) override;

    // The atlas cell (column, row) of the current time; (0, 0) while the animation is off.
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }
    const cMatrix& GetBumpMatrix() const { return m_bumpMatrix; }
    // Whether the frame settings make an animation: at least one frame and one frame per line, a positive
    // cycle time.
    bool IsAnimated() const { return m_frames >= 1 && m_framesPerLine >= 1 && m_speed > 0.0F; }

private:
    int m_frames = 60;
    int m_framesPerLine = 8;
    cShaderEffect* m_effect = nullptr;
    cShaderParameter m_bumpParameter;
    float m_time = 0.0F;
    float m_speed = 2.0F;
    int m_column = 0;
    int m_row = 0;
    cMatrix m_bumpMatrix;
};
