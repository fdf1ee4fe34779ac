#pragma once
// The statistics overlay: frames per second and the frame's triangle and draw-call counts in one line of
// text, drawn under its own orthographic camera.

#include "engine/foundation/math/vector.h"
#include "engine/graphics/camera.h"

class cDebugManager
{
public:
    cDebugManager(float width, float height, float zNear, float zFar, const cVector3d& textPosition);
    ~cDebugManager();
    cDebugManager(const cDebugManager&) = delete;
    cDebugManager& operator=(const cDebugManager&) = delete;

    // Adds the frame time; about once a second the rate is worked out anew.
    void Update(float frameTime);
    // Counts the frame and draws the line.
    void Draw();

    float GetFramesPerSecond() const { return m_framesPerSecond; }
    const cCamera& GetCamera() const { return m_camera; }

private:
    cCamera m_camera;
    cVector3d m_textPosition;
    int m_frames = 0;
    float m_time = 0.0F;
    float m_framesPerSecond = 0.0F;
};
