#pragma once
// The object type "light": a glow drawn while the mouse is over the object it belongs to. One light glows at
// a time: the nearest light whose parent is under the mouse.

#include "engine/scene/game_object.h"

#include <string>

class cEmitterController;

class cLightObject : public cGameObject
{
public:
    cLightObject(const std::string& objectName, cGameObject* parent);
    // A light that goes away while it glows leaves no current light behind.
    ~cLightObject() override;

    bool HandleInput() override;
    const char* GetTypeName() const override { return "light"; }
    // Only while this is the current light or something still plays on it.
    void Draw() override;

private:
    void OnEmitter(const std::string& text);
    void OnShader(const std::string& text);

    cEmitterController* m_emitter;
};

// Makes that light (or none) the current one: the old one's "light" stops looping and ends its pass, the new
// one's loops and starts when nothing plays on it.
void SwitchLight(cLightObject* light);
cLightObject* GetCurrentLight();

cGameObject* CreateLightObject(const std::string& name, cGameObject* parent);
