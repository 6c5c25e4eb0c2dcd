#pragma once
// What a placed rope needs of the game around it: its records, the grab markup the markup
// manager keeps for it, the instance an attached end hangs on and that instance's body and
// markers. The least parts read the object's data record from the object table and the
// placement's tuning from its intro record (a birth-data record of the rope tuning kind inside
// the unit's data), register no markup and give attached ends no body; the gameplay layer
// installs the real ones.
//
//   zyn::HangingRopeParts& parts = zyn::HangingRopePartsSlot().Get();
//   std::span<const std::byte> tuning = parts.Tuning(rope);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;

/// An attach instance's body pose, kept while the rope is set up in its authored pose.
struct RememberedBodyPose {
  PhysicsBody* body = nullptr;
  Vector3 position{};
  Quaternion orientation{};
};

class HangingRopeParts {
 public:
  virtual ~HangingRopeParts() = default;
  /// The object's data record up to the end of the data that holds it; empty without one.
  virtual std::span<const std::byte> FamilyRecord(Instance& instance) = 0;
  /// The placement's rope tuning (its intro data); empty without one.
  virtual std::span<const std::byte> Tuning(Instance& instance) = 0;
  /// Registers the grab markup (flag 0x80000) of the rope instance; null when none was made.
  virtual void* RegisterMarkup(Instance& instance) = 0;
  virtual void RemoveMarkup(void* markup) = 0;
  /// The markup's size vector.
  virtual Vector3 MarkupSize(void* markup) = 0;
  /// Moves the markup's box to the centre with the half extents.
  virtual void MoveMarkup(void* markup, const Vector3& centre, const Vector3& halfExtent) = 0;
  /// The instance a rope end hangs on for the placement found by intro id; null for none.
  virtual Instance* ChooseAttachInstance(Instance& found) = 0;
  /// Puts the attach instance's body in its authored pose (from its parent's intro record, or
  /// its own) and returns the body with the pose it had; no body: body null.
  virtual RememberedBodyPose PoseForSetup(Instance& attach) = 0;
  /// Puts the body back in the remembered pose and the instance onto it.
  virtual void RestorePose(Instance& attach, const RememberedBodyPose& pose) = 0;
  /// The point (model space) of the marker primitive (kind 8) with the id in the instance's
  /// collision sets, in set order; false when none has it.
  virtual bool FindMarker(Instance& holder, uint16_t id, Vector3* point) = 0;
};

class LeastHangingRopeParts : public HangingRopeParts {
 public:
  std::span<const std::byte> FamilyRecord(Instance& instance) override;
  std::span<const std::byte> Tuning(Instance& instance) override;
  void* RegisterMarkup(Instance&) override { return nullptr; }
  void RemoveMarkup(void*) override {}
  Vector3 MarkupSize(void*) override { return {}; }
  void MoveMarkup(void*, const Vector3&, const Vector3&) override {}
  Instance* ChooseAttachInstance(Instance& found) override { return &found; }
  RememberedBodyPose PoseForSetup(Instance&) override { return {}; }
  void RestorePose(Instance&, const RememberedBodyPose&) override {}
  bool FindMarker(Instance&, uint16_t, Vector3*) override { return false; }
};

ServiceSlot<HangingRopeParts>& HangingRopePartsSlot();

}  // namespace zyn
