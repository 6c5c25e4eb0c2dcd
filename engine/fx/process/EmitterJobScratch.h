#pragma once
// What one emitter job hands each emitter update and the particle code: the pass's view, the
// frame's player unit and wind masks, and per emitter its vertex buffer, tint, scales, override
// vectors and transform. It lives on the job's stack; nothing in it is shared between jobs.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterVertexBuffer.h"

namespace zyn {

struct EmitterJobScratch {
  /// Set per job.
  int32_t viewCount = 0;
  uint32_t playerUnit = 0;
  const FXView* views = nullptr;
  const uint64_t* windMasks = nullptr;
  /// Set per emitter.
  EmitterVertexBuffer* vertices = nullptr;  ///< null: the emitter writes no quads
  const Vector4* tint = nullptr;
  float scales[3] = {1.0f, 1.0f, 1.0f};  ///< size, alpha, speed
  const Vector4* overrideDirection = nullptr;
  const Vector4* overrideAngles = nullptr;
  bool emissionFrame = false;  ///< new facing directions turn with the emitter
  bool placed = false;         ///< the emitter has a placement record
  Matrix transform = {};
  Matrix inverse = {};
  Vector3 position = {};
  Vector3 previousPosition = {};
  Vector3 target = {};  ///< the point attraction pulls particles to
  int32_t spawned = 0;  ///< particles this update's emission made
};

}  // namespace zyn
