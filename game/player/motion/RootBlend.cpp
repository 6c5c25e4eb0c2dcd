/*
 * Corrects one bone by a turn and a sideways shift, and eases that correction in and out over
 * several steps. SetWeight and Hold start the blend on demand, and Start registers
 * RootBlendBoneStep, which fills a RootBlendFrame and calls Apply for each build of the bone.
 * Apply keeps the ramp, the sideways amount and the last corrected pose in the object between
 * calls, so its result depends on the steps before it.
 */
#include "game/player/motion/RootBlend.h"

#include <algorithm>
#include <cmath>

#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

void RootBlend::Start(Instance& owner, bool force) {
  if (started != 0) return;
  if (force) held = 0;
  // Once held, a blend that is not started gets past here only with force. The reset below leaves
  // weight and sideMode as they were.
  if (held != 0) return;
  blend = 0.0f;
  side = 0.0f;
  lastOffset = {};
  correctedOffset = {};
  correctedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  firstFrame = 1;
  started = 1;
  PlayerAnimationService& animation = GetPlayerAnimation();
  animation.EnsureBoneController(owner, bone, kControllerKind);
  animation.SetBoneCallback(owner, bone, kControllerKind, &RootBlendBoneStep, &owner);
}

void RootBlend::SetWeight(Instance& owner, float w) {
  if (started == 0 && w != 0.0f) Start(owner, false);
  weight = w;
}

void RootBlend::Hold(Instance& owner) {
  // Start comes before the hold is set, since an unforced Start returns early on a held blend.
  if (started == 0) Start(owner, false);
  held = 1;
}

namespace root_blend {
// A turn smaller than this (radians) is none.
constexpr float kLeastTurn = 0.01f;
// A sideways amount below this fades out at once once the side target is gone.
constexpr float kLeastSide = 1.0f;
// The fade of a sideways amount without a target: at most this share a step.
constexpr float kMaxSideFade = 0.33f;
const Vector3 kTurnAxis = {0.0f, 1.0f, 0.0f, 0.0f};

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
}  // namespace root_blend

int32_t RootBlend::Apply(const RootBlendFrame& frame, Matrix* out) {
  namespace rb = root_blend;
  const float step = frame.frameTime * kDecayRate;
  // At 0.2 per frame unit the ramp takes five units from end to end. The clamp makes the 0 test
  // below exact.
  blend = std::clamp(started != 0 ? blend + step : blend - step, 0.0f, 1.0f);
  if (blend == 0.0f) return kUnchanged;
  const Vector3& p = frame.bonePosition;
  Quaternion r = frame.inRotation;
  const Vector3 unchanged = frame.offset;
  Vector3 o = frame.offset;
  // The ramp goes back to 0 after the step just added, so the first written frame shows the
  // incoming pose. At a frame time of 1 the next weights are 0.2 and 0.4.
  if (firstFrame != 0) {
    correctedPosition = rb::Plus(o, p);
    blend = 0.0f;
    lastOffset = o;
    correctedRotation = r;
    firstFrame = 0;
  }
  if (started != 0) {
    if (std::fabs(weight) > rb::kLeastTurn) {
      const Quaternion turn = Quaternion::FromAxisAngle(rb::kTurnAxis, weight);
      const Vector3 turned = QuaternionRotate(turn, o);
      r.MulAssign(turn);
      o.z = turned.z;  // of the turned offset only its height is kept
    }
    float goal = 0.0f;
    if (held != 0 && sideMode != kSideNone) {
      // Capped at 1 so that a long frame lands on the goal instead of passing it.
      const float f = std::min(frame.frameTime * frame.sideSpeed, 1.0f);
      sideBlend = f;
      const Vector3* target = frame.sideGoals[sideMode == kSideFirst ? 0 : 1];
      if (target == nullptr) {
        sideMode = kSideNone;
      } else {
        const float s = Dot3({target->x - p.x, target->y - p.y, target->z - p.z, 0.0f}, frame.sideAxis);
        // The first mode can only shift toward negative amounts and the second only toward
        // positive ones. With s -3, bias 1 and gain 0.5 the first gives -2.
        goal = sideMode == kSideFirst ? std::min((s - frame.sideBias) * frame.sideGain, 0.0f)
                                      : std::max((s + frame.sideBias) * frame.sideGain, 0.0f);
      }
      float change = ((1.0f - f) * side + f * goal) - side;
      const float rate = frame.sideRate * frame.frameTime;
      // The rate limits the eased change: side 0, goal -10 and f 0.25 ask for -2.5, but a rate of
      // 1 allows -1.
      if (rate > 0.0f) change = std::clamp(change, -rate, rate);
      side += change;
    } else if (std::fabs(side) >= rb::kLeastSide) {
      side *= 1.0f - std::min(frame.frameTime * kDecayRate, rb::kMaxSideFade);
    } else {
      sideBlend = 0.0f;
      side = 0.0f;
    }
    o = rb::Plus(o, rb::Scaled(frame.sideAxis, side));
    r.Normalize();
    correctedRotation = r;
    lastOffset = o;
    correctedPosition = rb::Plus(o, p);
  } else {
    lastOffset = o;
    correctedPosition = rb::Plus(o, p);
    correctedRotation = r;
  }
  Quaternion blended = correctedRotation;
  Vector3 position = rb::Plus(lastOffset, p);
  if (blend < 1.0f) {
    Quaternion from = frame.inRotation;
    const float dot = from.x * correctedRotation.x + from.y * correctedRotation.y + from.z * correctedRotation.z +
                      from.w * correctedRotation.w;
    // A quaternion and its negation are the same rotation; flipping the sign here makes the blend
    // take the shorter way round.
    if (dot < 0.0f) from = {-from.x, -from.y, -from.z, -from.w};
    const float keep = 1.0f - blend;
    blended = {keep * from.x + blend * correctedRotation.x, keep * from.y + blend * correctedRotation.y,
               keep * from.z + blend * correctedRotation.z, keep * from.w + blend * correctedRotation.w};
    blended.Normalize();
    // The bone position is added whole and only the offsets are weighted, so the ramp never scales
    // the bone's own place.
    position = rb::Plus(rb::Plus(rb::Scaled(unchanged, keep), p), rb::Scaled(lastOffset, blend));
  }
  Matrix rotation;
  rotation.FromQuaternion(blended);
  // Saved because the multiply overwrites the whole matrix, including this element.
  const float keptW = out->m[3][3];
  MatrixMultiply(out, frame.parent, rotation);  // the bone's own turn first, then its parent's, as the build does
  out->m[3][0] = position.x;
  out->m[3][1] = position.y;
  out->m[3][2] = position.z;
  out->m[3][3] = keptW;
  // RootBlendBoneStep keeps a copy in frameTurn and puts it back before another build in the same
  // frame.
  weight = 0.0f;  // the turn is set again each frame
  return kWritten;
}

}  // namespace zyn
