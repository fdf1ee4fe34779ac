// cDebugManager: the frame-rate counter and its line of text.

#include "engine/graphics/debug_manager.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"

cDebugManager::cDebugManager(float width, float height, float zNear, float zFar, const cVector3d& textPosition)
    : m_textPosition(textPosition)
{
    // The camera stands 1000 units before the z = 0 plane, so text there shows only if zNear and
    // zFar enclose 1000.
    m_camera.SetOrtho(0, 0, width, height, zNear, zFar);
    cMatrix placement;
    placement.MakeTranslation(0, 0, -1000);
    placement.LookAt(cVector3d(0, 0, 0));
    m_camera.SetWorldMatrix(placement);
}

cDebugManager::~cDebugManager() = default;

void cDebugManager::Update(float frameTime)
{
    m_time += frameTime;
    if (m_time >= 1.0F) {
        // Divides by the time really elapsed, not by a nominal second: 61 frames in 1.02 seconds
        // give about 59.8. Until the first second has passed the rate reads 0.
        m_framesPerSecond = static_cast<float>(m_frames) / m_time;
        m_frames = 0;
        m_time = 0.0F;
    }
}

void cDebugManager::Draw()
{
    // Frames are counted here and timed in Update, so a frame that is not drawn lowers the rate.
    ++m_frames;
    m_camera.Apply();
    cGraphicsText& text = cGraphicsText::Instance();
    text.SelectFont(0);
    cGraphics& graphics = cGraphics::Instance();
    cMatrix at;
    at.MakeTranslation(m_textPosition);
    graphics.SetWorldMatrix(at);
    const bool depth = graphics.IsDepthOn();
    graphics.EnableZBuffer(false);
    text.Print(kAlignTop, sColor{1, 1, 1, 1}, u"FPS=%3.2f, tri: %i, dip: %i", static_cast<double>(m_framesPerSecond),
               g_triangleCount, g_drawCallCount);
    graphics.EnableZBuffer(depth);
}
