/*
 * Works out how far a channel's root moves and turns over a time window, as a step expressed in
 * the root's frame at the window's start. RootMotion takes the cross-fade's share up to the
 * transition's end and the clip's root track after it, chains the two, mirrors the result if the
 * layer does, and lets TowardTarget bend it to the layer's motion target. TakeRootMotion is
 * separate: it drains the sums held in channel 0. The rotation helpers assume unit quaternions,
 * since Inverse is just the conjugate.
 */
#include "engine/anim/layered/AnimRootMotion.h"

#include <algorithm>

#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimTransition.h"

namespace zyn {

namespace {


Quaternion Inverse(const Quaternion& q) {
  Quaternion out;
  QuaternionConjugate(&out, q);
  return out;
}

Quaternion Product(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector3 Sum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 Difference(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

Quaternion FromVector(const Vector3& v) {
  Quaternion q = kAnimNoTurn;
  q.FromRotationVector(v);
  return q;
}

// Rotation vector of a unit quaternion, taken in the w >= 0 hemisphere.
Vector3 ToVector(Quaternion q) {
  // q and -q are the same rotation; the one with w >= 0 gives the shorter turn, so a scaled vector
  // does not go the long way round.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  return QuaternionToRotationVector(q);
}

// The transition's share of the window [a, s], by the root-motion mode in use.
RootMotionStep TransitionPart(AnimChannel& channel, float a, float s) {
  const AnimLayer& layer = *channel.layer;
  const TransitionRootValues& v = layer.transition.root;
  const float end = layer.transition.endTime;
  const float duration = layer.transition.duration;
  // Curve value at time t. With end 1000 and duration 400, t = 700 gives progress 1 - 300/400 =
  // 0.25. A zero duration counts as finished, so ka equals ks and the modes scaled by ks - ka
  // yield no motion.
  const auto k = [&](float t) {
    const float progress = duration > 0.0f ? 1.0f - (end - t) / duration : 1.0f;
    return EvaluateAnimCurve(layer.transition.curve, progress);
  };
  // Modes that hold a total movement use ks - ka, so consecutive windows add up to the whole
  // however time is cut. Modes that hold a movement per time unit use km, the weight at the
  // window's middle, times s - a.
  const float ka = k(a);
  const float ks = k(s);
  const float km = k((a + s) * 0.5f);
  RootMotionStep step = NoRootMotion();
  switch (channel.rootModeInUse) {
    case kRootFromNewTrack: {
      // The from and to values share one outer frame; the inverse of fromRotation brings the
      // difference into the frame the step starts in.
      const Quaternion toStart = Inverse(v.fromRotation);
      step.rotation = FromVector(Scaled(ToVector(Product(toStart, v.toRotation)), ks - ka));
      step.translation = QuaternionRotate(toStart, Scaled(Difference(v.toValue, v.fromValue), ks - ka));
      break;
    }
    case kRootStepLengths: {
      // Values 2 and 4 with km = 0.25 give 0.75 * 2 + 0.25 * 4 = 2.5 per time unit, along the
      // layer's move direction.
      const float length = (1.0f - km) * v.fromValue.x + km * v.toValue.x;
      step.translation = Scaled(layer.transitionMoveDirection, length * (s - a));
      break;
    }
    case kRootStepVectors:
      step.translation = Scaled(Sum(Scaled(v.fromValue, 1.0f - km), Scaled(v.toValue, km)), s - a);
      break;
    case kRootTransitionTarget: {
      const Vector3 turn = ToVector(v.toRotation);
      step.rotation = FromVector(Scaled(turn, ks - ka));
      // By time a the root has already turned by turn * ka, so the translation is turned back by
      // that much to fit the step's own frame.
      step.translation = QuaternionRotate(Inverse(FromVector(Scaled(turn, ka))), Scaled(v.toValue, ks - ka));
      // Changes the channel itself, which is why it is passed as non-const here and in RootMotion.
      channel.mode &= static_cast<uint16_t>(~kChannelDiscardTranslation);
      break;
    }
    default:
      break;
  }
  return step;
}

// Step 5: the window's motion bent so the root arrives at the layer's motion target.
RootMotionStep TowardTarget(const AnimChannel& channel, RootMotionStep step, float a, float b) {
  const AnimLayer& layer = *channel.layer;
  const AnimMotionTarget& target = layer.motionTarget;
  const float m = target.time;
  // Written as !(m > a) so that a time that is not a number also leaves the step alone.
  if (target.mode == 0 || !(m > a)) return step;
  // Share of the time left until the target that this window covers: a = 100, b = 150, m = 300
  // gives 50/200 = 0.25. It reaches 1 once b passes m, which applies the whole remaining error.
  const float f = std::clamp((b - a) / (m - a), 0.0f, 1.0f);
  // What the clip will still add between b and m. The error is measured against where the root
  // would end up by itself, so only the difference is corrected.
  RootMotionStep remaining = channel.clip != nullptr && m > b ? TrackMotion(*channel.clip, b, m) : NoRootMotion();
  // The step arrives here already mirrored, so the rest must be mirrored too before they are
  // combined.
  if (layer.flags & kLayerMirrorActive) remaining = Mirrored(remaining);
  AnimInstanceHooks& hooks = layer.component != nullptr ? layer.component->Hooks() : LeastAnimHooks();
  const Quaternion instanceRotation = hooks.Rotation();
  const Quaternion afterStep = Product(instanceRotation, step.rotation);
  const Quaternion predictedRotation = Product(afterStep, remaining.rotation);
  const Vector3 predictedPosition = Sum(Sum(hooks.Position(), QuaternionRotate(instanceRotation, step.translation)),
                                        QuaternionRotate(afterStep, remaining.translation));
  if (target.mode & 1) {
    Quaternion error = Product(Inverse(predictedRotation), target.rotation);
    // Picks the shorter way round before the slerp.
    if (error.w < 0.0f) error = {-error.x, -error.y, -error.z, -error.w};
    Quaternion part;
    QuaternionSlerp(&part, kAnimNoTurn, error, f);
    step.rotation = Product(step.rotation, part);
  }
  if (target.mode & 2) {
    // The error is in the space of the instance's position, while a step's translation is in the
    // instance's own frame, hence the inverse rotation.
    const Vector3 error = Difference(target.translation, predictedPosition);
    step.translation = Sum(step.translation, Scaled(QuaternionRotate(Inverse(instanceRotation), error), f));
  }
  return step;
}

}  // namespace

RootMotionStep NoRootMotion() { return {{0.0f, 0.0f, 0.0f, 0.0f}, kAnimNoTurn}; }

// Chained(step, Reversed(step)) cancels out to no motion.
RootMotionStep Reversed(const RootMotionStep& step) {
  const Quaternion back = Inverse(step.rotation);
  return {QuaternionRotate(back, Scaled(step.translation, -1.0f)), back};
}

RootMotionStep Mirrored(const RootMotionStep& step) {
  return {{-step.translation.x, step.translation.y, step.translation.z, 0.0f},
          {step.rotation.x, -step.rotation.y, -step.rotation.z, step.rotation.w}};
}

RootMotionStep Chained(const RootMotionStep& a, const RootMotionStep& b) {
  return {Sum(a.translation, QuaternionRotate(a.rotation, b.translation)), Product(a.rotation, b.rotation)};
}

RootMotionStep TrackMotion(const AnimClip& clip, float a, float b) {
  Quaternion ra, rb;
  Vector4 ta, tb;
  SampleClipRoot(&ra, &ta, clip, a);
  SampleClipRoot(&rb, &tb, clip, b);
  // Measuring from the root at a lets windows chain: a to b, then b to m, equals a to m.
  const Quaternion back = Inverse(ra);
  return {QuaternionRotate(back, {tb.x - ta.x, tb.y - ta.y, tb.z - ta.z, 0.0f}), Product(back, rb)};
}

RootMotionStep RootMotion(AnimChannel& channel, float a, float b) {
  if (channel.rootModeInUse == kRootNone) return NoRootMotion();
  const AnimLayer& layer = *channel.layer;
  const bool transition = (channel.mode & kChannelTransition) && layer.transition.chain != kNoSnapshotBlock;
  const bool track = (channel.mode & kChannelRootTrack) && channel.clip != nullptr;
  // A motion target alone is enough to go on: it can move a root that has neither track nor
  // transition.
  if (!track && !transition && layer.motionTarget.mode == 0) return NoRootMotion();
  RootMotionStep step = NoRootMotion();
  float rest = a;
  // A window across the transition's end is split. With a = 900, b = 1100 and end 1000, the
  // transition covers 900 to 1000 and the track 1000 to 1100; without a transition rest stays at a
  // and the track covers everything.
  if (transition && a < layer.transition.endTime) {
    rest = std::min(b, layer.transition.endTime);
    step = TransitionPart(channel, a, rest);
  }
  if (track && rest < b) step = Chained(step, TrackMotion(*channel.clip, rest, b));
  const bool mirrored = (layer.flags & kLayerMirrorActive) != 0;
  if (mirrored) step = Mirrored(step);
  step = TowardTarget(channel, step, a, b);
  // Mirrored again, so the caller's mirroring gives the animation's motion mirrored and the
  // target's correction as computed.
  return mirrored ? Mirrored(step) : step;
}

RootMotionStep TakeRootMotion(AnimLayer& layer) {
  if (layer.channels.empty()) return NoRootMotion();
  AnimChannel& channel = layer.channels[0];
  const RootMotionStep taken = {channel.accumulatedTranslation, channel.accumulatedRotation};
  channel.accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  channel.accumulatedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  return taken;
}

}  // namespace zyn
