// Ragdoll descriptions: any bytes as a description and its bone array go through the check;
// what passes is activated on the six-segment skeleton fixture, driven, pushed and stepped.
// The first 92 bytes are the description, the rest the bones (zero-filled to 24).
#include <cstdint>
#include <cstring>

#include "engine/physics/ragdolls/RagdollActivation.h"
#include "fuzz/LowBlock.h"
#include "tests/engine/physics/ragdolls/RagdollFixtures.h"

namespace {

constexpr zyn::PhysicsWorldSettings kFuzzWorld{64, 128, 0, 64, 128, 4};

zyn::PhysicsWorld& World() {
  static zyn::PhysicsWorld* world = [] {
    auto* w = new zyn::PhysicsWorld;
    w->Init(kFuzzWorld);
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::RagdollDesc)) return 0;
  zyn::RagdollDesc desc;
  std::memcpy(&desc, data, sizeof(desc));
  const size_t arrayBytes = zyn::kMaxRagdollBones * sizeof(zyn::RagdollBoneDesc);
  uint8_t bones[arrayBytes] = {};
  const size_t given = size - sizeof(desc);
  std::memcpy(bones, data + sizeof(desc), given < arrayBytes ? given : arrayBytes);
  fuzz::LowBlock block(bones, arrayBytes);
  desc.bones = reinterpret_cast<const zyn::RagdollBoneDesc*>(block.get());

  const bool valid = zyn::ValidateRagdollDesc(desc, test::kSkeletonParts, nullptr);
  zyn::PhysicsWorld& world = World();
  test::FakeRagdollHost host(&world, zyn::Vector3{1, 2, 3, 0});
  host.frameTime = 0.5f;
  const bool built = zyn::ActivateRagdoll(host, desc, (size & 1) != 0);
  if (built && !valid) __builtin_trap();  // activation must refuse what the check refuses
  if (built) {
    zyn::Ragdoll& doll = *host.ragdoll;
    doll.DriveBones();
    doll.PushNearestBone(zyn::Vector3{0, 0, 120, 0}, zyn::Vector3{5, 0, 0, 0}, zyn::Vector3{0, 1, 0, 0},
                         zyn::Vector3{0, 0, 1, 0});
    world.Step(1.0f, false);
    doll.DriveBones();
    world.Step(1.0f, false);
    doll.SetBoneMasses(5.0f);
    doll.SetTransform(zyn::Quaternion{0.0f, 0.0f, 0.70710677f, 0.70710677f});
    doll.Translate(zyn::Vector3{5, 5, 5, 0});
    host.RemoveRagdoll();
  }
  if (world.BodyCount() != 0 || world.JointCount() != 0) __builtin_trap();  // nothing left behind
  return 0;
}
