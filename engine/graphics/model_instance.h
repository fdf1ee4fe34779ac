#pragma once
// A drawable instance of a model: the model controller's state drawn with the current world transform.

#include "engine/foundation/math/color.h"
#include "engine/graphics/directx_graphics_object.h"
#include "engine/graphics/model_controller_base.h"

class cModelInstance : public cDirectXGraphicsObject, public cModelControllerBase
{
public:
    // Empty: no model until one is bound.
    cModelInstance() = default;
    explicit cModelInstance(const cModelRef& model) { SetModel(model); }
    // A copy of the other; null gives an empty instance.
    explicit cModelInstance(const cModelInstance* other)
    {
        if (other != nullptr) {
            CopyFrom(*other);
        }
    }

    // Each material's triangles through the fixed-function pipeline, coloured by the colour: as the
    // material with lighting on, as the texture factor with it off.
    void Draw(const sColor& color);
};
