#pragma once
// Parts of a particle's per-view set-up: its rotation step, the orientation from a forward
// and another vector, the corners through the orientation (pushed along the view by the
// definition's depth offset) and the visibility test in the view.
//
//   zyn::UpdateParticleRotation(p, d, dt, nullptr);
//   zyn::TransformParticleCorners(p, d, view);
//   bool visible = zyn::TestVisibleInView(p, d, view);

#include "engine/core/math/Matrix.h"
#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// Spins the three angles by their speeds (wrapped once into [-pi, pi]); modes 4 and 5 follow
/// the motion instead (`frame`, or null, takes the direction into the world); mode 7 and
/// kinds 6 and 7 do not turn.
void UpdateParticleRotation(Particle& particle, const EmitterDefinition& definition, float dt, const Matrix* frame);
/// Rows (o x f, f, o) of the two vectors made unit (with `normalise` the side is made unit and
/// o rebuilt square to both; a zero side gives (-1, 0, 0)); the identity when either is zero.
Matrix OrientationFromVectors(const Vector3& forward, const Vector3& other, bool normalise);
/// The view block's corners: the corner offsets through the orientation, whose translation is
/// first moved parameter 41 away from the eye (scaled so the quad looks the same size).
void TransformParticleCorners(Particle& particle, const EmitterDefinition& definition, const FXView& view);
/// Sets bit 0 of the view word and returns it.
bool TestVisibleInView(Particle& particle, const EmitterDefinition& definition, const FXView& view);

}  // namespace zyn
