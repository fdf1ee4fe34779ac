/*
 * Feeds the engine's shared drawing state to a compiled GPU effect and steps through its passes.
 * The constructor compiles the text and looks up the well-known parameters and light techniques
 * once, keeping -1 for those the effect lacks. The first NextPass of a sequence uploads the
 * transforms and lights and picks the technique, so these must be set before it. cShaderParameter
 * is a light handle onto one parameter or annotation, and its setters reach the GPU effect through
 * the cShaderEffect it points to.
 */
#include "engine/graphics/shader_effect.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/graphics/texture.h"

#include <algorithm>
#include <vector>

namespace gpu = platform::gpu;

// Every setter goes through this check. It gives null for a default-made parameter, an annotation,
// a handle of -1 or an effect that did not compile. The parameter holds a plain pointer, so it
// must not outlive its cShaderEffect.
platform::gpu::cGpuEffect* cShaderParameter::Gpu() const
{
    return m_effect != nullptr && m_handle >= 0 ? m_effect->GetGpuEffect() : nullptr;
}

void cShaderParameter::SetFloat(float value) const
{
    if (gpu::cGpuEffect* e = Gpu()) {
        e->SetFloats(m_handle, std::span<const float>(&value, 1));
    }
}

void cShaderParameter::SetVector(const std::array<float, 4>& value) const
{
    if (gpu::cGpuEffect* e = Gpu()) {
        e->SetVector(m_handle, value);
    }
}

// The count is passed on as given, unlike in SetMatrixArray, so values must hold at least that
// many vectors.
void cShaderParameter::SetVectorArray(const std::array<float, 4>* values, std::uint32_t count) const
{
    if (gpu::cGpuEffect* e = Gpu(); e != nullptr && values != nullptr) {
        e->SetVectorArray(m_handle, std::span<const std::array<float, 4>>(values, count));
    }
}

void cShaderParameter::SetMatrix(const cMatrix& value) const
{
    if (gpu::cGpuEffect* e = Gpu()) {
        e->SetMatrix(m_handle, ToGpuMatrix(value));
    }
}

void cShaderParameter::SetMatrixArray(const cMatrix* values, std::uint32_t count) const
{
    gpu::cGpuEffect* e = Gpu();
    if (e == nullptr || values == nullptr) {
        return;
    }
    // With 60 matrices given and 50 declared by the effect, the first 50 are converted and sent.
    std::uint32_t used = std::min(count, GetArraySize());
    std::vector<gpu::sMatrix> matrices;
    matrices.reserve(used);
    for (std::uint32_t i = 0; i < used; ++i) {
        matrices.push_back(ToGpuMatrix(values[i]));
    }
    e->SetMatrixArray(m_handle, matrices);
}

std::uint32_t cShaderParameter::GetArraySize() const
{
    gpu::cGpuEffect* e = Gpu();
    return e != nullptr ? static_cast<std::uint32_t>(e->ArraySize(m_handle)) : 0;
}

// An annotation takes precedence and needs no effect behind it; a parameter's value is read back
// from the GPU effect.
float cShaderParameter::GetFloat(float fallback) const
{
    if (m_annotation != nullptr) {
        return m_annotation->value.numbers.empty() ? fallback : m_annotation->value.numbers[0];
    }
    if (gpu::cGpuEffect* e = Gpu()) {
        std::vector<float> values = e->Values(m_handle);
        return values.empty() ? fallback : values[0];
    }
    return fallback;
}

cShaderEffect::cShaderEffect(cStream& stream)
{
    // The arrays start out as zeros, and 0 counts as a real handle here, so they are set to -1
    // before anything can leave the constructor's work half done.
    m_lightTechniques.fill(-1);
    m_textures.fill(-1);
    m_textureOffsets.fill(-1);
    std::vector<std::uint8_t> bytes;
    stream.Seek(0, cStream::kSeekBegin);
    std::string errors;
    if (!stream.ReadAll(bytes)) {
        errors = "the effect file could not be read";
    } else {
        m_effect = gpu::cGpuEffect::Create(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                           errors);
    }
    // The text is logged whether or not an effect was made; m_effect alone decides whether
    // compiling worked.
    if (!errors.empty()) {
        LOG_ERROR("%s\n", errors.c_str());
    }
    if (m_effect) {
        // The technique the effect starts with is both the chosen one and the default.
        // SetParameters lets the lights pick another only while these two are equal.
        m_chosenTechnique = m_effect->Technique();
        m_defaultTechnique = m_chosenTechnique;
        auto find = [this](const std::string& name) { return m_effect->FindParameter(name); };
        for (std::size_t i = 0; i < kTextureCount; ++i) {
            m_textures[i] = find("g_Texture" + std::to_string(i));
            m_textureOffsets[i] = find("g_TextureOffset" + std::to_string(i));
        }
        m_world = find("g_mWorld");
        m_view = find("g_mView");
        m_projection = find("g_mProj");
        m_worldViewProjection = find("g_mWorldViewProj");
        m_color = find("g_cColor");
        m_lightPosition = find("g_vLightPos");
        m_lightColor = find("g_vLightColor");
        m_lightTechniques[0] = m_effect->FindTechnique("RenderNoLight");
        for (std::size_t i = 1; i < kLightTechniqueCount; ++i) {
            m_lightTechniques[i] = m_effect->FindTechnique("RenderLight" + std::to_string(i));
        }
    }
    // Done even when compiling failed, to match the removal in the destructor, which has no
    // condition either.
    DeviceObjectListAdd(this);
}

