#pragma once
// Clears the depth buffer at its place in the draw order, so that what is drawn after it lies over what was
// drawn before, whatever their depths.

#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"

class cClearZController : public cObjectController
{
public:
    using cObjectController::cObjectController;
    void Draw() override;
};

class cClearZObject : public cGameObject
{
public:
    cClearZObject(const std::string& objectName, cGameObject* parent) : cGameObject(objectName, parent)
    {
        SetController(new cClearZController(this));
    }
    const char* GetTypeName() const override { return "clear_z"; }
};
