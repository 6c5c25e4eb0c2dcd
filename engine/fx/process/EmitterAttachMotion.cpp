/*
 * Refreshes up to two attach points per emitter with their velocities, then runs the timer that
 * marks an emitter as waiting. The first point comes from the owner, the second from the carrier
 * or the owner's last bone. Taking the first bone also stores its transform on the emitter, where
 * GetEmitterFrame can reuse it during the same update.
 */
#include "engine/fx/process/EmitterAttachMotion.h"

#include "engine/core/math/Matrix.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterCulling.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EmitterFrames.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

namespace {

constexpr int kOptionSingleAttach = 1;
constexpr int kParamSpread = 26;
constexpr int kViewPass = 0;

bool FollowsTheView(uint8_t kind) { return kind == 2 || kind == 3 || kind == 4; }
bool NeverSettles(uint8_t kind) { return FollowsTheView(kind) || emitter::IsBeamKind(kind); }

Vector3 AttachPoint(EmitterInstance& e, const EmitterDefinition& d, Instance& instance, int entry) {
  if (FollowsTheView(d.Kind()) && GetEffectsViewCount(kViewPass) > 0) return GetEffectsView(kViewPass).GetEye();
  const int16_t bone = entry == 0 ? e.firstBone : e.lastBone;
  if (bone == 0) return instance.position;
  Matrix m;
  GetAttachTransform(instance, bone, m);
  if (entry == 0) {
    e.transform = m;
    e.stateFlags |= EmitterInstance::kStateAttachTaken;
  }
  return FrameOrigin(m);
}

// Once the emitter has updated or its spawn timer is nonzero, the stored point serves as the
// previous one: a move of 6 units over a step of 2 gives 3 per frame. Before that the body's own
// velocity is used, or zero when none is found.
Vector3 AttachVelocity(const EmitterInstance& e, Instance& instance, const Vector3& point, int entry, float step) {
  if ((e.flags & EmitterInstance::kFlagUpdated) != 0 || e.spawnTimer != 0.0f) {
    if (step <= 0.0f) return {};
    return fxmath::Scale(fxmath::Sub(point, e.attachPoints[entry]), 1.0f / step);
  }
  Vector3 velocity{};
  if (!InstancePlacementPartsSlot().Get().FindBodyVelocity(instance, velocity)) return {};
  return velocity;
}

}  // namespace

void UpdateAttachMotion(EmitterInstance& e, const EmitterDefinition& d, float step) {
  e.stateFlags &= ~EmitterInstance::kStateAttachTaken;
  // A single-attach emitter without spread keeps its points after the first update, and its settle
  // timer runs.
  const bool skipped = d.options[kOptionSingleAttach] != 0 && d.params[kParamSpread] == 0.0f &&
                       (e.flags & EmitterInstance::kFlagUpdated) != 0;
  bool settled = !skipped;
  if (!skipped) {
    Instance* owner = GetInstance(e.owner);
    Instance* carrier = GetInstance(e.carrier);
    Instance* second = carrier != nullptr ? carrier : owner;
    const bool two = carrier != nullptr ? carrier != owner : (e.firstBone != e.lastBone && e.lastBone != 0);
    Instance* list[EmitterInstance::kAttachPoints] = {owner, second};
    const int entries = two ? 2 : 1;
    for (int i = 0; i < entries; ++i) {
      Instance* instance = list[i];
      if (instance == nullptr) {
        e.attachPoints[i] = e.position;
        e.attachVelocities[i] = {};
        continue;
      }
      const Vector3 point = AttachPoint(e, d, *instance, i);
      // The velocity must be taken before the next line overwrites the old point it is measured
      // from.
      e.attachVelocities[i] = AttachVelocity(e, *instance, point, i, step);
      e.attachPoints[i] = point;
      if ((instance->flags & Instance::kTransformRebuilt) == 0 && (d.flags & EmitterDefinition::kFlagTrack2Constant) != 0)
        settled = false;
    }
  }
  const uint32_t resting = EmitterInstance::kFlagLifeEnded | EmitterInstance::kFlagParked;
  if ((e.flags & resting) != 0 || e.IsAsleep()) return;
  if (NeverSettles(d.Kind()) || IsNeverDistanceCulled(d)) return;
  // A true `settled` resets the timer and a false one lets it grow. With steps of 1 it reaches 1,
  // 2, then 3, and the third update sets the waiting flag.
  if (settled) {
    e.settleTime = 0.0f;
  } else if (e.settleTime < kSettleFrames) {
    e.settleTime += step;
  }
  if (e.settleTime >= kSettleFrames) e.stateFlags |= EmitterInstance::kStateWaiting;
}

}  // namespace zyn
