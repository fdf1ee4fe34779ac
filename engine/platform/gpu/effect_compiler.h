#pragma once
// Compiles one HLSL entry point to GLSL 330 (glslang's HLSL front end to SPIR-V, SPIRV-Cross back to GLSL),
// and describes the uniform block that holds the effect's parameters. Any thread. Layer use only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gpu::internal {

enum class eStage : std::uint8_t
{
    Vertex,
    Pixel,
};

// One member of the parameter block, as the GLSL code lays it out (std140).
struct sBlockMember
{
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t arrayStride = 0;
    std::uint32_t matrixStride = 0;
    std::uint32_t vectorSize = 1; // SPIR-V components (an HLSL matrix's columns)
    std::uint32_t columns = 1;    // SPIR-V columns (an HLSL matrix's rows); 1 for vectors
    std::uint32_t arraySize = 0;  // 0: not an array
    bool rowMajor = false;
    bool integer = false;
};

struct sCompiledStage
{
    std::string glsl;
    std::string blockName; // empty when the stage reads no parameters
    std::uint32_t blockSize = 0;
    std::vector<sBlockMember> members;
    std::vector<std::string> samplers; // sampler uniforms the stage reads
    bool colorOutput = false;          // pixel stage: writes colour 0 (as qd_Color)
};

// Both stages' main is renamed qd_EffectMain; the vertex stage comes with its own main, the pixel stage gets one
// from PixelMain when it is linked.
// Vertex inputs get fixed locations by semantic (position 0, normal 1, colour 2, texture sets 3..10, blend
// weights 11, blend indices 12, tangent 13, binormal 14); varyings are named by semantic; the vertex stage's
// POSITION output becomes the clip position, followed by the layer's vertex epilogue.
bool CompileEntry(std::string_view hlsl, const std::string& entry, eStage stage, sCompiledStage& out,
                  std::string& errors);

// Runs the compiler's own preprocessor over a whole effect file, with the macros the compile has (none of our
// own). Lines keep their numbers; false with the preprocessor's text (an #include names its file).
bool PreprocessHlsl(std::string_view hlsl, std::string& out, std::string& errors);

// True when the compiler works on this machine (it is tried once).
bool EffectCompilerWorks();

// The alpha test of effect and fixed-function programs: uniform uAlphaRef (0..255) and AlphaPasses(alpha, f).
extern const char* const kAlphaTestSource;

// The pixel stage's main: the translated code, then for alphaKey 1..8 (the comparison's eCompare + 1) a discard
// where the test fails; 0 (no test, or one that always passes) has no discard.
std::string PixelMain(const sCompiledStage& stage, unsigned alphaKey);

// The end of every vertex stage: clip distances for the planes in mask from the clip-space (or world-space)
// position, then gl_Position with depth 0..1 taken to -1..1, rows counted from the top, and texel centres on
// integer coordinates (uPixelOffset). The fixed-function generator ends its vertex stage with it too.
std::string VertexEpilogue(unsigned clipMask, const char* clip, const char* world);

} // namespace platform::gpu::internal
