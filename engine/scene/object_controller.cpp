/*
 * Returns shared static defaults for controllers without a matrix or bounds.
 */
#include "engine/scene/object_controller.h"

const cMatrix& cObjectController::GetMatrix()
{
    static const cMatrix identity;
    return identity;
}

const cAxisAlignedBox& cObjectController::GetBounds()
{
    static const cAxisAlignedBox empty;
    return empty;
}
