#include "engine/anim/layered/AnimRootPrediction.h"

#include <algorithm>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"

namespace zyn {

bool PredictAnimRootOffset(AnimLayer& layer, float time, Vector3* world, Vector3* local) {
  *world = {0.0f, 0.0f, 0.0f, 0.0f};
  *local = {0.0f, 0.0f, 0.0f, 0.0f};
  AnimChannel* channel = layer.ChannelCount() > 0 ? layer.GetChannel(0) : nullptr;
  if (channel == nullptr || channel->clip == nullptr || !(time > 0.0f)) return false;
  const float end = std::min(channel->time + time, ClipLength(channel->clip));
  RootMotionStep step = TrackMotion(*channel->clip, channel->time, std::max(end, channel->time));
  if ((layer.flags & kLayerMirrorActive) != 0) step = Mirrored(step);
  *local = step.translation;
  AnimInstanceHooks& hooks = layer.component != nullptr ? layer.component->Hooks() : LeastAnimHooks();
  *world = QuaternionRotate(hooks.Rotation(), step.translation);
  world->w = 0.0f;
  return true;
}

Vector3 RowRootTranslationUpTo(const AnimSetData* set, int32_t row, float time) {
  const AnimRequest* request = RequestAt(set, row);
  const AnimClip* clip = request != nullptr ? FindSetAnimation(set, FirstAnimationId(*request)).clip : nullptr;
  if (clip == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float end = std::clamp(time, 0.0f, ClipLength(clip));
  Vector3 t = TrackMotion(*clip, 0.0f, end).translation;
  if ((request->flags & kAnimRequestMirrored) != 0) t.x = -t.x;
  t.w = 0.0f;
  return t;
}

}  // namespace zyn
