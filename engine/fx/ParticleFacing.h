#pragma once
// Which way a particle's quad faces in a view: towards the camera, fixed, upright, around or
// rolled about its direction, along its motion, or freely rotated (the facing mode of its
// mode word; emitter kinds 6 and 7 face along the particle's direction).
//
//   zyn::Vector3 n = zyn::ComputeFacing(particle, definition, view, nullptr);

#include "engine/core/math/Matrix.h"
#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// The unit facing normal (left as it is at length 0), stored in the view block too; `frame`
/// (or null) is the emission frame that places the particle in the world.
Vector3 ComputeFacing(Particle& particle, const EmitterDefinition& definition, const FXView& view, const Matrix* frame);

}  // namespace zyn
