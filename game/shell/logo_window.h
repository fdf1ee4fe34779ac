#pragma once
// One logo screen of the start: it plays its scene's clips, shows the next window when it begins to disappear,
// and a click after a short guard skips it from the point that mirrors how far it had come.

#include "engine/scene/window.h"

#include <atomic>
#include <memory>
#include <string>

class cLogoWindow : public cWindow
{
public:
    static constexpr float kClickGuard = 0.3F;

    // Under the camera object, built from the scene of that name when it exists, placed at z = -1000. The
    // counter, when given, counts this logo while it is visible (the loading thread reads it).
    cLogoWindow(const std::string& scene, cWindow* next, std::shared_ptr<std::atomic<int>> visibleCount = nullptr);
    ~cLogoWindow() override;

    bool HandleInput() override;
    void Update(float step) override;
    void SetState(int phase) override;

    // Cleared by the owner of the next window when that one goes away.
    cWindow* next;
    float guard = kClickGuard;

private:
    void Skip();
    void CountVisible();

    std::shared_ptr<std::atomic<int>> m_visibleCount;
    bool m_counted = false;
};
