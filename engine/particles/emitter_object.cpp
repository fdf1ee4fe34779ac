/*
 * Joins an emitter controller to a scene object and offers it as two write-only properties whose
 * setters forward to it. They may be set in either order, since the controller keeps the shader
 * name for later sets.
 */
#include "engine/particles/emitter_object.h"

cEmitterObject::cEmitterObject(const std::string& objectName, cGameObject* parent)
    : cGameObject(objectName, parent), emitter(new cEmitterController(this))
{
    SetController(emitter);
    bag.properties.BindPropertyAccessors(
        "emitter", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cEmitterObject::SetEmitter)));
    bag.properties.BindPropertyAccessors(
        "shader", {}, PropertyValueDelegate::Setter(MakeMemberDelegate(this, &cEmitterObject::SetShader)));
}

void cEmitterObject::Accept(cObjectVisitor& visitor)
{
    if (visitor.kind == 3) {
        visitor.Visit(this);
    }
}
