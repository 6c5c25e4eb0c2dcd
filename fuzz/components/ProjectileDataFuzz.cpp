// A fuzzed "ProjectileComponent" definition as an object's section carries it: the input is
// the section, placed in one low block, the definition at its start; a word with its top bit
// set becomes an address in (or a little past) the block. The load-time check runs; a block it
// accepts makes the projectile component of an instance with a rigid body, which a player
// shoots from a held bow (every model segment of the player is somewhere, so rope and grapple
// arrows get their rope from the data's parameters), driven through every state with a few
// frames and its messages each, and removed.

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/physics/PhysicsBody.h"
#include "fuzz/LowBlock.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace {

constexpr size_t kMaxSection = 1 << 12;
constexpr int kFramesPerState = 3;

// The instance layer's parts, but every model segment lies at a place of its own index.
class SegmentedParts final : public zyn::InstanceTransformParts {
 public:
  uint32_t Features() override { return least().Features(); }
  void MarkDrawableTransformDirty(zyn::Instance& i) override { least().MarkDrawableTransformDirty(i); }
  bool IsAnimated(zyn::Instance& i) override { return least().IsAnimated(i); }
  bool EvaluatePose(zyn::Instance& i, zyn::Matrix* bones, uint32_t count) override {
    return least().EvaluatePose(i, bones, count);
  }
  bool IsPosedByCinematic(zyn::Instance& i) override { return least().IsPosedByCinematic(i); }
  const zyn::Matrix* SplineRootMatrix(zyn::Instance& i) override { return least().SplineRootMatrix(i); }
  bool FollowsActiveSpline(zyn::Instance& i) override { return least().FollowsActiveSpline(i); }
  bool HasRagdoll(zyn::Instance& i) override { return least().HasRagdoll(i); }
  uint32_t ModelBoneCount(zyn::Instance& i) override { return least().ModelBoneCount(i); }
  zyn::RestBone ModelRestBone(zyn::Instance& i, uint32_t index) override { return least().ModelRestBone(i, index); }
  bool FindSegmentMatrix(zyn::Instance&, uint8_t, int16_t index, zyn::Matrix& out) override {
    out.SetIdentity();
    out.m[3][0] = static_cast<float>(index);
    out.m[3][2] = 10.0f;
    return true;
  }
  bool FindAnimatedFlags(zyn::Instance& i, uint32_t& flags) override { return least().FindAnimatedFlags(i, flags); }
  bool HasNegativePoseByte(zyn::Instance& i) override { return least().HasNegativePoseByte(i); }
  void SetPoseDriven(zyn::Instance& i, bool driven) override { least().SetPoseDriven(i, driven); }
  bool NetworkRefusesWriteBack(zyn::Instance& i) override { return least().NetworkRefusesWriteBack(i); }
  bool IsCinematicDrivenPlayer(zyn::Instance& i) override { return least().IsCinematicDrivenPlayer(i); }
  void UpdateAttachedBody(zyn::Instance& i) override { least().UpdateAttachedBody(i); }

 private:
  static zyn::InstanceTransformParts& least() { return zyn::LeastInstanceTransformParts(); }
};

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  static SegmentedParts parts;
  zyn::InstanceTransformPartsSlot().Install(parts);
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
}

void Messages(zyn::ProjectileComponent& projectile) {
  const zyn::ProjectileMessage messages[] = {
      {zyn::kMsgProjectileContacts, nullptr},
      {zyn::kMsgProjectileRelease, reinterpret_cast<const void*>(zyn::kReleaseMessageWord)},
      {zyn::kMsgAnimHoldEnd, nullptr},
      {zyn::kMsgBodyWake, reinterpret_cast<const void*>(uintptr_t{1})},
      {zyn::kMsgAnimationDone, nullptr},
      {zyn::kMsgProjectileTimeout, nullptr},
  };
  for (const zyn::ProjectileMessage& message : messages) zyn::HandleProjectileMessage(projectile, message);
}

void Exercise(const void* definition, uint8_t order) {
  SetUpOnce();
  zyn::Instance* player = zyn::AllocateInstance();
  player->flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance* bow = zyn::AllocateInstance();
  zyn::WeaponComponentArray().Add(bow->handle.slotIndex, bow->handle.uniqueId)->holder = player->handle;
  zyn::Instance* instance = zyn::AllocateInstance();
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  body.mass = 1.0f;
  body.inverseMass = 1.0f;
  zyn::CreateRigidbodyComponent(*instance, nullptr)->body = &body;
  if (zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(*instance, definition)) {
    zyn::LaunchProjectile(*projectile, {player->handle, bow->handle}, zyn::Vector3{0.0f, 2.0f, 0.0f, 0.0f}, nullptr);
    for (uint32_t step = 0; step < 7; ++step) {
      const auto state = static_cast<zyn::ProjectileState>((step + order) % 7);
      zyn::SetProjectileState(*projectile, state);
      for (int frame = 0; frame < kFramesPerState; ++frame) {
        instance->position.y += 3.0f;
        zyn::UpdateProjectile(*projectile, {1.0f, static_cast<uint32_t>(frame)});
      }
      Messages(*projectile);
    }
    zyn::RemoveProjectileComponent(*instance);
  }
  zyn::ConstructRigidbodyComponentArray();
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  for (zyn::Instance* used : {instance, bow, player}) zyn::FreeInstanceSlot(used->handle.slotIndex);
  zyn::UpdateEventSystem(0.0f, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::ProjectileDataDefinition) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const char* why = nullptr;
  if (!zyn::ProjectileDataFits(block.get(), block.get(), sectionSize, &why)) return 0;
  Exercise(block.get(), data[size - 1]);
  return 0;
}
