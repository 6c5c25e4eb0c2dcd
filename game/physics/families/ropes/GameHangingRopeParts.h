#pragma once
// The game's parts for a placed rope: an attached end finds its marker in the holder's
// collision sets, and the attach instance's body is put in its authored pose while the rope is
// set up and given back its own afterwards. The records, the grab markup and the choice of the
// attach instance are still the least parts'.
//
//   zyn::InstallGameHangingRopeParts();   // start-up, once

#include "game/physics/families/ropes/HangingRopeParts.h"

namespace zyn {

class GameHangingRopeParts final : public HangingRopeParts {
 public:
  std::span<const std::byte> FamilyRecord(Instance& instance) override { return least_.FamilyRecord(instance); }
  std::span<const std::byte> Tuning(Instance& instance) override { return least_.Tuning(instance); }
  void* RegisterMarkup(Instance& instance) override { return least_.RegisterMarkup(instance); }
  void RemoveMarkup(void* markup) override { least_.RemoveMarkup(markup); }
  Vector3 MarkupSize(void* markup) override { return least_.MarkupSize(markup); }
  void MoveMarkup(void* markup, const Vector3& centre, const Vector3& halfExtent) override {
    least_.MoveMarkup(markup, centre, halfExtent);
  }
  Instance* ChooseAttachInstance(Instance& found) override { return least_.ChooseAttachInstance(found); }
  /// Remembers the rigid body's pose, then places the instance at the position and Euler
  /// rotation of its parent's placement (its own without a parent) and its body there. An
  /// instance without a body is left where it is.
  RememberedBodyPose PoseForSetup(Instance& attach) override;
  /// The body back in the remembered pose and the instance onto it.
  void RestorePose(Instance& attach, const RememberedBodyPose& pose) override;
  /// The first marker primitive with the id in the holder's collision sets, in set order.
  bool FindMarker(Instance& holder, uint16_t id, Vector3* point) override;

 private:
  LeastHangingRopeParts least_;
};

/// Puts the game's parts in force for good.
void InstallGameHangingRopeParts();

}  // namespace zyn
