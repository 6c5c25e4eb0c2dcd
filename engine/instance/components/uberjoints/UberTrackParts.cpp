/*
 * Provides the slot through which motorised joints reach a spline, filled at first with parts that
 * report no channels and ignore every move.
 */
#include "engine/instance/components/uberjoints/UberTrackParts.h"

namespace zyn {

namespace {

class LeastUberTrackParts final : public UberTrackParts {
 public:
  void Evaluate(Instance&) override {}
  bool AtStart(const Instance&) override { return false; }
  bool AtEnd(const Instance&) override { return false; }
  bool HasPositionChannel(const Instance&) override { return false; }
  bool HasRotationChannel(const Instance&) override { return false; }
  Vector3 Position(const Instance&) override { return {}; }
  Vector3 Tangent(const Instance&) override { return {}; }
  Quaternion Rotation(const Instance&) override { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  void Advance(Instance&, float) override {}
  void MoveToProjection(Instance&, const Vector3&) override {}
  void SetLoopMode(Instance&, uint8_t) override {}
};

}  // namespace

// The default parts are constructed before the slot that refers to them, and so are destroyed
// after it. Both are made on the first call.
ServiceSlot<UberTrackParts>& UberTrackPartsSlot() {
  static LeastUberTrackParts least;
  static ServiceSlot<UberTrackParts> slot(least);
  return slot;
}

}  // namespace zyn
