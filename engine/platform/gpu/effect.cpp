/*
 * Turns effect source into linked shader programs and runs their passes over the device's state
 * block. Create parses the text and Build compiles each distinct pair of shader entries once;
 * linking waits until BeginPass. Parameter values live in slots that run parallel to the parsed
 * parameters, so one index serves both. Drawing follows the order Begin, BeginPass, draws,
 * EndPass, End: Begin saves the device state, each pass starts from that saved copy, and End puts
 * it back. Between BeginPass and EndPass the effect is registered as active, and the device's
 * draws use its program instead of fixed function.
 */
#include "engine/platform/gpu/effect.h"

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/effect_internal.h"
#include "engine/platform/gpu/internal.h"
#include "engine/platform/gpu/report.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <strings.h>

namespace platform::gpu {

// What Begin takes from the device and End gives back. The depth-stencil surface and the vertex
// and index buffers are not part of it, so changes to those outlast the sequence.
struct cGpuEffect::sSaved
{
    sRenderState state;
    std::array<std::shared_ptr<cGpuTexture>, kStageCount> textures;
    std::shared_ptr<cGpuTexture> target;
    sViewport viewport;
};

std::shared_ptr<cGpuEffect> cGpuEffect::Create(std::string_view source, std::string& errors)
{
    std::shared_ptr<cGpuEffect> effect(new cGpuEffect());
    // A parse or build failure leaves its reason in errors and yields null, so callers do not
    // receive a half-built effect.
    if (!ParseEffect(source, effect->m_description, errors) || !effect->Build(errors)) {
        return nullptr;
    }
    return effect;
}

cGpuEffect::~cGpuEffect()
{
    // An effect destroyed in mid-sequence still gives the device its state back and stops being
    // the active effect. Without a device there is nothing to restore.
    if (m_inSequence && IsCreated()) {
        End();
    }
}

namespace {

// Each pass state the layer does not apply, once per effect, however many passes set it.
void ReportUnknownStates(const std::vector<std::string>& names)
{
    // Names are compared without regard to case, so two spellings of one state give a single
    // warning, with the spelling met first.
    std::vector<std::string> reported;
    for (const std::string& name : names) {
        auto same = [&](const std::string& other) { return strcasecmp(other.c_str(), name.c_str()) == 0; };
        if (std::none_of(reported.begin(), reported.end(), same)) {
            Report(eReportLevel::Warning, "Effect pass state %s is not supported and is left out\n", name.c_str());
            reported.push_back(name);
        }
    }
}

} // namespace

bool cGpuEffect::Build(std::string& errors)
{
    const std::vector<sEffectParameter>& parameters = m_description.parameters;
    // The HLSL compiler's front end crashes on a global declared again with another type, so a name declared
    // twice never reaches it.
    std::set<std::string_view> names;
    // The set holds views into the parameters' own strings, so the list must not change while the
    // set is in use.
    for (const sEffectParameter& p : parameters) {
        if (!names.insert(p.name).second) {
            errors = "the parameter " + p.name + " is declared twice";
            return false;
        }
    }
    int units = 0;
    for (const sEffectParameter& p : parameters) {
        sSlot slot;
        if (p.kind == eEffectParamKind::Numeric) {
            // Number of floats in the slot: three 4x4 matrices take 3 * 16 = 48. An array size of
            // 0 counts as one element.
            std::size_t count =
                static_cast<std::size_t>(std::max(1, p.arraySize)) * static_cast<std::size_t>(p.rows * p.columns);
            slot.values.assign(count, 0.0F);
            // Missing defaults leave zeros and surplus ones are ignored.
            std::copy_n(p.defaults.begin(), std::min(count, p.defaults.size()), slot.values.begin());
        }
        // Samplers get texture units 0, 1, 2 and so on in order of declaration; other parameters
        // get -1. One entry is added per parameter, which keeps both lists in step with the
        // description.
        m_samplerUnits.push_back(p.kind == eEffectParamKind::Sampler ? units++ : -1);
        m_slots.push_back(std::move(slot));
    }
    if (units > kStageCount) {
        errors = "more than " + std::to_string(kStageCount) + " samplers";
        return false;
    }
    if (m_description.techniques.empty()) {
        errors = "the effect has no technique";
        return false;
    }
    // Techniques that can run are moved here. m_passPrograms grows in the same step, so a
    // technique's index finds its programs too once the skipped ones are gone.
    std::vector<sEffectTechnique> kept;
    std::vector<std::string> unknown;
    for (sEffectTechnique& t : m_description.techniques) {
        // A technique with a fixed-function pass cannot run here; the others of the file still can.
        auto noShaders = [](const sEffectPass& pass) { return pass.vertexEntry.empty() || pass.pixelEntry.empty(); };
        auto bad = std::find_if(t.passes.begin(), t.passes.end(), noShaders);
        if (bad != t.passes.end()) {
            Report(eReportLevel::Warning,
                   "Effect technique %s is left out: its pass %s needs a vertex and a pixel shader\n", t.name.c_str(),
                   bad->name.c_str());
            continue;
        }
        std::vector<int> passes;
        for (const sEffectPass& pass : t.passes) {
            // The states go into a throwaway block; this run serves only to collect the names that
            // are not supported.
            sRenderState scratch;
            ApplyPassStates(pass.states, scratch, &unknown);
            // Passes with the same two entry points share a program, as all are compiled from the
            // same source. Two passes that both use entries A and B therefore get the same program
            // index.
            auto same = [&](const std::unique_ptr<internal::sEffectProgram>& p) {
                return p->vertexEntry == pass.vertexEntry && p->pixelEntry == pass.pixelEntry;
            };
            auto found = std::find_if(m_programs.begin(), m_programs.end(), same);
            if (found == m_programs.end()) {
                auto program = std::make_unique<internal::sEffectProgram>();
                program->vertexEntry = pass.vertexEntry;
                program->pixelEntry = pass.pixelEntry;
                // Unlike a pass without shaders, which costs only its technique, a compile error
                // fails the whole effect.
                if (!internal::CompileEntry(m_description.hlsl, pass.vertexEntry, internal::eStage::Vertex,
                                            program->stages[0], errors) ||
                    !internal::CompileEntry(m_description.hlsl, pass.pixelEntry, internal::eStage::Pixel,
                                            program->stages[1], errors)) {
                    return false;
                }
                m_programs.push_back(std::move(program));
                found = m_programs.end() - 1;
            }
            passes.push_back(static_cast<int>(found - m_programs.begin()));
        }
        m_passPrograms.push_back(std::move(passes));
        kept.push_back(std::move(t));
    }
    m_description.techniques = std::move(kept);
    if (m_description.techniques.empty()) {
        errors = "no technique of the effect has shaders in every pass";
        return false;
    }
    ReportUnknownStates(unknown);
    return true;
}

// Exact, case-sensitive match. The index counts only the techniques Build kept, so it can differ
// from the position in the source.
int cGpuEffect::FindTechnique(std::string_view name) const
{
    for (std::size_t i = 0; i < m_description.techniques.size(); ++i) {
        if (m_description.techniques[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void cGpuEffect::SetTechnique(int technique)
{
    // An index out of range, such as the -1 of a failed search, keeps the current technique.
    if (technique >= 0 && static_cast<std::size_t>(technique) < m_description.techniques.size()) {
        m_technique = technique;
    }
}

std::uint32_t cGpuEffect::PassCount(int technique) const
{
    // An invalid technique has 0 passes, so PassAnnotation, Begin and BeginPass get their
    // technique check from this count.
    if (technique < 0 || static_cast<std::size_t>(technique) >= m_description.techniques.size()) {
        return 0;
    }
    return static_cast<std::uint32_t>(m_description.techniques[static_cast<std::size_t>(technique)].passes.size());
}

const sEffectAnnotation* cGpuEffect::PassAnnotation(int technique, std::uint32_t pass, std::string_view name) const
{
    if (pass >= PassCount(technique)) {
        return nullptr;
    }
    const sEffectPass& p = m_description.techniques[static_cast<std::size_t>(technique)].passes[pass];
    for (const sEffectAnnotation& a : p.annotations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

int cGpuEffect::FindParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < m_description.parameters.size(); ++i) {
        if (m_description.parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int cGpuEffect::ArraySize(int parameter) const
{
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_slots.size()) {
        return 0;
    }
    return m_description.parameters[static_cast<std::size_t>(parameter)].arraySize;
}

int cGpuEffect::SamplerUnit(int parameter) const
{
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_samplerUnits.size()) {
        return -1;
    }
    return m_samplerUnits[static_cast<std::size_t>(parameter)];
}

void cGpuEffect::SetFloats(int parameter, std::span<const float> values)
{
    // Bad indices are ignored here and in the other setters, so the -1 of a failed FindParameter
    // can be passed straight in.
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_slots.size()) {
        return;
    }
    std::vector<float>& slot = m_slots[static_cast<std::size_t>(parameter)].values;
    // Copies as many floats as both sides have; the rest of the slot keeps its old values.
    // Parameters that are not numeric have an empty slot, so nothing is written.
    std::copy_n(values.begin(), std::min(values.size(), slot.size()), slot.begin());
    // Goes up on every accepted call, even when the values are the same. SetTexture does not raise
    // it; textures are read afresh in BeginPass.
    ++m_version;
}

void cGpuEffect::SetVector(int parameter, const std::array<float, 4>& value)
{
    SetFloats(parameter, value);
}

void cGpuEffect::SetVectorArray(int parameter, std::span<const std::array<float, 4>> values)
{
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_slots.size()) {
        return;
    }
    const sEffectParameter& p = m_description.parameters[static_cast<std::size_t>(parameter)];
    std::vector<float>& slot = m_slots[static_cast<std::size_t>(parameter)].values;
    auto columns = static_cast<std::size_t>(p.columns);
    // Elements are packed by the parameter's column count, not by 4. A two-element array of 3
    // columns has 6 floats: the vectors land at 0 and 3, each losing its fourth component, and a
    // third is dropped since 9 exceeds 6.
    for (std::size_t e = 0; e < values.size() && (e + 1) * columns <= slot.size(); ++e) {
        std::copy_n(values[e].begin(), std::min<std::size_t>(columns, 4),
                    slot.begin() + static_cast<long>(e * columns));
    }
    ++m_version;
}

void cGpuEffect::SetMatrix(int parameter, const sMatrix& value)
{
    SetMatrixArray(parameter, std::span<const sMatrix>(&value, 1));
}

void cGpuEffect::SetMatrixArray(int parameter, std::span<const sMatrix> values)
{
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_slots.size()) {
        return;
    }
    const sEffectParameter& p = m_description.parameters[static_cast<std::size_t>(parameter)];
    std::vector<float>& slot = m_slots[static_cast<std::size_t>(parameter)].values;
    auto perElement = static_cast<std::size_t>(p.rows * p.columns);
    // Only whole elements are written, row by row, taking the top left part of each matrix. For 4
    // rows of 3 columns an element is 12 floats, and row 3, column 2 lands at 3 * 3 + 2 = 11.
    for (std::size_t e = 0; e < values.size() && (e + 1) * perElement <= slot.size(); ++e) {
        for (int r = 0; r < p.rows; ++r) {
            for (int c = 0; c < p.columns; ++c) {
                slot[e * perElement + static_cast<std::size_t>(r * p.columns + c)] = values[e].At(r, c);
            }
        }
    }
    ++m_version;
}

void cGpuEffect::SetTexture(int parameter, std::shared_ptr<cGpuTexture> texture)
{
    if (parameter >= 0 && static_cast<std::size_t>(parameter) < m_slots.size()) {
        // Takes effect at the next BeginPass; a pass already begun keeps the textures it bound.
        m_slots[static_cast<std::size_t>(parameter)].texture = std::move(texture);
    }
}

std::vector<float> cGpuEffect::Values(int parameter) const
{
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= m_slots.size()) {
        return {};
    }
    return m_slots[static_cast<std::size_t>(parameter)].values;
}

bool cGpuEffect::Begin(std::uint32_t& passes)
{
    // Written even when Begin then refuses, so the return value, not the count, tells whether a
    // sequence is open.
    passes = PassCount(m_technique);
    // A nested Begin would overwrite the saved state with the effect's own, and End could no
    // longer restore the caller's.
    if (m_inSequence || passes == 0) {
        return false;
    }
    m_saved = std::make_unique<sSaved>();
    m_saved->state = State();
    for (int i = 0; i < kStageCount; ++i) {
        m_saved->textures[static_cast<std::size_t>(i)] = Texture(i);
    }
    m_saved->target = RenderTarget();
    m_saved->viewport = Viewport();
    m_inSequence = true;
    return true;
}

bool cGpuEffect::BeginPass(std::uint32_t pass)
{
    if (!m_inSequence || pass >= PassCount(m_technique)) {
        return false;
    }
    // Closes a pass left open, so passes may follow each other without EndPass in between.
    EndPass();
    const sEffectTechnique& technique = m_description.techniques[static_cast<std::size_t>(m_technique)];
    auto programIndex = static_cast<std::size_t>(m_passPrograms[static_cast<std::size_t>(m_technique)][pass]);
    internal::sEffectProgram& program = *m_programs[programIndex];
    std::string errors;
    // Linking comes before any state is touched: on failure no pass is active and the device's
    // states and textures stay as they were.
    if (!internal::LinkEffectProgram(program, *this, 0, errors)) {
        Report(eReportLevel::Error, "Effect pass %u of %s could not be linked: %s\n", pass, technique.name.c_str(),
               errors.c_str());
        return false;
    }
    // Each pass starts from the states the sequence began with, then sets its own.
    sRenderState& state = State();
    // Without this, states set by one pass would leak into the next.
    state = m_saved->state;
    ApplyPassStates(technique.passes[pass].states, state, nullptr);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        int unit = m_samplerUnits[i];
        if (unit < 0) {
            continue;
        }
        const sEffectParameter& sampler = m_description.parameters[i];
        // A sampler names its texture parameter. If no parameter has that name, the texture set on
        // the sampler's own slot is used.
        int texture = FindParameter(sampler.texture);
        const std::shared_ptr<cGpuTexture>& bound =
            texture >= 0 ? m_slots[static_cast<std::size_t>(texture)].texture : m_slots[i].texture;
        ::platform::gpu::SetTexture(unit, bound);
        // Set after the pass states, so the sampler's declared settings win for its unit.
        state.samplers[static_cast<std::size_t>(unit)] = sampler.sampler;
    }
    internal::SetActiveEffect(this, &program);
    m_inPass = true;
    return true;
}

void cGpuEffect::EndPass()
{
    // Only hands drawing back to fixed function. The pass's states and textures stay on the device
    // until the next BeginPass or End.
    if (m_inPass) {
        internal::SetActiveEffect(nullptr, nullptr);
        m_inPass = false;
    }
}

void cGpuEffect::End()
{
    if (!m_inSequence) {
        return;
    }
    EndPass();
    // Replaces the whole block, so state changes the caller made since Begin are discarded as
    // well.
    State() = m_saved->state;
    for (int i = 0; i < kStageCount; ++i) {
        ::platform::gpu::SetTexture(i, m_saved->textures[static_cast<std::size_t>(i)]);
    }
    // Must come before SetViewport, because setting a target resets the viewport to cover all of
    // it.
    SetRenderTarget(m_saved->target);
    SetViewport(m_saved->viewport);
    m_saved.reset();
    m_inSequence = false;
    // Fixed function learns the restored states again.
    internal::InvalidateFixedFunction();
}

} // namespace platform::gpu
