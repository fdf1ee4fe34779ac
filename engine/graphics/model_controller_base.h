#pragma once
// What differs between two drawings of one shared model: its materials with texture offsets and overrides,
// an animator with its own clock, and a private vertex copy when the animator rewrites vertices.

#include "engine/graphics/animator.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material_controller.h"
#include "engine/graphics/model_resource.h"
#include "engine/graphics/shader_resource.h"

#include <memory>
#include <vector>

class cModelControllerBase
{
public:
    cModelControllerBase() = default;
    cModelControllerBase(const cModelControllerBase&) = delete;
    cModelControllerBase& operator=(const cModelControllerBase&) = delete;
    virtual ~cModelControllerBase();

    // Binds the instance to the reference's model: buffers, one material controller per material, the
    // animator its data calls for, and a vertex copy when that animator rewrites vertices.
    void SetModel(const cModelRef& model);
    // Draws the same model in the same way as the other: its materials, its own vertex copy when the other
    // has one, and a clone of its animator.
    void CopyFrom(const cModelControllerBase& other);
    // A private dynamic copy of the model's vertices that drawing and hit tests then use.
    void MakeDynamicCopy();
    void SetTextureOffset(float u, float v);
    // Draws through the named shader from now on (none, and fixed function, when there is no such shader).
    void SetShader(const std::string& name) { m_shader.Assign(name); }
    // The effect drawing goes through; null for fixed function (also when the shader did not compile).
    cShaderEffect* GetShaderEffect() const { return m_shader ? m_shader->GetEffect() : nullptr; }
    // The ray is in the model's space; its direction is as long as the distance tested.
    bool IntersectsRay(const sRay& ray) const;
    // Whether a triangle was hit; the point is written at the nearest distance (100000 without a hit).
    bool PickPoint(const sRay& ray, cVector3d& point) const;

    cModel* GetModel() const { return m_model.GetModel(); }
    cAnimator* GetAnimator() const { return m_animator.get(); }
    cVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    cIndexBuffer* GetIndexBuffer() const { return m_indexBuffer; }
    cVertexBuffer* GetDynamicCopy() const { return m_dynamicCopy.get(); }
    // The skeletal animator hands drawing back to the model's own buffer once an effect skins on the GPU.
    void UseModelVertexBuffer();
    std::vector<cMaterialController>& GetMaterials() { return m_materials; }
    const std::vector<cMaterialController>& GetMaterials() const { return m_materials; }

protected:
    void Clear();

    cModelRef m_model;
    std::shared_ptr<cVertexBuffer> m_dynamicCopy;
    cVertexBuffer* m_vertexBuffer = nullptr;
    cIndexBuffer* m_indexBuffer = nullptr;
    std::vector<cMaterialController> m_materials;
    std::unique_ptr<cAnimator> m_animator;
    cResourcePtr<cShaderResource> m_shader;

private:
    // Calls the visitor with each triangle's corners, positions read at the drawing buffer's stride.
    template <class Visit>
    void ForEachTriangle(Visit visit) const;
};
