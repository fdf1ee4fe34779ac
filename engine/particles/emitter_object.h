#pragma once
// The object type "emitter": runs the emitters of an emitter resource at the object through an emitter
// controller.

#include "engine/particles/emitter_controller.h"
#include "engine/scene/game_object.h"

#include <string>

class cEmitterObject : public cGameObject
{
public:
    cEmitterObject(const std::string& objectName, cGameObject* parent);
    void Accept(cObjectVisitor& visitor) override;
    const char* GetTypeName() const override { return "emitter"; }

    cEmitterController* emitter;

private:
    void SetEmitter(const std::string& resource) { emitter->SetEmitter(resource); }
    void SetShader(const std::string& shader) { emitter->SetShader(shader); }
};
