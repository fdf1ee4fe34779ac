#pragma once
// The record that tracks write: an emitter instance's own state and each of its particles, with the four
// vertices of a particle's camera-facing quad.

#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/vector.h"
#include "engine/graphics/vertex_buffer.h"

#include <array>
#include <cstdint>

constexpr int kTrackKindCount = 21;
constexpr int kTrackVariantCount = 9;
constexpr int kParticleRandomCount = 32;
// 16-bit quad indices address 65536 vertices: the most quads one draw can show.
constexpr std::uint32_t kMaxParticlesPerDraw = 16384;

// One drawn vertex: position, ARGB diffuse, texture coordinates (24 bytes).
struct sParticleVertex
{
    float x = 0.0F, y = 0.0F, z = 0.0F;
    std::uint32_t diffuse = 0xFFFFFFFF;
    float u = 0.0F, v = 0.0F;
};
static_assert(sizeof(sParticleVertex) == 24);
constexpr std::uint32_t kParticleVertexFormat = kFvfPosition | kFvfDiffuse | FvfTexCoords(1);

using sParticleQuad = std::array<sParticleVertex, 4>;
// Texture coordinates (1, 1), (1, 0), (0, 0), (0, 1) for corners 0 to 3, every diffuse white.
sParticleQuad MakeParticleQuad();

// The camera's axes in world space, taken from the transposed view matrix, and the quad's corner directions.
struct sBillboardCorners
{
    cVector3d right, up, forward, fourth;
    std::array<cVector3d, 4> corners; // -R-U, U-R, R+U, R-U
};
sBillboardCorners ComputeBillboardCorners(const cMatrix& transposedView);
// The corners for the view transform in use.
sBillboardCorners CurrentBillboardCorners();

// Writes a quad of half size half, turned by angle about the camera's forward axis, centred on the point.
void PlaceQuad(sParticleQuad& quad, const cVector3d& centre, float half, float angle, const sBillboardCorners& corners,
               std::uint32_t diffuse);

struct sEmitterParticle
{
    cVector3d position, velocity, acceleration;
    cVector3d spawnPoint;
    float angle = 0.0F, angularVelocity = 0.0F, angularAcceleration = 0.0F;
    float scale = 0.0F, mass = 0.0F;
    float lifetime = 0.0F, age = 0.0F;
    sColor color{1.0F, 1.0F, 1.0F, 1.0F};
    std::array<float, kParticleRandomCount> randoms{};
    std::array<std::int32_t, kTrackKindCount> chosen{};
    sParticleQuad vertices = MakeParticleQuad();
    float depth = 0.0F;

    // Draws the first randomCount randoms (at most 32); the rest read 0.
    sEmitterParticle(const cVector3d& spawn, int randomCount, float lifeTime);

    // The stored random of a slot; a slot outside the 32 reads 0.
    float Random(int slot) const
    {
        return slot >= 0 && slot < kParticleRandomCount ? randoms[static_cast<std::size_t>(slot)] : 0.0F;
    }
    // Ages the particle by dt and places its quad from the state's and its own sums in closed form; true
    // while it is alive.
    bool Update(const sEmitterParticle& state, const sBillboardCorners& corners, float dt);
};
