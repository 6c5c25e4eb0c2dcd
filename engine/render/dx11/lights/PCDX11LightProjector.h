#pragma once
// What a drawn light's projector and wobble do to its draw record: the wobble turns and moves
// the light's matrix over time, and the projector matrix maps a world point to the projector
// texture's coordinates (divided by w for spots).
//
//   AnimateProjector(resourceData, frameTimeMs, &record.lightMatrix);
//   record.projector = ComputeProjectorMatrix(resourceData, type, record.lightMatrix, ...);

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// An angle in radians between the record's minimum and maximum degrees at time `t` (s):
/// the runtime generator's draw weighed by the randomness, wrapped for a full turn, else
/// swung back and forth.
float RandomProjectorAngle(float minimumDegrees, float maximumDegrees, float speed, float randomness, float t);

/// Turns the light about its x, y and z axes by the resource's rotation records and moves
/// its position by the per-axis sine and cosine wobble (data byte 332 must be set).
void AnimateProjector(const uint8_t* resourceData, uint32_t frameTimeMs, Matrix* lightMatrix);

/// The projector matrix of a light of `type` with `lightMatrix` (spot or directional scaling),
/// turned and scrolled by the resource's speeds at the frame time.
Matrix ComputeProjectorMatrix(const uint8_t* resourceData, uint32_t type, const Matrix& lightMatrix, float range,
                              float tanHalfOuter, uint32_t frameTimeMs);

}  // namespace zyn
