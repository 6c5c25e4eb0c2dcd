/*
 * Plays one camera shake by pulling offsets toward random targets with damped springs, under an
 * envelope that says how strongly they count. Start copies the times out of the record but keeps a
 * pointer to it for the amplitudes and springs, so the record must stay alive while the slot
 * plays. Each Simulate step advances the envelope, draws targets for the timers that have run out,
 * then moves the springs. The offsets are stored unweighted, and GetWeight gives the factor
 * separately. Stop either clears the active bit or leaves a request that the next envelope update
 * turns into a fade-out.
 */
#include "engine/camera/shake/CameraShakeSlot.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"

namespace zyn {

namespace {

// The jitter is given in tenths: an interval varies by up to jitter x 10 percent.
constexpr float kJitterScale = 0.1f;
constexpr uint32_t kLastAxis = 2;

// A random value within the axis's amplitude; with alternation it never has the previous
// target's sign (negative is one sign, zero and positive the other).
float DrawAxisTarget(float amplitude, bool alternates, float previous) {
  float value = RandomFloatInRange(-amplitude, amplitude);
  // Equal signs flip the draw: after a target of 0.3, a draw of 0.2 becomes -0.2, which still lies
  // within the symmetric range.
  if (alternates && (value < 0.0f) == (previous < 0.0f)) value = -value;
  return value;
}

// With an interval of 2 and a jitter of 3 the factor lies between 0.7 and 1.3, so the next target
// comes after 1.4 to 2.6 seconds.
float DrawInterval(const CameraShakeSpringRecord& spring) {
  const float jitter = spring.jitter * kJitterScale;
  return spring.interval * (1.0f + RandomFloatInRange(-jitter, jitter));
}

// New targets on three axes: all of them, or one drawn at random.
void DrawAxes(float* (&targets)[3], const CameraShakeAxisRecord* (&axes)[3], bool oneAxis, float amplitudeScale) {
  if (oneAxis) {
    // The other two axes keep their targets, although the caller restarts the one timer that all
    // three share.
    const uint32_t k = RandomIntInRange(0, kLastAxis);
    *targets[k] = DrawAxisTarget(axes[k]->amplitude * amplitudeScale, axes[k]->alternates != 0, *targets[k]);
    return;
  }
  for (int k = 0; k < 3; ++k)
    *targets[k] = DrawAxisTarget(axes[k]->amplitude * amplitudeScale, axes[k]->alternates != 0, *targets[k]);
}

// The spring's acceleration: -(2 z w v + w^2 (p - t)), divided by a non-zero mass.
float SpringAcceleration(const CameraShakeSpringRecord& spring, float offset, float target, float velocity) {
  const float w = spring.stiffness;
  const float a = -(2.0f * spring.damping * w * velocity + w * w * (offset - target));
  // At rest, 1 unit past the target with a stiffness of 10, a is -100; a mass of 2 halves that to
  // -50.
  return spring.mass != 0.0f ? a / spring.mass : a;
}

void StepLinearSpring(const CameraShakeSpringRecord& spring, float* offset, float target, float* velocity, float h) {
  // The acceleration is taken once, from the state before the step, and serves both updates below.
  const float a = SpringAcceleration(spring, *offset, target, *velocity);
  *velocity += a * h;
  *offset += h * *velocity + 0.5f * a * h * h;
}

}  // namespace

void CameraShakeSlot::Reset() {
  // The envelope object goes with the reset: the slot owns it.
  *this = CameraShakeSlot();
}

void CameraShakeSlot::Start(const CameraShakeRecord* record, float value) {
  // The reset also zeroes the re-target timers, so the first step that plays draws all three
  // targets instead of waiting out an interval.
  Reset();
  data = record;
  flags = kActive;
  delay = record->delay;
  fadeIn = record->fadeIn;
  hold = record->hold;
  fadeOut = record->fadeOut;
  realTimeWeight = record->realTimeWeight;
  scale = value;
  // A hold of 0 lasts until Stop: UpdateEnvelope leaves the hold phase by itself only for a hold
  // above 0.
  if (hold != 0.0f) flags |= kEndsByItself;
}

void CameraShakeSlot::SetVelocityEnvelope(InstanceHandle instance, float minimum, float maximum) {
  SetEnvelope(std::make_unique<CameraShakePlayerVelocityEnvelope>(instance, minimum, maximum));
}

float CameraShakeSlot::GetWeight() const {
  return envelope.GetValue() * scale * (envelopeObject != nullptr ? envelopeObject->GetValue() : 1.0f);
}

void CameraShakeSlot::Stop() {
  if (!IsActive()) return;
  // A shake that has no fade-out or is already fading ends at once, without kFinished;
  // UpdateEnvelope sets that bit when a fade runs to its end.
  if (fadeOut > 0.0f && phase != kPhaseFadeOut)
    phase = kPhaseStopRequested;
  else
    flags &= ~kActive;
}

// The phases are tested in playing order with separate ifs, so one long step can pass through
// several. elapsed counts from the start of the shake, which is why each boundary is a sum of the
// times before it.
void CameraShakeSlot::UpdateEnvelope(float dt) {
  if (phase == kPhaseFinished) return;
  elapsed += dt;
  float left = dt;  // the time this call advances the envelope by
  if (phase == kPhaseNew) {
    phase = kPhaseDelay;
    envelope.SetTarget(0.0f, 0.0f, kBlendLinear);
  }
  if (phase == kPhaseDelay && elapsed >= delay) {
    phase = kPhaseFadeIn;
    envelope.SetTarget(1.0f, fadeIn, kBlendEaseInOut);
    // Only the time past the delay goes into the fade-in: with a delay of 0.5, a step of 0.5 that
    // brings elapsed to 0.75 advances the envelope by 0.25.
    left = elapsed - delay;
  }
  if (phase == kPhaseFadeIn) {
    if (elapsed >= delay + fadeIn) {
      phase = kPhaseHold;
      envelope.SetTarget(1.0f, 0.0f, kBlendLinear);
    }
    envelope.Advance(left);
  }
  if (phase == kPhaseHold && hold > 0.0f && elapsed >= delay + fadeIn + hold) {
    phase = kPhaseFadeOut;
    envelope.SetTarget(0.0f, fadeOut, kBlendEaseInOut);
    left = elapsed - delay - fadeIn - hold;
  }
  if (phase == kPhaseFadeOut) {
    if (elapsed >= delay + fadeIn + hold + fadeOut) {
      phase = kPhaseFinished;
      flags = (flags & ~kActive) | kFinished;
      envelope.SetTarget(0.0f, 0.0f, kBlendLinear);
    } else if (left > 0.0f) {
      envelope.Advance(left);
    }
  }
  if (phase == kPhaseStopRequested) {
    flags |= kEndsByItself;
    phase = kPhaseFadeOut;
    // Jumping to where the fade-out would have begun makes the end test above work for a stop in
    // any earlier phase. With delay 0, fade-in 1, hold 4 and fade-out 2, a stop at 1.5 sets
    // elapsed to 5 and the shake finishes at 7. The fade itself advances from the next call on.
    elapsed = delay + fadeIn + hold;
    envelope.SetTarget(0.0f, fadeOut, kBlendEaseInOut);
  }
  if (envelopeObject != nullptr) envelopeObject->Update(dt);
}

void CameraShakeSlot::Simulate(float h) {
  if (!IsActive() || data == nullptr) return;
  UpdateEnvelope(h);
  if (!IsActive()) return;
  for (float& timer : retargetTimers) timer -= h;
  // A re-target overwrites its timer and drops any overshoot, so a step draws at most one new
  // target per spring however short the interval is.
  if (retargetTimers[kPositionTimer] <= 0.0f) RetargetPosition();
  if (retargetTimers[kRotationTimer] <= 0.0f) RetargetRotation();
  if (retargetTimers[kFieldOfViewTimer] <= 0.0f) RetargetFieldOfView();
  StepSprings(h);
}

void CameraShakeSlot::RetargetPosition() {
  const CameraShakeRecord& r = *data;
  float* targets[3] = {&positionTarget.x, &positionTarget.y, &positionTarget.z};
  // The record stores z, x, y while the targets run x, y, z; the named indices pair each target
  // with its own amplitude.
  const CameraShakeAxisRecord* axes[3] = {&r.position[CameraShakeRecord::kPositionX],
                                          &r.position[CameraShakeRecord::kPositionY],
                                          &r.position[CameraShakeRecord::kPositionZ]};
  DrawAxes(targets, axes, r.positionOneAxis != 0, 1.0f);
  retargetTimers[kPositionTimer] = DrawInterval(r.positionSpring);
}

void CameraShakeSlot::RetargetRotation() {
  const CameraShakeRecord& r = *data;
  Euler angles;
  // The target is kept as a quaternion, so its angles are recovered first: the sign test needs the
  // previous ones, and a one-axis draw must carry the other two over.
  angles.FromQuaternion(rotationTarget);
  float* targets[3] = {&angles.x, &angles.y, &angles.z};
  const CameraShakeAxisRecord* axes[3] = {&r.rotation[CameraShakeRecord::kRotationX],
                                          &r.rotation[CameraShakeRecord::kRotationY],
                                          &r.rotation[CameraShakeRecord::kRotationZ]};
  DrawAxes(targets, axes, r.rotationOneAxis != 0, kRadiansPerDegree);
  rotationTarget.FromEuler(angles);
  retargetTimers[kRotationTimer] = DrawInterval(r.rotationSpring);
}

void CameraShakeSlot::RetargetFieldOfView() {
  const CameraShakeRecord& r = *data;
  // The amplitude is in degrees, but the target, and with it the spring's offset and velocity, is
  // in radians.
  fieldOfViewTarget = DrawAxisTarget(r.fieldOfView.amplitude * kRadiansPerDegree, r.fieldOfView.alternates != 0,
                                     fieldOfViewTarget);
  retargetTimers[kFieldOfViewTimer] = DrawInterval(r.fieldOfViewSpring);
}

void CameraShakeSlot::StepSprings(float h) {
  const CameraShakeRecord& r = *data;
  StepLinearSpring(r.positionSpring, &positionOffset.x, positionTarget.x, &positionVelocity.x, h);
  StepLinearSpring(r.positionSpring, &positionOffset.y, positionTarget.y, &positionVelocity.y, h);
  StepLinearSpring(r.positionSpring, &positionOffset.z, positionTarget.z, &positionVelocity.z, h);

  // The rotation error is the rotation vector from the target to the current rotation.
  Quaternion inverseTarget;
  // The conjugate stands in for the inverse, which holds only while the target has unit length.
  QuaternionConjugate(&inverseTarget, rotationTarget);
  Quaternion error;
  QuaternionMultiply(&error, inverseTarget, rotation);
  const Vector3 e = QuaternionToRotationVector(error);
  // The error is already measured from the target, so the spring's own target is zero.
  angularVelocity.x += SpringAcceleration(r.rotationSpring, e.x, 0.0f, angularVelocity.x) * h;
  angularVelocity.y += SpringAcceleration(r.rotationSpring, e.y, 0.0f, angularVelocity.y) * h;
  angularVelocity.z += SpringAcceleration(r.rotationSpring, e.z, 0.0f, angularVelocity.z) * h;
  const float half = 0.5f * h;
  const Quaternion scaled = {rotation.x * half, rotation.y * half, rotation.z * half, rotation.w * half};
  Quaternion change;
  QuaternionMultiply(&change, scaled, {angularVelocity.x, angularVelocity.y, angularVelocity.z, 0.0f});
  rotation = {rotation.x + change.x, rotation.y + change.y, rotation.z + change.z, rotation.w + change.w};
  // Adding the change leaves the length slightly off 1, and the next step's error needs a unit
  // rotation again.
  rotation.Normalize();

  StepLinearSpring(r.fieldOfViewSpring, &fieldOfViewOffset, fieldOfViewTarget, &fieldOfViewVelocity, h);
}

}  // namespace zyn
