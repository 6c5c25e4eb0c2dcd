#pragma once
// The component that ties a character's skeleton to its ragdoll: it owns the ragdoll (its
// bodies come and go as the character goes limp and recovers), maps skeleton bones to ragdoll
// bones, hands a physics push to every bone and finds the bone nearest a point.
//
//   zyn::RagdollComponent* ragdoll = zyn::CreateRagdollComponent(instance, desc);
//   int32_t slot = ragdoll->FindBoneSlot(instance, fingerBone);   // nearest mapped ancestor
//   int32_t bone = ragdoll->FindNearestBone(hitPoint, false);
//   ragdoll->HandlePush(zyn::kPhysicsPushMessage, &push);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;
class Ragdoll;
struct PhysicsPushMessage;
struct RagdollDefinitionList;
struct RagdollDesc;

/// The query answered with the bone-definition data of the bone whose body is the argument.
inline constexpr uint32_t kRagdollBoneDataQuery = 226;

struct RagdollBoneMapEntry {
  int32_t skeletonBone;
  uint32_t unread[3];
  Vector3 vector;
};

class RagdollComponent final : public ISavableComponent {
 public:
  RagdollComponent() = default;
  ~RagdollComponent() override;

  /// Maps the description's bones and makes an empty ragdoll. False (nothing kept) when the
  /// description cannot be a ragdoll's: more bones than a ragdoll holds, or bones without an
  /// array.
  bool Setup(const RagdollDesc& data);
  /// The bone-map index of the bone or of its nearest mapped ancestor; -1 when none is mapped,
  /// the bone is -1 or the instance has no skeleton.
  int32_t FindBoneSlot(Instance& instance, int32_t skeletonBone) const;
  /// The ragdoll bone whose body's shapes come nearest the point (the first that touches it
  /// wins at once); -1 when there is none, or when asked only if none is selected and one is.
  int32_t FindNearestBone(const Vector3& point, bool onlyIfNoneSelected) const;
  /// Index of a definition record within the override list when set, else within the
  /// instance's own definitions; -1 when it is in neither.
  int32_t IndexOfBoneDef(const RagdollDesc* definition, Instance& instance) const;
  /// Every bone with a body takes the whole push (its own position stands in for a zero point).
  void HandlePush(uint32_t messageId, const PhysicsPushMessage* push);
  /// The three group mask words into every bone shape.
  void SetGroupMasks(const uint32_t masks[3]);

  Ragdoll* GetRagdoll() const { return ragdoll_; }
  int32_t BoneMapCount() const { return boneMapCount_; }
  const RagdollBoneMapEntry* BoneMap() const { return boneMap_; }

  Vector3 work[24] = {};
  int32_t selectedBone = -1;
  const RagdollDefinitionList* boneDefOverride = nullptr;
  Vector3 vectors[2] = {};
  uint8_t flag = 0;
  uint32_t activeWord = 0;  ///< non-zero while the ragdoll drives the instance (states test it)

 private:
  void Release();

  int32_t boneMapCount_ = 0;
  RagdollBoneMapEntry* boneMap_ = nullptr;
  Ragdoll* ragdoll_ = nullptr;
};

}  // namespace zyn
