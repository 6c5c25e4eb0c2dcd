#pragma once
// Player services that answer nothing and record nothing: a test's fake derives from one and
// overrides only what it scripts or records.
//
//   class CountingDrops final : public test::QuietJumpSearch {
//     void DropTarget(zyn::Instance&) override { ++drops; }
//     int drops = 0;
//   };

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/services/PlayerAnimationService.h"

namespace test {

/// Finds no target, solves nothing, every path blocked, no tuning, no attach.
class QuietJumpSearch : public zyn::PlayerJumpSearch {
 public:
  bool FindJumpTarget(zyn::Instance&, const zyn::JumpQuery&, zyn::JumpSearchResult&) override { return false; }
  void SolveJumpFlight(zyn::Instance&, zyn::JumpSearchResult&, const zyn::Vector3&, const zyn::Vector3&,
                       const zyn::MarkupKindTuning*) override {}
  bool IsJumpPathBlocked(const zyn::JumpFlight&, zyn::Instance&, const zyn::Vector3&, bool) override { return true; }
  void RefreshTarget(zyn::Instance&) override {}
  void DropTarget(zyn::Instance&) override {}
  void AcquireTarget(zyn::Instance&, const zyn::Vector3&) override {}
  zyn::Vector3 GetSupportVelocity(zyn::Instance&, const zyn::SupportReference&) override { return {}; }
  const zyn::MarkupKindTuning* GetMarkupKindTuning(zyn::Instance&, int32_t) override { return nullptr; }
  bool TryAttachFromCandidates(zyn::Instance&, int32_t) override { return false; }
  bool TryAttachOfKind(zyn::Instance&, int32_t) override { return false; }
};

/// An animated player whose animation does nothing.
class QuietAnimation : public zyn::PlayerAnimationService {
 public:
  int32_t RootMotionMode(zyn::Instance&) override { return 0; }
  bool HasAnimatedComponent(zyn::Instance&) override { return true; }
  void Animate(zyn::Instance&, float) override {}
  void RequestPose(zyn::Instance&) override {}
  void SetRootMotionInputs(zyn::Instance&, const zyn::Vector3&, const zyn::Quaternion&) override {}
  void StepLayers(zyn::Instance&) override {}
  void EnsureBoneController(zyn::Instance&, int32_t, uint32_t) override {}
  void SetBoneCallback(zyn::Instance&, int32_t, uint32_t, zyn::BoneControllerCallback, void*) override {}
  zyn::RootMotionStep TakeRootMotion(zyn::Instance&) override { return zyn::NoRootMotion(); }
  void SetAnimTargetInputs(zyn::Instance&, const zyn::Vector3&, const zyn::Quaternion&) override {}
  void SetLayeredRootTarget(zyn::Instance&, const zyn::Vector3&, const zyn::Quaternion&) override {}
  void TakeOverAdvance(zyn::Instance&) override {}
};

/// The animation target inputs her animated component is handed, and how often.
class RecordingAnimTarget final : public QuietAnimation {
 public:
  void SetAnimTargetInputs(zyn::Instance&, const zyn::Vector3& p, const zyn::Quaternion& r) override {
    ++sets;
    position = p;
    rotation = r;
  }
  int sets = 0;
  zyn::Vector3 position = {};
  zyn::Quaternion rotation = {0, 0, 0, 1};
};

}  // namespace test
