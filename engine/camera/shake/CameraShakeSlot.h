#pragma once
// One playing camera shake: three damped springs (position, rotation, field of view) chasing
// random targets that are re-drawn at jittered intervals, faded in and out by an envelope
// (delay, fade-in, hold, fade-out) and scaled by the start value and an optional envelope
// object. A CameraShakePlayer owns sixteen and steps them in fixed 1/60 s ticks.
//
//   slot.Start(record, 1.0f);                  // active, phase "new"
//   slot.Simulate(1.0f / 60.0f);               // envelope, re-targets, springs
//   float w = slot.GetWeight();                // envelope x scale x envelope object

#include <cstdint>
#include <memory>

#include "engine/camera/shake/CameraShakeEnvelope.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class CameraShakeSlot {
 public:
  /// Envelope phases.
  static constexpr int32_t kPhaseNew = 0;
  static constexpr int32_t kPhaseDelay = 1;
  static constexpr int32_t kPhaseFadeIn = 2;
  static constexpr int32_t kPhaseHold = 3;
  static constexpr int32_t kPhaseFadeOut = 4;
  static constexpr int32_t kPhaseStopRequested = 5;
  static constexpr int32_t kPhaseFinished = 6;
  /// Bits of flags.
  static constexpr uint8_t kActive = 1u << 0;
  static constexpr uint8_t kFinished = 1u << 1;
  static constexpr uint8_t kEndsByItself = 1u << 2;  ///< hold is not 0, or a stop was requested
  static constexpr uint8_t kFromCameraRequest = 1u << 3;
  static constexpr uint8_t kStateBits = 0x0F;
  /// Re-target timers.
  static constexpr int kPositionTimer = 0, kRotationTimer = 1, kFieldOfViewTimer = 2;

  /// Back to the reset values; the envelope object is destroyed.
  void Reset();
  /// Resets, then plays the record from its start with `value` as the scale.
  void Start(const CameraShakeRecord* record, float value);
  /// One simulation step of h seconds: the envelope, then (unless that ended the shake) the
  /// re-targets and the three springs. Nothing while inactive or without a record.
  void Simulate(float h);
  /// Advances the envelope's phases by dt, then the envelope object.
  void UpdateEnvelope(float dt);
  /// envelope x scale x the envelope object's value (1 without one).
  float GetWeight() const;
  /// Takes ownership of an envelope object, destroying the previous one.
  void SetEnvelope(std::unique_ptr<ICameraShakeEnvelope> envelope) { envelopeObject = std::move(envelope); }
  /// A new velocity envelope on the instance in place of the previous envelope object.
  void SetVelocityEnvelope(InstanceHandle instance, float minimum, float maximum);
  /// Asks the shake to fade out (when it has a fade-out and is not fading out yet), else
  /// stops it at once; nothing while inactive.
  void Stop();
  bool IsActive() const { return (flags & kActive) != 0; }

  Vector4 positionOffset = {};
  Vector4 positionTarget = {};
  Vector4 positionVelocity = {};
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion rotationTarget = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 angularVelocity = {};
  float fieldOfViewOffset = 0.0f;
  float fieldOfViewTarget = 0.0f;
  float fieldOfViewVelocity = 0.0f;
  float retargetTimers[3] = {};
  BlendedFloat envelope = BlendedFloat::At(0.0f);
  float scale = 1.0f;
  int32_t phase = kPhaseNew;
  float elapsed = 0.0f;
  float delay = 0.0f;
  float fadeIn = 0.0f;
  float hold = 0.0f;
  float fadeOut = 0.0f;
  float realTimeWeight = 0.0f;
  std::unique_ptr<ICameraShakeEnvelope> envelopeObject;
  const CameraShakeRecord* data = nullptr;
  uint8_t flags = 0;

 private:
  void RetargetPosition();
  void RetargetRotation();
  void RetargetFieldOfView();
  void StepSprings(float h);
};

}  // namespace zyn
