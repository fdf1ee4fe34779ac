#pragma once
// The object type "disc_mover": a model the player turns by dragging, like a dial. Where its "move" clip
// stops is written into a scenario variable: "1" inside one of the two target time ranges, else "0".

#include "engine/foundation/math/vector.h"
#include "engine/scene/model_controller.h"

#include <string>

class cDiscMoverObject : public cGeometryObject
{
public:
    cDiscMoverObject(const std::string& objectName, cGameObject* parent);

    bool HandleInput() override;
    const char* GetTypeName() const override { return "disc_mover"; }
    // While hidden, the variable is written on every frame.
    void Update(float dt) override;

    // The text the variable gets for the "move" clip's time now.
    std::string TargetText() const;
    void UpdateVariable();

    // Start and end of a time range of "move", in seconds; a negative start means no range.
    cVector2d target1{-1.0F, -1.0F};
    cVector2d target2{-1.0F, -1.0F};
    std::string variable;
    bool dragging = false;
    cVector3d lastDragPoint;
    float turnFraction = 0.0F;

private:
    void Drag(const cVector3d& point);
};

cGameObject* CreateDiscMoverObject(const std::string& name, cGameObject* parent);
