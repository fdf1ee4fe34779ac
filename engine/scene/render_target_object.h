#pragma once
// An object that draws its subtree into a texture while its model's animation plays (or always, when forced)
// and then draws that texture onto its model, or onto a screen-sized quad when it has none.

#include "engine/graphics/model_instance.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"

#include <cstdint>
#include <string>

// Fills the buffer with two triangles over the logical screen (position and one texture coordinate), on which
// a render target's texture is shown whole.
void BuildScreenQuad(cVertexBuffer& buffer);

class cRenderTargetController : public cObjectController
{
public:
    explicit cRenderTargetController(cGameObject* object);

    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& animation) override;
    void SetLoop(const std::string& animation, bool loop) override;
    void SetTime(float seconds) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& animation) override;
    bool IsLooping() override;
    void Update(float dt) override;
    void UpdateBounds() override;
    void SetModel(const std::string& model) override;
    void SetSpeed(const std::string& animation, float speed) override;
    void SetTextureOffset(float u, float v) override { m_instance.SetTextureOffset(u, v); }

    // Pushes a render target filled with the colour, with the alpha kept as the larger of what is drawn.
    void BeginTarget(std::uint32_t fill);
    // Pops the target and draws its texture onto the model, or onto the screen quad without one.
    void EndTarget();
    void SetColor(const sColor& color) { m_color = color; }
    const sColor& GetColor() const { return m_color; }
    // Not offered as the controller's model instance: to the tree a render target shows no model of its own.
    cModelInstance& GetInstance() { return m_instance; }

private:
    cModelInstance m_instance;
    cVertexBuffer m_fallbackQuad;
    sColor m_color{1.0F, 1.0F, 1.0F, 1.0F};
};

class cRenderTargetObject : public cGameObject
{
public:
    cRenderTargetObject(const std::string& objectName, cGameObject* parent);

    const char* GetTypeName() const override { return "render_target"; }
    void Draw() override;
    void CollectRenderables(cRenderList& list, cCamera*& camera) override;
    void Update(float dt) override;

    // Hands a newly set local colour to the texture's draw at once.
    void ApplyColor() { m_controller->SetColor(transform.localColor); }
    bool IsActive() { return m_controller->IsPlaying() || m_force; }
    int GetPushedCount() const { return m_pushedCount; }
    cRenderTargetController* GetController() const { return m_controller; }

private:
    cRenderTargetController* m_controller;
    cRenderList m_renderList;
    int m_pushedCount = 0;
    bool m_force = false;
    bool m_drawing = false;
    unsigned int m_fillColor = 0x00303030;
};
