#pragma once
// The track a motorised uber joint drives its section along: the composite instance's
// spline, reached through what the spline component answers. Until it installs its own, an
// instance has no spline (no channels, at neither end).
//
//   zyn::UberTrackParts& track = zyn::UberTrackPartsSlot().Get();
//   if (track.AtEnd(*composite.owner)) ...

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class UberTrackParts {
 public:
  /// Loop modes of the position and rotation channels.
  static constexpr uint8_t kPlayOnce = 1;
  static constexpr uint8_t kLoop = 2;

  virtual ~UberTrackParts() = default;
  /// Evaluates the spline at its current time.
  virtual void Evaluate(Instance& instance) = 0;
  /// Whether the spline is at its start or at its end.
  virtual bool AtStart(const Instance& instance) = 0;
  virtual bool AtEnd(const Instance& instance) = 0;
  /// Whether it has a position channel, and a rotation channel.
  virtual bool HasPositionChannel(const Instance& instance) = 0;
  virtual bool HasRotationChannel(const Instance& instance) = 0;
  /// The current position, tangent and rotation.
  virtual Vector3 Position(const Instance& instance) = 0;
  virtual Vector3 Tangent(const Instance& instance) = 0;
  virtual Quaternion Rotation(const Instance& instance) = 0;
  /// Moves the time by a step (negative: backwards), within the ends.
  virtual void Advance(Instance& instance, float step) = 0;
  /// Moves the time to the position channel's projection of a point; the other channels follow.
  virtual void MoveToProjection(Instance& instance, const Vector3& point) = 0;
  /// Clears the loop mode of the position and rotation channels, then sets it (0: clear).
  virtual void SetLoopMode(Instance& instance, uint8_t mode) = 0;
};

/// The parts in force.
ServiceSlot<UberTrackParts>& UberTrackPartsSlot();

}  // namespace zyn
