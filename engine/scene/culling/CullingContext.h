#pragma once
// What a culling job knows of the view it culls for: the eye, the view's draw filter and its
// level-of-detail scaling, and the semaphore its finished jobs release. Every entity test of
// the job reads it; nothing but the semaphore changes while the jobs run.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace platform {
class Semaphore;
}

namespace zyn {

struct CullingContext {
  Vector4 eyePoint;
  /// The view's forward axis; w: the eye's distance along it (a plane through the eye).
  Vector4 viewAxis;
  /// The scene's frame counter of the view.
  uint32_t frameNumber = 0;
  /// An entity is drawn only when its entity mask AND the mask equals the value.
  uint32_t drawFilterMask = 0;
  uint32_t drawFilterValue = 0;
  float lodBias = 0.0f;
  float viewScale = 1.0f;
  /// Released once by each finished job; the waiting side takes it once per queued job.
  platform::Semaphore* completionSemaphore = nullptr;
};

}  // namespace zyn
