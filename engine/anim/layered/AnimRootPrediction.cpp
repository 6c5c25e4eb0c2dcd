/*
 * Samples the root track of a request row's first animation at its start and at the clamped time,
 * and returns the movement between them without playing anything or touching a layer.
 */
#include "engine/anim/layered/AnimRootPrediction.h"

#include <algorithm>

#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"

namespace zyn {

Vector3 RowRootTranslationUpTo(const AnimSetData* set, int32_t row, float time) {
  const AnimRequest* request = RequestAt(set, row);
  const AnimClip* clip = request != nullptr ? FindSetAnimation(set, FirstAnimationId(*request)).clip : nullptr;
  if (clip == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float end = std::clamp(time, 0.0f, ClipLength(clip));
  Vector3 t = TrackMotion(*clip, 0.0f, end).translation;
  // Negates the same axis as Mirrored does for a step.
  if ((request->flags & kAnimRequestMirrored) != 0) t.x = -t.x;
  t.w = 0.0f;
  return t;
}

}  // namespace zyn
