#pragma once
// One live particle's update inside its emitter's job: ages, motion, rotation, size, colour,
// texture frame and corners, then for each view of the pass its eye distance, facing,
// orientation, fades, corners, visibility and quad. Touches only its particle and the
// emitter's vertex buffer (reservations are atomic).
//
//   const float key = zyn::UpdateParticle(particle, definition, dt, scratch);
//   zyn::BuildViewQuad(particle, definition, view, anchor, &buffer, 1.0f, &scratch, true);

#include "engine/core/math/Matrix.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EmitterJobScratch.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// Advances the particle one step and sets up its quad in every view of the scratch, last view
/// first; a particle already marked died only takes its event values. Returns its sort value.
float UpdateParticle(Particle& particle, EmitterDefinition& definition, float dt, const EmitterJobScratch& scratch);
/// The per-view set-up for one view: eye distance, facing, orientation, fades (with `scale` as
/// the alpha factor), corners and visibility; a visible quad is written into `buffer` (a new
/// run with `reserve`, else the run the view word keeps). `scratch` (or null) gives the frame.
void BuildViewQuad(Particle& particle, const EmitterDefinition& definition, const FXView& view, const Vector3& anchor,
                   EmitterVertexBuffer* buffer, float scale, const EmitterJobScratch* scratch, bool reserve);
/// The orientation matrix in the view by the facing mode, from the view block's facing normal;
/// its translation row is the particle's position (through `frame` when given).
void ViewOrientation(Particle& particle, const EmitterDefinition& definition, const FXView& view, const Matrix* frame);

}  // namespace zyn
