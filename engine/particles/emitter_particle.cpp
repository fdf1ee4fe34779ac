/*
 * Computes where a particle is and writes it as a quad that faces the camera. The corner
 * directions come from the view matrix and can serve many particles; sEmitterParticle::Update then
 * works out size, angle and position from the age and passes them to PlaceQuad.
 */
#include "engine/particles/emitter_particle.h"

#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"

#include <algorithm>

sParticleQuad MakeParticleQuad()
{
    sParticleQuad quad;
    quad[0].u = 1.0F;
    quad[0].v = 1.0F;
    quad[1].u = 1.0F;
    quad[1].v = 0.0F;
    quad[2].u = 0.0F;
    quad[2].v = 0.0F;
    quad[3].u = 0.0F;
    quad[3].v = 1.0F;
    return quad;
}

sBillboardCorners ComputeBillboardCorners(const cMatrix& transposedView)
{
    sBillboardCorners c;
    c.right = transposedView.GetRow(0);
    c.up = transposedView.GetRow(1);
    c.forward = transposedView.GetRow(2);
    c.fourth = transposedView.GetRow(3);
    // The order has to match the texture coordinates of MakeParticleQuad: corner 0 at -R-U carries
    // (1, 1) and corner 2 at R+U carries (0, 0).
    c.corners[0] = c.right * -1.0F - c.up;
    c.corners[1] = c.up - c.right;
    c.corners[2] = c.right + c.up;
    c.corners[3] = c.right - c.up;
    return c;
}

sBillboardCorners CurrentBillboardCorners()
{
    // Transposed in a copy, so the view transform in use stays as it is.
    cMatrix view = g_transforms.view;
    view.Transpose();
    return ComputeBillboardCorners(view);
}

void PlaceQuad(sParticleQuad& quad, const cVector3d& centre, float half, float angle, const sBillboardCorners& corners,
               std::uint32_t diffuse)
{
    cMatrix rotation;
    rotation.MakeRotationAxis(corners.forward, angle);
    for (std::size_t k = 0; k < quad.size(); ++k) {
        // The corner is turned while still relative to the origin and moved afterwards; the other
        // way round it would swing about the world's origin.
        cVector3d p = centre + TransformPoint(corners.corners[k] * half, rotation);
        quad[k].x = p.x;
        quad[k].y = p.y;
        quad[k].z = p.z;
        quad[k].diffuse = diffuse;
    }
}

sEmitterParticle::sEmitterParticle(const cVector3d& spawn, int randomCount, float lifeTime)
    : spawnPoint(spawn), lifetime(lifeTime)
{
    int n = std::clamp(randomCount, 0, kParticleRandomCount);
    for (int i = 0; i < n; ++i) {
        randoms[static_cast<std::size_t>(i)] = RandomUnit();
    }
    chosen.fill(-1);
}

bool sEmitterParticle::Update(const sEmitterParticle& s, const sBillboardCorners& corners, float dt)
{
    age += dt;
    sColor drawn = sColor::Min(color, s.color);
    std::uint32_t packed = PackColor(drawn.a, drawn.r, drawn.g, drawn.b);
    float half = (s.scale + scale) * 0.5F;
    float turned = (s.angle + angle) + (s.angularVelocity + angularVelocity) * age +
                   (s.angularAcceleration + angularAcceleration) * age * age / 2.0F;
    // Computed from the whole age rather than added up per frame, so no error builds up. Along one
    // axis, velocity 3, acceleration 2, mass 1 and age 2 give 3 * 2 + 2 * (1 * 4 / 2) = 10 from
    // the spawn point, with the positions 0.
    cVector3d p = (s.position + position) + (s.velocity + velocity) * age +
                  (s.acceleration + acceleration) * ((s.mass + mass) * age * age / 2.0F) + spawnPoint;
    depth = corners.forward.Dot(p - corners.fourth);
    PlaceQuad(vertices, p, half, turned, corners, packed);
    // An age equal to the lifetime already counts as dead, though the quad has been placed by
    // then.
    return lifetime > age;
}
