#pragma once
// The effect framework around HLSL: global parameters with semantics, annotations and defaults, textures,
// samplers with their sampler_state, techniques and passes with their state assignments. The parser also
// gives the plain HLSL that remains once those constructs are taken out, for the shader compiler.
// No GL here: parsing runs on any thread.

#include "engine/platform/gpu/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gpu {

// A value written in the file: numbers (also true/false as 1/0), a word, a string or a <reference>.
struct sEffectValue
{
    std::vector<float> numbers;
    std::string word; // an identifier or a <reference>'s name
    std::string text; // a string literal
    bool reference = false;
};

struct sEffectAnnotation
{
    std::string type;
    std::string name;
    sEffectValue value;
};

enum class eEffectParamKind : std::uint8_t
{
    Numeric, // float, int, bool, vectors and matrices
    Texture,
    Sampler,
};

struct sEffectParameter
{
    eEffectParamKind kind = eEffectParamKind::Numeric;
    std::string type;
    std::string name;
    std::string semantic;
    int rows = 1;      // HLSL rows (1 for scalars and vectors)
    int columns = 1;   // HLSL columns (the vector size)
    int arraySize = 0; // 0: not an array
    std::vector<float> defaults;
    std::vector<sEffectAnnotation> annotations;
    // Samplers: the texture parameter named by Texture = <...>, and the sampler states.
    std::string texture;
    sSampler sampler;
};

struct sEffectState
{
    std::string name; // as written; compared without case
    int index = 0;    // Name[index] = ...
    sEffectValue value;
};

struct sEffectPass
{
    std::string name;
    std::vector<sEffectAnnotation> annotations;
    std::vector<sEffectState> states;
    std::string vertexEntry; // from VertexShader = compile vs_x_y Entry();
    std::string pixelEntry;
};

struct sEffectTechnique
{
    std::string name;
    std::vector<sEffectAnnotation> annotations;
    std::vector<sEffectPass> passes;
};

struct sEffectDescription
{
    std::vector<sEffectParameter> parameters;
    std::vector<sEffectTechnique> techniques;
    std::string hlsl; // the preprocessed source without effect constructs; lines keep their numbers
};

// Parses an effect file once the shader compiler's preprocessor has run over it (so only the techniques of
// live #if branches count); false with a message naming the line when it is not one.
bool ParseEffect(std::string_view source, sEffectDescription& out, std::string& error);

// Applies one pass's render states to the block, numbers read as the classic API's; unknown ones are left out
// (and their names appended to unknown).
void ApplyPassStates(const std::vector<sEffectState>& states, sRenderState& state, std::vector<std::string>* unknown);

} // namespace platform::gpu