cShaderEffect::~cShaderEffect()
{
    // A drawer that left its NextPass loop early leaves the sequence open, so it is closed here.
    if (m_effect && m_effect->InSequence()) {
        m_effect->End();
    }
    DeviceObjectListRemove(this);
}

// Uploads transforms and lights and selects the technique. It uses m_effect unchecked, so NextPass
// tests that first.
void cShaderEffect::SetParameters()
{
    const cMatrix* transforms[] = {&g_transforms.world, &g_transforms.view, &g_transforms.projection,
                                   &g_transforms.worldViewProjection};
    const int handles[] = {m_world, m_view, m_projection, m_worldViewProjection};
    for (std::size_t i = 0; i < 4; ++i) {
        if (handles[i] >= 0) {
            m_effect->SetMatrix(handles[i], ToGpuMatrix(*transforms[i]));
        }
    }
    int technique = m_chosenTechnique;
    if (technique == m_defaultTechnique && cGraphics::Instance().IsLightingOn()) {
        int lights = std::min(g_lightsOn, 4);
        // Goes down from the number of lights on to the nearest technique the effect has. With 3
        // lights on but only RenderLight2 and RenderNoLight present, i = 3 is skipped and i = 2 is
        // taken with the first two lights' data. If none is found the default technique stays.
        for (int i = lights; i >= 0; --i) {
            int found = m_lightTechniques[static_cast<std::size_t>(i)];
            if (found < 0) {
                continue;
            }
            if (i > 0) {
                std::vector<std::array<float, 4>> colors;
                for (int k = 0; k < i; ++k) {
                    const sColor& c = g_lightColors[static_cast<std::size_t>(k)];
                    colors.push_back({c.r, c.g, c.b, c.a});
                }
                if (m_lightPosition >= 0) {
                    m_effect->SetVectorArray(m_lightPosition, std::span(g_lightPositions.data(), colors.size()));
                }
                if (m_lightColor >= 0) {
                    m_effect->SetVectorArray(m_lightColor, colors);
                }
            }
            technique = found;
            break;
        }
    }
    // The technique is set on the effect only when it differs from the one of the previous
    // sequence.
    if (technique != m_techniqueSetLast) {
        m_effect->SetTechnique(technique);
        m_techniqueSetLast = technique;
    }
}

// A pass count of 0 means that no sequence is open. For two passes the calls give true, true, then
// false, and the last one ends the sequence. A caller that stops before false leaves it open, and
// its next call goes on with the following pass without uploading parameters again.
bool cShaderEffect::NextPass()
{
    if (!m_effect) {
        return false;
    }
    if (m_passCount == 0) {
        SetParameters();
        if (!m_effect->Begin(m_passCount) || m_passCount == 0) {
            // Put back to 0 so that the next call tries a new sequence instead of continuing one
            // that did not begin.
            m_passCount = 0;
            return false;
        }
        m_nextPass = 0;
    }
    // A refused pass is what ends the loop, both after the last pass and on a failure; clearing
    // the counters makes the next call start over.
    if (!m_effect->BeginPass(m_nextPass)) {
        m_effect->End();
        m_passCount = 0;
        m_nextPass = 0;
        return false;
    }
    ++m_nextPass;
    return true;
}

// A null texture leaves the stage's earlier one in place. The texture's matrix is sent along with
// it, so a matrix changed later needs another call.
void cShaderEffect::SetTexture(std::uint32_t stage, cTexture* texture)
{
    if (texture == nullptr || !m_effect || stage >= kTextureCount) {
        return;
    }
    if (m_textures[stage] >= 0) {
        m_effect->SetTexture(m_textures[stage], texture->GetTexture());
    }
    if (m_textureOffsets[stage] >= 0) {
        m_effect->SetMatrix(m_textureOffsets[stage], ToGpuMatrix(texture->GetMatrix()));
    }
}

void cShaderEffect::SetColor(const sColor& color)
{
    if (m_effect && m_color >= 0) {
        m_effect->SetVector(m_color, {color.r, color.g, color.b, color.a});
    }
}

// An unknown name gives a handle of -1, on which the setters do nothing.
cShaderParameter cShaderEffect::GetParameter(const std::string& name)
{
    return cShaderParameter(this, m_effect ? m_effect->FindParameter(name) : -1);
}

// Counts for the technique now set in the effect, which the lights may change when the next
// sequence begins.
std::uint32_t cShaderEffect::GetPassCount() const
{
    return m_effect ? m_effect->PassCount(m_effect->Technique()) : 0;
}

cShaderParameter cShaderEffect::GetPassAnnotation(std::uint32_t pass, const std::string& name) const
{
    return cShaderParameter(m_effect ? m_effect->PassAnnotation(m_effect->Technique(), pass, name) : nullptr);
}

// GL keeps programs across a window change; the layer links again itself when the context was made anew.
void cShaderEffect::OnDeviceLost() {}

void cShaderEffect::OnDeviceReset() {}
