#pragma once
// Parts of a particle's per-view set-up: its rotation step, the orientation from a forward
// and another vector, the corners through the orientation (pushed along the view by the
// definition's depth offset) and the visibility test in the view.
//
//   zyn::UpdateParticleRotation(p, d, dt, nullptr);
//   zyn::TransformParticleCorners(p, d, view);
//   bool visible = zyn::TestVisibleInView(p, d, view);

#include "engine/core/math/Matrix.h"
#include "engine/fx/EmitterEvaluation.h"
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
/// The tint combined by `mode`: 1 multiply, 2 add, 3 subtract (clamped at 0), else the tint;
/// the four channels then divided by 5, and the alpha the colour's.
Vector4 BlendTint(int mode, const Vector4& colour, const Vector4& tint);
/// Colour 1 = colour 0 through gradient 0 at `at` and gradient 1 at the second age pair, then
/// the tint (or null) by definition option 9.
void EvaluateParticleColour(Particle& particle, const EmitterDefinition& definition, TrackPosition at,
                            const Vector4* tint);
/// The view block's distance from the eye: 0 for kind 2; the anchor's for kind 3 and for kinds
/// 6 and 7 with a placement; else the particle's (through `frame` when given).
float ParticleEyeDistance(Particle& particle, const EmitterDefinition& definition, const FXView& view,
                          const Vector3& anchor, bool placed, const Matrix* frame);
/// Sets bit 0 of the view word and returns it.
bool TestVisibleInView(Particle& particle, const EmitterDefinition& definition, const FXView& view);

}  // namespace zyn
