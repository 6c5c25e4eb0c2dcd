#pragma once
// A particle's quad in a pass view: its four 48-byte vertices written into the emitter's
// vertex buffer, its sort distance, and the small vector helpers of the view set-up.
//
//   zyn::WriteParticleQuad(particle, emitter.vertices, true);   // a new run this frame
//   float key = zyn::ParticleSortDistance(particle, definition, view.GetEye());

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterVertexBuffer.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// Packs the view block's corners, colours, texture pairs, facing normal and tangent into four
/// vertices and reserves them (a new run when `newSlot`, else the run the slot word keeps);
/// the run's start goes into the slot word. Returns the start, or -1 when the buffer is full.
int32_t WriteParticleQuad(Particle& particle, EmitterVertexBuffer& buffer, bool newSlot);
/// The four corner colours from the particle's colour (the definition's base colour under a
/// vision cue with definition flag 22) with its alpha faded by distance, viewing angle and
/// size on screen; `frame` (or null) places the particle in the world.
void ApplyViewFades(Particle& particle, const EmitterDefinition& definition, const FXView& view, float alphaFactor,
                    const Matrix* frame);
/// The first vertex index the slot word keeps, or -1 for none.
int32_t ParticleQuadStart(const Particle& particle);
/// The distance the emitter sorts its particles by.
float ParticleSortDistance(const Particle& particle, const EmitterDefinition& definition, const Vector3& eye);
/// Volume emitters: a particle leaving the box on a wrapping axis (definition flags 18-20,
/// half extents vector 2) comes back on the other side.
void WrapInVolume(Particle& particle, const EmitterDefinition& definition, const Matrix& toWorld,
                  const Matrix& toLocal);
/// v cos a + (axis x v) sin a + axis (axis . v)(1 - cos a), for a unit axis.
Vector3 RotateAboutAxis(const Vector3& axis, const Vector3& v, float angle);
/// Component-wise division in place (x, y, z).
void DivideVector(Vector3& v, const Vector3& divisor);

}  // namespace zyn
