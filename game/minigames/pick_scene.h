#pragma once
// A 3D sub-scene inside a mini-game: built from its own scene description, drawn through its own camera after a
// depth clear, and picked by casting the mouse ray through that camera against every object it was built with.

#include "engine/scene/game_object.h"

#include <string>
#include <vector>

class cCameraObject;

class cPickScene3D : public cGameObject
{
public:
    cPickScene3D(const std::string& name, const std::string& scene, cGameObject* parent);

    // A new press of the left button picks and reports the object; without one, hovering is reported when asked.
    // Never blocks the children's input.
    bool HandleInput() override;
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;

    // The candidate under the mouse whose hit lies nearest to the ray's origin in the world; ties keep the
    // earlier candidate. Null without a pick camera.
    cGameObject* Pick();
    // The first candidate of that exact name, or null.
    cGameObject* FindObject(const std::string& objectName) const;

    // Every object built from the scene, depth first.
    std::vector<cGameObject*> candidates;
    // The scene's direct child "camera", or null.
    cCameraObject* pickCamera = nullptr;
    // "camera2": what the game puts under it is drawn through the screen camera.
    cCameraObject* screenCamera = nullptr;
    bool sendClickToObject = false;
    bool hover = false;
    bool pickHidden = true;
};
