// The ragdoll data a ragdoll component's Setup reads: any bytes as a ragdoll description and
// its bone array (its count as given, the array null when the input says so), over the
// skeleton fixture with parents from the input (loops and strays included); every skeleton
// bone's slot is looked up, pushes and nearest-bone searches run on the empty ragdoll.
//
// Input: 6 parent bytes (signed), a flag byte (bit 0: no bone array), 92 bytes of description,
// then the bone records (zero-filled to 24).
#include <cstdint>
#include <cstring>

#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/effects/PhysicsPushMessage.h"

namespace {
constexpr size_t kParents = test::kSkeletonParts;
constexpr size_t kHead = kParents + 1 + sizeof(zyn::RagdollDesc);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  if (size < kHead) return 0;
  world.parts.skeleton = test::MakeSkeleton();
  for (size_t i = 0; i < kParents; ++i) world.parts.skeleton[i].parent = static_cast<int8_t>(data[i]);
  const bool noArray = (data[kParents] & 1) != 0;
  zyn::RagdollDesc desc;
  std::memcpy(&desc, data + kParents + 1, sizeof(desc));
  const size_t arrayBytes = zyn::kMaxRagdollBones * sizeof(zyn::RagdollBoneDesc);
  uint8_t bones[arrayBytes] = {};
  const size_t given = size - kHead;
  std::memcpy(bones, data + kHead, given < arrayBytes ? given : arrayBytes);
  const fuzz::LowBlock block(bones, arrayBytes);
  desc.bones = noArray ? nullptr : reinterpret_cast<const zyn::RagdollBoneDesc*>(block.get());

  zyn::Instance* character = world.NewInstance(700, zyn::Vector3{}, false);
  zyn::RagdollComponent* ragdoll = zyn::CreateRagdollComponent(*character, desc);
  const bool acceptable = desc.boneCount <= zyn::kMaxRagdollBones && (desc.boneCount == 0 || !noArray);
  if ((ragdoll != nullptr) != acceptable) __builtin_trap();
  if (ragdoll != nullptr) {
    for (int32_t bone = -2; bone <= static_cast<int32_t>(kParents); ++bone) {
      const int32_t slot = ragdoll->FindBoneSlot(*character, bone);
      if (slot < -1 || slot >= ragdoll->BoneMapCount()) __builtin_trap();
    }
    zyn::PhysicsPushMessage push{};
    push.impulse = zyn::Vector3{fuzz::FloatAt(data, size, 0), 1.0f, 0.0f, 0.0f};
    zyn::RouteRagdollMessage(*character, zyn::kPhysicsPushMessage, &push);
    if (ragdoll->FindNearestBone(zyn::Vector3{1.0f, 2.0f, 3.0f, 0.0f}, true) != -1) __builtin_trap();
    ragdoll->IndexOfBoneDef(&desc, *character);
  }
  world.Release(character);
  world.Finish();
  return 0;
}
