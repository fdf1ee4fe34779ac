/*
 * Turns elapsed time into a frame number, the frame into an atlas cell and the cell into a texture
 * matrix, which is passed to the model's shader effect.
 */
#include "engine/scene/water2d_object.h"

cWater2dObject::cWater2dObject(const std::string& objectName, cGameObject* parent) : cGeometryObject(objectName, parent)
{
    bag.properties.BindProperty("frames", &m_frames);
    bag.properties.BindProperty("frames_per_line", &m_framesPerLine);
    bag.properties.BindProperty("speed", &m_speed);
}

void cWater2dObject::Update(float dt)
{
    cGameObject::Update(dt);
    // Frame settings from a description may be 0 or negative: they leave the atlas at its first cell instead of
    // dividing by zero or giving a negative cell.
    if (!IsAnimated()) {
        return;
    }
    m_time += dt;
    // Starting again at zero keeps the time below the cycle length, so the frame stays below
    // m_frames.
    if (m_time >= m_speed) {
        m_time = 0.0F;
    }
    // With 60 frames, 8 per line and a speed of 2, time 1.0 gives frame 30: row 3, column 6,
    // offsets 0.75 and 0.375.
    const auto frame = static_cast<int>(static_cast<double>(m_frames) * (m_time / m_speed));
    m_row = frame / m_framesPerLine;
    m_column = frame % m_framesPerLine;
    const float cell = 1.0F / static_cast<float>(m_framesPerLine);
    m_bumpMatrix = cMatrix();
    m_bumpMatrix._11 = cell;
    m_bumpMatrix._22 = cell;
    m_bumpMatrix._31 = static_cast<float>(m_column) * cell;
    m_bumpMatrix._32 = static_cast<float>(m_row) * cell;

    cModelInstance* instance = controller != nullptr ? controller->GetModelInstance() : nullptr;
    cShaderEffect* effect = instance != nullptr ? instance->GetShaderEffect() : nullptr;
    // The parameter belongs to one effect, so it is looked up again only when the effect changes.
    if (effect != m_effect) {
        m_effect = effect;
        m_bumpParameter = effect != nullptr ? effect->GetParameter("g_BumpMatrix") : cShaderParameter();
    }
    if (m_bumpParameter.IsValid()) {
        m_bumpParameter.SetMatrix(m_bumpMatrix);
    }
}
